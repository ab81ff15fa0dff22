// The report engine on a small SQLite database: expressions and formats, groups and totals,
// page breaks, stretching rows, details, lookups, errors, texts cut by their boxes, the exports
// (PDF, CSV, XLSX, HTML, PNG, plain text) and the preview window.
#include "AppFolderSandbox.h"
#include "Dataset.h"
#include "MessageCatcher.h"
#include "FileDialogService.h"
#include "FuncoesMoeda.h"
#include "Globais.h"
#include "JanelaModal.h"
#include "PastaDocumentos.h"
#include "PdfTexto.h"
#include "PlanilhaLida.h"
#include "Relatorio.h"
#include "RelatorioErro.h"
#include "RelatorioModelo.h"
#include "RelatorioPintura.h"
#include "TestDatabase.h"
#include "TformVisualizarRelatorio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QXmlStreamReader>

namespace {

// Name of the SQLite connection that init creates each test's database under and cleanup drops;
// every QSqlQuery and dataset here reaches the tables through it.
const QString conexao = QStringLiteral("relatorio_motor");

QString modelo(const QString& corpo, const QString& atributos = {})
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<report title=\"Teste de Relatório\" %1>\n%2\n</report>\n")
        .arg(atributos, corpo);
}

// Texts of a prepared page as the painter shows them.
QStringList textos(const RelatorioDocumento& d, int pagina)
{
    QStringList t;
    // Only text items are collected; rectangles, lines, pictures and codes are skipped, so the
    // lists the tests compare hold texts in the order the page keeps them.
    for (const RelatorioItem& item : d.paginas.pagina(std::size_t(pagina)).itens) {
        if (item.tipo != RelatorioItem::Tipo::Texto)
            continue;
        QString s = item.texto;
        // Page marks are replaced the way the painter does it: page index 0 of a five-page
        // document gives "1" and "5". While a document is still being laid out, the total is the
        // number of pages so far, so footers read differently from those of the finished document.
        s.replace(RelatorioDocumento::marcaPagina, QString::number(pagina + 1));
        s.replace(RelatorioDocumento::marcaTotalPaginas, QString::number(d.paginas.size()));
        t.append(s);
    }
    return t;
}

QStringList todosOsTextos(const RelatorioDocumento& d)
{
    QStringList t;
    // Pages are appended in order, so an expected list reads top to bottom across page breaks.
    for (int p = 0; p < int(d.paginas.size()); ++p)
        t += textos(d, p);
    return t;
}

// Blocks of 3 x 3 pixels that differ between two renders of a page (glyphs may sit a fraction
// of a pixel apart).
int blocosDiferentes(const QImage& a, const QImage& b)
{
    // Smooth scaling to a third of each side averages about 3 x 3 pixels into one, so a glyph
    // shifted by a fraction of a pixel changes a block only a little.
    const auto blocos = [](const QImage& i) { return i.scaled(i.size() / 3, Qt::IgnoreAspectRatio, Qt::SmoothTransformation); };
    const QImage ma = blocos(a);
    const QImage mb = blocos(b);
    int diferentes = 0;
    // The loop runs over the size of the first image, so callers check that both renders have the
    // same size before calling.
    for (int y = 0; y < ma.height(); ++y) {
        for (int x = 0; x < ma.width(); ++x) {
            const QRgb pa = ma.pixel(x, y);
            const QRgb pb = mb.pixel(x, y);
            // A block counts when the summed channel differences exceed 60: (200,200,200) against
            // (170,170,170) sums 90 and counts, while against (190,190,190) it sums 30 and does
            // not.
            if (std::abs(qRed(pa) - qRed(pb)) + std::abs(qGreen(pa) - qGreen(pb)) + std::abs(qBlue(pa) - qBlue(pb)) > 60)
                ++diferentes;
        }
    }
    return diferentes;
}

// A cell of a spreadsheet read back: its type, value and formula (empty: none).
struct CelulaEsperada {
    const char* ref;
    // Cell type as the spreadsheet reader reports it; the tests use "s" for text and "n" for
    // numbers.
    const char* tipo;
    const char* valor;
    // An empty string means the cell must carry no formula at all.
    const char* formula;
};

void conferir(const PlanilhaLida& p, const CelulaEsperada& e)
{
    const QString ref = QLatin1String(e.ref);
    // The reference is appended to both sides, so a failing comparison names the cell in its
    // message, such as "s B2" against "n B2".
    QCOMPARE(p.tipos.value(ref) + QLatin1Char(' ') + ref, QLatin1String(e.tipo) + QLatin1Char(' ') + ref);
    // Values are read as UTF-8 because names and labels carry accents; formulas and references in
    // the tables are plain ASCII.
    QCOMPARE(p.valores.value(ref), QString::fromUtf8(e.valor));
    QCOMPARE(p.formulas.value(ref), QLatin1String(e.formula));
}

QByteArray conteudo(const QString& arquivo)
{
    QFile f(arquivo);
    // A missing or unreadable file gives an empty array, so the caller's comparison fails on the
    // content instead of stopping somewhere else.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// Test object for the report engine: init builds a fresh SQLite database and registers three
// datasets with a new Relatorio before each test, and cleanup tears all of it down in reverse
// order.
class TestRelatorioMotor : public QObject {
    Q_OBJECT

private:
    // One temporary folder for the whole object. It holds the database, the templates and every
    // exported file, and files that one test writes stay there for later tests unless they are
    // overwritten or removed.
    QTemporaryDir m_dir;
    // Created in init and deleted in cleanup. m_receberDetalhe has m_clientes as its master, so it
    // is deleted first.
    Dataset* m_clientes = nullptr;
    Dataset* m_receber = nullptr;
    Dataset* m_receberDetalhe = nullptr;
    // Recreated in each init and reset in cleanup before the datasets it registered are deleted.
    std::unique_ptr<Relatorio> m_relatorio;

    void gravar(const QString& nome, const QString& conteudo)
    {
        // Truncate keeps a shorter template from inheriting the tail of a longer one written
        // earlier under the same name.
        QFile f(m_dir.filePath(nome));
        // A failed open makes QVERIFY return from this helper and marks the running test as
        // failed.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(conteudo.toUtf8());
    }

    void carregar(const QString& corpo, const QString& atributos = {})
    {
        // Every template goes to teste.fr3, so after carregar the report's file name ends with
        // that name, which arquivoDanificadoOuAusente relies on.
        gravar(QStringLiteral("teste.fr3"), modelo(corpo, atributos));
        // clear drops what was loaded before, so nothing from an earlier template or test carries
        // into this one.
        m_relatorio->clear();
        m_relatorio->loadFromFile(m_dir.filePath(QStringLiteral("teste.fr3")));
    }

    std::shared_ptr<const RelatorioDocumento> preparar(const QString& corpo, const QString& atributos = {})
    {
        carregar(corpo, atributos);
        // documento() lays out the whole report and hands back a shared pointer to the finished,
        // read-only document.
        return m_relatorio->documento();
    }

    // Many pages with what a page at a time must carry from one page to the next: a repeated
    // column header, groups with totals, details under each row, the page count in the footer.
    void carregarRelatorioLongo(const QString& resumo = QStringLiteral("Clientes: [COUNT(Clientes)]"))
    {
        // Adds 150 clients, codes 100 to 249, all in group 9 with a limit of 10. With the three
        // from init that makes 153 rows, many pages, and a last name of "Cliente 249".
        inserirClientes(150, 100);
        carregar(QStringLiteral(
                     "<pageFooter height=\"6\"><text w=\"100\" h=\"6\">Página [Page] de [TotalPages]</text></pageFooter>"
                     "<data dataset=\"Clientes\">"
                     "  <header height=\"6\" repeat=\"true\"><text w=\"50\" h=\"6\">Nome</text></header>"
                     "  <group key='Clientes.\"CLI_GRUPO\"'>"
                     "    <header height=\"6\" repeat=\"true\"><text w=\"100\" h=\"6\">Grupo [Clientes.\"CLI_GRUPO\"] ([COUNT(Clientes)])</text></header>"
                     "    <footer height=\"6\"><text w=\"100\" h=\"6\">Subtotal [SUM(Clientes.\"CLI_LIMITE\")]</text></footer>"
                     "  </group>"
                     "  <row height=\"6\"><text w=\"10\" h=\"6\">[Line]</text><text x=\"10\" w=\"90\" h=\"6\">[Clientes.\"CLI_NOME\"]</text></row>"
                     "  <data dataset=\"ReceberDoCliente\">"
                     "    <row height=\"5\"><text x=\"10\" w=\"60\" h=\"5\">[ReceberDoCliente.\"REC_VR_TOTAL\"]</text></row>"
                     "  </data>"
                     "</data>"
                     "<summary height=\"6\"><text w=\"100\" h=\"6\">%1</text></summary>")
                     .arg(resumo));
    }

    void inserirClientes(int quantidade, int inicio)
    {
        QSqlQuery q(QSqlDatabase::database(conexao));
        // Codes run from inicio to inicio + quantidade - 1; inserirClientes(97, 100) adds codes
        // 100 to 196.
        for (int i = inicio; i < inicio + quantidade; ++i)
            QVERIFY(q.exec(QStringLiteral("INSERT INTO CLIENTES (CLI_CODIGO, CLI_NOME, CLI_GRUPO, CLI_LIMITE) VALUES (%1, 'Cliente %1', 9, 10)").arg(i)));
        // The rows go straight into the table, so the dataset is closed and reopened to read them.
        m_clientes->close();
        m_clientes->open();
    }

private slots:
    void init()
    {
        {
            // The database handle is kept inside this block, so no copy of it stays alive in the
            // test object.
            QSqlDatabase db;
            // Clients 1 and 2 are in group 1 and client 3 in group 2. Client 1 has receivables 10
            // and 11 (150.5 + 49.5 = 200), client 2 has none and client 3 has one of 300. Carla
            // has no birth date and nobody has notes.
            VERIFICAR_OK(TestDatabase::createSqlite(
                &db, conexao, m_dir.path(),
                QStringLiteral("CREATE TABLE CLIENTES (CLI_CODIGO INTEGER PRIMARY KEY, CLI_NOME VARCHAR(100), CLI_GRUPO INTEGER, "
                               "CLI_LIMITE NUMERIC, CLI_NASCIMENTO DATE, CLI_OBS TEXT);"
                               "CREATE TABLE RECEBER (REC_CODIGO INTEGER PRIMARY KEY, REC_CLIENTE INTEGER, REC_VR_TOTAL NUMERIC, "
                               "REC_DT_VENCIMENTO DATE);"
                               "INSERT INTO CLIENTES VALUES (1, 'Ana Souza', 1, 4567.5, '1990-03-05', NULL);"
                               "INSERT INTO CLIENTES VALUES (2, 'Bruna D''Ávila', 1, 100, '1985-12-31', NULL);"
                               "INSERT INTO CLIENTES VALUES (3, 'Carla Dias', 2, 250.25, NULL, NULL);"
                               "INSERT INTO RECEBER VALUES (10, 1, 150.5, '2026-01-10');"
                               "INSERT INTO RECEBER VALUES (11, 1, 49.5, '2026-02-10');"
                               "INSERT INTO RECEBER VALUES (12, 3, 300, '2026-03-10');")));
        }
        m_clientes = new Dataset(QStringLiteral("qClientes"));
        m_clientes->setConnectionName(conexao);
        // Ordering by group and then code gives Ana, Bruna, Carla, which every expected list
        // relies on, and keeps each group's rows together for the group bands.
        m_clientes->setSql(QStringLiteral("SELECT CLI_CODIGO, CLI_NOME, CLI_GRUPO, CLI_LIMITE, CLI_NASCIMENTO, CLI_OBS FROM CLIENTES ORDER BY CLI_GRUPO, CLI_CODIGO"));
        m_receber = new Dataset(QStringLiteral("qReceber"));
        m_receber->setConnectionName(conexao);
        m_receber->setSql(QStringLiteral("SELECT REC_CODIGO, REC_CLIENTE, REC_VR_TOTAL, REC_DT_VENCIMENTO FROM RECEBER ORDER BY REC_CODIGO"));
        m_receberDetalhe = new Dataset(QStringLiteral("qReceberDetalhe"));
        m_receberDetalhe->setConnectionName(conexao);
        m_receberDetalhe->setSql(QStringLiteral("SELECT REC_CODIGO, REC_CLIENTE, REC_VR_TOTAL, REC_DT_VENCIMENTO FROM RECEBER ORDER BY REC_CODIGO"));
        // Same query as m_receber, tied to the master: for each position of m_clientes it shows
        // only the receivables whose REC_CLIENTE equals that client's CLI_CODIGO.
        m_receberDetalhe->setMasterSource(m_clientes, QStringLiteral("CLI_CODIGO"), QStringLiteral("REC_CLIENTE"));
        m_clientes->open();
        m_receber->open();
        m_receberDetalhe->open();
        m_relatorio = std::make_unique<Relatorio>();
        // Templates use the names given here, not the datasets' object names such as "qClientes".
        m_relatorio->registrarDataset(QStringLiteral("Clientes"), m_clientes);
        m_relatorio->registrarDataset(QStringLiteral("Receber"), m_receber);
        m_relatorio->registrarDataset(QStringLiteral("ReceberDoCliente"), m_receberDetalhe);
        // An empty resolver registers a name bound to nothing; COUNT over it gives 0 instead of an
        // unknown-name error.
        m_relatorio->registrarDataset(QStringLiteral("Movimentacoes"), Relatorio::Resolvedor());
    }

    void cleanup()
    {
        // The global hooks are reset so that a lambda capturing a finished test's locals is never
        // called by a later test.
        Relatorio::setVisualizador({});
        FileDialogService::setHandler({});
        // The report goes before the datasets it registered, and the detail goes before its
        // master.
        m_relatorio.reset();
        delete m_receberDetalhe;
        delete m_receber;
        delete m_clientes;
        TestDatabase::drop(conexao);
    }

    void expressoesAvaliadasComFormato_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("formato");
        QTest::addColumn<QString>("esperado");
        // Fields in the summary read Ana Souza's row, as the expected values show. Codes print
        // padded to five digits, money with "R$ " and a decimal comma, and dates as dd/MM/yyyy.
        QTest::newRow("money field") << "[Clientes.\"CLI_LIMITE\"]" << "" << "R$ 4567,50";
        QTest::newRow("code padding") << "Cód. [Clientes.\"CLI_CODIGO\"]" << "" << "Cód. 00001";
        QTest::newRow("date") << "[Clientes.\"CLI_NASCIMENTO\"]" << "" << "05/03/1990";
        // 4567.5 * 2 - 0.5 = 9134.5, still printed as money because it comes from a money field.
        // (1 + 4) * 2 = 10 prints without padding, so the five digits belong to the code field
        // alone.
        QTest::newRow("money arithmetic") << "[Clientes.\"CLI_LIMITE\" * 2 - 0.5]" << "" << "R$ 9134,50";
        QTest::newRow("integer arithmetic") << "[(Clientes.\"CLI_CODIGO\" + 4) * 2]" << "" << "10";
        // A format attribute replaces the money prefix and keeps the comma; "MM/yyyy" on the date
        // gives 03/1990.
        QTest::newRow("format override") << "[Clientes.\"CLI_LIMITE\"]" << "0.00" << "4567,50";
        QTest::newRow("date format override") << "[Clientes.\"CLI_NASCIMENTO\"]" << "MM/yyyy" << "03/1990";
        QTest::newRow("quoted text") << "['D''Ávila' + ' & cia']" << "" << "D'Ávila & cia";
        // Text joined with a money field takes the field's formatted form, prefix included.
        QTest::newRow("text joins number") << "['Total: ' + Clientes.\"CLI_LIMITE\"]" << "" << "Total: R$ 4567,50";
        QTest::newRow("iif") << "[IIF(Clientes.\"CLI_LIMITE\" >= 1000, 'ALTO', 'BAIXO')]" << "" << "ALTO";
        QTest::newRow("iif on text") << "[IIF(Clientes.\"CLI_NOME\" = 'Ana Souza', 'sim', 'não')]" << "" << "sim";
        QTest::newRow("upper") << "[UPPER(Clientes.\"CLI_NOME\")]" << "" << "ANA SOUZA";
        // The expected text comes from the same amount-in-words function, so only the engine's
        // call to it is tested.
        QTest::newRow("amount in words") << "[EXTENSO(2500)]" << "" << funcaoMoedaExtenso(2500);
        QTest::newRow("count") << "[COUNT(Clientes)] clientes" << "" << "3 clientes";
        // Aggregates run over every row: 4567.5 + 100 + 250.25 = 4917.75. MIN of the limits is
        // 100, shown as money, while MAX and AVG of the codes print plain: 3, and (1 + 2 + 3) / 3
        // = 2.
        QTest::newRow("sum") << "[SUM(Clientes.\"CLI_LIMITE\")]" << "" << "R$ 4917,75";
        QTest::newRow("min max avg") << "[MIN(Clientes.\"CLI_LIMITE\")]/[MAX(Clientes.\"CLI_CODIGO\")]/[AVG(Clientes.\"CLI_CODIGO\")]"
                                     << "" << "R$ 100,00/3/2";
        // An empty phone number gives an empty text, so only the separator remains.
        QTest::newRow("phone") << "[TELEFONE('11987654321')]|[TELEFONE('')]" << "" << "(11) 987654321|";
        QTest::newRow("postal code") << "[CEP('01310100')]" << "" << "01.310-100";
        QTest::newRow("date in words") << "[FORMATAR(Clientes.\"CLI_NASCIMENTO\", 'dddd, d ''de'' MMMM ''de'' yyyy')]" << ""
                                       << "segunda-feira, 5 de março de 1990";
        QTest::newRow("money of a sum") << "[FORMATAR(Clientes.\"CLI_CODIGO\" * 10, 'money')]" << "" << "R$ 10,00";
        // OPCIONAL yields an empty text for a field the dataset lacks; a plain unknown field is an
        // error, as nomesDesconhecidosFalhamAntesDaVisualizacao shows.
        QTest::newRow("optional field") << "[OPCIONAL(Clientes.\"CLI_AV1\")]-[OPCIONAL(Clientes.\"CLI_NOME\")]" << "" << "-Ana Souza";
        // CLI_OBS is NULL for Ana. The "<" comparison with the blank is false, giving "b", and
        // "<>" is true, giving "c".
        QTest::newRow("blank date compares unknown") << "[IIF(Clientes.\"CLI_OBS\" < 'x', 'a', 'b')][IIF(Clientes.\"CLI_OBS\" <> 'x', 'c', 'd')]"
                                                     << "" << "bc";
        // The inner JUNTAR drops the blank note and gives "00001". The outer one skips the blank
        // note and the text of two spaces, adds "Ana Souza" from JUNTAR('/', name, blank), and
        // joins the two parts with " - ".
        QTest::newRow("join skips blanks") << "[JUNTAR(' - ', JUNTAR(', ', Clientes.\"CLI_OBS\", Clientes.\"CLI_CODIGO\"), Clientes.\"CLI_OBS\", "
                                              "'  ', JUNTAR('/', Clientes.\"CLI_NOME\", Clientes.\"CLI_OBS\"))]"
                                           << "" << "00001 - Ana Souza";
        // When every part is blank, the result is an empty text with no separator.
        QTest::newRow("join of blanks") << "([JUNTAR(', ', Clientes.\"CLI_OBS\", '')])" << "" << "()";
        // ROTULO puts the prefix, and the optional suffix, around a value that is not blank, and
        // gives nothing otherwise: "Nasc.: 05/03/1990", then blank for the NULL note and the empty
        // phone, then " (00001)".
        QTest::newRow("label") << "[ROTULO('Nasc.: ', Clientes.\"CLI_NASCIMENTO\")]|[ROTULO('Obs.: ', Clientes.\"CLI_OBS\")]|[ROTULO('Fone: ', TELEFONE(''))]|[ROTULO(' (', Clientes.\"CLI_CODIGO\", ')')]"
                               << "" << "Nasc.: 05/03/1990||| (00001)";
        QTest::newRow("bound to nothing") << "[COUNT(Movimentacoes)]" << "" << "0";
        // Dividing by a blank gives zero in the dividend's money format, not an error.
        QTest::newRow("division by blank") << "[Clientes.\"CLI_LIMITE\" / Clientes.\"CLI_OBS\"]" << "" << "R$ 0,00";
        QTest::newRow("page numbers") << "Página [Page] de [TotalPages]" << "" << "Página 1 de 1";
        // PIX with a blank key yields an empty text.
        QTest::newRow("pix without a key") << "([PIX(Clientes.\"CLI_OBS\", 'Ana', 'Rio', 10)])" << "" << "()";
    }
    void expressoesAvaliadasComFormato()
    {
        QFETCH(QString, texto);
        QFETCH(QString, formato);
        QFETCH(QString, esperado);
        // The format attribute is written only for rows that have one.
        const QString f = formato.isEmpty() ? QString() : QStringLiteral(" format=\"%1\"").arg(formato);
        // The expression is escaped so its quotes, apostrophes and ampersands survive as XML text.
        auto d = preparar(QStringLiteral("<summary height=\"10\"><text x=\"0\" y=\"0\" w=\"190\" h=\"5\"%1>%2</text></summary>")
                              .arg(f, texto.toHtmlEscaped()));
        // The whole document must hold exactly this one text.
        QCOMPARE(todosOsTextos(*d), QStringList{esperado});
    }

    // Amounts and dates that come back row after row, with others between them, each print as
    // their own row's, in the object's format.
    void valoresQueSeRepetemNasLinhas()
    {
        QSqlQuery q(QSqlDatabase::database(conexao));
        // The three clients are replaced by six rows whose amounts and dates come back with other
        // values between them.
        QVERIFY(q.exec(QStringLiteral("DELETE FROM CLIENTES")));
        // Row 4 has -0.01 and no date, and row 5 has no limit. A NULL prints blank in both the
        // plain and the formatted column, and a negative keeps its sign: "R$ -0,01".
        const QList<QPair<QString, QString>> linhas{{"10", "'2026-03-05'"}, {"10.5", "'2026-03-06'"}, {"10", "'2026-03-05'"},
                                                     {"-0.01", "NULL"},       {"NULL", "'2026-03-06'"}, {"10.5", "'2026-03-05'"}};
        for (int i = 0; i < linhas.size(); ++i)
            QVERIFY(q.exec(QStringLiteral("INSERT INTO CLIENTES (CLI_CODIGO, CLI_NOME, CLI_GRUPO, CLI_LIMITE, CLI_NASCIMENTO) VALUES (%1, 'C', 1, %2, %3)")
                               .arg(i + 1)
                               .arg(linhas[i].first, linhas[i].second)));
        m_clientes->close();
        m_clientes->open();
        auto d = preparar(QStringLiteral("<data dataset=\"Clientes\"><row height=\"6\">"
                                         "<text w=\"30\" h=\"6\">[Clientes.\"CLI_LIMITE\"]</text>"
                                         "<text x=\"30\" w=\"30\" h=\"6\" format=\"0.00\">[Clientes.\"CLI_LIMITE\"]</text>"
                                         "<text x=\"60\" w=\"30\" h=\"6\">[Clientes.\"CLI_NASCIMENTO\"]</text>"
                                         "<text x=\"90\" w=\"30\" h=\"6\" format=\"dd/MM\">[Clientes.\"CLI_NASCIMENTO\"]</text>"
                                         "</row></data>"));
        // Four texts per row, in template order: money, money formatted "0.00", date, date
        // formatted "dd/MM".
        const QStringList esperado{"R$ 10,00", "10,00", "05/03/2026", "05/03", "R$ 10,50", "10,50", "06/03/2026", "06/03",
                                   "R$ 10,00", "10,00", "05/03/2026", "05/03", "R$ -0,01", "-0,01", "", "",
                                   "", "", "06/03/2026", "06/03", "R$ 10,50", "10,50", "05/03/2026", "05/03"};
        QCOMPARE(todosOsTextos(*d), esperado);
    }

    // A code for each row whose content is not blank: a square at the top of its box, centred,
    // the caption under it; a blank content or one too long for a QR code prints nothing. Read
    // back from the PDF, the codes hold the PIX text of each row's money field to the cent.
    void qrCodeComLegenda()
    {
        // Only group 1 rows get PIX content; Carla's row gets ''. The second code holds the name
        // plus 3000 x's, too long for a code, so it prints in no row. That leaves two codes, Ana's
        // and Bruna's.
        auto d = preparar(QStringLiteral(
            "<data dataset=\"Clientes\"><row height=\"40\">"
            "<qrcode x=\"10\" y=\"2\" w=\"40\" h=\"36\" caption=\"Pague com PIX\" align=\"center\">"
            "[IIF(Clientes.\"CLI_GRUPO\" = 1, PIX('529.982.247-25', Clientes.\"CLI_NOME\", 'Rio', Clientes.\"CLI_LIMITE\", "
            "'CLI' + Clientes.\"CLI_CODIGO\"), '')]</qrcode>"
            "<qrcode x=\"60\" y=\"2\" w=\"40\" h=\"36\">[Clientes.\"CLI_NOME\"]%1</qrcode>"
            "</row></data>").arg(QString(3000, QLatin1Char('x'))));
        // The page is copied into a local vector, so the pointers collected below stay valid while
        // the test walks them.
        const std::vector<RelatorioItem> itens = d->paginas.pagina(0).itens;
        std::vector<const RelatorioItem*> codigos;
        for (const RelatorioItem& item : itens) {
            if (item.tipo == RelatorioItem::Tipo::Imagem)
                codigos.push_back(&item);
        }
        QCOMPARE(codigos.size(), std::size_t(2));
        // A caption appears only under a code that was drawn, so two codes give two captions.
        QCOMPARE(todosOsTextos(*d), (QStringList{QStringLiteral("Pague com PIX"), QStringLiteral("Pague com PIX")}));
        for (const RelatorioItem* c : codigos) {
            QVERIFY(c->nitido);
            // The code is square and a little shorter than the box's 36 mm, which leaves room for
            // its caption.
            QCOMPARE(c->area.width(), c->area.height());
            QVERIFY(c->area.height() < 36 && c->area.height() > 30);
            // Centred in the box: 10 mm page margin + x 10 + half of the 40 mm width = 40.
            QCOMPARE(c->area.center().x(), 10.0 + 10 + 20);  // page margin + x + half the box
            // The caption item comes right after its code in the page's list; the pointer step
            // relies on that order.
            const RelatorioItem& legenda = *(c + 1);
            QCOMPARE(legenda.area.top(), c->area.bottom());
            QVERIFY(!legenda.corte);
        }
        // The two codes are one 40 mm row apart.
        QCOMPARE(codigos[1]->area.top() - codigos[0]->area.top(), 40.0);
        // Nothing follows the second code's caption on the page.
        QVERIFY(&itens.back() == codigos[1] + 1);
        const QString pdf = m_dir.filePath(QStringLiteral("codigos.pdf"));
        m_relatorio->exportarPdf(pdf);
        // Read back from the exported file; the two payloads are compared exactly and in the order
        // the reader returns them.
        QCOMPARE(PdfTexto::codigosQr(pdf, 150),
                 (QStringList{QStringLiteral("00020126330014br.gov.bcb.pix0111529982247255204000053039865406100.005802BR5913Bruna D'Avila"
                                             "6003Rio62120508CLI0000263040F90"),
                              QStringLiteral("00020126330014br.gov.bcb.pix01115299822472552040000530398654074567.505802BR5909Ana Souza"
                                             "6003Rio62120508CLI0000163048E5E")}));
    }

    void variavelEntreApostrofos()
    {
        gravar(QStringLiteral("doc.fr3"),
               modelo(QStringLiteral("<summary height=\"10\"><text w=\"190\" h=\"5\">Valor: [valorporextenso].</text></summary>")));
        m_relatorio->clear();
        m_relatorio->loadFromFile(m_dir.filePath(QStringLiteral("doc.fr3")));
        // textoRelatorio turns plain text into a quoted literal the engine can read.
        m_relatorio->setVariable(QStringLiteral("valorporextenso"), textoRelatorio(QStringLiteral("dois mil e quinhentos reais d'água")));
        // The stored value is wrapped in apostrophes with the inner one doubled, and asking in
        // capitals finds it, so variable names ignore case here.
        QCOMPARE(m_relatorio->variable(QStringLiteral("VALORPOREXTENSO")), QStringLiteral("'dois mil e quinhentos reais d''água'"));
        QCOMPARE(todosOsTextos(*m_relatorio->documento()), QStringList{QStringLiteral("Valor: dois mil e quinhentos reais d'água.")});
        // An unquoted text is not an expression the engine can read.
        m_relatorio->setVariable(QStringLiteral("valorporextenso"), QStringLiteral("dois mil reais"));
        // The bad value is accepted by setVariable; the error comes only when the document is
        // prepared.
        QVERIFY_THROWS_EXCEPTION(RelatorioErro, m_relatorio->documento());
        // A template that never gets the variable prints it blank.
        m_relatorio->clear();
        m_relatorio->loadFromFile(m_dir.filePath(QStringLiteral("doc.fr3")));
        QCOMPARE(todosOsTextos(*m_relatorio->documento()), QStringList{QStringLiteral("Valor: .")});
    }

    void gruposTotaisELinhas()
    {
        auto d = preparar(QStringLiteral(
            "<pageHeader height=\"8\"><text w=\"100\" h=\"6\">Cabeçalho</text></pageHeader>"
            "<data dataset=\"Clientes\">"
            "  <header height=\"6\"><text w=\"50\" h=\"6\">Nome</text></header>"
            "  <group key='Clientes.\"CLI_GRUPO\"'>"
            "    <header height=\"6\"><text w=\"100\" h=\"6\">Grupo [Clientes.\"CLI_GRUPO\"] ([COUNT(Clientes)])</text></header>"
            "    <footer height=\"6\"><text w=\"100\" h=\"6\">Subtotal [SUM(Clientes.\"CLI_LIMITE\")]</text></footer>"
            "  </group>"
            "  <row height=\"6\" zebra=\"#eeeeee\"><text w=\"10\" h=\"6\">[Line]</text><text x=\"10\" w=\"90\" h=\"6\">[Clientes.\"CLI_NOME\"]</text></row>"
            "  <footer height=\"6\"><text w=\"100\" h=\"6\">Total [SUM(Clientes.\"CLI_LIMITE\")] em [COUNT(Clientes)]</text></footer>"
            "</data>"
            "<summary height=\"6\"><text w=\"100\" h=\"6\">Fim</text></summary>"));
        // Line numbers carry on across groups (1, 2, 3). Each group header counts its own rows (2,
        // then 1). The subtotals are 4567.5 + 100 = 4667.5 and 250.25, and the data footer totals
        // all three rows.
        QCOMPARE(todosOsTextos(*d), (QStringList{"Cabeçalho", "Nome", "Grupo 1 (2)", "1", "Ana Souza", "2", "Bruna D'Ávila",
                                                 "Subtotal R$ 4667,50", "Grupo 2 (1)", "3", "Carla Dias", "Subtotal R$ 250,25",
                                                 "Total R$ 4917,75 em 3", "Fim"}));
        // Every second row gets the zebra fill, a rectangle across the page width.
        int fundos = 0;
        for (const RelatorioItem& item : d->paginas.pagina(0).itens)
            fundos += item.tipo == RelatorioItem::Tipo::Retangulo && item.area.width() > 180 ? 1 : 0;
        QCOMPARE(fundos, 1);
    }

    // A page kept compact gives back every item as it was laid out: areas to the last bit (moved
    // by the band, stretched, or with no template object), texts shared between pages, cut texts,
    // page numbers, the zebra fill's style, radii, pictures and charts.
    void paginaGuardadaVoltaComoFoi()
    {
        // The page is built by hand from a parsed template's objects instead of being laid out, so
        // the items can carry values no layout would produce.
        const auto m = RelatorioModelo::ler(modelo(QStringLiteral(
                                                "<data dataset=\"Clientes\"><row height=\"6\" zebra=\"#E0C8D8\">"
                                                "<text w=\"40\" h=\"6\">[Clientes.\"CLI_NOME\"]</text>"
                                                "<text x=\"40.1\" w=\"20\" h=\"6\">Página [Page] de [TotalPages]</text>"
                                                "<rect x=\"60\" w=\"20\" h=\"6\" radius=\"2\"/><line y=\"6\" w=\"190\" h=\"0\"/>"
                                                "<image x=\"80\" w=\"10\" h=\"6\" file=\"logo.png\"/></row></data>"))
                                                .toUtf8(),
                                            QStringLiteral("teste.fr3"));
        // The row band's objects in order: 0 name text, 1 page-number text, 2 rectangle, 3 line, 4
        // picture.
        const RelatorioBanda& banda = *m->secoes.front().linha;
        const auto objeto = [&](std::size_t i) { return &banda.objetos[i]; };
        QImage imagem(4, 4, QImage::Format_RGB32);
        imagem.fill(Qt::red);
        const auto grafico = std::make_shared<RelatorioGraficoDados>();
        // Each item points at its template object and at that object's own style, and is moved by
        // the 10 mm margin and the row's dy.
        const auto item = [&](std::size_t o, RelatorioItem::Tipo tipo, qreal dy, const QString& texto = {}) {
            RelatorioItem i;
            i.tipo = tipo;
            i.objeto = objeto(o);
            i.estilo = &i.objeto->estilo;
            i.area = i.objeto->area.translated(10, dy);
            i.raio = i.objeto->raio;
            i.texto = texto;
            return i;
        };
        RelatorioPagina primeira;
        // 0.1 + 0.2 is not exactly 0.3, and 57.300000000000004 differs from 57.3 in its last bit.
        // Together with x 40.1, they catch any rounding in what is kept.
        for (const qreal dy : {10.0, 0.1 + 0.2, 57.300000000000004}) {
            RelatorioItem zebra;
            zebra.tipo = RelatorioItem::Tipo::Retangulo;
            zebra.estilo = &*banda.zebra;
            zebra.area = QRectF(10, dy, 190, 6);
            primeira.itens.push_back(zebra);
            primeira.itens.push_back(item(0, RelatorioItem::Tipo::Texto, dy, QStringLiteral("Conceição Araújo")));
            // The page marks stay unresolved in the text and the item is flagged, as the engine
            // does for page numbers.
            RelatorioItem numero = item(1, RelatorioItem::Tipo::Texto, dy, QStringLiteral("Página %1 de %2").arg(RelatorioDocumento::marcaPagina, RelatorioDocumento::marcaTotalPaginas));
            numero.variaveisDePagina = true;
            primeira.itens.push_back(numero);
            primeira.itens.push_back(item(2, RelatorioItem::Tipo::Retangulo, dy));
            primeira.itens.push_back(item(3, RelatorioItem::Tipo::Linha, dy));
            RelatorioItem figura = item(4, RelatorioItem::Tipo::Imagem, dy);
            figura.imagem = imagem;
            // Only the third copy is sharp, so the flag has to come back item by item.
            figura.nitido = dy > 50;
            primeira.itens.push_back(figura);
        }
        // A cut item shows the short text with an ellipsis and keeps the full one in textoInteiro.
        RelatorioItem cortado = item(0, RelatorioItem::Tipo::Texto, 80, QStringLiteral("Conc…"));
        cortado.corte = RelatorioCorte::Sentido::Largura;
        cortado.textoInteiro = QStringLiteral("Conceição Araújo");
        // Stretched to 12 mm against the object's 6, so the height cannot come from the template.
        RelatorioItem esticado = item(0, RelatorioItem::Tipo::Texto, 86, QStringLiteral("Conceição\nAraújo"));
        esticado.area.setHeight(12);
        esticado.corte = RelatorioCorte::Sentido::Altura;
        esticado.textoInteiro = esticado.texto;
        RelatorioItem arredondado = item(2, RelatorioItem::Tipo::Retangulo, 98);
        // A radius that differs from the object's 2 must be kept as it is on the item.
        arredondado.raio = 3.5;
        RelatorioItem quadro = item(2, RelatorioItem::Tipo::Grafico, 104);
        // The chart data is shared by pointer and is compared as a pointer after the round trip.
        quadro.grafico = grafico;
        RelatorioPagina segunda;
        // The last item repeats a text already on page one, which covers texts shared between
        // pages.
        segunda.itens = {cortado, esticado, arredondado, quadro, item(0, RelatorioItem::Tipo::Texto, 120, QStringLiteral("Conceição Araújo"))};

        RelatorioPaginas paginas;
        paginas.guardar(primeira);
        paginas.guardar(segunda);
        QCOMPARE(paginas.size(), std::size_t(2));
        const RelatorioPagina* originais[] = {&primeira, &segunda};
        for (std::size_t p = 0; p < 2; ++p) {
            // Each item is compared field by field with its original.
            const RelatorioPagina volta = paginas.pagina(p);
            QCOMPARE(volta.itens.size(), originais[p]->itens.size());
            for (std::size_t i = 0; i < volta.itens.size(); ++i) {
                const RelatorioItem& a = volta.itens[i];
                const RelatorioItem& b = originais[p]->itens[i];
                QCOMPARE(a.tipo, b.tipo);
                QCOMPARE(a.variaveisDePagina, b.variaveisDePagina);
                QCOMPARE(a.corte, b.corte);
                QCOMPARE(a.textoInteiro, b.textoInteiro);
                // Exact == is used because QCOMPARE on doubles is fuzzy and would let a changed
                // last bit pass.
                QVERIFY2(a.area.x() == b.area.x() && a.area.y() == b.area.y() && a.area.width() == b.area.width()
                             && a.area.height() == b.area.height(),
                         qPrintable(QStringLiteral("página %1, item %2").arg(p).arg(i)));
                // Style and object must point back into the same template, not at copies.
                QCOMPARE(a.estilo, b.estilo);
                QCOMPARE(a.objeto, b.objeto);
                QCOMPARE(a.raio, b.raio);
                QCOMPARE(a.texto, b.texto);
                // Equal cache keys mean the returned picture shares the original's image data.
                QCOMPARE(a.imagem.cacheKey(), b.imagem.cacheKey());
                QCOMPARE(a.nitido, b.nitido);
                QCOMPARE(a.grafico, b.grafico);
            }
        }
    }

    void quebraDePagina()
    {
        inserirClientes(97, 100);  // 100 clients
        // A 10 mm margin on every side.
        auto d = preparar(QStringLiteral(
            "<pageHeader height=\"10\"><text w=\"100\" h=\"10\">Empresa</text></pageHeader>"
            "<reportTitle height=\"10\"><text w=\"100\" h=\"10\">Título só na primeira</text></reportTitle>"
            "<pageFooter height=\"8\"><text w=\"190\" h=\"8\" align=\"right\">Página [Page] de [TotalPages]</text></pageFooter>"
            "<data dataset=\"Clientes\">"
            "  <header height=\"6\" repeat=\"true\"><text w=\"50\" h=\"6\">Nome</text></header>"
            "  <row height=\"10\"><text w=\"90\" h=\"10\">[Clientes.\"CLI_NOME\"]</text></row>"
            "</data>"),
            QStringLiteral("margins=\"10 10 10 10\""));
        // A4: 297 - 20 of margins - 8 of footer = 269 mm; header 10 + column header 6 leave 25 rows.
        const int paginas = int(d->paginas.size());
        // The title's 10 mm leaves 24 rows on page 1, and each later page takes 25: 24 + 25 + 25 +
        // 25 = 99, so the 100th row opens page 5.
        QCOMPARE(paginas, 5);
        for (int p = 0; p < paginas; ++p) {
            const QStringList t = textos(*d, p);
            QCOMPARE(t.value(0), QStringLiteral("Empresa"));
            // On page 1 the title sits between the page header and the column header, which moves
            // "Nome" to index 2.
            QCOMPARE(t.value(p == 0 ? 2 : 1), QStringLiteral("Nome"));
            QCOMPARE(t.last(), QStringLiteral("Página %1 de %2").arg(p + 1).arg(paginas));
            for (const RelatorioItem& item : d->paginas.pagina(std::size_t(p)).itens)
                QVERIFY2(item.area.bottom() <= 287.001, qPrintable(item.texto));
        }
        QCOMPARE(textos(*d, 0).count(QStringLiteral("Título só na primeira")), 1);
        QCOMPARE(textos(*d, 1).count(QStringLiteral("Título só na primeira")), 0);
        // 97 inserted clients + the 3 from init = 100 rows, each printed once.
        QCOMPARE(todosOsTextos(*d).filter(QStringLiteral("Cliente ")).size() + 3, 100);
    }

    void linhaQueEsticaEmpurraAsSeguintes()
    {
        QSqlQuery q(QSqlDatabase::database(conexao));
        // Six copies of a long note wrap into many lines in a 60 mm box.
        QVERIFY(q.exec(QStringLiteral("UPDATE CLIENTES SET CLI_OBS = '%1' WHERE CLI_CODIGO = 1")
                           .arg(QStringLiteral("Prefere horários pela manhã, alérgica a amônia. ").repeated(6))));
        // The UPDATE went straight to the table, so the dataset is refreshed to see it.
        m_clientes->refresh();
        auto d = preparar(QStringLiteral(
            "<data dataset=\"Clientes\"><row height=\"6\" stretch=\"true\">"
            "<text w=\"40\" h=\"6\" frame=\"all\">[Clientes.\"CLI_NOME\"]</text>"
            "<text x=\"40\" w=\"60\" h=\"6\" wrap=\"true\" stretch=\"true\" frame=\"all\">[Clientes.\"CLI_OBS\"]</text>"
            "</row></data>"));
        const std::vector<RelatorioItem> itens = d->paginas.pagina(0).itens;
        // Three rows of two texts each, with nothing else on the page.
        QCOMPARE(itens.size(), std::size_t(6));
        const QRectF nome = itens[0].area;
        const QRectF obs = itens[1].area;
        QVERIFY2(obs.height() > 20, qPrintable(QString::number(obs.height())));
        // The name cell has no stretch of its own but is framed, so it takes the stretched row's
        // height.
        QCOMPARE(nome.height(), obs.height());          // the framed cell follows the row down
        QCOMPARE(itens[2].area.top(), obs.bottom());    // the next row starts below
        QCOMPARE(itens[2].area.height(), 6.0);          // and keeps its own height
    }

    void textoLongoSemQuebraECortado()
    {
        // 33 characters in a 15 mm box with no wrap.
        auto d = preparar(QStringLiteral("<summary height=\"6\"><text w=\"15\" h=\"6\">Um nome muito comprido para caber</text></summary>"));
        const QString t = todosOsTextos(*d).value(0);
        // The shortened text ends with an ellipsis.
        QVERIFY(t.endsWith(QChar(0x2026)));
        QVERIFY(t.size() < 20);
    }

    void textoQueNaoCabeEInformado_data()
    {
        QTest::addColumn<QString>("corpo");
        QTest::addColumn<QString>("banda");
        // fixo tells whether the text is fixed in the template, vezes how many times the object
        // was cut, and banda which band it sits in.
        QTest::addColumn<int>("sentido");  // -1: fits
        QTest::addColumn<bool>("fixo");
        QTest::addColumn<int>("vezes");
        const int largura = int(RelatorioCorte::Sentido::Largura);
        const int altura = int(RelatorioCorte::Sentido::Altura);
        QTest::newRow("caption too wide") << "<summary height=\"6\"><text w=\"12\" h=\"6\" bold=\"true\">Vencimento</text></summary>"
                                          << "summary" << largura << true << 1;
        QTest::newRow("caption that fits") << "<summary height=\"6\"><text w=\"30\" h=\"6\" bold=\"true\">Vencimento</text></summary>"
                                           << "" << -1 << false << 0;
        // All three names overflow 9 mm: one notice with vezes 3, and fixo false because the text
        // comes from a field.
        QTest::newRow("values of every row") << "<data dataset=\"Clientes\"><row height=\"6\"><text w=\"9\" h=\"6\">[Clientes.\"CLI_NOME\"]</text></row></data>"
                                             << "row" << largura << false << 3;
        // Wrapped without stretch, the lines pass the 6 mm height, so the cut is Altura.
        QTest::newRow("wrapped lines past the box") << "<summary height=\"6\"><text w=\"20\" h=\"6\" wrap=\"true\">Prefere horários pela manhã, alérgica a amônia</text></summary>"
                                                    << "summary" << altura << true << 1;
        // With stretch the box grows to fit, so nothing is reported.
        QTest::newRow("stretching box grows") << "<summary height=\"6\"><text w=\"20\" h=\"6\" wrap=\"true\" stretch=\"true\">Prefere horários pela manhã, alérgica a amônia</text></summary>"
                                              << "" << -1 << false << 0;
        // One word wider than 8 mm cannot be wrapped, so it is a Largura cut even with stretch.
        QTest::newRow("word longer than a wrapped box") << "<summary height=\"6\"><text w=\"8\" h=\"6\" wrap=\"true\" stretch=\"true\">Hidratação</text></summary>"
                                                        << "summary" << largura << true << 1;
        // A 20-point font cannot fit in a 3 mm box.
        QTest::newRow("font taller than the box") << "<summary height=\"6\"><text w=\"90\" h=\"3\" size=\"20\">Total</text></summary>"
                                                  << "summary" << altura << true << 1;
        // The page-number text counts as not fixed, since it depends on the page.
        QTest::newRow("page numbers") << "<pageFooter height=\"6\"><text w=\"10\" h=\"6\">Página [Page] de [TotalPages]</text></pageFooter>"
                                      << "pageFooter" << largura << false << 1;
    }
    void textoQueNaoCabeEInformado()
    {
        QFETCH(QString, corpo);
        QFETCH(QString, banda);
        QFETCH(int, sentido);
        QFETCH(bool, fixo);
        QFETCH(int, vezes);
        auto d = preparar(corpo);
        if (sentido < 0) {
            QVERIFY(d->cortes.empty());
            return;
        }
        // One notice per object, however many rows cut it.
        QCOMPARE(d->cortes.size(), std::size_t(1));
        const RelatorioCorte& c = d->cortes.front();
        QCOMPARE(int(c.sentido), sentido);
        QCOMPARE(c.banda, banda);
        QCOMPARE(c.fixo, fixo);
        QCOMPARE(c.vezes, vezes);
        QCOMPARE(c.linhaArquivo, 3);
        QCOMPARE(c.pagina, 0);
        // The notice keeps the text as written, without the ellipsis.
        QVERIFY(!c.texto.contains(QChar(0x2026)));
        QVERIFY2(c.descricao().contains(QStringLiteral("linha 3")), qPrintable(c.descricao()));
        // Only a single line too wide is shortened, with an ellipsis.
        const QString mostrado = todosOsTextos(*d).value(0);
        // An ellipsis is expected only for a Largura cut outside the page footer in a box without
        // wrap: the too-wide caption and the row values.
        QCOMPARE(mostrado.endsWith(QChar(0x2026)), c.sentido == RelatorioCorte::Sentido::Largura && banda != "pageFooter"
                                                       && !corpo.contains("wrap"));
    }

    void detalhesSeguemOMestreEPosicaoVolta()
    {
        // The master is moved before preparing, so the test can check that the engine puts it
        // back.
        m_clientes->setRecNo(2);
        auto d = preparar(QStringLiteral(
            "<data dataset=\"Clientes\"><row height=\"6\"><text w=\"90\" h=\"6\">[Clientes.\"CLI_NOME\"]</text></row>"
            "  <data dataset=\"ReceberDoCliente\">"
            "    <row height=\"5\"><text x=\"10\" w=\"60\" h=\"5\">[ReceberDoCliente.\"REC_VR_TOTAL\"] em [ReceberDoCliente.\"REC_DT_VENCIMENTO\"]</text></row>"
            "    <footer height=\"5\"><text x=\"10\" w=\"60\" h=\"5\">Soma [SUM(ReceberDoCliente.\"REC_VR_TOTAL\")]</text></footer>"
            "    <empty height=\"5\"><text x=\"10\" w=\"60\" h=\"5\">Nada a receber</text></empty>"
            "  </data>"
            "</data>"));
        // Ana's receivables sum 150.5 + 49.5 = 200. Bruna has none, so the empty band prints.
        // Carla's single 300 is also her sum.
        QCOMPARE(todosOsTextos(*d), (QStringList{"Ana Souza", "R$ 150,50 em 10/01/2026", "R$ 49,50 em 10/02/2026", "Soma R$ 200,00",
                                                 "Bruna D'Ávila", "Nada a receber", "Carla Dias", "R$ 300,00 em 10/03/2026",
                                                 "Soma R$ 300,00"}));
        // The master is back on its row, and the detail follows it. Receivable 12 belongs only to
        // client 3, so recNo 2 is Carla's row, counting from 0.
        QCOMPARE(m_clientes->recNo(), 2);
        QCOMPARE(m_receberDetalhe->value("REC_CODIGO").toInt(), 12);
    }

    void vinculoLeOClienteDeCadaConta()
    {
        m_clientes->setRecNo(1);
        // For each receivable, the lookup places Clientes on the row whose CLI_CODIGO equals
        // REC_CLIENTE.
        auto d = preparar(QStringLiteral(
            "<lookup dataset=\"Clientes\" key=\"CLI_CODIGO\" from=\"Receber\" field=\"REC_CLIENTE\"/>"
            "<data dataset=\"Receber\"><row height=\"6\"><text w=\"90\" h=\"6\">[Receber.\"REC_CODIGO\"] [Clientes.\"CLI_NOME\"]</text></row></data>"
            "<summary height=\"6\"><text w=\"90\" h=\"6\">Atual: [Clientes.\"CLI_NOME\"]</text></summary>"));
        // Receivables 10 and 11 show Ana and 12 shows Carla. The summary comes after the list and
        // shows Bruna, the row set before preparing.
        QCOMPARE(todosOsTextos(*d), (QStringList{"00010 Ana Souza", "00011 Ana Souza", "00012 Carla Dias", "Atual: Bruna D'Ávila"}));
        QCOMPARE(m_clientes->recNo(), 1);
    }

    void datasetFechadoImprimeVazio()
    {
        // A closed dataset prints its empty band. Its field reads blank and its count is 0.
        m_clientes->close();
        auto d = preparar(QStringLiteral("<data dataset=\"Clientes\"><row height=\"6\"><text w=\"90\" h=\"6\">[Clientes.\"CLI_NOME\"]</text></row>"
                                         "<empty height=\"6\"><text w=\"90\" h=\"6\">Nenhum cliente</text></empty></data>"
                                         "<summary height=\"6\"><text w=\"90\" h=\"6\">[Clientes.\"CLI_NOME\"]|[COUNT(Clientes)]</text></summary>"));
        QCOMPARE(todosOsTextos(*d), (QStringList{"Nenhum cliente", "|0"}));
        QCOMPARE(d->paginas.size(), std::size_t(1));
    }

    void arquivoDanificadoOuAusente_data()
    {
        QTest::addColumn<QString>("conteudo");
        QTest::addColumn<QString>("trecho");
        // Null content means the file is removed and never written.
        QTest::newRow("missing") << QString() << "não foi encontrado";
        QTest::newRow("not xml") << "object frxReport: TfrxReport" << "danificado";
        // The first 60 characters stop inside the report's opening element.
        QTest::newRow("cut short") << modelo("<summary height=\"6\"><text w=\"9\">x</text>").left(60) << "danificado";
        QTest::newRow("other root") << "<relatorio/>" << "<report>";
        QTest::newRow("unknown band") << modelo("<cabecalho/>") << "<cabecalho>";
        QTest::newRow("bad expression") << modelo("<summary height=\"6\"><text>[Clientes.\"CLI_NOME\" +]</text></summary>") << "Expressão inválida";
        QTest::newRow("unclosed bracket") << modelo("<summary height=\"6\"><text>[Clientes.\"CLI_NOME\"</text></summary>") << "colchete";
        QTest::newRow("unknown function") << modelo("<summary height=\"6\"><text>[SOMA(1)]</text></summary>") << "SOMA";
        QTest::newRow("label with too much") << modelo("<summary height=\"6\"><text>[ROTULO('a', 'b', 'c', 'd')]</text></summary>") << "no máximo 3";
        QTest::newRow("join without parts") << modelo("<summary height=\"6\"><text>[JUNTAR(', ')]</text></summary>") << "ao menos 2";
        // A height that is not a number names the attribute in the message.
        QTest::newRow("bad number") << modelo("<summary height=\"seis\"/>") << "height";
        QTest::newRow("data without row") << modelo("<data dataset=\"Clientes\"/>") << "<row>";
        // PIX with three arguments is rejected when the code's content is read.
        QTest::newRow("bad code content") << modelo("<summary height=\"6\"><qrcode>[PIX('a', 'b', 'c')]</qrcode></summary>") << "ao menos 4";
    }
    void arquivoDanificadoOuAusente()
    {
        QFETCH(QString, conteudo);
        QFETCH(QString, trecho);
        // A good template is prepared first, so the test can show it survives the failed load.
        preparar(QStringLiteral("<summary height=\"6\"><text w=\"90\" h=\"6\">Anterior</text></summary>"));
        const QString caminho = m_dir.filePath(QStringLiteral("ruim.fr3"));
        // m_dir is shared between rows, so a file left by an earlier row is removed first.
        QFile::remove(caminho);
        if (!conteudo.isNull())
            gravar(QStringLiteral("ruim.fr3"), conteudo);
        bool mostrou = false;
        // The visualizer only records that it ran; showReport must fail before calling it.
        Relatorio::setVisualizador([&mostrou](Relatorio&) { mostrou = true; });
        try {
            // The error may come from loading or from showing; both calls are inside the try, so
            // either passes.
            m_relatorio->loadFromFile(caminho);
            m_relatorio->showReport();
            QFAIL("no error");
        } catch (const RelatorioErro& erro) {
            QVERIFY2(erro.mensagem().contains(trecho), qPrintable(erro.mensagem()));
            QVERIFY2(erro.mensagem().contains(QStringLiteral("ruim.fr3")), qPrintable(erro.mensagem()));
        }
        QVERIFY(!mostrou);
        // The component keeps what it had.
        QVERIFY(m_relatorio->arquivo().endsWith(QStringLiteral("teste.fr3")));
        QCOMPARE(todosOsTextos(*m_relatorio->documento()), QStringList{QStringLiteral("Anterior")});
    }

    void nomesDesconhecidosFalhamAntesDaVisualizacao_data()
    {
        QTest::addColumn<QString>("corpo");
        QTest::addColumn<QString>("trecho");
        // Each name is unknown only to the registered datasets or to the dataset's fields.
        QTest::newRow("dataset") << "<data dataset=\"Vendas\"><row height=\"6\"/></data>" << "\"Vendas\"";
        QTest::newRow("field") << "<summary height=\"6\"><text>[Clientes.\"CLI_APELIDO\"]</text></summary>" << "\"CLI_APELIDO\"";
        QTest::newRow("lookup origin") << "<lookup dataset=\"Clientes\" key=\"CLI_CODIGO\" from=\"Pagar\" field=\"X\"/>" << "\"Pagar\"";
    }
    void nomesDesconhecidosFalhamAntesDaVisualizacao()
    {
        QFETCH(QString, corpo);
        QFETCH(QString, trecho);
        gravar(QStringLiteral("nomes.fr3"), modelo(corpo));
        m_relatorio->clear();
        // Loading succeeds; unknown names are caught only when the report is shown.
        m_relatorio->loadFromFile(m_dir.filePath(QStringLiteral("nomes.fr3")));
        bool mostrou = false;
        Relatorio::setVisualizador([&mostrou](Relatorio&) { mostrou = true; });
        // The position set here must survive the failed check.
        m_clientes->setRecNo(1);
        try {
            m_relatorio->showReport();
            QFAIL("no error");
        } catch (const RelatorioErro& erro) {
            QVERIFY2(erro.mensagem().contains(trecho), qPrintable(erro.mensagem()));
        }
        QVERIFY(!mostrou);
        QCOMPARE(m_clientes->recNo(), 1);
    }

    void pdfComTituloETextos()
    {
        // 60 more clients make 63 rows.
        inserirClientes(60, 100);
        preparar(QStringLiteral(
            "<pageFooter height=\"8\"><text w=\"190\" h=\"8\">Página [Page] de [TotalPages]</text></pageFooter>"
            "<data dataset=\"Clientes\"><header height=\"6\" repeat=\"true\"><text w=\"50\" h=\"6\">Nome</text></header>"
            "<row height=\"8\"><text w=\"90\" h=\"8\">[Clientes.\"CLI_NOME\"]</text><text x=\"100\" w=\"40\" h=\"8\" align=\"right\">[Clientes.\"CLI_LIMITE\"]</text></row></data>"
            "<summary height=\"8\"><text w=\"90\" h=\"8\">Total: [SUM(Clientes.\"CLI_LIMITE\")]</text></summary>"),
            QStringLiteral("orientation=\"landscape\""));
        const QString pdf = m_dir.filePath(QStringLiteral("saida.pdf"));
        m_relatorio->exportarPdf(pdf);
        // The title comes from the report element written by modelo.
        QCOMPARE(PdfTexto::info(pdf, QStringLiteral("Title")), QStringLiteral("Teste de Relatório"));
        QVERIFY(PdfTexto::info(pdf, QStringLiteral("Page size")).contains(QStringLiteral("842")));  // landscape A4, 842 x 595 pt
        const int paginas = PdfTexto::paginas(pdf);
        // 63 rows split 22, 22 and 19.
        QCOMPARE(paginas, 3);  // 182 mm a page: a column header and 22 rows of 8 mm
        const QString texto = PdfTexto::texto(pdf);
        QVERIFY(texto.contains(QStringLiteral("Bruna D'Ávila")));
        QVERIFY(texto.contains(QStringLiteral("R$ 4567,50")));
        // 4917.75 + 60 × 10 = 5517.75.
        QVERIFY(texto.contains(QStringLiteral("Total: R$ 5517,75")));
        QVERIFY(texto.contains(QStringLiteral("Página 3 de 3")));
        // The repeated column header prints once on each of the 3 pages.
        QCOMPARE(texto.count(QStringLiteral("Nome")), 3);
        // A folder that does not exist makes the export throw instead of failing silently.
        QVERIFY_THROWS_EXCEPTION(RelatorioErro, m_relatorio->exportarPdf(m_dir.filePath(QStringLiteral("nao/existe/saida.pdf"))));
    }

    void csvDaLista()
    {
        QSqlQuery q(QSqlDatabase::database(conexao));
        // The name carries the CSV separator and double quotes, so the field must be quoted.
        QVERIFY(q.exec(QStringLiteral("UPDATE CLIENTES SET CLI_NOME = 'Dias; \"Carla\"' WHERE CLI_CODIGO = 3")));
        m_clientes->refresh();
        // The page header is left out of the CSV. The header lists "Nome" before "Código", but the
        // columns come out ordered by x.
        preparar(QStringLiteral("<pageHeader height=\"8\"><text w=\"50\" h=\"6\">Empresa</text></pageHeader>"
                                "<data dataset=\"Clientes\"><header height=\"6\"><text x=\"40\" w=\"50\" h=\"6\">Nome</text>"
                                "<text w=\"40\" h=\"6\">Código</text></header>"
                                "<row height=\"6\"><text w=\"40\" h=\"6\">[Clientes.\"CLI_CODIGO\"]</text>"
                                "<text x=\"40\" w=\"50\" h=\"6\">[Clientes.\"CLI_NOME\"]</text></row></data>"));
        QVERIFY(m_relatorio->temLista());
        const QString csv = m_dir.filePath(QStringLiteral("lista.csv"));
        m_relatorio->exportarCsv(csv);
        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Semicolon separators and CRLF line ends. The field with ';' and '"' is quoted, with its
        // quotes doubled.
        QCOMPARE(f.readAll(), QByteArray("\xEF\xBB\xBF" "Código;Nome\r\n00001;Ana Souza\r\n00002;Bruna D'Ávila\r\n"
                                         "00003;\"Dias; \"\"Carla\"\"\"\r\n"));
    }

    void planilhaDaLista()
    {
        QSqlQuery q(QSqlDatabase::database(conexao));
        // Only Ana gets a note, so Carla's "Obs.:" line shows the label alone.
        QVERIFY(q.exec(QStringLiteral("UPDATE CLIENTES SET CLI_OBS = 'Prefere manhã' WHERE CLI_CODIGO = 1")));
        m_clientes->refresh();
        preparar(QStringLiteral(
            "<data dataset=\"Clientes\"><header height=\"6\"><text w=\"15\" h=\"6\">Código</text><text x=\"15\" w=\"50\" h=\"6\">Nome</text>"
            "<text x=\"65\" w=\"30\" h=\"6\">Limite</text><text x=\"95\" w=\"25\" h=\"6\">Nascimento</text>"
            "<text x=\"120\" w=\"25\" h=\"6\">Dobro</text><text x=\"145\" w=\"45\" h=\"6\">Obs.</text></header>"
            "<row height=\"6\"><text w=\"15\" h=\"6\">[Clientes.\"CLI_CODIGO\"]</text><text x=\"15\" w=\"50\" h=\"6\">[Clientes.\"CLI_NOME\"]</text>"
            "<text x=\"65\" w=\"30\" h=\"6\">[Clientes.\"CLI_LIMITE\"]</text><text x=\"95\" w=\"25\" h=\"6\">[Clientes.\"CLI_NASCIMENTO\"]</text>"
            "<text x=\"120\" w=\"25\" h=\"6\" format=\"0.00\">[Clientes.\"CLI_LIMITE\" * 2]</text>"
            "<text x=\"145\" w=\"45\" h=\"6\">Obs.: [Clientes.\"CLI_OBS\"]</text></row></data>"));
        const QString arquivo = m_dir.filePath(QStringLiteral("lista.xlsx"));
        m_relatorio->exportarXlsx(arquivo);
        const PlanilhaLida p = lerPlanilha(arquivo);
        // The sheet takes the report title.
        QCOMPARE(p.aba, QStringLiteral("Teste de Relatório"));
        const QStringList titulos{"Código", "Nome", "Limite", "Nascimento", "Dobro", "Obs."};
        for (int c = 0; c < titulos.size(); ++c) {
            // Header cells A1 to F1 hold the column titles in bold.
            const QString ref = QChar('A' + c) + QStringLiteral("1");
            QCOMPARE(p.valores.value(ref), titulos[c]);
            QVERIFY(p.negritos.contains(ref));
        }
        // Numbers and dates are values a spreadsheet adds up, each with its format.
        struct Esperado {
            const char* ref;
            const char* valor;
            const char* formato;
        };
        // The code stays text with its zeros. Money is a number with the money format. The date is
        // stored as the spreadsheet's day number with dd/mm/yyyy. The double, 9135, keeps "0.00".
        // Carla's blank note gives "Obs.:" with no trailing space.
        const Esperado esperados[] = {
            {"A2", "00001", ""},            {"B2", "Ana Souza", ""},     {"C2", "4567.5", "\"R$ \"0.00;\"R$ -\"0.00"},
            {"D2", "32937", "dd/mm/yyyy"},  {"E2", "9135", "0.00"},      {"F2", "Obs.: Prefere manhã", ""},
            {"B3", "Bruna D'Ávila", ""},    {"C4", "250.25", "\"R$ \"0.00;\"R$ -\"0.00"}, {"F4", "Obs.:", ""},
        };
        for (const Esperado& e : esperados) {
            QCOMPARE(p.valores.value(QLatin1String(e.ref)), QString::fromUtf8(e.valor));
            QCOMPARE(p.formatos.value(QLatin1String(e.ref)), QString::fromUtf8(e.formato));
        }
        // Carla's blank date leaves D4 without a value, and row 5 is past the three clients.
        QVERIFY(!p.valores.contains(QStringLiteral("D4")));  // a blank date stays blank
        QVERIFY(!p.valores.contains(QStringLiteral("A5")));
        // An unwritable path throws, as with the PDF.
        QVERIFY_THROWS_EXCEPTION(RelatorioErro, m_relatorio->exportarXlsx(m_dir.filePath(QStringLiteral("nao/existe/lista.xlsx"))));
    }

    // The totals printed after the list follow it in the spreadsheet after a blank line, in bold,
    // each under its column: a plain sum of a column as a formula over it, any other total as its
    // value, "Label: [value]" as the label and the value beside it. The CSV keeps only the list.
    void totaisDaPlanilha()
    {
        preparar(QStringLiteral(
            "<data dataset=\"Clientes\"><header height=\"6\"><text w=\"50\" h=\"6\">Nome</text>"
            "<text x=\"50\" w=\"30\" h=\"6\" align=\"right\">Limite</text><text x=\"80\" w=\"30\" h=\"6\">Dobro</text></header>"
            "<row height=\"6\"><text w=\"50\" h=\"6\">[Clientes.\"CLI_NOME\"]</text>"
            "<text x=\"50\" w=\"30\" h=\"6\" align=\"right\">[Clientes.\"CLI_LIMITE\"]</text>"
            "<text x=\"80\" w=\"30\" h=\"6\">[Clientes.\"CLI_LIMITE\" * 2]</text></row>"
            "<footer height=\"6\"><text w=\"50\" h=\"6\">Subtotal</text>"
            "<text x=\"50\" w=\"30\" h=\"6\" align=\"right\">[SUM(Clientes.\"CLI_LIMITE\")]</text></footer></data>"
            "<summary height=\"12\"><text w=\"80\" h=\"5\">Média: [AVG(Clientes.\"CLI_LIMITE\")]</text>"
            "<text x=\"80\" w=\"30\" h=\"5\">[SUM(Clientes.\"CLI_LIMITE\" * 2)]</text>"
            "<text y=\"6\" w=\"110\" h=\"5\">Fim da lista</text></summary>"));
        const QString arquivo = m_dir.filePath(QStringLiteral("totais.xlsx"));
        m_relatorio->exportarXlsx(arquivo);
        const PlanilhaLida p = lerPlanilha(arquivo);
        const QString dinheiro = QStringLiteral("\"R$ \"0.00;\"R$ -\"0.00");
        // The list ends on row 4 with Carla's 250.25, and row 5 stays blank.
        QCOMPARE(p.valores.value(QStringLiteral("B4")), QStringLiteral("250.25"));
        for (const QString& vazia : {"A5", "B5", "C5"})
            QVERIFY2(!p.valores.contains(vazia), qPrintable(vazia));
        // B6 is SUM over B2:B4 = 4917.75. "Média:" is split from its value: B7 = 4917.75 / 3 =
        // 1639.25, stored as a value. C7 sums limit × 2 = 9835.5 as a formula over column C, which
        // holds the doubles. A8 is the summary's second line.
        const CelulaEsperada esperados[] = {
            {"A6", "s", "Subtotal", ""},      {"B6", "n", "4917.75", "SUM(B2:B4)"}, {"A7", "s", "Média:", ""},
            {"B7", "n", "1639.25", ""},       {"C7", "n", "9835.5", "SUM(C2:C4)"},  {"A8", "s", "Fim da lista", ""},
        };
        for (const CelulaEsperada& e : esperados) {
            const QString ref = QLatin1String(e.ref);
            conferir(p, e);
            QVERIFY2(p.negritos.contains(ref), e.ref);
            if (QLatin1String(e.tipo) == QLatin1String("n"))
                QCOMPARE(p.formatos.value(ref), dinheiro);
        }
        // 12 cells for the header and three rows of three columns, plus the 6 total cells.
        QCOMPARE(p.valores.size(), 3 * 4 + 6);

        const QString csv = m_dir.filePath(QStringLiteral("totais.csv"));
        m_relatorio->exportarCsv(csv);
        const QList<QStringList> linhas = lerCsv(conteudo(csv));
        // Header and three rows; the totals are not in the CSV.
        QCOMPARE(linhas.size(), 4);
        // Amounts as plain decimals, which a spreadsheet reads as numbers; the currency in the titles.
        QCOMPARE(linhas[3], (QStringList{"Carla Dias", "250,25", "500,50"}));
        QVERIFY2(linhas[0].value(1).endsWith(QLatin1String(" (R$)")), qPrintable(linhas[0].join(u';')));
    }

    // Groups print their header and footer lines among the rows, as on the page, in bold: a
    // subtotal that is the plain sum of a column becomes SUBTOTAL(9, ...) over the group's rows,
    // and so do the outer group's and the grand total, which leave the inner subtotals out. A key
    // or count under a summed column goes as text so no sum adds it in. The CSV keeps only the list.
    void subtotaisDosGruposNaPlanilha()
    {
        preparar(QStringLiteral(
            "<data dataset=\"Clientes\"><header height=\"6\"><text w=\"50\" h=\"6\">Nome</text>"
            "<text x=\"50\" w=\"30\" h=\"6\" align=\"right\">Limite</text><text x=\"80\" w=\"30\" h=\"6\">Nascimento</text></header>"
            "<group key=\"'todos'\"><footer height=\"6\"><text w=\"50\" h=\"6\">Geral</text>"
            "<text x=\"50\" w=\"30\" h=\"6\" align=\"right\">[SUM(Clientes.\"CLI_LIMITE\")]</text></footer></group>"
            "<group key='Clientes.\"CLI_GRUPO\"'><header height=\"6\"><text w=\"50\" h=\"6\">Grupo: [Clientes.\"CLI_GRUPO\"]</text></header>"
            "<footer height=\"6\"><text w=\"50\" h=\"6\">Subtotal</text>"
            "<text x=\"50\" w=\"30\" h=\"6\" align=\"right\">[SUM(Clientes.\"CLI_LIMITE\")]</text>"
            "<text x=\"80\" w=\"30\" h=\"6\">[COUNT(Clientes)]</text></footer></group>"
            "<row height=\"6\"><text w=\"50\" h=\"6\">[Clientes.\"CLI_NOME\"]</text>"
            "<text x=\"50\" w=\"30\" h=\"6\" align=\"right\">[Clientes.\"CLI_LIMITE\"]</text>"
            "<text x=\"80\" w=\"30\" h=\"6\">[Clientes.\"CLI_NASCIMENTO\"]</text></row>"
            "<footer height=\"6\"><text w=\"50\" h=\"6\">Total</text>"
            "<text x=\"50\" w=\"30\" h=\"6\" align=\"right\">[SUM(Clientes.\"CLI_LIMITE\")]</text></footer></data>"));
        // Carla's blank date gives an empty text. The outer group's "Geral" footer comes before
        // the data footer's "Total".
        QCOMPARE(todosOsTextos(*m_relatorio->documento()),
                 (QStringList{"Nome", "Limite", "Nascimento", "Grupo: 1", "Ana Souza", "R$ 4567,50", "05/03/1990", "Bruna D'Ávila",
                              "R$ 100,00", "31/12/1985", "Subtotal", "R$ 4667,50", "2", "Grupo: 2", "Carla Dias", "R$ 250,25", "",
                              "Subtotal", "R$ 250,25", "1", "Geral", "R$ 4917,75", "Total", "R$ 4917,75"}));
        const QString arquivo = m_dir.filePath(QStringLiteral("grupos.xlsx"));
        m_relatorio->exportarXlsx(arquivo);
        const PlanilhaLida p = lerPlanilha(arquivo);
        // B5 covers rows 3 to 4 (4567.5 + 100). B8 covers only row 7. B9 covers rows 3 to 7, where
        // SUBTOTAL(9) skips the nested subtotal in B5, giving 4917.75. B11 covers B2:B9. The group
        // key in B2 sits under the summed column, so it is text; the count in C5 is under a column
        // with no sum, so it stays a number. Row 10 is the blank line before the grand total.
        const CelulaEsperada esperados[] = {
            {"A2", "s", "Grupo:", ""},        {"B2", "s", "1", ""},
            {"A3", "s", "Ana Souza", ""},     {"B3", "n", "4567.5", ""},                      {"C3", "n", "32937", ""},
            {"A4", "s", "Bruna D'Ávila", ""}, {"B4", "n", "100", ""},                         {"C4", "n", "31412", ""},
            {"A5", "s", "Subtotal", ""},      {"B5", "n", "4667.5", "SUBTOTAL(9,B3:B4)"},      {"C5", "n", "2", ""},
            {"A6", "s", "Grupo:", ""},        {"B6", "s", "2", ""},
            {"A7", "s", "Carla Dias", ""},    {"B7", "n", "250.25", ""},
            {"A8", "s", "Subtotal", ""},      {"B8", "n", "250.25", "SUBTOTAL(9,B7:B7)"},      {"C8", "n", "1", ""},
            {"A9", "s", "Geral", ""},         {"B9", "n", "4917.75", "SUBTOTAL(9,B3:B7)"},
            {"A11", "s", "Total", ""},        {"B11", "n", "4917.75", "SUBTOTAL(9,B2:B9)"},
        };
        for (const CelulaEsperada& e : esperados) {
            const QString ref = QLatin1String(e.ref);
            conferir(p, e);
            // The client rows 3, 4 and 7 are plain, and every other row is bold.
            const bool linhaDaLista = QStringList{"3", "4", "7"}.contains(ref.mid(1));
            QVERIFY2(p.negritos.contains(ref) != linhaDaLista, e.ref);
        }
        QCOMPARE(p.formatos.value(QStringLiteral("B5")), QStringLiteral("\"R$ \"0.00;\"R$ -\"0.00"));
        // Each row ends with its group's key, which the page prints only in the group's header;
        // the fixed key of the outer group adds nothing.
        conferir(p, {"D1", "s", "Grupo", ""});
        for (const char* ref : {"D3", "D4"})
            conferir(p, {ref, "n", "1", ""});
        conferir(p, {"D7", "n", "2", ""});
        // A1 to C1, the 22 listed cells, and D1, D3, D4 and D7.
        QCOMPARE(p.valores.size(), 3 + 22 + 4);

        const QString csv = m_dir.filePath(QStringLiteral("grupos.csv"));
        m_relatorio->exportarCsv(csv);
        const QList<QStringList> linhas = lerCsv(conteudo(csv));
        QCOMPARE(linhas.size(), 4);
        // The CSV gets the same key column and the money suffix on the title.
        QCOMPARE(linhas[0], (QStringList{"Nome", "Limite (R$)", "Nascimento", "Grupo"}));
        QCOMPARE(linhas[3], (QStringList{"Carla Dias", "250,25", "", "2"}));
    }

    // In HTML the code is vector squares too, on white.
    void qrCodeEmHtml()
    {
        // The smallest code has 21 modules per side.
        preparar(QStringLiteral("<summary height=\"40\"><qrcode x=\"10\" y=\"2\" w=\"33\" h=\"33\">Velora</qrcode></summary>"));
        const QString arquivo = m_dir.filePath(QStringLiteral("codigo.html"));
        m_relatorio->exportarHtml(arquivo);
        const QString html = QString::fromUtf8(conteudo(arquivo));
        QVERIFY(!html.contains(QStringLiteral("<img")));
        // The viewBox must be square, with the number captured once and repeated through \1. A
        // white rectangle comes first, then one black path whose first module sits at 4,4, inside
        // the four-module margin.
        const QRegularExpression svg(QStringLiteral("<svg class=\"i\" [^>]*viewBox=\"0 0 (\\d+) \\1\"[^>]*><rect [^>]*fill=\"#fff\"/>"
                                                    "<path d=\"M4 4h7v1h-7z[^\"]+\" fill=\"#000\"/></svg>"));
        const QRegularExpressionMatch m = svg.match(html);
        QVERIFY2(m.hasMatch(), qPrintable(html.right(2000)));
        QCOMPARE(m.captured(1).toInt(), 21 + 8);  // the smallest code and its four-module margin on each side
    }

    void paginasEmHtmlPngETexto()
    {
        // 63 rows of 10 mm make 3 pages.
        inserirClientes(60, 100);
        // The & and < in the header check that HTML and text escape or unescape correctly.
        preparar(QStringLiteral(
            "<pageHeader height=\"8\"><rect w=\"190\" h=\"7\" fill=\"#F4E6EF\"/><text w=\"190\" h=\"7\" align=\"center\" bold=\"true\">Relação &amp; &lt;Clientes&gt;</text></pageHeader>"
            "<pageFooter height=\"8\"><line w=\"190\" h=\"0\"/><text w=\"190\" h=\"8\" align=\"right\">Página [Page] de [TotalPages]</text></pageFooter>"
            "<data dataset=\"Clientes\"><header height=\"6\" repeat=\"true\"><text w=\"60\" h=\"6\">Nome</text>"
            "<text x=\"150\" w=\"40\" h=\"6\" align=\"right\">Limite</text></header>"
            "<row height=\"10\"><text w=\"90\" h=\"10\">[Clientes.\"CLI_NOME\"]</text>"
            "<text x=\"150\" w=\"40\" h=\"10\" align=\"right\">[Clientes.\"CLI_LIMITE\"]</text></row></data>"));
        const int paginas = int(m_relatorio->documento()->paginas.size());
        QCOMPARE(paginas, 3);

        m_relatorio->exportarHtml(m_dir.filePath(QStringLiteral("lista.html")));
        const QString html = QString::fromUtf8(conteudo(m_dir.filePath(QStringLiteral("lista.html"))));
        // One page element per laid-out page.
        QCOMPARE(html.count(QStringLiteral("class=\"pagina\"")), paginas);
        for (const QString& t : {QStringLiteral("<title>Teste de Relatório</title>"), QStringLiteral("Relação &amp; &lt;Clientes&gt;"),
                                 QStringLiteral("Bruna D'Ávila"), QStringLiteral("R$ 4567,50"), QStringLiteral("Página 3 de 3")})
            QVERIFY2(html.contains(t), qPrintable(t));

        const QStringList imagens = m_relatorio->exportarPng(m_dir.filePath(QStringLiteral("lista.png")));
        // The base name gets a two-digit page number for each page.
        QCOMPARE(imagens, (QStringList{m_dir.filePath(QStringLiteral("lista-01.png")), m_dir.filePath(QStringLiteral("lista-02.png")),
                                       m_dir.filePath(QStringLiteral("lista-03.png"))}));
        const QImage primeira(imagens.first());
        QCOMPARE(primeira.size(), QSize(1240, 1754));  // A4 at 150 dpi
        // At 150 dpi, pixel row 80 falls inside the 7 mm header fill, which starts at the 10 mm
        // margin.
        QVERIFY(primeira.pixelColor(600, 80) != QColor(Qt::white));  // the header's fill, 10 mm down

        const QString txt = m_dir.filePath(QStringLiteral("lista.txt"));
        m_relatorio->exportarTexto(txt);
        const QByteArray bytes = conteudo(txt);
        // Starts with the same three leading bytes as the CSV export.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        // CRLF line ends, with no runs of blank lines.
        QVERIFY(!bytes.contains("\n\n\n") && bytes.contains("\r\n"));
        // The three leading bytes are skipped before splitting into lines.
        const QStringList linhas = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
        // A line of '=' separates each pair of pages, so there are pages - 1 of them.
        QCOMPARE(linhas.filter(QRegularExpression(QStringLiteral("^=+$"))).size(), paginas - 1);
        QCOMPARE(linhas.filter(QStringLiteral("Relação & <Clientes>")).size(), paginas);
        // A row keeps its columns on one line, amounts right-aligned to the same column.
        const QStringList ana = linhas.filter(QStringLiteral("Ana Souza"));
        const QStringList bruna = linhas.filter(QStringLiteral("Bruna D'Ávila"));
        QCOMPARE(ana.size(), 1);
        QVERIFY2(ana.first().endsWith(QStringLiteral("R$ 4567,50")), qPrintable(ana.first()));
        QVERIFY2(bruna.first().endsWith(QStringLiteral("R$ 100,00")), qPrintable(bruna.first()));
        // Equal lengths show that both amounts end at the same column.
        QCOMPARE(ana.first().size(), bruna.first().size());
        QVERIFY(linhas.indexOf(QRegularExpression(QStringLiteral("^Nome +Limite$"))) < linhas.indexOf(ana.first()));
        QVERIFY(linhas.filter(QStringLiteral("Página 3 de 3")).size() == 1);

        const QString ruim = m_dir.filePath(QStringLiteral("nao/existe/lista"));
        // Each file export throws on a folder that does not exist.
        QVERIFY_THROWS_EXCEPTION(RelatorioErro, m_relatorio->exportarHtml(ruim + QStringLiteral(".html")));
        QVERIFY_THROWS_EXCEPTION(RelatorioErro, m_relatorio->exportarPng(ruim + QStringLiteral(".png")));
        QVERIFY_THROWS_EXCEPTION(RelatorioErro, m_relatorio->exportarTexto(ruim + QStringLiteral(".txt")));
    }

    // The export menu and its file dialog say which of spreadsheet and CSV to choose.
    // Totals of money columns over no rows are money too, whether of a field or of a sum of fields.
    void totaisSemLinhasSaoDinheiro()
    {
        QSqlQuery q(QSqlDatabase::database(conexao));
        // An empty table; the dataset is reopened to see it.
        QVERIFY(q.exec(QStringLiteral("DELETE FROM CLIENTES")));
        m_clientes->close();
        m_clientes->open();
        auto d = preparar(QStringLiteral(
            "<summary height=\"6\"><text w=\"190\" h=\"6\">[SUM(Clientes.\"CLI_LIMITE\")]|"
            "[SUM(Clientes.\"CLI_LIMITE\" - Clientes.\"CLI_LIMITE\")]|[COUNT(Clientes)]</text></summary>"));
        // Both sums print as money even with no rows, while the count stays plain.
        QCOMPARE(todosOsTextos(*d), QStringList{QStringLiteral("R$ 0,00|R$ 0,00|0")});
    }

    void exportacaoDizQualEscolher()
    {
        preparar(QStringLiteral("<data dataset=\"Clientes\"><header height=\"6\"><text w=\"50\" h=\"6\">Nome</text></header>"
                                "<row height=\"10\"><text w=\"90\" h=\"10\">[Clientes.\"CLI_NOME\"]</text></row></data>"));
        QStringList filtros;
        // The visualizer runs inside showReport and builds the window on the stack without running
        // it.
        Relatorio::setVisualizador([&](Relatorio& r) {
            TformVisualizarRelatorio janela(r);
            auto* xlsx = janela.findChild<QAction*>(QStringLiteral("bntExportarXlsx"));
            auto* csv = janela.findChild<QAction*>(QStringLiteral("bntExportarCsv"));
            QCOMPARE(xlsx->text(), QStringLiteral("XLSX — para abrir em planilhas..."));
            QCOMPARE(csv->text(), QStringLiteral("CSV — para importar em outros programas..."));
            // An empty path cancels each export, but the filter it asked with is recorded.
            FileDialogService::setHandler([&](const FileDialogRequest& req) {
                filtros << req.filtro;
                return QString();
            });
            xlsx->trigger();
            csv->trigger();
            // The handler is reset inside the callback, so nothing after it sees this lambda.
            FileDialogService::setHandler({});
        });
        m_relatorio->showReport();
        QCOMPARE(filtros, (QStringList{"XLSX — para abrir em planilhas (*.xlsx)", "CSV — para importar em outros programas (*.csv)"}));
    }

    // The print dialog's "print to file" offers the report's name in the documents folder, not
    // the folder the program runs in.
    void imprimirEmArquivoComecaNosDocumentos()
    {
        preparar(QStringLiteral("<data dataset=\"Clientes\"><row height=\"10\"><text w=\"90\" h=\"10\">[Clientes.\"CLI_NOME\"]</text></row></data>"));
        QString oferecido;
        Relatorio::setVisualizador([&](Relatorio& r) {
            TformVisualizarRelatorio janela(r);
            // AoAbrir runs the callback when a print dialog opens; rejecting it means nothing is
            // printed.
            AoAbrir<QPrintDialog> dialogo([&oferecido](QPrintDialog* d) {
                if (auto* arquivo = d->findChild<QLineEdit*>(QStringLiteral("filename")))
                    oferecido = arquivo->text();
                d->reject();
            });
            janela.findChild<QAction*>(QStringLiteral("bntImprimir"))->trigger();
            // The print action opened the dialog exactly once.
            QCOMPARE(dialogo.vezes, 1);
        });
        m_relatorio->showReport();
        // The suggested file is the report title in the documents folder.
        QCOMPARE(oferecido, PastaDocumentos::caminho() + QStringLiteral("/Teste de Relatório.pdf"));
    }

    // The export starts in the Documents folder and confirms with the file's path and a button to its folder.
    void exportacaoConfirmaOArquivo()
    {
        preparar(QStringLiteral("<data dataset=\"Clientes\"><row height=\"10\"><text w=\"90\" h=\"10\">[Clientes.\"CLI_NOME\"]</text></row></data>"));
        const QString destino = m_dir.filePath(QStringLiteral("lista"));
        QString oferecido;
        // MessageCatcher collects message boxes instead of showing them, so the confirmation can
        // be read back.
        MessageCatcher mensagens;
        Relatorio::setVisualizador([&](Relatorio& r) {
            TformVisualizarRelatorio janela(r);
            FileDialogService::setHandler([&](const FileDialogRequest& req) {
                oferecido = req.pastaOuArquivo;
                // The returned path has no extension, so the export adds ".csv".
                return destino;
            });
            janela.findChild<QAction*>(QStringLiteral("bntExportarCsv"))->trigger();
        });
        m_relatorio->showReport();
        QCOMPARE(QFileInfo(oferecido).absolutePath(), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        QVERIFY(oferecido.endsWith(QLatin1String(".csv")));
        QVERIFY(QFile::exists(destino + QStringLiteral(".csv")));
        QCOMPARE(mensagens.messages.size(), 1);
        const MessageRequest& m = mensagens.messages.first();
        // The path comes after a "\r", in the platform's own separators.
        QCOMPARE(m.text, QStringLiteral("Relatório exportado para:\r") + QDir::toNativeSeparators(destino + QStringLiteral(".csv")));
        QCOMPARE(m.icon, QMessageBox::Information);
        QVERIFY(m.buttons.testFlag(QMessageBox::Open));
        QCOMPARE(m.openButtonText, QStringLiteral("Abrir pasta"));
    }

    void visualizacaoCabeNaTelaENavegaPaginas()
    {
        inserirClientes(60, 100);
        preparar(QStringLiteral("<data dataset=\"Clientes\"><header height=\"6\"><text w=\"50\" h=\"6\">Nome</text></header>"
                                "<row height=\"10\"><text w=\"90\" h=\"10\">[Clientes.\"CLI_NOME\"]</text></row></data>"));
        int paginas = 0;
        Relatorio::setVisualizador([&](Relatorio& r) {
            TformVisualizarRelatorio janela(r);
            // Sized from the screen: all of it within a 1280×720 screen, most of a larger one.
            const QRect area = janela.screen()->availableGeometry();
            QVERIFY(area.contains(janela.geometry()));
            // The window covers at least 80% of the screen's width and height.
            QVERIFY(janela.width() >= area.width() * 8 / 10 && janela.height() >= area.height() * 8 / 10);
            paginas = janela.paginas();
            QCOMPARE(janela.paginaAtual(), 1);
            // Page numbers count from 1.
            janela.irParaPagina(3);
            QCOMPARE(janela.paginaAtual(), 3);
            janela.findChild<QAction*>(QStringLiteral("bntUltimaPagina"))->trigger();
            QCOMPARE(janela.paginaAtual(), paginas);
            // A page past the end lands on the last one.
            janela.irParaPagina(99);
            QCOMPARE(janela.paginaAtual(), paginas);
            QVERIFY(janela.findChild<QAction*>(QStringLiteral("bntExportarCsv"))->isVisible());
            QString pedido;
            // Confirmation boxes are caught, so each export does not wait on a dialog.
            MessageCatcher confirmacoes;
            FileDialogService::setHandler([&](const FileDialogRequest& req) {
                pedido = req.pastaOuArquivo;
                return m_dir.filePath(QStringLiteral("exportado"));
            });
            janela.findChild<QAction*>(QStringLiteral("bntExportarPdf"))->trigger();
            // The first suggestion is the report title with ".pdf" in the Documents folder.
            QCOMPARE(pedido, QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                                 .filePath(QStringLiteral("Teste de Relatório.pdf")));
            // Every format of the export menu, named with its extension when the user typed none.
            QStringList titulos;
            FileDialogService::setHandler([&](const FileDialogRequest& req) {
                titulos << req.titulo;
                return m_dir.filePath(QStringLiteral("exportado"));
            });
            const QMenu* menu = janela.findChild<QToolButton*>(QStringLiteral("bntExportar"))->menu();
            // Each menu action is triggered in order, and each must be visible for a template with
            // a list.
            for (QAction* a : menu->actions()) {
                QVERIFY(a->isVisible());
                a->trigger();
            }
            QCOMPARE(titulos, (QStringList{"Exportar para PDF", "Exportar para Planilha do Excel", "Exportar para CSV", "Exportar para HTML",
                                           "Exportar para Imagens PNG", "Exportar para Texto Simples"}));
            // The PNG export writes one file per page, so exportado-03.png shows all three pages
            // were written.
            for (const char* arquivo : {"exportado.pdf", "exportado.xlsx", "exportado.csv", "exportado.html", "exportado-03.png", "exportado.txt"})
                QVERIFY2(QFile::exists(m_dir.filePath(QLatin1String(arquivo))), arquivo);
            QCOMPARE(PdfTexto::paginas(m_dir.filePath(QStringLiteral("exportado.pdf"))), 3);
            QVERIFY(QFile::remove(m_dir.filePath(QStringLiteral("exportado.pdf"))));
            // An empty answer cancels, and the PDF removed above must not come back.
            FileDialogService::setHandler([](const FileDialogRequest&) { return QString(); });
            janela.exportarPdf();  // cancelled: nothing written
            QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("exportado.pdf"))));
        });
        m_relatorio->showReport();
        // The page count is read inside the callback and checked after showReport returns.
        QCOMPARE(paginas, 3);

        // A template without a list offers no spreadsheet.
        preparar(QStringLiteral("<summary height=\"6\"><text w=\"90\" h=\"6\">Recibo</text></summary>"));
        Relatorio::setVisualizador([](Relatorio& r) {
            TformVisualizarRelatorio janela(r);
            QVERIFY(!janela.findChild<QAction*>(QStringLiteral("bntExportarXlsx"))->isVisible());
            QVERIFY(!janela.findChild<QAction*>(QStringLiteral("bntExportarCsv"))->isVisible());
            QVERIFY(janela.findChild<QAction*>(QStringLiteral("bntExportarTexto"))->isVisible());
        });
        m_relatorio->showReport();
    }

    // The first page is there before the rest is laid out; laid out a page at a time the report
    // ends as laid out at once, with its cuts, and the datasets back on their rows.
    void montagemAosPoucosIgualAInteira()
    {
        carregarRelatorioLongo();
        // The master's position is set before both runs, and each run must put it back.
        m_clientes->setRecNo(2);
        const auto inteiro = m_relatorio->documento();
        QVERIFY(inteiro->paginas.size() > 3);
        QCOMPARE(m_clientes->recNo(), 2);

        // Assembly starts from the template's page setup and returns the document it fills in as
        // it goes.
        const auto documento = m_relatorio->comecarMontagem(m_relatorio->paginaDoModelo());
        QVERIFY(m_relatorio->emMontagem());
        QCOMPARE(documento->paginas.size(), std::size_t(1));
        // Whole, though its page count is not known yet.
        QCOMPARE(textos(*documento, 0).size(), textos(*inteiro, 0).size());
        // Only the first five texts are compared: the footer's total resolves to the pages so far,
        // which is 1 at this point.
        QCOMPARE(textos(*documento, 0).mid(0, 5), textos(*inteiro, 0).mid(0, 5));
        // Each call gets no time budget and returns true while work remains; the loop repeats
        // until the last page is laid out.
        while (m_relatorio->continuarMontagem(std::chrono::milliseconds(0))) {
        }
        QVERIFY(!m_relatorio->emMontagem());
        QCOMPARE(todosOsTextos(*documento), todosOsTextos(*inteiro));
        QCOMPARE(documento->cortes.size(), inteiro->cortes.size());
        QCOMPARE(m_clientes->recNo(), 2);
        // documento() returns the object assembled here instead of preparing again.
        QCOMPARE(m_relatorio->documento(), documento);
    }

    // A PDF of a report nobody prepared goes to the file page by page as it is laid out, with
    // the same pages and texts as one painted from the whole document.
    void pdfEmPaginasIgualAoDoDocumento()
    {
        carregarRelatorioLongo();
        const QString direto = m_dir.filePath(QStringLiteral("direto.pdf"));
        const QString inteiro = m_dir.filePath(QStringLiteral("inteiro.pdf"));
        // No document exists yet, so this export writes pages as they are laid out.
        m_relatorio->exportarPdf(direto);
        // documento() now prepares the report, and the second export paints from it.
        const int paginas = int(m_relatorio->documento()->paginas.size());
        m_relatorio->exportarPdf(inteiro);
        QCOMPARE(PdfTexto::paginas(direto), paginas);
        QCOMPARE(PdfTexto::paginas(inteiro), paginas);
        QCOMPARE(PdfTexto::info(inteiro, QStringLiteral("Producer")), PdfTexto::info(direto, QStringLiteral("Producer")));
        const QString texto = PdfTexto::texto(direto);
        QCOMPARE(texto, PdfTexto::texto(inteiro));
        // "Página N de N" on the last page shows the total was filled in although the pages were
        // written one at a time.
        QVERIFY(texto.contains(QStringLiteral("Página %1 de %1").arg(paginas)));
        // The last client inserted reached the file.
        QVERIFY(texto.contains(QStringLiteral("Cliente 249")));
    }

    // A PDF written page by page, its cells' glyphs drawn together, looks and reads as one painted
    // from the whole document: colours, fills under the texts, lines, embedded fonts, cells cut
    // with an ellipsis on every row.
    void pdfEmPaginasDesenhaComoODocumento()
    {
        inserirClientes(120, 100);
        // A white title on a purple fill, a 13 mm name column that cuts every name, a red
        // right-aligned copy of the name, and an italic line number.
        carregar(QStringLiteral("<pageHeader height=\"12\">"
                                "<text w=\"120\" h=\"8\" size=\"14\" bold=\"true\" color=\"#FFFFFF\" fill=\"#6B2D5C\">Clientes do salão</text>"
                                "<line y=\"10\" w=\"190\" h=\"0\" color=\"#6B2D5C\" width=\"0.6\"/></pageHeader>"
                                "<data dataset=\"Clientes\"><row height=\"6\" zebra=\"#E0C8D8\">"
                                "<text w=\"13\" h=\"6\">[Clientes.\"CLI_NOME\"]</text>"
                                "<text x=\"13\" w=\"60\" h=\"6\" align=\"right\" color=\"#C00000\">[Clientes.\"CLI_NOME\"]</text>"
                                "<text x=\"80\" w=\"40\" h=\"6\" italic=\"true\">[Line]</text>"
                                "</row></data>"));
        const QString direto = m_dir.filePath(QStringLiteral("desenho-direto.pdf"));
        const QString inteiro = m_dir.filePath(QStringLiteral("desenho-inteiro.pdf"));
        m_relatorio->exportarPdf(direto);
        const auto documento = m_relatorio->documento();
        m_relatorio->exportarPdf(inteiro);
        QVERIFY(documento->paginas.size() > 1);
        // Index 0 is the page header's title, so index 1 is the first cut name.
        const QString cortado = todosOsTextos(*documento).value(1);
        QVERIFY2(cortado.endsWith(QChar(0x2026)) && cortado.size() < 10, qPrintable(cortado));
        const QString texto = PdfTexto::texto(direto);
        QCOMPARE(texto, PdfTexto::texto(inteiro));
        // The cut text with its ellipsis is in the file.
        QVERIFY2(texto.contains(cortado), qPrintable(texto.left(200)));
        QVERIFY(texto.contains(QStringLiteral("Cliente 219")));

        const QStringList fontes = PdfTexto::fontes(direto);
        QVERIFY(!fontes.isEmpty());
        // Every font in the file is embedded.
        QCOMPARE(fontes.filter(QStringLiteral("embedded yes")), fontes);
        QCOMPARE(fontes.size(), PdfTexto::fontes(inteiro).size());

        const QImage a = PdfTexto::pagina(direto, 1).convertToFormat(QImage::Format_RGB32);
        const QImage b = PdfTexto::pagina(inteiro, 1).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(a.size(), b.size());
        int vermelhos = 0;
        QSet<QRgb> cores;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y);
                cores.insert(p);
                // Strong red with little green and blue counts as the red names.
                if (qRed(p) > 150 && qGreen(p) < 90 && qBlue(p) < 90)
                    ++vermelhos;
            }
        }
        const int diferentes = blocosDiferentes(a, b);
        // Fewer than 50 differing 3 x 3 blocks over a whole page counts as the same drawing.
        QVERIFY2(diferentes < 50, qPrintable(QString::number(diferentes)));
        // The red names, the zebra's fill under the texts and the white title on its fill are there.
        QVERIFY(vermelhos > 0);
        // The zebra fill and the title's fill appear as exact colours.
        QVERIFY(cores.contains(qRgb(0xE0, 0xC8, 0xD8)));
        QVERIFY(cores.contains(qRgb(0x6B, 0x2D, 0x5C)));
    }

    // The PDF written page by page by our own writer against Qt's from the prepared document: a
    // page with two fonts, bold, italic, underline, colours, a cut text, wrapped lines, lines,
    // frames, a rounded box and a picture renders alike, its fonts are embedded with their
    // characters, and accented texts come back whole.
    void pdfProprioComoOPintado()
    {
        // A sandboxed application folder to hold the picture the template names.
        AppFolderSandbox pasta;
        // A colour gradient with its top four rows fully transparent.
        QImage logo(40, 24, QImage::Format_ARGB32);
        for (int y = 0; y < logo.height(); ++y) {
            for (int x = 0; x < logo.width(); ++x)
                logo.setPixel(x, y, qRgba(200 - 4 * x, 60 + 6 * y, 120, y < 4 ? 0 : 255));
        }
        // The template names the picture only as "logo.png"; the sandbox's folder is where it is
        // saved.
        QVERIFY(logo.save(pasta.filePath(QStringLiteral("logo.png"))));
        carregar(QStringLiteral(
            "<pageHeader height=\"62\">"
            "<text w=\"120\" h=\"8\" size=\"14\" bold=\"true\" color=\"#FFFFFF\" fill=\"#6B2D5C\">Agenda do salão</text>"
            "<text y=\"9\" w=\"120\" h=\"6\" font=\"DejaVu Serif\" size=\"11\" color=\"#1F4E79\">Coloração e escova às terças</text>"
            "<text y=\"16\" w=\"120\" h=\"6\" font=\"DejaVu Sans Mono\" size=\"11\" italic=\"true\">Promoção de verão: R$ 89,90</text>"
            "<text y=\"23\" w=\"14\" h=\"6\" frame=\"all\" frameColor=\"#C00000\">Conceição Araújo</text>"
            "<text x=\"20\" y=\"23\" w=\"60\" h=\"6\" underline=\"true\" align=\"center\">Horário confirmado</text>"
            "<text y=\"30\" w=\"60\" h=\"14\" wrap=\"true\" valign=\"top\">Observação: a cliente prefere horários pela manhã e "
            "não usa produtos com amônia.</text>"
            "<line y=\"46\" w=\"190\" h=\"0\" color=\"#6B2D5C\" width=\"0.6\"/>"
            "<rect x=\"130\" w=\"25\" h=\"20\" fill=\"#E0C8D8\" frame=\"all\" frameColor=\"#6B2D5C\" frameWidth=\"0.5\" radius=\"4\"/>"
            "<rect x=\"130\" y=\"24\" w=\"25\" h=\"10\" fill=\"#F2D16B\"/>"
            "<image x=\"160\" w=\"30\" h=\"20\" file=\"logo.png\"/>"
            "</pageHeader>"
            "<pageFooter height=\"6\"><text w=\"100\" h=\"6\" align=\"right\">Página [Page] de [TotalPages]</text></pageFooter>"
            "<data dataset=\"Clientes\"><row height=\"6\"><text w=\"60\" h=\"6\" color=\"#C00000\">[Clientes.\"CLI_NOME\"]</text>"
            "<text x=\"60\" w=\"40\" h=\"6\" align=\"right\">[Clientes.\"CLI_LIMITE\"]</text></row></data>"));
        const QString proprio = m_dir.filePath(QStringLiteral("proprio.pdf"));
        const QString pintado = m_dir.filePath(QStringLiteral("pintado.pdf"));
        m_relatorio->exportarPdf(proprio);
        // The same prepared document is drawn through Qt's painter to compare against.
        RelatorioPintura::gerarPdf(*m_relatorio->documento(), pintado, RelatorioPintura::Pdf::Escrita::Pintada);

        const QString texto = PdfTexto::texto(proprio);
        for (const char* esperado : {"Agenda do salão", "Coloração e escova às terças", "Promoção de verão: R$ 89,90", "Horário confirmado",
                                     "produtos com amônia.", "Bruna D'Ávila", "R$ 4567,50", "Página 1 de 1"})
            QVERIFY2(texto.contains(QString::fromUtf8(esperado)), esperado);
        // Index 3 is "Conceição Araújo", cut in its 14 mm framed box.
        const QString cortado = todosOsTextos(*m_relatorio->documento()).value(3);
        QVERIFY2(cortado.endsWith(QChar(0x2026)) && texto.contains(cortado), qPrintable(cortado));

        const QStringList fontes = PdfTexto::fontes(proprio);
        QVERIFY(fontes.size() >= 4);
        // Every font is embedded with its characters mapped, so accented texts read back whole.
        QCOMPARE(fontes.filter(QStringLiteral("embedded yes, unicode yes")), fontes);
        // Each named family appears once.
        QCOMPARE(fontes.filter(QStringLiteral("DejaVuSerif")).size(), 1);
        QCOMPARE(fontes.filter(QStringLiteral("DejaVuSansMono")).size(), 1);

        const QImage a = PdfTexto::pagina(proprio, 1).convertToFormat(QImage::Format_RGB32);
        const QImage b = PdfTexto::pagina(pintado, 1).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(a.size(), b.size());
        // Same block tolerance as the other page comparisons.
        const int diferentes = blocosDiferentes(a, b);
        QVERIFY2(diferentes < 50, qPrintable(QString::number(diferentes)));
    }

    // What our own writer leaves to Qt's reaches the file as Qt draws it: a chart, a font whose
    // outlines it cannot embed, a bold the face does not have (Qt thickens the regular one).
    void pdfDoQueOEscritorProprioNaoFaz_data()
    {
        QTest::addColumn<QString>("objeto");
        // Each row holds one object the engine's own writer leaves to Qt.
        QTest::newRow("fonte OpenType") << QStringLiteral("<text w=\"190\" h=\"12\" font=\"Nimbus Sans\" size=\"16\">Promoção de verão</text>");
        QTest::newRow("negrito sem face") << QStringLiteral("<text w=\"190\" h=\"12\" font=\"Noto Mono\" size=\"16\" bold=\"true\">"
                                                            "Promoção de verão para todas as clientes</text>");
        QTest::newRow("gráfico") << QStringLiteral("<text w=\"190\" h=\"12\" size=\"16\">Promoção de verão</text>"
                                                   "<chart y=\"14\" w=\"120\" h=\"60\" dataset=\"Clientes\" category='Clientes.\"CLI_NOME\"' "
                                                   "title=\"Limites\"><series label=\"Limite\" color=\"#6B2D5C\">Clientes.\"CLI_LIMITE\"</series></chart>");
    }

    void pdfDoQueOEscritorProprioNaoFaz()
    {
        QFETCH(QString, objeto);
        // An 80 mm summary fits the chart below the heading.
        carregar(QStringLiteral("<summary height=\"80\">%1</summary>").arg(objeto));
        const QString direto = m_dir.filePath(QStringLiteral("direto.pdf"));
        const QString pintado = m_dir.filePath(QStringLiteral("pintado.pdf"));
        m_relatorio->exportarPdf(direto);
        RelatorioPintura::gerarPdf(*m_relatorio->documento(), pintado, RelatorioPintura::Pdf::Escrita::Pintada);
        // The same producer as the painted file shows the whole file went through Qt's drawing.
        QCOMPARE(PdfTexto::info(direto, QStringLiteral("Producer")), PdfTexto::info(pintado, QStringLiteral("Producer")));
        QVERIFY(PdfTexto::texto(direto).contains(QStringLiteral("Promoção de verão")));
        const QStringList fontes = PdfTexto::fontes(direto);
        QVERIFY(!fontes.isEmpty());
        // Even on this path every font is embedded with its characters.
        QCOMPARE(fontes.filter(QStringLiteral("embedded yes, unicode yes")), fontes);
        const int diferentes = blocosDiferentes(PdfTexto::pagina(direto, 1).convertToFormat(QImage::Format_RGB32),
                                                PdfTexto::pagina(pintado, 1).convertToFormat(QImage::Format_RGB32));
        QVERIFY2(diferentes < 50, qPrintable(QString::number(diferentes)));
    }

    // A report that fails half way through its PDF leaves the file that was there as it was.
    void pdfQueFalhaNaoDeixaArquivo()
    {
        // The summary names an unknown field, so the error comes after the list pages were
        // written.
        carregarRelatorioLongo(QStringLiteral("[Clientes.\"CLI_APELIDO\"]"));
        const QString arquivo = m_dir.filePath(QStringLiteral("anterior.pdf"));
        // A file already at the target; it must keep its content.
        gravar(QStringLiteral("anterior.pdf"), QStringLiteral("anterior"));
        QVERIFY_THROWS_EXCEPTION(RelatorioErro, m_relatorio->exportarPdf(arquivo));
        QCOMPARE(conteudo(arquivo), QByteArray("anterior"));
        // No partial or temporary file with the same prefix is left next to it.
        QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("anterior*")}, QDir::Files), QStringList{"anterior.pdf"});
    }

    // The preview opens on the first page with the count pending, fills it in once the last page
    // is laid out, and an export asked for before then waits for every page.
    void visualizacaoMostraAPrimeiraPaginaAntes()
    {
        carregarRelatorioLongo();
        // The full count from a whole preparation, to compare with the preview.
        const int total = int(m_relatorio->documento()->paginas.size());
        const auto abrir = [this] {
            // Starting assembly before building the window is what lets it open on the first page.
            m_relatorio->comecarMontagem(m_relatorio->paginaDoModelo());
            return std::make_unique<TformVisualizarRelatorio>(*m_relatorio);
        };
        {
            const auto janela = abrir();
            QVERIFY(janela->montando());
            QCOMPARE(janela->paginas(), 1);
            const auto* contagem = janela->findChild<QLabel*>(QStringLiteral("lbTotalPaginas"));
            // The count shows an ellipsis until the last page is laid out.
            QCOMPARE(contagem->text(), QStringLiteral(" de … "));
            // The progress leaves the toolbar whole on a 1280x720 screen.
            janela->resize(1152, 648);
            janela->show();
            janela->layout()->activate();
            QVERIFY(janela->montando());
            const auto* andamento = janela->findChild<QLabel*>(QStringLiteral("lbMontagem"));
            QVERIFY(andamento->isVisible());
            const auto* barra = janela->findChild<QToolBar*>(QStringLiteral("barraVisualizacao"));
            // However many pages the progress counts, it never widens the toolbar.
            QVERIFY(!barra->isAncestorOf(andamento));
            QVERIFY(barra->widgetForAction(janela->findChild<QAction*>(QStringLiteral("bntFechar")))->isVisible());
            // QTRY_VERIFY spins the event loop, and assembly goes on in it until done.
            QTRY_VERIFY(!janela->montando());
            QCOMPARE(janela->paginas(), total);
            QCOMPARE(contagem->text(), QStringLiteral(" de %1 ").arg(total));
        }
        const auto janela = abrir();
        QVERIFY(janela->montando());
        // Every export goes to "esperou", and the PDF adds its extension.
        FileDialogService::setHandler([&](const FileDialogRequest&) { return m_dir.filePath(QStringLiteral("esperou")); });
        MessageCatcher confirmacao;
        janela->findChild<QAction*>(QStringLiteral("bntExportarPdf"))->trigger();
        // Triggering the export finished the assembly first.
        QVERIFY(!janela->montando());
        QCOMPARE(janela->paginas(), total);
        QCOMPARE(PdfTexto::paginas(m_dir.filePath(QStringLiteral("esperou.pdf"))), total);
        // Written by our own writer, as the same report exported without the preview.
        QCOMPARE(PdfTexto::info(m_dir.filePath(QStringLiteral("esperou.pdf")), QStringLiteral("Producer")), Globais::NomePrograma);
    }

    // An error met after the first page is shown and closes the preview.
    void erroDepoisDaPrimeiraPaginaFechaAVisualizacao()
    {
        carregarRelatorioLongo(QStringLiteral("[Clientes.\"CLI_APELIDO\"]"));
        // Assembly starts, and the window shows the first page before the bad summary is reached.
        m_relatorio->comecarMontagem(m_relatorio->paginaDoModelo());
        TformVisualizarRelatorio janela(*m_relatorio);
        // The catcher exists before the event loop runs, so it gets the error message.
        MessageCatcher erros;
        QTRY_VERIFY(!janela.montando());
        // The error closes the preview as rejected.
        QCOMPARE(janela.result(), int(QDialog::Rejected));
        // Exactly one message, naming the unknown field.
        QCOMPARE(erros.messages.size(), 1);
        QVERIFY2(erros.messages.first().text.contains(QStringLiteral("CLI_APELIDO")), qPrintable(erros.messages.first().text));
    }
};

// QTEST_MAIN creates the application and runs the slots. The moc file is included here because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestRelatorioMotor)
#include "tst_relatorio_motor.moc"

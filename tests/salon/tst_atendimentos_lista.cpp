/*
 * Tests the salon attendance list window against a live database, driving it the way a user would.
 * Each test wipes and reseeds the tables through SqlRunner, opens a TformAtendimentoSalao, clicks
 * its filter, paging and print buttons, and checks both the rows of the list's own Dataset and the
 * cards on screen. initTestCase must run first: it prepares the installed program, copies the list
 * report, and creates the exclusive database form and the reports form that the window reaches
 * through the globals formBancoExclusivo and formRelatorios. Many tests record where the shared
 * datasets stand with PosicaoDataset or PosicoesCompartilhadas. They then hook dialogs through
 * quandoAbrir or AoAbrir, or report previews through Relatorio::setVisualizador, to prove that
 * detail windows and printing work on datasets of their own.
 */
#include "AberturaAtendimento.h"
#include "CaixaTeste.h"
#include "CartaoAtendimento.h"
#include "Controle.h"
#include "Dataset.h"
#include "EscolhaCadastro.h"
#include "JanelaModal.h"
#include "JanelasModulos.h"
#include "ListaAtendimentos.h"
#include "MessageCatcher.h"
#include "ParaVer.h"
#include "Permissoes.h"
#include "PosicaoDataset.h"
#include "PrimeiroParagrafo.h"
#include "ProgramaInstalado.h"
#include "QueryFunctions.h"
#include "Relatorio.h"
#include "ManutencaoBanco.h"
#include "SqlRunner.h"
#include "TformAtendimentoSalao.h"
#include "TformAtendimentoSalaoDetalhes.h"
#include "TformBanco.h"
#include "TformBancoExclusivo.h"
#include "TformRelatorios.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

using namespace CaixaTeste;

namespace {

// Fixed day the rows are placed around; the list itself opens on the current date, so only the day
// filter test sets this value into ed_data.
const QDate dia(2026, 3, 10);

// Every statement goes through the Banco connection with named parameters, so values such as names
// with apostrophes never need quoting in the SQL text.
void executar(const QString& sql, const QVariantMap& params = {})
{
    SqlRunner::execute(QSqlDatabase::database(ConnectionNames::Banco), sql, params);
}

// Pre-incremented, so the first code is 101. It is never reset, so codes keep growing across
// tests; init deletes the rows, so they stay unique. Insert order equals code order, which the
// ORDER BY ATE_CODIGO queries rely on.
int proximoCodigo = 100;

// An attendance as the editor leaves it; its code is returned.
int atendimento(const QString& nome, const QDateTime& inicio, const QVariant& status, int cliente = 1, int profissional = 1)
{
    // Status 0 is open and 1 is finished. An invalid QVariant becomes a typed null int, so
    // ATE_STATUS is stored as NULL: such a row is neither open nor finished. Subtotal and total
    // are fixed at 130, which the cards show as "R$ 130,00".
    const int codigo = ++proximoCodigo;
    executar(QStringLiteral("INSERT INTO ATENDIMENTOS (ATE_CODIGO, ATE_CLIENTE, ATE_NOME, ATE_PROFISSIONAL, ATE_SUBTOTAL, "
                            "ATE_TOTAL, ATE_INICIO, ATE_STATUS) VALUES (:c, :cli, :n, :p, 130, 130, :i, :s)"),
             {{"c", codigo}, {"cli", cliente}, {"n", nome}, {"p", profissional}, {"i", inicio},
              {"s", status.isValid() ? status : QVariant(QMetaType(QMetaType::Int))}});
    return codigo;
}

// Seconds and milliseconds default to zero; the boundary tests pass 23:59:59.500 to probe the last
// half second of a day.
QDateTime em(const QDate& data, int h, int m, int s = 0, int ms = 0)
{
    return QDateTime(data, QTime(h, m, s, ms));
}

// The rows of the list window open now.
Dataset& lista()
{
    // Takes the first top-level TformAtendimentoSalao. qFatal aborts the whole run, so this may
    // only be called while a Lista is alive.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* janela = qobject_cast<TformAtendimentoSalao*>(w))
            return *janela->dados();
    qFatal("no attendance list open");
}

Dataset& compartilhados()
{
    // The exclusive form's attendance dataset, shared with other windows; the tests check that the
    // list and its print paths never move it.
    return *formBancoExclusivo->qAtendimentos;
}

// The client names of the rows the list holds, in its order.
QStringList nomesDaLista()
{
    QStringList nomes;
    // The field index is looked up once; each row is then read by index through valueAt.
    const int campo = lista().fieldIndex(QStringLiteral("ATE_NOME"));
    for (int i = 0; i < lista().recordCount(); ++i)
        nomes << lista().valueAt(i, campo).toString();
    return nomes;
}

// Cards are named "cartao0" upward by slot on the page, not by row; the same slot shows a
// different row on every page.
CartaoAtendimento* cartao(const QWidget& janela, int posicao)
{
    return controle<CartaoAtendimento>(janela, qPrintable(QStringLiteral("cartao%1").arg(posicao)));
}

// The client names on the cards shown, in card order.
QStringList nomesNosCartoes(const QWidget& janela)
{
    QStringList nomes;
    // Every slot up to CartoesPorPagina is checked and hidden ones are skipped, so a last page of
    // five rows yields five names.
    for (int i = 0; i < TformAtendimentoSalao::CartoesPorPagina; ++i)
        if (cartao(janela, i)->isVisible())
            nomes << cartao(janela, i)->cliente();
    return nomes;
}

// Owns one list window for the span of a test. Its destruction at scope end closes the window, so
// the next test's lista() cannot find a stale one.
struct Lista {
    Lista()
    {
        janela = std::make_unique<TformAtendimentoSalao>();
        janela->show();
        // Waiting for exposure makes the cards' isVisible meaningful. A QVERIFY failure here only
        // returns from the constructor; the failure is still recorded.
        QVERIFY(QTest::qWaitForWindowExposed(janela.get()));
    }
    // Defaults to QPushButton because most lookups are the filter and paging buttons.
    template <typename T = QPushButton>
    T* c(const char* nome) const
    {
        return controle<T>(*janela, nome);
    }
    std::unique_ptr<TformAtendimentoSalao> janela;
};

// A service of the attendance `a`, of 50.
void servico(int a, const char* nome)
{
    // Service code 1 with quantity 1; the name is what the printed text checks search for.
    executar(QStringLiteral("INSERT INTO ATENDIMENTOS_SERVICOS (ASER_ATENDIMENTO, ASER_SERVICO, ASER_NOME, "
                            "ASER_QUANTIDADE, ASER_VR_TOTAL) VALUES (:a, 1, :n, 1, 50)"),
             {{"a", a}, {"n", QString::fromLatin1(nome)}});
}

// The shared attendances and their details, opened whole and on their second row.
PosicoesCompartilhadas atendimentosCompartilhados()
{
    // Attendances are ordered by code, so "the second row" is the second attendance inserted.
    return PosicoesCompartilhadas(
        {{formBancoExclusivo->qAtendimentos, QStringLiteral("SELECT * FROM ATENDIMENTOS ORDER BY ATE_CODIGO")},
         {formBancoExclusivo->qAtendimentosServicosDetalhe, QStringLiteral("SELECT * FROM ATENDIMENTOS_SERVICOS")},
         {formBancoExclusivo->qAtendimentosProdutosDetalhe, QStringLiteral("SELECT * FROM ATENDIMENTOS_PRODUTOS")},
         {formBancoExclusivo->qAtendimentosPagamentosDetalhe, QStringLiteral("SELECT * FROM ATENDIMENTOS_PAGAMENTOS")}});
}

// The report's pages as text.
QString textoImpresso(Relatorio& r)
{
    // The temporary folder is removed when the function returns, after the file has been read. An
    // empty string comes back if the export left no readable file.
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("impresso.txt"));
    r.exportarTexto(arquivo);
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Double clicks the client's name on a card.
void duploCliqueNoCartao(const QWidget& janela, int posicao)
{
    // The click lands on the card's ATE_NOME label, which is where a user double-clicks, so the
    // label must pass the gesture on to open the attendance.
    auto* nome = controle<QLabel>(*cartao(janela, posicao), "ATE_NOME");
    QTest::mouseDClick(nome, Qt::LeftButton);
}

// The class name as quandoAbrir keeps it: for the whole run.
const char* nomeDeClasse(const QString& classe)
{
    // quandoAbrir keeps the raw pointer, so the bytes must outlive this call. Each QByteArray
    // keeps its data in its own buffer, so growing the static list does not move earlier strings.
    // Entries are never removed.
    static QList<QByteArray> nomes;
    nomes << classe.toLatin1();
    return nomes.last().constData();
}

// While alive, the client and employee searches pick the codes given.
struct EscolhaFalsa {
    // The installed chooser ignores its parent widget and always answers the given code with an
    // empty name.
    EscolhaFalsa(EscolhaCadastro::Tipo tipo, int codigo) : m_tipo(tipo)
    {
        EscolhaCadastro::definir(tipo, [codigo](QWidget*) {
            return std::optional<EscolhaCadastro::Escolhido>(EscolhaCadastro::Escolhido{codigo, QString()});
        });
    }
    // An empty function puts the real search back, so later tests are not answered by this one's
    // code.
    ~EscolhaFalsa() { EscolhaCadastro::definir(m_tipo, {}); }
    EscolhaCadastro::Tipo m_tipo;
};

}  // namespace

// QTest runs the private slots in declaration order and calls init before each test slot.
class TestAtendimentosLista : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramaInstalado> programa;
    // Whenever this is recreated, formBancoExclusivo must be pointed at the new object, as
    // initTestCase and the upkeep test do.
    std::unique_ptr<TformBancoExclusivo> salao;
    std::unique_ptr<TformRelatorios> relatorios;

private slots:
    void initTestCase()
    {
        programa = std::make_unique<ProgramaInstalado>();
        // On failure the program's own error text is shown.
        QVERIFY2(programa->pronto(), qPrintable(programa->erro));
        QDir().mkpath(programa->arquivo(QStringLiteral("relatorios")));
        // The list report is copied from the folder named by the environment variable into the
        // installed program's relatorios folder. QFile::copy fails if the target exists, which is
        // why this runs once per process.
        QVERIFY(QFile::copy(qEnvironmentVariable("VELORA_APP_DIR") + QStringLiteral("/relatorios/AtendimentosLista.fr3"),
                            programa->arquivo(QStringLiteral("relatorios/AtendimentosLista.fr3"))));
        salao = std::make_unique<TformBancoExclusivo>(formBanco);
        formBancoExclusivo = salao.get();
        relatorios = std::make_unique<TformRelatorios>();
        formRelatorios = relatorios.get();
    }
    void cleanupTestCase()
    {
        // Teardown runs in reverse order of creation, so the forms go before the program they were
        // built on.
        relatorios.reset();
        salao.reset();
        programa.reset();
    }
    void init()
    {
        // Every attendance table and the clients are emptied, so each test starts from rows it
        // inserts itself.
        limpar();
        for (const char* tabela : {"ATENDIMENTOS", "ATENDIMENTOS_SERVICOS", "ATENDIMENTOS_PRODUTOS", "ATENDIMENTOS_PAGAMENTOS",
                                   "CLIENTES"})
            executar(QStringLiteral("DELETE FROM ") + QLatin1String(tabela));
        executar(QStringLiteral("INSERT INTO CLIENTES (CLI_CODIGO, CLI_NOME) VALUES (1, 'MARIA SOUZA')"));
        // The second client's name holds an apostrophe; the client filter test depends on it to
        // exercise quoting.
        executar(QStringLiteral("INSERT INTO CLIENTES (CLI_CODIGO, CLI_NOME) VALUES (2, :n)"), {{"n", QStringLiteral("JOANA D'ARC")}});
        // Both cached datasets are reopened so they see the reseeded clients and current employees
        // rather than rows from an earlier test.
        for (Dataset* d : {formBanco->qFuncionarios, formBanco->qClientes}) {
            d->close();
            d->open();
        }
    }

    // Older databases get the indexes of the list's filters from the start-up upkeep.
    void upkeepAddsTheListIndexes()
    {
        // Counts the indexes on ATENDIMENTOS whose names start with IDX_ATE_ in the database's
        // system index table; seven is exactly the set dropped below.
        const QString contar = QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$RELATION_NAME = 'ATENDIMENTOS' "
                                              "AND RDB$INDEX_NAME STARTING WITH 'IDX_ATE_'");
        QCOMPARE(CaixaTeste::contar(contar), 7);
        salao.reset();  // no cursor of its own on the table while the indexes go
        for (const char* indice : {"IDX_ATE_INICIO", "IDX_ATE_INICIO_DESC", "IDX_ATE_STATUS_INICIO", "IDX_ATE_CLIENTE",
                                   "IDX_ATE_CLIENTE_INICIO_DESC", "IDX_ATE_PROFISSIONAL", "IDX_ATE_HORARIO"})
            executar(QStringLiteral("DROP INDEX ") + QLatin1String(indice));
        QCOMPARE(CaixaTeste::contar(contar), 0);
        // The start-up upkeep must recreate all seven after they were dropped.
        funcaoCorrigirBancoFramework();
        QCOMPARE(CaixaTeste::contar(contar), 7);
        funcaoIndicesListas();  // a second run finds them there
        QCOMPARE(CaixaTeste::contar(contar), 7);
        // The exclusive form is rebuilt and the global repointed, since later tests reach it
        // through formBancoExclusivo.
        salao = std::make_unique<TformBancoExclusivo>(formBanco);
        formBancoExclusivo = salao.get();
    }

    // The list opens on the open attendances, oldest first, one card each.
    void opensOnOpenAttendancesOldestFirst()
    {
        // The second row is for client 2 and employee 2, and it starts an hour earlier, so it must
        // come first; the finished and NULL-status rows must not appear at all.
        atendimento(QStringLiteral("DEPOIS"), em(dia, 10, 0), 0);
        atendimento(QStringLiteral("ANTES"), em(dia, 9, 0), 0, 2, 2);
        atendimento(QStringLiteral("FINALIZADO"), em(dia, 8, 0), 1);
        atendimento(QStringLiteral("SALVO SEM CONFIRMAR"), em(dia, 7, 0), QVariant());
        auto l = std::make_unique<Lista>();
        QCOMPARE(l->janela->windowTitle(), QStringLiteral(".:: Atendimento Salão ::."));
        // The date field shows today even though the list holds rows of the fixed day: opening
        // lists open attendances without filtering by the day.
        QCOMPARE(l->c<QDateEdit>("ed_data")->date(), QDate::currentDate());
        QCOMPARE(nomesDaLista(), (QStringList{"ANTES", "DEPOIS"}));
        QCOMPARE(nomesNosCartoes(*l->janela), (QStringList{"ANTES", "DEPOIS"}));
        const CartaoAtendimento& primeiro = *cartao(*l->janela, 0);
        // The first card is the earlier row, so it shows the name of employee 2 and that row's
        // start time.
        QCOMPARE(controle<QLabel>(primeiro, "PROFISSIONAL_NOME")->text(), QStringLiteral("ANA"));
        QCOMPARE(controle<QLabel>(primeiro, "ATE_TOTAL")->text(), QStringLiteral("R$ 130,00"));
        QCOMPARE(controle<QLabel>(primeiro, "ATE_INICIO")->text(), QStringLiteral("10/03/2026 09:00:00"));
        QVERIFY(!controle<QCheckBox>(primeiro, "checkFinalizado")->isChecked());
        // With every row already read, the label knows the total and shows "de 1".
        QCOMPARE(l->c<QLabel>("lblPagina")->text(), QStringLiteral("Página 1 de 1"));

        l->c("bntFinalizados")->click();
        QCOMPARE(nomesNosCartoes(*l->janela), QStringList{"FINALIZADO"});
        QVERIFY(controle<QCheckBox>(*cartao(*l->janela, 0), "checkFinalizado")->isChecked());

        // Paging reads packets of its own rows only; the shared ones keep theirs.
        QCOMPARE(lista().packetRecords(), TformAtendimentoSalao::LinhasPorLeitura);
        QCOMPARE(compartilhados().packetRecords(), 500);
    }

    // Each filter reopens the list on its own rows; the day runs from its midnight up to, not
    // including, the next one, the last half second included.
    void filtersListOnlyMatchingAttendances_data()
    {
        QTest::addColumn<QString>("filtro");
        QTest::addColumn<QStringList>("nomes");
        // Expected orders come from the rows' start times. The day, all and client lists run
        // newest first; the open and finished lists run oldest first. The NULL-status row shows
        // only under day, all and client filters.
        QTest::newRow("dia") << "dia" << QStringList{"ULTIMO SEGUNDO", "SEM STATUS", "JOANA D'ARC", "MEIA-NOITE"};
        QTest::newRow("nao finalizados") << "bntNaoFinalizados" << QStringList{"MEIA-NOITE", "ULTIMO SEGUNDO"};
        QTest::newRow("finalizados") << "bntFinalizados" << QStringList{"VESPERA", "JOANA D'ARC", "DIA SEGUINTE"};
        QTest::newRow("tudo") << "bntMostrarTudo"
                              << QStringList{"DIA SEGUINTE", "ULTIMO SEGUNDO", "SEM STATUS", "JOANA D'ARC", "MEIA-NOITE", "VESPERA"};
        QTest::newRow("cliente com apostrofo") << "bntFiltroCliente" << QStringList{"SEM STATUS", "JOANA D'ARC"};
        QTest::newRow("profissional") << "bntFiltroProfissional" << QStringList{"JOANA D'ARC"};
    }
    void filtersListOnlyMatchingAttendances()
    {
        QFETCH(QString, filtro);
        QFETCH(QStringList, nomes);
        // Each row probes one edge. VESPERA is the last half second of the day before, ULTIMO
        // SEGUNDO the last of the day, DIA SEGUINTE the next midnight. The NULL-status row is for
        // client 2 with employee 1, and the apostrophe row uses client 2 and employee 2.
        atendimento(QStringLiteral("VESPERA"), em(dia.addDays(-1), 23, 59, 59, 500), 1);
        atendimento(QStringLiteral("MEIA-NOITE"), em(dia, 0, 0), 0);
        atendimento(QStringLiteral("JOANA D'ARC"), em(dia, 12, 0), 1, 2, 2);
        atendimento(QStringLiteral("SEM STATUS"), em(dia, 15, 0), QVariant(), 2);
        atendimento(QStringLiteral("ULTIMO SEGUNDO"), em(dia, 23, 59, 59, 500), 0);
        atendimento(QStringLiteral("DIA SEGUINTE"), em(dia.addDays(1), 0, 0), 1);
        // Both searches answer code 2 while these objects live, so the client filter keeps the two
        // client 2 rows and the employee filter only the row with employee 2.
        EscolhaFalsa cliente(EscolhaCadastro::Tipo::Cliente, 2);
        EscolhaFalsa profissional(EscolhaCadastro::Tipo::Funcionario, 2);
        QList<PosicaoDataset> antes;
        // Each shared dataset is opened whole and moved to its last row, a position a careless
        // requery would lose.
        for (Dataset* d : {&compartilhados(), formBanco->qClientes, formBanco->qFuncionarios}) {
            PosicaoDataset::abrirInteiro(*d);
            d->last();
            antes << PosicaoDataset(*d);
        }
        Lista l;
        l.c("bntMostrarTudo")->click();  // away from the first list, so every row has to change it
        // The day filter is applied by setting the date; every other filter is a button named in
        // the data.
        if (filtro == QLatin1String("dia"))
            l.c<QDateEdit>("ed_data")->setDate(dia);
        else
            l.c(qPrintable(filtro))->click();
        QCOMPARE(nomesDaLista(), nomes);
        QCOMPARE(nomesNosCartoes(*l.janela), nomes);
        const QList<PosicaoDataset> depois{PosicaoDataset(compartilhados()), PosicaoDataset(*formBanco->qClientes),
                                           PosicaoDataset(*formBanco->qFuncionarios)};
        // Filtering must not touch the shared attendances, clients or employees.
        QCOMPARE(depois, antes);
    }

    // Twenty attendances fill a page of fifteen cards and a second of five; the same fifteen
    // cards serve every page, and rows are read packet by packet as the pages need them.
    void pagingReusesFifteenCardsAndFetchesByPacket()
    {
        // Starts are one minute apart, so the oldest-first list runs 01 to 20; the two-digit
        // padding keeps the names matching that order.
        for (int i = 1; i <= 20; ++i)
            atendimento(QStringLiteral("CLIENTE %1").arg(i, 2, 10, QLatin1Char('0')), em(dia, 8, i), 0);
        Lista l;
        // The packet size is set before the filter reopens the query, so rows come four at a time
        // and the first page leaves rows unread.
        lista().setPacketRecords(4);
        l.c("bntNaoFinalizados")->click();
        // Only fifteen card widgets exist in total, whatever the row count.
        QCOMPARE(l.janela->findChildren<CartaoAtendimento*>().size(), 15);
        QCOMPARE(nomesNosCartoes(*l.janela).size(), 15);
        QCOMPARE(cartao(*l.janela, 0)->cliente(), QStringLiteral("CLIENTE 01"));
        QCOMPARE(cartao(*l.janela, 14)->cliente(), QStringLiteral("CLIENTE 15"));
        QVERIFY(lista().canFetchMore());
        // While more rows can be fetched, the total is unknown, so the label omits "de N".
        QCOMPARE(l.c<QLabel>("lblPagina")->text(), QStringLiteral("Página 1"));
        QVERIFY(!l.c("bntPaginaAnterior")->isEnabled());
        ParaVer::guardar(l.janela.get(), QStringLiteral("atendimentos_lista"));

        l.c("bntProximaPagina")->click();
        QCOMPARE(nomesNosCartoes(*l.janela),
                 (QStringList{"CLIENTE 16", "CLIENTE 17", "CLIENTE 18", "CLIENTE 19", "CLIENTE 20"}));
        // The second page starts on row 15 (zero-based), and after the remaining packets are read
        // the label shows the total.
        QCOMPARE(lista().recNo(), 15);
        QCOMPARE(l.c<QLabel>("lblPagina")->text(), QStringLiteral("Página 2 de 2"));
        QVERIFY(!l.c("bntProximaPagina")->isEnabled());
        l.c("bntProximaPagina")->click();  // nothing beyond the last page
        // The page index is zero-based: 1 is the second page, so the extra click left it
        // unchanged.
        QCOMPARE(l.janela->pagina(), 1);

        // Slot 3 on page two is row 18, which is CLIENTE 19; clicking a card makes its row
        // current.
        QTest::mouseClick(cartao(*l.janela, 3), Qt::LeftButton);
        QCOMPARE(lista().value(QStringLiteral("ATE_NOME")).toString(), QStringLiteral("CLIENTE 19"));
        l.c("bntPaginaAnterior")->click();
        QCOMPARE(cartao(*l.janela, 0)->cliente(), QStringLiteral("CLIENTE 01"));
        // Going back moves the current row to the first row of page one.
        QCOMPARE(lista().recNo(), 0);
    }

    // A finished attendance opens in the details window, never in the editor, with its lines,
    // payments, cash entries and receivables and no other attendance's.
    void finishedOpensDetails()
    {
        // Both rows are finished and outro has the lower code and the earlier start, so in the
        // oldest-first finished list it is card 0 and the attendance under test is card 1.
        const int outro = atendimento(QStringLiteral("OUTRO"), em(dia, 8, 0), 1);
        const int codigo = atendimento(QStringLiteral("JOANA D'ARC"), em(dia, 9, 0), 1, 2, 2);
        const int periodo = abrirPeriodo();
        for (int a : {outro, codigo}) {
            executar(QStringLiteral("INSERT INTO ATENDIMENTOS_SERVICOS (ASER_ATENDIMENTO, ASER_SERVICO, ASER_NOME, "
                                    "ASER_QUANTIDADE, ASER_VR_UNITARIO, ASER_VR_TOTAL) VALUES (:a, 1, 'CORTE', 2, 45, 90)"),
                     {{"a", a}});
            executar(QStringLiteral("INSERT INTO ATENDIMENTOS_PAGAMENTOS (APAG_ATENDIMENTO, APAG_VALOR, APAG_FORMA, "
                                    "APAG_DESTINO) VALUES (:a, 130, 'PIX', 1)"),
                     {{"a", a}});
            // A cash entry in the opened period is linked to the attendance by writing the
            // attendance code into CAIXA_DOCUMENTO. The other attendance gets the same lines, so
            // any leak would double the counts.
            const int lancamento = lancar(periodo, 13000, 0, QStringLiteral("PIX"));
            executar(QStringLiteral("UPDATE CAIXA SET CAIXA_DOCUMENTO = :d WHERE CAIXA_CODIGO = :c"),
                     {{"d", QString::number(a)}, {"c", lancamento}});
        }
        // Only the attendance under test gets a product, so its products grid must show exactly
        // one row.
        executar(QStringLiteral("INSERT INTO ATENDIMENTOS_PRODUTOS (APROD_ATENDIMENTO, APROD_PRODUTO, APROD_NOME, "
                                "APROD_QUANTIDADE, APROD_VR_TOTAL) VALUES (:a, 1, 'SHAMPOO', 1, 18.5)"),
                 {{"a", codigo}});

        Lista l;
        l.c("bntFinalizados")->click();
        QStringList visto;
        quandoAbrir("TformAtendimentoSalaoDetalhes", [&visto](QDialog* janela) {
            const auto linhas = [janela](const char* grade) {
                return controle<QTableView>(*janela, grade)->model()->rowCount();
            };
            auto* paginas = controle<QTabWidget>(*janela, "PageControl");
            for (int i = 0; i < paginas->count(); ++i)
                visto << paginas->tabText(i);
            ParaVer::guardar(janela, QStringLiteral("atendimentos_detalhes"));
            visto << controle<QLineEdit>(*janela, "ed_cliente_nome")->text()
                  << controle<QLineEdit>(*janela, "ed_profissional_nome")->text()
                  << controle<QLineEdit>(*janela, "ed_total")->text()
                  << QString::number(paginas->currentIndex())
                  << QStringLiteral("%1 %2 %3 %4 %5")
                         .arg(linhas("gradePagamentos"))
                         .arg(linhas("gradeServicos"))
                         .arg(linhas("gradeProdutos"))
                         .arg(linhas("gradeCaixa"))
                         .arg(linhas("gradeReceber"));
            janela->reject();
        });
        duploCliqueNoCartao(*l.janela, 1);
        // The last entry counts payments, services, products, cash entries and receivables. No
        // RECEBER row was inserted, so the receivables count is zero; "0" means the window opens
        // on its first tab.
        QCOMPARE(visto, (QStringList{"Principal", "Pagamentos", "Serviços", "Produtos", "Caixa", "Contas a Receber",
                                     "JOANA D'ARC", "ANA", "R$ 130,00", "0", "1 1 1 1 0"}));

        // The book's way in: the details of an attendance the list does not hold, read by the
        // window alone: the list and the shared attendances, standing on another one, stay put.
        registrarJanelasModulos();
        // Both rows are finished, so the open filter leaves the list empty; the details must then
        // be read without the list's help.
        l.c("bntNaoFinalizados")->click();
        Dataset& comum = *formBancoExclusivo->qAtendimentos;
        const PosicaoDataset antes =
            PosicaoDataset::abrir(comum, QStringLiteral("SELECT * FROM ATENDIMENTOS ORDER BY ATE_CODIGO"));
        // The shared dataset stands on the first attendance, not the one whose details are opened.
        QCOMPARE(comum.value(QStringLiteral("ATE_CODIGO")).toInt(), outro);
        QStringList mostrado;
        std::optional<PosicaoDataset> durante;
        quandoAbrir("TformAtendimentoSalaoDetalhes", [&](QDialog* janela) {
            durante.emplace(comum);
            // The code field is parsed and reprinted, so only its numeric value is compared.
            mostrado << QString::number(controle<QLineEdit>(*janela, "ed_codigo")->text().toInt());
            for (const char* campo : {"ed_cliente_nome", "ed_profissional_nome"})
                mostrado << controle<QLineEdit>(*janela, campo)->text();
            mostrado << QString::number(controle<QTableView>(*janela, "gradeCaixa")->model()->rowCount());
            janela->reject();
        });
        AberturaAtendimento::mostrarDetalhes(l.janela.get(), codigo);
        QCOMPARE(mostrado, (QStringList{QString::number(codigo), "JOANA D'ARC", "ANA", "1"}));
        QVERIFY(durante);
        // Neither while the window is open nor after it closes may the shared attendances move.
        QCOMPARE(*durante, antes);
        QCOMPARE(PosicaoDataset(comum), antes);
        QCOMPARE(lista().sql(), ListaAtendimentos::naoFinalizados().sql);
        QVERIFY(lista().isEmpty());
    }

    // The cards are reached with Tab: the card reached becomes the current row, a screen reader
    // hears what it holds, and Enter or Space opens it as a double click does.
    void cardsByKeyboard()
    {
        for (const char* nome : {"ALICE", "BRUNA", "CARLA"})
            atendimento(QString::fromLatin1(nome), em(dia, 8, int(nome[0] - 'A')), 1);
        Lista l;
        l.c("bntFinalizados")->click();
        // Keyboard focus only moves in the active window, hence the wait before sending Tab.
        l.janela->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(l.janela.get()));
        cartao(*l.janela, 0)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(cartao(*l.janela, 0), Qt::Key_Tab);
        QVERIFY(cartao(*l.janela, 1)->hasFocus());
        ParaVer::guardar(l.janela.get(), QStringLiteral("atendimentos_cartao_com_foco"));
        QCOMPARE(lista().value(QStringLiteral("ATE_NOME")).toString(), QStringLiteral("BRUNA"));
        QVERIFY2(cartao(*l.janela, 1)->accessibleName().contains(QStringLiteral("BRUNA")),
                 qPrintable(cartao(*l.janela, 1)->accessibleName()));

        QStringList abertos;
        // Every details window that opens is recorded and closed at once; the hook lives until the
        // end of the test.
        const AoAbrir<TformAtendimentoSalaoDetalhes> detalhes([&abertos](TformAtendimentoSalaoDetalhes* janela) {
            abertos << controle<QLineEdit>(*janela, "ed_cliente_nome")->text();
            janela->reject();
        });
        // Return on the second card and Space on the third must each open exactly one details
        // window, in that order.
        QTest::keyClick(cartao(*l.janela, 1), Qt::Key_Return);
        cartao(*l.janela, 2)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(cartao(*l.janela, 2), Qt::Key_Space);
        QCOMPARE(abertos, (QStringList{"BRUNA", "CARLA"}));
    }

    // "Imprimir" prints the one attendance from datasets of its own and leaves the list as it
    // was, on the same row, and the shared attendances and their details where the details window
    // has them, during and after; "Relatórios" prints the list.
    void printKeepsTheListAndItsRow()
    {
        // Two finished rows and one open row; under "show all" they list newest first, and the
        // current row is set to the middle one.
        const int primeiro = atendimento(QStringLiteral("PRIMEIRO"), em(dia, 8, 0), 1);
        const int codigo = atendimento(QStringLiteral("SEGUNDO"), em(dia, 9, 0), 1);
        atendimento(QStringLiteral("TERCEIRO"), em(dia, 10, 0), 0);
        servico(codigo, "ESCOVA");
        servico(primeiro, "MANICURE");
        executar(QStringLiteral("INSERT INTO ATENDIMENTOS_PAGAMENTOS (APAG_ATENDIMENTO, APAG_VALOR, APAG_FORMA, APAG_NOME, "
                                "APAG_DESTINO) VALUES (:a, 50, 'PIX', 'PIX BANCO', 1)"),
                 {{"a", codigo}});

        // The shared attendances and their details are recorded before anything opens; antes keeps
        // that snapshot.
        const PosicoesCompartilhadas compartilhadas = atendimentosCompartilhados();
        QStringList impressos;
        QList<PosicaoDataset> durante;
        QString texto;
        // Replaces the report preview. It records where the shared datasets stand during printing,
        // the names and services count the report's own datasets hold, and the exported text.
        Relatorio::setVisualizador([&](Relatorio& r) {
            durante = compartilhadas.agora();
            Dataset* atendimentos = r.dataset(QStringLiteral("Atendimentos"));
            Dataset* servicos = r.dataset(QStringLiteral("AtendimentosServicos"));
            QStringList nomes;
            for (int i = 0; i < atendimentos->recordCount(); ++i)
                nomes << atendimentos->valueAt(i, atendimentos->fieldIndex(QStringLiteral("ATE_NOME"))).toString();
            impressos << nomes.join(QLatin1Char(',')) + QStringLiteral(" servicos:%1").arg(servicos->recordCount());
            texto = textoImpresso(r);
        });
        // The guard restores the normal preview even when a failed check leaves the test early.
        const auto semVisualizador = qScopeGuard([] { Relatorio::setVisualizador({}); });
        // Collects any message box, so an error raised while printing makes the later emptiness
        // checks fail.
        MessageCatcher mensagens;
        Lista l;
        l.c("bntMostrarTudo")->click();
        lista().setRecNo(1);
        l.c("bntRelatorios")->click();
        // The list report prints all three rows from its own datasets.
        QCOMPARE(impressos, QStringList{"TERCEIRO,SEGUNDO,PRIMEIRO servicos:1"});

        QList<PosicaoDataset> comDetalhesAbertos;
        quandoAbrir("TformAtendimentoSalaoDetalhes", [&](QDialog* janela) {
            comDetalhesAbertos = compartilhadas.agora();
            // Results of the list report are cleared first, so the checks below see only the
            // details window's print.
            durante.clear();
            texto.clear();
            controle<QPushButton>(*janela, "bntImprimir")->click();
            // Printing from the details must not move the shared datasets from where the open
            // window left them.
            QCOMPARE(compartilhadas.agora(), comDetalhesAbertos);
            janela->reject();
        });
        duploCliqueNoCartao(*l.janela, 1);
        QVERIFY2(mensagens.texts().isEmpty(), qPrintable(mensagens.texts().join(QLatin1Char('|'))));
        QCOMPARE(impressos.value(1), QStringLiteral("SEGUNDO servicos:1"));
        QCOMPARE(durante, comDetalhesAbertos);
        // Once the details window closes, the shared datasets are back where they were before it
        // opened.
        QCOMPARE(compartilhadas.agora(), compartilhadas.antes);
        for (const char* impresso : {"SEGUNDO", "ESCOVA", "PIX BANCO"})
            QVERIFY2(texto.contains(QLatin1String(impresso)), impresso);
        for (const char* outro : {"PRIMEIRO", "TERCEIRO", "MANICURE"})
            QVERIFY2(!texto.contains(QLatin1String(outro)), outro);
        // The list keeps its query, its rows and its current row through the whole sequence.
        QCOMPARE(lista().sql(), ListaAtendimentos::todos().sql);
        QCOMPARE(nomesDaLista(), (QStringList{"TERCEIRO", "SEGUNDO", "PRIMEIRO"}));
        QCOMPARE(lista().value(QStringLiteral("ATE_CODIGO")).toInt(), codigo);
        QCOMPARE(nomesNosCartoes(*l.janela), (QStringList{"TERCEIRO", "SEGUNDO", "PRIMEIRO"}));
    }

    // "Relatórios" prints the filtered list's own rows, each with its services, products and
    // payments, and moves none of the shared attendances or their details, during or after.
    void listReportReadsItsOwnDatasets()
    {
        // Two open rows and one finished. The open filter lists the first two oldest first, and
        // the current row is set to the second.
        const int corte = atendimento(QStringLiteral("ANA"), em(dia, 8, 0), 0);
        const int escova = atendimento(QStringLiteral("BIA"), em(dia, 9, 0), 0);
        const int finalizado = atendimento(QStringLiteral("CAROL"), em(dia, 10, 0), 1);
        servico(corte, "CORTE FEMININO");
        servico(escova, "ESCOVA PROGRESSIVA");
        servico(finalizado, "MANICURE");
        executar(QStringLiteral("INSERT INTO ATENDIMENTOS_PRODUTOS (APROD_ATENDIMENTO, APROD_PRODUTO, APROD_NOME, "
                                "APROD_QUANTIDADE, APROD_VR_TOTAL) VALUES (:a, 1, 'SHAMPOO NEUTRO', 1, 18.5)"),
                 {{"a", corte}});
        executar(QStringLiteral("INSERT INTO ATENDIMENTOS_PAGAMENTOS (APAG_ATENDIMENTO, APAG_VALOR, APAG_FORMA, APAG_NOME, "
                                "APAG_DESTINO) VALUES (:a, 50, 'PIX', 'PIX BANCO', 1)"),
                 {{"a", escova}});

        const PosicoesCompartilhadas compartilhadas = atendimentosCompartilhados();
        QList<PosicaoDataset> durante;
        QString texto;
        Relatorio::setVisualizador([&](Relatorio& r) {
            durante = compartilhadas.agora();
            texto = textoImpresso(r);
        });
        const auto semVisualizador = qScopeGuard([] { Relatorio::setVisualizador({}); });
        MessageCatcher mensagens;
        Lista l;
        l.c("bntNaoFinalizados")->click();
        lista().setRecNo(1);
        l.c("bntRelatorios")->click();
        QVERIFY2(mensagens.texts().isEmpty(), qPrintable(mensagens.texts().join(QLatin1Char('|'))));

        QCOMPARE(durante, compartilhadas.antes);
        QCOMPARE(compartilhadas.agora(), compartilhadas.antes);
        QCOMPARE(lista().value(QStringLiteral("ATE_CODIGO")).toInt(), escova);
        // True only when a appears and comes before b; indexOf returns -1 when b is absent, so a
        // missing b makes it false.
        const auto antesDe = [&texto](const QString& a, const QString& b) {
            return texto.contains(a) && texto.indexOf(a) < texto.indexOf(b);
        };
        for (const char* impresso : {"CORTE FEMININO", "SHAMPOO NEUTRO", "ESCOVA PROGRESSIVA", "PIX BANCO"})
            QVERIFY2(texto.contains(QLatin1String(impresso)), impresso);
        // Each detail under its own attendance.
        QVERIFY(antesDe(QStringLiteral("SHAMPOO NEUTRO"), QStringLiteral("ESCOVA PROGRESSIVA")));
        QVERIFY(antesDe(QStringLiteral("ESCOVA PROGRESSIVA"), QStringLiteral("PIX BANCO")));
        // The finished row is not in the filtered list, so its service must not be printed.
        QVERIFY(!texto.contains(QStringLiteral("MANICURE")));
    }

    // The cash entries and receivables open in their editors only for an employee allowed to
    // change them; the cash entry asks for the password first. They are the details' own rows:
    // the shared cash entries and receivables stay where other windows left them.
    void gridDoubleClicks_data()
    {
        QTest::addColumn<QString>("grade");
        QTest::addColumn<QString>("acao");
        QTest::addColumn<QStringList>("janelas");
        QTest::newRow("caixa") << "gradeCaixa" << "AdicionarEditarValoresNoCaixa"
                               << QStringList{"TformModuloPedirSenha", "TformModuloCaixaEditar"};
        QTest::newRow("contas a receber") << "gradeReceber" << "AdicionarEditarValoresDoContasReceber"
                                          << QStringList{"JanelaContaEditar"};
    }
    void gridDoubleClicks()
    {
        QFETCH(QString, grade);
        QFETCH(QString, acao);
        QFETCH(QStringList, janelas);
        // Besides the attendance, the attendance's own cash entry and receivable are created. An
        // unlinked DINHEIRO entry is added so the details' one-row counts prove filtering by
        // document.
        limpar(2);
        const int periodo = abrirPeriodo();
        const int codigo = atendimento(QStringLiteral("MARIA SOUZA"), em(dia, 9, 0), 1);
        const int lancamento = lancar(periodo, 13000, 0, QStringLiteral("PIX"));
        executar(QStringLiteral("UPDATE CAIXA SET CAIXA_DOCUMENTO = :d WHERE CAIXA_CODIGO = :c"),
                 {{"d", QString::number(codigo)}, {"c", lancamento}});
        executar(QStringLiteral("INSERT INTO RECEBER (REC_CODIGO, REC_CONTA, REC_DOCUMENTO, REC_CLIENTE, REC_DT_EMISSAO, "
                                "REC_HR_EMISSAO, REC_DT_VENCIMENTO, REC_VR_TOTAL) VALUES (1, 'ATENDIMENTO', :d, 1, "
                                "CURRENT_DATE, CURRENT_TIME, CURRENT_DATE + 7, 65)"),
                 {{"d", QString::number(codigo)}});
        lancar(periodo, 500, 0, QStringLiteral("DINHEIRO"));
        // The shared cash and receivables datasets are recorded before the list opens, so the
        // details' grids must not move them.
        const PosicoesCompartilhadas compartilhados({
            {formBanco->qCaixa, QStringLiteral("SELECT * FROM CAIXA ORDER BY CAIXA_CODIGO")},
            {formBanco->qReceber, QStringLiteral("SELECT * FROM RECEBER ORDER BY REC_CODIGO")},
        });
        Lista l;
        l.c("bntFinalizados")->click();

        QStringList abertas;
        bool semPermissaoPrimeiro = false;
        QList<PosicaoDataset> comDetalhesAbertos;
        QList<Dataset::State> estados;
        MessageCatcher mensagens;
        quandoAbrir("TformAtendimentoSalaoDetalhes", [&](QDialog* janela) {
            auto* g = controle<QTableView>(*janela, qPrintable(grade));
            // The grid's tab is brought forward so the first cell has a real on-screen rectangle
            // to click.
            controle<QTabWidget>(*janela, "PageControl")->setCurrentWidget(g);
            const QPoint celula = g->visualRect(g->model()->index(0, 0)).center();
            QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, celula);
            // The first double click happens before the action is granted, so exactly one
            // permission warning must appear and no editor.
            semPermissaoPrimeiro = mensagens.messages.size() == 1;
            // Grants the data row's action for code 2 before the second double click.
            Permissoes::gravar(2, acao, true);
            for (const QString& classe : janelas)
                quandoAbrir(nomeDeClasse(classe), [&abertas, classe](QDialog* j) {
                    abertas << classe;
                    if (classe == QLatin1String("TformModuloPedirSenha")) {
                        j->findChild<QLineEdit*>(QStringLiteral("ed_senha"))->setText(QStringLiteral("123"));
                        j->findChild<QPushButton*>(QStringLiteral("bntEntrar"))->click();
                    } else {
                        j->reject();
                    }
                });
            QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, celula);
            comDetalhesAbertos = compartilhados.agora();
            auto* detalhes = qobject_cast<TformAtendimentoSalaoDetalhes*>(janela);
            // The details' own cash and receivable datasets each hold only the linked row, and are
            // back in Browse after the editors close.
            QCOMPARE(detalhes->lancamentos()->recordCount(), 1);
            QCOMPARE(detalhes->contasReceber()->recordCount(), 1);
            estados = {detalhes->lancamentos()->state(), detalhes->contasReceber()->state()};
            janela->reject();
        });
        duploCliqueNoCartao(*l.janela, 0);
        QVERIFY(semPermissaoPrimeiro);
        QCOMPARE(mensagens.messages.first().title, QStringLiteral("Mensagem"));
        QCOMPARE(primeiroParagrafo(mensagens.messages.first().text), QStringLiteral("Você não tem permissão para executar esta ação."));
        QCOMPARE(mensagens.messages.first().icon, QMessageBox::Warning);
        // The windows opened in exactly the data's order: password before cash editor.
        QCOMPARE(abertas, janelas);
        QCOMPARE(estados, (QList<Dataset::State>{Dataset::State::Browse, Dataset::State::Browse}));
        QCOMPARE(comDetalhesAbertos, compartilhados.antes);
        QCOMPARE(compartilhados.agora(), compartilhados.antes);
    }
};

// QTEST_MAIN builds the QApplication and runs the slots. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestAtendimentosLista)
#include "tst_atendimentos_lista.moc"

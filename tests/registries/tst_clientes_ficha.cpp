// The client card (Resumo), the consent date, the data export and the anonymisation, over a
// small salon of known attendances, payments, receivables, cash entries and bookings.
#include "AjudaJanelas.h"
#include "AnonimizacaoCliente.h"
#include "ConnectionSettings.h"
#include "DatabaseError.h"
#include "Dataset.h"
#include "Dinheiro.h"
#include "ExportacaoCliente.h"
#include "FileDialogService.h"
#include "Globais.h"
#include "JanelaModal.h"
#include "MessageCatcher.h"
#include "Permissoes.h"
#include "ProgramaInstalado.h"
#include "QueryFunctions.h"
#include "ResumoCliente.h"
#include "SchemaCatalogue.h"
#include "SenhaHash.h"
#include "SqlRunner.h"
#include "TformBanco.h"
#include "TformModuloClientesCadastro.h"
#include "TformModuloClientesPesquisa.h"
#include "TestDatabase.h"
#include "TransactionGuard.h"
#include "FrameworkSchema.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QStandardPaths>
#include <QDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

using AjudaJanelas::executar;
using AjudaJanelas::inserir;
using AjudaJanelas::valor;

namespace {

// Name of the client with the fullest history. It is compared in the export and searched for in
// every table after anonymisation, so it must appear exactly as written in every row that copies
// it.
const QString nomeMaria = QStringLiteral("MARIA DA CONCEIÇÃO");
// A small JPEG, as the editor stores photos.
const QByteArray& fotoMaria()
{
    // Built once, on the first call, by a lambda that initialises a function-local static. The
    // photo stored in the client row and the bytes later compared with the decoded export
    // therefore come from the same buffer.
    static const QByteArray bytes = [] {
        QImage imagem(8, 6, QImage::Format_RGB32);
        imagem.fill(Qt::darkMagenta);
        QByteArray b;
        QBuffer buffer(&b);
        buffer.open(QIODevice::WriteOnly);
        imagem.save(&buffer, "JPG");
        return b;
    }();
    return bytes;
}

// Wraps a decimal literal such as "100.10" as a Dinheiro in a QVariant, ready to bind to a money
// column. The optional returned by deTextoDecimal is dereferenced directly, so callers pass only
// well-formed literals.
QVariant reais(const char* texto)
{
    return QVariant::fromValue(*Dinheiro::deTextoDecimal(QString::fromLatin1(texto)));
}

// Code of the newest row, read back as the largest key. The table and column are spliced into the
// SQL text, so they must be fixed identifiers, never user input.
int ultimo(const char* tabela, const char* chave)
{
    return valor(QStringLiteral("SELECT MAX(%1) FROM %2").arg(QLatin1String(chave), QLatin1String(tabela))).toInt();
}

// The codes of the fixture.
struct Salao {
    // Six attendances in total: the four finished ones count on the card, and all six appear in
    // the export.
    int maria = 0;  // four finished attendances over three days, one open, one only saved
    int joao = 0;   // one large attendance and receivable that must not leak into Maria's card
    int ana = 0;    // a client with nothing yet
    // Service name to its SER_CODIGO, filled by semear and used by atendimento to link each
    // service line to its service row.
    QMap<QString, int> servicos;
};

// Inserts one attendance lasting one hour, with subtotal equal to total, and then one service line
// per pair. It returns the new ATE_CODIGO. Every service line is valued at a flat 10.00 whatever
// its quantity, so only quantities, not line values, feed the card's service ranking. The status
// is a QVariant so a test can pass a null status.
int atendimento(int cliente, const QString& nome, const QDateTime& inicio, const QVariant& status, const char* total,
                const QList<std::pair<QString, int>>& servicos, const Salao& s)
{
    // A failed insert stops the whole run with qFatal, since every later figure depends on this
    // row.
    if (!inserir(QStringLiteral("ATENDIMENTOS"),
                 {{QStringLiteral("ATE_CLIENTE"), cliente}, {QStringLiteral("ATE_NOME"), nome},
                  {QStringLiteral("ATE_PROFISSIONAL"), 1}, {QStringLiteral("ATE_INICIO"), inicio},
                  {QStringLiteral("ATE_FIM"), inicio.addSecs(3600)}, {QStringLiteral("ATE_STATUS"), status},
                  {QStringLiteral("ATE_SUBTOTAL"), reais(total)}, {QStringLiteral("ATE_TOTAL"), reais(total)}}))
        qFatal("attendance not inserted");
    // Read straight after the insert so that the service lines below attach to this attendance and
    // not to an earlier one.
    const int codigo = ultimo("ATENDIMENTOS", "ATE_CODIGO");
    for (const auto& [servico, quantidade] : servicos)
        inserir(QStringLiteral("ATENDIMENTOS_SERVICOS"),
                {{QStringLiteral("ASER_ATENDIMENTO"), codigo}, {QStringLiteral("ASER_SERVICO"), s.servicos.value(servico)},
                 {QStringLiteral("ASER_NOME"), servico}, {QStringLiteral("ASER_QUANTIDADE"), quantidade},
                 {QStringLiteral("ASER_VR_UNITARIO"), reais("10.00")}, {QStringLiteral("ASER_VR_TOTAL"), reais("10.00")}});
    // The code lets semear attach payments and compare receivable observations to this attendance.
    return codigo;
}

// Records one cash payment against an attendance. Destination 1 also writes a matching CAIXA entry
// whose observation copies the client's name and code. Destination 2 writes only the payment row,
// so the anonymisation must handle both shapes.
void pagamento(int atendimento, int cliente, const QString& nome, const char* valorPago, int destino)
{
    inserir(QStringLiteral("ATENDIMENTOS_PAGAMENTOS"),
            {{QStringLiteral("APAG_ATENDIMENTO"), atendimento}, {QStringLiteral("APAG_VALOR"), reais(valorPago)},
             {QStringLiteral("APAG_FORMA"), QStringLiteral("DINHEIRO")}, {QStringLiteral("APAG_CLIENTE"), cliente},
             {QStringLiteral("APAG_NOME"), nome}, {QStringLiteral("APAG_DESTINO"), destino}});
    // Only destination 1 reaches the cash book. The two payments seeded with it give CAIXA exactly
    // two rows.
    if (destino == 1)
        inserir(QStringLiteral("CAIXA"),
                {{QStringLiteral("CAIXA_CONTA"), QStringLiteral("ATENDIMENTO")},
                 {QStringLiteral("CAIXA_DOCUMENTO"), QString::number(atendimento)},
                 {QStringLiteral("CAIXA_DATA"), QDate(2026, 1, 10)}, {QStringLiteral("CAIXA_ENTRADA"), reais(valorPago)},
                 {QStringLiteral("CAIXA_VPAGAMENTO"), atendimento},
                 {QStringLiteral("CAIXA_OBS"), QStringLiteral("Referente ao atendimento N°%1 do cliente %2 (%3)")
                                                   .arg(atendimento)
                                                   .arg(nome)
                                                   .arg(cliente)}});
}

// No date of receipt: still open.
void receber(int cliente, const char* total, const char* recebido, const QDate& vencimento,
             std::optional<QDate> recebimento, const QString& obs)
{
    // Emission date and time are fixed so every receivable is comparable. A missing receipt date
    // is bound as a null of type QDate, not as an empty string.
    inserir(QStringLiteral("RECEBER"),
            {{QStringLiteral("REC_CONTA"), QStringLiteral("ATENDIMENTO")}, {QStringLiteral("REC_CLIENTE"), cliente},
             {QStringLiteral("REC_DT_EMISSAO"), QDate(2026, 1, 10)}, {QStringLiteral("REC_HR_EMISSAO"), QTime(10, 0)},
             {QStringLiteral("REC_DT_VENCIMENTO"), vencimento},
             {QStringLiteral("REC_DT_RECEBIMENTO"), recebimento ? QVariant(*recebimento) : QVariant(QMetaType(QMetaType::QDate))},
             {QStringLiteral("REC_VR_TOTAL"), reais(total)}, {QStringLiteral("REC_VR_RECEBIDO"), reais(recebido)},
             {QStringLiteral("REC_OBS"), obs}});
}

// Empties every table the tests read, then seeds four services, three clients, seven attendances,
// three payments, five receivables and one booking. It is called from init before each test, so
// every test starts from the same rows whatever an earlier test anonymised or changed.
Salao semear()
{
    // The service rows are deleted last in this list and recreated first, so their codes are known
    // before any service line refers to them.
    for (const char* tabela : {"CLIENTES", "ATENDIMENTOS", "ATENDIMENTOS_SERVICOS", "ATENDIMENTOS_PRODUTOS",
                               "ATENDIMENTOS_PAGAMENTOS", "RECEBER", "CAIXA", "HORARIOS_AGENDADOS", "SERVICOS"})
        executar(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabela)));
    Salao s;
    // Each service's code is read right after its insert, pairing it with its name in s.servicos.
    for (const QString& servico : {u"CORTE"_qs, u"ESCOVA"_qs, u"MANICURE"_qs, u"HIDRATAÇÃO"_qs}) {
        inserir(QStringLiteral("SERVICOS"), {{QStringLiteral("SER_NOME"), servico}});
        s.servicos.insert(servico, ultimo("SERVICOS", "SER_CODIGO"));
    }
    // This client fills every personal column the anonymisation must clear, plus CLI_GRUPO and
    // CLI_LIMITE, which it must keep.
    inserir(QStringLiteral("CLIENTES"),
            {{QStringLiteral("CLI_NOME"), nomeMaria}, {QStringLiteral("CLI_APELIDO"), QStringLiteral("MARIA")},
             {QStringLiteral("CLI_DOC_FIN"), QStringLiteral("52998224725")},
             {QStringLiteral("CLI_EMAIL"), QStringLiteral("maria@exemplo.com.br")},
             {QStringLiteral("CLI_CELULAR"), QStringLiteral("11987654321")},
             {QStringLiteral("CLI_LOGADOURO"), QStringLiteral("RUA DAS FLORES")},
             {QStringLiteral("CLI_NASCIMENTO"), QDate(1980, 5, 3)}, {QStringLiteral("CLI_GRUPO"), 7},
             {QStringLiteral("CLI_LIMITE"), reais("300.00")}, {QStringLiteral("CLI_OBS"), QStringLiteral("Alérgica a amônia")},
             {QStringLiteral("CLI_CONSENTIMENTO"), QDate(2026, 1, 10)}, {QStringLiteral("CLI_FOTO"), fotoMaria()}});
    // Each client's code is read immediately after its own insert. Reading later would return the
    // last client's code for all three.
    s.maria = ultimo("CLIENTES", "CLI_CODIGO");
    inserir(QStringLiteral("CLIENTES"), {{QStringLiteral("CLI_NOME"), QStringLiteral("JOAO PEREIRA")}});
    s.joao = ultimo("CLIENTES", "CLI_CODIGO");
    inserir(QStringLiteral("CLIENTES"), {{QStringLiteral("CLI_NOME"), QStringLiteral("ANA SOUZA")}});
    s.ana = ultimo("CLIENTES", "CLI_CODIGO");

    // Maria: 100.10 + 50.00 (same day, another professional) + 80.25 + 0.03 = 230.38 over
    // 10/01, 09/02 and 11/03/2026: 60 days over two gaps, 30 days on average.
    const int a1 = atendimento(s.maria, nomeMaria, QDateTime(QDate(2026, 1, 10), QTime(10, 0)), 1, "100.10",
                               {{u"CORTE"_qs, 1}, {u"ESCOVA"_qs, 1}}, s);
    // Second attendance on the first visit day: it raises the attendance count to four but the
    // number of visit days stays at three.
    atendimento(s.maria, nomeMaria, QDateTime(QDate(2026, 1, 10), QTime(15, 0)), 1, "50.00", {{u"MANICURE"_qs, 1}}, s);
    const int a3 = atendimento(s.maria, nomeMaria, QDateTime(QDate(2026, 2, 9), QTime(9, 0)), 1, "80.25",
                               {{u"CORTE"_qs, 1}, {u"MANICURE"_qs, 1}}, s);
    // Finishes the total at 230.38, so the average of 57.595 lands exactly on a half cent. Its two
    // HIDRATAÇÃO units tie that service with MANICURE.
    atendimento(s.maria, nomeMaria, QDateTime(QDate(2026, 3, 11), QTime(9, 0)), 1, "0.03",
                {{u"CORTE"_qs, 1}, {u"HIDRATAÇÃO"_qs, 2}}, s);
    // Not finished: left out of every figure.
    atendimento(s.maria, nomeMaria, QDateTime(QDate(2026, 4, 1), QTime(9, 0)), 0, "999.00", {{u"ESCOVA"_qs, 5}}, s);
    // A null status marks an attendance that was only saved. Like status 0, it must be left out of
    // the card but still exported.
    atendimento(s.maria, nomeMaria, QDateTime(QDate(2026, 4, 2), QTime(9, 0)), QVariant(QMetaType(QMetaType::Int)), "500.00",
                {{u"ESCOVA"_qs, 5}}, s);
    // The other client's 1000.00 attendance is large enough that any leak into this client's
    // totals would show at once.
    const int j1 = atendimento(s.joao, QStringLiteral("JOAO PEREIRA"), QDateTime(QDate(2026, 3, 1), QTime(9, 0)), 1,
                               "1000.00", {{u"ESCOVA"_qs, 10}}, s);

    // Only a1 and j1 reach CAIXA. j1's entry is the one row with CAIXA_ENTRADA 1000, which the
    // anonymisation test uses to find it unchanged.
    pagamento(a1, s.maria, nomeMaria, "100.10", 1);
    pagamento(a3, s.maria, nomeMaria, "80.25", 2);
    pagamento(j1, s.joao, QStringLiteral("JOAO PEREIRA"), "1000.00", 1);

    // Same format as the CAIXA observation, with this client's name and code. After anonymisation
    // the test looks for "do cliente ANONIMIZADO (code)" in it.
    const QString obsMaria = QStringLiteral("Referente ao atendimento N°%1 do cliente %2 (%3)").arg(a3).arg(nomeMaria).arg(s.maria);
    // Against the reference day of resumoDeUmaClienteConhecida, the open amounts are 100.00 +
    // 40.25 + 10.10 = 150.35, and only the 100.00 is overdue. The fully received 70.00 counts in
    // neither figure.
    receber(s.maria, "100.00", "0.00", QDate(2026, 6, 1), {}, obsMaria);      // overdue on 30/06
    receber(s.maria, "60.50", "20.25", QDate(2026, 7, 15), {}, obsMaria);     // 40.25 still open
    receber(s.maria, "10.10", "0.00", QDate(2026, 6, 30), {}, QString());     // due today: not overdue
    receber(s.maria, "70.00", "70.00", QDate(2026, 5, 1), QDate(2026, 5, 1), obsMaria);  // received
    // The other client's overdue 500.00 must not reach this client's open or overdue totals.
    receber(s.joao, "500.00", "0.00", QDate(2026, 1, 1), {}, QStringLiteral("JOAO PEREIRA"));

    // The client's single booking, expected once under "agendamentos" in the export and kept by
    // the anonymisation.
    inserir(QStringLiteral("HORARIOS_AGENDADOS"),
            {{QStringLiteral("HAG_PROFISSIONAL"), 1}, {QStringLiteral("HAGE_DATA"), QDate(2026, 7, 1)},
             {QStringLiteral("HAGE_INICIO"), QTime(9, 0)}, {QStringLiteral("HAGE_FIM"), QTime(10, 0)},
             {QStringLiteral("HAGE_CLIENTE"), s.maria}, {QStringLiteral("HAGE_DESCRICAO"), nomeMaria},
             {QStringLiteral("HAGE_STATUS"), 1}});
    return s;
}

// Pictures in Base64, memos as their text.
QString texto(const QString& coluna, const QVariant& v)
{
    // Looks the column up in the main schema catalogue. Picture columns become Base64 so photos
    // compare as text. Any other column, including one the catalogue lacks, goes through
    // SqlRunner::toText.
    const ColumnDef* def = SchemaCatalogue::findColumn(SchemaDatabase::Main, coluna);
    return def && def->kind == FieldKind::Picture ? QString::fromLatin1(v.toByteArray().toBase64()) : SqlRunner::toText(v);
}

// Tables holding the client's history. The anonymisation must keep all their rows and money.
const QStringList tabelasDosLivros{u"ATENDIMENTOS"_qs, u"ATENDIMENTOS_SERVICOS"_qs, u"ATENDIMENTOS_PAGAMENTOS"_qs,
                                   u"RECEBER"_qs, u"CAIXA"_qs, u"HORARIOS_AGENDADOS"_qs};

// Every row of `tabelas` (the clients and the books) as text; columns in `fora` left out.
QString retrato(const QSet<QString>& fora = {}, const QStringList& tabelas = QStringList{u"CLIENTES"_qs} + tabelasDosLivros)
{
    // Builds the text snapshot as one header per table and one line per row, ordered by the first
    // column. Two snapshots are equal only if every row and every kept column is unchanged.
    QString r;
    for (const QString& tabela : tabelas) {
        QSqlQuery q = SqlRunner::prepare(QSqlDatabase::database(ConnectionNames::Banco),
                                         QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(tabela), {});
        // High precision makes numeric columns come back exactly rather than as doubles, so money
        // never differs between snapshots through rounding.
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        SqlRunner::exec(q);
        r += tabela + QLatin1Char('\n');
        while (q.next()) {
            const QSqlRecord linha = q.record();
            for (int i = 0; i < linha.count(); ++i)
                if (!fora.contains(linha.fieldName(i)))
                    r += linha.fieldName(i) + QLatin1Char('=') + texto(linha.fieldName(i), linha.value(i)) + QLatin1Char('|');
            r += QLatin1Char('\n');
        }
    }
    return r;
}

// The money and the rows of the books: everything but the copies of names.
QString retratoDosLivros()
{
    // Leaves out the five columns that copy a client's name, which the anonymisation rewrites.
    // Everything else in the books must stay identical.
    return retrato({u"ATE_NOME"_qs, u"APAG_NOME"_qs, u"REC_OBS"_qs, u"CAIXA_OBS"_qs, u"HAGE_DESCRICAO"_qs},
                   tabelasDosLivros);
}

// The password confirmation answered with `senha`; an empty one cancels it. True once it was asked.
std::shared_ptr<bool> responderSenha(const QString& senha)
{
    // Held in a shared_ptr because the handler runs later, inside the code that opens the dialog,
    // after this function has returned. The test reads the flag afterwards to prove the password
    // was asked.
    auto perguntou = std::make_shared<bool>(false);
    quandoAbrir("TformModuloPedirSenha", [senha, perguntou](QDialog* janela) {
        *perguntou = true;
        // An empty password clicks Cancelar, which anonimizacaoDesistida uses to refuse the
        // confirmation.
        if (senha.isEmpty()) {
            controle<QPushButton>(*janela, "bntCancelar")->click();
            return;
        }
        controle<QLineEdit>(*janela, "ed_senha")->setText(senha);
        controle<QPushButton>(*janela, "bntEntrar")->click();
    });
    return perguntou;
}

// init stores a hash of this text as employee 1's password, so the confirmation dialog accepts it.
const QString senhaDoGerente = QStringLiteral("SEGREDO");

// The client search as the main window opens it, on the row of `cliente`.
struct JanelaPesquisaCliente {
    // Shows the search window, waits for it to become active, and moves its dataset onto the
    // client's row, since the menu actions act on the current row. An inactive window only warns,
    // but a missing row stops the run with qFatal.
    explicit JanelaPesquisaCliente(int cliente)
    {
        janela = std::make_unique<TformModuloClientesPesquisa>();
        janela->TituloTabela = QStringLiteral("Cliente");
        janela->show();
        if (!QTest::qWaitForWindowActive(janela.get()))
            qWarning("window not active");
        if (!janela->dados()->locate(QStringLiteral("CLI_CODIGO"), cliente))
            qFatal("client %d not listed", cliente);
    }
    // Finds a popup menu action by its visible text. It returns nullptr when no action matches,
    // which the tests check before using the result.
    QAction* item(const QString& texto) const
    {
        for (QAction* a : controle<QMenu>(*janela, "PopMenu")->actions())
            if (a->text() == texto)
                return a;
        return nullptr;
    }
    // Owned by the struct, so the window closes when the test's JanelaPesquisaCliente goes out of
    // scope.
    std::unique_ptr<TformModuloClientesPesquisa> janela;
};

}  // namespace

class TestClientesFicha : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramaInstalado> programa;
    // Codes of the current fixture, refreshed by init before each test.
    Salao s;

private slots:
    // Installs the program once for the whole run. A failed installation fails here with its own
    // error text instead of in every test.
    void initTestCase()
    {
        programa = std::make_unique<ProgramaInstalado>();
        QVERIFY2(programa->pronto(), qPrintable(programa->erro));
    }

    void cleanupTestCase() { programa.reset(); }

    void init()
    {
        // Each test starts logged in as employee 1, the only one allowed to anonymise.
        // soOFuncionario1Anonimiza switches to employee 2 for itself, and the next init switches
        // back.
        Globais::CodigoFuncionarioLogado = 1;
        executar(QStringLiteral("UPDATE FUNCIONARIOS SET FUN_SENHA = :s WHERE FUN_CODIGO = 1"),
                 {{QStringLiteral("s"), SenhaHash::gerar(senhaDoGerente, 1000)}});
        // Reseeding before each test undoes whatever an earlier test anonymised or edited.
        s = semear();
        // Resets the file dialog handler so that the paths returned in exportacaoLidaDeVolta
        // cannot answer dialogs in a later test.
        FileDialogService::setHandler({});
    }

    // --- the card ------------------------------------------------------------------------

    void resumoDeUmaClienteConhecida()
    {
        // The reference day lies 111 days after the last visit: 20 days left in March, then 30 +
        // 31 + 30. With an average gap of 30 days, 111 exceeds twice the interval, so sumido is
        // true.
        const ResumoCliente r = ResumoCliente::calcular(s.maria, QDate(2026, 6, 30));
        // Four, because the status 0 and null status attendances are excluded, while both
        // attendances on the first day count.
        QCOMPARE(r.atendimentos, 4);
        QCOMPARE(r.primeiraVisita, QDate(2026, 1, 10));
        QCOMPARE(r.ultimaVisita, QDate(2026, 3, 11));
        QCOMPARE(r.diasComVisita, 3);
        QCOMPARE(r.totalGasto, Dinheiro::deCentavos(23038));
        // 230.38 / 4 = 57.595: half a cent rounds up, as exact cents do and doubles do not.
        QCOMPARE(r.ticketMedio(), Dinheiro::deCentavos(5760));
        QCOMPARE(r.mediaDiasEntreVisitas().value_or(-1), 30.0);
        QCOMPARE(r.diasDesdeUltimaVisita().value_or(-1), 111);
        QVERIFY(r.sumido());

        // Open and only-saved attendances and João's lines do not count; ties go by name.
        QCOMPARE(r.servicosMaisComprados.size(), 3);
        const QStringList nomes{r.servicosMaisComprados[0].nome, r.servicosMaisComprados[1].nome,
                                r.servicosMaisComprados[2].nome};
        QCOMPARE(nomes, (QStringList{u"CORTE"_qs, u"HIDRATAÇÃO"_qs, u"MANICURE"_qs}));
        QCOMPARE(r.servicosMaisComprados[0].quantidade, 3.0);
        QCOMPARE(r.servicosMaisComprados[1].quantidade, 2.0);

        // 100.00 + 40.25 + 10.10 open, of which the 100.00 due on 01/06 is overdue.
        QCOMPARE(r.contasEmAberto, 3);
        QCOMPARE(r.receberEmAberto, Dinheiro::deCentavos(15035));
        QCOMPARE(r.contasVencidas, 1);
        QCOMPARE(r.receberVencido, Dinheiro::deCentavos(10000));
    }

    // Open as the receivables window counts it: while less than the total was received, whatever
    // the date of receipt (a part payment writes it too).
    void contaAbertaPeloValorRecebido_data()
    {
        // An empty string here is bound to REC_VR_RECEBIDO as a null string, which must count as
        // nothing received.
        QTest::addColumn<QString>("recebido");  // empty: null
        QTest::addColumn<bool>("comData");
        QTest::addColumn<int>("abertas");
        QTest::addColumn<qint64>("emAberto");
        QTest::newRow("nothing received") << QString() << false << 1 << qint64(10000);
        // 100.00 - 40.00 leaves 60.00 open even though a receipt date is set.
        QTest::newRow("part received") << "40.00" << true << 1 << qint64(6000);
        QTest::newRow("fully received") << "100.00" << true << 0 << qint64(0);
        // An overpayment closes the account without producing a negative open amount.
        QTest::newRow("more than the total") << "100.01" << true << 0 << qint64(0);
        // Fully received with no receipt date is closed: only the amounts decide.
        QTest::newRow("fully received, no date") << "100.00" << false << 0 << qint64(0);
    }
    void contaAbertaPeloValorRecebido()
    {
        QFETCH(QString, recebido);
        QFETCH(bool, comData);
        QFETCH(int, abertas);
        QFETCH(qint64, emAberto);
        // The single receivable falls due before the reference day, so whenever it is open it is
        // also overdue. That is why contasVencidas is compared with abertas.
        receber(s.ana, "100.00", "0.00", QDate(2026, 6, 1), {}, QString());
        executar(QStringLiteral("UPDATE RECEBER SET REC_VR_RECEBIDO = :r, REC_DT_RECEBIMENTO = :d WHERE REC_CLIENTE = :c"),
                 {{QStringLiteral("r"), recebido.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(recebido)},
                  {QStringLiteral("d"), comData ? QVariant(QDate(2026, 6, 10)) : QVariant(QMetaType(QMetaType::QDate))},
                  {QStringLiteral("c"), s.ana}});
        const ResumoCliente r = ResumoCliente::calcular(s.ana, QDate(2026, 6, 30));
        QCOMPARE(r.contasEmAberto, abertas);
        QCOMPARE(r.receberEmAberto, Dinheiro::deCentavos(emAberto));
        QCOMPARE(r.contasVencidas, abertas);
    }

    void clienteSumido_data()
    {
        QTest::addColumn<QString>("cliente");
        QTest::addColumn<QDate>("hoje");
        QTest::addColumn<int>("dias");  // -1: no visit
        QTest::addColumn<bool>("sumido");
        // With the 30-day average interval, 25 days since the last visit is well inside it.
        QTest::newRow("within the interval") << "maria" << QDate(2026, 4, 5) << 25 << false;
        // Exactly 60 days, twice the interval, is not yet sumido; the next row at 61 is.
        QTest::newRow("exactly twice the interval") << "maria" << QDate(2026, 5, 10) << 60 << false;
        QTest::newRow("one day beyond") << "maria" << QDate(2026, 5, 11) << 61 << true;
        // One visit day gives no interval, so the client is never sumido, however long ago the
        // visit was.
        QTest::newRow("one visit day, no interval") << "joao" << QDate(2027, 3, 1) << 365 << false;
        // No attendance at all: diasDesdeUltimaVisita is empty, shown as -1, and the client is not
        // sumido.
        QTest::newRow("no attendance") << "ana" << QDate(2026, 6, 30) << -1 << false;
    }
    void clienteSumido()
    {
        QFETCH(QString, cliente);
        QFETCH(QDate, hoje);
        QFETCH(int, dias);
        QFETCH(bool, sumido);
        const int codigo = cliente == u"maria" ? s.maria : cliente == u"joao" ? s.joao : s.ana;
        const ResumoCliente r = ResumoCliente::calcular(codigo, hoje);
        QCOMPARE(r.diasDesdeUltimaVisita().value_or(-1), dias);
        QCOMPARE(r.sumido(), sumido);
        // The empty card must give a zero ticket and an empty average instead of dividing by zero
        // attendances.
        if (cliente == u"ana") {
            QCOMPARE(r.atendimentos, 0);
            QCOMPARE(r.ticketMedio(), Dinheiro());
            QVERIFY(!r.mediaDiasEntreVisitas());
            QVERIFY(r.servicosMaisComprados.isEmpty());
            QCOMPARE(r.contasEmAberto, 0);
        }
    }

    // The editor of a saved client shows the card; a new client has none yet. The consent
    // date is typed like any date and saved with the row.
    void abaResumoEConsentimento()
    {
        MessageCatcher mensagens;
        // Returns the shared clients dataset to its design SQL and reopens it, so the rows
        // reseeded by init are visible before locating the client.
        Dataset& q = *formBanco->qClientes;
        q.close();
        q.restoreDesignSql();
        q.open();
        QVERIFY(q.locate(QStringLiteral("CLI_CODIGO"), s.maria));
        // Called on the dataset positioned at the client before the editor is built. The
        // new-client case below follows the same order with novoCliente.
        TformModuloClientesCadastro::editarCliente(q);
        auto editor = std::make_unique<TformModuloClientesCadastro>(QStringLiteral("Cliente"));
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor.get()));

        auto* paginas = controle<QTabWidget>(*editor, "PageControl1");
        QCOMPARE(paginas->tabText(paginas->count() - 1), QStringLiteral("Resumo"));
        // Computed with today's date because the editor uses it. The sumido label is checked
        // against this calculation, while the date-independent figures are checked literally.
        const ResumoCliente r = ResumoCliente::calcular(s.maria, QDate::currentDate());
        QCOMPARE(controle<QLabel>(*editor, "res_total_gasto")->text(), QStringLiteral("R$ 230,38"));
        QCOMPARE(controle<QLabel>(*editor, "res_ticket_medio")->text(), QStringLiteral("R$ 57,60"));
        QCOMPARE(controle<QLabel>(*editor, "res_atendimentos")->text(), QStringLiteral("4"));
        QCOMPARE(controle<QLabel>(*editor, "res_primeira_visita")->text(), QStringLiteral("10/01/2026"));
        // Labels use the Brazilian format, with a decimal comma and "R$ " before money.
        QCOMPARE(controle<QLabel>(*editor, "res_intervalo_medio")->text(), QStringLiteral("30,0 dias"));
        QCOMPARE(controle<QLabel>(*editor, "res_servicos")->text(),
                 QStringLiteral("CORTE (3), HIDRATAÇÃO (2), MANICURE (2)"));
        auto* sumido = controle<QLabel>(*editor, "res_sumido");
        // The label is visible exactly when the card says sumido.
        QCOMPARE(!sumido->isHidden(), r.sumido());
        if (r.sumido()) {
            QCOMPARE(sumido->text(), QStringLiteral("Cliente sumido há %1 dias").arg(*r.diasDesdeUltimaVisita()));
            QVERIFY(sumido->styleSheet().contains(QLatin1String("red")));
        }

        auto* consentimento = controle<QLineEdit>(*editor, "ed_consentimento");
        QCOMPARE(consentimento->text(), QStringLiteral("10/01/2026"));
        // Types bare digits from the start of the field, as a user would. Focus moves to ed_nome
        // before the save click so the field finishes editing first.
        consentimento->setFocus();
        consentimento->home(false);
        QTest::keyClicks(consentimento, QStringLiteral("02032026"));
        controle<QWidget>(*editor, "ed_nome")->setFocus();
        controle<QPushButton>(*editor, "bntSalvarCadastro")->click();
        // Only the first ten characters, the ISO date, are compared, whatever time part the
        // column's text carries.
        QCOMPARE(valor(QStringLiteral("SELECT CLI_CONSENTIMENTO FROM CLIENTES WHERE CLI_CODIGO = :c"),
                       {{QStringLiteral("c"), s.maria}})
                     .left(10),
                 QDate(2026, 3, 2).toString(Qt::ISODate));
        // The first editor is destroyed before the next one opens on a new row.
        editor.reset();

        TformModuloClientesCadastro::novoCliente(q);
        editor = std::make_unique<TformModuloClientesCadastro>(QStringLiteral("Cliente"));
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
        // A new client shows the warning label and an empty card.
        QVERIFY(!controle<QLabel>(*editor, "res_aviso")->isHidden());
        QVERIFY(controle<QLabel>(*editor, "res_total_gasto")->text().isEmpty());
        // Rejecting discards the unsaved new row.
        editor->reject();
    }

    // --- export ----------------------------------------------------------------------------

    void exportacaoLidaDeVolta()
    {
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(QStringLiteral("maria.json"));
        JanelaPesquisaCliente p(s.maria);
        QAction* exportar = p.item(QStringLiteral("Exportar Dados do Cliente..."));
        QVERIFY(exportar && exportar->isVisible());

        // Cancelled dialog: nothing written, nothing said.
        MessageCatcher mensagens;
        QString oferecido;
        // Records the suggested path and returns an empty string, as a cancelled dialog does. The
        // export then writes nothing and raises no message.
        FileDialogService::setHandler([&](const FileDialogRequest& pedido) {
            oferecido = pedido.pastaOuArquivo;
            return QString();
        });
        exportar->trigger();
        // The suggestion lies in the Documents folder, with the client code zero-padded to five
        // digits. For example, code 42 gives Dados_Cliente_00042.json.
        QCOMPARE(oferecido, QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                                .filePath(QStringLiteral("Dados_Cliente_%1.json").arg(s.maria, 5, 10, QLatin1Char('0'))));
        QVERIFY(mensagens.messages.isEmpty());

        // This time the dialog answers with the temporary path directly.
        FileDialogService::setHandler([&](const FileDialogRequest&) { return arquivo; });
        exportar->trigger();
        QCOMPARE(mensagens.messages.size(), 1);
        QCOMPARE(mensagens.messages[0].icon, QMessageBox::Information);
        // The message ends with the path in native separators and offers a button to open the
        // folder.
        QVERIFY(mensagens.messages[0].text.endsWith(QDir::toNativeSeparators(arquivo)));
        QCOMPARE(mensagens.messages[0].openButtonText, QStringLiteral("Abrir pasta"));

        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The raw bytes must contain the UTF-8 name, so accented letters are written as they are
        // rather than escaped.
        QVERIFY(bytes.contains(nomeMaria.toUtf8()));  // UTF-8 text, accents as they are
        QJsonParseError erro;
        const QJsonObject doc = QJsonDocument::fromJson(bytes, &erro).object();
        QCOMPARE(erro.error, QJsonParseError::NoError);

        const QJsonObject cliente = doc.value(u"cliente"_qs).toObject();
        QCOMPARE(cliente.value(u"CLI_CODIGO"_qs).toInt(), s.maria);
        QCOMPARE(cliente.value(u"CLI_NOME"_qs).toString(), nomeMaria);
        QCOMPARE(cliente.value(u"CLI_OBS"_qs).toString(), QStringLiteral("Alérgica a amônia"));
        // Dates are exported in ISO form, money as two-decimal strings and pictures as Base64. A
        // null column stays JSON null.
        QCOMPARE(cliente.value(u"CLI_NASCIMENTO"_qs).toString(), QStringLiteral("1980-05-03"));
        QCOMPARE(cliente.value(u"CLI_LIMITE"_qs).toString(), QStringLiteral("300.00"));
        QCOMPARE(QByteArray::fromBase64(cliente.value(u"CLI_FOTO"_qs).toString().toLatin1()), fotoMaria());
        QVERIFY(cliente.value(u"CLI_FAX"_qs).isNull());

        // All six of her attendances, each with its own service lines; none of João's.
        const QJsonArray atendimentos = doc.value(u"atendimentos"_qs).toArray();
        // Unlike the card, the export includes the status 0 and null status attendances: 230.38 +
        // 999.00 + 500.00 in total.
        QCOMPARE(atendimentos.size(), 6);
        Dinheiro total;
        int linhasServico = 0;
        for (const QJsonValue& a : atendimentos) {
            QCOMPARE(a[u"ATE_CLIENTE"_qs].toInt(), s.maria);
            total += *Dinheiro::deTextoDecimal(a[u"ATE_TOTAL"_qs].toString());
            for (const QJsonValue& linha : a[u"servicos"_qs].toArray()) {
                QCOMPARE(linha[u"ASER_ATENDIMENTO"_qs].toInt(), a[u"ATE_CODIGO"_qs].toInt());
                ++linhasServico;
            }
        }
        QCOMPARE(total, Dinheiro::deCentavos(23038 + 99900 + 50000));
        // Nine service lines: 2 + 1 + 2 + 2 + 1 for the seeded attendances with services, plus 1
        // for each excluded one. The attendance with one line is counted once above.
        QCOMPARE(linhasServico, 9);
        // Timestamps are written in ISO form without a time zone.
        QCOMPARE(atendimentos[0][u"ATE_INICIO"_qs].toString(), QStringLiteral("2026-01-10T10:00:00"));

        const QJsonArray pagamentos = doc.value(u"pagamentos"_qs).toArray();
        // Only the two payments of this client, the first being a1's 100.10. The receivables
        // appear in seeding order, including the received one.
        QCOMPARE(pagamentos.size(), 2);
        QCOMPARE(pagamentos[0][u"APAG_VALOR"_qs].toString(), QStringLiteral("100.10"));
        const QJsonArray contas = doc.value(u"contas_receber"_qs).toArray();
        QCOMPARE(contas.size(), 4);
        QCOMPARE(contas[1][u"REC_VR_RECEBIDO"_qs].toString(), QStringLiteral("20.25"));
        QCOMPARE(contas[3][u"REC_DT_RECEBIMENTO"_qs].toString(), QStringLiteral("2026-05-01"));
        QCOMPARE(doc.value(u"agendamentos"_qs).toArray().size(), 1);
    }

    // --- anonymisation -----------------------------------------------------------------------

    // Through the menu: the password confirmation, the question naming what is kept, then one
    // transaction.
    void anonimizacaoGuardaOsLivros()
    {
        // Snapshots taken before anonymising: the books without name copies, the card, and the
        // other client's cash observation.
        const QString livros = retratoDosLivros();
        const ResumoCliente antes = ResumoCliente::calcular(s.maria, QDate(2026, 6, 30));
        const QString joao = valor(QStringLiteral("SELECT CAIXA_OBS FROM CAIXA WHERE CAIXA_ENTRADA = 1000"));

        JanelaPesquisaCliente p(s.maria);
        QAction* anonimizar = p.item(QStringLiteral("Anonimizar Cliente..."));
        QVERIFY(anonimizar && anonimizar->isVisible());
        // Answers Yes to the question. responderSenha must be armed before trigger, because the
        // password dialog opens inside it.
        MessageCatcher mensagens(QMessageBox::Yes);
        const auto perguntou = responderSenha(senhaDoGerente);
        anonimizar->trigger();
        QVERIFY(*perguntou);
        // The question and the success message. The password dialog is not among the captured
        // messages.
        QCOMPARE(mensagens.messages.size(), 2);
        const MessageRequest& pergunta = mensagens.messages[0];
        QCOMPARE(pergunta.icon, QMessageBox::Question);
        QVERIFY(pergunta.text.contains(nomeMaria));
        QVERIFY(pergunta.text.contains(u"Serão mantidos, para a contabilidade: os atendimentos"_qs));
        QVERIFY(pergunta.text.contains(u"as contas a receber e os lançamentos do caixa"_qs));
        QCOMPARE(mensagens.messages[1].text, QStringLiteral("Cliente anonimizado com sucesso!"));

        // The books keep every row and amount, so the card computed from them is unchanged.
        QCOMPARE(retratoDosLivros(), livros);
        const ResumoCliente depois = ResumoCliente::calcular(s.maria, QDate(2026, 6, 30));
        QCOMPARE(depois.totalGasto, antes.totalGasto);
        QCOMPARE(depois.receberEmAberto, antes.receberEmAberto);

        QSqlQuery q = SqlRunner::prepare(QSqlDatabase::database(ConnectionNames::Banco),
                                         QStringLiteral("SELECT * FROM CLIENTES WHERE CLI_CODIGO = :c"),
                                         {{QStringLiteral("c"), s.maria}});
        SqlRunner::exec(q);
        QVERIFY(q.next());
        // Name and nickname become the marker, the personal columns become null, and group and
        // limit keep their values.
        QCOMPARE(q.value(u"CLI_NOME"_qs).toString(), AnonimizacaoCliente::Anonimizado);
        QCOMPARE(q.value(u"CLI_APELIDO"_qs).toString(), AnonimizacaoCliente::Anonimizado);
        for (const char* vazia : {"CLI_DOC_FIN", "CLI_EMAIL", "CLI_CELULAR", "CLI_LOGADOURO", "CLI_NASCIMENTO", "CLI_OBS",
                                  "CLI_FOTO", "CLI_CONSENTIMENTO"})
            QVERIFY2(q.value(QLatin1String(vazia)).isNull(), vazia);
        QCOMPARE(q.value(u"CLI_GRUPO"_qs).toInt(), 7);
        QCOMPARE(Dinheiro::deVariant(q.value(u"CLI_LIMITE"_qs)), Dinheiro::deCentavos(30000));

        // No copy of her name is left anywhere; João's rows keep theirs.
        const QString todos = retrato();
        QVERIFY(!todos.contains(nomeMaria));
        // Observations keep their text and the client code, with the marker in place of the name.
        QVERIFY(todos.contains(QStringLiteral("do cliente ANONIMIZADO (%1)").arg(s.maria)));
        QCOMPARE(valor(QStringLiteral("SELECT CAIXA_OBS FROM CAIXA WHERE CAIXA_ENTRADA = 1000")), joao);
        QCOMPARE(valor(QStringLiteral("SELECT CLI_NOME FROM CLIENTES WHERE CLI_CODIGO = :c"), {{u"c"_qs, s.joao}}),
                 QStringLiteral("JOAO PEREIRA"));
        // The open search window shows the new name without being reopened.
        QCOMPARE(p.janela->dados()->text(QStringLiteral("CLI_NOME")), AnonimizacaoCliente::Anonimizado);
    }

    // Saying No, or not confirming the password, changes nothing.
    void anonimizacaoDesistida()
    {
        const QString tudo = retrato();
        JanelaPesquisaCliente p(s.maria);
        {
            MessageCatcher mensagens(QMessageBox::No);
            responderSenha(senhaDoGerente);
            p.janela->anonimizarCliente();
            // The password was given, and the only message is the question answered No.
            QCOMPARE(mensagens.messages.size(), 1);
        }
        QCOMPARE(retrato(), tudo);

        MessageCatcher mensagens(QMessageBox::Yes);
        // An empty password cancels: the dialog was shown, but neither the question nor any other
        // message follows, and nothing changes.
        const auto perguntou = responderSenha(QString());
        p.janela->anonimizarCliente();
        QVERIFY(*perguntou);
        QVERIFY(mensagens.messages.isEmpty());
        QCOMPARE(retrato(), tudo);
    }

    // A failure after the client row and the attendances were written takes them back too.
    void falhaNoMeioNaoMudaNada()
    {
        // A trigger that raises on any update of ATENDIMENTOS_PAGAMENTOS makes the anonymisation
        // fail after the client row and the attendances have been written.
        QVERIFY(executar(QStringLiteral("CREATE EXCEPTION E_FALHA_FICHA 'falha provocada'")));
        QVERIFY(executar(QStringLiteral("CREATE TRIGGER T_FALHA_FICHA FOR ATENDIMENTOS_PAGAMENTOS BEFORE UPDATE AS "
                                        "BEGIN EXCEPTION E_FALHA_FICHA; END")));
        const QString tudo = retrato();
        JanelaPesquisaCliente p(s.maria);
        MessageCatcher mensagens(QMessageBox::Yes);
        responderSenha(senhaDoGerente);
        p.janela->anonimizarCliente();
        // Dropped right after the call and before any assertion, since a failing QCOMPARE returns
        // early and would leave the trigger in place for the tests that follow.
        QVERIFY(executar(QStringLiteral("DROP TRIGGER T_FALHA_FICHA")));
        QVERIFY(executar(QStringLiteral("DROP EXCEPTION E_FALHA_FICHA")));

        // The question and then a Critical error message. The unchanged snapshot shows the earlier
        // writes were rolled back too.
        QCOMPARE(mensagens.messages.size(), 2);
        QCOMPARE(mensagens.messages[1].icon, QMessageBox::Critical);
        QVERIFY(mensagens.messages[1].text.startsWith(QLatin1String("Erro ao anonimizar Cliente.")));
        QCOMPARE(retrato(), tudo);
    }

    // Only the built-in employee sees the item or may run it.
    void soOFuncionario1Anonimiza()
    {
        // Employee 2 gets the search permission so the window opens at all.
        Globais::CodigoFuncionarioLogado = 2;
        Permissoes::gravar(2, QStringLiteral("PesquisarClientes"), true);
        const QString tudo = retrato();
        JanelaPesquisaCliente p(s.maria);
        QAction* anonimizar = p.item(QStringLiteral("Anonimizar Cliente..."));
        QVERIFY(anonimizar);
        QVERIFY(!anonimizar->isVisible());
        QVERIFY(p.item(QStringLiteral("Exportar Dados do Cliente..."))->isVisible());

        MessageCatcher mensagens(QMessageBox::Yes);
        // Calling the slot directly bypasses the hidden menu item and is still refused, with
        // exactly one message.
        p.janela->anonimizarCliente();
        QCOMPARE(mensagens.texts(), QStringList{u"Você não tem permissão para executar esta ação."_qs});
        QCOMPARE(retrato(), tudo);
    }

    // Two workstations on the private server. One anonymises while the other has the client open
    // in its editor: a save of a changed personal column is refused (it would bring the data
    // back), a save of a column left alone goes through and restores nothing. While the other
    // holds one of the client's receivables, the anonymisation fails whole.
    void duasEstacoes()
    {
        // Needs a server database. Without one the test is skipped with the reason TestDatabase
        // gives.
        if (!TestDatabase::serverConfigured())
            QSKIP(TestDatabase::NoServerReason);
        QTemporaryDir pasta;
        QSqlDatabase a;
        // Creates minimal tables holding only the columns touched here. CLIENTES, RECEBER and
        // CAIXA are built below from their full catalogue definitions.
        VERIFICAR_OK(TestDatabase::createFirebird(
            &a, QStringLiteral("EstacaoA"), TestDatabase::Engine::Server, pasta.path(),
            QStringLiteral("CREATE TABLE ATENDIMENTOS (ATE_CODIGO INTEGER, ATE_CLIENTE INTEGER, ATE_NOME VARCHAR(100));\n"
                           "CREATE TABLE ATENDIMENTOS_PAGAMENTOS (APAG_CODIGO INTEGER, APAG_ATENDIMENTO INTEGER, "
                           "APAG_CLIENTE INTEGER, APAG_NOME VARCHAR(100));\n"
                           "CREATE TABLE HORARIOS_AGENDADOS (HAGE_CODIGO INTEGER, HAGE_CLIENTE INTEGER, "
                           "HAGE_DESCRICAO VARCHAR(255));\n")));
        for (const char* tabela : {"CLIENTES", "RECEBER", "CAIXA"})
            for (const FrameworkSchema::Step& passo :
                 FrameworkSchema::creationSteps(*SchemaCatalogue::findTable(SchemaDatabase::Main, QString::fromLatin1(tabela))))
                SqlRunner::execute(a, passo.sql);
        // RETURNING gives the new client's code in the same statement.
        const int cliente = SqlRunner::scalar(a, QStringLiteral("INSERT INTO CLIENTES (CLI_NOME, CLI_EMAIL, CLI_LIMITE) "
                                                                "VALUES ('LUCIA MENDES', 'lucia@exemplo.com.br', 100) "
                                                                "RETURNING CLI_CODIGO"))
                                .toInt();
        SqlRunner::execute(a, QStringLiteral("INSERT INTO RECEBER (REC_CONTA, REC_CLIENTE, REC_DT_EMISSAO, REC_HR_EMISSAO, "
                                             "REC_VR_TOTAL, REC_OBS) VALUES ('ATENDIMENTO', :c, CURRENT_DATE, CURRENT_TIME, "
                                             "50, 'Atendimento de LUCIA MENDES')"),
                           {{QStringLiteral("c"), cliente}});
        {
            // Clones workstation A's settings under another connection name. The local handle is
            // released at the end of the block.
            QSqlDatabase b = QSqlDatabase::cloneDatabase(a, QStringLiteral("EstacaoB"));
            Connections::open(b);
        }
        // Each call opens a separate dataset on workstation B, on the client's row, already in
        // edit mode. Two stale edits can thus exist before the anonymisation.
        const auto linhaNaOutra = [cliente] {
            auto q = std::make_unique<Dataset>(QStringLiteral("qClienteB"));
            q->setConnectionName(QStringLiteral("EstacaoB"));
            q->setSql(QStringLiteral("SELECT * FROM CLIENTES WHERE CLI_CODIGO = :c"));
            q->setParam(QStringLiteral("c"), cliente);
            q->open();
            q->edit();
            return q;
        };
        const auto ler = [&](const char* coluna) {
            return SqlRunner::scalar(a, QStringLiteral("SELECT %1 FROM CLIENTES WHERE CLI_CODIGO = :c").arg(QLatin1String(coluna)),
                                     {{QStringLiteral("c"), cliente}});
        };

        // The receivable held by the other workstation: nothing changes here.
        {
            // Workstation B's transaction updates the client's receivable without changing it,
            // holding the row. The anonymisation on A must throw DatabaseError and leave the name
            // as it was.
            TransactionGuard segura(QStringLiteral("EstacaoB"));
            segura.executeRetrying(QStringLiteral("UPDATE RECEBER SET REC_VR_TOTAL = REC_VR_TOTAL WHERE REC_CLIENTE = :c"),
                                   {{QStringLiteral("c"), cliente}});
            QVERIFY_THROWS_EXCEPTION(DatabaseError,
                                     AnonimizacaoCliente::anonimizar(cliente, QDate::currentDate(), QStringLiteral("EstacaoA")));
            // The commit releases the receivable before the second attempt.
            segura.commit();
        }
        QCOMPARE(ler("CLI_NOME").toString(), QStringLiteral("LUCIA MENDES"));

        // Both edits are prepared before anonymising. One changes a personal column; the other
        // changes only the limit.
        auto emailNaOutra = linhaNaOutra();
        emailNaOutra->setValue(QStringLiteral("CLI_EMAIL"), QStringLiteral("nova@exemplo.com.br"));
        auto limiteNaOutra = linhaNaOutra();
        limiteNaOutra->setValue(QStringLiteral("CLI_LIMITE"), QVariant::fromValue(Dinheiro::deCentavos(25000)));

        AnonimizacaoCliente::anonimizar(cliente, QDate::currentDate(), QStringLiteral("EstacaoA"));
        try {
            // Saving the stale e-mail must be refused as an update conflict; otherwise it would
            // bring personal data back.
            emailNaOutra->post();
            QFAIL("the stale e-mail was saved");
        } catch (const DatabaseError& e) {
            QCOMPARE(e.kind(), DatabaseErrorKind::UpdateConflict);
        }
        // The limit-only save succeeds, and the name and e-mail stay anonymised.
        limiteNaOutra->post();
        QCOMPARE(ler("CLI_NOME").toString(), AnonimizacaoCliente::Anonimizado);
        QVERIFY(ler("CLI_EMAIL").isNull());
        QCOMPARE(Dinheiro::deVariant(ler("CLI_LIMITE")), Dinheiro::deCentavos(25000));
        QCOMPARE(SqlRunner::toText(SqlRunner::scalar(a, QStringLiteral("SELECT REC_OBS FROM RECEBER"))),
                 QStringLiteral("Atendimento de ANONIMIZADO"));

        // The datasets are released and A's handle is emptied before both connections are dropped.
        emailNaOutra.reset();
        limiteNaOutra.reset();
        a = QSqlDatabase();
        TestDatabase::drop(QStringLiteral("EstacaoB"));
        TestDatabase::drop(QStringLiteral("EstacaoA"));
    }
};

// QTEST_MAIN creates the application and runs the private slots in declaration order. Because
// Q_OBJECT is used in this .cpp file, its moc output must be included here.
QTEST_MAIN(TestClientesFicha)
#include "tst_clientes_ficha.moc"

/*
 * Exercises the cash-period module through its real windows against a test database: the amount
 * key filter on its own, then opening, closing, entries, corrections of the period row, reports,
 * the carry-over of opening balances and the history window. Each test starts from init(), which
 * calls limpar() and restores the employees query, so tests share only the installed program, the
 * reports form and the stubbed printer handlers that initTestCase sets up once. Most tests seed
 * rows with abrirPeriodo, lancar (amounts in centavos) and PeriodosCaixa::fechar, open a window
 * through Janela or a form class, and drive it with key and mouse events. Message boxes are caught
 * with MessageCatcher and dialogs with quandoAbrir, and each test then checks both the window and
 * the CAIXA_CONTROLE and CAIXA tables. Windows show amounts with a comma and the database returns
 * them with a dot, so expected texts differ by that separator.
 */
#include "CaixaTeste.h"
#include "ConnectionSettings.h"
#include "Controle.h"
#include "Dataset.h"
#include "DatabaseError.h"
#include "Digitar.h"
#include "Dinheiro.h"
#include "Dinheiro.h"
#include "FiltroTeclasValor.h"
#include "Globais.h"
#include "LancamentosCaixa.h"
#include "MessageCatcher.h"
#include "ParaVer.h"
#include "PeriodoCaixaTeste.h"
#include "PrimeiroParagrafo.h"
#include "PeriodosCaixa.h"
#include "Permissoes.h"
#include "Programa.h"
#include "PesquisaSelecao.h"
#include "ProgramaInstalado.h"
#include "QueryFunctions.h"
#include "Relatorio.h"
#include "ServicoImpressoras.h"
#include "SchemaUpkeep.h"
#include "SqlRunner.h"
#include "TestDatabase.h"
#include "TformBanco.h"
#include "TformImpressaoTermica.h"
#include "TformModuloCaixaControle.h"
#include "TformModuloCaixaControleHistorico.h"
#include "TformModuloCaixaControleSaldosIniciais.h"
#include "TformModuloCaixaEditar.h"
#include "TformModuloRelatorios.h"
#include "VerificarCaixaControle.h"
#include "funcaoConfigINI.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QMutex>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSemaphore>
#include <QTableView>
#include <QTest>
#include <QThread>

#include <memory>

using namespace CaixaTeste;

namespace {

// Returns the shared test connection by name, so every helper and query in this file reads the
// same database the windows write to.
QSqlDatabase banco()
{
    return QSqlDatabase::database(ConnectionNames::Banco);
}

// Runs one statement with named bind values on the shared connection; used to plant rows the
// module's own API would not create, such as a period with a fixed code or fixed dates.
void executar(const QString& sql, const QVariantMap& params = {})
{
    SqlRunner::execute(banco(), sql, params);
}

// The cash control window as the controller shows it.
struct Janela {
    // `periodo`: the period the history window hands over.
    explicit Janela(int historico = 0, int periodo = 0)
    {
        // The window reads caixaHistorico and periodoHistorico when shown, so both are set before
        // show(); a nonzero historico opens it on the given period in its history state instead of
        // the current one.
        janela = std::make_unique<TformModuloCaixaControle>();
        janela->caixaHistorico = historico;
        janela->periodoHistorico = periodo;
        janela->show();
        // QVERIFY inside a constructor only returns from it, so a window that never becomes active
        // leaves the test running with a failure already recorded.
        QVERIFY(QTest::qWaitForWindowActive(janela.get()));
    }
    // Defaults to QLineEdit because most boxes the tests touch are line edits; pass another type
    // for tables, buttons or labels.
    template <typename T = QLineEdit>
    T* c(const char* nome) const
    {
        return controle<T>(*janela, nome);
    }
    // Sends the key to whatever has focus, falling back to the window itself, so shortcuts like F2
    // and F4 reach the window's handlers even when no box is focused yet.
    void tecla(Qt::Key k) { QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : janela.get(), k); }
    // Types into the named box through the shared digitar helper, which goes through the same key
    // path a user would, so the box's key filter applies.
    void digitar(const char* nome, const QString& texto)
    {
        ::digitar(c(nome), texto);
    }
    // The status box text is how the tests tell the window's state apart: "Caixa Fechado", "Caixa
    // Aberto" or "Histórico".
    QString estado() const { return c("edStatusCaixa")->text(); }

    // Owns the window; it is destroyed when the Janela goes out of scope at the end of each test,
    // closing it before the next test runs.
    std::unique_ptr<TformModuloCaixaControle> janela;
};

}  // namespace

// Qt Test class; the private slots run in declaration order, each data-driven slot once per row of
// its _data companion, between initTestCase and cleanupTestCase.
class TestCaixaPeriodos : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramaInstalado> programa;
    // Kept alive for the whole run because the global formModuloRelatorios points at it and the
    // windows under test reach reports through that global.
    std::unique_ptr<TformModuloRelatorios> relatorios;

private slots:
    void initTestCase()
    {
        // Installs the program into a temporary folder; pronto() false stops the whole run with
        // the installer's error text.
        programa = std::make_unique<ProgramaInstalado>();
        QVERIFY2(programa->pronto(), qPrintable(programa->erro));
        // The cash report templates must sit in the installed folder before any report menu item
        // is triggered.
        copiarModelosCaixa(programa->pasta.caminho());
        relatorios = std::make_unique<TformModuloRelatorios>();
        // Published through the global so code that expects the reports form finds this instance;
        // it must be reset after the global is no longer used, which cleanupTestCase does.
        formModuloRelatorios = relatorios.get();
        ServicoImpressoras::Handlers impressoras;
        // A single fake printer named TERMICA, picked at index 0 without asking and selected with
        // no effect, so a closing that prints never opens a real print dialog.
        impressoras.impressoras = [] { return QStringList{QStringLiteral("TERMICA")}; };
        impressoras.escolherImpressora = [](QWidget*, const QStringList&, int) { return std::optional<int>(0); };
        impressoras.selecionar = [](QPrinter&, int) {};
        ServicoImpressoras::setHandlers(impressoras);
    }
    void cleanupTestCase()
    {
        // Handlers are cleared before the forms they serve are destroyed, in reverse order of
        // setup.
        ServicoImpressoras::setHandlers({});
        relatorios.reset();
        programa.reset();
    }
    void init()
    {
        // Every test starts from an empty cash module; tests that need another logged employee
        // call limpar again with that code.
        limpar();
        formBanco->qFuncionarios->close();
        // historicoFiltros swaps the employees query through PesquisaFalsa, so it is closed and
        // its design SQL restored here so a leftover filter never reaches the next test.
        formBanco->qFuncionarios->restoreDesignSql();
    }

    // --- the key filter of amounts --------------------------------------------------------

    void filtroTeclas_data()
    {
        // comSinal picks the mode: true is ComSinal, which allows a leading sign; false is
        // DuasCasas, which refuses a sign and any third decimal.
        QTest::addColumn<bool>("comSinal");
        QTest::addColumn<QString>("texto");
        // cursor and selecao describe the edit: cursor is where the key lands and selecao how many
        // characters it replaces, so a selected comma can be replaced by a new comma.
        QTest::addColumn<int>("cursor");
        QTest::addColumn<int>("selecao");
        QTest::addColumn<QString>("tecla");
        QTest::addColumn<bool>("aceita");
        QTest::newRow("dígito") << true << "12" << 2 << 0 << "3" << true;
        QTest::newRow("primeira vírgula") << true << "12" << 2 << 0 << "," << true;
        QTest::newRow("segunda vírgula") << true << "1,2" << 3 << 0 << "," << false;
        // With the cursor at 1 and one character selected in "1,2", the comma being typed replaces
        // the existing one, so the text still has a single comma and the key is accepted.
        QTest::newRow("vírgula trocando a outra") << true << "1,2" << 1 << 1 << "," << true;
        QTest::newRow("ponto") << true << "12" << 2 << 0 << "." << false;
        QTest::newRow("letra") << true << "12" << 2 << 0 << "a" << false;
        QTest::newRow("sinal no início") << true << "12" << 0 << 0 << "-" << true;
        QTest::newRow("sinal no meio") << true << "12" << 1 << 0 << "+" << false;
        // The sign check looks at the text already present, so a second '-' at position 0 of "-12"
        // is refused even though it is the start.
        QTest::newRow("segundo sinal") << true << "-12" << 0 << 0 << "-" << false;
        QTest::newRow("duas casas: sem sinal") << false << "12" << 0 << 0 << "-" << false;
        QTest::newRow("duas casas: segunda casa") << false << "1,2" << 3 << 0 << "5" << true;
        // "1,25" already has two decimals, so a '5' at the end would be a third and is refused,
        // while the same key before the comma is accepted by the next row.
        QTest::newRow("duas casas: terceira casa") << false << "1,25" << 4 << 0 << "5" << false;
        QTest::newRow("duas casas: antes da vírgula") << false << "1,25" << 1 << 0 << "5" << true;
        // Replacing one of the two decimals keeps the count at two, so the '9' is accepted.
        QTest::newRow("duas casas: trocando uma casa") << false << "1,25" << 3 << 1 << "9" << true;
        // Backspace arrives as the character '\b' and is always let through in DuasCasas, so a
        // full amount can still be edited.
        QTest::newRow("duas casas: backspace") << false << "1,25" << 4 << 0 << "\b" << true;
    }
    void filtroTeclas()
    {
        QFETCH(bool, comSinal);
        QFETCH(QString, texto);
        QFETCH(int, cursor);
        QFETCH(int, selecao);
        QFETCH(QString, tecla);
        QFETCH(bool, aceita);
        // Only the two modes exist here; the boolean column maps onto them so rows read as plain
        // flags.
        const auto modo = comSinal ? FiltroTeclasValor::Modo::ComSinal : FiltroTeclasValor::Modo::DuasCasas;
        // Only the first character of the key column is passed, so each row tests exactly one key
        // press.
        QCOMPARE(FiltroTeclasValor::aceita(modo, texto, cursor, selecao, tecla.at(0)), aceita);
    }

    // Money boxes take '.' before the comma and leave it to the money parser.
    void filtroTeclasMoeda_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<bool>("aceita");
        // A '.' after "1" is taken as a thousands separator and left for the money parser to
        // interpret.
        QTest::newRow("milhar") << "1" << 1 << true;
        QTest::newRow("ponto do teclado") << "12" << 2 << true;
        // After the comma a '.' would be a second decimal separator, so it is refused in both
        // modes.
        QTest::newRow("depois da vírgula") << "12,5" << 4 << false;
        QTest::newRow("antes da vírgula") << "1234,5" << 1 << true;
    }
    void filtroTeclasMoeda()
    {
        QFETCH(QString, texto);
        QFETCH(int, cursor);
        QFETCH(bool, aceita);
        // Both modes must agree on '.' when Ponto::Aceito is passed, so each row is checked twice.
        for (const auto modo : {FiltroTeclasValor::Modo::ComSinal, FiltroTeclasValor::Modo::DuasCasas})
            QCOMPARE(FiltroTeclasValor::aceita(modo, texto, cursor, 0, u'.', FiltroTeclasValor::Ponto::Aceito), aceita);
    }

    // --- opening --------------------------------------------------------------------------

    void aberturaGravaPeriodoOuRecusaComMotivo_data()
    {
        // logado is the employee code limpar logs in; 1 can open a period and 2 is refused for
        // lack of permission.
        QTest::addColumn<int>("logado");
        QTest::addColumn<QString>("saldo");
        QTest::addColumn<QString>("obs");
        QTest::addColumn<QString>("mensagem");
        // gravado is the CAI_SALDOFINAL expected back from the query, with a dot; "sem linha" is
        // what the check expects when no matching open period exists.
        QTest::addColumn<QString>("gravado");
        QTest::newRow("zero") << 1 << "0" << "MANHÃ" << "" << "0.00";
        // Typed "250,35" is stored as 250.35 and later shown in the notification as "R$ 250,35".
        QTest::newRow("centavos") << 1 << "250,35" << "MANHÃ" << "" << "250.35";
        QTest::newRow("sem saldo") << 1 << "" << "MANHÃ"
                                   << "Preencha o campo \"Saldo Inicial\"\rPode ser zero, caso não tenha nada em caixa."
                                   << "sem linha";
        QTest::newRow("sem observação") << 1 << "10" << "" << "Preencha o campo \"Observações\"." << "sem linha";
        QTest::newRow("negativo") << 1 << "-5" << "MANHÃ" << "O valor de \"Saldo Inicial\" não pode ser negativo." << "sem linha";
        QTest::newRow("sem permissão") << 2 << "10" << "MANHÃ" << "Você não tem permissão para executar esta ação."
                                       << "sem linha";
    }
    // Fills the remark and the balance and presses Return in the balance box, which starts the
    // opening; the checks then tell a recorded period from a refusal and its reason.
    void aberturaGravaPeriodoOuRecusaComMotivo()
    {
        QFETCH(int, logado);
        QFETCH(QString, saldo);
        QFETCH(QString, obs);
        QFETCH(QString, mensagem);
        QFETCH(QString, gravado);
        // Logs in the row's employee before the window exists, so the permission check sees that
        // code.
        limpar(logado);
        MessageCatcher mensagens;
        Janela j;
        QCOMPARE(j.estado(), QStringLiteral("Caixa Fechado"));
        QVERIFY(!j.c<QTableView>("ExibeDados")->isVisible());
        ParaVer::guardar(j.janela.get(), QStringLiteral("caixa_controle_fechado"));
        // The remark box comes prefilled with an opening time text; digitar replaces it, and an
        // empty obs row clears it to trigger the remark warning.
        QVERIFY(j.c("edObs")->text().startsWith(QStringLiteral("Aberto às ")));
        j.digitar("edObs", obs);
        j.digitar("edSaldoInicial", saldo);
        QTest::keyClick(j.c("edSaldoInicial"), Qt::Key_Return);
        // Only the first paragraph of each caught message is compared, so extra detail after the
        // first break does not affect the test; an empty expected message means no box at all.
        QCOMPARE(primeirosParagrafos(mensagens.texts()), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
        // Requires a fresh open period whose final balance equals its initial balance and whose
        // opener is the logged employee, so a row stored with the wrong state, opener or balances
        // is not counted.
        QCOMPARE(exato(QStringLiteral("SELECT CAI_SALDOFINAL FROM CAIXA_CONTROLE WHERE CAI_STATUS = 0 AND CAI_OBS = :o "
                                      "AND CAI_SALDOINICIAL = CAI_SALDOFINAL AND CAI_FUNCIONARIOABRIU = :f"),
                       {{"o", obs}, {"f", logado}}),
                 gravado);
        // A refused opening has nothing more to check; the rest holds only for a recorded period.
        if (!mensagem.isEmpty())
            return;
        QCOMPARE(j.estado(), QStringLiteral("Caixa Aberto"));
        QVERIFY(j.c<QTableView>("ExibeDados")->isVisible());
        QVERIFY(j.c("edSaldoInicial")->isReadOnly());
        QVERIFY(j.c<QPushButton>("btnAlterarSaldosIniciais")->isVisible());
        QVERIFY(Globais::CaixaAberto);
        // Compares the first two lines of the last notification; the stored amount's dot is
        // replaced by a comma, so "250.35" is expected as "SALDO INICIAL: R$ 250,35".
        QCOMPARE(ultimaNotificacao().mid(0, 2),
                 (QStringList{QStringLiteral("CAIXA ABERTO COM SUCESSO"),
                              QStringLiteral("SALDO INICIAL: R$ ") + QString(gravado).replace(QLatin1Char('.'), QLatin1Char(','))}));
    }

    // Another workstation opened a period after this window showed the closed state.
    void segundaAberturaRecusada()
    {
        // Runs with the default login from init; the window reads the closed state first and the
        // other station's period is written only afterwards.
        MessageCatcher mensagens;
        Janela j;
        PeriodoCaixaTeste outro;
        outro.saldoInicial = QStringLiteral("10.00");
        outro.fechou = 0;
        outro.obs = QStringLiteral("GRAVADO");
        // Writes an open period (fechou 0) straight to the database, standing in for the other
        // workstation.
        outro.gravar(banco());
        j.digitar("edSaldoInicial", QStringLiteral("50"));
        // The button press, not Return, starts the opening here; the recorded period must still be
        // rejected because another one is open.
        j.c<QPushButton>("btnAbrirCaixa")->click();
        QCOMPARE(mensagens.texts(), QStringList{PeriodosCaixa::mensagemCaixaJaAberto()});
        // Still one period: the refused opening wrote nothing.
        QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM CAIXA_CONTROLE")), 1);
        // After the refusal the window reloads and shows the other station's period as open, and
        // the global flag follows.
        QCOMPARE(j.estado(), QStringLiteral("Caixa Aberto"));
        QVERIFY(Globais::CaixaAberto);
    }

    // Two workstations pressing "Abrir o Caixa" at the same moment: one period opens.
    void duasEstacoesAbremAoMesmoTempo_data()
    {
        // Rows run only on Firebird engines; each engine gets one row with an earlier closed
        // period and one where the table starts empty.
        QTest::addColumn<TestDatabase::Engine>("engine");
        QTest::addColumn<bool>("primeiroCaixa");
        for (TestDatabase::Engine e : TestDatabase::firebirdEngines()) {
            QTest::newRow(qPrintable(TestDatabase::engineName(e))) << e << false;
            QTest::newRow(qPrintable(TestDatabase::engineName(e) + QStringLiteral("/primeiro caixa"))) << e << true;
        }
    }
    void duasEstacoesAbremAoMesmoTempo()
    {
        // Skips rows that need a database server not available to this run.
        VELORA_SKIP_SERVER_ROWS();
        QFETCH(TestDatabase::Engine, engine);
        QFETCH(bool, primeiroCaixa);
        // The database lives in a temporary folder that is removed when the test returns.
        QTemporaryDir pasta;
        const QString nome = QStringLiteral("caixaConcorrente");
        {
            QSqlDatabase db;
            // The database is created with its own minimal CAIXA_CONTROLE table inside an inner
            // scope, so this handle is gone before other connections clone it.
            VERIFICAR_OK(TestDatabase::createFirebird(&db, nome, engine, pasta.path()));
            SqlRunner::execute(db, QStringLiteral("CREATE TABLE CAIXA_CONTROLE (CAI_CODIGO INTEGER GENERATED BY DEFAULT AS "
                                                  "IDENTITY PRIMARY KEY, CAI_DATAABERTURA TIMESTAMP NOT NULL, CAI_DATAFECHAMENTO "
                                                  "TIMESTAMP, CAI_SALDOINICIAL DECIMAL(15,2) NOT NULL, CAI_SALDOFINAL DECIMAL(15,2) "
                                                  "NOT NULL, CAI_FUNCIONARIOABRIU INTEGER NOT NULL, CAI_FUNCIONARIOFECHOU INTEGER, "
                                                  "CAI_OBS VARCHAR(255), CAI_STATUS INTEGER)"));
        }
        // Installs whatever funcaoUnicoCaixaAberto sets up on the named database to allow only one
        // open period; the test fails if it reports failure.
        QVERIFY(funcaoUnicoCaixaAberto(nome));
        // Five rounds make a race that happens to serialize less likely to pass by luck.
        for (int rodada = 0; rodada < 5; ++rodada) {
            // Each round resets the table: emptied for the first-period case, or every period
            // closed otherwise.
            executaQueryEm(nome, primeiroCaixa ? QStringLiteral("DELETE FROM CAIXA_CONTROLE")
                                               : QStringLiteral("UPDATE CAIXA_CONTROLE SET CAI_STATUS = 1"));
            // Only the first round of the non-empty case needs the closed period planted; later
            // rounds keep the rows the earlier rounds left, now closed.
            if (rodada == 0 && !primeiroCaixa)
                executaQueryEm(nome, QStringLiteral("INSERT INTO CAIXA_CONTROLE (CAI_DATAABERTURA, CAI_SALDOINICIAL, "
                                                    "CAI_SALDOFINAL, CAI_FUNCIONARIOABRIU, CAI_STATUS) VALUES "
                                                    "(CURRENT_TIMESTAMP, 0, 0, 1, 1)"));
            // The semaphore is the start gun: both threads open their connections, then block on
            // acquire until the main thread releases two permits at once.
            QSemaphore largada;
            QStringList resultados;
            QMutex mutex;
            QList<QThread*> estacoes;
            // e is captured by value so each thread builds its own connection name, nome0 or
            // nome1; everything else is shared by reference and guarded by the mutex where
            // written.
            for (int e = 0; e < 2; ++e)
                estacoes << QThread::create([&, e] {
                    const QString conexao = nome + QString::number(e);
                    {
                        // Connections cannot be shared across threads, so each thread clones the
                        // named connection under its own name.
                        QSqlDatabase db = QSqlDatabase::cloneDatabase(nome, conexao);
                        QString resultado;
                        try {
                            // Opening happens before the start gun so connection time does not
                            // decide which station wins.
                            Connections::open(db);
                            largada.acquire();
                            // Opens R$ 1,00 by employee 1 on this thread's connection; a refusal
                            // comes back as a DatabaseError whose message is stored instead of
                            // "aberto".
                            PeriodosCaixa::abrir(Dinheiro::deCentavos(100), QStringLiteral("ESTAÇÃO"), 1, QDateTime::currentDateTime(), conexao);
                            resultado = QStringLiteral("aberto");
                        } catch (const DatabaseError& erro) {
                            resultado = erro.message();
                        }
                        // The list is shared by both threads, so each append is done under the
                        // lock.
                        QMutexLocker trava(&mutex);
                        resultados << resultado;
                    }
                    // Removed outside the inner block, after db and its copies are destroyed;
                    // removing a connection still in use by a live handle is not allowed.
                    QSqlDatabase::removeDatabase(conexao);
                });
            for (QThread* t : estacoes)
                t->start();
            // Two permits release both waiting threads at the same time.
            largada.release(2);
            for (QThread* t : estacoes) {
                // Waits up to 60 seconds per thread; a thread is deleted only after it has
                // finished.
                QVERIFY(t->wait(60000));
                delete t;
            }
            // Exactly one station opens and the other gets the already-open message; the order is
            // not fixed, so both lists are sorted before comparing.
            QStringList esperados{QStringLiteral("aberto"), PeriodosCaixa::mensagemCaixaJaAberto()};
            resultados.sort();
            esperados.sort();
            QCOMPARE(resultados, esperados);
            // The database agrees: one open period after every round.
            QCOMPARE(valorQueryEm(nome, QStringLiteral("SELECT COUNT(*) FROM CAIXA_CONTROLE WHERE CAI_STATUS = 0")),
                     QStringLiteral("1"));
        }
        // Drops the test database by name before the temporary folder goes away.
        TestDatabase::drop(nome);
    }

    // comFechado plants a closed period worth R$ 150,00 in cash; aberto adds an open one at R$
    // 250,00, which changes what the link does.
    void saldoDoCaixaAnteriorPropostoOuAvisado_data()
    {
        QTest::addColumn<bool>("comFechado");
        QTest::addColumn<bool>("aberto");
        QTest::addColumn<QString>("saldoInicial");
        QTest::addColumn<QStringList>("mensagens");
        QTest::newRow("sem caixa fechado") << false << false << "" << QStringList();
        // With only a closed period the window proposes its final cash balance as the new opening
        // balance: 100,00 + 50,00 in cash = 150,00; the 30,00 in PIX is not cash and stays out.
        QTest::newRow("fechado: proposta") << true << false << "150,00" << QStringList();
        // With a period already open the box shows that period's own 250,00 and the link reports
        // the previous cash balance in a message instead.
        QTest::newRow("aberto: mensagem") << true << true << "250,00"
                                          << QStringList{QStringLiteral("Saldo Final em Dinheiro do Caixa Anterior: R$ 150,00")};
    }
    // Clicks the balance link and checks both the message and the balance box for each combination
    // of closed and open periods.
    void saldoDoCaixaAnteriorPropostoOuAvisado()
    {
        QFETCH(bool, comFechado);
        QFETCH(bool, aberto);
        QFETCH(QString, saldoInicial);
        QFETCH(QStringList, mensagens);
        if (comFechado) {
            // The entries below use the default payment form for 5000 centavos and PIX for 3000,
            // so only 50,00 reaches the cash total.
            const int antigo = abrirPeriodo(QStringLiteral("100,00"));
            lancar(antigo, 5000);
            lancar(antigo, 3000, 0, QStringLiteral("PIX"));
            QVERIFY(PeriodosCaixa::fechar(antigo, 1));
        }
        if (aberto)
            abrirPeriodo(QStringLiteral("250,00"));
        MessageCatcher catcher;
        Janela j;
        // Emits the label's link signal directly, which is what clicking its link would do.
        j.c<QLabel>("Label5")->linkActivated(QStringLiteral("#"));
        QCOMPARE(catcher.texts(), mensagens);
        // Empty in the first row: with no earlier period there is nothing to propose.
        QCOMPARE(j.c("edSaldoInicial")->text(), saldoInicial);
    }

    // --- closing --------------------------------------------------------------------------

    void fechamentoSoComConfirmacao_data()
    {
        // confirma is the answer MessageCatcher gives to the confirmation box.
        QTest::addColumn<bool>("confirma");
        QTest::newRow("sim") << true;
        QTest::newRow("não") << false;
    }
    void fechamentoSoComConfirmacao()
    {
        QFETCH(bool, confirma);
        // The period under test; the window shows it as the current one.
        const int periodo = abrirPeriodo(QStringLiteral("100,00"));
        // An older period another workstation left open.
        const int esquecido = 0;
        // Code 0 is set by hand so this open period sorts before the one abrirPeriodo made;
        // closing the current period must leave it as it was.
        executar(QStringLiteral("INSERT INTO CAIXA_CONTROLE (CAI_CODIGO, CAI_DATAABERTURA, CAI_SALDOINICIAL, CAI_SALDOFINAL, "
                                "CAI_FUNCIONARIOABRIU, CAI_STATUS) VALUES (0, CURRENT_TIMESTAMP, 5, 5, 1, 0)"));
        // With lancar's third argument taken off, the summary follows: 100,00 opening + 50,00 cash
        // = 150,00 final cash; PIX 30,00 in minus 5,00 leaves 25,00; total 150,00 + 25,00 =
        // 175,00.
        lancar(periodo, 5000);
        lancar(periodo, 3000, 500, QStringLiteral("PIX"));
        // A receivable of 200,00 dated today, which the summary shows as "TOTAL À RECEBER".
        executar(QStringLiteral("INSERT INTO RECEBER (REC_CONTA, REC_DT_EMISSAO, REC_HR_EMISSAO, REC_VR_TOTAL) "
                                "VALUES ('VENDA', CURRENT_DATE, CURRENT_TIME, 200)"));
        const QString resumo = QStringLiteral("SALDO INICIAL = R$ 100,00\r\r(+) DINHEIRO = R$ 50,00\r(+) PIX = R$ 25,00\r"
                                              "\rSALDO FINAL DINHEIRO: R$ 150,00\r\rSALDO FINAL TOTAL: R$ 175,00"
                                              "\r\rTOTAL À RECEBER: R$ 200,00");
        QString recibo;
        // Catches the thermal print dialog when it opens, keeps its origin id and plain text
        // joined by '|', and rejects it so nothing blocks the test.
        quandoAbrir("TformImpressaoTermica", [&recibo](QDialog* janela) {
            auto* impressao = static_cast<TformImpressaoTermica*>(janela);
            recibo = impressao->OrigemID + QLatin1Char('|') + impressao->textoSimplesDireto;
            janela->reject();
        });
        // Every message box is answered with Yes or No depending on the row.
        MessageCatcher mensagens(confirma ? QMessageBox::Yes : QMessageBox::No);
        Janela j;
        QCOMPARE(j.estado(), QStringLiteral("Caixa Aberto"));
        // Two rows: the two entries booked above in this period.
        QCOMPARE(j.c<QTableView>("ExibeDados")->model()->rowCount(), 2);
        ParaVer::guardar(j.janela.get(), QStringLiteral("caixa_controle"));
        // F4 is the closing shortcut; it shows the confirmation with the summary before changing
        // anything.
        j.tecla(Qt::Key_F4);
        QCOMPARE(mensagens.texts(), QStringList{QStringLiteral("*** CONFIRMAÇÃO DE FECHAMENTO DE CAIXA ***\r\r") + resumo});
        // No is the default button, so pressing Enter on the confirmation does not close the
        // period.
        QCOMPARE(mensagens.messages.first().defaultButton, QMessageBox::No);
        // On No both open periods remain open, the planted one and the current one.
        if (!confirma) {
            QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM CAIXA_CONTROLE WHERE CAI_STATUS = 0")), 2);
            QCOMPARE(j.estado(), QStringLiteral("Caixa Aberto"));
            return;
        }
        // The closed period must carry its closer and a closing time, not just the status change.
        QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM CAIXA_CONTROLE WHERE CAI_STATUS = 1 AND CAI_CODIGO = :p "
                                       "AND CAI_FUNCIONARIOFECHOU = 1 AND CAI_DATAFECHAMENTO IS NOT NULL"),
                        {{"p", periodo}}),
                 1);
        QCOMPARE(contar(QStringLiteral("SELECT CAI_STATUS FROM CAIXA_CONTROLE WHERE CAI_CODIGO = :p"), {{"p", esquecido}}), 1);
        // The global flag drops so other modules see the cash as closed.
        QVERIFY(!Globais::CaixaAberto);
        QCOMPARE(j.estado(), QStringLiteral("Caixa Fechado"));
        QCOMPARE(ultimaNotificacao().mid(0, 2),
                 (QStringList{QStringLiteral("CAIXA FECHADO COM SUCESSO"), QStringLiteral("SALDO FINAL: R$ 175,00")}));
        // The receipt starts with the closing header and the same summary as the confirmation,
        // tagged with origin id "caixafechamento".
        QVERIFY2(recibo.startsWith(QStringLiteral("caixafechamento|*** FECHAMENTO DE CAIXA ***\r\r") + resumo + "\r\r"),
                 qPrintable(recibo));
        // The receipt ends with the program name, version and web address on its last two lines.
        QVERIFY(recibo.endsWith(Globais::NomePrograma + QLatin1Char(' ') + funcaoVersaoExe() + QStringLiteral("\r")
                                + Programa::enderecoWeb()));
    }

    // F2 is the new entry and F4 the closing: outside the open state neither does anything.
    void teclasForaDoEstadoAberto_data()
    {
        // historico 0 opens the window on the current, closed state; 1 opens it on the closed
        // period as history.
        QTest::addColumn<int>("historico");
        QTest::addColumn<QStringList>("depoisDeF2");
        QTest::newRow("fechado") << 0 << QStringList{LancamentosCaixa::mensagemCaixaFechado()};
        QTest::newRow("histórico") << 1 << QStringList{LancamentosCaixa::mensagemCaixaFechado()};
    }
    // Closes the only period, then checks that F4 and F2 change nothing in either the closed or
    // the history state.
    void teclasForaDoEstadoAberto()
    {
        QFETCH(int, historico);
        QFETCH(QStringList, depoisDeF2);
        const int antigo = abrirPeriodo();
        // The only period is closed before the window opens, so there is no open period in either
        // row.
        QVERIFY(PeriodosCaixa::fechar(antigo, 1));
        // Refreshes the global cash state from the database after the direct close.
        VerificarCaixaControle();
        MessageCatcher mensagens;
        // The closed period's code is passed even in the "fechado" row, where historico 0 makes
        // the window ignore it.
        Janela j(historico, antigo);
        QCOMPARE(j.estado(), historico ? QStringLiteral("Histórico") : QStringLiteral("Caixa Fechado"));
        // F4 outside the open state shows nothing at all.
        j.tecla(Qt::Key_F4);
        QVERIFY(mensagens.texts().isEmpty());
        // F2 outside the open state is refused with the closed-cash message instead of opening the
        // editor.
        j.tecla(Qt::Key_F2);
        QCOMPARE(mensagens.texts(), depoisDeF2);
        // Still one closed period and no entries: neither key wrote anything.
        QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM CAIXA_CONTROLE WHERE CAI_STATUS = 1")), 1);
        QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM CAIXA")), 0);
    }

    // Adding through the editor and correcting with the password.
    void adicionarEEditar()
    {
        // Opening balance 250,00; the 100 typed in the editor later brings the final balance to
        // 350,00.
        const int periodo = abrirPeriodo(QStringLiteral("250,00"));
        MessageCatcher mensagens;
        Janela j;
        // Runs when the entry editor opens; e_adicionar true means it was opened to add, not to
        // edit.
        quandoAbrir("TformModuloCaixaEditar", [](QDialog* editor) {
            QVERIFY(editor->property("e_adicionar").toBool());
            auto* entrada = editor->findChild<QLineEdit*>(QStringLiteral("ed_entrada"));
            // Focus and selection come first so the typed "100" replaces the box's initial text
            // instead of being appended.
            entrada->setFocus(Qt::TabFocusReason);
            entrada->selectAll();
            QTest::keyClicks(entrada, QStringLiteral("100"));
            // Both combo boxes are editable; text goes to their line edits so the same completion
            // a user sees applies.
            for (const auto& [nome, texto] : {std::pair{"ed_conta", "VENDA"}, std::pair{"ed_pagamento", "PIX"}}) {
                auto* combo = editor->findChild<QComboBox*>(QLatin1String(nome));
                combo->setFocus();
                QTest::keyClicks(combo->lineEdit(), QLatin1String(texto));
            }
            QTest::keyClicks(editor->findChild<QLineEdit*>(QStringLiteral("ed_documento")), QStringLiteral("1"));
            QTest::keyClicks(editor->findChild<QPlainTextEdit*>(QStringLiteral("ed_obs")), QStringLiteral("X"));
            editor->findChild<QPushButton*>(QStringLiteral("bntConfirmar"))->click();
            // A rejected confirmation leaves the editor open, and it is closed here so the test
            // does not hang on a modal dialog.
            if (editor->isVisible())
                editor->reject();
        });
        // F2 opens the editor on the open period; the handler above runs inside that call.
        j.tecla(Qt::Key_F2);
        QVERIFY2(mensagens.texts().isEmpty(), qPrintable(mensagens.texts().join(QLatin1Char('|'))));
        // One entry booked, shown in the table, and the running balance becomes 250,00 + 100,00 =
        // 350,00.
        QCOMPARE(j.c<QTableView>("ExibeDados")->model()->rowCount(), 1);
        QCOMPARE(j.c("edCaixaFinal")->text(), QStringLiteral("350,00"));
        QCOMPARE(saldo(periodo), QStringLiteral("350.00"));

        // A wrong password stops; the right one opens the entry for correction.
        bool editorAberto = false;
        // Queues the wrong password for the next password prompt.
        confirmarSenha(QStringLiteral("errada"));
        quandoAbrir("TformModuloCaixaEditar", [&editorAberto](QDialog* editor) {
            editorAberto = true;
            editor->reject();
        });
        // With the wrong password the editor must not open at all.
        j.c<QPushButton>("bntEditar")->click();
        QVERIFY(!editorAberto);
        // The refused password box is gone before the next one is answered.
        QTRY_VERIFY(!QApplication::activeModalWidget() || !QApplication::activeModalWidget()->inherits("TformModuloPedirSenha"));
        // Queues the right password; the next click must reach the editor.
        confirmarSenha();
        j.c<QPushButton>("bntEditar")->click();
        QVERIFY(editorAberto);
        // Rejecting the editor leaves the entries dataset browsing, not editing, and the balance
        // is unchanged at 350.00.
        QCOMPARE(j.janela->lancamentos()->state(), Dataset::State::Browse);
        QCOMPARE(saldo(periodo), QStringLiteral("350.00"));
    }

    // Entries made one after another with the mouse: each confirmation books one row and moves
    // the balance once; a refused entry left with "Cancelar", Esc or the close button books nothing.
    void lancamentosSeguidos_data()
    {
        // Each character is one click on "bntNovaEntrada"; step i enters (i + 1) × 1000 centavos,
        // so R$ 10,00, 20,00, 30,00 and so on.
        QTest::addColumn<QString>("roteiro");  // c confirms, x is refused then cancelled, e Esc, f closes
        QTest::newRow("cinco confirmados") << "ccccc";
        QTest::newRow("recusado e cancelado entre eles") << "cxcxc";
        QTest::newRow("Esc e fechar entre eles") << "cecfc";
    }
    // Clicks "Nova Entrada" once per script step and, after each, checks the entry count and the
    // running balance against what only the confirmed steps add.
    void lancamentosSeguidos()
    {
        QFETCH(QString, roteiro);
        const int periodo = abrirPeriodo(QStringLiteral("250,00"));
        MessageCatcher mensagens;
        Janela j;
        // Starts at the opening balance in centavos; only 'c' steps add to it.
        qint64 esperado = 25000;
        int confirmados = 0;
        for (int i = 0; i < roteiro.size(); ++i) {
            const QChar passo = roteiro.at(i);
            // Values grow with i so each confirmed entry is told apart; "ccccc" ends at 25000 +
            // 1000 + 2000 + 3000 + 4000 + 5000 = 40000, "cxcxc" at 25000 + 1000 + 3000 + 5000 =
            // 34000.
            const qint64 valor = (i + 1) * 1000;
            // passo and valor are copied into the handler, since it runs later, when the editor
            // opens.
            quandoAbrir("TformModuloCaixaEditar", [passo, valor](QDialog* editor) {
                digitar(*editor, "ed_conta", QStringLiteral("VENDA"));
                digitar(*editor, "ed_documento", QStringLiteral("1"));
                digitar(*editor, "ed_pagamento", QStringLiteral("PIX"));
                digitar(*editor, "ed_obs", QStringLiteral("X"));
                // An 'x' step enters 0, which the editor refuses on confirmation; the refusal is
                // one caught message.
                digitar(*editor, "ed_entrada", passo == QLatin1Char('x') ? QStringLiteral("0") : Dinheiro::deCentavos(valor).textoEdicao());
                auto* confirmar = editor->findChild<QPushButton*>(QStringLiteral("bntConfirmar"));
                // Refused steps also press Confirmar, so the refusal is seen before cancelling.
                if (passo == QLatin1Char('c') || passo == QLatin1Char('x'))
                    QTest::mouseClick(confirmar, Qt::LeftButton);
                if (passo == QLatin1Char('x'))
                    QTest::mouseClick(editor->findChild<QPushButton*>(QStringLiteral("bntCancelar")), Qt::LeftButton);
                else if (passo == QLatin1Char('e')) {
                    // Under load the offscreen window may not be active yet, so the application has
                    // no focus widget; the editor's own focus box is where the key would land.
                    QWidget* alvo = editor->focusWidget() ? editor->focusWidget() : editor;
                    QTest::keyClick(alvo, Qt::Key_Escape);
                }
                else if (passo == QLatin1Char('f'))
                    editor->close();
            });
            // A mouse click on the toolbar button, not F2, opens the editor for each step.
            QTest::mouseClick(j.c<QPushButton>("bntNovaEntrada"), Qt::LeftButton);
            if (passo == QLatin1Char('c')) {
                esperado += valor;
                ++confirmados;
            }
            // Checked after every step, so a step that books twice or moves the balance twice is
            // caught where it happens.
            QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM CAIXA WHERE CAIXA_IDCONTROLE = :p"), {{"p", periodo}}),
                     confirmados);
            QCOMPARE(saldo(periodo), Dinheiro::deCentavos(esperado).toString());
        }
        // Entries alone add up to the final balance minus the opening: for "ccccc" that is 40000 -
        // 25000 = 15000 centavos.
        QCOMPARE(exato(QStringLiteral("SELECT SUM(CAIXA_ENTRADA) FROM CAIXA WHERE CAIXA_IDCONTROLE = :p"), {{"p", periodo}}),
                 Dinheiro::deCentavos(esperado - 25000).toString());
        QCOMPARE(j.c<QTableView>("ExibeDados")->model()->rowCount(), confirmados);
        QCOMPARE(j.janela->lancamentos()->state(), Dataset::State::Browse);
        // Only refused steps produce a message; Esc and the close button are silent.
        const int recusas = int(roteiro.count(QLatin1Char('x')));
        QCOMPARE(mensagens.texts().size(), recusas);
    }

    // --- corrections of the period row ----------------------------------------------------

    void correcoesDoPeriodo_data()
    {
        // Employee 1 is the master; employee 2 is refused for both the date and the final balance.
        QTest::addColumn<int>("logado");
        QTest::addColumn<QStringList>("mensagens");
        QTest::addColumn<QString>("saldoFinal");
        QTest::addColumn<bool>("dataEditavel");
        // The master gets the warning, answers Yes, and stores 999.99 typed as "999,99".
        QTest::newRow("master") << 1 << QStringList{QStringLiteral("*** AVISO IMPORTANTE ***\r\rVocê está prestes à editar manualmente o "
                                                                   "saldo final do caixa. Isso só é recomendado em caso de ajustes "
                                                                   "em centavos ou correção de problemas!\r\rTem certeza que "
                                                                   "deseja fazer isso?")}
                                << "999.99" << true;
        // Anyone else gets the refusal naming employee #01 and the balance stays 250.00.
        QTest::newRow("outro funcionário")
            << 2
            << QStringList{QStringLiteral("Você não tem permissão para fazer esta operação.\r\rSomente o funcionário master. "
                                          "Código #01 pode fazer esta operação!")}
            << "250.00" << false;
    }
    // Tries the date and final-balance corrections as the row's employee, then corrects the
    // remark, checking what reaches the database each time.
    void correcoesDoPeriodo()
    {
        QFETCH(int, logado);
        QFETCH(QStringList, mensagens);
        QFETCH(QString, saldoFinal);
        QFETCH(bool, dataEditavel);
        // Logs in the row's employee before the period and window exist.
        limpar(logado);
        const int periodo = abrirPeriodo(QStringLiteral("250,00"));
        // Every box is answered Yes, so the master's warning goes on to editing.
        MessageCatcher catcher(QMessageBox::Yes);
        Janela j;
        // Double click asks to edit the period's date box; only the master's double click makes it
        // writable.
        QTest::mouseDClick(j.c("DBEdit2"), Qt::LeftButton);
        QCOMPARE(!j.c("DBEdit2")->isReadOnly(), dataEditavel);
        // Cancels the edit the double click may have started, so the date change is never posted
        // by the steps below.
        j.janela->periodo()->cancel();
        // Emits the context menu signal at a fixed point; the first action of "PopSaldoFinal" asks
        // to edit the final balance.
        j.c("edCaixaFinal")->customContextMenuRequested(QPoint(1, 1));
        j.janela->findChild<QMenu*>(QStringLiteral("PopSaldoFinal"))->actions().first()->trigger();
        QCOMPARE(catcher.texts(), mensagens);
        // Only the master's path types the new balance; leaving the box saves it and makes it
        // read-only again.
        if (dataEditavel) {
            j.digitar("edCaixaFinal", QStringLiteral("999,99"));
            j.c("edObs")->setFocus(Qt::TabFocusReason);
            QVERIFY(j.c("edCaixaFinal")->isReadOnly());
        }
        QCOMPARE(saldo(periodo), saldoFinal);

        // Any employee corrects the remark: a double click, then leaving the box saves it.
        QTest::mouseDClick(j.c("edObs"), Qt::LeftButton);
        // Unlike the date and final balance, the remark opens for any employee.
        QVERIFY(!j.c("edObs")->isReadOnly());
        j.digitar("edObs", QStringLiteral("CORRIGIDA"));
        // Moving focus out of the remark is what saves it, so the query right after sees
        // "CORRIGIDA".
        j.c("edCaixaFinal")->setFocus(Qt::TabFocusReason);
        QCOMPARE(exato(QStringLiteral("SELECT CAI_OBS FROM CAIXA_CONTROLE")), QStringLiteral("CORRIGIDA"));
        // Saving the remark does not touch the final balance.
        QCOMPARE(saldo(periodo), saldoFinal);
    }

    // --- reports of the period ------------------------------------------------------------

    void relatoriosAgrupados()
    {
        // Three entries: 10,00 PIX to VENDA, 20,00 PIX to SERVICO, 40,00 in cash to VENDA.
        const int periodo = abrirPeriodo();
        lancar(periodo, 1000, 0, QStringLiteral("PIX"), QStringLiteral("VENDA"));
        lancar(periodo, 2000, 0, QStringLiteral("PIX"), QStringLiteral("SERVICO"));
        lancar(periodo, 4000, 0, QStringLiteral("DINHEIRO"), QStringLiteral("VENDA"));
        QStringList vistos;
        // Replaces the report viewer: instead of showing a report, it records the template file
        // name and every row of its "Caixa" dataset as account/form=amount.
        Relatorio::setVisualizador([&vistos](Relatorio& r) {
            Dataset* caixa = r.dataset(QStringLiteral("Caixa"));
            QStringList linhas;
            // Walks the dataset by record number; the sort below makes the line independent of the
            // report's own ordering.
            for (int i = 0; i < caixa->recordCount(); ++i) {
                caixa->setRecNo(i);
                linhas << caixa->text(QStringLiteral("CAIXA_CONTA")) + QLatin1Char('/') + caixa->text(QStringLiteral("CAIXA_FPAGAMENTO"))
                              + QLatin1Char('=') + QString::number(caixa->value(QStringLiteral("CAIXA_ENTRADA")).toDouble());
            }
            linhas.sort();
            // One string per report, e.g. "CaixaLista.fr3:SERVICO/PIX=20 VENDA/DINHEIRO=40
            // VENDA/PIX=10"; amounts are shown in reais since CAIXA_ENTRADA is read as a double.
            vistos << QFileInfo(r.arquivo()).fileName() + QLatin1Char(':') + linhas.join(QLatin1Char(' '));
        });
        MessageCatcher mensagens;
        Janela j;
        // Keeps the window's entries query so it can be checked after the reports run.
        const QString sql = j.janela->lancamentos()->sql();
        QMenu* menu = j.janela->findChild<QMenu*>(QStringLiteral("PopRelatorios"));
        // Triggers every report item except "Débito vs Crédito...", which is left out of this
        // check.
        for (QAction* item : menu->actions())
            if (item->text() != QStringLiteral("Débito vs Crédito..."))
                item->trigger();
        // Restores the default viewer so later tests show reports normally.
        Relatorio::setVisualizador({});
        QVERIFY2(mensagens.texts().isEmpty(), qPrintable(mensagens.texts().join(QLatin1Char('|'))));
        // Each row is one account and one payment form, with what came in by that form to that
        // account (never the sum of the group beside another row's account or form).
        QCOMPARE(vistos, (QStringList{QStringLiteral("CaixaForma.fr3:SERVICO/PIX=20 VENDA/DINHEIRO=40 VENDA/PIX=10"),
                                      QStringLiteral("CaixaConta.fr3:SERVICO/PIX=20 VENDA/DINHEIRO=40 VENDA/PIX=10"),
                                      QStringLiteral("CaixaLista.fr3:SERVICO/PIX=20 VENDA/DINHEIRO=40 VENDA/PIX=10")}));
        // Running the reports must not change the window's own entries query or its rows.
        QCOMPARE(j.janela->lancamentos()->sql(), sql);
        QCOMPARE(j.janela->lancamentos()->recordCount(), 3);
    }

    // --- carry-over window ----------------------------------------------------------------

    // Proposals come from the highest period below the open one, also across a deleted one.
    void saldosIniciais()
    {
        // The earlier period holds four forms: PIX 30,00, credit card 20,50, cash 99,00 and BOLETO
        // 7,00.
        const int antigo = abrirPeriodo(QStringLiteral("0"));
        lancar(antigo, 3000, 0, QStringLiteral("PIX"));
        lancar(antigo, 2050, 0, QStringLiteral("CARTÃO DE CRÉDITO"));
        lancar(antigo, 9900, 0, QStringLiteral("DINHEIRO"));
        lancar(antigo, 700, 0, QStringLiteral("BOLETO"));
        QVERIFY(PeriodosCaixa::fechar(antigo, 1));
        // A second period is opened, closed and deleted, so the open period's nearest lower code
        // no longer exists and proposals must come from the one below it.
        const int apagado = abrirPeriodo(QStringLiteral("0"));
        QVERIFY(PeriodosCaixa::fechar(apagado, 1));
        executar(QStringLiteral("DELETE FROM CAIXA_CONTROLE WHERE CAI_CODIGO = :p"), {{"p", apagado}});
        const int periodo = abrirPeriodo(QStringLiteral("250,00"));
        // BOLETO is switched off in the window's settings, so it is not offered as a box.
        GravarConfigINI(QStringLiteral("CaixaControleSaldosIniciais"), QStringLiteral("BOLETO"), QStringLiteral("false"),
                        QStringLiteral("config.ini"));
        // An empty account setting; the stored row below uses "SALDO INICIAL DE ABERTURA" as its
        // account.
        GravarConfigINI(QStringLiteral("CaixaControleSaldosIniciais"), QStringLiteral("ContaLancamento"), QString(),
                        QStringLiteral("config.ini"));

        MessageCatcher mensagens;
        // The carry-over window reads the previous period when shown and creates one box pair per
        // offered form.
        TformModuloCaixaControleSaldosIniciais janela;
        janela.show();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        ParaVer::guardar(&janela, QStringLiteral("caixa_saldos_iniciais"));
        // Two pairs: credit card 20,50 and PIX 30,00; BOLETO is unchecked and cash has no box.
        QCOMPARE(janela.qtdcriados, 2);
        QCOMPARE(controle<QLineEdit>(janela, "contaedit1")->text(), QStringLiteral("CARTÃO DE CRÉDITO"));
        QCOMPARE(controle<QLineEdit>(janela, "valorconta1")->text(), QStringLiteral("20,50"));
        QCOMPARE(controle<QLineEdit>(janela, "contaedit2")->text(), QStringLiteral("PIX"));
        QCOMPARE(controle<QLineEdit>(janela, "valorconta2")->text(), QStringLiteral("30,00"));
        QStringList menu;
        for (QAction* item : controle<QMenuBar>(janela, "MainMenu")->actions().first()->menu()->actions())
            menu << item->text() + (item->isChecked() ? QStringLiteral("+") : QStringLiteral("-"));
        // The menu lists each form with '+' when checked and '-' when not, matching the setting
        // written above.
        QCOMPARE(menu, (QStringList{"BOLETO-", "CARTÃO DE CRÉDITO+", "PIX+"}));

        // Backspace still works after two decimals; a third decimal does not go in.
        QLineEdit* pix = controle<QLineEdit>(janela, "valorconta2");
        // Cursor at the end of "30,00" so the next key would be a third decimal.
        pix->setFocus();
        pix->end(false);
        // The '7' is refused, so the text stays "30,00".
        QTest::keyClicks(pix, QStringLiteral("7"));
        QCOMPARE(pix->text(), QStringLiteral("30,00"));
        // Backspace removes the last 0 and the '5' then fits as the second decimal, giving
        // "30,05".
        QTest::keyClick(pix, Qt::Key_Backspace);
        QTest::keyClicks(pix, QStringLiteral("5"));
        QCOMPARE(pix->text(), QStringLiteral("30,05"));
        // An empty box carries nothing, so only PIX is stored.
        controle<QLineEdit>(janela, "valorconta1")->clear();
        controle<QPushButton>(janela, "btnConfirmar")->click();
        QVERIFY(mensagens.texts().isEmpty());
        QVERIFY(!janela.isVisible());
        // One row for PIX with -30.05 as its exit, 0.00 as its running value, the opening account
        // and "*" as document.
        QCOMPARE(exato(QStringLiteral("SELECT CAIXA_FPAGAMENTO || '|' || CAIXA_SAIDA || '|' || CAIXA_VATUAL || '|' || CAIXA_CONTA "
                                      "|| '|' || CAIXA_DOCUMENTO FROM CAIXA WHERE CAIXA_IDCONTROLE = :p"),
                       {{"p", periodo}}),
                 QStringLiteral("PIX|-30.05|0.00|SALDO INICIAL DE ABERTURA|*"));
        QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM CAIXA WHERE CAIXA_IDCONTROLE = :p"), {{"p", periodo}}), 1);
        // The carry-over does not move the period's balance, yet the PIX total for the period
        // reads 3005 centavos.
        QCOMPARE(saldo(periodo), QStringLiteral("250.00"));
        QCOMPARE(PeriodosCaixa::saldoPorFormaPagamento(periodo, QStringLiteral("PIX")).centavos(), 3005);
    }

    // Confirming the opening balances again replaces the period's adjustment: each form carried
    // once, with the newest amount, and the running balance untouched.
    void saldosIniciaisConfirmadosDeNovo()
    {
        // Earlier period: PIX 30,00 and BOLETO 20,50, both offered by the settings written below.
        const int antigo = abrirPeriodo(QStringLiteral("0"));
        lancar(antigo, 3000, 0, QStringLiteral("PIX"));
        lancar(antigo, 2050, 0, QStringLiteral("BOLETO"));
        QVERIFY(PeriodosCaixa::fechar(antigo, 1));
        // The open period gets a PIX entry of 10,00, which is its only non-adjustment row and
        // moves its balance to 260,00.
        const int periodo = abrirPeriodo(QStringLiteral("250,00"));
        lancar(periodo, 1000, 0, QStringLiteral("PIX"));
        for (const char* forma : {"PIX", "BOLETO"})
            GravarConfigINI(QStringLiteral("CaixaControleSaldosIniciais"), QLatin1String(forma), QStringLiteral("true"),
                            QStringLiteral("config.ini"));
        MessageCatcher mensagens;
        // The window is confirmed twice, first with PIX 30,00 and then 45,00; each pass opens a
        // fresh window.
        for (const QString pix : {QStringLiteral("30,00"), QStringLiteral("45,00")}) {
            TformModuloCaixaControleSaldosIniciais janela;
            janela.show();
            QVERIFY(QTest::qWaitForWindowActive(&janela));
            QCOMPARE(controle<QLineEdit>(janela, "contaedit2")->text(), QStringLiteral("PIX"));
            controle<QLineEdit>(janela, "valorconta2")->setText(pix);
            controle<QPushButton>(janela, "btnConfirmar")->click();
            QVERIFY(!janela.isVisible());
        }
        QVERIFY(mensagens.texts().isEmpty());
        // Two adjustment rows, PIX and BOLETO, not four: the second confirmation replaced the
        // first.
        QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM CAIXA WHERE CAIXA_IDCONTROLE = :p AND CAIXA_SAIDA < 0"),
                        {{"p", periodo}}),
                 2);
        // PIX holds the 10,00 entry plus the newest adjustment: 1000 + 4500 = 5500 centavos.
        QCOMPARE(PeriodosCaixa::saldoPorFormaPagamento(periodo, QStringLiteral("PIX")).centavos(), 1000 + 4500);
        QCOMPARE(PeriodosCaixa::saldoPorFormaPagamento(periodo, QStringLiteral("BOLETO")).centavos(), 2050);
        // The entry of 10,00 is the only row with a non-negative exit.
        QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM CAIXA WHERE CAIXA_IDCONTROLE = :p AND CAIXA_SAIDA >= 0"),
                        {{"p", periodo}}),
                 1);
        // 250,00 opening + 10,00 entry = 260,00; neither confirmation changed it.
        QCOMPARE(saldo(periodo), QStringLiteral("260.00"));
    }

    // Another workstation adjusted the opening balances after this window read them: the
    // confirmation is refused, nothing of it is stored, and the window shows what is stored now.
    void saldosIniciaisAlteradosEmOutraEstacao()
    {
        // Earlier period: PIX 30,00 and BOLETO 20,50, the values this window reads on opening.
        const int antigo = abrirPeriodo(QStringLiteral("0"));
        lancar(antigo, 3000, 0, QStringLiteral("PIX"));
        lancar(antigo, 2050, 0, QStringLiteral("BOLETO"));
        QVERIFY(PeriodosCaixa::fechar(antigo, 1));
        const int periodo = abrirPeriodo(QStringLiteral("250,00"));
        for (const char* forma : {"PIX", "BOLETO"})
            GravarConfigINI(QStringLiteral("CaixaControleSaldosIniciais"), QLatin1String(forma), QStringLiteral("true"),
                            QStringLiteral("config.ini"));
        MessageCatcher mensagens;
        TformModuloCaixaControleSaldosIniciais janela;
        janela.show();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        // The window has read 30,00 for PIX before the other station writes.
        QCOMPARE(controle<QLineEdit>(janela, "valorconta2")->text(), QStringLiteral("30,00"));
        // Stands in for the other workstation: employee 2 stores a PIX adjustment of 44,00 under
        // account "OUTRA ESTACAO".
        PeriodosCaixa::ajustarSaldosIniciais(periodo, QStringLiteral("OUTRA ESTACAO"), 2,
                                             {PeriodosCaixa::SaldoInicialForma{QStringLiteral("PIX"), Dinheiro::deCentavos(4400), {}}});
        // The local edit, 35,00, is what the refused confirmation would have stored.
        controle<QLineEdit>(janela, "valorconta2")->setText(QStringLiteral("35,00"));
        controle<QPushButton>(janela, "btnConfirmar")->click();
        // The refusal names the changed balances, and the window stays open.
        QCOMPARE(mensagens.texts(), QStringList{PeriodosCaixa::mensagemSaldosIniciaisAlterados()});
        QVERIFY(janela.isVisible());
        // The window reloads from what is stored: BOLETO has no stored adjustment, so its box is
        // empty, and PIX shows 44,00.
        QCOMPARE(controle<QLineEdit>(janela, "valorconta1")->text(), QString());
        QCOMPARE(controle<QLineEdit>(janela, "valorconta2")->text(), QStringLiteral("44,00"));
        QCOMPARE(exato(QStringLiteral("SELECT CAIXA_FPAGAMENTO || '|' || CAIXA_SAIDA || '|' || CAIXA_CONTA FROM CAIXA "
                                      "WHERE CAIXA_IDCONTROLE = :p"),
                       {{"p", periodo}}),
                 QStringLiteral("PIX|-44.00|OUTRA ESTACAO"));
        // Only the other station's row exists and the period's balance is unchanged.
        QCOMPARE(saldo(periodo), QStringLiteral("250.00"));
    }

    // --- amounts the cash windows refuse ------------------------------------------------------

    // An amount typed or pasted that is no amount is refused with a plain warning naming its
    // box, the focus on that box, and nothing written: at the opening, in a carry-over box
    // and in the final balance the master corrects.
    void valorRecusadoNaCaixa_data()
    {
        // caixa names the box under test; it also picks which of the three windows the test opens.
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("colado");
        QTest::addColumn<QString>("mensagem");
        // The shared text for an amount with more than two decimals, prefixed by the box's name in
        // each row.
        const QString casas = Dinheiro::mensagemCasasDecimais();
        // Typed keys normally stop a third decimal, but the text here is checked with QCOMPARE
        // after typing, so teclar must let it through for the refusal to come from the amount
        // check.
        QTest::newRow("abertura, três casas") << "edSaldoInicial" << "12,345" << false
                                              << QStringLiteral("Campo \"Saldo Inicial\": ") + casas;
        QTest::newRow("abertura, texto colado") << "edSaldoInicial" << "abc" << true
                                                << "'abc' não é um valor válido para o campo \"Saldo Inicial\".";
        QTest::newRow("saldo inicial da forma, texto colado")
            << "valorconta1" << "abc" << true << "'abc' não é um valor válido para o campo \"Valor em PIX\".";
        QTest::newRow("saldo final, três casas") << "edCaixaFinal" << "12,345" << false
                                                 << QStringLiteral("Campo \"Saldo Final Fechamento\": ") + casas;
    }
    void valorRecusadoNaCaixa()
    {
        QFETCH(QString, caixa);
        QFETCH(QString, texto);
        QFETCH(bool, colado);
        QFETCH(QString, mensagem);
        // Focuses the box, selects all and either pastes or types the text; the box must end up
        // holding exactly that text before the window is asked to accept it.
        const auto escrever = [&](QLineEdit* box) {
            focar(box);
            box->selectAll();
            // Pasting with Ctrl+V skips the per-key filter, which is how "abc" reaches the box.
            if (colado) {
                QApplication::clipboard()->setText(texto);
                QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            } else {
                teclar(box, texto);
            }
            QCOMPARE(box->text(), texto);
        };
        // Yes answers the master's warning when the final-balance row opens its editor.
        MessageCatcher mensagens(QMessageBox::Yes);
        // The opening case needs no earlier period; Return in the balance box starts the opening.
        if (caixa == QLatin1String("edSaldoInicial")) {
            Janela j;
            j.digitar("edObs", QStringLiteral("MANHÃ"));
            escrever(j.c("edSaldoInicial"));
            QTest::keyClick(j.c("edSaldoInicial"), Qt::Key_Return);
            QCOMPARE(mensagens.texts(), QStringList{mensagem});
            // Focus returns to the refused box so the user can correct it.
            QCOMPARE(QApplication::focusWidget(), j.c("edSaldoInicial"));
            QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM CAIXA_CONTROLE")), 0);
            return;
        }
        // The other two cases need an open period at 150,00 with a closed PIX period of 30,00
        // before it.
        const int anterior = abrirPeriodo(QStringLiteral("0"));
        lancar(anterior, 3000, 0, QStringLiteral("PIX"));
        QVERIFY(PeriodosCaixa::fechar(anterior, 1));
        const int periodo = abrirPeriodo(QStringLiteral("150,00"));
        // Only PIX is offered, so its box is the first pair, named by its accessible name "Valor
        // em PIX".
        if (caixa == QLatin1String("valorconta1")) {
            GravarConfigINI(QStringLiteral("CaixaControleSaldosIniciais"), QStringLiteral("PIX"), QStringLiteral("true"),
                            QStringLiteral("config.ini"));
            TformModuloCaixaControleSaldosIniciais janela;
            janela.show();
            QVERIFY(QTest::qWaitForWindowActive(&janela));
            auto* valor = controle<QLineEdit>(janela, "valorconta1");
            QCOMPARE(valor->accessibleName(), QStringLiteral("Valor em PIX"));
            escrever(valor);
            controle<QPushButton>(janela, "btnConfirmar")->click();
            QCOMPARE(mensagens.texts(), QStringList{mensagem});
            QCOMPARE(QApplication::focusWidget(), valor);
            QVERIFY(janela.isVisible());
            // Nothing stored for the period and the window stays open.
            QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM CAIXA WHERE CAIXA_IDCONTROLE = :p"), {{"p", periodo}}), 0);
            return;
        }
        // The final-balance case runs as the default employee from init, which reaches the editor
        // through the context menu.
        Janela j;
        j.c("edCaixaFinal")->customContextMenuRequested(QPoint(1, 1));
        j.janela->findChild<QMenu*>(QStringLiteral("PopSaldoFinal"))->actions().first()->trigger();
        // Drops the master's warning so only the refusal is compared.
        mensagens.messages.clear();
        escrever(j.c("edCaixaFinal"));
        // Leaving the box is what tries to save it; processEvents lets the deferred check run
        // before the assertions.
        j.c("edObs")->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        QCOMPARE(mensagens.texts(), QStringList{mensagem});
        QCOMPARE(QApplication::focusWidget(), j.c("edCaixaFinal"));
        // The refused box stays writable with focus, and the stored balance is still 150.00.
        QVERIFY(!j.c("edCaixaFinal")->isReadOnly());
        QCOMPARE(saldo(periodo), QStringLiteral("150.00"));
    }

    // --- history window -------------------------------------------------------------------

    void historicoFiltros_data()
    {
        // fechamento switches the date filter to closing dates; escolhido picks the opener; tudo
        // shows every period.
        QTest::addColumn<bool>("fechamento");
        QTest::addColumn<int>("escolhido");
        QTest::addColumn<bool>("tudo");
        QTest::addColumn<QStringList>("periodos");
        // The default filter is opening dates in the current month, newest first.
        QTest::newRow("abertura, mês corrente") << false << 0 << false << QStringList{"HOJE 23:59", "ONTEM"};
        QTest::newRow("fechamento") << true << 0 << false << QStringList{"ONTEM"};
        QTest::newRow("quem abriu") << false << 2 << false << QStringList{"HOJE 23:59"};
        QTest::newRow("exibir tudo") << false << 0 << true << QStringList{"HOJE 23:59", "ONTEM", "ANTIGO"};
    }
    void historicoFiltros()
    {
        QFETCH(bool, fechamento);
        QFETCH(int, escolhido);
        QFETCH(bool, tudo);
        QFETCH(QStringList, periodos);
        const QDate hoje = QDate::currentDate();
        // On the first of the month "ontem" is today, so the period still falls in the current
        // month and the expected lists hold every day.
        const QDate ontem = hoje.day() > 1 ? hoje.addDays(-1) : hoje;
        // Inserts a closed-status period with fixed opening and closing times and an opener code.
        const auto gravar = [](const QString& obs, const QDateTime& abertura, const QVariant& fechamentoEm, int abriu) {
            executar(QStringLiteral("INSERT INTO CAIXA_CONTROLE (CAI_DATAABERTURA, CAI_DATAFECHAMENTO, CAI_SALDOINICIAL, "
                                    "CAI_SALDOFINAL, CAI_FUNCIONARIOABRIU, CAI_OBS, CAI_STATUS) VALUES (:a, :f, 0, 0, :u, :o, 1)"),
                     {{"a", abertura}, {"f", fechamentoEm}, {"u", abriu}, {"o", obs}});
        };
        // Two months back, outside the current-month filter unless "exibir tudo" is pressed.
        gravar(QStringLiteral("ANTIGO"), QDateTime(hoje.addMonths(-2), QTime(8, 0)), QDateTime(hoje.addMonths(-2), QTime(18, 0)), 1);
        gravar(QStringLiteral("ONTEM"), QDateTime(ontem, QTime(8, 0)), QDateTime(ontem, QTime(18, 0)), 1);
        // Opened at 23:59:30 today with a null closing time, so the closing filter leaves it out.
        gravar(QStringLiteral("HOJE 23:59"), QDateTime(hoje, QTime(23, 59, 30)), QVariant(QMetaType(QMetaType::QDateTime)), 2);
        // Makes the opener search return employee code escolhido; 0 means no pick.
        PesquisaFalsa pesquisa(formBanco->qFuncionarios, QStringLiteral("FUN_CODIGO"), escolhido);
        TformModuloCaixaControleHistorico janela;
        janela.show();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        // The radio button filters by closing date, leaving only ONTEM.
        if (fechamento)
            controle<QRadioButton>(janela, "radioFechamento")->click();
        // A click in the opener box runs the faked search; code 2 keeps only the period opened by
        // employee 2.
        if (escolhido)
            QTest::mouseClick(controle(janela, "edfunabertura"), Qt::LeftButton);
        if (tudo)
            controle<QPushButton>(janela, "btnExibirTudo")->click();
        QStringList vistos;
        Dataset& lista = *janela.dados();
        // Reads the remarks of the filtered rows in the dataset's order.
        for (int i = 0; i < lista.recordCount(); ++i) {
            lista.setRecNo(i);
            vistos << lista.text(QStringLiteral("CAI_OBS"));
        }
        QCOMPARE(vistos, periodos);
        if (escolhido)
            QCOMPARE(controle<QLineEdit>(janela, "edfunabertura")->text(), QStringLiteral("ANA"));
        if (tudo)
            ParaVer::guardar(&janela, QStringLiteral("caixa_historico"));
    }

    // logado is the employee; resposta answers every box; mensagens is how many boxes appear;
    // periodos is how many periods remain.
    void historicoExclusao_data()
    {
        QTest::addColumn<int>("logado");
        QTest::addColumn<QMessageBox::StandardButton>("resposta");
        QTest::addColumn<int>("mensagens");
        QTest::addColumn<int>("periodos");
        // The master confirms, sees two boxes and the period is deleted.
        QTest::newRow("master, sim") << 1 << QMessageBox::Yes << 2 << 0;
        QTest::newRow("master, não") << 1 << QMessageBox::No << 2 << 1;
        // Employee 2 sees one box and nothing is deleted, even with the permission written below.
        QTest::newRow("outro funcionário") << 2 << QMessageBox::Yes << 1 << 1;
    }
    // Deletes the history's period as the row's employee and counts the message boxes and the
    // periods left.
    void historicoExclusao()
    {
        QFETCH(int, logado);
        QFETCH(QMessageBox::StandardButton, resposta);
        QFETCH(int, mensagens);
        QFETCH(int, periodos);
        const int periodo = abrirPeriodo();
        lancar(periodo, 1000);
        QVERIFY(PeriodosCaixa::fechar(periodo, 1));
        // Set directly instead of through limpar, so the period above was opened and closed by the
        // default login.
        Globais::CodigoFuncionarioLogado = logado;
        // Grants employee 2 the entry-deletion permission; the refusal in its row comes
        // regardless.
        Permissoes::gravar(2, QStringLiteral("ApagarMovimentacoesDoCaixa"), true);
        MessageCatcher catcher(resposta);
        TformModuloCaixaControleHistorico janela;
        janela.show();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        // Called directly instead of through the window's controls, on the history's current
        // period.
        janela.excluirHistorico();
        QCOMPARE(catcher.messages.size(), mensagens);
        QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM CAIXA_CONTROLE")), periodos);
        // The entry row remains in every case, even when its period is deleted.
        QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM CAIXA")), 1);
    }
};

// Creates the QApplication the windows need and runs every slot of the class.
QTEST_MAIN(TestCaixaPeriodos)
#include "tst_caixa_periodos.moc"

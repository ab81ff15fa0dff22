// Two workstations on one database: the registers and the settlement window act on what is
// stored now, never on what they read before the other workstation moved on.
#include "Controle.h"
#include "BancoContas.h"
#include "Dataset.h"
#include "Digitar.h"
#include "Globais.h"
#include "JanelaContaEditar.h"
#include "JanelaContaQuitar.h"
#include "JanelaContas.h"
#include "JanelaModal.h"
#include "JanelasFixture.h"
#include "LadoConta.h"
#include "LancamentosCaixa.h"
#include "LiquidacaoContas.h"
#include "MessageCatcher.h"
#include "ModeloContas.h"
#include "OutraEstacao.h"
#include "PeriodoCaixaTeste.h"
#include "SqlRunner.h"
#include "TestDatabase.h"
#include "TformBanco.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QTest>

#include <memory>

using TestDatabase::Engine;

namespace {

// Initialised once when the test program starts, so every account created here falls due on the
// same day, even if the run crosses midnight.
const QDate hoje = QDate::currentDate();

// Maps the data column `receber` to an account side: true gives the receivables side and false
// gives the payables side. Every table, column and message below comes from that side.
const LadoConta& lado(bool receber) { return receber ? LadosConta::receber() : LadosConta::pagar(); }

// Raises the paid amount of account `codigo` by `valor` cents on the other workstation, as its
// settlement leaves it.
Resultado quitarNaOutra(OutraEstacao& estacao, const LadoConta& l, int codigo, qint64 valor)
{
    // COALESCE counts a never-settled account (null paid column) as 0. For example, 1000 cents on
    // a fresh NUL1 stores 10,00, where a plain addition would store null. The WHERE on the code
    // column limits the change to that one account.
    return estacao.exec(QStringLiteral("UPDATE %1 SET %2 = COALESCE(%2, 0) + :v WHERE %3 = :c").arg(l.tabela, l.colunaQuitado, l.coluna("CODIGO")),
                        {{"v", QVariant::fromValue(Dinheiro::deCentavos(valor))}, {"c", codigo}});
}

// The register of `l` listing its open accounts, standing on the account named `nome`.
void listarAbertas(JanelaContas& j, const LadoConta& l, const QString& nome)
{
    // The two boxes are clicked in this order, and then the list is searched. `locate` moves the
    // dataset's current record to the account whose observation column holds `nome`, and the
    // register's buttons then act on that record.
    controle<QCheckBox>(j, "checaTodas")->click();
    controle<QCheckBox>(j, qPrintable(l.nomeCheckAbertas))->click();
    QVERIFY(j.dados()->locate(l.coluna("OBS"), nome));
}

// The button's object name is "bnt" followed by the side's verb, so each side finds its own settle
// button.
QPushButton* bntQuitar(const JanelaContas& j, const LadoConta& l)
{
    return controle<QPushButton>(j, qPrintable(QStringLiteral("bnt") + l.verbo));
}

// Reads the read-only line edit named "info_" plus the field, for example "info_" plus the side's
// document column.
QString info(const JanelaContaQuitar& q, const QString& campo)
{
    return controle<QLineEdit>(q, qPrintable(QStringLiteral("info_") + campo))->text();
}

// One row per Firebird engine and account side.
void linhasMotorELado()
{
    // Each Firebird engine gets two rows, tagged like "<engine>/receber" and "<engine>/pagar", so
    // every test using this runs on both sides of every engine.
    QTest::addColumn<Engine>("engine");
    QTest::addColumn<bool>("receber");
    for (Engine e : TestDatabase::firebirdEngines())
        for (bool receber : {true, false})
            QTest::newRow(qPrintable(TestDatabase::engineName(e) + (receber ? QStringLiteral("/receber") : QStringLiteral("/pagar"))))
                << e << receber;
}

}  // namespace

// Each slot creates its accounts through `fx` and then has an OutraEstacao change them after a
// window here has read them. The window's action must then go by the stored row, not by what it
// read.
class TestContasEstacoes : public QObject {
    Q_OBJECT

    std::unique_ptr<JanelasFixture> fx;
    // Records the engine `fx` was built for. The default only matters before `fx` exists, because
    // `preparar` checks `!fx` first.
    Engine m_engine = Engine::Embedded;

    // The installed program on `engine`, emptied; built again only when the engine changes.
    bool preparar(Engine engine)
    {
        // The fixture is rebuilt only when there is none or the row asks for another engine. It is
        // reset before the new one is made, so two fixtures never exist at once.
        if (!fx || m_engine != engine) {
            fx.reset();
            fx = std::make_unique<JanelasFixture>(engine);
            m_engine = engine;
        } else if (const Resultado r = fx->limpar(); !r.ok()) {
            qWarning("%s", qPrintable(r.erro()));
            return false;
        }
        // A freshly built fixture may still have failed to start. The warning carries its reason,
        // and `pronto()` is returned so the caller's QVERIFY fails.
        if (!fx->pronto())
            qWarning("%s", qPrintable(fx->erro()));
        // Set on every call, after the fixture is ready, so each row starts with employee 1 logged
        // in, whatever an earlier row left in the global.
        Globais::CodigoFuncionarioLogado = 1;
        return fx->pronto();
    }

    // Paid amount of one account in cents. COALESCE turns a null paid column into 0, so an account
    // never settled reads 0 rather than null.
    qint64 quitado(const LadoConta& l, int codigo)
    {
        return fx->dinheiro(QStringLiteral("SELECT COALESCE(%1, 0) FROM %2 WHERE %3 = :c").arg(l.colunaQuitado, l.tabela, l.coluna("CODIGO")),
                            {{"c", codigo}})
            .centavos();
    }

private slots:
    void init() { VELORA_SKIP_SERVER_ROWS(); }
    // Drops the fixture after the last row, so the database it holds is released before the
    // program ends.
    void cleanupTestCase() { fx.reset(); }

    // The settlement of NUL1 (40,00) meets the other workstation's work on it: a refusal reads
    // NUL1 again and stays on it, or closes when nothing is left to settle; DORA1, the next row
    // of the list, is never touched.
    void quitacaoRecusadaFicaNaPropriaConta_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<bool>("receber");
        // "quitou tudo" adds the whole 4000 cents on the other workstation, "quitou parte" adds
        // 1000, and "apagou" deletes NUL1.
        QTest::addColumn<QString>("outra");         // what the other workstation did to NUL1
        QTest::addColumn<QString>("aviso");         // the message of the refusal
        // One confirmation when the window closes after the refusal. Two for "quitou parte", where
        // the window stays open on NUL1 and the second confirmation settles what is left.
        QTest::addColumn<int>("confirmacoes");      // how many times the window was confirmed
        // Expected paid cents of NUL1 afterwards. The value -1 marks the deleted account, whose
        // row no longer exists to be read.
        QTest::addColumn<qint64>("quitadoNul1");
        // Expected count of all CAIXA rows. Only "quitou parte" books one entry, the 30,00 settled
        // by the second confirmation.
        QTest::addColumn<int>("lancamentos");
        for (Engine e : TestDatabase::firebirdEngines())
            for (bool receber : {true, false}) {
                const QString tag = TestDatabase::engineName(e) + (receber ? QStringLiteral("/receber/") : QStringLiteral("/pagar/"));
                QTest::newRow(qPrintable(tag + QStringLiteral("quitou tudo")))
                    << e << receber << "quitou tudo" << lado(receber).mensagemJaQuitada << 1 << 4000LL << 0;
                QTest::newRow(qPrintable(tag + QStringLiteral("apagou")))
                    << e << receber << "apagou" << "Esta conta foi excluída em outra estação. Nada foi gravado." << 1 << -1LL << 0;
                QTest::newRow(qPrintable(tag + QStringLiteral("quitou parte")))
                    << e << receber << "quitou parte" << ContaAlterada::mensagem() << 2 << 4000LL << 1;
            }
    }
    void quitacaoRecusadaFicaNaPropriaConta()
    {
        QFETCH(Engine, engine);
        QFETCH(bool, receber);
        QFETCH(QString, outra);
        QFETCH(QString, aviso);
        QFETCH(int, confirmacoes);
        QFETCH(qint64, quitadoNul1);
        QFETCH(int, lancamentos);
        QVERIFY(preparar(engine));
        const LadoConta& l = lado(receber);
        // NUL1 owes 4000 cents and DORA1 owes 6000. Both are created unpaid and due today.
        const int nul1 = fx->conta(l, QStringLiteral("NUL1"), 4000, 0, hoje, QStringLiteral("NUL1"));
        const int dora1 = fx->conta(l, QStringLiteral("DORA1"), 6000, 0, hoje, QStringLiteral("DORA1"));
        OutraEstacao estacao;
        VERIFICAR_OK(estacao.preparo);

        // Collects the text of every message box shown and answers each with Yes, so confirmation
        // questions go on without a user.
        MessageCatcher mensagens(QMessageBox::Yes);
        JanelaContas j(l);
        j.show();
        listarAbertas(j, l, QStringLiteral("NUL1"));
        QStringList documentos;  // the account the window showed at each confirmation
        QStringList propostos;
        bool feito = false;
        // The callback runs when the settlement window opens. At that point the window has already
        // read NUL1, so the other workstation's change below lands between that read and the
        // user's confirmation.
        AoAbrir<JanelaContaQuitar> aoAbrir([&](JanelaContaQuitar* q) {
            if (outra == QLatin1String("apagou"))
                feito = estacao.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = :c").arg(l.tabela, l.coluna("CODIGO")), {{"c", nul1}}).ok();
            else
                feito = quitarNaOutra(estacao, l, nul1, outra == QLatin1String("quitou tudo") ? 4000 : 1000).ok();
            // The payment form is set once, before the loop, and each confirmation uses it.
            controle<QComboBox>(*q, "fpagamento")->setEditText(QStringLiteral("DINHEIRO"));
            // The user confirms again while the window stays open, as the user did.
            for (int vez = 0; vez < 2 && q->isVisible(); ++vez) {
                // The document shown is recorded before each click. This is how the test proves
                // that a refusal leaves the window on NUL1 and does not move it to DORA1.
                documentos << info(*q, l.coluna("DOCUMENTO"));
                controle<QPushButton>(*q, "bntConfirmar")->click();
                // A window still open after the click has been refused and now proposes a new
                // amount. For "quitou parte" that is 4000 − 1000 = 3000 cents, shown as "30,00".
                if (q->isVisible())
                    propostos << controle<QLineEdit>(*q, qPrintable(l.entrada() ? QStringLiteral("ed_valor_recebido")
                                                                                 : QStringLiteral("ed_valor_pago")))
                                     ->text();
            }
            // A window still open after both confirmations is rejected, so the modal window ends
            // and the click on the settle button returns.
            if (q->isVisible())
                q->reject();
        });
        bntQuitar(j, l)->click();
        // Only one settlement window opened: a refusal did not open another on the next account.
        QCOMPARE(aoAbrir.vezes, 1);
        QVERIFY(feito);
        QVERIFY2(mensagens.texts().contains(aviso), qPrintable(mensagens.texts().join(QLatin1Char('|'))));
        // The expected list holds "NUL1" repeated `confirmacoes` times, one entry for each click
        // recorded in the loop.
        QCOMPARE(documentos, QStringList(confirmacoes, QStringLiteral("NUL1")));
        if (outra == QLatin1String("quitou parte"))
            QCOMPARE(propostos.value(0), QStringLiteral("30,00"));
        // DORA1, the next account in the list, was never paid by any of the confirmations.
        QCOMPARE(quitado(l, dora1), 0LL);
        if (quitadoNul1 >= 0)
            QCOMPARE(quitado(l, nul1), quitadoNul1);
        // The count is taken over the whole CAIXA table, so a stray entry booked for any account
        // would also fail the row.
        QCOMPARE(fx->valor(QStringLiteral("SELECT COUNT(*) FROM CAIXA")).toInt(), lancamentos);
        QCOMPARE(fx->valor(QStringLiteral("SELECT COUNT(*) FROM CAIXA WHERE CAIXA_DOCUMENTO = 'DORA1'")).toInt(), 0);
    }

    // The period this program read is no longer the open one: "Receber" books into the period
    // open now, as the settlement's own transaction reads it.
    void quitacaoNoPeriodoAbertoAgora_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<bool>("receber");
        // With true, only the program's globals are set to "no period open", while the database
        // keeps the fixture's period open. With false, the other workstation closes that period
        // and opens a new one.
        QTest::addColumn<bool>("lidoFechado");  // true: read with none open; false: read the period closed since
        for (Engine e : TestDatabase::firebirdEngines())
            for (bool receber : {true, false}) {
                const QString tag = TestDatabase::engineName(e) + (receber ? QStringLiteral("/receber") : QStringLiteral("/pagar"));
                QTest::newRow(qPrintable(tag + QStringLiteral("/outro período aberto"))) << e << receber << false;
                QTest::newRow(qPrintable(tag + QStringLiteral("/aberto depois"))) << e << receber << true;
            }
    }
    void quitacaoNoPeriodoAbertoAgora()
    {
        QFETCH(Engine, engine);
        QFETCH(bool, receber);
        QFETCH(bool, lidoFechado);
        QVERIFY(preparar(engine));
        const LadoConta& l = lado(receber);
        const int conta = fx->conta(l, QStringLiteral("NUL1"), 4000, 0, hoje, QStringLiteral("NUL1"));
        // `lido` is the period the fixture opened, which the program has read. `aberto` becomes
        // the period open in the database when the settlement runs.
        const int lido = fx->periodo;
        int aberto = lido;
        OutraEstacao estacao;
        VERIFICAR_OK(estacao.preparo);
        if (lidoFechado) {
            // The database still has `lido` open, so the settlement must find it by reading the
            // database rather than these globals.
            Globais::CaixaAberto = false;
            Globais::CodigoCaixaAberto = -1;
        } else {
            // There is no WHERE clause, so every period row is marked closed, including `lido`.
            VERIFICAR_OK(estacao.exec(QStringLiteral("UPDATE CAIXA_CONTROLE SET CAI_STATUS = 1, CAI_DATAFECHAMENTO = CURRENT_TIMESTAMP")));
            PeriodoCaixaTeste novo;
            // 500.00 is stored as 50000 cents. That is the starting point of the balance expected
            // further down.
            novo.saldoInicial = QStringLiteral("500.00");
            aberto = novo.gravar(estacao.db);
            // The new period must have a higher code than the one the program read, so the check
            // on CAIXA_IDCONTROLE below can tell the two apart.
            QVERIFY(aberto > lido);
        }

        MessageCatcher mensagens(QMessageBox::Yes);
        JanelaContas j(l);
        j.show();
        listarAbertas(j, l, QStringLiteral("NUL1"));
        AoAbrir<JanelaContaQuitar> aoAbrir([](JanelaContaQuitar* q) {
            controle<QComboBox>(*q, "fpagamento")->setEditText(QStringLiteral("DINHEIRO"));
            controle<QPushButton>(*q, "bntConfirmar")->click();
            if (q->isVisible())
                q->reject();
        });
        bntQuitar(j, l)->click();
        // The settlement must not report the cash period as closed, although the program's own
        // view of the period is stale in both rows.
        QVERIFY2(!mensagens.texts().contains(LancamentosCaixa::mensagemCaixaFechado()),
                 qPrintable(mensagens.texts().join(QLatin1Char('|'))));
        QCOMPARE(aoAbrir.vezes, 1);
        QCOMPARE(quitado(l, conta), 4000LL);
        // Exactly one entry, and it is booked in `aberto`.
        QCOMPARE(fx->valor(QStringLiteral("SELECT COUNT(*) FROM CAIXA WHERE CAIXA_IDCONTROLE = :p"), {{"p", aberto}}).toInt(), 1);
        QCOMPARE(fx->valor(QStringLiteral("SELECT COUNT(*) FROM CAIXA")).toInt(), 1);
        // 100000 cents is the fixture's period, and 50000 comes from the new period's 500.00. For
        // example, receiving 4000 in the new period gives 50000 + 4000 = 54000, and paying gives
        // 46000.
        const qint64 inicial = lidoFechado ? 100000 : 50000;
        QCOMPARE(fx->dinheiro(QStringLiteral("SELECT CAI_SALDOFINAL FROM CAIXA_CONTROLE WHERE CAI_CODIGO = :p"), {{"p", aberto}})
                     .centavos(),
                 receber ? inicial + 4000 : inicial - 4000);
        // The fixture's balance stays at 100000 cents: nothing was booked into the period that was
        // closed in the meantime.
        if (!lidoFechado)
            QCOMPARE(fx->saldo().centavos(), 100000LL);
        // After the settlement, the globals name the period actually used, so later actions in
        // this program book into it too.
        QVERIFY(Globais::CaixaAberto);
        QCOMPARE(Globais::CodigoCaixaAberto, aberto);
    }

    // An employee registered on another workstation after this program read its names: the
    // register and the settlement window show the name, not a blank.
    void funcionarioCadastradoDepois_data() { TestDatabase::addEngineRows(); }
    void funcionarioCadastradoDepois()
    {
        QFETCH(Engine, engine);
        QVERIFY(preparar(engine));
        const LadoConta& l = LadosConta::receber();
        // The employee list is already open before employee 9 exists, so a name taken from that
        // list would come out blank.
        QVERIFY(formBanco->qFuncionarios->isActive());
        OutraEstacao estacao;
        VERIFICAR_OK(estacao.preparo);
        // The delete comes before the insert, so code 9 is free even if an earlier row or run left
        // it behind.
        VERIFICAR_OK(estacao.exec(QStringLiteral("DELETE FROM FUNCIONARIOS WHERE FUN_CODIGO = 9")));
        VERIFICAR_OK(estacao.exec(QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_CODIGO, FUN_NOME) VALUES (9, 'BRUNA NOVA')")));
        ContaTeste c;
        c.total = 4000;
        c.quitado = 0;
        c.vencimento = hoje;
        c.funcionario = 9;
        c.obs = QStringLiteral("NUL1");
        // The account is inserted through the other workstation's connection, naming the employee
        // this program has not read.
        inserirConta(estacao.db, l, c);

        MessageCatcher mensagens(QMessageBox::Yes);
        JanelaContas j(l);
        j.show();
        listarAbertas(j, l, QStringLiteral("NUL1"));
        // The name is checked both in the dataset and in the model cell the grid shows, at the
        // current record.
        QCOMPARE(j.dados()->text(QStringLiteral("FuncionarioNome")), QStringLiteral("BRUNA NOVA"));
        const int coluna = j.modelo()->columnOf(QStringLiteral("FuncionarioNome"));
        QVERIFY(coluna >= 0);
        QCOMPARE(j.modelo()->index(j.dados()->recNo(), coluna).data().toString(), QStringLiteral("BRUNA NOVA"));
        QString naQuitacao;
        AoAbrir<JanelaContaQuitar> aoAbrir([&](JanelaContaQuitar* q) {
            naQuitacao = info(*q, QStringLiteral("FuncionarioNome"));
            // The window is rejected right after reading, so nothing is settled in this test.
            q->reject();
        });
        bntQuitar(j, l)->click();
        QCOMPARE(naQuitacao, QStringLiteral("BRUNA NOVA"));
    }

    // The register's list, read before another workstation changed R2's cost, shows R2 as
    // stored once this workstation's editor saved it.
    void listaRelidaDepoisDoEditor_data() { linhasMotorELado(); }
    void listaRelidaDepoisDoEditor()
    {
        QFETCH(Engine, engine);
        QFETCH(bool, receber);
        QVERIFY(preparar(engine));
        const LadoConta& l = lado(receber);
        fx->conta(l, QStringLiteral("R1"), 5000, 0, hoje, QStringLiteral("R1"));
        const int r2 = fx->conta(l, QStringLiteral("R2"), 8000, 0, hoje, QStringLiteral("R2"));
        MessageCatcher mensagens(QMessageBox::Yes);
        JanelaContas j(l);
        j.show();
        QVERIFY(j.dados()->locate(l.coluna("OBS"), QStringLiteral("R2")));
        // The list was read with a cost of 0 before the other workstation changed it.
        QCOMPARE(j.dados()->money(l.coluna("VR_CUSTO")).centavos(), 0LL);

        OutraEstacao estacao;
        VERIFICAR_OK(estacao.preparo);
        // The other workstation stores 25 as the cost, which is 2500 cents, after the list here
        // was read.
        VERIFICAR_OK(estacao.exec(QStringLiteral("UPDATE %1 SET %2 = 25 WHERE %3 = :c").arg(l.tabela, l.coluna("VR_CUSTO"), l.coluna("CODIGO")),
                             {{"c", r2}}));
        bool salvo = false;
        AoAbrir<JanelaContaEditar> aoAbrir([&](JanelaContaEditar* e) {
            digitar(*e, "ed_parcela", QStringLiteral("1/1"));
            digitar(*e, "ed_documento", QStringLiteral("R2B"));
            controle<QPushButton>(*e, "bntConfirmar")->click();
            // `salvo` is true only when the editor closed on confirmation. Otherwise the editor is
            // rejected and the message texts explain the failure.
            salvo = !e->isVisible();
            if (e->isVisible())
                e->reject();
        });
        controle<QPushButton>(j, "bntEditar")->click();
        QVERIFY2(salvo, qPrintable(mensagens.texts().join(QLatin1Char('|'))));
        QCOMPARE(fx->valor(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :c").arg(l.coluna("DOCUMENTO"), l.tabela, l.coluna("CODIGO")),
                           {{"c", r2}})
                     .toString(),
                 QStringLiteral("R2B"));
        const qint64 guardado =
            fx->dinheiro(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :c").arg(l.coluna("VR_CUSTO"), l.tabela, l.coluna("CODIGO")), {{"c", r2}})
                .centavos();
        // The stored cost is still 2500, so saving the editor did not write back the 0 the list
        // had read.
        QCOMPARE(guardado, 2500LL);
        // After saving, the list was read again and still stands on R2, now showing the stored
        // cost and the new document.
        QCOMPARE(j.dados()->value(l.coluna("CODIGO")).toInt(), r2);
        QCOMPARE(j.dados()->money(l.coluna("VR_CUSTO")).centavos(), guardado);
        QCOMPARE(j.dados()->text(l.coluna("DOCUMENTO")), QStringLiteral("R2B"));
    }

    // An account settled at another workstation after the list was read is not deleted: the
    // user reads what happened and the list shows the account as it now stands, still current.
    void apagarContaQuitadaEmOutraEstacao_data() { linhasMotorELado(); }
    void apagarContaQuitadaEmOutraEstacao()
    {
        QFETCH(Engine, engine);
        QFETCH(bool, receber);
        QVERIFY(preparar(engine));
        const LadoConta& l = lado(receber);
        // Two accounts of 100,00: one due yesterday and one due in ten days. Only "emdia" is
        // touched.
        fx->conta(l, QStringLiteral("antes"), 10000, 0, hoje.addDays(-1));
        fx->conta(l, QStringLiteral("emdia"), 10000, 0, hoje.addDays(10));
        MessageCatcher mensagens(QMessageBox::Yes);
        JanelaContas j(l);
        j.show();
        QVERIFY(j.dados()->locate(l.coluna("OBS"), QStringLiteral("emdia")));
        {
            OutraEstacao estacao;
            VERIFICAR_OK(estacao.preparo);
            // A paid value of 100 is read back further down as 10000 cents.
            VERIFICAR_OK(estacao.exec(QStringLiteral("UPDATE %1 SET %2 = 100 WHERE %3 = 'emdia'").arg(l.tabela, l.colunaQuitado, l.coluna("OBS"))));
        }
        controle<QPushButton>(j, "bntApagar")->click();
        // The texts must be exactly these two: the side's delete prompt, answered Yes, followed by
        // the refusal. The refusal's wording uses "recebida" or "paga" according to the side.
        QCOMPARE(mensagens.texts(),
                 (QStringList{l.dicaApagar,
                              QStringLiteral("Esta conta foi alterada em outra estação (%1, corrigida ou excluída) e não foi "
                                             "excluída aqui. A lista foi atualizada: confira a conta antes de tentar de novo.")
                                  .arg(receber ? QStringLiteral("recebida") : QStringLiteral("paga"))}));
        // The account is still stored, and the list, read again, stands on it with the new paid
        // amount.
        QCOMPARE(fx->valor(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = 'emdia'").arg(l.tabela, l.coluna("OBS"))).toInt(), 1);
        QCOMPARE(j.dados()->text(l.coluna("OBS")), QStringLiteral("emdia"));
        QCOMPARE(j.dados()->money(l.colunaQuitado), Dinheiro::deCentavos(10000));
    }
};

QTEST_MAIN(TestContasEstacoes)
#include "tst_contas_estacoes.moc"

/*
 * Tests for finishing a salon attendance: the totals and commission it returns, the cash and
 * receivable rows it writes, and what stays unchanged when it is refused or fails partway. Other
 * tests cover the stock movement when product lines are added or removed, and confirming a new
 * attendance through a Dataset. Each test starts from a fixture that `init` cleans before every
 * slot. Its helpers create attendances, lines and payments and read values back. `retrato`
 * snapshots the database as a string so a refused call can be checked as writing nothing. The last
 * three tests need a configured server: they run two threads, each with its own connection,
 * against the same rows.
 */
#include "ConfirmacaoAtendimento.h"
#include "ConnectionSettings.h"
#include "Dataset.h"
#include "DatabaseError.h"
#include "FinalizacaoAtendimento.h"
#include "ItensAtendimento.h"
#include "LancamentosCaixa.h"
#include "SalaoTeste.h"
#include "SqlRunner.h"

#include <QDate>
#include <QMutex>
#include <QSqlQuery>
#include <QTest>
#include <QThread>

#include <functional>

using Engine = TestDatabase::Engine;
using Tipo = ItensAtendimento::Tipo;

namespace {

// Builds a Dinheiro from cents, so c(13850) is 138,50 and c(100000) is the starting cash balance
// these tests expect.
Dinheiro c(qint64 centavos)
{
    return Dinheiro::deCentavos(centavos);
}

// Runs `trabalho(conexao, estacao)` on two workstations at once, each in its own thread with its
// own connection to the fixture's database; gives the errors they met.
QStringList duasEstacoes(const SalaoTeste& fx, const std::function<void(const QString&, int)>& trabalho)
{
    // Both threads append here, so every access goes through the mutex below.
    QStringList erros;
    QMutex mutex;
    QList<QThread*> estacoes;
    for (int e = 0; e < 2; ++e) {
        // The loop variable is captured by value because it keeps changing after the thread is
        // created; everything else, including erros, mutex and trabalho, is captured by reference
        // and outlives the threads because the function waits for them before returning.
        estacoes << QThread::create([&, e] {
            // The connection name doubles as the name handed to trabalho, so each thread's work
            // opens its own objects on its own connection.
            const QString nome = QStringLiteral("estacao%1").arg(e);
            {
                // QSqlDatabase connections may only be used in the thread that created them, so
                // each thread clones the fixture's connection rather than sharing it.
                QSqlDatabase db = QSqlDatabase::cloneDatabase(fx.conexao, nome);
                try {
                    Connections::open(db);
                    trabalho(nome, e);
                } catch (const std::exception& err) {
                    QMutexLocker lock(&mutex);
                    erros << QString::fromUtf8(err.what());
                }
            }
            // The inner scope above has already destroyed the last QSqlDatabase handle, so the
            // connection can be removed without Qt warning that it is still in use.
            QSqlDatabase::removeDatabase(nome);
        });
    }
    for (QThread* t : estacoes)
        t->start();
    for (QThread* t : estacoes) {
        // Waits up to five minutes per thread before deleting it.
        t->wait(300000);
        delete t;
    }
    return erros;
}

}  // namespace

// Finishing an attendance, its lines and payments, and starting it: what the database holds
// afterwards, on one workstation and on two at once.
class TestFinalizacaoAtendimento : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // One fixture serves the whole run; if it cannot get ready, the reason it gives fails the
        // run at once.
        fx = std::make_unique<SalaoTeste>();
        QVERIFY2(fx->pronto(), qPrintable(fx->erro));
    }
    void cleanupTestCase() { fx.reset(); }
    // QtTest calls this before every test slot, so each test starts from the same cleaned data.
    void init() { VERIFICAR_OK(fx->limpar()); }

    // The example: one cash payment and one receivable of 65,00 each.
    void exemploGravaCaixaEReceber()
    {
        const int horario = fx->agendamento(3);
        // Cash 6500 plus receivable 6500 pays the example's total of 13000 exactly; any other sum
        // is refused, as shown by valoresQueNaoFechamSaoRecusados.
        const int a = fx->exemplo(horario);
        // A name with an apostrophe travels as a value, never as SQL.
        fx->pagamento(a, 6500, false, QStringLiteral("DINHEIRO"), QStringLiteral("ANA D'ÁVILA"));
        fx->pagamento(a, 6500, true);
        PedidoFinalizacao p = fx->pedido(a);
        p.momento = QDateTime(QDate(2026, 3, 10), QTime(15, 30));
        const ResultadoFinalizacao r = FinalizacaoAtendimento(fx->conexao).finalizar(p);
        // The subtotal is 850 above the total. The commission of 1275 is split across the two
        // payments: 638 on the cash row and 637 on the receivable, which add back to 1275.
        QCOMPARE(r.subtotal, c(13850));
        QCOMPARE(r.total, c(13000));
        QCOMPARE(r.comissao, c(1275));
        QCOMPARE(r.lancamentos.size(), 1);
        QCOMPARE(r.contas.size(), 1);

        const QVariantMap ate{{"a", a}};
        QCOMPARE(fx->valor("SELECT ATE_STATUS FROM ATENDIMENTOS WHERE ATE_CODIGO = :a", ate).toInt(), 1);
        QCOMPARE(fx->dinheiro("SELECT ATE_SUBTOTAL FROM ATENDIMENTOS WHERE ATE_CODIGO = :a", ate), c(13850));
        QCOMPARE(fx->dinheiro("SELECT ATE_TOTAL FROM ATENDIMENTOS WHERE ATE_CODIGO = :a", ate), c(13000));
        // The attendance and booking statuses are compared with the values expected after a
        // finish; falhaNoMeioNaoGravaNada expects 0 and 3 while it is still open.
        QCOMPARE(fx->valor("SELECT HAGE_STATUS FROM HORARIOS_AGENDADOS WHERE HAGE_CODIGO = :h", {{"h", horario}}).toInt(), 4);

        QSqlQuery q = SqlRunner::prepare(fx->db(),
                                         "SELECT CAIXA_CONTA, CAIXA_DOCUMENTO, CAIXA_DATA, CAIXA_HORA, CAIXA_ENTRADA, CAIXA_SAIDA, "
                                         "CAIXA_VATUAL, CAIXA_FPAGAMENTO, CAIXA_FUNCIONARIO, CAIXA_VCOMISSAO, CAIXA_OBS, "
                                         "CAIXA_VPAGAMENTO, CAIXA_IDCONTROLE FROM CAIXA",
                                         {});
        // HighPrecision keeps numeric columns from being turned into double, so
        // Dinheiro::deVariant reads exact amounts.
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        SqlRunner::exec(q);
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("ATENDIMENTO"));
        QCOMPARE(q.value(1).toString(), QString::number(a));
        QCOMPARE(q.value(2).toDate(), QDate(2026, 3, 10));
        QCOMPARE(q.value(3).toTime(), QTime(15, 30));
        QCOMPARE(Dinheiro::deVariant(q.value(4)), c(6500));
        QCOMPARE(Dinheiro::deVariant(q.value(5)), c(0));
        // The balance after this row is the starting 100000 plus the 6500 cash entry. The
        // receivable does not change the balance, so saldo agrees below.
        QCOMPARE(Dinheiro::deVariant(q.value(6)), c(106500));
        QCOMPARE(q.value(7).toString(), QStringLiteral("DINHEIRO"));
        QCOMPARE(q.value(8).toInt(), 7);
        QCOMPARE(Dinheiro::deVariant(q.value(9)), c(638));
        // The cash note carries the name passed with its payment, apostrophe intact, which shows
        // it was bound as a value.
        QCOMPARE(SqlRunner::toText(q.value(10)), QStringLiteral("Referente ao atendimento N°%1 do cliente ANA D'ÁVILA (3)").arg(a));
        QCOMPARE(q.value(11).toInt(), a);
        QCOMPARE(q.value(12).toInt(), fx->periodo);
        QVERIFY(!q.next());
        // Releases the first result set before q is reused for the next query.
        q.finish();
        QCOMPARE(fx->saldo(), c(106500));

        q = SqlRunner::prepare(fx->db(),
                               "SELECT REC_CONTA, REC_PARCELA, REC_DOCUMENTO, REC_CLIENTE, REC_DT_EMISSAO, REC_DT_VENCIMENTO, "
                               "REC_VR_TOTAL, REC_VR_RECEBIDO, REC_VR_CUSTO, REC_COMISSAO, REC_FUNCIONARIO, REC_OBS, "
                               "REC_IDCONTROLE, REC_DT_RECEBIMENTO FROM RECEBER",
                               {});
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        SqlRunner::exec(q);
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("ATENDIMENTO"));
        QCOMPARE(q.value(1).toString(), QStringLiteral("1/1"));
        QCOMPARE(q.value(2).toString(), QString::number(a));
        QCOMPARE(q.value(3).toInt(), 3);
        QCOMPARE(q.value(4).toDate(), QDate(2026, 3, 10));
        QCOMPARE(q.value(5).toDate(), QDate(2026, 3, 17));  // due in seven days
        QCOMPARE(Dinheiro::deVariant(q.value(6)), c(6500));
        QCOMPARE(Dinheiro::deVariant(q.value(7)), c(0));
        QCOMPARE(Dinheiro::deVariant(q.value(8)), c(0));
        QCOMPARE(Dinheiro::deVariant(q.value(9)), c(637));
        QCOMPARE(q.value(10).toInt(), 7);
        QCOMPARE(SqlRunner::toText(q.value(11)), QStringLiteral("Referente ao atendimento N°%1 do cliente ANA SILVA (3)").arg(a));
        // Control id and receipt date stay null because nothing has been received on this
        // receivable yet.
        QVERIFY(q.value(12).isNull());
        QVERIFY(q.value(13).isNull());
        QVERIFY(!q.next());
    }

    // Everything discounted: finished, with no payment and no row of money.
    void totalZeroFinalizaSemLinhas()
    {
        const int a = fx->atendimento({}, c(4500));
        // The discount of 4500 equals the only line's total, so the total is 0 and no payment is
        // needed.
        fx->linha(Tipo::Servico, a, 1, 1000, 4500);
        const ResultadoFinalizacao r = FinalizacaoAtendimento(fx->conexao).finalizar(fx->pedido(a));
        QCOMPARE(r.total, c(0));
        QCOMPARE(fx->valor("SELECT ATE_STATUS FROM ATENDIMENTOS WHERE ATE_CODIGO = :a", {{"a", a}}).toInt(), 1);
        QCOMPARE(fx->valor("SELECT COUNT(*) FROM CAIXA").toInt(), 0);
        QCOMPARE(fx->valor("SELECT COUNT(*) FROM RECEBER").toInt(), 0);
        QCOMPARE(fx->saldo(), c(100000));
    }

    // What the database holds decides, not what a window last showed: a line or payment that
    // changed elsewhere refuses the finish and writes nothing.
    void valoresQueNaoFechamSaoRecusados_data()
    {
        QTest::addColumn<qint64>("pago");
        QTest::addColumn<QString>("mensagem");
        // The example totals 13000, so paying one cent short or one cent over must each give its
        // own refusal message.
        QTest::newRow("falta pagar") << qint64(12999) << FinalizacaoAtendimento::mensagemFaltaPagamento();
        QTest::newRow("pago a mais") << qint64(13001) << FinalizacaoAtendimento::mensagemNegativo();
    }
    void valoresQueNaoFechamSaoRecusados()
    {
        QFETCH(qint64, pago);
        QFETCH(QString, mensagem);
        const int a = fx->exemplo();
        fx->pagamento(a, pago, false);
        // Snapshot taken after the payment is stored, so the comparison below checks only what
        // finalizar itself might have written.
        const QString antes = fx->retrato();
        try {
            FinalizacaoAtendimento(fx->conexao).finalizar(fx->pedido(a));
            QFAIL("finished with the wrong amount");
        } catch (const FinalizacaoRecusada& e) {
            QCOMPARE(e.message(), mensagem);
        }
        QCOMPARE(fx->retrato(), antes);
    }

    // A failure after the cash rows (the receivable refused) leaves nothing: no cash row, no
    // receivable, the balance, the attendance open and the booking in service.
    void falhaNoMeioNaoGravaNada()
    {
        const int horario = fx->agendamento(3);
        const int a = fx->exemplo(horario);
        // 5000 cash, 3000 PIX and 5000 receivable make the 13000 total, so only the injected
        // trigger can make this finish fail.
        fx->pagamento(a, 5000, false);
        fx->pagamento(a, 3000, false, QStringLiteral("PIX"));
        fx->pagamento(a, 5000, true);
        // A trigger that always fails on inserts into RECEIVER-side table RECEBER makes the
        // failure happen after the cash rows would already be written.
        VERIFICAR_OK(fx->falharEm(QStringLiteral("RECEBER"), QStringLiteral("BEFORE INSERT"), QStringLiteral("1 = 1")));
        const QString antes = fx->retrato();
        QVERIFY_THROWS_EXCEPTION(DatabaseError, FinalizacaoAtendimento(fx->conexao).finalizar(fx->pedido(a)));
        // The trigger is removed before the checks so the later finish can succeed.
        VERIFICAR_OK(fx->retirarFalha());
        QCOMPARE(fx->retrato(), antes);
        QCOMPARE(fx->valor("SELECT COUNT(*) FROM CAIXA").toInt(), 0);
        QCOMPARE(fx->valor("SELECT COUNT(*) FROM RECEBER").toInt(), 0);
        QCOMPARE(fx->saldo(), c(100000));
        QCOMPARE(fx->valor("SELECT ATE_STATUS FROM ATENDIMENTOS WHERE ATE_CODIGO = :a", {{"a", a}}).toInt(), 0);
        QCOMPARE(fx->valor("SELECT HAGE_STATUS FROM HORARIOS_AGENDADOS WHERE HAGE_CODIGO = :h", {{"h", horario}}).toInt(), 3);
        // Once the cause is gone it finishes.
        FinalizacaoAtendimento(fx->conexao).finalizar(fx->pedido(a));
        QCOMPARE(fx->valor("SELECT COUNT(*) FROM CAIXA").toInt(), 2);
        // After the finish, both cash and PIX are cash rows, giving 2 rows and 100000 + 5000 +
        // 3000 = 108000; the receivable adds no row to CAIXA and does not change the balance.
        QCOMPARE(fx->saldo(), c(108000));
    }

    // A period closed elsewhere refuses the cash payment with the closed-cash message.
    void caixaFechadoEmOutraEstacao()
    {
        const int a = fx->exemplo();
        fx->pagamento(a, 13000, false);
        // Marks every period as closed directly in the table, the way another workstation closing
        // the cash would look.
        VERIFICAR_OK(fx->exec("UPDATE CAIXA_CONTROLE SET CAI_STATUS = 1"));
        const QString antes = fx->retrato();
        try {
            FinalizacaoAtendimento(fx->conexao).finalizar(fx->pedido(a));
            QFAIL("booked into a closed period");
        } catch (const DatabaseError& e) {
            QCOMPARE(e.message(), LancamentosCaixa::mensagemCaixaFechado());
        }
        QCOMPARE(fx->retrato(), antes);
    }

    // Finished once: a second finish, and any change to its lines or payments, is refused.
    void finalizadoNaoMudaMais()
    {
        const int a = fx->exemplo();
        const int pagamento = fx->pagamento(a, 13000, false);
        FinalizacaoAtendimento(fx->conexao).finalizar(fx->pedido(a));
        const QString depois = fx->retrato();
        // The same refusal type comes from finishing again, adding or deleting a payment, and
        // adding a line, so every write path checks the finished state.
        QVERIFY_THROWS_EXCEPTION(AtendimentoJaFinalizado, FinalizacaoAtendimento(fx->conexao).finalizar(fx->pedido(a)));
        QVERIFY_THROWS_EXCEPTION(AtendimentoJaFinalizado, fx->pagamento(a, 100, false));
        QVERIFY_THROWS_EXCEPTION(AtendimentoJaFinalizado, ItensAtendimento::excluirPagamento(fx->conexao, pagamento));
        QVERIFY_THROWS_EXCEPTION(AtendimentoJaFinalizado, fx->linha(Tipo::Produto, a, 1, 1000, 1850, true));
        QCOMPARE(fx->retrato(), depois);
        QCOMPARE(AtendimentoJaFinalizado().message(), QStringLiteral("Este atendimento já foi finalizado em outra estação."));
    }

    // A stock-controlled product leaves stock with its line and comes back with its removal;
    // others do not move.
    void estoqueSaiEVolta()
    {
        const int a = fx->atendimento();
        // Quantities are in thousandths: 3000 is 3 units, taking product 1 from 10 to 7, while the
        // uncontrolled product 2 stays at 5.
        const int controlado = fx->linha(Tipo::Produto, a, 1, 3000, 1850, true);
        const int livre = fx->linha(Tipo::Produto, a, 2, 2000, 2200, false);
        QCOMPARE(fx->estoque(1), 7);
        QCOMPARE(fx->estoque(2), 5);
        ItensAtendimento::excluir(fx->conexao, Tipo::Produto, controlado);
        ItensAtendimento::excluir(fx->conexao, Tipo::Produto, livre);
        ItensAtendimento::excluir(fx->conexao, Tipo::Produto, controlado);  // gone already: nothing more comes back
        QCOMPARE(fx->estoque(1), 10);
        QCOMPARE(fx->estoque(2), 5);
        QCOMPARE(fx->valor("SELECT COUNT(*) FROM ATENDIMENTOS_PRODUTOS").toInt(), 0);
        // A controlled product is counted in whole units.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, fx->linha(Tipo::Produto, a, 1, 1500, 1850, true));
        QCOMPARE(fx->estoque(1), 10);
    }

    // The stock moves with its line or not at all.
    void linhaRecusadaNaoMoveEstoque()
    {
        const int a = fx->atendimento();
        VERIFICAR_OK(fx->falharEm(QStringLiteral("ATENDIMENTOS_PRODUTOS"), QStringLiteral("BEFORE INSERT"), QStringLiteral("1 = 1")));
        // The insert trigger makes the line fail; stock still at 10 shows the stock change was
        // undone with it.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, fx->linha(Tipo::Produto, a, 1, 2000, 1850, true));
        VERIFICAR_OK(fx->retirarFalha());
        QCOMPARE(fx->estoque(1), 10);
    }

    // Confirmar: start time, status 0, the booking in service, and the dataset on this very
    // attendance even when the list holds newer ones.
    void confirmarFicaNoProprio()
    {
        const int horario = fx->agendamento(2);
        const int outro = fx->atendimento();
        Dataset d(QStringLiteral("qConfirmar"));
        d.setConnectionName(fx->conexao);
        d.setSql("SELECT * FROM ATENDIMENTOS WHERE ATE_STATUS = 0 ORDER BY ATE_INICIO ASC");
        d.open();
        d.append();
        d.setValue("ATE_CLIENTE", 3);
        d.setValue("ATE_PROFISSIONAL", 7);
        d.setValue("ATE_HORARIO", horario);
        // A start a day back sorts this new attendance first under the ascending ATE_INICIO order,
        // yet the dataset must stay on it.
        const QDateTime ontem = QDateTime::currentDateTime().addDays(-1);
        const int codigo = ConfirmacaoAtendimento::confirmar(d, ontem);
        QVERIFY(codigo != outro);
        QCOMPARE(d.value("ATE_CODIGO").toInt(), codigo);
        QCOMPARE(d.state(), Dataset::State::Edit);
        // Two open attendances: the one created above and the confirmed one.
        QCOMPARE(d.recordCount(), 2);
        QCOMPARE(fx->valor("SELECT ATE_STATUS FROM ATENDIMENTOS WHERE ATE_CODIGO = :a", {{"a", codigo}}).toInt(), 0);
        QCOMPARE(fx->valor("SELECT HAGE_STATUS FROM HORARIOS_AGENDADOS WHERE HAGE_CODIGO = :h", {{"h", horario}}).toInt(), 3);
        // confirmar leaves the dataset in Edit, so it is cancelled to leave no pending edit
        // behind.
        d.cancel();
    }

    // Two workstations finish the same attendance at once: one set of rows, the other is told.
    void duasEstacoesFinalizamOMesmo()
    {
        if (!TestDatabase::serverConfigured())
            QSKIP(TestDatabase::NoServerReason);
        SalaoTeste srv(Engine::Server);
        QVERIFY2(srv.pronto(), qPrintable(srv.erro));
        // Rounds are not cleaned between them, so row counts filter by this round's document and
        // the balance grows by 6500 cash each round: 106500 after the first, 132500 after the
        // fifth.
        for (int rodada = 0; rodada < 5; ++rodada) {
            const int a = srv.exemplo();
            srv.pagamento(a, 6500, false);
            srv.pagamento(a, 6500, true);
            // Built once before the threads, so both workstations send the very same request.
            const PedidoFinalizacao p = srv.pedido(a);
            QMutex mutex;
            int finalizados = 0;
            const QStringList erros = duasEstacoes(srv, [&](const QString& conexao, int) {
                FinalizacaoAtendimento(conexao).finalizar(p);
                QMutexLocker lock(&mutex);
                ++finalizados;
            });
            QCOMPARE(finalizados, 1);
            // Exactly one thread fails, and only with the already-finished message.
            QCOMPARE(erros, QStringList{AtendimentoJaFinalizado::mensagem()});
            QCOMPARE(srv.valor("SELECT COUNT(*) FROM CAIXA WHERE CAIXA_DOCUMENTO = :d", {{"d", QString::number(a)}}).toInt(), 1);
            QCOMPARE(srv.valor("SELECT COUNT(*) FROM RECEBER WHERE REC_DOCUMENTO = :d", {{"d", QString::number(a)}}).toInt(), 1);
            QCOMPARE(srv.saldo(), c(100000 + 6500 * (rodada + 1)));
        }
    }

    // Two workstations sell the same controlled product 50 times each: the stock is exact.
    void duasEstacoesVendemOMesmoProduto()
    {
        if (!TestDatabase::serverConfigured())
            QSKIP(TestDatabase::NoServerReason);
        SalaoTeste srv(Engine::Server);
        QVERIFY2(srv.pronto(), qPrintable(srv.erro));
        // 200 units leave room for both threads' 100 sales, so no sale should be refused for lack
        // of stock.
        VERIFICAR_OK(srv.exec("UPDATE PRODUTOS SET PRO_QTD_ESTOQUE = 200 WHERE PRO_CODIGO = 1"));
        const int atendimentos[2] = {srv.atendimento(), srv.atendimento()};
        const QStringList erros = duasEstacoes(srv, [&](const QString& conexao, int estacao) {
            for (int i = 0; i < 50; ++i) {
                ItensAtendimento::Linha l;
                l.atendimento = atendimentos[estacao];
                l.item = 1;
                l.nome = QStringLiteral("SHAMPOO");
                l.quantidadeMilesimos = 1000;
                l.unitario = l.total = c(1850);
                l.controlaEstoque = true;
                ItensAtendimento::adicionar(conexao, Tipo::Produto, l);
            }
        });
        QVERIFY2(erros.isEmpty(), qPrintable(erros.join(u'\n')));
        // 200 minus 2 × 50 × 1 unit leaves exactly 100; a lost update between the threads would
        // leave more.
        QCOMPARE(srv.estoque(1), 100);
        QCOMPARE(srv.valor("SELECT COUNT(*) FROM ATENDIMENTOS_PRODUTOS").toInt(), 100);
    }

    // Two workstations confirm new attendances at once, one of them with older start times:
    // each stays on its own attendance, never on the other's newer one.
    void duasEstacoesConfirmamCadaUmaOSeu()
    {
        if (!TestDatabase::serverConfigured())
            QSKIP(TestDatabase::NoServerReason);
        SalaoTeste srv(Engine::Server);
        QVERIFY2(srv.pronto(), qPrintable(srv.erro));
        const QStringList erros = duasEstacoes(srv, [&](const QString& conexao, int estacao) {
            Dataset d(QStringLiteral("qAtendimentos"));
            d.setConnectionName(conexao);
            d.setSql("SELECT * FROM ATENDIMENTOS WHERE ATE_STATUS = 0 ORDER BY ATE_INICIO ASC");
            d.open();
            for (int i = 0; i < 20; ++i) {
                // confirmar leaves the dataset in Edit, so the previous round's record is
                // cancelled before a new one is appended.
                if (d.state() == Dataset::State::Edit)
                    d.cancel();
                d.append();
                d.setValue("ATE_CLIENTE", 3);
                d.setValue("ATE_PROFISSIONAL", 7);
                d.setValue("ATE_OBS", QStringLiteral("estacao %1 vez %2").arg(estacao).arg(i));
                // Workstation 0 uses yesterday's start, so its attendances sort before workstation
                // 1's under the ascending start order.
                const QDateTime inicio = QDateTime::currentDateTime().addDays(estacao == 0 ? -1 : 0);
                const int codigo = ConfirmacaoAtendimento::confirmar(d, inicio);
                // Both the code and this round's own note must match, proving the dataset sits on
                // the record it just confirmed rather than one from the other thread.
                if (d.value("ATE_CODIGO").toInt() != codigo
                    || d.text("ATE_OBS") != QStringLiteral("estacao %1 vez %2").arg(estacao).arg(i))
                    throw std::runtime_error(QStringLiteral("estacao %1 vez %2 ficou em %3")
                                                 .arg(estacao)
                                                 .arg(i)
                                                 .arg(d.text("ATE_OBS"))
                                                 .toStdString());
            }
            d.cancel();
        });
        QVERIFY2(erros.isEmpty(), qPrintable(erros.join(u'\n')));
        // Twenty confirmations on each of the two workstations give 40 open attendances.
        QCOMPARE(srv.valor("SELECT COUNT(*) FROM ATENDIMENTOS WHERE ATE_STATUS = 0").toInt(), 40);
    }

private:
    // Created in initTestCase and released in cleanupTestCase; every test except the server ones
    // works through it.
    std::unique_ptr<SalaoTeste> fx;
};

// Generates the main that runs the slots above; the moc include that follows is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestFinalizacaoAtendimento)
#include "tst_finalizacao_atendimento.moc"

// The settlement writers of receivables and payables and the staff payment, on the real engine.
#include "BancoContas.h"
#include "EsperaBloqueio.h"
#include "EstacaoRemota.h"
#include "ConnectionSettings.h"
#include "LadoConta.h"
#include "LancamentosCaixa.h"
#include "LiquidacaoContas.h"
#include "PagamentoFuncionario.h"
#include "SqlRunner.h"
#include "TransactionGuard.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

using Engine = TestDatabase::Engine;

namespace {

const QString Banco = QStringLiteral("Banco");
const QDate hoje = QDate::currentDate();

// Converts cents to Dinheiro, so every amount in these tests is written in cents: c(10000) is
// 100,00.
Dinheiro c(qint64 centavos) { return Dinheiro::deCentavos(centavos); }

const LadoConta& lado(bool receber) { return receber ? LadosConta::receber() : LadosConta::pagar(); }

// devidoVisto is the amount owed as the caller saw it. quitarRecusa shows that a seen 12000
// against a stored 10000 is refused with ContaAlterada's message.
PedidoQuitacao pedido(int codigo, qint64 devido, qint64 valor, qint64 juros)
{
    PedidoQuitacao p;
    p.codigo = codigo;
    p.devidoVisto = c(devido);
    p.valor = c(valor);
    p.juros = c(juros);
    p.formaPagamento = QStringLiteral("PIX");
    p.usuario = 1;
    return p;
}

// devidoVisto here is the counterpart's whole open amount as seen. porContraparte sends 8000 for
// client 3, that is 3000 from account 5 plus 5000 still open on account 9.
PedidoContraparte pedidoContraparte(int contraparte, qint64 devido, qint64 valor, qint64 juros)
{
    PedidoContraparte p;
    p.contraparte = contraparte;
    p.devidoVisto = c(devido);
    p.valor = c(valor);
    p.juros = c(juros);
    p.formaPagamento = QStringLiteral("DINHEIRO");
    p.conta = QStringLiteral("RECEBIMENTOS");
    p.documento = QStringLiteral("DOC1");
    p.obs = QStringLiteral("Recebimento de Valores");
    p.usuario = 1;
    return p;
}

// The employee is always 7. The paid amount is salary + commission + extras:
// pagamentoDeFuncionario expects 100000 + 1500 + 250 = 101750.
PedidoPagamentoFuncionario pagamento(qint64 salario, qint64 comissao, qint64 extras, const QDate& inicial, const QDate& final)
{
    PedidoPagamentoFuncionario p;
    p.funcionario = 7;
    p.nomeFuncionario = QStringLiteral("JOANA");
    p.inicial = inicial;
    p.final = final;
    p.salario = c(salario);
    p.comissao = c(comissao);
    p.extras = c(extras);
    p.usuario = 1;
    return p;
}

// Holds one CAIXA row's money columns in cents and its CAIXA_FUNCIONARIO, so a test can check both
// directions and both interest columns at once.
struct Lancamento {
    qint64 entrada, saida, rjuros, pjuros, vcusto, vcomissao;
    int funcionario;
};

// Reads each column with its own query keyed by CAIXA_CODIGO. A code with no row reads whatever
// fx.dinheiro and fx.valor return for an empty result.
Lancamento lancamento(BancoContas& fx, int codigo)
{
    const auto v = [&](const char* coluna) {
        return fx.dinheiro(QStringLiteral("SELECT %1 FROM CAIXA WHERE CAIXA_CODIGO = :c").arg(QLatin1String(coluna)), {{"c", codigo}})
            .centavos();
    };
    return {v("CAIXA_ENTRADA"), v("CAIXA_SAIDA"), v("CAIXA_RJUROS"), v("CAIXA_PJUROS"), v("CAIXA_VCUSTO"), v("CAIXA_VCOMISSAO"),
            fx.valor(QStringLiteral("SELECT CAIXA_FUNCIONARIO FROM CAIXA WHERE CAIXA_CODIGO = :c"), {{"c", codigo}}).toInt()};
}

// Reads the side's settled column in cents. For "receber vazio lê zero" the stored null becomes
// 10000 after settlement.
qint64 quitado(BancoContas& fx, const LadoConta& l, int codigo)
{
    return fx.dinheiro(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :c").arg(l.colunaQuitado, l.tabela, l.coluna("CODIGO")),
                       {{"c", codigo}})
        .centavos();
}

}  // namespace

// Every slot builds its own BancoContas, so no rows carry over between tests. Each balance check
// starts from 100000 cents, the cash the fixture leaves.
class TestLiquidacao : public QObject {
    Q_OBJECT

private slots:
    // One account settled: the amount lowers what is owed, the interest stays in the cash only.
    void quitarUma_data()
    {
        QTest::addColumn<bool>("receber");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QVariant>("jaQuitado");
        QTest::addColumn<qint64>("custo");
        QTest::addColumn<qint64>("comissao");
        QTest::addColumn<qint64>("valor");
        QTest::addColumn<qint64>("juros");
        QTest::addColumn<qint64>("quitadoDepois");
        QTest::addColumn<qint64>("vcusto");
        QTest::addColumn<qint64>("vcomissao");
        QTest::addColumn<int>("funcionario");
        // Here 3000 already settled plus 7000 paid covers the 10000 total. The 200 of interest
        // reaches the cash entry but not the settled column.
        QTest::newRow("receber 70 + 2 de juros") << true << 10000LL << QVariant(3000) << 0LL << 0LL << 7000LL << 200LL
                                                 << 10000LL << 0LL << 0LL << 7;
        // Paying 10000 of a 20000 total moves half the cost (5000 → 2500) and half the commission
        // (2000 → 1000) into the entry.
        QTest::newRow("receber custo e comissão") << true << 20000LL << QVariant(0) << 5000LL << 2000LL << 10000LL << 0LL
                                                  << 10000LL << 2500LL << 1000LL << 7;
        // A null settled column counts as zero, so the whole 10000 is owed and paid.
        QTest::newRow("receber vazio lê zero") << true << 10000LL << QVariant() << 0LL << 0LL << 10000LL << 0LL << 10000LL
                                               << 0LL << 0LL << 7;
        // On the payable side, 6000 of 10000 carries 60% of the 3000 cost, which is 1800. The
        // expected employee is 1, where the receivable rows expect 7.
        QTest::newRow("pagar 60 + 2 de juros") << false << 10000LL << QVariant(0) << 3000LL << 0LL << 6000LL << 200LL
                                               << 6000LL << 1800LL << 0LL << 1;
    }
    void quitarUma()
    {
        QFETCH(bool, receber);
        QFETCH(qint64, total);
        QFETCH(QVariant, jaQuitado);
        QFETCH(qint64, custo);
        QFETCH(qint64, comissao);
        QFETCH(qint64, valor);
        QFETCH(qint64, juros);
        QFETCH(qint64, quitadoDepois);
        QFETCH(qint64, vcusto);
        QFETCH(qint64, vcomissao);
        QFETCH(int, funcionario);
        BancoContas fx(Engine::Embedded);
        VERIFICAR_OK(fx.preparo);
        const LadoConta& l = lado(receber);
        // The 3 is the counterpart: the last check reads it back from CAIXA_CLIENTE or
        // CAIXA_FORNECEDOR.
        const int conta = fx.conta(l, total, jaQuitado, hoje.addDays(-10), 3, custo, comissao);
        // Sends exactly what is stored as still owed, so the writer has no reason to answer
        // ContaAlterada. An invalid jaQuitado gives toLongLong() 0.
        const qint64 devido = total - jaQuitado.toLongLong();
        // quitar returns the CAIXA code of its entry, which lancamento then reads.
        const int codigo = LiquidacaoContas(l, Banco).quitar(pedido(conta, devido, valor, juros));

        QCOMPARE(quitado(fx, l, conta), quitadoDepois);
        const Lancamento e = lancamento(fx, codigo);
        QCOMPARE(receber ? e.entrada : e.saida, valor);
        QCOMPARE(receber ? e.rjuros : e.pjuros, juros);
        // The columns of the other direction must stay zero: a receivable writes nothing to exit
        // or paid interest, and the reverse for a payable.
        QCOMPARE(receber ? e.saida + e.pjuros : e.entrada + e.rjuros, 0LL);
        QCOMPARE(e.vcusto, vcusto);
        QCOMPARE(e.vcomissao, vcomissao);
        QCOMPARE(e.funcionario, funcionario);
        // Amount plus interest moves the balance up for receivables and down for payables: 100000
        // + 7000 + 200 = 107200 in the first row.
        QCOMPARE(fx.saldo().centavos(), 100000 + (receber ? 1 : -1) * (valor + juros));
        // The query has no WHERE, which works only because this fixture holds a single account and
        // a single entry.
        QCOMPARE(fx.valor(QStringLiteral("SELECT %1 FROM %2").arg(l.colunaDtQuitacao, l.tabela)).toDate(), hoje);
        QCOMPARE(fx.valor(QStringLiteral("SELECT %1 FROM CAIXA").arg(receber ? "CAIXA_CLIENTE" : "CAIXA_FORNECEDOR")).toInt(), 3);
    }

    // Refused settlements write nothing and say why.
    void quitarRecusa_data()
    {
        QTest::addColumn<qint64>("devidoVisto");
        QTest::addColumn<qint64>("valor");
        QTest::addColumn<qint64>("juros");
        QTest::addColumn<bool>("fecharCaixa");
        QTest::addColumn<QString>("mensagem");
        const QString alterada = ContaAlterada::mensagem();
        QTest::newRow("zero") << 10000LL << 0LL << 0LL << false << "Informe um valor positivo.";
        QTest::newRow("negativo") << 10000LL << -100LL << 0LL << false << "Informe um valor positivo.";
        QTest::newRow("juros negativos") << 10000LL << 100LL << -1LL << false << "Os juros não podem ser negativos.";
        // Asking 10001 against 10000 owed gets the same message as an owed amount that changed
        // underneath.
        QTest::newRow("mais que o devido") << 10000LL << 10001LL << 0LL << false << alterada;
        // The caller saw 12000 owed while 10000 is stored.
        QTest::newRow("devido mudou") << 12000LL << 100LL << 0LL << false << alterada;
        QTest::newRow("caixa fechado") << 10000LL << 100LL << 0LL << true << LancamentosCaixa::mensagemCaixaFechado();
    }
    void quitarRecusa()
    {
        QFETCH(qint64, devidoVisto);
        QFETCH(qint64, valor);
        QFETCH(qint64, juros);
        QFETCH(bool, fecharCaixa);
        QFETCH(QString, mensagem);
        BancoContas fx(Engine::Embedded);
        VERIFICAR_OK(fx.preparo);
        // Both sides share one fixture, so the receivable created first is still present when the
        // payable runs. In the closed-cash row the UPDATE simply runs twice.
        for (bool receber : {true, false}) {
            const LadoConta& l = lado(receber);
            const int conta = fx.conta(l, 10000, 0, hoje, 3);
            if (fecharCaixa)
                VERIFICAR_OK(fx.exec(QStringLiteral("UPDATE CAIXA_CONTROLE SET CAI_STATUS = 1")));
            // retrato snapshots the database, so the comparison after the refusal proves that not
            // even a partial write stayed.
            const QString antes = fx.retrato();
            try {
                LiquidacaoContas(l, Banco).quitar(pedido(conta, devidoVisto, valor, juros));
                QFAIL("settled");
            } catch (const DatabaseError& e) {
                QCOMPARE(e.message(), mensagem);
            }
            QCOMPARE(fx.retrato(), antes);
        }
    }

    // One amount over a client's open receivables, lowest code first; one entry per professional.
    // Cost and commission follow each professional's share of his open receivables:
    // 40,00 × 15,00 / 90,00 = 6,67.
    void porContraparte_data()
    {
        QTest::addColumn<bool>("receber");
        QTest::addColumn<int>("profissional9");  // professional of receivable 9
        QTest::addColumn<qint64>("valor");
        QTest::addColumn<qint64>("juros");
        QTest::addColumn<qint64>("quitado9");
        QTest::addColumn<QList<qint64>>("entradas");  // per entry: amount
        QTest::addColumn<QList<qint64>>("comissoes");
        QTest::addColumn<QList<int>>("funcionarios");
        // Account 5 is paid in full (3000), and the remaining 1000 goes to 9, whose settled column
        // rises from 1000 to 2000. The whole amount becomes one entry for professional 7.
        QTest::newRow("5 e 9 com 40,00") << true << 7 << 4000LL << 0LL << 1000LL << QList<qint64>{4000} << QList<qint64>{667}
                                         << QList<int>{7};
        QTest::newRow("com 5,00 de juros") << true << 7 << 4000LL << 500LL << 1000LL << QList<qint64>{4000}
                                           << QList<qint64>{667} << QList<int>{7};
        // With 9 under professional 8, there are two entries. For 7: 3000 paid, commission 300 ×
        // 3000 / 3000 = 300. For 8: 5000 paid, commission 1200 × 5000 / 6000 = 1000. The 500 of
        // interest rides on the first entry only.
        QTest::newRow("dois profissionais") << true << 8 << 8000LL << 500LL << 5000LL << QList<qint64>{3000, 5000}
                                            << QList<qint64>{300, 1000} << QList<int>{7, 8};
        // Payables carry no commission share, and the entry's employee is 1.
        QTest::newRow("fornecedor") << false << 8 << 4000LL << 500LL << 1000LL << QList<qint64>{4000} << QList<qint64>{0}
                                    << QList<int>{1};
    }
    void porContraparte()
    {
        QFETCH(bool, receber);
        QFETCH(int, profissional9);
        QFETCH(qint64, valor);
        QFETCH(qint64, juros);
        QFETCH(qint64, quitado9);
        QFETCH(QList<qint64>, entradas);
        QFETCH(QList<qint64>, comissoes);
        QFETCH(QList<int>, funcionarios);
        BancoContas fx(Engine::Embedded);
        VERIFICAR_OK(fx.preparo);
        const LadoConta& l = lado(receber);
        // 9 (owing 50,00, commission 10,00) comes after 5 (owing 30,00, commission 3,00).
        fx.conta(l, 6000, QVariant(1000), hoje.addDays(5), 3, 0, 1200, profissional9, 9);
        fx.conta(l, 3000, QVariant(), hoje.addDays(-5), 3, 0, 300, 7, 5);
        fx.conta(l, 4000, QVariant(4000), hoje, 3, 0, 0, 7, 6);    // settled
        fx.conta(l, 9900, QVariant(0), hoje, 4, 0, 0, 7, 10);      // another counterpart
        const ResultadoContraparte r =
            LiquidacaoContas(l, Banco).quitarPorContraparte(pedidoContraparte(3, 8000, valor, juros));

        // The null settled column of 5 ends at its full 3000.
        QCOMPARE(quitado(fx, l, 5), 3000LL);
        QCOMPARE(quitado(fx, l, 9), 1000 + quitado9);
        QCOMPARE(quitado(fx, l, 10), 0LL);
        // Only the accounts the amount reached are listed. The settled 6 and counterpart 4's
        // account 10 stay out.
        QCOMPARE(r.contas, (QList<int>{5, 9}));
        QCOMPARE(r.lancamentos.size(), entradas.size());
        qint64 movido = 0;
        for (int i = 0; i < entradas.size(); ++i) {
            const Lancamento e = lancamento(fx, r.lancamentos.at(i));
            QCOMPARE(receber ? e.entrada : e.saida, entradas.at(i));
            // Interest is written on the first entry only, whatever the number of professionals.
            QCOMPARE(receber ? e.rjuros : e.pjuros, i == 0 ? juros : 0);
            QCOMPARE(e.vcomissao, comissoes.at(i));
            QCOMPARE(e.funcionario, funcionarios.at(i));
            movido += entradas.at(i) + (i == 0 ? juros : 0);
        }
        // The entries plus the interest add up to exactly what was requested, so no cent is lost
        // to the split.
        QCOMPARE(movido, valor + juros);
        QCOMPARE(fx.saldo().centavos(), 100000 + (receber ? 1 : -1) * (valor + juros));
        // What client 3 still owes falls by the amount paid, interest not counted: 8000 − 4000 =
        // 4000 in the first row.
        QCOMPARE(LiquidacaoContas(l, Banco).devidoDaContraparte(3).centavos(), 8000 - valor);

        // More than is owed now: nothing moves.
        const QString antes = fx.retrato();
        // The owed amount sent is the current one, but the amount is one cent above it. The writer
        // throws ContaAlterada rather than settling part of it.
        QVERIFY_THROWS_EXCEPTION(ContaAlterada, LiquidacaoContas(l, Banco).quitarPorContraparte(
                                                    pedidoContraparte(3, 8000 - valor, 8001 - valor, 0)));
        QCOMPARE(fx.retrato(), antes);
    }

    // An account stored with a negative cost or commission (older data) is still settled, one
    // by one or by client: its share goes to the cash as 0,00 and the writer names it for the
    // window to show.
    void negativoGravadoQuitaComAviso_data()
    {
        QTest::addColumn<bool>("porCliente");
        QTest::addColumn<qint64>("custo");
        QTest::addColumn<qint64>("comissao");
        QTest::addColumn<qint64>("vcusto");
        QTest::addColumn<qint64>("vcomissao");
        QTest::addColumn<QString>("aviso");
        const QString custo = QStringLiteral("A conta nº 5 tem o valor de custo negativo (R$ -10,00): no caixa ele foi lançado "
                                             "como zero. Corrija a conta.");
        const QString comissao = QStringLiteral("A conta nº 5 tem o valor de comissão negativo (R$ -3,00): no caixa ele foi "
                                                "lançado como zero. Corrija a conta.");
        QTest::newRow("custo") << false << -1000LL << 0LL << 0LL << 0LL << custo;
        QTest::newRow("comissão") << false << 0LL << -300LL << 0LL << 0LL << comissao;
        // With 9 (cost 20,00, commission 4,00) settled too, only 5's share counts as zero.
        QTest::newRow("por cliente, custo") << true << -1000LL << 0LL << 2000LL << 400LL << custo;
        QTest::newRow("por cliente, comissão") << true << 0LL << -300LL << 2000LL << 400LL << comissao;
    }
    void negativoGravadoQuitaComAviso()
    {
        QFETCH(bool, porCliente);
        QFETCH(qint64, custo);
        QFETCH(qint64, comissao);
        QFETCH(qint64, vcusto);
        QFETCH(qint64, vcomissao);
        QFETCH(QString, aviso);
        BancoContas fx(Engine::Embedded);
        VERIFICAR_OK(fx.preparo);
        const LadoConta& l = lado(true);
        fx.conta(l, 10000, QVariant(0), hoje, 3, custo, comissao, 7, 5);
        if (porCliente)
            fx.conta(l, 10000, QVariant(0), hoje, 3, 2000, 400, 7, 9);
        LiquidacaoContas liquidacao(l, Banco);
        int codigo = 0;
        if (porCliente)
            codigo = liquidacao.quitarPorContraparte(pedidoContraparte(3, 20000, 20000, 0)).lancamentos.value(0);
        else
            codigo = liquidacao.quitar(pedido(5, 10000, 10000, 0));
        QCOMPARE(quitado(fx, l, 5), 10000LL);
        const Lancamento e = lancamento(fx, codigo);
        QCOMPARE(e.entrada, porCliente ? 20000LL : 10000LL);
        QCOMPARE(e.vcusto, vcusto);
        QCOMPARE(e.vcomissao, vcomissao);
        // avisos holds exactly one message, naming account 5 and its stored negative value.
        QCOMPARE(liquidacao.avisos(), QStringList{aviso});
        QCOMPARE(fx.saldo().centavos(), 100000 + e.entrada);
    }

    // A fixture trigger fails a later write of each writer: nothing of it stays.
    void falhaNoMeioNaoDeixaNada_data()
    {
        QTest::addColumn<QString>("escritor");
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("evento");
        QTest::addColumn<QString>("quando");
        // The trigger fails the insert of the second installment, so the first installment,
        // already written, must be undone.
        QTest::newRow("parcelas") << "parcelas" << "RECEBER" << "BEFORE INSERT" << "NEW.REC_PARCELA = '2/3'";
        QTest::newRow("receber uma") << "quitar" << "CAIXA" << "BEFORE INSERT" << "1 = 1";
        // The trigger fires on the update of account 9, which comes after account 5 has already
        // been written in the same call.
        QTest::newRow("por cliente, segunda conta") << "contraparte" << "RECEBER" << "BEFORE UPDATE"
                                                    << "NEW.REC_CODIGO = 9 AND NEW.REC_VR_RECEBIDO > 10";
        QTest::newRow("por cliente, caixa") << "contraparte" << "CAIXA" << "BEFORE INSERT" << "1 = 1";
        QTest::newRow("funcionário") << "funcionario" << "CAIXA" << "BEFORE INSERT" << "1 = 1";
    }
    void falhaNoMeioNaoDeixaNada()
    {
        QFETCH(QString, escritor);
        QFETCH(QString, tabela);
        QFETCH(QString, evento);
        QFETCH(QString, quando);
        BancoContas fx(Engine::Embedded);
        VERIFICAR_OK(fx.preparo);
        const LadoConta& l = LadosConta::receber();
        fx.conta(l, 3000, QVariant(), hoje, 3, 0, 0, 7, 5);
        fx.conta(l, 6000, QVariant(1000), hoje, 3, 0, 0, 7, 9);
        // The trigger is installed after the accounts are seeded, so the seed inserts are not
        // stopped by it.
        VERIFICAR_OK(fx.falharEm(tabela, evento, quando));
        // The snapshot is taken with the trigger in place: only the writer's own changes could
        // make it differ.
        const QString antes = fx.retrato();
        LiquidacaoContas liquidacao(l, Banco);
        try {
            if (escritor == QLatin1String("parcelas")) {
                QList<NovaConta> plano;
                const QList<Dinheiro> valores = RegrasContas::parcelas(c(10000), 3, l.arredondamento);
                for (int j = 1; j <= 3; ++j)
                    plano << NovaConta{QStringLiteral("VENDAS"), QStringLiteral("%1/3").arg(j), QStringLiteral("D1"), 3, hoje,
                                       QTime::currentTime(), hoje.addMonths(j), {}, valores.at(j - 1), {}, 7, {}};
                liquidacao.gravar(plano);
            } else if (escritor == QLatin1String("quitar")) {
                liquidacao.quitar(pedido(5, 3000, 3000, 100));
            } else if (escritor == QLatin1String("contraparte")) {
                liquidacao.quitarPorContraparte(pedidoContraparte(3, 8000, 4000, 0));
            } else {
                PagamentoFuncionario::pagar(Banco, pagamento(100000, 0, 0, hoje, hoje));
            }
            QFAIL("the injected failure did not happen");
        } catch (const DatabaseError& e) {
            // The text comes from the fixture's trigger. Matching it keeps a refusal for any other
            // reason from passing as the injected failure.
            QVERIFY2(e.message().contains(QLatin1String("falha injetada")), qPrintable(e.message()));
        }
        // An equal snapshot shows that the writes the call made before the failure were all rolled
        // back.
        QCOMPARE(fx.retrato(), antes);
    }

    // A saved plan holds exactly the amounts planned.
    void parcelasGravadas()
    {
        BancoContas fx(Engine::Embedded);
        VERIFICAR_OK(fx.preparo);
        for (bool receber : {true, false}) {
            const LadoConta& l = lado(receber);
            QList<NovaConta> plano;
            // The two sides round the installments differently: the receivable plan ends with 3330
            // and the payable one with 3334, while each plan still sums to 10000.
            const QList<Dinheiro> valores = RegrasContas::parcelas(c(10000), 3, l.arredondamento);
            for (int j = 1; j <= 3; ++j)
                plano << NovaConta{QStringLiteral("VENDAS"), QStringLiteral("%1/3").arg(j), {}, 3, hoje, QTime(10, 0),
                                   RegrasContas::vencimento(QDate(2024, 1, 31), RegrasContas::Intervalo::Mensal, j), c(1),
                                   valores.at(j - 1), c(2), 7, QStringLiteral("PLANO")};
            const QList<int> codigos = LiquidacaoContas(l, Banco).gravar(plano);
            QCOMPARE(codigos.size(), 3);
            QCOMPARE(fx.dinheiro(QStringLiteral("SELECT SUM(%1) FROM %2").arg(l.coluna("VR_TOTAL"), l.tabela)).centavos(), 10000LL);
            QCOMPARE(fx.dinheiro(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :c").arg(l.coluna("VR_TOTAL"), l.tabela, l.coluna("CODIGO")),
                                 {{"c", codigos.last()}})
                         .centavos(),
                     receber ? 3330LL : 3334LL);
            // The expected value shows that a monthly step from the last day of January clamps to
            // the last day of a shorter February.
            QCOMPARE(fx.valor(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :c").arg(l.coluna("DT_VENCIMENTO"), l.tabela, l.coluna("CODIGO")),
                              {{"c", codigos.at(1)}})
                         .toDate(),
                     QDate(2024, 2, 29));
            // Every new installment is stored with 0 settled, not null.
            QCOMPARE(fx.valor(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = 0").arg(l.tabela, l.colunaQuitado)).toInt(), 3);
        }
    }

    void pagamentoDeFuncionario()
    {
        BancoContas fx(Engine::Embedded);
        VERIFICAR_OK(fx.preparo);
        const QDate inicio = hoje.addMonths(-1);
        // Commissions of employee 7 in the range (both days included), and one of another employee.
        for (const auto& [dia, func, comissao] : {std::tuple{inicio, 7, 1000}, {hoje, 7, 500}, {hoje, 8, 999}, {inicio.addDays(-1), 7, 77}})
            VERIFICAR_OK(fx.exec(QStringLiteral("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DATA, CAIXA_FUNCIONARIO, CAIXA_VCOMISSAO, CAIXA_ENTRADA) "
                                   "VALUES ('VENDA', :d, :f, :c, 0)"),
                    {{"d", dia}, {"f", func}, {"c", QVariant::fromValue(c(comissao))}}));
        // The range includes both of its days, giving 1000 + 500. Employee 8's 999 and the 77 of
        // the day before the range are left out.
        QCOMPARE(PagamentoFuncionario::comissaoNoPeriodo(Banco, 7, inicio, hoje).centavos(), 1500LL);

        const PagamentoFeito a = PagamentoFuncionario::pagar(Banco, pagamento(100000, 1500, 250, inicio, hoje));
        const PagamentoFeito b = PagamentoFuncionario::pagar(Banco, pagamento(5000, 0, 0, hoje, hoje));
        // Same-day payments keep their own numbers.
        QVERIFY(b.codigo > a.codigo);
        for (const PagamentoFeito& p : {a, b}) {
            // The entry's CAIXA_DOCUMENTO holds the payment's number as text.
            QCOMPARE(fx.valor(QStringLiteral("SELECT CAIXA_DOCUMENTO FROM CAIXA WHERE CAIXA_CODIGO = :c"), {{"c", p.lancamento}}).toString(),
                     QString::number(p.codigo));
            const Lancamento e = lancamento(fx, p.lancamento);
            // The whole payment is written as exit and as cost, with user 1 as the entry's
            // employee.
            QCOMPARE(e.saida, p.valor.centavos());
            QCOMPARE(e.vcusto, p.valor.centavos());
            QCOMPARE(e.funcionario, 1);
        }
        QCOMPARE(a.valor.centavos(), 101750LL);
        // The balance is allowed to go negative: 100000 − 101750 = −1750.
        QCOMPARE(a.saldoDepois.centavos(), 100000 - 101750);
        QCOMPARE(fx.valor(QStringLiteral("SELECT CAIXA_OBS FROM CAIXA WHERE CAIXA_CODIGO = :c"), {{"c", a.lancamento}}).toString(),
                 PagamentoFuncionario::obsDoLancamento(QStringLiteral("JOANA"), hoje));
        QCOMPARE(fx.saldo().centavos(), 100000 - 101750 - 5000);

        // The range of payment a is taken; a salary-only payment marks no commission.
        QCOMPARE(PagamentoFuncionario::pagamentoSobreposto(Banco, 7, hoje.addDays(-3), hoje.addDays(3)), a.codigo);
        QCOMPARE(PagamentoFuncionario::pagamentoSobreposto(Banco, 7, hoje.addDays(1), hoje.addDays(3)), 0);
        // Employee 8 has commissions but no payment, so nothing overlaps.
        QCOMPARE(PagamentoFuncionario::pagamentoSobreposto(Banco, 8, inicio, hoje), 0);

        // A closed cash period refuses the payment and keeps nothing of it.
        VERIFICAR_OK(fx.exec(QStringLiteral("UPDATE CAIXA_CONTROLE SET CAI_STATUS = 1")));
        const QString antes = fx.retrato();
        try {
            PagamentoFuncionario::pagar(Banco, pagamento(100, 0, 0, hoje, hoje));
            QFAIL("paid into a closed period");
        } catch (const DatabaseError& e) {
            QCOMPARE(e.message(), LancamentosCaixa::mensagemCaixaFechado());
        }
        QCOMPARE(fx.retrato(), antes);
    }

    // Two workstations, two processes, settle one receivable at once: one entry, the balance moved
    // once, and the other workstation is told the account changed.
    void duasEstacoesQuitamAMesmaConta()
    {
        // This test needs a real server, because the embedded engine cannot be shared by two
        // processes at once.
        if (!TestDatabase::serverConfigured())
            QSKIP("needs the private Firebird server (VELORA_TEST_FB_SERVER)");
        BancoContas fx(Engine::Server);
        VERIFICAR_OK(fx.preparo);
        const int conta = fx.conta(LadosConta::receber(), 10000, 0, hoje, 3);
        // Each EstacaoRemota is a separate process running against the fixture's database file, so
        // the two settlements use independent connections.
        EstacaoRemota primeira(QStringLiteral("estacao_contas"), fx.arquivo);
        EstacaoRemota segunda(QStringLiteral("estacao_contas"), fx.arquivo);
        const QList<EstacaoRemota*> estacoes{&primeira, &segunda};
        for (EstacaoRemota* e : estacoes)
            VERIFICAR_OK(e->iniciar());
        bool esperaram = false;
        {
            // Both start while the row is held here, so they meet at the row.
            QSqlDatabase outra = QSqlDatabase::cloneDatabase(fx.db, QStringLiteral("segura"));
            Connections::open(outra);
            {
                TransactionGuard segura(QStringLiteral("segura"));
                // This no-op update takes the row's write lock, so both workstations' settlement
                // writes block on it.
                segura.executeRetrying(QStringLiteral("UPDATE RECEBER SET REC_VR_RECEBIDO = REC_VR_RECEBIDO WHERE REC_CODIGO = :c"),
                                       {{"c", conta}});
                for (EstacaoRemota* e : estacoes)
                    e->enviar(QStringLiteral("quitar\t%1\t10000\t10000").arg(conta));
                // Waits until two writes are blocked, so releasing the row lets them race from the
                // same point. If they never block, esperaram stays false and the test fails.
                esperaram = esperarEscritasPresas(fx.db, 2);
                segura.commit();
            }
            // The handle is dropped before the connection is removed by name, so the removal does
            // not happen while a QSqlDatabase still refers to it.
            outra = QSqlDatabase();
            TestDatabase::drop(QStringLiteral("segura"));
        }
        QVERIFY(esperaram);
        QStringList respostas;
        for (EstacaoRemota* e : estacoes) {
            respostas << e->resposta();
            QVERIFY2(!respostas.last().isEmpty(), "a workstation went silent");
        }
        // Sorting puts "ok\t" before "recusado\t" regardless of which workstation won.
        respostas.sort();
        QVERIFY2(respostas.at(0).startsWith(QLatin1String("ok\t")), qPrintable(respostas.join(u'|')));
        QCOMPARE(respostas.at(1), QStringLiteral("recusado\t") + ContaAlterada::mensagem());
        QCOMPARE(fx.valor(QStringLiteral("SELECT COUNT(*) FROM CAIXA")).toInt(), 1);
        // The cash moved once: 100000 + 10000.
        QCOMPARE(fx.saldo().centavos(), 110000LL);
        QCOMPARE(quitado(fx, LadosConta::receber(), conta), 10000LL);
    }
};

QTEST_MAIN(TestLiquidacao)
#include "tst_liquidacao.moc"

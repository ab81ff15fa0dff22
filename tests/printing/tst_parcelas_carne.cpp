/*
 * Checks the installment booklet's arithmetic on money values parsed from decimal text. Round_05
 * rounds one share of a total. planoParcelas turns a total, a count, a first due date and an
 * interval code into labelled installments. The last installment takes whatever the rounded shares
 * leave over, so the plan always adds up to the total. Bad input is rejected by throwing
 * CarneInvalido, and the thrown message is checked by its prefix.
 */
#include "ParcelasCarne.h"

#include <QTest>

namespace {

// Dereferences the parse result without checking it, so the text must be a valid decimal amount.
Dinheiro reais(const char* texto)
{
    return *Dinheiro::deTextoDecimal(QString::fromLatin1(texto));
}

// Text that does not match dd/MM/yyyy gives an invalid QDate, not an error.
QDate dia(const char* texto)
{
    return QDate::fromString(QLatin1String(texto), QStringLiteral("dd/MM/yyyy"));
}

}  // namespace

// The booklet's arithmetic, on integer cents and dates.
class TestParcelasCarne : public QObject {
    Q_OBJECT

private slots:
    // The rows pin the rounding of one share to steps of 0.05 by its cents digit. A digit of 0 or
    // 1 goes down to 0, 2 to 6 becomes 5, and 7 to 9 goes up to the next ten. So 12.31 becomes
    // 12.30, 12.32 becomes 12.35, 12.36 becomes 12.35 and 12.39 becomes 12.40.
    void parcelasArredondadasSomamOTotal_data()
    {
        QTest::addColumn<QString>("total");
        QTest::addColumn<int>("parcelas");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("12,31 desce") << "12.31" << 1 << "12.30";
        QTest::newRow("12,32 sobe") << "12.32" << 1 << "12.35";
        QTest::newRow("12,36 desce") << "12.36" << 1 << "12.35";
        QTest::newRow("12,39 sobe de casa") << "12.39" << 1 << "12.40";
        QTest::newRow("já em cinco") << "12.35" << 1 << "12.35";
        // 100.00 / 3 is 33.33, and a cents digit of 3 rounds to 33.35.
        QTest::newRow("33,3333 (100 em 3)") << "100.00" << 3 << "33.35";
        // 1.14 / 2 is exactly 0.57, which rounds up to 0.60 just as a single 0.57 does in the next
        // row.
        QTest::newRow("1,14 em 2 sem binário") << "1.14" << 2 << "0.60";
        QTest::newRow("0,57 exato") << "0.57" << 1 << "0.60";
        QTest::newRow("zero fica") << "0.00" << 1 << "0.00";
        // Negative and zero totals come back unrounded.
        QTest::newRow("negativo fica") << "-12.32" << 1 << "-12.32";
        // 9999999999.99 / 7 is 1428571428.57, rounded to 1428571428.60 without losing precision on
        // a large total.
        QTest::newRow("grande") << "9999999999.99" << 7 << "1428571428.60";
    }

    void parcelasArredondadasSomamOTotal()
    {
        QFETCH(QString, total);
        QFETCH(int, parcelas);
        QFETCH(QString, esperado);
        // Only the rounded share is compared, as text.
        QCOMPARE(Round_05(*Dinheiro::deTextoDecimal(total), parcelas).toString(), esperado);
    }

    void planoDeVencimentosPorIntervalo_data()
    {
        QTest::addColumn<QString>("total");
        QTest::addColumn<int>("parcelas");
        QTest::addColumn<QString>("primeiro");
        QTest::addColumn<int>("intervalo");
        QTest::addColumn<QStringList>("esperado");  // "rótulo vencimento valor"
        // Two shares of 33.35 make 66.70, so the third installment is 100.00 - 66.70 = 33.30.
        QTest::newRow("100 em 3 mensal: a última leva a diferença")
            << "100.00" << 3 << "10/05/2024" << IntervaloMensal
            << QStringList{"1/3 10/05/2024 33.35", "2/3 10/06/2024 33.35", "3/3 10/07/2024 33.30"};
        QTest::newRow("100 em 4: iguais") << "100.00" << 4 << "10/05/2024" << IntervaloMensal
                                          << QStringList{"1/4 10/05/2024 25.00", "2/4 10/06/2024 25.00",
                                                         "3/4 10/07/2024 25.00", "4/4 10/08/2024 25.00"};
        // Each due date is counted from the first date, not from the one before it. 31/01 plus one
        // month clamps to 29/02, but 31/01 plus two months is still 31/03.
        QTest::newRow("mensal em fim de mês") << "90.00" << 3 << "31/01/2024" << IntervaloMensal
                                              << QStringList{"1/3 31/01/2024 30.00", "2/3 29/02/2024 30.00",
                                                             "3/3 31/03/2024 30.00"};
        // Interval codes as these rows use them: 5 adds 14 days, 6 adds 7 days, 3 adds two months,
        // 2 adds three months, 1 adds six months and 0 adds a year.
        QTest::newRow("quinzenal: 14 dias, a partir do primeiro")
            << "30.00" << 3 << "01/03/2023" << 5
            << QStringList{"1/3 01/03/2023 10.00", "2/3 15/03/2023 10.00", "3/3 29/03/2023 10.00"};
        QTest::newRow("semanal começa no primeiro") << "20.00" << 2 << "10/03/2024" << 6
                                                    << QStringList{"1/2 10/03/2024 10.00", "2/2 17/03/2024 10.00"};
        QTest::newRow("bimestral") << "20.00" << 2 << "31/12/2023" << 3
                                   << QStringList{"1/2 31/12/2023 10.00", "2/2 29/02/2024 10.00"};
        QTest::newRow("trimestral") << "20.00" << 2 << "30/11/2023" << 2
                                    << QStringList{"1/2 30/11/2023 10.00", "2/2 29/02/2024 10.00"};
        QTest::newRow("semestral") << "20.00" << 2 << "31/08/2023" << 1
                                   << QStringList{"1/2 31/08/2023 10.00", "2/2 29/02/2024 10.00"};
        // One year after 29/02/2024 clamps to 28/02/2025.
        QTest::newRow("anual de 29/02") << "20.00" << 2 << "29/02/2024" << 0
                                        << QStringList{"1/2 29/02/2024 10.00", "2/2 28/02/2025 10.00"};
        // With one installment the last one takes the whole total, so 12.32 stays unrounded even
        // though Round_05 alone gives 12.35.
        QTest::newRow("uma parcela é o total") << "12.32" << 1 << "05/06/2024" << IntervaloMensal
                                               << QStringList{"1/1 05/06/2024 12.32"};
    }

    void planoDeVencimentosPorIntervalo()
    {
        QFETCH(QString, total);
        QFETCH(int, parcelas);
        QFETCH(QString, primeiro);
        QFETCH(int, intervalo);
        QFETCH(QStringList, esperado);
        const QList<ParcelaCarne> plano =
            planoParcelas(*Dinheiro::deTextoDecimal(total), parcelas, dia(qPrintable(primeiro)), intervalo);
        QStringList linhas;
        Dinheiro soma;
        for (const ParcelaCarne& p : plano) {
            linhas << QStringLiteral("%1 %2 %3").arg(p.rotulo, p.vencimento.toString(QStringLiteral("dd/MM/yyyy")),
                                                    p.valor.toString());
            soma += p.valor;
        }
        QCOMPARE(linhas, esperado);
        // Whatever the rounding, the installments must add back to the total exactly.
        QCOMPARE(soma, *Dinheiro::deTextoDecimal(total));
    }

    // 1000.00 / 120 is 8.33, rounded to 8.35. 119 × 8.35 = 993.65, so the last installment is
    // 6.35. The last one is due 119 months after 15/01/2024, which is 15/12/2033.
    void cento_e_vinte_parcelas_somam_o_total()
    {
        const QList<ParcelaCarne> plano = planoParcelas(reais("1000.00"), 120, dia("15/01/2024"), IntervaloMensal);
        QCOMPARE(plano.size(), 120);
        QCOMPARE(plano.first().valor, reais("8.35"));
        QCOMPARE(plano.last().rotulo, QStringLiteral("120/120"));
        QCOMPARE(plano.last().vencimento, dia("15/12/2033"));
        QCOMPARE(plano.last().valor, reais("6.35"));
    }

    void totalOuIntervaloInvalidoRecusado_data()
    {
        QTest::addColumn<QString>("total");
        QTest::addColumn<int>("parcelas");
        QTest::addColumn<int>("intervalo");
        QTest::addColumn<QString>("inicio");
        // 0.10 / 3 rounds to 0.05, and two of those use the whole 0.10, which leaves 0.00 for the
        // last installment.
        QTest::newRow("última zerada") << "0.10" << 3 << IntervaloMensal << "Não é possível dividir R$ 0,10 em 3";
        // Each of these shares rounds to 0.00, so the rejection happens before any last
        // installment is worked out.
        QTest::newRow("parcela zerada") << "0.03" << 2 << IntervaloMensal << "Não é possível dividir R$ 0,03 em 2 parcelas: cada parcela ficaria com R$ 0,00";
        QTest::newRow("uma parcela de um centavo") << "0.06" << 6 << IntervaloMensal << "Não é possível dividir R$ 0,06 em 6 parcelas: cada";
        // 1.00 / 30 rounds to 0.05, and 29 × 0.05 = 1.45 leaves a last installment of -0.45.
        QTest::newRow("última negativa") << "1.00" << 30 << IntervaloMensal << "Não é possível dividir R$ 1,00 em 30";
        QTest::newRow("sem parcelas") << "10.00" << 0 << IntervaloMensal << "Informe a quantidade de parcelas!";
        QTest::newRow("total zero") << "0.00" << 2 << IntervaloMensal << "Informe o valor total!";
        // A negative total is refused here, even though Round_05 passes negatives through.
        QTest::newRow("total negativo") << "-5.00" << 2 << IntervaloMensal << "Informe o valor total!";
        QTest::newRow("sem intervalo") << "10.00" << 2 << -1 << "Selecione um intervalo de geração das parcelas.";
    }

    void totalOuIntervaloInvalidoRecusado()
    {
        QFETCH(QString, total);
        QFETCH(int, parcelas);
        QFETCH(int, intervalo);
        QFETCH(QString, inicio);
        // The test fails if no exception is thrown. Only the start of the message is compared, so
        // the wording after that prefix can change freely.
        try {
            planoParcelas(*Dinheiro::deTextoDecimal(total), parcelas, dia("10/05/2024"), intervalo);
            QFAIL("the booklet was accepted");
        } catch (const CarneInvalido& e) {
            QVERIFY2(e.mensagem().startsWith(inicio), qPrintable(e.mensagem()));
        }
    }
};

QTEST_GUILESS_MAIN(TestParcelasCarne)
#include "tst_parcelas_carne.moc"

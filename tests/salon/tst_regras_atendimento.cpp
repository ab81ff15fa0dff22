/*
 * Checks the attendance rules as plain functions working in whole cents and thousandths of a unit.
 * Typed quantities parse to thousandths and print back to the same value, and a line total is
 * quantity times unit value rounded half up. The attendance totals combine services, products,
 * surcharge, discount and what was paid. The commission is computed once over all service lines
 * and then split across the payments so that the shares add back to it. Data rows give each case
 * with its expected numbers, and a last case requires an oversized amount to throw
 * std::overflow_error.
 */
#include "RegrasAtendimento.h"

#include <QTest>

using namespace RegrasAtendimento;

namespace {
// Short builder for amounts in cents, so table rows stay readable: c(4500) is 45,00.
Dinheiro c(qint64 centavos)
{
    return Dinheiro::deCentavos(centavos);
}
}  // namespace

// The sums and the commission of an attendance, exact to the cent.
class TestRegrasAtendimento : public QObject {
    Q_OBJECT

private slots:
    void quantidadesDigitadas_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<qint64>("milesimos");
        QTest::addColumn<bool>("valida");
        // Quantities are held in thousandths: "2" is 2000 and "0.125" is 125. Both comma and point
        // are accepted as the decimal sign, and a leading separator with no integer digits reads
        // as zero.
        QTest::newRow("inteira") << "2" << qint64(2000) << true;
        QTest::newRow("vírgula") << "1,5" << qint64(1500) << true;
        QTest::newRow("ponto") << "0.125" << qint64(125) << true;
        QTest::newRow("só decimais") << ",5" << qint64(500) << true;
        // More than three decimals do not fit in thousandths, so the text is rejected; a second
        // separator, letters or empty text are rejected too.
        QTest::newRow("quatro decimais") << "1,2345" << qint64(0) << false;
        QTest::newRow("duas vírgulas") << "1,2,3" << qint64(0) << false;
        QTest::newRow("letras") << "2a" << qint64(0) << false;
        QTest::newRow("vazia") << "" << qint64(0) << false;
    }
    void quantidadesDigitadas()
    {
        QFETCH(QString, texto);
        QFETCH(qint64, milesimos);
        QFETCH(bool, valida);
        const std::optional<qint64> q = quantidade(texto);
        QCOMPARE(q.has_value(), valida);
        if (valida) {
            QCOMPARE(*q, milesimos);
            // Round trip: formatting the parsed value and parsing it again must give the same
            // thousandths, so what is shown can be typed back unchanged.
            QCOMPARE(quantidade(textoQuantidade(*q)), q);
        }
    }

    // Quantity × unit value, half up to the cent.
    void totalDaLinha_data()
    {
        QTest::addColumn<qint64>("milesimos");
        QTest::addColumn<qint64>("unitario");
        QTest::addColumn<qint64>("total");
        QTest::newRow("2 x 45,00") << qint64(2000) << qint64(4500) << qint64(9000);
        // 1500 thousandths × 33 cents = 49500, which over 1000 is 49,5 cents and rounds up to 50.
        QTest::newRow("1,5 x 0,33 = 0,495 sobe") << qint64(1500) << qint64(33) << qint64(50);
        QTest::newRow("0,333 x 10,00 = 3,33") << qint64(333) << qint64(1000) << qint64(333);
        QTest::newRow("0,125 x 0,04 = 0,005 sobe") << qint64(125) << qint64(4) << qint64(1);
        // 124 × 4 = 496, which is 0,496 of a cent and stays at 0; the row above with 125 × 4 = 500
        // is exactly half and goes to 1.
        QTest::newRow("0,124 x 0,04 = 0,00496 fica") << qint64(124) << qint64(4) << qint64(0);
    }
    void totalDaLinha()
    {
        QFETCH(qint64, milesimos);
        QFETCH(qint64, unitario);
        QFETCH(qint64, total);
        // totalLinha takes the quantity in thousandths and a money unit and gives money, compared
        // here in cents.
        QCOMPARE(totalLinha(milesimos, c(unitario)).centavos(), total);
    }

    void totaisDoAtendimento()
    {
        // Services 2 × 50,00 and 1 × 30,00, product 20,00, discount 10,00.
        Totais t = totais(c(13000), c(2000), c(0), c(1000), c(5000));
        // The subtotal adds services and products, 130,00 + 20,00. The total takes the 10,00
        // discount off, and restante is what the 50,00 already paid leaves of 140,00.
        QCOMPARE(t.subtotal, c(15000));
        QCOMPARE(t.total, c(14000));
        QCOMPARE(t.restante, c(9000));
        // Surcharge 1,50 too: sub-total 138,50, total 130,00.
        t = totais(c(12000), c(1850), c(150), c(1000), c(13000));
        // The surcharge stays out of the subtotal (120,00 + 18,50) and is added only to the total:
        // 138,50 + 1,50 - 10,00.
        QCOMPARE(t.subtotal, c(13850));
        QCOMPARE(t.total, c(13000));
        // Payments equal to the total leave restante at zero.
        QCOMPARE(t.restante, c(0));
    }

    // C is computed exactly and rounded once; the payments' shares add up to C, the last one
    // taking what the rounding of the others left.
    void comissaoRepartida_data()
    {
        QTest::addColumn<QList<qint64>>("linhas");      // total, percent in hundredths, pairs
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QList<qint64>>("pagamentos");
        QTest::addColumn<qint64>("comissao");
        QTest::addColumn<QList<qint64>>("partes");
        // 90,00 × 10 % + 30,00 × 12,5 % = 12,75 (truncating 12,5 % to 0,12 would give 12,60);
        // half of it is 6,375: the cash entry 6,38, the receivable the rest, 6,37.
        QTest::newRow("exemplo") << QList<qint64>{9000, 1000, 3000, 1250} << qint64(13000)
                                 << QList<qint64>{6500, 6500} << qint64(1275) << QList<qint64>{638, 637};
        // 10 % of 100,00 spread over 140,00 of which products 40,00: 70,00 gets 5,00.
        QTest::newRow("produtos sem comissão") << QList<qint64>{10000, 1000} << qint64(14000)
                                               << QList<qint64>{7000, 7000} << qint64(1000) << QList<qint64>{500, 500};
        // 3 × 0,10 at 5 %: 0,015 rounds once to 0,02 (each line rounded would make 0,03).
        QTest::newRow("arredonda uma vez") << QList<qint64>{10, 500, 10, 500, 10, 500} << qint64(30)
                                           << QList<qint64>{10, 10, 10} << qint64(2) << QList<qint64>{1, 1, 0};
        // 10,00 spread over payments of 33,33, 33,33 and 33,34: the first two get 3,33 each and
        // the last takes 10,00 - 6,66 = 3,34.
        QTest::newRow("três partes") << QList<qint64>{10000, 1000} << qint64(10000) << QList<qint64>{3333, 3333, 3334}
                                     << qint64(1000) << QList<qint64>{333, 333, 334};
        // With a zero total and no payments the split is empty, while the commission itself is
        // still 5,00.
        QTest::newRow("total zero") << QList<qint64>{5000, 1000} << qint64(0) << QList<qint64>{} << qint64(500)
                                    << QList<qint64>{};
        // A negative total gives the payment a zero share.
        QTest::newRow("total negativo") << QList<qint64>{5000, 1000} << qint64(-100) << QList<qint64>{100} << qint64(500)
                                        << QList<qint64>{0};
        // No service lines give a zero commission, and the payment's share is zero.
        QTest::newRow("sem serviços") << QList<qint64>{} << qint64(2000) << QList<qint64>{2000} << qint64(0)
                                      << QList<qint64>{0};
    }
    void comissaoRepartida()
    {
        QFETCH(QList<qint64>, linhas);
        QFETCH(qint64, total);
        QFETCH(QList<qint64>, pagamentos);
        QFETCH(qint64, comissao);
        QFETCH(QList<qint64>, partes);
        QList<LinhaComissao> ls;
        // Lines arrive flattened as total and percent pairs; the i + 1 bound drops an odd trailing
        // value.
        for (int i = 0; i + 1 < linhas.size(); i += 2)
            ls << LinhaComissao{c(linhas[i]), linhas[i + 1]};
        const Dinheiro C = RegrasAtendimento::comissao(ls);
        QCOMPARE(C.centavos(), comissao);
        QList<Dinheiro> valores;
        for (qint64 p : pagamentos)
            valores << c(p);
        QList<qint64> obtidas;
        // The shares come back in payment order, one per payment, and are compared as cents.
        for (Dinheiro d : comissoesDosPagamentos(C, c(total), valores))
            obtidas << d.centavos();
        QCOMPARE(obtidas, partes);
    }

    void valoresAbsurdosNaoTransbordam()
    {
        // An amount just under LimiteCentavos at 1'000'000 hundredths of a percent goes past the
        // limit, and comissao must throw rather than wrap.
        QVERIFY_THROWS_EXCEPTION(std::overflow_error,
                                 RegrasAtendimento::comissao({{c(Dinheiro::LimiteCentavos - 1), 1'000'000}}));
    }
};

QTEST_APPLESS_MAIN(TestRegrasAtendimento)
#include "tst_regras_atendimento.moc"

/*
 * Checks the Dinheiro money type, which keeps an amount as a whole number of cents, against each
 * way an amount enters or leaves it: database decimal text, typed money text, doubles, QVariant
 * and edit-box text. Every data-driven slot pairs a _data table with a body that fetches its
 * columns by name. The sentinel Recusa in an expected-cents column marks rows where the conversion
 * must refuse. Further checks cover factors, percentages and integer fractions rounded half away
 * from zero, exact sums, and the DinheiroInvalido messages that name the box being read.
 */
#include "ConversionError.h"
#include "Dinheiro.h"
#include "FuncoesMoeda.h"

#include <QVariant>
#include <QtTest>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace {
// The qint64 minimum is never a real expected amount in these tables, so comparing against it
// selects the refusing branch; for deTextoDecimal the refusal is an empty optional rather than an
// exception.
constexpr qint64 Recusa = std::numeric_limits<qint64>::min();  // the case raises instead
}

// Holds no state of its own; every check builds its Dinheiro values locally from the fetched row.
class TestDinheiro : public QObject {
    Q_OBJECT

private slots:
    // Decimal text as the database gives it and money text as the user types it.
    void leituraDeTextoExataOuRecusada_data()
    {
        // True routes the row to deTextoMoeda, false to deTextoDecimal.
        QTest::addColumn<bool>("moeda");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<qint64>("centavos");
        QTest::newRow("decimal one place") << false << "1234.5" << 123450LL;
        QTest::newRow("decimal negative cent") << false << "-0.01" << -1LL;
        QTest::newRow("decimal driver text") << false << "-1234.56" << -123456LL;
        QTest::newRow("decimal plus sign") << false << "+7" << 700LL;
        // The text is exact, so the third place 5 is a true half and rounds away from zero to 101,
        // unlike a binary reading of 1.005.
        QTest::newRow("decimal third place rounds away") << false << "1.005" << 101LL;
        QTest::newRow("decimal negative rounds away") << false << "-1.005" << -101LL;
        // Digits past the cents that total less than half a cent are dropped: 2.6749999 gives 267.
        QTest::newRow("decimal below half") << false << "2.6749999" << 267LL;
        // The column's maximum, 15 digits of cents, must read exactly.
        QTest::newRow("decimal largest column value") << false << "9999999999999.99" << 999999999999999LL;
        QTest::newRow("decimal comma") << false << "1,5" << Recusa;
        QTest::newRow("decimal exponent") << false << "1e3" << Recusa;
        QTest::newRow("decimal empty") << false << "" << Recusa;
        QTest::newRow("decimal sign only") << false << "-" << Recusa;
        // The largest qint64 is 9223372036854775807 cents, that is 92233720368547758.07, so one
        // cent more must be refused instead of wrapping.
        QTest::newRow("decimal beyond 64-bit cents") << false << "92233720368547758.08" << Recusa;
        // Money text treats empty as zero, whereas the decimal reader refuses empty text.
        QTest::newRow("money empty is zero") << true << "" << 0LL;
        QTest::newRow("money text") << true << "R$ 12,50" << 1250LL;
        QTest::newRow("money point") << true << "12.50" << 1250LL;
        QTest::newRow("money lower-case r") << true << "r$10.5" << 1050LL;
        QTest::newRow("money negative") << true << "R$ -3,2" << -320LL;
        // deTextoMoeda refuses thousands points, while daCaixa further down accepts grouped input
        // such as "1.500".
        QTest::newRow("money thousands separators") << true << "4.567,89" << Recusa;
        QTest::newRow("money exponent") << true << "1e20" << Recusa;
        QTest::newRow("money not a number") << true << "NaN" << Recusa;
        QTest::newRow("money infinity") << true << "inf" << Recusa;
        // Twenty digits of reais exceed what qint64 cents can hold.
        QTest::newRow("money 20 digits") << true << "12345678901234567890" << Recusa;
    }
    void leituraDeTextoExataOuRecusada()
    {
        QFETCH(bool, moeda);
        QFETCH(QString, texto);
        QFETCH(qint64, centavos);
        // Money rows express a refusal by throwing ConversionError; decimal rows express it by
        // returning no value.
        if (moeda) {
            if (centavos == Recusa)
                QVERIFY_THROWS_EXCEPTION(ConversionError, Dinheiro::deTextoMoeda(texto));
            else
                QCOMPARE(Dinheiro::deTextoMoeda(texto).centavos(), centavos);
            return;
        }
        const std::optional<Dinheiro> lido = Dinheiro::deTextoDecimal(texto);
        // The optional must be present exactly when the row expects a number of cents.
        QCOMPARE(lido.has_value(), centavos != Recusa);
        if (lido)
            QCOMPARE(lido->centavos(), centavos);
    }

    // Texts, the double, and the same through QVariant (what the driver binds).
    void textosDecimalEMoedaDoValor_data()
    {
        QTest::addColumn<qint64>("centavos");
        QTest::addColumn<QString>("decimal");
        QTest::addColumn<QString>("moeda");
        // Each row gives cents with its decimal text (point, always two places, no grouping) and
        // its money text (R$, comma, minus after the symbol).
        QTest::newRow("zero") << 0LL << "0.00" << "R$ 0,00";
        QTest::newRow("cents only") << 5LL << "0.05" << "R$ 0,05";
        QTest::newRow("negative cents") << -5LL << "-0.05" << "R$ -0,05";
        QTest::newRow("negative amount") << -123456LL << "-1234.56" << "R$ -1234,56";
        QTest::newRow("millions, no separators") << 456789089LL << "4567890.89" << "R$ 4567890,89";
        QTest::newRow("largest column value") << 999999999999999LL << "9999999999999.99" << "R$ 9999999999999,99";
    }
    void textosDecimalEMoedaDoValor()
    {
        QFETCH(qint64, centavos);
        QFETCH(QString, decimal);
        QFETCH(QString, moeda);
        const Dinheiro d = Dinheiro::deCentavos(centavos);
        QCOMPARE(d.toString(), decimal);
        QCOMPARE(d.texto(), moeda);
        // funcaoMoeda on the double must agree with texto(), so both formatters give the same
        // text.
        QCOMPARE(funcaoMoeda(d.toDouble()), moeda);
        // Even at 15 digits of cents the double round-trips back to the exact amount.
        QCOMPARE(Dinheiro::deDouble(d.toDouble()), d);
        QCOMPARE(*Dinheiro::deTextoDecimal(decimal), d);

        // A Dinheiro inside a QVariant must convert to the decimal string and to the double,
        // whichever form the driver asks for.
        const QVariant v = QVariant::fromValue(d);
        QCOMPARE(v.toString(), decimal);
        QCOMPARE(v.toDouble(), d.toDouble());
        QCOMPARE(Dinheiro::deVariant(v), d);
        // deVariant also accepts a QVariant that holds the decimal string or a plain double.
        QCOMPARE(Dinheiro::deVariant(QVariant(decimal)), d);
        QCOMPARE(Dinheiro::deVariant(QVariant(d.toDouble())), d);
    }

    void deDouble_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<qint64>("centavos");
        // The double nearest 2.675 lies slightly below it, but its shortest text is "2.675", so
        // the half rounds up to 268; rounding follows the text, not the binary value.
        QTest::newRow("2.675 as it reads") << 2.675 << 268LL;
        QTest::newRow("drops a tenth of a cent") << 4567890.891 << 456789089LL;
        // Half a cent negative rounds away from zero to -1.
        QTest::newRow("negative half cent") << -0.005 << -1LL;
        // Below half a cent in magnitude the result is zero cents.
        QTest::newRow("tiny negative is zero") << -0.001 << 0LL;
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << Recusa;
        QTest::newRow("infinity") << -std::numeric_limits<double>::infinity() << Recusa;
        // 1e20 reais is 1e22 cents, beyond qint64, so it must throw.
        QTest::newRow("1e20") << 1e20 << Recusa;
    }
    void deDouble()
    {
        QFETCH(double, valor);
        QFETCH(qint64, centavos);
        if (centavos == Recusa)
            QVERIFY_THROWS_EXCEPTION(ConversionError, Dinheiro::deDouble(valor));
        else
            QCOMPARE(Dinheiro::deDouble(valor).centavos(), centavos);
    }

    // A double reads as the amount its shortest decimal text shows, whether or not it is whole
    // cents: amounts, their neighbouring doubles and sums that are not quite whole cents.
    void deDoubleLeOTextoMaisCurto()
    {
        // The reference reads the double's shortest round-trip text through deTextoDecimal, and
        // deDouble must match it value by value.
        const auto pelaLeituraDoTexto = [](double x) {
            return Dinheiro::deTextoDecimal(QString::number(x, 'f', QLocale::FloatingPointShortest))->centavos();
        };
        // Includes sums that print with long tails, such as 0.1 + 0.2, negative zero, and values
        // at and just past the column maximum.
        QList<double> valores{0.1 + 0.2, 1.005, -1.005, 2.675, 0.015, -0.0, 123456789.125, 9999999999999.99, 9999999999999.995, 1e13 - 0.01};
        for (qint64 c : {0LL, 1LL, 5LL, 99LL, 101LL, 1999LL, 8990LL, 15000LL, 123456789LL, 45678908999LL, 999999999999999LL}) {
            // Each cent amount is tried with both signs.
            for (double x : {double(c) / 100.0, -double(c) / 100.0}) {
                // The neighbouring doubles one step above and below, plus offsets of 0.004 and
                // 0.005 that land near and on the half-cent boundary.
                valores << x << std::nextafter(x, 1e300) << std::nextafter(x, -1e300) << x + 0.004 << x + 0.005;
            }
        }
        for (double x : valores)
            QCOMPARE(Dinheiro::deDouble(x).centavos(), pelaLeituraDoTexto(x));
    }

    void calculoPorFatorOuPercentualArredondaAoCentavo_data()
    {
        QTest::addColumn<qint64>("centavos");
        QTest::addColumn<bool>("porcento");
        QTest::addColumn<double>("fator");
        QTest::addColumn<qint64>("resultado");
        QTest::newRow("12.5% of 100,00") << 10000LL << true << 12.5 << 1250LL;
        // 333 cents at 50% is 166.5, which rounds up to 167.
        QTest::newRow("50% of 3,33 rounds up") << 333LL << true << 50.0 << 167LL;
        QTest::newRow("50% of -3,33 rounds away") << -333LL << true << 50.0 << -167LL;
        QTest::newRow("50% of 0,01") << 1LL << true << 50.0 << 1LL;
        // 1000 cents at 33.333% is 333.33, giving 333.
        QTest::newRow("one third per cent") << 1000LL << true << 33.333 << 333LL;
        // 5 cents at 10% is exactly 0.5 cent, which becomes 1.
        QTest::newRow("10% of 0,05 exactly half") << 5LL << true << 10.0 << 1LL;
        // 10000 cents at 2.675% is 267.5 only when the factor is read as its decimal text, so the
        // expected 268 depends on that reading.
        QTest::newRow("2.675% read as decimal") << 10000LL << true << 2.675 << 268LL;
        // 99 cents times 1.5 is 148.5, rounded to 149.
        QTest::newRow("1.5 x 0,99") << 99LL << false << 1.5 << 149LL;
        QTest::newRow("0.333 x 10,00") << 1000LL << false << 0.333 << 333LL;
        QTest::newRow("-2 x 4567,50") << 456750LL << false << -2.0 << -913500LL;
    }
    void calculoPorFatorOuPercentualArredondaAoCentavo()
    {
        QFETCH(qint64, centavos);
        QFETCH(bool, porcento);
        QFETCH(double, fator);
        QFETCH(qint64, resultado);
        const Dinheiro d = Dinheiro::deCentavos(centavos);
        // porcento selects percentual, where the factor is a percentage, otherwise vezes, where it
        // multiplies directly.
        QCOMPARE((porcento ? d.percentual(fator) : d.vezes(fator)).centavos(), resultado);
    }

    // A share computed in integers and rounded once, half away from zero: averages, line totals
    // of thousandths, the share of a commission a payment carries. Zero as the whole gives nothing.
    void fracaoArredondaUmaVez_data()
    {
        QTest::addColumn<qint64>("centavos");
        QTest::addColumn<qint64>("numerador");
        QTest::addColumn<qint64>("denominador");
        QTest::addColumn<qint64>("resultado");
        // 5 times 1 over 2 is 2.5, rounded away from zero to 3.
        QTest::newRow("average of 0,05 over 2, half up") << 5LL << 1LL << 2LL << 3LL;
        QTest::newRow("average of -0,05 over 2, half away") << -5LL << 1LL << 2LL << -3LL;
        QTest::newRow("0,10 over 3") << 10LL << 1LL << 3LL << 3LL;
        // 20 over 3 is 6.67, giving 7.
        QTest::newRow("0,20 over 3") << 20LL << 1LL << 3LL << 7LL;
        // 99 times 1500 over 1000 is 148.5, giving 149, the same as vezes(1.5).
        QTest::newRow("1,5 units of 0,99 in thousandths") << 99LL << 1500LL << 1000LL << 149LL;
        // A negative denominator flips the sign: 1000 times 250 over -1000 is -250.
        QTest::newRow("negative whole flips the sign") << 1000LL << 250LL << -1000LL << -250LL;
        // The intermediate product is about 1e30, past 64 bits, yet the quotient fits and must be
        // exact.
        QTest::newRow("product beyond 64 bits, exact") << 999999999999999LL << 999999999999999LL << 999999999999999LL
                                                      << 999999999999999LL;
        // A zero denominator makes fracao throw.
        QTest::newRow("zero whole") << 1000LL << 1LL << 0LL << Recusa;
        // 999999999999999 times 100000 is about 1e20 cents, beyond qint64.
        QTest::newRow("result beyond 64-bit cents") << 999999999999999LL << 100000LL << 1LL << Recusa;
    }
    void fracaoArredondaUmaVez()
    {
        QFETCH(qint64, centavos);
        QFETCH(qint64, numerador);
        QFETCH(qint64, denominador);
        QFETCH(qint64, resultado);
        const Dinheiro d = Dinheiro::deCentavos(centavos);
        if (resultado == Recusa) {
            // fracao throws std::overflow_error for both refusing rows, not ConversionError.
            QVERIFY_THROWS_EXCEPTION(std::overflow_error, d.fracao(numerador, denominador));
            // proporcao with a zero whole returns zero cents instead of throwing, while an
            // overflowing result still throws.
            if (denominador == 0)
                QCOMPARE(d.proporcao(Dinheiro::deCentavos(numerador), Dinheiro()), Dinheiro());
            else
                QVERIFY_THROWS_EXCEPTION(std::overflow_error,
                                         d.proporcao(Dinheiro::deCentavos(numerador), Dinheiro::deCentavos(denominador)));
            return;
        }
        QCOMPARE(d.fracao(numerador, denominador).centavos(), resultado);
        // proporcao takes the part and the whole as amounts and must give the same cents as fracao
        // on those cents.
        QCOMPARE(d.proporcao(Dinheiro::deCentavos(numerador), Dinheiro::deCentavos(denominador)).centavos(), resultado);
    }

    void textosDeMilharesEDeEdicao_data()
    {
        QTest::addColumn<qint64>("centavos");
        QTest::addColumn<QString>("milhares");
        QTest::addColumn<QString>("edicao");
        QTest::newRow("zero") << 0LL << "0,00" << "0,00";
        QTest::newRow("below a thousand") << 99999LL << "999,99" << "999,99";
        // textoMilhares groups thousands with points; textoEdicao never groups, which is what an
        // edit box shows.
        QTest::newRow("a thousand") << 100000LL << "1.000,00" << "1000,00";
        QTest::newRow("negative cents") << -5LL << "-0,05" << "-0,05";
        QTest::newRow("negative millions") << -123456789LL << "-1.234.567,89" << "-1234567,89";
        QTest::newRow("largest column value") << 999999999999999LL << "9.999.999.999.999,99" << "9999999999999,99";
    }
    void textosDeMilharesEDeEdicao()
    {
        QFETCH(qint64, centavos);
        QFETCH(QString, milhares);
        QFETCH(QString, edicao);
        const Dinheiro d = Dinheiro::deCentavos(centavos);
        QCOMPARE(d.textoMilhares(), milhares);
        QCOMPARE(d.textoEdicao(), edicao);
        // What an edit box shows reads back as the same amount.
        QCOMPARE(Dinheiro::daCaixa(edicao, QStringLiteral("Valor")), d);
    }

    void somasExatas()
    {
        // A default-constructed Dinheiro is zero, as the comparisons below also rely on.
        Dinheiro total;
        double somaDouble = 0;
        for (int i = 0; i < 10; ++i) {
            // Each "0,10" reads as exactly 10 cents, so ten of them total exactly 100.
            total += Dinheiro::deTextoMoeda(QStringLiteral("0,10"));
            somaDouble += 0.1;
        }
        QVERIFY(somaDouble != 1.0);  // what a sum of doubles does
        QCOMPARE(total, Dinheiro::deCentavos(100));
        // Subtraction may go negative and unary minus negates exactly.
        QCOMPARE(total - Dinheiro::deCentavos(150), -Dinheiro::deCentavos(50));
        // Multiplying by an int stays in whole cents with no rounding.
        QCOMPARE(Dinheiro::deCentavos(1999) * 3, Dinheiro::deCentavos(5997));
        QVERIFY(Dinheiro::deCentavos(-1) < Dinheiro());
    }

    // What a money box accepts: the column's range, with the box named in the refusal.
    void daCaixa_data()
    {
        // Rows that accept leave mensagem empty; refusing rows give a fragment the message must
        // contain.
        QTest::addColumn<QString>("texto");
        QTest::addColumn<qint64>("centavos");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("typed amount") << "1500,5" << 150050LL << "";
        QTest::newRow("blank is zero") << "  " << 0LL << "";
        QTest::newRow("largest") << "9999999999999,99" << 999999999999999LL << "";
        QTest::newRow("largest negative") << "-9999999999999,99" << -999999999999999LL << "";
        // 10^13 reais is 10^15 cents, one cent above the column maximum, so it is refused with the
        // limit message.
        QTest::newRow("10^13") << "10000000000000" << Recusa << "passa do limite do campo \"Salário\"";
        QTest::newRow("-10^13") << "-10000000000000,00" << Recusa << "passa do limite do campo \"Salário\"";
        QTest::newRow("17 digits") << "12345678901234567" << Recusa << "passa do limite do campo \"Salário\"";
        // Even digits far beyond qint64 report the column limit, not an invalid value.
        QTest::newRow("25 digits") << "1234567890123456789012345" << Recusa << "passa do limite do campo \"Salário\"";
        // Exponent notation is not read as a number; the message quotes the text typed.
        QTest::newRow("1e20") << "1e20" << Recusa << "'1e20' não é um valor válido para o campo \"Salário\"";
        QTest::newRow("NaN") << "NaN" << Recusa << "não é um valor válido para o campo \"Salário\"";
        QTest::newRow("inf") << "-inf" << Recusa << "não é um valor válido para o campo \"Salário\"";
        // Amounts as people in Brazil type them: ',' decimals, '.' thousands or the keypad's point.
        const QString casas = Dinheiro::mensagemCasasDecimais();
        // A point followed by exactly three digits is a thousands group, so "1.500" is 1500 reais.
        QTest::newRow("thousands point") << "1.500" << 150000LL << "";
        QTest::newRow("millions with cents") << "1.234.567,89" << 123456789LL << "";
        QTest::newRow("thousands, one decimal") << "1.234,5" << 123450LL << "";
        QTest::newRow("thousands, two decimals") << "1.234,56" << 123456LL << "";
        // A point followed by one or two digits is a decimal point, as from a numeric keypad.
        QTest::newRow("keypad point, one digit") << "12.5" << 1250LL << "";
        QTest::newRow("keypad point, two digits") << "12.50" << 1250LL << "";
        QTest::newRow("keypad point, no integer") << ".5" << 50LL << "";
        QTest::newRow("comma, no integer") << ",05" << 5LL << "";
        QTest::newRow("currency, spaces, plus") << " +R$ 1.500,00 " << 150000LL << "";
        QTest::newRow("lower-case currency") << "r$12,5" << 1250LL << "";
        QTest::newRow("negative thousands") << "-1.500" << -150000LL << "";
        // More than two decimals are refused, and the message begins with the field name.
        QTest::newRow("three decimals") << "12,345" << Recusa << "Campo \"Salário\": " + casas;
        // Trailing zeros do not rescue a third decimal place.
        QTest::newRow("three decimals of zero") << "12,500" << Recusa << casas;
        QTest::newRow("point after comma") << "1,234.56" << Recusa << casas;
        QTest::newRow("misplaced points") << "1.23.4" << Recusa << casas;
        // A second comma makes the text invalid rather than a decimal-places error.
        QTest::newRow("two commas") << "1,2,3" << Recusa << "'1,2,3' não é um valor válido para o campo \"Salário\"";
        QTest::newRow("point with four digits") << "12.3456" << Recusa << casas;
        QTest::newRow("trailing point") << "12." << Recusa << casas;
        // A group needs one to three digits before the point, so "1234.567" is refused.
        QTest::newRow("four digits before a group") << "1234.567" << Recusa << casas;
        QTest::newRow("keypad point among groups") << "1.234.5" << Recusa << casas;
        QTest::newRow("thousands point after comma") << "1,500.000" << Recusa << casas;
        QTest::newRow("only currency") << "R$" << Recusa << "não é um valor válido para o campo \"Salário\"";
        // Grouped input is checked against the column's limit as well.
        QTest::newRow("grouped beyond the column") << "10.000.000.000.000" << Recusa << "passa do limite do campo \"Salário\"";
    }
    void daCaixa()
    {
        QFETCH(QString, texto);
        QFETCH(qint64, centavos);
        QFETCH(QString, mensagem);
        // Accepted rows must give the cents and fit the column; refused rows must throw
        // DinheiroInvalido with the expected fragment.
        try {
            const Dinheiro d = Dinheiro::daCaixa(texto, QStringLiteral("Salário"));
            // Reaching this line on a row that expects refusal fails with "accepted".
            QVERIFY2(centavos != Recusa, "accepted");
            QCOMPARE(d.centavos(), centavos);
            QVERIFY(d.cabeNaColuna());
        } catch (const DinheiroInvalido& e) {
            // The actual message is printed whenever either check fails.
            QVERIFY2(centavos == Recusa, qPrintable(e.mensagem()));
            QVERIFY2(e.mensagem().contains(mensagem), qPrintable(e.mensagem()));
        }
    }
};

// Runs without creating a QApplication object.
QTEST_APPLESS_MAIN(TestDinheiro)
#include "tst_dinheiro.moc"

/*
 * Data-driven tests pin down the pure account rules: settlement state and colour, late interest,
 * installment splitting and its validity checks, due dates by interval, spreading one payment over
 * open items, and rounded proportions. Every case works in whole cents through Dinheiro and
 * compares cents, so rounding shows up exactly. All date-dependent rules receive the fixed date
 * below as today, so no result depends on the clock. The tests share no state beyond these
 * constants.
 */
#include "RegrasContas.h"

#include <QTest>

using namespace RegrasContas;

// These declarations let the enums serve as addColumn and QFETCH column types.
Q_DECLARE_METATYPE(RegrasContas::Estado)
Q_DECLARE_METATYPE(RegrasContas::Arredondamento)
Q_DECLARE_METATYPE(RegrasContas::Intervalo)

namespace {

// Builds money from cents, so a row's 10000 means 100,00.
Dinheiro c(qint64 centavos) { return Dinheiro::deCentavos(centavos); }

// Turns a plan back into plain cents so QCOMPARE can report the exact values that differ.
QList<qint64> centavos(const QList<Dinheiro>& plano)
{
    QList<qint64> r;
    for (Dinheiro d : plano)
        r << d.centavos();
    return r;
}

// A fixed today, so that rows written relative to it keep their state and day counts on any run.
const QDate hoje(2024, 5, 20);

}  // namespace

class TestRegrasContas : public QObject {
    Q_OBJECT

private slots:
    void estadoECor_data()
    {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("quitado");
        QTest::addColumn<QDate>("vencimento");
        QTest::addColumn<Estado>("esperado");
        QTest::addColumn<QColor>("cor");
        // VenceHoje and EmDia expect the same colour; only Quitada and Atrasada differ.
        const QColor verde(0xD5, 0xFF, 0xD5), azul(0xFF, 0xE7, 0xB9), vermelho(0xFF, 0xBF, 0xBF);
        // A fully paid account counts as Quitada even when its due date is long past, and
        // overpaying (row below) does too.
        QTest::newRow("quitada vencida") << 10000LL << 10000LL << hoje.addDays(-30) << Estado::Quitada << verde;
        QTest::newRow("paga a mais") << 10000LL << 10200LL << hoje << Estado::Quitada << verde;
        QTest::newRow("parcial ontem") << 10000LL << 4000LL << hoje.addDays(-1) << Estado::Atrasada << vermelho;
        QTest::newRow("vence hoje") << 10000LL << 0LL << hoje << Estado::VenceHoje << azul;
        QTest::newRow("em dia") << 10000LL << 0LL << hoje.addDays(1) << Estado::EmDia << azul;
        // A null due date is never overdue: with nothing paid the account is still EmDia.
        QTest::newRow("sem vencimento") << 10000LL << 0LL << QDate() << Estado::EmDia << azul;
        // Being one cent short is enough to stay open and overdue.
        QTest::newRow("falta um centavo") << 10000LL << 9999LL << hoje.addDays(-1) << Estado::Atrasada << vermelho;
    }
    void estadoECor()
    {
        QFETCH(qint64, total);
        QFETCH(qint64, quitado);
        QFETCH(QDate, vencimento);
        QFETCH(Estado, esperado);
        QFETCH(QColor, cor);
        QCOMPARE(estado(c(total), c(quitado), vencimento, hoje), esperado);
        QCOMPARE(RegrasContas::cor(esperado), cor);
    }

    void jurosSoSobreAtrasoComTaxaValida_data()
    {
        QTest::addColumn<qint64>("devido");
        QTest::addColumn<QString>("taxa");
        QTest::addColumn<QDate>("vencimento");
        QTest::addColumn<qint64>("esperado");
        // 100,00 × 3 × 10 / 3050 = 0,98360… → 0,98.
        QTest::newRow("10 dias a 3%") << 10000LL << "3" << hoje.addDays(-10) << 98LL;
        // 3,05 × 5 × 1 / 3050 = 0,005, an exact half cent, which rounds up to 1.
        QTest::newRow("meio centavo sobe") << 305LL << "5" << hoje.addDays(-1) << 1LL;  // 0,005
        // 1,00 × 3 × 5 / 3050 = 0,0049…, which rounds to 0.
        QTest::newRow("abaixo do meio") << 100LL << "3" << hoje.addDays(-5) << 0LL;  // 0,0049
        // A dot decimal rate is accepted: 100,00 × 2,5 × 61 / 3050 = 5,00 exactly.
        QTest::newRow("taxa com ponto") << 10000LL << "2.5" << hoje.addDays(-61) << 500LL;
        // Interest starts only after the due day. The rows from here on cover no delay or an
        // empty, zero, negative or unparsable rate, and each expects 0.
        QTest::newRow("vence hoje") << 10000LL << "3" << hoje << 0LL;
        QTest::newRow("em dia") << 10000LL << "3" << hoje.addDays(3) << 0LL;
        QTest::newRow("sem taxa") << 10000LL << "" << hoje.addDays(-10) << 0LL;
        QTest::newRow("taxa zero") << 10000LL << "0" << hoje.addDays(-10) << 0LL;
        QTest::newRow("taxa negativa") << 10000LL << "-2" << hoje.addDays(-10) << 0LL;
        QTest::newRow("taxa ilegível") << 10000LL << "três" << hoje.addDays(-10) << 0LL;
        QTest::newRow("sem vencimento") << 10000LL << "3" << QDate() << 0LL;
    }
    void jurosSoSobreAtrasoComTaxaValida()
    {
        QFETCH(qint64, devido);
        QFETCH(QString, taxa);
        QFETCH(QDate, vencimento);
        QFETCH(qint64, esperado);
        QCOMPARE(jurosAtraso(c(devido), taxaMensalMilionesimos(taxa), vencimento, hoje).centavos(), esperado);
    }

    void planoDeParcelasSomaOTotal_data()
    {
        QTest::addColumn<qint64>("valor");
        QTest::addColumn<int>("n");
        QTest::addColumn<Arredondamento>("modo");
        QTest::addColumn<QList<qint64>>("esperado");
        QTest::addColumn<bool>("totalValido");
        const auto R = Arredondamento::CincoCentavos;
        const auto P = Arredondamento::Centavo;
        // In five-cent mode each installment rounds 33,333… up to 33,35, and the last takes the
        // remainder: 100,00 − 66,70 = 33,30.
        QTest::newRow("receber 100/3") << 10000LL << 3 << R << QList<qint64>{3335, 3335, 3330} << true;
        QTest::newRow("receber 10/3") << 1000LL << 3 << R << QList<qint64>{335, 335, 330} << true;
        QTest::newRow("receber 100/4") << 10000LL << 4 << R << QList<qint64>{2500, 2500, 2500, 2500} << true;
        // 0,125 lies halfway between 0,10 and 0,15; the tie goes to 0,10, and the last installment
        // gets 0,15.
        QTest::newRow("receber empate vai ao par") << 25LL << 2 << R << QList<qint64>{10, 15} << true;
        // Every false row holds a zero installment. Here 0,0066… rounds to 0 and the last takes
        // all 0,02; in the 100/11 row below, ten installments of 0,10 already make the total,
        // leaving 0 for the last.
        QTest::newRow("receber 0,02/3") << 2LL << 3 << R << QList<qint64>{0, 0, 2} << false;
        QTest::newRow("receber última zero") << 100LL << 11 << R << QList<qint64>(10, 10) + QList<qint64>{0} << false;
        // Cent mode truncates 33,333… to 33,33 and the last absorbs the extra cent.
        QTest::newRow("pagar 100/3") << 10000LL << 3 << P << QList<qint64>{3333, 3333, 3334} << true;
        QTest::newRow("pagar 0,02/3") << 2LL << 3 << P << QList<qint64>{0, 0, 2} << false;
        QTest::newRow("zero") << 0LL << 2 << P << QList<qint64>{0, 0} << false;
    }
    void planoDeParcelasSomaOTotal()
    {
        QFETCH(qint64, valor);
        QFETCH(int, n);
        QFETCH(Arredondamento, modo);
        QFETCH(QList<qint64>, esperado);
        QFETCH(bool, totalValido);
        const QList<Dinheiro> p = parcelas(c(valor), n, modo);
        QCOMPARE(centavos(p), esperado);
        qint64 soma = 0;
        for (qint64 x : esperado)
            soma += x;
        // Checks that the expected row itself adds up to the value, so a mistyped row fails here
        // rather than passing silently.
        QCOMPARE(soma, valor);
        QCOMPARE(planoTotalValido(p), totalValido);
        // Zero installments yield an empty plan rather than a division by zero.
        QVERIFY(parcelas(c(valor), 0, modo).isEmpty());
    }

    // Cost and commission plans may hold zeros but never cross zero.
    void planoDeParte()
    {
        // Zeros are allowed, as are all-negative plans (the last line, −3,33 −3,33 −3,34). The
        // 13-way split fails because twelve installments of 0,10 overshoot 1,00 and leave a
        // negative last one.
        QVERIFY(planoParteValido(parcelas(c(0), 3, Arredondamento::CincoCentavos)));
        QVERIFY(planoParteValido(parcelas(c(2), 3, Arredondamento::CincoCentavos)));
        QVERIFY(!planoParteValido(parcelas(c(100), 13, Arredondamento::CincoCentavos)));  // last −0,20
        QVERIFY(planoParteValido(parcelas(c(-1000), 3, Arredondamento::Centavo)));
    }

    void vencimentosPorIntervaloRespeitamFimDoMes_data()
    {
        QTest::addColumn<QDate>("primeiro");
        QTest::addColumn<Intervalo>("intervalo");
        QTest::addColumn<QList<QDate>>("esperado");
        // Each due date is counted from the first date, not from the previous one. So after
        // clamping to 29/02 the month-end returns to 31/03, and the quarterly row goes from 28/02
        // back to 30/05.
        QTest::newRow("31/01 mensal, ano bissexto")
            << QDate(2024, 1, 31) << Intervalo::Mensal
            << QList<QDate>{QDate(2024, 1, 31), QDate(2024, 2, 29), QDate(2024, 3, 31), QDate(2024, 4, 30)};
        QTest::newRow("31/01 mensal, ano comum")
            << QDate(2023, 1, 31) << Intervalo::Mensal
            << QList<QDate>{QDate(2023, 1, 31), QDate(2023, 2, 28), QDate(2023, 3, 31), QDate(2023, 4, 30)};
        QTest::newRow("quinzenal são 14 dias")
            << QDate(2024, 1, 31) << Intervalo::Quinzenal
            << QList<QDate>{QDate(2024, 1, 31), QDate(2024, 2, 14), QDate(2024, 2, 28), QDate(2024, 3, 13)};
        QTest::newRow("semanal") << QDate(2024, 12, 25) << Intervalo::Semanal
                                 << QList<QDate>{QDate(2024, 12, 25), QDate(2025, 1, 1), QDate(2025, 1, 8), QDate(2025, 1, 15)};
        QTest::newRow("anual de 29/02")
            << QDate(2024, 2, 29) << Intervalo::Anual
            << QList<QDate>{QDate(2024, 2, 29), QDate(2025, 2, 28), QDate(2026, 2, 28), QDate(2027, 2, 28)};
        QTest::newRow("trimestral")
            << QDate(2024, 11, 30) << Intervalo::Trimestral
            << QList<QDate>{QDate(2024, 11, 30), QDate(2025, 2, 28), QDate(2025, 5, 30), QDate(2025, 8, 30)};
    }
    void vencimentosPorIntervaloRespeitamFimDoMes()
    {
        QFETCH(QDate, primeiro);
        QFETCH(Intervalo, intervalo);
        QFETCH(QList<QDate>, esperado);
        // The index is 1-based: the first entry, j = 1, is the first date itself.
        for (int j = 1; j <= esperado.size(); ++j)
            QCOMPARE(vencimento(primeiro, intervalo, j), esperado.at(j - 1));
        // The first due date after the start is the j = 2 date.
        QCOMPARE(primeiroVencimento(primeiro, intervalo), esperado.at(1));
        // Texts are indexed by the enum's value, and parsing a text must give back the same
        // interval.
        QCOMPARE(intervaloDoTexto(textosIntervalo().at(int(intervalo))), intervalo);
    }

    void alocacaoQuitaContasNaOrdem_data()
    {
        QTest::addColumn<QList<int>>("codigos");
        QTest::addColumn<QList<qint64>>("devidos");
        QTest::addColumn<qint64>("valor");
        QTest::addColumn<QList<qint64>>("partes");
        QTest::addColumn<qint64>("sobra");
        // A payment settles items in list order, each up to what it owes: 30,00 to code 5, then
        // the remaining 10,00 to code 9.
        QTest::newRow("5 e 9 com 40,00") << QList<int>{5, 9} << QList<qint64>{3000, 5000} << 4000LL
                                          << QList<qint64>{3000, 1000} << 0LL;
        QTest::newRow("exato") << QList<int>{5, 9} << QList<qint64>{3000, 5000} << 8000LL << QList<qint64>{3000, 5000} << 0LL;
        // Money beyond all debts is returned through the out-parameter instead of being allocated.
        QTest::newRow("sobra") << QList<int>{5} << QList<qint64>{3000} << 3001LL << QList<qint64>{3000} << 1LL;
        // Items the payment never reaches are left out of the result, so only one entry comes
        // back.
        QTest::newRow("um centavo") << QList<int>{5, 9} << QList<qint64>{3000, 5000} << 1LL << QList<qint64>{1} << 0LL;
    }
    void alocacaoQuitaContasNaOrdem()
    {
        QFETCH(QList<int>, codigos);
        QFETCH(QList<qint64>, devidos);
        QFETCH(qint64, valor);
        QFETCH(QList<qint64>, partes);
        QFETCH(qint64, sobra);
        QList<ItemAberto> itens;
        for (int i = 0; i < codigos.size(); ++i)
            itens << ItemAberto{codigos.at(i), c(devidos.at(i))};
        // Starts at the default value; the test relies on alocar writing the leftover, including
        // 0.
        Dinheiro resto;
        const QList<Alocacao> a = alocar(itens, c(valor), &resto);
        QCOMPARE(a.size(), partes.size());
        for (int i = 0; i < a.size(); ++i) {
            QCOMPARE(a.at(i).codigo, codigos.at(i));
            QCOMPARE(a.at(i).parte.centavos(), partes.at(i));
        }
        QCOMPARE(resto.centavos(), sobra);
    }

    void proporcaoArredondadaAoCentavo_data()
    {
        QTest::addColumn<qint64>("parcial");
        QTest::addColumn<qint64>("parte");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("esperado");
        // Share is part × partial / total, rounded to the cent: 50,00 × 100,00 / 200,00 = 25,00.
        QTest::newRow("custo de 100 em 200") << 10000LL << 5000LL << 20000LL << 2500LL;
        QTest::newRow("comissão de 100 em 200") << 10000LL << 2000LL << 20000LL << 1000LL;
        QTest::newRow("meio centavo sobe") << 100LL << 1LL << 200LL << 1LL;  // 0,005
        QTest::newRow("um terço") << 10000LL << 1000LL << 30000LL << 333LL;
        // A zero total gives 0, with no division attempted.
        QTest::newRow("total zero") << 10000LL << 1000LL << 0LL << 0LL;
    }
    void proporcaoArredondadaAoCentavo()
    {
        QFETCH(qint64, parcial);
        QFETCH(qint64, parte);
        QFETCH(qint64, total);
        QFETCH(qint64, esperado);
        QCOMPARE(proporcao(c(parcial), c(parte), c(total)).centavos(), esperado);
    }
};

// The rules need no application object, so the test runs without a QApplication.
QTEST_APPLESS_MAIN(TestRegrasContas)
#include "tst_regras_contas.moc"

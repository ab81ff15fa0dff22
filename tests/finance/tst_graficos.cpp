// The cash and overdue charts: the figures the database sums, and the one chart window.
#include "Controle.h"
#include "FileDialogService.h"
#include "GraficoInadimplencia.h"
#include "GraficosCaixa.h"
#include "JanelaModal.h"
#include "JanelasFixture.h"
#include "LadoConta.h"
#include "ParaVer.h"
#include "QueryFunctions.h"
#include "TformGrafico.h"
#include "TformModuloCaixaSaldo.h"

#include <QAbstractSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QLineSeries>
#include <QGraphicsSimpleTextItem>
#include <QToolTip>
#include <QApplication>
#include <QChart>
#include <QDateEdit>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using GraficosCaixa::Periodo;

namespace {

QDate dia(const char* texto)
{
    return QDate::fromString(QLatin1String(texto), Qt::ISODate);
}

}  // namespace

class TestGraficos : public QObject {
    Q_OBJECT

    std::unique_ptr<JanelasFixture> fx;

    // A cash entry with the amounts in cents; null leaves the column empty.
    Resultado lancamento(const char* data, const QVariant& entrada, const QVariant& saida, const QVariant& rjuros = {},
                    const QVariant& pjuros = {})
    {
        // Converts cents through Dinheiro::deCentavos so no floating-point amount reaches the
        // database. A null input stays a null QVariant, which binds as SQL NULL.
        const auto dinheiro = [](const QVariant& v) {
            return v.isNull() ? QVariant() : QVariant::fromValue(Dinheiro::deCentavos(v.toLongLong()));
        };
        // The row is tagged 'VENDA' and gets CAIXA_IDCONTROLE from the fixture's period. The three
        // date/amount columns take the converted values, so a null amount is stored as NULL and
        // read back as zero.
        REPASSAR_FALHA(fx->exec(QStringLiteral("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DATA, CAIXA_ENTRADA, CAIXA_SAIDA, CAIXA_RJUROS, "
                                "CAIXA_PJUROS, CAIXA_IDCONTROLE) VALUES ('VENDA', :d, :e, :s, :rj, :pj, :p)"),
                 {{"d", dia(data)}, {"e", dinheiro(entrada)}, {"s", dinheiro(saida)}, {"rj", dinheiro(rjuros)},
                  {"pj", dinheiro(pjuros)}, {"p", fx->periodo}}));
        return {};
    }

    // Every entry and receivable the cases below read.
    Resultado preencher()
    {
        REPASSAR_FALHA(fx->limpar());
        REPASSAR_FALHA(lancamento("2024-12-31", 999, 0));
        // The 5 cents of received interest end up on the entry side: 10010 + 5 gives the 100.15
        // expected for 2025-03-10.
        REPASSAR_FALHA(lancamento("2025-03-10", 10010, 0, 5));
        // The 2 cents of paid interest end up on the exit side: 3003 + 2 gives the 30.05 expected
        // for 2025-03-10.
        REPASSAR_FALHA(lancamento("2025-03-10", 0, 3003, 0, 2));
        // Ten cents and twenty cents: a sum of doubles would not give thirty.
        REPASSAR_FALHA(lancamento("2025-03-25", 10, 0));
        REPASSAR_FALHA(lancamento("2025-03-25", 20, 0));
        REPASSAR_FALHA(lancamento("2025-04-01", 0, 5000));
        // A carry-over between periods (negative exit) moves no balance.
        REPASSAR_FALHA(lancamento("2025-04-01", 0, -50000));
        // The null exit leaves 2026 with 0.00 of exits in every expected row.
        REPASSAR_FALHA(lancamento("2026-01-15", 123456, QVariant()));

        const LadoConta& r = LadosConta::receber();
        // Receivables built around 2026-06-15, the 'today' of the overdue cases. Each one covers a
        // single case: unpaid, partly paid (50.50 - 20.25 = 30.25 still owed), fully paid,
        // overpaid, due on the day itself, due in April, and due in the future.
        fx->conta(r, "EM ATRASO", 10000, QVariant(), dia("2026-05-10"));
        fx->conta(r, "PARTE PAGA", 5050, 2025, dia("2026-05-31"));
        fx->conta(r, "QUITADA", 8000, 8000, dia("2026-05-01"));
        fx->conta(r, "PAGA A MAIS", 1000, 1200, dia("2026-05-02"));
        fx->conta(r, "VENCE HOJE", 7000, 0, dia("2026-06-15"));
        fx->conta(r, "ABRIL", 3333, QVariant(), dia("2026-04-30"));
        // This receivable has no due date, so no month of the overdue chart ever counts its 40.
        REPASSAR_FALHA(fx->exec(QStringLiteral("INSERT INTO RECEBER (REC_CONTA, REC_DT_EMISSAO, REC_HR_EMISSAO, REC_VR_TOTAL, REC_OBS) "
                                "VALUES ('VENDAS', CURRENT_DATE, CURRENT_TIME, 40, 'SEM VENCIMENTO')")));
        fx->conta(r, "A VENCER", 2500, QVariant(), dia("2026-07-01"));
        return {};
    }

private slots:
    void initTestCase()
    {
        fx = std::make_unique<JanelasFixture>();
        // A fixture that failed to open stops the whole run here, with its error text.
        QVERIFY2(fx->pronto(), qPrintable(fx->erro()));
        // Exceptions from the seeding are turned into a test failure instead of ending the process
        // without a report.
        try {
            VERIFICAR_OK(preencher());
        } catch (const std::exception& e) {
            QFAIL(e.what());
        }
    }

    void cleanupTestCase()
    {
        // Removes the file-dialog handler installed by janelaDesenhaCadaGrafico. That lambda
        // captures a local path by reference, and the path is gone once the case ends.
        FileDialogService::setHandler({});
        fx.reset();
    }

    // "first day of the period|entries|exits" per row, exact decimal text.
    void caixaPorPeriodo_data()
    {
        QTest::addColumn<int>("codigoPeriodo");
        QTest::addColumn<QDate>("inicial");
        QTest::addColumn<QDate>("final");
        QTest::addColumn<QStringList>("linhas");

        // Yearly totals: 2025 entries are 100.15 + 0.30 = 100.45, and 2025 exits are 30.05 + 50.00
        // = 80.05. Each row starts on January 1 of its year.
        QTest::newRow("anual") << int(Periodo::Anual) << dia("2024-01-01") << dia("2026-12-31")
                               << QStringList{"2024-01-01|9.99|0.00", "2025-01-01|100.45|80.05", "2026-01-01|1234.56|0.00"};
        // No February row appears here because the query returns only periods that have entries.
        // The gaps are filled later by grafico.
        QTest::newRow("mensal") << int(Periodo::Mensal) << dia("2025-01-01") << dia("2026-12-31")
                                << QStringList{"2025-03-01|100.45|30.05", "2025-04-01|0.00|50.00", "2026-01-01|1234.56|0.00"};
        QTest::newRow("diário") << int(Periodo::Diario) << dia("2025-03-01") << dia("2025-03-31")
                                << QStringList{"2025-03-10|100.15|30.05", "2025-03-25|0.30|0.00"};
        // Both range ends are inclusive: the first day (03-25) and the last day (04-01) each
        // produce a row.
        QTest::newRow("os dois extremos entram") << int(Periodo::Diario) << dia("2025-03-25") << dia("2025-04-01")
                                                 << QStringList{"2025-03-25|0.30|0.00", "2025-04-01|0.00|50.00"};
        // A range with no cash entries yields no rows. The chart built from it then has zero
        // series.
        QTest::newRow("sem lançamentos") << int(Periodo::Mensal) << dia("2023-01-01") << dia("2023-12-31") << QStringList{};
    }

    void caixaPorPeriodo()
    {
        QFETCH(int, codigoPeriodo);
        const auto periodo = Periodo(codigoPeriodo);
        QFETCH(QDate, inicial);
        QFETCH(QDate, final);
        QFETCH(QStringList, linhas);

        QStringList obtidas;
        // porPeriodo sums on the database side and returns exact decimal amounts. That is why
        // toString gives texts like 100.45 and not a rounded double.
        const QList<GraficosCaixa::LinhaCaixa> rows = GraficosCaixa::porPeriodo(ConnectionNames::Banco, periodo, inicial, final);
        for (const GraficosCaixa::LinhaCaixa& l : rows) {
            obtidas << QStringLiteral("%1|%2|%3").arg(l.inicio.toString(Qt::ISODate), l.entradas.toString(), l.saidas.toString());
            // The balance must equal entries minus exits computed in money arithmetic, for every
            // row.
            QCOMPARE(l.saldo(), l.entradas - l.saidas);
        }
        QCOMPARE(obtidas, linhas);

        const DadosGrafico dados = GraficosCaixa::grafico(periodo, inicial, final, rows);
        // Three series are expected, with the balance at index 2, whenever there is at least one
        // row.
        QCOMPARE(dados.series.size(), rows.isEmpty() ? 0 : 3);
        for (const GraficosCaixa::LinhaCaixa& l : rows) {
            // Rows are matched to axis positions by their label, not by row index. The axis also
            // holds the empty periods, so row i is generally not category i.
            const qsizetype i = dados.categorias.indexOf(GraficosCaixa::rotulo(periodo, l.inicio));
            QVERIFY(i >= 0);
            // The plotted balance is the double form of the exact balance.
            QCOMPARE(dados.series.at(2).valores.at(i), l.saldo().toDouble());
        }
    }

    // Every period of the range stands on the axis, those without entries at zero, each value
    // with its money text: "category|entries|exits|balance".
    void eixoTemCadaPeriodo_data()
    {
        QTest::addColumn<int>("codigoPeriodo");
        QTest::addColumn<QDate>("inicial");
        QTest::addColumn<QDate>("final");
        QTest::addColumn<QStringList>("pontos");

        // A range starting on the 15th and ending on the 10th still gives whole months on the
        // axis: 01/2025 through 06/2025. March's balance is 100.45 - 30.05 = 70.40, and April's is
        // -50.00.
        QTest::newRow("mensal, meses vazios no meio") << int(Periodo::Mensal) << dia("2025-01-15") << dia("2025-06-10")
                                                     << QStringList{"01/2025|R$ 0,00|R$ 0,00|R$ 0,00",
                                                                    "02/2025|R$ 0,00|R$ 0,00|R$ 0,00",
                                                                    "03/2025|R$ 100,45|R$ 30,05|R$ 70,40",
                                                                    "04/2025|R$ 0,00|R$ 50,00|R$ -50,00",
                                                                    "05/2025|R$ 0,00|R$ 0,00|R$ 0,00",
                                                                    "06/2025|R$ 0,00|R$ 0,00|R$ 0,00"};
        // Twelve categories here, eleven of them at zero. The only amounts in the year are in
        // March, April and January 2026.
        QTest::newRow("mensal, doze meses") << int(Periodo::Mensal) << dia("2025-02-01") << dia("2026-01-31")
                                            << QStringList{"02/2025|R$ 0,00|R$ 0,00|R$ 0,00",
                                                           "03/2025|R$ 100,45|R$ 30,05|R$ 70,40",
                                                           "04/2025|R$ 0,00|R$ 50,00|R$ -50,00",
                                                           "05/2025|R$ 0,00|R$ 0,00|R$ 0,00",
                                                           "06/2025|R$ 0,00|R$ 0,00|R$ 0,00",
                                                           "07/2025|R$ 0,00|R$ 0,00|R$ 0,00",
                                                           "08/2025|R$ 0,00|R$ 0,00|R$ 0,00",
                                                           "09/2025|R$ 0,00|R$ 0,00|R$ 0,00",
                                                           "10/2025|R$ 0,00|R$ 0,00|R$ 0,00",
                                                           "11/2025|R$ 0,00|R$ 0,00|R$ 0,00",
                                                           "12/2025|R$ 0,00|R$ 0,00|R$ 0,00",
                                                           "01/2026|R$ 1.234,56|R$ 0,00|R$ 1.234,56"};
        // Daily labels read dd/MM. The 10th's balance is 100.15 - 30.05 = 70.10, and the days on
        // either side are zero.
        QTest::newRow("diário") << int(Periodo::Diario) << dia("2025-03-09") << dia("2025-03-11")
                                << QStringList{"09/03|R$ 0,00|R$ 0,00|R$ 0,00", "10/03|R$ 100,15|R$ 30,05|R$ 70,10",
                                               "11/03|R$ 0,00|R$ 0,00|R$ 0,00"};
        // Daily steps cross from 31/03 into 01/04 without skipping or repeating a day.
        QTest::newRow("diário, virada do mês") << int(Periodo::Diario) << dia("2025-03-30") << dia("2025-04-01")
                                               << QStringList{"30/03|R$ 0,00|R$ 0,00|R$ 0,00", "31/03|R$ 0,00|R$ 0,00|R$ 0,00",
                                                              "01/04|R$ 0,00|R$ 50,00|R$ -50,00"};
        // Yearly labels are just the year. The 2025 balance is 100.45 - 80.05 = 20.40.
        QTest::newRow("anual") << int(Periodo::Anual) << dia("2024-06-01") << dia("2026-02-01")
                               << QStringList{"2024|R$ 9,99|R$ 0,00|R$ 9,99", "2025|R$ 100,45|R$ 80,05|R$ 20,40",
                                              "2026|R$ 1.234,56|R$ 0,00|R$ 1.234,56"};
        QTest::newRow("sem lançamentos") << int(Periodo::Mensal) << dia("2023-01-01") << dia("2023-12-31") << QStringList{};
    }

    void eixoTemCadaPeriodo()
    {
        QFETCH(int, codigoPeriodo);
        const auto periodo = Periodo(codigoPeriodo);
        QFETCH(QDate, inicial);
        QFETCH(QDate, final);
        QFETCH(QStringList, pontos);

        // porPeriodo supplies only the non-empty periods. grafico has to produce every category
        // between the two dates.
        const DadosGrafico dados = GraficosCaixa::grafico(
            periodo, inicial, final, GraficosCaixa::porPeriodo(ConnectionNames::Banco, periodo, inicial, final));
        QStringList obtidos;
        for (qsizetype i = 0; i < dados.categorias.size(); ++i) {
            QStringList ponto{dados.categorias.at(i)};
            for (const SerieGrafico& serie : dados.series) {
                // Every series carries exactly one value per category, empty periods included.
                QCOMPARE(serie.valores.size(), dados.categorias.size());
                // value(i) returns an empty string when a text is missing, so a short list fails
                // the comparison below instead of reading out of range.
                ponto << serie.textos.value(i);
            }
            obtidos << ponto.join(QLatin1Char('|'));
        }
        // The money texts use the Brazilian format: thousands separated by '.', cents by ','. The
        // loop below checks each plotted value against its text once the thousands dots are
        // removed.
        QCOMPARE(obtidos, pontos);
        // The bars and points stand where the texts say.
        for (const SerieGrafico& serie : dados.series)
            for (qsizetype i = 0; i < serie.valores.size(); ++i)
                QCOMPARE(Dinheiro::deDouble(serie.valores.at(i)).texto(),
                         QString(serie.textos.at(i)).remove(QLatin1Char('.')));
    }

    // Over twelve months every bar carries its value, and hovering a bar or a point tells it.
    void cadaValorSeLe()
    {
        // A twelve-month range from 02/2025 through 01/2026, the same one checked in the
        // data-driven case above.
        std::unique_ptr<TformGrafico> j = GraficosCaixa::janela(Periodo::Mensal, dia("2025-02-01"), dia("2026-01-31"));
        j->resize(1280, 720);
        j->show();
        QVERIFY(QTest::qWaitForWindowExposed(j.get()));
        ParaVer::guardar(j.get(), QStringLiteral("grafico_caixa_mensal_12_meses"));
        QCOMPARE(j->dados().categorias.size(), 12);
        // Series 0 is the bar series holding entries and exits. Series 1 is the balance line.
        auto* barras = qobject_cast<QBarSeries*>(j->grafico()->series().value(0));
        QVERIFY(barras);
        QStringList rotulos;
        // Only the four non-zero bar values get a text label, and the balance line gets none.
        // After sorting, "R$ 1.234,56" comes first because '.' sorts before '0'.
        for (const QGraphicsItem* item : j->grafico()->childItems())
            if (const auto* texto = dynamic_cast<const QGraphicsSimpleTextItem*>(item))
                rotulos << texto->text();
        rotulos.sort();
        QCOMPARE(rotulos, (QStringList{"R$ 1.234,56", "R$ 100,45", "R$ 30,05", "R$ 50,00"}));
        auto* linha = qobject_cast<QLineSeries*>(j->grafico()->series().value(1));
        QVERIFY(linha);

        // Bar set 0 holds the entries. Index 1 is 03/2025 because the axis starts at 02/2025.
        emit barras->barSets().at(0)->hovered(true, 1);
        QCOMPARE(QToolTip::text(), QStringLiteral("Entradas — 03/2025: R$ 100,45"));
        // Bar set 1 holds the exits, and index 2 is 04/2025.
        emit barras->barSets().at(1)->hovered(true, 2);
        QCOMPARE(QToolTip::text(), QStringLiteral("Saídas — 04/2025: R$ 50,00"));
        // A hover at x = 2.1, between categories, still reads as index 2 (04/2025) in the tooltip.
        emit linha->hovered(QPointF(2.1, -50.0), true);
        QCOMPARE(QToolTip::text(), QStringLiteral("Saldo do período — 04/2025: R$ -50,00"));

        // A whole month by day: every day on the axis, the values on hover.
        std::unique_ptr<TformGrafico> diario = GraficosCaixa::janela(Periodo::Diario, dia("2025-03-01"), dia("2025-03-31"));
        diario->resize(1280, 720);
        diario->show();
        QVERIFY(QTest::qWaitForWindowExposed(diario.get()));
        ParaVer::guardar(diario.get(), QStringLiteral("grafico_caixa_diario_mes"));
        // March has 31 days, and each one is a category even though only the 10th and the 25th
        // have entries.
        QCOMPARE(diario->dados().categorias.size(), 31);
        // dica takes a series index and a category index: series 0 (entries) at index 24 is 25/03.
        QCOMPARE(diario->dica(0, 24), QStringLiteral("Entradas — 25/03: R$ 0,30"));
        // Series 2 is the balance. An empty day reads R$ 0,00 rather than having no tooltip.
        QCOMPARE(diario->dica(2, 0), QStringLiteral("Saldo do período — 01/03: R$ 0,00"));
    }

    // "month|owed|accounts" per row.
    void inadimplenciaSomaSoParcelasVencidas_data()
    {
        QTest::addColumn<QDate>("inicial");
        QTest::addColumn<QDate>("final");
        QTest::addColumn<QDate>("hoje");
        QTest::addColumn<QStringList>("linhas");

        // With 2026-06-15 as today, May owes 100.00 + 30.25 = 130.25 across 2 accounts. The
        // account due that very day is not counted, and neither are the paid, overpaid, undated
        // and future ones.
        QTest::newRow("o ano") << dia("2026-01-01") << dia("2026-12-31") << dia("2026-06-15")
                               << QStringList{"2026-04-01|33.33|1", "2026-05-01|130.25|2"};
        QTest::newRow("só maio") << dia("2026-05-01") << dia("2026-05-31") << dia("2026-06-15")
                                 << QStringList{"2026-05-01|130.25|2"};
        // Today 05-20 is before the partly paid account's 05-31 due date, so May drops to 100.00
        // from a single account.
        QTest::newRow("antes do fim de maio") << dia("2026-01-01") << dia("2026-12-31") << dia("2026-05-20")
                                              << QStringList{"2026-04-01|33.33|1", "2026-05-01|100.00|1"};
        // April's account is due 04-30, which equals today here, so it is not yet overdue and no
        // month has anything.
        QTest::newRow("nada vencido") << dia("2026-01-01") << dia("2026-12-31") << dia("2026-04-30") << QStringList{};
    }

    void inadimplenciaSomaSoParcelasVencidas()
    {
        QFETCH(QDate, inicial);
        QFETCH(QDate, final);
        QFETCH(QDate, hoje);
        QFETCH(QStringList, linhas);

        QStringList obtidas;
        const auto rows = GraficoInadimplencia::porMes(ConnectionNames::Banco, inicial, final, hoje);
        for (const GraficoInadimplencia::LinhaInadimplencia& l : rows)
            obtidas << QStringLiteral("%1|%2|%3").arg(l.mes.toString(Qt::ISODate), l.devido.toString()).arg(l.contas);
        QCOMPARE(obtidas, linhas);
        const DadosGrafico dados = GraficoInadimplencia::grafico(rows);
        // Series 1 is drawn against the right-hand axis. Unlike the cash chart, it has exactly one
        // value per returned month, with no empty months added.
        QVERIFY(dados.series.at(1).eixoDireito);
        QCOMPARE(dados.series.at(1).valores.size(), rows.size());
    }

    // Every chart opens, saves its picture, prints and closes with Esc.
    void janelaDesenhaCadaGrafico_data()
    {
        QTest::addColumn<int>("grafico");
        // Values 0 to 2 are cast straight to Periodo in the case below. Value 3 selects the
        // overdue chart instead.
        QTest::newRow("Caixa Anual") << 0;
        QTest::newRow("Caixa Mensal") << 1;
        QTest::newRow("Caixa Diário") << 2;
        QTest::newRow("Inadimplência") << 3;
    }

    void janelaDesenhaCadaGrafico()
    {
        QFETCH(int, grafico);
        const QDate inicial = dia("2024-01-01");
        const QDate final = dia("2026-12-31");
        std::unique_ptr<TformGrafico> j =
            grafico < 3 ? GraficosCaixa::janela(Periodo(grafico), inicial, final)
                        : GraficoInadimplencia::janela(dia("2026-06-15"));
        j->resize(1280, 720);
        j->show();
        QVERIFY(QTest::qWaitForWindowExposed(j.get()));
        QVERIFY(!j->grafico()->series().isEmpty());
        QVERIFY(!j->dados().categorias.isEmpty());
        // With data present, the no-result label stays hidden.
        QVERIFY(!controle<QLabel>(*j, "lbNenhumResultado")->isVisible());
        QVERIFY(j->windowTitle().startsWith(QStringLiteral(".:: Gráficos - ")));
        ParaVer::guardar(j.get(), QStringLiteral("grafico_%1").arg(grafico));

        QTemporaryDir pasta;
        const QString png = pasta.filePath(QStringLiteral("grafico"));
        // The stub answers only save-file requests, and returns a path without an extension. The
        // image is then read from that path plus ".png", so the window must add the suffix itself.
        FileDialogService::setHandler([&](const FileDialogRequest& pedido) {
            return pedido.tipo == FileDialogRequest::Tipo::SalvarArquivo ? png : QString();
        });
        controle<QPushButton>(*j, "bntSalvarImagem")->click();
        const QImage imagem(png + QStringLiteral(".png"));
        QVERIFY(!imagem.isNull());
        // A width above 400 shows the saved picture is the drawn chart and not an empty
        // placeholder.
        QVERIFY(imagem.width() > 400);

        // Printing goes to a PDF in the temporary folder. A file larger than 1000 bytes is taken
        // as evidence that the chart was drawn into it.
        QPrinter impressora(QPrinter::HighResolution);
        impressora.setOutputFormat(QPrinter::PdfFormat);
        impressora.setOutputFileName(pasta.filePath(QStringLiteral("grafico.pdf")));
        j->imprimirEm(impressora);
        QVERIFY(QFileInfo(pasta.filePath(QStringLiteral("grafico.pdf"))).size() > 1000);

        // A range without data says so and charts nothing.
        controle<QDateEdit>(*j, "datainicial")->setDate(dia("2020-01-01"));
        controle<QDateEdit>(*j, "datafinal")->setDate(dia("2020-12-31"));
        // 2020 has no cash entries and no overdue accounts, so filtering must clear the categories
        // and show the no-result label.
        controle<QPushButton>(*j, "bntFiltrar")->click();
        QVERIFY(j->dados().categorias.isEmpty());
        QVERIFY(controle<QLabel>(*j, "lbNenhumResultado")->isVisible());

        // Esc hides the window, which the visibility check right after confirms.
        QTest::keyClick(j.get(), Qt::Key_Escape);
        QVERIFY(!j->isVisible());
    }

    // The balance window's "Gráficos" charts the window's own range.
    void graficosDoSaldo()
    {
        TformModuloCaixaSaldo saldo;
        saldo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&saldo));
        auto* botao = controle<QPushButton>(saldo, "btnGraficos");
        QVERIFY(botao->isVisible());
        ParaVer::guardar(&saldo, QStringLiteral("caixa_saldo"));
        QStringList itens;
        for (const QAction* a : botao->menu()->actions())
            itens << a->text();
        // The balance window's menu offers only the three cash charts; the overdue chart is not
        // listed.
        QCOMPARE(itens, (QStringList{"Caixa Anual...", "Caixa Mensal...", "Caixa Diário..."}));

        controle<QDateEdit>(saldo, "datainicial")->setDate(dia("2025-03-01"));
        controle<QDateEdit>(saldo, "datafinal")->setDate(dia("2025-04-30"));
        bool aberto = false;
        // The callback gets the chart window that the menu opens. It checks that the window took
        // March–April from the balance window, then rejects it so the test can go on.
        AoAbrir<TformGrafico> aoAbrir([&](TformGrafico* grafico) {
            aberto = true;
            QCOMPARE(grafico->dados().categorias, (QStringList{"03/2025", "04/2025"}));
            QCOMPARE(controle<QDateEdit>(*grafico, "datainicial")->date(), dia("2025-03-01"));
            grafico->reject();
        });
        // Action 1 is "Caixa Mensal...", so the two-month range gives exactly the categories
        // 03/2025 and 04/2025.
        botao->menu()->actions().at(1)->trigger();
        // Without this check, a menu action that never opened a window would pass silently,
        // because the checks inside the callback would never run.
        QVERIFY(aberto);
    }
};

// Builds the test runner's main function for this class. The chart windows need the full
// QApplication this provides.
QTEST_MAIN(TestGraficos)
#include "tst_graficos.moc"

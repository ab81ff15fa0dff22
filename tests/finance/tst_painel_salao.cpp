// The salon dashboard: every figure against the rows it stands for, the same range a year
// before, and the window.
#include "Controle.h"
#include "JanelasFixture.h"
#include "MessageCatcher.h"
#include "PainelSalao.h"
#include "ParaVer.h"
#include "PlanilhaLida.h"
#include "QueryFunctions.h"
#include "Relatorio.h"
#include "RelatorioExportacao.h"
#include "TformPainelSalao.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

// Turns an ISO text such as "2026-03-02" into a QDate; text that does not parse yields an invalid
// date rather than an error.
QDate dia(const char* texto)
{
    return QDate::fromString(QLatin1String(texto), Qt::ISODate);
}

// Formats an amount given in cents the way Dinheiro prints it, so expectations such as reais(111)
// compare directly with the figures' toString().
QString reais(qint64 centavos)
{
    return Dinheiro::deCentavos(centavos).toString();
}

}  // namespace

// Checks PainelSalao::calcular and PainelSalao::media against hand-seeded rows, then the
// TformPainelSalao window, its print preview and its PDF and spreadsheet export.
class TestPainelSalao : public QObject {
    Q_OBJECT

    std::unique_ptr<JanelasFixture> fx;

    // One service or product line as the helpers insert it: code, name and total in cents, always
    // with quantity 1.
    struct Linha {
        int codigo;
        const char* nome;
        qint64 total;  // cents
    };

    // A finished (status 1) or open (0) attendance with its service and product lines.
    Resultado atendimento(int codigo, const QVariant& cliente, int profissional, const char* inicio, int status, qint64 total,
                     const QList<Linha>& servicos, const QList<Linha>& produtos = {}, const QVariant& horario = {})
    {
        // The header's ATE_TOTAL is taken as given and never summed from the lines, which is how
        // the seed models a discount. A null cliente is a walk-in, and horario carries the code of
        // the schedule the attendance came from (201 passes 1, 205 passes 5).
        REPASSAR_FALHA(fx->exec(QStringLiteral("INSERT INTO ATENDIMENTOS (ATE_CODIGO, ATE_CLIENTE, ATE_NOME, ATE_PROFISSIONAL, ATE_INICIO, "
                                "ATE_STATUS, ATE_TOTAL, ATE_HORARIO) VALUES (:c, :cli, 'CLIENTE', :p, :i, :s, :t, :h)"),
                 {{"c", codigo},
                  {"cli", cliente},
                  {"p", profissional},
                  {"i", QDateTime::fromString(QLatin1String(inicio), Qt::ISODate)},
                  {"s", status},
                  {"t", QVariant::fromValue(Dinheiro::deCentavos(total))},
                  {"h", horario}}));
        // With quantity 1, each ASER_VR_TOTAL is the whole line value that the services figure and
        // the services ranking add up.
        for (const Linha& l : servicos)
            REPASSAR_FALHA(fx->exec(QStringLiteral("INSERT INTO ATENDIMENTOS_SERVICOS (ASER_ATENDIMENTO, ASER_SERVICO, ASER_NOME, ASER_QUANTIDADE, "
                                    "ASER_VR_TOTAL) VALUES (:c, :s, :n, 1, :t)"),
                     {{"c", codigo}, {"s", l.codigo}, {"n", QString::fromUtf8(l.nome)},
                      {"t", QVariant::fromValue(Dinheiro::deCentavos(l.total))}}));
        // Product lines feed the products figure: SHAMPOO 60.00 plus ESMALTE 20.00 give March's
        // 80.00.
        for (const Linha& l : produtos)
            REPASSAR_FALHA(fx->exec(QStringLiteral("INSERT INTO ATENDIMENTOS_PRODUTOS (APROD_ATENDIMENTO, APROD_PRODUTO, APROD_NOME, "
                                    "APROD_QUANTIDADE, APROD_VR_TOTAL) VALUES (:c, :s, :n, 1, :t)"),
                     {{"c", codigo}, {"s", l.codigo}, {"n", QString::fromUtf8(l.nome)},
                      {"t", QVariant::fromValue(Dinheiro::deCentavos(l.total))}}));
        // Reached after every insert was issued; callers check the returned Resultado with
        // VERIFICAR_OK.
        return {};
    }

    // A schedule for professional 7, 09:00 to 10:00 with status 1; in the expectations it counts
    // as lost by its day, by "hoje" and by whether an attendance carries its code in ATE_HORARIO.
    Resultado agendamento(int codigo, const char* data)
    {
        REPASSAR_FALHA(fx->exec(QStringLiteral("INSERT INTO HORARIOS_AGENDADOS (HAGE_CODIGO, HAG_PROFISSIONAL, HAGE_DATA, HAGE_INICIO, HAGE_FIM, "
                                "HAGE_DESCRICAO, HAGE_STATUS) VALUES (:c, 7, :d, '09:00', '10:00', 'CLIENTE', 1)"),
                 {{"c", codigo}, {"d", dia(data)}}));
        return {};
    }

    // The cash entry is ten times the commission: comissao("2026-03-02", 7, 1000) books 100.00 in
    // and 10.00 of commission for professional 7. CAIXA_IDCONTROLE takes the fixture's period.
    Resultado comissao(const char* data, int funcionario, qint64 valor)
    {
        REPASSAR_FALHA(fx->exec(QStringLiteral("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DATA, CAIXA_FUNCIONARIO, CAIXA_ENTRADA, CAIXA_VCOMISSAO, "
                                "CAIXA_IDCONTROLE) VALUES ('ATENDIMENTO', :d, :f, :e, :c, :p)"),
                 {{"d", dia(data)},
                  {"f", funcionario},
                  {"e", QVariant::fromValue(Dinheiro::deCentavos(valor * 10))},
                  {"c", QVariant::fromValue(Dinheiro::deCentavos(valor))},
                  {"p", fx->periodo}}));
        return {};
    }

private slots:
    // Seeds everything once; the data-driven test and the window tests read these rows, while the
    // later tests add rows in other months (2022, 2023, today) and delete most of them again.
    void initTestCase()
    {
        fx = std::make_unique<JanelasFixture>();
        QVERIFY2(fx->pronto(), qPrintable(fx->erro()));
        // The dashboard's template, from the app folder the build laid out.
        const QString modelo = QStringLiteral("relatorios/PainelSalao.fr3");
        // The template's folder may not exist yet, and QFile::copy does not create folders.
        QDir().mkpath(QFileInfo(fx->programa->arquivo(modelo)).absolutePath());
        // QFile::copy refuses to overwrite, so this fails if the template is already in place.
        QVERIFY(QFile::copy(qEnvironmentVariable("VELORA_APP_DIR") + QLatin1Char('/') + modelo, fx->programa->arquivo(modelo)));
        VERIFICAR_OK(fx->limpar());
        // Line tables are emptied before ATENDIMENTOS, so no service or product line is left
        // pointing at a deleted attendance.
        for (const char* t : {"ATENDIMENTOS_SERVICOS", "ATENDIMENTOS_PRODUTOS", "ATENDIMENTOS", "HORARIOS_AGENDADOS"})
            VERIFICAR_OK(fx->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t))));
        VERIFICAR_OK(agendamento(1, "2026-03-02"));  // became attendance 201
        VERIFICAR_OK(agendamento(2, "2026-03-05"));  // lost
        VERIFICAR_OK(agendamento(3, "2026-03-31"));  // lost, once the day is over
        VERIFICAR_OK(agendamento(4, "2026-04-01"));  // outside the range
        VERIFICAR_OK(agendamento(5, "2026-03-15"));  // became the open attendance 205
        VERIFICAR_OK(agendamento(6, "2025-03-10"));  // lost, a year before

        // March 2026. A discount: the total is below its lines.
        VERIFICAR_OK(atendimento(201, 1, 7, "2026-03-02T09:30:00", 1, 15000, {{1, "CORTE", 10000}}, {{1, "SHAMPOO", 6000}}, 1));
        // ESCOVA 33.34 and HIDRATAÇÃO 66.67 add up exactly to 100.01; that odd cent makes the
        // one-day ticket 120.01 / 2 round to 60.01.
        VERIFICAR_OK(atendimento(202, 2, 7, "2026-03-10T14:00:00", 1, 10001, {{2, "ESCOVA", 3334}, {3, "HIDRATAÇÃO", 6667}}));
        // With no client this counts in attendances and revenue but never among new or returning
        // clients; its only line is a product.
        VERIFICAR_OK(atendimento(209, QVariant(), 7, "2026-03-10T14:30:00", 1, 2000, {}, {{2, "ESMALTE", 2000}}));  // walk-in
        // Client 3's first finished attendance makes it March's one new client (204 comes only
        // after the range); the 0.50 line is the smallest in the ranking.
        VERIFICAR_OK(atendimento(208, 3, 1, "2026-03-20T11:00:00", 1, 50, {{4, "BARBA", 50}}));
        VERIFICAR_OK(atendimento(203, 1, 1, "2026-03-31T23:30:00", 1, 8000, {{1, "CORTE", 8000}}));  // the range's last minutes
        VERIFICAR_OK(atendimento(205, 2, 7, "2026-03-15T10:00:00", 0, 5000, {{1, "CORTE", 5000}}, {}, 5));  // still open
        VERIFICAR_OK(atendimento(204, 3, 1, "2026-04-01T00:00:00", 1, 99900, {{1, "CORTE", 99900}}));  // the day after
        // Client 1 came 46 days before (returns), client 2 80 days before (neither new nor returning).
        VERIFICAR_OK(atendimento(207, 1, 7, "2026-01-15T10:00:00", 1, 7000, {{1, "CORTE", 7000}}));
        // 207 lies 46 days before 201 (16 left in January, 28 in February, 2 in March), so client
        // 1 returns; 206 lies 80 days before 202 (11 + 31 + 28 + 10), too far.
        VERIFICAR_OK(atendimento(206, 2, 7, "2025-12-20T10:00:00", 1, 7000, {{1, "CORTE", 7000}}));
        // March 2025: client 1's first attendance.
        VERIFICAR_OK(atendimento(301, 1, 7, "2025-03-05T10:00:00", 1, 7000, {{1, "CORTE", 7000}}));

        // Professional 7's 10.00 on 03-02 and 0.01 on 03-12 make March's 10.01; professional 1's
        // 8.00 on 03-31 counts and the 99.00 of 04-01 does not.
        VERIFICAR_OK(comissao("2026-03-02", 7, 1000));
        VERIFICAR_OK(comissao("2026-03-31", 1, 800));
        VERIFICAR_OK(comissao("2026-04-01", 1, 9900));
        VERIFICAR_OK(comissao("2026-03-12", 7, 1));
    }

    void cleanupTestCase() { fx.reset(); }

    // Figures: "attendances|revenue|services|products|ticket|new|returning|lost"; professionals
    // "code|attendances|revenue|commission" by revenue; services "name|revenue"; the heat map's
    // filled cells "weekday|hour|count".
    void figurasDoPainelContamSoOPeriodo_data()
    {
        // "hoje" is the day lost schedules are judged against: a schedule on that day is not lost
        // yet.
        QTest::addColumn<QDate>("inicial");
        QTest::addColumn<QDate>("final");
        QTest::addColumn<QDate>("hoje");
        QTest::addColumn<QString>("resumo");
        QTest::addColumn<QStringList>("profissionais");
        QTest::addColumn<QStringList>("servicos");
        QTest::addColumn<QStringList>("mapa");

        // CORTE is 100.00 from 201 plus 80.00 from 203; the open 205 and the April 204 stay out.
        // Then 66.67, 33.34 and 0.50.
        const QStringList marco{"CORTE|180.00", "HIDRATAÇÃO|66.67", "ESCOVA|33.34", "BARBA|0.50"};
        // Cells are weekday|hour|count with Sunday as 0: 2026-03-02 is a Monday, 03-10 and 03-31
        // Tuesdays, 03-20 a Friday; 03-10's two attendances at 14h share one cell.
        const QStringList mapaMarco{"1|9|1", "2|14|2", "2|23|1", "5|11|1"};
        // 150.00 + 100.01 + 20.00 + 0.50 + 80.00 = 350.51 from five finished attendances; services
        // 280.51 and products 80.00 add to 360.51, above the revenue, because of 201's discount;
        // ticket 350.51 / 5 = 70.102 → 70.10; lost 2 are schedules 2 and 3.
        QTest::newRow("março") << dia("2026-03-01") << dia("2026-03-31") << dia("2026-04-01")
                               << QStringLiteral("5|350.51|280.51|80.00|70.10|1|1|2")
                               << QStringList{"7|3|270.01|10.01", "1|2|80.50|8.00"} << marco << mapaMarco;
        // With today on the 31st, schedule 3 of that same day is not lost yet, so only the lost
        // count moves, from 2 to 1.
        QTest::newRow("março, no último dia") << dia("2026-03-01") << dia("2026-03-31") << dia("2026-03-31")
                                              << QStringLiteral("5|350.51|280.51|80.00|70.10|1|1|1")
                                              << QStringList{"7|3|270.01|10.01", "1|2|80.50|8.00"} << marco << mapaMarco;
        // March 2025 holds only 301: client 1's first visit makes it new, schedule 6 of 2025-03-10
        // is lost, and 2025-03-05 is a Wednesday at 10h, cell 3|10.
        QTest::newRow("um ano antes") << dia("2025-03-01") << dia("2025-03-31") << dia("2026-04-01")
                                      << QStringLiteral("1|70.00|70.00|0.00|70.00|1|0|1") << QStringList{"7|1|70.00|0.00"}
                                      << QStringList{"CORTE|70.00"} << QStringList{"3|10|1"};
        // 202 and 209 give 120.01, and 120.01 / 2 = 60.005 rounds up to 60.01; client 2 is neither
        // new nor back, and 209 has no client.
        QTest::newRow("um dia") << dia("2026-03-10") << dia("2026-03-10") << dia("2026-04-01")
                                << QStringLiteral("2|120.01|100.01|20.00|60.01|0|0|0") << QStringList{"7|2|120.01|0.00"}
                                << QStringList{"HIDRATAÇÃO|66.67", "ESCOVA|33.34"} << QStringList{"2|14|2"};
        // A range without rows gives zeros everywhere, the ticket included, and empty lists.
        QTest::newRow("vazio") << dia("2024-03-01") << dia("2024-03-31") << dia("2026-04-01")
                               << QStringLiteral("0|0.00|0.00|0.00|0.00|0|0|0") << QStringList{} << QStringList{}
                               << QStringList{};
    }

    void figurasDoPainelContamSoOPeriodo()
    {
        QFETCH(QDate, inicial);
        QFETCH(QDate, final);
        QFETCH(QDate, hoje);
        QFETCH(QString, resumo);
        QFETCH(QStringList, profissionais);
        QFETCH(QStringList, servicos);
        QFETCH(QStringList, mapa);

        // Without an Alcance, calcular fills the professionals, the services ranking and the heat
        // map as well as the summary.
        const PainelSalao::Figuras f = PainelSalao::calcular(ConnectionNames::Banco, inicial, final, hoje);
        QCOMPARE(QStringList({QString::number(f.atendimentos), f.faturamento.toString(), f.servicos.toString(),
                              f.produtos.toString(), f.ticketMedio.toString(), QString::number(f.clientesNovos),
                              QString::number(f.clientesRetornantes), QString::number(f.agendamentosPerdidos)})
                     .join(QLatin1Char('|')),
                 resumo);
        // The year before is read as a summary alone, by other statements: the same single figures.
        const PainelSalao::Figuras s = PainelSalao::calcular(ConnectionNames::Banco, inicial, final, hoje, PainelSalao::Alcance::Resumo);
        QCOMPARE(s.atendimentos, f.atendimentos);
        QCOMPARE(s.faturamento, f.faturamento);
        QCOMPARE(s.servicos, f.servicos);
        QCOMPARE(s.produtos, f.produtos);
        QCOMPARE(s.ticketMedio, f.ticketMedio);
        QCOMPARE(s.clientesNovos, f.clientesNovos);
        QCOMPARE(s.clientesRetornantes, f.clientesRetornantes);
        QCOMPARE(s.agendamentosPerdidos, f.agendamentosPerdidos);
        // The summary reach leaves every one of the 7 × 24 heat-map cells at zero, read here as
        // one flat run of ints.
        QVERIFY(std::all_of(&s.mapaCalor[0][0], &s.mapaCalor[0][0] + 7 * 24, [](int n) { return n == 0; }));

        QStringList obtidos;
        Dinheiro receita;
        int atendimentos = 0;
        for (const PainelSalao::Profissional& p : f.profissionais) {
            // Each professional becomes code|attendances|revenue|commission in the order calcular
            // returns them, which the expectations give by revenue, highest first.
            obtidos << QStringLiteral("%1|%2|%3|%4").arg(p.codigo).arg(p.atendimentos).arg(p.receita.toString(), p.comissao.toString());
            receita += p.receita;
            atendimentos += p.atendimentos;
        }
        QCOMPARE(obtidos, profissionais);
        // The parts add up to the whole.
        QCOMPARE(receita, f.faturamento);
        QCOMPARE(atendimentos, f.atendimentos);

        obtidos.clear();
        // Name and revenue, e.g. "HIDRATAÇÃO|66.67"; the expected order is by revenue, highest
        // first.
        for (const PainelSalao::Servico& s : f.servicosMaisRentaveis)
            obtidos << s.nome + QLatin1Char('|') + s.receita.toString();
        QCOMPARE(obtidos, servicos);

        obtidos.clear();
        int noMapa = 0;
        // Days 0–6, then hours 0–23, so the found cells come out in the same order as the
        // expectations list them.
        for (int d = 0; d < 7; ++d)
            for (int h = 0; h < 24; ++h)
                if (f.mapaCalor[d][h]) {
                    obtidos << QStringLiteral("%1|%2|%3").arg(d).arg(h).arg(f.mapaCalor[d][h]);
                    noMapa += f.mapaCalor[d][h];
                }
        QCOMPARE(obtidos, mapa);
        // Each counted attendance sits in exactly one cell: March's cells 1 + 2 + 1 + 1 make its
        // 5.
        QCOMPARE(noMapa, f.atendimentos);
    }

    // Only the ten services that earn most, highest first.
    void dezServicos()
    {
        // Twelve attendances in May 2023 with one service each, worth 1.00 to 1.11; all share the
        // name "SERVIÇO" but have codes 10 to 21, so ten separate entries mean the ranking does
        // not merge them by name.
        for (int i = 0; i < 12; ++i)
            VERIFICAR_OK(atendimento(400 + i, QVariant(), 7, "2023-05-02T10:00:00", 1, 100 + i, {{10 + i, "SERVIÇO", 100 + i}}));
        const PainelSalao::Figuras f = PainelSalao::calcular(ConnectionNames::Banco, dia("2023-05-01"), dia("2023-05-31"));
        QCOMPARE(f.servicosMaisRentaveis.size(), 10);
        // The top is 111 cents and the tenth 102, so the 100 and 101 services are the two left
        // out.
        QCOMPARE(f.servicosMaisRentaveis.first().receita.toString(), reais(111));
        QCOMPARE(f.servicosMaisRentaveis.last().receita.toString(), reais(102));
    }

    // A year of clients: a client came back when one visit of the year followed the one before
    // within 60 days, whatever the number of visits and however far apart the others.
    void clientesQueVoltaramNoAno()
    {
        int codigo = 700;
        // Each visit takes the next code from 700 on, professional 7 and a 10.00 cut; the
        // Resultado of each insert is not checked.
        const auto visita = [this, &codigo](int cliente, const char* inicio, int status = 1) {
            atendimento(codigo++, cliente, 7, inicio, status, 1000, {{1, "CORTE", 1000}});
        };
        visita(21, "2021-12-01T10:00:00");  // 50 days before its only visit of the year: back, not new
        visita(21, "2022-01-20T10:00:00");
        visita(22, "2022-02-01T10:00:00");  // new, back 42 days later
        visita(22, "2022-03-15T10:00:00");
        visita(23, "2022-01-10T10:00:00");  // new; four visits far apart but for 41 days in June
        visita(23, "2022-05-10T10:00:00");
        visita(23, "2022-06-20T10:00:00");
        visita(23, "2022-11-30T10:00:00");
        visita(24, "2022-01-10T10:00:00");  // new; three visits 90 and 122 days apart
        visita(24, "2022-04-10T10:00:00");
        visita(24, "2022-05-30T10:00:00", 0);  // still open: no visit yet
        visita(24, "2022-08-10T10:00:00");
        visita(25, "2021-09-01T10:00:00");  // long before: neither new nor back 89 days later
        visita(25, "2022-02-01T10:00:00");
        visita(25, "2022-05-01T10:00:00");
        visita(26, "2022-07-01T10:00:00");  // new, twice at the same time
        visita(26, "2022-07-01T10:00:00");
        visita(27, "2022-09-09T10:00:00");  // new, once
        const PainelSalao::Figuras f = PainelSalao::calcular(ConnectionNames::Banco, dia("2022-01-01"), dia("2022-12-31"));
        // New are 22, 23, 24, 26 and 27, whose first finished visit falls in 2022; 21 and 25 first
        // came in 2021.
        QCOMPARE(f.clientesNovos, 5);
        // Back are 21 (50 days), 22 (42), 23 (41, May to June) and 26 (0 days, two visits at one
        // time); 24's gaps are 90 and 122 days, its open visit not counting, and 25's closest is
        // 89.
        QCOMPARE(f.clientesRetornantes, 4);
    }

    // Each row: a total in cents, a count, and the expected mean in cents.
    void mediaArredondadaAoCentavo_data()
    {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<int>("quantidade");
        QTest::addColumn<qint64>("esperado");
        QTest::newRow("exata") << qint64(1000) << 4 << qint64(250);
        // 1001 / 2 = 500.5 rounds up to 501; the negative row shows the half goes away from zero,
        // to -501 rather than -500.
        QTest::newRow("meio centavo para cima") << qint64(1001) << 2 << qint64(501);
        QTest::newRow("negativa") << qint64(-1001) << 2 << qint64(-501);
        // A count of zero yields zero instead of dividing, as the empty range's ticket needs.
        QTest::newRow("sem atendimentos") << qint64(1000) << 0 << qint64(0);
    }

    void mediaArredondadaAoCentavo()
    {
        QFETCH(qint64, total);
        QFETCH(int, quantidade);
        QFETCH(qint64, esperado);
        // Compared in cents so the rounding shows exactly.
        QCOMPARE(PainelSalao::media(Dinheiro::deCentavos(total), quantidade).centavos(), esperado);
    }

    // Opened, the window shows its range (the 1st of the month to today) at once: an
    // attendance of today is there before anyone presses "Filtrar".
    void abreMostrandoOPeriodo()
    {
        // Put at 00:05 of the current date so it falls inside the default range, the month's first
        // day to today.
        const QDate hoje = QDate::currentDate();
        // Client 4 has no other attendance, so the window counts it as the one new client; 123.45
        // shows as "R$ 123,45".
        VERIFICAR_OK(atendimento(501, 4, 7, qPrintable(QDateTime(hoje, QTime(0, 5)).toString(Qt::ISODate)), 1, 12345,
                    {{7, "PROGRESSIVA", 12345}}));
        // No preparar call: the figures must come from building and showing the window alone.
        TformPainelSalao j;
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        QCOMPARE(controle<QDateEdit>(j, "datainicial")->date(), QDate(hoje.year(), hoje.month(), 1));
        QCOMPARE(controle<QDateEdit>(j, "datafinal")->date(), hoje);
        QCOMPARE(controle<QLabel>(j, "lbFaturamento")->text(), QStringLiteral("R$ 123,45"));
        QCOMPARE(controle<QLabel>(j, "lbAtendimentos")->text(), QStringLiteral("1"));
        QCOMPARE(controle<QLabel>(j, "lbClientesNovos")->text(), QStringLiteral("1"));
        QCOMPARE(controle<QTableWidget>(j, "gradeServicos")->item(0, 0)->text(), QStringLiteral("PROGRESSIVA"));
        // Removed again, lines first, so the later window tests see only the seed in their ranges.
        VERIFICAR_OK(fx->exec(QStringLiteral("DELETE FROM ATENDIMENTOS_SERVICOS WHERE ASER_ATENDIMENTO = 501")));
        VERIFICAR_OK(fx->exec(QStringLiteral("DELETE FROM ATENDIMENTOS WHERE ATE_CODIGO = 501")));
    }

    // At its own size, which fits a 1280×720 screen, every column of the professionals and the
    // services shows whole: long names, the revenue and the commission, no sideways scrolling.
    void colunasInteirasNoTamanhoPadrao()
    {
        // 1,234,567.89 and two long service names give the widest cells the two lists will hold.
        VERIFICAR_OK(atendimento(601, 3, 7, "2022-08-09T15:00:00", 1, 123456789,
                    {{20, "LIMPEZA DE PELE PROFUNDA COM MÁSCARA DE ARGILA", 100000000},
                     {21, "HIDRATAÇÃO CAPILAR COM QUERATINA E CAUTERIZAÇÃO", 23456789}}));
        // A commission of 123,456.78 for professional 7 on the same day fills the commission
        // column with its widest value too.
        VERIFICAR_OK(fx->exec(QStringLiteral("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DATA, CAIXA_FUNCIONARIO, CAIXA_ENTRADA, CAIXA_VCOMISSAO, "
                                "CAIXA_IDCONTROLE) VALUES ('ATENDIMENTO', '2022-08-09', 7, 1234567.89, 123456.78, :p)"),
                 {{"p", fx->periodo}}));
        TformPainelSalao j;
        // Checked before show(): the window's own size must stay within 1280 wide and 650 tall.
        QVERIFY(j.width() <= 1280 && j.height() <= 650);
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        j.preparar(dia("2022-08-01"), dia("2022-08-31"));
        // Pending events are processed so the tables have their final sizes before they are
        // measured.
        QApplication::processEvents();
        ParaVer::guardar(&j, QStringLiteral("painel_salao_tamanho_padrao"));
        QCOMPARE(controle<QTableWidget>(j, "gradeProfissionais")->item(0, 3)->text(), QStringLiteral("R$ 123.456,78"));
        for (const char* nome : {"gradeProfissionais", "gradeServicos"}) {
            auto* g = controle<QTableWidget>(j, nome);
            // A header no longer than the viewport and a scroll-bar maximum of 0 both mean no
            // sideways scrolling.
            QVERIFY2(g->horizontalHeader()->length() <= g->viewport()->width(), nome);
            QCOMPARE(g->horizontalScrollBar()->maximum(), 0);
            for (int c = 0; c < g->columnCount(); ++c) {
                // A column needs the wider of its widest cell and its title; the cast reaches the
                // public QAbstractItemView::sizeHintForColumn, which QTableView redeclares as
                // protected.
                const int precisa = std::max(static_cast<QAbstractItemView*>(g)->sizeHintForColumn(c), g->horizontalHeader()->sectionSizeHint(c));
                QVERIFY2(g->columnWidth(c) >= precisa,
                         qPrintable(QStringLiteral("%1, coluna %2: %3 < %4").arg(QLatin1String(nome)).arg(c)
                                        .arg(g->columnWidth(c)).arg(precisa)));
            }
        }
        // The heat map's hours all show.
        auto* mapa = controle<QTableWidget>(j, "gradeMapaCalor");
        // "23" is the widest of the hour titles 0 to 23.
        for (int h = 0; h < 24; ++h)
            QVERIFY(mapa->columnWidth(h) >= mapa->horizontalHeader()->fontMetrics().horizontalAdvance(QStringLiteral("23")));
        VERIFICAR_OK(fx->exec(QStringLiteral("DELETE FROM ATENDIMENTOS_SERVICOS WHERE ASER_ATENDIMENTO = 601")));
        VERIFICAR_OK(fx->exec(QStringLiteral("DELETE FROM ATENDIMENTOS WHERE ATE_CODIGO = 601")));
        // Deleting by date takes every CAIXA row of 2022-08-09.
        VERIFICAR_OK(fx->exec(QStringLiteral("DELETE FROM CAIXA WHERE CAIXA_DATA = '2022-08-09'")));
    }

    // "Imprimir..." previews the figures shown through the report engine, which prints them
    // and exports them: a PDF and a spreadsheet with the summary and each list on a tab.
    void imprimeEExporta()
    {
        TformPainelSalao j;
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        j.preparar(dia("2026-03-01"), dia("2026-03-31"));
        // The temporary folder and the files written into it go away when the test returns.
        QTemporaryDir pasta;
        QStringList paginas;
        bool mostrado = false;
        // The hook takes the preview's place: inside it the report is exported to PDF and XLSX,
        // its pages read as text, and each cut in the document must have fixo unset.
        Relatorio::setVisualizador([&](Relatorio& r) {
            mostrado = true;
            r.exportarPdf(pasta.filePath(QStringLiteral("painel.pdf")));
            r.exportarXlsx(pasta.filePath(QStringLiteral("painel.xlsx")));
            paginas = RelatorioExportacao::paginasEmTexto(*r.documento());
            // A PNG is written only when ParaVer gives a path.
            if (const QString png = ParaVer::caminho(QStringLiteral("painel_salao_relatorio.png")); !png.isEmpty())
                r.exportarPng(png);
            for (const RelatorioCorte& c : r.documento()->cortes)
                QVERIFY2(!c.fixo, qPrintable(c.descricao()));
        });
        MessageCatcher mensagens;
        // The checks below take the hook as having run by the time click() returns.
        controle<QPushButton>(j, "bntImprimir")->click();
        // The empty viewer is restored at once, so no later report reaches this hook and its
        // references to this test's locals.
        Relatorio::setVisualizador({});
        QVERIFY2(mensagens.messages.isEmpty(), qPrintable(mensagens.texts().join(QLatin1Char('\n'))));
        QVERIFY(mostrado);
        // More than 1000 bytes shows content was drawn, not just an empty file.
        QVERIFY(QFileInfo(pasta.filePath(QStringLiteral("painel.pdf"))).size() > 1000);
        const QString texto = paginas.join(QLatin1Char('\n'));
        // "+400,7 %" is the change against March 2025: (350.51 − 70.00) / 70.00 = 4.0073, shown
        // with one decimal and a comma.
        for (const char* esperado : {"Painel do Salão", "01/03/2026 a 31/03/2026", "01/03/2025 a 31/03/2025", "R$ 350,51",
                                     "R$ 70,00", "+400,7 %", "JOANA PRADO", "R$ 270,01", "R$ 10,01", "R$ 80,50", "R$ 8,00",
                                     "HIDRATAÇÃO", "R$ 66,67", "Terça"})
            QVERIFY2(texto.contains(QString::fromUtf8(esperado)), esperado);

        // The first tab is the summary; the professionals' amounts are numbers with their total.
        const QString xlsx = pasta.filePath(QStringLiteral("painel.xlsx"));
        // Tabs are read by position from 1: summary, professionals, services, heat map.
        const PlanilhaLida resumo = lerPlanilha(xlsx, 1);
        QCOMPARE(resumo.aba, QStringLiteral("Painel do Salão"));
        QCOMPARE(resumo.valores.value(QStringLiteral("A1")), QStringLiteral("Figura"));
        QCOMPARE(resumo.valores.value(QStringLiteral("B2")), QStringLiteral("R$ 350,51"));
        const PlanilhaLida profissionais = lerPlanilha(xlsx, 2);
        QCOMPARE(profissionais.aba, QStringLiteral("Por profissional"));
        QCOMPARE(profissionais.valores.value(QStringLiteral("A1")), QStringLiteral("Profissional"));
        QCOMPARE(profissionais.valores.value(QStringLiteral("A2")), QStringLiteral("JOANA PRADO"));
        // "n" marks a numeric cell; 270.01 is professional 7's revenue in column C.
        QCOMPARE(profissionais.tipos.value(QStringLiteral("C2")) + QLatin1Char('|') + profissionais.valores.value(QStringLiteral("C2")),
                 QStringLiteral("n|270.01"));
        // D3 is professional 1's commission 8.00, stored as the number 8.
        QCOMPARE(profissionais.tipos.value(QStringLiteral("D3")) + QLatin1Char('|') + profissionais.valores.value(QStringLiteral("D3")),
                 QStringLiteral("n|8"));
        // Row 5 totals rows 2 and 3, the two professionals, as a formula rather than a fixed
        // value.
        QCOMPARE(profissionais.formulas.value(QStringLiteral("C5")), QStringLiteral("SUM(C2:C3)"));
        QCOMPARE(lerPlanilha(xlsx, 3).valores.value(QStringLiteral("A2")), QStringLiteral("CORTE"));
        // P4 holds the 2 of Tuesday at 14h, March's only cell with two attendances.
        QCOMPARE(lerPlanilha(xlsx, 4).valores.value(QStringLiteral("P4")), QStringLiteral("2"));
    }

    // The window shows both ranges and closes with Esc.
    void janelaMostraDoisPeriodosEFechaComEsc()
    {
        TformPainelSalao j;
        // The screen size the layout is meant to fit.
        j.resize(1280, 720);
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        j.preparar(dia("2026-03-01"), dia("2026-03-31"));
        QCOMPARE(controle<QLabel>(j, "lbFaturamento")->text(), QStringLiteral("R$ 350,51"));
        // The earlier range is the same dates a year before, March 2025's 70.00.
        QCOMPARE(controle<QLabel>(j, "lbFaturamentoAnterior")->text(), QStringLiteral("R$ 70,00"));
        QCOMPARE(controle<QLabel>(j, "lbAtendimentos")->text(), QStringLiteral("5"));
        QCOMPARE(controle<QTableWidget>(j, "gradeProfissionais")->rowCount(), 2);
        // Sorted by revenue, professional 7 with 270.01 comes ahead of professional 1 with 80.50.
        QCOMPARE(controle<QTableWidget>(j, "gradeProfissionais")->item(0, 0)->text(), QStringLiteral("JOANA PRADO"));
        QCOMPARE(controle<QTableWidget>(j, "gradeServicos")->rowCount(), 4);
        // Row 2 is Tuesday and column 14 the hour 14: March's one cell of two.
        QCOMPARE(controle<QTableWidget>(j, "gradeMapaCalor")->item(2, 14)->text(), QStringLiteral("2"));
        ParaVer::guardar(&j, QStringLiteral("painel_salao"));
        QTest::keyClick(&j, Qt::Key_Escape);
        // Esc hides the window, which isVisible() shows.
        QVERIFY(!j.isVisible());
    }
};

QTEST_MAIN(TestPainelSalao)
#include "tst_painel_salao.moc"

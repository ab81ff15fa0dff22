// The salon dashboard: every figure against the rows it stands for, the same range a year
// before, and the window.
#include "Controle.h"
#include "JanelasFixture.h"
#include "PainelSalao.h"
#include "ParaVer.h"
#include "QueryFunctions.h"
#include "TformPainelSalao.h"

#include <QApplication>
#include <QLabel>
#include <QTableWidget>
#include <QTest>

namespace {

QDate dia(const char* texto)
{
    return QDate::fromString(QLatin1String(texto), Qt::ISODate);
}

QString reais(qint64 centavos)
{
    return Dinheiro::deCentavos(centavos).toString();
}

}  // namespace

class TestPainelSalao : public QObject {
    Q_OBJECT

    std::unique_ptr<JanelasFixture> fx;

    struct Linha {
        int codigo;
        const char* nome;
        qint64 total;  // cents
    };

    // A finished (status 1) or open (0) attendance with its service and product lines.
    void atendimento(int codigo, const QVariant& cliente, int profissional, const char* inicio, int status, qint64 total,
                     const QList<Linha>& servicos, const QList<Linha>& produtos = {}, const QVariant& horario = {})
    {
        fx->exec(QStringLiteral("INSERT INTO ATENDIMENTOS (ATE_CODIGO, ATE_CLIENTE, ATE_NOME, ATE_PROFISSIONAL, ATE_INICIO, "
                                "ATE_STATUS, ATE_TOTAL, ATE_HORARIO) VALUES (:c, :cli, 'CLIENTE', :p, :i, :s, :t, :h)"),
                 {{"c", codigo},
                  {"cli", cliente},
                  {"p", profissional},
                  {"i", QDateTime::fromString(QLatin1String(inicio), Qt::ISODate)},
                  {"s", status},
                  {"t", QVariant::fromValue(Dinheiro::deCentavos(total))},
                  {"h", horario}});
        for (const Linha& l : servicos)
            fx->exec(QStringLiteral("INSERT INTO ATENDIMENTOS_SERVICOS (ASER_ATENDIMENTO, ASER_SERVICO, ASER_NOME, ASER_QUANTIDADE, "
                                    "ASER_VR_TOTAL) VALUES (:c, :s, :n, 1, :t)"),
                     {{"c", codigo}, {"s", l.codigo}, {"n", QString::fromUtf8(l.nome)},
                      {"t", QVariant::fromValue(Dinheiro::deCentavos(l.total))}});
        for (const Linha& l : produtos)
            fx->exec(QStringLiteral("INSERT INTO ATENDIMENTOS_PRODUTOS (APROD_ATENDIMENTO, APROD_PRODUTO, APROD_NOME, "
                                    "APROD_QUANTIDADE, APROD_VR_TOTAL) VALUES (:c, :s, :n, 1, :t)"),
                     {{"c", codigo}, {"s", l.codigo}, {"n", QString::fromUtf8(l.nome)},
                      {"t", QVariant::fromValue(Dinheiro::deCentavos(l.total))}});
    }

    void agendamento(int codigo, const char* data)
    {
        fx->exec(QStringLiteral("INSERT INTO HORARIOS_AGENDADOS (HAGE_CODIGO, HAG_PROFISSIONAL, HAGE_DATA, HAGE_INICIO, HAGE_FIM, "
                                "HAGE_DESCRICAO, HAGE_STATUS) VALUES (:c, 7, :d, '09:00', '10:00', 'CLIENTE', 1)"),
                 {{"c", codigo}, {"d", dia(data)}});
    }

    void comissao(const char* data, int funcionario, qint64 valor)
    {
        fx->exec(QStringLiteral("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DATA, CAIXA_FUNCIONARIO, CAIXA_ENTRADA, CAIXA_VCOMISSAO, "
                                "CAIXA_IDCONTROLE) VALUES ('ATENDIMENTO', :d, :f, :e, :c, :p)"),
                 {{"d", dia(data)},
                  {"f", funcionario},
                  {"e", QVariant::fromValue(Dinheiro::deCentavos(valor * 10))},
                  {"c", QVariant::fromValue(Dinheiro::deCentavos(valor))},
                  {"p", fx->periodo}});
    }

private slots:
    void initTestCase()
    {
        fx = std::make_unique<JanelasFixture>();
        QVERIFY2(fx->pronto(), qPrintable(fx->erro()));
        fx->limpar();
        for (const char* t : {"ATENDIMENTOS_SERVICOS", "ATENDIMENTOS_PRODUTOS", "ATENDIMENTOS", "HORARIOS_AGENDADOS"})
            fx->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        agendamento(1, "2026-03-02");  // became attendance 201
        agendamento(2, "2026-03-05");  // lost
        agendamento(3, "2026-03-31");  // lost, once the day is over
        agendamento(4, "2026-04-01");  // outside the range
        agendamento(5, "2026-03-15");  // became the open attendance 205
        agendamento(6, "2025-03-10");  // lost, a year before

        // March 2026. A discount: the total is below its lines.
        atendimento(201, 1, 7, "2026-03-02T09:30:00", 1, 15000, {{1, "CORTE", 10000}}, {{1, "SHAMPOO", 6000}}, 1);
        atendimento(202, 2, 7, "2026-03-10T14:00:00", 1, 10001, {{2, "ESCOVA", 3334}, {3, "HIDRATAÇÃO", 6667}});
        atendimento(209, QVariant(), 7, "2026-03-10T14:30:00", 1, 2000, {}, {{2, "ESMALTE", 2000}});  // walk-in
        atendimento(208, 3, 1, "2026-03-20T11:00:00", 1, 50, {{4, "BARBA", 50}});
        atendimento(203, 1, 1, "2026-03-31T23:30:00", 1, 8000, {{1, "CORTE", 8000}});  // the range's last minutes
        atendimento(205, 2, 7, "2026-03-15T10:00:00", 0, 5000, {{1, "CORTE", 5000}}, {}, 5);  // still open
        atendimento(204, 3, 1, "2026-04-01T00:00:00", 1, 99900, {{1, "CORTE", 99900}});  // the day after
        // Client 1 came 46 days before (returns), client 2 80 days before (neither new nor returning).
        atendimento(207, 1, 7, "2026-01-15T10:00:00", 1, 7000, {{1, "CORTE", 7000}});
        atendimento(206, 2, 7, "2025-12-20T10:00:00", 1, 7000, {{1, "CORTE", 7000}});
        // March 2025: client 1's first attendance.
        atendimento(301, 1, 7, "2025-03-05T10:00:00", 1, 7000, {{1, "CORTE", 7000}});

        comissao("2026-03-02", 7, 1000);
        comissao("2026-03-31", 1, 800);
        comissao("2026-04-01", 1, 9900);
        comissao("2026-03-12", 7, 1);
    }

    void cleanupTestCase() { fx.reset(); }

    // Figures: "attendances|revenue|services|products|ticket|new|returning|lost"; professionals
    // "code|attendances|revenue|commission" by revenue; services "name|revenue"; the heat map's
    // filled cells "weekday|hour|count".
    void figurasDoPainelContamSoOPeriodo_data()
    {
        QTest::addColumn<QDate>("inicial");
        QTest::addColumn<QDate>("final");
        QTest::addColumn<QDate>("hoje");
        QTest::addColumn<QString>("resumo");
        QTest::addColumn<QStringList>("profissionais");
        QTest::addColumn<QStringList>("servicos");
        QTest::addColumn<QStringList>("mapa");

        const QStringList marco{"CORTE|180.00", "HIDRATAÇÃO|66.67", "ESCOVA|33.34", "BARBA|0.50"};
        const QStringList mapaMarco{"1|9|1", "2|14|2", "2|23|1", "5|11|1"};
        QTest::newRow("março") << dia("2026-03-01") << dia("2026-03-31") << dia("2026-04-01")
                               << QStringLiteral("5|350.51|280.51|80.00|70.10|1|1|2")
                               << QStringList{"7|3|270.01|10.01", "1|2|80.50|8.00"} << marco << mapaMarco;
        QTest::newRow("março, no último dia") << dia("2026-03-01") << dia("2026-03-31") << dia("2026-03-31")
                                              << QStringLiteral("5|350.51|280.51|80.00|70.10|1|1|1")
                                              << QStringList{"7|3|270.01|10.01", "1|2|80.50|8.00"} << marco << mapaMarco;
        QTest::newRow("um ano antes") << dia("2025-03-01") << dia("2025-03-31") << dia("2026-04-01")
                                      << QStringLiteral("1|70.00|70.00|0.00|70.00|1|0|1") << QStringList{"7|1|70.00|0.00"}
                                      << QStringList{"CORTE|70.00"} << QStringList{"3|10|1"};
        QTest::newRow("um dia") << dia("2026-03-10") << dia("2026-03-10") << dia("2026-04-01")
                                << QStringLiteral("2|120.01|100.01|20.00|60.01|0|0|0") << QStringList{"7|2|120.01|0.00"}
                                << QStringList{"HIDRATAÇÃO|66.67", "ESCOVA|33.34"} << QStringList{"2|14|2"};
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

        const PainelSalao::Figuras f = PainelSalao::calcular(ConnectionNames::Banco, inicial, final, hoje);
        QCOMPARE(QStringList({QString::number(f.atendimentos), f.faturamento.toString(), f.servicos.toString(),
                              f.produtos.toString(), f.ticketMedio.toString(), QString::number(f.clientesNovos),
                              QString::number(f.clientesRetornantes), QString::number(f.agendamentosPerdidos)})
                     .join(QLatin1Char('|')),
                 resumo);

        QStringList obtidos;
        Dinheiro receita;
        int atendimentos = 0;
        for (const PainelSalao::Profissional& p : f.profissionais) {
            obtidos << QStringLiteral("%1|%2|%3|%4").arg(p.codigo).arg(p.atendimentos).arg(p.receita.toString(), p.comissao.toString());
            receita += p.receita;
            atendimentos += p.atendimentos;
        }
        QCOMPARE(obtidos, profissionais);
        // The parts add up to the whole.
        QCOMPARE(receita, f.faturamento);
        QCOMPARE(atendimentos, f.atendimentos);

        obtidos.clear();
        for (const PainelSalao::Servico& s : f.servicosMaisRentaveis)
            obtidos << s.nome + QLatin1Char('|') + s.receita.toString();
        QCOMPARE(obtidos, servicos);

        obtidos.clear();
        int noMapa = 0;
        for (int d = 0; d < 7; ++d)
            for (int h = 0; h < 24; ++h)
                if (f.mapaCalor[d][h]) {
                    obtidos << QStringLiteral("%1|%2|%3").arg(d).arg(h).arg(f.mapaCalor[d][h]);
                    noMapa += f.mapaCalor[d][h];
                }
        QCOMPARE(obtidos, mapa);
        QCOMPARE(noMapa, f.atendimentos);
    }

    // Only the ten services that earn most, highest first.
    void dezServicos()
    {
        for (int i = 0; i < 12; ++i)
            atendimento(400 + i, QVariant(), 7, "2023-05-02T10:00:00", 1, 100 + i, {{10 + i, "SERVIÇO", 100 + i}});
        const PainelSalao::Figuras f = PainelSalao::calcular(ConnectionNames::Banco, dia("2023-05-01"), dia("2023-05-31"));
        QCOMPARE(f.servicosMaisRentaveis.size(), 10);
        QCOMPARE(f.servicosMaisRentaveis.first().receita.toString(), reais(111));
        QCOMPARE(f.servicosMaisRentaveis.last().receita.toString(), reais(102));
    }

    void mediaArredondadaAoCentavo_data()
    {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<int>("quantidade");
        QTest::addColumn<qint64>("esperado");
        QTest::newRow("exata") << qint64(1000) << 4 << qint64(250);
        QTest::newRow("meio centavo para cima") << qint64(1001) << 2 << qint64(501);
        QTest::newRow("negativa") << qint64(-1001) << 2 << qint64(-501);
        QTest::newRow("sem atendimentos") << qint64(1000) << 0 << qint64(0);
    }

    void mediaArredondadaAoCentavo()
    {
        QFETCH(qint64, total);
        QFETCH(int, quantidade);
        QFETCH(qint64, esperado);
        QCOMPARE(PainelSalao::media(Dinheiro::deCentavos(total), quantidade).centavos(), esperado);
    }

    // The window shows both ranges and closes with Esc.
    void janelaMostraDoisPeriodosEFechaComEsc()
    {
        TformPainelSalao j;
        j.resize(1280, 720);
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        j.preparar(dia("2026-03-01"), dia("2026-03-31"));
        QCOMPARE(controle<QLabel>(j, "lbFaturamento")->text(), QStringLiteral("R$ 350,51"));
        QCOMPARE(controle<QLabel>(j, "lbFaturamentoAnterior")->text(), QStringLiteral("R$ 70,00"));
        QCOMPARE(controle<QLabel>(j, "lbAtendimentos")->text(), QStringLiteral("5"));
        QCOMPARE(controle<QTableWidget>(j, "gradeProfissionais")->rowCount(), 2);
        QCOMPARE(controle<QTableWidget>(j, "gradeProfissionais")->item(0, 0)->text(), QStringLiteral("JOANA PRADO"));
        QCOMPARE(controle<QTableWidget>(j, "gradeServicos")->rowCount(), 4);
        QCOMPARE(controle<QTableWidget>(j, "gradeMapaCalor")->item(2, 14)->text(), QStringLiteral("2"));
        ParaVer::guardar(&j, QStringLiteral("painel_salao"));
        QTest::keyClick(&j, Qt::Key_Escape);
        QVERIFY(!j.isVisible());
    }
};

QTEST_MAIN(TestPainelSalao)
#include "tst_painel_salao.moc"

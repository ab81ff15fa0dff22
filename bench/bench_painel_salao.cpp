// The salon dashboard over 100 000 finished attendances in two years, with their services,
// products, bookings and commissions: the time to open the window on a month (its figures and
// those of a year before) and on the whole year, with the plan and time of each statement.
// The window reads the year before on a second connection at the same time, so its time on an
// idle machine is near that of its longer half; the CPU time adds up both.
// Goals: a month under 300 ms, a year under 600 ms.
//   VELORA_APP_DIR=build/app build/bench/bench_painel_salao [attendances]
#include "Globais.h"
#include "Medicao.h"
#include "PainelSalao.h"
#include "QueryFunctions.h"
#include "TformPainelSalao.h"
#include "TransactionGuard.h"

#include <QApplication>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int Profissionais = 30;
constexpr int Clientes = 5000;
constexpr int Servicos = 40;

void exigir(QSqlQuery& q, const char* oque, int i)
{
    if (!q.exec()) {
        std::fprintf(stderr, "seeding %s failed at %d: %s\n", oque, i, qPrintable(q.lastError().text()));
        std::exit(1);
    }
}

QSqlQuery preparada(const QSqlDatabase& db, const char* sql)
{
    QSqlQuery q(db);
    q.prepare(QLatin1String(sql));
    return q;
}

// `quantidade` finished attendances over 2025 and 2026 (two services, a product on one in two);
// four in five came from a booking, and one booking in ten never became an attendance.
void semear(int quantidade)
{
    TransactionGuard guard(ConnectionNames::Banco);
    const QSqlDatabase db = guard.database();
    QSqlQuery f = preparada(db, "UPDATE OR INSERT INTO FUNCIONARIOS (FUN_CODIGO, FUN_NOME) VALUES (:c, :n) MATCHING (FUN_CODIGO)");
    for (int i = 1; i <= Profissionais; ++i) {
        f.bindValue(QStringLiteral(":c"), i);
        f.bindValue(QStringLiteral(":n"), QStringLiteral("PROFISSIONAL %1").arg(i));
        exigir(f, "professionals", i);
    }
    QSqlQuery a = preparada(db, "INSERT INTO ATENDIMENTOS (ATE_CODIGO, ATE_CLIENTE, ATE_NOME, ATE_PROFISSIONAL, ATE_SUBTOTAL, "
                                "ATE_DESCONTO, ATE_ACRESCIMO, ATE_TOTAL, ATE_INICIO, ATE_FIM, ATE_STATUS, ATE_HORARIO) VALUES "
                                "(:c, :cli, 'CLIENTE', :p, :t, 0, 0, :t, :ini, :fim, 1, :h)");
    QSqlQuery s = preparada(db, "INSERT INTO ATENDIMENTOS_SERVICOS (ASER_ATENDIMENTO, ASER_SERVICO, ASER_NOME, ASER_QUANTIDADE, "
                                "ASER_VR_UNITARIO, ASER_VR_TOTAL) VALUES (:a, :s, :n, 1, 45, 45)");
    QSqlQuery pr = preparada(db, "INSERT INTO ATENDIMENTOS_PRODUTOS (APROD_ATENDIMENTO, APROD_PRODUTO, APROD_NOME, "
                                 "APROD_QUANTIDADE, APROD_VR_UNITARIO, APROD_VR_TOTAL, APROD_CON_ESTOQUE) VALUES (:a, 1, "
                                 "'XAMPU 300ML', 1, 18.5, 18.5, 1)");
    QSqlQuery h = preparada(db, "INSERT INTO HORARIOS_AGENDADOS (HAGE_CODIGO, HAG_PROFISSIONAL, HAGE_DATA, HAGE_INICIO, HAGE_FIM, "
                                "HAGE_DESCRICAO, HAGE_STATUS) VALUES (:c, :p, :d, :i, :f, 'CLIENTE', 4)");
    QSqlQuery cx = preparada(db, "INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DATA, CAIXA_FUNCIONARIO, CAIXA_VPAGAMENTO, CAIXA_ENTRADA, "
                                 "CAIXA_VCOMISSAO) VALUES ('ATENDIMENTO', :d, :p, :a, :e, :c)");
    const QDateTime inicio(QDate(2025, 1, 1), QTime(8, 0));
    const qint64 passo = 2 * 365LL * 86400 / quantidade;
    for (int i = 0; i < quantidade; ++i) {
        const int codigo = i + 1;
        const int profissional = 1 + i % Profissionais;
        const bool produto = i % 2 == 0;
        const double total = 90.0 + (produto ? 18.5 : 0.0);
        // Opening hours only: 8h to 20h.
        const QDateTime quando = inicio.addSecs(i * passo);
        const QDateTime ini(quando.date(), QTime(8 + int(quando.time().hour()) % 12, quando.time().minute()));
        const bool agendado = i % 5 != 0;
        if (agendado || i % 50 == 1) {
            h.bindValue(QStringLiteral(":c"), codigo);
            h.bindValue(QStringLiteral(":p"), profissional);
            h.bindValue(QStringLiteral(":d"), ini.date());
            h.bindValue(QStringLiteral(":i"), QTime(0, 0).addSecs(codigo % 86400));
            h.bindValue(QStringLiteral(":f"), QTime(0, 0).addSecs(codigo % 86400));
            exigir(h, "bookings", i);
        }
        a.bindValue(QStringLiteral(":c"), codigo);
        a.bindValue(QStringLiteral(":cli"), 1 + (i * 7) % Clientes);
        a.bindValue(QStringLiteral(":p"), profissional);
        a.bindValue(QStringLiteral(":t"), total);
        a.bindValue(QStringLiteral(":ini"), ini);
        a.bindValue(QStringLiteral(":fim"), ini.addSecs(3600));
        a.bindValue(QStringLiteral(":h"), agendado ? QVariant(codigo) : QVariant(QMetaType(QMetaType::Int)));
        exigir(a, "attendances", i);
        for (int k = 0; k < 2; ++k) {
            const int servico = 1 + (i + k * 13) % Servicos;
            s.bindValue(QStringLiteral(":a"), codigo);
            s.bindValue(QStringLiteral(":s"), servico);
            s.bindValue(QStringLiteral(":n"), QStringLiteral("SERVIÇO %1").arg(servico));
            exigir(s, "services", i);
        }
        if (produto) {
            pr.bindValue(QStringLiteral(":a"), codigo);
            exigir(pr, "products", i);
        }
        cx.bindValue(QStringLiteral(":d"), ini.date());
        cx.bindValue(QStringLiteral(":p"), profissional);
        cx.bindValue(QStringLiteral(":a"), codigo);
        cx.bindValue(QStringLiteral(":e"), total);
        cx.bindValue(QStringLiteral(":c"), total / 10);
        exigir(cx, "cash", i);
    }
    guard.commit();
    atualizarEstatisticas("ATENDIMENTOS");
}

// Each statement the window runs for [inicial, final]: the range's own, then the year before's
// summary; its plan and its best time.
void detalhar(const char* titulo, const QDate& inicial, const QDate& final)
{
    const QDate hoje = QDate::currentDate();
    QList<PainelSalao::Consulta> lista = PainelSalao::consultas(inicial, final, hoje, PainelSalao::Alcance::Completo);
    for (PainelSalao::Consulta c :
         PainelSalao::consultas(inicial.addYears(-1), final.addYears(-1), hoje, PainelSalao::Alcance::Resumo)) {
        c.nome += QStringLiteral(", a year before");
        lista << c;
    }
    std::printf("\n%s\n", titulo);
    for (const PainelSalao::Consulta& c : std::as_const(lista)) {
        const QByteArray nome = c.nome.toUtf8();
        imprimirPlano(nome.constData(), c.sql, c.parametros);
        const double ms = medirMelhorDeTres([&] { consultaSimples(c.sql, c.parametros); });
        std::printf("  %-40s %8.1f ms\n", nome.constData(), ms);
    }
}

// The CPU time of each half the window reads at the same time: the range's whole figures and
// the year before's summary.
void metades(const char* titulo, const QDate& inicial, const QDate& final)
{
    medirMelhorDeTres([&] { PainelSalao::calcular(ConnectionNames::Banco, inicial, final); });
    const double atual = menorCpuDaUltimaMedida();
    medirMelhorDeTres([&] {
        PainelSalao::anoAnterior(ConnectionNames::Banco, inicial, final, QDate::currentDate(), PainelSalao::Alcance::Resumo);
    });
    std::printf("  %s: the range %.1f ms CPU, the year before %.1f ms CPU\n", titulo, atual, menorCpuDaUltimaMedida());
}

double abrir(const QDate& inicial, const QDate& final)
{
    return medirMelhorDeTres([&] {
        TformPainelSalao janela;
        janela.resize(1280, 720);
        janela.preparar(inicial, final);
        janela.show();
        QApplication::processEvents();
        janela.close();
    });
}

}  // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int quantidade = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    ProgramaMedido medido;
    Globais::CodigoFuncionarioLogado = 1;
    QElapsedTimer t;
    t.start();
    semear(quantidade);
    std::printf("seeded %d attendances over two years in %.0f ms\n", quantidade, double(t.elapsed()));
    const long memoria = picoMemoriaKb();
    detalhar("one month (March 2026):", QDate(2026, 3, 1), QDate(2026, 3, 31));
    detalhar("one year (2026):", QDate(2026, 1, 1), QDate(2026, 12, 31));
    const double mes = abrir(QDate(2026, 3, 1), QDate(2026, 3, 31));
    const double cpuMes = menorCpuDaUltimaMedida();
    const double ano = abrir(QDate(2026, 1, 1), QDate(2026, 12, 31));
    const double cpuAno = menorCpuDaUltimaMedida();
    std::printf("\ndashboard, one month against a year before: %.1f ms, CPU %.1f ms (goal: under 300 ms)\n", mes, cpuMes);
    std::printf("dashboard, one year against a year before:  %.1f ms, CPU %.1f ms (goal: under 600 ms)\n", ano, cpuAno);
    metades("one month", QDate(2026, 3, 1), QDate(2026, 3, 31));
    metades("one year", QDate(2026, 1, 1), QDate(2026, 12, 31));
    std::printf("peak memory: %ld KB (before opening: %ld KB)\n", picoMemoriaKb(), memoria);
    return 0;
}

#include "PainelSalao.h"

#include "CentavosCaixa.h"
#include "SqlRunner.h"

#include <QLocale>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariantMap>

namespace PainelSalao {

namespace {

// Finished attendances started within the range; :fim is the day after the range, so that
// attendances of the last day count whatever their time.
const QString Concluidos = QStringLiteral("ATE_STATUS = 1 AND ATE_INICIO >= :inicio AND ATE_INICIO < :fim");

QSqlQuery consultar(const QString& conexao, const QString& sql, const QVariantMap& parametros)
{
    QSqlQuery q = SqlRunner::prepare(QSqlDatabase::database(conexao, false), sql, parametros);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    q.setForwardOnly(true);
    SqlRunner::exec(q);
    return q;
}

}  // namespace

Dinheiro media(Dinheiro total, int quantidade)
{
    if (quantidade <= 0)
        return {};
    const qint64 c = total.centavos();
    const qint64 metade = quantidade / 2;
    return Dinheiro::deCentavos(c >= 0 ? (c + metade) / quantidade : (c - metade) / quantidade);
}

QString reais(Dinheiro valor)
{
    return QStringLiteral("R$ ") + CentavosCaixa::milhares(valor.centavos());
}

namespace {

// "+12,5 %" from the year before to now; a dash when there was nothing to compare with.
QString variacao(double antes, double agora)
{
    if (antes == 0)
        return QStringLiteral("—");
    const double v = (agora - antes) * 100.0 / antes;
    return (v > 0 ? QStringLiteral("+") : QString()) + QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v, 'f', 1)
           + QStringLiteral(" %");
}

}  // namespace

QList<LinhaResumo> resumo(const Figuras& a, const Figuras& b)
{
    QList<LinhaResumo> linhas;
    const auto dinheiro = [&linhas](const char* nome, const char* rotulo, Dinheiro agora, Dinheiro antes) {
        linhas << LinhaResumo{QLatin1String(nome), QString::fromUtf8(rotulo), reais(agora), reais(antes),
                              variacao(double(antes.centavos()), double(agora.centavos()))};
    };
    const auto numero = [&linhas](const char* nome, const QString& rotulo, int agora, int antes) {
        linhas << LinhaResumo{QLatin1String(nome), rotulo, QString::number(agora), QString::number(antes), variacao(antes, agora)};
    };
    dinheiro("Faturamento", "Faturamento", a.faturamento, b.faturamento);
    dinheiro("Servicos", "Serviços", a.servicos, b.servicos);
    dinheiro("Produtos", "Produtos", a.produtos, b.produtos);
    dinheiro("TicketMedio", "Ticket médio", a.ticketMedio, b.ticketMedio);
    numero("Atendimentos", QStringLiteral("Atendimentos"), a.atendimentos, b.atendimentos);
    numero("ClientesNovos", QStringLiteral("Clientes novos"), a.clientesNovos, b.clientesNovos);
    numero("ClientesRetornantes", QStringLiteral("Clientes que voltaram em até %1 dias").arg(DiasRetorno),
           a.clientesRetornantes, b.clientesRetornantes);
    numero("AgendamentosPerdidos", QStringLiteral("Agendamentos sem atendimento"), a.agendamentosPerdidos,
           b.agendamentosPerdidos);
    return linhas;
}

Figuras calcular(const QString& conexao, const QDate& inicial, const QDate& final, const QDate& hoje, Alcance alcance)
{
    Figuras f;
    f.inicial = inicial;
    f.final = final;
    const QVariantMap faixa{{QStringLiteral("inicio"), QDateTime(inicial, QTime(0, 0))},
                            {QStringLiteral("fim"), QDateTime(final.addDays(1), QTime(0, 0))}};

    QSqlQuery q = consultar(conexao, QStringLiteral("SELECT COUNT(*), SUM(ATE_TOTAL) FROM ATENDIMENTOS WHERE ") + Concluidos, faixa);
    if (q.next()) {
        f.atendimentos = q.value(0).toInt();
        f.faturamento = Dinheiro::deVariant(q.value(1));
    }
    f.ticketMedio = media(f.faturamento, f.atendimentos);

    q = consultar(conexao,
                  QStringLiteral("SELECT (SELECT SUM(ASER_VR_TOTAL) FROM ATENDIMENTOS_SERVICOS JOIN ATENDIMENTOS "
                                 "ON ATE_CODIGO = ASER_ATENDIMENTO WHERE ")
                      + Concluidos
                      + QStringLiteral("), (SELECT SUM(APROD_VR_TOTAL) FROM ATENDIMENTOS_PRODUTOS JOIN ATENDIMENTOS "
                                       "ON ATE_CODIGO = APROD_ATENDIMENTO WHERE ")
                      + Concluidos + QStringLiteral(") FROM RDB$DATABASE"),
                  faixa);
    if (q.next()) {
        f.servicos = Dinheiro::deVariant(q.value(0));
        f.produtos = Dinheiro::deVariant(q.value(1));
    }

    // The range's attendances of registered clients, each beside the client's one before it
    // (looked for only as far back as a return counts); a client is new without any before,
    // looked up by the client index alone (the "+ 0" keeps the status and date indexes out, and
    // the client index out of the range's read, where it would match every row).
    q = consultar(conexao,
                  QStringLiteral("SELECT COUNT(DISTINCT CASE WHEN NOT EXISTS (SELECT 1 FROM ATENDIMENTOS B WHERE B.ATE_CLIENTE = "
                                 "X.ATE_CLIENTE AND B.ATE_STATUS + 0 = 1 AND B.ATE_INICIO + 0 < :inicio) THEN ATE_CLIENTE END), "
                                 "COUNT(DISTINCT CASE WHEN ANTERIOR >= DATEADD(DAY, -%1, ATE_INICIO) THEN ATE_CLIENTE END) "
                                 "FROM (SELECT ATE_CLIENTE, ATE_INICIO, LAG(ATE_INICIO) OVER (PARTITION BY ATE_CLIENTE "
                                 "ORDER BY ATE_INICIO, ATE_CODIGO) AS ANTERIOR FROM ATENDIMENTOS WHERE ATE_STATUS = 1 "
                                 "AND ATE_CLIENTE + 0 > 0 AND ATE_INICIO >= :retorno AND ATE_INICIO < :fim) X WHERE ATE_INICIO >= :inicio")
                      .arg(DiasRetorno),
                  {{QStringLiteral("inicio"), faixa.value(QStringLiteral("inicio"))},
                   {QStringLiteral("fim"), faixa.value(QStringLiteral("fim"))},
                   {QStringLiteral("retorno"), QDateTime(inicial.addDays(-DiasRetorno), QTime(0, 0))}});
    if (q.next()) {
        f.clientesNovos = q.value(0).toInt();
        f.clientesRetornantes = q.value(1).toInt();
    }

    // The bookings no attendance points at, each looked up through the attendances' booking index.
    q = consultar(conexao,
                  QStringLiteral("SELECT COUNT(*) FROM HORARIOS_AGENDADOS H WHERE H.HAGE_DATA >= :inicio AND H.HAGE_DATA <= :fim "
                                 "AND H.HAGE_DATA < :hoje AND NOT EXISTS (SELECT 1 FROM ATENDIMENTOS A "
                                 "WHERE A.ATE_HORARIO = H.HAGE_CODIGO)"),
                  {{QStringLiteral("inicio"), inicial}, {QStringLiteral("fim"), final}, {QStringLiteral("hoje"), hoje}});
    if (q.next())
        f.agendamentosPerdidos = q.value(0).toInt();

    if (alcance == Alcance::Resumo)
        return f;

    // Revenue by the attendances' professional, commission by the cash entries' employee: one
    // pass over each, grouped together.
    q = consultar(conexao,
                  QStringLiteral("SELECT G.CODIGO, CAST(COALESCE(FUN_NOME, '') AS VARCHAR(100)), G.QUANTOS, G.RECEITA, G.COMISSAO "
                                 "FROM (SELECT CODIGO, SUM(QUANTOS) AS QUANTOS, SUM(RECEITA) AS RECEITA, SUM(COMISSAO) AS COMISSAO "
                                 "FROM (SELECT ATE_PROFISSIONAL AS CODIGO, 1 AS QUANTOS, ATE_TOTAL AS RECEITA, "
                                 "CAST(0 AS NUMERIC(18, 2)) AS COMISSAO FROM ATENDIMENTOS WHERE ")
                      + Concluidos
                      + QStringLiteral(" UNION ALL SELECT CAIXA_FUNCIONARIO, 0, CAST(0 AS NUMERIC(18, 2)), CAIXA_VCOMISSAO FROM CAIXA "
                                       "WHERE CAIXA_DATA >= :dia_inicio AND CAIXA_DATA <= :dia_fim AND CAIXA_VCOMISSAO <> 0) U "
                                       "WHERE CODIGO IS NOT NULL GROUP BY CODIGO) G LEFT JOIN FUNCIONARIOS ON FUN_CODIGO = G.CODIGO "
                                       "ORDER BY 4 DESC, 2"),
                  {{QStringLiteral("inicio"), faixa.value(QStringLiteral("inicio"))},
                   {QStringLiteral("fim"), faixa.value(QStringLiteral("fim"))},
                   {QStringLiteral("dia_inicio"), inicial},
                   {QStringLiteral("dia_fim"), final}});
    while (q.next())
        f.profissionais << Profissional{q.value(0).toInt(), q.value(1).toString().trimmed(), q.value(2).toInt(),
                                        Dinheiro::deVariant(q.value(3)), Dinheiro::deVariant(q.value(4))};

    q = consultar(conexao,
                  QStringLiteral("SELECT ASER_SERVICO, CAST(MAX(ASER_NOME) AS VARCHAR(100)), SUM(ASER_VR_TOTAL), SUM(ASER_QUANTIDADE) "
                                 "FROM ATENDIMENTOS_SERVICOS JOIN ATENDIMENTOS ON ATE_CODIGO = ASER_ATENDIMENTO WHERE ")
                      + Concluidos + QStringLiteral(" GROUP BY ASER_SERVICO ORDER BY 3 DESC, 2 ROWS 10"),
                  faixa);
    while (q.next())
        f.servicosMaisRentaveis << Servico{q.value(0).toInt(), q.value(1).toString().trimmed(), Dinheiro::deVariant(q.value(2)),
                                           q.value(3).toDouble()};

    q = consultar(conexao,
                  QStringLiteral("SELECT EXTRACT(WEEKDAY FROM ATE_INICIO), EXTRACT(HOUR FROM ATE_INICIO), COUNT(*) "
                                 "FROM ATENDIMENTOS WHERE ")
                      + Concluidos + QStringLiteral(" GROUP BY 1, 2"),
                  faixa);
    while (q.next()) {
        const int dia = q.value(0).toInt();
        const int hora = q.value(1).toInt();
        if (dia >= 0 && dia < 7 && hora >= 0 && hora < 24)
            f.mapaCalor[dia][hora] = q.value(2).toInt();
    }
    return f;
}

}  // namespace PainelSalao

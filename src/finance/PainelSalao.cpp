#include "PainelSalao.h"

#include "SqlRunner.h"

#include <QLocale>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariantMap>

#include <algorithm>
#include <future>
#include <optional>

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
    return total.fracao(1, quantidade);
}

QString reais(Dinheiro valor)
{
    return QStringLiteral("R$ ") + valor.textoMilhares();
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

QList<Consulta> consultas(const QDate& inicial, const QDate& final, const QDate& hoje, Alcance alcance)
{
    const QVariantMap faixa{{QStringLiteral("inicio"), QDateTime(inicial, QTime(0, 0))},
                            {QStringLiteral("fim"), QDateTime(final.addDays(1), QTime(0, 0))}};
    QList<Consulta> lista;
    // One pass over the range's attendances, by professional, weekday and hour: the totals, the
    // heat map and each professional's revenue add up from these few groups. Each attendance's
    // product lines are summed beside it through the lines' attendance index, in the same pass.
    // The summary alone needs no groups: one total row, with the service lines summed the same way.
    const bool resumo = alcance == Alcance::Resumo;
    const QString produtos =
        QStringLiteral("(SELECT SUM(APROD_VR_TOTAL) FROM ATENDIMENTOS_PRODUTOS WHERE APROD_ATENDIMENTO = ATE_CODIGO)");
    const QString servicos =
        QStringLiteral("(SELECT SUM(ASER_VR_TOTAL) FROM ATENDIMENTOS_SERVICOS WHERE ASER_ATENDIMENTO = ATE_CODIGO)");
    lista << Consulta{QStringLiteral("atendimentos"),
                      resumo ? QStringLiteral("SELECT CAST(NULL AS INTEGER), CAST(NULL AS INTEGER), CAST(NULL AS INTEGER), "
                                              "COUNT(*), SUM(ATE_TOTAL), SUM(%1), SUM(%2) FROM ATENDIMENTOS WHERE ")
                                       .arg(produtos, servicos)
                                   + Concluidos
                             : QStringLiteral("SELECT PROFISSIONAL, DIA, HORA, COUNT(*), SUM(TOTAL), SUM(PRODUTOS), "
                                              "CAST(NULL AS NUMERIC(18, 2)) FROM (SELECT ATE_PROFISSIONAL AS PROFISSIONAL, "
                                              "EXTRACT(WEEKDAY FROM ATE_INICIO) AS DIA, EXTRACT(HOUR FROM ATE_INICIO) AS HORA, "
                                              "ATE_TOTAL AS TOTAL, %1 AS PRODUTOS FROM ATENDIMENTOS WHERE ")
                                       .arg(produtos)
                                   + Concluidos + QStringLiteral(") A GROUP BY 1, 2, 3"),
                      faixa};
    // The whole window lists the services that earn most: the service lines by service (their
    // sum is the services' figure), reached from the range's attendances through the lines'
    // attendance index (the "+ 0" keeps the engine from walking every line and looking its
    // attendance up instead).
    if (!resumo)
        lista << Consulta{QStringLiteral("serviços"),
                          QStringLiteral("SELECT ASER_SERVICO, CAST(MAX(ASER_NOME) AS VARCHAR(100)), SUM(ASER_VR_TOTAL), "
                                         "SUM(ASER_QUANTIDADE) FROM ATENDIMENTOS JOIN ATENDIMENTOS_SERVICOS "
                                         "ON ASER_ATENDIMENTO = ATE_CODIGO + 0 WHERE ")
                              + Concluidos + QStringLiteral(" GROUP BY ASER_SERVICO"),
                          faixa};
    // Each registered client of the range once, grouped with its count, first and last visit in
    // the range and its latest visit in the days before that a return counts from. A client is
    // new with no finished attendance ever before the range: looked up, through the client and
    // start index, only for those not seen in those days. A client came back when one of its
    // visits in the range followed the one before within those days; the groups settle that
    // for nearly everyone: the first visit's one before is the latest before the range, and k
    // visits no more apart than (k - 1) times those days have two of them that close. Two
    // visits further apart never did; only a client with three or more, spread out, has its
    // visits walked, through the same index.
    lista << Consulta{QStringLiteral("clientes"),
                      QStringLiteral("SELECT COUNT(CASE WHEN ANTES IS NULL AND NOT EXISTS (SELECT 1 FROM ATENDIMENTOS B "
                                     "WHERE B.ATE_CLIENTE = C.CLIENTE AND B.ATE_INICIO < :inicio AND B.ATE_STATUS + 0 = 1) "
                                     "THEN 1 END), "
                                     "COUNT(CASE WHEN ANTES >= DATEADD(DAY, -%1, PRIMEIRO) "
                                     "OR K > 1 AND ULTIMO <= DATEADD(DAY, %1 * (K - 1), PRIMEIRO) THEN 1 WHEN K < 3 THEN NULL "
                                     "WHEN EXISTS (SELECT 1 FROM ATENDIMENTOS A WHERE A.ATE_CLIENTE = C.CLIENTE "
                                     "AND A.ATE_INICIO >= :inicio AND A.ATE_INICIO < :fim AND A.ATE_STATUS + 0 = 1 "
                                     "AND EXISTS (SELECT 1 FROM ATENDIMENTOS P WHERE P.ATE_CLIENTE = A.ATE_CLIENTE "
                                     "AND P.ATE_INICIO >= DATEADD(DAY, -%1, A.ATE_INICIO) AND P.ATE_INICIO <= A.ATE_INICIO "
                                     "AND (P.ATE_INICIO < A.ATE_INICIO OR P.ATE_CODIGO + 0 < A.ATE_CODIGO) "
                                     "AND P.ATE_STATUS + 0 = 1)) THEN 1 END) "
                                     "FROM (SELECT ATE_CLIENTE + 0 AS CLIENTE, "
                                     "COUNT(CASE WHEN ATE_INICIO >= :inicio THEN 1 END) AS K, "
                                     "MIN(CASE WHEN ATE_INICIO >= :inicio THEN ATE_INICIO END) AS PRIMEIRO, "
                                     "MAX(ATE_INICIO) AS ULTIMO, MAX(CASE WHEN ATE_INICIO < :inicio THEN ATE_INICIO END) AS ANTES "
                                     "FROM ATENDIMENTOS WHERE ATE_STATUS = 1 AND ATE_CLIENTE + 0 > 0 AND ATE_INICIO >= :retorno "
                                     "AND ATE_INICIO < :fim GROUP BY 1) C WHERE K > 0")
                          .arg(DiasRetorno),
                      {{QStringLiteral("inicio"), faixa.value(QStringLiteral("inicio"))},
                       {QStringLiteral("fim"), faixa.value(QStringLiteral("fim"))},
                       {QStringLiteral("retorno"), QDateTime(inicial.addDays(-DiasRetorno), QTime(0, 0))}}};
    // The bookings no attendance points at, each looked up through the attendances' booking index.
    lista << Consulta{QStringLiteral("agendamentos perdidos"),
                      QStringLiteral("SELECT COUNT(*) FROM HORARIOS_AGENDADOS H WHERE H.HAGE_DATA >= :inicio AND H.HAGE_DATA <= :fim "
                                     "AND H.HAGE_DATA < :hoje AND NOT EXISTS (SELECT 1 FROM ATENDIMENTOS A "
                                     "WHERE A.ATE_HORARIO = H.HAGE_CODIGO)"),
                      {{QStringLiteral("inicio"), inicial}, {QStringLiteral("fim"), final}, {QStringLiteral("hoje"), hoje}}};
    if (alcance == Alcance::Resumo)
        return lista;

    // The commissions the staff payment takes, by the cash entries' employee in one pass over
    // the range's entries, and every employee's name for the professionals' table.
    lista << Consulta{QStringLiteral("comissões e nomes"),
                      QStringLiteral("SELECT G.FUNCIONARIO, CAST(FUN_NOME AS VARCHAR(100)), G.COMISSAO FROM (SELECT "
                                     "CAIXA_FUNCIONARIO AS FUNCIONARIO, SUM(CAIXA_VCOMISSAO) AS COMISSAO FROM CAIXA "
                                     "WHERE CAIXA_DATA >= :dia_inicio AND CAIXA_DATA <= :dia_fim AND CAIXA_VCOMISSAO <> 0 "
                                     "AND CAIXA_FUNCIONARIO IS NOT NULL GROUP BY 1) G LEFT JOIN FUNCIONARIOS ON FUN_CODIGO = "
                                     "G.FUNCIONARIO UNION ALL SELECT FUN_CODIGO, CAST(FUN_NOME AS VARCHAR(100)), NULL FROM FUNCIONARIOS"),
                      {{QStringLiteral("dia_inicio"), inicial}, {QStringLiteral("dia_fim"), final}}};
    return lista;
}

Figuras calcular(const QString& conexao, const QDate& inicial, const QDate& final, const QDate& hoje, Alcance alcance)
{
    Figuras f;
    f.inicial = inicial;
    f.final = final;
    const QList<Consulta> lista = consultas(inicial, final, hoje, alcance);
    const auto executar = [&conexao](const Consulta& c) { return consultar(conexao, c.sql, c.parametros); };

    QMap<int, Profissional> porCodigo;
    int n = 0;
    QSqlQuery q = executar(lista.at(n++));
    while (q.next()) {
        const int quantos = q.value(3).toInt();
        const Dinheiro receita = Dinheiro::deVariant(q.value(4));
        f.atendimentos += quantos;
        f.faturamento += receita;
        f.produtos += Dinheiro::deVariant(q.value(5));
        f.servicos += Dinheiro::deVariant(q.value(6));
        const int dia = q.value(1).isNull() ? -1 : q.value(1).toInt();
        const int hora = q.value(2).toInt();
        if (dia >= 0 && dia < 7 && hora >= 0 && hora < 24)
            f.mapaCalor[dia][hora] += quantos;
        if (q.value(0).isNull())
            continue;
        Profissional& p = porCodigo[q.value(0).toInt()];
        p.codigo = q.value(0).toInt();
        p.atendimentos += quantos;
        p.receita += receita;
    }
    f.ticketMedio = media(f.faturamento, f.atendimentos);

    QList<Servico> servicos;
    if (alcance == Alcance::Completo) {
        q = executar(lista.at(n++));
        while (q.next()) {
            const Dinheiro total = Dinheiro::deVariant(q.value(2));
            f.servicos += total;
            servicos << Servico{q.value(0).toInt(), q.value(1).toString().trimmed(), total, q.value(3).toDouble()};
        }
    }

    q = executar(lista.at(n++));
    if (q.next()) {
        f.clientesNovos = q.value(0).toInt();
        f.clientesRetornantes = q.value(1).toInt();
    }

    q = executar(lista.at(n++));
    if (q.next())
        f.agendamentosPerdidos = q.value(0).toInt();

    if (alcance == Alcance::Resumo)
        return f;

    // The employees' names, then the commissions; a professional without either keeps no name.
    q = executar(lista.at(n++));
    while (q.next()) {
        const int codigo = q.value(0).toInt();
        const bool comissao = !q.value(2).isNull();
        if (!comissao && !porCodigo.contains(codigo))
            continue;
        Profissional& p = porCodigo[codigo];
        p.codigo = codigo;
        if (!q.value(1).isNull())
            p.nome = q.value(1).toString().trimmed();
        p.comissao += Dinheiro::deVariant(q.value(2));
    }
    f.profissionais = porCodigo.values();
    // By revenue, highest first, then by name.
    std::stable_sort(f.profissionais.begin(), f.profissionais.end(), [](const Profissional& a, const Profissional& b) {
        return a.receita != b.receita ? b.receita < a.receita : a.nome < b.nome;
    });

    // The ten that earn most, then by name.
    std::stable_sort(servicos.begin(), servicos.end(), [](const Servico& a, const Servico& b) {
        return a.receita != b.receita ? b.receita < a.receita : a.nome < b.nome;
    });
    f.servicosMaisRentaveis = servicos.mid(0, 10);
    return f;
}

namespace {

// The year before's summary on a connection cloned from `conexao` for this thread alone; none
// when it cannot be opened.
std::optional<Figuras> anoAnteriorAParte(const QString& conexao, const QDate& inicial, const QDate& final,
                                         const QDate& hoje)
{
    // Removed when the work ends, however it ends, after the handle below is gone.
    struct Remocao {
        QString nome;
        ~Remocao() { QSqlDatabase::removeDatabase(nome); }
    } remocao{conexao + QStringLiteral(" (painel, ano anterior)")};
    QSqlDatabase db = QSqlDatabase::cloneDatabase(conexao, remocao.nome);
    if (!db.open())
        return std::nullopt;
    return anoAnterior(remocao.nome, inicial, final, hoje, Alcance::Resumo);
}

}  // namespace

Comparacao comparar(const QString& conexao, const QDate& inicial, const QDate& final, const QDate& hoje)
{
    std::future<std::optional<Figuras>> antes =
        std::async(std::launch::async, anoAnteriorAParte, conexao, inicial, final, hoje);
    Comparacao c;
    c.atual = calcular(conexao, inicial, final, hoje);
    std::optional<Figuras> anterior = antes.get();
    c.anterior = anterior ? *anterior : anoAnterior(conexao, inicial, final, hoje, Alcance::Resumo);
    return c;
}

}  // namespace PainelSalao

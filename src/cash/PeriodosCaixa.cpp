/*
 * Manages cash periods in CAIXA_CONTROLE: opening, closing, the closing summary and the opening
 * balances per payment form, along with read-only figures for the cash windows. Plain reads go
 * through consulta or SqlRunner::scalar on the already-open Banco connection, outside any
 * transaction. abrir, fechar and ajustarSaldosIniciais each open their own TransactionGuard, check
 * and write there, and commit at the end. abrir and ajustarSaldosIniciais first take a period row
 * with a no-op UPDATE, while fechar writes its period row directly. Carry-overs are CAIXA rows
 * with a negative saída: saldosIniciais and ajustarSaldosIniciais read them through the same
 * grouped query and flip the sign, and the adjustment writes them through LancamentosCaixa.
 */
#include "PeriodosCaixa.h"

#include "DatabaseError.h"
#include "DinheiroSql.h"
#include "LancamentosCaixa.h"
#include "QueryFunctions.h"
#include "SqlRunner.h"
#include "TransactionGuard.h"

#include <QSqlQuery>

namespace PeriodosCaixa {

namespace {

// Passing false asks QSqlDatabase::database not to open the connection, so it must already be
// open.
QSqlDatabase banco()
{
    return QSqlDatabase::database(ConnectionNames::Banco, false);
}

// Decimals come as exact text, so sums reach cents without a double on the way.
QSqlQuery consulta(const QString& sql, const QVariantMap& params = {})
{
    QSqlQuery q = SqlRunner::prepare(banco(), sql, params);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    SqlRunner::exec(q);
    return q;
}

// Gives the first column of the first row. With no row at all, it gives a default Dinheiro.
Dinheiro valor(const QString& sql, const QVariantMap& params = {})
{
    QSqlQuery q = consulta(sql, params);
    return q.next() ? DinheiroSql::ler(q.value(0)) : Dinheiro();
}

QString totalEmitido(const QString& tabela, const QString& prefixo, const QDate& desde, const QString& rotulo)
{
    // The totals are a courtesy of the summary: without them the closing still goes on.
    try {
        // %1 is the table and %2 the column prefix. For RECEBER and REC, this sums REC_VR_TOTAL
        // over REC_DT_EMISSAO from the opening day through today.
        const Dinheiro total = valor(QStringLiteral("SELECT SUM(%2_VR_TOTAL) FROM %1 WHERE %2_DT_EMISSAO >= :desde "
                                                    "AND %2_DT_EMISSAO <= CURRENT_DATE")
                                         .arg(tabela, prefixo),
                                     {{QStringLiteral("desde"), desde}});
        // Only a positive total produces a line. Zero, or a DatabaseError caught below, gives an
        // empty string.
        if (total.positivo())
            return QStringLiteral("\r\r") + rotulo + QStringLiteral(": R$ ") + total.textoMilhares();
    } catch (const DatabaseError&) {
    }
    return {};
}

}  // namespace

Dinheiro funcaoCaixaSaldo()
{
    // The inner MAX picks the highest open period. With none open, the subquery is NULL, no row
    // matches, and valor returns a default Dinheiro.
    return valor(QStringLiteral("SELECT CAI_SALDOFINAL FROM \"CAIXA_CONTROLE\" WHERE CAI_CODIGO = (SELECT MAX(CAI_CODIGO) "
                                "FROM \"CAIXA_CONTROLE\" WHERE CAI_STATUS = 0) ORDER BY CAI_CODIGO DESC"));
}

QString mensagemCaixaJaAberto()
{
    return QStringLiteral("Já existe um caixa aberto em outra estação.");
}

int abrir(Dinheiro saldoInicial, const QString& obs, int funcionario, const QDateTime& momento, const QString& conexao)
{
    // This runs before the transaction exists, so a refused amount never touches the database.
    if (saldoInicial.negativo())
        throw DatabaseError(LancamentosCaixa::mensagemValorNegativo());
    TransactionGuard guard(conexao);
    // Writing the newest period row makes a second opener wait for this transaction, then see
    // its period; the check below runs after that wait.
    guard.executeRetrying(QStringLiteral("UPDATE CAIXA_CONTROLE SET CAI_STATUS = CAI_STATUS "
                                         "WHERE CAI_CODIGO = (SELECT MAX(CAI_CODIGO) FROM CAIXA_CONTROLE)"));
    // Any open period blocks an opening, not just the newest one.
    if (SqlRunner::scalar(guard.database(), QStringLiteral("SELECT COUNT(*) FROM CAIXA_CONTROLE WHERE CAI_STATUS = 0")).toInt() > 0)
        throw DatabaseError(mensagemCaixaJaAberto());
    // The same bound value fills both CAI_SALDOINICIAL and CAI_SALDOFINAL, so a new period's
    // running balance starts at its opening amount.
    const QVariant saldo = DinheiroSql::parametro(saldoInicial);
    // With no period yet there is no row to wait on: the unique index over open periods makes the
    // second insert wait for the first and then fail.
    int codigo = 0;
    try {
        codigo = guard
                           .executeRetrying(QStringLiteral("INSERT INTO CAIXA_CONTROLE (CAI_DATAABERTURA, CAI_SALDOINICIAL, "
                                                           "CAI_SALDOFINAL, CAI_FUNCIONARIOABRIU, CAI_FUNCIONARIOFECHOU, "
                                                           "CAI_OBS, CAI_STATUS) VALUES (:momento, :saldo, :saldo, "
                                                           ":funcionario, 0, :obs, 0) RETURNING CAI_CODIGO"),
                                            {{QStringLiteral("momento"), momento},
                                             {QStringLiteral("saldo"), saldo},
                                             {QStringLiteral("funcionario"), funcionario},
                                             {QStringLiteral("obs"), obs}},
                                            1)
                           .toInt();
    } catch (const DatabaseError& erro) {
        // Only a unique-index violation becomes the "already open" message. Any other failure is
        // rethrown as it came. In both cases commit is never reached.
        if (erro.kind() == DatabaseErrorKind::UniqueViolation)
            throw DatabaseError(mensagemCaixaJaAberto());
        throw;
    }
    guard.commit();
    return codigo;
}

bool fechar(int periodo, int funcionario, const QDateTime& momento)
{
    TransactionGuard guard(ConnectionNames::Banco);
    // The CAI_STATUS = 0 condition makes the closing conditional. A null from RETURNING means the
    // period was already closed or is gone, and false is returned without a commit.
    const QVariant fechado = guard.executeRetrying(
        QStringLiteral("UPDATE CAIXA_CONTROLE SET CAI_DATAFECHAMENTO = :momento, CAI_FUNCIONARIOFECHOU = :funcionario, "
                       "CAI_STATUS = 1 WHERE CAI_CODIGO = :periodo AND CAI_STATUS = 0 RETURNING CAI_CODIGO"),
        {{QStringLiteral("momento"), momento}, {QStringLiteral("funcionario"), funcionario}, {QStringLiteral("periodo"), periodo}});
    if (fechado.isNull())
        return false;
    try {
        // Sets every other period still open to status 1, without their closing date or employee.
        guard.executeRetrying(QStringLiteral("UPDATE \"CAIXA_CONTROLE\" SET \"CAI_STATUS\" = 1 WHERE \"CAI_STATUS\" != 1"));
    } catch (const DatabaseError&) {
        // Another period left open stays for the next closing; this one is closed all the same.
    }
    guard.commit();
    return true;
}

Resumo resumoFechamento(int periodo)
{
    QSqlQuery p = consulta(QStringLiteral("SELECT CAI_SALDOINICIAL, CAI_SALDOFINAL, CAI_DATAABERTURA FROM CAIXA_CONTROLE "
                                          "WHERE CAI_CODIGO = :p"),
                           {{QStringLiteral("p"), periodo}});
    if (!p.next())
        throw DatabaseError(QStringLiteral("Este caixa não existe mais; ele pode ter sido excluído em outra estação."));
    const Dinheiro inicial = DinheiroSql::ler(p.value(0));
    const Dinheiro final = DinheiroSql::ler(p.value(1));
    // Only the date of the opening is used, so the receivable and payable totals cover the whole
    // opening day.
    const QDate abertura = p.value(2).toDateTime().date();

    Resumo r;
    r.receber = totalEmitido(QStringLiteral("RECEBER"), QStringLiteral("REC"), abertura, QStringLiteral("TOTAL À RECEBER"));
    r.pagar = totalEmitido(QStringLiteral("PAGAR"), QStringLiteral("PAG"), abertura, QStringLiteral("TOTAL À PAGAR"));

    r.saldos = QStringLiteral("SALDO INICIAL = R$ ") + inicial.textoMilhares() + QStringLiteral("\r\r");
    QString dinheiro;
    // Groups by the stored form text and folds interest into each side: rjuros into the entries,
    // pjuros into the outflows.
    QSqlQuery formas = consulta(
        QStringLiteral("SELECT CAIXA_FPAGAMENTO,SUM(CAIXA_ENTRADA+CAIXA_RJUROS) AS CAIXA_ENTRADA,SUM(CAIXA_SAIDA+CAIXA_PJUROS) "
                       "AS CAIXA_SAIDA FROM \"CAIXA\" WHERE CAIXA_IDCONTROLE = :p GROUP BY CAIXA_FPAGAMENTO "
                       "ORDER BY CAIXA_FPAGAMENTO ASC"),
        {{QStringLiteral("p"), periodo}});
    while (formas.next()) {
        const QString forma = formas.value(0).toString();
        // For example, a form with entries plus interest of 500 and outflows plus interest of 120
        // shows 380. Carry-overs have a negative saída, so they add to their form's net.
        const Dinheiro liquido = DinheiroSql::ler(formas.value(1)) - DinheiroSql::ler(formas.value(2));
        r.saldos += QStringLiteral("(+) ") + forma + QStringLiteral(" = R$ ") + liquido.textoMilhares() + QLatin1Char('\r');
        // Only the DINHEIRO group gets the opening amount added. For example, an opening of 100
        // and a net of 380 show 480.
        if (forma == QLatin1String("DINHEIRO"))
            dinheiro = QStringLiteral("\rSALDO FINAL DINHEIRO: R$ ") + (inicial + liquido).textoMilhares();
    }
    // The total comes from the stored CAI_SALDOFINAL, not from the per-form sums, so carry-overs,
    // which never move it, are not in it.
    r.saldos += dinheiro + QStringLiteral("\r\rSALDO FINAL TOTAL: R$ ") + final.textoMilhares();
    return r;
}

std::optional<Dinheiro> saldoAnteriorDinheiro()
{
    // The newest closed period is the highest number with status 1. Without such a row, the result
    // is nullopt.
    QSqlQuery q = consulta(QStringLiteral("SELECT CAI_CODIGO, CAI_SALDOINICIAL FROM CAIXA_CONTROLE WHERE CAI_CODIGO = "
                                          "(SELECT MAX(CAI_CODIGO) FROM CAIXA_CONTROLE WHERE CAI_STATUS = 1)"));
    if (!q.next())
        return std::nullopt;
    const int periodo = q.value(0).toInt();
    // Carry-overs of DINHEIRO count here, because saldoPorFormaPagamento sums every row of the
    // form.
    return DinheiroSql::ler(q.value(1)) + saldoPorFormaPagamento(periodo, QStringLiteral("DINHEIRO"));
}

int periodoAnterior(int periodo)
{
    // MAX over no lower numbers gives NULL, which toInt turns into 0.
    return SqlRunner::scalar(banco(), QStringLiteral("SELECT MAX(CAI_CODIGO) FROM CAIXA_CONTROLE WHERE CAI_CODIGO < :p"),
                             {{QStringLiteral("p"), periodo}})
        .toInt();
}

Dinheiro saldoPorFormaPagamento(int periodo, const QString& forma)
{
    // A carry-over with saída -200 adds 200 to this sum.
    return valor(QStringLiteral("SELECT SUM(CAIXA_ENTRADA+CAIXA_RJUROS-CAIXA_SAIDA-CAIXA_PJUROS) AS SALDOPORFORMA FROM CAIXA "
                                "WHERE CAIXA_IDCONTROLE = :p AND CAIXA_FPAGAMENTO = :forma"),
                 {{QStringLiteral("p"), periodo}, {QStringLiteral("forma"), forma}});
}

QStringList formasUsadas()
{
    QStringList formas;
    // Rows with a NULL form are left out.
    QSqlQuery q = consulta(QStringLiteral("SELECT trim(\"CAIXA_FPAGAMENTO\") as CAIXA_FPAGAMENTO FROM \"CAIXA\" WHERE "
                                          "\"CAIXA_FPAGAMENTO\" IS NOT NULL GROUP BY \"CAIXA_FPAGAMENTO\" ORDER BY "
                                          "\"CAIXA_FPAGAMENTO\" ASC"));
    while (q.next())
        formas << q.value(0).toString();
    return formas;
}

namespace {

QMap<QString, Dinheiro> transportes(QSqlQuery& q)
{
    QMap<QString, Dinheiro> r;
    while (q.next())
        r.insert(q.value(0).toString(), -DinheiroSql::ler(q.value(1)));
    return r;
}

// Grouped by the trimmed form, and shared by saldosIniciais and ajustarSaldosIniciais. The figures
// the window shows as visto are therefore the ones the adjustment checks against.
const QString sqlTransportes = QStringLiteral("SELECT TRIM(CAIXA_FPAGAMENTO), SUM(CAIXA_SAIDA) FROM CAIXA WHERE "
                                              "CAIXA_IDCONTROLE = :p AND CAIXA_SAIDA < 0 GROUP BY TRIM(CAIXA_FPAGAMENTO)");

}  // namespace

QMap<QString, Dinheiro> saldosIniciais(int periodo)
{
    QSqlQuery q = consulta(sqlTransportes, {{QStringLiteral("p"), periodo}});
    return transportes(q);
}

QString mensagemSaldosIniciaisAlterados()
{
    return QStringLiteral("Os saldos iniciais deste caixa foram alterados em outra estação. Confira os valores que agora "
                          "aparecem e confirme de novo.");
}

void ajustarSaldosIniciais(int periodo, const QString& conta, int funcionario, const QList<SaldoInicialForma>& saldos)
{
    // Every amount is checked before the transaction starts, so one negative value refuses the
    // whole list.
    for (const SaldoInicialForma& s : saldos)
        if (s.valor.negativo())
            throw DatabaseError(LancamentosCaixa::mensagemValorNegativo());
    TransactionGuard guard(ConnectionNames::Banco);
    // Holds the open period first: a closing or another adjustment waits, and a period already
    // closed is refused.
    if (guard.executeRetrying(QStringLiteral("UPDATE CAIXA_CONTROLE SET CAI_STATUS = CAI_STATUS WHERE CAI_CODIGO = :p "
                                             "AND CAI_STATUS = 0 RETURNING CAI_CODIGO"),
                              {{QStringLiteral("p"), periodo}})
            .isNull())
        throw DatabaseError(LancamentosCaixa::mensagemCaixaFechado());
    // Read on the guard's connection after the period lock, so another adjustment cannot change
    // these figures before this commit.
    QSqlQuery q = SqlRunner::prepare(guard.database(), sqlTransportes, {{QStringLiteral("p"), periodo}});
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    SqlRunner::exec(q);
    const QMap<QString, Dinheiro> guardados = transportes(q);
    for (const SaldoInicialForma& s : saldos)
        if (guardados.value(s.forma.trimmed()) != s.visto)
            throw DatabaseError(mensagemSaldosIniciaisAlterados(), DatabaseErrorKind::UpdateConflict);
    for (const SaldoInicialForma& s : saldos) {
        // A form left as it was keeps its entry (and its account and time); each other form is
        // carried once, with the amount shown, never counted twice.
        if (s.valor == s.visto)
            continue;
        // Removes every existing carry-over of the form, so the new one replaces the old instead
        // of adding to it. For example, visto 150 and valor 200 leave one entry of 200, not 350.
        LancamentosCaixa::excluirTransportes(guard, periodo, s.forma);
        // A zero amount only clears the form.
        if (s.valor.zero())
            continue;
        LancamentoCaixa l;
        l.conta = conta;
        l.documento = QStringLiteral("*");
        l.formaPagamento = s.forma.trimmed();
        l.obs = QStringLiteral("Saldo inicial no momento da abertura do Caixa.");
        l.funcionario = funcionario;
        l.vpagamento = 0;
        // A saída of -v raises the form's balance by v without moving the running balance.
        l.valores.saida = -s.valor;
        // lancarTransporte accepts only a negative saída with every other amount equal to its
        // default. inserir still confirms the period is open. The default momento stamps the
        // current time.
        LancamentosCaixa::lancarTransporte(guard, periodo, l);
    }
    guard.commit();
}

}  // namespace PeriodosCaixa

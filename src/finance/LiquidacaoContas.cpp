/*
 * Writes settlements and new accounts for one side of the register, with LadoConta supplying the
 * table and column names, and books the matching cash entries. Both settlement methods work the
 * same way inside one TransactionGuard. They lock the rows with a no-op update, read them again
 * and compare what is owed with what the window showed. Then they add to the paid amount, book
 * through LancamentosCaixa::lancarNoAberto and commit. recusarConcorrencia turns concurrency
 * failures into ContaAlterada. naoNegativo books negative stored costs and commissions as zero and
 * collects warnings in m_avisos, which each settlement clears when it starts.
 */
#include "LiquidacaoContas.h"

#include "DinheiroSql.h"
#include "LadoConta.h"
#include "LancamentosCaixa.h"
#include "RegrasContas.h"
#include "SqlRunner.h"
#include "TransactionGuard.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <map>

namespace {

// The rows of `sql`, money exact.
QList<QSqlRecord> linhas(const QSqlDatabase& db, const QString& sql, const QVariantMap& params)
{
    QSqlQuery q = SqlRunner::prepare(db, sql, params);
    // HighPrecision returns numeric columns exactly rather than as doubles, which the money values
    // read by dinheiro rely on.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    SqlRunner::exec(q);
    QList<QSqlRecord> r;
    while (q.next())
        r << q.record();
    // An error that ends the fetch loop is thrown instead of being returned as a short list.
    if (q.lastError().isValid())
        throw DatabaseError::fromSql(q.lastError());
    return r;
}

Dinheiro dinheiro(const QSqlRecord& r, const QString& coluna)
{
    return DinheiroSql::ler(r.value(coluna));
}

int inteiro(const QVariant& v)
{
    // NULL counts as 0, which the callers read as "no professional on the account".
    return v.isNull() ? 0 : v.toInt();
}

// The writers of one settlement agree on these before anything is written.
void exigirValores(Dinheiro valor, Dinheiro juros)
{
    // This runs before any transaction opens, so a refused value writes nothing, and its
    // ValorRecusado reaches the caller outside the try blocks.
    if (!valor.positivo())
        throw ValorRecusado(QStringLiteral("Informe um valor positivo."));
    if (juros.negativo())
        throw ValorRecusado(QStringLiteral("Os juros não podem ser negativos."));
}

// Another workstation holding or changing the accounts is told as the changed account; any
// other failure goes on as it is.
[[noreturn]] void recusarConcorrencia(const DatabaseError& erro)
{
    // This must run inside a catch handler: the bare throw rethrows the exception being handled,
    // with its own type. A ContaAlterada that is already thrown passes through unchanged.
    if (erro.isConcurrency() && !dynamic_cast<const ContaAlterada*>(&erro))
        throw ContaAlterada();
    throw;
}

}  // namespace

ContaAlterada::ContaAlterada() : DatabaseError(mensagem(), DatabaseErrorKind::UpdateConflict) {}

QString ContaAlterada::mensagem()
{
    return QStringLiteral("Esta conta foi alterada em outra estação. Confira o valor devido e tente novamente.");
}

LiquidacaoContas::LiquidacaoContas(const LadoConta& lado, const QString& conexao) : m_lado(lado), m_conexao(conexao) {}

Dinheiro LiquidacaoContas::naoNegativo(Dinheiro valor, int codigo, const QString& nome)
{
    if (!valor.negativo())
        return valor;
    m_avisos << QStringLiteral("A conta nº %1 tem o valor de %2 negativo (%3): no caixa ele foi lançado como zero. "
                               "Corrija a conta.")
                    .arg(codigo)
                    .arg(nome, valor.texto());
    return Dinheiro();
}

int LiquidacaoContas::quitar(const PedidoQuitacao& p)
{
    // Warnings from an earlier call go first, even when this call is refused.
    m_avisos.clear();
    exigirValores(p.valor, p.juros);
    const LadoConta& l = m_lado;
    const QString codigo = l.coluna("CODIGO");
    try {
        TransactionGuard guard(m_conexao);
        // The no-op update holds the row until the commit; another workstation settling it now
        // waits, and then reads what this one wrote.
        const QVariant travada = guard.executeRetrying(
            QStringLiteral("UPDATE %1 SET %2 = COALESCE(%2, 0) WHERE %3 = :c RETURNING %3").arg(l.tabela, l.colunaQuitado, codigo),
            {{QStringLiteral("c"), p.codigo}});
        // RETURNING gives no row when no account has this code, as when it was deleted, and that
        // is reported as ContaAlterada.
        if (travada.isNull())
            throw ContaAlterada();
        QStringList colunas{l.coluna("VR_TOTAL"), l.colunaQuitado, l.coluna("VR_CUSTO"), l.coluna("CONTA"),
                            l.coluna("DOCUMENTO"), l.coluna("OBS"), l.colunaContraparte};
        if (l.temFuncionario())
            colunas << l.colunaFuncionario << l.colunaComissao;
        // If no row is read, value(0) is an empty record whose columns read as null.
        const QSqlRecord conta = linhas(guard.database(),
                                        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :c").arg(colunas.join(u','), l.tabela, codigo),
                                        {{QStringLiteral("c"), p.codigo}})
                                     .value(0);
        const Dinheiro total = dinheiro(conta, l.coluna("VR_TOTAL"));
        const Dinheiro devido = total - dinheiro(conta, l.colunaQuitado);
        // Example: a total of 100,00 with 30,00 paid owes 70,00. If the window showed 70,00 but
        // another workstation has since paid 20,00, then 50,00 < 70,00 and nothing is written.
        // Paying more than is owed is refused the same way.
        if (devido < p.devidoVisto || devido < p.valor)
            throw ContaAlterada();

        // The amount is added in the database rather than computed here. The COALESCE of the
        // locking update has already turned a NULL paid amount into 0, so the sum cannot come out
        // NULL.
        guard.executeRetrying(QStringLiteral("UPDATE %1 SET %2 = %2 + :v, %3 = :d, %4 = :h WHERE %5 = :c")
                                  .arg(l.tabela, l.colunaQuitado, l.colunaDtQuitacao, l.colunaHrQuitacao, codigo),
                              {{QStringLiteral("v"), DinheiroSql::parametro(p.valor)},
                               {QStringLiteral("d"), p.momento.date()},
                               {QStringLiteral("h"), p.momento.time()},
                               {QStringLiteral("c"), p.codigo}},
                              1);

        LancamentoCaixa e;
        e.conta = conta.value(l.coluna("CONTA")).toString();
        const QString documento = conta.value(l.coluna("DOCUMENTO")).toString();
        e.documento = documento.isEmpty() ? QStringLiteral("*") : documento;
        e.formaPagamento = p.formaPagamento;
        e.obs = SqlRunner::toText(conta.value(l.coluna("OBS")));
        // The booked cost is the part of the account's cost that RegrasContas::proporcao assigns
        // to the paid amount against the total.
        const Dinheiro custo = naoNegativo(dinheiro(conta, l.coluna("VR_CUSTO")), p.codigo, QStringLiteral("custo"));
        e.valores.vcusto = RegrasContas::proporcao(p.valor, custo, total);
        // A receivable books entrada and received interest against the client; a payable books
        // saida and paid interest against the supplier.
        if (l.entrada()) {
            e.valores.entrada = p.valor;
            e.valores.rjuros = p.juros;
            e.cliente = conta.value(l.colunaContraparte);
        } else {
            e.valores.saida = p.valor;
            e.valores.pjuros = p.juros;
            e.fornecedor = conta.value(l.colunaContraparte);
        }
        // The logged-in user is the default; a non-zero professional on the account replaces it.
        e.funcionario = p.usuario;
        if (l.temFuncionario()) {
            // The professional of the receivable earns its commission.
            if (const int f = inteiro(conta.value(l.colunaFuncionario)))
                e.funcionario = f;
            const Dinheiro comissao = naoNegativo(dinheiro(conta, l.colunaComissao), p.codigo, QStringLiteral("comissão"));
            e.valores.vcomissao = RegrasContas::proporcao(p.valor, comissao, total);
        }
        // The booking is part of the same transaction, so a refused booking also leaves the paid
        // amount unwritten.
        const int lancamento = LancamentosCaixa::lancarNoAberto(guard, e, p.momento);
        guard.commit();
        return lancamento;
    } catch (const DatabaseError& erro) {
        // recusarConcorrencia never returns, so no return is needed after it.
        recusarConcorrencia(erro);
    }
}

ResultadoContraparte LiquidacaoContas::quitarPorContraparte(const PedidoContraparte& p)
{
    m_avisos.clear();
    exigirValores(p.valor, p.juros);
    const LadoConta& l = m_lado;
    const QString codigo = l.coluna("CODIGO");
    const QString total = l.coluna("VR_TOTAL");
    const QString aberta = l.colunaContraparte + QStringLiteral(" = :c AND ") + RegrasContas::sqlAberta(l.colunaQuitado, total);
    const QVariantMap contraparte{{QStringLiteral("c"), p.contraparte}};
    try {
        TransactionGuard guard(m_conexao);
        // Locks every open account of the counterpart before reading them, using the same
        // condition as the read that follows.
        guard.executeRetrying(QStringLiteral("UPDATE %1 SET %2 = COALESCE(%2, 0) WHERE %3").arg(l.tabela, l.colunaQuitado, aberta),
                              contraparte);
        QStringList colunas{codigo, total, l.colunaQuitado, l.coluna("VR_CUSTO")};
        if (l.temFuncionario())
            colunas << l.colunaFuncionario << l.colunaComissao;
        // Ordered by code, which is the order in which alocar receives the items.
        const QList<QSqlRecord> abertas =
            linhas(guard.database(),
                   QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4").arg(colunas.join(u','), l.tabela, aberta, codigo),
                   contraparte);

        QList<RegrasContas::ItemAberto> itens;
        Dinheiro devido;
        for (const QSqlRecord& r : abertas) {
            const Dinheiro d = dinheiro(r, total) - dinheiro(r, l.colunaQuitado);
            itens << RegrasContas::ItemAberto{r.value(codigo).toInt(), d};
            devido += d;
        }
        // The same check as in quitar, made over the sum owed by all open accounts.
        if (devido < p.devidoVisto || devido < p.valor)
            throw ContaAlterada();

        // Each professional gets an entry of his own, with the cost and commission share of his
        // open receivables; payables book one entry.
        struct Grupo {
            Dinheiro valor;
            Dinheiro custo;
            Dinheiro total;
            Dinheiro comissao;
        };
        // Keyed by professional. grupoDe puts accounts without one, and every payable, under the
        // logged-in user.
        std::map<int, Grupo> grupos;
        QList<int> ordemGrupos;
        const auto grupoDe = [&](const QSqlRecord& r) {
            int f = l.temFuncionario() ? inteiro(r.value(l.colunaFuncionario)) : 0;
            if (f == 0)
                f = p.usuario;
            return f;
        };
        // Cost, total and commission are summed over every open account of the group, including
        // accounts the allocation does not reach. valor holds only what was paid, so proporcao
        // books the group's share of cost and commission for that amount.
        for (const QSqlRecord& r : abertas) {
            Grupo& g = grupos[grupoDe(r)];
            const int conta = r.value(codigo).toInt();
            g.custo += naoNegativo(dinheiro(r, l.coluna("VR_CUSTO")), conta, QStringLiteral("custo"));
            g.total += dinheiro(r, total);
            if (l.temFuncionario())
                g.comissao += naoNegativo(dinheiro(r, l.colunaComissao), conta, QStringLiteral("comissão"));
        }

        ResultadoContraparte resultado;
        // Each part updates exactly one account and adds that account's code to the result.
        const QList<RegrasContas::Alocacao> partes = RegrasContas::alocar(itens, p.valor);
        for (const RegrasContas::Alocacao& a : partes) {
            guard.executeRetrying(QStringLiteral("UPDATE %1 SET %2 = %2 + :v, %3 = :d, %4 = :h WHERE %5 = :codigo")
                                      .arg(l.tabela, l.colunaQuitado, l.colunaDtQuitacao, l.colunaHrQuitacao, codigo),
                                  {{QStringLiteral("v"), DinheiroSql::parametro(a.parte)},
                                   {QStringLiteral("d"), p.momento.date()},
                                   {QStringLiteral("h"), p.momento.time()},
                                   {QStringLiteral("codigo"), a.codigo}},
                                  1);
            resultado.contas << a.codigo;
            // ordemGrupos keeps the order in which groups first get money, so a group that gets
            // nothing books no entry. If alocar gives 60,00 to account 10 of professional 3 and
            // 10,00 to account 11 of professional 5, entries of 60,00 (with the interest) and
            // 10,00 are booked.
            for (const QSqlRecord& r : abertas)
                if (r.value(codigo).toInt() == a.codigo) {
                    const int f = grupoDe(r);
                    grupos[f].valor += a.parte;
                    if (!ordemGrupos.contains(f))
                        ordemGrupos << f;
                }
        }

        bool primeiro = true;
        for (int f : ordemGrupos) {
            const Grupo& g = grupos[f];
            LancamentoCaixa e;
            e.conta = p.conta;
            e.documento = p.documento.isEmpty() ? QStringLiteral("*") : p.documento;
            e.formaPagamento = p.formaPagamento;
            e.obs = p.obs;
            e.funcionario = f;
            e.valores.vcusto = RegrasContas::proporcao(g.valor, g.custo, g.total);
            e.valores.vcomissao = RegrasContas::proporcao(g.valor, g.comissao, g.total);
            // The interest of the receipt rides on the first entry: the cash total is unchanged.
            const Dinheiro juros = primeiro ? p.juros : Dinheiro();
            if (l.entrada()) {
                e.valores.entrada = g.valor;
                e.valores.rjuros = juros;
                e.cliente = p.contraparte;
            } else {
                e.valores.saida = g.valor;
                e.valores.pjuros = juros;
                e.fornecedor = p.contraparte;
            }
            resultado.lancamentos << LancamentosCaixa::lancarNoAberto(guard, e, p.momento);
            primeiro = false;
        }
        guard.commit();
        return resultado;
    } catch (const DatabaseError& erro) {
        recusarConcorrencia(erro);
    }
}

QList<int> LiquidacaoContas::gravar(const QList<NovaConta>& contas)
{
    const LadoConta& l = m_lado;
    QStringList colunas{l.coluna("CONTA"),       l.coluna("PARCELA"),      l.coluna("DOCUMENTO"), l.colunaContraparte,
                        l.coluna("DT_EMISSAO"),  l.coluna("HR_EMISSAO"),   l.coluna("DT_VENCIMENTO"),
                        l.coluna("VR_CUSTO"),    l.coluna("VR_TOTAL"),     l.colunaQuitado,       l.coluna("OBS")};
    // The placeholders follow colunas position by position, and the professional pair is appended
    // to both lists.
    QStringList valores{":conta", ":parcela", ":documento", ":contraparte", ":emissao", ":hora", ":vencimento",
                        ":custo", ":total", ":quitado", ":obs"};
    if (l.temFuncionario()) {
        colunas << l.colunaFuncionario << l.colunaComissao;
        valores << QStringLiteral(":funcionario") << QStringLiteral(":comissao");
    }
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4")
                            .arg(l.tabela, colunas.join(u','), valores.join(u','), l.coluna("CODIGO"));
    // Every account is checked before the transaction opens, so one negative cost or commission
    // stops all of them from being written.
    for (const NovaConta& c : contas)
        if (c.custo.negativo() || c.comissao.negativo())
            throw ValorRecusado(QStringLiteral("O custo e a comissão de uma conta não podem ser negativos."));
    // There is no catch here, so database errors, concurrency ones included, reach the caller as
    // thrown.
    TransactionGuard guard(m_conexao);
    QList<int> codigos;
    for (const NovaConta& c : contas) {
        // An empty document or note and an invalid due date are stored as NULL, and the paid
        // amount starts at zero.
        QVariantMap params{{QStringLiteral("conta"), c.conta},
                           {QStringLiteral("parcela"), c.parcela},
                           {QStringLiteral("documento"), c.documento.isEmpty() ? QVariant() : QVariant(c.documento)},
                           {QStringLiteral("contraparte"), c.contraparte},
                           {QStringLiteral("emissao"), c.emissao},
                           {QStringLiteral("hora"), c.horaEmissao},
                           {QStringLiteral("vencimento"), c.vencimento.isValid() ? QVariant(c.vencimento) : QVariant()},
                           {QStringLiteral("custo"), DinheiroSql::parametro(c.custo)},
                           {QStringLiteral("total"), DinheiroSql::parametro(c.total)},
                           {QStringLiteral("quitado"), DinheiroSql::parametro(Dinheiro())},
                           {QStringLiteral("obs"), c.obs.isEmpty() ? QVariant() : QVariant(c.obs)}};
        if (l.temFuncionario()) {
            params.insert(QStringLiteral("funcionario"), c.funcionario);
            params.insert(QStringLiteral("comissao"), DinheiroSql::parametro(c.comissao));
        }
        // RETURNING gives each new code, and the codes are collected in input order.
        codigos << guard.executeRetrying(sql, params, 1).toInt();
    }
    guard.commit();
    return codigos;
}

Dinheiro LiquidacaoContas::devidoDaContraparte(int contraparte) const
{
    const LadoConta& l = m_lado;
    // This reads on the named connection, without opening it and outside any transaction, so no
    // rows are locked.
    const QList<QSqlRecord> r = linhas(
        QSqlDatabase::database(m_conexao, false),
        QStringLiteral("SELECT SUM(%1 - COALESCE(%2, 0)) FROM %3 WHERE %4 = :c AND %5")
            .arg(l.coluna("VR_TOTAL"), l.colunaQuitado, l.tabela, l.colunaContraparte,
                 RegrasContas::sqlAberta(l.colunaQuitado, l.coluna("VR_TOTAL"))),
        {{QStringLiteral("c"), contraparte}});
    // SUM over no matching rows still gives one NULL row, which goes to Dinheiro::deVariant; only
    // an empty result becomes Dinheiro() here.
    return r.isEmpty() ? Dinheiro() : Dinheiro::deVariant(r.first().value(0));
}

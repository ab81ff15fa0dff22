/*
 * Finishes an attendance inside one TransactionGuard. finalizar first switches its status from
 * open to finished with a guarded UPDATE. It then re-reads the service lines, product lines and
 * payments through ler, and RegrasAtendimento works out the totals, which must leave exactly zero
 * to pay. It stores the subtotal and total and splits the commission across the payments. Each
 * payment is then written as a cash entry (lancarCaixa) or a receivable (escreverReceber), and the
 * linked booking is marked finished. All writes share the guard, so an exception at any step means
 * commit is never reached.
 */
#include "FinalizacaoAtendimento.h"

#include "DinheiroSql.h"
#include "ItensAtendimento.h"
#include "LancamentosCaixa.h"
#include "RegrasAtendimento.h"
#include "SituacoesSalao.h"
#include "SqlRunner.h"
#include "TransactionGuard.h"

#include <QSqlQuery>

namespace {

// One payment as read back: value, form, client, name, and whether APAG_DESTINO sends it to
// receivables instead of the cash book.
struct PagamentoLido {
    Dinheiro valor;
    QString forma;
    QVariant cliente;
    QString nome;
    bool contasReceber = false;
};

// The lines and payments of the attendance as the database holds them inside the transaction.
struct Lido {
    // Each service line keeps its total together with its commission rate, so the commission can
    // be worked out line by line.
    QList<RegrasAtendimento::LinhaComissao> servicos;
    Dinheiro totalServicos;
    Dinheiro totalProdutos;
    QList<PagamentoLido> pagamentos;
    // The sum of all payment values, used by the totals check.
    Dinheiro recebido;
};

// Runs sql with :c bound to the attendance code on the guard's database and returns the query
// positioned before its first row.
QSqlQuery consultar(TransactionGuard& guard, const QString& sql, int atendimento)
{
    QSqlQuery q = SqlRunner::prepare(guard.database(), sql, {{QStringLiteral("c"), atendimento}});
    // HighPrecision makes Qt return numeric columns as strings instead of doubles, so
    // DinheiroSql::ler gets the exact digits.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    SqlRunner::exec(q);
    return q;
}

Lido ler(TransactionGuard& guard, int atendimento)
{
    Lido l;
    // The LEFT JOIN keeps a line whose service row no longer exists; its SER_COMISSAO then comes
    // back NULL.
    QSqlQuery q = consultar(guard,
                            QStringLiteral("SELECT ASER_VR_TOTAL, SER_COMISSAO FROM ATENDIMENTOS_SERVICOS "
                                           "LEFT JOIN SERVICOS ON SER_CODIGO = ASER_SERVICO WHERE ASER_ATENDIMENTO = :c "
                                           "ORDER BY ASER_CODIGO"),
                            atendimento);
    while (q.next()) {
        // The commission column is read as money and kept as whole cents.
        const RegrasAtendimento::LinhaComissao linha{DinheiroSql::ler(q.value(0)), DinheiroSql::ler(q.value(1)).centavos()};
        l.totalServicos += linha.total;
        l.servicos << linha;
    }
    q = consultar(guard, QStringLiteral("SELECT APROD_VR_TOTAL FROM ATENDIMENTOS_PRODUTOS WHERE APROD_ATENDIMENTO = :c"),
                  atendimento);
    while (q.next())
        l.totalProdutos += DinheiroSql::ler(q.value(0));
    q = consultar(guard,
                  QStringLiteral("SELECT APAG_VALOR, APAG_FORMA, APAG_CLIENTE, APAG_NOME, APAG_DESTINO "
                                 "FROM ATENDIMENTOS_PAGAMENTOS WHERE APAG_ATENDIMENTO = :c ORDER BY APAG_CODIGO"),
                  atendimento);
    // Payments are read in APAG_CODIGO order; the commission shares computed later follow this
    // same order.
    while (q.next()) {
        const PagamentoLido pg{DinheiroSql::ler(q.value(0)), q.value(1).toString(), q.value(2), q.value(3).toString(),
                               q.value(4).toInt() == DestinoPagamento::ContasReceber};
        l.recebido += pg.valor;
        l.pagamentos << pg;
    }
    return l;
}

// Builds a cash entry on account ATENDIMENTO with the attendance number as document, the payment
// as entrada and its commission share. It books the entry through LancamentosCaixa::lancarNoAberto
// at the request's moment and returns the code that call gives.
int lancarCaixa(TransactionGuard& guard, const PedidoFinalizacao& p, const PagamentoLido& pg, Dinheiro comissao,
                const QString& obs)
{
    LancamentoCaixa l;
    l.conta = QStringLiteral("ATENDIMENTO");
    l.documento = QString::number(p.atendimento);
    l.formaPagamento = pg.forma;
    l.obs = obs;
    l.valores.entrada = pg.valor;
    l.valores.vcomissao = comissao;
    // The professional's QVariant becomes the entry's employee number.
    l.funcionario = p.profissional.toInt();
    l.vpagamento = p.atendimento;
    return LancamentosCaixa::lancarNoAberto(guard, l, p.momento);
}

// Inserts a single-installment ('1/1') receivable for the payment's client with nothing received
// yet. It is issued at the request's date and time and due seven days later, e.g. issued on the
// 10th, due on the 17th. The new REC_CODIGO is returned.
int escreverReceber(TransactionGuard& guard, const PedidoFinalizacao& p, const PagamentoLido& pg, Dinheiro comissao,
                    const QString& obs)
{
    const QVariant codigo = guard
        .executeRetrying(QStringLiteral("INSERT INTO RECEBER (REC_CONTA, REC_PARCELA, REC_DOCUMENTO, REC_CLIENTE, "
                                        "REC_DT_EMISSAO, REC_HR_EMISSAO, REC_DT_VENCIMENTO, REC_VR_CUSTO, REC_VR_RECEBIDO, "
                                        "REC_VR_TOTAL, REC_COMISSAO, REC_FUNCIONARIO, REC_OBS) VALUES ('ATENDIMENTO', "
                                        "'1/1', :documento, :cliente, :emissao, :hora, :vencimento, 0, 0, :total, "
                                        ":comissao, :funcionario, :obs) RETURNING REC_CODIGO"),
                         {{QStringLiteral("documento"), QString::number(p.atendimento)},
                          {QStringLiteral("cliente"), pg.cliente},
                          {QStringLiteral("emissao"), p.momento.date()},
                          {QStringLiteral("hora"), p.momento.time()},
                          {QStringLiteral("vencimento"), p.momento.date().addDays(7)},
                          {QStringLiteral("total"), DinheiroSql::parametro(pg.valor)},
                          {QStringLiteral("comissao"), DinheiroSql::parametro(comissao)},
                          {QStringLiteral("funcionario"), p.profissional},
                          {QStringLiteral("obs"), obs}},
                         1);
    // The new receivable's code is checked through verifyWith before it is returned.
    guard.verifyWith(QStringLiteral("SELECT 1 FROM RECEBER WHERE REC_CODIGO = :c"), {{QStringLiteral("c"), codigo}});
    return codigo.toInt();
}

}  // namespace

FinalizacaoAtendimento::FinalizacaoAtendimento(const QString& conexao) : m_conexao(conexao) {}

QString FinalizacaoAtendimento::mensagemFaltaPagamento()
{
    return QStringLiteral("Para encerrar o atendimento você deve informar as condições de pagamentos.\r\rVocê pode receber "
                          "à vista, adicionar ao contas à receber ou proporcionar um desconto!");
}

QString FinalizacaoAtendimento::mensagemNegativo()
{
    return QStringLiteral("Você não pode encerrar o atendimento com valores negativos.\r\rVocê pode receber à vista, "
                          "adicionar ao contas à receber ou proporcionar um desconto!");
}

QString FinalizacaoAtendimento::mensagemErro()
{
    return QStringLiteral("Não foi possível finalizar o atendimento. Nada foi gravado.");
}

// E.g. attendance 42, name "X", client 7 gives "Referente ao atendimento N°42 do cliente X (7)"; a
// null client gives "()".
QString FinalizacaoAtendimento::observacao(int atendimento, const QString& nome, const QVariant& cliente)
{
    return QStringLiteral("Referente ao atendimento N°") + QString::number(atendimento) + QStringLiteral(" do cliente ") + nome
           + QStringLiteral(" (") + cliente.toString() + QStringLiteral(")");
}

ResultadoFinalizacao FinalizacaoAtendimento::finalizar(const PedidoFinalizacao& p)
{
    TransactionGuard guard(m_conexao);
    const QVariantMap codigo{{QStringLiteral("c"), p.atendimento}};

    // Only an open attendance finishes; the row stays held until the commit, so a second
    // workstation waits here and then finds it finished.
    QVariantMap edicao = codigo;
    edicao.insert(QStringLiteral("cliente"), p.cliente);
    // An empty name or observation is stored as NULL, not as an empty string.
    edicao.insert(QStringLiteral("nome"), p.nome.isEmpty() ? QVariant() : QVariant(p.nome));
    edicao.insert(QStringLiteral("profissional"), p.profissional);
    edicao.insert(QStringLiteral("desconto"), DinheiroSql::parametro(p.desconto));
    edicao.insert(QStringLiteral("acrescimo"), DinheiroSql::parametro(p.acrescimo));
    edicao.insert(QStringLiteral("obs"), p.obs.isEmpty() ? QVariant() : QVariant(p.obs));
    edicao.insert(QStringLiteral("fim"), p.fim);
    edicao.insert(QStringLiteral("aberto"), SituacaoAtendimento::Aberto);
    edicao.insert(QStringLiteral("finalizado"), SituacaoAtendimento::Finalizado);
    // Because of the ATE_STATUS = :aberto filter, an attendance that is already finished matches
    // nothing. RETURNING then gives null, and AtendimentoJaFinalizado is thrown before any other
    // write.
    const QVariant finalizado = guard.executeRetrying(
        QStringLiteral("UPDATE ATENDIMENTOS SET ATE_STATUS = :finalizado, ATE_CLIENTE = :cliente, ATE_NOME = :nome, "
                       "ATE_PROFISSIONAL = :profissional, ATE_DESCONTO = :desconto, ATE_ACRESCIMO = :acrescimo, "
                       "ATE_OBS = :obs, ATE_FIM = :fim WHERE ATE_CODIGO = :c AND ATE_STATUS = :aberto RETURNING ATE_CODIGO"),
        edicao);
    if (finalizado.isNull())
        throw AtendimentoJaFinalizado();
    // Stored when it is finished at our time (a payment row, later, tells more precisely).
    guard.verifyWith(QStringLiteral("SELECT 1 FROM ATENDIMENTOS WHERE ATE_CODIGO = :c AND ATE_STATUS = :finalizado "
                                    "AND ATE_FIM IS NOT DISTINCT FROM :fim"),
                     {{QStringLiteral("c"), p.atendimento},
                      {QStringLiteral("finalizado"), SituacaoAtendimento::Finalizado},
                      {QStringLiteral("fim"), p.fim}});
    // The booking link is read in the same transaction; it is null for an attendance with no
    // booking.
    const QVariant horario =
        SqlRunner::scalar(guard.database(), QStringLiteral("SELECT ATE_HORARIO FROM ATENDIMENTOS WHERE ATE_CODIGO = :c"), codigo);

    // What the database holds now, not what the window last showed.
    const Lido lido = ler(guard, p.atendimento);
    // The remainder must be exactly zero. A positive remainder means the payments fall short; a
    // negative one means too much was recorded.
    const RegrasAtendimento::Totais t =
        RegrasAtendimento::totais(lido.totalServicos, lido.totalProdutos, p.acrescimo, p.desconto, lido.recebido);
    if (t.restante.positivo())
        throw FinalizacaoRecusada(mensagemFaltaPagamento());
    if (t.restante.negativo())
        throw FinalizacaoRecusada(mensagemNegativo());
    // The stored subtotal and total come from the re-read lines, not from what the editor showed.
    guard.executeRetrying(QStringLiteral("UPDATE ATENDIMENTOS SET ATE_SUBTOTAL = :s, ATE_TOTAL = :t WHERE ATE_CODIGO = :c"),
                          {{QStringLiteral("c"), p.atendimento},
                           {QStringLiteral("s"), DinheiroSql::parametro(t.subtotal)},
                           {QStringLiteral("t"), DinheiroSql::parametro(t.total)}},
                          1);

    ResultadoFinalizacao r;
    r.subtotal = t.subtotal;
    r.total = t.total;
    // The commission comes from the service lines only; products add none.
    r.comissao = RegrasAtendimento::comissao(lido.servicos);
    QList<Dinheiro> valores;
    for (const PagamentoLido& pg : lido.pagamentos)
        valores << pg.valor;
    // One share is given per payment, indexed like lido.pagamentos, which is why comissoes[i]
    // pairs with the i-th payment below.
    const QList<Dinheiro> comissoes = RegrasAtendimento::comissoesDosPagamentos(r.comissao, t.total, valores);
    for (int i = 0; i < lido.pagamentos.size(); ++i) {
        const PagamentoLido& pg = lido.pagamentos[i];
        const QString obs = observacao(p.atendimento, pg.nome, pg.cliente);
        // Each payment takes exactly one path, and its code goes to contas or lancamentos in
        // payment order.
        if (pg.contasReceber)
            r.contas << escreverReceber(guard, p, pg, comissoes[i], obs);
        else
            r.lancamentos << lancarCaixa(guard, p, pg, comissoes[i], obs);
    }
    // Only a linked booking is marked finished.
    if (!horario.isNull())
        guard.executeRetrying(QStringLiteral("UPDATE HORARIOS_AGENDADOS SET HAGE_STATUS = :finalizado WHERE HAGE_CODIGO = :h"),
                              {{QStringLiteral("h"), horario},
                               {QStringLiteral("finalizado"), SituacaoAgendamento::Finalizado}});
    // Commit is the last step, so a ResultadoFinalizacao is only returned for a fully written
    // finish.
    guard.commit();
    return r;
}

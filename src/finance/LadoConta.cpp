/*
 * Builds the two fixed descriptions of an account side, receivables and payables, and derives from
 * them the settings keys and the grouped-list query. montarReceber and montarPagar fill a
 * LadoConta field by field, and each one builds its grouped query last, from fields it has already
 * set. receber() and pagar() build their side once, on first call, into a function-local static.
 * They hand out a const reference that stays valid until the program ends, so holders such as the
 * register window can keep a reference to it. Payables leave the employee column, the commission
 * column and the interest key as empty strings.
 */
#include "LadoConta.h"

// Appends three fixed suffixes to prefixoConfig. For receivables, "formReceber" yields
// formReceber_CAMPO_ORDEM, formReceber_CAMPO_FORMA and formReceber_SELECT_INICIAL, in that order.
// An empty prefixoConfig would leave the bare suffixes.
QStringList LadoConta::chavesConfig() const
{
    return {prefixoConfig + QStringLiteral("_CAMPO_ORDEM"), prefixoConfig + QStringLiteral("_CAMPO_FORMA"),
            prefixoConfig + QStringLiteral("_SELECT_INICIAL")};
}

namespace LadosConta {

namespace {

// The grouped list: one row per counterpart, in the list's columns; sums of the values, the
// earliest due date, and today where a single account's date would be.
QString consultaAgrupada(const LadoConta& l)
{
    // These are short aliases for names used many times below. They are references into `l`, so
    // they stay valid only while `l` does, which covers this call.
    const QString& p = l.prefixo;
    const QString& chave = l.colunaContraparte;
    const QString& nome = l.contraparte.nome;
    // A multi-argument arg() fills every %1…%5 in one pass, so text substituted for one marker is
    // never rescanned for another. For receivables this yields MAX("REC_CODIGO") and a subquery
    // that reads MAX(CLI_NOME) from CLIENTES where CLI_CODIGO = REC_CLIENTE. The subquery can name
    // REC_CLIENTE because that column is grouped. MAX makes the subquery return a single value
    // even if several counterparts share a code.
    QString sql = QStringLiteral("SELECT MAX(\"%1CODIGO\") AS %1CODIGO\t,(SELECT MAX(%2) AS %2 FROM %3 WHERE %4 = %5) AS %2\t,")
                      .arg(p, nome, l.contraparte.tabela, l.contraparte.codigo, chave);
    // Per-account columns that mean nothing for a group get constants: the account reads 'TODAS
    // AGRUPADO', and the installment and document read '-'. This keeps the grouped rows under the
    // same column names as the plain list.
    sql += QStringLiteral("'TODAS AGRUPADO' AS %1CONTA\t,'-' AS %1PARCELA\t,'-' AS %1DOCUMENTO\t,\"%2\" AS %2\t,")
               .arg(p, chave);
    // The issue and settlement date and time become the current date and time. The due date is the
    // earliest due date among the counterpart's accounts, so a group shows its oldest pending due
    // date.
    sql += QStringLiteral("CURRENT_DATE AS %1DT_EMISSAO\t,CURRENT_TIME AS %1HR_EMISSAO\t,"
                          "MIN(%1DT_VENCIMENTO) AS %1DT_VENCIMENTO\t,CURRENT_DATE AS %2\t,CURRENT_TIME AS %3\t,")
               .arg(p, l.colunaDtQuitacao, l.colunaHrQuitacao);
    // Cost, total and settled amounts are summed per counterpart. The employee column is filled
    // with the constant 1 rather than an aggregate.
    sql += QStringLiteral("SUM(\"%1VR_CUSTO\") AS %1VR_CUSTO\t,SUM(\"%1VR_TOTAL\") AS %1VR_TOTAL\t,SUM(\"%2\") AS %2\t,"
                          "1 AS %1FUNCIONARIO\t,")
               .arg(p, l.colunaQuitado);
    // The commission column is added only when the side has one. Receivables add
    // SUM("REC_COMISSAO"); payables, whose colunaComissao is empty, skip it.
    if (!l.colunaComissao.isEmpty())
        sql += QStringLiteral("SUM(\"%1\") AS %1\t,").arg(l.colunaComissao);
    // Every earlier fragment ends with a tab and a comma, so the last column closes the list
    // without one. The rows are grouped by the counterpart column and ordered by the
    // counterpart-name alias that the subquery above produced.
    sql += QStringLiteral("MAX(%1OBS) AS %1OBS FROM \"%2\" GROUP BY %3 ORDER BY %4").arg(p, l.tabela, chave, nome);
    return sql;
}

// Sets every field of the receivables side by hand. Fields left unset keep the defaults declared
// in LadoConta.
LadoConta montarReceber()
{
    LadoConta l;
    l.tipo = LadoConta::Tipo::Receber;
    l.tabela = QStringLiteral("RECEBER");
    l.prefixo = QStringLiteral("REC_");
    l.colunaQuitado = QStringLiteral("REC_VR_RECEBIDO");
    l.colunaDtQuitacao = QStringLiteral("REC_DT_RECEBIMENTO");
    l.colunaHrQuitacao = QStringLiteral("REC_HR_RECEBIMENTO");
    l.colunaContraparte = QStringLiteral("REC_CLIENTE");
    l.colunaFuncionario = QStringLiteral("REC_FUNCIONARIO");
    l.colunaComissao = QStringLiteral("REC_COMISSAO");
    l.nomeDataset = QStringLiteral("qReceber");
    l.colunasOrdem = {"REC_CLIENTE",       "REC_CODIGO",      "REC_COMISSAO",       "REC_CONTA",
                      "REC_DOCUMENTO",     "REC_DT_EMISSAO",  "REC_DT_RECEBIMENTO", "REC_DT_VENCIMENTO",
                      "REC_FUNCIONARIO",   "REC_HR_EMISSAO",  "REC_HR_RECEBIMENTO", "REC_OBS",
                      "REC_PARCELA",       "REC_VR_CUSTO",    "REC_VR_RECEBIDO",    "REC_VR_TOTAL"};
    // Aggregate initialization fills Contraparte's nine fields in declaration order: tabela,
    // codigo, nome, apelido, documento, lookup, nomeDataset, singular, maiusculo. Reordering that
    // struct would silently shift these values into the wrong fields.
    l.contraparte = {QStringLiteral("CLIENTES"),    QStringLiteral("CLI_CODIGO"),  QStringLiteral("CLI_NOME"),
                     QStringLiteral("CLI_APELIDO"), QStringLiteral("CLI_DOC_FIN"), QStringLiteral("ClienteNome"),
                     QStringLiteral("qClientes"),   QStringLiteral("cliente"),     QStringLiteral("CLIENTE")};
    l.tabelaTemp = QStringLiteral("RECEBER_TEMP");
    l.prefixoTemp = QStringLiteral("T_REC_");
    l.nomeDatasetTemp = QStringLiteral("qTempReceber");
    // Receivables round their installments to five cents, while payables below use Centavo. The
    // side's rounding is carried in the description so shared code can read it without knowing
    // which side it has.
    l.arredondamento = RegrasContas::Arredondamento::CincoCentavos;

    l.verbo = QStringLiteral("Receber");
    l.verboMinusculo = QStringLiteral("receber");
    l.quitadas = QStringLiteral("Recebidas");
    l.participio = QStringLiteral("recebido");
    l.substantivo = QStringLiteral("Recebimento");
    l.tituloContas = QStringLiteral("Contas a Receber");

    l.legendaRegistro = QStringLiteral(".:: Contas a Receber - Pesquisa ::.");
    l.legendaEditor = QStringLiteral(".:: Contas a Receber - Edição ::.");
    l.legendaParcelas = QStringLiteral(".:: Contas a Receber - Adicionar Parcelas ::.");
    l.legendaQuitar = QStringLiteral(".:: Contas a Receber - Realizar Recebimento ::.");
    l.legendaPorContraparte = QStringLiteral(".:: Contas a Receber por Cliente ::.");
    l.nomeRegistro = QStringLiteral("formModuloReceber");
    l.nomeCheckAbertas = QStringLiteral("checaReceber");
    l.nomeCheckQuitadas = QStringLiteral("checaRecebidas");
    l.nomeCaixaContraparte = QStringLiteral("ed_cliente_nome");
    l.nomeContraparte = QStringLiteral("Cliente");
    l.editorCodigo = QStringLiteral("ed_codigo_cliente");
    l.editorNome = QStringLiteral("ed_nome_cliente");
    l.editorQuitado = QStringLiteral("valor_recebido");
    l.parcelasCodigo = QStringLiteral("ed_codigo_cliente");
    l.mensagemContraparte = QStringLiteral("Informe o cliente.");
    // The grid columns are listed in display order. "ClienteNome" and "FuncionarioNome" are the
    // lookup names rather than REC_ table columns; the first matches contraparte.lookup set above.
    l.colunasGrade = {"REC_CONTA",          "REC_PARCELA",        "REC_DOCUMENTO", "ClienteNome",  "REC_DT_EMISSAO",
                      "REC_HR_EMISSAO",     "REC_DT_VENCIMENTO",  "REC_DT_RECEBIMENTO", "REC_HR_RECEBIMENTO",
                      "REC_VR_CUSTO",       "REC_VR_TOTAL",       "REC_VR_RECEBIDO", "FuncionarioNome", "REC_COMISSAO"};
    l.colunasFixas = QStringLiteral("REC_CONTA REC_DT_VENCIMENTO REC_VR_TOTAL REC_VR_PAGO");

    l.permissaoConsultar = QStringLiteral("ConsultarContasReceber");
    l.permissaoEditar = QStringLiteral("AdicionarEditarValoresDoContasReceber");
    l.permissaoExcluir = QStringLiteral("ExcluirContasReceber");
    l.permissaoQuitar = QStringLiteral("RealizarRecebimentoEmContasReceber");

    l.prefixoConfig = QStringLiteral("formReceber");
    l.chaveJuros = QStringLiteral("formVendasNova_JUROS_ATRASOS");
    l.chaveCheckJuros = QStringLiteral("formModuloReceberRecebercheckJuros");
    l.prefixoConfigEditor = QStringLiteral("formModuloReceberEditar");
    // This is the item text for open accounts on this side; the payables side uses "À PAGAR".
    l.itemSelectAberto = QStringLiteral("À RECEBER");

    l.mensagemJaQuitada = QStringLiteral("Esta conta já foi recebida. Se tiver algum dado errado edite-a!");
    l.dicaApagar = QStringLiteral("Tem certeza que deseja apagar definitivamente esta conta? Dica: para receber clique em \"Receber\"");
    l.mensagemValorMaior = QStringLiteral("ATENÇÃO: O valor recebido deve ser igual ou inferior ao valor da dívida! Em caso de "
                                          "juros ou multas use o campo de juros.");
    l.mensagemConfirmarMaior = QStringLiteral("O valor a receber deve ser igual ou menor que o valor da dívida!");
    l.mensagemContraparteMaior = QStringLiteral("O valor a receber deve ser menor ou igual ao valor da dívida.");
    l.perguntaQuitar = QStringLiteral("Confirmar Recebimento de: R$ ");
    l.mensagemErroQuitar = QStringLiteral("Desculpe-nos! Houve um erro ao tentar receber.");
    l.notificacaoQuitar = QStringLiteral("Operação de recebimento registrada com sucesso!");
    l.obsPorContraparte = QStringLiteral("Recebimento de Valores do Cliente ");
    l.perguntaFecharContraparte = QStringLiteral("Ainda não foi recebido nenhum valor. Deseja realmente fechar?");
    l.rotuloTotalEditor = QStringLiteral("Vr. Total (Entrada)");
    // Documents on the receivables side may be up to 25 characters wide, against 10 for payables.
    l.larguraDocumento = 25;
    l.legendaJaQuitadas = QStringLiteral("  Recebidas");
    l.modeloLista = QStringLiteral("relatorios\\modulo\\ContasReceber.fr3");
    l.datasetRelatorio = QStringLiteral("Receber");
    l.rotuloAgrupada = QStringLiteral("Lista Agrupada por Cliente...");
    // This line must stay last. consultaAgrupada reads prefixo, tabela, the counterpart, the
    // settlement columns and colunaComissao, so calling it earlier would bake empty names into the
    // SQL.
    l.consultaAgrupada = consultaAgrupada(l);
    return l;
}

// Builds the payables side in the same shape as receivables. It never sets colunaFuncionario,
// colunaComissao or chaveJuros, so they stay empty: temFuncionario() returns false and the grouped
// query has no commission sum. The grouped query still writes "1 AS PAG_FUNCIONARIO", because that
// line does not check colunaFuncionario.
LadoConta montarPagar()
{
    LadoConta l;
    l.tipo = LadoConta::Tipo::Pagar;
    l.tabela = QStringLiteral("PAGAR");
    l.prefixo = QStringLiteral("PAG_");
    l.colunaQuitado = QStringLiteral("PAG_VR_PAGO");
    l.colunaDtQuitacao = QStringLiteral("PAG_DT_PAGAMENTO");
    l.colunaHrQuitacao = QStringLiteral("PAG_HR_PAGAMENTO");
    l.colunaContraparte = QStringLiteral("PAG_FORNECEDOR");
    l.nomeDataset = QStringLiteral("qPagar");
    l.colunasOrdem = {"PAG_CODIGO",       "PAG_CONTA",       "PAG_DOCUMENTO", "PAG_DT_EMISSAO", "PAG_DT_PAGAMENTO",
                      "PAG_DT_VENCIMENTO", "PAG_FORNECEDOR", "PAG_HR_EMISSAO", "PAG_HR_PAGAMENTO", "PAG_OBS",
                      "PAG_PARCELA",      "PAG_VR_CUSTO",    "PAG_VR_PAGO",   "PAG_VR_TOTAL"};
    // The fields follow the same nine-field order as the receivables counterpart, here pointing at
    // the FORNECEDORES table and its FOR_ columns.
    l.contraparte = {QStringLiteral("FORNECEDORES"), QStringLiteral("FOR_CODIGO"),     QStringLiteral("FOR_NOME"),
                     QStringLiteral("FOR_APELIDO"),  QStringLiteral("FOR_DOC_FIN"),    QStringLiteral("FornecedorNome"),
                     QStringLiteral("qFornecedores"), QStringLiteral("fornecedor"),    QStringLiteral("FORNECEDOR")};
    l.tabelaTemp = QStringLiteral("PAGAR_TEMP");
    l.prefixoTemp = QStringLiteral("T_PAG_");
    l.nomeDatasetTemp = QStringLiteral("qTempPagar");
    l.arredondamento = RegrasContas::Arredondamento::Centavo;

    l.verbo = QStringLiteral("Pagar");
    l.verboMinusculo = QStringLiteral("pagar");
    l.quitadas = QStringLiteral("Pagas");
    l.participio = QStringLiteral("pago");
    l.substantivo = QStringLiteral("Pagamento");
    l.tituloContas = QStringLiteral("Contas a Pagar");

    l.legendaRegistro = QStringLiteral(".:: Contas a Pagar - Pesquisa ::.");
    l.legendaEditor = QStringLiteral(".:: Contas a Pagar - Edição ::.");
    l.legendaParcelas = QStringLiteral(".:: Contas a Pagar- Adicionar Parcelas ::.");
    l.legendaQuitar = QStringLiteral(".:: Contas a Pagar - Realizar Pagamento ::.");
    l.legendaPorContraparte = QStringLiteral(".:: Contas a Pagar por Fornecedor ::.");
    l.nomeRegistro = QStringLiteral("formModuloPagar");
    l.nomeCheckAbertas = QStringLiteral("checaPagar");
    l.nomeCheckQuitadas = QStringLiteral("checaPagas");
    l.nomeCaixaContraparte = QStringLiteral("ed_fornecedor_nome");
    l.nomeContraparte = QStringLiteral("Fornecedor");
    l.editorCodigo = QStringLiteral("ed_for_codigo");
    l.editorNome = QStringLiteral("ed_nome_fornecedor");
    l.editorQuitado = QStringLiteral("valor_pago");
    l.parcelasCodigo = QStringLiteral("ed_codigo_fornecedor");
    l.mensagemContraparte = QStringLiteral("Informe o fornecedor.");
    // The payables grid has twelve columns, against fourteen for receivables. It has no
    // employee-name or commission column.
    l.colunasGrade = {"PAG_CONTA",         "PAG_PARCELA",      "PAG_DOCUMENTO",   "FornecedorNome", "PAG_DT_EMISSAO",
                      "PAG_HR_EMISSAO",    "PAG_DT_VENCIMENTO", "PAG_DT_PAGAMENTO", "PAG_HR_PAGAMENTO", "PAG_VR_CUSTO",
                      "PAG_VR_TOTAL",      "PAG_VR_PAGO"};
    l.colunasFixas = QStringLiteral("PAG_CONTA PAG_DT_VENCIMENTO PAG_VR_TOTAL PAG_VR_PAGO");

    l.permissaoConsultar = QStringLiteral("ConsultarContasPagar");
    l.permissaoEditar = QStringLiteral("AdicionarEditarValoresDoContasPagar");
    l.permissaoExcluir = QStringLiteral("ExcluirContasPagar");
    l.permissaoQuitar = QStringLiteral("RealizarPagamentoDasContasPagar");

    l.prefixoConfig = QStringLiteral("formPagar");
    l.chaveCheckJuros = QStringLiteral("formModuloPagarPagarcheckJuros");
    l.prefixoConfigEditor = QStringLiteral("formModuloPagarEditar");
    l.itemSelectAberto = QStringLiteral("À PAGAR");

    l.mensagemJaQuitada = QStringLiteral("Esta conta já foi paga. Se tiver algum dado errado edite-a!");
    l.dicaApagar = QStringLiteral("Tem certeza que deseja apagar definitivamente esta conta? Dica: para pagar clique em \"Pagar\"");
    l.mensagemValorMaior = QStringLiteral("ATENÇÃO: O valor pago deve ser igual ou inferior ao valor da dívida! Em caso de juros "
                                          "ou multas use o campo de juros.");
    l.mensagemConfirmarMaior = QStringLiteral("O valor a pagar deve ser igual ou menor que o valor da dívida!");
    l.mensagemContraparteMaior = QStringLiteral("O valor a pagar deve ser menor ou igual ao valor da dívida.");
    l.perguntaQuitar = QStringLiteral("Confirmar Pagamento de: R$ ");
    l.mensagemErroQuitar = QStringLiteral("Desculpe-nos! Houve um erro ao tentar pagar.");
    l.notificacaoQuitar = QStringLiteral("Operação de pagamento registrada com sucesso!");
    l.obsPorContraparte = QStringLiteral("Pagamento de Valores para o Fornecedor ");
    l.perguntaFecharContraparte = QStringLiteral("Ainda não foi pago nenhum valor. Deseja realmente fechar?");
    l.rotuloTotalEditor = QStringLiteral("Valor Total (Saída)");
    l.larguraDocumento = 10;
    l.legendaJaQuitadas = QStringLiteral("  Já Pagas");
    l.modeloLista = QStringLiteral("relatorios\\modulo\\ContasPagar.fr3");
    l.datasetRelatorio = QStringLiteral("Pagar");
    l.rotuloAgrupada = QStringLiteral("Lista Agrupada por Fornecedor...");
    // As for receivables, the grouped query is built only after every field it reads has been set.
    l.consultaAgrupada = consultaAgrupada(l);
    return l;
}

}  // namespace

// The function-local static is built on the first call, and C++ guarantees that this one-time
// initialization is thread-safe. Every later call returns the same object. The reference stays
// valid until the program exits, which is what lets windows keep a const LadoConta& member.
const LadoConta& receber()
{
    static const LadoConta lado = montarReceber();
    return lado;
}

// Works the same way as receber(): one payables description per program, built lazily on the first
// call and shared by reference.
const LadoConta& pagar()
{
    static const LadoConta lado = montarPagar();
    return lado;
}

}  // namespace LadosConta

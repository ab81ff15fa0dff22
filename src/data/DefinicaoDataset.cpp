/*
 * Builds the program's Dataset objects. Each factory makes one through novo, with its name, SQL
 * and connection, then adds lookup fields that show a column of another dataset's row matched by
 * key. Lookups made through lookupPorChave and doFuncionario also carry a NomesPorChave that reads
 * the result from the named table by key. The datasets passed in are kept as raw pointers inside
 * each LookupField. The same functions serve the shared data modules and a window's own copies.
 */
#include "DefinicaoDataset.h"

#include "Dataset.h"
#include "LeituraNomes.h"
#include "NomesPorChave.h"

#include <utility>

namespace DefinicaoDataset {

// Only sets the connection and the design SQL. Nothing is opened or read here, so the dataset
// stays closed until a caller opens it.
Dataset* novo(const QString& nome, const QString& sqlDesenho, QObject* dono, const QString& conexao)
{
    auto* d = new Dataset(nome, dono);
    d->setConnectionName(conexao);
    d->setDesignSql(sqlDesenho);
    return d;
}

namespace {

// Names, keys and result columns are converted as Latin-1, while the label and mask are converted
// as UTF-8 so accented labels such as "Número" keep their characters. displayFormat stays empty
// and porChave stays unset.
LookupField campoLookup(const char* nome, const char* rotulo, int tamanho, const char* campoChave, Dataset* origem,
                        const char* chaveOrigem, const char* resultado, FieldKind kind, const char* mascara)
{
    LookupField l;
    l.name = QString::fromLatin1(nome);
    l.label = QString::fromUtf8(rotulo);
    l.size = tamanho;
    l.keyField = QString::fromLatin1(campoChave);
    l.lookupDataset = origem;
    l.lookupKey = QString::fromLatin1(chaveOrigem);
    l.resultField = QString::fromLatin1(resultado);
    l.kind = kind;
    l.editMask = QString::fromUtf8(mascara);
    return l;
}

}  // namespace

// A plain lookup with no reader by key, so its value comes only from origem's rows.
void lookup(Dataset* alvo, const char* nome, const char* rotulo, int tamanho, const char* campoChave, Dataset* origem,
            const char* chaveOrigem, const char* resultado, FieldKind kind, const char* mascara)
{
    alvo->addLookupField(campoLookup(nome, rotulo, tamanho, campoChave, origem, chaveOrigem, resultado, kind, mascara));
}

void lookupPorChave(Dataset* alvo, const char* nome, const char* rotulo, int tamanho, const char* campoChave, Dataset* origem,
                    const char* tabela, const char* chaveOrigem, const char* resultado, const char* mascara)
{
    LookupField l = campoLookup(nome, rotulo, tamanho, campoChave, origem, chaveOrigem, resultado, FieldKind::Text, mascara);
    // The reader uses alvo's connection name, so alvo's connection must already be set, as novo
    // does before any lookup is added. Its key and result columns are the same ones the in-memory
    // lookup uses.
    l.porChave = std::make_shared<NomesPorChave>(alvo->connectionName(), QString::fromLatin1(tabela), l.lookupKey, l.resultField);
    alvo->addLookupField(l);
}

namespace {

// An employee's column for `alvo`'s `campoChave`, read by key for an employee registered after
// `funcionarios` was read; none when the dataset shows no employee.
void doFuncionario(Dataset* alvo, const char* nome, const char* rotulo, int tamanho, const char* campoChave,
                   Dataset* funcionarios, const char* resultado, FieldKind kind = FieldKind::Text)
{
    // The employee key is always FUN_CODIGO, and no edit mask is used.
    LookupField l = campoLookup(nome, rotulo, tamanho, campoChave, funcionarios, "FUN_CODIGO", resultado, kind, "");
    // With a null funcionarios the field is still added, but it has neither a dataset nor a reader
    // by key.
    if (funcionarios)
        l.porChave = std::make_shared<NomesPorChave>(alvo->connectionName(), QStringLiteral("FUNCIONARIOS"), l.lookupKey, l.resultField);
    alvo->addLookupField(l);
}

}  // namespace

Dataset* clientesGrupo(QObject* dono)
{
    return novo(QStringLiteral("qClientesGrupo"), QStringLiteral("SELECT * FROM CLIENTES_GRUPO ORDER BY CLI_GRUPO_ID"), dono);
}

Dataset* clientes(QObject* dono, Dataset* grupos)
{
    Dataset* d = novo(QStringLiteral("qClientes"), QStringLiteral("SELECT * FROM CLIENTES ORDER BY CLI_CODIGO"), dono);
    lookup(d, "GRUPO_NOME", "Grupo Nome", 25, "CLI_GRUPO", grupos, "CLI_GRUPO_ID", "CLI_GRUPO_NOME");
    return d;
}

Dataset* fornecedores(QObject* dono)
{
    return novo(QStringLiteral("qFornecedores"), QStringLiteral("SELECT * FROM FORNECEDORES ORDER BY FOR_CODIGO"), dono);
}

Dataset* funcionarios(QObject* dono)
{
    return novo(QStringLiteral("qFuncionarios"), QStringLiteral("SELECT * FROM FUNCIONARIOS ORDER BY FUN_CODIGO"), dono);
}

Dataset* servicosGrupos(QObject* dono)
{
    return novo(QStringLiteral("qServicosGrupos"), QStringLiteral("SELECT * FROM SERVICOS_GRUPO ORDER BY SER_GRUPO_ID"), dono);
}

Dataset* servicos(QObject* dono, Dataset* grupos)
{
    Dataset* d = novo(QStringLiteral("qServicos"), QStringLiteral("SELECT * FROM SERVICOS ORDER BY SER_CODIGO"), dono);
    lookup(d, "GRUPO_NOME", "Nome do Grupo", 100, "SER_GRUPO", grupos, "SER_GRUPO_ID", "SER_GRUPO_NOME");
    return d;
}

Dataset* produtos(QObject* dono, Dataset* fornecedores)
{
    Dataset* d = novo(QStringLiteral("qProdutos"), QStringLiteral("SELECT * FROM PRODUTOS ORDER BY PRO_CODIGO"), dono);
    lookup(d, "FORNECEDOR_NOME", "Fornecedor", 100, "PRO_FORNECEDOR", fornecedores, "FOR_CODIGO", "FOR_NOME");
    return d;
}

Dataset* nomesFuncionarios(QObject* dono)
{
    // Reuses the registry factory, so this dataset has the same name, qFuncionarios, and the same
    // SQL. preparar is then given the table, the columns FUN_CODIGO and FUN_NOME, and FUN_NOME
    // again as the last argument.
    Dataset* d = funcionarios(dono);
    LeituraNomes::preparar(*d, {QStringLiteral("FUNCIONARIOS"), {QStringLiteral("FUN_CODIGO"), QStringLiteral("FUN_NOME")},
                                QStringLiteral("FUN_NOME")});
    return d;
}

Dataset* nomesClientes(QObject* dono)
{
    // Made with novo rather than clientes(), so it carries no GRUPO_NOME lookup, although it
    // shares the name qClientes.
    Dataset* d = novo(QStringLiteral("qClientes"), QStringLiteral("SELECT * FROM CLIENTES ORDER BY CLI_CODIGO"), dono);
    LeituraNomes::preparar(*d, {QStringLiteral("CLIENTES"), {QStringLiteral("CLI_CODIGO"), QStringLiteral("CLI_NOME")},
                                QStringLiteral("CLI_NOME")});
    return d;
}

Dataset* receber(QObject* dono, Dataset* clientes, Dataset* funcionarios)
{
    // Sorted by emission date, descending, so the newest receivables come first.
    Dataset* d = novo(QStringLiteral("qReceber"), QStringLiteral("SELECT * FROM RECEBER ORDER BY REC_DT_EMISSAO DESC"), dono);
    lookupPorChave(d, "ClienteNome", "Nome do Cliente", 100, "REC_CLIENTE", clientes, "CLIENTES", "CLI_CODIGO", "CLI_NOME");
    // An employee registered after the list of names was read is read by its key.
    lookupPorChave(d, "FuncionarioNome", "Nome do Funcionário", 100, "REC_FUNCIONARIO", funcionarios, "FUNCIONARIOS", "FUN_CODIGO",
                   "FUN_NOME");
    // Each printed client column becomes a lookup under its own name, and that name is also the
    // result field. So the receivable's CLI_CEP field shows the client's CLI_CEP.
    const struct {
        const char* name;
        const char* label;
        int size;
        const char* mask;
    } colunasCliente[] = {
        {"CLI_DOC_FIN", "CPF/CNPJ", 20, ""},   {"CLI_LOGADOURO", "Logadouro", 100, ""},
        {"CLI_NUMERO", "Número", 20, ""},      {"CLI_COMPLEMENTO", "Complemento", 50, ""},
        {"CLI_BAIRRO", "Bairro", 50, ""},      {"CLI_CEP", "CEP", 15, "99.999-999;0;_"},
        {"CLI_CIDADE", "Cidade", 100, ""},     {"CLI_ESTADO", "Estado", 2, ""},
    };
    // Every entry is keyed by REC_CLIENTE into CLIENTES. For example, the CEP entry adds a field
    // of size 15 with label "CEP" and its edit mask.
    for (const auto& c : colunasCliente)
        lookupPorChave(d, c.name, c.label, c.size, "REC_CLIENTE", clientes, "CLIENTES", "CLI_CODIGO", c.name, c.mask);
    return d;
}

Dataset* pagar(QObject* dono, Dataset* fornecedores)
{
    Dataset* d = novo(QStringLiteral("qPagar"), QStringLiteral("SELECT * FROM PAGAR ORDER BY PAG_DT_EMISSAO DESC"), dono);
    lookupPorChave(d, "FornecedorNome", "Nome do Fornecedor", 100, "PAG_FORNECEDOR", fornecedores, "FORNECEDORES", "FOR_CODIGO",
                   "FOR_NOME");
    return d;
}

Dataset* funcionariosPagamentos(QObject* dono, Dataset* funcionarios)
{
    Dataset* d = novo(QStringLiteral("qFuncionariosPagamentos"),
                      QStringLiteral("SELECT * FROM FUNCIONARIOS_PAGAMENTOS ORDER BY FPAG_DATA_PAG DESC, FPAG_CODIGO DESC"), dono);
    // All six lookups share the key FPAG_FUNCIONARIO. The size is 0 for the Money and Date fields.
    doFuncionario(d, "FUNCIONARIO_NOME", "Nome do Funcionário", 100, "FPAG_FUNCIONARIO", funcionarios, "FUN_NOME");
    doFuncionario(d, "FUNCIONARIO_CPF", "CPF", 19, "FPAG_FUNCIONARIO", funcionarios, "FUN_DOC_FIN");
    doFuncionario(d, "FUNCIONARIO_SALARIO", "Salário", 0, "FPAG_FUNCIONARIO", funcionarios, "FUN_SALARIO", FieldKind::Money);
    doFuncionario(d, "FUNCIONARIO_ADMISSAO", "Dt. Admissão", 0, "FPAG_FUNCIONARIO", funcionarios, "FUN_ADMISSAO", FieldKind::Date);
    doFuncionario(d, "FUNCIONARIO_CARTEIRA", "Carteira de Trabalho", 20, "FPAG_FUNCIONARIO", funcionarios, "FUN_CARTEIRA");
    doFuncionario(d, "FUNCIONARIO_PIS", "Número do PIS", 20, "FPAG_FUNCIONARIO", funcionarios, "FUN_PIS");
    return d;
}

Dataset* atendimentos(QObject* dono, Dataset* funcionarios)
{
    // Unlike the other registries, this SELECT has no ORDER BY.
    Dataset* d = novo(QStringLiteral("qAtendimentos"), QStringLiteral("SELECT * FROM ATENDIMENTOS"), dono);
    lookupPorChave(d, "PROFISSIONAL_NOME", "Nome do Profissional", 100, "ATE_PROFISSIONAL", funcionarios, "FUNCIONARIOS",
                   "FUN_CODIGO", "FUN_NOME");
    return d;
}

DetalhesAtendimento detalhesAtendimento(QObject* dono, Dataset* atendimentos)
{
    // Each detail selects its whole table and is tied to atendimentos by setMasterSource, which
    // pairs the master's ATE_CODIGO with the detail's column. For example, services use
    // ASER_ATENDIMENTO.
    const auto detalhe = [&](const char* nome, const char* tabela, const char* campo) {
        Dataset* d = novo(QString::fromLatin1(nome), QStringLiteral("SELECT * FROM ") + QString::fromLatin1(tabela), dono);
        d->setMasterSource(atendimentos, QStringLiteral("ATE_CODIGO"), QString::fromLatin1(campo));
        return d;
    };
    // The braced list fills the struct in member order: servicos, produtos, pagamentos.
    return {detalhe("qAtendimentosServicosDetalhe", "ATENDIMENTOS_SERVICOS", "ASER_ATENDIMENTO"),
            detalhe("qAtendimentosProdutosDetalhe", "ATENDIMENTOS_PRODUTOS", "APROD_ATENDIMENTO"),
            detalhe("qAtendimentosPagamentosDetalhe", "ATENDIMENTOS_PAGAMENTOS", "APAG_ATENDIMENTO")};
}

Dataset* horariosAgendados(QObject* dono, Dataset* funcionarios)
{
    Dataset* d = novo(QStringLiteral("qHorariosAgendados"), QStringLiteral("SELECT * FROM \"HORARIOS_AGENDADOS\""), dono);
    // Without funcionarios no PROFISSIONAL_NOME field is added at all. In caixa and caixaControle,
    // by contrast, doFuncionario adds the field even when it has no source.
    if (funcionarios)
        doFuncionario(d, "PROFISSIONAL_NOME", "Profissional Nome", 100, "HAG_PROFISSIONAL", funcionarios, "FUN_NOME");
    return d;
}

Dataset* caixa(QObject* dono, Dataset* funcionarios, Dataset* clientes)
{
    Dataset* d = novo(QStringLiteral("qCaixa"), QStringLiteral("SELECT * FROM CAIXA ORDER BY CAIXA_CODIGO DESC"), dono);
    doFuncionario(d, "FuncionarioNome", "Nome do Funcionário", 100, "CAIXA_FUNCIONARIO", funcionarios, "FUN_NOME");
    // The label is empty, and no reader by key is attached, so the name comes only from the rows
    // of clientes.
    lookup(d, "CLI_NOME", "", 100, "CAIXA_CLIENTE", clientes, "CLI_CODIGO", "CLI_NOME");
    return d;
}

Dataset* caixaControle(QObject* dono, Dataset* funcionarios)
{
    Dataset* d = novo(QStringLiteral("qCaixaControle"), QStringLiteral("SELECT * FROM CAIXA_CONTROLE ORDER BY CAI_CODIGO DESC"), dono);
    doFuncionario(d, "NOMEABRIU", "Funcionário que abriu", 100, "CAI_FUNCIONARIOABRIU", funcionarios, "FUN_NOME");
    doFuncionario(d, "NOMEFECHOU", "Funcionário que fechou", 100, "CAI_FUNCIONARIOFECHOU", funcionarios, "FUN_NOME");
    return d;
}

Dataset* caixaStatus(QObject* dono)
{
    // An aggregate over all CAIXA rows gives a single row. CAIXA_LUCRO is (entrada + rjuros) −
    // (vcusto + pjuros): for example, 100 + 5 − (60 + 2) = 43. With no CAIXA rows, the SQL sums
    // are NULL.
    Dataset* d = novo(
        QStringLiteral("qCaixaStatus"),
        QStringLiteral("SELECT SUM(CAIXA_VCUSTO) AS CAIXA_VCUSTO, SUM(CAIXA_ENTRADA) AS CAIXA_ENTRADA, SUM(CAIXA_SAIDA) AS "
                       "CAIXA_SAIDA, SUM(CAIXA_RJUROS) AS CAIXA_RJUROS, SUM(CAIXA_PJUROS) AS CAIXA_PJUROS, "
                       "SUM((CAIXA_ENTRADA+CAIXA_RJUROS)-(CAIXA_VCUSTO+CAIXA_PJUROS)) AS CAIXA_LUCRO FROM CAIXA"),
        dono);
    // The dataset is marked read-only, and each of its fields is marked read-only again below.
    d->setReadOnly(true);
    const std::pair<const char*, const char*> campos[] = {
        {"CAIXA_VCUSTO", "Valor de Custo"}, {"CAIXA_ENTRADA", "Entrada"},         {"CAIXA_SAIDA", "Saída"},
        {"CAIXA_RJUROS", "Juros Recebidos"}, {"CAIXA_PJUROS", "Juros Pagos"}, {"CAIXA_LUCRO", "Lucro"},
    };
    // These FieldInfo values are built by hand, not through fromColumn, so scale stays at −1.
    // limit() then treats Money as having 2 decimals, and with precision 15 the bound is 10^13.
    for (const auto& [nome, rotulo] : campos) {
        FieldInfo f;
        f.name = QString::fromLatin1(nome);
        f.kind = FieldKind::Money;
        f.label = QString::fromUtf8(rotulo);
        f.readOnly = true;
        d->setFieldInfo(f);
    }
    return d;
}

}  // namespace DefinicaoDataset

#include "IndicesListas.h"

namespace IndicesListas {

namespace {

// Grouped by table: the upkeep reads each table's indexes once.
constexpr IndiceLista Indices[] = {
    // Registry searches open ordered by name and search inside it; a search by document or
    // phone finds its few rows through an index of that column.
    {"CLIENTES", "IDX_CLI_NOME", "CLI_NOME"},
    {"CLIENTES", "IDX_CLI_DOC_FIN", "CLI_DOC_FIN"},
    {"CLIENTES", "IDX_CLI_TELEFONE", "CLI_TELEFONE"},
    {"CLIENTES", "IDX_CLI_CELULAR", "CLI_CELULAR"},
    {"FORNECEDORES", "IDX_FOR_NOME", "FOR_NOME"},
    {"FORNECEDORES", "IDX_FOR_DOC_FIN", "FOR_DOC_FIN"},
    {"FUNCIONARIOS", "IDX_FUN_NOME", "FUN_NOME"},
    {"FUNCIONARIOS", "IDX_FUN_DOC_FIN", "FUN_DOC_FIN"},
    {"PRODUTOS", "IDX_PRO_NOME", "PRO_NOME"},
    // The product search and the stock entry find a product by its barcode.
    {"PRODUTOS", "IDX_PRO_BARRAS", "PRO_BARRAS"},
    {"SERVICOS", "IDX_SER_NOME", "SER_NOME"},
    // Cash book newest first, its date filter, and the entries of one cash period.
    {"CAIXA", "IDX_CAIXA_CODIGO_DESC", "CAIXA_CODIGO", true},
    {"CAIXA", "IDX_CAIXA_DATA", "CAIXA_DATA"},
    {"CAIXA", "IDX_CAIXA_IDCONTROLE", "CAIXA_IDCONTROLE"},
    // Receivables and payables by issue date either way, due date, counterpart and document;
    // and one counterpart's, one document's or one due day's accounts in issue order (the
    // register's default) by that and the issue date, instead of walking every issue date.
    // The due filters find where their issue-date walk starts, newest first too, by due date
    // and issue date either way.
    {"RECEBER", "IDX_REC_DT_EMISSAO", "REC_DT_EMISSAO"},
    {"RECEBER", "IDX_REC_DT_EMISSAO_DESC", "REC_DT_EMISSAO", true},
    {"RECEBER", "IDX_REC_DT_VENCIMENTO", "REC_DT_VENCIMENTO"},
    {"RECEBER", "IDX_REC_CLIENTE", "REC_CLIENTE"},
    {"RECEBER", "IDX_REC_DOCUMENTO", "REC_DOCUMENTO"},
    {"RECEBER", "IDX_REC_CLIENTE_EMISSAO", "REC_CLIENTE, REC_DT_EMISSAO"},
    {"RECEBER", "IDX_REC_DOCUMENTO_EMISSAO", "REC_DOCUMENTO, REC_DT_EMISSAO"},
    {"RECEBER", "IDX_REC_VENCIMENTO_EMISSAO", "REC_DT_VENCIMENTO, REC_DT_EMISSAO"},
    {"RECEBER", "IDX_REC_VENCIMENTO_EMISSAO_DESC", "REC_DT_VENCIMENTO, REC_DT_EMISSAO", true},
    {"PAGAR", "IDX_PAG_DT_EMISSAO", "PAG_DT_EMISSAO"},
    {"PAGAR", "IDX_PAG_DT_EMISSAO_DESC", "PAG_DT_EMISSAO", true},
    {"PAGAR", "IDX_PAG_DT_VENCIMENTO", "PAG_DT_VENCIMENTO"},
    {"PAGAR", "IDX_PAG_FORNECEDOR", "PAG_FORNECEDOR"},
    {"PAGAR", "IDX_PAG_DOCUMENTO", "PAG_DOCUMENTO"},
    {"PAGAR", "IDX_PAG_FORNECEDOR_EMISSAO", "PAG_FORNECEDOR, PAG_DT_EMISSAO"},
    {"PAGAR", "IDX_PAG_DOCUMENTO_EMISSAO", "PAG_DOCUMENTO, PAG_DT_EMISSAO"},
    {"PAGAR", "IDX_PAG_VENCIMENTO_EMISSAO", "PAG_DT_VENCIMENTO, PAG_DT_EMISSAO"},
    {"PAGAR", "IDX_PAG_VENCIMENTO_EMISSAO_DESC", "PAG_DT_VENCIMENTO, PAG_DT_EMISSAO", true},
    // Attendance list: by start either way, client and professional; the open ones (a few
    // among years of finished ones) oldest first by state and start, and a client's newest
    // first by client and start.
    {"ATENDIMENTOS", "IDX_ATE_INICIO", "ATE_INICIO"},
    {"ATENDIMENTOS", "IDX_ATE_INICIO_DESC", "ATE_INICIO", true},
    {"ATENDIMENTOS", "IDX_ATE_STATUS_INICIO", "ATE_STATUS, ATE_INICIO"},
    {"ATENDIMENTOS", "IDX_ATE_CLIENTE", "ATE_CLIENTE"},
    {"ATENDIMENTOS", "IDX_ATE_CLIENTE_INICIO_DESC", "ATE_CLIENTE, ATE_INICIO", true},
    {"ATENDIMENTOS", "IDX_ATE_PROFISSIONAL", "ATE_PROFISSIONAL"},
    // The attendance of a booking: opening it from the book, and the dashboard's lost bookings.
    {"ATENDIMENTOS", "IDX_ATE_HORARIO", "ATE_HORARIO"},
    // The bookings of a day or a range (the book, tomorrow's reminders, the dashboard).
    {"HORARIOS_AGENDADOS", "IDX_HAGE_DATA", "HAGE_DATA"},
};

}  // namespace

std::span<const IndiceLista> todos() { return Indices; }

QString sqlCriacao(const IndiceLista& indice)
{
    return QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
        .arg(indice.descendente ? QStringLiteral("DESCENDING ") : QString(), QLatin1String(indice.nome),
             QLatin1String(indice.tabela), QLatin1String(indice.coluna));
}

}  // namespace IndicesListas

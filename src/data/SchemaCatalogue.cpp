/*
 * Describes the tables and columns of three databases as compile-time arrays and finds them by
 * case-insensitive name. Each column row gives name, kind, size, label, display format, edit mask,
 * required flag and, for the framework tables, the exact SQL type. Shorter rows leave the
 * remaining members to their defaults. The generator's CLIENTES, RECEBER and EMPRESA are built at
 * compile time from leading runs of the main ones, with types and required flags cleared. tables()
 * picks a database's array, findTable and findColumn scan it in order, and frameworkTables() lists
 * the first thirteen main tables.
 */
#include "SchemaCatalogue.h"

#include <array>

// The catalogue is a plain data table. Each row:
//   { name, kind, size, label, display format, edit mask, required, SQL type }
// SQL types are only filled for the framework tables: they are the exact texts of
// their creation statements (Firebird wants DEFAULT before NOT NULL).

namespace {

using K = FieldKind;

// The size is turned into text and joined with the surrounding literals, so WIN_TEXT(30) is the
// single literal "VARCHAR(30) CHARACTER SET WIN1252 COLLATE WIN_PTBR"; the argument must be a
// plain number token, since its spelling goes into the SQL as written.
#define WIN_TEXT(n) "VARCHAR(" #n ") CHARACTER SET WIN1252 COLLATE WIN_PTBR"
// The required form puts NOT NULL before COLLATE: WIN_TEXT_NN(100) reads "VARCHAR(100) CHARACTER
// SET WIN1252 NOT NULL COLLATE WIN_PTBR".
#define WIN_TEXT_NN(n) "VARCHAR(" #n ") CHARACTER SET WIN1252 NOT NULL COLLATE WIN_PTBR"
// With DEFAULT 0 a row inserted without this column stores 0 rather than null.
#define MONEY "DECIMAL(15,2) DEFAULT 0"
#define MONEY_NN "DECIMAL(15,2) DEFAULT 0 NOT NULL"
// Sub-type 1 is Firebird's text blob and sub-type 0, below, its binary blob; the segment size is
// stringized the same way as WIN_TEXT's length.
#define MEMO(segment) "BLOB SUB_TYPE 1 SEGMENT SIZE " #segment
#define PICTURE(segment) "BLOB SUB_TYPE 0 SEGMENT SIZE " #segment
// These short macro names, INT among them, are all undefined after the last table, so they reach
// no code below.
#define INT "INTEGER"
#define INT_NN "INTEGER NOT NULL"

// Edit masks shared by several columns, named once so every use carries the same text; they fill
// the sixth value of a row, while display formats such as "00000" fill the fifth.
constexpr const char* mDate = "99/99/9999;1;_";
constexpr const char* mPhone = "(99) 999999999;0;_";
constexpr const char* mCep = "99.999-999;0;_";
constexpr const char* mCpf = "999.999.999-99;0;_";

// ---- framework tables --------------------------------------------------------------------

constexpr ColumnDef caixa[] = {
    {"CAIXA_CODIGO", K::Integer, 0, "Código", "00000", "", true, INT_NN},
    {"CAIXA_CONTA", K::Text, 30, "Conta", "", "", true, WIN_TEXT_NN(30)},
    {"CAIXA_DOCUMENTO", K::Text, 25, "Documento", "", "", false, WIN_TEXT(25)},
    {"CAIXA_DATA", K::Date, 0, "Dt. Emissão", "", "", false, "DATE"},
    {"CAIXA_HORA", K::Time, 0, "Hr. Emissão", "", "", false, "TIME"},
    {"CAIXA_VCUSTO", K::Money, 0, "Débito (Custo)", "", "", false, MONEY},
    {"CAIXA_ENTRADA", K::Money, 0, "Crédito (Entrada)", "", "", false, MONEY},
    {"CAIXA_SAIDA", K::Money, 0, "Saída (Neutro)", "", "", false, MONEY},
    {"CAIXA_RJUROS", K::Money, 0, "Juros Rec.", "", "", false, MONEY},
    {"CAIXA_PJUROS", K::Money, 0, "Juros Pag.", "", "", false, MONEY},
    {"CAIXA_VATUAL", K::Money, 0, "Saldo", "", "", false, MONEY},
    {"CAIXA_FPAGAMENTO", K::Text, 30, "Forma de Pagamento", "", "", false, WIN_TEXT(30)},
    {"CAIXA_FUNCIONARIO", K::Integer, 0, "Funcionário", "000", "", false, INT},
    {"CAIXA_VCOMISSAO", K::Money, 0, "Comissão", "", "", false, MONEY},
    {"CAIXA_OBS", K::Memo, 0, "Observações/Descrição/Motivo", "", "", false, MEMO(80)},
    {"CAIXA_VPAGAMENTO", K::Integer, 0, "", "", "", false, INT},
    {"CAIXA_IDCONTROLE", K::Integer, 0, "Caixa Controle", "", "", false, INT},
    {"CAIXA_CLIENTE", K::Integer, 0, "", "", "", false, INT},
    {"CAIXA_FORNECEDOR", K::Integer, 0, "", "", "", false, INT},
};


// Reading one row by the layout above: CAI_SALDOINICIAL is Money, size 0, label "Saldo Inicial",
// no format or mask, required, created as "DECIMAL(15,2) DEFAULT 0 NOT NULL". CAI_OBS writes its
// type out and names no COLLATE, unlike the WIN_TEXT columns.
constexpr ColumnDef caixaControle[] = {
    {"CAI_CODIGO", K::Integer, 0, "Código", "", "", true, INT_NN},
    {"CAI_DATAABERTURA", K::DateTime, 0, "Data e Hora de Abertura", "", "", true, "TIMESTAMP NOT NULL"},
    {"CAI_DATAFECHAMENTO", K::DateTime, 0, "Data e Hora de Fechamento", "", "", false, "TIMESTAMP"},
    {"CAI_SALDOINICIAL", K::Money, 0, "Saldo Inicial", "", "", true, MONEY_NN},
    {"CAI_SALDOFINAL", K::Money, 0, "Saldo Final", "", "", true, MONEY_NN},
    {"CAI_FUNCIONARIOABRIU", K::Integer, 0, "Funcionário Abriu", "", "", true, INT_NN},
    {"CAI_FUNCIONARIOFECHOU", K::Integer, 0, "Funcionário Fechou", "", "", false, INT},
    {"CAI_OBS", K::Text, 255, "Observações", "", "", false, "VARCHAR(255) CHARACTER SET WIN1252"},
    {"CAI_STATUS", K::Integer, 0, "Status", "", "", false, INT},
};

// Order matters beyond display: geradorClientes copies columns one to 34, CLI_CODIGO through
// CLI_FOTO, so a column inserted before CLI_FOTO also enters the generator's copy, while
// CLI_CREDITO and everything after it stays out.
constexpr ColumnDef clientes[] = {
    {"CLI_CODIGO", K::Integer, 0, "Código", "00000", "", true, INT_NN},
    {"CLI_NOME", K::Text, 100, "Nome / Razão Social", "", "", true, WIN_TEXT_NN(100)},
    {"CLI_APELIDO", K::Text, 50, "Apelido / Nome Fantasia", "", "", false, WIN_TEXT(50)},
    {"CLI_SEXO", K::Text, 9, "Sexo", "", "", false, WIN_TEXT(9)},
    {"CLI_CIVIL", K::Text, 25, "Estado Civil", "", "", false, WIN_TEXT(25)},
    {"CLI_DOC_FIN", K::Text, 19, "CPF/CNPJ", "", "", false, WIN_TEXT(19)},
    {"CLI_DOC_ID", K::Text, 25, "ID/IE", "", "", false, WIN_TEXT(25)},
    {"CLI_NASCIMENTO", K::Date, 0, "Dt. Nascimento", "", mDate, false, "DATE"},
    {"CLI_TELEFONE", K::Text, 15, "Telefone", "", mPhone, false, WIN_TEXT(15)},
    {"CLI_FAX", K::Text, 15, "Fax", "", mPhone, false, WIN_TEXT(15)},
    {"CLI_CELULAR", K::Text, 15, "Celular", "", mPhone, false, WIN_TEXT(15)},
    {"CLI_EMAIL", K::Text, 100, "E-mail", "", "", false, WIN_TEXT(100)},
    {"CLI_GRUPO", K::Integer, 0, "Grupo/Categoria", "", "", false, INT},
    {"CLI_CASA", K::Text, 25, "Tipo de Casa", "", "", false, WIN_TEXT(25)},
    {"CLI_PROFISSAO", K::Text, 50, "Profissão", "", "", false, WIN_TEXT(50)},
    {"CLI_EMPRESA", K::Text, 100, "Empresa", "", "", false, WIN_TEXT(100)},
    {"CLI_SALARIO", K::Money, 0, "Salário", "", "", false, MONEY},
    {"CLI_LIMITE", K::Money, 0, "Limite", "", "", false, MONEY},
    {"CLI_CADASTRO", K::Date, 0, "Dt. Cadastro", "", "", false, "DATE"},
    {"CLI_ALTERACAO", K::Date, 0, "Dt. Alteração", "", "", false, "DATE"},
    {"CLI_LOGADOURO", K::Text, 100, "Logradouro", "", "", false, WIN_TEXT(100)},
    {"CLI_NUMERO", K::Text, 15, "Número", "", "", false, WIN_TEXT(15)},
    {"CLI_COMPLEMENTO", K::Text, 25, "Complemento", "", "", false, WIN_TEXT(25)},
    {"CLI_BAIRRO", K::Text, 100, "Bairro", "", "", false, WIN_TEXT(100)},
    {"CLI_CEP", K::Text, 11, "CEP", "", mCep, false, WIN_TEXT(11)},
    {"CLI_CIDADE", K::Text, 100, "Cidade", "", "", false, WIN_TEXT(100)},
    {"CLI_ESTADO", K::Text, 2, "Estado", "", "", false, WIN_TEXT(2)},
    {"CLI_PAIS", K::Text, 50, "País", "", "", false, WIN_TEXT(50)},
    {"CLI_PAI", K::Text, 100, "Nome do pai", "", "", false, WIN_TEXT(100)},
    {"CLI_MAE", K::Text, 100, "Nome da mãe", "", "", false, WIN_TEXT(100)},
    {"CLI_CONJUGUE", K::Text, 100, "Conjugue (Esposa/Esposo)", "", "", false, WIN_TEXT(100)},
    {"CLI_OBS", K::Memo, 0, "Observações", "", "", false, MEMO(80)},
    {"CLI_STATUS", K::Integer, 0, "Status", "", "", false, "INTEGER DEFAULT 1"},
    {"CLI_FOTO", K::Picture, 0, "Foto", "", "", false, PICTURE(80)},
    {"CLI_CREDITO", K::Decimal, 0, "", "", "", false, "DECIMAL(15,2)"},
    {"CLI_NACIONALIDADE", K::Text, 100, "Nacionalidade", "", "", false, "VARCHAR(100)"},
    {"CLI_NATURALIDADE", K::Text, 100, "Naturalidade", "", "", false, "VARCHAR(100)"},
    // Date the client consented to the keeping of their data (privacy law); added by the repair.
    {"CLI_CONSENTIMENTO", K::Date, 0, "Consentimento LGPD", "", mDate, false, "DATE"},
};

// The size value is the text length, 25 here to match VARCHAR(25); it stays 0 for every non-text
// kind in this catalogue.
constexpr ColumnDef clientesGrupo[] = {
    {"CLI_GRUPO_ID", K::Integer, 0, "Código", "000", "", true, INT_NN},
    {"CLI_GRUPO_NOME", K::Text, 25, "Nome do Grupo", "", "", true, WIN_TEXT_NN(25)},
};

// Keyed by the text column CHAVE in mainTables, not by a numbered code.
constexpr ColumnDef configuracoes[] = {
    {"CHAVE", K::Text, 100, "Chave", "", "", true, WIN_TEXT_NN(100)},
    {"VALOR", K::Text, 100, "Valor", "", "", false, WIN_TEXT(100)},
    {"DESCRICAO", K::Text, 255, "Descrição", "", "", false, WIN_TEXT(255)},
};

// geradorEmpresa copies the first 17 columns, through EMP_SLOGAN, so EMP_PIX_CHAVE,
// EMP_PIX_CIDADE, EMP_IMAGEM and any column added after EMP_SLOGAN stay out of the generator's
// copy. EMP_IMAGEM's blob uses segment size 16384 where the other pictures use 80.
constexpr ColumnDef empresa[] = {
    {"EMP_NOME", K::Text, 100, "Razão Social / Nome", "", "", true, WIN_TEXT_NN(100)},
    {"EMP_APELIDO", K::Text, 50, "Nome Fantasia / Apelido", "", "", true, WIN_TEXT_NN(50)},
    {"EMP_DOC_FIN", K::Text, 19, "CNPJ/CPF", "", "", true, WIN_TEXT_NN(19)},
    {"EMP_DOC_ID", K::Text, 25, "IE/ID", "", "", false, WIN_TEXT(25)},
    {"EMP_TELEFONE", K::Text, 15, "Telefone", "", mPhone, true, WIN_TEXT_NN(15)},
    {"EMP_FAX", K::Text, 15, "Fax", "", mPhone, false, WIN_TEXT(15)},
    {"EMP_CELULAR", K::Text, 15, "Celular", "", mPhone, false, WIN_TEXT(15)},
    {"EMP_EMAIL", K::Text, 100, "E-mail", "", "", false, WIN_TEXT(100)},
    {"EMP_LOGADOURO", K::Text, 100, "Logradouro", "", "", true, WIN_TEXT_NN(100)},
    {"EMP_NUMERO", K::Text, 15, "Número", "", "", true, WIN_TEXT_NN(15)},
    {"EMP_COMPLEMENTO", K::Text, 50, "Complemento", "", "", false, WIN_TEXT(50)},
    {"EMP_BAIRRO", K::Text, 100, "Bairro", "", "", true, WIN_TEXT_NN(100)},
    {"EMP_CEP", K::Text, 11, "CEP", "", "", true, WIN_TEXT_NN(11)},
    {"EMP_CIDADE", K::Text, 100, "Cidade", "", "", true, WIN_TEXT_NN(100)},
    {"EMP_ESTADO", K::Text, 2, "Estado", "", "", true, WIN_TEXT_NN(2)},
    {"EMP_PAIS", K::Text, 50, "País", "", "", true, WIN_TEXT_NN(50)},
    {"EMP_SLOGAN", K::Text, 255, "", "", "", false, WIN_TEXT(255)},
    // PIX receiving data for the QR codes of the documents (older databases get them from the upkeep).
    {"EMP_PIX_CHAVE", K::Text, 77, "Chave PIX", "", "", false, WIN_TEXT(77)},
    {"EMP_PIX_CIDADE", K::Text, 15, "Cidade do PIX", "", "", false, WIN_TEXT(15)},
    {"EMP_IMAGEM", K::Picture, 0, "", "", "", false, PICTURE(16384)},
};

// Same shape as the other registries: a required code shown as "00000", a required name, and a
// FOR_STATUS created with DEFAULT 1.
constexpr ColumnDef fornecedores[] = {
    {"FOR_CODIGO", K::Integer, 0, "Código", "00000", "", true, INT_NN},
    {"FOR_NOME", K::Text, 100, "Razão Social / Nome", "", "", true, WIN_TEXT_NN(100)},
    {"FOR_APELIDO", K::Text, 100, "Nome Fantasia / Apelido", "", "", false, WIN_TEXT(100)},
    {"FOR_DOC_FIN", K::Text, 19, "CNPJ/CPF", "", "", false, WIN_TEXT(19)},
    {"FOR_DOC_ID", K::Text, 25, "IE/ID", "", "", false, WIN_TEXT(25)},
    {"FOR_TELEFONE", K::Text, 15, "Telefone", "", mPhone, false, WIN_TEXT(15)},
    {"FOR_FAX", K::Text, 15, "Fax", "", mPhone, false, WIN_TEXT(15)},
    {"FOR_CELULAR", K::Text, 15, "Celular", "", mPhone, false, WIN_TEXT(15)},
    {"FOR_EMAIL", K::Text, 100, "E-mail", "", "", false, WIN_TEXT(100)},
    {"FOR_CADASTRO", K::Date, 0, "Dt. Cadastro", "", "", false, "DATE"},
    {"FOR_ALTERACAO", K::Date, 0, "Dt. Alteração", "", "", false, "DATE"},
    {"FOR_LOGADOURO", K::Text, 100, "Logradouro", "", "", false, WIN_TEXT(100)},
    {"FOR_NUMERO", K::Text, 15, "Número", "", "", false, WIN_TEXT(15)},
    {"FOR_COMPLEMENTO", K::Text, 15, "Complemento", "", "", false, WIN_TEXT(15)},
    {"FOR_BAIRRO", K::Text, 100, "Bairro", "", "", false, WIN_TEXT(100)},
    {"FOR_CEP", K::Text, 11, "CEP", "", mCep, false, WIN_TEXT(11)},
    {"FOR_CIDADE", K::Text, 100, "Cidade", "", "", false, WIN_TEXT(100)},
    {"FOR_ESTADO", K::Text, 2, "Estado", "", "", false, WIN_TEXT(2)},
    {"FOR_PAIS", K::Text, 50, "País", "", "", false, WIN_TEXT(50)},
    {"FOR_OBS", K::Memo, 0, "Observações", "", "", false, MEMO(80)},
    {"FOR_STATUS", K::Integer, 0, "Status", "", "", false, "INTEGER DEFAULT 1"},
};

// The CPF column carries mCpf as its mask and the code is shown with three digits, unlike the
// clients' and suppliers' five.
constexpr ColumnDef funcionarios[] = {
    {"FUN_CODIGO", K::Integer, 0, "Código", "000", "", true, INT_NN},
    {"FUN_NOME", K::Text, 100, "Nome do Funcionário", "", "", true, WIN_TEXT_NN(100)},
    {"FUN_SEXO", K::Text, 9, "Sexo", "", "", false, WIN_TEXT(9)},
    {"FUN_CIVIL", K::Text, 25, "Estado Civil", "", "", false, WIN_TEXT(25)},
    {"FUN_DOC_FIN", K::Text, 19, "CPF", "", mCpf, false, WIN_TEXT(19)},
    {"FUN_DOC_ID", K::Text, 25, "Identidade", "", "", false, WIN_TEXT(25)},
    {"FUN_NASCIMENTO", K::Date, 0, "Dt. Nascimento", "", mDate, false, "DATE"},
    {"FUN_TELEFONE", K::Text, 15, "Telefone", "", mPhone, false, WIN_TEXT(15)},
    {"FUN_FAX", K::Text, 15, "Fax", "", mPhone, false, WIN_TEXT(15)},
    {"FUN_CELULAR", K::Text, 15, "Celular", "", mPhone, false, WIN_TEXT(15)},
    {"FUN_EMAIL", K::Text, 100, "E-mail", "", "", false, WIN_TEXT(100)},
    {"FUN_CADASTRO", K::Date, 0, "Dt. Cadastro", "", "", false, "DATE"},
    {"FUN_ALTERACAO", K::Date, 0, "Dt. Alteração", "", "", false, "DATE"},
    {"FUN_LOGADOURO", K::Text, 100, "Logradouro", "", "", false, WIN_TEXT(100)},
    {"FUN_NUMERO", K::Text, 15, "Número", "", "", false, WIN_TEXT(15)},
    {"FUN_COMPLEMENTO", K::Text, 25, "Complemento", "", "", false, WIN_TEXT(25)},
    {"FUN_BAIRRO", K::Text, 100, "Bairro", "", "", false, WIN_TEXT(100)},
    {"FUN_CEP", K::Text, 11, "CEP", "", mCep, false, WIN_TEXT(11)},
    {"FUN_CIDADE", K::Text, 100, "Cidade", "", "", false, WIN_TEXT(100)},
    {"FUN_ESTADO", K::Text, 50, "Estado", "", "", false, WIN_TEXT(50)},
    {"FUN_PAIS", K::Text, 50, "País", "", "", false, WIN_TEXT(50)},
    {"FUN_FUNCAO", K::Text, 100, "Função (na loja)", "", "", false, WIN_TEXT(100)},
    {"FUN_SALARIO", K::Money, 0, "Salário", "", "", false, MONEY},
    {"FUN_ADMISSAO", K::Date, 0, "Dt. Admissão", "", mDate, false, "DATE"},
    {"FUN_CARTEIRA", K::Text, 20, "Carteira de Trabalho", "", "", false, WIN_TEXT(20)},
    {"FUN_PIS", K::Text, 20, "Número do PIS", "", "", false, WIN_TEXT(20)},
    // Created at 20 as always; the start-up repair widens it so a password hash fits.
    {"FUN_SENHA", K::Text, 200, "Senha de Acesso", "", "", false, WIN_TEXT(20)},
    {"FUN_OBS", K::Memo, 0, "Observações", "", "", false, MEMO(10)},
    {"FUN_STATUS", K::Integer, 0, "", "", "", false, "INTEGER DEFAULT 1"},
};

// Every column but FPAG_OBS is required and created NOT NULL, the money ones with DEFAULT 0.
constexpr ColumnDef funcionariosPagamentos[] = {
    {"FPAG_CODIGO", K::Integer, 0, "Código", "00000", "", true, INT_NN},
    {"FPAG_FUNCIONARIO", K::Integer, 0, "Funcionário", "000", "", true, INT_NN},
    {"FPAG_DATA_PAG", K::Date, 0, "Dt. Pagamento", "", "", true, "DATE NOT NULL"},
    {"FPAG_HORA_PAG", K::Time, 0, "Hr. Pagamento", "", "", true, "TIME NOT NULL"},
    {"FPAG_DT_INICIAL", K::Date, 0, "Dt. Inicial", "", "", true, "DATE NOT NULL"},
    {"FPAG_DT_FINAL", K::Date, 0, "Dt. Final", "", "", true, "DATE NOT NULL"},
    {"FPAG_SALARIO", K::Money, 0, "Salário", "", "", true, MONEY_NN},
    {"FPAG_COMISSAO", K::Money, 0, "Comissão", "", "", true, MONEY_NN},
    {"FPAG_CUSTO", K::Money, 0, "Custos Extras", "", "", true, MONEY_NN},
    {"FPAG_OBS", K::Memo, 0, "Observações", "", "", false, MEMO(80)},
};

// PAG_FUNCIONARIO and PAG_IDCONTROLE have empty labels.
constexpr ColumnDef pagar[] = {
    {"PAG_CODIGO", K::Integer, 0, "Código", "00000", "", true, INT_NN},
    {"PAG_CONTA", K::Text, 30, "Conta", "", "", true, WIN_TEXT_NN(30)},
    {"PAG_PARCELA", K::Text, 5, "Parc.", "", "", false, WIN_TEXT(5)},
    {"PAG_DOCUMENTO", K::Text, 10, "Documento", "", "", false, WIN_TEXT(10)},
    {"PAG_FORNECEDOR", K::Integer, 0, "Fornecedor", "00000", "", false, INT},
    {"PAG_DT_EMISSAO", K::Date, 0, "Dt. Emissão", "", "", true, "DATE NOT NULL"},
    {"PAG_HR_EMISSAO", K::Time, 0, "Hr. Emissão", "", "", true, "TIME NOT NULL"},
    {"PAG_DT_VENCIMENTO", K::Date, 0, "Dt. Vencimento", "", "", false, "DATE"},
    {"PAG_DT_PAGAMENTO", K::Date, 0, "Dt. Pagamento", "", "", false, "DATE"},
    {"PAG_HR_PAGAMENTO", K::Time, 0, "Hr. Pagamento", "", "", false, "TIME"},
    {"PAG_VR_CUSTO", K::Money, 0, "Vr. de Custo", "", "", false, MONEY},
    {"PAG_VR_TOTAL", K::Money, 0, "Vr. Total", "", "", false, MONEY},
    {"PAG_VR_PAGO", K::Money, 0, "Vr. Pago", "", "", false, MONEY},
    {"PAG_OBS", K::Memo, 0, "Observações", "", "", false, MEMO(10)},
    {"PAG_FUNCIONARIO", K::Integer, 0, "", "", "", false, INT},
    {"PAG_IDCONTROLE", K::Integer, 0, "", "", "", false, INT},
};

// Only PER_PERMISSAO may be null; the other three columns are required and created NOT NULL.
constexpr ColumnDef permissoes[] = {
    {"PER_CODIGO", K::Integer, 0, "Código", "", "", true, INT_NN},
    {"PER_FUNCIONARIO", K::Integer, 0, "Funcionário", "", "", true, INT_NN},
    {"PER_ACAO", K::Text, 100, "Ação", "", "", true, WIN_TEXT_NN(100)},
    {"PER_PERMISSAO", K::Text, 100, "Permissão", "", "", false, "VARCHAR(100)CHARACTER SET WIN1252 COLLATE WIN_PTBR"},
};

// geradorReceber copies the first 16 columns, through REC_OBS, so REC_IDCONTROLE stays out of the
// generator's copy.
constexpr ColumnDef receber[] = {
    {"REC_CODIGO", K::Integer, 0, "Código", "00000", "", true, INT_NN},
    {"REC_CONTA", K::Text, 30, "Conta", "", "", true, WIN_TEXT_NN(30), true},
    {"REC_PARCELA", K::Text, 5, "Parc.", "", "", false, WIN_TEXT(5)},
    {"REC_DOCUMENTO", K::Text, 25, "Documento", "", "", false, WIN_TEXT(25)},
    {"REC_CLIENTE", K::Integer, 0, "Cliente", "00000", "", false, INT},
    {"REC_DT_EMISSAO", K::Date, 0, "Dt. Emissão", "", "", true, "DATE NOT NULL"},
    {"REC_HR_EMISSAO", K::Time, 0, "Hr. Emissão", "", "", true, "TIME NOT NULL"},
    {"REC_DT_VENCIMENTO", K::Date, 0, "Dt. Vencimento", "", "", false, "DATE"},
    {"REC_DT_RECEBIMENTO", K::Date, 0, "Dt. Recebimento", "", mDate, false, "DATE"},
    {"REC_HR_RECEBIMENTO", K::Time, 0, "Hr. Recebimento", "", "", false, "TIME"},
    {"REC_VR_CUSTO", K::Money, 0, "Vr. de Custo", "", "", false, MONEY},
    {"REC_VR_TOTAL", K::Money, 0, "Vr. Total", "", "", true, MONEY_NN},
    {"REC_VR_RECEBIDO", K::Money, 0, "Vr. Recebido", "", "", false, MONEY},
    {"REC_FUNCIONARIO", K::Integer, 0, "Funcionário", "000", "", false, INT},
    {"REC_COMISSAO", K::Money, 0, "Comissão", "", "", false, MONEY},
    {"REC_OBS", K::Memo, 0, "Observações", "", "", false, MEMO(10)},
    {"REC_IDCONTROLE", K::Integer, 0, "", "", "", false, INT},
};

// Receipt numbers issued by every workstation: the key refuses a number twice.
constexpr ColumnDef recibosNumeros[] = {
    {"RNUM_NUMERO", K::BigInt, 0, "Número", "", "", true, "BIGINT NOT NULL"},
    {"RNUM_DATA", K::Date, 0, "Data", "", "", false, "DATE"},
    {"RNUM_VALOR", K::Money, 0, "Valor", "", "", false, MONEY},
    {"RNUM_PAGADOR", K::Text, 100, "Pagador", "", "", false, WIN_TEXT(100)},
};

// ---- salon tables (they come with the empty database) ------------------------------------

constexpr ColumnDef atendimentos[] = {
    {"ATE_CODIGO", K::Integer, 0, "Código", "0000", "", true},
    {"ATE_CLIENTE", K::Integer, 0, "Cliente", "0000"},
    {"ATE_NOME", K::Text, 100, "Nome do Cliente"},
    {"ATE_PROFISSIONAL", K::Integer, 0, "Profissional", "0000"},
    {"ATE_SUBTOTAL", K::Money, 0, "Sub-Total"},
    {"ATE_DESCONTO", K::Money, 0, "Desconto"},
    {"ATE_ACRESCIMO", K::Money, 0, "Acréscimo"},
    {"ATE_TOTAL", K::Money, 0, "Total"},
    {"ATE_INICIO", K::DateTime, 0, "Data e Hora de Início"},
    {"ATE_FIM", K::DateTime, 0, "Data e Hora do Fim"},
    {"ATE_STATUS", K::Integer, 0, "Status"},
    {"ATE_OBS", K::Text, 255, "Observações"},
    {"ATE_HORARIO", K::Integer, 0, "Horário Agendado"},
};

// Rows here stop after the label or the required flag; the members not written take their declared
// defaults.
constexpr ColumnDef atendimentosServicos[] = {
    {"ASER_CODIGO", K::Integer, 0, "Código", "", "", true},
    {"ASER_ATENDIMENTO", K::Integer, 0, "Atendimento", "", "", true},
    {"ASER_SERVICO", K::Integer, 0, "Serviço", "", "", true},
    {"ASER_NOME", K::Text, 100, "Nome"},
    {"ASER_QUANTIDADE", K::Decimal, 0, "Quantidade", "", "", true},
    {"ASER_VR_UNITARIO", K::Money, 0, "Vr. Unitário"},
    {"ASER_VR_TOTAL", K::Money, 0, "Vr. Total"},
};

// Same layout as atendimentosServicos, plus APROD_CON_ESTOQUE at the end.
constexpr ColumnDef atendimentosProdutos[] = {
    {"APROD_CODIGO", K::Integer, 0, "Código", "", "", true},
    {"APROD_ATENDIMENTO", K::Integer, 0, "Atendimento", "", "", true},
    {"APROD_PRODUTO", K::Integer, 0, "Produto", "", "", true},
    {"APROD_NOME", K::Text, 100, "Nome"},
    {"APROD_QUANTIDADE", K::Decimal, 0, "Quantidade", "", "", true},
    {"APROD_VR_UNITARIO", K::Money, 0, "Vr. Unitário"},
    {"APROD_VR_TOTAL", K::Money, 0, "Vr. Total"},
    {"APROD_CON_ESTOQUE", K::Integer, 0, "Controlar Estoque"},
};

// APAG_ATENDIMENTO is not marked required, unlike the ATENDIMENTO columns of the services and
// products tables.
constexpr ColumnDef atendimentosPagamentos[] = {
    {"APAG_CODIGO", K::Integer, 0, "Código", "", "", true},
    {"APAG_ATENDIMENTO", K::Integer, 0, "Atendimento"},
    {"APAG_VALOR", K::Money, 0, "Valor"},
    {"APAG_FORMA", K::Text, 30, "Forma de Pagamento"},
    {"APAG_CLIENTE", K::Integer, 0, "Cliente"},
    {"APAG_NOME", K::Text, 100, "Nome do Cliente"},
    {"APAG_DESTINO", K::Integer, 0, "Destino"},
};

constexpr ColumnDef servicos[] = {
    {"SER_CODIGO", K::Integer, 0, "Código", "00000"},
    {"SER_NOME", K::Text, 100, "Nome do Serviço", "", "", true},
    {"SER_GRUPO", K::Integer, 0, "Grupo/Categoria", "000"},
    {"SER_P_CUSTO", K::Money, 0, "Preço de custo"},
    {"SER_PRECO", K::Money, 0, "Preço de Venda"},
    {"SER_I_ISS", K::Decimal, 0, "ISS (%)"},
    {"SER_I_IPI", K::Decimal, 0, "IPI (%)"},
    {"SER_I_OUTROS", K::Decimal, 0, "Outros Impostos (%)"},
    {"SER_COMISSAO", K::Decimal, 0, "Comissão por Vendas (%)"},
    {"SER_CADASTRO", K::Date, 0, "Dt. de Cadastro"},
    {"SER_ALTERACAO", K::Date, 0, "Dt. Alteração"},
    {"SER_STATUS", K::Integer, 0, "Status"},
};

constexpr ColumnDef servicosGrupo[] = {
    {"SER_GRUPO_ID", K::Integer, 0, "Código", "000"},
    {"SER_GRUPO_NOME", K::Text, 25, "Nome do Grupo/Categoria ", "", "", true},
};

// PRO_NOME and PRO_P_VAREJO are its only required columns.
constexpr ColumnDef produtos[] = {
    {"PRO_CODIGO", K::Integer, 0, "Código", "00000"},
    {"PRO_BARRAS", K::Text, 50, "Cod. Barras"},
    {"PRO_NOME", K::Text, 100, "Nome do Produto", "", "", true},
    {"PRO_FORNECEDOR", K::Integer, 0, "Fornecedor", "00000"},
    {"PRO_QTD_ESTOQUE", K::Integer, 0, "Qt. em Estoque", "000"},
    {"PRO_MIN_ESTOQUE", K::Integer, 0, "Qt. Mín. Estoque", "000"},
    {"PRO_CON_ESTOQUE", K::Integer, 0, "Controlar Estoque?"},
    {"PRO_P_COMPRA", K::Money, 0, "Preço de compra"},
    {"PRO_P_VAREJO", K::Money, 0, "Preço de varejo", "", "", true},
    {"PRO_CADASTRO", K::Date, 0, "Dt. de Cadastro"},
    {"PRO_ALTERACAO", K::Date, 0, "Dt. Alteração"},
    {"PRO_GRADE", K::Integer, 0, "Possui Grade?"},
    {"PRO_STATUS", K::Integer, 0, "Status"},
    {"PRO_FOTO", K::Picture, 0, "Foto"},
};

// HAGE_LEMBRETE is the only salon column that carries a SQL type.
constexpr ColumnDef horariosAgendados[] = {
    {"HAGE_CODIGO", K::Integer, 0, "Código", "", "", true},
    {"HAG_PROFISSIONAL", K::Integer, 0, "Profissional"},
    {"HAGE_DATA", K::Date, 0, "Data", "", "", true},
    {"HAGE_INICIO", K::Time, 0, "Início", "", "", true},
    {"HAGE_FIM", K::Time, 0, "Fim", "", "", true},
    {"HAGE_CLIENTE", K::Integer, 0, "Cliente"},
    {"HAGE_DESCRICAO", K::Text, 255, "Descrição", "", "", true},
    {"HAGE_STATUS", K::Integer, 0, "Status"},
    // When the WhatsApp reminder was sent; added to older databases by the upkeep.
    {"HAGE_LEMBRETE", K::DateTime, 0, "Lembrete Enviado", "", "", false, "TIMESTAMP"},
    // The first booking of a repeated series (its own code there); empty for a single booking.
    {"HAGE_SERIE", K::Integer, 0, "Série"},
};

// HOR_HORA's display format "hh:mm" shows the time to the minute.
constexpr ColumnDef horariosConfig[] = {
    {"HOR_CODIGO", K::Integer, 0, "Código", "0000", "", true},
    {"HOR_HORA", K::Time, 0, "Hora", "hh:mm"},
    {"HOR_STATUS", K::Integer, 0, "Status"},
};

// ---- temp.db -----------------------------------------------------------------------------

constexpr ColumnDef receberTemp[] = {
    {"T_REC_CODIGO", K::BigInt},
    {"T_REC_CONTA", K::Text, 30, "Conta", "", "", true},
    {"T_REC_PARCELA", K::Text, 5, "Parc."},
    {"T_REC_DOCUMENTO", K::Text, 25, "Documento"},
    {"T_REC_CLIENTE", K::BigInt},
    {"T_REC_DT_EMISSAO", K::Date, 0, "Dt. Emissão", "", "", true},
    {"T_REC_HR_EMISSAO", K::Time, 0, "Hr. Emissão", "", "", true},
    {"T_REC_DT_VENCIMENTO", K::Date, 0, "Dt. Vencimento"},
    {"T_REC_DT_RECEBIMENTO", K::Date, 0, "Dt. Recebimento"},
    {"T_REC_HR_RECEBIMENTO", K::Time, 0, "Hr. Recebimento"},
    {"T_REC_VR_CUSTO", K::Money, 0, "Vr. de Custo"},
    {"T_REC_VR_TOTAL", K::Money, 0, "Vr. Total", "", "", true},
    {"T_REC_VR_RECEBIDO", K::Money, 0, "Vr. Recebido"},
    {"T_REC_FUNCIONARIO", K::BigInt},
    {"T_REC_COMISSAO", K::Money, 0, "Comissão ($)"},
    {"T_REC_OBS", K::Memo, 0, "Observações/Descrição/Motivo"},
};

// Mirrors pagar's first 14 columns with a T_ prefix, written without SQL types; its code is BigInt
// while T_PAG_FORNECEDOR stays Integer.
constexpr ColumnDef pagarTemp[] = {
    {"T_PAG_CODIGO", K::BigInt},
    {"T_PAG_CONTA", K::Text, 30, "Conta", "", "", true},
    {"T_PAG_PARCELA", K::Text, 5, "Parc."},
    {"T_PAG_DOCUMENTO", K::Text, 25, "Documento"},
    {"T_PAG_FORNECEDOR", K::Integer},
    {"T_PAG_DT_EMISSAO", K::Date, 0, "Dt. Emissão", "", "", true},
    {"T_PAG_HR_EMISSAO", K::Time, 0, "Hr. Emissão", "", "", true},
    {"T_PAG_DT_VENCIMENTO", K::Date, 0, "Dt. Vencimento"},
    {"T_PAG_DT_PAGAMENTO", K::Date, 0, "Dt. Pagamento"},
    {"T_PAG_HR_PAGAMENTO", K::Time, 0, "Hr. Pagamento"},
    {"T_PAG_VR_CUSTO", K::Money, 0, "Vr. de Custo"},
    {"T_PAG_VR_TOTAL", K::Money, 0, "Vr. Total", "", "", true},
    {"T_PAG_VR_PAGO", K::Money, 0, "Vr. Pago"},
    {"T_PAG_OBS", K::Memo, 0, "Observações"},
};

// EST_P_QUANTIDADE is the only Real column in the catalogue.
constexpr ColumnDef estoqueProdutosTemp[] = {
    {"EST_P_CODIGO", K::BigInt, 0, "Código", "0000"},
    {"EST_P_PRODUTO", K::Integer, 0, "Produto"},
    {"EST_P_QUANTIDADE", K::Real, 0, "Qtd."},
    {"EST_P_PRECO", K::Money, 0, "Preço"},
    {"EST_P_TOTAL", K::Money, 0, "Total"},
    {"EST_P_NOME", K::Text, 100, "Nome do Produto"},
};

// ---- gerador_dados.db3: copies of the main columns plus a few of its own -----------------

constexpr bool sameText(const char* a, const char* b)
{
    // Equal only when both strings end together: "CLI_FOTO" against "CLI_FOTOS" stops at the first
    // string's terminator, which differs from 'S', so the result is false. Written by hand because
    // std::strcmp cannot be used in a constant expression.
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

// Number of leading columns of `columns` up to and including `lastName`.
template <std::size_t N>
constexpr std::size_t countThrough(const ColumnDef (&columns)[N], const char* lastName)
{
    // Returns the first match's position plus one: CLI_FOTO is at index 33 of clientes, so the
    // count is 34.
    for (std::size_t i = 0; i < N; ++i) {
        if (sameText(columns[i].name, lastName))
            return i + 1;
    }
    return N + 1;  // name not found: fails the array bound below at compile time
}

// The first `Count` columns of a main table, without their Firebird types and NOT NULL
// rules (the generator's file keeps whatever its windows write), then `extra`.
template <std::size_t Count, std::size_t N, std::size_t Extra = 0>
constexpr auto sqliteCopy(const ColumnDef (&columns)[N], std::array<ColumnDef, Extra> extra = {})
{
    // Count above N comes only from countThrough's not-found value, so a misspelt last name stops
    // the build here rather than copying past the array.
    static_assert(Count <= N, "unknown last column");
    // Brace-initialised so every element has a value during constant evaluation before the loops
    // fill it.
    std::array<ColumnDef, Count + Extra> out{};
    // Each column is copied by value and only the copy is edited, so the main definitions keep
    // their types and flags.
    for (std::size_t i = 0; i < Count; ++i) {
        out[i] = columns[i];
        out[i].sqlType = "";
        out[i].required = false;
    }
    // Extra columns follow the copied run: for clientes, CLI_AV1 and CLI_AV2 land at indices 34
    // and 35.
    for (std::size_t i = 0; i < Extra; ++i)
        out[Count + i] = extra[i];
    return out;
}

// The result is a std::array<ColumnDef, 36>: 34 copied columns plus the two memo columns, which
// give only a name and kind.
constexpr auto geradorClientes = sqliteCopy<countThrough(clientes, "CLI_FOTO")>(
    clientes, std::array<ColumnDef, 2>{{{"CLI_AV1", K::Memo}, {"CLI_AV2", K::Memo}}});
// REC_OBS is the 16th column and no extras are passed, so Extra is 0 and the array holds 16
// entries.
constexpr auto geradorReceber = sqliteCopy<countThrough(receber, "REC_OBS")>(receber);
// EMP_SLOGAN is the 17th column, so the array holds 17 entries.
constexpr auto geradorEmpresa = sqliteCopy<countThrough(empresa, "EMP_SLOGAN")>(empresa);

// Written out directly, with labels but no required flags or SQL types in its rows.
constexpr ColumnDef geradorRecibos[] = {
    {"RECIBO_CODIGO", K::BigInt, 0, "Código"},
    {"RECIBO_NUMERO", K::BigInt, 0, "Número"},
    {"RECIBO_VALOR", K::Money, 0, "Valor"},
    {"RECIBO_CLIENTE", K::BigInt, 0, "Cliente"},
    {"RECIBO_EXTENSO", K::Text, 510, "Vr. Extenso"},
    {"RECIBO_DATA", K::Date, 0, "Data"},
    {"RECIBO_REFERENTE", K::Text, 510, "Referente"},
};

#undef WIN_TEXT
#undef WIN_TEXT_NN
#undef MONEY
#undef MONEY_NN
#undef MEMO
#undef PICTURE
#undef INT
#undef INT_NN

// Framework tables first, in creation order.
constexpr TableDef mainTables[] = {
    {"CAIXA", "CAIXA_CODIGO", caixa, true},
    {"CAIXA_CONTROLE", "CAI_CODIGO", caixaControle, true},
    {"CLIENTES", "CLI_CODIGO", clientes, true},
    {"CLIENTES_GRUPO", "CLI_GRUPO_ID", clientesGrupo, true},
    {"CONFIGURACOES", "CHAVE", configuracoes, true},
    {"EMPRESA", "EMP_NOME", empresa, true},
    {"FORNECEDORES", "FOR_CODIGO", fornecedores, true},
    {"FUNCIONARIOS", "FUN_CODIGO", funcionarios, true},
    {"FUNCIONARIOS_PAGAMENTOS", "FPAG_CODIGO", funcionariosPagamentos, true},
    {"PAGAR", "PAG_CODIGO", pagar, true},
    {"PERMISSOES", "PER_CODIGO", permissoes, true},
    {"RECEBER", "REC_CODIGO", receber, true},
    {"RECIBOS_NUMEROS", "RNUM_NUMERO", recibosNumeros, true},
    {"ATENDIMENTOS", "ATE_CODIGO", atendimentos},
    {"ATENDIMENTOS_SERVICOS", "ASER_CODIGO", atendimentosServicos},
    {"ATENDIMENTOS_PRODUTOS", "APROD_CODIGO", atendimentosProdutos},
    {"ATENDIMENTOS_PAGAMENTOS", "APAG_CODIGO", atendimentosPagamentos},
    {"SERVICOS", "SER_CODIGO", servicos},
    {"SERVICOS_GRUPO", "SER_GRUPO_ID", servicosGrupo},
    {"PRODUTOS", "PRO_CODIGO", produtos},
    {"HORARIOS_AGENDADOS", "HAGE_CODIGO", horariosAgendados},
    {"HORARIOS_CONFIG", "HOR_CODIGO", horariosConfig},
};
// Must equal the number of leading mainTables entries marked true, CAIXA through RECIBOS_NUMEROS,
// and stay within the array's size; frameworkTables() takes exactly this many from the front, so
// every framework table must stay ahead of the salon ones.
constexpr std::size_t frameworkCount = 13;

// The temp.db tables, each keyed by its BigInt code column.
constexpr TableDef tempTables[] = {
    {"RECEBER_TEMP", "T_REC_CODIGO", receberTemp},
    {"PAGAR_TEMP", "T_PAG_CODIGO", pagarTemp},
    {"ESTOQUE_PRODUTOS_TEMP", "EST_P_CODIGO", estoqueProdutosTemp},
};

// Three names repeat the main database's, so lookups must name the database: findTable(Main,
// "CLIENTES") has 38 columns and findTable(Gerador, "CLIENTES") 36. Three of these column lists
// are std::array values rather than plain arrays.
constexpr TableDef geradorTables[] = {
    {"CLIENTES", "CLI_CODIGO", geradorClientes},
    {"RECEBER", "REC_CODIGO", geradorReceber},
    {"RECIBOS", "RECIBO_CODIGO", geradorRecibos},
    {"EMPRESA", "EMP_NOME", geradorEmpresa},
};

// Case-insensitive, so "clientes" finds CLIENTES; b is read as Latin-1, which covers the ASCII
// names stored here.
bool sameName(QStringView a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

}  // namespace

// Linear scan in declaration order; the first column whose name matches wins, and null means the
// table has no such column.
const ColumnDef* TableDef::column(QStringView columnName) const
{
    for (const ColumnDef& c : columns) {
        if (sameName(columnName, c.name))
            return &c;
    }
    return nullptr;
}

namespace SchemaCatalogue {

// Every enumerator returns from the switch; the empty span after it covers a value outside the
// enum, such as one cast from an integer, and gives callers nothing to iterate.
std::span<const TableDef> tables(SchemaDatabase database)
{
    switch (database) {
    case SchemaDatabase::Main: return mainTables;
    case SchemaDatabase::Temp: return tempTables;
    case SchemaDatabase::Gerador: return geradorTables;
    }
    return {};
}

// Null when the database has no such table: "RECIBOS" is found only in Gerador, since the match is
// whole-name and RECIBOS_NUMEROS does not equal it.
const TableDef* findTable(SchemaDatabase database, QStringView tableName)
{
    for (const TableDef& t : tables(database)) {
        if (sameName(tableName, t.name))
            return &t;
    }
    return nullptr;
}

// Walks the tables in array order and returns the first column with the name, without saying which
// table holds it; if two tables shared a column name, the earlier table would win.
const ColumnDef* findColumn(SchemaDatabase database, QStringView columnName)
{
    for (const TableDef& t : tables(database)) {
        if (const ColumnDef* c = t.column(columnName))
            return c;
    }
    return nullptr;
}

// Built once on the first call as a function-local static, whose initialisation the language makes
// thread-safe; the span refers to that static array and so stays valid after return.
std::span<const TableDef* const> frameworkTables()
{
    static const auto list = [] {
        std::array<const TableDef*, frameworkCount> result{};
        // Pointers into mainTables rather than copies, so callers see the same TableDef objects
        // that findTable returns.
        for (std::size_t i = 0; i < frameworkCount; ++i)
            result[i] = &mainTables[i];
        return result;
    }();
    return list;
}

}  // namespace SchemaCatalogue

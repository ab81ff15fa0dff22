#include "SchemaCatalogue.h"

#include <array>

// The catalogue is a plain data table. Each row:
//   { name, kind, size, label, display format, edit mask, required, SQL type }
// SQL types are only filled for the framework tables: they are the exact texts of
// their creation statements (Firebird wants DEFAULT before NOT NULL).

namespace {

using K = FieldKind;

#define WIN_TEXT(n) "VARCHAR(" #n ") CHARACTER SET WIN1252 COLLATE WIN_PTBR"
#define WIN_TEXT_NN(n) "VARCHAR(" #n ") CHARACTER SET WIN1252 NOT NULL COLLATE WIN_PTBR"
#define MONEY "DECIMAL(15,2) DEFAULT 0"
#define MONEY_NN "DECIMAL(15,2) DEFAULT 0 NOT NULL"
#define MEMO(segment) "BLOB SUB_TYPE 1 SEGMENT SIZE " #segment
#define PICTURE(segment) "BLOB SUB_TYPE 0 SEGMENT SIZE " #segment
#define INT "INTEGER"
#define INT_NN "INTEGER NOT NULL"

constexpr const char* mDate = "99/99/9999;1;_";
constexpr const char* mPhone = "(99) 999999999;0;_";
constexpr const char* mCep = "99.999-999;0;_";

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
    {"CAIXA_FUNCIONARIO", K::Integer, 0, "Funcionario", "000", "", false, INT},
    {"CAIXA_VCOMISSAO", K::Money, 0, "Comissão", "", "", false, MONEY},
    {"CAIXA_OBS", K::Memo, 0, "Observações/Descrição/Motivo", "", "", false, MEMO(80)},
    {"CAIXA_VPAGAMENTO", K::Integer, 0, "", "", "", false, INT},
    {"CAIXA_IDCONTROLE", K::Integer, 0, "Caixa Controle", "", "", false, INT},
    {"CAIXA_CLIENTE", K::Integer, 0, "", "", "", false, INT},
    {"CAIXA_FORNECEDOR", K::Integer, 0, "", "", "", false, INT},
};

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
};

constexpr ColumnDef clientesGrupo[] = {
    {"CLI_GRUPO_ID", K::Integer, 0, "Código", "000", "", true, INT_NN},
    {"CLI_GRUPO_NOME", K::Text, 25, "Nome do Grupo", "", "", true, WIN_TEXT_NN(25)},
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
    {"CLIENTES", "CLI_CODIGO", clientes, true},
    {"CLIENTES_GRUPO", "CLI_GRUPO_ID", clientesGrupo, true},
};
constexpr std::size_t frameworkCount = 3;

bool sameName(QStringView a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

}  // namespace

const ColumnDef* TableDef::column(QStringView columnName) const
{
    for (const ColumnDef& c : columns) {
        if (sameName(columnName, c.name))
            return &c;
    }
    return nullptr;
}

namespace SchemaCatalogue {

std::span<const TableDef> tables(SchemaDatabase database)
{
    switch (database) {
    case SchemaDatabase::Main: return mainTables;
    case SchemaDatabase::Temp: return {};
    case SchemaDatabase::Gerador: return {};
    }
    return {};
}

const TableDef* findTable(SchemaDatabase database, QStringView tableName)
{
    for (const TableDef& t : tables(database)) {
        if (sameName(tableName, t.name))
            return &t;
    }
    return nullptr;
}

const ColumnDef* findColumn(SchemaDatabase database, QStringView columnName)
{
    for (const TableDef& t : tables(database)) {
        if (const ColumnDef* c = t.column(columnName))
            return c;
    }
    return nullptr;
}

std::span<const TableDef* const> frameworkTables()
{
    static const auto list = [] {
        std::array<const TableDef*, frameworkCount> result{};
        for (std::size_t i = 0; i < frameworkCount; ++i)
            result[i] = &mainTables[i];
        return result;
    }();
    return list;
}

}  // namespace SchemaCatalogue

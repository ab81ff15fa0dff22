#include "SchemaUpkeep.h"

#include "FrameworkSchema.h"
#include "IndicesListas.h"
#include "QueryFunctions.h"
#include "SchemaCatalogue.h"
#include "SqlRunner.h"

#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <functional>

// Table and field names come from fixed lists, but they still travel as bound
// parameters in the catalogue queries.

namespace {

QSqlDatabase banco() { return QSqlDatabase::database(ConnectionNames::Banco, false); }

// The columns the repair adds to databases of older versions, in the order it adds them.
struct ColunaReparo {
    const char* tabela;
    const char* coluna;
};
constexpr ColunaReparo ColunasReparo[] = {
    {"CAIXA", "CAIXA_IDCONTROLE"},     {"CAIXA", "CAIXA_FUNCIONARIO"},  {"RECEBER", "REC_FUNCIONARIO"},
    {"RECEBER", "REC_IDCONTROLE"},     {"PAGAR", "PAG_FUNCIONARIO"},    {"PAGAR", "PAG_IDCONTROLE"},
    {"CAIXA", "CAIXA_CLIENTE"},        {"CAIXA", "CAIXA_FORNECEDOR"},   {"CLIENTES", "CLI_CREDITO"},
    {"CLIENTES", "CLI_NACIONALIDADE"}, {"CLIENTES", "CLI_NATURALIDADE"}, {"EMPRESA", "EMP_PIX_CHAVE"},
    {"EMPRESA", "EMP_PIX_CIDADE"},     {"HORARIOS_AGENDADOS", "HAGE_LEMBRETE"}, {"CLIENTES", "CLI_CONSENTIMENTO"},
    {"HORARIOS_AGENDADOS", "HAGE_SERIE"},
};

constexpr const char* IndiceCaixaAberto = "UNQ_CAIXA_CONTROLE_ABERTO";
constexpr const char* ChaveHorario = "UNQ_HAGE_HORARIO";
constexpr const char* TabelaHorarios = "HORARIOS_AGENDADOS";

// What the start-up checks look for in the catalogue, read in one statement: the tables, columns,
// indexes and keys among those the checks know (present ones only), and the width of the password
// column. On a database with nothing to repair this one read is all the checks ask.
struct Catalogo {
    bool lido = false;  // false: the read failed, every check behaves as after its own failed read
    QSet<QString> tabelas;
    QSet<QString> colunas;  // "TABLE.FIELD"
    QSet<QString> indices;
    QSet<QString> chaves;
    int larguraSenha = -1;  // -1: FUNCIONARIOS.FUN_SENHA not found

    bool temTabela(const char* nome) const { return tabelas.contains(QLatin1String(nome)); }
    bool temIndice(const char* nome) const { return indices.contains(QLatin1String(nome)); }
};

// ":prefixo0, :prefixo1, ..." for `nomes`, bound into `parametros`.
QString lista(const char* prefixo, const QStringList& nomes, QVariantMap& parametros)
{
    QStringList marcas;
    for (const QString& nome : nomes) {
        const QString marca = QLatin1String(prefixo) + QString::number(marcas.size());
        marcas << QLatin1Char(':') + marca;
        parametros.insert(marca, nome);
    }
    return marcas.join(QStringLiteral(", "));
}

Catalogo lerCatalogo()
{
    QStringList tabelas{QLatin1String(TabelaHorarios)};
    for (const TableDef* table : SchemaCatalogue::frameworkTables())
        tabelas << QLatin1String(table->name);
    QStringList indices{QLatin1String(IndiceCaixaAberto)};
    for (const IndiceLista& index : IndicesListas::todos()) {
        tabelas << QLatin1String(index.tabela);
        indices << QLatin1String(index.nome);
    }
    QStringList tabelasColunas;
    QStringList colunas;
    for (const ColunaReparo& c : ColunasReparo) {
        tabelasColunas << QLatin1String(c.tabela);
        colunas << QLatin1String(c.coluna);
    }
    tabelas.removeDuplicates();
    tabelasColunas.removeDuplicates();

    QVariantMap parametros{{QStringLiteral("chave"), QLatin1String(ChaveHorario).toString()}};
    // Names are ASCII: short rows, so the whole answer comes in one packet.
    const QString sql =
        QStringLiteral("SELECT 'T', CAST(TRIM(RDB$RELATION_NAME) AS VARCHAR(127) CHARACTER SET ASCII) FROM RDB$RELATIONS "
                       "WHERE RDB$RELATION_NAME IN (%1) "
                       "UNION ALL SELECT 'C', CAST(TRIM(RDB$RELATION_NAME) || '.' || TRIM(RDB$FIELD_NAME) AS VARCHAR(127) "
                       "CHARACTER SET ASCII) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME IN (%2) AND RDB$FIELD_NAME IN (%3) "
                       "UNION ALL SELECT 'I', CAST(TRIM(RDB$INDEX_NAME) AS VARCHAR(127) CHARACTER SET ASCII) FROM RDB$INDICES "
                       "WHERE RDB$INDEX_NAME IN (%4) "
                       "UNION ALL SELECT 'K', CAST(TRIM(RDB$CONSTRAINT_NAME) AS VARCHAR(127) CHARACTER SET ASCII) "
                       "FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_NAME = :chave "
                       "UNION ALL SELECT 'S', CAST(COALESCE(F.RDB$CHARACTER_LENGTH, F.RDB$FIELD_LENGTH) AS VARCHAR(127) "
                       "CHARACTER SET ASCII) FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                       "WHERE RF.RDB$RELATION_NAME = 'FUNCIONARIOS' AND RF.RDB$FIELD_NAME = 'FUN_SENHA'")
            .arg(lista("t", tabelas, parametros), lista("r", tabelasColunas, parametros), lista("c", colunas, parametros),
                 lista("i", indices, parametros));
    Catalogo catalogo;
    try {
        QSqlQuery query = SqlRunner::prepare(banco(), sql, parametros);
        SqlRunner::exec(query);
        while (query.next()) {
            const QString tipo = query.value(0).toString();
            const QString nome = query.value(1).toString().trimmed();
            if (tipo == QLatin1String("T"))
                catalogo.tabelas.insert(nome);
            else if (tipo == QLatin1String("C"))
                catalogo.colunas.insert(nome);
            else if (tipo == QLatin1String("I"))
                catalogo.indices.insert(nome);
            else if (tipo == QLatin1String("K"))
                catalogo.chaves.insert(nome);
            else
                catalogo.larguraSenha = nome.toInt();
        }
        catalogo.lido = true;
    } catch (...) {
        return Catalogo{};
    }
    return catalogo;
}

// Creates a missing table step by step; a failed step adds its warning and the next still runs.
void createTable(const TableDef& table, QStringList& warnings)
{
    for (const FrameworkSchema::Step& step : FrameworkSchema::creationSteps(table)) {
        try {
            SqlRunner::execute(banco(), step.sql);
        } catch (...) {
            warnings << step.warning;
        }
    }
}

// The added column takes its type from the catalogue (INTEGER, DECIMAL(15,2), VARCHAR(100)).
void addColumn(const char* table, const char* field)
{
    const TableDef* def = SchemaCatalogue::findTable(SchemaDatabase::Main, QString::fromLatin1(table));
    const ColumnDef* column = def ? def->column(QString::fromLatin1(field)) : nullptr;
    Q_ASSERT(column);
    if (column) {
        funcaoExecutaQuery(QStringLiteral("ALTER TABLE %1 ADD %2 %3")
                               .arg(QLatin1String(table), QLatin1String(field), QLatin1String(column->sqlType)));
    }
}

void addColumnIfMissing(const QSet<QString>& existing, const char* table, const char* field)
{
    if (!existing.contains(QLatin1String(table) + QLatin1Char('.') + QLatin1String(field)))
        addColumn(table, field);
}

void guarded(QStringList& warnings, const QString& message, const std::function<void()>& work)
{
    try {
        work();
    } catch (...) {
        warnings << message;
    }
}

// Creates the framework tables the catalogue lacks; true when it created any.
bool criarTabelasFaltando(const Catalogo& catalogo, QStringList& warnings)
{
    // An error in the catalogue read creates nothing.
    if (!catalogo.lido)
        return false;
    bool criou = false;
    for (const TableDef* table : SchemaCatalogue::frameworkTables())
        if (!catalogo.temTabela(table->name)) {
            createTable(*table, warnings);
            criou = true;
        }
    return criou;
}

bool alargarCampoSenha(const Catalogo& catalogo)
{
    const ColumnDef* senha = SchemaCatalogue::findColumn(SchemaDatabase::Main, u"FUN_SENHA");
    if (catalogo.larguraSenha < 0)
        return false;
    if (catalogo.larguraSenha >= senha->size)
        return true;
    return funcaoExecutaQuery(FrameworkSchema::widenPasswordSql());
}

void indicesListas(const Catalogo& catalogo)
{
    if (!catalogo.lido)
        return;
    for (const IndiceLista& index : IndicesListas::todos()) {
        if (catalogo.temIndice(index.nome) || !catalogo.temTabela(index.tabela))
            continue;
        try {
            SqlRunner::execute(banco(), IndicesListas::sqlCriacao(index));
        } catch (...) {
            // Only speed depends on it.
        }
    }
}

bool unicoCaixaAberto(const QSqlDatabase& db, const Catalogo& catalogo)
{
    if (!catalogo.lido)
        return false;
    if (catalogo.temIndice(IndiceCaixaAberto))
        return true;
    try {
        if (SqlRunner::scalar(db, QStringLiteral("SELECT COUNT(*) FROM CAIXA_CONTROLE WHERE CAI_STATUS = 0")).toInt() > 1)
            return false;
        SqlRunner::execute(db, QStringLiteral("CREATE UNIQUE INDEX UNQ_CAIXA_CONTROLE_ABERTO ON CAIXA_CONTROLE "
                                              "COMPUTED BY (IIF(CAI_STATUS = 0, 0, NULL))"));
        return true;
    } catch (...) {
        // The opening still re-checks in its transaction; only the very first period stays unguarded.
        return false;
    }
}

bool chaveUnicaHorariosAgendados(const Catalogo& catalogo)
{
    if (!catalogo.lido || !catalogo.temTabela(TabelaHorarios))
        return false;
    if (catalogo.chaves.contains(QLatin1String(ChaveHorario)))
        return true;
    try {
        const QSqlDatabase db = banco();
        if (!SqlRunner::scalar(db, QStringLiteral("SELECT FIRST 1 1 FROM HORARIOS_AGENDADOS WHERE HAG_PROFISSIONAL IS NOT NULL "
                                                  "GROUP BY HAG_PROFISSIONAL, HAGE_DATA, HAGE_INICIO HAVING COUNT(*) > 1"))
                 .isNull())
            return false;
        SqlRunner::execute(db, QStringLiteral("ALTER TABLE HORARIOS_AGENDADOS ADD CONSTRAINT UNQ_HAGE_HORARIO "
                                              "UNIQUE (HAG_PROFISSIONAL, HAGE_DATA, HAGE_INICIO)"));
        return true;
    } catch (...) {
        // Another workstation using the table, or the database refusing the change: next start tries again.
        return false;
    }
}

}  // namespace

QStringList criarTabelasFrameworkFaltando()
{
    QStringList warnings;
    criarTabelasFaltando(lerCatalogo(), warnings);
    return warnings;
}

QStringList repararBancoFramework()
{
    QStringList warnings;
    Catalogo catalogo = lerCatalogo();
    // Tables made now come with every column and are read again; an everyday start reads once.
    if (criarTabelasFaltando(catalogo, warnings))
        catalogo = lerCatalogo();
    // A failed read leaves no column known: each is tried (and refused where it is there).
    const QSet<QString>& existing = catalogo.colunas;

    addColumnIfMissing(existing, "CAIXA", "CAIXA_IDCONTROLE");
    addColumnIfMissing(existing, "CAIXA", "CAIXA_FUNCIONARIO");
    guarded(warnings, QStringLiteral("ERRO AO \"ADD REC_IDCONTROLE INTEGER\" CONTAS A PAGAR"), [&existing] {
        addColumnIfMissing(existing, "RECEBER", "REC_FUNCIONARIO");
        addColumnIfMissing(existing, "RECEBER", "REC_IDCONTROLE");
    });
    guarded(warnings, QStringLiteral("ERRO AO \"ADD PAG_IDCONTROLE INTEGER\" CONTAS A PAGAR"), [&existing] {
        addColumnIfMissing(existing, "PAGAR", "PAG_FUNCIONARIO");
        addColumnIfMissing(existing, "PAGAR", "PAG_IDCONTROLE");
    });

    guarded(warnings, QStringLiteral("AVISO: Problema ao criar campo CAIXA_CLIENTE."),
            [&existing] { addColumnIfMissing(existing, "CAIXA", "CAIXA_CLIENTE"); });
    guarded(warnings, QStringLiteral("AVISO: Problema ao criar campo CAIXA_FORNECEDOR."),
            [&existing] { addColumnIfMissing(existing, "CAIXA", "CAIXA_FORNECEDOR"); });
    guarded(warnings, QStringLiteral("Erro ao verificar campos \"Crédito\",\"Naturalidade\" e \"Nacionalidade\" caso tenha "
                           "problemas, entre em contato com o suporte."),
            [&existing] {
                addColumnIfMissing(existing, "CLIENTES", "CLI_CREDITO");
                addColumnIfMissing(existing, "CLIENTES", "CLI_NACIONALIDADE");
                addColumnIfMissing(existing, "CLIENTES", "CLI_NATURALIDADE");
            });
    guarded(warnings, QStringLiteral("AVISO: Problema ao criar os campos do PIX da empresa."), [&existing] {
        addColumnIfMissing(existing, "EMPRESA", "EMP_PIX_CHAVE");
        addColumnIfMissing(existing, "EMPRESA", "EMP_PIX_CIDADE");
    });
    alargarCampoSenha(catalogo);

    // The mark of a booking's WhatsApp reminder; a database without the salon table is left alone.
    guarded(warnings, QStringLiteral("AVISO: Problema ao criar campo HAGE_LEMBRETE."),
            [&existing] { addColumnIfMissing(existing, "HORARIOS_AGENDADOS", "HAGE_LEMBRETE"); });
    // Client card and privacy tools: the consent date.
    guarded(warnings, QStringLiteral("AVISO: Problema ao criar campo CLI_CONSENTIMENTO."),
            [&existing] { addColumnIfMissing(existing, "CLIENTES", "CLI_CONSENTIMENTO"); });
    // Repeated bookings: the series an occurrence belongs to.
    guarded(warnings, QStringLiteral("AVISO: Problema ao criar campo HAGE_SERIE."),
            [&existing] { addColumnIfMissing(existing, "HORARIOS_AGENDADOS", "HAGE_SERIE"); });
    // After the columns: some indexes are on columns added above.
    indicesListas(catalogo);
    unicoCaixaAberto(banco(), catalogo);
    chaveUnicaHorariosAgendados(catalogo);
    return warnings;
}

bool funcaoUnicoCaixaAberto(const QString& connectionName)
{
    const QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    try {
        Catalogo catalogo;
        catalogo.lido = true;
        if (!SqlRunner::scalar(db, QStringLiteral("SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'UNQ_CAIXA_CONTROLE_ABERTO'"))
                 .isNull())
            catalogo.indices.insert(QLatin1String(IndiceCaixaAberto));
        return unicoCaixaAberto(db, catalogo);
    } catch (...) {
        return false;
    }
}

bool funcaoChaveUnicaHorariosAgendados()
{
    return chaveUnicaHorariosAgendados(lerCatalogo());
}

void funcaoIndicesListas()
{
    indicesListas(lerCatalogo());
}

bool funcaoAlargarCampoSenha()
{
    return alargarCampoSenha(lerCatalogo());
}

bool funcaoFirebirdVerificarCamposTabelas(const QString& fieldName, const QString& tableName,
                                         const QString& connectionName)
{
    try {
        QSqlQuery query = SqlRunner::prepare(
            QSqlDatabase::database(connectionName, false),
            QStringLiteral("select rdb$field_name from rdb$relation_fields where rdb$relation_name = :tabela "
                           "AND rdb$field_name = :campo"),
            {{QStringLiteral("tabela"), tableName}, {QStringLiteral("campo"), fieldName}});
        SqlRunner::exec(query);
        return query.next();
    } catch (...) {
        return false;
    }
}

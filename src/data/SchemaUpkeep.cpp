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

// Trimmed first column of every row (catalogue names are blank-padded).
QSet<QString> names(const QString& sql, const QVariantMap& params = {})
{
    QSqlQuery query = SqlRunner::prepare(banco(), sql, params);
    SqlRunner::exec(query);
    QSet<QString> result;
    while (query.next())
        result.insert(query.value(0).toString().trimmed());
    return result;
}

bool tableExists(const char* table)
{
    return !SqlRunner::scalar(banco(),
                              QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :tabela"),
                              {{QStringLiteral("tabela"), QLatin1String(table).toString()}})
                .isNull();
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

// Every "TABLE.FIELD" of the database's own tables: the column checks share this one read.
// An error in it leaves the set empty, and the columns are then tried (and refused if there).
QSet<QString> existingColumns()
{
    try {
        return names(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) || '.' || TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS "
                                    "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
    } catch (...) {
        return {};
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

}  // namespace

QStringList criarTabelasFrameworkFaltando()
{
    // One catalogue read for every table; an error in it creates nothing.
    QSet<QString> existing;
    try {
        existing = names(QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS"));
    } catch (...) {
        return {};
    }
    QStringList warnings;
    for (const TableDef* table : SchemaCatalogue::frameworkTables())
        if (!existing.contains(QLatin1String(table->name)))
            createTable(*table, warnings);
    return warnings;
}

QStringList repararBancoFramework()
{
    QStringList warnings = criarTabelasFrameworkFaltando();
    const QSet<QString> existing = existingColumns();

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
    funcaoAlargarCampoSenha();

    // The mark of a booking's WhatsApp reminder; a database without the salon table is left alone.
    guarded(warnings, QStringLiteral("AVISO: Problema ao criar campo HAGE_LEMBRETE."),
            [&existing] { addColumnIfMissing(existing, "HORARIOS_AGENDADOS", "HAGE_LEMBRETE"); });
    // Client card and privacy tools: the consent date.
    guarded(warnings, QStringLiteral("AVISO: Problema ao criar campo CLI_CONSENTIMENTO."),
            [&existing] { addColumnIfMissing(existing, "CLIENTES", "CLI_CONSENTIMENTO"); });
    // After the columns: some indexes are on columns added above.
    funcaoIndicesListas();
    funcaoUnicoCaixaAberto(ConnectionNames::Banco);
    funcaoChaveUnicaHorariosAgendados();
    return warnings;
}

bool funcaoUnicoCaixaAberto(const QString& connectionName)
{
    const QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    try {
        if (!SqlRunner::scalar(db, QStringLiteral("SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'UNQ_CAIXA_CONTROLE_ABERTO'"))
                 .isNull())
            return true;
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

bool funcaoChaveUnicaHorariosAgendados()
{
    try {
        const QSqlDatabase db = banco();
        const auto existe = [&db](const char* sql) {
            return !SqlRunner::scalar(db, QString::fromLatin1(sql)).isNull();
        };
        if (!tableExists("HORARIOS_AGENDADOS"))
            return false;
        if (existe("SELECT 1 FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_NAME = 'UNQ_HAGE_HORARIO'"))
            return true;
        if (existe("SELECT FIRST 1 1 FROM HORARIOS_AGENDADOS WHERE HAG_PROFISSIONAL IS NOT NULL "
                   "GROUP BY HAG_PROFISSIONAL, HAGE_DATA, HAGE_INICIO HAVING COUNT(*) > 1"))
            return false;
        SqlRunner::execute(db, QStringLiteral("ALTER TABLE HORARIOS_AGENDADOS ADD CONSTRAINT UNQ_HAGE_HORARIO "
                                              "UNIQUE (HAG_PROFISSIONAL, HAGE_DATA, HAGE_INICIO)"));
        return true;
    } catch (...) {
        // Another workstation using the table, or the database refusing the change: next start tries again.
        return false;
    }
}

void funcaoIndicesListas()
{
    // One catalogue read; nothing more when every index is there (the usual start).
    QSet<QString> existing;
    try {
        existing = names(QStringLiteral("SELECT RDB$INDEX_NAME FROM RDB$INDICES"));
    } catch (...) {
        return;
    }
    QHash<QString, bool> tables;
    for (const IndiceLista& index : IndicesListas::todos()) {
        if (existing.contains(QLatin1String(index.nome)))
            continue;
        try {
            const QString table = QLatin1String(index.tabela);
            if (!tables.contains(table))
                tables.insert(table, tableExists(index.tabela));
            if (tables.value(table))
                SqlRunner::execute(banco(), IndicesListas::sqlCriacao(index));
        } catch (...) {
            // Only speed depends on it.
        }
    }
}

bool funcaoAlargarCampoSenha()
{
    const ColumnDef* senha = SchemaCatalogue::findColumn(SchemaDatabase::Main, u"FUN_SENHA");
    const QString largura = funcaoValorQuery(QStringLiteral(
        "SELECT COALESCE(F.RDB$CHARACTER_LENGTH, F.RDB$FIELD_LENGTH) FROM RDB$RELATION_FIELDS RF "
        "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
        "WHERE RF.RDB$RELATION_NAME = 'FUNCIONARIOS' AND RF.RDB$FIELD_NAME = 'FUN_SENHA'"));
    bool ok = false;
    const int atual = largura.toInt(&ok);
    if (!ok)
        return false;
    if (atual >= senha->size)
        return true;
    return funcaoExecutaQuery(FrameworkSchema::widenPasswordSql());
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

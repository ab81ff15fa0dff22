#include "SchemaUpkeep.h"

#include "FrameworkSchema.h"
#include "MessageService.h"
#include "QueryFunctions.h"
#include "SchemaCatalogue.h"
#include "SqlRunner.h"

#include <QSqlDatabase>

#include <functional>

// Table and field names come from fixed lists, but they still travel as bound
// parameters in the catalogue queries.

namespace {

QSqlDatabase banco() { return QSqlDatabase::database(ConnectionNames::Banco, false); }

// Missing table: creates it step by step. An error in the check itself creates nothing.
void verifyTable(const TableDef& table)
{
    try {
        const QVariant found = SqlRunner::scalar(
            banco(), QStringLiteral("SELECT RDB$RELATION_NAME QTDE FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :tabela"),
            {{QStringLiteral("tabela"), QLatin1String(table.name).toString()}});
        if (!found.isNull())
            return;
    } catch (...) {
        return;
    }
    for (const FrameworkSchema::Step& step : FrameworkSchema::creationSteps(table)) {
        try {
            SqlRunner::execute(banco(), step.sql);
        } catch (...) {
            MessageService::showPlain(step.warning);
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

// Older form of the column check: a catalogue row read through funcaoValorQuery.
void addColumnIfNoRow(const char* table, const char* field)
{
    const QString row = funcaoValorQuery(
        QStringLiteral("SELECT * FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_FIELDS.RDB$RELATION_NAME = :tabela "
                       "AND RDB$RELATION_FIELDS.RDB$FIELD_NAME = :campo"),
        {{QStringLiteral("tabela"), QLatin1String(table).toString()},
         {QStringLiteral("campo"), QLatin1String(field).toString()}});
    if (row.isEmpty())
        addColumn(table, field);
}

void addColumnIfMissing(const char* table, const char* field)
{
    if (!funcaoFirebirdVerificarCamposTabelas(QLatin1String(field), QLatin1String(table), ConnectionNames::Banco))
        addColumn(table, field);
}

void guarded(const QString& message, const std::function<void()>& work)
{
    try {
        work();
    } catch (...) {
        MessageService::showPlain(message);
    }
}

}  // namespace

void funcaoVerificarTabelasFrameWork()
{
    for (const TableDef* table : SchemaCatalogue::frameworkTables())
        verifyTable(*table);
}

void funcaoCorrigirBancoFramework()
{
    funcaoVerificarTabelasFrameWork();

    addColumnIfNoRow("CAIXA", "CAIXA_IDCONTROLE");
    addColumnIfNoRow("CAIXA", "CAIXA_FUNCIONARIO");
    guarded(QStringLiteral("ERRO AO \"ADD REC_IDCONTROLE INTEGER\" CONTAS A PAGAR"), [] {
        addColumnIfNoRow("RECEBER", "REC_FUNCIONARIO");
        addColumnIfNoRow("RECEBER", "REC_IDCONTROLE");
    });
    guarded(QStringLiteral("ERRO AO \"ADD PAG_IDCONTROLE INTEGER\" CONTAS A PAGAR"), [] {
        addColumnIfNoRow("PAGAR", "PAG_FUNCIONARIO");
        addColumnIfNoRow("PAGAR", "PAG_IDCONTROLE");
    });

    guarded(QStringLiteral("AVISO: Problema ao criar campo CAIXA_CLIENTE."),
            [] { addColumnIfMissing("CAIXA", "CAIXA_CLIENTE"); });
    guarded(QStringLiteral("AVISO: Problema ao criar campo CAIXA_FORNECEDOR."),
            [] { addColumnIfMissing("CAIXA", "CAIXA_FORNECEDOR"); });
    guarded(QStringLiteral("Erro ao verificar campos \"Crédito\",\"Naturalidade\" e \"Nacionalidade\" caso tenha "
                           "problemas, entre em contato com o suporte."),
            [] {
                addColumnIfMissing("CLIENTES", "CLI_CREDITO");
                addColumnIfMissing("CLIENTES", "CLI_NACIONALIDADE");
                addColumnIfMissing("CLIENTES", "CLI_NATURALIDADE");
            });
    funcaoAlargarCampoSenha();
    funcaoIndicesAtendimentos();
}

void funcaoIndicesAtendimentos()
{
    struct Indice {
        const char* nome;
        const char* criacao;
    };
    static const Indice indices[] = {
        {"IDX_ATE_INICIO", "CREATE INDEX IDX_ATE_INICIO ON ATENDIMENTOS (ATE_INICIO)"},
        {"IDX_ATE_INICIO_DESC", "CREATE DESCENDING INDEX IDX_ATE_INICIO_DESC ON ATENDIMENTOS (ATE_INICIO)"},
        {"IDX_ATE_STATUS", "CREATE INDEX IDX_ATE_STATUS ON ATENDIMENTOS (ATE_STATUS)"},
        {"IDX_ATE_CLIENTE", "CREATE INDEX IDX_ATE_CLIENTE ON ATENDIMENTOS (ATE_CLIENTE)"},
        {"IDX_ATE_PROFISSIONAL", "CREATE INDEX IDX_ATE_PROFISSIONAL ON ATENDIMENTOS (ATE_PROFISSIONAL)"},
    };
    try {
        if (SqlRunner::scalar(banco(), QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'ATENDIMENTOS'"))
                .isNull())
            return;
        for (const Indice& indice : indices) {
            const QVariant existe =
                SqlRunner::scalar(banco(), QStringLiteral("SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = :nome"),
                                  {{QStringLiteral("nome"), QLatin1String(indice.nome).toString()}});
            if (existe.isNull())
                SqlRunner::execute(banco(), QLatin1String(indice.criacao));
        }
    } catch (...) {
        // Only the list's speed depends on them.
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

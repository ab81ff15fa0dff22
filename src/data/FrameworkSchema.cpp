/*
 * Builds the SQL text that creates a framework table from its catalogue definition, as Steps that
 * each pair one statement with the warning shown if it fails. creationSteps puts them in run
 * order: the generator, then the table and its primary key, then the insert trigger and the code
 * procedure, which both refer to the table and the generator. Only tables whose key column is an
 * integer get the generator, trigger and procedure; the others stop after the primary key.
 */
#include "FrameworkSchema.h"

#include <QStringList>

#include <algorithm>

namespace FrameworkSchema {

namespace {

// Longest identifier the server accepts.
constexpr int IdentifierLimit = 31;

// Message naming the step and the table, so a failed statement points to where the creation
// stopped.
QString warning(const char* step, const TableDef& table)
{
    return QStringLiteral("AVISO: Ocorreu um erro ao verificar %1 da tabela %2!")
        .arg(QLatin1String(step), QLatin1String(table.name));
}

QString lower(const char* name) { return QLatin1String(name).toString().toLower(); }

}  // namespace

bool hasCodeGenerator(const TableDef& table)
{
    const ColumnDef* key = table.column(QString::fromLatin1(table.keyColumn));
    return key && key->kind == FieldKind::Integer;
}

QString generatorName(const TableDef& table)
{
    return QStringLiteral("GEN_%1_ID").arg(QLatin1String(table.name));
}

QString procedureName(const TableDef& table)
{
    // Only the procedure name is cut to the limit, not the generator name. A 22-character table
    // name gives 7 + 22 + 3 = 32 characters, so the final "d" is dropped.
    return QStringLiteral("sp_gen_%1_id").arg(lower(table.name)).left(IdentifierLimit);
}

QString createTableSql(const TableDef& table)
{
    // Pads each name to the longest one plus two so the types line up: names "ID" and "NOME" give
    // width 6, producing "    ID    INTEGER".
    qsizetype width = 0;
    for (const ColumnDef& c : table.columns)
        width = std::max(width, qsizetype(qstrlen(c.name)));
    width += 2;

    QStringList lines{QStringLiteral("CREATE TABLE %1 (").arg(QLatin1String(table.name))};
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        const ColumnDef& c = table.columns[i];
        QString line = QStringLiteral("    ") + QLatin1String(c.name).toString().leftJustified(width)
                       + QLatin1String(c.sqlType);
        // Every column line but the last takes a comma, so the closing ");" follows a bare type.
        if (i + 1 < table.columns.size())
            line += QLatin1Char(',');
        lines << line;
    }
    lines << QStringLiteral(");");
    return lines.join(QLatin1Char('\n'));
}

Step generatorStep(const TableDef& table)
{
    return {QStringLiteral("CREATE GENERATOR %1;").arg(generatorName(table)), warning("GENERATOR", table)};
}

Step triggerStep(const TableDef& table)
{
    const QString name = QLatin1String(table.name);
    // Key and generator names are lower-cased inside the trigger body; unquoted Firebird
    // identifiers ignore case, so they still match the upper-case objects.
    const QString code = QString::fromLatin1(table.keyColumn).toLower();
    return {QStringList{
                QStringLiteral("CREATE OR ALTER TRIGGER %1_BI FOR %1").arg(name),
                QStringLiteral("ACTIVE BEFORE INSERT POSITION 0"),
                QStringLiteral("as"),
                QStringLiteral("begin"),
                QStringLiteral("  if (new.%1 is null) then").arg(code),
                QStringLiteral("    new.%1 = gen_id(%2,1);").arg(code, generatorName(table).toLower()),
                QStringLiteral("end"),
            }.join(QLatin1Char('\n')),
            warning("TIGER", table)};
}

QList<Step> creationSteps(const TableDef& table)
{
    const bool coded = hasCodeGenerator(table);
    QList<Step> steps;
    // The generator comes first because the trigger and procedure added after the table call
    // gen_id on it.
    if (coded)
        steps << generatorStep(table);
    steps << Step{createTableSql(table), warning("CREATE", table)};
    steps << Step{QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT PK_%1 PRIMARY KEY (%2);")
                      .arg(QLatin1String(table.name), QLatin1String(table.keyColumn)),
                  warning("PRIMARY", table)};
    if (!coded)
        return steps;

    steps << triggerStep(table);
    steps << Step{QStringList{
                      QStringLiteral("create procedure %1").arg(procedureName(table)),
                      QStringLiteral("returns (id integer)"),
                      QStringLiteral("as"),
                      QStringLiteral("begin"),
                      QStringLiteral("  id = gen_id(%1, 1);").arg(generatorName(table).toLower()),
                      QStringLiteral("  suspend;"),
                      QStringLiteral("end"),
                  }.join(QLatin1Char('\n')),
                  warning("PROCEDURE", table)};
    return steps;
}

QString widenPasswordSql()
{
    // The column's size comes from the catalogue, so the ALTER follows any change made there.
    const ColumnDef* senha = SchemaCatalogue::findColumn(SchemaDatabase::Main, u"FUN_SENHA");
    return QStringLiteral("ALTER TABLE FUNCIONARIOS ALTER FUN_SENHA TYPE VARCHAR(%1) CHARACTER SET WIN1252").arg(senha->size);
}

}  // namespace FrameworkSchema

/*
 * Builds the SQL a dataset actually runs from the text it was given. It finds the table a
 * statement reads from. It narrows "SELECT * FROM table" to the columns read with the rows, using
 * the schema catalogue. It adds a detail's master condition ahead of any trailing ORDER BY.
 * source() picks the explicitly set update table, or else the first FROM table with the
 * catalogue's key column, and selectByKey and the dataset's writes depend on that choice.
 * Parameters are stored without a leading colon. paramsWithMaster adds the master value under
 * MasterParam only for a detail, matching the ":MASTER_LINK_VALUE" placeholder that effectiveSql
 * writes.
 */
#include "ConsultaDataset.h"

#include "ConnectionSettings.h"
#include "SqlRunner.h"

#include <QRegularExpression>
#include <QSqlQuery>

#include <algorithm>

namespace {

// Matches the first name after FROM, quoted or not, ignoring case; capture 1 is the bare name, so
// `select a from "CLIENTES" c` yields CLIENTES. Static, so it is compiled only once.
const QRegularExpression& fromTableRe()
{
    static const QRegularExpression re(QStringLiteral(R"re(\bFROM\s+"?([A-Za-z_][A-Za-z0-9_$]*)"?)re"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression& selectStarRe()
{
    // Matches only a statement that opens with SELECT * FROM name. Group 2 holds an opening quote
    // and \2 demands the same closing one; group 3 is the name. Group 1 starts at FROM, so the
    // star can be replaced while everything from FROM on is kept verbatim.
    static const QRegularExpression re(QStringLiteral(R"re(^\s*SELECT\s+\*\s+(FROM\s+("?)([A-Za-z_][A-Za-z0-9_$]*)\2))re"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

// Adds "AND condition" (or "WHERE condition") to a simple SELECT, before its ORDER BY.
QString withCondition(const QString& sql, const QString& condition)
{
    static const QRegularExpression orderRe(QStringLiteral(R"re(\bORDER\s+BY\b)re"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression whereRe(QStringLiteral(R"re(\bWHERE\b)re"), QRegularExpression::CaseInsensitiveOption);
    // Trailing semicolons are removed so the condition is never appended after the statement's
    // terminator.
    QString body = sql.trimmed();
    while (body.endsWith(QLatin1Char(';')))
        body.chop(1);
    QString tail;
    QRegularExpressionMatch order;
    // The loop keeps the last ORDER BY match, so the condition goes in front of the final ordering
    // and the ordering is re-attached as the tail.
    for (auto it = orderRe.globalMatch(body); it.hasNext();)
        order = it.next();
    if (order.hasMatch()) {
        tail = QLatin1Char(' ') + body.mid(order.capturedStart());
        body = body.left(order.capturedStart()).trimmed();
    }
    // The existing WHERE clause is wrapped in parentheses so an OR inside it cannot escape the
    // added AND. "SELECT * FROM T WHERE A=1 OR B=2 ORDER BY C" with "X = :M" becomes "SELECT *
    // FROM T WHERE (A=1 OR B=2) AND X = :M ORDER BY C".
    const QRegularExpressionMatch where = whereRe.match(body);
    if (where.hasMatch())
        body = body.left(where.capturedStart()) + QStringLiteral("WHERE (") + body.mid(where.capturedEnd()).trimmed()
               + QStringLiteral(") AND ") + condition;
    else
        body += QStringLiteral(" WHERE ") + condition;
    return body + tail;
}

}  // namespace

const QString ConsultaDataset::MasterParam = QStringLiteral("MASTER_LINK_VALUE");

QSqlDatabase ConsultaDataset::database() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

void ConsultaDataset::setDesignSql(const QString& sql)
{
    m_designSql = sql;
    m_sql = sql;
}

void ConsultaDataset::setParam(const QString& name, const QVariant& value)
{
    // One leading colon is stripped, so ":COD" and "COD" set the same entry; setting a name again
    // replaces the earlier value.
    m_params.insert(name.startsWith(QLatin1Char(':')) ? name.mid(1) : name, value);
}

QVariantMap ConsultaDataset::paramsWithMaster(bool detail, const QVariant& masterValue) const
{
    QVariantMap params = m_params;
    if (detail)
        params.insert(MasterParam, masterValue);
    return params;
}

void ConsultaDataset::setUpdateTable(const QString& table, const QString& keyField)
{
    m_updateTable = table;
    m_updateKey = keyField;
}

OrigemDataset ConsultaDataset::source() const
{
    // An explicitly set update table wins, together with its key exactly as given, even if that
    // key is empty.
    if (!m_updateTable.isEmpty())
        return {m_updateTable, m_updateKey};
    // Otherwise the first FROM table is used, uppercased for the catalogue lookup. With no FROM,
    // both the table and the key come back empty.
    const QRegularExpressionMatch m = fromTableRe().match(m_sql);
    if (!m.hasMatch())
        return {};
    OrigemDataset s{m.captured(1).toUpper(), {}};
    // The key is filled only when the catalogue knows the table.
    if (const TableDef* t = SchemaCatalogue::findTable(m_schemaDatabase, s.table))
        s.key = QString::fromLatin1(t->keyColumn);
    return s;
}

QString ConsultaDataset::effectiveSql(bool detail, const QStringList& alsoRead, QStringList* selectedFields) const
{
    QString sql = m_sql;
    selectedFields->clear();
    // Pictures (and, for a list, the columns it does not show) are left out of
    // "SELECT * FROM table" and read when asked; the fields read come first.
    const QRegularExpressionMatch star = selectStarRe().match(sql);
    if (star.hasMatch()) {
        // A table unknown to the catalogue leaves the SQL as SELECT * and selectedFields empty.
        if (const TableDef* table = SchemaCatalogue::findTable(m_schemaDatabase, star.captured(3))) {
            // The key that is always read is the explicit update key if one was set, otherwise the
            // catalogue's key column.
            const QString key = m_updateTable.isEmpty() ? QString::fromLatin1(table->keyColumn) : m_updateKey;
            QStringList all;
            QStringList columns;
            QStringList later;
            for (const ColumnDef& c : table->columns) {
                all << QString::fromLatin1(c.name);
                // Pictures are always deferred. Other columns are deferred only when readWithRows
                // rejects them, which happens only for a list.
                if (c.kind != FieldKind::Picture && readWithRows(c, key, alsoRead))
                    columns << all.last();
                else
                    later << all.last();
            }
            // When nothing is deferred, the SQL stays SELECT * and selectedFields stays empty, so
            // the cursor takes its fields from the result itself.
            if (!later.isEmpty()) {
                *selectedFields = m_listColumns.isEmpty() ? all : columns + later;
                // Replaces the star with the read columns and keeps the original text from FROM
                // onward.
                sql = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QLatin1Char(' ')
                      + sql.mid(star.capturedStart(1));
            }
        }
    }
    // A detail gets "detailField = :MASTER_LINK_VALUE", and paramsWithMaster supplies the value.
    if (detail)
        sql = withCondition(sql, m_detailField + QStringLiteral(" = :") + MasterParam);
    return sql;
}

bool ConsultaDataset::readWithRows(const ColumnDef& column, const QString& key, const QStringList& alsoRead) const
{
    // Without list columns, every non-picture column is read with the rows.
    if (m_listColumns.isEmpty())
        return true;
    const QString name = QString::fromLatin1(column.name);
    const auto same = [&name](const QString& other) { return name.compare(other, Qt::CaseInsensitive) == 0; };
    // The key and the detail field are always read, so rows can be completed by key and matched to
    // their master; names are compared ignoring case.
    if (same(key) || same(m_detailField))
        return true;
    return std::any_of(m_listColumns.cbegin(), m_listColumns.cend(), same)
           || std::any_of(alsoRead.cbegin(), alsoRead.cend(), same);
}

QString ConsultaDataset::selectByKey(const QString& columns) const
{
    const OrigemDataset src = source();
    // The caller binds :k to the row's key value; table and key come from source().
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :k").arg(columns, src.table, src.key);
}

QSqlQuery ConsultaDataset::prepareSelect(const QString& sql, const QVariantMap& params) const
{
    QSqlDatabase db = database();
    QSqlQuery query = SqlRunner::prepare(db, sql, params);
    // Scaled decimals come as exact text (read by convertFetched) instead of rounded doubles.
    if (Connections::isFirebird(db))
        query.setNumericalPrecisionPolicy(QSql::HighPrecision);
    return query;
}

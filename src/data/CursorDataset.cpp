/*
 * Holds a dataset's fetched rows, its position, and the query behind them. open runs the statement
 * prepared by ConsultaDataset, resolves the field list and types into CamposDataset, and reads
 * either every row or a first packet. An unfinished Firebird result is kept in m_pending, and
 * readMore plus append, called by the dataset, pull further packets until readRows reports the end
 * and release finishes the query. Rows read narrow by a list are widened later by completeRow
 * through a select by key. findRow keeps one hash index per field, which open and append both
 * drop.
 */
#include "CursorDataset.h"

#include "CamposDataset.h"
#include "ConnectionSettings.h"
#include "ConsultaDataset.h"
#include "DatabaseError.h"
#include "SqlRunner.h"
#include "TransactionGuard.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

CursorDataset::CursorDataset(const ConsultaDataset& consulta, CamposDataset& campos) : m_consulta(consulta), m_campos(campos) {}

CursorDataset::~CursorDataset() = default;

void CursorDataset::open(const QString& sql, const QVariantMap& params, const QStringList& catalogueFields, const QString& sortField)
{
    // A previous pending result is finished before a new statement runs on the same connection.
    release();
    QSqlDatabase db = m_consulta.database();
    // The connection is opened lazily, only when it is valid and still closed.
    if (db.isValid() && !db.isOpen())
        Connections::open(db);

    QSqlQuery query = m_consulta.prepareSelect(sql, params);
    SqlRunner::exec(query);

    const QSqlRecord record = query.record();
    const bool firebird = Connections::isFirebird(db);
    QStringList names;
    QList<int> types;
    QList<int> scales;
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField column = record.field(i);
        names << record.fieldName(i);
        types << column.metaType().id();
        // Only Firebird double columns pass their field precision to CamposDataset as a scale;
        // every other column passes -1.
        scales << (firebird && column.metaType().id() == QMetaType::Double ? column.precision() : -1);
    }
    const QString table = m_consulta.source().table;
    // With catalogue fields, each named field takes the type and scale of the result column of the
    // same name, compared ignoring case. A field the result lacks, such as a deferred picture or a
    // column a list left out, is typed QByteArray with scale -1.
    if (!catalogueFields.isEmpty()) {
        QList<int> allTypes;
        QList<int> allScales;
        for (const QString& n : catalogueFields) {
            const auto at = std::find_if(names.cbegin(), names.cend(),
                                         [&n](const QString& c) { return c.compare(n, Qt::CaseInsensitive) == 0; });
            const qsizetype i = at == names.cend() ? -1 : at - names.cbegin();
            allTypes << (i >= 0 ? types.value(i) : int(QMetaType::QByteArray));
            allScales << (i >= 0 ? scales.value(i) : -1);
        }
        m_campos.resolve(catalogueFields, allTypes, allScales, table, m_consulta.schemaDatabase());
    } else {
        m_campos.resolve(names, types, scales, table, m_consulta.schemaDatabase());
    }
    // The count of result columns is passed only when a list narrowed the select; otherwise 0 is
    // passed.
    m_campos.setFetched(names, m_consulta.listColumns().isEmpty() || catalogueFields.isEmpty() ? 0 : int(names.size()));

    // Packets only where a cursor may stay open: outside a TransactionGuard a Firebird cursor
    // reads in a read-only transaction of its own, but one opened inside a guard ends with it.
    const bool sorted = !sortField.isEmpty() && m_campos.indexOf(sortField) >= 0;
    const bool packets = m_packetRecords > 0 && !sorted && firebird && !TransactionGuard::isActive(m_consulta.connectionName());
    LinhasDataset rows;
    // Rows are read into a local list, so a throw from readRows leaves m_rows as it was; release
    // above has already dropped any earlier pending result.
    const bool exhausted = readRows(query, packets ? m_packetRecords : 0, rows);
    m_rows = std::move(rows);
    // A result read to its end is finished at once; otherwise the query moves into m_pending for
    // later packets.
    if (exhausted)
        query.finish();
    else
        m_pending = std::make_unique<QSqlQuery>(std::move(query));
    invalidateIndexes();
}

bool CursorDataset::readRows(QSqlQuery& query, int max, LinhasDataset& into) const
{
    // Rows are filled to rowWidth, which may be narrower than the full field count; valueAt and
    // completeRow widen them later.
    const int width = m_campos.rowWidth();
    const QList<int>& fetched = m_campos.fetched();
    const int columns = int(fetched.size());
    int read = 0;
    LinhaValores row;
    while (max <= 0 || read < max) {
        if (!query.next()) {
            // A row that fails to arrive ends next() too: that is an error, not the end of the rows.
            if (query.lastError().isValid())
                throw DatabaseError::fromSql(query.lastError());
            return true;
        }
        row.fill(QVariant(), width);
        for (int c = 0; c < columns; ++c) {
            // fetched[c] maps result column c to its field index, so fields outside the result
            // stay null.
            const int f = fetched[c];
            row[f] = m_campos.convertFetched(f, query.value(c));
        }
        into.append(row);
        ++read;
    }
    // The packet was filled. Even if exactly max rows remained, the next call returns an empty
    // list and true, and readMore then releases the query.
    return false;
}

void CursorDataset::release() const
{
    if (m_pending) {
        m_pending->finish();
        m_pending.reset();
    }
}

LinhasDataset CursorDataset::readMore(int rows)
{
    LinhasDataset more;
    // With nothing pending, an empty list is returned and no query runs.
    if (!m_pending)
        return more;
    bool exhausted = true;
    try {
        exhausted = readRows(*m_pending, rows, more);
    } catch (...) {
        // A failed read ends the pending result, so later calls return empty instead of retrying a
        // broken query; the error is then rethrown.
        release();
        throw;
    }
    if (exhausted)
        release();
    return more;
}

void CursorDataset::append(LinhasDataset&& more)
{
    m_rows.append(std::move(more));
    invalidateIndexes();
}

void CursorDataset::completeRow(int row) const
{
    // Out-of-range rows and rows already at full width are left alone, so each row is completed
    // only once.
    if (row < 0 || row >= m_rows.size() || m_rows.width(row) >= m_campos.count())
        return;
    LinhaValores values = m_rows.row(row);
    const int stored = int(values.size());
    // The missing fields start as null.
    values.resize(m_campos.count());
    const OrigemDataset src = m_consulta.source();
    const int k = m_campos.indexOf(src.key);
    QStringList columns;
    // A select is possible only when the key lies in the read part and is not null. Lookups are
    // computed and pictures are read singly by Dataset::picture, so both are skipped.
    if (k >= 0 && k < stored && !values[k].isNull())
        for (int f = stored; f < m_campos.count(); ++f) {
            const FieldInfo& field = m_campos.at(f);
            if (field.inTable && !field.lookup && field.kind != FieldKind::Picture)
                columns << field.name;
        }
    // With no column to read, the row is still stored at full width, so it is not tried again.
    if (!columns.isEmpty()) {
        QSqlQuery query = m_consulta.prepareSelect(m_consulta.selectByKey(columns.join(QStringLiteral(", "))),
                                                   {{QStringLiteral("k"), values[k]}});
        SqlRunner::exec(query);
        // If the key no longer finds a row, the added fields stay null.
        if (query.next())
            for (int c = 0; c < columns.size(); ++c) {
                const int f = m_campos.indexOf(columns[c]);
                values[f] = m_campos.convertFetched(f, query.value(c));
            }
        query.finish();
    }
    m_rows.setRow(row, values);
}

int CursorDataset::findRow(int field, const QVariant& wanted, const std::function<QVariant(int)>& valueOf) const
{
    auto it = m_indexes.find(field);
    if (it == m_indexes.end()) {
        QHash<QString, int> index;
        index.reserve(m_rows.size());
        // Rows are walked from last to first, so for a repeated value the first row wins. Values
        // 5, 7, 5 in rows 0 to 2 index "5" to row 0. Null values are not indexed.
        for (int row = m_rows.size() - 1; row >= 0; --row) {
            const QVariant v = valueOf(row);
            if (!v.isNull())
                index.insert(textoChave(v), row);
        }
        it = m_indexes.insert(field, index);
    }
    // The index is built from valueOf the first time a field is searched and reused until
    // invalidateIndexes; a value not found gives -1.
    return it->value(textoChave(wanted), -1);
}

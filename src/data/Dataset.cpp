#include "Dataset.h"

#include "ConnectionSettings.h"
#include "DatabaseError.h"
#include "SqlRunner.h"
#include "TransactionGuard.h"
#include "Win1252.h"

#include <QCollator>
#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTime>

#include <algorithm>
#include <numeric>

namespace {

const QString MasterParam = QStringLiteral("MASTER_LINK_VALUE");

QString upper(const QString& name) { return name.toUpper(); }

QString keyText(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(value.toLongLong());
    case QMetaType::Double: {
        const double d = value.toDouble();
        if (d == double(qlonglong(d)))
            return QString::number(qlonglong(d));
        return QString::number(d, 'g', 17);
    }
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate);
    default:
        return value.toString();
    }
}

const QRegularExpression& fromTableRe()
{
    static const QRegularExpression re(QStringLiteral(R"re(\bFROM\s+"?([A-Za-z_][A-Za-z0-9_$]*)"?)re"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression& selectStarRe()
{
    static const QRegularExpression re(QStringLiteral(R"re(^\s*SELECT\s+\*\s+(FROM\s+("?)([A-Za-z_][A-Za-z0-9_$]*)\2))re"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

// Adds "AND condition" (or "WHERE condition") to a simple SELECT, before its ORDER BY.
QString withCondition(const QString& sql, const QString& condition)
{
    static const QRegularExpression orderRe(QStringLiteral(R"re(\bORDER\s+BY\b)re"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression whereRe(QStringLiteral(R"re(\bWHERE\b)re"), QRegularExpression::CaseInsensitiveOption);
    QString body = sql.trimmed();
    while (body.endsWith(QLatin1Char(';')))
        body.chop(1);
    QString tail;
    QRegularExpressionMatch order;
    for (auto it = orderRe.globalMatch(body); it.hasNext();)
        order = it.next();
    if (order.hasMatch()) {
        tail = QLatin1Char(' ') + body.mid(order.capturedStart());
        body = body.left(order.capturedStart()).trimmed();
    }
    const QRegularExpressionMatch where = whereRe.match(body);
    if (where.hasMatch())
        body = body.left(where.capturedStart()) + QStringLiteral("WHERE (") + body.mid(where.capturedEnd()).trimmed()
               + QStringLiteral(") AND ") + condition;
    else
        body += QStringLiteral(" WHERE ") + condition;
    return body + tail;
}

FieldKind inferKind(int metaType)
{
    switch (metaType) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UInt:
        return FieldKind::Integer;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return FieldKind::BigInt;
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldKind::Decimal;
    case QMetaType::QDate:
        return FieldKind::Date;
    case QMetaType::QTime:
        return FieldKind::Time;
    case QMetaType::QDateTime:
        return FieldKind::DateTime;
    case QMetaType::QByteArray:
        return FieldKind::Picture;
    default:
        return FieldKind::Text;
    }
}

// Scaled decimals come as exact text (read by convertFetched) instead of rounded doubles.
void exactDecimals(QSqlQuery& query, const QSqlDatabase& db)
{
    if (Connections::isFirebird(db))
        query.setNumericalPrecisionPolicy(QSql::HighPrecision);
}

const QString ChangedElsewhere = QStringLiteral(
    "Este registro foi alterado em outra estação. Os dados foram recarregados; confira e salve novamente.");

bool sameValue(const QVariant& a, const QVariant& b)
{
    const bool an = a.isNull() || !a.isValid();
    const bool bn = b.isNull() || !b.isValid();
    if (an || bn)
        return an == bn;
    return keyText(a) == keyText(b) && (a.typeId() == b.typeId() || a.canConvert(b.metaType()));
}

}  // namespace

Dataset::Dataset(const QString& name, QObject* parent) : QObject(parent)
{
    setObjectName(name);
    connect(this, &Dataset::rowsReset, this, [this] { invalidateIndexes(); });
    connect(this, &Dataset::rowChanged, this, [this] { invalidateIndexes(); });
    connect(this, &Dataset::rowInserted, this, [this] { invalidateIndexes(); });
    connect(this, &Dataset::rowRemoved, this, [this] { invalidateIndexes(); });
}

Dataset::~Dataset() = default;

void Dataset::setConnectionName(const QString& connectionName)
{
    m_connectionName = connectionName;
}

void Dataset::setSql(const QString& sql)
{
    m_sql = sql;
}

void Dataset::setDesignSql(const QString& sql)
{
    m_designSql = sql;
    m_sql = sql;
}

void Dataset::setTableName(const QString& table)
{
    setDesignSql(QStringLiteral("SELECT * FROM ") + table);
}

void Dataset::setParam(const QString& name, const QVariant& value)
{
    m_params.insert(name.startsWith(QLatin1Char(':')) ? name.mid(1) : name, value);
}

void Dataset::setUpdateTable(const QString& table, const QString& keyField)
{
    m_updateTable = table;
    m_updateKey = keyField;
}

Dataset::Source Dataset::source() const
{
    if (!m_updateTable.isEmpty())
        return {m_updateTable, m_updateKey};
    const QRegularExpressionMatch m = fromTableRe().match(m_sql);
    if (!m.hasMatch())
        return {};
    Source s{m.captured(1).toUpper(), {}};
    if (const TableDef* t = SchemaCatalogue::findTable(m_schemaDatabase, s.table))
        s.key = QString::fromLatin1(t->keyColumn);
    return s;
}

QString Dataset::updateTable() const { return source().table; }
QString Dataset::keyField() const { return source().key; }

void Dataset::setFieldInfo(const FieldInfo& field)
{
    m_declared.insert(upper(field.name), field);
}

void Dataset::addLookupField(const LookupField& lookup)
{
    m_lookups << lookup;
    if (lookup.lookupDataset) {
        // A lookup column changes when its source does.
        const auto changed = [this] {
            if (isActive() && !m_rows.empty())
                emit rowsReset();
        };
        connect(lookup.lookupDataset, &Dataset::rowsReset, this, changed);
        connect(lookup.lookupDataset, &Dataset::rowChanged, this, changed);
        connect(lookup.lookupDataset, &Dataset::rowRemoved, this, changed);
    }
}

void Dataset::setMasterSource(Dataset* master, const QString& masterField, const QString& detailField)
{
    if (m_master)
        disconnect(m_master, nullptr, this, nullptr);
    m_master = master;
    m_masterField = masterField;
    m_detailField = detailField;
    if (!master)
        return;
    connect(master, &Dataset::currentRowChanged, this, &Dataset::masterMoved);
    connect(master, &Dataset::rowsReset, this, &Dataset::masterMoved);
    connect(master, &Dataset::rowChanged, this, [this](int row) {
        if (m_master && row == m_master->recNo() && m_master->state() == State::Browse)
            masterMoved();
    });
}

QVariant Dataset::masterValue() const
{
    if (!m_master || !m_master->isActive() || m_master->isEmpty())
        return {};
    return m_master->value(m_masterField);
}

void Dataset::masterMoved()
{
    if (!isActive() || m_state != State::Browse)
        return;
    // Windows stay usable even when the re-read fails; the next move tries again.
    try {
        fetch();
        setCurrent(m_rows.empty() ? -1 : 0, true);
        m_bof = true;
        m_eof = m_rows.empty();
        emit rowsReset();
        emit currentRowChanged(m_current);
    } catch (const DatabaseError&) {
        m_rows.clear();
        m_current = -1;
        emit rowsReset();
    }
}

// ---------------------------------------------------------------------------------------
// Reading

QString Dataset::effectiveSql(QStringList* selectedFields) const
{
    QString sql = m_sql;
    selectedFields->clear();
    // Pictures (and, for a list, the columns it does not show) are left out of
    // "SELECT * FROM table" and read when asked; the fields read come first.
    const QRegularExpressionMatch star = selectStarRe().match(sql);
    if (star.hasMatch()) {
        if (const TableDef* table = SchemaCatalogue::findTable(m_schemaDatabase, star.captured(3))) {
            const QString key = m_updateTable.isEmpty() ? QString::fromLatin1(table->keyColumn) : m_updateKey;
            QStringList all;
            QStringList columns;
            QStringList later;
            for (const ColumnDef& c : table->columns) {
                all << QString::fromLatin1(c.name);
                if (c.kind != FieldKind::Picture && readWithRows(c, key))
                    columns << all.last();
                else
                    later << all.last();
            }
            if (!later.isEmpty()) {
                *selectedFields = m_listColumns.isEmpty() ? all : columns + later;
                sql = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QLatin1Char(' ')
                      + sql.mid(star.capturedStart(1));
            }
        }
    }
    if (m_master)
        sql = withCondition(sql, m_detailField + QStringLiteral(" = :") + MasterParam);
    return sql;
}

bool Dataset::readWithRows(const ColumnDef& column, const QString& key) const
{
    if (m_listColumns.isEmpty())
        return true;
    const QString name = QString::fromLatin1(column.name);
    const auto same = [&name](const QString& other) { return name.compare(other, Qt::CaseInsensitive) == 0; };
    if (same(key) || same(m_detailField) || same(m_sortField))
        return true;
    if (std::any_of(m_listColumns.cbegin(), m_listColumns.cend(), same))
        return true;
    return std::any_of(m_lookups.cbegin(), m_lookups.cend(), [&same](const LookupField& l) { return same(l.keyField); });
}

void Dataset::completeRow(int row) const
{
    if (row < 0 || row >= int(m_rows.size()) || int(m_rows[row].size()) >= int(m_fields.size()))
        return;
    Row& values = m_rows[row];
    const int stored = int(values.size());
    values.resize(m_fields.size());
    const Source src = source();
    const int k = fieldIndex(src.key);
    if (k < 0 || k >= stored || values[k].isNull())
        return;
    QStringList columns;
    for (int f = stored; f < int(m_fields.size()); ++f)
        if (m_fields[f].inTable && !m_fields[f].lookup && m_fields[f].kind != FieldKind::Picture)
            columns << m_fields[f].name;
    if (columns.isEmpty())
        return;
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    QSqlQuery query = SqlRunner::prepare(
        db, QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :k").arg(columns.join(QStringLiteral(", ")), src.table, src.key),
        {{QStringLiteral("k"), values[k]}});
    exactDecimals(query, db);
    SqlRunner::exec(query);
    if (query.next())
        for (int c = 0; c < columns.size(); ++c) {
            const int f = fieldIndex(columns[c]);
            values[f] = convertFetched(m_fields[f], query.value(c));
        }
    query.finish();
}

FieldInfo Dataset::describe(const QString& column, int metaType) const
{
    const QString key = upper(column);
    if (m_declared.contains(key)) {
        FieldInfo f = m_declared.value(key);
        f.name = column;
        return f;
    }
    const Source src = source();
    const TableDef* table = src.table.isEmpty() ? nullptr : SchemaCatalogue::findTable(m_schemaDatabase, src.table);
    if (table) {
        if (const ColumnDef* c = table->column(column)) {
            FieldInfo f = FieldInfo::fromColumn(*c);
            f.inTable = true;
            return f;
        }
    }
    if (const ColumnDef* c = SchemaCatalogue::findColumn(m_schemaDatabase, column)) {
        FieldInfo f = FieldInfo::fromColumn(*c);
        f.inTable = false;
        return f;
    }
    FieldInfo f;
    f.name = column;
    f.kind = inferKind(metaType);
    f.inTable = !table && !src.table.isEmpty();
    return f;
}

void Dataset::resolveFields(const QStringList& columnNames, const QList<int>& columnTypes, const QList<int>& columnScales)
{
    m_fields.clear();
    m_fieldIndex.clear();
    for (int i = 0; i < columnNames.size(); ++i) {
        FieldInfo f = describe(columnNames[i], columnTypes.value(i, QMetaType::QString));
        // A decimal the catalogue gives no type text for takes its scale from the driver.
        if (f.kind == FieldKind::Decimal && f.scale < 0 && columnScales.value(i, -1) >= 0)
            f.scale = columnScales.value(i);
        const QString key = upper(f.name);
        if (m_fieldIndex.contains(key))
            continue;
        if (m_declared.contains(key) && !source().table.isEmpty()) {
            const TableDef* t = SchemaCatalogue::findTable(m_schemaDatabase, source().table);
            f.inTable = !t || t->column(f.name);
        }
        m_fieldIndex.insert(key, int(m_fields.size()));
        m_fields << f;
    }
    for (const LookupField& l : m_lookups) {
        FieldInfo f;
        f.name = l.name;
        f.label = l.label;
        f.size = l.size;
        f.kind = l.kind;
        f.displayFormat = l.displayFormat;
        f.editMask = l.editMask;
        f.lookup = true;
        f.readOnly = true;
        m_fieldIndex.insert(upper(f.name), int(m_fields.size()));
        m_fields << f;
    }
}

QVariant Dataset::convertFetched(const FieldInfo& field, const QVariant& raw) const
{
    if (raw.isNull())
        return {};
    switch (field.kind) {
    case FieldKind::Memo:
    case FieldKind::Text:
        if (raw.typeId() == QMetaType::QByteArray)
            return QString::fromUtf8(raw.toByteArray());
        return raw;
    case FieldKind::Date:
        if (raw.typeId() == QMetaType::QString)
            return QDate::fromString(raw.toString().left(10), Qt::ISODate);
        if (raw.typeId() == QMetaType::QDateTime)
            return raw.toDateTime().date();
        return raw;
    case FieldKind::Time:
        if (raw.typeId() == QMetaType::QString)
            return QTime::fromString(raw.toString(), Qt::ISODate);
        return raw;
    case FieldKind::DateTime:
        if (raw.typeId() == QMetaType::QString)
            return QDateTime::fromString(raw.toString(), Qt::ISODate);
        return raw;
    case FieldKind::Integer:
        return raw.typeId() == QMetaType::Int ? raw : QVariant(raw.toInt());
    case FieldKind::Money:
        // Exact decimal text from the driver; held as the double nearest its cents, which
        // Dinheiro::deDouble gives back exactly.
        if (raw.typeId() == QMetaType::QString)
            if (const std::optional<Dinheiro> cents = Dinheiro::deTextoDecimal(raw.toString()))
                return cents->toDouble();
        return raw.typeId() == QMetaType::Double ? raw : QVariant(raw.toDouble());
    case FieldKind::Decimal:
    case FieldKind::Real:
        return raw.typeId() == QMetaType::Double ? raw : QVariant(raw.toDouble());
    default:
        return raw;
    }
}

void Dataset::fetch()
{
    releasePending();
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (db.isValid() && !db.isOpen())
        Connections::open(db);

    QStringList catalogueFields;
    const QString sql = effectiveSql(&catalogueFields);
    QVariantMap params = m_params;
    if (m_master)
        params.insert(MasterParam, masterValue());

    QSqlQuery query = SqlRunner::prepare(db, sql, params);
    exactDecimals(query, db);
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
        scales << (firebird && column.metaType().id() == QMetaType::Double ? column.precision() : -1);
    }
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
        resolveFields(catalogueFields, allTypes, allScales);
    } else {
        resolveFields(names, types, scales);
    }
    m_fetchedColumns.clear();
    for (const QString& n : names)
        m_fetchedColumns << fieldIndex(n);
    m_shortWidth = m_listColumns.isEmpty() || catalogueFields.isEmpty() ? 0 : int(names.size());

    // Packets only where a cursor may stay open: outside a TransactionGuard a Firebird cursor
    // reads in a read-only transaction of its own, but one opened inside a guard ends with it.
    const bool sorted = !m_sortField.isEmpty() && hasField(m_sortField);
    const bool packets = m_packetRecords > 0 && !sorted && Connections::isFirebird(db)
                         && !TransactionGuard::isActive(m_connectionName);
    std::vector<Row> rows;
    const bool exhausted = readRows(query, packets ? m_packetRecords : 0, rows);
    m_rows = std::move(rows);
    if (exhausted)
        query.finish();
    else
        m_pending = std::make_unique<QSqlQuery>(std::move(query));
    invalidateIndexes();
    // A chosen order survives re-reading.
    if (sorted)
        sortRows(fieldIndex(m_sortField), m_sortOrder);
}

bool Dataset::readRows(QSqlQuery& query, int max, std::vector<Row>& into) const
{
    const int width = m_shortWidth > 0 ? m_shortWidth : int(m_fields.size());
    const int columns = int(m_fetchedColumns.size());
    int read = 0;
    while (max <= 0 || read < max) {
        if (!query.next()) {
            // A row that fails to arrive ends next() too: that is an error, not the end of the rows.
            if (query.lastError().isValid())
                throw DatabaseError::fromSql(query.lastError());
            return true;
        }
        Row row(width);
        for (int c = 0; c < columns; ++c) {
            const int f = m_fetchedColumns[c];
            row[f] = convertFetched(m_fields[f], query.value(c));
        }
        into.push_back(std::move(row));
        ++read;
    }
    return false;
}

void Dataset::releasePending() const
{
    if (m_pending) {
        m_pending->finish();
        m_pending.reset();
    }
}

void Dataset::fetchMore(int rows)
{
    readPacket(rows, true);
}

void Dataset::readPacket(int rows, bool notify)
{
    if (!m_pending)
        return;
    std::vector<Row> more;
    bool exhausted = true;
    try {
        exhausted = readRows(*m_pending, rows, more);
    } catch (...) {
        releasePending();
        throw;
    }
    if (exhausted)
        releasePending();
    if (more.empty())
        return;
    const int first = int(m_rows.size());
    if (notify)
        emit rowsAboutToBeAppended(first, first + int(more.size()) - 1);
    m_rows.reserve(m_rows.size() + more.size());
    for (Row& row : more)
        m_rows.push_back(std::move(row));
    invalidateIndexes();
    if (notify)
        emit rowsAppended();
}

void Dataset::fetchAll() const
{
    // Reading the rest changes no row already read: a logically const operation.
    if (m_pending)
        const_cast<Dataset*>(this)->fetchMore(0);
}

int Dataset::recordCount() const
{
    fetchAll();
    return int(m_rows.size());
}

void Dataset::open()
{
    if (isActive())
        return;
    fetch();
    m_state = State::Browse;
    m_current = m_rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.empty();
    emit rowsReset();
    emit stateChanged();
    emit currentRowChanged(m_current);
}

void Dataset::close()
{
    if (!isActive())
        return;
    releasePending();
    m_buffer.clear();
    m_modified.clear();
    m_inputErrors.clear();
    m_editRow = -1;
    m_rows.clear();
    m_fields.clear();
    m_fieldIndex.clear();
    m_current = -1;
    m_bof = m_eof = true;
    m_state = State::Inactive;
    emit rowsReset();
    emit stateChanged();
    emit currentRowChanged(-1);
}

void Dataset::refresh()
{
    ensureActive("atualizar");
    checkBrowse();
    const QString key = keyField();
    const QVariant keyValue = (!key.isEmpty() && hasField(key) && m_current >= 0) ? value(key) : QVariant();
    const int oldRow = m_current;
    fetch();
    // Read on only as far as the old row: refreshing a large result stays cheap.
    int row = -1;
    if (!keyValue.isNull()) {
        const int k = fieldIndex(key);
        const QString wanted = keyText(keyValue);
        for (int r = 0; row < 0; ++r) {
            if (r >= int(m_rows.size())) {
                if (!m_pending)
                    break;
                // Views hear of these rows with the reset below.
                readPacket(std::max(m_packetRecords, oldRow + 1 - int(m_rows.size())), false);
                continue;
            }
            if (keyText(m_rows[r][k]) == wanted)
                row = r;
        }
    }
    if (row < 0)
        row = m_rows.empty() ? -1 : std::clamp(oldRow, 0, int(m_rows.size()) - 1);
    m_current = row;
    m_bof = m_current <= 0;
    m_eof = m_rows.empty();
    emit rowsReset();
    emit currentRowChanged(m_current);
}

void Dataset::execSql()
{
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (db.isValid() && !db.isOpen())
        Connections::open(db);
    SqlRunner::execute(db, m_sql, m_params);
}

// ---------------------------------------------------------------------------------------
// Navigation

void Dataset::ensureActive(const char* action) const
{
    if (!isActive())
        throw DatabaseError(QStringLiteral("Não é possível %1: o conjunto de dados %2 está fechado.")
                                .arg(QString::fromUtf8(action), objectName()));
}

void Dataset::checkBrowse()
{
    if (m_state == State::Edit || m_state == State::Insert)
        post();
}

void Dataset::setCurrent(int row, bool force)
{
    if (row == m_current && !force)
        return;
    m_current = row;
    emit currentRowChanged(row);
}

void Dataset::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged();
}

void Dataset::first()
{
    ensureActive("navegar");
    checkBrowse();
    m_bof = true;
    m_eof = m_rows.empty();
    setCurrent(m_rows.empty() ? -1 : 0);
}

void Dataset::last()
{
    ensureActive("navegar");
    checkBrowse();
    fetchAll();
    m_eof = true;
    m_bof = m_rows.empty();
    setCurrent(int(m_rows.size()) - 1);
}

void Dataset::next()
{
    ensureActive("navegar");
    checkBrowse();
    if (m_current + 1 >= int(m_rows.size()))
        fetchMore(m_packetRecords);
    if (m_current + 1 < int(m_rows.size())) {
        m_bof = false;
        m_eof = false;
        setCurrent(m_current + 1);
    } else {
        m_eof = true;
    }
}

void Dataset::prior()
{
    ensureActive("navegar");
    checkBrowse();
    if (m_current > 0) {
        m_bof = false;
        m_eof = false;
        setCurrent(m_current - 1);
    } else {
        m_bof = true;
    }
}

void Dataset::setRecNo(int row)
{
    ensureActive("navegar");
    while (row >= int(m_rows.size()) && m_pending)
        fetchMore(std::max(m_packetRecords, row + 1 - int(m_rows.size())));
    if (row < 0 || row >= int(m_rows.size()) || row == m_current)
        return;
    checkBrowse();
    m_bof = m_eof = false;
    setCurrent(row);
}

bool Dataset::locate(const QString& name, const QVariant& wanted, LocateOptions options)
{
    ensureActive("localizar");
    const int f = fieldIndex(name);
    if (f < 0)
        throw DatabaseError(QStringLiteral("Campo \"%1\" não encontrado em %2.").arg(name, objectName()));
    fetchAll();
    const Qt::CaseSensitivity cs = options.testFlag(CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const QString target = keyText(wanted);
    for (int row = 0; row < int(m_rows.size()); ++row) {
        const QString candidate = keyText(valueAt(row, f));
        const bool match = options.testFlag(PartialKey) ? candidate.startsWith(target, cs)
                                                        : candidate.compare(target, cs) == 0;
        if (match && !(valueAt(row, f).isNull() && !wanted.isNull())) {
            checkBrowse();
            m_bof = m_eof = false;
            setCurrent(row);
            return true;
        }
    }
    return false;
}

void Dataset::invalidateIndexes() const
{
    m_indexes.clear();
}

int Dataset::findRow(const QString& name, const QVariant& wanted) const
{
    const int f = fieldIndex(name);
    if (f < 0 || wanted.isNull() || !wanted.isValid())
        return -1;
    fetchAll();
    auto it = m_indexes.find(f);
    if (it == m_indexes.end()) {
        QHash<QString, int> index;
        index.reserve(int(m_rows.size()));
        for (int row = int(m_rows.size()) - 1; row >= 0; --row) {
            const QVariant v = valueAt(row, f);
            if (!v.isNull())
                index.insert(keyText(v), row);
        }
        it = m_indexes.insert(f, index);
    }
    return it->value(keyText(wanted), -1);
}

// ---------------------------------------------------------------------------------------
// Fields

int Dataset::fieldIndex(const QString& name) const
{
    return m_fieldIndex.value(upper(name), -1);
}

const FieldInfo& Dataset::field(const QString& name) const
{
    const int f = fieldIndex(name);
    if (f < 0)
        throw DatabaseError(QStringLiteral("Campo \"%1\" não encontrado em %2.").arg(name, objectName()));
    return m_fields[f];
}

const LookupField* Dataset::lookupOf(const QString& name) const
{
    for (const LookupField& l : m_lookups)
        if (l.name.compare(name, Qt::CaseInsensitive) == 0)
            return &l;
    return nullptr;
}

QVariant Dataset::lookupValue(const FieldInfo& f, int row) const
{
    const LookupField* l = lookupOf(f.name);
    if (!l || !l->lookupDataset || !l->lookupDataset->isActive())
        return {};
    const int keyIndex = fieldIndex(l->keyField);
    if (keyIndex < 0)
        return {};
    const QVariant key = (row == m_editRow && m_state != State::Browse) ? m_buffer.value(keyIndex)
                                                                         : valueAt(row, keyIndex);
    const int found = l->lookupDataset->findRow(l->lookupKey, key);
    if (found < 0)
        return {};
    return l->lookupDataset->valueAt(found, l->lookupDataset->fieldIndex(l->resultField));
}

QVariant Dataset::valueAt(int row, int f) const
{
    if (row < 0 || row >= int(m_rows.size()) || f < 0 || f >= int(m_fields.size()))
        return {};
    if (m_fields[f].lookup)
        return lookupValue(m_fields[f], row);
    if (row == m_editRow && m_state != State::Browse)
        return m_buffer.value(f);
    if (f >= int(m_rows[row].size()))
        completeRow(row);
    return m_rows[row][f];
}

QString Dataset::displayTextAt(int row, int f) const
{
    if (f < 0 || f >= int(m_fields.size()))
        return {};
    return FieldFormat::displayText(m_fields[f], valueAt(row, f));
}

QVariant Dataset::value(const QString& name) const
{
    const int f = fieldIndex(name);
    if (f < 0)
        throw DatabaseError(QStringLiteral("Campo \"%1\" não encontrado em %2.").arg(name, objectName()));
    return valueAt(m_current, f);
}

bool Dataset::isNull(const QString& name) const
{
    const QVariant v = value(name);
    return v.isNull() || !v.isValid();
}

QString Dataset::text(const QString& name) const
{
    return SqlRunner::toText(value(name));
}

QString Dataset::displayText(const QString& name) const
{
    return FieldFormat::displayText(field(name), value(name));
}

void Dataset::setValue(const QString& name, const QVariant& newValue)
{
    const int f = fieldIndex(name);
    if (f < 0)
        throw DatabaseError(QStringLiteral("Campo \"%1\" não encontrado em %2.").arg(name, objectName()));
    if (m_state != State::Edit && m_state != State::Insert)
        throw DatabaseError(QStringLiteral("O conjunto de dados %1 não está em edição.").arg(objectName()));
    if (m_fields[f].lookup || m_fields[f].readOnly)
        throw DatabaseError(QStringLiteral("O campo \"%1\" não pode ser alterado.").arg(m_fields[f].title()));
    QVariant v = newValue;
    if (v.typeId() == QMetaType::QString && v.toString().isEmpty() && m_fields[f].kind != FieldKind::Text
        && m_fields[f].kind != FieldKind::Memo)
        v = QVariant();
    m_buffer[f] = FieldFormat::coerce(m_fields[f], v);
    m_inputErrors.remove(f);
    m_modified.insert(f);
    emit fieldChanged(m_fields[f].name);
    emit rowChanged(m_editRow);
}

Dinheiro Dataset::money(const QString& name) const
{
    try {
        return Dinheiro::deVariant(value(name));
    } catch (const std::invalid_argument&) {
        throw DatabaseError(QStringLiteral("O campo \"%1\" não tem um valor em dinheiro.").arg(field(name).title()));
    }
}

void Dataset::setInputError(const QString& name, const QString& message)
{
    const int f = fieldIndex(name);
    if (f >= 0 && (m_state == State::Edit || m_state == State::Insert))
        m_inputErrors.insert(f, message);
}

void Dataset::clearInputError(const QString& name)
{
    m_inputErrors.remove(fieldIndex(name));
}

QByteArray Dataset::picture(const QString& name)
{
    const int f = fieldIndex(name);
    if (f < 0 || m_current < 0)
        return {};
    if (m_state != State::Browse && m_current == m_editRow && (m_modified.contains(f) || m_state == State::Insert))
        return m_buffer.value(f).toByteArray();
    completeRow(m_current);
    const QVariant cached = m_rows[m_current][f];
    if (!cached.isNull() || m_fetchedColumns.contains(f))
        return cached.toByteArray();
    const Source src = source();
    if (src.key.isEmpty() || fieldIndex(src.key) < 0)
        return {};
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    const QVariant bytes = SqlRunner::scalar(db, QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :k").arg(m_fields[f].name, src.table, src.key),
                                             {{QStringLiteral("k"), m_rows[m_current][fieldIndex(src.key)]}});
    m_rows[m_current][f] = bytes.isNull() ? QVariant(QByteArray()) : bytes;
    if (m_state != State::Browse && m_current == m_editRow)
        m_buffer[f] = m_rows[m_current][f];
    return bytes.toByteArray();
}

// ---------------------------------------------------------------------------------------
// Editing

void Dataset::append()
{
    ensureActive("incluir");
    checkBrowse();
    if (m_readOnly)
        throw DatabaseError(QStringLiteral("O conjunto de dados %1 é somente leitura.").arg(objectName()));
    fetchAll();
    m_buffer = Row(m_fields.size());
    m_modified.clear();
    m_inputErrors.clear();
    if (m_master && hasField(m_detailField)) {
        const int f = fieldIndex(m_detailField);
        m_buffer[f] = masterValue();
        m_modified.insert(f);
    }
    emit rowAboutToBeInserted(int(m_rows.size()));
    m_rows.push_back(m_buffer);
    m_editRow = int(m_rows.size()) - 1;
    m_state = State::Insert;
    emit rowInserted(m_editRow);
    m_bof = m_eof = false;
    setCurrent(m_editRow);
    emit stateChanged();
    if (onNewRecord)
        onNewRecord(*this);
}

void Dataset::edit()
{
    ensureActive("alterar");
    if (m_state == State::Edit || m_state == State::Insert)
        return;
    if (m_readOnly)
        throw DatabaseError(QStringLiteral("O conjunto de dados %1 é somente leitura.").arg(objectName()));
    if (m_current < 0)
        throw DatabaseError(QStringLiteral("Não há registro para alterar."));
    completeRow(m_current);
    m_buffer = m_rows[m_current];
    m_modified.clear();
    m_inputErrors.clear();
    m_editRow = m_current;
    setState(State::Edit);
}

void Dataset::checkValues(const Row& row) const
{
    const QString key = keyField();
    for (int f = 0; f < int(m_fields.size()); ++f) {
        const FieldInfo& field = m_fields[f];
        if (field.lookup || !field.inTable)
            continue;
        const QVariant& v = row.value(f);
        const bool empty = v.isNull() || !v.isValid();
        if (field.required && empty && field.name.compare(key, Qt::CaseInsensitive) != 0)
            throw DatabaseError(QStringLiteral("O campo \"%1\" precisa ser preenchido.").arg(field.title()));
        if (empty || v.typeId() != QMetaType::QString)
            continue;
        Win1252::check(v, field.title());
        if (field.kind == FieldKind::Text && field.size > 0 && v.toString().size() > field.size)
            throw DatabaseError(QStringLiteral("O campo \"%1\" aceita no máximo %2 caracteres.")
                                    .arg(field.title())
                                    .arg(field.size));
    }
}

void Dataset::post()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    if (!m_inputErrors.isEmpty())
        throw DatabaseError(m_inputErrors.cbegin().value());
    if (beforePost)
        beforePost(*this);
    checkValues(m_buffer);
    if (m_state == State::Insert)
        postInsert();
    else
        postUpdate();
    backToBrowse();
}

void Dataset::backToBrowse()
{
    const int row = m_editRow;
    m_modified.clear();
    m_inputErrors.clear();
    m_buffer.clear();
    m_editRow = -1;
    m_state = State::Browse;
    emit rowChanged(row);
    emit stateChanged();
}

QString Dataset::selectListForReread() const
{
    QStringList columns;
    for (int f : m_fetchedColumns)
        if (f >= 0 && m_fields[f].inTable)
            columns << m_fields[f].name;
    return columns.join(QStringLiteral(", "));
}

Dataset::Row Dataset::readRowByKey(const QVariant& key) const
{
    const Source src = source();
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    QSqlQuery query = SqlRunner::prepare(
        db, QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :k").arg(selectListForReread(), src.table, src.key),
        {{QStringLiteral("k"), key}});
    exactDecimals(query, db);
    SqlRunner::exec(query);
    Row row;
    if (query.next()) {
        const QSqlRecord record = query.record();
        row = Row(m_fields.size());
        for (int c = 0; c < record.count(); ++c) {
            const int f = fieldIndex(record.fieldName(c));
            if (f >= 0)
                row[f] = convertFetched(m_fields[f], query.value(c));
        }
    }
    query.finish();
    return row;
}

void Dataset::postInsert()
{
    const Source src = source();
    if (src.table.isEmpty())
        throw DatabaseError(QStringLiteral("Não é possível gravar em %1: tabela não definida.").arg(objectName()));
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    const bool firebird = Connections::isFirebird(db);
    QStringList columns, placeholders;
    QVariantMap params;
    for (int f = 0; f < int(m_fields.size()); ++f) {
        const FieldInfo& field = m_fields[f];
        const QVariant& v = m_buffer.value(f);
        if (field.lookup || !field.inTable || field.readOnly || v.isNull() || !v.isValid())
            continue;
        const QString p = QStringLiteral("p%1").arg(f);
        columns << field.name;
        placeholders << QLatin1Char(':') + p;
        params.insert(p, bindable(f, v, firebird));
    }
    QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(src.table, columns.join(QStringLiteral(", ")), placeholders.join(QStringLiteral(", ")));
    if (columns.isEmpty())
        sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(src.table);
    const bool hasKey = !src.key.isEmpty() && hasField(src.key);
    if (hasKey)
        sql += QStringLiteral(" RETURNING ") + src.key;

    QVariant key;
    {
        QSqlQuery query = SqlRunner::prepare(db, sql, params);
        SqlRunner::exec(query);
        if (hasKey && query.next())
            key = query.value(0);
    }

    Row stored = m_buffer;
    if (hasKey && !key.isNull()) {
        const int k = fieldIndex(src.key);
        stored[k] = convertFetched(m_fields[k], key);
        const Row reread = readRowByKey(key);
        if (!reread.isEmpty()) {
            for (int f = 0; f < int(m_fields.size()); ++f)
                if (m_fetchedColumns.contains(f) && m_fields[f].inTable)
                    stored[f] = reread[f];
        }
    }
    m_rows[m_editRow] = stored;
}

QVariant Dataset::bindable(int f, const QVariant& value, bool firebird) const
{
    // Money goes to Firebird as exact cents, whatever the driver makes of doubles.
    if (firebird && m_fields[f].kind == FieldKind::Money && !value.isNull() && value.isValid())
        return QVariant::fromValue(Dinheiro::deVariant(value));
    return value;
}

void Dataset::postUpdate()
{
    if (m_modified.isEmpty())
        return;
    const Source src = source();
    if (src.table.isEmpty() || src.key.isEmpty() || !hasField(src.key))
        throw DatabaseError(QStringLiteral("Não é possível gravar em %1: tabela ou chave não definida.").arg(objectName()));
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    // Rows shared by workstations are written only over the values this one read; the
    // scratch SQLite files belong to one workstation.
    const bool guarded = Connections::isFirebird(db);
    const Row& read = m_rows[m_editRow];
    QStringList sets;
    QStringList conditions;
    QVariantMap params;
    QList<int> changed(m_modified.cbegin(), m_modified.cend());
    std::sort(changed.begin(), changed.end());
    for (int f : changed) {
        const FieldInfo& field = m_fields[f];
        if (field.lookup || !field.inTable || field.readOnly)
            continue;
        if (sameValue(m_buffer.value(f), read.value(f)) && field.kind != FieldKind::Picture)
            continue;
        const QString p = QStringLiteral("p%1").arg(f);
        sets << field.name + QStringLiteral(" = :") + p;
        params.insert(p, bindable(f, m_buffer.value(f), guarded));
        // A picture never read is not compared: this workstation has no value of it.
        if (!guarded || (field.kind == FieldKind::Picture && read.value(f).isNull() && !m_fetchedColumns.contains(f)))
            continue;
        conditions << unchangedCondition(f, read.value(f), params);
    }
    if (!sets.isEmpty()) {
        params.insert(QStringLiteral("old_key"), read.value(fieldIndex(src.key)));
        conditions.prepend(src.key + QStringLiteral(" = :old_key"));
        int affected = 0;
        try {
            QSqlQuery query = SqlRunner::prepare(
                db,
                QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                    .arg(src.table, sets.join(QStringLiteral(", ")), conditions.join(QStringLiteral(" AND "))),
                params);
            SqlRunner::exec(query);
            affected = query.numRowsAffected();
            query.finish();
        } catch (const DatabaseError& e) {
            // Another workstation committed a change of this row while the update ran.
            if (guarded && (e.kind() == DatabaseErrorKind::UpdateConflict || e.kind() == DatabaseErrorKind::Deadlock))
                refuseChangedRow(readRowByKey(read.value(fieldIndex(src.key))), e.technical());
            throw;
        }
        if (affected == 0) {
            if (guarded) {
                const Row current = readRowByKey(read.value(fieldIndex(src.key)));
                if (!current.isEmpty())
                    refuseChangedRow(current, {});
            }
            throw DatabaseError(QStringLiteral("O registro não foi encontrado no banco de dados; "
                                               "ele pode ter sido excluído em outra estação."));
        }
    }
    m_rows[m_editRow] = m_buffer;
}

QString Dataset::unchangedCondition(int f, const QVariant& old, QVariantMap& params) const
{
    const FieldInfo& field = m_fields[f];
    const QString o = QStringLiteral("o%1").arg(f);
    if (old.isNull() || !old.isValid())
        return field.name + QStringLiteral(" IS NULL");
    if (field.kind == FieldKind::DateTime || field.kind == FieldKind::Time) {
        // Firebird keeps tenths of milliseconds that the value read may have lost.
        if (field.kind == FieldKind::DateTime) {
            params.insert(o + QLatin1Char('a'), old.toDateTime().addMSecs(-1));
            params.insert(o + QLatin1Char('b'), old.toDateTime().addMSecs(1));
        } else {
            const int ms = old.toTime().msecsSinceStartOfDay();
            params.insert(o + QLatin1Char('a'), QTime::fromMSecsSinceStartOfDay(std::max(ms - 1, 0)));
            params.insert(o + QLatin1Char('b'), QTime::fromMSecsSinceStartOfDay(std::min(ms + 1, 86399999)));
        }
        return QStringLiteral("%1 BETWEEN :%2a AND :%2b").arg(field.name, o);
    }
    params.insert(o, bindable(f, old, true));
    return field.name + QStringLiteral(" IS NOT DISTINCT FROM :") + o;
}

void Dataset::refuseChangedRow(const Row& current, const QString& technical)
{
    if (!current.isEmpty()) {
        Row& row = m_rows[m_editRow];
        for (int f = 0; f < int(m_fields.size()); ++f) {
            if (!m_fields[f].inTable)
                continue;
            if (m_fetchedColumns.contains(f))
                row[f] = current[f];
            else if (m_fields[f].kind == FieldKind::Picture)
                row[f] = QVariant();  // read again when asked
        }
        if (m_shortWidth > 0)
            row.resize(m_shortWidth);  // the columns a list left out too
    }
    backToBrowse();
    throw DatabaseError(ChangedElsewhere, DatabaseErrorKind::UpdateConflict, technical.isEmpty() ? ChangedElsewhere : technical);
}

void Dataset::refuseChangedDelete(const Row& current, const QString& technical)
{
    if (!current.isEmpty()) {
        Row& row = m_rows[m_current];
        for (int f = 0; f < int(m_fields.size()); ++f)
            if (m_fields[f].inTable && m_fetchedColumns.contains(f))
                row[f] = current[f];
        emit rowChanged(m_current);
    }
    throw DatabaseError(ChangedElsewhere, DatabaseErrorKind::UpdateConflict, technical.isEmpty() ? ChangedElsewhere : technical);
}

void Dataset::cancel()
{
    if (m_state == State::Insert) {
        const int row = m_editRow;
        emit rowAboutToBeRemoved(row);
        m_rows.erase(m_rows.begin() + row);
        m_buffer.clear();
        m_modified.clear();
        m_inputErrors.clear();
        m_editRow = -1;
        m_state = State::Browse;
        emit rowRemoved(row);
        m_current = -1;
        setCurrent(m_rows.empty() ? -1 : std::min(row, int(m_rows.size()) - 1), true);
        m_eof = m_rows.empty();
        emit stateChanged();
    } else if (m_state == State::Edit) {
        backToBrowse();
    }
}

void Dataset::remove()
{
    ensureActive("excluir");
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_state == State::Edit)
        cancel();
    if (m_current < 0)
        throw DatabaseError(QStringLiteral("Não há registro para excluir."));
    if (m_readOnly)
        throw DatabaseError(QStringLiteral("O conjunto de dados %1 é somente leitura.").arg(objectName()));
    if (beforeDelete)
        beforeDelete(*this);
    const Source src = source();
    if (src.table.isEmpty() || src.key.isEmpty() || !hasField(src.key))
        throw DatabaseError(QStringLiteral("Não é possível excluir em %1: tabela ou chave não definida.").arg(objectName()));
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    const Row& read = m_rows[m_current];
    const QVariant key = read.value(fieldIndex(src.key));
    QStringList conditions{src.key + QStringLiteral(" = :k")};
    QVariantMap params{{QStringLiteral("k"), key}};
    // As a post does, a delete on a shared database goes only where the row still holds the
    // values read: another workstation's committed edit is never discarded unseen.
    const bool guarded = Connections::isFirebird(db);
    if (guarded)
        for (int f : m_fetchedColumns) {
            if (f < 0)
                continue;
            const FieldInfo& field = m_fields[f];
            if (field.lookup || !field.inTable || field.kind == FieldKind::Picture)
                continue;
            conditions << unchangedCondition(f, read.value(f), params);
        }
    int affected = 0;
    try {
        QSqlQuery query = SqlRunner::prepare(
            db, QStringLiteral("DELETE FROM %1 WHERE %2").arg(src.table, conditions.join(QStringLiteral(" AND "))), params);
        SqlRunner::exec(query);
        affected = query.numRowsAffected();
        query.finish();
    } catch (const DatabaseError& e) {
        if (guarded && (e.kind() == DatabaseErrorKind::UpdateConflict || e.kind() == DatabaseErrorKind::Deadlock))
            refuseChangedDelete(readRowByKey(key), e.technical());
        throw;
    }
    if (affected == 0 && guarded) {
        const Row current = readRowByKey(key);
        if (!current.isEmpty())
            refuseChangedDelete(current, {});
    }
    const int row = m_current;
    emit rowAboutToBeRemoved(row);
    m_rows.erase(m_rows.begin() + row);
    emit rowRemoved(row);
    m_current = -1;
    m_eof = m_rows.empty();
    setCurrent(m_rows.empty() ? -1 : std::min(row, int(m_rows.size()) - 1), true);
}

// ---------------------------------------------------------------------------------------
// Order

void Dataset::sortBy(const QString& name, Qt::SortOrder order)
{
    ensureActive("ordenar");
    checkBrowse();
    const int f = fieldIndex(name);
    if (f < 0)
        throw DatabaseError(QStringLiteral("Campo \"%1\" não encontrado em %2.").arg(name, objectName()));
    m_sortField = m_fields[f].name;
    m_sortOrder = order;
    fetchAll();
    sortRows(f, order);
    emit rowsReset();
    emit currentRowChanged(m_current);
}

void Dataset::sortRows(int f, Qt::SortOrder order)
{
    const int n = int(m_rows.size());
    std::vector<int> perm(n);
    std::iota(perm.begin(), perm.end(), 0);
    const FieldInfo& field = m_fields[f];
    const bool textual = !field.isNumeric() && field.kind != FieldKind::Date && field.kind != FieldKind::Time
                         && field.kind != FieldKind::DateTime;
    if (textual) {
        QCollator collator(QLocale(QLocale::Portuguese, QLocale::Brazil));
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        collator.setIgnorePunctuation(false);
        std::vector<QCollatorSortKey> keys;
        keys.reserve(n);
        std::vector<bool> nulls(n);
        for (int r = 0; r < n; ++r) {
            const QVariant v = valueAt(r, f);
            nulls[r] = v.isNull();
            keys.push_back(collator.sortKey(SqlRunner::toText(v)));
        }
        std::stable_sort(perm.begin(), perm.end(), [&](int a, int b) {
            if (nulls[a] != nulls[b])
                return order == Qt::AscendingOrder ? bool(nulls[a]) : bool(nulls[b]);
            const int c = keys[a].compare(keys[b]);
            return order == Qt::AscendingOrder ? c < 0 : c > 0;
        });
    } else {
        std::vector<double> keys(n);
        std::vector<bool> nulls(n);
        for (int r = 0; r < n; ++r) {
            const QVariant v = valueAt(r, f);
            nulls[r] = v.isNull();
            switch (field.kind) {
            case FieldKind::Date: keys[r] = double(v.toDate().toJulianDay()); break;
            case FieldKind::Time: keys[r] = double(v.toTime().msecsSinceStartOfDay()); break;
            case FieldKind::DateTime: keys[r] = double(v.toDateTime().toMSecsSinceEpoch()); break;
            default: keys[r] = v.toDouble(); break;
            }
        }
        std::stable_sort(perm.begin(), perm.end(), [&](int a, int b) {
            if (nulls[a] != nulls[b])
                return order == Qt::AscendingOrder ? bool(nulls[a]) : bool(nulls[b]);
            return order == Qt::AscendingOrder ? keys[a] < keys[b] : keys[a] > keys[b];
        });
    }
    std::vector<Row> sorted;
    sorted.reserve(n);
    int newCurrent = -1;
    for (int i = 0; i < n; ++i) {
        if (perm[i] == m_current)
            newCurrent = i;
        sorted.push_back(std::move(m_rows[perm[i]]));
    }
    m_rows = std::move(sorted);
    m_current = newCurrent;
    invalidateIndexes();
}

/*
 * Builds a dataset's field list from the result's columns and then converts each fetched value.
 * resolve must run first, and setFetched after it, because both indexOf and convertFetched use the
 * list resolve builds. Declarations and lookups are added beforehand and survive clear, which
 * drops only the resolved fields and the name index.
 */
#include "CamposDataset.h"

#include "Dinheiro.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace {

QString upper(const QString& name) { return name.toUpper(); }

// Driver types not listed here (strings, booleans and others) fall back to Text.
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

}  // namespace

void CamposDataset::declare(const FieldInfo& field)
{
    m_declared.insert(upper(field.name), field);
}

void CamposDataset::addLookup(const LookupField& lookup)
{
    m_lookups << lookup;
}

// Returns the first match ignoring case. The pointer refers into m_lookups, and a later addLookup
// may invalidate it.
const LookupField* CamposDataset::lookupOf(const QString& name) const
{
    for (const LookupField& l : m_lookups)
        if (l.name.compare(name, Qt::CaseInsensitive) == 0)
            return &l;
    return nullptr;
}

int CamposDataset::indexOf(const QString& name) const
{
    return m_index.value(upper(name), -1);
}

// Tries four sources in order. A declaration comes first and keeps the result's spelling of the
// name. Next is the update table's own column, marked inTable. Then comes a column of that name
// anywhere in the catalogue, marked not inTable. Last, the kind is inferred from the driver type;
// such a field counts as inTable only when a table was named but the catalogue does not know it.
FieldInfo CamposDataset::describe(const QString& column, int metaType, const QString& tableName, SchemaDatabase database) const
{
    const QString key = upper(column);
    if (m_declared.contains(key)) {
        FieldInfo f = m_declared.value(key);
        f.name = column;
        return f;
    }
    const TableDef* table = tableName.isEmpty() ? nullptr : SchemaCatalogue::findTable(database, tableName);
    if (table) {
        if (const ColumnDef* c = table->column(column)) {
            FieldInfo f = FieldInfo::fromColumn(*c);
            f.inTable = true;
            return f;
        }
    }
    if (const ColumnDef* c = SchemaCatalogue::findColumn(database, column)) {
        FieldInfo f = FieldInfo::fromColumn(*c);
        f.inTable = false;
        return f;
    }
    FieldInfo f;
    f.name = column;
    f.kind = inferKind(metaType);
    f.inTable = !table && !tableName.isEmpty();
    return f;
}

void CamposDataset::resolve(const QStringList& names, const QList<int>& types, const QList<int>& scales,
                            const QString& table, SchemaDatabase database)
{
    m_fields.clear();
    m_index.clear();
    for (int i = 0; i < names.size(); ++i) {
        // Missing driver types default to QString and missing scales to -1.
        FieldInfo f = describe(names[i], types.value(i, QMetaType::QString), table, database);
        // A decimal the catalogue gives no type text for takes its scale from the driver.
        if (f.kind == FieldKind::Decimal && f.scale < 0 && scales.value(i, -1) >= 0)
            f.scale = scales.value(i);
        const QString key = upper(f.name);
        // A duplicate column name keeps only its first occurrence.
        if (m_index.contains(key))
            continue;
        // A declaration says nothing of membership, so membership comes from the catalogue. It is
        // true when the table is unknown there or has the column.
        if (m_declared.contains(key) && !table.isEmpty()) {
            const TableDef* t = SchemaCatalogue::findTable(database, table);
            f.inTable = !t || t->column(f.name);
        }
        m_index.insert(key, int(m_fields.size()));
        m_fields << f;
    }
    // Lookups always follow the result's columns and are read-only. A lookup named like a column
    // replaces that column in the name index.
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
        m_index.insert(upper(f.name), int(m_fields.size()));
        m_fields << f;
    }
}

void CamposDataset::setFetched(const QStringList& columnNames, int shortWidth)
{
    m_fetched.clear();
    // A name not among the resolved fields is stored as -1.
    for (const QString& n : columnNames)
        m_fetched << indexOf(n);
    m_shortWidth = shortWidth;
}

void CamposDataset::clear()
{
    m_fields.clear();
    m_index.clear();
}

QVariant CamposDataset::convertFetched(int index, const QVariant& raw) const
{
    // Checked first, so a null of any kind yields an invalid QVariant.
    if (raw.isNull())
        return {};
    switch (m_fields[index].kind) {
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
        // Text that is not a number converts to 0.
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

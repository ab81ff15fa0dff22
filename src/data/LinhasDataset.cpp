#include "LinhasDataset.h"

#include <QDate>

QString textoChave(const QVariant& value)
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

LinhasDataset::Linha LinhasDataset::pack(const LinhaValores& values)
{
    Linha row;
    row.plain = std::make_unique<LinhaValores>(values);
    return row;
}

LinhaValores LinhasDataset::unpack(const Linha& row)
{
    return *row.plain;
}

void LinhasDataset::clear()
{
    m_rows.clear();
}

QVariant LinhasDataset::value(int row, int field) const
{
    return m_rows[size_t(row)].plain->value(field);
}

int LinhasDataset::width(int row) const
{
    return int(m_rows[size_t(row)].plain->size());
}

LinhaValores LinhasDataset::row(int row) const
{
    return unpack(m_rows[size_t(row)]);
}

void LinhasDataset::setRow(int row, const LinhaValores& values)
{
    m_rows[size_t(row)] = pack(values);
}

void LinhasDataset::setValue(int row, int field, const QVariant& value)
{
    (*m_rows[size_t(row)].plain)[field] = value;
}

void LinhasDataset::resizeRow(int row, int width)
{
    m_rows[size_t(row)].plain->resize(width);
}

void LinhasDataset::append(const LinhaValores& values)
{
    m_rows.push_back(pack(values));
}

void LinhasDataset::append(LinhasDataset&& more)
{
    m_rows.reserve(m_rows.size() + more.m_rows.size());
    for (Linha& row : more.m_rows)
        m_rows.push_back(std::move(row));
    more.m_rows.clear();
}

void LinhasDataset::remove(int row)
{
    m_rows.erase(m_rows.begin() + row);
}

void LinhasDataset::reorder(const std::vector<int>& order)
{
    std::vector<Linha> sorted;
    sorted.reserve(order.size());
    for (int from : order)
        sorted.push_back(std::move(m_rows[size_t(from)]));
    m_rows = std::move(sorted);
}

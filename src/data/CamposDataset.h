#pragma once

#include "FieldInfo.h"
#include "SchemaCatalogue.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariant>

// The fields of a dataset: what the catalogue and the declarations say of each column of the
// result, then the lookup fields; which of them the statement read with the rows; and the
// values the driver gives turned into each field's kind.
class CamposDataset {
public:
    // Overrides what the catalogue says of a field (kind, label, formats).
    void declare(const FieldInfo& field);
    void addLookup(const LookupField& lookup);
    const QList<LookupField>& lookups() const { return m_lookups; }
    const LookupField* lookupOf(const QString& name) const;

    // The fields of a result with these columns (driver types and decimal scales alongside),
    // described against `table`, the update table.
    void resolve(const QStringList& names, const QList<int>& types, const QList<int>& scales, const QString& table,
                 SchemaDatabase database);
    // The columns the statement read, in its order; with `shortWidth` > 0 a row holds only the
    // first `shortWidth` fields until completed.
    void setFetched(const QStringList& columnNames, int shortWidth);
    void clear();

    const QList<FieldInfo>& all() const { return m_fields; }
    int count() const { return int(m_fields.size()); }
    const FieldInfo& at(int field) const { return m_fields[field]; }
    int indexOf(const QString& name) const;
    // Field index of each column read, in the statement's order.
    const QList<int>& fetched() const { return m_fetched; }
    bool isFetched(int field) const { return m_fetched.contains(field); }
    int shortWidth() const { return m_shortWidth; }
    // The fields a row read with the statement holds.
    int rowWidth() const { return m_shortWidth > 0 ? m_shortWidth : count(); }

    // The driver's value of `field` in the field's kind; null is an invalid QVariant.
    QVariant convertFetched(int field, const QVariant& raw) const;

private:
    FieldInfo describe(const QString& column, int metaType, const QString& table, SchemaDatabase database) const;

    QHash<QString, FieldInfo> m_declared;  // by upper-case name
    QList<LookupField> m_lookups;
    QList<FieldInfo> m_fields;
    QHash<QString, int> m_index;  // upper-case name -> index
    QList<int> m_fetched;
    int m_shortWidth = 0;
};

#pragma once

#include "LinhasDataset.h"

#include <QSet>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <vector>

class CamposDataset;
class ConsultaDataset;
struct FieldInfo;
class QObject;

// Another workstation changed or removed the row first: the row as it is now (empty when
// gone) and the engine's words, if the engine refused.
struct ConflitoGravacao {
    LinhaValores current;
    QString technical;
};

// Writes a dataset's rows back to its update table with bound parameters: inserts, updates of
// the changed columns and deletes. On Firebird, where workstations share rows, an update or a
// delete goes only where the row still holds the values read.
class GravadorDataset {
public:
    // `owner` names the dataset in messages.
    GravadorDataset(const QObject& owner, const ConsultaDataset& consulta, const CamposDataset& campos);

    // Inserts `values`; returns the row as stored (the key the server gave, the columns read
    // with the rows as the database holds them). A row whose key was drawn before (drawKey)
    // and is found stored already (an earlier save whose answer a dropped connection lost)
    // is not inserted again: the values that differ are written over it.
    LinhaValores insert(const LinhaValores& values) const;
    // A new key from the table's generator, for a row to insert on Firebird; null when the
    // table has no generator (the server or the row then gives its key).
    QVariant drawKey() const;
    // Writes the columns of `modified` that differ from `read`. A conflict is returned, not
    // written; other failures throw DatabaseError.
    std::optional<ConflitoGravacao> update(const LinhaValores& read, const LinhaValores& values,
                                           const QSet<int>& modified) const;
    std::optional<ConflitoGravacao> remove(const LinhaValores& read) const;
    // The columns read with the rows of the row with this key; empty when there is none.
    LinhaValores readRowByKey(const QVariant& key) const;

    // The order of `rows` rows by a field (`valueOf` gives a row's value of it): row i of the
    // result is the row at position order[i]. Texts compare as Portuguese, case-insensitive;
    // nulls come first ascending; equal values keep their order.
    static std::vector<int> order(const FieldInfo& field, Qt::SortOrder sortOrder, int rows,
                                  const std::function<QVariant(int)>& valueOf);

private:
    // "column holds `old`" for the WHERE of a guarded write, its parameters added to `params`.
    QString unchangedCondition(int field, const QVariant& old, QVariantMap& params) const;
    QVariant bindable(int field, const QVariant& value, bool firebird) const;
    QString selectListForReread() const;
    // The generator of the update table's key ("GEN_CLIENTES_ID"); empty when it has none.
    QString keyGenerator() const;
    QString name() const;

    const QObject& m_owner;
    const ConsultaDataset& m_consulta;
    const CamposDataset& m_campos;
    mutable QSet<qlonglong> m_drawnKeys;  // keys drawn for rows not known to be stored yet
};

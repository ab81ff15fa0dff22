#pragma once

#include "LinhasDataset.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>

class CamposDataset;
class ConsultaDataset;
class QSqlQuery;

// The rows of a dataset's open statement and the position in them. On Firebird, outside a
// transaction, rows arrive in packets: opening reads the first one and the rest of the result
// stays pending until asked for.
class CursorDataset {
public:
    CursorDataset(const ConsultaDataset& consulta, CamposDataset& campos);
    ~CursorDataset();

    // Runs `sql` and reads its first packet. The fields are those of the result or, when
    // `catalogueFields` names them, those in that order (the result's first). A result kept
    // in `sortField`'s order is read whole.
    void open(const QString& sql, const QVariantMap& params, const QStringList& catalogueFields, const QString& sortField);
    // Up to `rows` further rows of the pending result (all when rows <= 0), not yet added.
    LinhasDataset readMore(int rows);
    void append(LinhasDataset&& more);
    bool hasPending() const { return m_pending != nullptr; }
    // Ends the pending result.
    void release() const;

    void setPacketRecords(int rows) { m_packetRecords = rows; }
    int packetRecords() const { return m_packetRecords; }

    LinhasDataset& rows() { return m_rows; }
    const LinhasDataset& rows() const { return m_rows; }
    // Reads the columns a list left out for `row`, once.
    void completeRow(int row) const;

    int current = -1;  // 0-based; -1 when empty
    bool bof = true;
    bool eof = true;

    // Row whose field holds `wanted`, through an index built once from `valueOf` (a row's
    // value of the field) and kept until invalidated.
    int findRow(int field, const QVariant& wanted, const std::function<QVariant(int)>& valueOf) const;
    void invalidateIndexes() const { m_indexes.clear(); }

private:
    // Reads up to `max` rows (all when max <= 0) of `query` into `into`; true when exhausted.
    bool readRows(QSqlQuery& query, int max, LinhasDataset& into) const;

    const ConsultaDataset& m_consulta;
    CamposDataset& m_campos;
    mutable LinhasDataset m_rows;  // rows are completed on demand by const readers
    mutable std::unique_ptr<QSqlQuery> m_pending;  // the rest of the result, not read yet
    int m_packetRecords = 500;
    mutable QHash<int, QHash<QString, int>> m_indexes;  // field index -> key text -> row
};

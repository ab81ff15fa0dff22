#pragma once

#include "BufferEdicao.h"
#include "CamposDataset.h"
#include "ConsultaDataset.h"
#include "CursorDataset.h"
#include "Dinheiro.h"
#include "FieldInfo.h"
#include "GravadorDataset.h"
#include "SchemaCatalogue.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <vector>

class QSqlQuery;

// Rows of a SELECT held in memory, with a current row, the browse/edit/insert states of
// classic data-aware forms, and posting back to one update table with bound parameters.
//
// Every statement is committed at once (auto-commit) unless a TransactionGuard is active
// on the connection. Failures throw DatabaseError.
//
// On Firebird, where several workstations share rows, posting an edit writes only the changed
// columns and only while each of them still holds the value read; when another workstation
// got there first nothing is written, the row is read again and post refuses (UpdateConflict).
//
// The work is shared out: the statement (ConsultaDataset), the fields (CamposDataset), the rows
// read and the position in them (CursorDataset), the edit (BufferEdicao), the writes and the
// order in memory (GravadorDataset). This class keeps them in step and tells the views.
class Dataset : public QObject {
    Q_OBJECT
public:
    using State = EstadoDataset;
    enum LocateOption { CaseInsensitive = 0x1, PartialKey = 0x2 };
    Q_DECLARE_FLAGS(LocateOptions, LocateOption)

    using Hook = std::function<void(Dataset&)>;

    explicit Dataset(const QString& name, QObject* parent = nullptr);
    ~Dataset() override;

    // --- where the rows come from -------------------------------------------------------
    void setConnectionName(const QString& connectionName);
    QString connectionName() const { return m_consulta.connectionName(); }
    void setSchemaDatabase(SchemaDatabase database) { m_consulta.setSchemaDatabase(database); }

    // The SQL text (":name" placeholders). Changing it while open takes effect at the next open.
    void setSql(const QString& sql);
    QString sql() const { return m_consulta.sql(); }
    // The design text: the text a window restores when it wants the whole table.
    void setDesignSql(const QString& sql);
    QString designSql() const { return m_consulta.designSql(); }
    void restoreDesignSql() { setSql(m_consulta.designSql()); }
    // A table dataset: all rows of `table`.
    void setTableName(const QString& table);
    // What a list shows: "SELECT * FROM table" then reads only these columns (with the key and
    // what lookups, a master and the chosen order need); the rest of a row (memos, pictures,
    // columns no list shows) is read for that row alone when one of its values is asked for or
    // the row is edited. Empty: every column. Takes effect at the next open or refresh.
    void setListColumns(const QStringList& columns) { m_consulta.setListColumns(columns); }
    QStringList listColumns() const { return m_consulta.listColumns(); }

    void setParam(const QString& name, const QVariant& value);
    void clearParams() { m_consulta.clearParams(); }
    QVariantMap params() const { return m_consulta.params(); }

    // Where posts go. By default the table after FROM and its key from the schema catalogue.
    void setUpdateTable(const QString& table, const QString& keyField);
    QString updateTable() const;
    QString keyField() const;
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool isReadOnly() const { return m_readOnly; }

    // --- declared fields ------------------------------------------------------------------
    // Overrides what the catalogue says of a field (kind, label, formats).
    void setFieldInfo(const FieldInfo& field);
    void addLookupField(const LookupField& lookup);
    // The detail follows `master`: it holds only rows whose `detailField` equals the master's
    // current `masterField`.
    void setMasterSource(Dataset* master, const QString& masterField, const QString& detailField);
    Dataset* master() const { return m_master; }

    // --- life cycle -----------------------------------------------------------------------
    void open();
    void close();
    bool isActive() const { return m_edicao.state() != State::Inactive; }
    // Re-reads the rows and keeps the current row by its key.
    void refresh();
    // Runs the SQL text as a statement without result set.
    void execSql();
    State state() const { return m_edicao.state(); }

    // --- navigation -----------------------------------------------------------------------
    // All rows of the result (reads whatever is still pending).
    int recordCount() const;
    bool isEmpty() const { return m_cursor.rows().empty(); }

    // On Firebird, outside a transaction, rows arrive in packets: opening reads the first
    // packet and the rest comes when it is needed (scrolling grids, moving past the last row
    // read, or anything that needs every row). 0 reads everything at open.
    void setPacketRecords(int rows) { m_cursor.setPacketRecords(rows); }
    int packetRecords() const { return m_cursor.packetRecords(); }
    int fetchedCount() const { return m_cursor.rows().size(); }
    bool canFetchMore() const { return m_cursor.hasPending(); }
    void fetchMore(int rows);
    void fetchAll() const;
    int recNo() const { return m_cursor.current; }  // 0-based; -1 when empty
    bool bof() const { return m_cursor.bof; }
    bool eof() const { return m_cursor.eof; }
    void first();
    void last();
    void next();
    void prior();
    void setRecNo(int row);
    bool locate(const QString& field, const QVariant& value, LocateOptions options = {});
    // Row whose `field` equals `value` (exact), or -1; indexed, cheap to repeat.
    int findRow(const QString& field, const QVariant& value) const;

    // --- fields ---------------------------------------------------------------------------
    const QList<FieldInfo>& fields() const { return m_campos.all(); }
    int fieldIndex(const QString& name) const;
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }
    const FieldInfo& field(const QString& name) const;
    const FieldInfo& fieldAt(int index) const { return m_campos.all().at(index); }

    // Values of the current row (the edit buffer while editing).
    QVariant value(const QString& name) const;
    bool isNull(const QString& name) const;
    QString text(const QString& name) const;         // plain text of the value
    QString displayText(const QString& name) const;  // formatted as grids show it
    // Converts the value to the field's kind (text read as typed or in ISO/C form); throws
    // DatabaseError naming the field for what the column cannot hold.
    void setValue(const QString& name, const QVariant& value);
    void clearValue(const QString& name) { setValue(name, QVariant()); }
    // A money field as exact cents (null is zero).
    Dinheiro money(const QString& name) const;
    // Picture bytes; read from the database only when asked.
    QByteArray picture(const QString& name);

    // Any row, for grids (no navigation).
    QVariant valueAt(int row, int fieldIndex) const;
    QString displayTextAt(int row, int fieldIndex) const;

    // --- editing --------------------------------------------------------------------------
    void append();
    void edit();
    void post();
    void cancel();
    void remove();
    bool isModified() const { return m_edicao.isModified(); }

    // A box bound to `field` holds text that is no value of the field: post refuses with
    // `message` until the field gets a value again or the edit ends.
    void setInputError(const QString& field, const QString& message);
    void clearInputError(const QString& field);

    // Run before the action; throwing aborts it.
    Hook beforePost;
    Hook beforeDelete;
    // Run right after append() so windows can fill defaults.
    Hook onNewRecord;

    // --- in-memory order --------------------------------------------------------------------
    void sortBy(const QString& field, Qt::SortOrder order = Qt::AscendingOrder);
    // Back to the order of the SQL text from the next open or refresh on.
    void clearSort() { m_sortField.clear(); }
    QString sortField() const { return m_sortField; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

signals:
    void stateChanged();
    void currentRowChanged(int row);
    void rowsReset();            // opened, closed, refreshed or re-sorted
    void rowChanged(int row);    // values of a row changed
    void rowAboutToBeInserted(int row);
    void rowInserted(int row);
    void rowsAboutToBeAppended(int first, int last);  // a further packet arrives
    void rowsAppended();
    void rowAboutToBeRemoved(int row);
    void rowRemoved(int row);
    void fieldChanged(const QString& name);  // a value of the edit buffer changed

private:
    void ensureActive(const char* action) const;
    void checkBrowse();  // posts a pending edit before moving
    QStringList alsoReadWithRows() const;
    void fetch();
    void readPacket(int rows, bool notify);
    void setCurrent(int row, bool force = false);
    void setState(State state);
    QVariant lookupValue(const FieldInfo& field, int row) const;
    // Names read by key are read again after the rows are.
    void esquecerNomesLidos();
    // Another workstation changed the row being edited: shows the row as it is now, ends the
    // edit, throws.
    [[noreturn]] void refuseChangedRow(const ConflitoGravacao& conflict);
    // A delete met a row another workstation changed: the values it committed are shown.
    [[noreturn]] void refuseChangedDelete(const ConflitoGravacao& conflict);
    void backToBrowse();  // after a post or a cancelled edit
    void masterMoved();
    void sortRows(int fieldIndex, Qt::SortOrder order);
    QVariant masterValue() const;
    void removeRow(int row);

    ConsultaDataset m_consulta;
    CamposDataset m_campos;
    CursorDataset m_cursor{m_consulta, m_campos};
    BufferEdicao m_edicao;
    GravadorDataset m_gravador{*this, m_consulta, m_campos};
    bool m_readOnly = false;

    QPointer<Dataset> m_master;
    QString m_masterField;

    QString m_sortField;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Dataset::LocateOptions)

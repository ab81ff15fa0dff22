#pragma once

#include "Dinheiro.h"
#include "FieldInfo.h"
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
class Dataset : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    enum LocateOption { CaseInsensitive = 0x1, PartialKey = 0x2 };
    Q_DECLARE_FLAGS(LocateOptions, LocateOption)

    using Hook = std::function<void(Dataset&)>;

    explicit Dataset(const QString& name, QObject* parent = nullptr);
    ~Dataset() override;

    // --- where the rows come from -------------------------------------------------------
    void setConnectionName(const QString& connectionName);
    QString connectionName() const { return m_connectionName; }
    void setSchemaDatabase(SchemaDatabase database) { m_schemaDatabase = database; }

    // The SQL text (":name" placeholders). Changing it while open takes effect at the next open.
    void setSql(const QString& sql);
    QString sql() const { return m_sql; }
    // The design text: the text a window restores when it wants the whole table.
    void setDesignSql(const QString& sql);
    QString designSql() const { return m_designSql; }
    void restoreDesignSql() { setSql(m_designSql); }
    // A table dataset: all rows of `table`.
    void setTableName(const QString& table);
    // What a list shows: "SELECT * FROM table" then reads only these columns (with the key and
    // what lookups, a master and the chosen order need); the rest of a row (memos, pictures,
    // columns no list shows) is read for that row alone when one of its values is asked for or
    // the row is edited. Empty: every column. Takes effect at the next open or refresh.
    void setListColumns(const QStringList& columns) { m_listColumns = columns; }
    QStringList listColumns() const { return m_listColumns; }

    void setParam(const QString& name, const QVariant& value);
    void clearParams() { m_params.clear(); }
    QVariantMap params() const { return m_params; }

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
    bool isActive() const { return m_state != State::Inactive; }
    // Re-reads the rows and keeps the current row by its key.
    void refresh();
    // Runs the SQL text as a statement without result set.
    void execSql();
    State state() const { return m_state; }

    // --- navigation -----------------------------------------------------------------------
    // All rows of the result (reads whatever is still pending).
    int recordCount() const;
    bool isEmpty() const { return m_rows.empty(); }

    // On Firebird, outside a transaction, rows arrive in packets: opening reads the first
    // packet and the rest comes when it is needed (scrolling grids, moving past the last row
    // read, or anything that needs every row). 0 reads everything at open.
    void setPacketRecords(int rows) { m_packetRecords = rows; }
    int packetRecords() const { return m_packetRecords; }
    int fetchedCount() const { return int(m_rows.size()); }
    bool canFetchMore() const { return m_pending != nullptr; }
    void fetchMore(int rows);
    void fetchAll() const;
    int recNo() const { return m_current; }  // 0-based; -1 when empty
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    void first();
    void last();
    void next();
    void prior();
    void setRecNo(int row);
    bool locate(const QString& field, const QVariant& value, LocateOptions options = {});
    // Row whose `field` equals `value` (exact), or -1; indexed, cheap to repeat.
    int findRow(const QString& field, const QVariant& value) const;

    // --- fields ---------------------------------------------------------------------------
    const QList<FieldInfo>& fields() const { return m_fields; }
    int fieldIndex(const QString& name) const;
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }
    const FieldInfo& field(const QString& name) const;
    const FieldInfo& fieldAt(int index) const { return m_fields.at(index); }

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
    bool isModified() const { return !m_modified.isEmpty(); }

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
    using Row = QList<QVariant>;

    struct Source {
        QString table;
        QString key;
    };

    void ensureActive(const char* action) const;
    void checkBrowse();            // posts a pending edit before moving
    Source source() const;
    QString effectiveSql(QStringList* selectedFields) const;
    // Which columns of `table` a list reads with its rows (see setListColumns).
    bool readWithRows(const ColumnDef& column, const QString& key) const;
    // Reads the columns a list left out for `row`, once.
    void completeRow(int row) const;
    void fetch();
    // Reads up to `max` rows (all when max <= 0) of `query` into `into`; true when exhausted.
    bool readRows(QSqlQuery& query, int max, std::vector<QList<QVariant>>& into) const;
    void releasePending() const;
    void readPacket(int rows, bool notify);
    void resolveFields(const QStringList& columnNames, const QList<int>& columnTypes, const QList<int>& columnScales);
    FieldInfo describe(const QString& column, int metaType) const;
    QVariant convertFetched(const FieldInfo& field, const QVariant& raw) const;
    void setCurrent(int row, bool force = false);
    void setState(State state);
    void invalidateIndexes() const;
    QVariant lookupValue(const FieldInfo& field, int row) const;
    const LookupField* lookupOf(const QString& name) const;
    void checkValues(const Row& row) const;
    void postInsert();
    void postUpdate();
    // Another workstation changed the row being edited: shows `current` (that row read again),
    // ends the edit, throws.
    [[noreturn]] void refuseChangedRow(const Row& current, const QString& technical);
    // A delete met a row another workstation changed: the values it committed are shown.
    [[noreturn]] void refuseChangedDelete(const Row& current, const QString& technical);
    // "column holds `old`" for the WHERE of a guarded write, its parameters added to `params`.
    QString unchangedCondition(int field, const QVariant& old, QVariantMap& params) const;
    QVariant bindable(int field, const QVariant& value, bool firebird) const;
    void backToBrowse();  // after a post or a cancelled edit
    Row readRowByKey(const QVariant& key) const;
    QString selectListForReread() const;
    void masterMoved();
    void sortRows(int fieldIndex, Qt::SortOrder order);
    QVariant masterValue() const;

    QString m_connectionName;
    SchemaDatabase m_schemaDatabase = SchemaDatabase::Main;
    QString m_sql;
    QString m_designSql;
    QVariantMap m_params;
    QString m_updateTable;
    QString m_updateKey;
    bool m_readOnly = false;

    QHash<QString, FieldInfo> m_declared;  // by upper-case name
    QList<LookupField> m_lookups;

    QPointer<Dataset> m_master;
    QString m_masterField;
    QString m_detailField;

    QList<FieldInfo> m_fields;
    QHash<QString, int> m_fieldIndex;      // upper-case name -> index
    QList<int> m_fetchedColumns;           // field index of each selected column
    QStringList m_listColumns;
    // With list columns the fields read come first and a row holds only them until completed.
    int m_shortWidth = 0;
    mutable std::vector<Row> m_rows;  // rows are completed on demand by const readers
    mutable std::unique_ptr<QSqlQuery> m_pending;  // the rest of the result, not read yet
    int m_packetRecords = 500;
    int m_current = -1;
    bool m_bof = true;
    bool m_eof = true;
    State m_state = State::Inactive;

    Row m_buffer;
    QSet<int> m_modified;
    QHash<int, QString> m_inputErrors;  // field index -> refusal
    int m_editRow = -1;

    QString m_sortField;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;

    mutable QHash<int, QHash<QString, int>> m_indexes;  // field index -> key text -> row
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Dataset::LocateOptions)

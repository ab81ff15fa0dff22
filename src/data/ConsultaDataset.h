#pragma once

#include "SchemaCatalogue.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class QSqlQuery;

// Where a dataset's posts go: its update table and that table's key.
struct OrigemDataset {
    QString table;
    QString key;
};

// The statement of a dataset: its SQL text and parameters, the table posts go to, the columns
// a list reads, and the text actually run (list columns, a master's condition).
class ConsultaDataset {
public:
    // The parameter a detail's statement gets its master's value in.
    static const QString MasterParam;

    void setConnectionName(const QString& name) { m_connectionName = name; }
    const QString& connectionName() const { return m_connectionName; }
    // The connection, not opened.
    QSqlDatabase database() const;
    void setSchemaDatabase(SchemaDatabase database) { m_schemaDatabase = database; }
    SchemaDatabase schemaDatabase() const { return m_schemaDatabase; }

    void setSql(const QString& sql) { m_sql = sql; }
    const QString& sql() const { return m_sql; }
    void setDesignSql(const QString& sql);
    const QString& designSql() const { return m_designSql; }

    void setParam(const QString& name, const QVariant& value);
    void clearParams() { m_params.clear(); }
    const QVariantMap& params() const { return m_params; }
    // The parameters run: with a master, its value too.
    QVariantMap paramsWithMaster(bool detail, const QVariant& masterValue) const;

    void setUpdateTable(const QString& table, const QString& keyField);
    OrigemDataset source() const;

    void setListColumns(const QStringList& columns) { m_listColumns = columns; }
    const QStringList& listColumns() const { return m_listColumns; }

    void setDetailField(const QString& field) { m_detailField = field; }
    const QString& detailField() const { return m_detailField; }

    // The text run. "SELECT * FROM table" reads pictures (and, for a list, the columns it does
    // not show) later: then `selectedFields` gets every column of the table, those read first.
    // `alsoRead` names what a list reads besides its columns (an order, lookup keys).
    QString effectiveSql(bool detail, const QStringList& alsoRead, QStringList* selectedFields) const;

    // "SELECT columns FROM table WHERE key = :k" of the update table.
    QString selectByKey(const QString& columns) const;
    // A SELECT on the connection, its scaled decimals read as exact text.
    QSqlQuery prepareSelect(const QString& sql, const QVariantMap& params) const;

private:
    bool readWithRows(const ColumnDef& column, const QString& key, const QStringList& alsoRead) const;

    QString m_connectionName;
    SchemaDatabase m_schemaDatabase = SchemaDatabase::Main;
    QString m_sql;
    QString m_designSql;
    QVariantMap m_params;
    QString m_updateTable;
    QString m_updateKey;
    QStringList m_listColumns;
    QString m_detailField;
};

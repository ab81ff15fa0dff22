#pragma once

#include "DataSource.h"
#include "Dataset.h"
#include "QueryFunctions.h"

#include <QObject>

// What the data modules share: datasets with their design SQL on a named connection, one data
// source per dataset ("qClientes" -> "dsClientes"), lookup fields between datasets.
class ModuloDados : public QObject {
    Q_OBJECT
protected:
    using QObject::QObject;

    Dataset* query(const QString& name, const QString& designSql, const QString& connection = ConnectionNames::Banco);
    DataSource* source(Dataset* dataset);

    // Adds to `target` the field `name` showing `result` of the `source` row whose `sourceKey`
    // equals `target`'s `keyField`.
    static void lookup(Dataset* target, const char* name, const char* label, int size, const char* keyField,
                       Dataset* source, const char* sourceKey, const char* result, FieldKind kind = FieldKind::Text,
                       const char* editMask = "");
};

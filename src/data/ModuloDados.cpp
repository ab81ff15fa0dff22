/*
 * Thin helpers that hand dataset creation and lookup fields to DefinicaoDataset and build one
 * DataSource per dataset, passing the module itself to each call.
 */
#include "ModuloDados.h"

#include "DefinicaoDataset.h"

Dataset* ModuloDados::query(const QString& name, const QString& designSql, const QString& connection)
{
    return DefinicaoDataset::novo(name, designSql, this, connection);
}

DataSource* ModuloDados::source(Dataset* dataset)
{
    // mid(1) drops exactly one leading character, whatever it is, before "ds" is put in front.
    return new DataSource(QStringLiteral("ds") + dataset->objectName().mid(1), dataset, this);
}

void ModuloDados::lookup(Dataset* target, const char* name, const char* label, int size, const char* keyField,
                         Dataset* source, const char* sourceKey, const char* result, FieldKind kind, const char* editMask)
{
    DefinicaoDataset::lookup(target, name, label, size, keyField, source, sourceKey, result, kind, editMask);
}

#include "ModuloDados.h"

Dataset* ModuloDados::query(const QString& name, const QString& designSql, const QString& connection)
{
    auto* d = new Dataset(name, this);
    d->setConnectionName(connection);
    d->setDesignSql(designSql);
    return d;
}

DataSource* ModuloDados::source(Dataset* dataset)
{
    return new DataSource(QStringLiteral("ds") + dataset->objectName().mid(1), dataset, this);
}

void ModuloDados::lookup(Dataset* target, const char* name, const char* label, int size, const char* keyField,
                         Dataset* source, const char* sourceKey, const char* result, FieldKind kind, const char* editMask)
{
    LookupField l;
    l.name = QString::fromLatin1(name);
    l.label = QString::fromUtf8(label);
    l.size = size;
    l.keyField = QString::fromLatin1(keyField);
    l.lookupDataset = source;
    l.lookupKey = QString::fromLatin1(sourceKey);
    l.resultField = QString::fromLatin1(result);
    l.kind = kind;
    l.editMask = QString::fromUtf8(editMask);
    target->addLookupField(l);
}

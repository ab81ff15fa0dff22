#pragma once

#include <QObject>
#include <QPointer>

#include "Dataset.h"

// The named link between a dataset and the grids and controls shown over it ("dsClientes").
class DataSource : public QObject {
    Q_OBJECT
public:
    DataSource(const QString& name, Dataset* dataset, QObject* parent) : QObject(parent), m_dataset(dataset)
    {
        setObjectName(name);
    }
    Dataset* dataset() const { return m_dataset; }

private:
    QPointer<Dataset> m_dataset;
};

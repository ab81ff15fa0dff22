#pragma once

#include "Dataset.h"
#include "DatasetModel.h"

#include <QDate>

struct LadoConta;

// The grid model of receivables or payables: each row coloured by its state (settled, in time,
// overdue), black text, and the total's column title as the registers show it. The state comes
// from the row's own values: nothing is queried per row.
class ModeloContas : public DatasetModel {
    Q_OBJECT
public:
    ModeloContas(Dataset* dataset, const LadoConta& lado, QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // "Today" of the colours; the current date unless a test fixes it.
    void setHoje(const QDate& hoje) { m_hoje = hoje; }

private:
    const LadoConta& m_lado;
    QDate m_hoje;
};

/*
 * A table model over a Dataset that colors each account row by its state and relabels the total
 * column. The background comes from the row's total, paid amount and due date through
 * RegrasContas; other roles fall through to DatasetModel.
 */
#include "ModeloContas.h"

#include "Dataset.h"
#include "LadoConta.h"
#include "RegrasContas.h"

#include <QBrush>

ModeloContas::ModeloContas(Dataset* dataset, const LadoConta& lado, QObject* parent)
    : DatasetModel(dataset, parent), m_lado(lado)
{
}

QVariant ModeloContas::data(const QModelIndex& index, int role) const
{
    // Text stays black on every valid cell, whatever the background.
    if (role == Qt::ForegroundRole && index.isValid())
        return QBrush(Qt::black);
    if (role != Qt::BackgroundRole || !index.isValid() || !dataset())
        return DatasetModel::data(index, role);
    const Dataset& d = *dataset();
    const auto valor = [&](const QString& campo) {
        const int f = d.fieldIndex(campo);
        // A column the dataset lacks reads as null instead of failing.
        return f < 0 ? QVariant() : d.valueAt(index.row(), f);
    };
    try {
        // m_hoje stands in for the current date when it is valid.
        const RegrasContas::Estado estado = RegrasContas::estado(
            Dinheiro::deVariant(valor(m_lado.coluna("VR_TOTAL"))), Dinheiro::deVariant(valor(m_lado.colunaQuitado)),
            valor(m_lado.coluna("DT_VENCIMENTO")).toDate(), m_hoje.isValid() ? m_hoje : QDate::currentDate());
        return QBrush(RegrasContas::cor(estado));
    } catch (const std::exception&) {
        return {};
    }
}

QVariant ModeloContas::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only the horizontal display text of the VR_TOTAL column changes, trailing spaces included.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && fieldAt(section) == m_lado.coluna("VR_TOTAL"))
        return QStringLiteral("Vr. Total   ");
    return DatasetModel::headerData(section, orientation, role);
}

#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <QStringList>

class Dataset;

// A grid model over a Dataset: one row per record, the chosen fields as columns, titles from
// the field labels, values formatted as the fields display them. Reads rows in place, so
// large datasets cost nothing until they are shown.
class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DatasetModel(Dataset* dataset, QObject* parent = nullptr);

    Dataset* dataset() const { return m_dataset; }

    // Field names shown, in order; empty = every field of the dataset.
    void setColumns(const QStringList& fieldNames);
    QStringList columns() const;
    QString fieldAt(int column) const;
    int columnOf(const QString& fieldName) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    // Further packets of a large result arrive as the grid scrolls.
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Title clicks order the dataset in memory.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // True while a row goes away (between the dataset's rowAboutToBeRemoved and rowRemoved).
    bool removendoLinha() const { return m_removendo; }

private:
    void resetColumns();
    const QList<int>& fieldIndexes() const;

    QPointer<Dataset> m_dataset;
    QStringList m_requested;
    mutable QList<int> m_fieldIndexes;
    mutable bool m_indexesValid = false;
    bool m_removendo = false;  // between the dataset's rowAboutToBeRemoved and rowRemoved
};

/*
 * Presents a Dataset to Qt views as a flat table model whose rows are the rows fetched so far and
 * whose columns are either every field or the requested field names the dataset has. Each Dataset
 * signal is turned into the matching model notification. Begin and end halves arrive as separate
 * signals, so the dataset must pair them in order for the view to stay consistent. The mapping
 * from column to field index is cached and is rebuilt lazily after a reset or a new column list.
 * Grids pull further packets through canFetchMore and fetchMore, and sorting is handed to
 * Dataset::sortBy.
 */
#include "DatasetModel.h"

#include "Dataset.h"
#include "DatabaseError.h"

DatasetModel::DatasetModel(Dataset* dataset, QObject* parent) : QAbstractTableModel(parent), m_dataset(dataset)
{
    // Opening, refreshing or re-sorting can change the fields, so the cached column mapping is
    // dropped inside the reset.
    connect(dataset, &Dataset::rowsReset, this, [this] {
        beginResetModel();
        m_indexesValid = false;
        endResetModel();
    });
    // Rows the model does not count, such as -1, produce no notification.
    connect(dataset, &Dataset::rowChanged, this, [this](int row) {
        if (row >= 0 && row < rowCount())
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
    connect(dataset, &Dataset::rowAboutToBeInserted, this, [this](int row) { beginInsertRows({}, row, row); });
    connect(dataset, &Dataset::rowInserted, this, [this] { endInsertRows(); });
    connect(dataset, &Dataset::rowAboutToBeRemoved, this, [this](int row) {
        // m_removendo stays true from here until rowRemoved ends the removal.
        m_removendo = true;
        beginRemoveRows({}, row, row);
    });
    connect(dataset, &Dataset::rowsAboutToBeAppended, this, [this](int first, int last) { beginInsertRows({}, first, last); });
    connect(dataset, &Dataset::rowsAppended, this, [this] { endInsertRows(); });
    connect(dataset, &Dataset::rowRemoved, this, [this] {
        endRemoveRows();
        m_removendo = false;
    });
}

// An empty list shows every field. Names the dataset lacks are skipped when the mapping is
// rebuilt.
void DatasetModel::setColumns(const QStringList& fieldNames)
{
    beginResetModel();
    m_requested = fieldNames;
    m_indexesValid = false;
    endResetModel();
}

// Built only on first use after invalidation. For example, requested names NOME, XPTO and ID,
// where XPTO is absent, give two columns mapping to the indexes of NOME and ID.
const QList<int>& DatasetModel::fieldIndexes() const
{
    if (!m_indexesValid) {
        m_fieldIndexes.clear();
        if (m_dataset) {
            if (m_requested.isEmpty()) {
                for (int i = 0; i < m_dataset->fields().size(); ++i)
                    m_fieldIndexes << i;
            } else {
                for (const QString& name : m_requested) {
                    const int f = m_dataset->fieldIndex(name);
                    if (f >= 0)
                        m_fieldIndexes << f;
                }
            }
        }
        m_indexesValid = true;
    }
    return m_fieldIndexes;
}

QStringList DatasetModel::columns() const
{
    QStringList names;
    for (int f : fieldIndexes())
        names << m_dataset->fieldAt(f).name;
    return names;
}

QString DatasetModel::fieldAt(int column) const
{
    const QList<int>& idx = fieldIndexes();
    if (column < 0 || column >= idx.size())
        return {};
    return m_dataset->fieldAt(idx[column]).name;
}

// Matching ignores case, and the column names are rebuilt on every call. Returns -1 when the field
// is not shown.
int DatasetModel::columnOf(const QString& fieldName) const
{
    const QStringList names = columns();
    for (int c = 0; c < names.size(); ++c)
        if (names[c].compare(fieldName, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

int DatasetModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !m_dataset)
        return 0;
    // The fetched count is used rather than recordCount so that counting does not read pending
    // packets; the view grows through fetchMore.
    return m_dataset->fetchedCount();
}

bool DatasetModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_dataset && m_dataset->canFetchMore();
}

void DatasetModel::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid() || !m_dataset)
        return;
    try {
        // One packet per request keeps the grid reading in the same steps as the dataset.
        m_dataset->fetchMore(m_dataset->packetRecords());
    } catch (const DatabaseError&) {
        // The rows read so far stay; the grid simply stops growing.
    }
}

int DatasetModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !m_dataset)
        return 0;
    return int(fieldIndexes().size());
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_dataset)
        return {};
    const QList<int>& idx = fieldIndexes();
    if (index.column() >= idx.size())
        return {};
    const int f = idx[index.column()];
    switch (role) {
    case Qt::DisplayRole:
        return m_dataset->displayTextAt(index.row(), f);
    case Qt::EditRole:
        return m_dataset->valueAt(index.row(), f);
    case Qt::TextAlignmentRole:
        if (m_dataset->fieldAt(f).isNumeric())
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and other roles get the default behaviour.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || !m_dataset)
        return QAbstractTableModel::headerData(section, orientation, role);
    const QList<int>& idx = fieldIndexes();
    if (section < 0 || section >= idx.size())
        return {};
    return m_dataset->fieldAt(idx[section]).title();
}

void DatasetModel::sort(int column, Qt::SortOrder order)
{
    const QString name = fieldAt(column);
    // Clicks on an unknown column or on a closed dataset leave the order as it is.
    if (name.isEmpty() || !m_dataset || !m_dataset->isActive())
        return;
    try {
        m_dataset->sortBy(name, order);
    } catch (const DatabaseError&) {
        // A pending edit that cannot be posted keeps the current order.
    }
}

/*
 * Fills a combo box lazily. instalar swaps in this model, which stays empty until ler runs the
 * reader. ler is called by the event filter on the box and its line edit (focus, clicks, wheel)
 * and by index() for any non-negative row. It runs at most once, whether the reader succeeds,
 * throws or gives nothing. The box's "nothing chosen" state and typed text survive the insertion.
 */
#include "ListaTardia.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>

ListaTardia::ListaTardia(QComboBox* caixa, Leitor leitor) : QAbstractListModel(caixa), m_caixa(caixa), m_leitor(std::move(leitor)) {}

ListaTardia* ListaTardia::instalar(QComboBox* caixa, Leitor leitor)
{
    auto* lista = new ListaTardia(caixa, std::move(leitor));
    // Sizing by the items would read them at once.
    caixa->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    if (caixa->minimumContentsLength() == 0)
        caixa->setMinimumContentsLength(12);
    caixa->setModel(lista);  // the combo box's own model goes with it
    caixa->setCurrentIndex(-1);
    caixa->installEventFilter(lista);
    if (caixa->lineEdit())
        caixa->lineEdit()->installEventFilter(lista);
    return lista;
}

void ListaTardia::ler()
{
    if (m_lida)
        return;
    // Set before reading, so a reader that throws or returns nothing is not called again, and
    // index() calls made during the row insertion return at once instead of re-entering.
    m_lida = true;
    QStringList valores;
    try {
        valores = m_leitor ? m_leitor() : QStringList();
    } catch (const std::exception&) {
        // A list that cannot be read stays empty; the filter still takes typed text.
    }
    if (valores.isEmpty())
        return;
    // Items arriving in an empty list would make the first one current.
    const int atual = m_caixa ? m_caixa->currentIndex() : -1;
    const QString texto = m_caixa ? m_caixa->currentText() : QString();
    beginInsertRows({}, 0, int(valores.size()) - 1);
    m_valores = std::move(valores);
    endInsertRows();
    // Undone only when nothing was chosen before; a choice the user already made stays.
    if (m_caixa && atual < 0 && m_caixa->currentIndex() >= 0) {
        m_caixa->setCurrentIndex(-1);
        if (m_caixa->isEditable())
            m_caixa->setEditText(texto);
    }
}

bool ListaTardia::eventFilter(QObject* objeto, QEvent* evento)
{
    switch (evento->type()) {
    case QEvent::FocusIn:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        ler();
        break;
    default:
        break;
    }
    // Events are never consumed, so the box still handles the focus, clicks and wheel itself.
    return QAbstractListModel::eventFilter(objeto, evento);
}

int ListaTardia::rowCount(const QModelIndex& parent) const
{
    // A flat list: only the invisible root has rows.
    return parent.isValid() ? 0 : int(m_valores.size());
}

QModelIndex ListaTardia::index(int row, int column, const QModelIndex& parent) const
{
    if (row >= 0)
        const_cast<ListaTardia*>(this)->ler();
    return QAbstractListModel::index(row, column, parent);
}

QVariant ListaTardia::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_valores.size()) || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return m_valores.at(index.row());
}

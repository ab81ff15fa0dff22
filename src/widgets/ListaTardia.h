#pragma once

#include <QAbstractListModel>
#include <QPointer>
#include <QStringList>

#include <functional>

class QComboBox;

// The items of a combo box read the first time the user reaches for them (focus, a click, the
// wheel) or an item is looked up, instead of when the window opens: reading them groups a whole
// table. What the list holds is what the reader gives, unchanged; until then it is empty.
class ListaTardia : public QAbstractListModel {
    Q_OBJECT
public:
    using Leitor = std::function<QStringList()>;

    // Gives `caixa` this list, with no item chosen; its width no longer follows the items.
    static ListaTardia* instalar(QComboBox* caixa, Leitor leitor);

    bool lida() const { return m_lida; }
    // Reads the items now (once).
    void ler();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // Looking an item up reads the list first.
    QModelIndex index(int row, int column = 0, const QModelIndex& parent = {}) const override;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    ListaTardia(QComboBox* caixa, Leitor leitor);

    QPointer<QComboBox> m_caixa;
    Leitor m_leitor;
    bool m_lida = false;
    QStringList m_valores;
};

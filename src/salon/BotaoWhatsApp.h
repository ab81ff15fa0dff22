#pragma once

#include <QElapsedTimer>
#include <QStyledItemDelegate>

#include <functional>

// A grid column whose cells carry a WhatsApp number (role NumeroRole, "" when none) drawn as
// a push button: a click on it runs the action of its row once, also when double-clicked.
class BotaoWhatsApp : public QStyledItemDelegate {
public:
    static constexpr int NumeroRole = Qt::UserRole + 1;

    BotaoWhatsApp(QObject* parent, std::function<void(int linha)> aoClicar);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    std::function<void(int)> m_aoClicar;
    int m_ultimaLinha = -1;
    QElapsedTimer m_ultimoClique;
};

/*
 * An item delegate that draws a push button in any cell whose NumeroRole holds a number. When the
 * left button is released inside that cell, it calls aoClicar with the row. Cells without a number
 * are painted and handled by the default delegate. m_ultimaLinha and m_ultimoClique keep the last
 * clicked row and the time of that click, so the second click of a double click does not run the
 * callback again.
 */
#include "BotaoWhatsApp.h"

#include "Acao.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

BotaoWhatsApp::BotaoWhatsApp(QObject* parent, std::function<void(int linha)> aoClicar)
    : QStyledItemDelegate(parent), m_aoClicar(std::move(aoClicar))
{
}

void BotaoWhatsApp::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (index.data(NumeroRole).toString().isEmpty()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionButton botao;
    // Insets the button by 2 pixels on each side and 1 pixel at the top and bottom, so
    // neighbouring buttons do not touch.
    botao.rect = option.rect.adjusted(2, 1, -2, -1);
    botao.text = index.data(Qt::DisplayRole).toString();
    botao.state = QStyle::State_Enabled | QStyle::State_Raised;
    QStyle* estilo = option.widget ? option.widget->style() : QApplication::style();
    estilo->drawControl(QStyle::CE_PushButton, &botao, painter, option.widget);
}

QSize BotaoWhatsApp::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Adds 24 by 6 pixels to the text size to leave room for the button frame.
    return QStyledItemDelegate::sizeHint(option, index) + QSize(24, 6);
}

bool BotaoWhatsApp::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                const QModelIndex& index)
{
    if (index.data(NumeroRole).toString().isEmpty())
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    // The double-click event itself is swallowed, so the view does not start editing the cell or
    // act on it.
    if (event->type() == QEvent::MouseButtonDblClick)
        return true;
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // As with a real button, releasing outside the cell or with another mouse button does
        // nothing.
        if (mouse->button() != Qt::LeftButton || !option.rect.contains(mouse->position().toPoint()))
            return false;
        // The second click of a double click is not a second message.
        const int linha = index.row();
        // For example, two releases on row 3 within the system's double-click interval send one
        // message; a release on another row, or one after the interval, sends a new one.
        if (linha == m_ultimaLinha && m_ultimoClique.isValid() && m_ultimoClique.elapsed() < QApplication::doubleClickInterval())
            return true;
        m_ultimaLinha = linha;
        m_ultimoClique.start();
        Acao::executar([this, linha] { m_aoClicar(linha); });
        return true;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

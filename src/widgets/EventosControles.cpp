/*
 * Routes control events to reactions registered with ligar. ligar stores each reaction by watched
 * object and event kind, then installs this object as that object's event filter. eventFilter maps
 * each incoming Qt event to an Evento with eventoDe, finds the reaction for the watched object and
 * runs it through Acao::executar. Only Enter is consumed.
 */
#include "EventosControles.h"

#include "Acao.h"

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include <optional>

namespace {

std::optional<EventosControles::Evento> eventoDe(const QEvent* evento)
{
    using E = EventosControles::Evento;
    switch (evento->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        // Focus that moves because the window was activated or a popup opened is not a real entry
        // or exit, so it maps to no Evento.
        const auto razao = static_cast<const QFocusEvent*>(evento)->reason();
        if (razao == Qt::ActiveWindowFocusReason || razao == Qt::PopupFocusReason)
            return std::nullopt;
        return evento->type() == QEvent::FocusIn ? E::Entrar : E::Sair;
    }
    case QEvent::MouseButtonRelease:
        return E::Clique;
    case QEvent::MouseButtonDblClick:
        return E::DuploClique;
    case QEvent::KeyPress: {
        const int tecla = static_cast<const QKeyEvent*>(evento)->key();
        // Return or keypad Enter with no modifier, or with only the keypad modifier, counts;
        // Ctrl+Enter or Shift+Enter give no Evento and pass through.
        if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter)
            && (static_cast<const QKeyEvent*>(evento)->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier)
            return E::Enter;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

}  // namespace

void EventosControles::ligar(QWidget* controle, Evento evento, std::function<void()> reacao)
{
    QList<QObject*> alvos{controle};
    // Mouse events of memos and grids arrive at their viewport, those of an editable combo at
    // its line; the focus stays with the control itself.
    if (evento != Evento::Entrar && evento != Evento::Sair) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(controle))
            alvos << area->viewport();
        if (auto* combo = qobject_cast<QComboBox*>(controle); combo && combo->lineEdit())
            alvos << combo->lineEdit();
    }
    for (QObject* alvo : alvos) {
        // A later ligar for the same object and event replaces the earlier reaction.
        m_reacoes[alvo].insert(int(evento), reacao);
        alvo->installEventFilter(this);
    }
}

bool EventosControles::eventFilter(QObject* objeto, QEvent* evento)
{
    const auto tipo = eventoDe(evento);
    if (!tipo)
        return false;
    const auto reacoes = m_reacoes.constFind(objeto);
    if (reacoes == m_reacoes.constEnd())
        return false;
    const auto reacao = reacoes->constFind(int(*tipo));
    if (reacao == reacoes->constEnd())
        return false;
    // The reaction is copied before it runs, so it stays valid even if running it changes
    // m_reacoes.
    const std::function<void()> executar = *reacao;
    Acao::executar(executar);
    // Returning true only for Enter takes the key away from the control; focus and mouse events
    // still reach it.
    return *tipo == Evento::Enter;
}

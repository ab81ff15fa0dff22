#pragma once

#include "Acao.h"

#include <QEvent>
#include <QHash>
#include <QObject>

#include <functional>
#include <utility>

class QWidget;

// The control events the cash windows react to, beyond the widgets' own signals: entering and
// leaving a box (a real move of the focus, not a message box or a popup taking it), clicks and
// double clicks on labels, images and read-only boxes, Enter in a box. Every reaction runs
// inside Acao, so no error escapes.
class EventosControles : public QObject {
    Q_OBJECT
public:
    enum class Evento { Entrar, Sair, Clique, DuploClique, Enter };

    explicit EventosControles(QObject* parent) : QObject(parent) {}

    // `reacao` runs on `evento` of `controle` (a memo or a combo: its inner editor too). Enter
    // reactions take the key; the others let the control see the event.
    void ligar(QWidget* controle, Evento evento, std::function<void()> reacao);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QHash<QObject*, QHash<int, std::function<void()>>> m_reacoes;
};

// A slot for any signal that runs `acao` (which takes no argument) inside Acao.
template <typename F>
auto emAcao(F acao)
{
    return [acao = std::move(acao)](auto&&...) { Acao::executar(acao); };
}

#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QTimer;

// A small borderless coloured window at the bottom-right corner of the screen that confirms
// an operation without taking the keyboard focus. It closes at a click or key and destroys
// itself five seconds after it was created. It never covers the buttons of the active window:
// it goes beside that window, or above its buttons, and where no place is free clicks pass
// through it to what is below.
class TformFuncaoExibirNotificacao : public QWidget {
    Q_OBJECT

public:
    static constexpr int duracaoMs = 5000;

    // tipo: "success", "danger", "warning" or "info" (exact); any other keeps the neutral colour.
    TformFuncaoExibirNotificacao(const QString& tipo, const QString& titulo, const QString& mensagem,
                                 int largura, int altura);

    // The background colour of a kind, or an invalid colour for an unknown kind.
    static QColor corDoTipo(const QString& tipo);

    // Places the window at the corner (above notifications still open) or where it leaves the
    // buttons of formulario's window free, shows it without activating it and leaves the focus
    // with that window. When another window becomes active it moves off that one's buttons.
    void exibir(QWidget* formulario);

    // Whether clicks pass through it (no place left its window's buttons free).
    bool deixaPassarCliques() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void posicionar(QWidget* ativa);

    QTimer* Timer1 = nullptr;
};

// Shows a notification; formulario (may be null) keeps the focus. Never fails: an error while
// building the window is swallowed so the operation that asked for it goes on.
void funcaoExibirNotificacao(QWidget* formulario, const QString& tipo, const QString& titulo,
                             const QString& mensagem = {}, int largura = 350, int altura = 100);

// The most recent notification (null once it is gone).
extern QPointer<TformFuncaoExibirNotificacao> formFuncaoExibirNotificacao;

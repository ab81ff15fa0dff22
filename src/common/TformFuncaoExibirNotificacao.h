#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QTimer;

// A small borderless coloured window at the bottom-right corner of the screen that confirms
// an operation without taking the keyboard focus. It closes at a click or key and destroys
// itself five seconds after it was created.
class TformFuncaoExibirNotificacao : public QWidget {
    Q_OBJECT

public:
    static constexpr int duracaoMs = 5000;

    // tipo: "success", "danger", "warning" or "info" (exact); any other keeps the neutral colour.
    TformFuncaoExibirNotificacao(const QString& tipo, const QString& titulo, const QString& mensagem,
                                 int largura, int altura);

    // The background colour of a kind, or an invalid colour for an unknown kind.
    static QColor corDoTipo(const QString& tipo);

    // Places the window at the corner (above notifications still open), shows it without
    // activating it and leaves the focus with formulario's window.
    void exibir(QWidget* formulario);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QTimer* Timer1 = nullptr;
};

// Shows a notification; formulario (may be null) keeps the focus. Never fails: an error while
// building the window is swallowed so the operation that asked for it goes on.
void funcaoExibirNotificacao(QWidget* formulario, const QString& tipo, const QString& titulo,
                             const QString& mensagem = {}, int largura = 350, int altura = 100);

// The most recent notification (null once it is gone).
extern QPointer<TformFuncaoExibirNotificacao> formFuncaoExibirNotificacao;

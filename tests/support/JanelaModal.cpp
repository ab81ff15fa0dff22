/*
 * Answers a modal dialog of a given class once: a 20 ms timer owned by the application polls until
 * such a dialog is the active modal window and visible.
 */
#include "JanelaModal.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

void quandoAbrir(const char* classe, std::function<void(QDialog*)> acao)
{
    auto* timer = new QTimer(qApp);
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, classe, acao] {
        auto* janela = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!janela || !janela->inherits(classe) || !janela->isVisible())
            return;
        // The timer stops before the action runs, so a nested event loop inside the action cannot
        // answer the same dialog twice.
        timer->stop();
        timer->deleteLater();
        acao(janela);
    });
    timer->start();
}

void rejeitar(QDialog* janela)
{
    janela->reject();
}

/*
 * Gives cash windows a one-time first-show step and window-wide key shortcuts, each run through
 * Acao::executar.
 */
#include "JanelaCaixa.h"

#include "Acao.h"

#include <QShortcut>

void JanelaCaixa::adicionarTecla(int tecla, std::function<void()> acao)
{
    auto* atalho = new QShortcut(QKeySequence(tecla), this);
    atalho->setContext(Qt::WindowShortcut);
    connect(atalho, &QShortcut::activated, this, [acao = std::move(acao)] { Acao::executar(acao); });
}

void JanelaCaixa::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // m_mostrado makes aoMostrar run only once; showing the window again after hiding it skips the
    // step.
    if (m_mostrado)
        return;
    m_mostrado = true;
    Acao::executar([this] { aoMostrar(); });
}

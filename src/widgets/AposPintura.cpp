#include "AposPintura.h"

#include <QEvent>
#include <QWidget>

#include <utility>

AposPintura::AposPintura(QWidget* alvo) : QObject(alvo), m_alvo(alvo)
{
    alvo->installEventFilter(this);
}

void AposPintura::agendar(std::function<void()> passo)
{
    cancelar();
    m_passo = std::move(passo);
    // Whoever schedules need not have asked for a paint; pending ones merge with this.
    m_alvo->update();
}

void AposPintura::cancelar()
{
    // A call already posted sees another generation and does nothing.
    ++m_geracao;
    m_passo = {};
    m_postado = false;
}

bool AposPintura::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == m_alvo && evento->type() == QEvent::Paint && m_passo && !m_postado) {
        m_postado = true;
        // Posted, so the paint finishes and reaches the screen first.
        QMetaObject::invokeMethod(this, [this, g = m_geracao] { executar(g); }, Qt::QueuedConnection);
    }
    return false;
}

void AposPintura::executar(quint64 geracao)
{
    if (geracao != m_geracao || !m_passo)
        return;
    // Taken out first: the step may schedule the next one.
    const std::function<void()> passo = std::exchange(m_passo, {});
    m_postado = false;
    passo();
}

/*
 * A status bar split into sunken label panels, one per width given. Every panel but the last has a
 * fixed width; the last takes its width as a minimum and stretch 1, so it fills the rest of the
 * bar. Panels are reached by index, and an index out of range reads as empty and is ignored on
 * write. funcaoAjustaStatusBar fits a fixed panel to its text.
 */
#include "BarraStatusPaineis.h"

#include <QFontMetrics>
#include <QLabel>

BarraStatusPaineis::BarraStatusPaineis(const QList<int>& larguras, QWidget* parent) : QStatusBar(parent)
{
    setSizeGripEnabled(false);
    for (int i = 0; i < larguras.size(); ++i) {
        auto* painel = new QLabel(this);
        painel->setObjectName(QStringLiteral("painel%1").arg(i));
        painel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        painel->setIndent(2);
        const bool ultimo = i == larguras.size() - 1;
        if (!ultimo)
            painel->setFixedWidth(larguras[i]);
        else
            painel->setMinimumWidth(larguras[i]);
        addPermanentWidget(painel, ultimo ? 1 : 0);
        m_paineis << painel;
    }
}

QLabel* BarraStatusPaineis::painel(int indice) const
{
    // value() gives nullptr out of range, so each accessor quietly does nothing or returns empty.
    return m_paineis.value(indice, nullptr);
}

QString BarraStatusPaineis::texto(int indice) const
{
    const QLabel* p = painel(indice);
    return p ? p->text() : QString();
}

void BarraStatusPaineis::setTexto(int indice, const QString& texto)
{
    if (QLabel* p = painel(indice))
        p->setText(texto);
}

int BarraStatusPaineis::largura(int indice) const
{
    const QLabel* p = painel(indice);
    if (!p)
        return 0;
    // Fixed panels know their width before the bar is laid out.
    return p->minimumWidth() == p->maximumWidth() ? p->minimumWidth() : p->width();
}

void BarraStatusPaineis::setLargura(int indice, int largura)
{
    if (QLabel* p = painel(indice))
        p->setFixedWidth(largura);
}

int BarraStatusPaineis::bordaEntrePaineis() const
{
    // All panels share one frame style, so the first one's frame width stands for all.
    return m_paineis.isEmpty() ? 0 : m_paineis.first()->frameWidth();
}

void funcaoAjustaStatusBar(BarraStatusPaineis* barra, int indice)
{
    try {
        // The last panel stretches and is never resized, so a bar with one panel has nothing to
        // adjust.
        if (!barra || barra->paineis() <= 1 || indice < 0 || indice >= barra->paineis() - 1)
            return;
        const int texto = QFontMetrics(barra->font()).horizontalAdvance(barra->texto(indice));
        // Example: text 80 px wide with frame 2 gives 80 + 4 + 20 = 104.
        barra->setLargura(indice, texto + 2 * barra->bordaEntrePaineis() + 20);
    } catch (...) {
        // A panel that keeps its width is no reason to stop the caller.
    }
}

/*
 * Records the focus chain by pressing Tab and reading the focused widget after each key. It stops
 * at the first repeat, at a null focus or at 200 stops.
 */
#include "ParadasTab.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

QList<QWidget*> paradasDoTab(QWidget& janela, QWidget* inicio)
{
    janela.activateWindow();
    // A window that never becomes active takes no keyboard focus, so no stops are reported.
    if (!QTest::qWaitForWindowActive(&janela))
        return {};
    inicio->setFocus(Qt::TabFocusReason);
    QList<QWidget*> paradas;
    for (QWidget* foco = QApplication::focusWidget(); foco && !paradas.contains(foco) && paradas.size() < 200;
         foco = QApplication::focusWidget()) {
        paradas << foco;
        QTest::keyClick(foco, Qt::Key_Tab);
    }
    return paradas;
}

// Linked into every test program: each window of the program a test shows is walked for
// controls a screen reader could not name, so a window no test lists by name is covered too.

#include "NomesAcessiveis.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <QWidget>

namespace {

class VigiaNomes : public QObject {
protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        // ShowToParent comes after the window's own show handling, its controls in place.
        if (evento->type() != QEvent::ShowToParent || !objeto->isWidgetType())
            return false;
        auto* janela = static_cast<QWidget*>(objeto);
        const char* classe = janela->metaObject()->className();
        // Qt's own windows (message boxes, file dialogs, menus) name their controls themselves.
        if (!janela->isWindow() || classe[0] == 'Q' || janela->windowType() == Qt::Popup
            || janela->windowType() == Qt::ToolTip)
            return false;
        const QStringList falhas = entradasSemNome(*janela);
        if (!falhas.isEmpty() && QTest::currentTestFunction()) {
            const QByteArray texto = QByteArray(classe) + ": " + falhas.join(QStringLiteral("; ")).toUtf8();
            QTest::qFail(texto.constData(), __FILE__, __LINE__);
        }
        return false;
    }
};

void vigiar()
{
    auto* vigia = new VigiaNomes;
    vigia->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(vigia);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(vigiar)

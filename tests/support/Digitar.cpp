/*
 * Simulates a user typing into widgets, one key event per character, so the window's key handling
 * runs as it would for a person.
 */
#include "Digitar.h"

#include "Controle.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

void teclar(QWidget* caixa, const QString& texto)
{
    // Key_unknown together with the character as text lets any character through, including ones
    // that have no key code of their own.
    for (const QChar c : texto)
        QTest::sendKeyEvent(QTest::Click, caixa, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void focar(QWidget* caixa)
{
    caixa->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
}

void digitar(QWidget* caixa, const QString& texto)
{
    focar(caixa);
    auto* linha = qobject_cast<QLineEdit*>(caixa);
    // In an editable list the text is held by its inner line edit, so that edit receives the keys.
    if (auto* lista = qobject_cast<QComboBox*>(caixa))
        linha = lista->lineEdit();
    QWidget* alvo = linha ? linha : caixa;
    if (linha)
        linha->selectAll();
    // When a line edit is present, its text is selected first and Delete erases it; any other
    // control just receives a plain Delete.
    QTest::keyClick(alvo, Qt::Key_Delete);
    teclar(alvo, texto);
}

void digitar(const QWidget& janela, const char* nome, const QString& texto)
{
    digitar(controle<QWidget>(janela, nome), texto);
}

void preencher(QWidget* caixa, const QString& texto, QWidget* proxima)
{
    digitar(caixa, texto);
    focar(proxima);
}

void teclarNoFoco(const QString& texto, const std::function<void()>& antes)
{
    qsizetype proxima = 0;
    QTimer teclado;
    teclado.setInterval(10);
    // Fires every 10 ms and sends the next character to whatever widget has focus at that moment.
    // Without a focus widget it falls back to the active modal widget, then to the active window.
    QObject::connect(&teclado, &QTimer::timeout, [&] {
        if (proxima >= texto.size())
            return;
        QWidget* alvo = QApplication::focusWidget();
        if (!alvo)
            alvo = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
        // toLatin1 limits this to one byte per character, so only ASCII text types as intended.
        const char tecla = texto.at(proxima++).toLatin1();
        if (alvo)
            QTest::keyClick(alvo, tecla);
    });
    // The keys come from the event loop, so they also reach a message box that `antes` opens.
    teclado.start();
    antes();
    // Gives up after 10 s even if keys remain, for example when no target widget was ever found.
    QTest::qWaitFor([&] { return proxima >= texto.size(); }, 10000);
}

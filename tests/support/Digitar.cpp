#include "Digitar.h"

#include "Controle.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

void teclar(QWidget* caixa, const QString& texto)
{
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
    if (auto* lista = qobject_cast<QComboBox*>(caixa))
        linha = lista->lineEdit();
    QWidget* alvo = linha ? linha : caixa;
    if (linha)
        linha->selectAll();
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

#include "CaixaAlta.h"

#include "DataBinder.h"

#include <QComboBox>
#include <QLineEdit>

void funcaoCaixaAlta(QLineEdit* caixa)
{
    caixa->setProperty(DataBinder::upperCaseProperty, true);
    // Only what the user edits: a text the program puts in (a stored hash) stays as it is.
    QObject::connect(caixa, &QLineEdit::textEdited, caixa, [caixa](const QString& texto) {
        const QString maiusculas = texto.toUpper();
        if (maiusculas == texto)
            return;
        const int cursor = caixa->cursorPosition();
        caixa->setText(maiusculas);
        caixa->setCursorPosition(qMin(cursor, int(maiusculas.size())));
    });
}

void funcaoCaixaAlta(QComboBox* caixa)
{
    if (caixa->lineEdit())
        funcaoCaixaAlta(caixa->lineEdit());
}

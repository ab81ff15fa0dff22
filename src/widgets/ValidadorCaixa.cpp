/*
 * Forces the text into one letter case and, with digits-only set, strips every non-digit; every
 * text is accepted.
 */
#include "ValidadorCaixa.h"

#include "FuncoesTexto.h"

ValidadorCaixa::ValidadorCaixa(Letras letras, QObject* parent) : QValidator(parent), m_letras(letras) {}

QValidator::State ValidadorCaixa::validate(QString& texto, int& cursor) const
{
    if (m_soDigitos) {
        const QString digitos = funcaoSoNumeros(texto);
        // Moves the cursor back by the non-digits before it: "a1b2" with cursor 3 becomes "12"
        // with cursor 1.
        cursor -= int(texto.left(cursor).size() - funcaoSoNumeros(texto.left(cursor)).size());
        texto = digitos;
    }
    texto = m_letras == Letras::Minusculas ? texto.toLower() : texto.toUpper();
    return Acceptable;
}

#pragma once

#include <QValidator>

// What the user types or pastes into a box turns into upper or lower case (texts the program
// sets stay as they are); with soDigitos a pasted text keeps only its digits.
class ValidadorCaixa : public QValidator {
public:
    enum class Letras { Maiusculas, Minusculas };

    explicit ValidadorCaixa(Letras letras, QObject* parent = nullptr);

    void setLetras(Letras letras) { m_letras = letras; }
    void setSoDigitos(bool soDigitos) { m_soDigitos = soDigitos; }

    State validate(QString& texto, int& cursor) const override;

private:
    Letras m_letras;
    bool m_soDigitos = false;
};

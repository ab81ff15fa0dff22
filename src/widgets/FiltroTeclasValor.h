#pragma once

#include <QObject>
#include <QString>

class QLineEdit;

// The keys of the boxes where an amount is typed: digits, Backspace and one comma. Keys that
// type no character (arrows, Delete, Tab, Enter) always pass.
//   ComSinal  - "+" and "-" too, only with the caret at the start (the change calculator, the
//               attendance's money boxes);
//   DuasCasas - no sign, and no third digit after the comma (the carry-over boxes); the
//               editing keys keep working once two decimals are typed.
// Money boxes also take '.' before the comma (thousands or the keypad's decimal point); the
// money parser decides which it is, so "1.500" and "12.5" reach it as typed.
class FiltroTeclasValor : public QObject {
    Q_OBJECT
public:
    enum class Modo { ComSinal, DuasCasas };

    enum class Ponto { Recusado, Aceito };

    // Filters the keys of `caixa` from now on (the filter lives as long as the box).
    static FiltroTeclasValor* instalar(QLineEdit* caixa, Modo modo, Ponto ponto = Ponto::Recusado);

    // Whether `caractere` may be typed into `texto` with the caret at `cursor`, replacing the
    // selected `selecao` characters that start there.
    static bool aceita(Modo modo, const QString& texto, int cursor, int selecao, QChar caractere,
                       Ponto ponto = Ponto::Recusado);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    FiltroTeclasValor(QLineEdit* caixa, Modo modo, Ponto ponto);

    QLineEdit* m_caixa;
    Modo m_modo;
    Ponto m_ponto;
};

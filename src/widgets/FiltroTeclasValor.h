#pragma once

#include "Dinheiro.h"

#include <QObject>
#include <QString>

class QLineEdit;

// The keys of the boxes where an amount is typed: digits, Backspace and one comma. Keys that
// type no character (arrows, Delete, Tab, Enter) always pass.
//   ComSinal  - "+" and "-" too, only with the caret at the start (the change calculator, the
//               attendance's money boxes);
//   DuasCasas - no sign, and no third digit after the comma (the carry-over boxes); the
//               editing keys keep working once two decimals are typed.
// Money boxes (Ponto::Aceito) also take '.' before the comma (thousands or the keypad's decimal
// point); the money parser decides which it is, so "1.500" and "12.5" reach it as typed. Every
// money box of the program carries this filter and reads its amount with `valor`; leaving one
// with a text that is no amount marks it (MarcaRecusa), naming the box.
class FiltroTeclasValor : public QObject {
    Q_OBJECT
public:
    enum class Modo { ComSinal, DuasCasas };

    enum class Ponto { Recusado, Aceito };

    // Filters the keys of `caixa` from now on (the filter lives as long as the box).
    static FiltroTeclasValor* instalar(QLineEdit* caixa, Modo modo, Ponto ponto = Ponto::Recusado);
    // The filter of `caixa`, or null when it has none.
    static const FiltroTeclasValor* da(const QLineEdit* caixa);
    // The amount typed in the money box `caixa` named `rotulo`, as Dinheiro::daCaixa reads it.
    // Throws DinheiroInvalido naming the box.
    static Dinheiro valor(const QLineEdit* caixa, const QString& rotulo);

    Modo modo() const { return m_modo; }
    // Whether the box holds an amount of money (the point passes).
    bool dinheiro() const { return m_ponto == Ponto::Aceito; }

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

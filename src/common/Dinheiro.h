#pragma once

#include <QMetaType>
#include <QString>
#include <QStringView>

#include <compare>
#include <optional>
#include <stdexcept>

class QVariant;

// A typed amount the program cannot keep: not a number, not finite, or too large for the
// column. The message names the box, ready for the user.
class DinheiroInvalido : public std::invalid_argument {
public:
    explicit DinheiroInvalido(const QString& mensagem)
        : std::invalid_argument(mensagem.toStdString()), m_mensagem(mensagem) {}
    QString mensagem() const { return m_mensagem; }

private:
    QString m_mensagem;
};

// An amount of money in integer cents: sums, differences and percentages come out exact.
// QVariant holds it (QVariant::fromValue) and converts it to QString ("-1234.56", C locale,
// what the database driver binds exactly) and to double.
class Dinheiro {
public:
    // What a DECIMAL(15,2) column holds: |amount| < 10^13 reais.
    static constexpr qint64 LimiteCentavos = 1'000'000'000'000'000LL;

    constexpr Dinheiro() = default;
    static Dinheiro deCentavos(qint64 centavos);
    constexpr qint64 centavos() const { return m_centavos; }

    // Decimal text as databases give it: optional sign, digits, optional '.' and digits
    // ("1234.5", "-0.01"). Digits past the cents round half away from zero. Nothing for any
    // other text or an amount beyond 64-bit cents.
    static std::optional<Dinheiro> deTextoDecimal(QStringView texto);
    // Money text read as funcaoMoedaValor reads it ("R$ 12,50", "12.50", "12,50"; empty is 0),
    // but exactly and without exponents. Throws ConversionError.
    static Dinheiro deTextoMoeda(const QString& texto);
    // The cents funcaoMoeda shows for `valor` (half away from zero on its shortest decimal
    // text). Throws ConversionError when it is not finite or beyond 64-bit cents.
    static Dinheiro deDouble(double valor);
    // A Dinheiro, a number or decimal text in a QVariant; null is 0. Throws ConversionError.
    static Dinheiro deVariant(const QVariant& valor);
    // What the user typed in the money box `rotulo` ("1.234,56", "1.500", "12.5", "R$ 12,50";
    // blank is 0), the one reading of every money box: ',' is the decimal separator, '.' groups
    // thousands when three digits follow it and no ',' precedes it, a single '.' with one or two
    // digits after it is the keypad's decimal point. More than two decimals or misplaced
    // separators are refused, never rounded; so is an amount beyond a DECIMAL(15,2) column.
    // Throws DinheiroInvalido naming the box.
    static Dinheiro daCaixa(const QString& texto, const QString& rotulo);
    // The refusal of more than two decimals or misplaced separators.
    static QString mensagemCasasDecimais();

    bool cabeNaColuna() const { return m_centavos > -LimiteCentavos && m_centavos < LimiteCentavos; }
    // The refusal of an amount beyond the column, naming the box.
    static QString mensagemForaDoLimite(const QString& texto, const QString& rotulo);

    QString toString() const;  // "1234.50", "-0.01"
    QString texto() const;     // funcaoMoeda text: "R$ 1234,50"
    QString textoMilhares() const;  // "#,##0.00" with the Brazilian separators: "1.234,50"
    QString textoEdicao() const;    // what an edit box holds: "1234,50"
    double toDouble() const;

    constexpr bool zero() const { return m_centavos == 0; }
    constexpr bool positivo() const { return m_centavos > 0; }
    constexpr bool negativo() const { return m_centavos < 0; }

    // `porcento` per cent of this amount, rounded half away from zero to cents.
    Dinheiro percentual(double porcento) const;
    // This amount times `fator` (a quantity), rounded half away from zero to cents.
    Dinheiro vezes(double fator) const;
    // This amount × numerador ÷ denominador, computed exactly and rounded half away from zero
    // once; throws std::overflow_error when the result leaves 64-bit cents or denominador is 0.
    Dinheiro fracao(qint64 numerador, qint64 denominador) const;
    // This amount's share of `parte` as it stands to `todo` (this × parte ÷ todo, rounded as
    // fracao); nothing when `todo` is zero.
    Dinheiro proporcao(Dinheiro parte, Dinheiro todo) const;

    Dinheiro operator-() const { return deCentavos(-m_centavos); }
    Dinheiro& operator+=(Dinheiro outro) { m_centavos += outro.m_centavos; return *this; }
    Dinheiro& operator-=(Dinheiro outro) { m_centavos -= outro.m_centavos; return *this; }
    friend Dinheiro operator+(Dinheiro a, Dinheiro b) { return a += b; }
    friend Dinheiro operator-(Dinheiro a, Dinheiro b) { return a -= b; }
    friend Dinheiro operator*(Dinheiro a, qint64 n) { return deCentavos(a.m_centavos * n); }
    friend bool operator==(Dinheiro, Dinheiro) = default;
    friend auto operator<=>(Dinheiro, Dinheiro) = default;

    // Registers the QVariant conversions; runs at start-up, harmless to call again.
    static void registrarTipo();

private:
    qint64 m_centavos = 0;
};

Q_DECLARE_METATYPE(Dinheiro)

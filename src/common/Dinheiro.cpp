/*
 * Implements Dinheiro, an amount in whole cents, with its text readers, formatters and exact
 * arithmetic. Text comes in through two private parsers that return a Leitura verdict: lerDecimal
 * for plain decimal text (database values, or money text after normalizarTextoMoeda) and
 * lerDigitado for what users type in money boxes. The public readers turn a bad verdict into
 * nullopt, ConversionError or DinheiroInvalido. All output text goes through digitosCentavos, and
 * scaling by doubles or ratios runs in 128-bit integers, rounding half away from zero once.
 */
#include "Dinheiro.h"

#include "ConversionError.h"

#include <QLocale>
#include <QStringList>
#include <QVariant>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

// Verdict of a parse: Invalida is malformed text, Excede an amount outside 64-bit cents,
// Separadores a well-formed number with misplaced separators or more than two decimals (only
// lerDigitado returns it).
enum class Leitura { Ok, Invalida, Excede, Separadores };

// "[+-]digits[.digits]" into cents; a third decimal of 5 or more rounds the magnitude up.
Leitura lerDecimal(QStringView texto, QChar separador, qint64* centavos)
{
    texto = texto.trimmed();
    qsizetype i = 0;
    bool negativo = false;
    if (i < texto.size() && (texto[i] == u'-' || texto[i] == u'+'))
        negativo = texto[i++] == u'-';
    constexpr quint64 maximo = quint64(std::numeric_limits<qint64>::max());
    quint64 inteiro = 0;
    int digitos = 0;
    bool excede = false;
    // ASCII digits only. Once the whole part goes beyond what 64-bit cents can hold, the flag
    // sticks and parsing continues just to check that the rest of the text is well formed.
    for (; i < texto.size() && texto[i].isDigit() && texto[i].unicode() < 128; ++i, ++digitos) {
        inteiro = inteiro * 10 + quint64(texto[i].unicode() - u'0');
        if (inteiro > maximo / 100)
            excede = true;
        if (excede)
            inteiro = 0;  // only the verdict matters from here on
    }
    int fracao[3] = {0, 0, 0};
    if (i < texto.size() && texto[i] == separador) {
        ++i;
        // Fraction digits past the third are read and discarded; only the third decides rounding,
        // so "0.0049" gives 0 cents and "2.675" gives 268.
        for (int casa = 0; i < texto.size() && texto[i].isDigit() && texto[i].unicode() < 128; ++i, ++casa, ++digitos)
            if (casa < 3)
                fracao[casa] = texto[i].unicode() - u'0';
    }
    // Catches trailing junk and texts with no digit at all, such as "-" or "."; ".5" passes as 50
    // cents.
    if (i != texto.size() || digitos == 0)
        return Leitura::Invalida;
    if (excede)
        return Leitura::Excede;
    quint64 magnitude = inteiro * 100 + quint64(fracao[0] * 10 + fracao[1]);
    if (fracao[2] >= 5)
        ++magnitude;
    // Still needed after the flag: a whole part of 92233720368547758 reais passes the flag's test,
    // but with 99 cents it goes past the qint64 maximum.
    if (magnitude > maximo)
        return Leitura::Excede;
    *centavos = negativo ? -qint64(magnitude) : qint64(magnitude);
    return Leitura::Ok;
}

// Typed money text as people in Brazil type it: ',' is the decimal separator; '.' groups
// thousands when exactly three digits follow it and no ',' came before; a single '.' followed
// by one or two digits is the keypad's decimal point. "R$", spaces and a leading '+' go.
// More than two decimals, or a separator anywhere else, is Separadores: never rounded.
Leitura lerDigitado(const QString& texto, qint64* centavos)
{
    QString t = texto;
    t.remove(QStringLiteral("R$"), Qt::CaseInsensitive);
    t.removeIf([](QChar c) { return c.isSpace(); });
    // Spaces are removed everywhere before the sign is taken, so "- R$ 1.500" reads as -1500
    // reais.
    bool negativo = false;
    if (t.startsWith(u'+') || t.startsWith(u'-')) {
        negativo = t.front() == u'-';
        t.remove(0, 1);
    }
    for (QChar c : t)
        if (!(c.unicode() >= u'0' && c.unicode() <= u'9') && c != u'.' && c != u',')
            return Leitura::Invalida;
    // Two decimal commas make no amount at all.
    if (t.count(u',') > 1)
        return Leitura::Invalida;
    const qsizetype virgula = t.indexOf(u',');
    QString inteira = virgula < 0 ? t : t.left(virgula);
    QString fracao = virgula < 0 ? QString() : t.mid(virgula + 1);
    if (fracao.contains(u'.'))
        return Leitura::Separadores;
    // A single dot with one or two digits after it, and no comma, is the decimal point: "12.5"
    // becomes 12 and "5"; with three digits, as in "1.500", it stays a thousands group.
    if (virgula < 0 && inteira.count(u'.') == 1) {
        const qsizetype ponto = inteira.indexOf(u'.');
        const qsizetype depois = inteira.size() - ponto - 1;
        if (depois == 1 || depois == 2) {
            fracao = inteira.mid(ponto + 1);
            inteira.truncate(ponto);
        }
    }
    if (inteira.contains(u'.')) {
        const QStringList grupos = inteira.split(u'.');
        // Thousands groups: the first has one to three digits and every later one exactly three;
        // "1.234.567" passes, while "1.5000" or ".500" is Separadores.
        if (grupos.front().isEmpty() || grupos.front().size() > 3)
            return Leitura::Separadores;
        for (qsizetype g = 1; g < grupos.size(); ++g)
            if (grupos[g].size() != 3)
                return Leitura::Separadores;
        inteira = grupos.join(QString());
    }
    // Three or more decimals are refused, never rounded: "12,345" is Separadores.
    if (fracao.size() > 2)
        return Leitura::Separadores;
    if (inteira.isEmpty() && fracao.isEmpty())
        return Leitura::Invalida;
    constexpr quint64 maximo = quint64(std::numeric_limits<qint64>::max());
    quint64 reais = 0;
    for (QChar c : inteira) {
        // Stops before reais can exceed 64-bit cents: the bound leaves room for one more digit and
        // 99 cents.
        if (reais > (maximo / 100 - 9) / 10)
            return Leitura::Excede;
        reais = reais * 10 + quint64(c.unicode() - u'0');
    }
    fracao = fracao.leftJustified(2, u'0');
    const quint64 magnitude = reais * 100 + quint64(fracao.toInt());
    *centavos = negativo ? -qint64(magnitude) : qint64(magnitude);
    return Leitura::Ok;
}

// Funcao money text rules: points become the decimal comma, R and $ go, spaces around go.
QString normalizarTextoMoeda(QString texto)
{
    // Same rewrite as funcaoMoedaValor, so "4.567,89" becomes "4,567,89" and fails at the second
    // comma, while "12.50" reads as 12,50.
    texto.replace(u'.', u',');
    texto.remove(QChar(u'R'), Qt::CaseInsensitive);
    texto.remove(QChar(u'$'));
    return texto.trimmed();
}

// "-1234,50"; with `milhar` not null, it goes between the thousands: "-1.234,50".
QString digitosCentavos(qint64 centavos, QChar separador, QChar milhar = QChar())
{
    const quint64 magnitude = centavos < 0 ? 0 - quint64(centavos) : quint64(centavos);
    QString inteiro = QString::number(magnitude / 100);
    if (!milhar.isNull())
        for (qsizetype i = inteiro.size() - 3; i > 0; i -= 3)
            inteiro.insert(i, milhar);
    return (centavos < 0 ? QStringLiteral("-") : QString()) + inteiro + separador
           + QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

// numerador ÷ denominador, half away from zero, into 64-bit cents.
qint64 dividirArredondando(__int128 numerador, __int128 denominador)
{
    if (denominador == 0)
        throw std::overflow_error("Divisão de valor por zero.");
    if (denominador < 0) {
        numerador = -numerador;
        denominador = -denominador;
    }
    const bool negativo = numerador < 0;
    const __int128 magnitude = negativo ? -numerador : numerador;
    __int128 quociente = magnitude / denominador;
    // Rounds the magnitude up when the remainder is at least half: 5 ÷ 2 gives 3, and -5 ÷ 2 gives
    // -3.
    if (2 * (magnitude % denominador) >= denominador)
        ++quociente;
    if (quociente > std::numeric_limits<qint64>::max())
        throw std::overflow_error("Valor grande demais para o cálculo.");
    return qint64(negativo ? -quociente : quociente);
}

// cents × fator / divisor, half away from zero, with `fator` taken as the decimal it reads.
qint64 multiplicar(qint64 centavos, double fator, int divisor)
{
    if (!std::isfinite(fator) || std::fabs(fator) >= 1e15)
        throw ConversionError(QString::number(fator));
    // The shortest decimal text of the factor is taken as exact, so 0.1 counts as one tenth and
    // not as the binary double's value.
    QString texto = QString::number(std::fabs(fator), 'f', QLocale::FloatingPointShortest);
    const qsizetype ponto = texto.indexOf(u'.');
    QString fracao = ponto < 0 ? QString() : texto.mid(ponto + 1);
    // Beyond 30 decimals a factor moves no amount by a cent.
    fracao.truncate(30);
    const QString inteiro = ponto < 0 ? texto : texto.left(ponto);
    __int128 mantissa = 0;
    for (QChar c : inteiro + fracao)
        mantissa = mantissa * 10 + (c.unicode() - u'0');
    __int128 denominador = divisor;
    // Each kept decimal scales the denominator by ten: 2.5 per cent of 1000 cents is 1000 × 25 ÷
    // (100 × 10) = 25 cents.
    for (qsizetype k = 0; k < fracao.size(); ++k)
        denominador *= 10;
    const __int128 numerador = __int128(centavos) * mantissa * (fator < 0 ? -1 : 1);
    __int128 quociente = numerador / denominador;
    const __int128 resto = numerador % denominador;
    // Half away from zero on the exact quotient: 3 cents × 0.5 is 15 ÷ 10, remainder 5, so 2
    // cents.
    if (2 * (resto < 0 ? -resto : resto) >= denominador)
        quociente += numerador < 0 ? -1 : 1;
    if (quociente > std::numeric_limits<qint64>::max() || quociente < -std::numeric_limits<qint64>::max())
        throw ConversionError(QString::number(fator));
    return qint64(quociente);
}

// Registers the QVariant converters during static initialisation, before main runs.
const bool tipoRegistrado = (Dinheiro::registrarTipo(), true);

}  // namespace

Dinheiro Dinheiro::deCentavos(qint64 centavos)
{
    Q_UNUSED(tipoRegistrado);
    Dinheiro d;
    d.m_centavos = centavos;
    return d;
}

std::optional<Dinheiro> Dinheiro::deTextoDecimal(QStringView texto)
{
    qint64 centavos = 0;
    if (lerDecimal(texto, u'.', &centavos) != Leitura::Ok)
        return std::nullopt;
    return deCentavos(centavos);
}

Dinheiro Dinheiro::deTextoMoeda(const QString& texto)
{
    // Only the truly empty text is zero; a blank such as "  " reaches the parser, has no digit,
    // and throws.
    if (texto.isEmpty())
        return {};
    qint64 centavos = 0;
    if (lerDecimal(normalizarTextoMoeda(texto), u',', &centavos) != Leitura::Ok)
        throw ConversionError(texto);
    return deCentavos(centavos);
}

Dinheiro Dinheiro::deDouble(double valor)
{
    if (!std::isfinite(valor))
        throw ConversionError(QString::number(valor));
    // Most amounts are whole cents already: when c/100 reads back as the very same double, its
    // shortest text is c/100 too, and the text round trip below would give c.
    if (std::abs(valor) < 1e13) {
        const qint64 centavos = std::llround(valor * 100.0);
        if (double(centavos) / 100.0 == valor)
            return deCentavos(centavos);
    }
    // Past 10^13, or when the check fails, the shortest text is parsed; Excede there, at 64-bit
    // cents, becomes ConversionError.
    const std::optional<Dinheiro> d =
        deTextoDecimal(QString::number(valor, 'f', QLocale::FloatingPointShortest));
    if (!d)
        throw ConversionError(QString::number(valor));
    return *d;
}

Dinheiro Dinheiro::deVariant(const QVariant& valor)
{
    if (!valor.isValid() || valor.isNull())
        return {};
    switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return deDouble(valor.toDouble());
    case QMetaType::Int:
    case QMetaType::Short:
    // Whole numbers are reais: 12 becomes 1200 cents; values whose cents leave 64 bits throw.
    case QMetaType::LongLong: {
        const qint64 reais = valor.toLongLong();
        if (reais > std::numeric_limits<qint64>::max() / 100 || reais < -std::numeric_limits<qint64>::max() / 100)
            throw ConversionError(valor.toString());
        return deCentavos(reais * 100);
    }
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        const QString texto = valor.toString();
        if (const std::optional<Dinheiro> d = deTextoDecimal(texto))
            return *d;
        return deTextoMoeda(texto);
    }
    default:
        // Any other type, unsigned integers and booleans included, throws unless it holds a
        // Dinheiro.
        if (valor.metaType() == QMetaType::fromType<Dinheiro>())
            return valor.value<Dinheiro>();
        throw ConversionError(valor.toString());
    }
}

QString Dinheiro::mensagemForaDoLimite(const QString& texto, const QString& rotulo)
{
    return QStringLiteral("O valor '%1' passa do limite do campo \"%2\" (até R$ 9999999999999,99).").arg(texto, rotulo);
}

QString Dinheiro::mensagemCasasDecimais()
{
    return QStringLiteral("Valor inválido: use no máximo duas casas decimais (ex.: 1.234,56).");
}

Dinheiro Dinheiro::daCaixa(const QString& texto, const QString& rotulo)
{
    if (texto.trimmed().isEmpty())
        return {};
    qint64 centavos = 0;
    switch (lerDigitado(texto, &centavos)) {
    case Leitura::Invalida:
        throw DinheiroInvalido(QStringLiteral("'%1' não é um valor válido para o campo \"%2\".").arg(texto, rotulo));
    case Leitura::Separadores:
        throw DinheiroInvalido(rotulo.isEmpty() ? mensagemCasasDecimais()
                                                : QStringLiteral("Campo \"%1\": %2").arg(rotulo, mensagemCasasDecimais()));
    case Leitura::Excede:
        throw DinheiroInvalido(mensagemForaDoLimite(texto, rotulo));
    case Leitura::Ok:
        break;
    }
    const Dinheiro d = deCentavos(centavos);
    // The parse accepts anything within 64-bit cents, but the column allows less: "10000000000000"
    // reais is 10^15 cents and is refused.
    if (!d.cabeNaColuna())
        throw DinheiroInvalido(mensagemForaDoLimite(texto, rotulo));
    return d;
}

QString Dinheiro::toString() const
{
    return digitosCentavos(m_centavos, u'.');
}

QString Dinheiro::texto() const
{
    return QStringLiteral("R$ ") + digitosCentavos(m_centavos, u',');
}

QString Dinheiro::textoMilhares() const
{
    return digitosCentavos(m_centavos, u',', u'.');
}

QString Dinheiro::textoEdicao() const
{
    return digitosCentavos(m_centavos, u',');
}

double Dinheiro::toDouble() const
{
    return double(m_centavos) / 100.0;
}

Dinheiro Dinheiro::percentual(double porcento) const
{
    // Divisor 100 turns per cent into a fraction: 10% of 1999 cents is 199.9, rounded to 200.
    return deCentavos(multiplicar(m_centavos, porcento, 100));
}

Dinheiro Dinheiro::vezes(double fator) const
{
    return deCentavos(multiplicar(m_centavos, fator, 1));
}

Dinheiro Dinheiro::fracao(qint64 numerador, qint64 denominador) const
{
    // The product is formed in 128 bits, so amounts and ratios near the 64-bit limit multiply
    // without wrapping before the division.
    return deCentavos(dividirArredondando(__int128(m_centavos) * numerador, denominador));
}

Dinheiro Dinheiro::proporcao(Dinheiro parte, Dinheiro todo) const
{
    if (todo.zero())
        return {};
    return fracao(parte.m_centavos, todo.m_centavos);
}

void Dinheiro::registrarTipo()
{
    static const bool registrado = [] {
        QMetaType::registerConverter<Dinheiro, QString>(&Dinheiro::toString);
        QMetaType::registerConverter<Dinheiro, double>(&Dinheiro::toDouble);
        return true;
    }();
    Q_UNUSED(registrado);
}

/*
 * Converts between doubles and Brazilian money text and spells amounts out in Portuguese words.
 * Both the formatter and the words go through arredondarCentavos, which rounds on the value's
 * shortest decimal text rather than on the binary double, so both show the same cents. The reader
 * maps points to commas and parses with a pt-BR locale.
 */
#include "FuncoesMoeda.h"

#include "ConversionError.h"

#include <QLocale>

#include <cmath>

namespace {

const QLocale& brasil()
{
    static const QLocale locale = [] {
        QLocale l(QLocale::Portuguese, QLocale::Brazil);
        // Refuses the '.' group separator; the reader turns every '.' into ',' anyway, so a
        // grouped text ends up with two commas and fails.
        l.setNumberOptions(QLocale::RejectGroupSeparator);
        return l;
    }();
    return locale;
}

// A non-negative amount rounded to cents, kept as decimal text so that values like 2.675
// round the way they read (the binary double sits just below them).
struct Centavos {
    QString inteiro; // decimal digits, no leading zeros ("0" for none)
    int centavos = 0; // 0..99
};

// Adds one to a string of decimal digits with carry: "129" gives "130", and "999" gives "1000".
QString incrementarDigitos(QString digitos)
{
    for (qsizetype i = digitos.size() - 1; i >= 0; --i) {
        if (digitos[i] != u'9') {
            digitos[i] = QChar(digitos[i].unicode() + 1);
            return digitos;
        }
        digitos[i] = u'0';
    }
    return QLatin1Char('1') + digitos;
}

Centavos arredondarCentavos(double valorAbsoluto)
{
    const QString texto = QString::number(valorAbsoluto, 'f', QLocale::FloatingPointShortest);
    const qsizetype ponto = texto.indexOf(u'.');
    Centavos r;
    r.inteiro = ponto < 0 ? texto : texto.left(ponto);
    // Padded to three digits so that a third decimal always exists: 2.675 reads "675", keeps 67
    // cents, and the '5' rounds it to 68; 9.995 gives 100 cents, which becomes 0 with inteiro "9"
    // raised to "10".
    const QString fracao = (ponto < 0 ? QString() : texto.mid(ponto + 1)).leftJustified(3, u'0');
    r.centavos = fracao.left(2).toInt();
    if (fracao[2] >= u'5' && ++r.centavos == 100) {
        r.centavos = 0;
        r.inteiro = incrementarDigitos(r.inteiro);
    }
    return r;
}

const char* const unidades[20] = {
    "", "um", "dois", "três", "quatro", "cinco", "seis", "sete", "oito", "nove", "dez",
    "onze", "doze", "treze", "quatorze", "quinze", "dezesseis", "dezessete", "dezoito", "dezenove"};
const char* const dezenas[10] = {
    "", "", "vinte", "trinta", "quarenta", "cinquenta", "sessenta", "setenta", "oitenta", "noventa"};
const char* const centenas[10] = {
    "", "cento", "duzentos", "trezentos", "quatrocentos", "quinhentos",
    "seiscentos", "setecentos", "oitocentos", "novecentos"};
const char* const gruposSingular[5] = {"", "mil", "milhão", "bilhão", "trilhão"};
const char* const gruposPlural[5] = {"", "mil", "milhões", "bilhões", "trilhões"};

QString palavra(const char* const texto) { return QString::fromUtf8(texto); }

// 1..99
QString dezenaPorExtenso(int n)
{
    // Below twenty the units table names the number; above, the tens word plus " e " and the unit:
    // 45 gives "quarenta e cinco".
    if (n <= 19)
        return palavra(unidades[n]);
    QString r = palavra(dezenas[n / 10]);
    if (n % 10 > 0)
        r += QStringLiteral(" e ") + palavra(unidades[n % 10]);
    return r;
}

// One group of up to three digits, "001".."999".
QString grupoPorExtenso(const QString& grupo)
{
    const int n = grupo.toInt();
    // Exactly 100 is "cem"; 101 is "cento e um", and a round hundred such as 300 gives "trezentos"
    // alone.
    if (n == 100)
        return QStringLiteral("cem");
    QStringList partes;
    if (n / 100 > 0)
        partes << palavra(centenas[n / 100]);
    if (n % 100 != 0)
        partes << dezenaPorExtenso(n % 100);
    return partes.join(QStringLiteral(" e "));
}

} // namespace

QString funcaoMoeda(double valor)
{
    if (!std::isfinite(valor))
        throw ConversionError(QString::number(valor));
    const Centavos c = arredondarCentavos(std::fabs(valor));
    // The minus sign is kept only when the rounded amount is not zero: -0.001 shows "R$ 0,00".
    const bool negativo = valor < 0 && (c.inteiro != QLatin1String("0") || c.centavos != 0);
    return QStringLiteral("R$ ") + (negativo ? QStringLiteral("-") : QString()) + c.inteiro
        + brasil().decimalPoint() + QStringLiteral("%1").arg(c.centavos, 2, 10, QLatin1Char('0'));
}

double funcaoMoedaValor(const QString& texto)
{
    if (texto.isEmpty())
        return 0.0;
    QString t = texto;
    // Every '.' becomes the decimal comma, so "12.50" reads as 12,50, while "4.567,89" turns into
    // "4,567,89" and is refused.
    t.replace(u'.', u',');
    t.remove(QChar(u'R'), Qt::CaseInsensitive);
    t.remove(QChar(u'$'));
    t = t.trimmed();
    bool ok = false;
    const double valor = brasil().toDouble(t, &ok);
    if (!ok || !std::isfinite(valor))
        throw ConversionError(texto);
    return valor;
}

QString funcaoMoedaExtenso(double valor)
{
    const QString erro = QStringLiteral("Erro: valor superior a 999 trilhões.");
    if (!std::isfinite(valor))
        return erro;
    // Amounts are never negative; the words are those of the magnitude.
    // Cents come from the amount rounded like funcaoMoeda, so the words always match the money text.
    const Centavos c = arredondarCentavos(std::fabs(valor));
    if (c.inteiro == QLatin1String("0") && c.centavos == 0)
        return QStringLiteral("zero");
    // Sixteen or more integer digits means at least 10^15, beyond the trilhões scale.
    if (c.inteiro.size() > 15)
        return erro;

    QString w = c.inteiro;
    QString r;
    bool umReal = false;
    bool temReais = false;
    // Takes the integer digits three at a time from the right, with i indexing the scale word.
    // Tracing 1500.50: group "500" gives "quinhentos", then "1" at i = 1 gives "um mil", put in
    // front with a comma, ending "um mil, quinhentos reais e cinquenta centavos".
    for (int i = 0; w != QLatin1String("0"); ++i) {
        QString g;
        if (w.size() > 3) {
            g = w.right(3);
            w.chop(3);
        } else {
            g = w;
            w = QStringLiteral("0");
        }
        if (g != QLatin1String("000")) {
            QString palavras = grupoPorExtenso(g);
            if (g == QLatin1String("1") || g == QLatin1String("001")) {
                if (i == 0)
                    umReal = true;
                else
                    palavras += QLatin1Char(' ') + palavra(gruposSingular[i]);
            } else if (i > 0) {
                palavras += QLatin1Char(' ') + palavra(gruposPlural[i]);
            }
            r = r.isEmpty() ? palavras : palavras + QStringLiteral(", ") + r;
        }
        // temReais records a non-zero group among the units or thousands; without one, as for
        // 2000000, the phrase ends "dois milhões de reais".
        if (i <= 1 && !r.isEmpty())
            temReais = true;
    }
    if (!r.isEmpty())
        r += umReal ? QStringLiteral(" real") : temReais ? QStringLiteral(" reais") : QStringLiteral(" de reais");

    if (c.centavos != 0) {
        if (!r.isEmpty())
            r += QStringLiteral(" e ");
        r += c.centavos == 1 ? QStringLiteral("um centavo")
                             : dezenaPorExtenso(c.centavos) + QStringLiteral(" centavos");
    }
    return r;
}

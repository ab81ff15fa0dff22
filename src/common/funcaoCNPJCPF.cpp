/*
 * Checks the two check digits of CPF and CNPJ numbers and formats either for display. One routine,
 * conferir, serves both kinds; only the length and the two weight lists differ. It recomputes both
 * digits from the base digits and compares the whole result with the text, so it never needs to
 * split off the given check digits.
 */
#include "funcaoCNPJCPF.h"

#include "ConversionError.h"
#include "FuncoesTexto.h"

#include <QList>

#include <initializer_list>

namespace {

// Weighted sum modulo 11. With a sum of 30, 30 % 11 = 8 and 11 - 8 = 3. Sums leaving 0 or 1 give
// 11 or 10, which become 0. Reads one digit per weight, so `digitos` must hold at least as many.
int digitoVerificador(const QList<int>& digitos, std::initializer_list<int> pesos)
{
    int soma = 0;
    qsizetype i = 0;
    for (const int peso : pesos)
        soma += peso * digitos[i++];
    const int digito = 11 - soma % 11;
    return digito >= 10 ? 0 : digito;
}

// The base digits weighted by pesos1 give the first check digit; the base plus that digit,
// weighted by pesos2, give the second.
bool conferir(const QString& texto, qsizetype tamanho, std::initializer_list<int> pesos1,
              std::initializer_list<int> pesos2)
{
    // Length is checked before the characters, so a wrong-length text with letters returns false
    // instead of throwing.
    if (texto.size() != tamanho)
        return false;
    QList<int> digitos;
    for (const QChar ch : texto) {
        if (ch < u'0' || ch > u'9')
            throw ConversionError(texto);
        digitos << ch.unicode() - u'0';
    }
    // The two recomputed digits are appended one after the other; the second one's weights cover
    // the first.
    const int base = int(tamanho) - 2;
    QList<int> calculados = digitos.first(base);
    calculados << digitoVerificador(calculados, pesos1);
    calculados << digitoVerificador(calculados, pesos2);
    return calculados == digitos;
}

} // namespace

namespace funcaoCNPJCPF {

bool validarCPF(const QString& texto)
{
    return conferir(texto, 11, {10, 9, 8, 7, 6, 5, 4, 3, 2}, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2});
}

bool validarCNPJ(const QString& texto)
{
    return conferir(texto, 14, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2},
                    {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
}

} // namespace funcaoCNPJCPF

// Example: "12345678901" becomes "123.456.789-01" and "12345678000195" becomes
// "12.345.678/0001-95".
QString formatarCNPJCPF(const QString& texto)
{
    const QString d = funcaoSoNumeros(texto);
    if (d.size() == 14)
        return QStringLiteral("%1.%2.%3/%4-%5")
            .arg(d.mid(0, 2), d.mid(2, 3), d.mid(5, 3), d.mid(8, 4), d.mid(12, 2));
    if (d.size() == 11)
        return QStringLiteral("%1.%2.%3-%4").arg(d.mid(0, 3), d.mid(3, 3), d.mid(6, 3), d.mid(9, 2));
    return d;
}

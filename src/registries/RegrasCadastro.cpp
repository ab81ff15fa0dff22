/*
 * Holds the rules that need no window: the state and company-form lists, the nickname derived from
 * a name, the stored photo, the credit limit, the marked-up price and the reading of money typed
 * the Brazilian way. The price and money functions work in exact cents through Dinheiro and
 * integer arithmetic; the credit limit works in double.
 */
#include "RegrasCadastro.h"

#include "FuncoesData.h"
#include "FuncoesImagem.h"

#include <QBuffer>
#include <QRegularExpression>

#include <cmath>

const QStringList& siglasEstados()
{
    // The list is built once, on the first call, by splitting the 27 codes at the spaces.
    static const QStringList siglas = QStringLiteral("AC AL AP AM BA CE DF ES GO MA MT MS MG PA PB PR PE PI RJ RN RS RO RR SC SP SE TO")
                                          .split(QLatin1Char(' '));
    return siglas;
}

const QStringList& formasTipoEmpresa()
{
    // Longer variants come before their shorter prefixes. Because a match only needs a non-letter,
    // non-digit neighbour, removing "LTDA" first from "X LTDA-ME." would leave "X -ME.".
    static const QStringList formas = {
        QStringLiteral("LTDA-ME."), QStringLiteral("LTDA-ME"), QStringLiteral("LTDA/ME."), QStringLiteral("LTDA/ME"),
        QStringLiteral("LTDA ME."), QStringLiteral("LTDA ME"), QStringLiteral("LTDAME."), QStringLiteral("LTDAME"),
        QStringLiteral("LTDA."),    QStringLiteral("LTDA"),    QStringLiteral("LDTA."),   QStringLiteral("LDTA"),
        QStringLiteral("S/A."),     QStringLiteral("S/A"),     QStringLiteral("S-A."),    QStringLiteral("S-A"),
        QStringLiteral("SA."),      QStringLiteral("SA"),
    };
    return formas;
}

QString funcaoApelidoDoNome(const QString& nome)
{
    // Only whole words: the letters of a form inside a person's name ("ROSANA") stay.
    static const QList<QRegularExpression> padroes = [] {
        QList<QRegularExpression> lista;
        for (const QString& forma : formasTipoEmpresa())
            lista << QRegularExpression(QStringLiteral("(?<![\\p{L}\\p{N}])") + QRegularExpression::escape(forma)
                                            + QStringLiteral("(?![\\p{L}\\p{N}])"),
                                        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
        return lista;
    }();
    QString apelido = nome;
    for (const QRegularExpression& padrao : padroes)
        apelido.remove(padrao);
    // Only the ends are trimmed. A form removed from the middle leaves its two spaces, so "A LTDA
    // B" gives "A  B".
    return apelido.trimmed();
}

QByteArray funcaoFotoCadastro(const QImage& imagem)
{
    if (imagem.isNull() || imagem.width() <= 0)
        return {};
    constexpr int largura = 200;
    const double fator = double(imagem.width()) / largura;
    // For 800 by 600 the factor is 4 and the height is 150. For 1000 by 3 the height is 0.6,
    // truncated to 0, and raised to 1 by max.
    const int altura = std::max(1, int(std::trunc(imagem.height() / fator)));
    // The image is converted to RGB32 first, which has no alpha, before resizing and saving as
    // JPEG.
    const QImage reduzida = funcaoResizeBitmap(imagem.convertToFormat(QImage::Format_RGB32), largura, altura);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    reduzida.save(&buffer, "JPG");
    return bytes;
}

std::optional<double> funcaoLimiteCredito(double salario, const QString& percentual)
{
    bool ok = false;
    // Read with the Brazilian locale, so "12,5" is 12.5. NaN and infinity are refused like text
    // that is not a number.
    const double valor = localeBrasil().toDouble(percentual.trimmed(), &ok);
    if (!ok || !std::isfinite(valor))
        return std::nullopt;
    // For example, a salary of 2000 with "12,5" gives 250.0. Multiplying by 100, rounding and
    // dividing by 100 rounds to cents.
    return std::round(salario / 100.0 * valor * 100.0) / 100.0;
}

namespace {

// "12,5" as 125 and 10 (the percentage is numerador / divisor), exactly; nothing when the text
// is not a plain decimal number.
std::optional<std::pair<qint64, qint64>> decimalExato(const QString& texto)
{
    // At most 9 integer digits and 6 decimals keep numerador (value times 10^6) well inside
    // qint64.
    static const QRegularExpression forma(QStringLiteral(R"(^([+-]?)(\d{1,9})(?:,(\d{1,6}))?$)"));
    const QRegularExpressionMatch m = forma.match(texto.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const QString fracao = m.captured(3);
    qint64 divisor = 1;
    for (int i = 0; i < fracao.size(); ++i)
        divisor *= 10;
    // "12,5" gives a divisor of 10 and a numerator of 12 × 10 + 5 = 125. "-0,5" gives -5 over 10.
    qint64 numerador = m.captured(2).toLongLong() * divisor + (fracao.isEmpty() ? 0 : fracao.toLongLong());
    if (m.captured(1) == QLatin1String("-"))
        numerador = -numerador;
    return std::pair{numerador, divisor};
}

}  // namespace

Dinheiro funcaoPrecoComMargem(Dinheiro custo, const QString& percentual)
{
    const auto margem = decimalExato(percentual);
    if (!margem)
        return custo;
    // cost x percentage / 100, rounded half away from zero.
    return custo + custo.fracao(margem->first, 100 * margem->second);
}

std::optional<Dinheiro> funcaoDinheiroDoTexto(const QString& texto)
{
    QString limpo = texto.trimmed();
    // Every dot is dropped as a thousands separator, so "1.234,56" becomes "1234,56" and "1.5"
    // reads as 15.
    limpo.remove(QLatin1Char('.'));
    static const QRegularExpression forma(QStringLiteral(R"(^([+-]?)(\d{1,13})(?:,(\d{1,2}))?$)"));
    const QRegularExpressionMatch m = forma.match(limpo);
    if (!m.hasMatch())
        return std::nullopt;
    // One decimal digit is padded on the right, so "0,5" gives 50 cents. With no decimals the
    // fraction is 0.
    const QString fracao = m.captured(3).leftJustified(2, QLatin1Char('0'));
    const qint64 valor = m.captured(2).toLongLong() * 100 + fracao.toLongLong();
    return Dinheiro::deCentavos(m.captured(1) == QLatin1String("-") ? -valor : valor);
}

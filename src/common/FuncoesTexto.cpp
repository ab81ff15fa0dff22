/*
 * Independent text helpers that work on QString character by character and share no state; the
 * digit filter also feeds the phone formatter.
 */
#include "FuncoesTexto.h"

#include <QCryptographicHash>
#include <QStringList>

QString funcaoSoNumeros(const QString& texto)
{
    QString r;
    for (const QChar ch : texto)
        if (ch >= u'0' && ch <= u'9')
            r += ch;
    return r;
}

QString funcaoFormatarTelefone(const QString& texto)
{
    const QString d = funcaoSoNumeros(texto);
    // Digits only: "(11) 98765-4321" becomes "(11) 987654321"; digits past the eleventh are
    // dropped.
    return QStringLiteral("(") + d.left(2) + QStringLiteral(") ") + d.mid(2, 9);
}

namespace {

bool soCaracteresDeEmail(const QString& parte)
{
    for (const QChar ch : parte) {
        const bool permitido = (ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z')
            || (ch >= u'0' && ch <= u'9') || ch == u'.' || ch == u'-' || ch == u'_';
        if (!permitido)
            return false;
    }
    return true;
}

} // namespace

bool funcaoVerificarEmail(const QString& texto)
{
    const qsizetype arroba = texto.indexOf(u'@');
    if (arroba < 0)
        return false;
    const QString local = texto.left(arroba);
    const QString dominio = texto.mid(arroba + 1);
    if (local.isEmpty() || dominio.size() < 5)
        return false;
    const qsizetype ponto = dominio.indexOf(u'.');
    if (ponto < 0 || ponto + 1 > dominio.size() - 2)
        return false;
    return soCaracteresDeEmail(local) && soCaracteresDeEmail(dominio);
}

QString funcaoRemoverAcentos(const QString& texto)
{
    static const QString comAcento = QStringLiteral("áéíóúàèìòùâêîôûäëïöüãõñçÁÉÍÓÚÀÈÌÒÙÂÊÎÔÛÄËÏÖÜÃÕÑÇ");
    static const QString semAcento = QStringLiteral("aeiouaeiouaeiouaeiouaoncAEIOUAEIOUAEIOUAEIOUAONC");
    QString r = texto;
    for (QChar& ch : r) {
        // Each accented letter maps to the letter at the same position in the twin string, so both
        // strings must keep equal length and order.
        const qsizetype i = comAcento.indexOf(ch);
        if (i >= 0)
            ch = semAcento[i];
    }
    return r;
}

QString funcaoQuebraLinha(int largura, const QString& texto, int modo)
{
    QStringList pedacos;
    if (largura <= 0) {
        // No width to cut at: the text stays one line rather than looping forever.
        if (!texto.isEmpty())
            pedacos << texto;
    } else {
        // Fixed-width cuts with no regard for words: width 3 on "abcdefg" gives "abc", "def", "g".
        for (qsizetype i = 0; i < texto.size(); i += largura)
            pedacos << texto.mid(i, largura);
    }
    if (pedacos.isEmpty())
        return {};
    const QString quebra = QStringLiteral("\r\n");
    // Mode 2 keeps the first line; mode 1 keeps the rest, with each line preceded by CRLF; any
    // other mode joins all lines with CRLF.
    if (modo == 2)
        return pedacos.first();
    if (modo == 1) {
        pedacos.removeFirst();
        return pedacos.isEmpty() ? QString() : quebra + pedacos.join(quebra);
    }
    return pedacos.join(quebra);
}

QString funcaoMD5(const QString& texto)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(texto.toLatin1(), QCryptographicHash::Md5).toHex().toUpper());
}

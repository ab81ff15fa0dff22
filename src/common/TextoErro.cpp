/*
 * Builds the texts of the error box: a fixed default sentence, that sentence joined to technical
 * details, and an exception's UTF-8 message.
 */
#include "TextoErro.h"

namespace Acao {

QString fraseErroPadrao()
{
    return QStringLiteral("Desculpe-nos! Houve um erro ao executar esta ação.");
}

QString textoErroTecnico(const QString& frase, const QString& detalhe)
{
    return frase + QStringLiteral("\r\rDados técnicos do erro: \" ") + detalhe + QStringLiteral("\"");
}

QString textoDoErro(const std::exception& erro)
{
    return QString::fromUtf8(erro.what());
}

}  // namespace Acao

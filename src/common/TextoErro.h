#pragma once

#include <QString>

#include <exception>

// The texts of an action's error box, on their own so code without windows can log the same
// sentence the box would show.
namespace Acao {

// frase + two line breaks + "Dados técnicos do erro: " + a double quote and a blank + detalhe
// + a closing double quote.
QString textoErroTecnico(const QString& frase, const QString& detalhe);

// The text of an error (UTF-8 what() of std::exception).
QString textoDoErro(const std::exception& erro);

// The sentence of the default error box.
QString fraseErroPadrao();

}  // namespace Acao

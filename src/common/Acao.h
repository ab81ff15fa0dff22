#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <utility>

// Ends an action with no message: thrown after a refusal or a failed validation that has
// already told the user why. Not a std::exception, so generic error handlers let it through.
struct SilentAbort {};

// Runs the user's actions (menu items, buttons, slots) so that no exception escapes into Qt.
namespace Acao {

// Runs `acao`. SilentAbort ends it quietly; any other error shows the program's default error
// box (title NomePrograma + " - Mensagem", error icon, textoErroTecnico of the fixed sentence).
// True when the action ran to its end.
bool executar(const std::function<void()>& acao);

// The same with the sentence and title an action gives its own failures.
bool executar(const std::function<void()>& acao, const QString& frase, const QString& titulo);

// frase + two line breaks + "Dados técnicos do erro: " + a double quote and a blank + detalhe
// + a closing double quote.
QString textoErroTecnico(const QString& frase, const QString& detalhe);

// The text of an error (UTF-8 what() of std::exception).
QString textoDoErro(const std::exception& erro);

// The sentence of the default error box.
QString fraseErroPadrao();

// Wraps a slot body for connect(): the body runs inside executar().
template <typename F>
auto protegido(F corpo)
{
    return [corpo = std::move(corpo)](auto&&... argumentos) mutable {
        executar([&] { corpo(std::forward<decltype(argumentos)>(argumentos)...); });
    };
}

}  // namespace Acao

#pragma once

#include "TextoErro.h"

#include <QString>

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

// Wraps a slot body for connect(): the body runs inside executar().
template <typename F>
auto protegido(F corpo)
{
    return [corpo = std::move(corpo)](auto&&... argumentos) mutable {
        executar([&] { corpo(std::forward<decltype(argumentos)>(argumentos)...); });
    };
}

}  // namespace Acao

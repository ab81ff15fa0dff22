#include "Acao.h"

#include "Globais.h"
#include "MessageService.h"

namespace Acao {

bool executar(const std::function<void()>& acao, const QString& frase, const QString& titulo)
{
    QString detalhe;
    try {
        acao();
        return true;
    } catch (const SilentAbort&) {
        return false;
    } catch (const std::exception& erro) {
        detalhe = textoDoErro(erro);
    } catch (...) {
        detalhe = QStringLiteral("erro desconhecido");
    }
    // Shown outside the handlers: the box runs its own event loop.
    try {
        MessageService::show(titulo, textoErroTecnico(frase, detalhe), QMessageBox::Critical);
    } catch (...) {
        // A failing error box must not take the program down from inside a slot.
    }
    return false;
}

bool executar(const std::function<void()>& acao)
{
    return executar(acao, fraseErroPadrao(), Globais::NomePrograma + QStringLiteral(" - Mensagem"));
}

}  // namespace Acao

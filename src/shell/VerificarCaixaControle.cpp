/*
 * Returns Globais::CodigoCaixaAberto after lerCaixaControleAberto, whether or not the read
 * succeeded. A failed read only adds the plain message.
 */
#include "VerificarCaixaControle.h"

#include "ConsultaCaixaControle.h"
#include "Globais.h"
#include "MessageService.h"

int VerificarCaixaControle()
{
    if (!lerCaixaControleAberto())
        MessageService::showPlain(QStringLiteral(
            "Houve um erro ao tentar verificar o Caixa. Se o problema continuar entre em contato com o suporte "
            "e atualize sua versão."));
    return Globais::CodigoCaixaAberto;
}

/*
 * Opens an external page or calculator through Desktop. When none is found, it tells the user with
 * an information message and returns false, so callers can tell success from failure.
 */
#include "AbrirExterno.h"

#include "Desktop.h"
#include "MessageService.h"
#include "Programa.h"

namespace AbrirExterno {

bool pagina(const QString& endereco)
{
    if (Desktop::abrirEndereco(endereco))
        return true;
    // The message uses \r line breaks and ends with the address itself, so the user can type it on
    // another device.
    MessageService::show(Programa::tituloMensagem(),
                         QStringLiteral("Nenhum navegador de internet foi encontrado neste computador para abrir a "
                                        "página do programa.\r\rPara visitá-la, digite este endereço num navegador "
                                        "de outro computador ou do celular:\r")
                             + endereco,
                         QMessageBox::Information);
    return false;
}

bool calculadora()
{
    if (Desktop::abrirCalculadora())
        return true;
    // The calculator message does not depend on any argument, unlike the page message that embeds
    // its address.
    MessageService::show(Programa::tituloMensagem(),
                         QStringLiteral("Nenhuma calculadora foi encontrada neste computador.\r\rPeça a quem cuida "
                                        "do computador para instalar uma (por exemplo, a Calculadora do GNOME)."),
                         QMessageBox::Information);
    return false;
}

}  // namespace AbrirExterno

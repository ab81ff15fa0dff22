#include "JanelasModulos.h"

#include "Relatorio.h"
#include "TformModuloAjuda.h"
#include "TformModuloAtualizoes.h"
#include "TformModuloClientesGrupos.h"
#include "TformModuloClientesPesquisa.h"
#include "TformModuloContato.h"
#include "TformModuloImportarDadosLista.h"
#include "TformModuloRelatorios.h"
#include "TformModuloSobre.h"
#include "TformProgramaGerador.h"
#include "TformRelatorios.h"
#include "TformServicosGrupos.h"
#include "uController.h"

#include <QApplication>

namespace {

template <class Janela>
void registrar(const char* classe)
{
    ModuleWindows::registrar(QLatin1String(classe), [] { return new Janela(QApplication::activeWindow()); });
}

}  // namespace

void registrarJanelasModulos()
{
    registrar<TformModuloClientesPesquisa>("TformModuloClientesPesquisa");
    registrar<TformModuloClientesGrupos>("TformModuloClientesGrupos");
    registrar<TformServicosGrupos>("TformServicosGrupos");
    registrar<TformProgramaGerador>("TformProgramaGerador");
    registrar<TformModuloSobre>("TformModuloSobre");
    registrar<TformModuloContato>("TformModuloContato");
    registrar<TformModuloAjuda>("TformModuloAjuda");
    registrar<TformModuloAtualizoes>("TformModuloAtualizoes");
    registrar<TformModuloImportarDadosLista>("TformModuloImportarDadosLista");
    TformProgramaGerador::fabricaJanelas = [](const QString& classe) { return ModuleWindows::criar(classe); };

    // Framework lists live under relatorios\modulo and belong to formModuloRelatorios; the salon
    // lists to formRelatorios.
    ControllerHooks::mostrarRelatorio = [](const QString& modelo) {
        const bool modulo = QString(modelo).replace(QLatin1Char('\\'), QLatin1Char('/')).contains(QLatin1String("/modulo/"));
        Relatorio* relatorio = modulo ? (formModuloRelatorios ? formModuloRelatorios->FastProjeto : nullptr)
                                      : (formRelatorios ? formRelatorios->FastProjeto : nullptr);
        if (relatorio)
            mostrarRelatorio(*relatorio, modelo);
    };
}

#include "JanelasModulos.h"

#include "PesquisaSelecao.h"
#include "Relatorio.h"
#include "TformModuloCaixaControle.h"
#include "TformModuloCaixaControleHistorico.h"
#include "TformModuloCaixaLivro.h"
#include "TformModuloCaixaSaldo.h"
#include "TformModuloCalcularTroco.h"
#include "TformModuloClientesGrupos.h"
#include "TformModuloClientesPesquisa.h"
#include "TformModuloRelatorios.h"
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
    registrar<TformModuloCaixaControle>("TformModuloCaixaControle");
    registrar<TformModuloCaixaControleHistorico>("TformModuloCaixaControleHistorico");
    registrar<TformModuloCaixaLivro>("TformModuloCaixaLivro");
    registrar<TformModuloCaixaSaldo>("TformModuloCaixaSaldo");
    registrar<TformModuloCalcularTroco>("TformModuloCalcularTroco");
    PesquisaSelecao::criarJanela = ModuleWindows::criar;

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

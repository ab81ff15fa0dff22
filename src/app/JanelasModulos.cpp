#include "JanelasModulos.h"

#include "Relatorio.h"
#include "TformModuloClientesGrupos.h"
#include "TformModuloClientesPesquisa.h"
#include "TformModuloFornecedoresPesquisa.h"
#include "TformModuloFuncionariosPesquisa.h"
#include "TformModuloRelatorios.h"
#include "TformRelatorios.h"
#include "TformServicosGrupos.h"
#include "TformServicosPesquisa.h"
#include "TformProdutosPesquisa.h"
#include "TformEstoqueEntrada.h"
#include "TformModuloEmpresa.h"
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
    registrar<TformModuloFornecedoresPesquisa>("TformModuloFornecedoresPesquisa");
    registrar<TformModuloFuncionariosPesquisa>("TformModuloFuncionariosPesquisa");
    registrar<TformServicosPesquisa>("TformServicosPesquisa");
    registrar<TformProdutosPesquisa>("TformProdutosPesquisa");
    registrar<TformEstoqueEntrada>("TformEstoqueEntrada");
    registrar<TformModuloEmpresa>("TformModuloEmpresa");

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

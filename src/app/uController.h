#pragma once

#include "JanelasModulos.h"
#include "Relatorio.h"

#include <QString>

#include <functional>
#include <memory>

class QDialog;

// The action controller: every menu item and button of the main window runs one of these.
// Each routine checks the logged-in employee's permission, prepares the shared datasets of
// `formBanco`, then creates the module window (janelasModulos()), shows it modally and frees it. A full-list
// report reads datasets of its own, so what windows read from `formBanco` stays as it was.
// A refused permission shows the denial message and ends the action with SilentAbort (Acao.h),
// so nothing else of the action runs: call them inside Acao::executar.
// chamarLogin and chamarTrocaUsuario also end with SilentAbort when nobody logged in (the
// employee table was repaired and the program restarts, or "Cancelar" asked to end the program).

// --- module windows ---------------------------------------------------------------------------
void chamarClientes(const QString& TituloTabela, const QString& TituloTabelaPlural);
void chamarFornecedores();
void chamarFuncionarios();
// The built-in employee 1 in its editor, the focus in the password box: "Defina a sua senha".
void chamarSenhaFuncionarioPadrao();
void chamarGruposClientes();
void chamarPermissoes();
// The permissions window on one employee (after the same check as chamarPermissoes).
void chamarPermissoesDe(int codigo, const QString& nome);
void chamarEmpresa();
void chamarLivroCaixa();
void chamarSaldoCaixa();
void chamarContasReceber();
void chamarContasPagar();
void chamarReceberPorCliente();
void chamarPagarPorFornecedor();
void chamarBalancoReceberPagar();
void chamarPagarFuncionarios();
// The cash charts (a member of janelasModulos(): TformGraficoCaixaAnual, TformGraficoCaixaMensal,
// TformGraficoCaixaDiario) and the overdue receivables chart.
void chamarGraficoCaixa(JanelasModulos::Fabrica JanelasModulos::*grafico);
void chamarGraficoInadimplencia();
void chamarPainelSalao();
void chamarPagamentosFuncionarios();
void chamarControleCaixa();
void chamarHistoricoCaixa();
void chamarConfiguracoes();
void chamarConfigConexao();
void chamarBackup();
void chamarImportarLista();
void chamarLogin();
void chamarTrocaUsuario();
void chamarAjuda();
void chamarAtualizacoes(const QString& data);
void chamarContato();
void chamarSobre();

// --- full-list reports ------------------------------------------------------------------------
void relatorioClientes();
void relatorioFornecedores();
void relatorioFuncionarios();
void relatorioLivroCaixa();
void relatorioContasPagar();
void relatorioContasReceber();
void relatorioPagamentosFuncionarios();
void relatorioExtratoComissoes();
void relatorioSaldoCaixa();

// --- what the main window lends the controller ------------------------------------------------
// The main window sets these once it exists; unset ones do nothing.
namespace ControllerHooks {
// Notices and status bar of the main window, refreshed after the company and settings windows.
inline std::function<void()> chamarBarraStatus;
inline std::function<void()> chamarAvisos;
inline std::function<void()> chamarMenuBotoes;
// The report holder: loads a template (app-folder relative path, "relatorios/modulo/...") and
// shows its preview over `proprios`, the caller's open datasets named as the template reads them
// ("Clientes"), in place of the holder's shared ones.
inline std::function<void(const QString& modelo, const DatasetsDoRelatorio& proprios)> mostrarRelatorio;
}  // namespace ControllerHooks

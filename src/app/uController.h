#pragma once

#include <QString>

#include <functional>
#include <memory>

class QDialog;

// The action controller: every menu item and button of the main window runs one of these.
// Each routine checks the logged-in employee's permission, prepares the shared datasets of
// `formBanco`, then creates the module window, shows it modally and frees it.
// A refused permission shows the denial message and ends the action with a silent abort
// (an exception the action wrapper swallows), so nothing else of the action runs.

// --- module windows ---------------------------------------------------------------------------
void chamarClientes(const QString& TituloTabela, const QString& TituloTabelaPlural);
void chamarFornecedores();
void chamarFuncionarios();
void chamarGruposClientes();
void chamarPermissoes();
void chamarEmpresa();
void chamarLivroCaixa();
void chamarSaldoCaixa();
void chamarContasReceber();
void chamarContasPagar();
void chamarReceberPorCliente();
void chamarPagarPorFornecedor();
void chamarBalancoReceberPagar();
void chamarPagarFuncionarios();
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
void relatorioSaldoCaixa();

// --- what the main window lends the controller ------------------------------------------------
// The main window sets these once it exists; unset ones do nothing.
namespace ControllerHooks {
// Appends a line to the main window's start-up log.
inline std::function<void(const QString&)> log;
// Part of the main window's notices and status bar.
inline std::function<void()> chamarBarraStatus;
inline std::function<void()> chamarAvisos;
inline std::function<void()> chamarMenuBotoes;
// The cash-period check, run again after the login.
inline std::function<void()> VerificarCaixaControle;
// Loads a report template (app folder relative path, "relatorios/modulo/...") into the report
// holder and shows its preview.
inline std::function<void(const QString& modelo)> mostrarRelatorio;
}  // namespace ControllerHooks

// Module windows that live in other parts of the program register how they are created, by
// class name ("TformModuloPagar"). A routine whose window is not registered yet does its checks
// and preparation and shows nothing. Fields the controller sets (ModoPesquisa, TituloTabela...)
// and reads (ItemSelecionado) are Qt properties of the window.
namespace ModuleWindows {
using Factory = std::function<QDialog*()>;
void registrar(const QString& classe, Factory factory);
std::unique_ptr<QDialog> criar(const QString& classe);
}  // namespace ModuleWindows

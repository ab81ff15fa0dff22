#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <utility>

class QDialog;
struct EscolhaPesquisa;

// The module windows that open with nothing to be told, by class name.
#define VELORA_JANELAS_SIMPLES(X)                                                                                       \
    X(TformModuloClientesGrupos)                                                                                    \
    X(TformServicosGrupos)                                                                                          \
    X(TformModuloFuncionariosSenha)                                                                                 \
    X(TformEstoqueEntrada)                                                                                          \
    X(TformModuloCaixaControle)                                                                                     \
    X(TformModuloCaixaControleHistorico)                                                                            \
    X(TformModuloCaixaLivro)                                                                                        \
    X(TformModuloCaixaSaldo)                                                                                        \
    X(TformModuloCalcularTroco)                                                                                     \
    X(TformProgramaGerador)                                                                                         \
    X(TformModuloSobre)                                                                                             \
    X(TformModuloContato)                                                                                           \
    X(TformModuloAjuda)                                                                                             \
    X(TformModuloImportarDadosLista)                                                                                \
    X(TformModuloReceber)                                                                                           \
    X(TformModuloPagar)                                                                                             \
    X(TformModuloBalancoReceberPagar)                                                                               \
    X(TformModuloFuncionariosPagar)                                                                                 \
    X(TformModuloFuncionariosPagamentos)                                                                            \
    X(TformExtratoComissoes)                                                                                        \
    X(TformPainelSalao)                                                                                             \
    X(TformGraficoCaixaAnual)                                                                                       \
    X(TformGraficoCaixaMensal)                                                                                      \
    X(TformGraficoCaixaDiario)                                                                                      \
    X(TformGraficoInadimplencia)                                                                                    \
    X(TformAtendimentoSalao)                                                                                        \
    X(TformAtendimentoSalaoDetalhes)                                                                                \
    X(TformModuloConfig)                                                                                            \
    X(TformModuloConfigBanco)                                                                                       \
    X(TformModuloBackup)                                                                                            \
    X(TformModuloEmpresa)                                                                                           \
    X(TformAtendimentoSalaoNovo)                                                                                    \
    X(TformServicosVendas)                                                                                          \
    X(TformProdutosVendas)                                                                                          \
    X(TformAgendaSalao)                                                                                             \
    X(TformHorariosConfig)                                                                                          \
    X(TformLembretesAmanha)

// The searches, opened to browse or to choose.
#define VELORA_JANELAS_PESQUISA(X)                                                                                      \
    X(TformModuloFornecedoresPesquisa)                                                                              \
    X(TformModuloFuncionariosPesquisa)                                                                              \
    X(TformServicosPesquisa)                                                                                        \
    X(TformProdutosPesquisa)

// How the program makes each module window: one member per window, named as its class, so asking
// for a window the program does not have fails to compile. What a window is told when it opens
// is a parameter of its factory. The program block fills every member (registrarJanelasModulos);
// a test puts a stand-in in the member it watches, and an empty member opens nothing.
struct JanelasModulos {
    using Janela = std::unique_ptr<QDialog>;
    using Fabrica = std::function<Janela()>;
    // `escolher`: opened to choose a row and hand it back (PesquisaSelecao).
    using Pesquisa = std::function<Janela(bool escolher)>;
    // Opened on one client or supplier.
    using NaContraparte = std::function<Janela(const EscolhaPesquisa& escolha)>;

#define VELORA_MEMBRO_SIMPLES(classe) Fabrica classe;
#define VELORA_MEMBRO_PESQUISA(classe) Pesquisa classe;
    VELORA_JANELAS_SIMPLES(VELORA_MEMBRO_SIMPLES)
    VELORA_JANELAS_PESQUISA(VELORA_MEMBRO_PESQUISA)
#undef VELORA_MEMBRO_SIMPLES
#undef VELORA_MEMBRO_PESQUISA

    // The client search; the titles name the clients ("Cliente", "Clientes").
    std::function<Janela(bool escolher, const QString& tituloTabela, const QString& tituloTabelaPlural)>
        TformModuloClientesPesquisa;
    NaContraparte TformModuloReceberCliente;
    NaContraparte TformModuloPagarFornecedor;
    // `dataAntiga`: the date of the installed release.
    std::function<Janela(const QString& dataAntiga)> TformModuloAtualizoes;

    // Every window as it opens from the menu, by class name: for the checks every window passes.
    QList<std::pair<QString, Fabrica>> todas() const;
};

// The windows the controller opens.
JanelasModulos& janelasModulos();

// Fills janelasModulos() with the real windows and tells the other floors how to reach them.
// Called once by the program block; tests that want the real windows call it too.
void registrarJanelasModulos();

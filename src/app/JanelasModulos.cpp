/*
 * Builds the program's window registry. registrarJanelasModulos fills each factory member of the
 * janelasModulos() singleton with a lambda that constructs the real dialog on the active window.
 * It also installs the hooks other layers use to open a search, a neighbouring window, a receipt,
 * the cash control or a report. Each factory call makes a new dialog whose ownership passes to the
 * caller in a unique_ptr. todas() reads the members back by class name for checks that open every
 * window, binding the parameterised factories to the arguments the menu would give.
 * conhecerChavesDasJanelas runs first, so the settings keys the windows read are known before any
 * factory exists.
 */
#include "JanelasModulos.h"

#include "AberturaAtendimento.h"
#include "Avisos.h"
#include "ChavesConfiguracao.h"
#include "ConfigPesquisa.h"
#include "EscolhaCadastro.h"
#include "GraficoInadimplencia.h"
#include "GraficosCaixa.h"
#include "LadoConta.h"
#include "PainelPrimeirosPassos.h"
#include "PesquisaSelecao.h"
#include "Relatorio.h"
#include "TformAgendaSalao.h"
#include "TformAtendimentoSalao.h"
#include "TformAtendimentoSalaoDetalhes.h"
#include "TformAtendimentoSalaoNovo.h"
#include "TformEstoqueEntrada.h"
#include "TformExtratoComissoes.h"
#include "TformPainelSalao.h"
#include "TformGrafico.h"
#include "TformHorariosConfig.h"
#include "TformInicial.h"
#include "TformLembretesAmanha.h"
#include "TformModuloAjuda.h"
#include "TformModuloAtualizoes.h"
#include "TformModuloBackup.h"
#include "TformModuloBalancoReceberPagar.h"
#include "TformModuloCaixaControle.h"
#include "TformModuloCaixaControleHistorico.h"
#include "TformModuloCaixaLivro.h"
#include "TformModuloCaixaSaldo.h"
#include "TformModuloCalcularTroco.h"
#include "TformModuloClientesGrupos.h"
#include "TformModuloClientesPesquisa.h"
#include "TformModuloConfig.h"
#include "TformModuloContato.h"
#include "TformModuloEmpresa.h"
#include "TformModuloFornecedoresPesquisa.h"
#include "TformModuloFuncionariosPagamentos.h"
#include "TformModuloFuncionariosPagar.h"
#include "TformModuloFuncionariosCadastro.h"
#include "TformModuloFuncionariosPesquisa.h"
#include "TformModuloImportarDadosLista.h"
#include "TformModuloPagar.h"
#include "TformModuloPagarFornecedor.h"
#include "TformModuloReceber.h"
#include "TformModuloReceberCliente.h"
#include "TformModuloRecibo.h"
#include "TformModuloRelatorios.h"
#include "TformModuloSobre.h"
#include "TformProdutosPesquisa.h"
#include "TformProdutosVendas.h"
#include "TformProgramaGerador.h"
#include "TformRelatorios.h"
#include "TformServicosGrupos.h"
#include "TformServicosPesquisa.h"
#include "TformServicosVendas.h"
#include "uController.h"

#include <QAction>
#include <QApplication>
#include <QDate>

#include <algorithm>

namespace {

QWidget* pai()
{
    // Read when a factory is called, not when it is registered, so each window sits on whatever
    // window is active at that moment, and on none when no window of the program is active.
    return QApplication::activeWindow();
}

// A window made by its constructor on the active window.
template <class Janela, class... Args>
JanelasModulos::Fabrica feita(Args... args)
{
    // The args are captured by value and passed again on each call, so each call builds a new
    // window with the same constructor arguments.
    return [args...] { return JanelasModulos::Janela(new Janela(pai(), args...)); };
}

// A registry search in selection mode; nothing when it is not part of the program or nothing
// was chosen.
EscolhaCadastro::Escolhedor escolherPor(PesquisaSelecao::Cadastro cadastro)
{
    // The widget argument is ignored; the choice comes from PesquisaSelecao::escolher.
    return [cadastro](QWidget*) { return PesquisaSelecao::escolher(cadastro); };
}

void exibir(const JanelasModulos::Fabrica& fabrica)
{
    // An empty factory, or one that returns no window, opens nothing. Otherwise the dialog runs
    // modally and is destroyed when janela leaves scope.
    if (!fabrica)
        return;
    if (const JanelasModulos::Janela janela = fabrica())
        janela->exec();
}

// The settings keys the main window and the main windows read as they open, created together by
// the start-up.
void conhecerChavesDasJanelas()
{
    // Each search's description supplies its configuration keys; the products search is described
    // with false.
    for (const DescricaoPesquisa& d :
         {TformModuloClientesPesquisa::descricaoClientes(), TformModuloFornecedoresPesquisa::descricaoFornecedores(),
          TformModuloFuncionariosPesquisa::descricaoFuncionarios(), TformServicosPesquisa::descricaoServicos(),
          TformProdutosPesquisa::descricaoProdutos(false)})
        conhecerConfigsPesquisa(d.chavesConfig());
    // The receivables and payables sides, the settings window, the notices and the first-steps
    // panel's dismissed key are all made known in one call.
    ChavesConfiguracao::conhecerDoPrograma(LadosConta::receber().chavesConfig() + LadosConta::pagar().chavesConfig()
                                           + TformModuloConfig::chavesLidas() + chavesAvisos()
                                           + QStringList{PainelPrimeirosPassos::chaveDispensada()});
}

}  // namespace

JanelasModulos& janelasModulos()
{
    // A function-local static created on first use and shared by every caller, so the registry
    // registrarJanelasModulos fills is the same one the controller reads.
    static JanelasModulos janelas;
    return janelas;
}

QList<std::pair<QString, JanelasModulos::Fabrica>> JanelasModulos::todas() const
{
    QList<std::pair<QString, Fabrica>> lista;
// Expands once per simple window: each non-empty member is listed under its class name as spelled
// in the macro, and a member left empty is left out of the list.
#define VELORA_LISTAR_SIMPLES(classe)                                                                                   \
    if (classe)                                                                                                         \
        lista.append({QStringLiteral(#classe), classe});
    VELORA_JANELAS_SIMPLES(VELORA_LISTAR_SIMPLES)
#undef VELORA_LISTAR_SIMPLES
    // The searches as their constructors open them: the services and products pick.
    const auto pesquisa = [&lista](const char* classe, const Pesquisa& fabrica, bool escolher) {
        // Binds escolher into a parameterless Fabrica; the factory is captured by value, so later
        // changes to the member do not reach the list.
        if (fabrica)
            lista.append({QLatin1String(classe), [fabrica, escolher] { return fabrica(escolher); }});
    };
    pesquisa("TformModuloFornecedoresPesquisa", TformModuloFornecedoresPesquisa, false);
    pesquisa("TformModuloFuncionariosPesquisa", TformModuloFuncionariosPesquisa, false);
    pesquisa("TformServicosPesquisa", TformServicosPesquisa, true);
    pesquisa("TformProdutosPesquisa", TformProdutosPesquisa, true);
    // The client search opens to browse, with empty titles.
    if (const auto clientes = TformModuloClientesPesquisa)
        lista.append({QStringLiteral("TformModuloClientesPesquisa"), [clientes] { return clientes(false, {}, {}); }});
    // Both counterpart windows open on an empty EscolhaPesquisa, with no client or supplier
    // chosen.
    for (const auto& [classe, fabrica] : {std::pair{"TformModuloReceberCliente", TformModuloReceberCliente},
                                          std::pair{"TformModuloPagarFornecedor", TformModuloPagarFornecedor}})
        if (fabrica)
            lista.append({QLatin1String(classe), [fabrica] { return fabrica(EscolhaPesquisa{}); }});
    // Opened with an empty release date.
    if (const auto atualizacoes = TformModuloAtualizoes)
        lista.append({QStringLiteral("TformModuloAtualizoes"), [atualizacoes] { return atualizacoes(QString()); }});
    // Sorted by class name, so the order does not depend on the order of the appends above.
    std::sort(lista.begin(), lista.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return lista;
}

void registrarJanelasModulos()
{
    conhecerChavesDasJanelas();
    JanelasModulos& j = janelasModulos();
    j.TformModuloClientesPesquisa = [](bool escolher, const QString& titulo, const QString& plural) {
        return JanelasModulos::Janela(new TformModuloClientesPesquisa(pai(), escolher, titulo, plural));
    };
    j.TformModuloClientesGrupos = feita<TformModuloClientesGrupos>();
    j.TformServicosGrupos = feita<TformServicosGrupos>();
    j.TformModuloFornecedoresPesquisa = [](bool escolher) {
        return JanelasModulos::Janela(new TformModuloFornecedoresPesquisa(pai(), escolher));
    };
    j.TformModuloFuncionariosPesquisa = [](bool escolher) {
        return JanelasModulos::Janela(new TformModuloFuncionariosPesquisa(pai(), escolher));
    };
    // Hook handed to the staff registry window: it opens a staff member's permissions through
    // chamarPermissoesDe with their code and name.
    TformModuloFuncionariosCadastro::definirPermissoes = [](int codigo, const QString& nome) {
        chamarPermissoesDe(codigo, nome);
    };
    // naSenha returns a unique_ptr; release hands its ownership to the Janela.
    j.TformModuloFuncionariosSenha = [] { return JanelasModulos::Janela(TformModuloFuncionariosCadastro::naSenha(pai(), 1).release()); };
    // Opened from the menu the services and products are edited; opened by another window, they pick.
    j.TformServicosPesquisa = [](bool escolher) {
        auto janela = std::make_unique<TformServicosPesquisa>(pai());
        // make_unique holds the window until setEditar is done, then ownership moves to the
        // Janela.
        janela->setEditar(!escolher);
        return JanelasModulos::Janela(janela.release());
    };
    j.TformProdutosPesquisa = [](bool escolher) {
        auto janela = std::make_unique<TformProdutosPesquisa>(pai());
        janela->setEditar(!escolher);
        return JanelasModulos::Janela(janela.release());
    };
    j.TformEstoqueEntrada = feita<TformEstoqueEntrada>();
    j.TformModuloCaixaControle = feita<TformModuloCaixaControle>();
    j.TformModuloCaixaControleHistorico = feita<TformModuloCaixaControleHistorico>();
    j.TformModuloCaixaLivro = feita<TformModuloCaixaLivro>();
    j.TformModuloCaixaSaldo = feita<TformModuloCaixaSaldo>();
    j.TformModuloCalcularTroco = feita<TformModuloCalcularTroco>();
    // Routes each registry to its search opened with escolher true. An empty factory yields
    // nullptr, as does any value outside the switch.
    PesquisaSelecao::criarPesquisa = [](PesquisaSelecao::Cadastro cadastro) -> JanelasModulos::Janela {
        const JanelasModulos& janelas = janelasModulos();
        const auto escolhendo = [](const JanelasModulos::Pesquisa& f) { return f ? f(true) : nullptr; };
        switch (cadastro) {
        case PesquisaSelecao::Cadastro::Clientes:
            // The client search has its own signature, so it is called directly with empty titles.
            return janelas.TformModuloClientesPesquisa ? janelas.TformModuloClientesPesquisa(true, {}, {}) : nullptr;
        case PesquisaSelecao::Cadastro::Fornecedores:
            return escolhendo(janelas.TformModuloFornecedoresPesquisa);
        case PesquisaSelecao::Cadastro::Funcionarios:
            return escolhendo(janelas.TformModuloFuncionariosPesquisa);
        case PesquisaSelecao::Cadastro::Servicos:
            return escolhendo(janelas.TformServicosPesquisa);
        case PesquisaSelecao::Cadastro::Produtos:
            return escolhendo(janelas.TformProdutosPesquisa);
        }
        return nullptr;
    };
    j.TformProgramaGerador = feita<TformProgramaGerador>();
    j.TformModuloSobre = feita<TformModuloSobre>();
    j.TformModuloContato = feita<TformModuloContato>();
    j.TformModuloAjuda = feita<TformModuloAjuda>();
    j.TformModuloAtualizoes = [](const QString& dataAntiga) {
        return JanelasModulos::Janela(new TformModuloAtualizoes(pai(), dataAntiga));
    };
    j.TformModuloImportarDadosLista = feita<TformModuloImportarDadosLista>();
    // Lets the generator window open three others without knowing the registry; each goes through
    // exibir, so an empty member opens nothing.
    TformProgramaGerador::abrirOutra = [](TformProgramaGerador::OutraJanela outra) {
        const JanelasModulos& janelas = janelasModulos();
        switch (outra) {
        case TformProgramaGerador::OutraJanela::CalcularTroco:
            return exibir(janelas.TformModuloCalcularTroco);
        case TformProgramaGerador::OutraJanela::Ajuda:
            return exibir(janelas.TformModuloAjuda);
        case TformProgramaGerador::OutraJanela::Contato:
            return exibir(janelas.TformModuloContato);
        }
    };

    // Receivables, payables and staff payments.
    j.TformModuloReceber = feita<TformModuloReceber>();
    j.TformModuloPagar = feita<TformModuloPagar>();
    j.TformModuloReceberCliente = [](const EscolhaPesquisa& cliente) {
        return JanelasModulos::Janela(new TformModuloReceberCliente(pai(), cliente));
    };
    j.TformModuloPagarFornecedor = [](const EscolhaPesquisa& fornecedor) {
        return JanelasModulos::Janela(new TformModuloPagarFornecedor(pai(), fornecedor));
    };
    j.TformModuloBalancoReceberPagar = feita<TformModuloBalancoReceberPagar>();
    j.TformModuloFuncionariosPagar = feita<TformModuloFuncionariosPagar>();
    j.TformModuloFuncionariosPagamentos = feita<TformModuloFuncionariosPagamentos>();
    j.TformExtratoComissoes = feita<TformExtratoComissoes>();
    j.TformPainelSalao = feita<TformPainelSalao>();

    // The charts: one window, opened on the range each chart starts with.
    const auto grafico = [](GraficosCaixa::Periodo periodo) -> JanelasModulos::Fabrica {
        // The starting range is computed from today's date each time the chart opens, not at
        // registration, so a program left open across days starts on the current period.
        return [periodo] {
            const auto [inicial, final] = GraficosCaixa::intervaloInicial(periodo, QDate::currentDate());
            return JanelasModulos::Janela(GraficosCaixa::janela(periodo, inicial, final, pai()).release());
        };
    };
    j.TformGraficoCaixaAnual = grafico(GraficosCaixa::Periodo::Anual);
    j.TformGraficoCaixaMensal = grafico(GraficosCaixa::Periodo::Mensal);
    j.TformGraficoCaixaDiario = grafico(GraficosCaixa::Periodo::Diario);
    j.TformGraficoInadimplencia = [] {
        return JanelasModulos::Janela(GraficoInadimplencia::janela(QDate::currentDate(), pai()).release());
    };
    // Choosing a client, supplier or staff member anywhere goes through the same selection
    // searches.
    EscolhaCadastro::definir(EscolhaCadastro::Tipo::Cliente, escolherPor(PesquisaSelecao::Cadastro::Clientes));
    EscolhaCadastro::definir(EscolhaCadastro::Tipo::Fornecedor, escolherPor(PesquisaSelecao::Cadastro::Fornecedores));
    EscolhaCadastro::definir(EscolhaCadastro::Tipo::Funcionario, escolherPor(PesquisaSelecao::Cadastro::Funcionarios));
    GanchosFinanceiro::abrirControleCaixa = [] { chamarControleCaixa(); };
    GanchosFinanceiro::mostrarReciboA4 = [](const GanchosFinanceiro::ReciboA4& r) {
        mostrarReciboReceber(r.cliente, r.valor, r.referente);
    };
    // The attendance list and the details of a finished attendance.
    j.TformAtendimentoSalao = feita<TformAtendimentoSalao>();
    j.TformAtendimentoSalaoDetalhes = feita<TformAtendimentoSalaoDetalhes>();
    // Details shown from an attendance use the window's static mostrar with the given parent and
    // code, not the registry factory.
    AberturaAtendimento::mostrarDetalhes = [](QWidget* pai, int codigo) { TformAtendimentoSalaoDetalhes::mostrar(pai, codigo); };

    j.TformModuloConfig = feita<TformModuloConfig>();
    j.TformModuloBackup = feita<TformModuloBackup>();
    j.TformModuloEmpresa = feita<TformModuloEmpresa>();

    // The attendance editor and its services and products.
    j.TformAtendimentoSalaoNovo = feita<TformAtendimentoSalaoNovo>();
    j.TformServicosVendas = feita<TformServicosVendas>();
    j.TformProdutosVendas = feita<TformProdutosVendas>();
    // The appointment book and its slot grid; its "Atendimento" goes through the main window's item.
    j.TformAgendaSalao = [] {
        // The agenda's unique_ptr converts to Janela. Its callback fires the main window's
        // MenuAtendimento item when both exist, so the menu's own handling runs; otherwise it
        // opens the attendance list directly.
        return std::make_unique<TformAgendaSalao>(pai(), [] {
            if (QAction* atendimento = formInicial ? formInicial->item(QStringLiteral("MenuAtendimento")) : nullptr)
                atendimento->trigger();
            else
                exibir(janelasModulos().TformAtendimentoSalao);
        });
    };
    j.TformHorariosConfig = feita<TformHorariosConfig>();

    // Framework lists live under relatorios\modulo and belong to formModuloRelatorios; the salon
    // lists to formRelatorios.
    ControllerHooks::mostrarRelatorio = [](const QString& modelo, const DatasetsDoRelatorio& proprios) {
        // Works on a copy, since replace changes the string it is called on; turning backslashes
        // into slashes lets either separator match "/modulo/".
        const bool modulo = QString(modelo).replace(QLatin1Char('\\'), QLatin1Char('/')).contains(QLatin1String("/modulo/"));
        // The report goes to the FastProjeto of the window that owns its kind; when that window
        // does not exist, nothing is shown.
        Relatorio* relatorio = modulo ? (formModuloRelatorios ? formModuloRelatorios->FastProjeto : nullptr)
                                      : (formRelatorios ? formRelatorios->FastProjeto : nullptr);
        if (relatorio)
            mostrarRelatorio(*relatorio, modelo, proprios);
    };

    // WhatsApp reminders of tomorrow's bookings (opened from the appointment book).
    j.TformLembretesAmanha = feita<TformLembretesAmanha>();
}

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

namespace {

template <class Janela>
void registrar(const char* classe)
{
    ModuleWindows::registrar(QLatin1String(classe), [] { return new Janela(QApplication::activeWindow()); });
}

// A registry search in selection mode, by its class name; nothing when it is not part of the
// program yet or nothing was chosen.
EscolhaCadastro::Escolhedor escolherPor(const char* classe)
{
    return [classe](QWidget*) -> std::optional<EscolhaCadastro::Escolhido> {
        std::unique_ptr<QDialog> busca = ModuleWindows::criar(QLatin1String(classe));
        if (!busca)
            return std::nullopt;
        return PesquisaSelecao::escolher(*busca);
    };
}

// The settings keys the main window and the main windows read as they open, created together by
// the start-up.
void conhecerChavesDasJanelas()
{
    for (const DescricaoPesquisa& d :
         {TformModuloClientesPesquisa::descricaoClientes(), TformModuloFornecedoresPesquisa::descricaoFornecedores(),
          TformModuloFuncionariosPesquisa::descricaoFuncionarios(), TformServicosPesquisa::descricaoServicos(),
          TformProdutosPesquisa::descricaoProdutos(false)})
        conhecerConfigsPesquisa(d.chavesConfig());
    ChavesConfiguracao::conhecerDoPrograma(LadosConta::receber().chavesConfig() + LadosConta::pagar().chavesConfig()
                                           + TformModuloConfig::chavesLidas() + chavesAvisos()
                                           + QStringList{PainelPrimeirosPassos::chaveDispensada()});
}

}  // namespace

void registrarJanelasModulos()
{
    conhecerChavesDasJanelas();
    registrar<TformModuloClientesPesquisa>("TformModuloClientesPesquisa");
    registrar<TformModuloClientesGrupos>("TformModuloClientesGrupos");
    registrar<TformServicosGrupos>("TformServicosGrupos");
    registrar<TformModuloFornecedoresPesquisa>("TformModuloFornecedoresPesquisa");
    registrar<TformModuloFuncionariosPesquisa>("TformModuloFuncionariosPesquisa");
    TformModuloFuncionariosCadastro::definirPermissoes = [](int codigo, const QString& nome) {
        chamarPermissoesDe(codigo, nome);
    };
    ModuleWindows::registrar(QStringLiteral("TformModuloFuncionariosSenha"), [] {
        return TformModuloFuncionariosCadastro::naSenha(QApplication::activeWindow(), 1).release();
    });
    registrar<TformServicosPesquisa>("TformServicosPesquisa");
    registrar<TformProdutosPesquisa>("TformProdutosPesquisa");
    registrar<TformEstoqueEntrada>("TformEstoqueEntrada");
    registrar<TformModuloCaixaControle>("TformModuloCaixaControle");
    registrar<TformModuloCaixaControleHistorico>("TformModuloCaixaControleHistorico");
    registrar<TformModuloCaixaLivro>("TformModuloCaixaLivro");
    registrar<TformModuloCaixaSaldo>("TformModuloCaixaSaldo");
    registrar<TformModuloCalcularTroco>("TformModuloCalcularTroco");
    PesquisaSelecao::criarJanela = ModuleWindows::criar;
    registrar<TformProgramaGerador>("TformProgramaGerador");
    registrar<TformModuloSobre>("TformModuloSobre");
    registrar<TformModuloContato>("TformModuloContato");
    registrar<TformModuloAjuda>("TformModuloAjuda");
    registrar<TformModuloAtualizoes>("TformModuloAtualizoes");
    registrar<TformModuloImportarDadosLista>("TformModuloImportarDadosLista");
    TformProgramaGerador::fabricaJanelas = [](const QString& classe) { return ModuleWindows::criar(classe); };

    // Receivables, payables and staff payments.
    registrar<TformModuloReceber>("TformModuloReceber");
    registrar<TformModuloPagar>("TformModuloPagar");
    registrar<TformModuloReceberCliente>("TformModuloReceberCliente");
    registrar<TformModuloPagarFornecedor>("TformModuloPagarFornecedor");
    registrar<TformModuloBalancoReceberPagar>("TformModuloBalancoReceberPagar");
    registrar<TformModuloFuncionariosPagar>("TformModuloFuncionariosPagar");
    registrar<TformModuloFuncionariosPagamentos>("TformModuloFuncionariosPagamentos");
    registrar<TformExtratoComissoes>("TformExtratoComissoes");
    registrar<TformPainelSalao>("TformPainelSalao");

    // The charts: one window, opened on the range each chart starts with.
    const struct {
        const char* classe;
        GraficosCaixa::Periodo periodo;
    } graficosCaixa[] = {{"TformGraficoCaixaAnual", GraficosCaixa::Periodo::Anual},
                         {"TformGraficoCaixaMensal", GraficosCaixa::Periodo::Mensal},
                         {"TformGraficoCaixaDiario", GraficosCaixa::Periodo::Diario}};
    for (const auto& g : graficosCaixa)
        ModuleWindows::registrar(QLatin1String(g.classe), [periodo = g.periodo] {
            const auto [inicial, final] = GraficosCaixa::intervaloInicial(periodo, QDate::currentDate());
            return GraficosCaixa::janela(periodo, inicial, final, QApplication::activeWindow()).release();
        });
    ModuleWindows::registrar(QStringLiteral("TformGraficoInadimplencia"), [] {
        return GraficoInadimplencia::janela(QDate::currentDate(), QApplication::activeWindow()).release();
    });
    EscolhaCadastro::definir(EscolhaCadastro::Tipo::Cliente, escolherPor("TformModuloClientesPesquisa"));
    EscolhaCadastro::definir(EscolhaCadastro::Tipo::Fornecedor, escolherPor("TformModuloFornecedoresPesquisa"));
    EscolhaCadastro::definir(EscolhaCadastro::Tipo::Funcionario, escolherPor("TformModuloFuncionariosPesquisa"));
    GanchosFinanceiro::abrirControleCaixa = [] { chamarControleCaixa(); };
    GanchosFinanceiro::mostrarReciboA4 = [](const GanchosFinanceiro::ReciboA4& r) {
        mostrarReciboReceber(r.cliente, r.valor, r.referente);
    };
    // The attendance list and the details of a finished attendance.
    registrar<TformAtendimentoSalao>("TformAtendimentoSalao");
    registrar<TformAtendimentoSalaoDetalhes>("TformAtendimentoSalaoDetalhes");
    AberturaAtendimento::mostrarDetalhes = [](QWidget* pai, int codigo) { TformAtendimentoSalaoDetalhes::mostrar(pai, codigo); };

    registrar<TformModuloConfig>("TformModuloConfig");
    registrar<TformModuloBackup>("TformModuloBackup");
    registrar<TformModuloEmpresa>("TformModuloEmpresa");

    // The attendance editor and its services and products.
    registrar<TformAtendimentoSalaoNovo>("TformAtendimentoSalaoNovo");
    registrar<TformServicosVendas>("TformServicosVendas");
    registrar<TformProdutosVendas>("TformProdutosVendas");
    // The appointment book and its slot grid; its "Atendimento" goes through the main window's item.
    registrar<TformAgendaSalao>("TformAgendaSalao");
    registrar<TformHorariosConfig>("TformHorariosConfig");
    TformAgendaSalao::abrirListaAtendimentos = [] {
        if (QAction* atendimento = formInicial ? formInicial->item(QStringLiteral("MenuAtendimento")) : nullptr)
            atendimento->trigger();
        else if (const std::unique_ptr<QDialog> lista = ModuleWindows::criar(QStringLiteral("TformAtendimentoSalao")))
            lista->exec();
    };

    // Framework lists live under relatorios\modulo and belong to formModuloRelatorios; the salon
    // lists to formRelatorios.
    ControllerHooks::mostrarRelatorio = [](const QString& modelo, const DatasetsDoRelatorio& proprios) {
        const bool modulo = QString(modelo).replace(QLatin1Char('\\'), QLatin1Char('/')).contains(QLatin1String("/modulo/"));
        Relatorio* relatorio = modulo ? (formModuloRelatorios ? formModuloRelatorios->FastProjeto : nullptr)
                                      : (formRelatorios ? formRelatorios->FastProjeto : nullptr);
        if (relatorio)
            mostrarRelatorio(*relatorio, modelo, proprios);
    };

    // WhatsApp reminders of tomorrow's bookings (opened from the appointment book).
    registrar<TformLembretesAmanha>("TformLembretesAmanha");
}

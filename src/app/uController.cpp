/*
 * Opens the program's module windows and full-list reports for its menus and buttons. Entry points
 * that need an action check it with exigirPermissao(). Where a window reads shared formBanco
 * datasets, they are first bound to the database connection. The window is then built by the
 * JanelasModulos factory table, shown modally and freed. The steps shown here that end an
 * operation throw SilentAbort. Reports build their own datasets, owned by a local QObject, open
 * whole-table selects and hand the named ones to ControllerHooks::mostrarRelatorio.
 */
#include "uController.h"

#include "Acao.h"
#include "Dataset.h"
#include "DefinicaoDataset.h"
#include "Globais.h"
#include "LogInicial.h"
#include "MessageService.h"
#include "PesquisaSelecao.h"
#include "Permissoes.h"
#include "Programa.h"
#include "ProgramVersion.h"
#include "QueryFunctions.h"
#include "TformBanco.h"
#include "TformModuloLogin.h"
#include "TformModuloPermissoes.h"
#include "VerificarCaixaControle.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QVariant>

#include <utility>

namespace {

// Titles of the refusal message: the program's, the program's with its version, the plain one.
QString tituloDoPrograma()
{
    return Programa::tituloMensagem();
}

QString tituloComVersao()
{
    // The version comes from the executable; for example, name N and version 1.2 give "N 1.2 -
    // Mensagem".
    return Globais::NomePrograma + QLatin1Char(' ') + funcaoVersaoExe() + QStringLiteral(" -  Mensagem");
}

QString tituloSimples()
{
    return QStringLiteral("Mensagem");
}

void log(const QString& linha)
{
    LogInicial::adicionar(linha);
}

void executarGancho(const std::function<void()>& gancho)
{
    // An unset hook is skipped, so callers need not check which hooks are installed.
    if (gancho)
        gancho();
}

// Shared datasets a module reads: on the database connection.
void ligar(std::initializer_list<Dataset*> datasets)
{
    for (Dataset* d : datasets)
        d->setConnectionName(ConnectionNames::Banco);
}

// Shows a module window modally and frees it; a window left out of the program shows nothing.
template <class Fabrica, class... Args>
void exibir(const Fabrica& fabrica, Args&&... args)
{
    if (!fabrica)
        return;
    // The unique_ptr owns the window, so the window is destroyed as soon as exec() returns. A
    // factory may also return null, which shows nothing.
    if (const std::unique_ptr<QDialog> janela = fabrica(std::forward<Args>(args)...))
        janela->exec();
}

JanelasModulos& janelas()
{
    return janelasModulos();
}

QWidget* janelaPrincipal()
{
    // This may be null when no window of the program is active, and the dialog built on it then
    // has no parent.
    return QApplication::activeWindow();
}

// The receivable and payable windows of one client or supplier book money.
void exigirCaixaAberto()
{
    if (Globais::CaixaAberto)
        return;
    MessageService::show(QStringLiteral("Mensagem"),
                         QStringLiteral("O Caixa encontra-se fechado no momento, para realizar lançamentos faça a "
                                        "abertura do caixa."),
                         QMessageBox::Warning);
    // The cash control window is offered so the user can open the cash. The operation is abandoned
    // afterwards whatever was done there.
    chamarControleCaixa();
    throw SilentAbort{};
}

// A search opened to choose: the chosen row, or nothing.
template <class Fabrica, class... Args>
std::optional<EscolhaPesquisa> escolherEm(const Fabrica& pesquisa, Args&&... args)
{
    if (!pesquisa)
        return std::nullopt;
    // The leading true is the choosing flag, whereas the module entry points pass false to the
    // same factories.
    const std::unique_ptr<QDialog> busca = pesquisa(true, std::forward<Args>(args)...);
    // A factory that returns no window yields no choice.
    return busca ? PesquisaSelecao::escolher(*busca) : std::nullopt;
}

// A search opened to choose, then the target window on the chosen record.
void selecionarEExibir(const std::optional<EscolhaPesquisa>& escolha, const JanelasModulos::NaContraparte& alvo)
{
    // With no choice, the target window is not opened. Otherwise the chosen record goes to the
    // target's factory.
    if (escolha)
        exibir(alvo, *escolha);
}

// A dataset of a full-list report and its whole-table select; `nome` is the report dataset it
// stands for ("Clientes"), empty for a list its lookups read.
struct ConsultaRelatorio {
    QString nome;
    Dataset* dataset;
    QString sql;
};

void avisarRelatorioCompleto()
{
    MessageService::show(QStringLiteral("Mensagem"),
                         QStringLiteral("Será o relatório com todos os dados, caso queira filtrar entre na pesquisa, "
                                        "faça sua busca e clique em Relatórios escolhendo a opção desejada."),
                         QMessageBox::Information);
}

enum class Aviso { AntesDosDados, DepoisDosDados };

// A full-list report: the report's datasets get the whole tables, in the order given, then the
// preview.
void relatorioCompleto(const QStringList& acoes, const QString& titulo, const QList<ConsultaRelatorio>& consultas,
                       const QString& modelo, Aviso aviso = Aviso::AntesDosDados)
{
    // Every listed action is required in turn, and an empty list, as for the employee payments
    // report, requires none.
    for (const QString& acao : acoes)
        exigirPermissao(acao, titulo);
    // Aviso decides whether the full-list notice appears before or after the selects run; only the
    // cash book report shows it after.
    if (aviso == Aviso::AntesDosDados)
        avisarRelatorioCompleto();
    DatasetsDoRelatorio proprios;
    for (const ConsultaRelatorio& c : consultas) {
        // Datasets are opened in list order, so the lookup lists open before the datasets that
        // were built on them.
        c.dataset->setSql(c.sql);
        c.dataset->open();
        if (!c.nome.isEmpty())
            proprios.append({c.nome, c.dataset});
    }
    if (aviso == Aviso::DepoisDosDados)
        avisarRelatorioCompleto();
    // The report holder loads the template and shows the preview.
    if (ControllerHooks::mostrarRelatorio)
        ControllerHooks::mostrarRelatorio(modelo, proprios);
}

void mostrarLogin(bool trocaDeUsuario)
{
    // Shown on the stack and modal, so the calling menu waits until it closes.
    TformModuloLogin janela;
    janela.Desabilitar_AutoLogin = trocaDeUsuario;
    janela.exec();
    // A request from the login window to end the program quits the event loop with code 0 and
    // aborts the caller.
    if (janela.terminacaoSolicitada()) {
        QCoreApplication::exit(0);
        throw SilentAbort{};
    }
    // Not logged in: the employee table was repaired (the program restarts) or is unreadable.
    if (!janela.login_)
        throw SilentAbort{};
}

}  // namespace

// --- module windows ---------------------------------------------------------------------------

void chamarClientes(const QString& TituloTabela, const QString& TituloTabelaPlural)
{
    // The titles go to the client search factory unchanged, along with a false choosing flag.
    log(QStringLiteral("#Eu vou chamar o formulário de clientes padrão do framework"));
    ligar({formBanco->qClientes, formBanco->qClientesGrupo});
    exibir(janelas().TformModuloClientesPesquisa, false, TituloTabela, TituloTabelaPlural);
}

void chamarFornecedores()
{
    log(QStringLiteral("#Eu vou chamar o formulário de FORNECEDORES padrão do framework"));
    ligar({formBanco->qFornecedores});
    exibir(janelas().TformModuloFornecedoresPesquisa, false);
}

void chamarFuncionarios()
{
    log(QStringLiteral("#Eu vou chamar o formulário de FUNCIONARIOS padrão do framework"));
    ligar({formBanco->qFuncionarios});
    exibir(janelas().TformModuloFuncionariosPesquisa, false);
}

void chamarSenhaFuncionarioPadrao()
{
    log(QStringLiteral("#Eu vou chamar a senha do FUNCIONARIO PADRAO"));
    exigirPermissao(QStringLiteral("CadastrarFuncionarios"), tituloDoPrograma());
    exibir(janelas().TformModuloFuncionariosSenha);
}

void chamarGruposClientes()
{
    log(QStringLiteral("#Eu vou chamar o formulário de GRUPO DE CLIENTES padrão do framework"));
    ligar({formBanco->qClientesGrupo});
    exibir(janelas().TformModuloClientesGrupos);
}

namespace {
void mostrarPermissoes(int codigo, const QString& nome)
{
    // Employee 1 keeps full rights: the window is refused before it opens, and the caller is
    // aborted.
    if (codigo == 1) {
        MessageService::show(Globais::NomePrograma,
                             QStringLiteral("O funcionário 1 tem que ter direito total sobre o programa, não pode ser "
                                            "modificado!"),
                             QMessageBox::Warning);
        throw SilentAbort{};
    }
    TformModuloPermissoes permissoes(janelaPrincipal());
    // Set before exec(), so it is in place by the time the window is shown.
    permissoes.funcionario_sendo_editado = codigo;
    // The heading is shown entirely in upper case, including the name.
    permissoes.ed_funcionario_nome->setText((QStringLiteral("ESSAS CONFIGURAÇÕES SÃO A RESPEITO DE: ") + nome).toUpper());
    permissoes.exec();
}
}  // namespace

void chamarPermissoes()
{
    // Editing grants requires full access. The employee is picked only afterwards, so a refused
    // user never sees the search.
    exigirPermissao(QStringLiteral("AcessoTotalAoSistema"), tituloDoPrograma());
    // The employee search in selection mode.
    if (const std::optional<EscolhaPesquisa> funcionario = escolherEm(janelas().TformModuloFuncionariosPesquisa))
        mostrarPermissoes(funcionario->codigo, funcionario->nome);
}

void chamarPermissoesDe(int codigo, const QString& nome)
{
    // The same guard as chamarPermissoes(), for callers that already have the employee's code and
    // name.
    exigirPermissao(QStringLiteral("AcessoTotalAoSistema"), tituloDoPrograma());
    mostrarPermissoes(codigo, nome);
}

void chamarEmpresa()
{
    log(QStringLiteral("#Eu vou chamar o formulário de EMPRESA padrão do framework"));
    exigirPermissao(QStringLiteral("ModificarDadosDaEmpresa"), tituloDoPrograma());
    exibir(janelas().TformModuloEmpresa);
    // The status bar hook runs after the company window closes, so it sees whatever was saved
    // there.
    executarGancho(ControllerHooks::chamarBarraStatus);
}

namespace {
void ligarLivroCaixa()
{
    // The cash book and balance entry points both bind these same four datasets.
    ligar({formBanco->qCaixa, formBanco->qCaixaStatus, formBanco->qClientes, formBanco->qFuncionarios});
}
}  // namespace

void chamarLivroCaixa()
{
    log(QStringLiteral("#Eu vou chamar o formulário de LIVRO CAIXA padrão do framework"));
    exigirPermissao(QStringLiteral("ConsultarLivroDoCaixa"), tituloDoPrograma());
    ligarLivroCaixa();
    exibir(janelas().TformModuloCaixaLivro);
}

void chamarSaldoCaixa()
{
    log(QStringLiteral("#Eu vou chamar o formulário de SALDO DO CAIXA padrão do framework"));
    exigirPermissao(QStringLiteral("ConsultarLivroDoCaixa"), tituloDoPrograma());
    // The balance window reads the cash book window, which is created but not shown.
    const std::unique_ptr<QDialog> livro = janelas().TformModuloCaixaLivro ? janelas().TformModuloCaixaLivro() : nullptr;
    ligarLivroCaixa();
    exibir(janelas().TformModuloCaixaSaldo);
}

// grafico points to one factory member of JanelasModulos, so this one function serves every cash
// chart under the same permission.
void chamarGraficoCaixa(JanelasModulos::Fabrica JanelasModulos::*grafico)
{
    exigirPermissao(QStringLiteral("ConsultarLivroDoCaixa"), tituloDoPrograma());
    exibir(janelas().*grafico);
}

void chamarGraficoInadimplencia()
{
    exigirPermissao(QStringLiteral("ConsultarContasReceber"), tituloDoPrograma());
    exibir(janelas().TformGraficoInadimplencia);
}

void chamarPainelSalao()
{
    exigirPermissao(QStringLiteral("ConsultarLivroDoCaixa"), tituloDoPrograma());
    exibir(janelas().TformPainelSalao);
}

void chamarContasReceber()
{
    exigirPermissao(QStringLiteral("ConsultarContasReceber"), tituloDoPrograma());
    exibir(janelas().TformModuloReceber);
}

void chamarContasPagar()
{
    exigirPermissao(QStringLiteral("ConsultarContasPagar"), tituloDoPrograma());
    exibir(janelas().TformModuloPagar);
}

void chamarReceberPorCliente()
{
    exigirCaixaAberto();
    // The cash must be open before the client search is offered. The search gets two empty titles.
    selecionarEExibir(escolherEm(janelas().TformModuloClientesPesquisa, QString(), QString()), janelas().TformModuloReceberCliente);
}

void chamarPagarPorFornecedor()
{
    exigirCaixaAberto();
    selecionarEExibir(escolherEm(janelas().TformModuloFornecedoresPesquisa), janelas().TformModuloPagarFornecedor);
}

void chamarBalancoReceberPagar()
{
    // Both the receivable right and the payable right are needed, checked one after the other.
    exigirPermissao(QStringLiteral("ConsultarContasReceber"), tituloComVersao());
    exigirPermissao(QStringLiteral("ConsultarContasPagar"), tituloComVersao());
    exibir(janelas().TformModuloBalancoReceberPagar);
}

void chamarPagarFuncionarios()
{
    exigirPermissao(QStringLiteral("RealizarPagamentoParaFuncionarios"), tituloSimples());
    exibir(janelas().TformModuloFuncionariosPagar);
}

void chamarPagamentosFuncionarios()
{
    exigirPermissao(QStringLiteral("ConsultarPagamentosDeFuncionarios"), tituloSimples());
    exibir(janelas().TformModuloFuncionariosPagamentos);
}

void chamarControleCaixa()
{
    exigirPermissao(QStringLiteral("ConsultarCaixaControle"), tituloDoPrograma());
    exibir(janelas().TformModuloCaixaControle);
}

void chamarHistoricoCaixa()
{
    exigirPermissao(QStringLiteral("ConsultarCaixaControleHistorico"), tituloDoPrograma());
    exibir(janelas().TformModuloCaixaControleHistorico);
}

void chamarConfiguracoes()
{
    exigirPermissao(QStringLiteral("AcessarAsConfiguracoesDoSistema"), tituloComVersao());
    exibir(janelas().TformModuloConfig);
    // The notices and button-menu hooks run after the settings window closes, so they reflect the
    // saved settings.
    executarGancho(ControllerHooks::chamarAvisos);
    executarGancho(ControllerHooks::chamarMenuBotoes);
}

void chamarConfigConexao()
{
    exigirPermissao(QStringLiteral("AcessarAsConfiguracoesDoSistema"), tituloDoPrograma());
    exibir(janelas().TformModuloConfigBanco);
}

void chamarBackup()
{
    exibir(janelas().TformModuloBackup);
}

void chamarImportarLista()
{
    exigirPermissao(QStringLiteral("CadastrarClientes"), tituloComVersao());
    exigirPermissao(QStringLiteral("CadastrarFonecedores"), tituloComVersao());
    exibir(janelas().TformModuloImportarDadosLista);
}

void chamarLogin()
{
    log(QStringLiteral("Eu vou chamar o formulário de LOGIN padrão do framework"));
    mostrarLogin(false);
    // The employee who just logged in may have opened the cash.
    VerificarCaixaControle();
}

void chamarTrocaUsuario()
{
    // Unlike chamarLogin(), this does not check the cash state again afterwards.
    mostrarLogin(true);
}

void chamarAjuda()
{
    exibir(janelas().TformModuloAjuda);
}

void chamarAtualizacoes(const QString& data)
{
    // The date string is passed unchanged to the updates window's factory.
    exibir(janelas().TformModuloAtualizoes, data);
}

void chamarContato()
{
    exibir(janelas().TformModuloContato);
}

void chamarSobre()
{
    exibir(janelas().TformModuloSobre);
}

// --- full-list reports ------------------------------------------------------------------------

void relatorioClientes()
{
    // dono owns the datasets built here, so they are freed when the function returns, after the
    // preview hook has run.
    QObject dono;
    Dataset* grupos = DefinicaoDataset::clientesGrupo(&dono);
    Dataset* clientes = DefinicaoDataset::clientes(&dono, grupos);
    // The groups dataset goes first and unnamed: the clients dataset is built on it, and only
    // Clientes reaches the template.
    relatorioCompleto({QStringLiteral("PesquisarClientes")}, tituloSimples(),
                      {{{}, grupos, QStringLiteral("SELECT * FROM CLIENTES_GRUPO ORDER BY CLI_GRUPO_ID")},
                       {QStringLiteral("Clientes"), clientes, QStringLiteral("SELECT * FROM CLIENTES ORDER BY CLI_CODIGO")}},
                      QStringLiteral("relatorios/modulo/ClientesLista.fr3"));
}

void relatorioFornecedores()
{
    QObject dono;
    relatorioCompleto({QStringLiteral("PesquisarFornecedores")}, tituloSimples(),
                      {{QStringLiteral("Fornecedores"), DefinicaoDataset::fornecedores(&dono),
                        QStringLiteral("SELECT * FROM FORNECEDORES ORDER BY FOR_CODIGO")}},
                      QStringLiteral("relatorios/modulo/FornecedoresLista.fr3"));
}

void relatorioFuncionarios()
{
    QObject dono;
    relatorioCompleto({QStringLiteral("PesquisarFuncionarios")}, tituloSimples(),
                      {{QStringLiteral("Funcionarios"), DefinicaoDataset::funcionarios(&dono),
                        QStringLiteral("SELECT * FROM FUNCIONARIOS ORDER BY FUN_CODIGO")}},
                      QStringLiteral("relatorios/modulo/FuncionariosLista.fr3"));
}

void relatorioLivroCaixa()
{
    QObject dono;
    Dataset* clientes = DefinicaoDataset::clientes(&dono, nullptr);
    Dataset* funcionarios = DefinicaoDataset::funcionarios(&dono);
    relatorioCompleto({QStringLiteral("ConsultarLivroDoCaixa")}, tituloDoPrograma(),
                      {{{}, clientes, QStringLiteral("SELECT CLI_CODIGO, CLI_NOME FROM CLIENTES ORDER BY CLI_CODIGO")},
                       {{}, funcionarios, QStringLiteral("SELECT FUN_CODIGO, FUN_NOME FROM FUNCIONARIOS ORDER BY FUN_CODIGO")},
                       {QStringLiteral("Caixa"), DefinicaoDataset::caixa(&dono, funcionarios, clientes),
                        QStringLiteral("SELECT * FROM CAIXA ORDER BY CAIXA_CODIGO DESC")}},
                      QStringLiteral("relatorios/modulo/CaixaLista.fr3"), Aviso::DepoisDosDados);
}

void relatorioContasPagar()
{
    // Only Pagar reaches the template, and the suppliers list is the dataset the payable dataset
    // is built on.
    QObject dono;
    Dataset* fornecedores = DefinicaoDataset::fornecedores(&dono);
    relatorioCompleto({QStringLiteral("ConsultarContasPagar")}, tituloDoPrograma(),
                      {{{}, fornecedores, QStringLiteral("SELECT FOR_CODIGO, FOR_NOME FROM FORNECEDORES ORDER BY FOR_CODIGO")},
                       {QStringLiteral("Pagar"), DefinicaoDataset::pagar(&dono, fornecedores),
                        QStringLiteral("SELECT * FROM PAGAR ORDER BY PAG_DT_EMISSAO DESC")}},
                      QStringLiteral("relatorios/modulo/ContasPagar.fr3"));
}

void relatorioContasReceber()
{
    QObject dono;
    Dataset* clientes = DefinicaoDataset::clientes(&dono, nullptr);
    relatorioCompleto({QStringLiteral("ConsultarContasReceber")}, tituloDoPrograma(),
                      {{{}, clientes, QStringLiteral("SELECT CLI_CODIGO, CLI_NOME FROM CLIENTES ORDER BY CLI_CODIGO")},
                       {QStringLiteral("Receber"), DefinicaoDataset::receber(&dono, clientes, nullptr),
                        QStringLiteral("SELECT * FROM RECEBER ORDER BY REC_DT_EMISSAO DESC")}},
                      QStringLiteral("relatorios/modulo/ContasReceber.fr3"));
}

void relatorioPagamentosFuncionarios()
{
    QObject dono;
    Dataset* funcionarios = DefinicaoDataset::funcionarios(&dono);
    relatorioCompleto({}, tituloSimples(),
                      {{{}, funcionarios, QStringLiteral("SELECT * FROM FUNCIONARIOS ORDER BY FUN_CODIGO")},
                       {QStringLiteral("FuncionariosPagamentos"), DefinicaoDataset::funcionariosPagamentos(&dono, funcionarios),
                        QStringLiteral("SELECT * FROM FUNCIONARIOS_PAGAMENTOS ORDER BY FPAG_DATA_PAG DESC, FPAG_CODIGO DESC")}},
                      QStringLiteral("relatorios/modulo/FuncionariosPagamentos.fr3"));
}

void relatorioExtratoComissoes()
{
    exigirPermissao(QStringLiteral("ConsultarPagamentosDeFuncionarios"), tituloSimples());
    exibir(janelas().TformExtratoComissoes);
}

void relatorioSaldoCaixa()
{
    MessageService::showPlain(QStringLiteral("RELATÓRIO AINDA NÃO IMPLEMENTADO!"));
}

/*
 * Lists cash periods from CAIXA_CONTROLE, newest first, filtered by who opened them, who closed
 * them, and a date range on either the opening or the closing date. The filter state lives in
 * funcionarioAbertura, funcionarioFechamento and filtrardata; every change rebuilds and reopens
 * the query in btnFazerFiltrosClick. Opening a row runs the control window modally in its history
 * state for that period, then refreshes the list. Deleting removes only the current period row,
 * and only for employee code 1.
 */
#include "TformModuloCaixaControleHistorico.h"

#include "Acao.h"
#include "AparenciaCaixa.h"
#include "CaixaData.h"
#include "Dataset.h"
#include "DatasetModel.h"
#include "DefinicaoDataset.h"
#include "EventosControles.h"
#include "Globais.h"
#include "InputStyle.h"
#include "LeituraNomes.h"
#include "LinhaBotoes.h"
#include "LogInicial.h"
#include "MessageService.h"
#include "Permissoes.h"
#include "PesquisaSelecao.h"
#include "TformModuloCaixaControle.h"
#include "funcaoDBGridOrdenar.h"
#include "funcaoPosicoesDBGrid.h"
#include "funcaoPosicoesFormulario.h"
#include "VinculoGrade.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Shown in an employee field while that filter is off, meaning its code is 0.
const QString cliqueParaAlterar = QStringLiteral("CLIQUE PARA ALTERAR O FUNCIONÁRIO...");
const QString mensagem = QStringLiteral("Mensagem");

}  // namespace

// The employee dataset is built first because the period dataset definition takes it.
TformModuloCaixaControleHistorico::TformModuloCaixaControleHistorico(QWidget* parent) : JanelaCaixa(parent)
{
    setObjectName(QStringLiteral("formCaixaControleHistorico"));
    m_funcionarios = DefinicaoDataset::funcionarios(this);
    m_periodos = DefinicaoDataset::caixaControle(this, m_funcionarios);
    montarTela();
    InputStyle::aplicar(this, InputStyle::EscapeFecha);
    funcaoPosicoesFormulario::carregar(this);
}

void TformModuloCaixaControleHistorico::montarTela()
{
    resize(1000, 540);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(montarFiltros());
    raiz->addWidget(montarLista(), 1);
    raiz->addLayout(montarBotoes());
    ligarLista();
}

// Who opened, who closed, the period and whether it is the opening or the closing date.
QGroupBox* TformModuloCaixaControleHistorico::montarFiltros()
{
    auto* filtros = new QGroupBox(QStringLiteral("Filtros"), this);
    filtros->setObjectName(QStringLiteral("GroupBoxFiltros"));
    auto* grade = new QGridLayout(filtros);
    // Created here because the employee fields below connect their clicks through it.
    m_eventos = new EventosControles(this);
    // Each employee field is read-only text, set only by the employee search on click.
    const auto funcionario = [this](const char* nome) {
        auto* c = new QLineEdit(cliqueParaAlterar, this);
        c->setObjectName(QLatin1String(nome));
        c->setReadOnly(true);
        c->setMinimumWidth(260);
        AparenciaCaixa::pintarSomenteLeitura(c, true);
        return c;
    };
    edfunabertura = funcionario("edfunabertura");
    edfunfechamento = funcionario("edfunfechamento");
    // Clicking either field opens the employee search and stores the chosen code in the matching
    // filter member.
    m_eventos->ligar(edfunabertura, EventosControles::Evento::Clique,
                     [this] { escolherFuncionario(edfunabertura, funcionarioAbertura); });
    m_eventos->ligar(edfunfechamento, EventosControles::Evento::Clique,
                     [this] { escolherFuncionario(edfunfechamento, funcionarioFechamento); });
    const ParDatas periodo = parDatas(this);
    datainicial = periodo.inicial;
    datafinal = periodo.final;
    radioAbertura = new QRadioButton(QStringLiteral("Abertura"), this);
    radioAbertura->setObjectName(QStringLiteral("radioAbertura"));
    // Filtering by opening date is the default, and exibirTudo restores it.
    radioAbertura->setChecked(true);
    radioFechamento = new QRadioButton(QStringLiteral("Fechamento"), this);
    radioFechamento->setObjectName(QStringLiteral("radioFechamento"));
    btnFazerFiltros = novoBotao(QStringLiteral("btnFazerFiltros"), QStringLiteral("Filtrar Por Datas"), this);
    grade->addWidget(new QLabel(QStringLiteral("Funcionário que abriu:"), this), 0, 0);
    grade->addWidget(edfunabertura, 1, 0);
    grade->addWidget(new QLabel(QStringLiteral("Funcionário que fechou:"), this), 0, 1);
    grade->addWidget(edfunfechamento, 1, 1);
    grade->addWidget(new QLabel(QStringLiteral("Data Inicial"), this), 0, 2);
    grade->addWidget(datainicial, 1, 2);
    grade->addWidget(new QLabel(QStringLiteral("Data Final"), this), 0, 3);
    grade->addWidget(datafinal, 1, 3);
    grade->addWidget(radioAbertura, 0, 4);
    grade->addWidget(radioFechamento, 1, 4);
    grade->addWidget(btnFazerFiltros, 1, 5);
    grade->setColumnStretch(6, 1);
    return filtros;
}

QGroupBox* TformModuloCaixaControleHistorico::montarLista()
{
    auto* lista = new QGroupBox(QStringLiteral("Lista de aberturas e fechamentos do caixa"), this);
    lista->setObjectName(QStringLiteral("GroupBoxLista"));
    auto* listaLayout = new QVBoxLayout(lista);
    ExibeDados = new QTableView(this);
    ExibeDados->setObjectName(QStringLiteral("ExibeDados"));
    ExibeDados->setAccessibleName(QStringLiteral("Caixas do período"));
    m_modelo = new DatasetModel(m_periodos, this);
    // Columns of the period rows listed in the grid.
    m_modelo->setColumns({QStringLiteral("CAI_CODIGO"), QStringLiteral("CAI_DATAABERTURA"), QStringLiteral("CAI_DATAFECHAMENTO"),
                          QStringLiteral("CAI_SALDOINICIAL"), QStringLiteral("CAI_SALDOFINAL"), QStringLiteral("NOMEABRIU"),
                          QStringLiteral("NOMEFECHOU"), QStringLiteral("CAI_OBS")});
    vincularGrade(ExibeDados, m_modelo);
    AparenciaCaixa::manterColunas(this, ExibeDados);
    ExibeDados->setSelectionBehavior(QAbstractItemView::SelectRows);
    ExibeDados->setSelectionMode(QAbstractItemView::SingleSelection);
    ExibeDados->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ExibeDados->verticalHeader()->hide();
    ExibeDados->setWordWrap(false);
    ExibeDados->horizontalHeader()->setStretchLastSection(true);
    funcaoDBGridOrdenar::ligar(ExibeDados);
    listaLayout->addWidget(ExibeDados);
    return lista;
}

QLayout* TformModuloCaixaControleHistorico::montarBotoes()
{
    LinhaBotoes linha(this);
    btnFechar = linha.botao(QStringLiteral("btnFechar"), QStringLiteral("Fechar Janela [ESC]"));
    btnExibirTudo = linha.separar(1).botao(QStringLiteral("btnExibirTudo"), QStringLiteral("Exibir Tudo"));
    return linha.layout();
}

void TformModuloCaixaControleHistorico::ligarLista()
{
    PopMenu = new QMenu(this);
    PopMenu->setObjectName(QStringLiteral("PopMenu"));
    PopMenu->addAction(QStringLiteral("Abrir Histórico..."), this, emAcao([this] { abrirHistorico(); }));
    PopMenu->addAction(QStringLiteral("Excluir Histórico..."), this, emAcao([this] { excluirHistorico(); }));
    ExibeDados->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ExibeDados, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& ponto) { PopMenu->popup(ExibeDados->viewport()->mapToGlobal(ponto)); });
    connect(ExibeDados, &QTableView::doubleClicked, this, Acao::protegido([this](const QModelIndex&) { abrirHistorico(); }));
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnExibirTudo, &QPushButton::clicked, this, emAcao([this] { exibirTudo(); }));
    // The date button sets filtrardata to 1, so dates filter from then on. The radio buttons only
    // re-run the query: after Exibir Tudo they change nothing until the date button is pressed
    // again.
    connect(btnFazerFiltros, &QPushButton::clicked, this, emAcao([this] {
        filtrardata = 1;
        btnFazerFiltrosClick();
    }));
    for (QRadioButton* r : {radioAbertura, radioFechamento})
        connect(r, &QRadioButton::clicked, this, emAcao([this] { btnFazerFiltrosClick(); }));
}

void TformModuloCaixaControleHistorico::aoMostrar()
{
    setWindowTitle(QStringLiteral(".:: ") + Globais::NomePrograma + QStringLiteral(" :: Histórico do Caixa ::."));
    // Employee names are read on each show, before the first query.
    LeituraNomes::abrir(*m_funcionarios, LeituraNomes::funcionarios());
    const QDate hoje = QDate::currentDate();
    // The default range runs from the first of the current month to today. For example, on the
    // 17th it covers the 1st to the 17th.
    datainicial->setDate(QDate(hoje.year(), hoje.month(), 1));
    datafinal->setDate(hoje);
    filtrardata = 1;
    btnFazerFiltrosClick();
}

void TformModuloCaixaControleHistorico::btnFazerFiltrosClick()
{
    // The base condition drops rows with code -1 and lets every filter below be appended with "
    // AND".
    QString condicao = QStringLiteral("WHERE CAI_CODIGO <> -1");
    QVariantMap parametros;
    // Codes of 0 or less mean no employee filter; the search sets 0 when cancelled.
    if (funcionarioAbertura > 0) {
        condicao += QStringLiteral(" AND CAI_FUNCIONARIOABRIU = :abriu");
        parametros.insert(QStringLiteral("abriu"), funcionarioAbertura);
    }
    if (funcionarioFechamento > 0) {
        condicao += QStringLiteral(" AND CAI_FUNCIONARIOFECHOU = :fechou");
        parametros.insert(QStringLiteral("fechou"), funcionarioFechamento);
    }
    if (filtrardata == 1) {
        const QString coluna = radioFechamento->isChecked() ? QStringLiteral("CAI_DATAFECHAMENTO")
                                                            : QStringLiteral("CAI_DATAABERTURA");
        // Both %1 markers take the same column name, chosen by the radio buttons. The dates
        // themselves are bound as parameters.
        condicao += QStringLiteral(" AND %1 >= :inicio AND %1 <= :fim").arg(coluna);
        // The end date counts to its last moment.
        parametros.insert(QStringLiteral("inicio"), QDateTime(datainicial->date(), QTime(0, 0)));
        // For example, 1st to 17th becomes 00:00:00 on the 1st through 23:59:59.999 on the 17th.
        parametros.insert(QStringLiteral("fim"), QDateTime(datafinal->date(), QTime(23, 59, 59, 999)));
    }
    // Newest period first, by descending code.
    const QString sql = QStringLiteral("SELECT * FROM CAIXA_CONTROLE ") + condicao + QStringLiteral(" ORDER BY CAI_CODIGO DESC");
    // The final SQL text is handed to LogInicial::adicionar before the query runs.
    LogInicial::adicionar(sql);
    reabrirConsulta(*m_periodos, sql, parametros);
}

void TformModuloCaixaControleHistorico::exibirTudo()
{
    // Clears every filter and the date flag, so only the base condition remains.
    funcionarioAbertura = 0;
    funcionarioFechamento = 0;
    filtrardata = 0;
    radioAbertura->setChecked(true);
    edfunabertura->setText(cliqueParaAlterar);
    edfunfechamento->setText(cliqueParaAlterar);
    btnFazerFiltrosClick();
}

void TformModuloCaixaControleHistorico::escolherFuncionario(QLineEdit* caixa, int& codigo)
{
    // Choosing an employee sets the upper-cased name and the code. Cancelling clears the filter
    // back to the placeholder and 0. The list is refiltered either way.
    if (const std::optional<EscolhaPesquisa> escolha = PesquisaSelecao::escolher(PesquisaSelecao::Cadastro::Funcionarios)) {
        caixa->setText(escolha->texto(QStringLiteral("FUN_NOME")).toUpper());
        codigo = escolha->valor(QStringLiteral("FUN_CODIGO")).toInt();
    } else {
        caixa->setText(cliqueParaAlterar);
        codigo = 0;
    }
    btnFazerFiltrosClick();
}

void TformModuloCaixaControleHistorico::abrirHistorico()
{
    // There is no period to open with the list empty or not read.
    if (!m_periodos->isActive() || m_periodos->isEmpty())
        return;
    TformModuloCaixaControle janela(this);
    // Both fields are set before exec, because the control window decides on its history state
    // when it is shown.
    janela.caixaHistorico = 1;
    janela.periodoHistorico = m_periodos->value(QStringLiteral("CAI_CODIGO")).toInt();
    janela.exec();
    // What the master corrected there shows here.
    m_periodos->refresh();
}

void TformModuloCaixaControleHistorico::excluirHistorico()
{
    // The named permission is checked first, then the master-only rule.
    exigirPermissao(QStringLiteral("ApagarMovimentacoesDoCaixa"), mensagem);
    if (Globais::CodigoFuncionarioLogado != 1) {
        MessageService::show(mensagem,
                             QStringLiteral("Você não tem permissão para fazer esta operação.\r\rSomente o funcionário master. "
                                            "Código #01 pode fazer esta operação!"),
                             QMessageBox::Warning);
        return;
    }
    if (!m_periodos->isActive() || m_periodos->isEmpty())
        return;
    // This first box only warns. The yes/no confirmation after it defaults to No.
    MessageService::show(mensagem,
                         QStringLiteral("*** AVISO IMPORTANTE ***\r\rVocê está prestes a excluir este histórico de caixa.\rEsta "
                                        "operação só deve ser realizada em caso de erros ou testes de aberturas e/ou "
                                        "fechamentos.\r\rOs lançamentos feitos deste caixa NÃO serão apagados, eles continuarão "
                                        "no LIVRO DO CAIXA.\rCaso queira apagá-los também, vá no Livro do caixa e busque por "
                                        "eles."),
                         QMessageBox::Warning);
    if (MessageService::show(mensagem,
                             QStringLiteral("*** ATENÇÃO ***\r\rTem certeza que deseja excluir isso do seu histórico? Não será "
                                            "possível reverter esta ação..."),
                             QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // Removes only the current period row. As the warning says, its entries are not deleted by
    // this.
    m_periodos->remove();
}

void TformModuloCaixaControleHistorico::done(int resultado)
{
    // Saves form and grid positions. This window leaves no pending edit to cancel, since its grid
    // is not editable.
    funcaoPosicoesFormulario::salvar(this);
    funcaoPosicoesDBGrid::salvar(this, ExibeDados);
    QDialog::done(resultado);
}

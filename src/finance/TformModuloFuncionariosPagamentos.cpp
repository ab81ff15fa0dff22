/*
 * Shows the history of staff payments in a read-only grid fed by one dataset. The user can narrow
 * it by payment date or by employee, print a receipt or a list, save the notes of the current
 * payment, and remove a payment after a password check. Every listing goes through listar. listar
 * first calls resolverObservacoes, so notes being edited are saved or dropped, or the action
 * stops; it then rebuilds the SQL with fresh parameters and reopens the dataset. The grid model
 * and the notes binder are both built on pagamentos(), so they work on the same rows. A step that
 * throws SilentAbort stops the rest of that button's action.
 */
#include "TformModuloFuncionariosPagamentos.h"

#include "Acao.h"
#include "ComponentesContas.h"
#include "DataBinder.h"
#include "Dataset.h"
#include "DatasetModel.h"
#include "DefinicaoDataset.h"
#include "EscolhaCadastro.h"
#include "InputStyle.h"
#include "MessageService.h"
#include "RelatoriosCadastros.h"
#include "TformFuncaoExibirNotificacao.h"
#include "TformModuloPedirSenha.h"
#include "TformModuloRelatorios.h"
#include "VinculoGrade.h"

#include <QCursor>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace ComponentesContas;

namespace {

// Newest payment dates come first, and FPAG_CODIGO orders payments made on the same date. listar
// appends this after any WHERE clause, so every listing is sorted the same way.
const QString ordem = QStringLiteral(" ORDER BY FPAG_DATA_PAG DESC, FPAG_CODIGO DESC");
const QString textoFuncionario = QStringLiteral("CLIQUE AQUI PARA ALTERAR O FUNCIONARIO...");
// Shown both by semLinhas and by filtrarDatas when a listing comes back empty.
const QString textoNenhum = QStringLiteral("Nenhum resultado foi encontrado. Reveja os critérios da sua busca!");

// The grid names the employee's code and name as the history shows them.
class ModeloPagamentos : public DatasetModel {
public:
    using DatasetModel::DatasetModel;
    // Only the horizontal display text of the employee code and name columns is replaced. Every
    // other column, orientation or role falls through to the dataset model's own header.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
            if (fieldAt(section) == QLatin1String("FPAG_FUNCIONARIO"))
                return QStringLiteral("Código");
            if (fieldAt(section) == QLatin1String("FUNCIONARIO_NOME"))
                return QStringLiteral("Nome do Funcionário");
        }
        return DatasetModel::headerData(section, orientation, role);
    }
};

}  // namespace

// The employees dataset is created first because the payments dataset is defined with it.
// montarTela then binds the widgets to m_dados, and InputStyle is applied only once all widgets
// exist.
TformModuloFuncionariosPagamentos::TformModuloFuncionariosPagamentos(QWidget* parent) : PrimeiraExibicao(parent)
{
    setObjectName(QStringLiteral("formModuloFuncionariosPagamentos"));
    setWindowTitle(QStringLiteral(".:: Funcionários - Pagamentos ::."));
    m_funcionarios = DefinicaoDataset::funcionarios(this);
    m_dados = DefinicaoDataset::funcionariosPagamentos(this, m_funcionarios);
    montarTela();
    InputStyle::aplicar(this);
}

TformModuloFuncionariosPagamentos::~TformModuloFuncionariosPagamentos() = default;

void TformModuloFuncionariosPagamentos::montarTela()
{
    resize(1000, 600);
    auto* raiz = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    const FaixaDatas datas = faixaDatas(QStringLiteral("Filtro entre Datas..."), this);
    datainicial = datas.inicial;
    datafinal = datas.final;
    // The window watches the end date so that Enter there runs the date search (see eventFilter).
    datafinal->installEventFilter(this);
    bntFiltrarDatas = botao(QStringLiteral("bntFiltrarDatas"), QStringLiteral("Pesquisar..."), datas.grupo);
    datas.linha->addWidget(bntFiltrarDatas);
    topo->addWidget(datas.grupo);
    auto* funcionario = grupo(QStringLiteral("Pesquisar por Funcionário..."), this);
    auto* lFunc = new QHBoxLayout(funcionario);
    ed_funcionario_nome = new QLineEdit(textoFuncionario, funcionario);
    ed_funcionario_nome->setObjectName(QStringLiteral("ed_funcionario_nome"));
    ed_funcionario_nome->setReadOnly(true);
    // The name box is read-only; releasing the mouse on it presses the employee search button
    // through eventFilter.
    ed_funcionario_nome->installEventFilter(this);
    bntPesquisarFuncionario = botao(QStringLiteral("bntPesquisarFuncionario"), QStringLiteral("Pesquisar..."), funcionario);
    lFunc->addWidget(ed_funcionario_nome, 1);
    lFunc->addWidget(bntPesquisarFuncionario);
    topo->addWidget(funcionario, 1);
    raiz->addLayout(topo);

    ExibeDados = new QTableView(this);
    ExibeDados->setObjectName(QStringLiteral("ExibeDados"));
    ExibeDados->setAccessibleName(QStringLiteral("Pagamentos de funcionários"));
    ExibeDados->setSelectionBehavior(QAbstractItemView::SelectRows);
    ExibeDados->setSelectionMode(QAbstractItemView::SingleSelection);
    ExibeDados->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ExibeDados->verticalHeader()->hide();
    // The model and the binder below read the same dataset. No query runs here: aoMostrar opens
    // the data through exibirTodos.
    m_modelo = new ModeloPagamentos(&pagamentos(), this);
    m_modelo->setColumns({"FPAG_FUNCIONARIO", "FUNCIONARIO_NOME", "FPAG_DATA_PAG", "FPAG_HORA_PAG", "FPAG_DT_INICIAL",
                          "FPAG_DT_FINAL", "FPAG_SALARIO", "FPAG_CUSTO"});
    ExibeDados->setModel(m_modelo);
    vincularGrade(ExibeDados, m_modelo);
    ExibeDados->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ExibeDados->horizontalHeader()->setStretchLastSection(true);
    raiz->addWidget(ExibeDados, 1);

    ed_obs = new QPlainTextEdit(this);
    ed_obs->setObjectName(QStringLiteral("ed_obs"));
    ed_obs->setAccessibleName(QStringLiteral("Observações"));
    ed_obs->setFixedHeight(60);
    m_binder = new DataBinder(&pagamentos(), this);
    // Typed notes go to FPAG_OBS of the current row. resolverObservacoes and salvarObservacoes
    // decide whether notes are pending from the dataset's Edit state.
    m_binder->bind(ed_obs, QStringLiteral("FPAG_OBS"));
    bntSalvar = botao(QStringLiteral("bntSalvar"), QStringLiteral("Salvar Observações"), this);
    auto* notas = new QHBoxLayout;
    notas->addWidget(ed_obs, 1);
    notas->addWidget(bntSalvar, 0, Qt::AlignBottom);
    raiz->addLayout(notas);

    auto* barra = new QHBoxLayout;
    bntImprimirComprovante = botao(QStringLiteral("bntImprimirComprovante"), QStringLiteral("Imprimir Comprovante"), this);
    bntEntornoCancelamento = botao(QStringLiteral("bntEntornoCancelamento"), QStringLiteral("Entorno/Cancelamento"), this);
    bntTodos = botao(QStringLiteral("bntTodos"), QStringLiteral("Exibir Todos"), this);
    bntRelatorios = botao(QStringLiteral("bntRelatorios"), QStringLiteral("Relatórios"), this);
    for (QPushButton* b : {bntImprimirComprovante, bntEntornoCancelamento, bntTodos, bntRelatorios})
        barra->addWidget(b);
    barra->addStretch();
    raiz->addLayout(barra);
    PopRelatorios = new QMenu(this);
    PopRelatorios->setObjectName(QStringLiteral("PopRelatorios"));
    PopRelatorios->addAction(QStringLiteral("Lista Simplificada..."), this, [this] {
        Acao::executar([this] { relatorio(QStringLiteral("relatorios\\modulo\\FuncionariosPagamentos.fr3")); });
    });
    // Both entries exist but are hidden, so only the simple list can be chosen from the menu.
    PopRelatorios->addAction(QStringLiteral("Lista Detalhada..."))->setVisible(false);
    PopRelatorios->addAction(QStringLiteral("Ficha Completa.."))->setVisible(false);

    // Turns a member function into a slot that runs it inside Acao::executar with its default
    // messages. The two search buttons below pass their own error text and title instead.
    const auto acao = [this](void (TformModuloFuncionariosPagamentos::*corpo)()) {
        return [this, corpo] { Acao::executar([&] { (this->*corpo)(); }); };
    };
    const QString erroFiltro = QStringLiteral("Erro realizar o filtro");
    connect(bntFiltrarDatas, &QPushButton::clicked, this, [this, erroFiltro] {
        Acao::executar([this] { filtrarDatas(); }, erroFiltro, QStringLiteral("Mensagem"));
    });
    connect(bntPesquisarFuncionario, &QPushButton::clicked, this, [this, erroFiltro] {
        Acao::executar([this] { pesquisarFuncionario(); }, erroFiltro, QStringLiteral("Mensagem"));
    });
    connect(bntTodos, &QPushButton::clicked, this, acao(&TformModuloFuncionariosPagamentos::exibirTodos));
    connect(bntImprimirComprovante, &QPushButton::clicked, this, acao(&TformModuloFuncionariosPagamentos::imprimirComprovante));
    connect(bntSalvar, &QPushButton::clicked, this, acao(&TformModuloFuncionariosPagamentos::salvarObservacoes));
    connect(bntEntornoCancelamento, &QPushButton::clicked, this, acao(&TformModuloFuncionariosPagamentos::cancelarPagamento));
    // The reports menu pops up at the mouse pointer, not under the button.
    connect(bntRelatorios, &QPushButton::clicked, this, [this] { PopRelatorios->popup(QCursor::pos()); });
}

// Sets the date range to this month so far; for example, day 17 of a month gives day 1 to day 17.
// The employees are opened, and the grid then lists every payment, not only that range.
void TformModuloFuncionariosPagamentos::aoMostrar()
{
    const QDate hoje = QDate::currentDate();
    datainicial->setDate(QDate(hoje.year(), hoje.month(), 1));
    datafinal->setDate(hoje);
    datainicial->setFocus(Qt::OtherFocusReason);
    m_funcionarios->open();
    exibirTodos();
}

// Returning true swallows the event, so neither the mouse release nor the Enter reaches its
// widget. Every other event goes on to QDialog.
bool TformModuloFuncionariosPagamentos::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == ed_funcionario_nome && evento->type() == QEvent::MouseButtonRelease) {
        bntPesquisarFuncionario->click();
        return true;
    }
    if (objeto == datafinal && evento->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(evento)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            bntFiltrarDatas->click();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TformModuloFuncionariosPagamentos::resolverObservacoes()
{
    // Only the Edit state means unsaved notes. Yes posts them and No drops them. Cancel, or
    // closing the box, puts the focus back on the notes and throws SilentAbort, so the caller
    // stops before the listing changes.
    Dataset& d = pagamentos();
    if (d.state() != Dataset::State::Edit)
        return;
    switch (MessageService::show(QStringLiteral("Mensagem"),
                                 QStringLiteral("As observações deste pagamento ainda não foram salvas. Deseja salvá-las agora?"),
                                 QMessageBox::Question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        d.post();
        break;
    case QMessageBox::No:
        d.cancel();
        break;
    default:
        ed_obs->setFocus(Qt::OtherFocusReason);
        throw SilentAbort{};
    }
}

// The query is rebuilt each time. Parameters are cleared so none from an earlier filter stays
// bound, an empty condition lists the whole table, and the ordering always comes last. For
// example, the date filter ends up as SELECT * FROM FUNCIONARIOS_PAGAMENTOS WHERE FPAG_DATA_PAG >=
// :inicio AND FPAG_DATA_PAG <= :fim plus the ORDER BY, with both dates bound.
void TformModuloFuncionariosPagamentos::listar(const QString& condicao, const QVariantMap& params)
{
    resolverObservacoes();
    Dataset& d = pagamentos();
    d.close();
    d.clearParams();
    d.setSql(QStringLiteral("SELECT * FROM FUNCIONARIOS_PAGAMENTOS") + (condicao.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condicao)
             + ordem);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        d.setParam(it.key(), it.value());
    d.open();
}

// Returns true when the dataset is closed or has no rows, after focusing the start date and
// showing the "no results" message. Callers then stop.
bool TformModuloFuncionariosPagamentos::semLinhas()
{
    if (pagamentos().isActive() && !pagamentos().isEmpty())
        return false;
    datainicial->setFocus(Qt::OtherFocusReason);
    mensagem(textoNenhum, QMessageBox::Information);
    return true;
}

void TformModuloFuncionariosPagamentos::exibirTodos()
{
    listar({}, {});
}

// Both ends of the range are inclusive. When nothing matches, the grid stays empty and the user
// gets the same message semLinhas shows.
void TformModuloFuncionariosPagamentos::filtrarDatas()
{
    listar(QStringLiteral("FPAG_DATA_PAG >= :inicio AND FPAG_DATA_PAG <= :fim"),
           {{QStringLiteral("inicio"), datainicial->date()}, {QStringLiteral("fim"), datafinal->date()}});
    if (pagamentos().isEmpty()) {
        datainicial->setFocus(Qt::OtherFocusReason);
        mensagem(textoNenhum, QMessageBox::Information);
    }
}

// Notes are resolved before the search window opens, so choosing Cancelar leaves the name box as
// it was. Closing the search without a choice restores the prompt text and lists with code 0.
void TformModuloFuncionariosPagamentos::pesquisarFuncionario()
{
    resolverObservacoes();
    const std::optional<EscolhaCadastro::Escolhido> e = EscolhaCadastro::escolher(EscolhaCadastro::Tipo::Funcionario, this);
    ed_funcionario_nome->setText(e ? e->nome : textoFuncionario);
    listar(QStringLiteral("FPAG_FUNCIONARIO = :funcionario"), {{QStringLiteral("funcionario"), e ? e->codigo : 0}});
}

// An empty list does nothing. The code is read before listar reopens the dataset. The grid is then
// narrowed to that single payment, so the receipt report prints one row; the grid stays filtered
// afterwards.
void TformModuloFuncionariosPagamentos::imprimirComprovante()
{
    if (pagamentos().isEmpty())
        return;
    const QVariant codigo = pagamentos().value(QStringLiteral("FPAG_CODIGO"));
    listar(QStringLiteral("FPAG_CODIGO = :codigo"), {{QStringLiteral("codigo"), codigo}});
    relatorio(QStringLiteral("relatorios\\modulo\\documentos\\FuncionariosRecibo.fr3"));
}

// Nothing is printed unless formModuloRelatorios is set. The report receives m_dados under the
// name FuncionariosPagamentos, so it prints the rows listed at that moment.
void TformModuloFuncionariosPagamentos::relatorio(const QString& modelo)
{
    if (formModuloRelatorios)
        mostrarRelatorioCadastro(modelo, {{QStringLiteral("FuncionariosPagamentos"), m_dados}});
}

// Notes are posted only when the dataset is in Edit state. The success notice appears whenever
// there are rows, even if nothing was pending.
void TformModuloFuncionariosPagamentos::salvarObservacoes()
{
    if (semLinhas())
        return;
    Dataset& d = pagamentos();
    if (d.state() == Dataset::State::Edit)
        d.post();
    funcaoExibirNotificacao(this, QStringLiteral("success"), QStringLiteral("OBSERVAÇÕES ATUALIZADAS"),
                            QStringLiteral("Suas observações a respeito deste lançamento foram atualizadas!"), 350, 100);
}

// Uses the confirmarSenha hook when one is set, and the password dialog otherwise. The check for
// rows comes only after the user is authorized, and pending note edits are dropped before the row
// is removed.
void TformModuloFuncionariosPagamentos::cancelarPagamento()
{
    bool autorizado = false;
    if (GanchosFinanceiro::confirmarSenha) {
        autorizado = GanchosFinanceiro::confirmarSenha(this);
    } else {
        TformModuloPedirSenha senha(this);
        senha.exec();
        autorizado = senha.autorizado;
    }
    if (!autorizado || semLinhas())
        return;
    if (!pergunta(QStringLiteral("Tem certeza que deseja cancelar este pagamento?\r\rAVISO: Isso NÃO excluirá o lançamento no Livro do "
                                 "Caixa.\r\rVocê deve procurar por este lançamento no Livro do Caixa caso queira excluí-lo!")))
        return;
    Dataset& d = pagamentos();
    if (d.state() == Dataset::State::Edit)
        d.cancel();
    d.remove();
    d.refresh();
    mensagem(QStringLiteral("Este pagamento foi excluído desta lista!"), QMessageBox::Information);
}

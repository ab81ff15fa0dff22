/*
 * Shows one attendance read-only across six tabs: its header values, the payment, service and
 * product lines, and the cash entries and receivables whose document is the attendance's code.
 * Construction only creates the datasets and widgets. aoMostrar does all the reading: it narrows
 * the window's own attendance dataset to m_codigo, reopens the line datasets and the two document
 * queries from the code actually found, then copies the header row into the read-only boxes
 * through the m_campos pairs. Double clicks on the Caixa and Contas a Receber grids open the
 * matching editors and refresh that grid afterwards.
 */
#include "TformAtendimentoSalaoDetalhes.h"

#include "Acao.h"
#include "AparenciaCaixa.h"
#include "ControlesAtendimento.h"
#include "Dataset.h"
#include "DefinicaoDataset.h"
#include "EventosControles.h"
#include "InputStyle.h"
#include "ListaAtendimentos.h"
#include "Permissoes.h"
#include "TformBancoExclusivo.h"
#include "TformModuloCaixaEditar.h"
#include "TformModuloReceberEditar.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString mensagem = QStringLiteral("Mensagem");

QStringList nomes(std::initializer_list<const char*> campos)
{
    QStringList lista;
    for (const char* c : campos)
        lista << QLatin1String(c);
    return lista;
}

// Code of the row selected in the shared attendance list, or 0 when that dataset is closed or has
// no rows. It is read once, when the no-code constructor runs, so later moves of the shared list
// do not change this window.
int codigoAtual()
{
    const Dataset& atendimentos = *formBancoExclusivo->qAtendimentos;
    if (!atendimentos.isActive() || atendimentos.isEmpty())
        return 0;
    return atendimentos.value(QStringLiteral("ATE_CODIGO")).toInt();
}

}  // namespace

TformAtendimentoSalaoDetalhes::TformAtendimentoSalaoDetalhes(QWidget* parent)
    : TformAtendimentoSalaoDetalhes(parent, codigoAtual())
{
}

// The three datasets are created before montarTela because the grids bind m_caixa, m_receber and
// the m_linhas datasets as they are built. Nothing is read here; reading happens in aoMostrar.
TformAtendimentoSalaoDetalhes::TformAtendimentoSalaoDetalhes(QWidget* parent, int codigo)
    : JanelaCaixa(parent), m_codigo(codigo), m_linhas(this)
{
    setObjectName(QStringLiteral("formAtendimentoSalaoDetalhes"));
    setWindowTitle(QStringLiteral(".:: Atendimento - Detalhes ::."));
    // The professional's name, and the client's name of a receivable, are read by key for the
    // rows shown.
    m_atendimento = DefinicaoDataset::atendimentos(this, nullptr);
    m_caixa = DefinicaoDataset::caixa(this, nullptr, nullptr);
    m_receber = DefinicaoDataset::receber(this, nullptr, nullptr);
    montarTela();
    InputStyle::aplicar(this, InputStyle::EscapeFecha);
}

TformAtendimentoSalaoDetalhes::~TformAtendimentoSalaoDetalhes() = default;

// Modal on a stack object: the window and the datasets it parents are destroyed as soon as exec
// returns.
void TformAtendimentoSalaoDetalhes::mostrar(QWidget* parent, int codigo)
{
    TformAtendimentoSalaoDetalhes janela(parent, codigo);
    janela.exec();
}

// --- controls ---------------------------------------------------------------------------------

void TformAtendimentoSalaoDetalhes::montarTela()
{
    resize(900, 560);
    auto* raiz = new QVBoxLayout(this);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    raiz->addWidget(PageControl, 1);

    PageControl->addTab(montarPrincipal(), QStringLiteral("Principal"));
    gradePagamentos = grade("gradePagamentos", m_linhas.pagamentos,
                            nomes({"APAG_VALOR", "APAG_FORMA", "APAG_CLIENTE", "APAG_NOME"}));
    PageControl->addTab(gradePagamentos, QStringLiteral("Pagamentos"));
    gradeServicos = grade("gradeServicos", m_linhas.servicos,
                          nomes({"ASER_SERVICO", "ASER_NOME", "ASER_QUANTIDADE", "ASER_VR_UNITARIO", "ASER_VR_TOTAL"}));
    PageControl->addTab(gradeServicos, QStringLiteral("Serviços"));
    gradeProdutos = grade("gradeProdutos", m_linhas.produtos,
                          nomes({"APROD_PRODUTO", "APROD_NOME", "APROD_QUANTIDADE", "APROD_VR_UNITARIO", "APROD_VR_TOTAL"}));
    PageControl->addTab(gradeProdutos, QStringLiteral("Produtos"));
    gradeCaixa = grade("gradeCaixa", m_caixa,
                       nomes({"CAIXA_CODIGO", "CAIXA_CONTA", "CAIXA_DOCUMENTO", "CAIXA_DATA", "CAIXA_HORA", "CAIXA_ENTRADA",
                              "CAIXA_FPAGAMENTO"}));
    PageControl->addTab(gradeCaixa, QStringLiteral("Caixa"));
    gradeReceber = grade("gradeReceber", m_receber,
                         nomes({"REC_CODIGO", "REC_CONTA", "REC_PARCELA", "REC_DOCUMENTO", "REC_CLIENTE", "ClienteNome",
                                "REC_DT_EMISSAO", "REC_HR_EMISSAO", "REC_DT_VENCIMENTO", "REC_DT_RECEBIMENTO",
                                "REC_HR_RECEBIMENTO", "REC_VR_TOTAL", "REC_VR_RECEBIDO"}));
    PageControl->addTab(gradeReceber, QStringLiteral("Contas a Receber"));

    // The whole grid answers a double click, an empty one too: the permission speaks first.
    m_eventos = new EventosControles(this);
    m_eventos->ligar(gradeCaixa->viewport(), EventosControles::Evento::DuploClique, [this] { editarLancamentoCaixa(); });
    m_eventos->ligar(gradeReceber->viewport(), EventosControles::Evento::DuploClique, [this] { editarContaReceber(); });

    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    bntImprimir = botao(botoes, "bntImprimir", QStringLiteral("Imprimir"));
    bntVoltar = botao(botoes, "bntVoltar", QStringLiteral("Voltar"));
    raiz->addLayout(botoes);
    connect(bntImprimir, &QPushButton::clicked, this, emAcao([this] { imprimir(); }));
    connect(bntVoltar, &QPushButton::clicked, this, &QDialog::reject);
}

QWidget* TformAtendimentoSalaoDetalhes::montarPrincipal()
{
    auto* pagina = new QWidget(this);
    pagina->setObjectName(QStringLiteral("TabPrincipal"));
    auto* grade = new QGridLayout(pagina);
    // Each field takes two grid rows, label above box. Logical row 3 puts its labels on grid row 6
    // and its boxes on row 7, which is why the observations start at grid row 8. The box and
    // column pair is kept in m_campos so mostrarPrincipal can fill the box by column name.
    const auto campo = [&](const char* nome, const char* rotulo, const char* coluna, int linha, int col, int largura = 1) {
        auto* caixa = new QLineEdit(pagina);
        caixa->setObjectName(QLatin1String(nome));
        caixa->setReadOnly(true);
        AparenciaCaixa::pintarSomenteLeitura(caixa, true);
        auto* r = new QLabel(QString::fromUtf8(rotulo), pagina);
        InputStyle::ligarRotulo(r, caixa);
        grade->addWidget(r, linha * 2, col, 1, largura);
        grade->addWidget(caixa, linha * 2 + 1, col, 1, largura);
        m_campos.append({caixa, QLatin1String(coluna)});
    };
    campo("ed_codigo", "Código", "ATE_CODIGO", 0, 0);
    campo("ed_inicio", "Data e Hora de Início", "ATE_INICIO", 0, 1);
    campo("ed_fim", "Data e Hora do Fim", "ATE_FIM", 0, 2);
    campo("ed_cliente", "Cliente", "ATE_CLIENTE", 1, 0);
    campo("ed_cliente_nome", "Nome do Cliente", "ATE_NOME", 1, 1, 3);
    campo("ed_profissional", "Profissional", "ATE_PROFISSIONAL", 2, 0);
    campo("ed_profissional_nome", "Nome do Profissional", "PROFISSIONAL_NOME", 2, 1, 3);
    campo("ed_subtotal", "Sub-Total", "ATE_SUBTOTAL", 3, 0);
    campo("ed_desconto", "Desconto", "ATE_DESCONTO", 3, 1);
    campo("ed_acrescimo", "Acréscimo", "ATE_ACRESCIMO", 3, 2);
    campo("ed_total", "Total", "ATE_TOTAL", 3, 3);
    ed_obs = new QPlainTextEdit(pagina);
    ed_obs->setObjectName(QStringLiteral("ed_obs"));
    ed_obs->setReadOnly(true);
    AparenciaCaixa::pintarSomenteLeitura(ed_obs, true);
    auto* rotuloObs = new QLabel(QStringLiteral("Observações"), pagina);
    InputStyle::ligarRotulo(rotuloObs, ed_obs);
    grade->addWidget(rotuloObs, 8, 0, 1, 4);
    grade->addWidget(ed_obs, 9, 0, 1, 4);
    // Only the observations row and the four columns grow with the window.
    grade->setRowStretch(9, 1);
    for (int c = 0; c < 4; ++c)
        grade->setColumnStretch(c, 1);
    return pagina;
}

// Shared builder for the five grids: binding and read-only setup come from
// ControlesAtendimento::gradeLeitura, and the last column takes the leftover width.
QTableView* TformAtendimentoSalaoDetalhes::grade(const char* nome, Dataset* dados, const QStringList& colunas)
{
    auto* g = new QTableView(this);
    g->setObjectName(QLatin1String(nome));
    ControlesAtendimento::gradeLeitura(g, dados, colunas);
    g->horizontalHeader()->setStretchLastSection(true);
    g->setWordWrap(false);
    return g;
}

// --- data -------------------------------------------------------------------------------------

int TformAtendimentoSalaoDetalhes::codigo() const
{
    // Code read back from the window's own dataset after filtering, not m_codigo. It is 0 when the
    // filter found no attendance, and imprimir relies on that to do nothing.
    const Dataset& atendimentos = *m_atendimento;
    if (!atendimentos.isActive() || atendimentos.isEmpty())
        return 0;
    return atendimentos.value(QStringLiteral("ATE_CODIGO")).toInt();
}

void TformAtendimentoSalaoDetalhes::mostrarPrincipal()
{
    const Dataset& atendimentos = *m_atendimento;
    const bool temLinha = atendimentos.isActive() && !atendimentos.isEmpty();
    // A column the dataset lacks, or no row at all, leaves the box empty instead of failing.
    for (const auto& [caixa, campo] : std::as_const(m_campos))
        caixa->setText(temLinha && atendimentos.hasField(campo) ? atendimentos.displayText(campo) : QString());
    ed_obs->setPlainText(temLinha ? atendimentos.text(QStringLiteral("ATE_OBS")) : QString());
}

void TformAtendimentoSalaoDetalhes::aoMostrar()
{
    // Order matters: the filter must be applied before codigo() reads the row, and every later
    // query uses that code. If m_codigo matches nothing, the code is 0 and the caixa and receber
    // queries look for document "0".
    ListaAtendimentos::aplicar(*m_atendimento, ListaAtendimentos::umAtendimento(m_codigo));
    const int atendimento = codigo();
    const QVariantMap porCodigo{{QStringLiteral("codigo"), atendimento}};
    // Finishing writes the attendance's code as the document of its cash entries and receivables.
    const QVariantMap porDocumento{{QStringLiteral("documento"), QString::number(atendimento)}};
    m_linhas.reabrir(atendimento);
    reabrirConsulta(*m_caixa, QStringLiteral("SELECT * FROM CAIXA WHERE CAIXA_DOCUMENTO = :documento"), porDocumento);
    reabrirConsulta(*m_receber, QStringLiteral("SELECT * FROM RECEBER WHERE REC_DOCUMENTO = :documento"), porDocumento);
    mostrarPrincipal();
    // Each opening starts on the Principal tab, and column widths follow the contents just read.
    PageControl->setCurrentIndex(0);
    for (QTableView* g : {gradePagamentos, gradeServicos, gradeProdutos, gradeCaixa, gradeReceber})
        g->resizeColumnsToContents();
}

// --- actions ----------------------------------------------------------------------------------

void TformAtendimentoSalaoDetalhes::imprimir()
{
    const int atendimento = codigo();
    // No attendance loaded: there is nothing to print.
    if (atendimento == 0)
        return;
    ListaAtendimentos::visualizarAtendimento(atendimento);
}

void TformAtendimentoSalaoDetalhes::editarLancamentoCaixa()
{
    exigirPermissao(QStringLiteral("AdicionarEditarValoresNoCaixa"), mensagem);
    Dataset& caixa = *m_caixa;
    if (!caixa.isActive() || caixa.isEmpty())
        return;
    // The cash grid is read again only when the editor reports that it made a correction.
    if (TformModuloCaixaEditar::corrigirLancamento(this, caixa))
        caixa.refresh();
}

void TformAtendimentoSalaoDetalhes::editarContaReceber()
{
    exigirPermissao(QStringLiteral("AdicionarEditarValoresDoContasReceber"), mensagem);
    Dataset& receber = *m_receber;
    if (!receber.isActive() || receber.isEmpty())
        return;
    // The receivable row is put in edit state before its editor opens. The editor lives in its own
    // scope, so it is destroyed before the state check. The grid is refreshed only when the
    // dataset has returned to Browse state.
    receber.edit();
    {
        TformModuloReceberEditar editor(this, &receber);
        editor.exec();
    }
    if (receber.state() == Dataset::State::Browse)
        receber.refresh();
}

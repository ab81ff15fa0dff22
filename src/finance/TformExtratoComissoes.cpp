/*
 * Commission statement dialog for one employee code and one date range. Three read-only datasets
 * on the Banco connection get their SQL from ExtratoComissoes and are registered in the report,
 * but the screen grids are filled directly by ExtratoComissoes functions. filtrar refills the
 * three grids and the totals from the same code and dates, and keeps the totals in m_totais.
 * imprimir first calls filtrar, then reopens the datasets with the matching parameters and passes
 * m_totais to the template as variables.
 */
#include "TformExtratoComissoes.h"

#include "Acao.h"
#include "ComponentesContas.h"
#include "Dataset.h"
#include "EscolhaCadastro.h"
#include "InputStyle.h"
#include "QueryFunctions.h"
#include "Relatorio.h"

#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace ComponentesContas;

namespace {

// Resolved through caminhoModelo on every print.
const QString modelo = QStringLiteral("relatorios\\modulo\\FuncionariosComissoes.fr3");

QString textoData(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// "1.234,50".
QString valor(Dinheiro d)
{
    return d.textoMilhares();
}

}  // namespace

// montarTela must run before anything below, because it creates every widget the dates and the
// connections refer to.
TformExtratoComissoes::TformExtratoComissoes(QWidget* parent)
    : QDialog(parent), m_relatorio(std::make_unique<Relatorio>())
{
    setObjectName(QStringLiteral("formExtratoComissoes"));
    setWindowTitle(QStringLiteral(".:: Extrato de Comissões ::."));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);

    m_linhas = new Dataset(QStringLiteral("qExtratoComissoes"), this);
    m_pagamentos = new Dataset(QStringLiteral("qExtratoPagamentos"), this);
    m_pendentes = new Dataset(QStringLiteral("qExtratoAReceber"), this);
    // Only the report reads these datasets; imprimir sets their parameters and opens them.
    for (Dataset* d : {m_linhas, m_pagamentos, m_pendentes}) {
        d->setConnectionName(ConnectionNames::Banco);
        d->setReadOnly(true);
    }
    m_linhas->setSql(ExtratoComissoes::sqlLinhas());
    m_pagamentos->setSql(ExtratoComissoes::sqlPagamentos());
    m_pendentes->setSql(ExtratoComissoes::sqlPendentes());
    m_relatorio->registrarDataset(QStringLiteral("Comissoes"), m_linhas);
    m_relatorio->registrarDataset(QStringLiteral("Pagamentos"), m_pagamentos);
    m_relatorio->registrarDataset(QStringLiteral("AReceber"), m_pendentes);

    montarTela();

    const QDate hoje = QDate::currentDate();
    // The default range runs from the first day of the current month to today. Nothing is queried
    // until filtrar runs.
    datainicial->setDate(QDate(hoje.year(), hoje.month(), 1));
    datafinal->setDate(hoje);

    // Runs on every edit and also when preparar or pesquisarFuncionario set the text. A code of 0
    // (an empty box) clears the name without a query.
    connect(ed_codigo_funcionario, &QLineEdit::textChanged, this, Acao::protegido([this](const QString&) {
                const int codigo = funcionario();
                ed_funcionario->setText(codigo > 0 ? ExtratoComissoes::nomeFuncionario(ConnectionNames::Banco, codigo) : QString());
            }));
    connect(bntPesquisarFuncionario, &QPushButton::clicked, this, Acao::protegido([this](bool) { pesquisarFuncionario(); }));
    connect(bntFiltrar, &QPushButton::clicked, this, Acao::protegido([this](bool) { filtrar(); }));
    InputStyle::aplicar(this, InputStyle::EscapeFecha);
    resize(1100, 640);
}

void TformExtratoComissoes::montarTela()
{
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(montarFiltro());
    montarGrades(raiz);
    raiz->addLayout(montarRodape());
}

// The employee and the period.
QLayout* TformExtratoComissoes::montarFiltro()
{
    auto* topo = new QHBoxLayout;
    ed_codigo_funcionario = new QLineEdit(this);
    ed_codigo_funcionario->setObjectName(QStringLiteral("ed_codigo_funcionario"));
    // Up to 9 digits, so toInt always fits in an int (999999999 is below 2^31−1). An empty box is
    // accepted and reads as 0.
    ed_codigo_funcionario->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), this));
    ed_codigo_funcionario->setMaximumWidth(90);
    // Its label names the box together with the search button beside it.
    ed_codigo_funcionario->setAccessibleName(QStringLiteral("Cód. Funcionário"));
    bntPesquisarFuncionario = botao(QStringLiteral("bntPesquisarFuncionario"), QStringLiteral("..."), this);
    bntPesquisarFuncionario->setFixedWidth(30);
    ed_funcionario = new QLineEdit(this);
    ed_funcionario->setObjectName(QStringLiteral("ed_funcionario"));
    ed_funcionario->setReadOnly(true);
    aparenciaEditavel(ed_funcionario, false);
    auto* codigo = new QWidget(this);
    auto* lCodigo = new QHBoxLayout(codigo);
    lCodigo->setContentsMargins(0, 0, 0, 0);
    lCodigo->addWidget(ed_codigo_funcionario);
    lCodigo->addWidget(bntPesquisarFuncionario);
    topo->addWidget(comRotulo(QStringLiteral("Cód. Funcionário"), codigo));
    topo->addWidget(comRotulo(QStringLiteral("Nome do Funcionário"), ed_funcionario), 1);
    const FaixaDatas faixa = faixaDatas(QStringLiteral("Período:"), this);
    datainicial = faixa.inicial;
    datafinal = faixa.final;
    // The filter button sits in the date range's own row, after the two dates.
    bntFiltrar = botao(QStringLiteral("bntFiltrar"), QStringLiteral("Filtrar"), faixa.grupo);
    faixa.linha->addWidget(bntFiltrar);
    topo->addWidget(faixa.grupo);
    return topo;
}

// The period's commissions, the payments that cover it and what the customers still owe.
void TformExtratoComissoes::montarGrades(QVBoxLayout* raiz)
{
    raiz->addWidget(new QLabel(QStringLiteral("Comissões do período (atendimentos e contas recebidas):"), this));
    gradeComissoes = grade("gradeComissoes",
                           {QStringLiteral("Data"), QStringLiteral("Atendimento"), QStringLiteral("Cliente"),
                            QStringLiteral("Serviço/Produto"), QStringLiteral("Base (R$)"), QStringLiteral("Taxa"),
                            QStringLiteral("Comissão (R$)")},
                           this);
    // Stretch factors 3, 1 and 1: the commissions grid gets three fifths of the extra height
    // shared among the grids.
    raiz->addWidget(gradeComissoes, 3);
    gradeComissoes->setAccessibleName(QStringLiteral("Comissões do período"));
    raiz->addWidget(new QLabel(QStringLiteral("Pagamentos de comissões que cobrem o período:"), this));
    gradePagamentos = grade("gradePagamentos",
                            {QStringLiteral("Código"), QStringLiteral("Dt. Pagamento"), QStringLiteral("Período das Comissões"),
                             QStringLiteral("Comissão Paga (R$)"), QStringLiteral("Dias Deste Período (R$)")},
                            this);
    raiz->addWidget(gradePagamentos, 1);
    lbPagoAMais = new QLabel(this);
    lbPagoAMais->setObjectName(QStringLiteral("lbPagoAMais"));
    lbPagoAMais->setStyleSheet(QStringLiteral("color: #B00000; font-weight: bold;"));
    lbPagoAMais->setWordWrap(true);
    // Stays hidden until filtrar gets a non-empty overpayment warning.
    lbPagoAMais->hide();
    raiz->addWidget(lbPagoAMais);

    raiz->addWidget(new QLabel(QStringLiteral("A receber quando o cliente pagar (contas do período ainda em aberto; "
                                              "fora dos totais):"),
                               this));
    gradeAReceber = grade("gradeAReceber",
                          {QStringLiteral("Emissão"), QStringLiteral("Vencimento"), QStringLiteral("Atendimento"),
                           QStringLiteral("Cliente"), QStringLiteral("Serviço/Produto"), QStringLiteral("Em Aberto (R$)"),
                           QStringLiteral("Comissão (R$)")},
                          this);
    gradeAReceber->setAccessibleName(QStringLiteral("A receber quando o cliente pagar"));
    raiz->addWidget(gradeAReceber, 1);
    gradePagamentos->setAccessibleName(QStringLiteral("Pagamentos de comissões"));
}

// The totals, the one not owed yet after a divider, and the buttons.
QLayout* TformExtratoComissoes::montarRodape()
{
    auto* rodape = new QHBoxLayout;
    // Each box is read-only and right-aligned and is added to the footer as soon as it is made, so
    // the order of the calls below sets the boxes' order from left to right.
    const auto total = [this, rodape](const char* nome, const QString& rotulo) {
        auto* caixa = new QLineEdit(this);
        caixa->setObjectName(QLatin1String(nome));
        caixa->setReadOnly(true);
        caixa->setAlignment(Qt::AlignRight);
        aparenciaEditavel(caixa, false);
        rodape->addWidget(comRotulo(rotulo, caixa));
        return caixa;
    };
    ed_total_comissao = total("ed_total_comissao", QStringLiteral("Comissões do Período"));
    ed_total_pago = total("ed_total_pago", QStringLiteral("Já Pago"));
    ed_a_pagar = total("ed_a_pagar", QStringLiteral("Restante a Pagar"));
    // Not owed yet: kept apart from the three totals, after a divider.
    auto* divisoria = new QFrame(this);
    divisoria->setFrameShape(QFrame::VLine);
    divisoria->setFrameShadow(QFrame::Sunken);
    rodape->addSpacing(12);
    rodape->addWidget(divisoria);
    rodape->addSpacing(12);
    ed_a_receber = total("ed_a_receber", QStringLiteral("A receber quando o cliente pagar"));
    rodape->addStretch(1);
    QPushButton* bntImprimir = botao(QStringLiteral("bntImprimir"), QStringLiteral("Imprimir..."), this);
    QPushButton* bntFechar = botao(QStringLiteral("bntFechar"), QStringLiteral("Fechar"), this);
    rodape->addWidget(bntImprimir, 0, Qt::AlignBottom);
    rodape->addWidget(bntFechar, 0, Qt::AlignBottom);
    connect(bntImprimir, &QPushButton::clicked, this, Acao::protegido([this](bool) { imprimir(); }));
    // Fechar closes the dialog as rejected; nothing is saved here.
    connect(bntFechar, &QPushButton::clicked, this, &QDialog::reject);
    return rodape;
}

TformExtratoComissoes::~TformExtratoComissoes() = default;

// An empty box gives 0, which the name lookup treats as no employee.
int TformExtratoComissoes::funcionario() const
{
    return ed_codigo_funcionario->text().toInt();
}

// Setting the code text also triggers the name lookup. The dates are set before filtrar, so the
// first fill already uses the caller's range.
void TformExtratoComissoes::preparar(int codigo, const QDate& inicial, const QDate& final)
{
    ed_codigo_funcionario->setText(codigo > 0 ? QString::number(codigo) : QString());
    datainicial->setDate(inicial);
    datafinal->setDate(final);
    filtrar();
}

void TformExtratoComissoes::pesquisarFuncionario()
{
    const std::optional<EscolhaCadastro::Escolhido> e = EscolhaCadastro::escolher(EscolhaCadastro::Tipo::Funcionario, this);
    // When nothing is chosen the code box is cleared, and filtrar still runs with code 0.
    ed_codigo_funcionario->setText(e ? QString::number(e->codigo) : QString());
    filtrar();
}

// The same code and dates go to every query and to the totals, so the grids and the totals
// describe the same statement.
void TformExtratoComissoes::filtrar()
{
    const int f = funcionario();
    const QDate i = datainicial->date();
    const QDate fim = datafinal->date();
    // In each call the last number equals the index of that row's first amount column: 4 for Base,
    // 3 for Comissão Paga, 5 for Em Aberto.
    preencher(
        gradeComissoes, ExtratoComissoes::linhas(ConnectionNames::Banco, f, i, fim),
        [](const ExtratoComissoes::Linha& l) {
            // A row without a visit number (0) shows an empty cell.
            return QStringList{textoData(l.data), l.atendimento ? QString::number(l.atendimento) : QString(), l.cliente, l.itens,
                               valor(l.base), l.taxa, valor(l.comissao)};
        },
        4);
    preencher(
        gradePagamentos, ExtratoComissoes::pagamentos(ConnectionNames::Banco, f, i, fim),
        [](const ExtratoComissoes::Pagamento& p) {
            return QStringList{QString::number(p.codigo), textoData(p.data), textoData(p.inicial) + QStringLiteral(" a ") + textoData(p.final),
                               valor(p.comissao), valor(p.doPeriodo)};
        },
        3);
    preencher(
        gradeAReceber, ExtratoComissoes::pendentes(ConnectionNames::Banco, f, i, fim),
        [](const ExtratoComissoes::Pendente& p) {
            return QStringList{textoData(p.emissao), textoData(p.vencimento), p.atendimento ? QString::number(p.atendimento) : QString(),
                               p.cliente, p.itens, valor(p.emAberto), valor(p.comissao)};
        },
        5);
    // Kept so that imprimir and totais() use exactly the figures on screen.
    m_totais = ExtratoComissoes::totais(ConnectionNames::Banco, f, i, fim);
    ed_total_comissao->setText(valor(m_totais.comissao));
    ed_total_pago->setText(valor(m_totais.pago));
    ed_a_pagar->setText(valor(m_totais.restante()));
    lbPagoAMais->setText(ExtratoComissoes::avisoPagoAMais(m_totais.pagoAMais));
    // An empty warning hides the label.
    lbPagoAMais->setVisible(!lbPagoAMais->text().isEmpty());
    ed_a_receber->setText(valor(m_totais.aReceber));
}

// Runs filtrar first, so the totals sent to the template match the datasets opened below with the
// same filter.
void TformExtratoComissoes::imprimir()
{
    filtrar();
    const QVariantMap parametros = ExtratoComissoes::parametros(funcionario(), datainicial->date(), datafinal->date());
    for (Dataset* d : {m_linhas, m_pagamentos, m_pendentes}) {
        d->close();
        // Clearing first means no parameter from an earlier print stays on a dataset.
        d->clearParams();
        for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
            d->setParam(it.key(), it.value());
        d->open();
    }
    m_relatorio->clear();
    // The template is cleared and loaded again on every print before the variables are set.
    m_relatorio->loadFromFile(caminhoModelo(modelo));
    m_relatorio->setVariable(QStringLiteral("funcionario"),
                             textoRelatorio(QStringLiteral("%1 - %2").arg(funcionario()).arg(ed_funcionario->text())));
    m_relatorio->setVariable(QStringLiteral("periodo"),
                             textoRelatorio(textoData(datainicial->date()) + QStringLiteral(" a ") + textoData(datafinal->date())));
    // The totals go as amounts ("20.01"), which the template shows as money and a spreadsheet
    // keeps as numbers.
    m_relatorio->setVariable(QStringLiteral("totalcomissao"), m_totais.comissao.toString());
    m_relatorio->setVariable(QStringLiteral("totalpago"), m_totais.pago.toString());
    m_relatorio->setVariable(QStringLiteral("restante"), m_totais.restante().toString());
    m_relatorio->setVariable(QStringLiteral("pagoamais"), textoRelatorio(ExtratoComissoes::avisoPagoAMais(m_totais.pagoAMais)));
    m_relatorio->setVariable(QStringLiteral("areceber"), m_totais.aReceber.toString());
    m_relatorio->showReport();
}

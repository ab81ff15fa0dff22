/*
 * Builds and fills the salon dashboard. The constructor lays out the date range, a summary grid,
 * two tables and a 7×24 heat map, and sets the range from the first of this month to today.
 * filtrar asks PainelSalao::comparar for that range and the same range a year before, keeps both
 * sets of figures and refills the summary, the tables and the map; aoMostrar runs it when nothing
 * has been calculated yet. linhaResumo creates the summary labels once, and mostrarResumo later
 * finds them by name in m_figuras. imprimir hands the kept figures to a report that is built on
 * first use.
 */
#include "TformPainelSalao.h"

#include "Acao.h"
#include "ComponentesContas.h"
#include "QueryFunctions.h"
#include "Relatorio.h"
#include "RelatorioPainelSalao.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace ComponentesContas;

namespace {

// Day, month and four-digit year, used for the year-before range in the comparison label.
QString textoData(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// Wraps one widget in a titled group with a vertical layout; adding it to that layout reparents it
// to the group.
QGroupBox* caixaGrupo(const QString& titulo, QWidget* conteudo, QWidget* pai)
{
    auto* g = new QGroupBox(titulo, pai);
    auto* l = new QVBoxLayout(g);
    l->addWidget(conteudo);
    return g;
}

}  // namespace

TformPainelSalao::TformPainelSalao(QWidget* parent)
    : PrimeiraExibicao<QDialog>(parent)
{
    setObjectName(QStringLiteral("formPainelSalao"));
    setWindowTitle(QStringLiteral(".:: Painel do Salão ::."));
    // Adds a maximize button to the existing flags rather than replacing them.
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    // Whole on a 1280×720 screen with its title bar and the taskbar.
    resize(1260, 640);

    auto* raiz = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    const FaixaDatas faixa = faixaDatas(QStringLiteral("Período:"), this);
    datainicial = faixa.inicial;
    datafinal = faixa.final;
    bntFiltrar = botao(QStringLiteral("bntFiltrar"), QStringLiteral("Filtrar"), faixa.grupo);
    faixa.linha->addWidget(bntFiltrar);
    topo->addWidget(faixa.grupo);
    lbComparacao = new QLabel(this);
    lbComparacao->setObjectName(QStringLiteral("lbComparacao"));
    topo->addWidget(lbComparacao, 1);
    raiz->addLayout(topo);

    m_resumo = new QWidget(this);
    auto* resumo = new QGridLayout(m_resumo);
    resumo->setContentsMargins(0, 0, 0, 0);
    resumo->setVerticalSpacing(2);
    // Column 0 holds each row's label, so the three headings start at column 1.
    int coluna = 1;
    for (const char* titulo : {"Período", "Ano anterior", "Variação"}) {
        auto* l = new QLabel(QStringLiteral("<b>%1</b>").arg(QString::fromUtf8(titulo)), m_resumo);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        resumo->addWidget(l, 0, coluna++);
    }
    // Called on empty figures only to learn the row names and labels; each becomes a grid row of
    // one label and three figures.
    for (const PainelSalao::LinhaResumo& l : PainelSalao::resumo({}, {}))
        linhaResumo(l.nome, l.rotulo);
    // Stretches the empty row below the last figure, so the figure rows stay packed at the top.
    resumo->setRowStretch(resumo->rowCount(), 1);

    gradeProfissionais = grade("gradeProfissionais",
                               {QStringLiteral("Profissional"), QStringLiteral("Atendimentos"), QStringLiteral("Faturamento"),
                                QStringLiteral("Comissão")},
                               this);
    gradeServicos = grade("gradeServicos", {QStringLiteral("Serviço"), QStringLiteral("Qtde."), QStringLiteral("Faturamento")}, this);
    for (QTableWidget* g : {gradeProfissionais, gradeServicos}) {
        // The name takes what the figures leave; the figures are always whole.
        g->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        g->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        // Rows are one text line plus 6 pixels tall.
        g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 6);
    }
    gradeProfissionais->setAccessibleName(QStringLiteral("Por profissional"));
    gradeServicos->setAccessibleName(QStringLiteral("Os dez serviços que mais faturam"));

    // Seven rows, Sunday first, by 24 columns, one per hour; mostrarMapaCalor fills every cell.
    gradeMapaCalor = new QTableWidget(7, 24, this);
    gradeMapaCalor->setObjectName(QStringLiteral("gradeMapaCalor"));
    gradeMapaCalor->setAccessibleName(QStringLiteral("Atendimentos por dia da semana e hora"));
    gradeMapaCalor->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gradeMapaCalor->setSelectionMode(QAbstractItemView::NoSelection);
    gradeMapaCalor->setFocusPolicy(Qt::NoFocus);
    gradeMapaCalor->setVerticalHeaderLabels({QStringLiteral("Domingo"), QStringLiteral("Segunda"), QStringLiteral("Terça"),
                                             QStringLiteral("Quarta"), QStringLiteral("Quinta"), QStringLiteral("Sexta"),
                                             QStringLiteral("Sábado")});
    // The hours as bare numbers: the group's title says what they are, and 24 of them fit.
    QStringList horas;
    for (int h = 0; h < 24; ++h)
        horas << QString::number(h);
    gradeMapaCalor->setHorizontalHeaderLabels(horas);
    // Lets the 24 stretched columns shrink below the default minimum section size, so they all fit
    // with the scroll bars off.
    gradeMapaCalor->horizontalHeader()->setMinimumSectionSize(1);
    gradeMapaCalor->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    gradeMapaCalor->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    gradeMapaCalor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    gradeMapaCalor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // Two columns: the summary over the services, the professionals over the heat map.
    auto* meio = new QGridLayout;
    meio->addWidget(caixaGrupo(QStringLiteral("Resumo"), m_resumo, this), 0, 0);
    meio->addWidget(caixaGrupo(QStringLiteral("Por profissional"), gradeProfissionais, this), 0, 1);
    meio->addWidget(caixaGrupo(QStringLiteral("Os dez serviços que mais faturam"), gradeServicos, this), 1, 0);
    meio->addWidget(caixaGrupo(QStringLiteral("Atendimentos por dia da semana e hora de início"), gradeMapaCalor, this), 1, 1);
    // The right column gets 7 of every 12 parts of the width and the left gets 5; only the lower
    // row takes extra height.
    meio->setColumnStretch(0, 5);
    meio->setColumnStretch(1, 7);
    meio->setRowStretch(1, 1);
    raiz->addLayout(meio, 1);

    auto* rodape = new QHBoxLayout;
    rodape->addStretch(1);
    bntImprimir = botao(QStringLiteral("bntImprimir"), QStringLiteral("Imprimir..."), this);
    QPushButton* fechar = botao(QStringLiteral("bntFechar"), QStringLiteral("Fechar"), this);
    rodape->addWidget(bntImprimir);
    rodape->addWidget(fechar);
    raiz->addLayout(rodape);

    connect(bntFiltrar, &QPushButton::clicked, this, Acao::protegido([this](bool) { filtrar(); }));
    connect(bntImprimir, &QPushButton::clicked, this, Acao::protegido([this](bool) { imprimir(); }));
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    const QDate hoje = QDate::currentDate();
    // The default range: on the 17th of a month it runs from the 1st to the 17th.
    datainicial->setDate(QDate(hoje.year(), hoje.month(), 1));
    datafinal->setDate(hoje);
}

TformPainelSalao::~TformPainelSalao() = default;

void TformPainelSalao::aoMostrar()
{
    // Opened on its range, it shows that range's figures without waiting for "Filtrar".
    if (!m_calculado)
        filtrar();
}

void TformPainelSalao::linhaResumo(const QString& nome, const QString& rotulo)
{
    // The layout was created on m_resumo in the constructor as a QGridLayout, so this cast holds.
    auto* grade = static_cast<QGridLayout*>(m_resumo->layout());
    // rowCount is the next free row: the headings use row 0, so the first figure lands on row 1.
    const int linha = grade->rowCount();
    grade->addWidget(new QLabel(rotulo, m_resumo), linha, 0);
    std::array<QLabel*, 3> rotulos{};
    const QString sufixos[3] = {QString(), QStringLiteral("Anterior"), QStringLiteral("Variacao")};
    for (int i = 0; i < 3; ++i) {
        rotulos[i] = new QLabel(m_resumo);
        // Names follow lb + name + suffix: a figure named X gets lbX, lbXAnterior and lbXVariacao.
        rotulos[i]->setObjectName(QStringLiteral("lb") + nome + sufixos[i]);
        rotulos[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Room for "R$ 9.999.999,99" before any figure is shown.
        rotulos[i]->setMinimumWidth(rotulos[i]->fontMetrics().horizontalAdvance(QStringLiteral("R$ 9.999.999,99")) + 6);
        grade->addWidget(rotulos[i], linha, i + 1);
    }
    // Keyed by name for mostrarResumo. A duplicate name replaces the earlier entry, and that row's
    // labels are never filled.
    m_figuras.insert(nome, rotulos);
}

// Sets both dates and calculates at once, which also marks the window calculated, so aoMostrar
// does not calculate again.
void TformPainelSalao::preparar(const QDate& inicial, const QDate& final)
{
    datainicial->setDate(inicial);
    datafinal->setDate(final);
    filtrar();
}

void TformPainelSalao::filtrar()
{
    const QDate inicial = datainicial->date();
    const QDate final = datafinal->date();
    // Set before the query, so a comparison that throws still counts as calculated for aoMostrar.
    m_calculado = true;
    // The window compares only the single figures with the year before.
    PainelSalao::Comparacao c = PainelSalao::comparar(ConnectionNames::Banco, inicial, final);
    m_atual = std::move(c.atual);
    m_anterior = std::move(c.anterior);
    // The year-before dates come from the comparison result, not from the date fields.
    lbComparacao->setText(QStringLiteral("Comparado com o mesmo período do ano anterior: %1 a %2")
                              .arg(textoData(m_anterior.inicial), textoData(m_anterior.final)));
    mostrarResumo();

    // One professional per row, four cells; an empty name shows as "(sem profissional)".
    preencher(gradeProfissionais, m_atual.profissionais,
              [](const PainelSalao::Profissional& p) {
                  return QStringList{p.nome.isEmpty() ? QStringLiteral("(sem profissional)") : p.nome,
                                     QString::number(p.atendimentos), PainelSalao::reais(p.receita),
                                     PainelSalao::reais(p.comissao)};
              },
              1);
    preencher(gradeServicos, m_atual.servicosMaisRentaveis,
              [](const PainelSalao::Servico& s) {
                  // Quantities in Brazilian format with up to 6 significant digits: 2.5 shows as
                  // "2,5".
                  return QStringList{s.nome, QLocale(QLocale::Portuguese, QLocale::Brazil).toString(s.quantidade, 'g', 6),
                                     PainelSalao::reais(s.receita)};
              },
              1);
    // Filling sized every column to its text; the name takes the room left again.
    for (QTableWidget* g : {gradeProfissionais, gradeServicos})
        g->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    mostrarMapaCalor();
}

void TformPainelSalao::mostrarResumo()
{
    for (const PainelSalao::LinhaResumo& l : PainelSalao::resumo(m_atual, m_anterior)) {
        // value on an unknown name gives an array of null pointers, so every name resumo returns
        // must have been created by linhaResumo.
        const auto& r = m_figuras.value(l.nome);
        r[0]->setText(l.agora);
        r[1]->setText(l.antes);
        r[2]->setText(l.variacao);
    }
}

void TformPainelSalao::imprimir()
{
    // The report object is created on the first print and reused afterwards.
    if (!m_relatorio)
        m_relatorio = std::make_unique<RelatorioPainelSalao>();
    m_relatorio->preparar(m_atual, m_anterior).showReport();
}

// Each cell shaded by its share of the busiest one.
void TformPainelSalao::mostrarMapaCalor()
{
    // The busiest cell's count; with no appointments it stays 0 and every cell stays white.
    int maior = 0;
    for (const auto& dia : m_atual.mapaCalor)
        for (int n : dia)
            maior = std::max(maior, n);
    for (int d = 0; d < 7; ++d)
        for (int h = 0; h < 24; ++h) {
            const int n = m_atual.mapaCalor[d][h];
            // Cells with no appointments show no text, only their shade.
            auto* item = new QTableWidgetItem(n ? QString::number(n) : QString());
            item->setTextAlignment(Qt::AlignCenter);
            // Share of the busiest cell: 3 of a maximum of 12 gives 0.25 and a background of (1.0,
            // 0.86, 0.81), a pale pink.
            const double parte = maior ? double(n) / maior : 0;
            item->setBackground(QColor::fromRgbF(1.0, 1.0 - 0.55 * parte, 1.0 - 0.75 * parte));
            item->setForeground(parte > 0.6 ? Qt::white : Qt::black);
            // Above 0.6 the pink is replaced by dark red under white text; the busiest cell, at
            // 1.0, gets red 0.70.
            if (parte > 0.6)
                item->setBackground(QColor::fromRgbF(0.80 - 0.25 * (parte - 0.6), 0.25, 0.35));
            gradeMapaCalor->setItem(d, h, item);
        }
}

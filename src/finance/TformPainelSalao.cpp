#include "TformPainelSalao.h"

#include "CentavosCaixa.h"
#include "ComponentesContas.h"
#include "QueryFunctions.h"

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

QString textoData(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

QString reais(Dinheiro d)
{
    return QStringLiteral("R$ ") + CentavosCaixa::milhares(d.centavos());
}

QLocale brasil()
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil);
}

// "+12,5 %" from the year before to now; a dash when there was nothing to compare with.
QString variacao(double antes, double agora)
{
    if (antes == 0)
        return QStringLiteral("—");
    const double v = (agora - antes) * 100.0 / antes;
    return (v > 0 ? QStringLiteral("+") : QString()) + brasil().toString(v, 'f', 1) + QStringLiteral(" %");
}

QGroupBox* caixaGrupo(const QString& titulo, QWidget* conteudo, QWidget* pai)
{
    auto* g = new QGroupBox(titulo, pai);
    auto* l = new QVBoxLayout(g);
    l->addWidget(conteudo);
    return g;
}

}  // namespace

TformPainelSalao::TformPainelSalao(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("formPainelSalao"));
    setWindowTitle(QStringLiteral(".:: Painel do Salão ::."));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);

    auto* raiz = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    const FaixaDatas faixa = faixaDatas(QStringLiteral("Período:"), this);
    datainicial = faixa.inicial;
    datafinal = faixa.final;
    bntFiltrar = botao(QStringLiteral("bntFiltrar"), QStringLiteral("Filtrar"), faixa.grupo);
    faixa.grupo->layout()->addWidget(bntFiltrar);
    topo->addWidget(faixa.grupo);
    lbComparacao = new QLabel(this);
    lbComparacao->setObjectName(QStringLiteral("lbComparacao"));
    topo->addWidget(lbComparacao, 1);
    raiz->addLayout(topo);

    auto* meio = new QHBoxLayout;
    m_resumo = new QWidget(this);
    auto* resumo = new QGridLayout(m_resumo);
    resumo->setContentsMargins(0, 0, 0, 0);
    int coluna = 1;
    for (const char* titulo : {"Período", "Ano anterior", "Variação"}) {
        auto* l = new QLabel(QStringLiteral("<b>%1</b>").arg(QString::fromUtf8(titulo)), m_resumo);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        resumo->addWidget(l, 0, coluna++);
    }
    linhaResumo(QStringLiteral("Faturamento"), QStringLiteral("Faturamento"));
    linhaResumo(QStringLiteral("Servicos"), QStringLiteral("Serviços"));
    linhaResumo(QStringLiteral("Produtos"), QStringLiteral("Produtos"));
    linhaResumo(QStringLiteral("TicketMedio"), QStringLiteral("Ticket médio"));
    linhaResumo(QStringLiteral("Atendimentos"), QStringLiteral("Atendimentos"));
    linhaResumo(QStringLiteral("ClientesNovos"), QStringLiteral("Clientes novos"));
    linhaResumo(QStringLiteral("ClientesRetornantes"),
                QStringLiteral("Clientes que voltaram em até %1 dias").arg(PainelSalao::DiasRetorno));
    linhaResumo(QStringLiteral("AgendamentosPerdidos"), QStringLiteral("Agendamentos sem atendimento"));
    resumo->setRowStretch(resumo->rowCount(), 1);
    meio->addWidget(caixaGrupo(QStringLiteral("Resumo"), m_resumo, this), 4);

    gradeProfissionais = grade("gradeProfissionais",
                               {QStringLiteral("Profissional"), QStringLiteral("Atendimentos"), QStringLiteral("Faturamento"),
                                QStringLiteral("Comissão")},
                               this);
    gradeProfissionais->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    gradeProfissionais->setAccessibleName(QStringLiteral("Por profissional"));
    meio->addWidget(caixaGrupo(QStringLiteral("Por profissional"), gradeProfissionais, this), 4);
    gradeServicos = grade("gradeServicos", {QStringLiteral("Serviço"), QStringLiteral("Qtde."), QStringLiteral("Faturamento")}, this);
    gradeServicos->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    gradeServicos->setAccessibleName(QStringLiteral("Os dez serviços que mais faturam"));
    meio->addWidget(caixaGrupo(QStringLiteral("Os dez serviços que mais faturam"), gradeServicos, this), 3);
    raiz->addLayout(meio, 1);

    gradeMapaCalor = new QTableWidget(7, 24, this);
    gradeMapaCalor->setObjectName(QStringLiteral("gradeMapaCalor"));
    gradeMapaCalor->setAccessibleName(QStringLiteral("Atendimentos por dia da semana e hora"));
    gradeMapaCalor->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gradeMapaCalor->setSelectionMode(QAbstractItemView::NoSelection);
    gradeMapaCalor->setFocusPolicy(Qt::NoFocus);
    gradeMapaCalor->setVerticalHeaderLabels({QStringLiteral("Domingo"), QStringLiteral("Segunda"), QStringLiteral("Terça"),
                                             QStringLiteral("Quarta"), QStringLiteral("Quinta"), QStringLiteral("Sexta"),
                                             QStringLiteral("Sábado")});
    QStringList horas;
    for (int h = 0; h < 24; ++h)
        horas << QStringLiteral("%1h").arg(h);
    gradeMapaCalor->setHorizontalHeaderLabels(horas);
    gradeMapaCalor->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    gradeMapaCalor->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    gradeMapaCalor->setMinimumHeight(230);
    raiz->addWidget(caixaGrupo(QStringLiteral("Atendimentos por dia da semana e hora de início"), gradeMapaCalor, this));

    connect(bntFiltrar, &QPushButton::clicked, this, &TformPainelSalao::filtrar);
    const QDate hoje = QDate::currentDate();
    datainicial->setDate(QDate(hoje.year(), hoje.month(), 1));
    datafinal->setDate(hoje);
}

void TformPainelSalao::linhaResumo(const QString& nome, const QString& rotulo)
{
    auto* grade = static_cast<QGridLayout*>(m_resumo->layout());
    const int linha = grade->rowCount();
    grade->addWidget(new QLabel(rotulo, m_resumo), linha, 0);
    std::array<QLabel*, 3> rotulos{};
    const QString sufixos[3] = {QString(), QStringLiteral("Anterior"), QStringLiteral("Variacao")};
    for (int i = 0; i < 3; ++i) {
        rotulos[i] = new QLabel(m_resumo);
        rotulos[i]->setObjectName(QStringLiteral("lb") + nome + sufixos[i]);
        rotulos[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Room for "R$ 999.999,99" before any figure is shown.
        rotulos[i]->setMinimumWidth(rotulos[i]->fontMetrics().horizontalAdvance(QStringLiteral("R$ 999.999,99")) + 6);
        grade->addWidget(rotulos[i], linha, i + 1);
    }
    m_figuras.insert(nome, rotulos);
}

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
    m_atual = PainelSalao::calcular(ConnectionNames::Banco, inicial, final);
    // The window compares only the single figures with the year before.
    m_anterior = PainelSalao::anoAnterior(ConnectionNames::Banco, inicial, final, QDate::currentDate(),
                                          PainelSalao::Alcance::Resumo);
    lbComparacao->setText(QStringLiteral("Comparado com o mesmo período do ano anterior: %1 a %2")
                              .arg(textoData(m_anterior.inicial), textoData(m_anterior.final)));
    mostrarResumo();

    preencher(gradeProfissionais, m_atual.profissionais,
              [](const PainelSalao::Profissional& p) {
                  return QStringList{p.nome.isEmpty() ? QStringLiteral("(sem profissional)") : p.nome,
                                     QString::number(p.atendimentos), reais(p.receita), reais(p.comissao)};
              },
              1);
    gradeProfissionais->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    preencher(gradeServicos, m_atual.servicosMaisRentaveis,
              [](const PainelSalao::Servico& s) {
                  return QStringList{s.nome, brasil().toString(s.quantidade, 'g', 6), reais(s.receita)};
              },
              1);
    gradeServicos->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    mostrarMapaCalor();
}

void TformPainelSalao::mostrarResumo()
{
    const auto dinheiro = [this](const QString& nome, Dinheiro agora, Dinheiro antes) {
        const auto& r = m_figuras.value(nome);
        r[0]->setText(reais(agora));
        r[1]->setText(reais(antes));
        r[2]->setText(variacao(double(antes.centavos()), double(agora.centavos())));
    };
    const auto numero = [this](const QString& nome, int agora, int antes) {
        const auto& r = m_figuras.value(nome);
        r[0]->setText(QString::number(agora));
        r[1]->setText(QString::number(antes));
        r[2]->setText(variacao(antes, agora));
    };
    const PainelSalao::Figuras& a = m_atual;
    const PainelSalao::Figuras& b = m_anterior;
    dinheiro(QStringLiteral("Faturamento"), a.faturamento, b.faturamento);
    dinheiro(QStringLiteral("Servicos"), a.servicos, b.servicos);
    dinheiro(QStringLiteral("Produtos"), a.produtos, b.produtos);
    dinheiro(QStringLiteral("TicketMedio"), a.ticketMedio, b.ticketMedio);
    numero(QStringLiteral("Atendimentos"), a.atendimentos, b.atendimentos);
    numero(QStringLiteral("ClientesNovos"), a.clientesNovos, b.clientesNovos);
    numero(QStringLiteral("ClientesRetornantes"), a.clientesRetornantes, b.clientesRetornantes);
    numero(QStringLiteral("AgendamentosPerdidos"), a.agendamentosPerdidos, b.agendamentosPerdidos);
}

// Each cell shaded by its share of the busiest one.
void TformPainelSalao::mostrarMapaCalor()
{
    int maior = 0;
    for (const auto& dia : m_atual.mapaCalor)
        for (int n : dia)
            maior = std::max(maior, n);
    for (int d = 0; d < 7; ++d)
        for (int h = 0; h < 24; ++h) {
            const int n = m_atual.mapaCalor[d][h];
            auto* item = new QTableWidgetItem(n ? QString::number(n) : QString());
            item->setTextAlignment(Qt::AlignCenter);
            const double parte = maior ? double(n) / maior : 0;
            item->setBackground(QColor::fromRgbF(1.0, 1.0 - 0.55 * parte, 1.0 - 0.75 * parte));
            item->setForeground(parte > 0.6 ? Qt::white : Qt::black);
            if (parte > 0.6)
                item->setBackground(QColor::fromRgbF(0.80 - 0.25 * (parte - 0.6), 0.25, 0.35));
            gradeMapaCalor->setItem(d, h, item);
        }
}

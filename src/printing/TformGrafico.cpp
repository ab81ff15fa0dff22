/*
 * Shows data as a Qt chart over a chosen date range, with saving as PNG and printing. The caller's
 * loader turns the two dates into categories, series and axis titles. filtrar calls the loader,
 * and montar then builds a fresh QChart from m_dados, with all bar sets grouped in one QBarSeries
 * and each line as its own series drawn over them. Values are scaled on a left axis and, when a
 * right-axis title is given, on a whole-number right axis, both built by eixoValores. Hover tips
 * and bar labels take their names and texts from m_dados through dica and textoValor.
 */
#include "TformGrafico.h"

#include "Acao.h"
#include "CaixaData.h"
#include "FileDialogService.h"
#include "InputStyle.h"
#include "LinhaBotoes.h"
#include "MessageService.h"
#include "ServicoImpressoras.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGraphicsSimpleTextItem>
#include <QCursor>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QToolTip>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <utility>

namespace {

QLocale brasil()
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil);
}

// A value axis from 0 (or the lowest negative value) to a little above the highest value.
QValueAxis* eixoValores(const QString& titulo, const QList<SerieGrafico>& series, bool direito, bool inteiro)
{
    // Both bounds start at 0, so zero is always on the axis: menor only drops below it for
    // negative values, and maior only rises above it for positive ones. Only series on the
    // requested side count.
    double menor = 0;
    double maior = 0;
    for (const SerieGrafico& s : series) {
        if (s.eixoDireito != direito)
            continue;
        for (double v : s.valores) {
            menor = std::min(menor, v);
            maior = std::max(maior, v);
        }
    }
    // With no values, or only zeros, both bounds are 0, and the range becomes 0 to 1 so that the
    // axis has a span.
    if (maior <= menor)
        maior = menor + 1;
    auto* eixo = new QValueAxis;
    eixo->setTitleText(titulo);
    if (inteiro) {
        // Whole steps: a count never shows as 0,5.
        const double passo = std::max(1.0, std::ceil(maior / 5));
        // Gives about five whole steps, with the top rounded up to a step after 10% headroom; e.g.
        // a highest count of 12 gives passo 3 and a top of ceil(13.2 / 3) * 3 = 15.
        eixo->setRange(menor, std::ceil(maior * 1.1 / passo) * passo);
        eixo->setTickType(QValueAxis::TicksDynamic);
        eixo->setTickAnchor(0);
        eixo->setTickInterval(passo);
        eixo->setLabelFormat(QStringLiteral("%.0f"));
        eixo->setGridLineVisible(false);
    } else {
        // Other values get 5% headroom, and applyNiceNumbers may widen the range so that the ticks
        // fall on round values.
        eixo->setRange(menor, maior * 1.05);
        eixo->setLabelFormat(QStringLiteral("%.2f"));
        eixo->applyNiceNumbers();
    }
    return eixo;
}

}  // namespace

TformGrafico::TformGrafico(const QString& titulo, Carregar carregar, const QDate& inicial, const QDate& final,
                           QWidget* parent)
    : QDialog(parent), m_titulo(titulo), m_carregar(std::move(carregar))
{
    setObjectName(QStringLiteral("formGrafico"));
    setWindowTitle(QStringLiteral(".:: Gráficos - %1 ::.").arg(titulo));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    resize(960, 600);

    auto* raiz = new QVBoxLayout(this);
    auto* filtro = new QHBoxLayout;
    const auto data = [this, filtro](const char* nome, const QString& rotulo, const QDate& valor) {
        auto* caixa = caixaData(QLatin1String(nome), this);
        caixa->setDate(valor);
        auto* texto = new QLabel(rotulo, this);
        InputStyle::ligarRotulo(texto, caixa);
        filtro->addWidget(texto);
        filtro->addWidget(caixa);
        return caixa;
    };
    datainicial = data("datainicial", QStringLiteral("De:"), inicial);
    datafinal = data("datafinal", QStringLiteral("Até:"), final);
    bntFiltrar = new QPushButton(QStringLiteral("Filtrar"), this);
    bntFiltrar->setObjectName(QStringLiteral("bntFiltrar"));
    filtro->addWidget(bntFiltrar);
    lbNenhumResultado = new QLabel(QStringLiteral("Sem resultados no período escolhido."), this);
    lbNenhumResultado->setObjectName(QStringLiteral("lbNenhumResultado"));
    lbNenhumResultado->setStyleSheet(QStringLiteral("color: red;"));
    filtro->addWidget(lbNenhumResultado);
    filtro->addStretch(1);
    raiz->addLayout(filtro);

    m_visao = new QChartView(this);
    m_visao->setObjectName(QStringLiteral("visaoGrafico"));
    m_visao->setRenderHint(QPainter::Antialiasing);
    raiz->addWidget(m_visao, 1);

    LinhaBotoes rodape(this);
    rodape.separar(1);
    QPushButton* salvar = rodape.botao(QStringLiteral("bntSalvarImagem"), QStringLiteral("Salvar imagem..."));
    QPushButton* imprimirBotao = rodape.botao(QStringLiteral("bntImprimir"), QStringLiteral("Imprimir..."));
    QPushButton* fechar = rodape.botao(QStringLiteral("bntFechar"), QStringLiteral("Fechar"));
    raiz->addLayout(rodape.layout());
    // Takes Filtrar out of the dialog's default-button handling of Enter.
    bntFiltrar->setAutoDefault(false);

    connect(bntFiltrar, &QPushButton::clicked, this, Acao::protegido([this](bool) { filtrar(); }));
    connect(salvar, &QPushButton::clicked, this, Acao::protegido([this](bool) { salvarImagem(); }));
    connect(imprimirBotao, &QPushButton::clicked, this, Acao::protegido([this](bool) { imprimir(); }));
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    InputStyle::aplicar(this, InputStyle::EscapeFecha);
    // Builds the first chart from the initial dates, so the loader runs inside the constructor.
    filtrar();
}

QChart* TformGrafico::grafico() const
{
    return m_visao->chart();
}

void TformGrafico::filtrar()
{
    // Each filter calls the loader again with the current dates and replaces the whole chart; an
    // empty category list still builds a chart, with the red notice shown.
    m_dados = m_carregar(datainicial->date(), datafinal->date());
    lbNenhumResultado->setVisible(m_dados.categorias.isEmpty());
    montar();
}

void TformGrafico::montar()
{
    auto* grafico = new QChart;
    grafico->setTitle(QStringLiteral("%1 — %2 a %3")
                          .arg(m_titulo, datainicial->date().toString(QStringLiteral("dd/MM/yyyy")),
                               datafinal->date().toString(QStringLiteral("dd/MM/yyyy"))));
    grafico->setLocale(brasil());
    grafico->setLocalizeNumbers(true);
    grafico->legend()->setAlignment(Qt::AlignBottom);

    auto* categorias = new QBarCategoryAxis;
    categorias->append(m_dados.categorias);
    // A month of days: upright names, so that each reads whole.
    if (m_dados.categorias.size() > RotulosAte)
        categorias->setLabelsAngle(-90);
    grafico->addAxis(categorias, Qt::AlignBottom);
    // The left axis counts only series with eixoDireito false and shows two decimals; the right
    // axis exists only when a right-axis title is given, and it uses whole steps.
    QValueAxis* esquerdo = eixoValores(m_dados.eixoEsquerdo, m_dados.series, false, false);
    grafico->addAxis(esquerdo, Qt::AlignLeft);
    QValueAxis* direito = nullptr;
    if (!m_dados.eixoDireito.isEmpty()) {
        direito = eixoValores(m_dados.eixoDireito, m_dados.series, true, true);
        grafico->addAxis(direito, Qt::AlignRight);
    }

    // Few periods leave room for every value beside its bar or point; the rest tell it on hover.
    const bool rotulos = m_dados.categorias.size() <= RotulosAte;
    // The bar sets share one series so that they stand side by side in each category; the
    // lines come after it, so they are drawn over the bars.
    auto* barras = new QBarSeries;
    QList<std::pair<QLineSeries*, bool>> linhas;  // with its place on the right axis
    for (int n = 0; n < m_dados.series.size(); ++n) {
        const SerieGrafico& s = m_dados.series.at(n);
        if (s.tipo == SerieGrafico::Tipo::Barras) {
            auto* conjunto = new QBarSet(s.nome);
            if (s.cor.isValid())
                conjunto->setColor(s.cor);
            for (double v : s.valores)
                *conjunto << v;
            // n is the index in m_dados.series, not in the bar series, so dica finds the right
            // name and texts; the hovered index is the category.
            connect(conjunto, &QBarSet::hovered, this, [this, n](bool sobre, int indice) { mostrarDica(sobre, n, indice); });
            barras->append(conjunto);
            continue;
        }
        auto* linha = new QLineSeries;
        linha->setName(s.nome);
        linha->setPointsVisible(true);
        QPen caneta = linha->pen();
        caneta.setWidthF(2.5);
        if (s.cor.isValid())
            caneta.setColor(s.cor);
        linha->setPen(caneta);
        // Point i sits in the middle of category i.
        for (qsizetype i = 0; i < s.valores.size(); ++i)
            linha->append(double(i), s.valores.at(i));
        connect(linha, &QLineSeries::hovered, this,
                [this, n](const QPointF& ponto, bool sobre) { mostrarDica(sobre, n, qRound(ponto.x())); });
        // A series marked for the right axis goes on the left axis when no right axis was built.
        linhas.append({linha, s.eixoDireito && direito});
    }
    if (barras->count() > 0) {
        grafico->addSeries(barras);
        barras->attachAxis(categorias);
        barras->attachAxis(esquerdo);
        if (rotulos)
            rotularBarras(grafico, barras);
    } else {
        // The empty bar series was never added to the chart, so nothing owns it and it is deleted
        // here.
        delete barras;
    }
    for (const auto& [linha, aDireita] : std::as_const(linhas)) {
        grafico->addSeries(linha);
        linha->attachAxis(categorias);
        linha->attachAxis(aDireita ? direito : esquerdo);
    }

    // The new chart is set before the old one is deleted. setChart releases the old chart without
    // freeing it, and deleting it also frees its axes, series and bar labels.
    QChart* anterior = m_visao->chart();
    m_visao->setChart(grafico);
    delete anterior;
}

// Each bar's own money text, upright above it (below a negative one), placed again whenever
// the plot area moves; the chart's own bar labels print a rounded number.
void TformGrafico::rotularBarras(QChart* grafico, QBarSeries* barras)
{
    struct Rotulo {
        QGraphicsSimpleTextItem* item;
        qreal x;  // in category units: category i spans i - 0.5 to i + 0.5
        qreal valor;
    };
    // Shared, so that the list lives on inside the lambda that places the labels again after this
    // call returns.
    auto rotulos = std::make_shared<QList<Rotulo>>();
    const int conjuntos = barras->count();
    const qreal largura = barras->barWidth();
    // serie counts only bar series, in the order they were appended to barras, which is their
    // order inside each category.
    int serie = 0;
    for (int n = 0; n < m_dados.series.size(); ++n) {
        const SerieGrafico& s = m_dados.series.at(n);
        if (s.tipo != SerieGrafico::Tipo::Barras)
            continue;
        for (int i = 0; i < int(s.valores.size()); ++i) {
            // An empty period's bar has no height to label; its zero is on the axis.
            if (s.valores.at(i) == 0)
                continue;
            auto* item = new QGraphicsSimpleTextItem(textoValor(n, i), grafico);
            QFont fonte = item->font();
            fonte.setPointSizeF(fonte.pointSizeF() * 0.85);
            item->setFont(fonte);
            item->setBrush(QColor(0x33, 0x33, 0x33));
            item->setRotation(-90);
            item->setZValue(10);
            // The x is the centre of this set's bar: the group spans largura around i, and each
            // set takes largura / conjuntos of it; e.g. largura 0.5, two sets and i = 3 give the
            // second set 3 − 0.25 + 1.5 × 0.25 = 3.125.
            rotulos->append({item, i - largura / 2 + (serie + 0.5) * largura / conjuntos, s.valores.at(i)});
        }
        ++serie;
    }
    const auto posicionar = [grafico, barras, rotulos] {
        for (const Rotulo& r : std::as_const(*rotulos)) {
            const QPointF topo = grafico->mapToPosition(QPointF(r.x, r.valor), barras);
            const QRectF caixa = r.item->boundingRect();
            // Rotated, the text's width runs upwards from its position.
            const qreal y = r.valor < 0 ? topo.y() + caixa.width() + 3 : topo.y() - 3;
            // Subtracting half the text height centres the rotated text over the bar, since its
            // height now runs along x.
            r.item->setPos(topo.x() - caixa.height() / 2, y);
        }
    };
    // The chart is the connection's context, so the placing stops when the chart is deleted.
    connect(grafico, &QChart::plotAreaChanged, grafico, posicionar);
    posicionar();
}

QString TformGrafico::dica(int serie, int indice) const
{
    // Out-of-range indexes give an empty tip, and QToolTip::showText hides the tooltip for empty
    // text.
    if (serie < 0 || serie >= m_dados.series.size() || indice < 0 || indice >= m_dados.categorias.size())
        return {};
    return QStringLiteral("%1 — %2: %3").arg(m_dados.series.at(serie).nome, m_dados.categorias.at(indice), textoValor(serie, indice));
}

QString TformGrafico::textoValor(int serie, int indice) const
{
    const SerieGrafico& s = m_dados.series.at(serie);
    // Prefers the series' own text for the category; without one, the value is printed with two
    // decimals in the Brazilian format, e.g. 1234.5 as 1.234,50, and a missing value as 0,00.
    return indice < s.textos.size() ? s.textos.at(indice) : brasil().toString(s.valores.value(indice), 'f', 2);
}

void TformGrafico::mostrarDica(bool sobre, int serie, int indice)
{
    if (sobre)
        QToolTip::showText(QCursor::pos(), dica(serie, indice), m_visao);
    else
        QToolTip::hideText();
}

bool TformGrafico::salvarPng(const QString& arquivo) const
{
    return m_visao->grab().save(arquivo, "PNG");
}

void TformGrafico::salvarImagem()
{
    QString arquivo = FileDialogService::salvarArquivo(this, QStringLiteral("Salvar imagem do gráfico"),
                                                       m_titulo + QStringLiteral(".png"),
                                                       QStringLiteral("Imagem PNG (*.png)"));
    // An empty name means the file dialog was cancelled.
    if (arquivo.isEmpty())
        return;
    // Adds .png only when the extension is missing in any letter case, so Grafico.PNG is kept as
    // it is.
    if (!arquivo.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
        arquivo += QStringLiteral(".png");
    if (!salvarPng(arquivo))
        MessageService::show(QStringLiteral("Mensagem"), QStringLiteral("Não foi possível salvar a imagem em \"%1\".").arg(arquivo),
                             QMessageBox::Warning);
}

void TformGrafico::imprimirEm(QPrinter& impressora) const
{
    QPainter pintor;
    // A printer that can't be painted on throws, and the caller handles the failure.
    if (!pintor.begin(&impressora))
        throw std::runtime_error("a impressora não pôde ser aberta");
    const QRectF pagina = impressora.pageLayout().paintRectPixels(impressora.resolution());
    const QRectF origem = m_visao->viewport()->rect();
    // Keeps the chart's proportions on the page.
    const qreal escala = std::min(pagina.width() / origem.width(), pagina.height() / origem.height());
    const QRectF alvo(0, 0, origem.width() * escala, origem.height() * escala);
    m_visao->render(&pintor, alvo, origem.toRect());
    pintor.end();
}

void TformGrafico::imprimir()
{
    QPrinter impressora(QPrinter::HighResolution);
    sugerirArquivoDeImpressao(impressora, m_titulo);
    impressora.setDocName(m_titulo);
    impressora.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialogo(&impressora, this);
    dialogo.setWindowTitle(QStringLiteral("Imprimir"));
    // Nothing is printed when the print dialog is cancelled.
    if (dialogo.exec() == QDialog::Accepted)
        imprimirEm(impressora);
}

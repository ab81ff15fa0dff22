/*
 * Shows a prepared report in a dialog with page navigation, zoom, page setup, printing and export.
 * The constructor builds the toolbar, the page view and a status label, then hands the view the
 * document the Relatorio has so far. While layout is unfinished, a zero-interval timer calls
 * montarMais for one 40 ms slice at a time and refreshes the view and the page spinner after each.
 * Before printing or exporting, esperarMontagem finishes layout at once, so those steps see every
 * page. One table of formats drives both the export menu and the save dialog; exportar() looks a
 * format up by its extension.
 */
#include "TformVisualizarRelatorio.h"

#include "ArquivoExportado.h"

#include "Acao.h"
#include "FileDialogService.h"
#include "Relatorio.h"
#include "RelatorioPintura.h"
#include "ServicoImpressoras.h"
#include "TamanhoNaTela.h"

#include "VisualizacaoPaginas.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

// One row per export format. extensao is the key exportar() searches for and the suffix added to
// the chosen path. filtro is the save dialog's filter, and gravar writes the report to the final
// path.
struct FormatoExportacao {
    const char* extensao;
    const char* acao;    // objectName of the menu item
    const char* rotulo;  // menu item
    const char* nome;    // in the dialog title "Exportar para ..."
    const char* filtro;
    bool soLista;        // needs the template's list (temLista())
    void (*gravar)(Relatorio&, const QString&);
};

// The formats salon owners hand to an accountant, in the order of the menu.
const FormatoExportacao formatosDeExportacao[] = {
    {"pdf", "bntExportarPdf", "Documento PDF...", "PDF", "Documento PDF (*.pdf)", false,
     [](Relatorio& r, const QString& c) { r.exportarPdf(c); }},
    // The menu and the dialog say which of the two to choose: a CSV carries no cell types.
    {"xlsx", "bntExportarXlsx", "XLSX — para abrir em planilhas...", "Planilha do Excel", "XLSX — para abrir em planilhas (*.xlsx)", true,
     [](Relatorio& r, const QString& c) { r.exportarXlsx(c); }},
    {"csv", "bntExportarCsv", "CSV — para importar em outros programas...", "CSV", "CSV — para importar em outros programas (*.csv)", true,
     [](Relatorio& r, const QString& c) { r.exportarCsv(c); }},
    {"html", "bntExportarHtml", "Página HTML...", "HTML", "Página HTML (*.html *.htm)", false,
     [](Relatorio& r, const QString& c) { r.exportarHtml(c); }},
    {"png", "bntExportarPng", "Imagens PNG das páginas...", "Imagens PNG", "Imagem PNG (*.png)", false,
     [](Relatorio& r, const QString& c) { r.exportarPng(c); }},
    {"txt", "bntExportarTexto", "Texto simples...", "Texto Simples", "Texto simples (*.txt)", false,
     [](Relatorio& r, const QString& c) { r.exportarTexto(c); }},
};

}  // namespace

TformVisualizarRelatorio::TformVisualizarRelatorio(Relatorio& relatorio, QWidget* parent) : QDialog(parent), m_relatorio(relatorio)
{
    setObjectName(QStringLiteral("formVisualizarRelatorio"));
    setWindowTitle(QStringLiteral("Visualizar Impressão - ") + relatorio.titulo());
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    TamanhoNaTela::ocuparFracao(this, 0.9);

    m_visualizacao = new VisualizacaoPaginas(this);
    m_visualizacao->setObjectName(QStringLiteral("visualizacao"));
    // With an interval of 0 the timer fires on every pass of the event loop, so layout slices
    // alternate with repaints and user input.
    m_montagem = new QTimer(this);
    m_montagem->setInterval(0);
    connect(m_montagem, &QTimer::timeout, this, &TformVisualizarRelatorio::montarMais);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // montarBarra adds the toolbar through layout(), so it must run after the layout exists and
    // before the view is added; that puts the bar above the pages.
    montarBarra();
    layout->addWidget(m_visualizacao, 1);
    // Below the pages, so the toolbar keeps its width (and "Fechar" in sight) while they come.
    m_andamento = new QLabel(this);
    m_andamento->setObjectName(QStringLiteral("lbMontagem"));
    m_andamento->setContentsMargins(6, 2, 6, 2);
    layout->addWidget(m_andamento);

    // When the user scrolls, the view changes its current page and emits this signal, which keeps
    // the spinner in step.
    connect(m_visualizacao, &VisualizacaoPaginas::paginaAtualMudou, this, &TformVisualizarRelatorio::atualizarNavegacao);
    // A report still in layout hands over only its pages so far, and mostrarDocumento then starts
    // the timer. A finished report hands over its whole document, and the timer stays stopped.
    mostrarDocumento(relatorio.emMontagem() ? relatorio.documentoAteAgora() : relatorio.documento());
}

TformVisualizarRelatorio::~TformVisualizarRelatorio() = default;

// The action is parented to the dialog, so it is deleted with it. The default empty key sequence
// leaves it without a shortcut.
QAction* TformVisualizarRelatorio::acao(const QString& nome, const QString& texto, const QKeySequence& atalho)
{
    auto* a = new QAction(texto, this);
    a->setObjectName(nome);
    a->setShortcut(atalho);
    return a;
}

void TformVisualizarRelatorio::montarBarra()
{
    auto* barra = new QToolBar(this);
    barra->setObjectName(QStringLiteral("barraVisualizacao"));
    barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout()->addWidget(barra);

    QAction* imprimir = acao(QStringLiteral("bntImprimir"), QStringLiteral("Imprimir..."), QKeySequence::Print);
    // The handler runs through Acao::executar. montarMais relies on that call's bool result to
    // detect a failed step.
    connect(imprimir, &QAction::triggered, this, [this] { Acao::executar([this] { this->imprimir(); }); });
    QAction* pagina = acao(QStringLiteral("bntConfigurarPagina"), QStringLiteral("Configurar Página..."));
    connect(pagina, &QAction::triggered, this, [this] { Acao::executar([this] { configurarPagina(); }); });
    barra->addAction(imprimir);
    barra->addAction(pagina);
    barra->addSeparator();

    QAction* primeira = acao(QStringLiteral("bntPrimeiraPagina"), QStringLiteral("|<"), Qt::Key_Home);
    QAction* anterior = acao(QStringLiteral("bntPaginaAnterior"), QStringLiteral("<"), Qt::Key_PageUp);
    QAction* proxima = acao(QStringLiteral("bntProximaPagina"), QStringLiteral(">"), Qt::Key_PageDown);
    QAction* ultima = acao(QStringLiteral("bntUltimaPagina"), QStringLiteral(">|"), Qt::Key_End);
    connect(primeira, &QAction::triggered, this, [this] { irParaPagina(1); });
    // The view clamps the page number, so "<" on page 1 and ">" on the last page leave the page
    // unchanged.
    connect(anterior, &QAction::triggered, this, [this] { irParaPagina(paginaAtual() - 1); });
    connect(proxima, &QAction::triggered, this, [this] { irParaPagina(paginaAtual() + 1); });
    connect(ultima, &QAction::triggered, this, [this] { irParaPagina(paginas()); });
    m_pagina = new QSpinBox(this);
    m_pagina->setObjectName(QStringLiteral("ed_pagina"));
    // Only the minimum is set here. atualizarNavegacao raises the maximum as pages arrive.
    m_pagina->setMinimum(1);
    m_pagina->setAccessibleName(QStringLiteral("Página"));
    m_total = new QLabel(this);
    m_total->setObjectName(QStringLiteral("lbTotalPaginas"));
    // Typing a number or using the spin arrows jumps to that page. atualizarNavegacao blocks this
    // signal when it sets the value, so there is no loop back here.
    connect(m_pagina, &QSpinBox::valueChanged, this, [this](int p) { irParaPagina(p); });
    barra->addAction(primeira);
    barra->addAction(anterior);
    barra->addWidget(m_pagina);
    barra->addWidget(m_total);
    barra->addAction(proxima);
    barra->addAction(ultima);
    // The arrows are read by what they do, not by their signs.
    const std::pair<QAction*, QString> setas[] = {{primeira, QStringLiteral("Primeira página")},
                                                  {anterior, QStringLiteral("Página anterior")},
                                                  {proxima, QStringLiteral("Próxima página")},
                                                  {ultima, QStringLiteral("Última página")}};
    // widgetForAction gives the tool button the bar created for each arrow. The null check skips
    // any arrow without one.
    for (const auto& [seta, nome] : setas)
        if (QWidget* botao = barra->widgetForAction(seta))
            botao->setAccessibleName(nome);
    barra->addSeparator();

    QAction* menos = acao(QStringLiteral("bntZoomMenos"), QStringLiteral("Zoom -"), QKeySequence::ZoomOut);
    QAction* mais = acao(QStringLiteral("bntZoomMais"), QStringLiteral("Zoom +"), QKeySequence::ZoomIn);
    QAction* largura = acao(QStringLiteral("bntLarguraPagina"), QStringLiteral("Largura da Página"));
    QAction* inteira = acao(QStringLiteral("bntPaginaInteira"), QStringLiteral("Página Inteira"));
    connect(menos, &QAction::triggered, m_visualizacao, &VisualizacaoPaginas::afastar);
    connect(mais, &QAction::triggered, m_visualizacao, &VisualizacaoPaginas::aproximar);
    connect(largura, &QAction::triggered, m_visualizacao, &VisualizacaoPaginas::ajustarLargura);
    connect(inteira, &QAction::triggered, m_visualizacao, &VisualizacaoPaginas::ajustarPagina);
    for (QAction* a : {menos, mais, largura, inteira})
        barra->addAction(a);
    barra->addSeparator();

    auto* exportacoes = new QMenu(this);
    exportacoes->setObjectName(QStringLiteral("menuExportar"));
    for (const FormatoExportacao& f : formatosDeExportacao) {
        QAction* a = acao(QLatin1String(f.acao), QString::fromUtf8(f.rotulo));
        // XLSX and CSV need the template's list, so their items are hidden for reports without
        // one.
        a->setVisible(!f.soLista || m_relatorio.temLista());
        const QString extensao = QLatin1String(f.extensao);
        // The extension is captured by value, so each menu item exports in its own format.
        connect(a, &QAction::triggered, this, [this, extensao] { Acao::executar([this, extensao] { exportar(extensao); }); });
        exportacoes->addAction(a);
    }
    auto* exportar = new QToolButton(this);
    exportar->setObjectName(QStringLiteral("bntExportar"));
    exportar->setText(QStringLiteral("Exportar"));
    exportar->setMenu(exportacoes);
    // InstantPopup opens the menu on any click of the button, not only on a separate arrow.
    exportar->setPopupMode(QToolButton::InstantPopup);
    barra->addWidget(exportar);
    barra->addSeparator();
    QAction* fechar = acao(QStringLiteral("bntFechar"), QStringLiteral("Fechar"), Qt::Key_Escape);
    // Closing from the toolbar accepts the dialog. Only a failed layout step in montarMais rejects
    // it.
    connect(fechar, &QAction::triggered, this, &QDialog::accept);
    barra->addAction(fechar);
}

int TformVisualizarRelatorio::paginas() const
{
    // While layout runs, this is the count so far, not the final total.
    return int(m_documento->paginas.size());
}

int TformVisualizarRelatorio::paginaAtual() const
{
    return m_visualizacao->paginaAtual();
}

bool TformVisualizarRelatorio::montando() const
{
    // The timer is active exactly while layout is unfinished. mostrarDocumento starts it, and
    // montarMais and esperarMontagem stop it.
    return m_montagem->isActive();
}

void TformVisualizarRelatorio::irParaPagina(int pagina)
{
    m_visualizacao->irParaPagina(pagina);
    // The spinner is refreshed after the view has clamped the page, so it shows the page actually
    // reached.
    atualizarNavegacao();
}

void TformVisualizarRelatorio::mostrarDocumento(std::shared_ptr<const RelatorioDocumento> documento)
{
    m_documento = std::move(documento);
    // The view goes back to page 1. Page counts are painted as numbers only for a finished report.
    m_visualizacao->setDocumento(m_documento, !m_relatorio.emMontagem());
    if (m_relatorio.emMontagem())
        m_montagem->start();
    else
        m_montagem->stop();
    atualizarNavegacao();
}

// A slice of the layout at a time, so the window keeps answering while the pages come.
void TformVisualizarRelatorio::montarMais()
{
    bool mais = false;
    // Each tick asks for a 40 ms slice of layout. mais is true while pages remain, and certo is
    // false when the step failed inside Acao::executar.
    const bool certo = Acao::executar([&] { mais = m_relatorio.continuarMontagem(std::chrono::milliseconds(40)); });
    if (!certo) {
        m_montagem->stop();
        // The timer is stopped first so that no further slice runs on a failed layout; then the
        // dialog closes with reject.
        reject();
        return;
    }
    if (!mais)
        m_montagem->stop();
    // !mais tells the view the total is known once the last slice is done, so page counts paint as
    // numbers from then on.
    m_visualizacao->atualizar(!mais);
    atualizarNavegacao();
}

void TformVisualizarRelatorio::esperarMontagem()
{
    // Does nothing when layout is already finished, which makes repeated calls cheap.
    if (!m_montagem->isActive())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The scope guard restores the cursor on every way out, including an exception from
    // documento().
    const auto restaurar = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    m_montagem->stop();
    // The full document replaces the partial one here. The view is not handed this pointer; it is
    // only told the total is now known.
    m_documento = m_relatorio.documento();
    m_visualizacao->atualizar(true);
    atualizarNavegacao();
}

void TformVisualizarRelatorio::atualizarNavegacao()
{
    // Blocking the spinner's signals stops setMaximum and setValue from calling irParaPagina back.
    const QSignalBlocker bloqueio(m_pagina);
    // The maximum is at least 1, since the view never reports a page below 1, even for an empty
    // document.
    m_pagina->setMaximum(std::max(1, paginas()));
    m_pagina->setValue(paginaAtual());
    // With 37 pages laid out so far, the spinner shows " de … " and the label reads "Preparando as
    // páginas: 37 até agora...". Once layout ends, it shows " de 37 " and the label is hidden.
    if (montando()) {
        m_total->setText(QStringLiteral(" de … "));
        m_andamento->setText(QStringLiteral("Preparando as páginas: %1 até agora...").arg(paginas()));
    } else {
        m_total->setText(QStringLiteral(" de %1 ").arg(paginas()));
        m_andamento->clear();
    }
    m_andamento->setVisible(montando());
}

void TformVisualizarRelatorio::imprimir()
{
    // Layout must finish first, so that the print range 1..paginas() covers every page.
    esperarMontagem();
    QPrinter impressora(QPrinter::HighResolution);
    sugerirArquivoDeImpressao(impressora, m_relatorio.titulo());
    impressora.setDocName(m_relatorio.titulo());
    // The printer starts on the page layout the pages were laid out for.
    impressora.setPageLayout(m_documento->pagina);
    impressora.setFromTo(1, paginas());
    QPrintDialog dialogo(&impressora, this);
    dialogo.setWindowTitle(QStringLiteral("Imprimir"));
    if (dialogo.exec() == QDialog::Accepted)
        RelatorioPintura::imprimir(*m_documento, impressora);
}

void TformVisualizarRelatorio::configurarPagina()
{
    // This does not wait for layout. An accepted setup restarts layout with the new page layout,
    // and the preview shows the new document from page 1.
    QPrinter configuracao(QPrinter::HighResolution);
    configuracao.setPageLayout(m_documento->pagina);
    QPageSetupDialog dialogo(&configuracao, this);
    if (dialogo.exec() != QDialog::Accepted)
        return;
    mostrarDocumento(m_relatorio.comecarMontagem(configuracao.pageLayout()));
}

void TformVisualizarRelatorio::exportar(const QString& extensao)
{
    // The format is looked up by extension. Callers must pass one of the table's extensions;
    // Q_ASSERT checks this only in debug builds.
    const auto f = std::find_if(std::begin(formatosDeExportacao), std::end(formatosDeExportacao),
                                [&extensao](const FormatoExportacao& x) { return extensao == QLatin1String(x.extensao); });
    Q_ASSERT(f != std::end(formatosDeExportacao));
    // Layout must finish before the path is asked for, so the file gets every page.
    esperarMontagem();
    const QString ponto = QLatin1Char('.') + extensao;
    QString caminho = FileDialogService::salvarArquivo(this, QStringLiteral("Exportar para ") + QString::fromUtf8(f->nome),
                                                       ArquivoExportado::sugestao(m_relatorio.titulo() + ponto),
                                                       QString::fromUtf8(f->filtro));
    // An empty path ends the export without writing anything.
    if (caminho.isEmpty())
        return;
    // The extension is added unless the name already ends with it, in any letter case; for HTML a
    // ".htm" ending is also kept. For example, "caixa" becomes "caixa.html", while "caixa.HTM"
    // stays as it is.
    const bool html = extensao == QLatin1String("html") && caminho.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive);
    if (!html && !caminho.endsWith(ponto, Qt::CaseInsensitive))
        caminho += ponto;
    f->gravar(m_relatorio, caminho);
    // The user sees the final path, including any extension added above.
    ArquivoExportado::confirmar(QStringLiteral("Mensagem"), QStringLiteral("Relatório exportado para"), caminho);
}

/*
 * Builds the thermal-print dialog, wires its controls and, on every show, runs procedimentoExibir
 * through a queued call. That procedure rebuilds the preview and resolves the stored printer,
 * asking until a valid index is stored or no printer exists. It then restores the column count and
 * margin, and prints at once when the configuration asks for it. The preview text comes from
 * textoSimplesDireto or from funcaoGerarTexto at the current column count, with the chosen margin
 * applied, and imprimir prints what the preview holds. Settings are read and written through
 * ConfigImpressaoTermica keyed by OrigemID, so OrigemID must be set before the window is shown.
 */
#include "TformImpressaoTermica.h"

#include "Acao.h"
#include "ConfigImpressaoTermica.h"
#include "Globais.h"
#include "MessageService.h"
#include "ServicoImpressoras.h"
#include "TextoTermico.h"
#include "funcaoPosicoesFormulario.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QPushButton>
#include <QShortcut>
#include <QSlider>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

TformImpressaoTermica* formImpressaoTermica = nullptr;

namespace {

// Shown until procedimentoExibir resolves a stored printer and replaces it with that printer's
// name.
const QString textoImpressoraPadrao = QStringLiteral("  Arquivo será impresso na impressora padrão.");
const QColor corVisualizacao(255, 255, 225);  // 0x00E1FFFF as 0x00BBGGRR

// A fixed-pitch face keeps the columns of the preview aligned; m_fonte starts with it until
// config.lerFonte or the font dialog replaces it.
QFont fontePadrao()
{
    QFont fonte = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fonte.setPointSize(9);
    return fonte;
}

}  // namespace

// The order matters: ligarSinais connects the widget pointers montarTela creates, and aplicarFonte
// needs memo1. Restoring the saved position last lets it override the resize(520, 560) done in
// montarTela.
TformImpressaoTermica::TformImpressaoTermica(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_fonte(fontePadrao())
{
    setObjectName(QStringLiteral("formImpressaoTermica"));
    setWindowTitle(QStringLiteral(".:: Impressão Térmica ::."));
    setModal(true);
    montarTela();
    ligarSinais();
    aplicarFonte();
    funcaoPosicoesFormulario::carregar(this);
}

void TformImpressaoTermica::montarTela()
{
    auto* barra = new QMenuBar(this);
    barra->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* configuracoes = barra->addMenu(QStringLiteral("Configurações"));
    configuracoes->setObjectName(QStringLiteral("mnConfiguracoes"));
    mnEscolherImpressoraPadrao = configuracoes->addAction(QStringLiteral("Escolher Impressora Padrão..."));
    mnEscolherImpressoraPadrao->setObjectName(QStringLiteral("mnEscolherImpressoraPadrao"));
    mnEscolherFontePadrao = configuracoes->addAction(QStringLiteral("Escolher Fonte Padrão..."));
    mnEscolherFontePadrao->setObjectName(QStringLiteral("mnEscolherFontePadrao"));
    mnAjustarNumeroColunas = configuracoes->addAction(QStringLiteral("Ajustar Número de Colunas..."));
    mnAjustarNumeroColunas->setObjectName(QStringLiteral("mnAjustarNumeroColunas"));

    gbVisualizacao = new QGroupBox(QStringLiteral("Pré-Visualização"), this);
    gbVisualizacao->setObjectName(QStringLiteral("gbVisualizacao"));
    memo1 = new QTextEdit(gbVisualizacao);
    memo1->setObjectName(QStringLiteral("memo1"));
    memo1->setAcceptRichText(false);
    memo1->setReadOnly(true);
    memo1->setLineWrapMode(QTextEdit::NoWrap);
    memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* layoutVisualizacao = new QVBoxLayout(gbVisualizacao);
    layoutVisualizacao->addWidget(memo1);

    gbConfiguracoes = new QGroupBox(QStringLiteral("Configurações de Impressão"), this);
    gbConfiguracoes->setObjectName(QStringLiteral("gbConfiguracoes"));
    auto* rotuloLargura = new QLabel(QStringLiteral("Ajuste da Largura de Impressão"), gbConfiguracoes);
    tbLarguraImpressao = new QSlider(Qt::Horizontal, gbConfiguracoes);
    tbLarguraImpressao->setObjectName(QStringLiteral("tbLarguraImpressao"));
    // The 58 here matches the default tamanhoColunaImpressao; procedimentoExibir later sets the
    // stored count under a signal blocker.
    tbLarguraImpressao->setRange(20, 80);
    tbLarguraImpressao->setValue(58);
    tbLarguraImpressao->setTickPosition(QSlider::TicksBelow);
    tbLarguraImpressao->setTickInterval(2);
    rotuloLargura->setBuddy(tbLarguraImpressao);
    auto* rotuloMargens = new QLabel(QStringLiteral("Margens à Esquerda:"), gbConfiguracoes);
    cbMargens = new QComboBox(gbConfiguracoes);
    cbMargens->setObjectName(QStringLiteral("cbMargens"));
    // The item index is what gerarVisualizacao passes to linhasComMargens and what gravarMargens
    // stores, so the items must keep this order: index 3 is "3 Espaços".
    cbMargens->addItems({QStringLiteral("Nenhuma"), QStringLiteral("1 Espaço"), QStringLiteral("2 Espaços"),
                         QStringLiteral("3 Espaços"), QStringLiteral("4 Espaços"), QStringLiteral("5 Espaços")});
    rotuloMargens->setBuddy(cbMargens);
    bntAjustarFonte = new QPushButton(QStringLiteral("Ajustar Fonte"), gbConfiguracoes);
    bntAjustarFonte->setObjectName(QStringLiteral("bntAjustarFonte"));
    bntEscolherImpressora = new QPushButton(QStringLiteral("Escolher Impressora"), gbConfiguracoes);
    bntEscolherImpressora->setObjectName(QStringLiteral("bntEscolherImpressora"));
    auto* layoutConfiguracoes = new QVBoxLayout(gbConfiguracoes);
    layoutConfiguracoes->addWidget(rotuloLargura);
    layoutConfiguracoes->addWidget(tbLarguraImpressao);
    auto* linhaOpcoes = new QHBoxLayout;
    linhaOpcoes->addWidget(rotuloMargens);
    linhaOpcoes->addWidget(cbMargens);
    linhaOpcoes->addStretch();
    linhaOpcoes->addWidget(bntAjustarFonte);
    linhaOpcoes->addWidget(bntEscolherImpressora);
    layoutConfiguracoes->addLayout(linhaOpcoes);
    // Hidden until "Ajustar Número de Colunas..." shows it; nothing in this dialog hides it again.
    gbConfiguracoes->hide();

    lbimpressora = new QLabel(textoImpressoraPadrao, this);
    lbimpressora->setObjectName(QStringLiteral("lbimpressora"));
    // A custom context menu lets a right click on the printer label open popupImpressora,
    // connected in ligarSinais.
    lbimpressora->setContextMenuPolicy(Qt::CustomContextMenu);
    popupImpressora = new QMenu(this);
    popupImpressora->setObjectName(QStringLiteral("popupImpressora"));
    mnTrocarImpressora = popupImpressora->addAction(QStringLiteral("Trocar Impressora"));
    mnTrocarImpressora->setObjectName(QStringLiteral("mnTrocarImpressora"));

    bntFechar = new QPushButton(QStringLiteral("Fechar [ESC]"), this);
    bntFechar->setObjectName(QStringLiteral("bntFechar"));
    bntImprimir = new QPushButton(QStringLiteral("Imprimir [F6]"), this);
    bntImprimir->setObjectName(QStringLiteral("bntImprimir"));
    // Enter prints through the window's shortcut, never through a default button.
    for (QPushButton* botao : {bntAjustarFonte, bntEscolherImpressora, bntFechar, bntImprimir})
        botao->setAutoDefault(false);

    auto* rodape = new QHBoxLayout;
    rodape->addWidget(lbimpressora, 1);
    rodape->addWidget(bntFechar);
    rodape->addWidget(bntImprimir);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(barra);
    layout->addWidget(gbVisualizacao, 1);
    layout->addWidget(gbConfiguracoes);
    layout->addLayout(rodape);
    resize(520, 560);
}

void TformImpressaoTermica::ligarSinais()
{
    // Each slider step sets tamanhoColunaImpressao and rebuilds the preview at the new width.
    connect(tbLarguraImpressao, &QSlider::valueChanged, this, Acao::protegido([this](int colunas) { colunasMudaram(colunas); }));
    // Not wrapped, because margensMudaram already swallows every exception itself.
    connect(cbMargens, &QComboBox::currentIndexChanged, this, [this](int indice) { margensMudaram(indice); });
    // One callable is shared by the button and the menu item; the generic lambda ignores the bool
    // that clicked and triggered carry.
    const auto fonte = Acao::protegido([this](auto&&...) { ajustarFonte(); });
    connect(bntAjustarFonte, &QPushButton::clicked, this, fonte);
    connect(mnEscolherFontePadrao, &QAction::triggered, this, fonte);
    const auto impressora = Acao::protegido([this](auto&&...) { escolherImpressora(); });
    connect(bntEscolherImpressora, &QPushButton::clicked, this, impressora);
    connect(mnEscolherImpressoraPadrao, &QAction::triggered, this, impressora);
    connect(mnTrocarImpressora, &QAction::triggered, this, impressora);
    connect(lbimpressora, &QLabel::customContextMenuRequested, this,
            [this](const QPoint& ponto) { popupImpressora->popup(lbimpressora->mapToGlobal(ponto)); });
    connect(mnAjustarNumeroColunas, &QAction::triggered, gbConfiguracoes, &QWidget::show);
    connect(bntFechar, &QPushButton::clicked, this, &QDialog::reject);
    const auto imprimirAgora = Acao::protegido([this](auto&&...) { imprimir(); });
    connect(bntImprimir, &QPushButton::clicked, this, imprimirAgora);
    // Return and keypad Enter print as well as F6, so a single keypress both prints and closes the
    // dialog.
    for (const QKeySequence& tecla : {QKeySequence(Qt::Key_F6), QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
        auto* atalho = new QShortcut(tecla, this);
        connect(atalho, &QShortcut::activated, this, imprimirAgora);
    }
}

// Runs on every show of the dialog, not only the first one.
void TformImpressaoTermica::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Queued: the procedure may open dialogs or print and close, which must not happen
    // before exec() has started its event loop.
    QTimer::singleShot(0, this, Acao::protegido([this](auto&&...) {
        // Skips the procedure when the dialog was closed before the queued call ran.
        if (isVisible())
            procedimentoExibir();
    }));
}

// The index stored in config.ini wins; the in-memory index is used only when config has none.
std::optional<int> TformImpressaoTermica::indiceGuardado() const
{
    if (const std::optional<int> indice = ConfigImpressaoTermica(OrigemID).indiceImpressora())
        return indice;
    return m_indiceNaoGravado;
}

// The loop ends only at a break: a stored index inside the current printer list, or no printers
// installed at all. With 3 printers, a stored index of 5 warns and asks again. A cancelled printer
// dialog still returns true, so the loop repeats.
void TformImpressaoTermica::procedimentoExibir()
{
    const ConfigImpressaoTermica config(OrigemID);
    // Until a printer is stored the printer dialog keeps coming back.
    for (;;) {
        gerarVisualizacao();
        if (const std::optional<int> indice = indiceGuardado()) {
            const QStringList impressoras = ServicoImpressoras::impressoras();
            // An index at or past the list size means the installed printers changed; for example,
            // index 3 with 3 printers fails.
            if (*indice < impressoras.size()) {
                impressorapadrao = *indice;
                lbimpressora->setText(QStringLiteral("Impressão sairá em: ") + impressoras.at(*indice));
                // The stored font is read only once a printer is resolved.
                config.lerFonte(m_fonte, m_corFonte);
                aplicarFonte();
                break;
            }
            avisar(QStringLiteral("A impressora escolhida para esta impressão (número %1) não está mais instalada "
                                  "neste computador.\r\rEscolha outra impressora.")
                       .arg(*indice));
        }
        if (!perguntarImpressora())
            break;
    }

    // The columns and margin are read only after the printer loop. The blockers stop the restored
    // margin from being written back by margensMudaram, and stop the slider from rebuilding the
    // preview before the margin is set.
    tamanhoColunaImpressao = config.tamanhoColuna();
    if (const std::optional<int> margem = config.margens(); margem && *margem < cbMargens->count()) {
        const QSignalBlocker bloqueio(cbMargens);
        cbMargens->setCurrentIndex(*margem);
    }
    {
        const QSignalBlocker bloqueio(tbLarguraImpressao);
        tbLarguraImpressao->setValue(tamanhoColunaImpressao);
    }
    // A single explicit call redoes the preview at the restored width and margin; the one at the
    // top of the loop used the previous width.
    colunasMudaram(tbLarguraImpressao->value());

    // Printing on a valid printer accepts and closes the dialog; when the printer is missing, a
    // warning appears and the window stays open.
    if (config.impressaoAutomatica())
        imprimir();
}

// Returns false only when the system lists no printers. A cancelled dialog stores nothing and
// still returns true.
bool TformImpressaoTermica::perguntarImpressora()
{
    if (ServicoImpressoras::impressoras().isEmpty()) {
        avisar(QStringLiteral("Nenhuma impressora está instalada neste computador.\r\r"
                              "Instale a impressora térmica para poder imprimir."));
        return false;
    }
    if (const std::optional<int> escolhida = ServicoImpressoras::escolherImpressora(this, impressorapadrao)) {
        ConfigImpressaoTermica config(OrigemID);
        config.gravarIndiceImpressora(*escolhida);
        // Reading back what was just written detects a write that did not land; the choice is then
        // kept in memory for this window.
        if (config.indiceImpressora() != escolhida)
            m_indiceNaoGravado = *escolhida;
    }
    return true;
}

// Rerunning the whole show procedure refreshes the label, font, columns and margin against the new
// choice.
void TformImpressaoTermica::escolherImpressora()
{
    if (perguntarImpressora())
        procedimentoExibir();
}

void TformImpressaoTermica::gerarVisualizacao()
{
    QString texto = textoSimplesDireto;
    // Text made only of blanks counts as empty and falls back to the builder; with no builder, the
    // preview is empty.
    if (texto.trimmed().isEmpty())
        texto = funcaoGerarTexto ? funcaoGerarTexto(tamanhoColunaImpressao, tipoImpressao) : QString();
    memo1->setPlainText(linhasComMargens(linhasDoTexto(texto), cbMargens->currentIndex()).join(QLatin1Char('\n')));
}

void TformImpressaoTermica::colunasMudaram(int colunas)
{
    tamanhoColunaImpressao = colunas;
    gbVisualizacao->setTitle(QStringLiteral("Pré-visualização da impressão com %1 colunas.").arg(colunas));
    gerarVisualizacao();
}

void TformImpressaoTermica::margensMudaram(int indice)
{
    // The margin is a convenience: neither storing it nor rebuilding the preview may stop the window.
    try {
        // The margin is stored as soon as it changes, while the column count is stored only when
        // the dialog closes.
        ConfigImpressaoTermica(OrigemID).gravarMargens(indice);
        gerarVisualizacao();
    } catch (...) {
    }
}

void TformImpressaoTermica::ajustarFonte()
{
    // A cancelled font dialog changes nothing. The colour is written back unchanged; only
    // config.lerFonte sets it.
    if (const std::optional<QFont> fonte = ServicoImpressoras::escolherFonte(this, m_fonte)) {
        m_fonte = *fonte;
        aplicarFonte();
        ConfigImpressaoTermica(OrigemID).gravarFonte(m_fonte, m_corFonte);
    }
}

void TformImpressaoTermica::aplicarFonte()
{
    memo1->setFont(m_fonte);
    QPalette paleta = memo1->palette();
    paleta.setColor(QPalette::Base, corVisualizacao);
    paleta.setColor(QPalette::Text, m_corFonte);
    memo1->setPalette(paleta);
}

bool TformImpressaoTermica::imprimir()
{
    // A failed selection leaves the dialog open and returns false.
    QPrinter printer(QPrinter::HighResolution);
    if (!ServicoImpressoras::selecionar(printer, impressorapadrao)) {
        avisar(QStringLiteral("A impressora escolhida para esta impressão não está instalada neste computador.\r\r"
                              "Escolha a impressora em Configurações > Escolher Impressora Padrão..."));
        return false;
    }
    printer.setDocName(windowTitle());
    imprimirLinhasTexto(printer, linhasDoTexto(QLatin1Char(' ') + memo1->toPlainText()), m_fonte, m_corFonte);
    // accept goes through done, so the column count is stored after printing too.
    accept();
    return true;
}

// done runs for accept and for every reject (Fechar, Esc, the close button), so columns and
// position are saved on each close.
void TformImpressaoTermica::done(int resultado)
{
    ConfigImpressaoTermica(OrigemID).gravarTamanhoColuna(tamanhoColunaImpressao);
    funcaoPosicoesFormulario::salvar(this);
    QDialog::done(resultado);
}

void TformImpressaoTermica::avisar(const QString& texto) const
{
    MessageService::show(Globais::NomePrograma + QStringLiteral(" - Mensagem"), texto, QMessageBox::Warning);
}

#include "TformFuncaoExibirNotificacao.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <optional>

QPointer<TformFuncaoExibirNotificacao> formFuncaoExibirNotificacao;

namespace {

// Distance from the right and bottom edges of the screen's available area.
constexpr int margemDireita = 16;
constexpr int margemInferior = 46;
// Gap between notifications stacked one above the other.
constexpr int espacoEntreNotificacoes = 8;

QLabel* criarRotulo(QWidget* pai, const QString& nome, const QString& texto, Qt::Alignment vertical,
                    bool negrito)
{
    auto* rotulo = new QLabel(texto, pai);
    rotulo->setObjectName(nome);
    rotulo->setAlignment(Qt::AlignHCenter | vertical);
    rotulo->setWordWrap(true);
    QFont fonte = rotulo->font();
    fonte.setBold(negrito);
    rotulo->setFont(fonte);
    return rotulo;
}

// Where the visible buttons of `janela` are on the screen.
QList<QRect> botoesDe(QWidget* janela)
{
    QList<QRect> botoes;
    const QList<QAbstractButton*> todos = janela->findChildren<QAbstractButton*>();
    for (QAbstractButton* b : todos)
        if (b->isVisible() && b->window() == janela)
            botoes << QRect(b->mapToGlobal(QPoint(0, 0)), b->size());
    return botoes;
}

// The lowest place of the column at `esquerda`, from the corner up past whatever is in the way;
// none when that leaves the area.
std::optional<QPoint> lugarNaColuna(int esquerda, const QRect& area, const QSize& tamanho, const QList<QRect>& obstaculos)
{
    int topo = area.y() + area.height() - tamanho.height() - margemInferior;
    for (bool mudou = true; mudou;) {
        mudou = false;
        const QRect lugar = QRect(QPoint(esquerda, topo), tamanho)
                                .adjusted(0, -espacoEntreNotificacoes, 0, espacoEntreNotificacoes);
        for (const QRect& obstaculo : obstaculos) {
            if (obstaculo.intersects(lugar)) {
                topo = obstaculo.top() - tamanho.height() - espacoEntreNotificacoes;
                mudou = true;
            }
        }
    }
    if (topo < area.y())
        return std::nullopt;
    return QPoint(esquerda, topo);
}

// The application window shown in `janela`, if any.
QWidget* widgetDaJanela(QWindow* janela)
{
    if (!janela)
        return nullptr;
    const QList<QWidget*> todas = QApplication::topLevelWidgets();
    for (QWidget* w : todas)
        if (w->windowHandle() == janela)
            return w;
    return nullptr;
}

} // namespace

TformFuncaoExibirNotificacao::TformFuncaoExibirNotificacao(const QString& tipo, const QString& titulo,
                                                           const QString& mensagem, int largura,
                                                           int altura)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                           | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("formFuncaoExibirNotificacao"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // A notification left alone on screen must not end the program when it goes.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFocusPolicy(Qt::NoFocus);
    setWindowTitle(QString());
    setFixedSize(largura, altura);

    QFont fonte(QStringLiteral("Tahoma"));
    fonte.setPointSize(12);
    setFont(fonte);

    QPalette paleta = palette();
    const QColor cor = corDoTipo(tipo);
    paleta.setColor(QPalette::Window, cor.isValid() ? cor : paleta.color(QPalette::Button));
    if (cor.isValid())
        paleta.setColor(QPalette::WindowText, Qt::black);
    setPalette(paleta);
    setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(criarRotulo(this, QStringLiteral("lblTitulo"), titulo, Qt::AlignTop, true));
    layout->addStretch();
    if (!mensagem.isEmpty())
        layout->addWidget(
            criarRotulo(this, QStringLiteral("lblMensagem"), mensagem, Qt::AlignBottom, false));

    // Counts from creation, whether or not the window was closed before.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(duracaoMs);
    connect(Timer1, &QTimer::timeout, this, [this] {
        Timer1->stop();
        close();
    });
    Timer1->start();
}

QColor TformFuncaoExibirNotificacao::corDoTipo(const QString& tipo)
{
    if (tipo == QLatin1String("success"))
        return QColor(0xD4, 0xED, 0xC9);
    if (tipo == QLatin1String("danger"))
        return QColor(0xF8, 0xD8, 0xD9);
    if (tipo == QLatin1String("warning"))
        return QColor(0xFF, 0xF3, 0xCD);
    if (tipo == QLatin1String("info"))
        return QColor(0xD1, 0xEC, 0xF1);
    return {};
}

void TformFuncaoExibirNotificacao::exibir(QWidget* formulario)
{
    QWidget* ativa = formulario && formulario->window()->isVisible() ? formulario->window() : QApplication::activeWindow();
    posicionar(ativa);
    show();
    // Shown, the window has a handle whose input flag can change without hiding it.
    posicionar(ativa);

    // A window that closes (an editor after saving) hands the focus to the one below it: the
    // notification moves only when it lies over that one's buttons.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* janela) {
        QWidget* ativa = widgetDaJanela(janela);
        if (!ativa || ativa == this || !isVisible())
            return;
        const QList<QRect> botoes = botoesDe(ativa);
        if (std::any_of(botoes.cbegin(), botoes.cend(), [this](const QRect& b) { return b.intersects(geometry()); }))
            posicionar(ativa);
        else if (windowHandle())
            windowHandle()->setFlag(Qt::WindowTransparentForInput, false);
    });

    if (formulario && formulario->window()->isVisible())
        formulario->window()->activateWindow();
}

bool TformFuncaoExibirNotificacao::deixaPassarCliques() const
{
    return windowHandle() && windowHandle()->flags().testFlag(Qt::WindowTransparentForInput);
}

void TformFuncaoExibirNotificacao::posicionar(QWidget* ativa)
{
    QScreen* tela = ativa ? ativa->screen() : QGuiApplication::primaryScreen();
    const QRect area = tela ? tela->availableGeometry() : QRect(0, 0, 800, 600);
    const int direita = area.x() + area.width() - width() - margemDireita;
    const int esquerda = area.x() + margemDireita;

    // Each stays readable: the notifications still on screen are in the way too.
    QList<QRect> ocupadas;
    for (QWidget* janela : QApplication::topLevelWidgets()) {
        auto* outra = qobject_cast<TformFuncaoExibirNotificacao*>(janela);
        if (outra && outra != this && outra->isVisible())
            ocupadas << outra->geometry();
    }
    const QList<QRect> botoes = ativa && ativa != this ? botoesDe(ativa) : QList<QRect>();
    const auto cobre = [this, &botoes](const QPoint& lugar) {
        const QRect aqui(lugar, size());
        return std::any_of(botoes.cbegin(), botoes.cend(), [&aqui](const QRect& b) { return b.intersects(aqui); });
    };
    // The corner when it leaves the buttons free; else beside the active window, else clear of
    // its buttons: the corner column, then the opposite one.
    std::optional<QPoint> lugar = lugarNaColuna(direita, area, size(), ocupadas);
    if (lugar && cobre(*lugar)) {
        lugar.reset();
        const QList<QList<QRect>> tentativas{ocupadas + QList<QRect>{ativa->frameGeometry()}, ocupadas + botoes};
        for (const QList<QRect>& obstaculos : tentativas)
            for (int coluna : {direita, esquerda})
                if (!lugar)
                    lugar = lugarNaColuna(coluna, area, size(), obstaculos);
    }
    // Nowhere free: the corner column as before, and the clicks go through to the window.
    if (!lugar)
        lugar = lugarNaColuna(direita, area, size(), ocupadas)
                    .value_or(QPoint(direita, area.y() + area.height() - height() - margemInferior));
    move(*lugar);

    if (QWindow* janela = windowHandle())
        janela->setFlag(Qt::WindowTransparentForInput, cobre(*lugar));
}

void TformFuncaoExibirNotificacao::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    close();
}

void TformFuncaoExibirNotificacao::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    close();
}

void funcaoExibirNotificacao(QWidget* formulario, const QString& tipo, const QString& titulo,
                             const QString& mensagem, int largura, int altura)
{
    try {
        auto* notificacao = new TformFuncaoExibirNotificacao(tipo, titulo, mensagem, largura, altura);
        formFuncaoExibirNotificacao = notificacao;
        notificacao->exibir(formulario);
    } catch (...) {
        // A notification is a courtesy: the operation that asked for it is already done.
    }
}

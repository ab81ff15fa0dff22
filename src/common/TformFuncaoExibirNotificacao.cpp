/*
 * Shows small notices in the bottom-right corner: funcaoExibirNotificacao creates one, records it
 * in formFuncaoExibirNotificacao and calls exibir, which places it above any notices still
 * visible. Each notice closes on a click, a key press or when its timer runs out, and closing
 * deletes it. The QPointer holds the most recent notice and becomes null once that window is
 * deleted.
 */
#include "TformFuncaoExibirNotificacao.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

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

} // namespace

// Tool, frameless and always on top, and it never takes focus, so typing in the form goes on while
// the notice is shown.
TformFuncaoExibirNotificacao::TformFuncaoExibirNotificacao(const QString& tipo, const QString& titulo,
                                                           const QString& mensagem, int largura,
                                                           int altura)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                           | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("formFuncaoExibirNotificacao"));
    // Closing frees the window together with its children, the labels and Timer1.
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
    // An unknown tipo keeps the button colour and the default text colour.
    paleta.setColor(QPalette::Window, cor.isValid() ? cor : paleta.color(QPalette::Button));
    if (cor.isValid())
        paleta.setColor(QPalette::WindowText, Qt::black);
    setPalette(paleta);
    setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    // The title sits at the top in bold and the stretch pushes the message to the bottom; with no
    // message there is only the title.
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
    // The screen of the form, else the primary screen, else an 800x600 area.
    QScreen* tela = formulario ? formulario->screen() : QGuiApplication::primaryScreen();
    const QRect area = tela ? tela->availableGeometry() : QRect(0, 0, 800, 600);
    // With an area of 1920x1040 at 0,0 and a 300x100 notice, esquerda is 1920-300-16=1604 and
    // topoNoCanto is 1040-100-46=894.
    const int esquerda = area.x() + area.width() - width() - margemDireita;
    const int topoNoCanto = area.y() + area.height() - height() - margemInferior;

    // The lowest place free of the notifications still on screen, so each stays readable;
    // back to the corner when the column is full.
    QList<QRect> ocupadas;
    for (QWidget* janela : QApplication::topLevelWidgets()) {
        auto* outra = qobject_cast<TformFuncaoExibirNotificacao*>(janela);
        if (outra && outra != this && outra->isVisible())
            ocupadas << outra->geometry();
    }
    int topo = topoNoCanto;
    for (bool mudou = true; mudou;) {
        mudou = false;
        // The candidate is grown by the gap above and below, so a neighbour closer than 8 pixels
        // counts as overlapping.
        const QRect lugar =
            QRect(esquerda, topo, width(), height()).adjusted(0, -espacoEntreNotificacoes, 0, espacoEntreNotificacoes);
        for (const QRect& ocupada : std::as_const(ocupadas)) {
            if (ocupada.intersects(lugar)) {
                // Moves above the notice it hits: one whose top is 894, with a height of 100,
                // gives 894-100-8=786; the scan repeats until nothing overlaps.
                topo = ocupada.top() - height() - espacoEntreNotificacoes;
                mudou = true;
            }
        }
    }
    // A column that has reached the top of the screen starts again at the corner, over the older
    // notices.
    if (topo < area.y())
        topo = topoNoCanto;

    move(esquerda, topo);
    show();

    // Gives activation back to the form's window, so the user keeps working there.
    if (formulario && formulario->window()->isVisible())
        formulario->window()->activateWindow();
}

void TformFuncaoExibirNotificacao::mousePressEvent(QMouseEvent* event)
{
    // Any click or key press closes the notice.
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
    // Any exception from creating or showing the notice is swallowed, so the caller goes on as if
    // it had been shown.
    try {
        auto* notificacao = new TformFuncaoExibirNotificacao(tipo, titulo, mensagem, largura, altura);
        formFuncaoExibirNotificacao = notificacao;
        notificacao->exibir(formulario);
    } catch (...) {
        // A notification is a courtesy: the operation that asked for it is already done.
    }
}

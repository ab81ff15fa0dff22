/*
 * A focusable card that shows one attendance's client, professional, total, start and finished
 * box. The owner fills it through mostrar and highlights the current one through marcarAtual. A
 * left click or gaining focus emits clicado with the card's fixed position. A double click, Enter,
 * Return or Space emits duploClique. The position never changes after construction, so the owner
 * maps positions to rows.
 */
#include "CartaoAtendimento.h"

#include "InputStyle.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

CartaoAtendimento::CartaoAtendimento(int posicao, QWidget* parent) : QFrame(parent), m_posicao(posicao)
{
    // The object name carries the position, e.g. "cartao3" for position 3.
    setObjectName(QStringLiteral("cartao%1").arg(posicao));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    // The keyboard goes from card to card with Tab; the card it reaches becomes the current row
    // and Enter or Space opens it, as a double click does.
    setFocusPolicy(Qt::StrongFocus);
    InputStyle::manterEnter(this);
    auto* grade = new QGridLayout(this);
    grade->setContentsMargins(6, 4, 6, 4);
    grade->setVerticalSpacing(1);
    // Captions are bold; the values beside them come from valor.
    const auto rotulo = [this](const char* texto) {
        auto* r = new QLabel(QString::fromUtf8(texto), this);
        QFont negrito = r->font();
        negrito.setBold(true);
        r->setFont(negrito);
        return r;
    };
    m_cliente = valor("ATE_NOME");
    m_profissional = valor("PROFISSIONAL_NOME");
    m_total = valor("ATE_TOTAL");
    m_inicio = valor("ATE_INICIO");
    grade->addWidget(rotulo("Cliente:"), 0, 0);
    // Client, professional and start span columns 1–2; the total keeps column 1 only, leaving
    // column 2 of that row for the Finalizado box.
    grade->addWidget(m_cliente, 0, 1, 1, 2);
    grade->addWidget(rotulo("Profissional: "), 1, 0);
    grade->addWidget(m_profissional, 1, 1, 1, 2);
    grade->addWidget(rotulo("Vr. Total:"), 2, 0);
    grade->addWidget(m_total, 2, 1);
    grade->addWidget(rotulo("Início:"), 3, 0);
    grade->addWidget(m_inicio, 3, 1, 1, 2);
    // Shows the state only: clicks go to the card.
    m_finalizado = new QCheckBox(QStringLiteral("Finalizado"), this);
    m_finalizado->setObjectName(QStringLiteral("checkFinalizado"));
    m_finalizado->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_finalizado->setFocusPolicy(Qt::NoFocus);
    grade->addWidget(m_finalizado, 2, 2, Qt::AlignRight);
    // Only column 1 takes spare width, so the captions stay at their natural size.
    grade->setColumnStretch(1, 1);
    // m_marcado is still empty here, so this first call always applies the plain look instead of
    // returning early.
    marcarAtual(false);
}

// Each value label takes its field name as object name, e.g. "ATE_NOME".
QLabel* CartaoAtendimento::valor(const char* nome)
{
    auto* v = new QLabel(this);
    v->setObjectName(QLatin1String(nome));
    // Long names must not widen the card past its column.
    v->setMinimumWidth(40);
    v->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return v;
}

void CartaoAtendimento::mostrar(const Conteudo& conteudo)
{
    m_cliente->setText(conteudo.cliente);
    // Only the client gets a tooltip, so the full name can still be read when the narrow card cuts
    // it.
    m_cliente->setToolTip(conteudo.cliente);
    m_profissional->setText(conteudo.profissional);
    m_total->setText(conteudo.total);
    m_inicio->setText(conteudo.inicio);
    m_finalizado->setChecked(conteudo.finalizado);
    // The accessible name reads the whole card: cliente "X", profissional "Y", total "50,00",
    // inicio "10:00", finished gives "Atendimento de X com Y, 50,00, às 10:00, finalizado"; an
    // unfinished one drops the last part.
    setAccessibleName(QStringLiteral("Atendimento de %1 com %2, %3, às %4%5")
                          .arg(conteudo.cliente, conteudo.profissional, conteudo.total, conteudo.inicio,
                               conteudo.finalizado ? QStringLiteral(", finalizado") : QString()));
}

void CartaoAtendimento::marcarAtual(bool atual)
{
    // Every move of the current row asks every card: only a change repaints.
    if (m_marcado && *m_marcado == atual)
        return;
    m_marcado = atual;
    // The current card gets a 2-pixel Box frame on AlternateBase; the others get a 1-pixel
    // StyledPanel on Base.
    setFrameShape(atual ? QFrame::Box : QFrame::StyledPanel);
    setLineWidth(atual ? 2 : 1);
    setBackgroundRole(atual ? QPalette::AlternateBase : QPalette::Base);
}

QString CartaoAtendimento::cliente() const
{
    return m_cliente->text();
}

bool CartaoAtendimento::finalizado() const
{
    return m_finalizado->isChecked();
}

void CartaoAtendimento::mousePressEvent(QMouseEvent* event)
{
    // Only the left button selects, but the event is always passed on to QFrame.
    if (event->button() == Qt::LeftButton)
        emit clicado(m_posicao);
    QFrame::mousePressEvent(event);
}

void CartaoAtendimento::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit duploClique(m_posicao);
    QFrame::mouseDoubleClickEvent(event);
}

void CartaoAtendimento::focusInEvent(QFocusEvent* event)
{
    // Gaining focus, as by Tab, selects the card the same way a click does.
    QFrame::focusInEvent(event);
    emit clicado(m_posicao);
}

void CartaoAtendimento::keyPressEvent(QKeyEvent* event)
{
    const int tecla = event->key();
    // These three keys open the card and are consumed; every other key goes to QFrame.
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Space) {
        emit duploClique(m_posicao);
        return;
    }
    QFrame::keyPressEvent(event);
}

#include "InputStyle.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QBoxLayout>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTextEdit>

#include <limits>

namespace {

const char* const propriedadeManterEnter = "veloraManterEnter";

// Editors that a grid opens inside its cells follow the grid, not the window.
bool dentroDeGrade(const QWidget* w)
{
    for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(p))
            return true;
    return false;
}

bool ehMemo(const QWidget* w)
{
    return qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w);
}

// Memos receive the focus on their viewport's parent, but the keys may come to the viewport.
const QWidget* semViewport(const QWidget* w)
{
    if (w && w->parentWidget() && ehMemo(w->parentWidget()))
        return w->parentWidget();
    return w;
}

void pintar(QWidget* caixa, const QColor& cor)
{
    QPalette paleta = caixa->palette();
    if (paleta.color(QPalette::Base) == cor && paleta.color(QPalette::Button) == cor)
        return;
    paleta.setColor(QPalette::Base, cor);
    // A combo without an edit line paints its box with the button colour.
    if (qobject_cast<QComboBox*>(caixa))
        paleta.setColor(QPalette::Button, cor);
    caixa->setPalette(paleta);
}

QString textoDoRotulo(QString texto)
{
    texto.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    texto = texto.trimmed();
    if (texto.endsWith(QLatin1Char(':')))
        texto.chop(1);
    return texto.trimmed();
}

// The box that a label placed in a layout names: the next cell of its row or the cell below
// (grids), the field of its row (forms), the next item (rows and columns).
QWidget* parceiroNoLayout(QLayout* layout, const QWidget* rotulo)
{
    auto caixaEm = [](QLayoutItem* item) -> QWidget* {
        QWidget* w = item ? item->widget() : nullptr;
        return w && InputStyle::ehCaixaEditavel(w) ? w : nullptr;
    };
    const int indice = layout->indexOf(const_cast<QWidget*>(rotulo));
    if (indice < 0)
        return nullptr;
    if (auto* form = qobject_cast<QFormLayout*>(layout)) {
        int linha = -1;
        QFormLayout::ItemRole papel;
        form->getItemPosition(indice, &linha, &papel);
        if (papel == QFormLayout::LabelRole)
            return caixaEm(form->itemAt(linha, QFormLayout::FieldRole));
        return nullptr;
    }
    if (auto* grade = qobject_cast<QGridLayout*>(layout)) {
        int linha, coluna, linhas, colunas;
        grade->getItemPosition(indice, &linha, &coluna, &linhas, &colunas);
        if (QWidget* w = caixaEm(grade->itemAtPosition(linha, coluna + colunas)))
            return w;
        return caixaEm(grade->itemAtPosition(linha + linhas, coluna));
    }
    if (qobject_cast<QBoxLayout*>(layout))
        return caixaEm(layout->itemAt(indice + 1));
    return nullptr;
}

// Windows laid out by hand: the box of the same parent just below the label's left edge or
// just right of it on the same line.
QWidget* parceiroPorPosicao(const QLabel* rotulo)
{
    QWidget* pai = rotulo->parentWidget();
    if (!pai)
        return nullptr;
    const QRect r = rotulo->geometry();
    QWidget* melhor = nullptr;
    int melhorDistancia = std::numeric_limits<int>::max();
    for (QWidget* w : pai->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!InputStyle::ehCaixaEditavel(w))
            continue;
        const QRect g = w->geometry();
        const int abaixo = g.top() - r.bottom();
        const int aDireita = g.left() - r.right();
        int distancia = -1;
        if (abaixo >= 0 && abaixo <= 24 && qAbs(g.left() - r.left()) <= 12)
            distancia = abaixo;
        else if (aDireita >= 0 && aDireita <= 40 && qAbs(g.center().y() - r.center().y()) <= 12)
            distancia = aDireita;
        if (distancia >= 0 && distancia < melhorDistancia) {
            melhor = w;
            melhorDistancia = distancia;
        }
    }
    return melhor;
}

} // namespace

InputStyle::InputStyle(QWidget* janela, Opcoes opcoes)
    : QObject(janela), m_janela(janela), m_opcoes(opcoes)
{
    setObjectName(QStringLiteral("InputStyle"));
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &InputStyle::focoMudou);
}

InputStyle* InputStyle::aplicar(QWidget* janela, Opcoes opcoes)
{
    auto* estilo = janela->findChild<InputStyle*>(QString(), Qt::FindDirectChildrenOnly);
    if (estilo)
        estilo->m_opcoes = opcoes;
    else
        estilo = new InputStyle(janela, opcoes);
    estilo->estilizar();
    estilo->ligarRotulos();
    return estilo;
}

void InputStyle::manterEnter(QWidget* controle)
{
    controle->setProperty(propriedadeManterEnter, true);
}

void InputStyle::ligarRotulo(QLabel* rotulo, QWidget* controle)
{
    rotulo->setBuddy(controle);
    if (controle->accessibleName().isEmpty())
        controle->setAccessibleName(textoDoRotulo(rotulo->text()));
}

bool InputStyle::ehCaixaEditavel(const QWidget* controle)
{
    if (!controle)
        return false;
    if (qobject_cast<const QLineEdit*>(controle)) {
        // The edit line inside a combo or a spin box belongs to that box.
        const QWidget* pai = controle->parentWidget();
        return !(qobject_cast<const QComboBox*>(pai) || qobject_cast<const QAbstractSpinBox*>(pai));
    }
    return qobject_cast<const QAbstractSpinBox*>(controle) || qobject_cast<const QComboBox*>(controle)
           || ehMemo(controle);
}

QWidget* InputStyle::caixaDe(QWidget* controle) const
{
    if (!m_janela || !controle || !m_janela->isAncestorOf(controle) || dentroDeGrade(controle))
        return nullptr;
    for (QWidget* w = controle; w && w != m_janela; w = w->parentWidget())
        if (ehCaixaEditavel(w))
            return w;
    return nullptr;
}

void InputStyle::estilizar()
{
    if (!m_janela)
        return;
    QWidget* focada = caixaDe(QApplication::focusWidget());
    for (QWidget* w : m_janela->findChildren<QWidget*>())
        if (ehCaixaEditavel(w) && !dentroDeGrade(w))
            pintar(w, w == focada ? corFocada() : corNormal());
    // Tab leaves a memo as it leaves every other box; Ctrl+Tab types the tab (teclaPressionada).
    for (QPlainTextEdit* memo : m_janela->findChildren<QPlainTextEdit*>())
        memo->setTabChangesFocus(true);
    for (QTextEdit* memo : m_janela->findChildren<QTextEdit*>())
        memo->setTabChangesFocus(true);
}

void InputStyle::ligarRotulos()
{
    if (!m_janela)
        return;
    const auto layouts = m_janela->findChildren<QLayout*>();
    for (QLabel* rotulo : m_janela->findChildren<QLabel*>()) {
        QWidget* caixa = rotulo->buddy();
        for (int i = 0; !caixa && i < layouts.size(); ++i)
            caixa = parceiroNoLayout(layouts.at(i), rotulo);
        if (!caixa && !rotulo->parentWidget()->layout())
            caixa = parceiroPorPosicao(rotulo);
        if (caixa && !textoDoRotulo(rotulo->text()).isEmpty())
            ligarRotulo(rotulo, caixa);
    }
    // A check box heading a box lets the user edit it: a box no label names goes by the check
    // box's text, and the check box itself says what it switches.
    for (QCheckBox* opcao : m_janela->findChildren<QCheckBox*>()) {
        QWidget* caixa = nullptr;
        for (int i = 0; !caixa && i < layouts.size(); ++i)
            caixa = parceiroNoLayout(layouts.at(i), opcao);
        const QString texto = textoDoRotulo(opcao->text());
        if (!caixa || !caixa->accessibleName().isEmpty() || texto.isEmpty())
            continue;
        caixa->setAccessibleName(texto);
        if (opcao->accessibleName().isEmpty())
            opcao->setAccessibleName(QStringLiteral("Editar ") + texto);
    }
}

void InputStyle::focoMudou(QWidget* antigo, QWidget* novo)
{
    if (QWidget* caixa = caixaDe(antigo))
        pintar(caixa, corNormal());
    if (QWidget* caixa = caixaDe(novo))
        pintar(caixa, corFocada());
}

bool InputStyle::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !m_janela || !watched->isWidgetType())
        return false;
    // Only the first delivery (to the focused control, or to the window when none has the
    // focus); the same key travelling up to the parents is not handled twice.
    QWidget* alvo = QApplication::focusWidget();
    if (!alvo)
        alvo = m_janela;
    if (watched != alvo || (alvo != m_janela && !m_janela->isAncestorOf(alvo)))
        return false;
    auto* tecla = static_cast<QKeyEvent*>(event);
    return teclaPressionada(alvo, tecla->key(), tecla->modifiers());
}

bool InputStyle::teclaPressionada(QWidget* alvo, int tecla, Qt::KeyboardModifiers modificadores)
{
    if (tecla == Qt::Key_Tab && (modificadores & ~Qt::KeypadModifier) == Qt::ControlModifier)
        return tabulacaoNoMemo(alvo);
    if ((modificadores & ~Qt::KeypadModifier) != Qt::NoModifier || dentroDeGrade(alvo))
        return false;

    if (tecla == Qt::Key_Escape) {
        // Every dialog closes on Escape through its close path, so a window with unsaved edits
        // asks first; other windows only where they say so.
        if (m_opcoes.testFlag(EscapeFecha) || qobject_cast<QDialog*>(m_janela)) {
            m_janela->close();
            return true;
        }
        return false;
    }

    if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter)
        return false;
    const QWidget* controle = semViewport(alvo);
    if (ehMemo(controle) || qobject_cast<const QAbstractItemView*>(controle)
        || controle->property(propriedadeManterEnter).toBool()
        || (caixaDe(alvo) && caixaDe(alvo)->property(propriedadeManterEnter).toBool()))
        return false;
    // Push and tool buttons keep Enter = click; check boxes and radio buttons move on.
    auto* botao = qobject_cast<QAbstractButton*>(alvo);
    if (botao && !qobject_cast<QCheckBox*>(botao) && !qobject_cast<QRadioButton*>(botao)) {
        botao->click();
        return true;
    }
    avancarFoco(alvo);
    return true;
}

bool InputStyle::tabulacaoNoMemo(QWidget* alvo)
{
    QWidget* controle = const_cast<QWidget*>(semViewport(alvo));
    if (auto* memo = qobject_cast<QPlainTextEdit*>(controle); memo && !memo->isReadOnly()) {
        memo->insertPlainText(QStringLiteral("\t"));
        return true;
    }
    if (auto* memo = qobject_cast<QTextEdit*>(controle); memo && !memo->isReadOnly()) {
        memo->insertPlainText(QStringLiteral("\t"));
        return true;
    }
    return false;
}

void InputStyle::avancarFoco(QWidget* atual)
{
    for (QWidget* w = atual->nextInFocusChain(); w && w != atual; w = w->nextInFocusChain()) {
        if (m_janela->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus
            && !w->focusProxy() && w->isVisibleTo(m_janela) && w->isEnabled()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

/*
 * Keeps a hidden watcher as a child of each watched line edit. It checks the text when the box
 * loses focus and marks a refusal with a warning action, a red style sheet, the tooltip and the
 * accessible description, undoing them once the text becomes acceptable. The watcher is found
 * again by its object name, so vigiar replaces the check instead of adding a second watcher.
 * recusa reads the current reason from the warning action's tooltip. primeira walks the window's
 * focus chain, rechecks every eligible watched box and returns the first refused one.
 */
#include "MarcaRecusa.h"

#include <QAction>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QStyle>

namespace {

// Found among the box's children by this name (no meta-object of its own to cast to).
constexpr const char* nome = "vigiaRecusa";

class VigiaRecusa : public QObject {
public:
    VigiaRecusa(QLineEdit* caixa, MarcaRecusa::Conferencia conferir)
        : QObject(caixa), m_caixa(caixa), m_conferir(std::move(conferir))
    {
        setObjectName(QLatin1String(nome));
        caixa->installEventFilter(this);
        // Mended, by typing or by the window: the mark goes at once.
        connect(caixa, &QLineEdit::textChanged, this, [this] {
            // Only clears, never marks: a still-wrong text typed into an unmarked box shows
            // nothing until the box is left.
            if (m_sinal && m_conferir(m_caixa->text()).isEmpty())
                marcar(QString());
        });
    }

    void trocar(MarcaRecusa::Conferencia conferir) { m_conferir = std::move(conferir); }

    QString conferir()
    {
        // A box the user cannot type into is none of theirs to mend.
        const QString motivo = m_caixa->isReadOnly() ? QString() : m_conferir(m_caixa->text());
        // A read-only box is therefore unmarked here even if it was marked before.
        marcar(motivo);
        return motivo;
    }

    QString motivo() const { return m_sinal ? m_sinal->toolTip() : QString(); }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        // A popup (the box's own menu) is no leaving.
        if (objeto == m_caixa && evento->type() == QEvent::FocusOut
            && static_cast<QFocusEvent*>(evento)->reason() != Qt::PopupFocusReason)
            conferir();
        return false;
    }

private:
    void marcar(const QString& motivo)
    {
        if (motivo.isEmpty()) {
            if (!m_sinal)
                return;
            const QString motivoAntigo = m_sinal->toolTip();
            delete m_sinal;
            m_sinal = nullptr;
            // What the window changed meanwhile (an option unticked restyles its box) stays.
            if (m_caixa->styleSheet() == m_folhaMarcada)
                m_caixa->setStyleSheet(m_folha);
            if (m_caixa->toolTip() == motivoAntigo)
                m_caixa->setToolTip(m_dica);
            if (m_caixa->accessibleDescription() == motivoAntigo)
                m_caixa->setAccessibleDescription(m_descricao);
            return;
        }
        if (!m_sinal) {
            // Saved on the first mark only; while marked, a new reason changes just the tips, so
            // these keep the values from before marking.
            m_folha = m_caixa->styleSheet();
            m_dica = m_caixa->toolTip();
            m_descricao = m_caixa->accessibleDescription();
            m_sinal = m_caixa->addAction(m_caixa->style()->standardIcon(QStyle::SP_MessageBoxWarning),
                                         QLineEdit::TrailingPosition);
            // The box's own look stays; the frame of a refused value goes over it.
            const QString marca = QStringLiteral("border: 2px solid #d00000; background-color: #ffd9d9;");
            // A sheet with selectors needs the marking inside its own QLineEdit rule; a bare
            // property list such as "color: blue;" takes the properties appended directly.
            m_folhaMarcada = m_folha.contains(QLatin1Char('{'))
                                 ? m_folha + QStringLiteral(" QLineEdit { ") + marca + QStringLiteral(" }")
                                 : m_folha + QLatin1Char(' ') + marca;
            m_caixa->setStyleSheet(m_folhaMarcada);
        }
        m_sinal->setToolTip(motivo);
        m_caixa->setToolTip(motivo);
        m_caixa->setAccessibleDescription(motivo);
    }

    QLineEdit* m_caixa;
    MarcaRecusa::Conferencia m_conferir;
    QAction* m_sinal = nullptr;
    QString m_folha;
    QString m_folhaMarcada;
    QString m_dica;
    QString m_descricao;
};

VigiaRecusa* vigiaDa(const QLineEdit* caixa)
{
    // The static_cast relies on no other direct child of the box carrying this object name.
    return caixa ? static_cast<VigiaRecusa*>(caixa->findChild<QObject*>(QLatin1String(nome), Qt::FindDirectChildrenOnly))
                 : nullptr;
}

}  // namespace

namespace MarcaRecusa {

void vigiar(QLineEdit* caixa, Conferencia conferir)
{
    // A second call keeps the existing watcher and its current mark, swapping only the check.
    if (VigiaRecusa* vigia = vigiaDa(caixa))
        vigia->trocar(std::move(conferir));
    else
        new VigiaRecusa(caixa, std::move(conferir));
}

QString nomeDa(const QWidget* caixa)
{
    // For example " Nome: " gives "Nome"; trimmed again in case a space came before the colon.
    QString nome = caixa->accessibleName().trimmed();
    if (nome.endsWith(QLatin1Char(':')))
        nome.chop(1);
    return nome.trimmed();
}

QString recusa(const QLineEdit* caixa)
{
    const VigiaRecusa* vigia = vigiaDa(caixa);
    return vigia ? vigia->motivo() : QString();
}

std::optional<Recusada> primeira(QWidget* janela)
{
    std::optional<Recusada> achada;
    // Starts after janela and stops when the chain returns to it or ends; every eligible box is
    // checked, so all refused ones get marked, not only the first.
    for (QWidget* w = janela->nextInFocusChain(); w && w != janela; w = w->nextInFocusChain()) {
        auto* caixa = qobject_cast<QLineEdit*>(w);
        VigiaRecusa* vigia = vigiaDa(caixa);
        // qobject_cast gives null for widgets that are not line edits, and vigiaDa of null is
        // null, so those are skipped here.
        if (!vigia || !janela->isAncestorOf(caixa) || !caixa->isVisibleTo(janela) || !caixa->isEnabled()
            || caixa->isReadOnly())
            continue;
        const QString motivo = vigia->conferir();
        // Tab order decides which refusal is returned.
        if (!motivo.isEmpty() && !achada)
            achada = Recusada{caixa, motivo};
    }
    return achada;
}

}  // namespace MarcaRecusa

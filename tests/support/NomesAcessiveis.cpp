#include "NomesAcessiveis.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QHeaderView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTextEdit>

namespace {

// A control the user operates besides the inputs: a button, a list or grid, a picture or text
// that reacts to a click. A screen reader announces it by its name.
bool eControle(const QWidget* w)
{
    if (const auto* botao = qobject_cast<const QAbstractButton*>(w))
        // The corner button of a grid and the scroll arrows of a tab bar belong to their owner.
        return !w->inherits("QTableCornerButton") && !qobject_cast<const QTabBar*>(botao->parentWidget());
    if (qobject_cast<const QAbstractItemView*>(w))
        return !qobject_cast<const QHeaderView*>(w);
    return qobject_cast<const QLabel*>(w) && w->cursor().shape() == Qt::PointingHandCursor;
}

bool eEntrada(const QWidget* w)
{
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w))
        return true;
    if (qobject_cast<const QLineEdit*>(w)) {
        // The editor inside a combo or a spin box is named by its owner.
        const QWidget* dono = w->parentWidget();
        return !qobject_cast<const QComboBox*>(dono) && !qobject_cast<const QAbstractSpinBox*>(dono);
    }
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
        || qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w);
}

QString nomeDe(QWidget* w)
{
    if (const auto* combo = qobject_cast<QComboBox*>(w)) {
        // On Linux the accessibility layer names a combo by its current text: a name that
        // changes with the choice is no name.
        if (!combo->accessibleName().isEmpty())
            return combo->accessibleName();
        const auto rotulos = w->window()->findChildren<QLabel*>();
        for (const QLabel* rotulo : rotulos)
            if (rotulo->buddy() == w)
                return rotulo->text().remove(QLatin1Char('&'));
        return {};
    }
    QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(w);
    return interface ? interface->text(QAccessible::Name) : QString();
}

QString descrever(const QWidget* w)
{
    const QString nome = w->objectName().isEmpty() && w->parentWidget()
                             ? QStringLiteral("inside ") + descrever(w->parentWidget())
                             : w->objectName();
    return QStringLiteral("%1 (%2)").arg(nome, QLatin1String(w->metaObject()->className()));
}

}  // namespace

QStringList entradasSemNome(const QWidget& janela)
{
    QStringList falhas;
    QHash<QString, QWidget*> donos;
    const auto filhos = janela.findChildren<QWidget*>();
    for (QWidget* w : filhos) {
        if (!(eEntrada(w) || eControle(w)) || !w->isVisibleTo(&janela))
            continue;
        // Shown only, never reached nor clicked (the "Finalizado" of a visit's card): its owner
        // says it.
        if (w->focusPolicy() == Qt::NoFocus && w->testAttribute(Qt::WA_TransparentForMouseEvents))
            continue;
        const QString nome = nomeDe(w).remove(QLatin1Char('&')).simplified();
        if (nome.isEmpty()) {
            falhas << descrever(w) + QStringLiteral(" has no accessible name");
            continue;
        }
        if (!eEntrada(w))
            continue;  // buttons and grids may share a caption ("Editar" of two lists)
        QWidget*& dono = donos[nome.toLower()];
        if (dono)
            falhas << QStringLiteral("%1 and %2 share the name \"%3\"").arg(descrever(dono), descrever(w), nome);
        else
            dono = w;
    }
    return falhas;
}

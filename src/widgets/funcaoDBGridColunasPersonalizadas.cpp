/*
 * Keeps, per grid, which columns are shown, in an ini keyed by visual position, and offers a
 * checkable menu to change them. preparar reads the ini, applies it, rebuilds the menu with one
 * item per column, and wires each item to toggle its column and call salvar. ligarMenu hooks right
 * clicks once per grid and finds the current menu through a dynamic property on the grid. Calling
 * preparar again swaps in the new menu without adding new click connections.
 */
#include "funcaoDBGridColunasPersonalizadas.h"

#include "GradeDados.h"
#include "IniFile.h"
#include "funcaoPosicoesFormulario.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QPointer>
#include <QTableView>

namespace {

// Dynamic property on the grid holding a QPointer to the latest menu; if that menu is deleted the
// pointer reads null and no menu pops up.
const char* const propriedadeMenu = "veloraMenuColunas";

QString chaveDa(int posicao)
{
    return QStringLiteral("coluna") + QString::number(posicao);
}

// The menu pops up over the rows and over the titles; linked once per grid, it always shows
// the menu of the latest preparation.
void ligarMenu(QTableView* grade, QMenu* menu)
{
    // Read before it is overwritten, so the click connections are made only on the first call for
    // a grid.
    const bool jaLigado = grade->property(propriedadeMenu).isValid();
    grade->setProperty(propriedadeMenu, QVariant::fromValue(QPointer<QMenu>(menu)));
    if (jaLigado)
        return;
    const auto mostrar = [grade](QWidget* origem, const QPoint& ponto) {
        if (QMenu* m = grade->property(propriedadeMenu).value<QPointer<QMenu>>())
            m->popup(origem->mapToGlobal(ponto));
    };
    for (QWidget* origem : {static_cast<QWidget*>(grade->viewport()), static_cast<QWidget*>(grade->horizontalHeader())}) {
        // A scroll area reports the click point in its viewport's coordinates, so the grid raises
        // the request while the viewport maps the point.
        QWidget* alvo = origem == grade->viewport() ? static_cast<QWidget*>(grade) : origem;
        alvo->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(alvo, &QWidget::customContextMenuRequested, grade,
                         [mostrar, origem](const QPoint& ponto) { mostrar(origem, ponto); });
    }
}

}  // namespace

namespace funcaoDBGridColunasPersonalizadas {

QString arquivo(const QTableView* grade)
{
    return PastaConfigs::arquivoDoFuncionario(GradeDados::nomeDoConteiner(grade) + QStringLiteral("colunas.ini"));
}

bool salvar(const QTableView* grade)
{
    if (!grade || !PastaConfigs::criar())
        return false;
    IniFile ini(arquivo(grade));
    const QHeaderView* titulos = grade->horizontalHeader();
    bool gravou = true;
    for (int posicao = 0; posicao < titulos->count(); ++posicao) {
        const bool visivel = !titulos->isSectionHidden(titulos->logicalIndex(posicao));
        // The write comes before `&& gravou` so a failed key does not stop the later ones; the
        // result is false if any write failed.
        gravou = ini.writeString(grade->objectName(), chaveDa(posicao),
                                 visivel ? QStringLiteral("-1") : QStringLiteral("0"))
                 && gravou;
    }
    return gravou;
}

void preparar(QTableView* grade, QMenu* menu, const QString& fixas)
{
    if (!grade || !menu)
        return;
    PastaConfigs::criar();
    const IniFile ini(arquivo(grade));
    // Without clearing, a second preparation would add a second set of items.
    menu->clear();
    QHeaderView* titulos = grade->horizontalHeader();
    for (int posicao = 0; posicao < titulos->count(); ++posicao) {
        const int coluna = titulos->logicalIndex(posicao);
        // Keys follow the visual position; a missing or unknown value leaves the column as
        // designed.
        const QString salvo = ini.readString(grade->objectName(), chaveDa(posicao));
        if (salvo == QLatin1String("-1"))
            titulos->showSection(coluna);
        else if (salvo == QLatin1String("0"))
            titulos->hideSection(coluna);

        QAction* item = menu->addAction(grade->model()->headerData(coluna, Qt::Horizontal).toString());
        item->setCheckable(true);
        item->setData(posicao);

        const QString campo = GradeDados::campo(grade, coluna);
        // Substring test on upper-cased text: with fixas "CLI_NOME", a field "NOME" is fixed as
        // well.
        if (!campo.isEmpty() && fixas.toUpper().contains(campo.toUpper())) {
            titulos->showSection(coluna);
            item->setEnabled(false);
        }
        item->setChecked(!titulos->isSectionHidden(coluna));

        // The item acts on the column it was made for, in this grid.
        QObject::connect(item, &QAction::triggered, grade, [grade, item, coluna] {
            QHeaderView* h = grade->horizontalHeader();
            // Acts on the logical column captured when the item was made, so moving columns later
            // does not retarget the item.
            h->setSectionHidden(coluna, !h->isSectionHidden(coluna));
            item->setChecked(!h->isSectionHidden(coluna));
            salvar(grade);
        });
    }
    // Done last, so the first click can only show a menu whose items are all in place.
    ligarMenu(grade, menu);
}

}  // namespace funcaoDBGridColunasPersonalizadas

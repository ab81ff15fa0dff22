/*
 * Lists the texts that a window shows cut off, so a test can expect an empty list. In each visible
 * table view, it measures each visible column's title and the cells of the rows in the viewport
 * against the column width, leaving the style's margin on each side. In each visible line edit
 * that holds text, it compares the ink of the text with the room above and below its line. Each
 * finding becomes one line with the widget's objectName, the text and the pixels involved.
 */
#include "TextosCortados.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyledItemDelegate>
#include <QTableView>

namespace {

// Room the style keeps on each side of a cell's text.
int margem(const QWidget* w)
{
    // The focus-frame margin plus one pixel. With a margin of 2, each side keeps 3 px, so a 100 px
    // column fits text up to 94 px wide.
    return w->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1;
}

QString textoDa(const QAbstractItemView* grade, const QModelIndex& indice)
{
    const QVariant valor = indice.data(Qt::DisplayRole);
    // Cells are measured as they are shown: a styled delegate's displayText, in the grid's locale,
    // formats them as the view does, and any other delegate falls back to the plain string.
    if (const auto* delegado = qobject_cast<const QStyledItemDelegate*>(grade->itemDelegateForIndex(indice)))
        return delegado->displayText(valor, grade->locale());
    return valor.toString();
}

}  // namespace

QStringList textosCortados(const QWidget& janela)
{
    QStringList cortados;
    for (const QTableView* grade : janela.findChildren<QTableView*>()) {
        // isVisibleTo is judged against janela, so a grid on a hidden page is skipped even when
        // the window itself is shown.
        if (!grade->isVisibleTo(&janela) || !grade->model())
            continue;
        const QAbstractItemModel* modelo = grade->model();
        const QFontMetrics letras(grade->font());
        const QHeaderView* titulos = grade->horizontalHeader();
        for (int coluna = 0; coluna < modelo->columnCount(); ++coluna) {
            if (grade->isColumnHidden(coluna))
                continue;
            const int largura = grade->columnWidth(coluna);
            const QString titulo = modelo->headerData(coluna, Qt::Horizontal).toString();
            // A title counts only when the header is visible, measured with the header's own font
            // and margin.
            if (titulos->isVisible() && QFontMetrics(titulos->font()).horizontalAdvance(titulo) + 2 * margem(titulos) > largura)
                cortados << QStringLiteral("%1: title \"%2\" in %3 px").arg(grade->objectName(), titulo).arg(largura);
            // rowAt gives -1 below the last row, so ultima < 0 means the rows end inside the
            // viewport and every row from the first in view is checked; on an empty grid rowAt(0)
            // is -1 and is clamped to 0.
            const int ultima = grade->rowAt(grade->viewport()->height() - 1);
            for (int linha = qMax(0, grade->rowAt(0)); linha < modelo->rowCount() && (ultima < 0 || linha <= ultima); ++linha) {
                const QString texto = textoDa(grade, modelo->index(linha, coluna));
                if (!texto.isEmpty() && letras.horizontalAdvance(texto) + 2 * margem(grade) > largura)
                    cortados << QStringLiteral("%1: \"%2\" in %3 px").arg(grade->objectName(), texto).arg(largura);
            }
        }
    }
    // A box lower than its letters cuts accents and descenders off ("Õ" of "CONFIGURAÇÕES").
    for (const QLineEdit* caixa : janela.findChildren<QLineEdit*>()) {
        if (!caixa->isVisibleTo(&janela) || caixa->text().isEmpty())
            continue;
        QStyleOptionFrame opcao;
        opcao.initFrom(caixa);
        // lineWidth is set before subElementRect so the contents rectangle leaves room for the
        // frame; a frameless box gets 0.
        opcao.lineWidth = caixa->hasFrame() ? caixa->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opcao, caixa) : 0;
        const QRect texto = caixa->style()->subElementRect(QStyle::SE_LineEditContents, &opcao, caixa)
                                .marginsRemoved(caixa->textMargins());
        // The box centres its line and clips at its edges: the accents of capitals rise above
        // the font's ascent in some fonts (Tahoma).
        const QFontMetrics letras(caixa->font());
        // The ink is measured from the baseline: top is negative above it and bottom is positive
        // below it.
        const QRect tinta = letras.tightBoundingRect(caixa->text());
        // The distance from the top of the contents to the baseline of a centred line. With 20 px
        // of contents, a line height of 16 and an ascent of 13, this gives (20-16+1)/2+13 = 15
        // above and 5 below.
        const int acima = (texto.height() - letras.height() + 1) / 2 + letras.ascent();
        if (-tinta.top() > acima || tinta.bottom() > texto.height() - acima)
            cortados << QStringLiteral("%1: \"%2\" needs %3 px above its line and %4 below, has %5 and %6")
                            .arg(caixa->objectName(), caixa->text())
                            .arg(-tinta.top())
                            .arg(tinta.bottom())
                            .arg(acima)
                            .arg(texto.height() - acima);
    }
    return cortados;
}

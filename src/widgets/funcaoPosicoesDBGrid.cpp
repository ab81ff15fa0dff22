/*
 * Saves and restores a grid's column order, widths and visibility as JSON, one file per program
 * version, employee, window and grid. salvar writes the columns in visual order, and carregar
 * replays that order by matching each entry's field name against the model. Columns are thus found
 * by field, not by their position in the model.
 */
#include "funcaoPosicoesDBGrid.h"

#include "Dataset.h"
#include "DatasetModel.h"
#include "Globais.h"
#include "GradeDados.h"
#include "ProgramVersion.h"
#include "funcaoPosicoesFormulario.h"

#include <QFile>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTableView>

namespace {

const QString chaveColunas = QStringLiteral("colunas");
const QString chaveCampo = QStringLiteral("campo");
const QString chaveTitulo = QStringLiteral("titulo");
const QString chaveLargura = QStringLiteral("largura");
const QString chaveVisivel = QStringLiteral("visivel");

}  // namespace

namespace funcaoPosicoesDBGrid {

QString arquivo(const QWidget* janela, const QTableView* grade)
{
    // The version string and employee code are part of the name, so a new version looks for a file
    // that does not exist yet.
    return PastaConfigs::caminho() + funcaoVersaoExe() + QString::number(Globais::CodigoFuncionarioLogado)
           + janela->objectName() + grade->objectName() + QStringLiteral("Columns.gcf");
}

bool salvar(const QWidget* janela, const QTableView* grade)
{
    const DatasetModel* modelo = GradeDados::modelo(grade);
    if (!janela || !modelo || !PastaConfigs::criar())
        return false;
    const QHeaderView* titulos = grade->horizontalHeader();
    QJsonArray colunas;
    // Walked in visual order, which carregar uses as the target order.
    for (int visual = 0; visual < titulos->count(); ++visual) {
        const int coluna = titulos->logicalIndex(visual);
        QJsonObject c;
        c[chaveCampo] = modelo->fieldAt(coluna);
        c[chaveTitulo] = modelo->headerData(coluna, Qt::Horizontal).toString();
        const bool visivel = !titulos->isSectionHidden(coluna);
        c[chaveVisivel] = visivel;
        // A hidden column has no width of its own to keep.
        if (visivel)
            c[chaveLargura] = titulos->sectionSize(coluna);
        colunas.append(c);
    }
    // QSaveFile writes to a temporary file and replaces the old one only on commit, so a failed
    // write keeps the previous layout.
    QSaveFile arquivoGcf(arquivo(janela, grade));
    if (!arquivoGcf.open(QIODevice::WriteOnly))
        return false;
    arquivoGcf.write(QJsonDocument(QJsonObject{{chaveColunas, colunas}}).toJson());
    return arquivoGcf.commit();
}

void carregar(const QWidget* janela, QTableView* grade)
{
    const DatasetModel* modelo = GradeDados::modelo(grade);
    if (!janela || !modelo)
        return;
    QFile arquivoGcf(arquivo(janela, grade));
    if (!arquivoGcf.open(QIODevice::ReadOnly))
        return;
    // Unreadable or malformed JSON yields an empty array and the grid stays unchanged.
    const QJsonArray colunas = QJsonDocument::fromJson(arquivoGcf.readAll()).object().value(chaveColunas).toArray();
    QHeaderView* titulos = grade->horizontalHeader();
    int posicao = 0;
    for (const QJsonValue& valor : colunas) {
        const QJsonObject c = valor.toObject();
        const int coluna = modelo->columnOf(c.value(chaveCampo).toString());
        if (coluna < 0)
            continue;
        // Each matched entry takes the next slot; skipped entries use none. Example: [A, X (gone),
        // B] puts A at 0 and B at 1.
        titulos->moveSection(titulos->visualIndex(coluna), posicao++);
        // An entry without "visivel" counts as visible.
        if (!c.value(chaveVisivel).toBool(true)) {
            titulos->hideSection(coluna);
            continue;
        }
        titulos->showSection(coluna);
        const int largura = c.value(chaveLargura).toInt();
        // A missing or zero width keeps the column's current size.
        if (largura > 0)
            titulos->resizeSection(coluna, largura);
    }
}

}  // namespace funcaoPosicoesDBGrid

/*
 * Small builders for the attendance windows' widgets: named line edits, labels tied to a control,
 * buttons, search tool buttons and read-only table views over a Dataset through a DatasetModel. It
 * also sums a money column over the rows a dataset holds.
 */
#include "ControlesAtendimento.h"

#include "Dataset.h"
#include "DatasetModel.h"
#include "Globais.h"
#include "InputStyle.h"
#include "LinhaBotoes.h"
#include "VinculoGrade.h"

#include <QAction>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

namespace ControlesAtendimento {

QString tituloMensagem()
{
    return Globais::NomePrograma + QStringLiteral(" - Mensagem");
}

QLineEdit* caixa(const char* nome, QWidget* pai)
{
    auto* c = new QLineEdit(pai);
    c->setObjectName(QLatin1String(nome));
    return c;
}

QLabel* rotulo(const QString& texto, QWidget* controle, QWidget* pai)
{
    auto* r = new QLabel(texto, pai);
    InputStyle::ligarRotulo(r, controle);
    return r;
}

void abaixoDoRotulo(QGridLayout* grade, int linha, int coluna, const QString& texto, QWidget* controle)
{
    // The label gets the control's parent widget as parent, so the control should already have
    // one.
    grade->addWidget(rotulo(texto, controle, controle->parentWidget()), linha, coluna);
    grade->addWidget(controle, linha + 1, coluna);
}

QPushButton* botao(const char* nome, const QString& texto, QWidget* pai)
{
    return novoBotao(QLatin1String(nome), texto, pai);
}

QToolButton* lupa(const char* nome, QWidget* pai)
{
    auto* b = new QToolButton(pai);
    b->setObjectName(QLatin1String(nome));
    b->setText(QStringLiteral("..."));
    b->setToolTip(QStringLiteral("Pesquisar"));
    // NoFocus keeps the search button out of the Tab order.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

DatasetModel* gradeLeitura(QTableView* g, Dataset* dados, const QStringList& colunas)
{
    auto* modelo = new DatasetModel(dados, g);
    modelo->setColumns(colunas);
    vincularGrade(g, modelo);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    // No edit trigger is set, so the view never opens an editor whatever the model allows.
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    return modelo;
}

QAction* grade(QTableView* g, Dataset* dados, const QStringList& colunas, const char* nomeItem, const QString& textoItem)
{
    DatasetModel* modelo = gradeLeitura(g, dados, colunas);
    // The name takes the room left; the other columns fit their titles and values. The model
    // rebuilds its columns whenever the dataset is reopened.
    const auto larguras = [g, modelo] {
        QHeaderView* h = g->horizontalHeader();
        // For example, with columns CLI_CODIGO, CLI_NOME and ATE_TOTAL only CLI_NOME stretches;
        // the other two fit their contents.
        for (int i = 0; i < modelo->columnCount(); ++i)
            h->setSectionResizeMode(i, modelo->fieldAt(i).endsWith(QLatin1String("_NOME")) ? QHeaderView::Stretch
                                                                                          : QHeaderView::ResizeToContents);
    };
    larguras();
    // Resize modes are set per section index, so they are set again whenever the model's columns
    // change.
    QObject::connect(modelo, &QAbstractItemModel::modelReset, g, larguras);
    QObject::connect(modelo, &QAbstractItemModel::columnsInserted, g, larguras);
    // With ActionsContextMenu the grid's own actions become its right-click menu, here the one
    // item added below.
    g->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* item = new QAction(textoItem, g);
    item->setObjectName(QLatin1String(nomeItem));
    g->addAction(item);
    return item;
}

Dinheiro soma(const Dataset& dados, const QString& campo)
{
    // An inactive or empty dataset gives a default Dinheiro, the same starting value the loop adds
    // to.
    if (!dados.isActive() || dados.isEmpty())
        return {};
    // The field index is looked up once, and each loaded row is read by position.
    const int coluna = dados.fieldIndex(campo);
    Dinheiro total;
    for (int i = 0; i < dados.recordCount(); ++i)
        total += Dinheiro::deVariant(dados.valueAt(i, coluna));
    return total;
}

}  // namespace ControlesAtendimento

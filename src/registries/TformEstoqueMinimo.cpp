/*
 * Lists the stock-controlled products whose stock is at or below their minimum and opens the
 * stock-entry dialog for the chosen one. The count for the notices panel and the listing share one
 * WHERE condition, so both select the same products. The constructor builds the grid and buttons
 * and fills the grid at once. A double-click, the entry button and Enter or Return on the grid all
 * lead to darEntrada, which runs the entry dialog modally and then lists again, so products raised
 * above their minimum drop out.
 */
#include "TformEstoqueMinimo.h"

#include "Acao.h"
#include "Globais.h"
#include "QueryFunctions.h"
#include "SqlRunner.h"
#include "TformEstoqueEntrada.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// A minimum of 0 (the column's default) or none means the product has no minimum.
const QString condicao = QStringLiteral(
    "PRO_CON_ESTOQUE = 1 AND PRO_MIN_ESTOQUE > 0 AND COALESCE(PRO_QTD_ESTOQUE, 0) <= PRO_MIN_ESTOQUE");

}  // namespace

QString TformEstoqueMinimo::sqlContagem()
{
    // The condition is appended as is; a count needs no ordering, unlike the listing.
    return QStringLiteral("SELECT COUNT(PRO_CODIGO) AS RESULTADO FROM PRODUTOS WHERE ") + condicao;
}

TformEstoqueMinimo::TformEstoqueMinimo(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("formEstoqueMinimo"));
    setWindowTitle(QStringLiteral(".:: Produtos no Estoque Mínimo ::."));
    resize(620, 400);

    // Four columns, in the order of the four selected fields; listar copies q.value(0) to
    // q.value(3) into columns 0 to 3.
    m_grade = new QTableWidget(0, 4, this);
    m_grade->setObjectName(QStringLiteral("gradeEstoqueMinimo"));
    m_grade->setAccessibleName(QStringLiteral("Produtos no estoque mínimo"));
    m_grade->setHorizontalHeaderLabels(
        {QStringLiteral("Código"), QStringLiteral("Produto"), QStringLiteral("Estoque"), QStringLiteral("Mínimo")});
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->verticalHeader()->hide();
    m_grade->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // The filter lets Enter and Return on the grid open the entry for the current row, as a
    // double-click does.
    m_grade->installEventFilter(this);
    connect(m_grade, &QTableWidget::cellDoubleClicked, this, [this] { darEntrada(); });

    bntEntrada = new QPushButton(QStringLiteral("Entrada no Estoque..."), this);
    bntEntrada->setObjectName(QStringLiteral("bntEntrada"));
    connect(bntEntrada, &QPushButton::clicked, this, [this] { darEntrada(); });
    auto* bntFechar = new QPushButton(QStringLiteral("Fechar"), this);
    bntFechar->setObjectName(QStringLiteral("bntFechar"));
    connect(bntFechar, &QPushButton::clicked, this, &QDialog::reject);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(bntEntrada);
    botoes->addWidget(bntFechar);
    auto* pilha = new QVBoxLayout(this);
    pilha->addWidget(m_grade);
    pilha->addLayout(botoes);

    listar();
}

void TformEstoqueMinimo::listar()
{
    Acao::executar([this] {
        QSqlQuery q = SqlRunner::prepare(
            QSqlDatabase::database(ConnectionNames::Banco, false),
            QStringLiteral("SELECT PRO_CODIGO, PRO_NOME, COALESCE(PRO_QTD_ESTOQUE, 0) AS QTD, PRO_MIN_ESTOQUE FROM "
                           "PRODUTOS WHERE ")
                + condicao + QStringLiteral(" ORDER BY PRO_NOME"),
            {});
        SqlRunner::exec(q);
        // Clearing first keeps repeated calls, such as the one after each entry, from appending
        // duplicate rows.
        m_grade->setRowCount(0);
        while (q.next()) {
            const int linha = m_grade->rowCount();
            m_grade->insertRow(linha);
            for (int coluna = 0; coluna < 4; ++coluna) {
                auto* celula = new QTableWidgetItem(SqlRunner::toText(q.value(coluna)));
                // Column 1 is the product name; the code, stock and minimum are numbers and are
                // right-aligned.
                if (coluna != 1)
                    celula->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                m_grade->setItem(linha, coluna, celula);
            }
        }
        // Preselecting the first product lets the button or Enter act without a click; an empty
        // result leaves nothing selected.
        if (m_grade->rowCount() > 0)
            m_grade->selectRow(0);
        // With no products listed the entry button is disabled, and darEntrada also returns early
        // because there is no current row.
        bntEntrada->setEnabled(m_grade->rowCount() > 0);
    });
}

void TformEstoqueMinimo::darEntrada()
{
    const int linha = m_grade->currentRow();
    // No current row, or a row without a code cell, means there is nothing to open.
    if (linha < 0 || !m_grade->item(linha, 0))
        return;
    TformEstoqueEntrada entrada(this);
    // The code is read back from the cell text; text that is not a number would give 0.
    entrada.produtoInicial(m_grade->item(linha, 0)->text().toInt());
    // exec blocks until the entry dialog closes; the dialog lives on the stack and is destroyed
    // when this method returns.
    entrada.exec();
    // Listing again drops the products that the entry raised above their minimum.
    listar();
}

bool TformEstoqueMinimo::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == m_grade && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            darEntrada();
            // Returning true consumes the key, so the grid never receives it.
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

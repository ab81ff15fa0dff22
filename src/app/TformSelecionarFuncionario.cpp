/*
 * Fills a list from the shared employees dataset each time the dialog is shown. On confirmation it
 * moves that dataset to the chosen row before accepting. Each item carries the employee code in
 * its UserRole data, so the choice is matched by code, not by list position. Both the Selecionar
 * button and activating an item go through confirmar().
 */
#include "TformSelecionarFuncionario.h"

#include "Acao.h"
#include "TformBanco.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TformSelecionarFuncionario::TformSelecionarFuncionario(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("formSelecionarFuncionario"));
    setWindowTitle(QStringLiteral("Selecione o Funcionário"));
    m_lista = new QListWidget(this);
    m_lista->setObjectName(QStringLiteral("lista_funcionarios"));
    auto* botoes = new QDialogButtonBox(this);
    auto* selecionar = botoes->addButton(QStringLiteral("Selecionar"), QDialogButtonBox::AcceptRole);
    selecionar->setObjectName(QStringLiteral("bntSelecionar"));
    auto* cancelar = botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    cancelar->setObjectName(QStringLiteral("bntCancelar"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_lista);
    layout->addWidget(botoes);
    resize(420, 360);
    connect(botoes, &QDialogButtonBox::accepted, this, Acao::protegido([this](auto&&...) { confirmar(); }));
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_lista, &QListWidget::itemActivated, this, Acao::protegido([this](auto&&...) { confirmar(); }));
}

void TformSelecionarFuncionario::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored, so the list is reloaded only when the program itself shows the dialog.
    if (!event->spontaneous())
        Acao::executar([this] { carregar(); });
}

void TformSelecionarFuncionario::carregar()
{
    // Reset first, so a dialog reopened after an earlier pick reports nothing until a new pick is
    // confirmed.
    ItemSelecionado = 0;
    Dataset* funcionarios = formBanco->qFuncionarios;
    funcionarios->close();
    // The shared query is closed and its SQL and parameters restored before it reopens, so a
    // filter left by another window does not narrow this list.
    funcionarios->restoreDesignSql();
    funcionarios->clearParams();
    funcionarios->open();
    m_lista->clear();
    for (funcionarios->first(); !funcionarios->eof(); funcionarios->next()) {
        auto* item = new QListWidgetItem(funcionarios->displayText(QStringLiteral("FUN_CODIGO")) + QStringLiteral(" - ")
                                             + funcionarios->text(QStringLiteral("FUN_NOME")),
                                         m_lista);
        item->setData(Qt::UserRole, funcionarios->value(QStringLiteral("FUN_CODIGO")));
    }
    m_lista->setCurrentRow(0);
}

void TformSelecionarFuncionario::confirmar()
{
    const QListWidgetItem* item = m_lista->currentItem();
    // Nothing happens when no row is current or the code is no longer found in the dataset, and
    // the dialog stays open.
    if (!item || !formBanco->qFuncionarios->locate(QStringLiteral("FUN_CODIGO"), item->data(Qt::UserRole)))
        return;
    ItemSelecionado = 1;
    accept();
}

/*
 * Builds the birthday window: a period choice, a grid of clients and the buttons, all connected in
 * the constructor, which ends by filling the grid once. listar reads the clients of the chosen
 * period for today's date and rebuilds every row. On the number cell it stores the client's
 * WhatsApp number under BotaoWhatsApp::NumeroRole, where the column's delegate finds it. The
 * delegate, a double click outside the number column and the greeting button all reach
 * enviarParabens with a row index. That method checks the index, selects the row and sends by the
 * client code read back from the grid.
 */
#include "TformAniversariantes.h"

#include "Acao.h"
#include "BotaoWhatsApp.h"
#include "InputStyle.h"
#include "LembreteWhatsApp.h"
#include "QueryFunctions.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using Aniversariantes::Periodo;

namespace {

// Grid column order; Colunas is the count (5) that sizes the table, so a new column goes before it
// and needs its header label in the constructor.
enum Coluna { Codigo, Nome, Aniversario, Idade, Numero, Colunas };

}  // namespace

TformAniversariantes::TformAniversariantes(Periodo inicial, Relatorio relatorio, QWidget* parent)
    : JanelaCaixa(parent), m_relatorio(std::move(relatorio))
{
    setObjectName(QStringLiteral("formAniversariantes"));
    setWindowTitle(QStringLiteral(".:: Clientes Aniversariantes ::."));
    resize(760, 460);

    cbPeriodo = new QComboBox(this);
    cbPeriodo->setObjectName(QStringLiteral("cbPeriodo"));
    cbPeriodo->addItems({QStringLiteral("Hoje"), QStringLiteral("Neste mês")});
    // Index 0 is "Hoje" and 1 is "Neste mês"; periodo() maps the index back with the same order,
    // so both places must change together.
    cbPeriodo->setCurrentIndex(inicial == Periodo::Hoje ? 0 : 1);
    auto* rotulo = new QLabel(QStringLiteral("Aniversariantes:"), this);
    InputStyle::ligarRotulo(rotulo, cbPeriodo);
    lb_resumo = new QLabel(this);
    lb_resumo->setObjectName(QStringLiteral("lb_resumo"));
    auto* topo = new QHBoxLayout;
    topo->addWidget(rotulo);
    topo->addWidget(cbPeriodo);
    topo->addSpacing(16);
    topo->addWidget(lb_resumo, 1);

    gradeAniversariantes = new QTableWidget(0, Colunas, this);
    gradeAniversariantes->setObjectName(QStringLiteral("gradeAniversariantes"));
    gradeAniversariantes->setAccessibleName(QStringLiteral("Clientes aniversariantes"));
    gradeAniversariantes->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Cliente"),
                                                     QStringLiteral("Aniversário"), QStringLiteral("Idade"),
                                                     QStringLiteral("Celular / Telefone")});
    gradeAniversariantes->setSelectionBehavior(QAbstractItemView::SelectRows);
    gradeAniversariantes->setSelectionMode(QAbstractItemView::SingleSelection);
    gradeAniversariantes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gradeAniversariantes->verticalHeader()->hide();
    gradeAniversariantes->horizontalHeader()->setSectionResizeMode(Nome, QHeaderView::Stretch);
    gradeAniversariantes->setItemDelegateForColumn(
        Numero, new BotaoWhatsApp(gradeAniversariantes, [this](int linha) { enviarParabens(linha); }));

    auto* botoes = new QHBoxLayout;
    bntFechar = botao(botoes, "bntFechar", QStringLiteral("Fechar Janela [ESC]"));
    botoes->addStretch(1);
    bntRelatorio = botao(botoes, "bntRelatorio", QStringLiteral("Relatório"));
    // The report button is only shown when a report callback was passed; its click calls the
    // callback with the period chosen.
    bntRelatorio->setVisible(bool(m_relatorio));
    bntParabens = botao(botoes, "bntParabens", QStringLiteral("Enviar parabéns por WhatsApp"));

    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(topo);
    raiz->addWidget(gradeAniversariantes, 1);
    raiz->addLayout(botoes);
    InputStyle::aplicar(this, InputStyle::EscapeFecha);

    // Changing the period rereads the list at once.
    connect(cbPeriodo, &QComboBox::currentIndexChanged, this, Acao::protegido([this](int) { listar(); }));
    connect(bntFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(bntRelatorio, &QPushButton::clicked, this, Acao::protegido([this](bool) { m_relatorio(periodo()); }));
    connect(bntParabens, &QPushButton::clicked, this,
            Acao::protegido([this](bool) { enviarParabens(gradeAniversariantes->currentRow()); }));
    connect(gradeAniversariantes, &QTableWidget::cellDoubleClicked, this, Acao::protegido([this](int linha, int coluna) {
                // On the number the click itself sends.
                if (coluna != Numero)
                    enviarParabens(linha);
            }));
    // The first listing runs during construction, so the grid is already filled when the dialog is
    // shown.
    Acao::executar([this] { listar(); });
}

Periodo TformAniversariantes::periodo() const
{
    return cbPeriodo->currentIndex() == 0 ? Periodo::Hoje : Periodo::Mes;
}

void TformAniversariantes::listar()
{
    const QDate hoje = QDate::currentDate();
    const QList<Aniversariantes::Cliente> clientes = Aniversariantes::listar(ConnectionNames::Banco, periodo(), hoje);
    // Setting the count to 0 first drops every item of the previous listing; the new rows are then
    // filled cell by cell below.
    gradeAniversariantes->setRowCount(0);
    gradeAniversariantes->setRowCount(int(clientes.size()));
    for (int linha = 0; linha < clientes.size(); ++linha) {
        const Aniversariantes::Cliente& c = clientes[linha];
        const QString numero = LembreteWhatsApp::numeroDoCliente(c.celular, c.telefone);
        const auto celula = [&](Coluna coluna, const QString& texto) {
            auto* item = new QTableWidgetItem(texto);
            // Code, birthday and age are right-aligned; name and number keep the default
            // alignment.
            if (coluna != Nome && coluna != Numero)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            gradeAniversariantes->setItem(linha, coluna, item);
            return item;
        };
        celula(Codigo, QString::number(c.codigo));
        celula(Nome, c.nome);
        celula(Aniversario, c.nascimento.toString(QStringLiteral("dd/MM")));
        celula(Idade, QString::number(Aniversariantes::idade(c.nascimento, hoje)));
        QTableWidgetItem* item = celula(Numero, LembreteWhatsApp::telefoneMostrado(c.celular, c.telefone));
        // The delegate and the tooltip use this number, which can differ from the text shown; an
        // empty one means no cellphone, as the tooltip then says.
        item->setData(BotaoWhatsApp::NumeroRole, numero);
        item->setToolTip(numero.isEmpty() ? QStringLiteral("Este cliente não tem celular cadastrado.")
                                          : QStringLiteral("Enviar parabéns por WhatsApp para +") + numero);
    }
    for (int coluna : {Codigo, Aniversario, Idade, Numero})
        gradeAniversariantes->resizeColumnToContents(coluna);
    // Selecting row 0 lets the greeting button act on the first client without a click; with no
    // clients the button is disabled instead.
    if (!clientes.isEmpty())
        gradeAniversariantes->selectRow(0);
    bntParabens->setEnabled(!clientes.isEmpty());
    lb_resumo->setText(QStringLiteral("%1 cliente(s).").arg(clientes.size()));
}

void TformAniversariantes::enviarParabens(int linha)
{
    // currentRow() is -1 with nothing selected, and any index outside the rows returns without
    // sending.
    if (linha < 0 || linha >= gradeAniversariantes->rowCount())
        return;
    gradeAniversariantes->selectRow(linha);
    // The client is found by the code text of the Codigo column, turned back into a number.
    LembreteWhatsApp::enviarParabens(gradeAniversariantes->item(linha, Codigo)->text().toInt());
}

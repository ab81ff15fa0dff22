/*
 * Dialog for entering bought products into stock. A product is chosen by barcode, by the search
 * window or by produtoInicial. Its code and stock flag wait in two hidden boxes until adicionar
 * validates the quantity and price and appends a line to the temporary list shown in the grid,
 * with the running total in the footer. confirmar turns every list row into a LinhaEntrada and
 * passes them all to confirmarEntradaNoEstoque in one call, closing the dialog only on success.
 * aoMostrar empties the list but not the boxes, so a product set by produtoInicial before showing
 * stays filled and gets the quantity focus.
 */
#include "TformEstoqueEntrada.h"

#include "Acao.h"
#include "Dataset.h"
#include "DatasetModel.h"
#include "EntradaEstoque.h"
#include "FieldInfo.h"
#include "FuncoesData.h"
#include "Globais.h"
#include "InputStyle.h"
#include "JanelaPesquisa.h"
#include "ListaDeLinhas.h"
#include "MessageService.h"
#include "RegrasCadastro.h"
#include "TformBanco.h"
#include "TformProdutosPesquisa.h"
#include "VinculoGrade.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QString titulo()
{
    return Globais::NomePrograma + QStringLiteral(" - Mensagem");
}

// "R$ " and the amount grouped by thousands: "R$ 1.234,56".
QString textoTotal(Dinheiro total)
{
    return QStringLiteral("R$ ") + total.textoMilhares();
}

QString precoDoProduto(const Dataset& produtos, int linha)
{
    const int campo = produtos.fieldIndex(QStringLiteral("PRO_P_COMPRA"));
    const QVariant valor = produtos.valueAt(linha, campo);
    // A NULL price gives empty text; any other value uses the field's own edit format.
    return valor.isNull() ? QString() : FieldFormat::editText(produtos.fieldAt(campo), valor);
}

}  // namespace

TformEstoqueEntrada::TformEstoqueEntrada(QWidget* parent) : PrimeiraExibicao(parent)
{
    setObjectName(QStringLiteral("formEstoqueEntrada"));
    setWindowTitle(QStringLiteral(".:: Entrada de Estoque ::."));
    m_lista = new ListaDeLinhas(QStringLiteral("qEstoqueProdutosTemp"), QStringLiteral("ESTOQUE_PRODUTOS_TEMP"),
                                QStringLiteral("EST_P_CODIGO"), QStringLiteral("EST_P_TOTAL"), this);
    montarTela();
    // Enter in the barcode box adds the line instead of moving on.
    InputStyle::manterEnter(ed_codigo_barras);
    InputStyle::aplicar(this, InputStyle::EscapeFecha);
    // Every change of the list rewrites the footer total.
    connect(m_lista, &ListaDeLinhas::mudou, this, &TformEstoqueEntrada::mostrarTotal);
}

void TformEstoqueEntrada::montarTela()
{
    resize(760, 480);
    auto* raiz = new QVBoxLayout(this);
    auto* caixas = new QGridLayout;
    // Creates a named QLineEdit, read-only when asked.
    auto caixa = [this](const char* nome, bool somenteLeitura) {
        auto* c = new QLineEdit(this);
        c->setObjectName(QLatin1String(nome));
        c->setReadOnly(somenteLeitura);
        return c;
    };
    ed_codigo_barras = caixa("ed_codigo_barras", false);
    ed_produto_nome = caixa("ed_produto_nome", true);
    ed_quantidade = caixa("ed_quantidade", false);
    ed_valor_unitario = caixa("ed_valor_unitario", true);
    ed_valor_total = caixa("ed_valor_total", true);
    ed_codigo_produto = caixa("ed_codigo_produto", true);
    // These hidden boxes carry the chosen product's code and stock flag. adicionar treats an empty
    // code as no product chosen.
    ed_codigo_produto->hide();
    ed_controla_estoque = caixa("ed_controla_estoque", true);
    ed_controla_estoque->hide();
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardPixmap(QStyle::SP_FileDialogContentsView));
    Image1->setToolTip(QStringLiteral("Pesquisar produto"));
    Image1->setAccessibleName(QStringLiteral("Pesquisar produto"));
    Image1->setCursor(Qt::PointingHandCursor);
    const std::pair<QString, QWidget*> colunas[] = {
        {QStringLiteral("Código de Barras"), ed_codigo_barras}, {QStringLiteral("Produto"), ed_produto_nome},
        {QString(), Image1},                                  {QStringLiteral("Quantidade"), ed_quantidade},
        {QStringLiteral("Valor Unitário"), ed_valor_unitario}, {QStringLiteral("Valor Total"), ed_valor_total}};
    int coluna = 0;
    for (const auto& [rotulo, controle] : colunas) {
        caixas->addWidget(new QLabel(rotulo, this), 0, coluna);
        caixas->addWidget(controle, 1, coluna, controle == Image1 ? Qt::AlignVCenter : Qt::Alignment());
        ++coluna;
    }
    // The product-name column takes most of the extra width.
    caixas->setColumnStretch(1, 3);
    bntAdicionar = new QPushButton(QStringLiteral("Adicionar"), this);
    bntAdicionar->setObjectName(QStringLiteral("bntAdicionar"));
    caixas->addWidget(bntAdicionar, 1, coluna);
    raiz->addLayout(caixas);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setAccessibleName(QStringLiteral("Produtos desta entrada"));
    m_modelo = new DatasetModel(m_lista->dados(), this);
    m_modelo->setColumns({QStringLiteral("EST_P_PRODUTO"), QStringLiteral("EST_P_NOME"), QStringLiteral("EST_P_QUANTIDADE"),
                          QStringLiteral("EST_P_PRECO"), QStringLiteral("EST_P_TOTAL")});
    vincularGrade(DBGrid1, m_modelo);
    // The grid cannot be edited; a line is removed through the context menu.
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addAction(QStringLiteral("Cancelar Entrada (Excluir da Lista)"), this, &TformEstoqueEntrada::cancelarEntrada);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& ponto) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(ponto)); });
    raiz->addWidget(DBGrid1, 1);

    auto* rodape = new QHBoxLayout;
    bntVoltar = new QPushButton(QStringLiteral("Voltar"), this);
    bntVoltar->setObjectName(QStringLiteral("bntVoltar"));
    rodape->addWidget(bntVoltar);
    rodape->addStretch(1);
    rodape->addWidget(new QLabel(QStringLiteral("Total da Compra:"), this));
    edTotalCompra = caixa("edTotalCompra", true);
    edTotalCompra->setText(textoTotal({}));
    rodape->addWidget(edTotalCompra);
    bntConfirmar = new QPushButton(QStringLiteral("Confirmar Entrada no Estoque"), this);
    bntConfirmar->setObjectName(QStringLiteral("bntConfirmar"));
    rodape->addWidget(bntConfirmar);
    raiz->addLayout(rodape);
    // In a QDialog an autoDefault button would be pressed by Enter in any box. Turning it off
    // leaves Enter to the event filter.
    for (QPushButton* b : {bntAdicionar, bntVoltar, bntConfirmar})
        b->setAutoDefault(false);

    connect(bntAdicionar, &QPushButton::clicked, this, &TformEstoqueEntrada::adicionar);
    connect(bntConfirmar, &QPushButton::clicked, this, &TformEstoqueEntrada::confirmar);
    connect(bntVoltar, &QPushButton::clicked, this, &QDialog::reject);
    // These widgets' keys, focus losses and clicks go through eventFilter below.
    for (QWidget* w : {static_cast<QWidget*>(ed_codigo_barras), static_cast<QWidget*>(ed_quantidade),
                       static_cast<QWidget*>(ed_valor_unitario), static_cast<QWidget*>(ed_produto_nome),
                       static_cast<QWidget*>(Image1)})
        w->installEventFilter(this);
}

void TformEstoqueEntrada::aoMostrar()
{
    // An unconfirmed list of an earlier use is gone.
    Acao::executar([this] { m_lista->esvaziar(); });
    // m_comProduto is true only when produtoInicial found the product.
    if (m_comProduto)
        ed_quantidade->setFocus();
    else
        ed_codigo_barras->setFocus();
}

bool TformEstoqueEntrada::eventFilter(QObject* objeto, QEvent* evento)
{
    const QEvent::Type tipo = evento->type();
    if (objeto == ed_codigo_barras && tipo == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        // Moving the focus to the button first sends the barcode box its FocusOut, which runs
        // saidaCodigoBarras and fills the product before adicionar reads ed_codigo_produto.
        // Returning true swallows the Enter.
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            // A scanned barcode and Enter add one unit at the purchase price.
            bntAdicionar->setFocus();
            adicionar();
            return true;
        }
    }
    // Focus losses are not consumed; they also reach the default handling below.
    if (tipo == QEvent::FocusOut && objeto == ed_codigo_barras)
        Acao::executar([this] { saidaCodigoBarras(); });
    // Leaving the quantity or price box recomputes the line total.
    if (tipo == QEvent::FocusOut && (objeto == ed_quantidade || objeto == ed_valor_unitario))
        calcularLinha();
    // A double click on the name or a click on the picture opens the search, and the event is
    // consumed.
    if ((tipo == QEvent::MouseButtonDblClick && objeto == ed_produto_nome)
        || (tipo == QEvent::MouseButtonRelease && objeto == Image1)) {
        escolherProduto();
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

void TformEstoqueEntrada::mensagem(const QString& texto, int icone) const
{
    MessageService::show(titulo(), texto, QMessageBox::Icon(icone));
}

void TformEstoqueEntrada::preencherProduto(const QVariant& codigo, const QString& barras, const QString& nome,
                                           const QString& preco, const QVariant& controle)
{
    ed_codigo_barras->setText(barras);
    ed_codigo_produto->setText(codigo.toString());
    ed_produto_nome->setText(nome);
    ed_controla_estoque->setText(controle.toString());
    // A purchase price stored negative (older data) is no price to buy at: the box opens for the
    // price of this purchase instead of refusing the read-only value forever.
    const std::optional<Dinheiro> cadastrado = funcaoDinheiroDoTexto(preco);
    const bool negativo = cadastrado && cadastrado->negativo();
    // The box is editable only for a negative stored price. For example, a stored "-5,00" leaves
    // an empty editable box and shows the warning; any other price is shown read-only.
    ed_valor_unitario->setReadOnly(!negativo);
    ed_valor_unitario->setText(negativo ? QString() : preco);
    if (negativo)
        mensagem(QStringLiteral("O preço de compra de %1 está negativo no cadastro (%2). Informe o valor unitário desta "
                                "compra e corrija o cadastro do produto.")
                     .arg(nome, preco),
                 QMessageBox::Warning);
}

bool TformEstoqueEntrada::preencherUnico(const QString& coluna, const QVariant& valor)
{
    // Uses the shared qExecuta of formBanco and closes it before and after. coluna goes into the
    // SQL text as is; the callers pass only fixed column names.
    Dataset& q = *formBanco->qExecuta;
    q.close();
    q.setSql(QStringLiteral("SELECT * FROM PRODUTOS WHERE ") + coluna + QStringLiteral(" = :valor"));
    q.clearParams();
    q.setParam(QStringLiteral("valor"), valor);
    q.open();
    // Exactly one row is required. Zero or several rows fill nothing and return false.
    const bool unico = q.recordCount() == 1;
    if (unico)
        preencherProduto(q.value(QStringLiteral("PRO_CODIGO")), q.text(QStringLiteral("PRO_BARRAS")),
                         q.text(QStringLiteral("PRO_NOME")), precoDoProduto(q, 0), q.value(QStringLiteral("PRO_CON_ESTOQUE")));
    q.close();
    return unico;
}

void TformEstoqueEntrada::saidaCodigoBarras()
{
    const QString barras = ed_codigo_barras->text().trimmed();
    if (barras.isEmpty())
        return;
    // A barcode that two products share fills nothing: the product is then picked by name.
    if (preencherUnico(QStringLiteral("PRO_BARRAS"), barras))
        ed_quantidade->setText(QStringLiteral("1"));
}

void TformEstoqueEntrada::escolherProduto()
{
    Acao::executar([this] {
        TformProdutosPesquisa pesquisa(this);
        const std::optional<EscolhaPesquisa> escolhido = PesquisaSelecao::escolher(pesquisa);
        // Picked or not, the row current when the search closed is taken; an empty result
        // changes nothing.
        if (const std::optional<EscolhaPesquisa> produto = escolhido ? escolhido : pesquisa.linhaAtual())
            preencherProduto(produto->valor(QStringLiteral("PRO_CODIGO")), produto->texto(QStringLiteral("PRO_BARRAS")),
                             produto->nome, precoDoProduto(*pesquisa.dados(), pesquisa.dados()->recNo()),
                             produto->valor(QStringLiteral("PRO_CON_ESTOQUE")));
        // The focus goes to the quantity even when nothing was taken.
        ed_quantidade->setFocus();
    });
}

void TformEstoqueEntrada::produtoInicial(int codigo)
{
    // Run before showing, this decides where aoMostrar puts the focus.
    Acao::executar([this, codigo] { m_comProduto = preencherUnico(QStringLiteral("PRO_CODIGO"), codigo); });
}

void TformEstoqueEntrada::calcularLinha()
{
    const int quantidade = quantidadeDaEntrada(ed_quantidade->text());
    const std::optional<Dinheiro> preco = funcaoDinheiroDoTexto(ed_valor_unitario->text());
    // The line total is shown only for a positive quantity and a non-negative price, for example 3
    // × 12,50 = 37,50. Otherwise the previous text stays.
    if (quantidade > 0 && preco && !preco->negativo())
        ed_valor_total->setText((*preco * quantidade).textoEdicao());
}

void TformEstoqueEntrada::limparCaixas()
{
    for (QLineEdit* c : {ed_codigo_barras, ed_produto_nome, ed_quantidade, ed_valor_unitario, ed_valor_total,
                         ed_codigo_produto, ed_controla_estoque})
        c->clear();
    // Read-only again, since preencherProduto may have opened the box for a negative price.
    ed_valor_unitario->setReadOnly(true);
}

void TformEstoqueEntrada::mostrarTotal()
{
    edTotalCompra->setText(textoTotal(m_lista->total()));
}

void TformEstoqueEntrada::adicionar()
{
    Acao::executar([this] {
        calcularLinha();
        // Shows the warning, focuses the box at fault and throws SilentAbort, so the rest of this
        // action does not run.
        const auto recusar = [this](const QString& texto, QWidget* foco) {
            mensagem(texto, QMessageBox::Warning);
            foco->setFocus();
            throw SilentAbort{};
        };
        if (ed_codigo_produto->text().isEmpty())
            recusar(QStringLiteral("Informe o produto."), ed_codigo_barras);
        // Whole units above zero: the stock is a count, and nothing lowers it here.
        if (const QString recusa = recusaDaQuantidade(ed_quantidade->text()); !recusa.isEmpty())
            recusar(recusa, ed_quantidade);
        const int quantidade = quantidadeDaEntrada(ed_quantidade->text());
        // A product bought for 0,00 (a free sample) still enters the stock.
        const std::optional<Dinheiro> valor = funcaoDinheiroDoTexto(ed_valor_unitario->text());
        if (!valor || valor->negativo())
            recusar(QStringLiteral("Informe o valor unitário."), ed_valor_unitario);
        const Dinheiro preco = *valor;
        // The row stores the price and the line total as doubles; the total is computed in
        // Dinheiro before the conversion.
        m_lista->adicionar({{QStringLiteral("EST_P_PRODUTO"), ed_codigo_produto->text().toInt()},
                            {QStringLiteral("EST_P_NOME"), ed_produto_nome->text()},
                            {QStringLiteral("EST_P_QUANTIDADE"), quantidade},
                            {QStringLiteral("EST_P_PRECO"), preco.toDouble()},
                            {QStringLiteral("EST_P_TOTAL"), (preco * quantidade).toDouble()}});
        limparCaixas();
        ed_codigo_barras->setFocus();
    });
}

void TformEstoqueEntrada::cancelarEntrada()
{
    Acao::executar([this] {
        // Removes the grid's current line, then recomputes the line total box.
        m_lista->removerAtual();
        calcularLinha();
    });
}

void TformEstoqueEntrada::confirmar()
{
    Acao::executar([this] {
        // An empty list gives a warning and stops without closing the dialog.
        if (m_lista->vazia()) {
            mensagem(QStringLiteral("Primeiro adicione os produtos na lista."), QMessageBox::Warning);
            ed_codigo_barras->setFocus();
            return;
        }
        QList<LinhaEntrada> linhas;
        // Each row's quantity is read back through double to int and its price through
        // Dinheiro::deDouble.
        for (const QVariantMap& l : m_lista->linhas())
            linhas << LinhaEntrada{l.value(QStringLiteral("EST_P_PRODUTO")).toInt(), l.value(QStringLiteral("EST_P_NOME")).toString(),
                                   int(l.value(QStringLiteral("EST_P_QUANTIDADE")).toDouble()),
                                   Dinheiro::deDouble(l.value(QStringLiteral("EST_P_PRECO")).toDouble())};
        try {
            // All lines go to the stock in a single call; both error messages below tell the user
            // that no entry was applied.
            confirmarEntradaNoEstoque(linhas);
        } catch (const ProdutoAusente& e) {
            mensagem(QStringLiteral("O produto %1 - %2 não existe mais (foi excluído em outra estação?). Nenhuma entrada foi "
                                    "aplicada: retire-o da lista e confirme de novo.")
                         .arg(e.linha.produto)
                         .arg(e.linha.nome),
                     QMessageBox::Warning);
            // The dialog and its list stay open, so the user can remove the missing product and
            // confirm again.
            return;
        } catch (const std::exception& e) {
            mensagem(Acao::textoErroTecnico(QStringLiteral("Erro ao confirmar a entrada no estoque. Nenhuma entrada foi aplicada."),
                                            Acao::textoDoErro(e)),
                     QMessageBox::Critical);
            return;
        }
        mensagem(QStringLiteral("Entrada de Produtos no Estoque Concluída com Sucesso!"), QMessageBox::Information);
        // The dialog is accepted only after the entry succeeded.
        accept();
    });
}

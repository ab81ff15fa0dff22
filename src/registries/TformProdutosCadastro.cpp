/*
 * Builds the product editor over a product dataset and hooks EditorCadastro's steps. Its boxes are
 * bound to PRO_ columns through the binder. validar checks the stock-control choice and both
 * prices, novoProduto and iniciarNovoRegistro fill a new row, and aoMostrarCadastro restores what
 * showing a row resets. The stock quantity can be typed only when the setting
 * formCadastroProdutoEstoqueSemEntrada reads "-1". The retail price is filled from the purchase
 * price when its box gains focus while not positive. The supplier list comes from
 * formBanco->qFornecedores, which escolherFornecedor reopens.
 */
#include "TformProdutosCadastro.h"

#include "TformProdutosPesquisa.h"

#include "Acao.h"
#include "DataBinder.h"
#include "Dataset.h"
#include "Globais.h"
#include "InputStyle.h"
#include "PadroesCadastro.h"
#include "RegrasCadastro.h"
#include "TformBanco.h"
#include "TformBancoExclusivo.h"
#include "TformModuloFornecedoresPesquisa.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QValidator>

#include <optional>

namespace {

// Column names shared by the binding, the validation and the new-row defaults below.
const QString cCodigo = QStringLiteral("PRO_CODIGO");
const QString cNome = QStringLiteral("PRO_NOME");
const QString cFornecedor = QStringLiteral("PRO_FORNECEDOR");
const QString cControle = QStringLiteral("PRO_CON_ESTOQUE");
const QString cCompra = QStringLiteral("PRO_P_COMPRA");
const QString cVarejo = QStringLiteral("PRO_P_VAREJO");
const QString cCadastro = QStringLiteral("PRO_CADASTRO");
const QString cAlteracao = QStringLiteral("PRO_ALTERACAO");
const QString sim = QStringLiteral("SIM");
const QString nao = QStringLiteral("NÃO");

// Tells the base which table it edits and which columns hold the code, the name and the change
// date.
TabelaCadastro tabelaProdutos()
{
    TabelaCadastro t;
    t.tabela = QStringLiteral("PRODUTOS");
    t.campoCodigo = cCodigo;
    t.campoNome = cNome;
    t.campoAlteracao = cAlteracao;
    return t;
}

// Refuses every typed change; the program's own texts still show.
class RecusaTudo : public QValidator {
public:
    using QValidator::QValidator;
    // Every keystroke is rejected, while text set by the program is not validated and still
    // appears.
    State validate(QString&, int&) const override { return Invalid; }
};

// "SIM" stores 1, "NÃO" stores 2.
int valorControle(const QString& item)
{
    // Any text other than "SIM", including an empty one, maps to 2.
    return item == sim ? 1 : 2;
}

}  // namespace

TformProdutosCadastro::TformProdutosCadastro(QWidget* parent, Dataset* produtos)
    : EditorCadastro(produtos ? produtos : formBancoExclusivo->qProdutos, tabelaProdutos(),
                     {QStringLiteral("Informe o nome do produto."), QStringLiteral("Erro ao incluir novo produto."),
                      Globais::NomePrograma + QStringLiteral(" - Mensagem")},
                     parent)
{
    try {
        if (!formBanco->qFornecedores->isActive())
            formBanco->qFornecedores->open();
        // Only the exact text "-1" opens the stock box; any other value, and a failed read, leaves
        // m_estoqueLivre false.
        m_estoqueLivre = PadroesCadastro::ler(QStringLiteral("formCadastroProdutoEstoqueSemEntrada")) == QLatin1String("-1");
    } catch (...) {
        // Without suppliers the list stays empty; without the setting the stock stays closed.
    }
    // montarPrincipal runs as an argument here, so every box exists before the connects below use
    // the pointers.
    montarJanela(QStringLiteral("formProdutosCadastro"), QStringLiteral(".:: ") + Globais::NomePrograma + QStringLiteral(" :: Cadastro de Produtos ::."),
                 montarPrincipal());
    setLegendasBotoes(QStringLiteral("Salvar Cadastro"), QStringLiteral("Salvar Cadastro e Cadastrar Novo"));
    ligarNome(ed_nome, nullptr, nullptr, {});
    ligarFoto(foto, rotuloFoto, QStringLiteral("PRO_FOTO"),
              QStringLiteral("All (*.gif;*.png;*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf;*.tif;*.tiff);;GIF (*.gif);;PNG (*.png);;"
                             "JPEG (*.jpg);;JPEG (*.jpeg);;Bitmap (*.bmp);;Ícone (*.ico);;EMF (*.emf);;WMF (*.wmf);;"
                             "TIFF (*.tif);;TIFF (*.tiff)"));
    // The retail price: the purchase price with the markup of the settings, also over a price
    // that is not above zero.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* novo) {
        // Returns unless focus has just entered the retail box and the stored retail price is not
        // positive. A stored 0.00 is replaced on entry; a stored 5.00 is left as it is.
        if (novo != ed_preco_varejo || dinheiro(cVarejo).positivo())
            return;
        Acao::executar([this] {
            gravarDinheiro(cVarejo, funcaoPrecoComMargem(dinheiro(cCompra), PadroesCadastro::ler(
                                                                                QStringLiteral("formProdutosCadastro_PRECO_VAREJO"))));
            // The whole box is selected so that typing replaces the computed price.
            ed_preco_varejo->selectAll();
        });
    });
    // activated fires only on a user's choice, so setCurrentText in mostrarControleEstoque never
    // writes the column.
    connect(ed_controlar_estoque, &QComboBox::activated, this, [this](int) {
        Acao::executar([this] { gravarValor(cControle, valorControle(ed_controlar_estoque->currentText())); });
    });
    connect(ChecaAtivo, &QCheckBox::clicked, this, [this](bool marcado) {
        // clicked fires only on a user's click; the isVisible check keeps the warning to a shown
        // window.
        if (!marcado && isVisible())
            informacao(QStringLiteral("ATENÇÃO: Quando desativado, o produto não será exibido nos aviso de produtos em falta!"));
    });
    concluirMontagem();
    // With the setting off, the box is made unreachable: the validator rejects typing, read-only
    // and no focus keep the cursor out, and the button colour marks it as not editable.
    if (!m_estoqueLivre) {
        // Only the stock entry moves the stock: nothing typed reaches the box.
        ed_qtd_estoque->setValidator(new RecusaTudo(ed_qtd_estoque));
        ed_qtd_estoque->setReadOnly(true);
        ed_qtd_estoque->setFocusPolicy(Qt::NoFocus);
        QPalette paleta = ed_qtd_estoque->palette();
        paleta.setColor(QPalette::Base, QApplication::palette().color(QPalette::Button));
        ed_qtd_estoque->setPalette(paleta);
        // Clicking the locked box tells the user where stock is entered.
        aoClicar(ed_qtd_estoque, [this] {
            informacao(QStringLiteral("O estoque deve ser registrado pelo menu \"Entrada de Estoque\""));
        });
    }
}

QWidget* TformProdutosCadastro::montarPrincipal()
{
    auto* pagina = new QWidget(this);
    Formulario f(pagina);
    caixaCodigo(f);
    ed_barras = caixaTexto(QStringLiteral("ed_barras"), QStringLiteral("PRO_BARRAS"));
    f.por(ed_barras, QStringLiteral("Código de Barras"), 2);
    ed_nome = caixaTexto(QStringLiteral("ed_nome"), cNome);
    f.por(ed_nome, QStringLiteral("Nome do Produto"), 3);

    f.novaLinha();
    ed_fornecedor = new QComboBox(pagina);
    ed_fornecedor->setObjectName(QStringLiteral("ed_fornecedor"));
    // The combo lists formBanco->qFornecedores by FOR_NAME and binds its value to PRO_FORNECEDOR
    // against FOR_CODIGO.
    binder()->bindLookup(ed_fornecedor, cFornecedor, formBanco->qFornecedores, QStringLiteral("FOR_CODIGO"),
                         QStringLiteral("FOR_NOME"));
    f.por(ed_fornecedor, QStringLiteral("Fornecedor"), 3);
    iconeDeLista(f, QStringLiteral("Image1"), QStringLiteral("Fornecedores"), [this] { escolherFornecedor(); });
    ed_controlar_estoque = new QComboBox(pagina);
    ed_controlar_estoque->setObjectName(QStringLiteral("ed_controlar_estoque"));
    // Items are compared by text, not by index, in valorControle and mostrarControleEstoque.
    ed_controlar_estoque->addItems({sim, nao});
    f.por(ed_controlar_estoque, QStringLiteral("Controlar Est.?"));

    f.novaLinha();
    ed_qtd_estoque = caixaTexto(QStringLiteral("ed_qtd_estoque"), QStringLiteral("PRO_QTD_ESTOQUE"), Caixa::Livre);
    f.por(ed_qtd_estoque, QStringLiteral("Qt. Estoque"));
    ed_min_estoque = caixaTexto(QStringLiteral("ed_min_estoque"), QStringLiteral("PRO_MIN_ESTOQUE"), Caixa::Livre);
    f.por(ed_min_estoque, QStringLiteral("Estoque Mínimo"));
    ed_preco_compra = caixaTexto(QStringLiteral("ed_preco_compra"), cCompra, Caixa::Livre);
    f.por(ed_preco_compra, QStringLiteral("Preço de compra"));
    ed_preco_varejo = caixaTexto(QStringLiteral("ed_preco_varejo"), cVarejo, Caixa::Livre);
    f.por(ed_preco_varejo, QStringLiteral("Preço de varejo"));
    ChecaAtivo = new QCheckBox(QStringLiteral("ATIVO?"), pagina);
    ChecaAtivo->setObjectName(QStringLiteral("ChecaAtivo"));
    // Checked stores 1 and unchecked stores 0 in PRO_STATUS.
    binder()->bind(ChecaAtivo, QStringLiteral("PRO_STATUS"), 1, 0);
    f.junto(ChecaAtivo);

    f.novaLinha();
    datasDoRegistro(f, cCadastro, QStringLiteral("Dt. de Cadastro"));

    rotuloFoto = new QLabel(QStringLiteral("Foto (clique na foto para alterar)"), pagina);
    rotuloFoto->setObjectName(QStringLiteral("rotuloFoto"));
    rotuloFoto->setAlignment(Qt::AlignCenter);
    foto = new QLabel(pagina);
    foto->setObjectName(QStringLiteral("foto"));
    foto->setFixedSize(160, 120);
    foto->setAlignment(Qt::AlignCenter);
    foto->setFrameShape(QFrame::Box);
    // The photo takes a new column to the right of every field, with its label in row 0 and the
    // picture spanning rows 1 to 3.
    const int colunaFoto = f.grade()->columnCount();
    f.grade()->addWidget(rotuloFoto, 0, colunaFoto, Qt::AlignBottom);
    f.grade()->addWidget(foto, 1, colunaFoto, 3, 1, Qt::AlignTop | Qt::AlignHCenter);

    // The button is hidden and reached only by its object name; a click applies the default
    // supplier to the current row.
    auto* bntPadraoForFraGru = new QPushButton(pagina);
    bntPadraoForFraGru->setObjectName(QStringLiteral("bntPadraoForFraGru"));
    bntPadraoForFraGru->setVisible(false);
    connect(bntPadraoForFraGru, &QPushButton::clicked, this, [this] { padraoFornecedor(*dataset()); });
    setMinimumWidth(760);
    return pagina;
}

void TformProdutosCadastro::aoMostrarCadastro()
{
    ed_barras->setFocus(Qt::OtherFocusReason);
    // The binder made the box editable again when it showed the row.
    ed_qtd_estoque->setReadOnly(!m_estoqueLivre);
    // The combo is not bound, so it is set again from the row each time the row is shown.
    mostrarControleEstoque();
}

void TformProdutosCadastro::mostrarControleEstoque()
{
    // Empty shows as "NÃO".
    ed_controlar_estoque->setCurrentText(dataset()->value(cControle).toInt() == 1 ? sim : nao);
}

void TformProdutosCadastro::validar()
{
    // The base checks run first, so their warnings come before the ones here.
    EditorCadastro::validar();
    if (ed_controlar_estoque->currentText().isEmpty()) {
        aviso(QStringLiteral("Informe se deseja ou não controlar o estoque."));
        devolverFoco(ed_controlar_estoque);
        throw SilentAbort{};
    }
    // A negative price would reach the stock entry and the sales as money the other way round.
    const std::pair<QLineEdit*, QString> precos[] = {{ed_preco_compra, QStringLiteral("Preço de compra")},
                                                     {ed_preco_varejo, QStringLiteral("Preço de varejo")}};
    for (const auto& [caixa, rotulo] : precos) {
        // The stored column is checked, not the box text; the box only picks the column and takes
        // the focus back.
        if (dinheiro(caixa == ed_preco_compra ? cCompra : cVarejo).negativo()) {
            aviso(QStringLiteral("O valor de \"%1\" não pode ser negativo.").arg(rotulo));
            devolverFoco(caixa);
            throw SilentAbort{};
        }
    }
    // What the list shows is what is stored (an empty value shows "NÃO").
    if (dataset()->isNull(cControle))
        gravarValor(cControle, valorControle(ed_controlar_estoque->currentText()));
}

void TformProdutosCadastro::escolherFornecedor()
{
    // Opened to browse: a double-click there edits the supplier; the row it stands on is taken.
    std::optional<EscolhaPesquisa> atual;
    {
        // The search lives only inside this block; the current row is taken before the window is
        // destroyed.
        TformModuloFornecedoresPesquisa pesquisa(this);
        pesquisa.exec();
        atual = pesquisa.linhaAtual();
    }
    // When no row is returned the supplier stays as it was.
    if (atual)
        gravarValor(cFornecedor, atual->valor(QStringLiteral("FOR_CODIGO")));
    Dataset& fornecedores = *formBanco->qFornecedores;
    // Back to every supplier's name, as the product search lists them.
    LeituraNomes::abrir(fornecedores, TformProdutosPesquisa::fornecedores());
}

void TformProdutosCadastro::padraoFornecedor(Dataset& produtos)
{
    codigoPadrao(produtos, cFornecedor, QStringLiteral("formProdutosCadastro_FORNECEDOR"));
}

void TformProdutosCadastro::aoGravar()
{
    informacao(QStringLiteral("Produto salvo com sucesso!"));
}

void TformProdutosCadastro::iniciarNovoRegistro()
{
    // The new row's stock-control value is empty, so the combo is reset to "NÃO" to match.
    novoProduto(*dataset());
    mostrarControleEstoque();
    ed_barras->setFocus(Qt::OtherFocusReason);
}

void TformProdutosCadastro::novoProduto(Dataset& produtos)
{
    // Both dates are set at insertion; PRO_STATUS 1 shows the Ativo box as checked.
    incluirDatado(produtos, cCadastro, cAlteracao);
    produtos.setValue(QStringLiteral("PRO_STATUS"), 1);
    padraoFornecedor(produtos);
}

void TformProdutosCadastro::editarProduto(Dataset& produtos)
{
    editarDatado(produtos, cAlteracao);
}

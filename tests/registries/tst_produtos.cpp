/*
 * Drives the product search, the product editor and the stock-entry window on a product table
 * reset before each test, then checks what they show and store. init leaves one supplier and four
 * products: two share a barcode so that lookup is ambiguous, and QUEBRA fails any update through
 * the trigger initTestCase installs. The helper structs show their windows on construction, and
 * Editor positions the shared product dataset first, so the dataset read through produtos() is the
 * one the windows use. The last two tests call confirmarEntradaNoEstoque on a server database
 * against a second connection in another thread, stepped through promises, and are skipped when no
 * server is configured.
 */
#include "AjudaJanelas.h"
#include "DatabaseError.h"
#include "Dataset.h"
#include "EntradaEstoque.h"
#include "FileDialogService.h"
#include "Globais.h"
#include "JanelaModal.h"
#include "ListaDeLinhas.h"
#include "MessageCatcher.h"
#include "ProgramaInstalado.h"
#include "TestDatabase.h"
#include "TformBanco.h"
#include "EsperaBloqueio.h"
#include "ModuloSalaoTeste.h"
#include "TformBancoExclusivo.h"
#include "TformEstoqueEntrada.h"
#include "TformModuloFornecedoresPesquisa.h"
#include "TformProdutosCadastro.h"
#include "TformProdutosPesquisa.h"
#include "funcaoConfiguracoes.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <future>

using namespace AjudaJanelas;

namespace {

// The data behind the product search, reached through the shared qProdutos, so search, editor and
// test read the same rows.
Dataset& produtos() { return AjudaJanelas::dadosDaPesquisa(*formBancoExclusivo->qProdutos); }

// Looks the code up by name; the fixture keeps names unique, so one row answers.
int codigo(const QString& nome)
{
    return codigoDe(QStringLiteral("PRODUTOS"), QStringLiteral("PRO_CODIGO"), QStringLiteral("PRO_NOME"), nome);
}

int estoque(const QString& nome)
{
    // Reads the stock straight from the table, bypassing the windows' datasets.
    return valor(QStringLiteral("SELECT PRO_QTD_ESTOQUE FROM PRODUTOS WHERE PRO_NOME = :n"), {{"n", nome}}).toInt();
}

QString centavosDe(const QString& coluna, const QString& nome)
{
    // Multiplies by 100 and casts in the database so prices compare as exact integer strings:
    // 12.50 becomes "1250". The column name is spliced into the SQL, so only literal column names
    // are passed.
    return valor(QStringLiteral("SELECT CAST(%1 * 100 AS BIGINT) FROM PRODUTOS WHERE PRO_NOME = :n").arg(coluna),
                 {{"n", nome}});
}

// The product search window, shown on construction.
struct JanelaProdutos : Aberta<TformProdutosPesquisa> {
    explicit JanelaProdutos(bool editar = false)
    {
        // The "editar" property is set before the window is shown.
        janela->setProperty("editar", editar);
        mostrar();
    }
    // Clicks the cell of the first row.
    void clicarPrimeira()
    {
        // The grid of results.
        auto* grade = c<QTableView>("ExibeDados");
        // Clicks the centre of column 2 in row 0, so the click lands on a visible cell of the
        // first result.
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(grade->model()->index(0, 2)).center());
    }
};

// The product editor on a new row (existente = 0) or on the product with that code, prepared the
// way the search prepares it before opening.
struct Editor : Aberta<TformProdutosCadastro> {
    explicit Editor(int existente = 0)
    {
        prepararLinha(produtos(), QStringLiteral("PRO_CODIGO"), existente, &TformProdutosCadastro::novoProduto,
                      &TformProdutosCadastro::editarProduto);
        mostrar();
    }
};

// The stock-entry window, shown on construction.
struct Entrada : Aberta<TformEstoqueEntrada> {
    Entrada() { mostrar(); }
    // A line by barcode: Enter in the barcode box adds one unit at the purchase price; then the
    // quantity is changed when asked for.
    void linha(const QString& barras, const QString& quantidade = {})
    {
        // The barcode box.
        auto* caixa = c<QLineEdit>("ed_codigo_barras");
        caixa->setFocus();
        // Cleared so a previous barcode does not prefix the new one.
        caixa->clear();
        teclar(caixa, barras);
        // No quantity: Enter in the barcode box adds the line with one unit.
        if (quantidade.isEmpty()) {
            QTest::keyClick(caixa, Qt::Key_Return);
            return;
        }
        // With a quantity, the quantity box is focused and cleared before typing, and the Add
        // button adds the line.
        c("ed_quantidade")->setFocus();
        c<QLineEdit>("ed_quantidade")->clear();
        teclar(c("ed_quantidade"), quantidade);
        c<QPushButton>("bntAdicionar")->click();
    }
    // The displayed total, formatted like "R$ 10.010,00".
    QString total() const { return c<QLineEdit>("edTotalCompra")->text(); }
};

}  // namespace

// Each private slot is one test; init runs before each of them.
class TestProdutos : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramaInstalado> programa;
    std::unique_ptr<ModuloSalaoTeste> salao;

private slots:
    void initTestCase()
    {
        programa = std::make_unique<ProgramaInstalado>();
        QVERIFY2(programa->pronto(), qPrintable(programa->erro));
        salao = std::make_unique<ModuloSalaoTeste>();
        VERIFICAR_OK(salao->preparo);
        // A failure half way through a stock entry: any update of this product is refused.
        QVERIFY(executar(QStringLiteral("CREATE EXCEPTION E_FALHA_TESTE 'falha provocada'")));
        QVERIFY(executar(QStringLiteral("CREATE TRIGGER T_FALHA_TESTE FOR PRODUTOS BEFORE UPDATE AS BEGIN "
                                        "IF (NEW.PRO_NOME = 'QUEBRA') THEN EXCEPTION E_FALHA_TESTE; END")));
    }

    void cleanupTestCase()
    {
        salao.reset();
        programa.reset();
    }

    // Runs before each test, so every test starts from the same rows and settings whatever the
    // previous one did.
    void init()
    {
        Globais::CodigoFuncionarioLogado = 1;
        // Products are deleted before suppliers, so no product is left pointing at a removed
        // supplier.
        QVERIFY(executar(QStringLiteral("DELETE FROM PRODUTOS")));
        QVERIFY(executar(QStringLiteral("DELETE FROM FORNECEDORES")));
        QVERIFY(inserir(QStringLiteral("FORNECEDORES"), {{"FOR_CODIGO", 7}, {"FOR_NOME", "DISTRIBUIDORA BELA"}}));
        // Supplier 7 with stock 10 and purchase price 10; most stock-entry totals below start from
        // these numbers.
        QVERIFY(inserir(QStringLiteral("PRODUTOS"), {{"PRO_NOME", "XAMPU D'ÁGUA"}, {"PRO_BARRAS", "789001"}, {"PRO_FORNECEDOR", 7},
                                                     {"PRO_QTD_ESTOQUE", 10}, {"PRO_P_COMPRA", 10}, {"PRO_P_VAREJO", 18.9}}));
        // ESMALTE and ESMALTE GEMEO share barcode 789002, so a lookup by that barcode finds two
        // products and picks none.
        QVERIFY(inserir(QStringLiteral("PRODUTOS"), {{"PRO_NOME", "ESMALTE"}, {"PRO_BARRAS", "789002"}, {"PRO_P_COMPRA", 3.5},
                                                     {"PRO_P_VAREJO", 7}, {"PRO_STATUS", 1}}));
        QVERIFY(inserir(QStringLiteral("PRODUTOS"), {{"PRO_NOME", "ESMALTE GEMEO"}, {"PRO_BARRAS", "789002"}, {"PRO_P_VAREJO", 7}}));
        // Named QUEBRA, so the trigger refuses any update of it.
        QVERIFY(inserir(QStringLiteral("PRODUTOS"), {{"PRO_NOME", "QUEBRA"}, {"PRO_BARRAS", "789009"}, {"PRO_QTD_ESTOQUE", 1},
                                                     {"PRO_P_COMPRA", 1}, {"PRO_P_VAREJO", 2}}));
        // An empty value is written to each of the four settings, so a setting changed by one test
        // does not reach the next.
        for (const char* chave : {"formProdutosPesquisa_CAMPO", "formProdutosCadastro_PRECO_VAREJO",
                                  "formProdutosCadastro_FORNECEDOR", "formCadastroProdutoEstoqueSemEntrada"})
            funcaoAtualizaConfig(QString(), QLatin1String(chave));
    }

    void aberturaMostraPesquisaPronta()
    {
        MessageCatcher mensagens;
        // The search field setting is written before the window opens, so the window must start on
        // it.
        funcaoAtualizaConfig(QStringLiteral("COD. DE BARRAS"), QStringLiteral("formProdutosPesquisa_CAMPO"));
        JanelaProdutos j;
        QCOMPARE(j.janela->windowTitle(), QStringLiteral(".:: Velora Salão de Beleza :: Produtos - Pesquisa ::."));
        QCOMPARE(j.c<QComboBox>("ComboCampo")->currentText(), QStringLiteral("COD. DE BARRAS"));
        QCOMPARE(j.c<QComboBox>("produtos_grupos")->count(), 1);
        // Opening the product search also leaves the shared suppliers dataset on this SQL.
        QCOMPARE(AjudaJanelas::dadosDaPesquisa(*formBanco->qFornecedores).sql(), QStringLiteral("SELECT * FROM FORNECEDORES ORDER BY FOR_NOME"));
        QCOMPARE(j.c<QComboBox>("ComboOrdenar")->currentText(), QStringLiteral("CÓDIGO"));
        // The XAMPU product is among the rows loaded on opening.
        QVERIFY(produtos().locate(QStringLiteral("PRO_NOME"), QStringLiteral("XAMPU D'ÁGUA")));
        // FORNECEDOR_NOME comes from supplier 7, the product's PRO_FORNECEDOR.
        QCOMPARE(produtos().text(QStringLiteral("FORNECEDOR_NOME")), QStringLiteral("DISTRIBUIDORA BELA"));
        // Opening raises no message at all.
        QVERIFY(mensagens.messages.isEmpty());
    }

    // The wholesale and promotion prices are offered only where PRODUTOS has them.
    void precosExtrasSoComAsColunas()
    {
        QStringList itens;
        // Lists the search items for a table without the extra price columns (false).
        for (const ItemPesquisa& item : TformProdutosPesquisa::descricaoProdutos(false).itens)
            itens << item.texto;
        QVERIFY(!itens.contains(QStringLiteral("PREÇO DE ATACADO")));
        QCOMPARE(itens.size(), 8);
        JanelaProdutos j;
        // The window built on this database offers eight, so it sees this PRODUTOS without the
        // extra columns.
        QCOMPARE(j.c<QComboBox>("ComboCampo")->count(), 8);
        QCOMPARE(TformProdutosPesquisa::descricaoProdutos(true).itens.size(), 10);
    }

    void itensDePesquisa_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("condicao");
        QTest::addColumn<int>("linhas");
        // The typed barcode matches ESMALTE and ESMALTE GEMEO.
        QTest::newRow("barcode shared by two") << "COD. DE BARRAS" << "789002" << "PRO_BARRAS = '789002'" << 2;
        // The apostrophe is doubled in the SQL literal: D'ÁG becomes '%D''ÁG%'.
        QTest::newRow("apostrophe") << "NOME" << "D'ÁG" << "PRO_NOME LIKE '%D''ÁG%'" << 1;
        // Stock 10 matches only XAMPU D'ÁGUA.
        QTest::newRow("stock") << "QT. ESTOQUE" << "10" << "PRO_QTD_ESTOQUE = 10" << 1;
        // Retail price 7 matches ESMALTE and ESMALTE GEMEO.
        QTest::newRow("retail price") << "PREÇO DE VAREJO" << "7" << "PRO_P_VAREJO = 7" << 2;
    }
    void itensDePesquisa()
    {
        QFETCH(QString, campo);
        QFETCH(QString, digitado);
        QFETCH(QString, condicao);
        QFETCH(int, linhas);
        JanelaProdutos j;
        // conferirPesquisa receives the field, the typed text, the expected condition and the
        // expected row count.
        CONFERIR(conferirPesquisa(j.janela.get(), produtos(), QStringLiteral("PRODUTOS"), QStringLiteral("PRO_CODIGO"), campo, digitado,
                         {}, condicao, linhas));
    }

    // A barcode search is ordered by the barcode, whose index then finds the rows, and then by
    // the order chosen; a name search keeps the order chosen.
    void pesquisaPorBarrasOrdenaPeloCodigoDeBarras()
    {
        JanelaProdutos j;
        // The name order is chosen before searching, so the barcode search must keep it after its
        // own barcode key.
        escolher(j.c<QComboBox>("ComboOrdenar"), QStringLiteral("NOME"));
        CONFERIR(conferirPesquisa(j.janela.get(), produtos(), QStringLiteral("PRODUTOS"), QStringLiteral("PRO_CODIGO"),
                         QStringLiteral("COD. DE BARRAS"), QStringLiteral("789002"), {}, QStringLiteral("PRO_BARRAS = '789002'"), 2));
        // Ends with the barcode first and the chosen order second.
        QVERIFY2(produtos().sql().endsWith(QLatin1String(" ORDER BY PRO_BARRAS ASC, PRO_NOME ASC")), qPrintable(produtos().sql()));
        // Cleared so the name search does not start from the barcode still in the box.
        j.c<QComboBox>("TextoPesquisa")->clearEditText();
        CONFERIR(conferirPesquisa(j.janela.get(), produtos(), QStringLiteral("PRODUTOS"), QStringLiteral("PRO_CODIGO"),
                         QStringLiteral("NOME"), QStringLiteral("ESMALTE"), {}, QStringLiteral("PRO_NOME LIKE '%ESMALTE%'"), 2));
        // A name search ends on the chosen order alone.
        QVERIFY2(produtos().sql().endsWith(QLatin1String(" ORDER BY PRO_NOME ASC")), qPrintable(produtos().sql()));
    }

    // A click asks; Yes picks (or edits, when opened to edit); No leaves the window open.
    void cliqueEscolhe_data()
    {
        QTest::addColumn<bool>("editar");
        QTest::addColumn<int>("resposta");
        // resposta is the button the catcher answers with; editar sets how the window was opened.
        QTest::newRow("pick") << false << int(QMessageBox::Yes);
        QTest::newRow("answer no") << false << int(QMessageBox::No);
        QTest::newRow("edit") << true << int(QMessageBox::Yes);
    }
    void cliqueEscolhe()
    {
        QFETCH(bool, editar);
        QFETCH(int, resposta);
        // Answers the question with the row's button.
        MessageCatcher mensagens{QMessageBox::StandardButton(resposta)};
        JanelaProdutos j(editar);
        escolher(j.c<QComboBox>("ComboCampo"), QStringLiteral("NOME"));
        // Searches by name for XAMPU, which leaves one row in the grid.
        teclar(j.c("TextoPesquisa"), QStringLiteral("XAMPU"));
        j.c<QPushButton>("bntPesquisar")->click();
        bool editor = false;
        // Registered before the click, so an editor opened by the click is recorded and closed
        // with done(0) at once.
        AoAbrir<TformProdutosCadastro> aoAbrir([&](TformProdutosCadastro* e) {
            editor = true;
            e->done(0);
        });
        j.clicarPrimeira();
        // Exactly one question, naming the product.
        QCOMPARE(mensagens.texts(), QStringList{"Deseja selecionar o produto XAMPU D'ÁGUA?"});
        QCOMPARE(mensagens.messages[0].title, QStringLiteral("Selecionar produto"));
        const bool sim = resposta == QMessageBox::Yes;
        // Only opened to edit and answered Yes opens the editor.
        QCOMPARE(editor, editar && sim);
        // ItemSelecionado is set only when picking (not editing) and answered Yes.
        QCOMPARE(j.janela->ItemSelecionado, !editar && sim);
        // The window hides only on a pick: answering No, or editing, leaves it open.
        QCOMPARE(j.janela->isVisible(), editar || !sim);
    }

    // Entering the retail price box with no price above zero gives the purchase price with the markup.
    void precoDeVarejo_data()
    {
        QTest::addColumn<QString>("antes");
        QTest::addColumn<QString>("margem");
        QTest::addColumn<QString>("depois");
        // Purchase price 10,00 with a 50 % setting gives 10 × 1.5 = 15,00.
        QTest::newRow("10,00 + 50 %") << "" << "50" << "15,00";
        // 0,00 is treated as no price and is replaced like an empty box.
        QTest::newRow("zero is replaced too") << "0,00" << "50" << "15,00";
        // With an empty setting the retail price becomes the purchase price itself.
        QTest::newRow("no setting") << "" << "" << "10,00";
        // A price above zero is kept.
        QTest::newRow("a price stays") << "12,00" << "50" << "12,00";
    }
    void precoDeVarejo()
    {
        QFETCH(QString, antes);
        QFETCH(QString, margem);
        // An empty margem writes an empty setting, the same value init writes.
        funcaoAtualizaConfig(margem, QStringLiteral("formProdutosCadastro_PRECO_VAREJO"));
        // Supplier 7 set as the default, so the new row must carry it.
        funcaoAtualizaConfig(QStringLiteral("7"), QStringLiteral("formProdutosCadastro_FORNECEDOR"));
        MessageCatcher mensagens;
        Editor e;
        QCOMPARE(produtos().value(QStringLiteral("PRO_FORNECEDOR")).toInt(), 7);
        // A new product opens with the focus in the barcode box.
        QVERIFY(e.c("ed_barras")->hasFocus());
        e.c("ed_preco_compra")->setFocus();
        teclar(e.c("ed_preco_compra"), QStringLiteral("10,00"));
        // When a previous price is given, it is typed into the retail box and the focus then
        // leaves, so the next entry into the box is a new one.
        if (!antes.isEmpty()) {
            e.c("ed_preco_varejo")->setFocus();
            e.c<QLineEdit>("ed_preco_varejo")->clear();
            teclar(e.c("ed_preco_varejo"), antes);
            e.c("ed_nome")->setFocus();
        }
        // Entering the retail box is what fills it; the result is compared with the data column
        // "depois".
        e.c("ed_preco_varejo")->setFocus();
        QTEST(e.c<QLineEdit>("ed_preco_varejo")->text(), "depois");
    }

    // A negative purchase or retail price is refused naming its box; nothing is stored.
    void precoNegativoRecusado_data()
    {
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("compra") << "ed_preco_compra" << "O valor de \"Preço de compra\" não pode ser negativo.";
        QTest::newRow("varejo") << "ed_preco_varejo" << "O valor de \"Preço de varejo\" não pode ser negativo.";
    }
    void precoNegativoRecusado()
    {
        QFETCH(QString, caixa);
        QFETCH(QString, mensagem);
        MessageCatcher mensagens;
        Editor e;
        // preencher types into the first box and moves the focus to the box named last.
        e.preencher("ed_nome", QStringLiteral("GEL"), "ed_preco_compra");
        e.preencher("ed_preco_compra", QStringLiteral("5,00"), "ed_preco_varejo");
        // Selected first so 7,50 replaces whatever the box shows after the purchase price was
        // typed.
        e.c<QLineEdit>("ed_preco_varejo")->selectAll();
        e.preencher("ed_preco_varejo", QStringLiteral("7,50"), "ed_nome");
        e.c<QLineEdit>(qPrintable(caixa))->selectAll();
        // Prepends a minus to the box's current text: "5,00" becomes "-5,00".
        e.preencher(qPrintable(caixa), QStringLiteral("-") + e.c<QLineEdit>(qPrintable(caixa))->text(), "ed_nome");
        // Saving must stop at the negative value.
        e.c<QPushButton>("bntSalvarCadastro")->click();
        QCOMPARE(mensagens.texts(), QStringList{mensagem});
        // The focus goes back to the refused box.
        QCOMPARE(QApplication::focusWidget(), e.c(qPrintable(caixa)));
        // No row named GEL exists, so nothing was stored.
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS WHERE PRO_NOME = 'GEL'")), QStringLiteral("0"));
    }

    // The supplier icon opens the supplier search; the row the search stands on when closed is
    // the product's supplier, whatever row the shared suppliers stand on.
    void fornecedorPeloIcone()
    {
        // A second supplier, so the search can stand on a row other than 7.
        QVERIFY(inserir(QStringLiteral("FORNECEDORES"), {{"FOR_CODIGO", 9}, {"FOR_NOME", "ATACADO ZETA"}}));
        Editor e;
        e.preencher("ed_nome", QStringLiteral("GEL"), "ed_preco_varejo");
        QVariant naPesquisa;
        // Runs when the supplier search opens: moves it to supplier 9, records what it stands on
        // and closes it.
        AoAbrir<TformModuloFornecedoresPesquisa> aoAbrir([&](TformModuloFornecedoresPesquisa* p) {
            QVERIFY(p->dados()->locate(QStringLiteral("FOR_CODIGO"), 9));
            naPesquisa = p->dados()->value(QStringLiteral("FOR_CODIGO"));
            p->close();
        });
        // The supplier icon is the Image1 label.
        QTest::mouseClick(e.c<QLabel>("Image1"), Qt::LeftButton);
        QCOMPARE(naPesquisa.toInt(), 9);
        QCOMPARE(produtos().value(QStringLiteral("PRO_FORNECEDOR")).toInt(), 9);
        QCOMPARE(e.c<QComboBox>("ed_fornecedor")->currentData().toInt(), 9);
    }

    // "SIM" stores 1, "NÃO" 2; an empty value shows "NÃO" and is saved as shown. The minimum is kept.
    void controleDeEstoque()
    {
        // One catcher across both editors, so the first save's message is the only one recorded.
        MessageCatcher mensagens;
        {
            // Each editor lives in its own scope, so it is destroyed before the table is read.
            Editor e;
            // A new product with no value shows "NÃO".
            QCOMPARE(e.c<QComboBox>("ed_controlar_estoque")->currentText(), QStringLiteral("NÃO"));
            e.preencher("ed_nome", QStringLiteral("GEL"), "ed_preco_varejo");
            teclar(e.c("ed_preco_varejo"), QStringLiteral("5"));
            e.c<QPushButton>("bntSalvarCadastro")->click();
            QCOMPARE(mensagens.texts(), QStringList{"Produto salvo com sucesso!"});
        }
        // Saved as shown: "NÃO" is stored as 2.
        QCOMPARE(valor(QStringLiteral("SELECT PRO_CON_ESTOQUE FROM PRODUTOS WHERE PRO_NOME = 'GEL'")), QStringLiteral("2"));
        {
            // Reopened on GEL's code; "SIM" and a minimum of 4 are then saved.
            Editor e(codigo(QStringLiteral("GEL")));
            escolher(e.c<QComboBox>("ed_controlar_estoque"), QStringLiteral("SIM"));
            QCOMPARE(e.c("ed_min_estoque")->accessibleName(), QStringLiteral("Estoque Mínimo"));
            teclar(e.c("ed_min_estoque"), QStringLiteral("4"));
            e.c<QPushButton>("bntSalvarCadastro")->click();
        }
        // "SIM" is stored as 1.
        QCOMPARE(valor(QStringLiteral("SELECT PRO_CON_ESTOQUE FROM PRODUTOS WHERE PRO_NOME = 'GEL'")), QStringLiteral("1"));
        QCOMPARE(valor(QStringLiteral("SELECT PRO_MIN_ESTOQUE FROM PRODUTOS WHERE PRO_NOME = 'GEL'")), QStringLiteral("4"));
        Editor e(codigo(QStringLiteral("GEL")));
        // Reopening shows the stored 1 as "SIM".
        QCOMPARE(e.c<QComboBox>("ed_controlar_estoque")->currentText(), QStringLiteral("SIM"));
    }

    // The stock is typed here only with the setting "-1"; otherwise a click explains where.
    void estoqueSoPelaEntrada_data()
    {
        QTest::addColumn<QString>("configuracao");
        QTest::addColumn<bool>("editavel");
        // An empty setting locks the box, and clicking it explains where the stock is entered.
        QTest::newRow("absent") << "" << false;
        QTest::newRow("-1") << "-1" << true;
    }
    void estoqueSoPelaEntrada()
    {
        QFETCH(QString, configuracao);
        QFETCH(bool, editavel);
        // The setting is written before the editor opens, so the box is set up from it.
        funcaoAtualizaConfig(configuracao, QStringLiteral("formCadastroProdutoEstoqueSemEntrada"));
        MessageCatcher mensagens;
        Editor e(codigo(QStringLiteral("ESMALTE")));
        auto* caixa = e.c<QLineEdit>("ed_qtd_estoque");
        // Read-only, and out of the tab order, exactly when not editable.
        QCOMPARE(caixa->isReadOnly(), !editavel);
        QCOMPARE(bool(caixa->focusPolicy() & Qt::TabFocus), editavel);
        // A click on a locked box raises the message; on an open box it raises nothing.
        QTest::mouseClick(caixa, Qt::LeftButton);
        QCOMPARE(mensagens.texts(),
                 editavel ? QStringList() : QStringList{"O estoque deve ser registrado pelo menu \"Entrada de Estoque\""});
    }

    void desativarAvisaEFotoTemFiltro()
    {
        MessageCatcher mensagens;
        QString filtro;
        // Records the file filter the photo click asks for and returns an empty path, so no file
        // is chosen.
        FileDialogService::setHandler([&](const FileDialogRequest& pedido) {
            filtro = pedido.filtro;
            return QString();
        });
        Editor e(codigo(QStringLiteral("ESMALTE")));
        // Clicking the active check box on ESMALTE raises the warning.
        QTest::mouseClick(e.c("ChecaAtivo"), Qt::LeftButton);
        QTest::mouseClick(e.c("foto"), Qt::LeftButton);
        // The handler is set back to an empty one before the checks, so a failing check does not
        // leave it set.
        FileDialogService::setHandler({});
        QCOMPARE(mensagens.texts(),
                 QStringList{"ATENÇÃO: Quando desativado, o produto não será exibido nos aviso de produtos em falta!"});
        // The filter list opens with the entry that gathers all image types.
        QVERIFY(filtro.startsWith(QLatin1String("All (*.gif;*.png;*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf;*.tif;*.tiff)")));
    }

    // Two lines of one product and one of another: both quantities count, the later price stays.
    void entradaDeEstoque()
    {
        MessageCatcher mensagens;
        Entrada j;
        // An empty entry totals zero.
        QCOMPARE(j.total(), QStringLiteral("R$ 0,00"));
        // Enter adds one unit at 10,00.
        j.linha(QStringLiteral("789001"));
        // 1000 units at 10,00 add 10.000,00, for a total of 10.010,00.
        j.linha(QStringLiteral("789001"), QStringLiteral("1000"));
        QCOMPARE(j.total(), QStringLiteral("R$ 10.010,00"));
        // A barcode two products share fills nothing.
        j.linha(QStringLiteral("789002"));
        QCOMPARE(mensagens.texts(), QStringList{"Informe o produto."});
        // Still two lines after the refused barcode.
        QCOMPARE(j.janela->lista()->linhas().size(), 2);
        // Raises the purchase price to 12,50 before the third line.
        QVERIFY(executar(QStringLiteral("UPDATE PRODUTOS SET PRO_P_COMPRA = 12.5 WHERE PRO_NOME = 'XAMPU D''ÁGUA'")));
        // 2 × 12,50 = 25,00, bringing the total to 10.035,00.
        j.linha(QStringLiteral("789001"), QStringLiteral("2"));
        QCOMPARE(j.total(), QStringLiteral("R$ 10.035,00"));
        mensagens.messages.clear();
        j.c<QPushButton>("bntConfirmar")->click();
        QCOMPARE(mensagens.texts(), QStringList{"Entrada de Produtos no Estoque Concluída com Sucesso!"});
        // All three lines count: 10 + 1 + 1000 + 2 = 1013.
        QCOMPARE(estoque(QStringLiteral("XAMPU D'ÁGUA")), 10 + 1 + 1000 + 2);
        // The later price, 12,50, is stored as the purchase price.
        QCOMPARE(centavosDe(QStringLiteral("PRO_P_COMPRA"), QStringLiteral("XAMPU D'ÁGUA")), QStringLiteral("1250"));
        // A confirmed entry closes the window.
        QVERIFY(!j.janela->isVisible());
    }

    // A product bought for 0,00 enters the stock at that price.
    void entradaComPrecoZero()
    {
        // A product whose purchase price is 0.
        QVERIFY(inserir(QStringLiteral("PRODUTOS"), {{"PRO_NOME", "AMOSTRA"}, {"PRO_BARRAS", "789010"}, {"PRO_QTD_ESTOQUE", 1},
                                                     {"PRO_P_COMPRA", 0}, {"PRO_P_VAREJO", 2}}));
        MessageCatcher mensagens;
        Entrada j;
        j.linha(QStringLiteral("789010"), QStringLiteral("3"));
        // No message while adding: a zero price is accepted as it is.
        QVERIFY2(mensagens.texts().isEmpty(), qPrintable(mensagens.texts().join(QLatin1Char('|'))));
        QCOMPARE(j.janela->lista()->linhas().size(), 1);
        // 3 × 0,00 keeps the total at zero.
        QCOMPARE(j.total(), QStringLiteral("R$ 0,00"));
        j.c<QPushButton>("bntConfirmar")->click();
        QCOMPARE(mensagens.texts(), QStringList{"Entrada de Produtos no Estoque Concluída com Sucesso!"});
        // The stock rises from 1 to 4 and the price stays 0.
        QCOMPARE(estoque(QStringLiteral("AMOSTRA")), 1 + 3);
        QCOMPARE(centavosDe(QStringLiteral("PRO_P_COMPRA"), QStringLiteral("AMOSTRA")), QStringLiteral("0"));
    }

    // A product stored with a negative purchase price (older data) still enters the stock: the
    // unit value opens for the price of this purchase, instead of a read-only negative refused
    // forever.
    void entradaComPrecoNegativoGravado()
    {
        // A product already stored with negative prices.
        QVERIFY(inserir(QStringLiteral("PRODUTOS"), {{"PRO_NOME", "ANTIGO"}, {"PRO_BARRAS", "789011"}, {"PRO_QTD_ESTOQUE", 1},
                                                     {"PRO_P_COMPRA", -5}, {"PRO_P_VAREJO", -7.5}}));
        MessageCatcher mensagens;
        Entrada j;
        j.linha(QStringLiteral("789011"), QStringLiteral("2"));
        // Both messages appear, in this order: first the one naming the product and its stored
        // price, then the one asking for the unit value.
        QCOMPARE(mensagens.texts(),
                 (QStringList{"O preço de compra de ANTIGO está negativo no cadastro (-5,00). Informe o valor unitário desta "
                              "compra e corrija o cadastro do produto.",
                              "Informe o valor unitário."}));
        // The unit value box opens for typing and takes the focus.
        auto* unitario = j.c<QLineEdit>("ed_valor_unitario");
        QVERIFY(!unitario->isReadOnly());
        QCOMPARE(QApplication::focusWidget(), unitario);
        // 4,00 per unit for 2 units gives 8,00.
        teclar(unitario, QStringLiteral("4,00"));
        j.c<QPushButton>("bntAdicionar")->click();
        QCOMPARE(j.total(), QStringLiteral("R$ 8,00"));
        // The box is read-only again once the line is added.
        QVERIFY(unitario->isReadOnly());
        mensagens.messages.clear();
        j.c<QPushButton>("bntConfirmar")->click();
        QCOMPARE(mensagens.texts(), QStringList{"Entrada de Produtos no Estoque Concluída com Sucesso!"});
        QCOMPARE(estoque(QStringLiteral("ANTIGO")), 1 + 2);
        // This purchase's 4,00 replaces the negative price, stored as 400 cents.
        QCOMPARE(centavosDe(QStringLiteral("PRO_P_COMPRA"), QStringLiteral("ANTIGO")), QStringLiteral("400"));
    }

    // Whole units above zero only; nothing else lowers or breaks the stock.
    void quantidadeInvalida_data()
    {
        QTest::addColumn<QString>("quantidade");
        QTest::addColumn<QString>("mensagem");
        const QString inteiras = QStringLiteral("A quantidade é contada em unidades inteiras: informe um número sem vírgula nem ponto (ex.: 2).");
        // Zero and negative quantities get the same message.
        QTest::newRow("zero") << "0" << "Informe a quantidade.";
        QTest::newRow("negative") << "-3" << "Informe a quantidade.";
        // A comma or point fraction, "1.500" and a word all get the whole-units message.
        QTest::newRow("fraction") << "1,5" << inteiras;
        QTest::newRow("fraction with a point") << "2.5" << inteiras;
        QTest::newRow("thousands") << "1.500" << inteiras;
        QTest::newRow("not a number") << "DOIS" << inteiras;
    }
    void quantidadeInvalida()
    {
        QFETCH(QString, quantidade);
        QFETCH(QString, mensagem);
        MessageCatcher mensagens;
        Entrada j;
        j.linha(QStringLiteral("789001"), quantidade);
        QCOMPARE(mensagens.texts(), QStringList{mensagem});
        // A refused quantity adds no line.
        QVERIFY(j.janela->lista()->vazia());
    }

    // A line that fails half way (the fixture's trigger) or a product gone: nothing applied,
    // the list stays for another try.
    void falhaNaoAplicaNada_data()
    {
        QTest::addColumn<QString>("problema");
        QTest::newRow("failing update") << "falha";
        QTest::newRow("product deleted meanwhile") << "excluido";
    }
    void falhaNaoAplicaNada()
    {
        QFETCH(QString, problema);
        MessageCatcher mensagens;
        Entrada j;
        // Two valid XAMPU lines, 3 and 4 units, come before the one that fails.
        j.linha(QStringLiteral("789001"), QStringLiteral("3"));
        j.linha(QStringLiteral("789001"), QStringLiteral("4"));
        // In the failure case, Enter adds QUEBRA, whose update the trigger refuses.
        j.linha(problema == QLatin1String("falha") ? QStringLiteral("789009") : QStringLiteral("789002"));
        if (problema != QLatin1String("falha")) {
            // "789002" is shared: the product is picked by hand.
            AoAbrir<TformProdutosPesquisa> aoAbrir([](TformProdutosPesquisa* p) {
                p->dados()->locate(QStringLiteral("PRO_NOME"), QStringLiteral("ESMALTE"));
                p->reject();
            });
            // A double click on the product name box opens the search.
            QTest::mouseDClick(j.c("ed_produto_nome"), Qt::LeftButton);
            QCOMPARE(j.c<QLineEdit>("ed_produto_nome")->text(), QStringLiteral("ESMALTE"));
            teclar(j.c("ed_quantidade"), QStringLiteral("1"));
            // ESMALTE is added with one unit and then deleted from the table before confirming.
            j.c<QPushButton>("bntAdicionar")->click();
            QVERIFY(executar(QStringLiteral("DELETE FROM PRODUTOS WHERE PRO_NOME = 'ESMALTE'")));
        }
        // Three lines: the two XAMPU ones and the problem one.
        QCOMPARE(j.janela->lista()->linhas().size(), 3);
        mensagens.messages.clear();
        j.c<QPushButton>("bntConfirmar")->click();
        // Exactly one message after confirming.
        QCOMPARE(mensagens.messages.size(), 1);
        if (problema == QLatin1String("falha"))
            QVERIFY(mensagens.texts()[0].startsWith(QLatin1String("Erro ao confirmar a entrada no estoque.")));
        else
            QVERIFY(mensagens.texts()[0].startsWith(QLatin1String("O produto ") + QString::number(codigo(QStringLiteral("ESMALTE"))))
                    || mensagens.texts()[0].contains(QLatin1String(" - ESMALTE ")));
        // XAMPU's stock and price are as init left them, so even the lines listed before the
        // failing one were not applied.
        QCOMPARE(estoque(QStringLiteral("XAMPU D'ÁGUA")), 10);
        QCOMPARE(centavosDe(QStringLiteral("PRO_P_COMPRA"), QStringLiteral("XAMPU D'ÁGUA")), QStringLiteral("1000"));
        // The window stays open with all three lines for another try.
        QVERIFY(j.janela->isVisible());
        QCOMPARE(j.janela->lista()->linhas().size(), 3);
    }

    void removerLinhaEConfirmarVazio()
    {
        MessageCatcher mensagens;
        Entrada j;
        // One unit at 10,00.
        j.linha(QStringLiteral("789001"));
        QCOMPARE(j.total(), QStringLiteral("R$ 10,00"));
        // Puts the list's dataset on its first line, so the menu action acts on it.
        j.janela->lista()->dados()->first();
        // The first action of the list's popup menu removes the line, and the total falls back to
        // zero.
        j.c<QMenu>("PopupMenu1")->actions().first()->trigger();
        QCOMPARE(j.total(), QStringLiteral("R$ 0,00"));
        j.c<QPushButton>("bntConfirmar")->click();
        // Confirming an empty list is refused and the focus goes back to the barcode box.
        QCOMPARE(mensagens.texts(), QStringList{"Primeiro adicione os produtos na lista."});
        QVERIFY(j.c("ed_codigo_barras")->hasFocus());
    }

    // Two workstations on one server database: while one holds its own increment of a product,
    // the other confirms an entry of it; when both are done, both quantities count.
    void duasConexoesNoServidor()
    {
        // Skipped without a configured server.
        if (!TestDatabase::serverConfigured())
            QSKIP("the private Firebird server is not configured (VELORA_TEST_FB_SERVER)");
        QTemporaryDir pasta;
        // One product with NULL stock, so the other connection's COALESCE starts from 0.
        const QString script = QStringLiteral(
            "CREATE TABLE PRODUTOS (PRO_CODIGO INTEGER NOT NULL PRIMARY KEY, PRO_NOME VARCHAR(100), "
            "PRO_QTD_ESTOQUE INTEGER, PRO_P_COMPRA DECIMAL(15,2));"
            "INSERT INTO PRODUTOS VALUES (1, 'XAMPU', NULL, 1);");
        QSqlDatabase a;
        // Creates the database and opens it under the connection name estacaoA.
        VERIFICAR_OK(TestDatabase::createFirebird(&a, QStringLiteral("estacaoA"), TestDatabase::Engine::Server, pasta.path(), script));
        QVERIFY(a.isOpen());
        std::promise<void> segurando;
        std::promise<void> liberar;
        // The other workstation: a clone of estacaoA opened in its own thread, which adds 7 in an
        // open transaction and commits only when released.
        auto outra = std::async(std::launch::async, [&] {
            QSqlDatabase b = QSqlDatabase::cloneDatabase(QStringLiteral("estacaoA"), QStringLiteral("estacaoB"));
            bool ok = b.open() && b.transaction();
            {
                QSqlQuery q(b);
                ok = ok && q.exec(QStringLiteral("UPDATE PRODUTOS SET PRO_QTD_ESTOQUE = COALESCE(PRO_QTD_ESTOQUE, 0) + 7, "
                                                 "PRO_P_COMPRA = 1.75 WHERE PRO_CODIGO = 1"));
            }
            // Signalled after the update and before the commit, so the row is held from here on.
            segurando.set_value();
            liberar.get_future().wait();
            ok = ok && b.commit();
            b.close();
            return ok;
        });
        // Waits until the other workstation holds the row before confirming.
        segurando.get_future().wait();
        // The other workstation commits while this one waits on the row (or is told to try again).
        auto soltar = std::async(std::launch::async, [&] {
            const bool esperou = esperarEscritasPresas(a);
            liberar.set_value();
            return esperou;
        });
        int tentativas = 0;
        // At most 20 attempts; a DatabaseError waits for the other workstation to finish, then
        // tries again.
        for (bool feito = false; !feito && tentativas < 20; ++tentativas) {
            try {
                // Product 1, 5 units at 150 cents, on estacaoA.
                confirmarEntradaNoEstoque({{1, QStringLiteral("XAMPU"), 5, Dinheiro::deCentavos(150)}}, QStringLiteral("estacaoA"));
                feito = true;
            } catch (const DatabaseError&) {
                // An update conflict with the other workstation: nothing of this entry was applied;
                // tried again once the other one has committed.
                outra.wait();
            }
        }
        QVERIFY(soltar.get());
        QVERIFY(outra.get());
        QSqlQuery q(a);
        QVERIFY(q.exec(QStringLiteral("SELECT PRO_QTD_ESTOQUE FROM PRODUTOS")) && q.next());
        // NULL taken as 0, plus 7, plus 5, is 12.
        QCOMPARE(q.value(0).toInt(), 12);
        // Releases the result before the connection closes.
        q.finish();
        a.close();
        // Drops the clone's name before the original's.
        TestDatabase::drop(QStringLiteral("estacaoB"));
        TestDatabase::drop(QStringLiteral("estacaoA"));
    }

    // A sale of the same product committed by another workstation while an entry waits on the
    // row: the entry is applied over it at the first confirmation, as the sales retry, and
    // both movements count.
    void entradaEsperaVendaDeOutraEstacao()
    {
        if (!TestDatabase::serverConfigured())
            QSKIP("the private Firebird server is not configured (VELORA_TEST_FB_SERVER)");
        QTemporaryDir pasta;
        QSqlDatabase a;
        VERIFICAR_OK(TestDatabase::createFirebird(
            &a, QStringLiteral("estacaoA"), TestDatabase::Engine::Server, pasta.path(),
            QStringLiteral("CREATE TABLE PRODUTOS (PRO_CODIGO INTEGER NOT NULL PRIMARY KEY, PRO_NOME VARCHAR(100), "
                           "PRO_QTD_ESTOQUE INTEGER, PRO_P_COMPRA DECIMAL(15,2));"
                           "INSERT INTO PRODUTOS VALUES (1, 'XAMPU', 10, 1);")));
        QVERIFY(a.isOpen());
        // Three rounds; each sells 2 on another connection while the entry adds 5.
        for (int rodada = 1; rodada <= 3; ++rodada) {
            std::promise<void> vendendo;
            // Takes the row with a sale of 2 and commits once esperarEscritasPresas(b) returns.
            auto venda = std::async(std::launch::async, [&] {
                QSqlDatabase b = QSqlDatabase::cloneDatabase(QStringLiteral("estacaoA"), QStringLiteral("estacaoB"));
                bool ok = b.open() && b.transaction();
                {
                    QSqlQuery q(b);
                    ok = ok && q.exec(QStringLiteral("UPDATE PRODUTOS SET PRO_QTD_ESTOQUE = PRO_QTD_ESTOQUE - 2 WHERE PRO_CODIGO = 1"));
                }
                // Signalled before the commit, so the entry below starts while the sale still
                // holds the row.
                vendendo.set_value();
                // Committed once the entry waits on the row.
                ok = esperarEscritasPresas(b) && ok;
                ok = ok && b.commit();
                b.close();
                return ok;
            });
            // Waits until the sale holds the row.
            vendendo.get_future().wait();
            try {
                // A refusal in any round fails the test: the entry must go through at its first
                // call.
                confirmarEntradaNoEstoque({{1, QStringLiteral("XAMPU"), 5, Dinheiro::deCentavos(150)}}, QStringLiteral("estacaoA"));
            } catch (const DatabaseError& e) {
                QFAIL(qPrintable(QStringLiteral("entrada recusada na rodada %1: %2").arg(rodada).arg(e.message())));
            }
            QVERIFY(venda.get());
            // Removes the clone's connection name so the next round can clone under the same name.
            QSqlDatabase::removeDatabase(QStringLiteral("estacaoB"));
        }
        {
            QSqlQuery q(a);
            QVERIFY(q.exec(QStringLiteral("SELECT PRO_QTD_ESTOQUE FROM PRODUTOS")) && q.next());
            // Each round adds 5 and removes 2: 10 + 3 × 3 = 19.
            QCOMPARE(q.value(0).toInt(), 10 + 3 * (5 - 2));
        }
        // Drops this handle before the database is dropped.
        a = QSqlDatabase();
        TestDatabase::drop(QStringLiteral("estacaoA"));
    }
};

// Creates the application and runs the private slots in declaration order, each one after init.
QTEST_MAIN(TestProdutos)
#include "tst_produtos.moc"

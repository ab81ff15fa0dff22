/*
 * Drives the salon attendance editor and its services, products and details windows offscreen with
 * simulated clicks and keys, then checks the database through the SalaoTeste fixture. The fixture
 * is built once per run; init drops any pending edit on the shared attendance dataset, empties the
 * tables and clears the hooks that single tests replace. Windows that the code under test opens
 * are caught with AoAbrir: its callback runs the checks and closes the window, and vezes counts
 * how often it ran. MessageCatcher records every message box, and its queued answers choose the
 * button. Money is compared as Dinheiro built from centavos.
 */
#include "AberturaAtendimento.h"
#include "Acao.h"
#include "Controle.h"
#include "Dataset.h"
#include "Digitar.h"
#include "EscolhaCadastro.h"
#include "FinalizacaoAtendimento.h"
#include "Globais.h"
#include "JanelaModal.h"
#include "JanelaVendaAtendimento.h"
#include "LancamentosCaixa.h"
#include "MessageCatcher.h"
#include "ParaVer.h"
#include "ParadasTab.h"
#include "PesquisaSelecao.h"
#include "TformModuloCalcularTroco.h"
#include "ProgramaComLogin.h"
#include "ReciboAtendimento.h"
#include "SalaoTeste.h"
#include "TformAtendimentoSalaoDetalhes.h"
#include "TformAtendimentoSalaoNovo.h"
#include "TformBanco.h"
#include "TformBancoExclusivo.h"
#include "TformImpressaoTermica.h"
#include "TformProdutosVendas.h"
#include "TformServicosVendas.h"
#include "UltimaNotificacao.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QTest>
#include <QScopeGuard>
#include <QTimer>

using Tipo = ItensAtendimento::Tipo;

namespace {

// Expected amounts are written as integer centavos, so c(13000) is R$ 130,00 and c(638) is R$
// 6,38.
Dinheiro c(qint64 centavos)
{
    return Dinheiro::deCentavos(centavos);
}

// The editor reads the client and professional from this shared dataset, so tests can set
// ATE_CLIENTE or ATE_PROFISSIONAL on it directly instead of going through the pickers.
Dataset* atendimentos()
{
    return formBancoExclusivo->qAtendimentos;
}

// Finds the push button by its object name and clicks it with the left mouse button.
void clicar(const QWidget& janela, const char* botao)
{
    QTest::mouseClick(controle<QPushButton>(janela, botao), Qt::LeftButton);
}

}  // namespace

// The attendance editor and its services and products windows, offscreen, with the database
// checked afterwards.
class TestAtendimentoEditor : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        fx = std::make_unique<SalaoTeste>();
        QVERIFY2(fx->pronto(), qPrintable(fx->erro));
    }
    void cleanupTestCase() { fx.reset(); }
    void init()
    {
        // A row left in insert or edit mode by an earlier test would otherwise stay pending on the
        // shared dataset while the tables under it are emptied.
        if (atendimentos()->state() != Dataset::State::Browse && atendimentos()->isActive())
            atendimentos()->cancel();
        VERIFICAR_OK(fx->limpar());
        // Several tests install lambdas here that capture their own locals by reference. Clearing
        // them ensures that no later test calls into a test that has already finished.
        AberturaAtendimento::mostrarDetalhes = {};
        EscolhaCadastro::definir(EscolhaCadastro::Tipo::Cliente, {});
        EscolhaCadastro::definir(EscolhaCadastro::Tipo::Funcionario, {});
        PesquisaSelecao::criarPesquisa = {};
    }

    // Tab stops only where the user types or acts: the totals the editor works out are read, not
    // visited.
    void totaisSemParadaDoTab()
    {
        auto editor = editorEm(fx->atendimento());
        QStringList paradas;
        // Starts the walk at ed_desconto and collects the names of the widgets that Tab reaches.
        // ed_acrescimo must be among them, and the three computed or read-only boxes must not.
        for (const QWidget* w : paradasDoTab(*editor, controle(*editor, "ed_desconto")))
            paradas << w->objectName();
        QVERIFY2(paradas.contains(QStringLiteral("ed_acrescimo")), qPrintable(paradas.join(QLatin1Char(' '))));
        for (const char* somenteLeitura : {"ed_subtotal", "ed_total", "ed_codigo"})
            QVERIFY2(!paradas.contains(QLatin1String(somenteLeitura)), qPrintable(paradas.join(QLatin1Char(' '))));
    }

    // A walk-in: only the people until "Confirmar", which asks for them, starts the visit and
    // shows the rest.
    void novoAtendimentoConfirmado()
    {
        MessageCatcher mensagens;
        int codigo = 0;
        // AberturaAtendimento::novo returns only after the editor closes, so every check on the
        // open window runs inside this callback.
        AoAbrir<TformAtendimentoSalaoNovo> editor([&](TformAtendimentoSalaoNovo* e) {
            // A failed QVERIFY returns from the lambda early, so the guard is what closes the
            // editor in that case.
            const auto fim = qScopeGuard([e] { e->reject(); });  // even when a check fails
            QVERIFY(controle(*e, "bntConfirmar")->isVisible());
            QVERIFY(!controle(*e, "painel")->isVisible());
            QVERIFY(!controle(*e, "bntFinalizar")->isVisible());
            QVERIFY(!controle(*e, "bntServicos")->isVisible());
            clicar(*e, "bntConfirmar");
            // The first Confirmar has neither person set and stops at the client, with a single
            // message titled "Mensagem".
            QCOMPARE(mensagens.texts(), QStringList{"Informe o cliente."});
            QCOMPARE(mensagens.messages.last().title, QStringLiteral("Mensagem"));
            atendimentos()->setValue("ATE_CLIENTE", 3);
            clicar(*e, "bntConfirmar");
            QCOMPARE(mensagens.texts().last(), QStringLiteral("Informe o profissional."));
            atendimentos()->setValue("ATE_PROFISSIONAL", 7);
            clicar(*e, "bntConfirmar");
            // Still two messages after the third click: the Confirmar that passes adds none.
            QCOMPARE(mensagens.messages.size(), 2);
            QVERIFY(!controle(*e, "bntConfirmar")->isVisible());
            QVERIFY(controle(*e, "painel")->isVisible());
            QVERIFY(controle(*e, "bntFinalizar")->isVisible());
            // The code must be read while the window is still open. "Fechar" then keeps the
            // started attendance, which the queries below look up.
            codigo = controle<QLineEdit>(*e, "ed_codigo")->text().toInt();
            clicar(*e, "bntFechar");
        });
        AberturaAtendimento::novo(nullptr);
        QCOMPARE(editor.vezes, 1);
        QVERIFY(codigo > 0);
        // Confirming stores status 0, the client's name for code 3 and a start time.
        QCOMPARE(fx->valor("SELECT ATE_STATUS FROM ATENDIMENTOS WHERE ATE_CODIGO = :a", {{"a", codigo}}).toInt(), 0);
        QCOMPARE(fx->valor("SELECT ATE_NOME FROM ATENDIMENTOS WHERE ATE_CODIGO = :a", {{"a", codigo}}).toString(),
                 QStringLiteral("ANA SILVA"));
        QVERIFY(!fx->valor("SELECT ATE_INICIO FROM ATENDIMENTOS WHERE ATE_CODIGO = :a", {{"a", codigo}}).isNull());
    }

    // The pickers: a missing professional opens the employee search, whose choice is taken;
    // the client code left in its box names the client.
    void escolhasDePessoas()
    {
        MessageCatcher mensagens;
        int buscas = 0;
        // Stands in for the employee search: it counts its calls and returns code 7 with its name,
        // as if the user had picked that row.
        EscolhaCadastro::definir(EscolhaCadastro::Tipo::Funcionario, [&](QWidget*) {
            ++buscas;
            return std::optional<EscolhaCadastro::Escolhido>({7, QStringLiteral("JOANA PRADO")});
        });
        AoAbrir<TformAtendimentoSalaoNovo> editor([&](TformAtendimentoSalaoNovo* e) {
            const auto fim = qScopeGuard([e] { e->reject(); });  // even when a check fails
            // The window must be active so that the focus changes below deliver focus-out to
            // ed_cliente, where the typed code is looked up.
            QApplication::setActiveWindow(e);
            QVERIFY(QTest::qWaitForWindowActive(e));
            auto* cliente = controle<QLineEdit>(*e, "ed_cliente");
            cliente->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(cliente, "3");
            // Leaving the client box is what fills ATE_NOME and the name combo from code 3.
            controle(*e, "ed_profissional")->setFocus(Qt::TabFocusReason);
            QCOMPARE(atendimentos()->text("ATE_NOME"), QStringLiteral("ANA SILVA"));
            QCOMPARE(controle<QComboBox>(*e, "ed_cliente_nome")->currentText(), QStringLiteral("ANA SILVA"));
            clicar(*e, "bntConfirmar");
            // Confirmar without a professional warns and opens the search exactly once. The second
            // Confirmar passes with the 7 that the search returned.
            QCOMPARE(mensagens.texts(), QStringList{"Informe o profissional."});
            QCOMPARE(buscas, 1);
            QCOMPARE(controle<QComboBox>(*e, "ed_profissional_nome")->currentText(), QStringLiteral("JOANA PRADO"));
            clicar(*e, "bntConfirmar");
            QVERIFY(controle(*e, "painel")->isVisible());
            // Entering the payment form empty proposes cash.
            auto* forma = controle<QComboBox>(*e, "edFormadePagamentoSendoFeita");
            forma->setFocus(Qt::TabFocusReason);
            QCOMPARE(forma->currentText(), QStringLiteral("DINHEIRO"));
            // What is typed there turns into upper case.
            forma->lineEdit()->selectAll();
            QTest::keyClicks(forma->lineEdit(), "pix");
            QCOMPARE(forma->currentText(), QStringLiteral("PIX"));
        });
        AberturaAtendimento::novo(nullptr);
        QCOMPARE(editor.vezes, 1);
        // The professional chosen in the search is stored even though the window was then
        // rejected.
        QCOMPARE(fx->valor("SELECT ATE_PROFISSIONAL FROM ATENDIMENTOS").toInt(), 7);
    }

    // "Fechar Janela" before "Confirmar" keeps the attendance without start or status; opened
    // again it is still to be confirmed. Esc on a new one keeps nothing.
    void fecharSemConfirmar()
    {
        MessageCatcher mensagens;
        {
            // Only a client is set, and the guard rejects the window at once, which is the Esc
            // path on a new attendance.
            AoAbrir<TformAtendimentoSalaoNovo> esc([](TformAtendimentoSalaoNovo* e) {
                const auto fim = qScopeGuard([e] { e->reject(); });
                atendimentos()->setValue("ATE_CLIENTE", 3);
            });
            AberturaAtendimento::novo(nullptr);
        }
        // Nothing at all is written for that rejected new attendance.
        QCOMPARE(fx->valor("SELECT COUNT(*) FROM ATENDIMENTOS").toInt(), 0);
        {
            AoAbrir<TformAtendimentoSalaoNovo> fechar([](TformAtendimentoSalaoNovo* e) {
                const auto fim = qScopeGuard([e] { e->reject(); });
                atendimentos()->setValue("ATE_CLIENTE", 3);
                atendimentos()->setValue("ATE_PROFISSIONAL", 7);
                // "Fechar" on an unconfirmed attendance saves the row, but with a null status and
                // a null start.
                clicar(*e, "bntFechar");
            });
            AberturaAtendimento::novo(nullptr);
        }
        // Only one attendance exists at this point, so the query needs no filter.
        const int a = fx->valor("SELECT ATE_CODIGO FROM ATENDIMENTOS").toInt();
        QVERIFY(fx->valor("SELECT ATE_STATUS FROM ATENDIMENTOS").isNull());
        QVERIFY(fx->valor("SELECT ATE_INICIO FROM ATENDIMENTOS").isNull());
        AoAbrir<TformAtendimentoSalaoNovo> confirmar([](TformAtendimentoSalaoNovo* e) {
            const auto fim = qScopeGuard([e] { e->reject(); });  // even when a check fails
            QVERIFY(controle(*e, "bntConfirmar")->isVisible());
            clicar(*e, "bntConfirmar");
        });
        // Reopening the saved row still offers Confirmar. Confirming it then sets status 0 without
        // adding a second row or any message.
        AberturaAtendimento::continuar(nullptr, a);
        QCOMPARE(confirmar.vezes, 1);
        QCOMPARE(fx->valor("SELECT ATE_STATUS FROM ATENDIMENTOS WHERE ATE_CODIGO = :a", {{"a", a}}).toInt(), 0);
        QCOMPARE(fx->valor("SELECT COUNT(*) FROM ATENDIMENTOS").toInt(), 1);
        QCOMPARE(mensagens.messages.size(), 0);
    }

    // The search picture: the product the registry search leaves current fills the line, its
    // stock control included.
    void produtoPelaPesquisa()
    {
        MessageCatcher mensagens;
        QList<PesquisaSelecao::Cadastro> abertas;
        // Stands in for the registry search. It notes which registry was asked for and returns a
        // dialog that hands back product 1's row and then accepts.
        PesquisaSelecao::criarPesquisa = [&](PesquisaSelecao::Cadastro cadastro) {
            abertas << cadastro;
            auto janela = std::make_unique<QDialog>();
            // The zero-delay timer fires once the caller runs the dialog's event loop. Because its
            // context is the dialog, the timer is dropped if the dialog is destroyed first.
            QTimer::singleShot(0, janela.get(), [j = janela.get()] {
                // As the search reads them: now, after the fixture wrote them.
                Dataset& produtos = *formBancoExclusivo->qProdutos;
                produtos.close();
                produtos.open();
                // Makes product 1 the current row, so that daLinha reads its PRO_CODIGO and
                // PRO_NOME.
                produtos.locate("PRO_CODIGO", 1);
                PesquisaSelecao::entregar(*j, EscolhaPesquisa::daLinha(produtos, QStringLiteral("PRO_CODIGO"),
                                                                      QStringLiteral("PRO_NOME")));
                j->accept();
            });
            return janela;
        };
        auto editor = editorEm(fx->atendimento());
        TformProdutosVendas produtos(editor.get());
        produtos.show();
        QVERIFY(QTest::qWaitForWindowExposed(&produtos));
        QTest::mouseClick(controle<QToolButton>(produtos, "imgPesquisar"), Qt::LeftButton);
        QCOMPARE(abertas, QList<PesquisaSelecao::Cadastro>{PesquisaSelecao::Cadastro::Produtos});
        // Product 1's bar code, name and stock control flag fill the line straight from the chosen
        // row.
        QCOMPARE(controle<QLineEdit>(produtos, "ed_codigo_barras")->text(), QStringLiteral("789100"));
        QCOMPARE(controle<QLineEdit>(produtos, "ed_nome")->text(), QStringLiteral("SHAMPOO"));
        QCOMPARE(controle<QLineEdit>(produtos, "ed_produto_controle")->text(), QStringLiteral("1"));
        // A fractional quantity for this product is refused with the whole-quantity message.
        digitar(controle(produtos, "ed_quantidade"), "1,5");
        clicar(produtos, "bntAdicionar");
        QCOMPARE(mensagens.texts(), QStringList{ItensAtendimento::mensagemQuantidadeInteira()});
        digitar(controle(produtos, "ed_quantidade"), "3");
        clicar(produtos, "bntAdicionar");
        // Product 1's stock goes from 10 to 7 after 3 units. The line total is 3 × 18,50 = 55,50,
        // which is 5550 centavos.
        QCOMPARE(fx->estoque(1), 7);
        QCOMPARE(fx->dinheiro("SELECT APROD_VR_TOTAL FROM ATENDIMENTOS_PRODUTOS"), c(5550));
        produtos.reject();
        editor->reject();
    }

    // A product an older version stored with a negative retail price: "Adicionar" says so and
    // waits in the empty unit box; a negative typed there is refused; a price typed sells it.
    void precoNegativoNoCadastro()
    {
        // Sets a negative retail price for product 1. The guard puts back 18.5, the price the
        // other tests expect, even when a check fails.
        VERIFICAR_OK(fx->exec("UPDATE PRODUTOS SET PRO_P_VAREJO = -7.50 WHERE PRO_CODIGO = 1"));
        const auto precoDeVolta = qScopeGuard([this] { VERIFICAR_OK(fx->exec("UPDATE PRODUTOS SET PRO_P_VAREJO = 18.5 WHERE PRO_CODIGO = 1")); });
        MessageCatcher mensagens;
        auto editor = editorEm(fx->atendimento());
        TformProdutosVendas produtos(editor.get());
        produtos.show();
        QVERIFY(QTest::qWaitForWindowActive(&produtos));
        auto* barras = controle<QLineEdit>(produtos, "ed_codigo_barras");
        auto* unitario = controle<QLineEdit>(produtos, "ed_valor_unitario");
        digitar(barras, "789100");
        QTest::keyClick(barras, Qt::Key_Return);
        // The bar code lookup stops with the price warning, which shows the stored -750 centavos
        // as "R$ -7,50".
        QCOMPARE(mensagens.texts(), QStringList{JanelaVendaAtendimento::mensagemPrecoNegativo(QStringLiteral("SHAMPOO"), Dinheiro::deCentavos(-750))});
        QVERIFY(mensagens.texts().first().contains(QStringLiteral("R$ -7,50")));
        // The unit box is left empty and focused, so the user types the price for this sale there.
        QCOMPARE(unitario->text(), QString());
        QCOMPARE(QApplication::focusWidget(), unitario);
        digitar(unitario, "-5");
        clicar(produtos, "bntAdicionar");
        // A typed negative price gets a second message, and no product row is written.
        QCOMPARE(mensagens.texts().value(1), QStringLiteral("O valor unitário não pode ser negativo. Informe o valor desta venda."));
        QCOMPARE(fx->valor("SELECT COUNT(*) FROM ATENDIMENTOS_PRODUTOS").toInt(), 0);
        digitar(unitario, "7,50");
        clicar(produtos, "bntAdicionar");
        // The positive price passes without a new message. The line totals 7,50 for quantity 1,
        // and the stock goes from 10 to 9.
        QCOMPARE(mensagens.texts().size(), 2);
        QCOMPARE(fx->dinheiro("SELECT APROD_VR_TOTAL FROM ATENDIMENTOS_PRODUTOS"), c(750));
        QCOMPARE(fx->estoque(1), 9);
        produtos.reject();
        editor->reject();
    }

    // "Calcular Troco" opens the change calculator.
    void calcularTroco()
    {
        // The calculator is closed as soon as it appears. vezes equal to 1 shows that the button
        // opened it exactly once.
        AoAbrir<TformModuloCalcularTroco> troco([](TformModuloCalcularTroco* j) { j->reject(); });
        auto editor = editorEm(fx->atendimento());
        clicar(*editor, "bntCalcularTroco");
        QCOMPARE(troco.vezes, 1);
        editor->reject();
    }

    // Services by code and products by bar code: the line total, the list total, stock out and
    // back through the pop-up.
    void servicosEProdutos()
    {
        MessageCatcher mensagens;
        const int a = fx->atendimento();
        auto editor = editorEm(a);
        {
            // Scoped, so the services window is destroyed before the database is read below.
            TformServicosVendas servicos(editor.get());
            servicos.show();
            QVERIFY(QTest::qWaitForWindowExposed(&servicos));
            QCOMPARE(servicos.windowTitle(), QStringLiteral(".:: Venda de Serviços ::."));
            clicar(servicos, "bntAdicionar");
            // "Adicionar" with an empty code box only warns.
            QCOMPARE(mensagens.texts(), QStringList{"Informe o servico."});
            auto* codigo = controle<QLineEdit>(servicos, "ed_codigo_barras");
            digitar(codigo, "1");
            // Called directly to look up code 1 and fill its 45,00 unit price.
            servicos.buscarCodigo();
            QCOMPARE(controle<QLineEdit>(servicos, "ed_valor_unitario")->text(), QStringLiteral("45,00"));
            // Leaving the code looks it up: quantity 1, then typed over.
            controle(servicos, "ed_quantidade")->setFocus();
            digitar(controle(servicos, "ed_quantidade"), "2");
            // Adds service 1 twice, 2 × 45,00 = 90,00. Service 2, added next at 30,00, brings the
            // list to 120,00.
            clicar(servicos, "bntAdicionar");
            // Enter in the code adds at once, quantity 1.
            digitar(codigo, "2");
            QTest::keyClick(codigo, Qt::Key_Return);
            QCOMPARE(controle<QLabel>(servicos, "edTotalCompra")->text(), QStringLiteral("R$ 120,00"));
            QVERIFY(codigo->text().isEmpty());
        }
        QCOMPARE(fx->dinheiro("SELECT SUM(ASER_VR_TOTAL) FROM ATENDIMENTOS_SERVICOS WHERE ASER_ATENDIMENTO = :a", {{"a", a}}),
                 c(12000));
        // The quantity comes back from the database as the text "2.000", with three decimals.
        QCOMPARE(fx->valor("SELECT ASER_QUANTIDADE FROM ATENDIMENTOS_SERVICOS WHERE ASER_SERVICO = 1").toString(),
                 QStringLiteral("2.000"));
        {
            TformProdutosVendas produtos(editor.get());
            produtos.show();
            QVERIFY(QTest::qWaitForWindowExposed(&produtos));
            auto* barras = controle<QLineEdit>(produtos, "ed_codigo_barras");
            digitar(barras, "789100");
            QTest::keyClick(barras, Qt::Key_Return);
            // One unit of product 1 leaves stock, 10 to 9, and the list shows its 18,50.
            QCOMPARE(fx->estoque(1), 9);
            QCOMPARE(controle<QLabel>(produtos, "edTotalCompra")->text(), QStringLiteral("R$ 18,50"));
            digitar(barras, "789200");
            QTest::keyClick(barras, Qt::Key_Return);
            QCOMPARE(fx->estoque(2), 5);
            // The first line back to stock.
            auto* grade = controle<QTableView>(produtos, "gradeItens");
            // Deleting the first line puts its unit back (9 to 10). The list then holds only
            // product 2's line, at 22,00.
            grade->selectRow(0);
            grade->findChild<QAction*>("acaoExcluirLinha")->trigger();
            QCOMPARE(fx->estoque(1), 10);
            QCOMPARE(controle<QLabel>(produtos, "edTotalCompra")->text(), QStringLiteral("R$ 22,00"));
        }
        QCOMPARE(fx->valor("SELECT COUNT(*) FROM ATENDIMENTOS_PRODUTOS WHERE APROD_ATENDIMENTO = :a", {{"a", a}}).toInt(), 1);
        // The totals are recomputed after the sale windows changed the lines: 120,00 in services +
        // 22,00 in products = 142,00 still to pay, with nothing received.
        editor->calcularTotais();
        QCOMPARE(editor->total_servicos, c(12000));
        QCOMPARE(editor->total_produtos, c(2200));
        QCOMPARE(controle<QLabel>(*editor, "lbValorRestante")->text(), QStringLiteral("R$ 142,00"));
        editor->reject();
    }

    // The service box takes a code or a name (whole or part) and Enter adds the line with its
    // price; a name several services share opens the search, whose choice is added.
    void servicoPeloNomeOuCodigo_data()
    {
        // Each row gives the typed text, whether the search must open, the expected service name
        // and its line total in centavos. An empty name marks text that matches no service.
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<bool>("pesquisa");
        QTest::addColumn<QString>("servico");
        QTest::addColumn<qint64>("centavos");
        QTest::newRow("código") << "2" << false << "ESCOVA" << 3000LL;
        QTest::newRow("nome inteiro") << "corte" << false << "CORTE" << 4500LL;
        QTest::newRow("parte de um só") << "te e" << false << "CORTE E ESCOVA" << 7000LL;
        // "CO" appears in more than one service name, so the search opens and its stubbed choice,
        // service 3, is what gets added.
        QTest::newRow("parte de vários") << "CO" << true << "CORTE E ESCOVA" << 7000LL;
        QTest::newRow("nenhum") << "MANICURE" << false << "" << 0LL;
    }
    void servicoPeloNomeOuCodigo()
    {
        QFETCH(QString, digitado);
        QFETCH(bool, pesquisa);
        QFETCH(QString, servico);
        QFETCH(qint64, centavos);
        // Adds service 3 at 70, so a row that adds it expects 7000 centavos. The guard removes it
        // again even when a check fails.
        VERIFICAR_OK(fx->exec(QStringLiteral("INSERT INTO SERVICOS (SER_CODIGO, SER_NOME, SER_PRECO, SER_COMISSAO) "
                                "VALUES (3, 'CORTE E ESCOVA', 70, 10)")));
        const auto semServico3 = qScopeGuard([this] { VERIFICAR_OK(fx->exec(QStringLiteral("DELETE FROM SERVICOS WHERE SER_CODIGO = 3"))); });
        QList<PesquisaSelecao::Cadastro> abertas;
        PesquisaSelecao::criarPesquisa = [&](PesquisaSelecao::Cadastro cadastro) {
            abertas << cadastro;
            auto janela = std::make_unique<QDialog>();
            QTimer::singleShot(0, janela.get(), [j = janela.get()] {
                PesquisaSelecao::entregar(*j, EscolhaPesquisa(3, QStringLiteral("CORTE E ESCOVA"),
                                                              {{"SER_CODIGO", 3}, {"SER_NOME", "CORTE E ESCOVA"},
                                                               {"SER_PRECO", 70}}));
                j->accept();
            });
            return janela;
        };
        MessageCatcher mensagens;
        const int a = fx->atendimento();
        auto editor = editorEm(a);
        TformServicosVendas servicos(editor.get());
        servicos.show();
        QVERIFY(QTest::qWaitForWindowActive(&servicos));
        auto* codigo = controle<QLineEdit>(servicos, "ed_codigo_barras");
        // The code box must carry an accessible name.
        QVERIFY(!codigo->accessibleName().isEmpty());
        codigo->setFocus();
        // Typed as key events after focusing, so the box's own key handling sees each character
        // and the Enter.
        QTest::keyClicks(codigo, digitado);
        QTest::keyClick(codigo, Qt::Key_Return);
        QCOMPARE(abertas, pesquisa ? QList<PesquisaSelecao::Cadastro>{PesquisaSelecao::Cadastro::Servicos}
                                   : QList<PesquisaSelecao::Cadastro>());
        if (servico.isEmpty()) {
            QCOMPARE(mensagens.texts(), QStringList{"Informe o servico."});
            QCOMPARE(fx->valor("SELECT COUNT(*) FROM ATENDIMENTOS_SERVICOS").toInt(), 0);
        } else {
            QVERIFY(mensagens.texts().isEmpty());
            QCOMPARE(fx->valor("SELECT ASER_NOME FROM ATENDIMENTOS_SERVICOS WHERE ASER_ATENDIMENTO = :a", {{"a", a}}).toString(),
                     servico);
            QCOMPARE(fx->dinheiro("SELECT ASER_VR_TOTAL FROM ATENDIMENTOS_SERVICOS WHERE ASER_ATENDIMENTO = :a", {{"a", a}}),
                     c(centavos));
            // After a successful add, the box is empty and keeps the focus, ready for the next
            // service.
            QVERIFY(codigo->text().isEmpty());
            QCOMPARE(servicos.focusWidget(), codigo);
        }
        servicos.reject();
        editor->reject();
    }

    // The example in the window: payment checks, one centavo over refused, cash and
    // receivable, then finishing writes the rows with their commissions.
    void exemploPagoEFinalizado()
    {
        MessageCatcher mensagens;
        // Creates a booking with status 3 and the sample attendance tied to it. Its line totals
        // feed the amounts below.
        const int horario = fx->agendamento(3);
        const int a = fx->exemplo(horario);
        auto editor = editorEm(a);
        const TformAtendimentoSalaoNovo& e = *editor;
        // With the panel shown it still fits a salon's small screen.
        const QSize quadro = editor->frameGeometry().size().expandedTo(editor->minimumSizeHint());
        QVERIFY2(quadro.width() <= 1280 && quadro.height() <= 720, qPrintable(QStringLiteral("%1 x %2").arg(quadro.width()).arg(quadro.height())));
        // Subtotal 90,00 + 30,00 + 18,50 = 138,50. The total is 138,50 − 10,00 discount + 1,50
        // addition = 130,00.
        QCOMPARE(controle<QLineEdit>(e, "ed_subtotal")->text(), QStringLiteral("138,50"));
        QCOMPARE(controle<QLineEdit>(e, "ed_total")->text(), QStringLiteral("130,00"));
        QCOMPARE(controle<QLabel>(e, "lbValorRestante")->text(), QStringLiteral("R$ 130,00"));
        auto* valor = controle<QLineEdit>(e, "ed_valor_sendo_pago");
        auto* forma = controle<QComboBox>(e, "edFormadePagamentoSendoFeita");
        // These payment messages use the program name in their title, unlike the "Mensagem" title
        // of other boxes.
        const QString titulo = Globais::NomePrograma + QStringLiteral(" - Mensagem");

        // The refusals come one at a time: first a missing value, then a missing form, then
        // 130,01, one centavo over the 130,00 remaining. None of them writes a payment row.
        clicar(e, "bntAdicionarPagamento");
        QCOMPARE(mensagens.texts().last(), QStringLiteral("Informe o valor pago."));
        QCOMPARE(mensagens.messages.last().title, titulo);
        digitar(valor, "65,00");
        clicar(e, "bntAdicionarPagamento");
        QCOMPARE(mensagens.texts().last(), QStringLiteral("Informe a forma de pagamento."));
        digitar(valor, "130,01");
        forma->setEditText(QStringLiteral("DINHEIRO"));
        clicar(e, "bntAdicionarPagamento");
        QCOMPARE(mensagens.texts().last(), QStringLiteral("Informe um valor menor ou igual ao valor restante."));
        QCOMPARE(fx->valor("SELECT COUNT(*) FROM ATENDIMENTOS_PAGAMENTOS").toInt(), 0);

        digitar(valor, "65,00");
        clicar(e, "bntAdicionarPagamento");
        // The 65,00 in cash is accepted: remaining and received both read 65,00, and both inputs
        // are cleared for the next payment.
        QCOMPARE(controle<QLabel>(e, "lbValorRestante")->text(), QStringLiteral("R$ 65,00"));
        QCOMPARE(controle<QLabel>(e, "lbTotalRecebido")->text(), QStringLiteral("R$ 65,00"));
        QVERIFY(valor->text().isEmpty());
        QVERIFY(forma->currentText().isEmpty());
        auto* receber = controle<QCheckBox>(e, "checaContasReceber");
        // Checking "receivable" fills in the form and locks it. Adding the payment unchecks the
        // box and unlocks the form again.
        receber->setChecked(true);
        QCOMPARE(forma->currentText(), QStringLiteral("CONTAS À RECEBER"));
        QVERIFY(!forma->isEnabled());
        digitar(valor, "65,00");
        clicar(e, "bntAdicionarPagamento");
        QVERIFY(!receber->isChecked());
        QVERIFY(forma->isEnabled());
        QCOMPARE(controle<QLabel>(e, "lbValorRestante")->text(), QStringLiteral("R$ 0,00"));
        digitar(valor, "1,00");
        forma->setEditText(QStringLiteral("PIX"));
        clicar(e, "bntAdicionarPagamento");
        // With 0,00 remaining, any further amount is refused, so only the cash row and the
        // receivable row exist.
        QVERIFY(mensagens.texts().last().startsWith(QStringLiteral("Já existem valores suficientes recebidos.")));
        QCOMPARE(fx->valor("SELECT COUNT(*) FROM ATENDIMENTOS_PAGAMENTOS").toInt(), 2);
        // The receivable row is stored with APAG_DESTINO 2.
        QCOMPARE(fx->valor("SELECT APAG_DESTINO FROM ATENDIMENTOS_PAGAMENTOS WHERE APAG_FORMA = 'CONTAS À RECEBER'").toInt(), 2);

        const int antes = mensagens.messages.size();
        clicar(e, "bntFinalizar");
        // Nothing but the receipt question.
        QCOMPARE(mensagens.messages.size(), antes + 1);
        QCOMPARE(mensagens.texts().last(), ReciboAtendimento::pergunta(c(13000)));
        QCOMPARE(editor->result(), int(QDialog::Accepted));
        // The attendance gets status 1. The commission is split 6,38 on the cash side and 6,37 on
        // the receivable, which add up to 12,75. The receivable falls due seven days from today.
        QCOMPARE(fx->valor("SELECT ATE_STATUS FROM ATENDIMENTOS WHERE ATE_CODIGO = :a", {{"a", a}}).toInt(), 1);
        QCOMPARE(fx->dinheiro("SELECT CAIXA_VCOMISSAO FROM CAIXA"), c(638));
        QCOMPARE(fx->dinheiro("SELECT REC_COMISSAO FROM RECEBER"), c(637));
        QCOMPARE(fx->valor("SELECT REC_DT_VENCIMENTO FROM RECEBER").toDate(), QDate::currentDate().addDays(7));
        QCOMPARE(fx->saldo(), c(106500));
        // The booking moves from status 3 to 4 once the attendance is finished.
        QCOMPARE(fx->valor("SELECT HAGE_STATUS FROM HORARIOS_AGENDADOS WHERE HAGE_CODIGO = :h", {{"h", horario}}).toInt(), 4);
    }

    // Tab leaves "Observações" for the payment's value instead of typing into the note;
    // Ctrl+Tab types the tab when one is wanted.
    void tabSaiDasObservacoes()
    {
        auto editor = editorEm(fx->atendimento());
        // The window must be active so that the simulated keys change focus.
        QVERIFY(QTest::qWaitForWindowActive(editor.get()));
        auto* obs = controle<QPlainTextEdit>(*editor, "ed_obs");
        obs->setFocus();
        QTest::keyClicks(obs, QStringLiteral("alergia"));
        // Ctrl+Tab puts a tab character into the note. The plain Tab after it moves focus to the
        // payment value.
        QTest::keyClick(obs, Qt::Key_Tab, Qt::ControlModifier);
        QTest::keyClick(obs, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), controle<QWidget>(*editor, "ed_valor_sendo_pago"));
        // Upper-cased before comparing, so the check holds whichever case the note ends up stored
        // in.
        QCOMPARE(obs->toPlainText().toUpper(), QStringLiteral("ALERGIA\t"));
        editor->reject();
    }

    // Finishing says so in the corner with the total and asks whether to print the visit's
    // receipt: thermal with its services, products, discount and payments, or A4 for what was
    // received; "Não Imprimir" prints nothing.
    void reciboAoFinalizar_data()
    {
        QTest::addColumn<int>("resposta");
        // "impresso" names the output expected for the chosen button: empty for none, termico or
        // a4.
        QTest::addColumn<QString>("impresso");
        QTest::newRow("não imprimir") << int(ReciboAtendimento::BotaoNao) << "";
        QTest::newRow("térmico") << int(ReciboAtendimento::BotaoTermico) << "termico";
        QTest::newRow("A4") << int(ReciboAtendimento::BotaoA4) << "a4";
    }
    void reciboAoFinalizar()
    {
        QFETCH(int, resposta);
        QFETCH(QString, impresso);
        const int a = fx->exemplo();
        // Two 65,00 payments, PIX and receivable, cover the 130,00 total before the editor opens.
        fx->pagamento(a, 6500, false, QStringLiteral("PIX"));
        fx->pagamento(a, 6500, true, QStringLiteral("CONTAS À RECEBER"));
        QString termico;
        std::optional<GanchosFinanceiro::ReciboA4> a4;
        // Records the A4 receipt instead of showing it. The guard resets the hook, since the
        // lambda captures this test's local a4.
        GanchosFinanceiro::mostrarReciboA4 = [&](const GanchosFinanceiro::ReciboA4& r) { a4 = r; };
        const auto semGancho = qScopeGuard([] { GanchosFinanceiro::mostrarReciboA4 = nullptr; });
        AoAbrir<TformImpressaoTermica> termica([&](TformImpressaoTermica* j) {
            // Generates the thermal text at width 48 and closes the window without printing.
            termico = j->funcaoGerarTexto(48, QString());
            j->reject();
        });
        MessageCatcher mensagens;
        // The queued answer is the button the receipt question will return.
        mensagens.answers << QMessageBox::StandardButton(resposta);
        auto editor = editorEm(a);
        clicar(*editor, "bntFinalizar");
        QCOMPARE(editor->result(), int(QDialog::Accepted));
        QCOMPARE(ultimaNotificacao().value(0), QStringLiteral("Atendimento finalizado: R$ 130,00"));
        // The question first; the thermal window may then say that no printer is installed.
        QCOMPARE(mensagens.texts().value(0), ReciboAtendimento::pergunta(c(13000)));
        const MessageRequest& pergunta = mensagens.messages.first();
        // "Não Imprimir" is the default button, and the three choices come in this order.
        QCOMPARE(pergunta.defaultButton, ReciboAtendimento::BotaoNao);
        QCOMPARE(QStringList(pergunta.buttonTexts.values()),
                 (QStringList{"Recibo A4", "Recibo Térmico", "Não Imprimir"}));
        // Only the output for the chosen button is produced.
        QCOMPARE(!termico.isEmpty(), impresso == QLatin1String("termico"));
        QCOMPARE(a4.has_value(), impresso == QLatin1String("a4"));
        if (!termico.isEmpty()) {
            for (const char* linha : {"Cliente: ANA SILVA", "Atendimento N° ", "Serviços:", "2 x ITEM 1  R$ 90,00", "1 x ITEM 2  R$ 30,00",
                                      "Produtos:", "1 x ITEM 1  R$ 18,50", "Sub-Total: R$ 138,50", "Desconto: R$ 10,00",
                                      "Acréscimo: R$ 1,50", "Total: R$ 130,00", "PIX  R$ 65,00",
                                      "CONTAS À RECEBER  R$ 65,00", "Forma: PIX", "Valor Pago: 65,00"})
                QVERIFY2(termico.contains(QString::fromUtf8(linha)), linha);
        }
        if (a4) {
            QCOMPARE(a4->cliente, 3);
            QCOMPARE(a4->clienteNome, QStringLiteral("ANA SILVA"));
            // The A4 receipt covers only the 65,00 taken in PIX now, while its text still lists
            // every line and both payments in upper case.
            QCOMPARE(a4->valor, c(6500));
            QCOMPARE(a4->referente, QStringLiteral("ATENDIMENTO N° %1: 2 X ITEM 1  R$ 90,00; 1 X ITEM 2  R$ 30,00; "
                                                   "1 X ITEM 1  R$ 18,50; DESCONTO R$ 10,00; ACRÉSCIMO R$ 1,50; "
                                                   "PIX R$ 65,00; CONTAS À RECEBER R$ 65,00")
                                        .arg(a));
        }
    }

    // Everything left to receive: no money was taken, so no A4 receipt is offered; the thermal
    // one still lists what was done.
    void reciboSemNadaPagoAgora()
    {
        const int a = fx->exemplo();
        // The whole 130,00 goes to receivable, so nothing is received at finishing.
        fx->pagamento(a, 13000, true, QStringLiteral("CONTAS À RECEBER"));
        MessageCatcher mensagens;
        mensagens.answers << ReciboAtendimento::BotaoNao;
        auto editor = editorEm(a);
        clicar(*editor, "bntFinalizar");
        QCOMPARE(editor->result(), int(QDialog::Accepted));
        QCOMPARE(mensagens.texts().value(0), ReciboAtendimento::pergunta(c(13000)));
        const MessageRequest& pergunta = mensagens.messages.first();
        // Without the A4 button, only the thermal and "Não Imprimir" choices remain.
        QVERIFY(!(pergunta.buttons & ReciboAtendimento::BotaoA4));
        QCOMPARE(QStringList(pergunta.buttonTexts.values()), (QStringList{"Recibo Térmico", "Não Imprimir"}));
    }

    // The receipt question as the receptionist sees it: its three choices by name, over the
    // visit's window; "Não Imprimir" closes it.
    void perguntaDoReciboNaTela()
    {
        const int a = fx->exemplo();
        fx->pagamento(a, 13000, false, QStringLiteral("PIX"));
        auto editor = editorEm(a);
        ParaVer::guardar(editor.get(), QStringLiteral("atendimento_pago"));
        QStringList botoes;
        // The real question box is caught and answered by clicking the button found by its text.
        // If that button is missing, the box is rejected so that the test can go on.
        AoAbrir<QMessageBox> pergunta([&botoes](QMessageBox* caixa) {
            ParaVer::guardar(caixa, QStringLiteral("atendimento_pergunta_recibo"));
            QAbstractButton* nao = nullptr;
            for (QAbstractButton* b : caixa->buttons()) {
                botoes << b->text();
                if (b->text() == QLatin1String("Não Imprimir"))
                    nao = b;
            }
            if (nao)
                nao->click();
            else
                caixa->reject();
        });
        clicar(*editor, "bntFinalizar");
        QCOMPARE(pergunta.vezes, 1);
        // Sorted, since the order of the box's buttons is not what is checked here.
        botoes.sort();
        QCOMPARE(botoes, (QStringList{"Não Imprimir", "Recibo A4", "Recibo Térmico"}));
        QCOMPARE(fx->valor("SELECT ATE_STATUS FROM ATENDIMENTOS WHERE ATE_CODIGO = :a", {{"a", a}}).toInt(), 1);
    }

    // Finishing refused in the window: something left to pay, a failure half way (all rolled
    // back, the error box with its technical data), a cash period closed elsewhere.
    void finalizarRecusado()
    {
        MessageCatcher mensagens;
        const int horario = fx->agendamento(3);
        const int a = fx->exemplo(horario);
        fx->pagamento(a, 6500, false);
        auto editor = editorEm(a);
        clicar(*editor, "bntFinalizar");
        // Only 65,00 of 130,00 has been paid, so finishing stops with the missing-payment message.
        QCOMPARE(mensagens.texts().last(), FinalizacaoAtendimento::mensagemFaltaPagamento());

        fx->pagamento(a, 6500, true);
        // Recomputes the totals so the editor sees the receivable payment that the fixture wrote
        // behind it.
        editor->calcularTotais();
        // Makes every insert into RECEBER fail. The snapshot taken before the click is compared
        // with the one after, which proves that the attempt left no row behind.
        VERIFICAR_OK(fx->falharEm(QStringLiteral("RECEBER"), QStringLiteral("BEFORE INSERT"), QStringLiteral("1 = 1")));
        const QString antes = fx->retrato();
        clicar(*editor, "bntFinalizar");
        // The failure is removed right after the click, so the later steps run without it.
        VERIFICAR_OK(fx->retirarFalha());
        QCOMPARE(mensagens.messages.last().icon, QMessageBox::Critical);
        const QString semDetalhe = Acao::textoErroTecnico(FinalizacaoAtendimento::mensagemErro(), QString());
        // The technical-error text, minus its last character, must open the message, and the
        // trigger's FALHA_TESTE must appear in its details.
        QVERIFY2(mensagens.texts().last().startsWith(semDetalhe.chopped(1)), qPrintable(mensagens.texts().last()));
        QVERIFY(mensagens.texts().last().contains(QStringLiteral("FALHA_TESTE")));
        QVERIFY(editor->isVisible());
        QCOMPARE(fx->retrato(), antes);
        // The booking keeps status 3 after the failed attempt.
        QCOMPARE(fx->valor("SELECT HAGE_STATUS FROM HORARIOS_AGENDADOS WHERE HAGE_CODIGO = :h", {{"h", horario}}).toInt(), 3);

        // Marks the cash period as closed outside the window. Finishing must then stop with the
        // closed-cash message and change nothing.
        VERIFICAR_OK(fx->exec("UPDATE CAIXA_CONTROLE SET CAI_STATUS = 1"));
        const QString fechado = fx->retrato();
        clicar(*editor, "bntFinalizar");
        QCOMPARE(mensagens.texts().last(), LancamentosCaixa::mensagemCaixaFechado());
        QCOMPARE(mensagens.messages.last().title, QStringLiteral("Mensagem"));
        QCOMPARE(fx->retrato(), fechado);
        QVERIFY(editor->isVisible());
        editor->reject();
    }

    // "Cancelar" is refused while a payment is listed; once it is removed, the attendance goes.
    void cancelarComPagamentoRecusado()
    {
        // Every confirmation is answered Yes, including the one that "Cancelar" asks.
        MessageCatcher mensagens(QMessageBox::Yes);
        const int a = fx->atendimento();
        fx->pagamento(a, 1000, false);
        auto editor = editorEm(a);
        // A listed payment blocks the cancellation, and the window stays open.
        clicar(*editor, "bntCancelar");
        QCOMPARE(mensagens.texts().last(),
                 QStringLiteral("Se você deseja cancelar este atendimento, exclua antes os Serviços, Produtos e Pagamentos lançados."));
        QVERIFY(editor->isVisible());
        auto* grade = controle<QTableView>(*editor, "gradePagamentos");
        grade->selectRow(0);
        // Removes the payment through the grid's row action, which deletes it from the database.
        grade->findChild<QAction*>("acaoExcluirPagamento")->trigger();
        QCOMPARE(fx->valor("SELECT COUNT(*) FROM ATENDIMENTOS_PAGAMENTOS").toInt(), 0);
        clicar(*editor, "bntCancelar");
        // Once the payment is gone, "Cancelar" asks for confirmation and then reports success. The
        // row is deleted and the window closes.
        QCOMPARE(mensagens.texts().mid(mensagens.texts().size() - 2),
                 (QStringList{"Tem certeza que deseja cancelar este atendimento já iniciado?", "Atendimento cancelado com sucesso!"}));
        QCOMPARE(fx->valor("SELECT COUNT(*) FROM ATENDIMENTOS").toInt(), 0);
        QVERIFY(!editor->isVisible());
    }

    // "Iniciar Atendimento..." twice on one booking reopens the same attendance (ATE_FIM now);
    // once finished it opens the details, never the editor.
    void iniciarDuasVezesReabre()
    {
        MessageCatcher mensagens;
        const int horario = fx->agendamento(2);
        // A booking with status 2, for client 3 and professional 7.
        AberturaAtendimento::Agendamento ag{horario, 3, 7, QStringLiteral("ANA O'HARA")};
        {
            AoAbrir<TformAtendimentoSalaoNovo> editor([&](TformAtendimentoSalaoNovo* e) {
                const auto fim = qScopeGuard([e] { e->reject(); });  // even when a check fails
                QVERIFY(controle(*e, "bntConfirmar")->isVisible());
                // The editor opened from the booking already shows the booking's professional.
                QCOMPARE(controle<QComboBox>(*e, "ed_profissional_nome")->currentText(), QStringLiteral("JOANA PRADO"));
                clicar(*e, "bntConfirmar");
                // Esc after starting: the guard closes it.
            });
            AberturaAtendimento::deAgendamento(nullptr, ag);
            QCOMPARE(editor.vezes, 1);
        }
        // Confirming moves the booking from status 2 to 3.
        QCOMPARE(fx->valor("SELECT HAGE_STATUS FROM HORARIOS_AGENDADOS WHERE HAGE_CODIGO = :h", {{"h", horario}}).toInt(), 3);
        const int a = fx->valor("SELECT ATE_CODIGO FROM ATENDIMENTOS WHERE ATE_HORARIO = :h", {{"h", horario}}).toInt();
        QVERIFY(a > 0);
        {
            // The second start reopens the same attendance, already confirmed, and fills ATE_FIM.
            // No second row is created for the booking.
            AoAbrir<TformAtendimentoSalaoNovo> editor([&](TformAtendimentoSalaoNovo* e) {
                const auto fim = qScopeGuard([e] { e->reject(); });  // even when a check fails
                QVERIFY(!controle(*e, "bntConfirmar")->isVisible());
                QVERIFY(controle(*e, "bntFinalizar")->isVisible());
                QCOMPARE(controle<QLineEdit>(*e, "ed_codigo")->text().toInt(), a);
                QVERIFY(!controle<QLineEdit>(*e, "ed_fim")->text().isEmpty());
                clicar(*e, "bntFechar");
            });
            AberturaAtendimento::deAgendamento(nullptr, ag);
            QCOMPARE(editor.vezes, 1);
        }
        QCOMPARE(fx->valor("SELECT COUNT(*) FROM ATENDIMENTOS WHERE ATE_HORARIO = :h", {{"h", horario}}).toInt(), 1);
        QVERIFY(!fx->valor("SELECT ATE_FIM FROM ATENDIMENTOS WHERE ATE_CODIGO = :a", {{"a", a}}).isNull());

        // Finishes the attendance directly, without the window.
        FinalizacaoAtendimento(fx->conexao).finalizar(fx->pedido(a));
        QList<int> detalhes;
        // Records the codes instead of opening the details. Both the booking route and continuar
        // must lead here, and the editor must never open.
        AberturaAtendimento::mostrarDetalhes = [&](QWidget*, int codigo) { detalhes << codigo; };
        AoAbrir<TformAtendimentoSalaoNovo> editor([](TformAtendimentoSalaoNovo* e) { e->reject(); });
        AberturaAtendimento::deAgendamento(nullptr, ag);
        AberturaAtendimento::continuar(nullptr, a);
        QCOMPARE(editor.vezes, 0);
        QCOMPARE(detalhes, (QList<int>{a, a}));
        QCOMPARE(mensagens.messages.size(), 0);
    }

    // The editor, its sale windows and the details read one attendance's lines, and the editor
    // its client and professional names, in lists of their own: the shared lists stay on every
    // row, in their order and on their current row, while they are open and after.
    void janelasNaoEstreitamListasCompartilhadas()
    {
        // Attendance b has its own service line and payment, so the shared lists hold rows that do
        // not belong to a.
        const int a = fx->exemplo();
        const int b = fx->atendimento();
        fx->linha(Tipo::Servico, b, 2, 1000, 3000);
        fx->pagamento(b, 1000, false);
        fx->pagamento(a, 500, false);
        const TformBancoExclusivo& salao = *formBancoExclusivo;
        const QList<Dataset*> compartilhadas{salao.qServicos, salao.qProdutos, salao.qAtendimentosServicos,
                                             salao.qAtendimentosProdutos, salao.qAtendimentosPagamentos,
                                             formBanco->qClientes, formBanco->qFuncionarios};
        // Describes each shared dataset by its name, SQL, record count and current row. Any
        // filter, change of SQL or move of the current row would change this text.
        const auto retrato = [&] {
            QStringList r;
            for (const Dataset* d : compartilhadas)
                r << d->objectName() + QLatin1Char(' ') + d->sql() + QLatin1Char(' ') + QString::number(d->recordCount())
                         + QLatin1Char(' ') + QString::number(d->recNo());
            return r;
        };
        // Each dataset goes back to its design SQL with no parameters, so the snapshot starts from
        // the unfiltered lists.
        for (Dataset* d : compartilhadas) {
            d->close();
            d->restoreDesignSql();
            d->clearParams();
            d->open();
        }
        const QStringList antes = retrato();
        // Three service rows across both attendances, with the first one current: a's two lines
        // and b's one.
        QVERIFY(antes.join(QLatin1Char('|')).contains(QStringLiteral("qAtendimentosServicos SELECT * FROM ATENDIMENTOS_SERVICOS 3 0")));

        auto editor = editorEm(a);
        // The editor counts only a's rows: 120,00 in services and a's 5,00 payment, not b's 10,00.
        QCOMPARE(editor->total_servicos, c(12000));
        QCOMPARE(editor->total_recebido, c(500));
        QCOMPARE(controle<QTableView>(*editor, "gradePagamentos")->model()->rowCount(), 1);
        {
            TformServicosVendas servicos(editor.get());
            servicos.show();
            QVERIFY(QTest::qWaitForWindowExposed(&servicos));
            // The services window lists a's two lines and shows a third once service 2 is added.
            // The shared lists stay unchanged throughout.
            QCOMPARE(controle<QTableView>(servicos, "gradeItens")->model()->rowCount(), 2);
            auto* codigo = controle<QLineEdit>(servicos, "ed_codigo_barras");
            digitar(codigo, "2");
            QTest::keyClick(codigo, Qt::Key_Return);
            QCOMPARE(controle<QTableView>(servicos, "gradeItens")->model()->rowCount(), 3);
            QCOMPARE(retrato(), antes);
        }
        {
            TformProdutosVendas produtos(editor.get());
            produtos.show();
            QVERIFY(QTest::qWaitForWindowExposed(&produtos));
            QCOMPARE(controle<QTableView>(produtos, "gradeItens")->model()->rowCount(), 1);
            QCOMPARE(retrato(), antes);
        }
        editor->calcularTotais();
        // 120,00 + 30,00 for the service 2 just added = 150,00.
        QCOMPARE(editor->total_servicos, c(15000));
        {
            TformAtendimentoSalaoDetalhes detalhes(editor.get());
            detalhes.show();
            QVERIFY(QTest::qWaitForWindowExposed(&detalhes));
            // The details window also sees only a's rows: three services, one product and one
            // payment.
            QCOMPARE(controle<QTableView>(detalhes, "gradeServicos")->model()->rowCount(), 3);
            QCOMPARE(controle<QTableView>(detalhes, "gradeProdutos")->model()->rowCount(), 1);
            QCOMPARE(controle<QTableView>(detalhes, "gradePagamentos")->model()->rowCount(), 1);
            QCOMPARE(retrato(), antes);
        }
        editor->reject();
        // Closing the editor leaves the shared lists as they were before it opened.
        QCOMPARE(retrato(), antes);
    }

private:
    std::unique_ptr<SalaoTeste> fx;
};

QTEST_MAIN(TestAtendimentoEditor)
#include "tst_atendimento_editor.moc"

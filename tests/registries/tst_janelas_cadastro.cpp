/*
 * Builds the registry windows through the same name-to-factory registry the menus use and checks
 * them on a prepared database. Each registered class must build under its own name and fit 1280 x
 * 720, and the five editors must fit and close with nothing pending. Preparing a row must date new
 * and existing rows, and the key box must refuse typing. Searches by code or by an indexed column
 * must be planned on that column's index, even on a table seeded with 3 600 rows. initTestCase
 * must run first, since it fills the registry, and each test cancels its dataset changes and
 * deletes the rows it inserted.
 */
#include "AjudaJanelas.h"
#include "Dataset.h"
#include "FirebirdDriver.h"
#include "Globais.h"
#include "JanelaPesquisa.h"
#include "JanelasModulos.h"
#include "MessageCatcher.h"
#include "ProgramaInstalado.h"
#include "QueryFunctions.h"
#include "SqlRunner.h"
#include "TformBanco.h"
#include "ModuloSalaoTeste.h"
#include "TformBancoExclusivo.h"
#include "TformModuloClientesCadastro.h"
#include "TformModuloFornecedoresCadastro.h"
#include "TformModuloFuncionariosCadastro.h"
#include "TformProdutosCadastro.h"
#include "TformServicosCadastro.h"
#include "uController.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QSqlDatabase>

#include <functional>

// The registry windows as the main window gets them, on a salon's screen.
namespace {

// The module window `classe` as the menus open it; null when the program has none.
std::unique_ptr<QDialog> criarPorNome(const QString& classe)
{
    // Walks every registered (name, factory) pair, filled by registrarJanelasModulos in
    // initTestCase, and builds the first one whose name matches exactly; a class name differing
    // only in case finds nothing.
    for (const auto& [nome, fabrica] : janelasModulos().todas())
        if (nome == classe)
            return fabrica();
    // A null result lets the callers fail with QVERIFY on a missing registration instead of
    // dereferencing nothing.
    return nullptr;
}

}  // namespace

// Each slot is a test; the two members keep the installed program and the salon fixture alive from
// initTestCase to cleanupTestCase.
class TestJanelasCadastro : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramaInstalado> programa;
    // Created after programa and released before it in cleanupTestCase, so the salon fixture never
    // outlives the program it was prepared on.
    std::unique_ptr<ModuloSalaoTeste> salao;

    // Shows `janela` and checks that it fits 1280 x 720 with its frame.
    static void cabe(QDialog* janela)
    {
        // Kept alive only while the window is shown and measured, so messages raised on opening
        // are taken by this catcher and not by a later one.
        MessageCatcher mensagens;
        janela->show();
        QVERIFY(QTest::qWaitForWindowExposed(janela));
        // frameGeometry includes the window frame, so the limit is on the outer size: a 1270 x 700
        // client area under a 30-pixel title bar is 730 high and fails.
        const QSize tamanho = janela->frameGeometry().size();
        // The failure text carries the object name and both sides, so a failing data row shows
        // which dialog overflowed and by how much.
        QVERIFY2(tamanho.width() <= 1280 && tamanho.height() <= 720,
                 qPrintable(QStringLiteral("%1: %2 x %3").arg(janela->objectName()).arg(tamanho.width()).arg(tamanho.height())));
        // Hidden again so the caller decides how the window ends (done or close) before its
        // unique_ptr deletes it.
        janela->hide();
    }

    // The five editors and what a search window calls before each.
    struct Abridor {
        // The dataset the editor opens on, held by the application's data modules; prepararLinha
        // positions it before the editor is built, so it must be the same dataset the editor
        // reads.
        Dataset* dados;
        // Table name used by the direct inserts and deletes that create and remove the test rows.
        const char* tabela;
        // Column prefix of the table: "CLI_" + "CODIGO" gives the key column CLI_CODIGO, and the
        // same prefix builds the NOME, CADASTRO and ALTERACAO columns.
        const char* prefixo;
        // Static member of the editor class that prepararLinha receives for a new row (key 0).
        void (*novo)(Dataset&);
        // Static member that prepararLinha receives for an existing key.
        void (*editar)(Dataset&);
        // Builds a fresh editor with new; the caller owns it and wraps it in a unique_ptr.
        std::function<QDialog*()> criar;
    };
    // The array is rebuilt on each call, so the dataset pointers are read from formBanco and
    // formBancoExclusivo as they are now; editor must be 0 to 4, matching the rows of
    // editores_data.
    static Abridor abridor(int editor)
    {
        const Abridor abridores[] = {
            {formBanco->qFornecedores, "FORNECEDORES", "FOR_", &TformModuloFornecedoresCadastro::novoFornecedor,
             &TformModuloFornecedoresCadastro::editarFornecedor, [] { return new TformModuloFornecedoresCadastro; }},
            {formBanco->qFuncionarios, "FUNCIONARIOS", "FUN_", &TformModuloFuncionariosCadastro::novoFuncionario,
             &TformModuloFuncionariosCadastro::editarFuncionario, [] { return new TformModuloFuncionariosCadastro; }},
            {formBancoExclusivo->qServicos, "SERVICOS", "SER_", &TformServicosCadastro::novoServico,
             &TformServicosCadastro::editarServico, [] { return new TformServicosCadastro; }},
            {formBancoExclusivo->qProdutos, "PRODUTOS", "PRO_", &TformProdutosCadastro::novoProduto,
             &TformProdutosCadastro::editarProduto, [] { return new TformProdutosCadastro; }},
            {formBanco->qClientes, "CLIENTES", "CLI_", &TformModuloClientesCadastro::novoCliente,
             &TformModuloClientesCadastro::editarCliente, [] { return new TformModuloClientesCadastro; }}};
        // Returns a copy; abridoresDatamALinha binds it to a const reference, which extends the
        // temporary's lifetime to the end of that test.
        return abridores[editor];
    }
    // Shared data for three tests: the row names are readable labels and the int is the index into
    // the abridores array, so both lists must keep the same order.
    static void editores_data()
    {
        QTest::addColumn<int>("editor");
        QTest::newRow("suppliers") << 0;
        QTest::newRow("employees") << 1;
        QTest::newRow("services") << 2;
        QTest::newRow("products") << 3;
        QTest::newRow("clients") << 4;
    }

private slots:
    // The program install is checked before the salon fixture is built on it, and the registry is
    // filled last, before any test calls criarPorNome.
    void initTestCase()
    {
        programa = std::make_unique<ProgramaInstalado>();
        // The program's own error text becomes the failure message when it is not ready.
        QVERIFY2(programa->pronto(), qPrintable(programa->erro));
        salao = std::make_unique<ModuloSalaoTeste>();
        VERIFICAR_OK(salao->preparo);
        // Sets a logged-in employee code once for the whole run, before any window opens.
        Globais::CodigoFuncionarioLogado = 1;
        registrarJanelasModulos();
    }

    // Releases the fixtures in reverse order of creation.
    void cleanupTestCase()
    {
        salao.reset();
        programa.reset();
    }

    // The menus and buttons open these by class name.
    void registradasEComTamanho_data()
    {
        // The six class names are looked up in the registry, so a window dropped from
        // registrarJanelasModulos fails here.
        QTest::addColumn<QString>("classe");
        for (const char* c : {"TformModuloFornecedoresPesquisa", "TformModuloFuncionariosPesquisa", "TformServicosPesquisa",
                              "TformProdutosPesquisa", "TformEstoqueEntrada", "TformModuloEmpresa"})
            QTest::newRow(c) << QString::fromLatin1(c);
    }
    void registradasEComTamanho()
    {
        QFETCH(QString, classe);
        // Built exactly as the menus would build it, through criarPorNome.
        std::unique_ptr<QDialog> janela = criarPorNome(classe);
        QVERIFY(janela);
        // Checks that the factory registered under this name builds that very class, not another
        // window filed under the wrong name.
        QCOMPARE(QString::fromLatin1(janela->metaObject()->className()), classe);
        cabe(janela.get());
        // Closes the dialog through done before the unique_ptr deletes it at the end of the scope.
        janela->done(QDialog::Accepted);
    }

    void editoresComTamanho_data() { editores_data(); }
    void editoresComTamanho()
    {
        QFETCH(int, editor);
        const Abridor a = abridor(editor);
        // Key 0 prepares a new row, so each editor is measured in its insert state with both dates
        // filled.
        AjudaJanelas::prepararLinha(*a.dados, QLatin1String(a.prefixo) + QStringLiteral("CODIGO"), 0, a.novo, a.editar);
        std::unique_ptr<QDialog> janela(a.criar());
        cabe(janela.get());
        // Closing without a save leaves nothing pending.
        MessageCatcher mensagens(QMessageBox::Yes);
        // close, unlike done, runs the window's close handling, so a pending-save question would
        // be raised and answered here.
        janela->close();
        QVERIFY(!janela->isVisible());
    }

    // What a search window calls before its editor: a new row dated today in both columns, an
    // existing row put into edit state with only its change date moved to today.
    void abridoresDatamALinha_data() { editores_data(); }
    void abridoresDatamALinha()
    {
        QFETCH(int, editor);
        const Abridor& a = abridor(editor);
        const QString prefixo = QLatin1String(a.prefixo);
        const QString codigo = prefixo + QStringLiteral("CODIGO");
        const QString cadastro = prefixo + QStringLiteral("CADASTRO");
        const QString alteracao = prefixo + QStringLiteral("ALTERACAO");
        Dataset& dados = *a.dados;
        const QDate hoje = QDate::currentDate();

        // Key 0 puts the shared dataset in Insert state with both date columns set to today.
        AjudaJanelas::prepararLinha(dados, codigo, 0, a.novo, a.editar);
        QCOMPARE(dados.state(), Dataset::State::Insert);
        QCOMPARE(dados.value(cadastro).toDate(), hoje);
        QCOMPARE(dados.value(alteracao).toDate(), hoje);
        // Cancels the pending insert so the shared dataset is left browsing for the next step and
        // the next test.
        dados.cancel();

        // A date that is never today, so a column moved to today can be told from one kept.
        const QDate antiga(2020, 3, 4);
        // Row 9001 starts with both dates old; after preparing it for edit only the change date
        // must read today.
        QVERIFY(AjudaJanelas::inserir(QLatin1String(a.tabela), {{codigo, 9001},
                                                                {prefixo + QStringLiteral("NOME"), QStringLiteral("ABRIDOR")},
                                                                {cadastro, antiga},
                                                                {alteracao, antiga}}));
        AjudaJanelas::prepararLinha(dados, codigo, 9001, a.novo, a.editar);
        QCOMPARE(dados.state(), Dataset::State::Edit);
        QCOMPARE(dados.value(cadastro).toDate(), antiga);
        QCOMPARE(dados.value(alteracao).toDate(), hoje);
        dados.cancel();
        // Deletes row 9001, so the same code can be inserted again for the next editor row of this
        // test.
        QVERIFY(AjudaJanelas::executar(QStringLiteral("DELETE FROM %1 WHERE %2 = 9001").arg(QLatin1String(a.tabela), codigo)));
    }

    // The key box shows the row's key and takes nothing typed.
    void codigoSoParaLer_data() { editores_data(); }
    void codigoSoParaLer()
    {
        QFETCH(int, editor);
        const Abridor a = abridor(editor);
        const QString prefixo = QLatin1String(a.prefixo);
        const QString codigo = prefixo + QStringLiteral("CODIGO");
        // Row 9002, reused per table; the DELETE at the end removes it again.
        QVERIFY(AjudaJanelas::inserir(QLatin1String(a.tabela),
                                      {{codigo, 9002}, {prefixo + QStringLiteral("NOME"), QStringLiteral("CHAVE")}}));
        AjudaJanelas::prepararLinha(*a.dados, codigo, 9002, a.novo, a.editar);
        std::unique_ptr<QDialog> janela(a.criar());
        // Answers Yes to whatever question closing the editor raises.
        MessageCatcher mensagens(QMessageBox::Yes);
        janela->show();
        QVERIFY(QTest::qWaitForWindowExposed(janela.get()));
        // Finds the child widget by its object name.
        auto* caixa = controle<QLineEdit>(*janela, "ed_codigo");
        QCOMPARE(caixa->text(), QStringLiteral("9002"));
        // Either a read-only box or a disabled one counts as protected.
        QVERIFY(caixa->isReadOnly() || !caixa->isEnabled());
        // Typing a digit and finding the text unchanged proves no keystroke reached the value,
        // whichever of the two protections is used.
        QTest::keyClicks(caixa, QStringLiteral("7"));
        QCOMPARE(caixa->text(), QStringLiteral("9002"));
        janela->close();
        // Removes row 9002 so the next editor row can use the same code.
        QVERIFY(AjudaJanelas::executar(QStringLiteral("DELETE FROM %1 WHERE %2 = 9002").arg(QLatin1String(a.tabela), codigo)));
    }

    // A table in use (an almost empty one is planned otherwise): 3 600 rows from code 20 000.
    static bool semearEmUso(const QString& tabela, const QString& codigo, const QString& nome)
    {
        // The recursive CTE yields i = 0..59 from the one-row RDB$DATABASE; crossing it with
        // itself gives k = a * 60 + b, 0..3599, so codes run 20000..23599 (a = 1, b = 2 gives k =
        // 62, code 20062, name 'SEMEADO 62'), all in one INSERT.
        return AjudaJanelas::executar(
            QStringLiteral("INSERT INTO %1 (%2, %3) SELECT 20000 + k, 'SEMEADO ' || k FROM (WITH RECURSIVE n (i) AS "
                           "(SELECT 0 FROM RDB$DATABASE UNION ALL SELECT i + 1 FROM n WHERE i < 59) "
                           "SELECT a.i * 60 + b.i AS k FROM n a CROSS JOIN n b)")
                .arg(tabela, codigo, nome));
    }

    // The search window `classe`, shown and ordered by `ordemNome`; null if it did not open.
    static std::unique_ptr<QDialog> abrirPorNome(const QString& classe, const QString& ordemNome)
    {
        // Returns null when the registry has no such class, so callers can QVERIFY the result.
        std::unique_ptr<QDialog> janela = criarPorNome(classe);
        if (!janela)
            return {};
        janela->show();
        // A window never exposed is reported as null rather than searched.
        if (!QTest::qWaitForWindowExposed(janela.get()))
            return {};
        // Picks the order by its displayed text, which differs per window ("NOME", "NOME/RAZÃO
        // SOCIAL", ...), hence the data column.
        AjudaJanelas::escolher(controle<QComboBox>(*janela, "ComboOrdenar"), ordemNome);
        return janela;
    }

    // A code finds its one row through the key's index, whatever order is chosen: ordered by
    // name, the engine would walk the whole name index of a table in use to find it.
    void codigoPelaChave_data()
    {
        QTest::addColumn<QString>("classe");
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("prefixo");
        QTest::addColumn<QString>("ordemNome");
        // The class, table, prefix and the displayed text of that window's name order, one row per
        // search window.
        QTest::newRow("clients") << "TformModuloClientesPesquisa" << "CLIENTES" << "CLI_" << "NOME/RAZÃO SOCIAL";
        QTest::newRow("suppliers") << "TformModuloFornecedoresPesquisa" << "FORNECEDORES" << "FOR_" << "RAZÃO SOCIAL/NOME";
        QTest::newRow("employees") << "TformModuloFuncionariosPesquisa" << "FUNCIONARIOS" << "FUN_" << "NOME";
        QTest::newRow("products") << "TformProdutosPesquisa" << "PRODUTOS" << "PRO_" << "NOME";
        QTest::newRow("services") << "TformServicosPesquisa" << "SERVICOS" << "SER_" << "NOME";
    }
    void codigoPelaChave()
    {
        QFETCH(QString, classe);
        QFETCH(QString, tabela);
        QFETCH(QString, prefixo);
        QFETCH(QString, ordemNome);
        const QString codigo = prefixo + QStringLiteral("CODIGO");
        const QString nome = prefixo + QStringLiteral("NOME");
        // The 3 600 seeded rows make a plan that walks the name index expensive and visible.
        QVERIFY(semearEmUso(tabela, codigo, nome));
        // ZULU gets the lower code and ALFA the higher, so name order and code order differ:
        // ascending by name gives 9102 before 9101.
        for (const auto& [c, texto] : {std::pair{9101, "ZULU CHAVE"}, std::pair{9102, "ALFA CHAVE"}})
            QVERIFY(AjudaJanelas::inserir(tabela, {{codigo, c}, {nome, QLatin1String(texto)}}));
        std::unique_ptr<QDialog> janela = abrirPorNome(classe, ordemNome);
        QVERIFY(janela);
        // Every class in the data rows is used as a JanelaPesquisa to reach the dataset behind its
        // grid.
        const Dataset& dados = *static_cast<JanelaPesquisa*>(janela.get())->dados();
        // Both directions are checked, since either one could push the engine onto the name index.
        for (const char* direcao : {"ASC", "DESC"}) {
            AjudaJanelas::escolher(controle<QComboBox>(*janela, "ComboFOdernacao"), QLatin1String(direcao));
            // Clears the previous search text so this search starts from an empty box.
            controle<QComboBox>(*janela, "TextoPesquisa")->clearEditText();
            // A search by code 9101 must produce the condition on the key and find one row.
            CONFERIR(AjudaJanelas::conferirPesquisa(janela.get(), dados, tabela, codigo, QStringLiteral("CÓDIGO"), QStringLiteral("9101"),
                                           {}, codigo + QStringLiteral(" = 9101"), 1));
            // Asks the engine for the plan of the dataset's current SQL and parameters on the
            // Banco connection.
            const QString plano = FirebirdDriver::plan(
                SqlRunner::prepare(QSqlDatabase::database(ConnectionNames::Banco), dados.sql(), dados.params()));
            // The plan must name the key's index (PK_CLIENTES for CLIENTES) and no index with NOME
            // in it.
            QVERIFY2(plano.contains(QStringLiteral("PK_") + tabela) && !plano.contains(QLatin1String("NOME")), qPrintable(plano));
        }
        // A name search keeps the chosen order.
        controle<QComboBox>(*janela, "TextoPesquisa")->clearEditText();
        // "CHAVE" matches both inserted rows and none of the seeded ones, whose names start with
        // SEMEADO.
        CONFERIR(AjudaJanelas::conferirPesquisa(janela.get(), dados, tabela, codigo, ordemNome, QStringLiteral("CHAVE"), {},
                                       nome + QStringLiteral(" LIKE '%CHAVE%'"), 2));
        // The last direction chosen is DESC, so by name ZULU CHAVE (9101) comes before ALFA CHAVE
        // (9102).
        QCOMPARE(AjudaJanelas::inteirosDe(dados, codigo), (QList<int>{9101, 9102}));
        // Closes the window before its rows are deleted.
        janela->done(QDialog::Rejected);
        // Removes the two test rows and every seeded row (codes from 20000 up), leaving the table
        // as before.
        QVERIFY(AjudaJanelas::executar(
            QStringLiteral("DELETE FROM %1 WHERE %2 IN (9101, 9102) OR %2 >= 20000").arg(tabela, codigo)));
    }
    // A document, phone or barcode finds its rows through that column's index, and rows sharing
    // the value keep the order chosen (by name, either way) instead of walking the name index.
    void documentoPeloIndice_data()
    {
        QTest::addColumn<QString>("classe");
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("prefixo");
        QTest::addColumn<QString>("ordemNome");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("coluna");
        // campo is the displayed search field and coluna the column it searches; the plan must use
        // the index named IDX_ plus that column.
        QTest::newRow("client CPF") << "TformModuloClientesPesquisa" << "CLIENTES" << "CLI_" << "NOME/RAZÃO SOCIAL" << "CPF/CNPJ"
                                    << "CLI_DOC_FIN";
        QTest::newRow("client phone") << "TformModuloClientesPesquisa" << "CLIENTES" << "CLI_" << "NOME/RAZÃO SOCIAL"
                                      << "TELEFONE" << "CLI_TELEFONE";
        QTest::newRow("client mobile") << "TformModuloClientesPesquisa" << "CLIENTES" << "CLI_" << "NOME/RAZÃO SOCIAL"
                                       << "CELULAR" << "CLI_CELULAR";
        QTest::newRow("supplier CNPJ") << "TformModuloFornecedoresPesquisa" << "FORNECEDORES" << "FOR_" << "RAZÃO SOCIAL/NOME"
                                       << "CNPJ/CPF" << "FOR_DOC_FIN";
        QTest::newRow("employee CPF") << "TformModuloFuncionariosPesquisa" << "FUNCIONARIOS" << "FUN_" << "NOME" << "CPF"
                                      << "FUN_DOC_FIN";
        QTest::newRow("product barcode") << "TformProdutosPesquisa" << "PRODUTOS" << "PRO_" << "NOME" << "COD. DE BARRAS"
                                         << "PRO_BARRAS";
    }
    void documentoPeloIndice()
    {
        QFETCH(QString, classe);
        QFETCH(QString, tabela);
        QFETCH(QString, prefixo);
        QFETCH(QString, ordemNome);
        QFETCH(QString, campo);
        QFETCH(QString, coluna);
        const QString codigo = prefixo + QStringLiteral("CODIGO");
        const QString nome = prefixo + QStringLiteral("NOME");
        QVERIFY(semearEmUso(tabela, codigo, nome));
        // 9101 and 9102 share '11223344' while 9103 holds another value, so the search must keep
        // two rows and leave one out.
        for (const auto& [c, texto] : {std::pair{9101, "ZULU DOC"}, std::pair{9102, "ALFA DOC"}, std::pair{9103, "MEIO DOC"}})
            QVERIFY(AjudaJanelas::inserir(tabela, {{codigo, c}, {nome, QLatin1String(texto)},
                                                   {coluna, c == 9103 ? QStringLiteral("99887766") : QStringLiteral("11223344")}}));
        std::unique_ptr<QDialog> janela = abrirPorNome(classe, ordemNome);
        QVERIFY(janela);
        const Dataset& dados = *static_cast<JanelaPesquisa*>(janela.get())->dados();
        // By name ascending, ALFA DOC (9102) precedes ZULU DOC (9101); descending reverses them.
        for (const auto& [direcao, esperado] : {std::pair{"ASC", QList<int>{9102, 9101}}, std::pair{"DESC", QList<int>{9101, 9102}}}) {
            AjudaJanelas::escolher(controle<QComboBox>(*janela, "ComboFOdernacao"), QLatin1String(direcao));
            controle<QComboBox>(*janela, "TextoPesquisa")->clearEditText();
            // The document search is an equality on the column, not a LIKE, and finds the two
            // sharing rows.
            CONFERIR(AjudaJanelas::conferirPesquisa(janela.get(), dados, tabela, codigo, campo, QStringLiteral("11223344"), {},
                                           coluna + QStringLiteral(" = '11223344'"), 2));
            QCOMPARE(AjudaJanelas::inteirosDe(dados, codigo), esperado);
            const QString plano = FirebirdDriver::plan(
                SqlRunner::prepare(QSqlDatabase::database(ConnectionNames::Banco), dados.sql(), dados.params()));
            // For the client CPF row the plan must use IDX_CLI_DOC_FIN and never an index on NOME.
            QVERIFY2(plano.contains(QStringLiteral("IDX_") + coluna) && !plano.contains(QLatin1String("NOME")), qPrintable(plano));
        }
        janela->done(QDialog::Rejected);
        // Deletes the three test rows and the seeded ones so the next data row can seed again from
        // code 20000.
        QVERIFY(AjudaJanelas::executar(
            QStringLiteral("DELETE FROM %1 WHERE %2 IN (9101, 9102, 9103) OR %2 >= 20000").arg(tabela, codigo)));
    }
};

// Creates the application and runs the private slots in declaration order.
QTEST_MAIN(TestJanelasCadastro)
#include "tst_janelas_cadastro.moc"

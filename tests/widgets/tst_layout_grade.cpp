/*
 * Tests four grid helpers against a real clients table. The first keeps a per-grid menu of visible
 * columns and saves it in an ini file. The second saves and restores column order, widths and
 * hiding in a file. The third sorts the dataset when a column title is clicked. The fourth lists a
 * column's distinct values. Each test opens an EngineFixture, builds a JanelaDePesquisa over it
 * and calls the helper under test, which reads or writes files under the sandbox folder made in
 * init and dropped in cleanup. The expected file names carry the 3 given to the sandbox. After
 * Globais::CodigoFuncionarioLogado is set to 4, a new window reads different files and gets the
 * design layout.
 */
#include "AppFolderSandbox.h"
#include "DatabaseError.h"
#include "Dataset.h"
#include "DatasetModel.h"
#include "EngineFixture.h"
#include "Globais.h"
#include "IniFile.h"
#include "ProgramVersion.h"
#include "funcaoDBComboBoxToStringList.h"
#include "funcaoDBGridColunasPersonalizadas.h"
#include "funcaoDBGridOrdenar.h"
#include "funcaoPosicoesDBGrid.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <optional>

using Engine = TestDatabase::Engine;

namespace {

// The order matches the SELECT below, so campos[i] is logical column i; the tests rely on this
// when they call headerData(i) or hideSection(3) for CLI_ESTADO.
const QStringList campos = {"CLI_CODIGO", "CLI_NOME", "CLI_CIDADE", "CLI_ESTADO"};

// A search window as the registries build it: a grid "ExibeDados" on the panel "PainelDados"
// over a clients dataset.
struct JanelaDePesquisa {
    // Nesting janela > PainelDados > grid gives the object names the helpers build file names
    // from: "PainelDados" gives configs/3PainelDadoscolunas.ini with one section per grid name,
    // and the window and grid names give the .gcf layout file. A second window can pass another
    // grid name to share the panel file under its own section.
    explicit JanelaDePesquisa(EngineFixture& fx, const QString& nomeGrade = QStringLiteral("ExibeDados"))
        : consulta(QStringLiteral("qClientes"))
    {
        janela.setObjectName(QStringLiteral("formModuloClientesPesquisa"));
        auto* painel = new QWidget(&janela);
        painel->setObjectName(QStringLiteral("PainelDados"));
        (new QVBoxLayout(&janela))->addWidget(painel);
        grade = new QTableView(painel);
        grade->setObjectName(nomeGrade);
        (new QVBoxLayout(painel))->addWidget(grade);
        // The menu is empty until funcaoDBGridColunasPersonalizadas::preparar fills it with one
        // checkable action per column.
        menu = new QMenu(&janela);

        consulta.setConnectionName(fx.connection);
        consulta.setSchemaDatabase(fx.schema());
        // Ordered by CLI_CODIGO, so rows start in code order until a sort changes it.
        consulta.setDesignSql(QStringLiteral("SELECT %1 FROM CLIENTES ORDER BY CLI_CODIGO").arg(campos.join(u',')));
        consulta.open();
        modelo = std::make_unique<DatasetModel>(&consulta);
        grade->setModel(modelo.get());
    }

    QHeaderView* titulos() const { return grade->horizontalHeader(); }
    // Maps the field name to its logical column through the model, then asks the header whether
    // that section is hidden.
    bool visivel(const QString& campo) const { return !titulos()->isSectionHidden(modelo->columnOf(campo)); }
    // Menu actions are looked up by visual position, not logical column, so the tests expect the
    // menu in on-screen order; with no moved sections the two indexes are equal.
    QAction* item(const QString& campo) const { return menu->actions().at(titulos()->visualIndex(modelo->columnOf(campo))); }
    // Walks visual positions left to right and names the field at each; after moveSection(2, 0) on
    // the design order it gives CLI_CIDADE, CLI_CODIGO, CLI_NOME, CLI_ESTADO.
    QStringList ordemVisual() const
    {
        QStringList r;
        for (int v = 0; v < titulos()->count(); ++v)
            r << modelo->fieldAt(titulos()->logicalIndex(v));
        return r;
    }

    // Declared first, so it is destroyed last; the panel, grid and menu are its children and go
    // with it, which is why grade and menu are plain pointers.
    QWidget janela;
    QTableView* grade;
    QMenu* menu;
    Dataset consulta;
    // Declared after consulta, so the model is destroyed before the dataset it reads.
    std::unique_ptr<DatasetModel> modelo;
};

// Seeds four clients whose names mix upper and lower case, so a sort that ignores case (Ana,
// bruno, CARLA, Dora) differs from one by code (CARLA, Ana, bruno, Dora). Client 3 gets an
// empty-string city.
Resultado semear(EngineFixture& fx)
{
    const char* linhas[][4] = {{"1", "CARLA", "RECIFE", "PE"}, {"2", "Ana", "BELÉM", "PA"}, {"3", "bruno", "", "PE"},
                               {"4", "Dora", "RECIFE", "PE"}};
    for (const auto& l : linhas)
        REPASSAR_FALHA(fx.exec(QStringLiteral("INSERT INTO CLIENTES (CLI_CODIGO, CLI_NOME, CLI_CIDADE, CLI_ESTADO) VALUES (:c, :n, :ci, :e)"),
                {{"c", QString::fromUtf8(l[0]).toInt()}, {"n", QString::fromUtf8(l[1])}, {"ci", QString::fromUtf8(l[2])},
                 {"e", QString::fromUtf8(l[3])}}));
                 // A default Resultado means every insert succeeded.
                 return {};
             }

}  // namespace

class TestLayoutGrade : public QObject {
    Q_OBJECT

private slots:
    // Every test gets a fresh sandbox, so ini and layout files from one test never reach the next.
    void init() { m_pasta.emplace(3); }
    void cleanup() { m_pasta.reset(); }

    void colunasVisiveisPreparadas_data();
    void colunasVisiveisPreparadas();
    void menuAlternaESalvaPorFuncionario();
    void cadaMenuAgeNaSuaGrade();
    void menuAbreSobreGradeETitulos();
    void layoutDeColunasVoltaIgual();
    void layoutDeArquivoAntigoOuAusente();
    void ordenarPeloTitulo();
    void ordenarSemLinhasNaoFazNada();
    void valoresDistintosDaColuna();

private:
    // Held in an optional so it can be built in init and destroyed in cleanup rather than living
    // for the whole class.
    std::optional<AppFolderSandbox> m_pasta;
};

// In the ini, coluna<n> is keyed by logical column: -1 shows it and 0 hides it. Any other value
// leaves the design state. Columns named in fixas, compared without regard to case and separated
// by spaces, stay visible and their menu items are disabled. In "fixa não se esconde", coluna1=0
// tries to hide CLI_NOME, but CLI_NOME is fixed, so it stays visible and unchecked-disabled… it
// stays visible and its item is disabled, while coluna2=0 does hide CLI_CIDADE.
void TestLayoutGrade::colunasVisiveisPreparadas_data()
{
    QTest::addColumn<QString>("ini");
    QTest::addColumn<QString>("fixas");
    QTest::addColumn<bool>("estadoOcultoNoProjeto");
    QTest::addColumn<QList<bool>>("visiveis");   // CLI_CODIGO, CLI_NOME, CLI_CIDADE, CLI_ESTADO
    QTest::addColumn<QList<bool>>("habilitados");
    const QList<bool> todos{true, true, true, true};
    // A null ini string means no file is written at all. An empty fixas string means no fixed
    // column.
    QTest::newRow("sem arquivo") << QString() << "CLI_NOME" << false << todos << QList<bool>{true, false, true, true};
    QTest::newRow("fixa não se esconde")
        << "coluna0=-1\ncoluna1=0\ncoluna2=0\ncoluna3=-1" << "CLI_NOME" << false << QList<bool>{true, true, false, true}
        << QList<bool>{true, false, true, true};
    QTest::newRow("fixas em minúsculas, várias")
        << "coluna0=0\ncoluna1=0\ncoluna2=0\ncoluna3=0" << "cli_codigo CLI_Estado" << false << QList<bool>{true, false, false, true}
        << QList<bool>{false, true, true, false};
    QTest::newRow("valor estranho mantém o projeto")
        << "coluna2=sim\ncoluna3=1" << "" << true << QList<bool>{true, true, true, false} << todos;
    // The design hides CLI_ESTADO, and -1 in the file overrides that.
    QTest::newRow("-1 mostra a oculta no projeto") << "coluna3=-1" << "" << true << todos << todos;
}

void TestLayoutGrade::colunasVisiveisPreparadas()
{
    QFETCH(QString, ini);
    QFETCH(QString, fixas);
    QFETCH(bool, estadoOcultoNoProjeto);
    QFETCH(QList<bool>, visiveis);
    QFETCH(QList<bool>, habilitados);
    EngineFixture fx(Engine::Sqlite);
    VERIFICAR_OK(fx.preparo);
    JanelaDePesquisa p(fx);
    // Stands for a column hidden in the design before preparar runs.
    if (estadoOcultoNoProjeto)
        p.titulos()->hideSection(3);
    if (!ini.isNull()) {
        QVERIFY(QDir().mkpath(m_pasta->filePath(QStringLiteral("configs"))));
        QFile f(m_pasta->filePath(QStringLiteral("configs/3PainelDadoscolunas.ini")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(("[ExibeDados]\n" + ini + "\n").toUtf8());
    }

    // Reads the file, applies it to the header, then builds the menu from the resulting state.
    funcaoDBGridColunasPersonalizadas::preparar(p.grade, p.menu, fixas);

    QCOMPARE(p.menu->actions().size(), 4);
    for (int i = 0; i < campos.size(); ++i) {
        QAction* item = p.item(campos[i]);
        // Action text is the model's header text for that column; item() finds it by visual index,
        // which equals i because nothing was moved.
        QCOMPARE(item->text(), p.modelo->headerData(i, Qt::Horizontal).toString());
        QVERIFY(item->isCheckable());
        QCOMPARE(p.visivel(campos[i]), visiveis[i]);
        // The check mark tells what the grid shows.
        QCOMPARE(item->isChecked(), visiveis[i]);
        QCOMPARE(item->isEnabled(), habilitados[i]);
    }
    // The configs folder must exist even in the row with no file, so preparar creates it.
    QVERIFY(QDir(m_pasta->filePath(QStringLiteral("configs"))).exists());
}

void TestLayoutGrade::menuAlternaESalvaPorFuncionario()
{
    EngineFixture fx(Engine::Sqlite);
    VERIFICAR_OK(fx.preparo);
    {
        JanelaDePesquisa p(fx);
        funcaoDBGridColunasPersonalizadas::preparar(p.grade, p.menu, QStringLiteral("CLI_NOME"));
        // Triggering an item toggles the column and writes all four keys at once, not just the one
        // that changed.
        p.item(QStringLiteral("CLI_CIDADE"))->trigger();
        QVERIFY(!p.visivel(QStringLiteral("CLI_CIDADE")));
        QVERIFY(!p.item(QStringLiteral("CLI_CIDADE"))->isChecked());

        const IniFile ini(m_pasta->filePath(QStringLiteral("configs/3PainelDadoscolunas.ini")));
        QStringList gravados;
        for (int i = 0; i < 4; ++i)
            gravados << ini.readString(QStringLiteral("ExibeDados"), QStringLiteral("coluna%1").arg(i));
        QCOMPARE(gravados, (QStringList{"-1", "-1", "0", "-1"}));

        // Two toggles in a row bring the column back, and the file must follow to -1.
        p.item(QStringLiteral("CLI_ESTADO"))->trigger();
        p.item(QStringLiteral("CLI_ESTADO"))->trigger();
        QVERIFY(p.visivel(QStringLiteral("CLI_ESTADO")));
        QVERIFY(p.item(QStringLiteral("CLI_ESTADO"))->isChecked());
        QCOMPARE(ini.readString(QStringLiteral("ExibeDados"), QStringLiteral("coluna3")), QStringLiteral("-1"));
    }
    // The same employee finds his choice; another employee does not.
    JanelaDePesquisa mesmo(fx);
    funcaoDBGridColunasPersonalizadas::preparar(mesmo.grade, mesmo.menu, QStringLiteral("CLI_NOME"));
    QVERIFY(!mesmo.visivel(QStringLiteral("CLI_CIDADE")));

    // Another employee reads another file, so the hidden CLI_CIDADE does not follow.
    Globais::CodigoFuncionarioLogado = 4;
    JanelaDePesquisa outro(fx);
    funcaoDBGridColunasPersonalizadas::preparar(outro.grade, outro.menu, QStringLiteral("CLI_NOME"));
    QVERIFY(outro.visivel(QStringLiteral("CLI_CIDADE")));
}

void TestLayoutGrade::cadaMenuAgeNaSuaGrade()
{
    EngineFixture fx(Engine::Sqlite);
    VERIFICAR_OK(fx.preparo);
    JanelaDePesquisa primeira(fx);
    JanelaDePesquisa segunda(fx, QStringLiteral("GradeHistorico"));
    // Both grids sit on PainelDados and share one ini file, but each writes only to the section of
    // its own grid name.
    funcaoDBGridColunasPersonalizadas::preparar(primeira.grade, primeira.menu, {});
    funcaoDBGridColunasPersonalizadas::preparar(segunda.grade, segunda.menu, {});

    primeira.item(QStringLiteral("CLI_ESTADO"))->trigger();

    QVERIFY(!primeira.visivel(QStringLiteral("CLI_ESTADO")));
    QVERIFY(segunda.visivel(QStringLiteral("CLI_ESTADO")));
    const IniFile ini(m_pasta->filePath(QStringLiteral("configs/3PainelDadoscolunas.ini")));
    QCOMPARE(ini.readString(QStringLiteral("ExibeDados"), QStringLiteral("coluna3")), QStringLiteral("0"));
    // Nothing was toggled on the second grid, so preparar must not have created its section.
    QVERIFY(!ini.sectionExists(QStringLiteral("GradeHistorico")));
}

void TestLayoutGrade::menuAbreSobreGradeETitulos()
{
    EngineFixture fx(Engine::Sqlite);
    VERIFICAR_OK(fx.preparo);
    JanelaDePesquisa p(fx);
    p.janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p.janela));
    // Preparing again must not connect the menu a second time; otherwise aboutToShow would fire
    // twice per click.
    funcaoDBGridColunasPersonalizadas::preparar(p.grade, p.menu, {});
    // A second preparation does not link the menu twice.
    funcaoDBGridColunasPersonalizadas::preparar(p.grade, p.menu, {});

    // A right click over the rows or over the titles.
    for (QWidget* origem : {p.grade->viewport(), p.titulos()->viewport()}) {
        // Counted per source, and the connection is dropped at the end of each pass, so the second
        // pass starts from zero.
        int aberturas = 0;
        auto conexao = connect(p.menu, &QMenu::aboutToShow, this, [&] { ++aberturas; });
        // A context-menu event at (5, 5) in the source viewport, with the matching global
        // position, as a right click produces.
        QContextMenuEvent clique(QContextMenuEvent::Mouse, QPoint(5, 5), origem->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(origem, &clique);
        QTRY_VERIFY(p.menu->isVisible());
        QCOMPARE(aberturas, 1);
        p.menu->close();
        disconnect(conexao);
    }
}

void TestLayoutGrade::layoutDeColunasVoltaIgual()
{
    EngineFixture fx(Engine::Sqlite);
    VERIFICAR_OK(fx.preparo);
    // The layout file name joins the program version, the sandbox's 3, the window name and the
    // grid name.
    const QString arquivo = m_pasta->filePath(QStringLiteral("configs/") + funcaoVersaoExe()
                                            + QStringLiteral("3formModuloClientesPesquisaExibeDadosColumns.gcf"));
    {
        JanelaDePesquisa p(fx);
        p.titulos()->moveSection(2, 0);  // CLI_CIDADE first
        p.titulos()->resizeSection(p.modelo->columnOf(QStringLiteral("CLI_NOME")), 237);
        p.titulos()->hideSection(p.modelo->columnOf(QStringLiteral("CLI_CODIGO")));
        // Saves the moved, resized and hidden state while the first window still exists; the block
        // then destroys it.
        QVERIFY(funcaoPosicoesDBGrid::salvar(&p.janela, p.grade));
        QCOMPARE(funcaoPosicoesDBGrid::arquivo(&p.janela, p.grade), arquivo);
        QVERIFY(QFile::exists(arquivo));
    }
    JanelaDePesquisa reaberta(fx);
    funcaoPosicoesDBGrid::carregar(&reaberta.janela, reaberta.grade);
    // The reloaded window repeats the saved order, CLI_NOME's 237 px width, and the hidden
    // CLI_CODIGO.
    QCOMPARE(reaberta.ordemVisual(), (QStringList{"CLI_CIDADE", "CLI_CODIGO", "CLI_NOME", "CLI_ESTADO"}));
    QCOMPARE(reaberta.titulos()->sectionSize(reaberta.modelo->columnOf(QStringLiteral("CLI_NOME"))), 237);
    QVERIFY(!reaberta.visivel(QStringLiteral("CLI_CODIGO")));

    // Sorting reloads the rows; the layout stays.
    funcaoDBGridOrdenar::ordenar(&reaberta.consulta, QStringLiteral("CLI_NOME"));
    QVERIFY(!reaberta.visivel(QStringLiteral("CLI_CODIGO")));
    QCOMPARE(reaberta.ordemVisual().first(), QStringLiteral("CLI_CIDADE"));

    Globais::CodigoFuncionarioLogado = 4;
    JanelaDePesquisa deOutro(fx);
    funcaoPosicoesDBGrid::carregar(&deOutro.janela, deOutro.grade);
    // Employee 4 has no layout file, so the design order comes back.
    QCOMPARE(deOutro.ordemVisual(), campos);
}

void TestLayoutGrade::layoutDeArquivoAntigoOuAusente()
{
    EngineFixture fx(Engine::Sqlite);
    VERIFICAR_OK(fx.preparo);
    JanelaDePesquisa semArquivo(fx);
    // Section 1 is CLI_NOME; its width from the design must survive a load with no file.
    const int larguraProjetada = semArquivo.titulos()->sectionSize(1);
    funcaoPosicoesDBGrid::carregar(&semArquivo.janela, semArquivo.grade);
    QCOMPARE(semArquivo.ordemVisual(), campos);
    QCOMPARE(semArquivo.titulos()->sectionSize(1), larguraProjetada);

    // A layout that names a column the grid no longer has: the others still apply.
    QVERIFY(QDir().mkpath(m_pasta->filePath(QStringLiteral("configs"))));
    QFile f(funcaoPosicoesDBGrid::arquivo(&semArquivo.janela, semArquivo.grade));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Columns listed in the file take the first visual places in file order, and the rest follow
    // in design order. The unknown CLI_ANTIGA is skipped, which gives CLI_ESTADO, CLI_NOME,
    // CLI_CODIGO, CLI_CIDADE. An entry without "largura" may still hide its column.
    f.write(R"({"colunas": [{"campo": "CLI_ANTIGA", "largura": 50, "visivel": true},
                            {"campo": "CLI_ESTADO", "largura": 61, "visivel": true},
                            {"campo": "CLI_NOME", "visivel": false}]})");
    f.close();
    JanelaDePesquisa p(fx);
    funcaoPosicoesDBGrid::carregar(&p.janela, p.grade);
    QCOMPARE(p.ordemVisual(), (QStringList{"CLI_ESTADO", "CLI_NOME", "CLI_CODIGO", "CLI_CIDADE"}));
    QCOMPARE(p.titulos()->sectionSize(p.modelo->columnOf(QStringLiteral("CLI_ESTADO"))), 61);
    QVERIFY(!p.visivel(QStringLiteral("CLI_NOME")));

    // A damaged file changes nothing.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The same file is reopened with Truncate and filled with ini text instead of JSON; carregar
    // must then leave the design order.
    f.write("coluna0=-1");
    f.close();
    JanelaDePesquisa danificado(fx);
    funcaoPosicoesDBGrid::carregar(&danificado.janela, danificado.grade);
    QCOMPARE(danificado.ordemVisual(), campos);
}

void TestLayoutGrade::ordenarPeloTitulo()
{
    EngineFixture fx(Engine::Sqlite);
    VERIFICAR_OK(fx.preparo);
    VERIFICAR_OK(semear(fx));
    JanelaDePesquisa p(fx);
    // Connects header clicks on this grid to sorting the dataset behind it.
    funcaoDBGridOrdenar::ligar(p.grade);
    p.janela.resize(800, 400);
    p.janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p.janela));

    const auto clicarTitulo = [&](const QString& campo) {
        const int coluna = p.modelo->columnOf(campo);
        // Clicks 5 px inside the section's left edge in header-viewport coordinates, halfway down
        // the header, so it hits that title even when sections have moved.
        QTest::mouseClick(p.titulos()->viewport(), Qt::LeftButton, {},
                          QPoint(p.titulos()->sectionViewportPosition(coluna) + 5, p.titulos()->height() / 2));
    };
    const auto nomes = [&] {
        QStringList r;
        for (int row = 0; row < p.modelo->rowCount(); ++row)
            r << p.modelo->index(row, p.modelo->columnOf(QStringLiteral("CLI_NOME"))).data().toString();
        return r;
    };

    // Moving to the last record first shows the sort puts the cursor back on record 0.
    p.consulta.last();
    clicarTitulo(QStringLiteral("CLI_NOME"));
    // The sort ignores case: "bruno" comes between "Ana" and "CARLA".
    QCOMPARE(nomes(), (QStringList{"Ana", "bruno", "CARLA", "Dora"}));
    QCOMPARE(p.consulta.recNo(), 0);
    QCOMPARE(p.titulos()->sortIndicatorSection(), p.modelo->columnOf(QStringLiteral("CLI_NOME")));
    QCOMPARE(p.titulos()->sortIndicatorOrder(), Qt::AscendingOrder);

    p.consulta.last();
    // A second click on the same title reverses the order and the header's sort indicator.
    clicarTitulo(QStringLiteral("CLI_NOME"));
    QCOMPARE(nomes(), (QStringList{"Dora", "CARLA", "bruno", "Ana"}));
    QCOMPARE(p.consulta.recNo(), 0);
    QCOMPARE(p.titulos()->sortIndicatorOrder(), Qt::DescendingOrder);

    clicarTitulo(QStringLiteral("CLI_NOME"));
    QCOMPARE(p.consulta.sortOrder(), Qt::AscendingOrder);

    // Another column starts ascending again.
    clicarTitulo(QStringLiteral("CLI_NOME"));
    clicarTitulo(QStringLiteral("CLI_CODIGO"));
    QCOMPARE(p.consulta.sortField(), QStringLiteral("CLI_CODIGO"));
    QCOMPARE(p.consulta.sortOrder(), Qt::AscendingOrder);
    // Ascending by code brings back the seed order.
    QCOMPARE(nomes(), (QStringList{"CARLA", "Ana", "bruno", "Dora"}));
}

void TestLayoutGrade::ordenarSemLinhasNaoFazNada()
{
    EngineFixture fx(Engine::Sqlite);
    VERIFICAR_OK(fx.preparo);
    JanelaDePesquisa vazia(fx);
    // With no rows, ordenar leaves sortField unset.
    funcaoDBGridOrdenar::ordenar(&vazia.consulta, QStringLiteral("CLI_NOME"));
    QVERIFY(vazia.consulta.sortField().isEmpty());

    vazia.consulta.close();
    // On a closed dataset, ordenar does not reopen it. The null call below must simply return.
    funcaoDBGridOrdenar::ordenar(&vazia.consulta, QStringLiteral("CLI_NOME"));
    QVERIFY(!vazia.consulta.isActive());
    funcaoDBGridOrdenar::ordenar(nullptr, QStringLiteral("CLI_NOME"));
}

void TestLayoutGrade::valoresDistintosDaColuna()
{
    EngineFixture fx(Engine::Embedded, QStringLiteral("Banco"));
    VERIFICAR_OK(fx.preparo);
    // On an empty table, passing true gives a single null entry and false gives nothing.
    QCOMPARE(funcaoDBComboBoxToStringList(QStringLiteral("CLI_CIDADE"), QStringLiteral("CLIENTES"), true), QStringList{QString()});
    QCOMPARE(funcaoDBComboBoxToStringList(QStringLiteral("CLI_CIDADE"), QStringLiteral("CLIENTES"), false), QStringList());

    VERIFICAR_OK(semear(fx));
    // Eva has no city, so both an empty and a missing city exist; with true they show as the
    // single leading null entry before the sorted cities.
    VERIFICAR_OK(fx.exec(QStringLiteral("INSERT INTO CLIENTES (CLI_CODIGO, CLI_NOME) VALUES (5, 'Eva')")));  // no city
    QCOMPARE(funcaoDBComboBoxToStringList(QStringLiteral("CLI_CIDADE"), QStringLiteral("CLIENTES"), true),
             (QStringList{QString(), QStringLiteral("BELÉM"), QStringLiteral("RECIFE")}));
    // With false, there is no blank entry, and the states come distinct and sorted.
    QCOMPARE(funcaoDBComboBoxToStringList(QStringLiteral("CLI_ESTADO"), QStringLiteral("CLIENTES"), false),
             (QStringList{QStringLiteral("PA"), QStringLiteral("PE")}));

    // A field name that carries extra SQL and a table that does not exist both surface as
    // DatabaseError.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, funcaoDBComboBoxToStringList(QStringLiteral("CLI_CIDADE FROM CLIENTES; --"),
                                                                         QStringLiteral("CLIENTES"), true));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, funcaoDBComboBoxToStringList(QStringLiteral("CLI_CIDADE"),
                                                                         QStringLiteral("TABELA_QUE_NAO_EXISTE"), true));
}

QTEST_MAIN(TestLayoutGrade)
#include "tst_layout_grade.moc"

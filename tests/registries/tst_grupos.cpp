/*
 * Runs one set of tests against two group windows, client groups and service groups, through the
 * JanelaGrupos interface they share. Gemeo holds what differs between the two: table, key and name
 * columns, member table and column, message title and config key; it also builds the right window.
 * Janela shows that window and offers helpers to search, click rows and read which buttons are
 * enabled. init seeds each group table with codes 3, 12 and 5 (VIP, NOIVAS, AVULSO), puts one
 * client and one service in group 12, and clears each window's saved field. A _data function
 * either calls gemeos, giving one row per window, or builds its own rows with a servicos column.
 */
#include "AjudaJanelas.h"
#include "Dataset.h"
#include "Digitar.h"
#include "Globais.h"
#include "JanelaModal.h"
#include "MessageCatcher.h"
#include "PrimeiroParagrafo.h"
#include "Permissoes.h"
#include "PosicaoDataset.h"
#include "ProgramaInstalado.h"
#include "QueryFunctions.h"
#include "TformBanco.h"
#include "ModuloSalaoTeste.h"
#include "TformBancoExclusivo.h"
#include "TformModuloClientesGrupos.h"
#include "TformServicosGrupos.h"
#include "funcaoConfiguracoes.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include "Controle.h"

#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// What tells the twins apart, as the tests see it.
struct Gemeo {
    // true selects the service-group window. Every other field follows from this choice in de().
    bool servicos;
    QString tabela;
    QString codigo;
    QString nome;
    QString membros;
    QString colunaMembro;
    // The title the window's messages must carry.
    QString titulo;
    // The configuration key whose stored value chooses the window's starting search field.
    QString chave;

    // Fills the fields in declaration order. Service messages are titled with the program name
    // plus " - Mensagem"; client messages use plain "Mensagem".
    static Gemeo de(bool servicos)
    {
        if (servicos)
            return {true,         "SERVICOS_GRUPO", "SER_GRUPO_ID", "SER_GRUPO_NOME", "SERVICOS",
                    "SER_GRUPO",  Globais::NomePrograma + " - Mensagem", "formServicosGrupos_ORDENAR"};
        return {false,       "CLIENTES_GRUPO", "CLI_GRUPO_ID", "CLI_GRUPO_NOME", "CLIENTES",
                "CLI_GRUPO", "Mensagem",       "formClientesGrupos_ORDENAR"};
    }

    // The data module's groups, which the window never filters or moves.
    Dataset* compartilhado() const { return servicos ? formBancoExclusivo->qServicosGrupos : formBanco->qClientesGrupo; }

    // Both window types are returned as JanelaGrupos, so each test body runs unchanged for both.
    std::unique_ptr<JanelaGrupos> criar() const
    {
        if (servicos)
            return std::make_unique<TformServicosGrupos>();
        return std::make_unique<TformModuloClientesGrupos>();
    }

    // Replaces only the {T}, {C} and {N} placeholders. For example, for client groups "SELECT
    // COUNT(*) FROM {T}" becomes "SELECT COUNT(*) FROM CLIENTES_GRUPO".
    QString valor(const QString& sql) const
    {
        QString s = sql;
        s.replace(QLatin1String("{T}"), tabela).replace(QLatin1String("{C}"), codigo).replace(QLatin1String("{N}"), nome);
        return AjudaJanelas::valor(s);
    }
};

// A failed statement is reported with its SQL text. QVERIFY2 returns only from this helper, so the
// calling test goes on.
void executar(const QString& sql, const QVariantMap& params = {})
{
    QVERIFY2(funcaoExecutaQuery(sql, params), qPrintable(sql));
}

// Owns the window for the life of the test. The window is shown and awaited until active, so that
// focus and key checks reach it; if it never becomes active, only a warning is logged.
class Janela {
public:
    explicit Janela(const Gemeo& g) : janela(g.criar())
    {
        janela->show();
        if (!QTest::qWaitForWindowActive(janela.get()))
            qWarning("window not active");
    }

    template <typename T = QWidget>
    T* c(const char* nome) const
    {
        return controle<T>(*janela, nome);
    }

    void clicar(const char* botao) { c<QPushButton>(botao)->click(); }
    Dataset* dados() const { return janela->dados(); }

    // Selects the field by its visible text, then emits activated by hand, because setCurrentIndex
    // alone does not emit it. Then it types the text and clicks Pesquisar.
    void pesquisar(const QString& campo, const QString& texto)
    {
        auto* combo = c<QComboBox>("ComboCampo");
        combo->setCurrentIndex(combo->findText(campo));
        emit combo->activated(combo->currentIndex());
        teclar(c("TextoPesquisa"), texto);
        clicar("bntPesquisar");
    }

    // Clicks a cell of the list (a row of the list, 0-based).
    void clicarLinha(int linha)
    {
        // Clicks the centre of the cell in column 1 of the given row, inside the viewport that
        // receives mouse events.
        auto* lista = c<QTableView>("DBGrid1");
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualRect(lista->model()->index(linha, 1)).center());
    }

    // Lists the enabled buttons in a fixed order, followed by "nome" when the name box is enabled,
    // so the result can be compared directly with lists such as emRepouso.
    QStringList estados() const
    {
        QStringList s;
        for (const char* b : {"bntAdicionar", "bntEditar", "bntExcluir", "bntSalvar", "bntCancelar"})
            if (c(b)->isEnabled())
                s << QLatin1String(b);
        if (c("nome")->isEnabled())
            s << QStringLiteral("nome");
        return s;
    }

    std::unique_ptr<JanelaGrupos> janela;
};

// The resting state: add, edit and delete are enabled; save, cancel and the name box are disabled.
const QStringList emRepouso{"bntAdicionar", "bntEditar", "bntExcluir"};

}  // namespace

class TestGrupos : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramaInstalado> programa;
    // Created after programa and released before it in cleanupTestCase.
    std::unique_ptr<ModuloSalaoTeste> salao;

    // The shared data columns: one row per window.
    static void gemeos()
    {
        QTest::addColumn<bool>("servicos");
        QTest::newRow("client groups") << false;
        QTest::newRow("service groups") << true;
    }

private slots:
    void initTestCase()
    {
        programa = std::make_unique<ProgramaInstalado>();
        QVERIFY2(programa->pronto(), qPrintable(programa->erro));
        salao = std::make_unique<ModuloSalaoTeste>();
        VERIFICAR_OK(salao->preparo);
    }

    void cleanupTestCase()
    {
        salao.reset();
        programa.reset();
    }

    void init()
    {
        // Each test starts with employee 1 logged in and with no clients or services, before the
        // group tables are reseeded.
        Globais::CodigoFuncionarioLogado = 1;
        executar(QStringLiteral("DELETE FROM CLIENTES"));
        executar(QStringLiteral("DELETE FROM SERVICOS"));
        for (const bool servicos : {false, true}) {
            const Gemeo g = Gemeo::de(servicos);
            executar(QStringLiteral("DELETE FROM ") + g.tabela);
            // The codes are out of name order. By name AVULSO (5) comes first; by code VIP (3)
            // does. The opening and escolherGrupo tests depend on this.
            for (const auto& [id, nome] : {std::pair{3, "VIP"}, {12, "NOIVAS"}, {5, "AVULSO"}})
                executar(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (:i, :n)").arg(g.tabela, g.codigo, g.nome),
                         {{QStringLiteral("i"), id}, {QStringLiteral("n"), QString::fromLatin1(nome)}});
            funcaoAtualizaConfig(QString(), g.chave);
        }
        // ANA and CORTE both belong to group 12, so group 12 has members and group 5 has none.
        executar(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME, CLI_GRUPO) VALUES ('ANA', 12)"));
        executar(QStringLiteral("INSERT INTO SERVICOS (SER_NOME, SER_GRUPO) VALUES ('CORTE', 12)"));
    }

    void aberturaMostraPrimeiroGrupo_data() { gemeos(); }
    // On opening, the window shows its twin's title and a current first row that matches its
    // ordering, the name box mirrors that row, the buttons are at rest and no message appears.
    void aberturaMostraPrimeiroGrupo()
    {
        QFETCH(bool, servicos);
        const Gemeo g = Gemeo::de(servicos);
        MessageCatcher mensagens;
        Janela j(g);
        QCOMPARE(j.janela->windowTitle(), servicos ? QStringLiteral(".:: Velora Salão de Beleza :: Grupos de Serviços ::.")
                                                   : QStringLiteral(".:: Grupos de Clientes ::."));
        // Clients by name, services by code; the first row is current.
        QCOMPARE(j.dados()->text(g.nome), servicos ? QStringLiteral("VIP") : QStringLiteral("AVULSO"));
        QCOMPARE(j.c<QLineEdit>("nome")->text(), j.dados()->text(g.nome));
        QCOMPARE(j.estados(), emRepouso);
        QVERIFY(mensagens.messages.isEmpty());
    }

    // "-" marks that the key is deleted instead of stored. An empty stored value gives CÓDIGO, and
    // a missing key gives NOME.
    void campoDaConfiguracao_data()
    {
        QTest::addColumn<bool>("servicos");
        QTest::addColumn<QString>("guardado");
        QTest::addColumn<QString>("campo");
        for (const bool s : {false, true}) {
            const char* t = s ? "services" : "clients";
            QTest::addRow("%s: empty", t) << s << "" << "CÓDIGO";
            QTest::addRow("%s: CÓDIGO", t) << s << "CÓDIGO" << "CÓDIGO";
            QTest::addRow("%s: NOME", t) << s << "NOME" << "NOME";
            QTest::addRow("%s: missing key", t) << s << "-" << "NOME";
        }
    }
    void campoDaConfiguracao()
    {
        QFETCH(bool, servicos);
        QFETCH(QString, guardado);
        const Gemeo g = Gemeo::de(servicos);
        // Refreshing qConfiguracoes makes the deletion visible to code that reads the loaded
        // configuration.
        if (guardado == QLatin1String("-")) {
            executar(QStringLiteral("DELETE FROM CONFIGURACOES WHERE CHAVE = :c"), {{QStringLiteral("c"), g.chave}});
            formBanco->qConfiguracoes->refresh();
        } else {
            funcaoAtualizaConfig(guardado, g.chave);
        }
        Janela j(g);
        // After opening, exactly one configuration row exists for the key, even in the row where
        // the key was deleted beforehand.
        QTEST(j.c<QComboBox>("ComboCampo")->currentText(), "campo");
        QCOMPARE(funcaoValorQuery(QStringLiteral("SELECT COUNT(*) FROM CONFIGURACOES WHERE CHAVE = :c"),
                                  {{QStringLiteral("c"), g.chave}}),
                 QStringLiteral("1"));
    }

    void pesquisaPorCodigoOuNome_data() { gemeos(); }
    // In the code field, "a3" keeps only the digit and finds group 3. "o" in the name field
    // matches NOIVAS and AVULSO but not VIP, and AVULSO is current in both windows: first by name,
    // and first by code because 5 is less than 12. An empty search is refused with the window's
    // title.
    void pesquisaPorCodigoOuNome()
    {
        QFETCH(bool, servicos);
        const Gemeo g = Gemeo::de(servicos);
        MessageCatcher mensagens;
        Janela j(g);
        j.pesquisar(QStringLiteral("CÓDIGO"), QStringLiteral("a3"));  // letters refused
        QCOMPARE(j.c<QLineEdit>("TextoPesquisa")->text(), QStringLiteral("3"));
        QCOMPARE(j.dados()->recordCount(), 1);
        QCOMPARE(j.dados()->value(g.codigo).toInt(), 3);
        j.pesquisar(QStringLiteral("NOME"), QStringLiteral("o"));  // upper case: NOIVAS, AVULSO
        QCOMPARE(j.dados()->recordCount(), 2);
        QCOMPARE(j.dados()->text(g.nome), QStringLiteral("AVULSO"));
        j.pesquisar(QStringLiteral("NOME"), QString());
        QCOMPARE(mensagens.texts(), QStringList{QStringLiteral("Você tem que digitar algo no campo de pesquisa!")});
        QCOMPARE(mensagens.messages[0].title, g.titulo);
    }

    void adicionarESalvar_data() { gemeos(); }
    // The shared dataset is opened with all its rows first, so its row count before and after can
    // be compared.
    void adicionarESalvar()
    {
        QFETCH(bool, servicos);
        const Gemeo g = Gemeo::de(servicos);
        PosicaoDataset::abrirInteiro(*g.compartilhado());
        MessageCatcher mensagens;
        Janela j(g);
        // Adding enables only Cancelar and the name box. Salvar turns on only once text has been
        // typed.
        j.clicar("bntAdicionar");
        QCOMPARE(j.estados(), (QStringList{"bntCancelar", "nome"}));
        QCOMPARE(QApplication::focusWidget(), j.c("nome"));
        teclar(j.c("nome"), QStringLiteral("MANICURE"));
        QCOMPARE(j.estados(), (QStringList{"bntSalvar", "bntCancelar", "nome"}));
        j.clicar("bntSalvar");
        QCOMPARE(mensagens.texts(), QStringList{QStringLiteral("Dados salvos com sucesso!")});
        QCOMPARE(j.estados(), emRepouso);
        QCOMPARE(g.valor(QStringLiteral("SELECT COUNT(*) FROM {T} WHERE {N} = 'MANICURE'")), QStringLiteral("1"));
        // After the save, grupoAtual returns the code the database gave to MANICURE.
        QCOMPARE(j.janela->grupoAtual().toString(), g.valor(QStringLiteral("SELECT {C} FROM {T} WHERE {N} = 'MANICURE'")));
        // The data module's groups read it on closing, on their own text and group.
        const PosicaoDataset antes(*g.compartilhado());
        const QVariant atual = g.compartilhado()->value(g.codigo);
        j.janela->close();
        QCOMPARE(g.compartilhado()->recordCount(), antes.linhas + 1);
        QCOMPARE(g.compartilhado()->sql(), antes.sql);
        QCOMPARE(g.compartilhado()->value(g.codigo), atual);
    }

    void salvarSemNomeFalha_data() { gemeos(); }
    // The box is cleared and the record field set to null, so the save runs with no name at all.
    // It must show one error message, stay in edit mode, and after Cancelar leave only the three
    // seeded groups.
    void salvarSemNomeFalha()
    {
        QFETCH(bool, servicos);
        const Gemeo g = Gemeo::de(servicos);
        MessageCatcher mensagens;
        Janela j(g);
        j.clicar("bntAdicionar");
        teclar(j.c("nome"), QStringLiteral("X"));
        j.c<QLineEdit>("nome")->clear();
        j.dados()->setValue(g.nome, QVariant());
        j.clicar("bntSalvar");
        QCOMPARE(mensagens.messages.size(), 1);
        QVERIFY(mensagens.messages[0].text.startsWith(QStringLiteral("Descuple o transtorno")));
        QVERIFY(j.janela->editando());
        j.clicar("bntCancelar");
        QCOMPARE(j.estados(), emRepouso);
        QCOMPARE(g.valor(QStringLiteral("SELECT COUNT(*) FROM {T}")), QStringLiteral("3"));
    }

    void excluirSoGrupoSemMembros_data()
    {
        QTest::addColumn<bool>("servicos");
        QTest::addColumn<int>("grupo");
        QTest::addColumn<bool>("excluido");
        for (const bool s : {false, true}) {
            const char* t = s ? "services" : "clients";
            QTest::addRow("%s: with a member", t) << s << 12 << false;
            QTest::addRow("%s: without members", t) << s << 5 << true;
        }
    }
    // Searching by code makes the group current, and Yes answers the confirmation. Both cases show
    // exactly one message. Group 12 gets only the critical refusal, naming its twin's members.
    // Group 5 gets only the question, whose title differs by twin, and is then deleted.
    void excluirSoGrupoSemMembros()
    {
        QFETCH(bool, servicos);
        QFETCH(int, grupo);
        QFETCH(bool, excluido);
        const Gemeo g = Gemeo::de(servicos);
        MessageCatcher mensagens(QMessageBox::Yes);
        Janela j(g);
        j.pesquisar(QStringLiteral("CÓDIGO"), QString::number(grupo));
        j.clicar("bntExcluir");
        QCOMPARE(mensagens.messages.size(), 1);
        if (excluido) {
            QCOMPARE(mensagens.messages[0].text, QStringLiteral("Tem certeza que deseja excluir este registro?"));
            QCOMPARE(mensagens.messages[0].title,
                     servicos ? g.titulo : QStringLiteral("Confirmar exclusão de dados"));
        } else {
            QCOMPARE(mensagens.messages[0].text,
                     servicos ? QStringLiteral("Não é possível excluir. Pois existem serviços cadastrados com este grupo.")
                              : QStringLiteral("Não é possível excluir. Pois existem clientes cadastrados com este grupo."));
            QCOMPARE(mensagens.messages[0].icon, QMessageBox::Critical);
        }
        QCOMPARE(g.valor(QStringLiteral("SELECT COUNT(*) FROM {T} WHERE {C} = ") + QString::number(grupo)),
                 excluido ? QStringLiteral("0") : QStringLiteral("1"));
    }

    void escolherDuranteAEdicaoCancela_data() { gemeos(); }
    void escolherDuranteAEdicaoCancela()
    {
        QFETCH(bool, servicos);
        const Gemeo g = Gemeo::de(servicos);
        MessageCatcher mensagens(QMessageBox::Yes);
        Janela j(g);
        // teclar appends after the current name, so the question quotes, for example, "AVULSOZZ"
        // when AVULSO was current.
        const QString atual = j.dados()->text(g.nome);
        j.clicar("bntEditar");
        teclar(j.c("nome"), QStringLiteral("ZZ"));
        // Clicking another row while editing asks first. Answering Yes closes the window, leaves
        // the dataset in Browse, saves nothing ending in ZZ and puts back the original name.
        j.clicarLinha(2);
        QCOMPARE(mensagens.texts(), QStringList{QStringLiteral("Deseja selecionar o grupo/categoria ") + atual
                                                + QStringLiteral("ZZ?")});
        QTRY_VERIFY(!j.janela->isVisible());
        QCOMPARE(j.dados()->state(), Dataset::State::Browse);
        QCOMPARE(g.valor(QStringLiteral("SELECT COUNT(*) FROM {T} WHERE {N} LIKE '%ZZ'")), QStringLiteral("0"));
        QCOMPARE(j.dados()->text(g.nome), atual);
    }

    void escolherUmaLinha_data() { gemeos(); }
    // The first click is answered No: the window stays open, grupoAtual follows the clicked row
    // and recNo() reads 1. Yes is then queued, and the same click closes the window.
    void escolherUmaLinha()
    {
        QFETCH(bool, servicos);
        const Gemeo g = Gemeo::de(servicos);
        MessageCatcher mensagens(QMessageBox::No);
        Janela j(g);
        j.clicarLinha(1);
        QCOMPARE(mensagens.messages.size(), 1);
        QVERIFY(j.janela->isVisible());  // answered No
        QCOMPARE(j.janela->grupoAtual(), j.dados()->value(g.codigo));
        QCOMPARE(j.dados()->recNo(), 1);
        mensagens.answers << QMessageBox::Yes;
        j.clicarLinha(1);
        QTRY_VERIFY(!j.janela->isVisible());
    }

    // Opened to choose, "Selecionar" takes the row marked at once, without the question a
    // click asks; opened from the menu it is not there.
    void selecionarQuandoAbertoParaEscolher_data() { gemeos(); }
    void selecionarQuandoAbertoParaEscolher()
    {
        QFETCH(bool, servicos);
        const Gemeo g = Gemeo::de(servicos);
        {
            Janela j(g);
            // When the window is opened directly, bntSelecionar is hidden.
            QVERIFY(!j.c("bntSelecionar")->isVisible());
        }
        MessageCatcher mensagens;
        int esperado = 0;
        // The hook runs when escolherGrupo opens the window. It checks that Selecionar is visible,
        // moves to the last row, records that row's code and clicks the button. The hook must run
        // exactly once, and the returned choice must carry that code with no question asked.
        AoAbrir<JanelaGrupos> escolher([&esperado](JanelaGrupos* janela) {
            auto* selecionar = controle<QPushButton>(*janela, "bntSelecionar");
            QVERIFY(selecionar->isVisible());
            janela->dados()->last();
            esperado = janela->grupoAtual().toInt();
            QTest::mouseClick(selecionar, Qt::LeftButton);
        });
        const std::optional<EscolhaPesquisa> escolhido =
            servicos ? TformServicosGrupos::escolherGrupo() : TformModuloClientesGrupos::escolherGrupo();
        QCOMPARE(escolher.vezes, 1);
        QVERIFY(escolhido);
        QCOMPARE(escolhido->codigo, esperado);
        QVERIFY(mensagens.messages.isEmpty());
    }

    // A search in the window is its own: the data module's groups, which the lists and grids
    // read, keep every group and their current row; the chosen group comes back as the choice.
    void pesquisaNaoFicaNasListas_data() { gemeos(); }
    void pesquisaNaoFicaNasListas()
    {
        QFETCH(bool, servicos);
        const Gemeo g = Gemeo::de(servicos);
        // BIA goes into group 3, so group 3 and group 12 now both have members.
        executar(servicos ? QStringLiteral("INSERT INTO SERVICOS (SER_NOME, SER_GRUPO) VALUES ('BIA', 3)")
                          : QStringLiteral("INSERT INTO CLIENTES (CLI_NOME, CLI_GRUPO) VALUES ('BIA', 3)"));
        // The window searches NOIVAS and finds one row, while the shared groups keep the position
        // recorded before opening, both during the search and after closing. The choice still
        // reports 12 and NOIVAS.
        const PosicaoDataset antes = PosicaoDataset::abrirInteiro(*g.compartilhado());
        {
            MessageCatcher mensagens;
            Janela j(g);
            j.pesquisar(QStringLiteral("NOME"), QStringLiteral("NOIVAS"));
            QCOMPARE(j.dados()->recordCount(), 1);
            QCOMPARE(PosicaoDataset(*g.compartilhado()), antes);
            j.janela->close();
            QCOMPARE(j.janela->escolha()->codigo, 12);
            QCOMPARE(j.janela->escolha()->nome, QStringLiteral("NOIVAS"));
        }
        QCOMPARE(PosicaoDataset(*g.compartilhado()), antes);
        Dataset* membros = servicos ? formBancoExclusivo->qServicos : formBanco->qClientes;
        membros->close();
        // Reopened and ordered by group column, the members put BIA (group 3) first, reading VIP,
        // and the group-12 member last, reading NOIVAS. So the member query still resolves the
        // names of all groups after the window's search.
        membros->setSql(QStringLiteral("SELECT * FROM ") + g.membros + QStringLiteral(" ORDER BY ") + g.colunaMembro);
        membros->open();
        QCOMPARE(membros->text(QStringLiteral("GRUPO_NOME")), QStringLiteral("VIP"));
        membros->last();
        QCOMPARE(membros->text(QStringLiteral("GRUPO_NOME")), QStringLiteral("NOIVAS"));
    }

    // The opener takes the current group whether or not a row was picked.
    void escolherGrupoSemClicar()
    {
        // Closes every window as soon as it opens, so each escolherGrupo returns without a click.
        AoAbrir<QWidget> fechar([](QWidget* w) { w->close(); });
        QCOMPARE(TformModuloClientesGrupos::escolherGrupo()->codigo, 5);  // AVULSO, first by name
        // Service groups are ordered by code, so VIP (3) is current.
        QCOMPARE(TformServicosGrupos::escolherGrupo()->codigo, 3);
    }

    void semPermissao_data() { gemeos(); }
    void semPermissao()
    {
        QFETCH(bool, servicos);
        const Gemeo g = Gemeo::de(servicos);
        // Employee 2 holds no group permission at first. The window closes itself, and only the
        // first paragraph of its message is compared.
        Globais::CodigoFuncionarioLogado = 2;
        const QString pesquisar = servicos ? QStringLiteral("PesquisarGruposDeServicos")
                                           : QStringLiteral("PesquisarGruposDeClientes");
        {
            MessageCatcher mensagens;
            Janela j(g);
            QTRY_VERIFY(!j.janela->isVisible());
            QCOMPARE(primeirosParagrafos(mensagens.texts()), QStringList{QStringLiteral("Você não tem permissão para executar esta ação.")});
            QCOMPARE(mensagens.messages[0].title, g.titulo);
        }
        // With search granted, add, edit and delete are each refused, the buttons stay at rest,
        // and even the Yes answers change no row.
        Permissoes::gravar(2, pesquisar, true);
        {
            MessageCatcher mensagens(QMessageBox::Yes);
            Janela j(g);
            j.clicar("bntAdicionar");
            j.clicar("bntEditar");
            j.clicar("bntExcluir");
            QCOMPARE(primeirosParagrafos(mensagens.texts()), QStringList(3, QStringLiteral("Você não tem permissão para executar esta ação.")));
            QCOMPARE(j.estados(), emRepouso);
        }
        // init does not reset permissions, so the grant is withdrawn here to keep employee 2
        // without it for the next data row.
        Permissoes::gravar(2, pesquisar, false);
        QCOMPARE(g.valor(QStringLiteral("SELECT COUNT(*) FROM {T}")), QStringLiteral("3"));
    }

    // Both lists close with Esc; a name typed and not saved asks first.
    void escapeFecha_data() { gemeos(); }
    void escapeFecha()
    {
        QFETCH(bool, servicos);
        {
            MessageCatcher mensagens;
            Janela j(Gemeo::de(servicos));
            // With nothing typed, Esc closes the window without asking.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QVERIFY(!j.janela->isVisible());
            QVERIFY(mensagens.messages.isEmpty());
        }
        const Gemeo g = Gemeo::de(servicos);
        MessageCatcher mensagens(QMessageBox::No);
        Janela j(g);
        j.clicar("bntAdicionar");
        // After NOVO is typed, the first Esc is answered No and the window stays open. The answers
        // are then replaced by Yes, so the second Esc closes it, and nothing has been saved.
        auto* nome = j.janela->findChild<QLineEdit*>(QStringLiteral("nome"));
        nome->setFocus();
        QTest::keyClicks(nome, QStringLiteral("NOVO"));
        QTest::keyClick(nome, Qt::Key_Escape);
        QVERIFY(j.janela->isVisible());
        QCOMPARE(mensagens.texts(), QStringList{"Tem certeza que deseja cancelar? Todos os dados modificados serão perdidos!"});
        mensagens.answers = {QMessageBox::Yes};
        QTest::keyClick(nome, Qt::Key_Escape);
        QVERIFY(!j.janela->isVisible());
        QCOMPARE(g.valor(QStringLiteral("SELECT COUNT(*) FROM {T}")), QStringLiteral("3"));
    }
};

// QTEST_MAIN creates the QApplication and runs the private slots. The .moc include compiles the
// Q_OBJECT class declared in this file.
QTEST_MAIN(TestGrupos)
#include "tst_grupos.moc"

/*
 * Exercises the services registry screens through Qt Test: the search window, the service editor,
 * the markup price function and the group picker opened from the editor. Before every test
 * function, init empties the service tables, seeds groups 3 and 12 with three services and clears
 * the settings the screens read, so results do not depend on earlier tests. The helpers in the
 * anonymous namespace wrap the windows: JanelaServicos opens the search form and drives a search
 * through its combos, text box and button, while Editor puts the shared services dataset on a row
 * before showing the editor. MessageCatcher records every message box a test raises and answers
 * them, and the assertions compare those texts and titles.
 */
#include "AjudaJanelas.h"
#include "Dataset.h"
#include "Globais.h"
#include "JanelaModal.h"
#include "MessageCatcher.h"
#include "PosicaoDataset.h"
#include "ProgramaInstalado.h"
#include "RegrasCadastro.h"
#include "TformBanco.h"
#include "ModuloSalaoTeste.h"
#include "TformBancoExclusivo.h"
#include "TformServicosCadastro.h"
#include "TformServicosGrupos.h"
#include "TformServicosPesquisa.h"
#include "funcaoConfiguracoes.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

using namespace AjudaJanelas;

namespace {

// Both the search window and the editor work on this one dataset of the shared formBancoExclusivo,
// so its current row, field values and state show what the screens did.
Dataset& servicos() { return AjudaJanelas::dadosDaPesquisa(*formBancoExclusivo->qServicos); }

int codigo(const QString& nome)
{
    // Gives the SER_CODIGO of the SERVICOS row with that exact name; the tests read 0 as "no such
    // service", which is how a deletion is detected.
    return codigoDe(QStringLiteral("SERVICOS"), QStringLiteral("SER_CODIGO"), QStringLiteral("SER_NOME"), nome);
}

// Expected title of the program's message boxes, checked against the captured title where a test
// cares about it.
const QString titulo() { return Globais::NomePrograma + QStringLiteral(" - Mensagem"); }

struct JanelaServicos : Aberta<TformServicosPesquisa> {
    explicit JanelaServicos(bool editar = false)
    {
        // Set before the window is shown, so the flag is already in place when the double click
        // decides between picking a service and opening the editor.
        janela->setProperty("editar", editar);
        mostrar();
    }
    void pesquisar(const QString& grupo, const QString& campo, const QString& texto)
    {
        escolher(c<QComboBox>("servicos_grupos"), grupo);
        escolher(c<QComboBox>("ComboCampo"), campo);
        // The text box gets focus before typing, as a user's click would give it, so the keys land
        // there.
        c("TextoPesquisa")->setFocus();
        teclar(c("TextoPesquisa"), texto);
        c<QPushButton>("bntPesquisar")->click();
    }
};

struct Editor : Aberta<TformServicosCadastro> {
    explicit Editor(int existente = 0)
    {
        // Editor() starts a new service (the tests then see the defaults of a new row), while a
        // nonzero code opens that existing row for editing.
        prepararLinha(servicos(), QStringLiteral("SER_CODIGO"), existente, &TformServicosCadastro::novoServico,
                      &TformServicosCadastro::editarServico);
        mostrar();
    }
};

}  // namespace

// The installed program and the salon module live for the whole run and are shared by every test
// function.
class TestServicos : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramaInstalado> programa;
    std::unique_ptr<ModuloSalaoTeste> salao;

private slots:
    void initTestCase()
    {
        programa = std::make_unique<ProgramaInstalado>();
        // The module below needs a ready program, so setup stops here with the program's own error
        // text.
        QVERIFY2(programa->pronto(), qPrintable(programa->erro));
        salao = std::make_unique<ModuloSalaoTeste>();
        VERIFICAR_OK(salao->preparo);
    }

    void cleanupTestCase()
    {
        // Torn down in reverse order of creation, the module before the program it runs on.
        salao.reset();
        programa.reset();
    }

    void init()
    {
        // Each test runs as employee 1.
        Globais::CodigoFuncionarioLogado = 1;
        // ATENDIMENTOS_SERVICOS is emptied too, so a sale inserted by one row of
        // apagarRecusadoSeHaLigacoes cannot block the deletion in the next.
        for (const char* t : {"ATENDIMENTOS_SERVICOS", "SERVICOS", "SERVICOS_GRUPO"})
            QVERIFY(executar(QStringLiteral("DELETE FROM ") + QLatin1String(t)));
        // A one-digit and a two-digit group id, so the search must read the whole id from "12 -
        // NOIVAS".
        for (const auto& [id, nome] : {std::pair{3, "VIP"}, {12, "NOIVAS"}})
            QVERIFY(inserir(QStringLiteral("SERVICOS_GRUPO"), {{"SER_GRUPO_ID", id}, {"SER_GRUPO_NOME", nome}}));
        // Cost 50 and price 80, in group 12; the two other services share group 3.
        QVERIFY(inserir(QStringLiteral("SERVICOS"), {{"SER_NOME", "CORTE FEMININO"}, {"SER_GRUPO", 12}, {"SER_P_CUSTO", 50}, {"SER_PRECO", 80}}));
        QVERIFY(inserir(QStringLiteral("SERVICOS"), {{"SER_NOME", "CORTE MASCULINO"}, {"SER_GRUPO", 3}, {"SER_PRECO", 40}}));
        // The apostrophe checks that searching and deleting by this name survive SQL quoting.
        QVERIFY(inserir(QStringLiteral("SERVICOS"), {{"SER_NOME", "ESCOVA D'ÁGUA"}, {"SER_GRUPO", 3}}));
        // Writing an empty string clears each setting, so the editor and search start from their
        // defaults.
        for (const char* chave : {"formServicosCadastro_GRUPO", "formServicosCadastro_ISS", "formServicosCadastro_COMISSAO",
                                  "formServicosCadastro_PRECO_VENDA", "formServicosPesquisa_CAMPO"})
            funcaoAtualizaConfig(QString(), QLatin1String(chave));
    }

    // cost + cost / 100 x percentage, in cents, rounded half up.
    void precoComMargem_data()
    {
        QTest::addColumn<qint64>("custo");
        QTest::addColumn<QString>("percentual");
        QTest::addColumn<qint64>("preco");
        QTest::newRow("50,00 + 40 %") << qint64(5000) << "40" << qint64(7000);
        QTest::newRow("10,00 + 50 %") << qint64(1000) << "50" << qint64(1500);
        // 3333 × 10 / 100 = 333.3 cents, so 3666.3 is kept as 3666.
        QTest::newRow("rounded down") << qint64(3333) << "10" << qint64(3666);
        // The comma is the decimal mark: 99 × 12.5 / 100 = 12.375, and the total of 111.375 gives
        // 111.
        QTest::newRow("decimal comma, rounded up") << qint64(99) << "12,5" << qint64(111);
        // 10 × 5 / 100 = 0.5 cent exactly, and 10.5 goes up to 11.
        QTest::newRow("half a cent rounds up") << qint64(10) << "5" << qint64(11);
        QTest::newRow("negative markup") << qint64(5000) << "-10" << qint64(4500);
        // An empty or non-numeric percentage leaves the cost unchanged instead of failing.
        QTest::newRow("empty: the cost") << qint64(5000) << "" << qint64(5000);
        QTest::newRow("not a number: the cost") << qint64(5000) << "quarenta" << qint64(5000);
    }
    void precoComMargem()
    {
        QFETCH(qint64, custo);
        QFETCH(QString, percentual);
        // Amounts go in and out as whole cents, so the expected values compare exactly with no
        // floating point.
        QTEST(funcaoPrecoComMargem(Dinheiro::deCentavos(custo), percentual).centavos(), "preco");
    }

    void aberturaMostraPesquisaPronta()
    {
        MessageCatcher mensagens;
        JanelaServicos j;
        QCOMPARE(j.janela->windowTitle(), QStringLiteral(".:: Velora Salão de Beleza :: Serviços - Pesquisa ::."));
        QCOMPARE(j.c<QPushButton>("bntCadastrar")->text(), QStringLiteral("Cadastrar"));
        // The search offers six fields to search by.
        QCOMPARE(j.c<QComboBox>("ComboCampo")->count(), 6);
        QCOMPARE(j.c<QComboBox>("ComboOrdenar")->currentText(), QStringLiteral("CÓDIGO"));
        QCOMPARE(AjudaJanelas::dadosDaPesquisa(*formBancoExclusivo->qServicosGrupos).sql(),
                 QStringLiteral("SELECT * FROM SERVICOS_GRUPO ORDER BY SER_GRUPO_NOME"));
        // Groups read "id - name" in name order, so NOIVAS comes before VIP and takes index 1.
        QCOMPARE(j.c<QComboBox>("servicos_grupos")->itemText(1), QStringLiteral("12 - NOIVAS"));
        QCOMPARE(servicos().sql(), QStringLiteral("SELECT * FROM SERVICOS ORDER BY SER_NOME"));
        QVERIFY(j.janela->ModoPesquisa);
        // Opening the window must not raise any message.
        QVERIFY(mensagens.messages.isEmpty());
    }

    // The group narrows a search with a text; alone it lists nothing.
    void grupoSoComTexto_data()
    {
        QTest::addColumn<QString>("grupo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("nomes");
        QTest::addColumn<QStringList>("avisos");
        QTest::newRow("two-digit group and text") << "12 - NOIVAS" << "CORTE" << QStringList{"CORTE FEMININO"} << QStringList();
        QTest::newRow("all groups") << "TODAS AS CATEGORIAS" << "CORTE"
                                    << QStringList{"CORTE FEMININO", "CORTE MASCULINO"} << QStringList();
        QTest::newRow("apostrophe") << "3 - VIP" << "D'ÁGUA" << QStringList{"ESCOVA D'ÁGUA"} << QStringList();
        QTest::newRow("group without text") << "3 - VIP" << "" << QStringList{"CORTE FEMININO", "CORTE MASCULINO", "ESCOVA D'ÁGUA"}
                                            << QStringList{"Você tem que digitar algo no campo de pesquisa!"};
    }
    void grupoSoComTexto()
    {
        QFETCH(QString, grupo);
        QFETCH(QString, texto);
        QFETCH(QStringList, avisos);
        MessageCatcher mensagens;
        JanelaServicos j;
        // Focus starts in the group combo, so the search moves it to the text box the way a user
        // would.
        j.c<QComboBox>("servicos_grupos")->setFocus();
        j.pesquisar(grupo, QStringLiteral("NOME"), texto);
        QStringList nomes;
        // Names are collected in the dataset's row order, so the expected lists also check the
        // sort by name.
        for (int linha = 0; linha < servicos().recordCount(); ++linha)
            nomes << servicos().valueAt(linha, servicos().fieldIndex(QStringLiteral("SER_NOME"))).toString();
        QTEST(nomes, "nomes");
        QCOMPARE(mensagens.texts(), avisos);
        // The title is checked only when a warning was expected.
        if (!avisos.isEmpty())
            QCOMPARE(mensagens.messages[0].title, titulo());
    }

    // Picking by default, editing when opened with `editar`; an empty list says so.
    void duploClique_data()
    {
        QTest::addColumn<bool>("editar");
        QTest::addColumn<QString>("texto");
        QTest::newRow("pick") << false << "ESCOVA";
        QTest::newRow("edit") << true << "ESCOVA";
        QTest::newRow("nothing found") << false << "XYZ";
    }
    void duploClique()
    {
        QFETCH(bool, editar);
        QFETCH(QString, texto);
        MessageCatcher mensagens;
        JanelaServicos j(editar);
        j.pesquisar(QStringLiteral("TODAS AS CATEGORIAS"), QStringLiteral("NOME"), texto);
        // Messages raised by the search are dropped, so only those from the double click are
        // compared.
        mensagens.messages.clear();
        bool editor = false;
        // Flags that the editor opened and closes it at once with done(0), so the test is not left
        // waiting on it.
        AoAbrir<TformServicosCadastro> aoAbrir([&](TformServicosCadastro* e) {
            editor = true;
            e->done(0);
        });
        j.janela->duploClique();
        // "XYZ" matches none of the seeded services.
        const bool vazio = texto == QLatin1String("XYZ");
        QCOMPARE(mensagens.texts(), vazio ? QStringList{"Nenhum serviço foi encontrado, realize uma nova pesquisa!"}
                                          : QStringList());
        // Picking hides the search and marks an item as chosen; editing opens the editor and keeps
        // the search open; an empty result keeps it open with nothing chosen.
        QCOMPARE(editor, editar && !vazio);
        QCOMPARE(j.janela->isVisible(), editar || vazio);
        QCOMPARE(j.janela->ItemSelecionado, !editar && !vazio);
    }

    void fecharEContinuar()
    {
        MessageCatcher mensagens;
        JanelaServicos j;
        // The action is found by its visible text and triggered as the menu would.
        for (QAction* a : j.c<QMenu>("PopMenu")->actions())
            if (a->text() == QLatin1String("Fechar e Continuar..."))
                a->trigger();
        // The action shows this message and then hides the search window.
        QCOMPARE(mensagens.texts(), QStringList{"ESTE É UM PONTO QUE PRECISA DE ATENCAO"});
        QVERIFY(!j.janela->isVisible());
    }

    // Services sold in attendances (and quotes of older databases) stay.
    void apagarRecusadoSeHaLigacoes_data()
    {
        QTest::addColumn<QString>("ligado");
        QTest::addColumn<QStringList>("textos");
        QTest::newRow("sold in an attendance") << "ATENDIMENTOS_SERVICOS"
                                               << QStringList{"Não é possível excluir porque existem vendas relacionadas!"};
        QTest::newRow("quoted in an older table") << "ORCAMENTOS_SERVICOS"
                                                  << QStringList{"Não é possível excluir porque existem orçamentos relacionados!x"};
        QTest::newRow("deleted") << "" << QStringList{"Tem certeza que deseja excluir este serviço?", "Serviço excluído com sucesso!x"};
    }
    void apagarRecusadoSeHaLigacoes()
    {
        QFETCH(QString, ligado);
        QFETCH(QStringList, textos);
        // Looked up each time, since the code changes as init reseeds the table.
        const int alvo = codigo(QStringLiteral("ESCOVA D'ÁGUA"));
        if (ligado == QLatin1String("ATENDIMENTOS_SERVICOS")) {
            QVERIFY(inserir(ligado, {{"ASER_CODIGO", 1}, {"ASER_ATENDIMENTO", 1}, {"ASER_SERVICO", alvo}, {"ASER_QUANTIDADE", 1}}));
        } else if (!ligado.isEmpty()) {
            // init does not create this table, so this row creates it, and it is dropped below so
            // later tests run without it.
            QVERIFY(executar(QStringLiteral("CREATE TABLE ORCAMENTOS_SERVICOS (ORCS_SERVICO INTEGER)")));
            QVERIFY(inserir(ligado, {{"ORCS_SERVICO", alvo}}));
        }
        // Yes confirms the deletion question when it is asked.
        MessageCatcher mensagens(QMessageBox::Yes);
        {
            // Scoped so the window is gone before the table is dropped and the checks run.
            JanelaServicos j(true);
            j.pesquisar(QStringLiteral("TODAS AS CATEGORIAS"), QStringLiteral("NOME"), QStringLiteral("ESCOVA"));
            j.c<QPushButton>("bntApagar")->click();
        }
        if (ligado == QLatin1String("ORCAMENTOS_SERVICOS"))
            QVERIFY(executar(QStringLiteral("DROP TABLE ORCAMENTOS_SERVICOS")));
        QCOMPARE(mensagens.texts(), textos);
        // The service disappears only when no table refers to it.
        QCOMPARE(codigo(QStringLiteral("ESCOVA D'ÁGUA")) == 0, ligado.isEmpty());
    }

    // Entering the empty sale price gives the cost with the markup of the settings.
    void precoDeVendaAoEntrar_data()
    {
        QTest::addColumn<QString>("margem");
        QTest::addColumn<QString>("preco");
        QTest::newRow("40 %") << "40" << "70,00";
        QTest::newRow("no setting") << "" << "50,00";
    }
    void precoDeVendaAoEntrar()
    {
        QFETCH(QString, margem);
        QFETCH(QString, preco);
        // With 40 %, a cost of 50,00 gives 50 + 50 × 40 / 100 = 70,00; with no setting, the cost
        // 50,00 is used as is.
        funcaoAtualizaConfig(margem, QStringLiteral("formServicosCadastro_PRECO_VENDA"));
        funcaoAtualizaConfig(QStringLiteral("5"), QStringLiteral("formServicosCadastro_ISS"));
        funcaoAtualizaConfig(QStringLiteral("12"), QStringLiteral("formServicosCadastro_GRUPO"));
        MessageCatcher mensagens;
        // The new row takes its group from the setting (12) and starts with status 1.
        Editor e;
        QCOMPARE(servicos().value(QStringLiteral("SER_GRUPO")).toInt(), 12);
        QCOMPARE(servicos().value(QStringLiteral("SER_STATUS")).toInt(), 1);
        e.preencher("ed_nome", QStringLiteral("HIDRATAÇÃO"), "ed_preco_custo");
        teclar(e.c("ed_preco_custo"), QStringLiteral("50,00"));
        // Entering the empty sale price is what fills it from the cost and markup.
        e.c("ed_preco_venda")->setFocus();
        QCOMPARE(e.c<QLineEdit>("ed_preco_venda")->text(), preco);
        e.c("ed_iss")->setFocus();
        QCOMPARE(e.c<QLineEdit>("ed_iss")->text(), QStringLiteral("5"));
        e.c<QPushButton>("bntSalvarCadastro")->click();
        QCOMPARE(mensagens.texts(), QStringList{"Serviço salvo com sucesso!"});
        QVERIFY(!e.janela->isVisible());
        // The stored price × 100 as an integer matches the shown text without its comma, so
        // "70,00" must read "7000".
        QCOMPARE(valor(QStringLiteral("SELECT CAST(SER_PRECO * 100 AS BIGINT) FROM SERVICOS WHERE SER_NOME = 'HIDRATAÇÃO'")),
                 QString(preco).remove(QLatin1Char(',')));
    }

    // Closing without a save asks; No keeps what was typed, Yes drops it.
    void fecharPergunta()
    {
        // No refuses the first question, so closing is cancelled.
        MessageCatcher mensagens(QMessageBox::No);
        Editor e(codigo(QStringLiteral("ESCOVA D'ÁGUA")));
        e.preencher("ed_nome", QStringLiteral("ESCOVA PROGRESSIVA"), "ed_preco_custo");
        // With unsaved changes, close() asks first, and the No answer keeps the editor open.
        e.janela->close();
        QVERIFY(e.janela->isVisible());
        QCOMPARE(mensagens.texts(), QStringList{"Tem certeza que deseja cancelar? Todos os dados modificados serão perdidos!"});
        QCOMPARE(e.c<QLineEdit>("ed_nome")->text(), QStringLiteral("ESCOVA PROGRESSIVA"));
        // Queued so the cancel button's question gets Yes.
        mensagens.answers << QMessageBox::Yes;
        e.c<QPushButton>("bntCancelarEdicao")->click();
        QVERIFY(!e.janela->isVisible());
        // Cancelling leaves the dataset in Browse, and the old name is still stored because
        // nothing was saved.
        QCOMPARE(servicos().state(), Dataset::State::Browse);
        QCOMPARE(codigo(QStringLiteral("ESCOVA D'ÁGUA")) != 0, true);
    }

    void nomeObrigatorio()
    {
        MessageCatcher mensagens;
        Editor e;
        // Saving with an empty name is refused before anything is written.
        e.c<QPushButton>("bntSalvarCadastro")->click();
        QCOMPARE(mensagens.texts(), QStringList{"Informe o nome do serviço."});
        QCOMPARE(mensagens.messages[0].title, titulo());
    }

    // The tax boxes say their unit as written, for the eye and the screen reader alike.
    void impostosEmPorcentagem_data()
    {
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<QString>("nome");
        QTest::newRow("ISS") << "ed_iss" << "ISS (%)";
        QTest::newRow("IPI") << "ed_ipi" << "IPI (%)";
        QTest::newRow("outros") << "ed_outros" << "Outros Impostos (%)";
    }

    void impostosEmPorcentagem()
    {
        QFETCH(QString, caixa);
        QFETCH(QString, nome);
        MessageCatcher mensagens;
        Editor e;
        // The accessible name carries the unit, the same as the visible label.
        QCOMPARE(e.c(qPrintable(caixa))->accessibleName(), nome);
        QStringList rotulos;
        // Exactly one label is the box's buddy, and its text matches the accessible name.
        for (const QLabel* rotulo : e.janela->findChildren<QLabel*>())
            if (rotulo->buddy() == e.c(qPrintable(caixa)))
                rotulos << rotulo->text();
        QCOMPARE(rotulos, QStringList{nome});
    }

    // The group icon opens the service groups and takes the group current there.
    void grupoPeloIcone()
    {
        MessageCatcher mensagens;
        Editor e;
        // Records where the groups dataset shared with the search window stands, so the check
        // below can show the picker put it back.
        const PosicaoDataset compartilhados = PosicaoDataset::abrirInteiro(*formBancoExclusivo->qServicosGrupos);
        AoAbrir<TformServicosGrupos> aoAbrir([](TformServicosGrupos* g) {
            // Moves to group 3, as a user choosing VIP would, and then closes the picker.
            g->dados()->locate(QStringLiteral("SER_GRUPO_ID"), 3);
            g->close();
        });
        QTest::mouseClick(e.c("Image3"), Qt::LeftButton);
        // The shared dataset is back where it was, while the editor took group 3 and shows its
        // name.
        QCOMPARE(PosicaoDataset(*formBancoExclusivo->qServicosGrupos), compartilhados);
        QCOMPARE(servicos().value(QStringLiteral("SER_GRUPO")).toInt(), 3);
        QCOMPARE(e.c<QComboBox>("ed_grupo")->currentText(), QStringLiteral("VIP"));
    }
};

// Builds main, with the application object the widgets need, and runs every private slot as a
// test.
QTEST_MAIN(TestServicos)
#include "tst_servicos.moc"

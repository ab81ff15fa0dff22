/*
 * Exercises the supplier search window and the supplier editor against a live installed database.
 * init resets the tables, the saved search settings and the logged-in employee, then seeds three
 * suppliers, so every test sees the same rows. JanelaFornecedores opens the search window,
 * optionally in picking mode, and runs a search through its combo, text box or date box. Editor
 * opens the editor on a row prepared in the search window's dataset. Results are checked through
 * that shared dataset, captured messages, the corner notice and direct SQL.
 */
#include "AjudaJanelas.h"
#include "Dataset.h"
#include "Globais.h"
#include "JanelaModal.h"
#include "MessageCatcher.h"
#include "Permissoes.h"
#include "ProgramaInstalado.h"
#include "TformBanco.h"
#include "TformModuloFornecedoresCadastro.h"
#include "TformModuloFornecedoresPesquisa.h"
#include "UltimaNotificacao.h"
#include "funcaoConfiguracoes.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

using namespace AjudaJanelas;

namespace {

// The dataset behind the search window's rows, which the editor also works on.
Dataset& fornecedores() { return AjudaJanelas::dadosDaPesquisa(*formBanco->qFornecedores); }

// Returns the FOR_CODIGO of the named supplier; tests read 0 as "no such row".
int codigo(const QString& nome)
{
    return codigoDe(QStringLiteral("FORNECEDORES"), QStringLiteral("FOR_CODIGO"), QStringLiteral("FOR_NOME"), nome);
}

struct JanelaFornecedores : Aberta<TformModuloFornecedoresPesquisa> {
    explicit JanelaFornecedores(bool modoPesquisa = false)
    {
        // Picking mode must be set before the window is shown.
        janela->ModoPesquisa = modoPesquisa;
        mostrar();
    }
    void pesquisar(const QString& campo, const QString& digitado, const QDate& data = {})
    {
        escolher(c<QComboBox>("ComboCampo"), campo);
        // Date items are searched through the date box and ignore the typed text; every other item
        // types into the text box.
        if (data.isValid()) {
            c<QDateEdit>("PesquisaData")->setDate(data);
        } else {
            c("TextoPesquisa")->setFocus();
            teclar(c("TextoPesquisa"), digitado);
        }
        c<QPushButton>("bntPesquisar")->click();
    }
};

struct Editor : Aberta<TformModuloFornecedoresCadastro> {
    Editor()
    {
        // Prepares the search window's dataset for the editor with code 0, choosing between
        // novoFornecedor and editarFornecedor; the tests below all see the editor start a new
        // supplier.
        prepararLinha(fornecedores(), QStringLiteral("FOR_CODIGO"), 0, &TformModuloFornecedoresCadastro::novoFornecedor,
                      &TformModuloFornecedoresCadastro::editarFornecedor);
        mostrar();
    }
};

}  // namespace

class TestFornecedores : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramaInstalado> programa;

private slots:
    void initTestCase()
    {
        programa = std::make_unique<ProgramaInstalado>();
        QVERIFY2(programa->pronto(), qPrintable(programa->erro));
    }

    void cleanupTestCase() { programa.reset(); }

    void init()
    {
        // Employee 1 is logged in unless a test changes it.
        Globais::CodigoFuncionarioLogado = 1;
        // These settings keys are written empty so a search field, order or direction saved by an
        // earlier test does not carry over.
        for (const char* chave : {"formFornecedoresPesquisa_CAMPO", "formFornecedoresPesquisa_ORDENAR",
                                  "formFornecedoresPesquisa_FORMA", "formModuloFornecedoresCadastroMesmoNome"})
            funcaoAtualizaConfig(QString(), QLatin1String(chave));
        // PAGAR and CAIXA rows can point at suppliers, so they are deleted before FORNECEDORES.
        QVERIFY(executar(QStringLiteral("DELETE FROM PAGAR")));
        QVERIFY(executar(QStringLiteral("DELETE FROM CAIXA")));
        QVERIFY(executar(QStringLiteral("DELETE FROM FORNECEDORES")));
        // Only this supplier has a document, phone and e-mail. It and ZETA PERFUMES share the
        // registration date, and both their streets contain "RUA", which is why those searches
        // expect two rows.
        QVERIFY(inserir(QStringLiteral("FORNECEDORES"),
                        {{"FOR_NOME", "COSMÉTICOS D'ÁVILA LTDA"}, {"FOR_APELIDO", "D'ÁVILA COSMÉTICOS"},
                         {"FOR_DOC_FIN", "11222333000181"}, {"FOR_TELEFONE", "1133334444"},
                         {"FOR_EMAIL", "vendas@davila.com.br"}, {"FOR_CADASTRO", QDate(2024, 1, 10)},
                         {"FOR_LOGADOURO", "RUA DAS ROSAS"}, {"FOR_CIDADE", "SÃO PAULO"}, {"FOR_ESTADO", "SP"}}));
        QVERIFY(inserir(QStringLiteral("FORNECEDORES"), {{"FOR_NOME", "BELEZA DISTRIBUIDORA"}, {"FOR_APELIDO", "BELEZA"},
                                                         {"FOR_LOGADOURO", "AVENIDA BRASIL"}, {"FOR_CIDADE", "CAMPINAS"}}));
        QVERIFY(inserir(QStringLiteral("FORNECEDORES"), {{"FOR_NOME", "ZETA PERFUMES"}, {"FOR_LOGADOURO", "RUA AZUL"},
                                                         {"FOR_CADASTRO", QDate(2024, 1, 10)}}));
    }

    void aberturaMostraPesquisaPronta()
    {
        MessageCatcher mensagens;
        JanelaFornecedores j;
        QCOMPARE(j.janela->windowTitle(), QStringLiteral(".:: Fornecedores - Pesquisa ::."));
        QCOMPARE(fornecedores().sql(), QStringLiteral("SELECT * FROM FORNECEDORES ORDER BY FOR_NOME"));
        // The search and order combos each hold 17 items; the grid shows 19 columns.
        QCOMPARE(j.c<QComboBox>("ComboCampo")->count(), 17);
        QCOMPARE(j.c<QComboBox>("ComboOrdenar")->count(), 17);
        QCOMPARE(j.c<QComboBox>("ComboCampo")->currentText(), QStringLiteral("RAZÃO SOCIAL/NOME"));
        // The search window has no customer-group combo.
        QVERIFY(!j.janela->findChild<QComboBox*>(QStringLiteral("clientes_grupos")));
        QCOMPARE(j.c<QTableView>("ExibeDados")->model()->columnCount(), 19);
        QCOMPARE(j.c<QMenu>("PopRelatorios")->actions().size(), 1);
        QVERIFY(mensagens.messages.isEmpty());
    }

    // Each item finds what its condition, written as SQL, finds.
    void itensDePesquisa_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QDate>("data");
        QTest::addColumn<QString>("condicao");
        QTest::addColumn<int>("linhas");
        const QDate sem;
        // The apostrophe in the typed text is doubled in the SQL literal: D'ÁVILA becomes
        // 'D''ÁVILA'.
        QTest::newRow("apostrophe in the name") << "RAZÃO SOCIAL/NOME" << "D'ÁVILA" << sem << "FOR_NOME LIKE '%D''ÁVILA%'" << 1;
        QTest::newRow("part of a trade name") << "FANTASIA/APELIDO" << "BELE" << sem << "FOR_APELIDO LIKE '%BELE%'" << 1;
        // Document and phone are matched exactly; the name, trade name, e-mail, street and city
        // items match any part.
        QTest::newRow("CNPJ equals") << "CNPJ/CPF" << "11222333000181" << sem << "FOR_DOC_FIN = '11222333000181'" << 1;
        QTest::newRow("phone equals") << "TELEFONE" << "1133334444" << sem << "FOR_TELEFONE = '1133334444'" << 1;
        // The e-mail search lowers the typed text: "DAVILA" becomes '%davila%'.
        QTest::newRow("e-mail in lower case") << "E-MAIL" << "DAVILA" << sem << "FOR_EMAIL LIKE '%davila%'" << 1;
        QTest::newRow("registration date") << "DT. CADASTRO" << "" << QDate(2024, 1, 10) << "FOR_CADASTRO = '2024-01-10'" << 2;
        QTest::newRow("street contains") << "LOGRADOURO" << "RUA" << sem << "FOR_LOGADOURO LIKE '%RUA%'" << 2;
        QTest::newRow("city") << "CIDADE" << "CAMP" << sem << "FOR_CIDADE LIKE '%CAMP%'" << 1;
        QTest::newRow("nothing") << "RAZÃO SOCIAL/NOME" << "XYZ" << sem << "FOR_NOME LIKE '%XYZ%'" << 0;
    }
    void itensDePesquisa()
    {
        QFETCH(QString, campo);
        QFETCH(QString, digitado);
        QFETCH(QDate, data);
        QFETCH(QString, condicao);
        QFETCH(int, linhas);
        JanelaFornecedores j;
        CONFERIR(conferirPesquisa(j.janela.get(), fornecedores(), QStringLiteral("FORNECEDORES"), QStringLiteral("FOR_CODIGO"), campo,
                         digitado, data, condicao, linhas));
    }

    void ordemEConfiguracao_data()
    {
        QTest::addColumn<QString>("guardado");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("coluna");
        // The stored value "LOGADOURO" must still select the "LOGRADOURO" item and sort by
        // FOR_LOGADOURO.
        QTest::newRow("street as the settings dialog stores it") << "LOGADOURO" << "LOGRADOURO" << "FOR_LOGADOURO";
        QTest::newRow("trade name") << "FANTASIA/APELIDO" << "FANTASIA/APELIDO" << "FOR_APELIDO";
    }
    void ordemEConfiguracao()
    {
        QFETCH(QString, guardado);
        QFETCH(QString, item);
        QFETCH(QString, coluna);
        funcaoAtualizaConfig(guardado, QStringLiteral("formFornecedoresPesquisa_ORDENAR"));
        // The stored direction DESC must reverse the listing.
        funcaoAtualizaConfig(QStringLiteral("DESC"), QStringLiteral("formFornecedoresPesquisa_FORMA"));
        JanelaFornecedores j;
        QCOMPARE(j.c<QComboBox>("ComboOrdenar")->currentText(), item);
        j.c<QPushButton>("bntTodos")->click();
        // After bntTodos the dataset's codes must come in the same order as the SQL sort on the
        // chosen column, descending.
        QCOMPARE(inteirosDe(fornecedores(), QStringLiteral("FOR_CODIGO")),
                 inteiros(QStringLiteral("SELECT FOR_CODIGO FROM FORNECEDORES ORDER BY %1 DESC").arg(coluna)));
    }

    // Payables and cash entries keep the supplier; otherwise the question decides.
    void apagarRecusadoSeHaLigacoes_data()
    {
        QTest::addColumn<QString>("ligado");
        QTest::addColumn<int>("resposta");
        // The expected message texts in order; with a linked row the refusal comes alone, without
        // the question.
        QTest::addColumn<QStringList>("textos");
        QTest::addColumn<bool>("apagado");
        const QString pergunta = QStringLiteral("Tem certeza que deseja excluir este fornecedor?");
        // The answer is stored as int and cast back to the button type when the catcher is built.
        QTest::newRow("payable") << "PAGAR" << int(QMessageBox::Yes)
                                 << QStringList{"Não é possível excluir porque existem contas a pagar relacionadas!"} << false;
        QTest::newRow("cash entry") << "CAIXA" << int(QMessageBox::Yes)
                                    << QStringList{"Não é possível excluir porque existem lançamentos no caixa relacionados!"}
                                    << false;
        QTest::newRow("answer no") << "" << int(QMessageBox::No) << QStringList{pergunta} << false;
        QTest::newRow("deleted") << "" << int(QMessageBox::Yes)
                                 << QStringList{pergunta, QStringLiteral("Fornecedor excluído com sucesso!")} << true;
    }
    void apagarRecusadoSeHaLigacoes()
    {
        QFETCH(QString, ligado);
        QFETCH(int, resposta);
        QFETCH(QStringList, textos);
        QFETCH(bool, apagado);
        const int alvo = codigo(QStringLiteral("ZETA PERFUMES"));
        // The linked row points at the supplier about to be deleted.
        if (ligado == QLatin1String("PAGAR"))
            QVERIFY(inserir(QStringLiteral("PAGAR"), {{"PAG_CONTA", "LUZ"}, {"PAG_FORNECEDOR", alvo},
                                                      {"PAG_DT_EMISSAO", QDate::currentDate()},
                                                      {"PAG_HR_EMISSAO", QTime(10, 0)}, {"PAG_VR_TOTAL", 10}}));
        else if (ligado == QLatin1String("CAIXA"))
            QVERIFY(inserir(QStringLiteral("CAIXA"), {{"CAIXA_CONTA", "COMPRA"}, {"CAIXA_FORNECEDOR", alvo},
                                                      {"CAIXA_SAIDA", 10}}));
        MessageCatcher mensagens{QMessageBox::StandardButton(resposta)};
        {
            JanelaFornecedores j;
            // Searching by code leaves only the target supplier on the grid, so Apagar acts on it.
            j.pesquisar(QStringLiteral("CÓDIGO"), QString::number(alvo));
            j.c<QPushButton>("bntApagar")->click();
        }
        QCOMPARE(mensagens.texts(), textos);
        // When the question was asked it is the first message, with its own title.
        if (textos.size() > 1)
            QCOMPARE(mensagens.messages[0].title, QStringLiteral("Confirmar Exclusão"));
        // The supplier is still there unless the row expected deletion.
        QCOMPARE(codigo(QStringLiteral("ZETA PERFUMES")) != 0, !apagado);
    }

    void modoDeSelecao_data()
    {
        QTest::addColumn<bool>("escolhe");
        QTest::newRow("F3 picks") << true;
        QTest::newRow("Esc picks nothing") << false;
    }
    void modoDeSelecao()
    {
        QFETCH(bool, escolhe);
        JanelaFornecedores j(true);
        j.pesquisar(QStringLiteral("RAZÃO SOCIAL/NOME"), QStringLiteral("ZETA"));
        // F3 picks the found row; Esc closes without picking.
        j.tecla(escolhe ? Qt::Key_F3 : Qt::Key_Escape);
        // The close is waited for with QTRY_VERIFY instead of being checked at once.
        QTRY_VERIFY(!j.janela->isVisible());
        // The window reports the outcome through its ItemSelecionado property.
        QCOMPARE(j.janela->property("ItemSelecionado").toBool(), escolhe);
        // Either way the dataset stays on the found supplier.
        QCOMPARE(fornecedores().text(QStringLiteral("FOR_NOME")), QStringLiteral("ZETA PERFUMES"));
    }

    // Cadastrar and Editar follow the grant named "CadastrarFonecedores".
    void permissaoDeCadastrar()
    {
        // Employee 2 has only the grants written here; searching is granted so the window opens.
        Globais::CodigoFuncionarioLogado = 2;
        Permissoes::gravar(2, QStringLiteral("PesquisarFornecedores"), true);
        // Runs once without the grant and once with it, on a fresh window each time.
        for (const bool concedida : {false, true}) {
            Permissoes::gravar(2, QStringLiteral("CadastrarFonecedores"), concedida);
            MessageCatcher mensagens;
            JanelaFornecedores j;
            bool editor = false;
            // Any editor that opens is rejected at once, so the test only records that it opened.
            AoAbrir<TformModuloFornecedoresCadastro> aoAbrir([&](TformModuloFornecedoresCadastro* e) {
                editor = true;
                e->reject();
            });
            j.c<QPushButton>("bntCadastrar")->click();
            QCOMPARE(editor, concedida);
            // Without the grant one message is shown and no editor opens.
            QCOMPARE(mensagens.messages.size(), concedida ? 0 : 1);
            // The window's rows are left as they were read.
            QCOMPARE(fornecedores().state(), Dataset::State::Browse);
        }
        // Both grants are withdrawn so later tests do not inherit them.
        Permissoes::gravar(2, QStringLiteral("PesquisarFornecedores"), false);
        Permissoes::gravar(2, QStringLiteral("CadastrarFonecedores"), false);
    }

    void salvarCnpjFormatado()
    {
        MessageCatcher mensagens;
        Editor e;
        QCOMPARE(e.janela->windowTitle(), QStringLiteral(".:: Cadastro de Fornecedores ::."));
        // The editor opened for a new supplier shows the save-and-new button.
        QVERIFY(e.c<QPushButton>("bntSalvarNovo")->isVisible());
        // The name is typed in lower case; the saved row is found under "NOVA DISTRIBUIDORA" in
        // upper case.
        e.preencher("ed_nome", QStringLiteral("nova distribuidora"), "ed_doc_id");
        e.preencher("ed_doc_fin", QStringLiteral("11444777000161"), "ed_doc_id");
        // The 14 digits are shown with CNPJ punctuation, the label names the kind, and the column
        // keeps the digits only.
        QCOMPARE(e.c<QLineEdit>("ed_doc_fin")->text(), QStringLiteral("11.444.777/0001-61"));
        QCOMPARE(e.c<QLabel>("Label1")->text(), QStringLiteral("CNPJ"));
        // F5 saves and closes.
        e.tecla(Qt::Key_F5);
        QVERIFY(!e.janela->isVisible());
        QVERIFY(mensagens.messages.isEmpty());
        QCOMPARE(valor(QStringLiteral("SELECT FOR_DOC_FIN FROM FORNECEDORES WHERE FOR_NOME = 'NOVA DISTRIBUIDORA'")),
                 QStringLiteral("11444777000161"));
        QVERIFY(ultimaNotificacao().contains(QStringLiteral("Fornecedor cadastrado com sucesso!")));
    }

    // F5 while the box still holds a refused number: one warning, nothing saved.
    void documentoInvalidoNaoSalva()
    {
        MessageCatcher mensagens;
        Editor e;
        e.preencher("ed_nome", QStringLiteral("ERRADA"), "ed_doc_id");
        // The digits are typed without leaving the box, so F5 arrives while the refused number is
        // still in it.
        e.c("ed_doc_fin")->setFocus(Qt::TabFocusReason);
        teclar(e.c("ed_doc_fin"), QStringLiteral("11444777000100"));
        e.tecla(Qt::Key_F5);
        // A single warning names the refused CNPJ, and the focus goes back to the box.
        QCOMPARE(mensagens.texts(), QStringList{QStringLiteral("CNPJ inválido. Favor verificar...")});
        QVERIFY(e.janela->isVisible());
        QVERIFY(e.c("ed_doc_fin")->hasFocus());
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM FORNECEDORES WHERE FOR_NOME = 'ERRADA'")), QStringLiteral("0"));
    }

    void salvarENovoECancelar()
    {
        MessageCatcher mensagens;
        Editor e;
        e.preencher("ed_nome", QStringLiteral("PRIMEIRO"), "ed_doc_id");
        // F6 saves and keeps the window open on a new row: Insert state, today's registration
        // date, empty name.
        e.tecla(Qt::Key_F6);
        QVERIFY(e.janela->isVisible());
        QCOMPARE(fornecedores().state(), Dataset::State::Insert);
        QCOMPARE(fornecedores().value(QStringLiteral("FOR_CADASTRO")).toDate(), QDate::currentDate());
        QCOMPARE(e.c<QLineEdit>("ed_nome")->text(), QString());
        e.preencher("ed_nome", QStringLiteral("SEGUNDO"), "ed_doc_id");
        // What was typed into the next row is dropped only after the question.
        mensagens.answers = {QMessageBox::Yes};
        // Cancelling the second, unsaved row asks first; the catcher answers Yes.
        e.c<QPushButton>("bntCancelarEdicao")->click();
        QVERIFY(!e.janela->isVisible());
        QCOMPARE(mensagens.texts(), QStringList{"Tem certeza que deseja cancelar? Todos os dados modificados serão perdidos!"});
        QCOMPARE(fornecedores().state(), Dataset::State::Browse);
        // Only PRIMEIRO was saved; SEGUNDO was discarded.
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM FORNECEDORES WHERE FOR_NOME IN ('PRIMEIRO', 'SEGUNDO')")),
                 QStringLiteral("1"));
        // The seeded suppliers carry an older date or none, so the one row dated today is the one
        // saved by F6.
        QCOMPARE(valor(QStringLiteral("SELECT FOR_NOME FROM FORNECEDORES WHERE FOR_CADASTRO = CURRENT_DATE")),
                 QStringLiteral("PRIMEIRO"));
    }

    void nomeObrigatorio()
    {
        MessageCatcher mensagens;
        Editor e;
        // F5 on an empty editor names only the name box and focuses it.
        e.tecla(Qt::Key_F5);
        QCOMPARE(mensagens.texts(), QStringList{QStringLiteral("Informe ao menos o campo \"Razão Social / Nome\".")});
        QVERIFY(e.c("ed_nome")->hasFocus());
    }
};

QTEST_MAIN(TestFornecedores)
#include "tst_fornecedores.moc"

#include "AjudaJanelas.h"
#include "Dataset.h"
#include "Globais.h"
#include "JanelasModulos.h"
#include "MessageCatcher.h"
#include "ProgramaInstalado.h"
#include "TformBanco.h"
#include "TformBancoExclusivo.h"
#include "TformModuloClientesCadastro.h"
#include "TformModuloFornecedoresCadastro.h"
#include "TformModuloFuncionariosCadastro.h"
#include "TformProdutosCadastro.h"
#include "TformServicosCadastro.h"
#include "uController.h"

#include <QDialog>

#include <functional>

// The registry windows as the main window gets them, on a salon's screen.
class TestJanelasCadastro : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramaInstalado> programa;

    // Shows `janela` and checks that it fits 1280 x 720 with its frame.
    static void cabe(QDialog* janela)
    {
        MessageCatcher mensagens;
        janela->show();
        QVERIFY(QTest::qWaitForWindowExposed(janela));
        const QSize tamanho = janela->frameGeometry().size();
        QVERIFY2(tamanho.width() <= 1280 && tamanho.height() <= 720,
                 qPrintable(QStringLiteral("%1: %2 x %3").arg(janela->objectName()).arg(tamanho.width()).arg(tamanho.height())));
        janela->hide();
    }

private slots:
    void initTestCase()
    {
        programa = std::make_unique<ProgramaInstalado>();
        QVERIFY2(programa->pronto(), qPrintable(programa->erro));
        formBancoExclusivo = new TformBancoExclusivo(formBanco);
        Globais::CodigoFuncionarioLogado = 1;
        registrarJanelasModulos();
    }

    void cleanupTestCase()
    {
        delete formBancoExclusivo;
        formBancoExclusivo = nullptr;
        programa.reset();
    }

    // The menus and buttons open these by class name.
    void registradasEComTamanho_data()
    {
        QTest::addColumn<QString>("classe");
        for (const char* c : {"TformModuloFornecedoresPesquisa", "TformModuloFuncionariosPesquisa", "TformServicosPesquisa",
                              "TformProdutosPesquisa", "TformEstoqueEntrada", "TformModuloEmpresa"})
            QTest::newRow(c) << QString::fromLatin1(c);
    }
    void registradasEComTamanho()
    {
        QFETCH(QString, classe);
        std::unique_ptr<QDialog> janela = ModuleWindows::criar(classe);
        QVERIFY(janela);
        QCOMPARE(QString::fromLatin1(janela->metaObject()->className()), classe);
        cabe(janela.get());
        janela->done(QDialog::Accepted);
    }

    void editoresComTamanho_data()
    {
        QTest::addColumn<int>("editor");
        QTest::newRow("suppliers") << 0;
        QTest::newRow("employees") << 1;
        QTest::newRow("services") << 2;
        QTest::newRow("products") << 3;
        QTest::newRow("clients") << 4;
    }
    void editoresComTamanho()
    {
        QFETCH(int, editor);
        const std::function<QDialog*()> criar[] = {
            [] {
                AjudaJanelas::prepararLinha(*formBanco->qFornecedores, QStringLiteral("FOR_CODIGO"), 0,
                                            &TformModuloFornecedoresCadastro::novoFornecedor,
                                            &TformModuloFornecedoresCadastro::editarFornecedor);
                return new TformModuloFornecedoresCadastro;
            },
            [] {
                AjudaJanelas::prepararLinha(*formBanco->qFuncionarios, QStringLiteral("FUN_CODIGO"), 0,
                                            &TformModuloFuncionariosCadastro::novoFuncionario,
                                            &TformModuloFuncionariosCadastro::editarFuncionario);
                return new TformModuloFuncionariosCadastro;
            },
            [] {
                AjudaJanelas::prepararLinha(*formBancoExclusivo->qServicos, QStringLiteral("SER_CODIGO"), 0,
                                            &TformServicosCadastro::novoServico, &TformServicosCadastro::editarServico);
                return new TformServicosCadastro;
            },
            [] {
                AjudaJanelas::prepararLinha(*formBancoExclusivo->qProdutos, QStringLiteral("PRO_CODIGO"), 0,
                                            &TformProdutosCadastro::novoProduto, &TformProdutosCadastro::editarProduto);
                return new TformProdutosCadastro;
            },
            [] {
                AjudaJanelas::prepararLinha(*formBanco->qClientes, QStringLiteral("CLI_CODIGO"), 0,
                                            &TformModuloClientesCadastro::novoCliente,
                                            &TformModuloClientesCadastro::editarCliente);
                return new TformModuloClientesCadastro;
            }};
        std::unique_ptr<QDialog> janela(criar[editor]());
        cabe(janela.get());
        // Closing without a save leaves nothing pending.
        MessageCatcher mensagens(QMessageBox::Yes);
        janela->close();
        QVERIFY(!janela->isVisible());
    }

    // What a search window calls before its editor: a new row dated today in both columns, an
    // existing row put into edit state with only its change date moved to today.
    void abridoresDatamALinha_data()
    {
        QTest::addColumn<int>("editor");
        QTest::newRow("suppliers") << 0;
        QTest::newRow("employees") << 1;
        QTest::newRow("services") << 2;
        QTest::newRow("products") << 3;
        QTest::newRow("clients") << 4;
    }
    void abridoresDatamALinha()
    {
        QFETCH(int, editor);
        struct Abridor {
            Dataset* dados;
            const char* tabela;
            const char* prefixo;
            void (*novo)(Dataset&);
            void (*editar)(Dataset&);
        };
        const Abridor abridores[] = {
            {formBanco->qFornecedores, "FORNECEDORES", "FOR_", &TformModuloFornecedoresCadastro::novoFornecedor,
             &TformModuloFornecedoresCadastro::editarFornecedor},
            {formBanco->qFuncionarios, "FUNCIONARIOS", "FUN_", &TformModuloFuncionariosCadastro::novoFuncionario,
             &TformModuloFuncionariosCadastro::editarFuncionario},
            {formBancoExclusivo->qServicos, "SERVICOS", "SER_", &TformServicosCadastro::novoServico,
             &TformServicosCadastro::editarServico},
            {formBancoExclusivo->qProdutos, "PRODUTOS", "PRO_", &TformProdutosCadastro::novoProduto,
             &TformProdutosCadastro::editarProduto},
            {formBanco->qClientes, "CLIENTES", "CLI_", &TformModuloClientesCadastro::novoCliente,
             &TformModuloClientesCadastro::editarCliente}};
        const Abridor& a = abridores[editor];
        const QString prefixo = QLatin1String(a.prefixo);
        const QString codigo = prefixo + QStringLiteral("CODIGO");
        const QString cadastro = prefixo + QStringLiteral("CADASTRO");
        const QString alteracao = prefixo + QStringLiteral("ALTERACAO");
        Dataset& dados = *a.dados;
        const QDate hoje = QDate::currentDate();

        AjudaJanelas::prepararLinha(dados, codigo, 0, a.novo, a.editar);
        QCOMPARE(dados.state(), Dataset::State::Insert);
        QCOMPARE(dados.value(cadastro).toDate(), hoje);
        QCOMPARE(dados.value(alteracao).toDate(), hoje);
        dados.cancel();

        const QDate antiga(2020, 3, 4);
        QVERIFY(AjudaJanelas::inserir(QLatin1String(a.tabela), {{codigo, 9001},
                                                                {prefixo + QStringLiteral("NOME"), QStringLiteral("ABRIDOR")},
                                                                {cadastro, antiga},
                                                                {alteracao, antiga}}));
        AjudaJanelas::prepararLinha(dados, codigo, 9001, a.novo, a.editar);
        QCOMPARE(dados.state(), Dataset::State::Edit);
        QCOMPARE(dados.value(cadastro).toDate(), antiga);
        QCOMPARE(dados.value(alteracao).toDate(), hoje);
        dados.cancel();
        QVERIFY(AjudaJanelas::executar(QStringLiteral("DELETE FROM %1 WHERE %2 = 9001").arg(QLatin1String(a.tabela), codigo)));
    }
};

QTEST_MAIN(TestJanelasCadastro)
#include "tst_janelas_cadastro.moc"

#include "AjudaJanelas.h"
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
};

QTEST_MAIN(TestJanelasCadastro)
#include "tst_janelas_cadastro.moc"

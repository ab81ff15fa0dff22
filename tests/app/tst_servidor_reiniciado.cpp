// The database server restarts, or is away for a while, in the middle of an edit: the client
// editor, the cash entry editor and the attendance finish keep what was typed, say once that
// the server cannot be reached, work with the same button once it is back, and store exactly
// once with the balance right. The test runs a server of its own, stopped and started here.
#include "CaixaTeste.h"
#include "Controle.h"
#include "DatabaseError.h"
#include "Dataset.h"
#include "Digitar.h"
#include "EstadoConexao.h"
#include "FinalizacaoAtendimento.h"
#include "JanelaInicialTeste.h"
#include "MessageCatcher.h"
#include "ProgramaInstalado.h"
#include "QueryFunctions.h"
#include "SalaoTeste.h"
#include "ServidorPrivado.h"
#include "SqlRunner.h"
#include "TformBanco.h"
#include "TformModuloCaixaEditar.h"
#include "TformModuloClientesCadastro.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

namespace {

int contar(const QString& sql, const QVariantMap& params = {})
{
    return SqlRunner::scalar(QSqlDatabase::database(QStringLiteral("Banco")), sql, params).toInt();
}

// One edit of the test: `digitar` fills the window, `gravar` presses its button, `conferir`
// checks what is stored (once) and `aberta` tells the window still shows what was typed.
struct Edicao {
    std::function<void()> digitar;
    std::function<void()> gravar;
    std::function<bool()> aberta;
    std::function<void()> conferir;
};

}  // namespace

class TestServidorReiniciado : public QObject {
    Q_OBJECT

    std::unique_ptr<ServidorPrivado> servidor;
    std::unique_ptr<ProgramaInstalado> programa;
    std::unique_ptr<SalaoTeste> salao;

    // The client editor on a new client.
    Edicao cliente(std::unique_ptr<TformModuloClientesCadastro>& editor)
    {
        return {[&] {
                    Dataset& q = *formBanco->qClientes;
                    q.close();
                    q.restoreDesignSql();
                    q.open();
                    TformModuloClientesCadastro::novoCliente(q);
                    editor = std::make_unique<TformModuloClientesCadastro>(QStringLiteral("Cliente"));
                    editor->show();
                    QVERIFY(QTest::qWaitForWindowActive(editor.get()));
                    preencher(controle<QLineEdit>(*editor, "ed_nome"), QStringLiteral("MARIA DA PENHA"),
                              controle<QWidget>(*editor, "ed_email"));
                },
                [&] { controle<QPushButton>(*editor, "bntSalvarCadastro")->click(); },
                [&] {
                    return editor->isVisible()
                           && controle<QLineEdit>(*editor, "ed_nome")->text() == QLatin1String("MARIA DA PENHA");
                },
                [&] {
                    QVERIFY(!editor->isVisible());
                    QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE CLI_NOME = 'MARIA DA PENHA'")), 1);
                }};
    }

    // The cash entry editor on a new entry of 100,00 into a period opened with 250,00.
    Edicao lancamento(std::unique_ptr<CaixaTeste::EditorLancamento>& editor, int& periodo)
    {
        return {[&] {
                    CaixaTeste::limpar();
                    periodo = CaixaTeste::abrirPeriodo(QStringLiteral("250,00"));
                    editor = std::make_unique<CaixaTeste::EditorLancamento>(periodo);
                    editor->digitar("ed_entrada", QStringLiteral("100,00"));
                    editor->preencherTextos();
                },
                [&] { editor->confirmar(); },
                [&] { return editor->janela->isVisible() && editor->c("ed_entrada")->text() == QLatin1String("100,00"); },
                [&] {
                    QVERIFY(!editor->janela->isVisible());
                    QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM CAIXA WHERE CAIXA_IDCONTROLE = :p"), {{"p", periodo}}), 1);
                    QCOMPARE(CaixaTeste::saldo(periodo), QStringLiteral("350.00"));
                }};
    }

    // Finishing an attendance of 130,00 paid in cash, into a period opened with 1000,00.
    Edicao atendimento(int& codigo, QString& erro)
    {
        return {[&] {
                    VERIFICAR_OK(salao->limpar());
                    codigo = salao->exemplo();
                    salao->pagamento(codigo, 13000, false);
                },
                [&] {
                    try {
                        FinalizacaoAtendimento(salao->conexao).finalizar(salao->pedido(codigo));
                        erro.clear();
                    } catch (const DatabaseError& e) {
                        erro = e.message();
                    }
                },
                [] { return true; },
                [&] {
                    QVERIFY2(erro.isEmpty(), qPrintable(erro));
                    QCOMPARE(salao->valor(QStringLiteral("SELECT COUNT(*) FROM CAIXA")).toInt(), 1);
                    QCOMPARE(salao->valor(QStringLiteral("SELECT ATE_STATUS FROM ATENDIMENTOS WHERE ATE_CODIGO = :a"),
                                          {{QStringLiteral("a"), codigo}})
                                 .toInt(),
                             1);
                    QCOMPARE(salao->saldo(), Dinheiro::deCentavos(113000));
                }};
    }

private slots:
    void initTestCase()
    {
        if (!ServidorPrivado::instalado())
            QSKIP("no Firebird server binary (/usr/sbin/firebird) for a private server");
        servidor = std::make_unique<ServidorPrivado>();
        QVERIFY2(servidor->iniciar(), qPrintable(servidor->erro()));
        servidor->usarComoServidorDosTestes();
        programa = std::make_unique<ProgramaInstalado>(TestDatabase::Engine::Server);
        QVERIFY2(programa->pronto(), qPrintable(programa->erro));
        salao = std::make_unique<SalaoTeste>(TestDatabase::Engine::Server);
        QVERIFY2(salao->pronto(), qPrintable(salao->erro));
    }

    void cleanupTestCase()
    {
        salao.reset();
        programa.reset();
        servidor.reset();
    }

    void init() { SqlRunner::execute(QSqlDatabase::database(QStringLiteral("Banco")), QStringLiteral("DELETE FROM CLIENTES")); }

    // The main window's status bar says the server is away from the first action that met it
    // until the connection, checked every few seconds, is back by itself.
    void barraDeStatusEnquantoSemServidor()
    {
        JanelaInicialTeste principal;
        principal.janela->show();
        QLabel* aviso = principal.janela->findChild<QLabel*>(QStringLiteral("lbSemConexao"));
        QVERIFY(aviso);
        QVERIFY(!aviso->isVisible());
        servidor->parar();
        MessageCatcher mensagens;
        QVERIFY(!funcaoExecutaQuery(QStringLiteral("UPDATE CLIENTES SET CLI_NOME = CLI_NOME")));
        QVERIFY(aviso->isVisible());
        QCOMPARE(aviso->text(), QStringLiteral("Sem conexão com o servidor — tentando novamente…"));
        QVERIFY2(servidor->iniciar(), qPrintable(servidor->erro()));
        QTRY_VERIFY_WITH_TIMEOUT(!aviso->isVisible(), 15000);
        QVERIFY(funcaoExecutaQuery(QStringLiteral("UPDATE CLIENTES SET CLI_NOME = CLI_NOME")));
        QVERIFY(mensagens.texts().isEmpty());
    }

    // "reiniciado": the server restarts while the user types; the button just works.
    // "fora": it is still down at the press: one message naming it, the window keeps what was
    // typed, and the same button stores once after the server is back.
    void edicaoSobreviveAoServidor_data()
    {
        QTest::addColumn<QString>("janela");
        QTest::addColumn<bool>("foraAoGravar");
        for (const char* janela : {"cliente", "caixa", "atendimento"}) {
            QTest::addRow("%s reiniciado", janela) << QString::fromLatin1(janela) << false;
            QTest::addRow("%s fora", janela) << QString::fromLatin1(janela) << true;
        }
    }
    void edicaoSobreviveAoServidor()
    {
        QFETCH(QString, janela);
        QFETCH(bool, foraAoGravar);
        std::unique_ptr<TformModuloClientesCadastro> editorCliente;
        std::unique_ptr<CaixaTeste::EditorLancamento> editorCaixa;
        int periodo = 0;
        int codigo = 0;
        QString erro;
        const Edicao e = janela == QLatin1String("cliente") ? cliente(editorCliente)
                         : janela == QLatin1String("caixa") ? lancamento(editorCaixa, periodo)
                                                            : atendimento(codigo, erro);
        CONFERIR(e.digitar());

        servidor->parar();
        if (foraAoGravar) {
            MessageCatcher mensagens;
            e.gravar();
            QStringList textos = mensagens.texts();
            if (!erro.isEmpty())
                textos << erro;
            QCOMPARE(textos.size(), 1);
            QVERIFY2(textos.first().contains(servidor->endereco()), qPrintable(textos.first()));
            QVERIFY2(!textos.first().contains(QLatin1String("abra o programa")), qPrintable(textos.first()));
            QVERIFY(e.aberta());
        }
        QVERIFY2(servidor->iniciar(), qPrintable(servidor->erro()));
        MessageCatcher mensagens;
        e.gravar();
        QVERIFY2(mensagens.texts().isEmpty(), qPrintable(mensagens.texts().join(QLatin1Char('|'))));
        CONFERIR(e.conferir());
    }
};

QTEST_MAIN(TestServidorReiniciado)
#include "tst_servidor_reiniciado.moc"

#include "Acao.h"
#include "Globais.h"
#include "LogInicial.h"
#include "MessageCatcher.h"
#include "Programa.h"
#include "ProgramaComLogin.h"
#include "SchemaUpkeep.h"
#include "SenhaFuncionario.h"
#include "SenhaHash.h"
#include "TformBanco.h"
#include "TformModuloLogin.h"
#include "TformModuloPedirSenha.h"
#include "uController.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QFontMetrics>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

const QString Senha = QStringLiteral("SEGREDO");

void digitar(TformModuloLogin* janela, const QString& nome, const QString& senha)
{
    QLineEdit* caixaNome = janela->findChild<QComboBox*>(QStringLiteral("ed_funcionario"))->lineEdit();
    caixaNome->clear();
    QTest::keyClicks(caixaNome, nome);
    auto* caixaSenha = janela->findChild<QLineEdit*>(QStringLiteral("ed_senha"));
    caixaSenha->clear();
    QTest::keyClicks(caixaSenha, senha);
    // Enter in the password box enters.
    QTest::keyClick(caixaSenha, Qt::Key_Return);
}

// Shows the login modally. Once it is open and any automatic submit has run, `passos` act on
// it; a window still open afterwards is closed.
int mostrar(TformModuloLogin& janela, const std::function<void(TformModuloLogin*)>& passos = {})
{
    AoAbrir<TformModuloLogin> aoAbrir([&](TformModuloLogin* j) {
        auto* timer = j->findChild<QTimer*>(QStringLiteral("TimerAutoLogin"));
        static_cast<void>(QTest::qWaitFor([timer] { return !timer->isActive(); }));
        if (passos && j->isVisible())
            passos(j);
        if (j->isVisible())
            j->done(QDialog::Rejected);
    });
    return janela.exec();
}

QString textoCaixa(TformModuloLogin& janela, const char* nome)
{
    if (auto* combo = janela.findChild<QComboBox*>(QLatin1String(nome)))
        return combo->currentText();
    return janela.findChild<QLineEdit*>(QLatin1String(nome))->text();
}

QString autoLogin(const QString& habilitado, const QString& funcionario, const QString& senha)
{
    return QStringLiteral("[Auto_Login]\nHabilitado=%1\nFuncionario=%2\nSenha=%3\n").arg(habilitado, funcionario, senha);
}

}  // namespace

class TestLogin : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramaComLogin> programa;

    IniFile config() const { return IniFile(programa->pasta.caminho(QStringLiteral("config-local.ini"))); }

private slots:
    void initTestCase() { programa = std::make_unique<ProgramaComLogin>(); }
    void cleanupTestCase() { programa.reset(); }
    void init() { programa->limpar(); }

    void hashDeSenha()
    {
        const QString a = SenhaHash::gerar(Senha);
        const QString b = SenhaHash::gerar(Senha);
        QVERIFY(a != b);  // salted
        QVERIFY(a.startsWith(QLatin1String("pbkdf2-sha256$")));
        QVERIFY(SenhaHash::ehHash(a));
        QVERIFY(SenhaHash::conferir(Senha, a));
        QVERIFY(SenhaHash::conferir(Senha, b));
        QVERIFY(!SenhaHash::conferir(QStringLiteral("segredo"), a));
        QVERIFY(!SenhaHash::conferir(QString(), a));
        QVERIFY(a.size() <= 200);
    }

    // Older databases hold clear text: it is no hash and is compared exactly.
    void textosQueNaoSaoHash_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::newRow("vazio") << QString();
        QTest::newRow("senha de três dígitos") << QStringLiteral("946");
        QTest::newRow("outro algoritmo") << QStringLiteral("md5$1000$AAAAAAAAAAAAAAAAAAAAAA==$AAAA");
        QTest::newRow("iterações zero") << QStringLiteral("pbkdf2-sha256$0$AAAAAAAAAAAAAAAAAAAAAA==$AAAA");
        QTest::newRow("iterações não numéricas") << QStringLiteral("pbkdf2-sha256$mil$AAAAAAAAAAAAAAAAAAAAAA==$AAAA");
        QTest::newRow("iterações absurdas") << QStringLiteral("pbkdf2-sha256$2000000000$AAAAAAAAAAAAAAAAAAAAAA==$AAAA");
        QTest::newRow("sal ilegível") << QStringLiteral("pbkdf2-sha256$1000$!!$AAAA");
        QTest::newRow("sem a chave") << QStringLiteral("pbkdf2-sha256$1000$AAAAAAAAAAAAAAAAAAAAAA==");
    }
    void textosQueNaoSaoHash()
    {
        QFETCH(QString, texto);
        QVERIFY(!SenhaHash::ehHash(texto));
        QVERIFY(!SenhaHash::conferir(texto, texto));
        QCOMPARE(funcaoSenhaConfere(texto, texto), !texto.isEmpty());
        QVERIFY(!funcaoSenhaConfere(texto + QLatin1Char('X'), texto));
    }

    void campoSenhaAlargado()
    {
        QVERIFY(funcaoAlargarCampoSenha());  // a second run finds it wide enough
        const int largura = programa->valor(QStringLiteral(
            "SELECT F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = "
            "RF.RDB$FIELD_SOURCE WHERE RF.RDB$RELATION_NAME = 'FUNCIONARIOS' AND RF.RDB$FIELD_NAME = 'FUN_SENHA'")).toInt();
        QVERIFY(largura >= 200);
    }

    void entrada_data()
    {
        QTest::addColumn<QString>("armazenada");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("trocaDeUsuario");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("senha");
        QTest::addColumn<bool>("logado");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("habilitadoDepois");

        const QString hash = SenhaHash::gerar(Senha);
        const QString desconhecido = QStringLiteral("Nenhum funcionário foi encontrado com este nome!\r\rSe precisar de "
                                                    "ajuda envie um e-mail para: ")
                                     + Programa::emailSuporte();
        const QString incorreta = QStringLiteral("ATENÇÃO: Senha Incorreta!");
        QTest::newRow("nome em minúsculas") << hash << 1 << false << "ana paula" << "segredo" << true << "" << "talvez";
        QTest::newRow("senha errada") << hash << 1 << false << "ANA PAULA" << "outra" << false << incorreta << "nao";
        QTest::newRow("nome desconhecido") << hash << 1 << false << "ZÉ" << "segredo" << false << desconhecido << "nao";
        QTest::newRow("troca: senha errada") << hash << 1 << true << "ANA PAULA" << "outra" << false << incorreta
                                             << "talvez";
        QTest::newRow("troca: nome desconhecido") << hash << 1 << true << "ZÉ" << "segredo" << false << desconhecido
                                                  << "talvez";
        QTest::newRow("bloqueado") << hash << 0 << false << "ANA PAULA" << "segredo" << false
                                   << "ATENÇÃO: Você está bloqueado. Fale com seu Gerente ou Pessoa responsável pelo "
                                      "sistema!"
                                   << "talvez";
        QTest::newRow("texto claro de versão antiga") << Senha << 1 << false << "ANA PAULA" << "segredo" << true << ""
                                                      << "talvez";
        // The box only produces upper case.
        QTest::newRow("texto claro em minúsculas") << QStringLiteral("segredo") << 1 << false << "ANA PAULA" << "segredo"
                                                   << false << incorreta << "nao";
    }
    void entrada()
    {
        QFETCH(QString, armazenada);
        QFETCH(int, status);
        QFETCH(bool, trocaDeUsuario);
        QFETCH(QString, nome);
        QFETCH(QString, senha);
        QFETCH(bool, logado);
        QFETCH(QString, mensagem);
        programa->limpar(QStringLiteral("[Auto_Login]\nHabilitado=talvez\n"));
        programa->inserirFuncionario(5, QStringLiteral("JOÃO"), SenhaHash::gerar(QStringLiteral("X")));
        programa->inserirFuncionario(7, QStringLiteral("ANA PAULA"), armazenada, status);

        MessageCatcher mensagens;
        TformModuloLogin janela;
        janela.Desabilitar_AutoLogin = trocaDeUsuario;
        int larguraDoTitulo = 0;
        const int resultado = mostrar(janela, [&](TformModuloLogin* j) {
            larguraDoTitulo = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(j->windowTitle());
            digitar(j, nome, senha);
        });
        // The whole caption shows in the title bar, beside its buttons.
        QVERIFY2(janela.width() >= larguraDoTitulo + 100, qPrintable(QString::number(janela.width())));

        QCOMPARE(janela.login_, logado);
        QCOMPARE(resultado, logado ? int(QDialog::Accepted) : int(QDialog::Rejected));
        QCOMPARE(mensagens.texts(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
        QTEST(config().readString(QStringLiteral("Auto_Login"), QStringLiteral("Habilitado")), "habilitadoDepois");
        QCOMPARE(Globais::CodigoFuncionarioLogado, logado ? 7 : 0);
        QCOMPARE(Globais::NomeFuncionarioLogado, logado ? QStringLiteral("ANA PAULA") : QString());
        // A clear-text password that opened the login is a hash from now on.
        const QString agora = programa->senhaArmazenada(7);
        if (logado || status == 0) {
            QVERIFY(SenhaHash::ehHash(agora));
            QVERIFY(SenhaHash::conferir(Senha, agora));
        } else {
            QCOMPARE(agora, armazenada);
        }
        QCOMPARE(formModuloLogin, &janela);
    }

    void autoLoginConfigurado_data()
    {
        QTest::addColumn<QString>("senhaConfigurada");  // "armazenada" = the employee's stored hash
        QTest::addColumn<bool>("trocaDeUsuario");
        QTest::addColumn<bool>("logado");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("habilitadoDepois");
        QTest::newRow("hash armazenado") << "armazenada" << false << true << "" << "sim";
        QTest::newRow("hash de outra senha") << SenhaHash::gerar(QStringLiteral("OUTRA")) << false << false
                                             << "ATENÇÃO: Senha Incorreta!" << "nao";
        QTest::newRow("texto claro de versão antiga") << Senha << false << true << "" << "sim";
        QTest::newRow("troca de usuário não entra sozinha") << "armazenada" << true << false << "" << "sim";
    }
    void autoLoginConfigurado()
    {
        QFETCH(QString, senhaConfigurada);
        QFETCH(bool, trocaDeUsuario);
        QFETCH(bool, logado);
        QFETCH(QString, mensagem);
        const QString hash = SenhaHash::gerar(Senha);
        if (senhaConfigurada == QLatin1String("armazenada"))
            senhaConfigurada = hash;
        programa->limpar(autoLogin(QStringLiteral("sim"), QStringLiteral("ANA PAULA"), senhaConfigurada));
        programa->inserirFuncionario(7, QStringLiteral("ANA PAULA"), hash);

        MessageCatcher mensagens;
        TformModuloLogin janela;
        janela.Desabilitar_AutoLogin = trocaDeUsuario;
        QString nomeNaCaixa;
        mostrar(janela, [&](TformModuloLogin*) { nomeNaCaixa = textoCaixa(janela, "ed_funcionario"); });

        QCOMPARE(janela.login_, logado);
        QCOMPARE(mensagens.texts(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
        QTEST(config().readString(QStringLiteral("Auto_Login"), QStringLiteral("Habilitado")), "habilitadoDepois");
        if (trocaDeUsuario)
            QCOMPARE(nomeNaCaixa, QStringLiteral("ANA PAULA"));
        // The settings file never keeps the password itself.
        QVERIFY(!programa->configLocal().contains(QLatin1String("Senha=SEGREDO")));
        if (logado)
            QCOMPARE(config().readString(QStringLiteral("Auto_Login"), QStringLiteral("Senha")), hash);
    }

    void senhaDoAutoLogin()
    {
        const QString hash = SenhaHash::gerar(Senha);
        programa->inserirFuncionario(7, QStringLiteral("ANA PAULA"), hash);
        programa->inserirFuncionario(8, QStringLiteral("BIA"), QStringLiteral("ANTIGA"));
        QCOMPARE(funcaoSenhaAutoLogin(QStringLiteral("ana paula"), Senha), hash);
        const QString deOutra = funcaoSenhaAutoLogin(QStringLiteral("ANA PAULA"), QStringLiteral("OUTRA"));
        QVERIFY(SenhaHash::ehHash(deOutra) && deOutra != hash);
        // A clear-text password is replaced in the table, and the settings get that hash.
        const QString daBia = funcaoSenhaAutoLogin(QStringLiteral("BIA"), QStringLiteral("ANTIGA"));
        QCOMPARE(daBia, programa->senhaArmazenada(8));
        QVERIFY(SenhaHash::conferir(QStringLiteral("ANTIGA"), daBia));
        QCOMPARE(funcaoSenhaAutoLogin(QStringLiteral("BIA"), QString()), QString());
    }

    void autoLoginDeFabrica_data()
    {
        QTest::addColumn<QString>("senhaDoPadrao");
        QTest::addColumn<bool>("logado");
        QTest::newRow("ainda com a senha de fábrica") << "946" << true;
        QTest::newRow("senha trocada") << "OUTRA" << false;
    }
    void autoLoginDeFabrica()
    {
        QFETCH(QString, senhaDoPadrao);
        QFETCH(bool, logado);
        QCOMPARE(SenhaPadraoFuncionario(), QStringLiteral("946"));
        programa->inserirFuncionario(1, QStringLiteral("FUNCIONARIO PADRAO"), SenhaHash::gerar(senhaDoPadrao));
        programa->inserirFuncionario(7, QStringLiteral("ANA PAULA"), SenhaHash::gerar(Senha));

        MessageCatcher mensagens;
        TformModuloLogin janela;
        QString senhaNaCaixa = QStringLiteral("?");
        mostrar(janela, [&](TformModuloLogin*) { senhaNaCaixa = textoCaixa(janela, "ed_senha"); });

        QCOMPARE(janela.login_, logado);
        QVERIFY(mensagens.messages.isEmpty());
        QCOMPARE(Globais::CodigoFuncionarioLogado, logado ? 1 : 0);
        if (!logado)
            QCOMPARE(senhaNaCaixa, QString());
    }

    void contadorDeAcessos_data()
    {
        QTest::addColumn<QString>("acessos");
        QTest::addColumn<bool>("padrao");
        QTest::addColumn<bool>("agradece");
        QTest::addColumn<bool>("contato");
        QTest::addColumn<QString>("acessosDepois");
        QTest::newRow("décimo") << "9" << false << true << true << "10";
        QTest::newRow("vigésimo do funcionário padrão") << "19" << true << false << true << "20";
        QTest::newRow("décimo primeiro") << "10" << false << false << false << "11";
        QTest::newRow("texto") << "dez" << false << false << false << "0";
        QTest::newRow("ausente") << QString() << false << false << false << "0";
    }
    void contadorDeAcessos()
    {
        QFETCH(QString, acessos);
        QFETCH(bool, padrao);
        QFETCH(bool, agradece);
        QFETCH(bool, contato);
        programa->limpar(acessos.isNull() ? QString() : QStringLiteral("[Outras_Config]\nAcessos=%1\n").arg(acessos));
        const QString nome = padrao ? QStringLiteral("FUNCIONARIO PADRAO") : QStringLiteral("ANA PAULA");
        programa->inserirFuncionario(padrao ? 1 : 7, nome, SenhaHash::gerar(Senha));

        JanelasFalsas janelas({QStringLiteral("TformModuloContato")});
        MessageCatcher mensagens;
        TformModuloLogin janela;
        mostrar(janela, [&](TformModuloLogin* j) { digitar(j, nome, Senha); });

        QVERIFY(janela.login_);
        QTEST(config().readString(QStringLiteral("Outras_Config"), QStringLiteral("Acessos")), "acessosDepois");
        QCOMPARE(janelas.mostradas, contato ? QStringList{QStringLiteral("TformModuloContato")} : QStringList());
        QCOMPARE(mensagens.messages.size(), agradece ? 1 : 0);
        if (agradece) {
            const MessageRequest& m = mensagens.messages.first();
            QCOMPARE(m.title, Globais::NomePrograma + QStringLiteral(" - Mensagem"));
            QCOMPARE(m.icon, QMessageBox::Information);
            const QString programa = QLatin1Char('"') + Globais::NomePrograma + QLatin1Char('"');
            QCOMPARE(m.text,
                     QStringLiteral("Olá ANA PAULA, tudo bem? Obrigado por está usando o ") + programa
                         + QStringLiteral(", ficamos muito agradecidos por isso.\rPara que o ") + programa
                         + QStringLiteral(" se torne um programa cada vez melhor, pedimos que colabore com os nossos "
                                          "desenvolvedores enviando suas opniões.\r\rVOCÊ PODE ENVIAR:\rQualquer erro "
                                          "que o programa estiver apresentando.\rSua sugestão para melhorar ainda mais "
                                          "o programa\rElogios, Críticas, Dúvidas ou Pedidos de Suporte\r\rFaremos tudo "
                                          "para responder o mais rápido possível, para isso informe corretamente seu "
                                          "e-mail."));
        }
    }

    void chamarLoginVerificaOCaixaDepois()
    {
        programa->inserirFuncionario(1, QStringLiteral("FUNCIONARIO PADRAO"), SenhaHash::gerar(QStringLiteral("946")));
        LogInicial::limpar();
        Globais::CaixaAberto = true;  // no open cash period in the database
        MessageCatcher mensagens;
        QVERIFY(Acao::executar(chamarLogin));
        QCOMPARE(Globais::CodigoFuncionarioLogado, 1);
        QVERIFY(!Globais::CaixaAberto);
        QCOMPARE(LogInicial::linhas(), QStringList{"Eu vou chamar o formulário de LOGIN padrão do framework"});
        QVERIFY(formModuloLogin == nullptr);
    }

    // A user switch fills the boxes but waits for the user; Enter in the name goes to the password.
    void trocaDeUsuario()
    {
        programa->inserirFuncionario(1, QStringLiteral("FUNCIONARIO PADRAO"), SenhaHash::gerar(QStringLiteral("946")));
        programa->inserirFuncionario(7, QStringLiteral("ANA PAULA"), SenhaHash::gerar(Senha));
        Globais::CodigoFuncionarioLogado = 1;
        QString nomeNaCaixa;
        bool focoNaSenha = false;
        AoAbrir<TformModuloLogin> aoAbrir([&](TformModuloLogin* j) {
            auto* timer = j->findChild<QTimer*>(QStringLiteral("TimerAutoLogin"));
            static_cast<void>(QTest::qWaitFor([timer] { return !timer->isActive(); }));
            nomeNaCaixa = textoCaixa(*j, "ed_funcionario");
            QLineEdit* nome = j->findChild<QComboBox*>(QStringLiteral("ed_funcionario"))->lineEdit();
            auto* senha = j->findChild<QLineEdit*>(QStringLiteral("ed_senha"));
            j->activateWindow();
            nome->setFocus();
            nome->clear();
            QTest::keyClicks(nome, QStringLiteral("ana paula"));
            QTest::keyClick(nome, Qt::Key_Return);
            focoNaSenha = senha->hasFocus();
            senha->clear();
            QTest::keyClicks(senha, Senha);
            QTest::keyClick(senha, Qt::Key_Return);
            if (j->isVisible())
                j->done(QDialog::Rejected);
        });
        MessageCatcher mensagens;
        QVERIFY(Acao::executar(chamarTrocaUsuario));
        QCOMPARE(nomeNaCaixa, QStringLiteral("FUNCIONARIO PADRAO"));
        QVERIFY(focoNaSenha);
        QCOMPARE(Globais::CodigoFuncionarioLogado, 7);
        QVERIFY(mensagens.messages.isEmpty());
    }

    void cancelarEncerraOPrograma()
    {
        programa->inserirFuncionario(7, QStringLiteral("ANA PAULA"), SenhaHash::gerar(Senha));
        MessageCatcher mensagens;
        TformModuloLogin janela;
        bool fechouSemLogin = false;
        mostrar(janela, [&](TformModuloLogin* j) {
            // Closing without a login is refused.
            j->close();
            fechouSemLogin = !j->isVisible();
            j->findChild<QPushButton*>(QStringLiteral("bntCancelar"))->click();
        });
        QVERIFY(!fechouSemLogin);
        QVERIFY(janela.terminacaoSolicitada());
        QVERIFY(!janela.login_);
        QCOMPARE(mensagens.texts(),
                 (QStringList{QStringLiteral("Não logado..."),
                              QStringLiteral("ATENÇÃO: Precisando de ajuda, para qualquer problema, envie um e-mail "
                                             "para: ")
                                  + Programa::emailSuporte()
                                  + QStringLiteral(" - tentaremos responder o mais rápido possível!")}));
    }

    void confirmacaoDeSenha_data()
    {
        QTest::addColumn<QString>("armazenada");
        QTest::addColumn<QString>("digitada");  // null: nothing typed, the dialog must close by itself
        QTest::addColumn<bool>("autorizado");
        QTest::addColumn<bool>("recusou");
        QTest::newRow("ainda com a senha de fábrica") << SenhaHash::gerar(QStringLiteral("946")) << QString() << true << false;
        QTest::newRow("senha certa") << SenhaHash::gerar(Senha) << "segredo" << true << false;
        QTest::newRow("senha errada") << SenhaHash::gerar(Senha) << "outra" << false << true;
        QTest::newRow("texto claro de versão antiga") << Senha << "segredo" << true << false;
    }
    void confirmacaoDeSenha()
    {
        QFETCH(QString, armazenada);
        QFETCH(QString, digitada);
        QFETCH(bool, autorizado);
        QFETCH(bool, recusou);
        programa->inserirFuncionario(7, QStringLiteral("ANA PAULA"), armazenada);
        Globais::CodigoFuncionarioLogado = 7;

        MessageCatcher mensagens;
        TformModuloPedirSenha dialogo;
        AoAbrir<TformModuloPedirSenha> aoAbrir([&](TformModuloPedirSenha* d) {
            if (!digitada.isNull()) {
                auto* caixa = d->findChild<QLineEdit*>(QStringLiteral("ed_senha"));
                QTest::keyClicks(caixa, digitada);
                QTest::keyClick(caixa, Qt::Key_Return);
            } else {
                static_cast<void>(QTest::qWaitFor([d] { return !d->isVisible(); }));
            }
            if (d->isVisible())
                d->findChild<QPushButton*>(QStringLiteral("bntCancelar"))->click();
        });
        dialogo.exec();

        QCOMPARE(dialogo.autorizado, autorizado);
        QCOMPARE(dialogo.windowTitle(), QStringLiteral("Entre com sua senha... - Funcionário: 7"));
        QCOMPARE(mensagens.texts(), recusou ? QStringList{QStringLiteral("ATENÇÃO: Senha inválida. Você precisa digitar a "
                                                                         "senha do funcionario que estiver logado!")}
                                            : QStringList());
        if (autorizado)
            QVERIFY(SenhaHash::ehHash(programa->senhaArmazenada(7)));
    }

    void tabelaVaziaRecebeOFuncionarioPadrao()
    {
        MessageCatcher mensagens;
        TformModuloLogin janela;
        QCOMPARE(mostrar(janela), int(QDialog::Rejected));

        QCOMPARE(mensagens.texts(), QStringList{QStringLiteral("ATENÇÃO: Não localizamos nenhum tipo de funcionário, vamos "
                                                               "tentar resolver, o programa será reiniciado!")});
        QCOMPARE(programa->reinicios, 1);
        QVERIFY(!janela.login_);
        QCOMPARE(programa->valor(QStringLiteral("SELECT FUN_NOME FROM FUNCIONARIOS WHERE FUN_CODIGO = 1 AND FUN_STATUS = 1"))
                     .toString(),
                 QStringLiteral("FUNCIONARIO PADRAO"));
        QVERIFY(SenhaHash::conferir(QStringLiteral("946"), programa->senhaArmazenada(1)));
        // The next employee registered gets a code of its own.
        programa->exec(QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_NOME) VALUES ('ANA PAULA')"));
        QCOMPARE(programa->valor(QStringLiteral("SELECT FUN_CODIGO FROM FUNCIONARIOS WHERE FUN_NOME = 'ANA PAULA'")).toInt(), 2);
    }

    void tabelaIlegivel()
    {
        // A column whose every read fails.
        programa->inserirFuncionario(7, QStringLiteral("ANA PAULA"), SenhaHash::gerar(Senha));
        programa->exec(QStringLiteral("ALTER TABLE FUNCIONARIOS ADD FUN_QUEBRADO COMPUTED BY (1/0)"));
        JanelasFalsas janelas({QStringLiteral("TformModuloConfigBanco")});
        MessageCatcher mensagens;
        TformModuloLogin janela;
        QCOMPARE(mostrar(janela), int(QDialog::Rejected));
        programa->exec(QStringLiteral("ALTER TABLE FUNCIONARIOS DROP FUN_QUEBRADO"));

        QCOMPARE(mensagens.messages.size(), 1);
        QVERIFY(mensagens.messages.first().text.startsWith(
            QStringLiteral("#2307 - ANTEÇÃO: Seu banco de dados foi conectado. Porém não estamos conseguindo ler a tabela "
                           "FUNCIONARIOS. Certifique-se se o banco de dados selecionado é realmente um Banco de Dados do "
                           "PROGRAMA. Reveja suas configurações...\r\rDados técnicos do erro: \" ")));
        QCOMPARE(mensagens.messages.first().icon, QMessageBox::Critical);
        QCOMPARE(janelas.mostradas, QStringList{QStringLiteral("TformModuloConfigBanco")});
        QCOMPARE(programa->reinicios, 0);
    }

    // Last: the table it creates is the older form of FUNCIONARIOS.
    void tabelaAusenteECriada()
    {
        programa->exec(QStringLiteral("DROP TABLE FUNCIONARIOS"));
        programa->exec(QStringLiteral("DROP PROCEDURE SP_GEN_FUNCIONARIOS_ID"));
        programa->exec(QStringLiteral("DROP GENERATOR GEN_FUNCIONARIOS_ID"));
        MessageCatcher mensagens;
        TformModuloLogin janela;
        QCOMPARE(mostrar(janela), int(QDialog::Rejected));

        QCOMPARE(mensagens.texts(),
                 QStringList{QStringLiteral("O programa será reiniciado para criação da tabela de funcionários.")});
        QCOMPARE(programa->reinicios, 1);
        QVERIFY(SenhaHash::conferir(QStringLiteral("946"), programa->senhaArmazenada(1)));
        campoSenhaAlargado();
        programa->exec(QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_NOME) VALUES ('ANA PAULA')"));
        QCOMPARE(programa->valor(QStringLiteral("SELECT FUN_CODIGO FROM FUNCIONARIOS WHERE FUN_NOME = 'ANA PAULA'")).toInt(), 2);
    }
};

QTEST_MAIN(TestLogin)
#include "tst_login.moc"

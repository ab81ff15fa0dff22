/*
 * Tests the login path of the program: the salted PBKDF2 password format in SenhaHash, exact
 * comparison of clear-text passwords, the login dialog with its automatic login, user switch and
 * cancel, the access counter, the password confirmation dialog, and how a missing, empty or
 * unreadable FUNCIONARIOS table is handled. One ProgramaComLogin fixture lives for the whole run,
 * and init() clears it before each test; tests that need settings call limpar again with INI text.
 * Dialogs are driven from AoAbrir callbacks that run once the window opens, MessageCatcher
 * collects the message boxes, and JanelasFalsas records windows instead of showing them. Qt Test
 * runs the slots in declaration order, and tabelaAusenteECriada depends on coming last.
 */
#include "Acao.h"
#include "Controle.h"
#include "Digitar.h"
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

#if defined(__GLIBC__)
#include <dlfcn.h>
#include <openssl/evp.h>
// Defined only where glibc headers are present, so the wrapper below and the derivation-count
// check in autoLoginDeFabrica are compiled only there.
#define VELORA_CONTA_DERIVACOES 1
#endif

namespace {

// Incremented by the PBKDF2 wrapper for every derivation in the process; autoLoginDeFabrica resets
// it just before showing its dialog.
int derivacoes = 0;

}  // namespace

#ifdef VELORA_CONTA_DERIVACOES
// The test's own definition comes before the library's when the password code is linked in: it
// counts the derivations, then runs the library's.
extern "C" int PKCS5_PBKDF2_HMAC(const char* pass, int passlen, const unsigned char* salt, int saltlen, int iter,
                                 const EVP_MD* digest, int keylen, unsigned char* out)
{
    using Real = int (*)(const char*, int, const unsigned char*, int, int, const EVP_MD*, int, unsigned char*);
    // RTLD_NEXT finds the next definition of the symbol after this one in lookup order, which is
    // the library's; the static local resolves it once, on the first call.
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "PKCS5_PBKDF2_HMAC"));
    // Counts every call, whether the password matches or not, including calls made while
    // generating hashes.
    ++derivacoes;
    // Arguments and result pass through unchanged, so hashing behaves exactly as without the
    // wrapper.
    return real(pass, passlen, salt, saltlen, iter, digest, keylen, out);
}
#endif

namespace {

// Kept in upper case because the login box turns what is typed into upper case; rows that type
// "segredo" expect to log in against it.
const QString Senha = QStringLiteral("SEGREDO");

// Hashes the previous version stored (its own PBKDF2 code, at its iteration counts).
const QString SegredoCemMil =
    QStringLiteral("pbkdf2-sha256$100000$WhssPU5fYHGCk6S1xtfo+Q==$/Gw+I9EOh6bPyzIkk2AIQOToXBNtbO5QNBvqMqTZLxQ=");
// Each stored hash is four '$'-separated fields, with the iteration count second, as hashDeSenha
// checks for fresh hashes; this one is the 1000-iteration form of Senha.
const QString SegredoMil =
    QStringLiteral("pbkdf2-sha256$1000$Dx4tPEtaaXiHlqW0w9Lh8A==$ZZQqFQFxi5MXe/SEOyBOK90Pw1g8drK2LLuSBdPCAfo=");
// The factory password "946" in the 100000-iteration form, used by the factory auto-login and hash
// rows.
const QString FabricaCemMil =
    QStringLiteral("pbkdf2-sha256$100000$ABEiM0RVZneImaq7zN3u/w==$py2fRVhYAUVxIVe6RR5evch55Cdw3DSFtiQd0BaVyjI=");

// Types the name into the ed_funcionario box, found by object name on the window, then the
// password into ed_senha, and submits.
void entrarCom(TformModuloLogin* janela, const QString& nome, const QString& senha)
{
    digitar(*janela, "ed_funcionario", nome);
    auto* caixaSenha = controle<QLineEdit>(*janela, "ed_senha");
    digitar(caixaSenha, senha);
    // Enter in the password box enters.
    QTest::keyClick(caixaSenha, Qt::Key_Return);
}

// Shows the login modally. Once it is open and any automatic submit has run, `passos` act on
// it; a window still open afterwards is closed.
int mostrar(TformModuloLogin& janela, const std::function<void(TformModuloLogin*)>& passos = {})
{
    // Runs once the dialog is shown. It first waits for TimerAutoLogin to stop so that any
    // automatic login has already been tried; if that login succeeded the window is gone and
    // `passos` are skipped.
    AoAbrir<TformModuloLogin> aoAbrir([&](TformModuloLogin* j) {
        auto* timer = j->findChild<QTimer*>(QStringLiteral("TimerAutoLogin"));
        // The qWaitFor result is discarded: if the timer is still active after its default
        // timeout, the steps run anyway.
        static_cast<void>(QTest::qWaitFor([timer] { return !timer->isActive(); }));
        if (passos && j->isVisible())
            passos(j);
        // Ending with Rejected makes exec() return, so a dialog left open by the steps cannot
        // block the test.
        if (j->isVisible())
            j->done(QDialog::Rejected);
    });
    // Returns the exec() result, QDialog::Accepted or Rejected, which several tests compare.
    return janela.exec();
}

// ed_funcionario is a combo box and ed_senha a line edit, so the combo is tried first and the line
// edit is the fallback.
QString textoCaixa(TformModuloLogin& janela, const char* nome)
{
    if (auto* combo = janela.findChild<QComboBox*>(QLatin1String(nome)))
        return combo->currentText();
    return janela.findChild<QLineEdit*>(QLatin1String(nome))->text();
}

// Builds INI text for the [Auto_Login] section, for example autoLogin("sim", "ANA PAULA", h) gives
// Habilitado=sim, Funcionario=ANA PAULA and Senha=h; tests pass it to limpar to seed
// config-local.ini.
QString autoLogin(const QString& habilitado, const QString& funcionario, const QString& senha)
{
    return QStringLiteral("[Auto_Login]\nHabilitado=%1\nFuncionario=%2\nSenha=%3\n").arg(habilitado, funcionario, senha);
}

}  // namespace

class TestLogin : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramaComLogin> programa;

    // Opens config-local.ini afresh on every call, so it reads what the dialog has just written.
    IniFile config() const { return IniFile(programa->pasta.caminho(QStringLiteral("config-local.ini"))); }

private slots:
    void initTestCase()
    {
        // Created once for the whole run; each test then reuses its database and settings folder.
        programa = std::make_unique<ProgramaComLogin>();
        // Fails the run here if the fixture could not be prepared.
        VERIFICAR_OK(programa->preparo);
    }
    void cleanupTestCase() { programa.reset(); }
    // Resets the fixture before every test; tests that need seeded settings call limpar again
    // themselves.
    void init() { programa->limpar(); }

    // Fresh hashes are salted, prefixed with the algorithm, at most 200 characters (the column
    // width that campoSenhaAlargado requires), at 600000 iterations, and not due for renewal.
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
        // section(…, 1, 1) takes the second '$'-separated field, the iteration count:
        // "pbkdf2-sha256$600000$…" gives "600000".
        QCOMPARE(a.section(QLatin1Char('$'), 1, 1), QStringLiteral("600000"));
        QVERIFY(!SenhaHash::desatualizado(a));
    }

    // Every hash an earlier version stored still opens with its password (and only with it), and
    // is known as one to renew.
    void hashesDeVersaoAnterior_data()
    {
        // Each row pairs a stored hash with the one password that opens it.
        QTest::addColumn<QString>("hash");
        QTest::addColumn<QString>("senha");
        QTest::newRow("100 000 iterações") << SegredoCemMil << Senha;
        QTest::newRow("1 000 iterações") << SegredoMil << Senha;
        QTest::newRow("senha de fábrica") << FabricaCemMil << QStringLiteral("946");
        // Checks that a password with an accented letter and a space is hashed from its exact
        // characters.
        QTest::newRow("acentos") << QStringLiteral("pbkdf2-sha256$100000$/+7dzLuqmYh3ZlVEMyIRAA==$o+ueg8P+6rY7Z8OxsYbPu2C4BqOPAK+FD4bDAJ/1Rug=")
                                 << QStringLiteral("JOSÉ 1");
    }
    void hashesDeVersaoAnterior()
    {
        QFETCH(QString, hash);
        QFETCH(QString, senha);
        // The library check and the login's funcaoSenhaConfere must both accept the hash.
        QVERIFY(SenhaHash::ehHash(hash));
        QVERIFY(SenhaHash::conferir(senha, hash));
        QVERIFY(funcaoSenhaConfere(senha, hash));
        QVERIFY(!SenhaHash::conferir(senha + QLatin1Char('X'), hash));
        // For "946" the lower-case form is the same, so only the trailing space makes this
        // password differ.
        QVERIFY(!SenhaHash::conferir(senha.toLower() + QLatin1Char(' '), hash));
        // All four rows are below today's 600000 iterations and are flagged as due for renewal.
        QVERIFY(SenhaHash::desatualizado(hash));
    }

    // Older databases hold clear text: it is no hash and is compared exactly.
    void textosQueNaoSaoHash_data()
    {
        // Each row fails one part of the format: algorithm name, a positive numeric iteration
        // count within bounds, a readable salt, or the presence of the key field.
        QTest::addColumn<QString>("texto");
        QTest::newRow("vazio") << QString();
        QTest::newRow("senha de três dígitos") << QStringLiteral("946");
        QTest::newRow("outro algoritmo") << QStringLiteral("md5$1000$AAAAAAAAAAAAAAAAAAAAAA==$AAAA");
        QTest::newRow("iterações zero") << QStringLiteral("pbkdf2-sha256$0$AAAAAAAAAAAAAAAAAAAAAA==$AAAA");
        QTest::newRow("iterações não numéricas") << QStringLiteral("pbkdf2-sha256$mil$AAAAAAAAAAAAAAAAAAAAAA==$AAAA");
        // An iteration count this large is rejected as no hash instead of being run.
        QTest::newRow("iterações absurdas") << QStringLiteral("pbkdf2-sha256$2000000000$AAAAAAAAAAAAAAAAAAAAAA==$AAAA");
        QTest::newRow("sal ilegível") << QStringLiteral("pbkdf2-sha256$1000$!!$AAAA");
        QTest::newRow("sem a chave") << QStringLiteral("pbkdf2-sha256$1000$AAAAAAAAAAAAAAAAAAAAAA==");
    }
    void textosQueNaoSaoHash()
    {
        QFETCH(QString, texto);
        QVERIFY(!SenhaHash::ehHash(texto));
        // A malformed hash never opens with its own text through the hash check.
        QVERIFY(!SenhaHash::conferir(texto, texto));
        // funcaoSenhaConfere then compares the text exactly: the text matches itself except when
        // empty, so an empty stored password never lets an empty entry in.
        QCOMPARE(funcaoSenhaConfere(texto, texto), !texto.isEmpty());
        QVERIFY(!funcaoSenhaConfere(texto + QLatin1Char('X'), texto));
    }

    void campoSenhaAlargado()
    {
        // Returns true also when the column is already wide enough, so repeated runs of the
        // widening pass.
        QVERIFY(funcaoAlargarCampoSenha());  // a second run finds it wide enough
        // Reads the column's character length from the Firebird system tables RDB$RELATION_FIELDS
        // and RDB$FIELDS.
        const int largura = programa->valor(QStringLiteral(
            "SELECT F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = "
            "RF.RDB$FIELD_SOURCE WHERE RF.RDB$RELATION_NAME = 'FUNCIONARIOS' AND RF.RDB$FIELD_NAME = 'FUN_SENHA'")).toInt();
        // 200 matches the maximum hash length checked in hashDeSenha.
        QVERIFY(largura >= 200);
    }

    void entradaSoComSenhaCertaDeFuncionarioAtivo_data()
    {
        QTest::addColumn<QString>("armazenada");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("trocaDeUsuario");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("senha");
        QTest::addColumn<bool>("logado");
        QTest::addColumn<QString>("mensagem");
        // The Auto_Login Habilitado value after the attempt; each row starts from "talvez" so any
        // change shows.
        QTest::addColumn<QString>("habilitadoDepois");

        // One hash of Senha shared by the rows that store a current hash.
        const QString hash = SenhaHash::gerar(Senha);
        const QString desconhecido = QStringLiteral("Nenhum funcionário foi encontrado com este nome!\r\rSe precisar de "
                                                    "ajuda envie um e-mail para: ")
                                     + Programa::emailSuporte();
        const QString incorreta = QStringLiteral("ATENÇÃO: Senha Incorreta!");
        // The name lookup ignores case, and the typed "segredo" becomes "SEGREDO" in the box.
        QTest::newRow("nome em minúsculas") << hash << 1 << false << "ana paula" << "segredo" << true << "" << "talvez";
        // A failed typed login sets Habilitado to "nao", while the same failure during a user
        // switch leaves it at "talvez".
        QTest::newRow("senha errada") << hash << 1 << false << "ANA PAULA" << "outra" << false << incorreta << "nao";
        QTest::newRow("nome desconhecido") << hash << 1 << false << "ZÉ" << "segredo" << false << desconhecido << "nao";
        QTest::newRow("troca: senha errada") << hash << 1 << true << "ANA PAULA" << "outra" << false << incorreta
                                             << "talvez";
        QTest::newRow("troca: nome desconhecido") << hash << 1 << true << "ZÉ" << "segredo" << false << desconhecido
                                                  << "talvez";
        // Status 0 blocks the employee even though the password is right.
        QTest::newRow("bloqueado") << hash << 0 << false << "ANA PAULA" << "segredo" << false
                                   << "ATENÇÃO: Você está bloqueado. Fale com seu Gerente ou Pessoa responsável pelo "
                                      "sistema!"
                                   << "talvez";
        QTest::newRow("texto claro de versão antiga") << Senha << 1 << false << "ANA PAULA" << "segredo" << true << ""
                                                      << "talvez";
        QTest::newRow("hash antigo de 100 000") << SegredoCemMil << 1 << false << "ANA PAULA" << "segredo" << true << ""
                                                << "talvez";
        QTest::newRow("hash antigo de 1 000") << SegredoMil << 1 << false << "ANA PAULA" << "segredo" << true << ""
                                              << "talvez";
        QTest::newRow("hash antigo, senha errada") << SegredoMil << 1 << false << "ANA PAULA" << "outra" << false
                                                   << incorreta << "nao";
        // The box only produces upper case.
        QTest::newRow("texto claro em minúsculas") << QStringLiteral("segredo") << 1 << false << "ANA PAULA" << "segredo"
                                                   << false << incorreta << "nao";
    }
    void entradaSoComSenhaCertaDeFuncionarioAtivo()
    {
        QFETCH(QString, armazenada);
        QFETCH(int, status);
        QFETCH(bool, trocaDeUsuario);
        QFETCH(QString, nome);
        QFETCH(QString, senha);
        QFETCH(bool, logado);
        QFETCH(QString, mensagem);
        programa->limpar(QStringLiteral("[Auto_Login]\nHabilitado=talvez\n"));
        // A second employee with another password makes sure the login picks the row by name.
        programa->inserirFuncionario(5, QStringLiteral("JOÃO"), SenhaHash::gerar(QStringLiteral("X")));
        programa->inserirFuncionario(7, QStringLiteral("ANA PAULA"), armazenada, status);

        MessageCatcher mensagens;
        TformModuloLogin janela;
        // A user switch is modelled by disabling the automatic login on this window.
        janela.Desabilitar_AutoLogin = trocaDeUsuario;
        int larguraDoTitulo = 0;
        const int resultado = mostrar(janela, [&](TformModuloLogin* j) {
            // Measured while the dialog is open, with the font Qt uses for MDI title bars.
            larguraDoTitulo = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(j->windowTitle());
            entrarCom(j, nome, senha);
        });
        // The whole caption shows in the title bar, beside its buttons.
        QVERIFY2(janela.width() >= larguraDoTitulo + 100, qPrintable(QString::number(janela.width())));

        // login_ is the dialog's own success flag, and the exec() result must agree with it.
        QCOMPARE(janela.login_, logado);
        QCOMPARE(resultado, logado ? int(QDialog::Accepted) : int(QDialog::Rejected));
        QCOMPARE(mensagens.texts(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
        // QTEST compares against the row's habilitadoDepois column.
        QTEST(config().readString(QStringLiteral("Auto_Login"), QStringLiteral("Habilitado")), "habilitadoDepois");
        QCOMPARE(Globais::CodigoFuncionarioLogado, logado ? 7 : 0);
        QCOMPARE(Globais::NomeFuncionarioLogado, logado ? QStringLiteral("ANA PAULA") : QString());
        // A clear-text password or an older hash that opened the login is a hash of today's
        // strength from now on.
        const QString agora = programa->senhaArmazenada(7);
        // For the blocked row the stored value is already a current hash of Senha, so these checks
        // hold for it as well.
        if (logado || status == 0) {
            QVERIFY(SenhaHash::ehHash(agora));
            QVERIFY(!SenhaHash::desatualizado(agora));
            QVERIFY(SenhaHash::conferir(Senha, agora));
        } else {
            // A refused login leaves the stored password exactly as it was.
            QCOMPARE(agora, armazenada);
        }
        // The global formModuloLogin points at the window while it exists;
        // chamarLoginVerificaOCaixaDepois checks that it is cleared afterwards.
        QCOMPARE(formModuloLogin, &janela);
    }

    void autoLoginConfigurado_data()
    {
        QTest::addColumn<QString>("senhaConfigurada");  // "armazenada" = the employee's stored hash
        QTest::addColumn<bool>("trocaDeUsuario");
        QTest::addColumn<bool>("logado");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("habilitadoDepois");
        // The "armazenada" placeholder is swapped at run time for the same hash that is inserted
        // into the table.
        QTest::newRow("hash armazenado") << "armazenada" << false << true << "" << "sim";
        QTest::newRow("hash de outra senha") << SenhaHash::gerar(QStringLiteral("OUTRA")) << false << false
                                             << "ATENÇÃO: Senha Incorreta!" << "nao";
        QTest::newRow("texto claro de versão antiga") << Senha << false << true << "" << "sim";
        // With auto-login disabled nothing is submitted, yet Habilitado stays "sim".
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
        // Settings enable automatic login for ANA PAULA with the row's configured password or
        // hash.
        programa->limpar(autoLogin(QStringLiteral("sim"), QStringLiteral("ANA PAULA"), senhaConfigurada));
        programa->inserirFuncionario(7, QStringLiteral("ANA PAULA"), hash);

        MessageCatcher mensagens;
        TformModuloLogin janela;
        janela.Desabilitar_AutoLogin = trocaDeUsuario;
        QString nomeNaCaixa;
        // Records the name box once the auto-login timer has stopped.
        mostrar(janela, [&](TformModuloLogin*) { nomeNaCaixa = textoCaixa(janela, "ed_funcionario"); });

        QCOMPARE(janela.login_, logado);
        QCOMPARE(mensagens.texts(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
        QTEST(config().readString(QStringLiteral("Auto_Login"), QStringLiteral("Habilitado")), "habilitadoDepois");
        // A user switch pre-fills the configured employee's name and waits.
        if (trocaDeUsuario)
            QCOMPARE(nomeNaCaixa, QStringLiteral("ANA PAULA"));
        // The settings file never keeps the password itself.
        QVERIFY(!programa->configLocal().contains(QLatin1String("Senha=SEGREDO")));
        // After an automatic login the settings hold the table's hash; in the clear-text row,
        // Senha=SEGREDO has been replaced by it.
        if (logado)
            QCOMPARE(config().readString(QStringLiteral("Auto_Login"), QStringLiteral("Senha")), hash);
    }

    // funcaoSenhaAutoLogin maps a name and password to the value the settings should keep.
    void senhaDoAutoLogin()
    {
        const QString hash = SenhaHash::gerar(Senha);
        programa->inserirFuncionario(7, QStringLiteral("ANA PAULA"), hash);
        programa->inserirFuncionario(8, QStringLiteral("BIA"), QStringLiteral("ANTIGA"));
        // A matching password, even with the name in lower case, returns the stored hash itself.
        QCOMPARE(funcaoSenhaAutoLogin(QStringLiteral("ana paula"), Senha), hash);
        const QString deOutra = funcaoSenhaAutoLogin(QStringLiteral("ANA PAULA"), QStringLiteral("OUTRA"));
        // A non-matching password gives a fresh hash of that password, never the stored one.
        QVERIFY(SenhaHash::ehHash(deOutra) && deOutra != hash);
        // A clear-text password is replaced in the table, and the settings get that hash.
        const QString daBia = funcaoSenhaAutoLogin(QStringLiteral("BIA"), QStringLiteral("ANTIGA"));
        QCOMPARE(daBia, programa->senhaArmazenada(8));
        QVERIFY(SenhaHash::conferir(QStringLiteral("ANTIGA"), daBia));
        // An empty password yields an empty string, so nothing is written for it.
        QCOMPARE(funcaoSenhaAutoLogin(QStringLiteral("BIA"), QString()), QString());
    }

    // The factory employee 1 with the factory password logs in by itself without typing.
    void autoLoginDeFabrica_data()
    {
        QTest::addColumn<QString>("armazenada");
        QTest::addColumn<bool>("logado");
        // A current hash costs one derivation; an older one costs a check plus a new hash; a
        // changed password costs only the failed check.
        QTest::addColumn<int>("derivacoesEsperadas");  // checking once, and making the renewed hash
        QTest::newRow("ainda com a senha de fábrica") << SenhaHash::gerar(QStringLiteral("946")) << true << 1;
        QTest::newRow("senha de fábrica num hash antigo") << FabricaCemMil << true << 2;
        QTest::newRow("senha trocada") << SenhaHash::gerar(QStringLiteral("OUTRA")) << false << 1;
    }
    void autoLoginDeFabrica()
    {
        QFETCH(QString, armazenada);
        QFETCH(bool, logado);
        QCOMPARE(SenhaPadraoFuncionario(), QStringLiteral("946"));
        programa->inserirFuncionario(1, QStringLiteral("FUNCIONARIO PADRAO"), armazenada);
        programa->inserirFuncionario(7, QStringLiteral("ANA PAULA"), SenhaHash::gerar(Senha));

        MessageCatcher mensagens;
        TformModuloLogin janela;
        QString senhaNaCaixa = QStringLiteral("?");
        // Reset after the hashes above were generated, so only the dialog's derivations are
        // counted.
        derivacoes = 0;
        mostrar(janela, [&](TformModuloLogin*) { senhaNaCaixa = textoCaixa(janela, "ed_senha"); });
#ifdef VELORA_CONTA_DERIVACOES
        QTEST(derivacoes, "derivacoesEsperadas");
#endif

        QCOMPARE(janela.login_, logado);
        QVERIFY(mensagens.messages.isEmpty());
        QCOMPARE(Globais::CodigoFuncionarioLogado, logado ? 1 : 0);
        // The sentinel "?" shows that the steps ran; when the factory password fails, the box is
        // left empty and the password is not shown.
        if (!logado)
            QCOMPARE(senhaNaCaixa, QString());
        // An older hash is renewed by that login; a current one stays as it was.
        const QString agora = programa->senhaArmazenada(1);
        // Only a successful login with an outdated hash may change the stored value.
        if (!logado || !SenhaHash::desatualizado(armazenada))
            QCOMPARE(agora, armazenada);
        QVERIFY(SenhaHash::conferir(logado ? QStringLiteral("946") : QStringLiteral("OUTRA"), agora));
        QVERIFY(!SenhaHash::desatualizado(agora));
    }

    // A typed login renews the older hash that this workstation's automatic login also keeps:
    // the settings follow, so the next start still logs in by itself.
    void hashRenovadoSegueNoAutoLogin()
    {
        // Both the settings and the table start with the same 1000-iteration hash.
        programa->limpar(autoLogin(QStringLiteral("sim"), QStringLiteral("ANA PAULA"), SegredoMil));
        programa->inserirFuncionario(7, QStringLiteral("ANA PAULA"), SegredoMil);
        {
            TformModuloLogin troca;
            troca.Desabilitar_AutoLogin = true;
            // A typed login through the user-switch window, where automatic login is off.
            mostrar(troca, [&](TformModuloLogin* j) { entrarCom(j, QStringLiteral("ANA PAULA"), Senha); });
            QVERIFY(troca.login_);
        }
        const QString agora = programa->senhaArmazenada(7);
        QVERIFY(agora != SegredoMil && !SenhaHash::desatualizado(agora));
        // The renewed hash was also written into Senha under Auto_Login.
        QCOMPARE(config().readString(QStringLiteral("Auto_Login"), QStringLiteral("Senha")), agora);

        // Cleared so that the 7 checked below can only come from the second dialog's automatic
        // login.
        Globais::CodigoFuncionarioLogado = 0;
        MessageCatcher mensagens;
        TformModuloLogin janela;
        // No steps: only the automatic login can close this window with login_ set.
        mostrar(janela);
        QVERIFY(janela.login_);
        QCOMPARE(mensagens.texts(), QStringList());
        QCOMPARE(Globais::CodigoFuncionarioLogado, 7);
    }

    // The access counter lives under Outras_Config/Acessos; a value that is not a number and a
    // missing key both end as "0".
    void contadorDeAcessos_data()
    {
        QTest::addColumn<QString>("acessos");
        QTest::addColumn<bool>("padrao");
        QTest::addColumn<bool>("agradece");
        QTest::addColumn<bool>("contato");
        QTest::addColumn<QString>("acessosDepois");
        QTest::newRow("décimo") << "9" << false << true << true << "10";
        // On the 20th access the default employee gets the contact window but no thank-you
        // message.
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
        // A null count seeds no settings at all.
        programa->limpar(acessos.isNull() ? QString() : QStringLiteral("[Outras_Config]\nAcessos=%1\n").arg(acessos));
        const QString nome = padrao ? QStringLiteral("FUNCIONARIO PADRAO") : QStringLiteral("ANA PAULA");
        programa->inserirFuncionario(padrao ? 1 : 7, nome, SenhaHash::gerar(Senha));

        // The contact window is recorded, not shown.
        JanelasFalsas janelas({QStringLiteral("TformModuloContato")});
        MessageCatcher mensagens;
        TformModuloLogin janela;
        mostrar(janela, [&](TformModuloLogin* j) { entrarCom(j, nome, Senha); });

        QVERIFY(janela.login_);
        QTEST(config().readString(QStringLiteral("Outras_Config"), QStringLiteral("Acessos")), "acessosDepois");
        QCOMPARE(janelas.mostradas, contato ? QStringList{QStringLiteral("TformModuloContato")} : QStringList());
        QCOMPARE(mensagens.messages.size(), agradece ? 1 : 0);
        if (agradece) {
            const MessageRequest& m = mensagens.messages.first();
            QCOMPARE(m.title, Globais::NomePrograma + QStringLiteral(" - Mensagem"));
            QCOMPARE(m.icon, QMessageBox::Information);
            // This local programa hides the member of the same name inside this block.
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
        // Set to true so that the cash check after login visibly sets it to false.
        Globais::CaixaAberto = true;  // no open cash period in the database
        MessageCatcher mensagens;
        // chamarLogin creates its own dialog; the factory employee logs in automatically.
        QVERIFY(Acao::executar(chamarLogin));
        QCOMPARE(Globais::CodigoFuncionarioLogado, 1);
        QVERIFY(!Globais::CaixaAberto);
        // LogInicial was cleared above, so this is the only line logged by the call.
        QCOMPARE(LogInicial::linhas(), QStringList{"Eu vou chamar o formulário de LOGIN padrão do framework"});
        QVERIFY(formModuloLogin == nullptr);
    }

    // A user switch fills the boxes but waits for the user; Enter in the name goes to the password.
    void trocaDeUsuario()
    {
        programa->inserirFuncionario(1, QStringLiteral("FUNCIONARIO PADRAO"), SenhaHash::gerar(QStringLiteral("946")));
        programa->inserirFuncionario(7, QStringLiteral("ANA PAULA"), SenhaHash::gerar(Senha));
        // With employee 1 logged in, the switch pre-fills that name.
        Globais::CodigoFuncionarioLogado = 1;
        QString nomeNaCaixa;
        bool focoNaSenha = false;
        // AoAbrir is used directly because chamarTrocaUsuario creates the dialog itself.
        AoAbrir<TformModuloLogin> aoAbrir([&](TformModuloLogin* j) {
            auto* timer = j->findChild<QTimer*>(QStringLiteral("TimerAutoLogin"));
            static_cast<void>(QTest::qWaitFor([timer] { return !timer->isActive(); }));
            nomeNaCaixa = textoCaixa(*j, "ed_funcionario");
            QLineEdit* nome = j->findChild<QComboBox*>(QStringLiteral("ed_funcionario"))->lineEdit();
            auto* senha = j->findChild<QLineEdit*>(QStringLiteral("ed_senha"));
            // Activating the window lets focus changes take effect, so hasFocus below is
            // meaningful.
            j->activateWindow();
            nome->setFocus();
            nome->clear();
            QTest::keyClicks(nome, QStringLiteral("ana paula"));
            // Return in the name box must move focus to the password box, not submit.
            QTest::keyClick(nome, Qt::Key_Return);
            focoNaSenha = senha->hasFocus();
            senha->clear();
            QTest::keyClicks(senha, Senha);
            QTest::keyClick(senha, Qt::Key_Return);
            // Falls back to closing so that chamarTrocaUsuario returns even if the login failed.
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
            // The cancel button requests program termination and shows the two messages checked
            // below, in that order.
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
        // A null value means the dialog has to close by itself, as it does when the factory
        // password is still in use.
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
        // The dialog asks for the logged employee's password, and its title carries that code.
        Globais::CodigoFuncionarioLogado = 7;

        MessageCatcher mensagens;
        TformModuloPedirSenha dialogo;
        AoAbrir<TformModuloPedirSenha> aoAbrir([&](TformModuloPedirSenha* d) {
            if (!digitada.isNull()) {
                auto* caixa = d->findChild<QLineEdit*>(QStringLiteral("ed_senha"));
                QTest::keyClicks(caixa, digitada);
                QTest::keyClick(caixa, Qt::Key_Return);
            } else {
                // Waits for the dialog to close on its own.
                static_cast<void>(QTest::qWaitFor([d] { return !d->isVisible(); }));
            }
            // Cancels if the typed password left the dialog open.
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
        // The empty table makes the dialog schedule a restart instead of logging in.
        QCOMPARE(mostrar(janela), int(QDialog::Rejected));

        QCOMPARE(mensagens.texts(), QStringList{QStringLiteral("ATENÇÃO: Não localizamos nenhum tipo de funcionário, vamos "
                                                               "tentar resolver, o programa será reiniciado!")});
        // reinicios counts restart requests.
        QCOMPARE(programa->reinicios, 1);
        QVERIFY(!janela.login_);
        QCOMPARE(programa->valor(QStringLiteral("SELECT FUN_NOME FROM FUNCIONARIOS WHERE FUN_CODIGO = 1 AND FUN_STATUS = 1"))
                     .toString(),
                 QStringLiteral("FUNCIONARIO PADRAO"));
        QVERIFY(SenhaHash::conferir(QStringLiteral("946"), programa->senhaArmazenada(1)));
        // The next employee registered gets a code of its own.
        programa->exec(QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_NOME) VALUES ('ANA PAULA')"));
        // The next insert gets code 2, so the generator already counts past the default employee.
        QCOMPARE(programa->valor(QStringLiteral("SELECT FUN_CODIGO FROM FUNCIONARIOS WHERE FUN_NOME = 'ANA PAULA'")).toInt(), 2);
    }

    void tabelaIlegivel()
    {
        // A column whose every read fails.
        programa->inserirFuncionario(7, QStringLiteral("ANA PAULA"), SenhaHash::gerar(Senha));
        // A computed column dividing by zero makes every read of FUNCIONARIOS fail.
        programa->exec(QStringLiteral("ALTER TABLE FUNCIONARIOS ADD FUN_QUEBRADO COMPUTED BY (1/0)"));
        JanelasFalsas janelas({QStringLiteral("TformModuloConfigBanco")});
        MessageCatcher mensagens;
        TformModuloLogin janela;
        QCOMPARE(mostrar(janela), int(QDialog::Rejected));
        // Dropped before the checks, so a failing check cannot leave the table unreadable for
        // later tests.
        programa->exec(QStringLiteral("ALTER TABLE FUNCIONARIOS DROP FUN_QUEBRADO"));

        QCOMPARE(mensagens.messages.size(), 1);
        // Only the fixed start is compared, because the database error details follow it.
        QVERIFY(mensagens.messages.first().text.startsWith(
            QStringLiteral("#2307 - ANTEÇÃO: Seu banco de dados foi conectado. Porém não estamos conseguindo ler a tabela "
                           "FUNCIONARIOS. Certifique-se se o banco de dados selecionado é realmente um Banco de Dados do "
                           "PROGRAMA. Reveja suas configurações...\r\rDados técnicos do erro: \" ")));
        QCOMPARE(mensagens.messages.first().icon, QMessageBox::Critical);
        QCOMPARE(janelas.mostradas, QStringList{QStringLiteral("TformModuloConfigBanco")});
        // An unreadable table opens the database configuration window and does not restart.
        QCOMPARE(programa->reinicios, 0);
    }

    // Last: the table it creates is the older form of FUNCIONARIOS.
    void tabelaAusenteECriada()
    {
        // The procedure and generator are dropped too, so the dialog must recreate all three.
        programa->exec(QStringLiteral("DROP TABLE FUNCIONARIOS"));
        programa->exec(QStringLiteral("DROP PROCEDURE SP_GEN_FUNCIONARIOS_ID"));
        programa->exec(QStringLiteral("DROP GENERATOR GEN_FUNCIONARIOS_ID"));
        MessageCatcher mensagens;
        TformModuloLogin janela;
        QCOMPARE(mostrar(janela), int(QDialog::Rejected));

        QCOMPARE(mensagens.texts(),
                 QStringList{QStringLiteral("O programa será reiniciado para criação da tabela de funcionários.")});
        QCOMPARE(programa->reinicios, 1);
        // The recreated table holds the default employee with the factory password as a hash.
        QVERIFY(SenhaHash::conferir(QStringLiteral("946"), programa->senhaArmazenada(1)));
        // Runs the width check again on the recreated table.
        campoSenhaAlargado();
        programa->exec(QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_NOME) VALUES ('ANA PAULA')"));
        QCOMPARE(programa->valor(QStringLiteral("SELECT FUN_CODIGO FROM FUNCIONARIOS WHERE FUN_NOME = 'ANA PAULA'")).toInt(), 2);
    }
};

// QTEST_MAIN creates the QApplication the dialogs need and runs the slots in order.
QTEST_MAIN(TestLogin)
#include "tst_login.moc"

// The real executable and the real hand-over script on a fresh app folder, offscreen: the first
// run ends in the main window, an interrupted creation is offered again, a creation that failed
// says why instead, a second OS user creates a database of their own, and a termination signal
// ends the program with exit code 0 wherever it is.

#include "InstalacaoReal.h"
#include "TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

#include <unistd.h>

namespace {

const QString Banco = QStringLiteral("SALAO_DADOS.FDB");

bool ehPerguntaDeCriacao(const QStringList& linha)
{
    return linha.value(3).startsWith(QStringLiteral("Não foi localizado o Banco de Dados."));
}

// The main window maximised, with the button column and the notices panel: logged in and the
// start-up sequence finished.
bool ehPrincipalCompleta(const QStringList& linha)
{
    return linha.mid(2) == QStringList{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")};
}

qint64 pidDe(const QStringList& linha)
{
    return linha.value(1).toLongLong();
}

// Runs `programa` with `argumentos`; its exit code (-1 when it did not end normally) and output.
int rodar(const QString& programa, const QStringList& argumentos, QString* saida = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, argumentos);
    if (!p.waitForFinished(180000)) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    if (saida)
        *saida = QString::fromLocal8Bit(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// A Linux user made for one test, with an empty home of its own; removed again at the end.
class OutroUsuario {
public:
    explicit OutroUsuario(const QString& casa)
        : m_nome(QStringLiteral("vsteste%1").arg(QCoreApplication::applicationPid())), m_casa(casa)
    {
        QString saida;
        // Another program may hold the user database's lock for a moment; useradd says nothing
        // the test could wait on, so it tries again a second later (a back-off, not an ordering).
        for (int vez = 0; vez < 5 && !m_criado; ++vez) {
            if (vez > 0)
                QThread::sleep(1);
            m_criado = rodar(QStringLiteral("useradd"), {QStringLiteral("-M"), QStringLiteral("-d"), casa,
                                                         QStringLiteral("-s"), QStringLiteral("/bin/sh"), m_nome},
                             &saida)
                       == 0;
        }
        if (!m_criado) {
            m_erro = saida;
            return;
        }
        QDir().mkpath(casa);
        rodar(QStringLiteral("chown"), {m_nome + QLatin1Char(':') + m_nome, casa});
        QFile::setPermissions(casa, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    ~OutroUsuario()
    {
        if (m_criado)
            rodar(QStringLiteral("userdel"), {m_nome});
    }

    bool criado() const { return m_criado; }
    QString erro() const { return m_erro; }
    QString nome() const { return m_nome; }
    // A folder of this user's, private to it (a session's runtime folder).
    QString pastaPropria(const QString& caminho) const
    {
        QDir().mkpath(caminho);
        rodar(QStringLiteral("chown"), {m_nome + QLatin1Char(':') + m_nome, caminho});
        QFile::setPermissions(caminho, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return caminho;
    }
    // `argumentos` run as this user with a clean environment plus `ambiente` ("NOME=valor").
    int executar(const QStringList& ambiente, const QStringList& argumentos, QString* saida) const
    {
        return rodar(QStringLiteral("runuser"),
                     QStringList{QStringLiteral("-u"), m_nome, QStringLiteral("--"), QStringLiteral("env"), QStringLiteral("-i"),
                                 QStringLiteral("HOME=") + m_casa, QStringLiteral("PATH=/usr/sbin:/usr/bin:/sbin:/bin"),
                                 QStringLiteral("LANG=C.UTF-8"), QStringLiteral("QT_QPA_PLATFORM=offscreen")}
                         + ambiente + argumentos,
                     saida);
    }

private:
    QString m_nome;
    QString m_casa;
    QString m_erro;
    bool m_criado = false;
};

// The names of the files in `pasta`.
QStringList arquivosDe(const QString& pasta)
{
    QStringList nomes;
    for (const QFileInfo& f : QDir(pasta).entryInfoList(QDir::Files | QDir::Hidden))
        nomes << f.fileName();
    return nomes;
}

}  // namespace

class TestPrimeiraExecucao : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        InstalacaoReal::adotarDescendentes();
        m_gbak = QStandardPaths::findExecutable(QStringLiteral("gbak"));
        QVERIFY(!m_gbak.isEmpty());
        // The size a finished restore has, to stop gbak at fractions of it.
        QTemporaryDir dir;
        VERIFICAR_OK(TestDatabase::restoreEmptyDatabase(TestDatabase::Engine::Embedded, dir.filePath(Banco)));
        m_tamanhoBanco = QFileInfo(dir.filePath(Banco)).size();
        QVERIFY(m_tamanhoBanco > 0);
    }

    void primeiraExecucaoTerminaNaJanelaPrincipal();
    void criacaoInterrompidaEOferecidaDeNovo_data();
    void criacaoInterrompidaEOferecidaDeNovo();
    void criacaoQueFalhouDizPorQue_data();
    void criacaoQueFalhouDizPorQue();
    void segundoUsuarioCriaOBancoComTravasProprias_data();
    void segundoUsuarioCriaOBancoComTravasProprias();
    void sinalEncerraEmQualquerPonto_data();
    void sinalEncerraEmQualquerPonto();
    void doisProgramasUmAposOOutro();
    void segundoProgramaAoMesmoTempoDizPorQueNaoAbre();

private:
    QString m_gbak;
    qint64 m_tamanhoBanco = 0;
};

void TestPrimeiraExecucao::primeiraExecucaoTerminaNaJanelaPrincipal()
{
    InstalacaoReal instalacao;
    auto primeiro = instalacao.iniciar(QStringLiteral("sim,ok"));
    const qint64 pid1 = primeiro->processId();

    const QStringList pergunta = instalacao.esperar(QStringLiteral("mensagem"), pid1, ehPerguntaDeCriacao);
    QVERIFY2(!pergunta.isEmpty(), "the creation question was not shown");
    // Yes: the program ends at once and the script does the rest.
    QVERIFY(primeiro->waitForFinished(60000));
    QCOMPARE(primeiro->exitStatus(), QProcess::NormalExit);
    QCOMPARE(primeiro->exitCode(), 0);

    const QStringList inicio = instalacao.esperar(QStringLiteral("inicio"), 0,
                                                  [pid1](const QStringList& l) { return pidDe(l) != pid1; });
    QVERIFY2(!inicio.isEmpty(), "the program was not started again");
    const qint64 pid2 = pidDe(inicio);
    const QStringList principal = instalacao.esperar(QStringLiteral("principal"), pid2, ehPrincipalCompleta);
    QVERIFY2(!principal.isEmpty(), "the restarted program did not complete its main window");

    // One restart only, no message of any kind after the question, and the database in place.
    int inicios = 0;
    QStringList mensagens;
    for (const QStringList& l : instalacao.linhas()) {
        inicios += l.value(0) == QLatin1String("inicio");
        if (l.value(0) == QLatin1String("mensagem") && pidDe(l) == pid2)
            mensagens << l.value(3);
    }
    QCOMPARE(inicios, 2);
    QVERIFY2(mensagens.isEmpty(), qPrintable(mensagens.join(QLatin1Char('\n'))));
    QVERIFY(instalacao.existe(Banco));
    QVERIFY(!instalacao.existe(Banco + QStringLiteral(".restaurando")));
    QVERIFY(!instalacao.existe(Banco + QStringLiteral(".novo")));

    QCOMPARE(InstalacaoReal::encerrar(pid2), 0);
}

void TestPrimeiraExecucao::criacaoInterrompidaEOferecidaDeNovo_data()
{
    QTest::addColumn<double>("parteDoBanco");  // where gbak is stopped (0: at its end; -1: never run)
    QTest::addColumn<bool>("scriptMorre");     // the hand-over script itself is killed afterwards
    QTest::addColumn<QByteArray>("codigo");    // the exit code the fake gbak reports

    // Nothing told the next start how it went: it offers the creation again.
    QTest::newRow("script morto antes do gbak") << -1.0 << true << QByteArray("1");
    QTest::newRow("script morto depois do gbak") << 0.0 << true << QByteArray("$rc");
}

void TestPrimeiraExecucao::criacaoInterrompidaEOferecidaDeNovo()
{
    QFETCH(double, parteDoBanco);
    QFETCH(bool, scriptMorre);
    QFETCH(QByteArray, codigo);

    InstalacaoReal instalacao;
    // gbak beside the executable, which the hand-over prefers: the real one, stopped by SIGXFSZ
    // once the database file reaches its limit.
    QByteArray gbak = "#!/bin/sh\nrc=1\n";
    if (parteDoBanco >= 0) {
        const qint64 blocos = qMax<qint64>(1, qint64(double(m_tamanhoBanco) * parteDoBanco) / 512);
        gbak += "(" + (parteDoBanco > 0 ? "ulimit -f " + QByteArray::number(blocos) + "; " : QByteArray()) + "exec '"
            + QFile::encodeName(m_gbak) + "' \"$@\")\nrc=$?\n";
    }
    if (scriptMorre)
        gbak += "kill -9 $PPID\n";
    gbak += ": > gbak.fim\nexit " + codigo + "\n";
    instalacao.escrever(QStringLiteral("gbak"), gbak, true);

    // The first program says Yes; any later one leaves the question open.
    auto primeiro = instalacao.iniciar(QStringLiteral("sim,manter"));
    const qint64 pid1 = primeiro->processId();
    QVERIFY(!instalacao.esperar(QStringLiteral("mensagem"), pid1, ehPerguntaDeCriacao).isEmpty());
    QVERIFY(primeiro->waitForFinished(60000));
    QCOMPARE(primeiro->exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(instalacao.existe(QStringLiteral("gbak.fim")), 60000);

    // With the script gone nobody starts the program again: the user does.
    std::unique_ptr<QProcess> outro;
    if (scriptMorre)
        outro = instalacao.iniciar(QStringLiteral("manter"));
    const QStringList pergunta = instalacao.esperar(
        QStringLiteral("mensagem"), outro ? outro->processId() : 0,
        [pid1](const QStringList& l) { return pidDe(l) != pid1 && ehPerguntaDeCriacao(l); });
    QVERIFY2(!pergunta.isEmpty(), "the creation was not offered again");
    QVERIFY(!instalacao.existe(Banco));
    QVERIFY(!instalacao.existe(Banco + QStringLiteral(".novo")));

    if (outro)
        QCOMPARE(InstalacaoReal::encerrar(*outro), 0);
    else
        QCOMPARE(InstalacaoReal::encerrar(pidDe(pergunta)), 0);
}

void TestPrimeiraExecucao::criacaoQueFalhouDizPorQue_data()
{
    QTest::addColumn<double>("parteDoBanco");  // where gbak is stopped (0: at its end; -1: never run)
    QTest::addColumn<QByteArray>("codigo");    // the exit code the fake gbak reports
    QTest::addColumn<QString>("motivo");       // what the explanation carries

    QTest::newRow("gbak recusa e diz por quê") << -1.0 << QByteArray("1")
                                               << "gbak: ERROR:failed to create database (teste)";
    QTest::newRow("gbak morto ao criar o arquivo") << 0.02 << QByteArray("$rc") << "(gbak)";
    QTest::newRow("gbak morto no meio") << 0.45 << QByteArray("$rc") << "(gbak)";
    // A restore cut short (tables, no keys nor triggers yet) that still reports success: the
    // start-up check refuses it.
    QTest::newRow("gbak incompleto relata sucesso") << 0.7 << QByteArray("0") << "incompleto e foi descartado";
}

// The script ran and the creation failed: the next start says why, with gbak's own words, and
// opens the connection settings instead of asking the same question again.
void TestPrimeiraExecucao::criacaoQueFalhouDizPorQue()
{
    QFETCH(double, parteDoBanco);
    QFETCH(QByteArray, codigo);
    QFETCH(QString, motivo);

    InstalacaoReal instalacao;
    QByteArray gbak = "#!/bin/sh\nrc=1\n";
    if (parteDoBanco >= 0) {
        const qint64 blocos = qMax<qint64>(1, qint64(double(m_tamanhoBanco) * parteDoBanco) / 512);
        gbak += "(ulimit -f " + QByteArray::number(blocos) + "; exec '" + QFile::encodeName(m_gbak) + "' \"$@\")\nrc=$?\n";
    } else {
        gbak += "echo 'gbak: ERROR:failed to create database (teste)' >&2\n";
    }
    gbak += "exit " + codigo + "\n";
    instalacao.escrever(QStringLiteral("gbak"), gbak, true);

    // Yes to the question; every later box is answered (OK, else No).
    auto primeiro = instalacao.iniciar(QStringLiteral("sim,ok"));
    const qint64 pid1 = primeiro->processId();
    QVERIFY(!instalacao.esperar(QStringLiteral("mensagem"), pid1, ehPerguntaDeCriacao).isEmpty());
    QVERIFY(primeiro->waitForFinished(60000));

    const QStringList inicio = instalacao.esperar(QStringLiteral("inicio"), 0,
                                                  [pid1](const QStringList& l) { return pidDe(l) != pid1; });
    QVERIFY2(!inicio.isEmpty(), "the program was not started again");
    const qint64 pid2 = pidDe(inicio);
    const QStringList explicacao = instalacao.esperar(QStringLiteral("mensagem"), pid2);
    QVERIFY2(explicacao.value(3).startsWith(QStringLiteral("Não foi possível criar o banco de dados \"%1\".")
                                                .arg(instalacao.caminho(Banco))),
             qPrintable(explicacao.join(QLatin1Char(' '))));
    QVERIFY2(explicacao.value(3).contains(motivo), qPrintable(explicacao.value(3)));
    // Then the connection settings, and the question never again.
    QVERIFY(!instalacao.esperar(QStringLiteral("janela"), pid2, [](const QStringList& l) {
                           return l.value(2) == QLatin1String("formModuloConfigBanco");
                       }).isEmpty());
    int inicios = 0;
    for (const QStringList& l : instalacao.linhas()) {
        inicios += l.value(0) == QLatin1String("inicio");
        QVERIFY2(!(pidDe(l) == pid2 && ehPerguntaDeCriacao(l)), "the creation was offered again");
    }
    QCOMPARE(inicios, 2);
    QVERIFY(!instalacao.existe(Banco));
    QCOMPARE(InstalacaoReal::encerrar(pid2), 0);
}

void TestPrimeiraExecucao::segundoUsuarioCriaOBancoComTravasProprias_data()
{
    QTest::addColumn<bool>("sessao");  // the user's session has a runtime folder (XDG_RUNTIME_DIR)
    QTest::newRow("com sessão") << true;
    QTest::newRow("sem sessão") << false;
}

// Installed from the package and started by a user who never ran it: the embedded engine and
// the gbak the program runs keep their locks in a folder of this user's, never in the engine's
// shared /tmp/firebird (the database server's service or root may own it, with no room for
// anybody else), and the database is created.
void TestPrimeiraExecucao::segundoUsuarioCriaOBancoComTravasProprias()
{
    QFETCH(bool, sessao);
    if (::geteuid() != 0)
        QSKIP("making a second user takes root");
    if (QStandardPaths::findExecutable(QStringLiteral("useradd")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("runuser")).isEmpty())
        QSKIP("useradd or runuser is missing");

    // The installed program: a folder the user reads and cannot write.
    InstalacaoReal instalacao;
    instalacao.escrever(QStringLiteral("instalado"), {});
    QFile::setPermissions(instalacao.caminho(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                    | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                                                    | QFileDevice::ReadOther | QFileDevice::ExeOther);
    QTemporaryDir base;
    QVERIFY(QFile::setPermissions(base.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                   | QFileDevice::ExeOther | QFileDevice::ExeGroup));
    const QString casa = QDir(base.path()).filePath(QStringLiteral("casa"));
    const OutroUsuario usuario(casa);
    if (!usuario.criado())
        QSKIP(qPrintable(QStringLiteral("could not make a user: ") + usuario.erro()));

    QStringList ambiente;
    QString travas = casa + QStringLiteral("/.local/share/velora-salao/firebird-travas");
    if (sessao) {
        const QString runtime = usuario.pastaPropria(QDir(base.path()).filePath(QStringLiteral("run")));
        ambiente << QStringLiteral("XDG_RUNTIME_DIR=") + runtime;
        travas = runtime + QStringLiteral("/velora-firebird");
    }
    QString saida;
    const int codigo = usuario.executar(ambiente, {instalacao.caminho(QStringLiteral("Velora_Salao_de_Beleza")),
                                                   QStringLiteral("--verificar-banco")},
                                        &saida);
    QVERIFY2(codigo == 0, qPrintable(saida));
    const QString banco = casa + QStringLiteral("/.local/share/velora-salao/SALAO_DADOS.FDB");
    QVERIFY2(saida.contains(QStringLiteral("Banco de dados verificado: ") + banco), qPrintable(saida));
    QVERIFY(QFileInfo(banco).size() > 0);
    // The engine's lock files are in the user's own folder, which nobody else may enter.
    QVERIFY2(!arquivosDe(travas).isEmpty(), qPrintable(travas));
    QCOMPARE(QFileInfo(travas).ownerId(), QFileInfo(casa).ownerId());
    QCOMPARE(QFileInfo(travas).permissions() & (QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ReadGroup
                                                 | QFileDevice::WriteGroup),
             QFileDevice::Permissions());
}

void TestPrimeiraExecucao::sinalEncerraEmQualquerPonto_data()
{
    QTest::addColumn<QString>("banco");     // "": none; "vazio": restored; "lixo": garbage
    QTest::addColumn<QString>("momento");   // report line kind to wait for
    QTest::addColumn<QString>("texto");     // start of the message text, for "mensagem"

    QTest::newRow("pergunta de criação aberta") << "" << "mensagem" << "Não foi localizado o Banco de Dados.";
    QTest::newRow("caixa de erro aberta") << "lixo" << "mensagem" << "O arquivo do banco de dados";
    QTest::newRow("janela principal") << "vazio" << "principal" << "";
}

void TestPrimeiraExecucao::sinalEncerraEmQualquerPonto()
{
    QFETCH(QString, banco);
    QFETCH(QString, momento);
    QFETCH(QString, texto);

    InstalacaoReal instalacao;
    if (banco == QLatin1String("vazio")) {
        VERIFICAR_OK(instalacao.restaurarBancoVazio());
    } else if (banco == QLatin1String("lixo")) {
        instalacao.escrever(Banco, QByteArray(20000, 'x'));
    }

    auto programa = instalacao.iniciar(QStringLiteral("manter"));
    const QStringList linha = instalacao.esperar(momento, programa->processId(), [&](const QStringList& l) {
        return momento == QLatin1String("principal") ? ehPrincipalCompleta(l) : l.value(3).startsWith(texto);
    });
    QVERIFY2(!linha.isEmpty(), qPrintable(momento + QLatin1Char(' ') + texto));
    QCOMPARE(InstalacaoReal::encerrar(*programa), 0);
}

// One workstation, one embedded database: a program killed outright, then two started one
// after the other, each ending on SIGTERM; none waits on what the one before left behind.
void TestPrimeiraExecucao::doisProgramasUmAposOOutro()
{
    InstalacaoReal instalacao;
    VERIFICAR_OK(instalacao.restaurarBancoVazio());
    for (int vez = 0; vez < 3; ++vez) {
        auto programa = instalacao.iniciar(QStringLiteral("ok"));
        QVERIFY2(!instalacao.esperar(QStringLiteral("principal"), programa->processId(), ehPrincipalCompleta).isEmpty(),
                 qPrintable(QStringLiteral("start %1").arg(vez + 1)));
        if (vez == 0) {
            programa->kill();
            QVERIFY(programa->waitForFinished(60000));
        } else {
            QCOMPARE(InstalacaoReal::encerrar(*programa), 0);
        }
    }
}

// The embedded engine keeps its database to one program: a second one says so, naming the
// file, instead of blaming the engine's installation.
void TestPrimeiraExecucao::segundoProgramaAoMesmoTempoDizPorQueNaoAbre()
{
    InstalacaoReal instalacao;
    VERIFICAR_OK(instalacao.restaurarBancoVazio());
    auto primeiro = instalacao.iniciar(QStringLiteral("manter"));
    QVERIFY(!instalacao.esperar(QStringLiteral("principal"), primeiro->processId(), ehPrincipalCompleta).isEmpty());
    auto segundo = instalacao.iniciar(QStringLiteral("manter"));
    const QStringList mensagem = instalacao.esperar(QStringLiteral("mensagem"), segundo->processId());
    QVERIFY2(mensagem.value(3).startsWith(QStringLiteral("O banco de dados \"%1\" já está aberto em outro programa")
                                              .arg(instalacao.caminho(Banco))),
             qPrintable(mensagem.join(QLatin1Char(' '))));
    QCOMPARE(InstalacaoReal::encerrar(*segundo), 0);
    QCOMPARE(InstalacaoReal::encerrar(*primeiro), 0);
}

QTEST_GUILESS_MAIN(TestPrimeiraExecucao)
#include "tst_primeira_execucao.moc"

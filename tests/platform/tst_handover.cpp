/*
 * Tests a hand-over in which a generated sh or batch script stops the running program, runs queued
 * commands, records an outcome and starts the program again. Most tests build a HandOverScript and
 * compare the text it produces for ScriptShell::Sh or ScriptShell::Cmd line by line. The
 * POSIX-only tests write and launch the real script against a fake executable that sleeps until
 * signalled and, once restarted, writes a marker file such as reiniciado.txt. init points
 * AppFolder at a fresh temporary folder, and cleanup clears that redirect and any
 * HandOver::redirectLaunch hook, because both are global and would otherwise reach the next test.
 */
#include "AppFolder.h"
#include "PlatformTestFiles.h"
#include "BackupTool.h"
#include "HandOver.h"
#include "HandOverScript.h"
#include "PlatformError.h"
#include "ShellQuote.h"

#include <QtTest>

#ifdef Q_OS_UNIX
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// A folder name that breaks every naive quoting: blank, apostrophe, $, &, %, parenthesis.
const QString hostile = QStringLiteral("Salão & 50% $HOME 'it' (1)");

}  // namespace

class TestHandOver : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void quotingCarriesEachWordIntact_data();
    void quotingCarriesEachWordIntact();
    void quotingRefusesWhatAShellCannotCarry();

    void batchFrame();
    void batchFrameWithoutRestart();
    void shFrame();
    void shFrameWithoutRestart();
    void passwordStaysOutOfTheScript();

    void shScriptStopsRunsAndRestarts();
    void failedCommandSkipsTheRestAndNothingLeaksIntoTheRestart();
    void batchFrameStopsAtAFailedCommand();
    void restartWritesTheScriptAndReportsAFailedLaunch();
    void outcomeFrames();
    void errorOutputOfAStepJoinsTheOutcome();
    void outcomeReachesTheNextStart_data();
    void outcomeReachesTheNextStart();
    void gbakBesideTheExecutableWins();
    void stepNumberStaysOutOfThePaths();
    void checksAndExplanationsJoinTheOutcome_data();
    void checksAndExplanationsJoinTheOutcome();

private:
    // Created anew in init so each test starts from an empty folder; its reset in cleanup deletes
    // whatever the scripts left there.
    std::unique_ptr<QTemporaryDir> m_appFolder;
};

void TestHandOver::init()
{
    m_appFolder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_appFolder->isValid());
    // From here on, the code under test resolves files such as comando.sh and the restart path
    // inside this temporary folder.
    AppFolder::redirect(m_appFolder->path());
}

void TestHandOver::cleanup()
{
    // An empty path and an empty function clear the global redirects before the folder they point
    // at is deleted.
    AppFolder::redirect(QString());
    HandOver::redirectLaunch({});
    m_appFolder.reset();
}

// Each row gives a word and its expected sh, cmd and cmdArgument quoting; a null expectation,
// written QString(), means that form must throw PlatformError instead.
void TestHandOver::quotingCarriesEachWordIntact_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("sh");
    QTest::addColumn<QString>("cmd");
    QTest::addColumn<QString>("cmdArgument");

    QTest::newRow("bare") << "-user" << "-user" << "-user" << "-user";
    QTest::newRow("host:path") << "127.0.0.1:/srv/db.fdb" << "127.0.0.1:/srv/db.fdb" << "127.0.0.1:/srv/db.fdb"
                               << "127.0.0.1:/srv/db.fdb";
    QTest::newRow("empty") << "" << "''" << "\"\"" << "\"\"";
    QTest::newRow("blank") << "a b" << "'a b'" << "\"a b\"" << "\"a b\"";
    // Nothing escapes inside sh single quotes, so an apostrophe closes the quote, adds an escaped
    // one and reopens it: it's becomes 'it'\''s'.
    QTest::newRow("apostrophe") << "it's" << "'it'\\''s'" << "\"it's\"" << "\"it's\"";
    QTest::newRow("dollar") << "$HOME" << "'$HOME'" << "\"$HOME\"" << "\"$HOME\"";
    QTest::newRow("ampersand") << "a&b" << "'a&b'" << "\"a&b\"" << "\"a&b\"";
    // Batch files expand %name%, so each percent sign is doubled: 50%PATH% becomes "50%%PATH%%".
    QTest::newRow("percent") << "50%PATH%" << "'50%PATH%'" << "\"50%%PATH%%\"" << "\"50%%PATH%%\"";
    QTest::newRow("backquote") << "`id`" << "'`id`'" << "\"`id`\"" << "\"`id`\"";
    // Only cmdArgument doubles the trailing backslash, giving "C:\Pasta (1)\\", so the closing
    // quote is not read as escaped when the program splits its arguments; backslashes elsewhere
    // stay single, as the next row shows.
    QTest::newRow("windows folder") << "C:\\Pasta (1)\\" << "'C:\\Pasta (1)\\'" << "\"C:\\Pasta (1)\\\""
                                    << "\"C:\\Pasta (1)\\\\\"";
    QTest::newRow("inner backslashes") << "C:\\a b\\c" << "'C:\\a b\\c'" << "\"C:\\a b\\c\""
                                       << "\"C:\\a b\\c\"";
    // The escaped quote ends cmd.exe's quoted run, so the & after it needs a caret.
    QTest::newRow("quote then operator") << "x\"&y" << "'x\"&y'" << QString() << "\"x\\\"^&y\"";
    // A backslash run before a quote is doubled and the quote escaped, so a\"b becomes "a\\\"b";
    // plain cmd quoting refuses any embedded quote.
    QTest::newRow("backslash before quote") << "a\\\"b" << "'a\\\"b'" << QString() << "\"a\\\\\\\"b\"";
    // A line break fits inside sh single quotes but neither cmd form can carry it.
    QTest::newRow("line break") << "a\nb" << "'a\nb'" << QString() << QString();
}

void TestHandOver::quotingCarriesEachWordIntact()
{
    QFETCH(QString, word);
    QFETCH(QString, sh);
    QFETCH(QString, cmd);
    QFETCH(QString, cmdArgument);

    QCOMPARE(ShellQuote::sh(word), sh);
    // isNull, not isEmpty, picks the throwing case, because the empty row expects empty but
    // non-null strings.
    if (cmd.isNull())
        QVERIFY_THROWS_EXCEPTION(PlatformError, ShellQuote::cmd(word));
    else
        QCOMPARE(ShellQuote::cmd(word), cmd);
    if (cmdArgument.isNull())
        QVERIFY_THROWS_EXCEPTION(PlatformError, ShellQuote::cmdArgument(word));
    else
        QCOMPARE(ShellQuote::cmdArgument(word), cmdArgument);
}

void TestHandOver::quotingRefusesWhatAShellCannotCarry()
{
    // A NUL cannot travel in a C-string argument and a carriage return breaks a cmd line, so both
    // are refused rather than quoted.
    QVERIFY_THROWS_EXCEPTION(PlatformError, ShellQuote::sh(QStringLiteral("a") + QChar(u'\0')));
    QVERIFY_THROWS_EXCEPTION(PlatformError, ShellQuote::cmd(QStringLiteral("a\rb")));

    HandOverScript script;
    // An empty program name and an environment name containing = are rejected when added, before
    // any text exists.
    QVERIFY_THROWS_EXCEPTION(PlatformError, script.addCommand(QString()));
    QVERIFY_THROWS_EXCEPTION(PlatformError, script.setEnvironment(QStringLiteral("A=B"), QStringLiteral("x")));

    // kill 0 would stop the whole process group.
    QVERIFY_THROWS_EXCEPTION(PlatformError,
                             script.text(ScriptShell::Sh, RunningProgram{QStringLiteral("/tmp/"),
                                                                         QStringLiteral("prog"), 0}));
}

void TestHandOver::batchFrame()
{
    // The folder is given with forward slashes; every path in the expected text uses the backslash
    // form built in win.
    const QString folder = QStringLiteral("C:/") + hostile + QStringLiteral("/");
    const QString win = QStringLiteral("C:\\") + hostile + QStringLiteral("\\");
    const RunningProgram program{folder, QStringLiteral("Velora_Salao_de_Beleza.exe"), 4242};

    HandOverScript script;
    script.addCommand(QStringLiteral("mkdir"), {win + QStringLiteral("backups\\2024\\")});
    script.addCommand(win + QStringLiteral("gbak.exe"),
                      {QStringLiteral("-b"), QStringLiteral("-v"), QStringLiteral("-t"),
                       QStringLiteral("127.0.0.1:") + win + QStringLiteral("SALAO_DADOS.FDB"),
                       QStringLiteral("D:\\Cópias\\velora_backup_2024_01_31.fbk")});
    // mkdir keeps its trailing backslash single while xcopy's arguments get it doubled, matching
    // the cmd and cmdArgument columns of the quoting table.
    script.addCommand(QStringLiteral("xcopy"), {QStringLiteral("C:\\Pasta (1)\\"), QStringLiteral("E:\\")});
    // The credentials go into the script's environment, not its text; the batch only clears them
    // with empty set lines before the restart.
    BackupTool::setCredentials(script, QStringLiteral("SYSDBA"), QStringLiteral("segredo"));

    // Inside a batch file the folder's percent sign must be doubled in every quoted path, the cd
    // line included.
    const QString escaped = QString(hostile).replace(QStringLiteral("%"), QStringLiteral("%%"));
    const QString winEscaped = QStringLiteral("C:\\") + escaped + QStringLiteral("\\");
    // Layout: a quiet stop block, the commands echoed under @echo on, a blank line, then a second
    // quiet block that kills the image again, clears the credentials, changes to the folder and
    // starts the program.
    const QStringList expected{
        QStringLiteral("@echo off"),
        QStringLiteral("taskkill /IM Velora_Salao_de_Beleza.exe /F"),
        QStringLiteral("taskkill /IM Velora_Salao_de_Beleza.exe /F"),
        QStringLiteral("taskkill /IM Velora_Salao_de_Beleza.exe /F"),
        QStringLiteral("taskkill /IM Velora_Controle_Fin /F"),
        QStringLiteral("cls"),
        QStringLiteral("@echo on"),
        QStringLiteral("mkdir \"") + winEscaped + QStringLiteral("backups\\2024\\\""),
        QStringLiteral("\"") + winEscaped + QStringLiteral("gbak.exe\" -b -v -t \"127.0.0.1:") + winEscaped
            + QStringLiteral("SALAO_DADOS.FDB\" \"D:\\Cópias\\velora_backup_2024_01_31.fbk\""),
        QStringLiteral("xcopy \"C:\\Pasta (1)\\\\\" \"E:\\\\\""),
        QString(),
        QStringLiteral("@echo off"),
        QStringLiteral("taskkill /IM Velora_Salao_de_Beleza.exe /F"),
        QStringLiteral("set \"ISC_PASSWORD=\""),
        QStringLiteral("set \"ISC_USER=\""),
        QStringLiteral("cd /d \"") + winEscaped + QStringLiteral("\""),
        QStringLiteral("start Velora_Salao_de_Beleza.exe"),
        QStringLiteral("exit"),
    };
    const QString text = script.text(ScriptShell::Cmd, program);
    // Every line, the last included, ends in CRLF, so two characters are chopped before splitting;
    // otherwise the split would end with an empty string.
    QVERIFY(text.endsWith(QStringLiteral("exit\r\n")));
    QCOMPARE(text.chopped(2).split(QStringLiteral("\r\n")), expected);
}

void TestHandOver::batchFrameWithoutRestart()
{
    // An executable name that needs quotes must not become start's window title.
    HandOverScript script;
    // With no commands and no credentials there are no set lines: seven stop lines, a blank, @echo
    // off, taskkill and cd come first, so index 11 is the start line.
    QCOMPARE(script.lines(ScriptShell::Cmd, {QStringLiteral("C:\\Velora\\"), QStringLiteral("Velora Salão.exe"), 1})
                 .mid(11),
             QStringList({QStringLiteral("start \"\" \"Velora Salão.exe\""), QStringLiteral("exit")}));

    script.addCommand(QStringLiteral("echo"), {QStringLiteral("ok")});
    // With restart off, the second kill stays but cd and start are dropped, and exit follows it
    // directly.
    script.setRestart(false);
    const QStringList lines =
        script.lines(ScriptShell::Cmd, {QStringLiteral("C:\\Velora\\"), QStringLiteral("V.exe"), 1});
    QCOMPARE(lines.mid(6), QStringList({QStringLiteral("@echo on"), QStringLiteral("echo ok"), QString(),
                                        QStringLiteral("@echo off"), QStringLiteral("taskkill /IM V.exe /F"),
                                        QStringLiteral("exit")}));
}

void TestHandOver::shFrame()
{
    const QString folder = QStringLiteral("/opt/") + hostile + QStringLiteral("/");
    // Left without its closing quote so each expected line appends the rest of the path and its
    // own quote; each apostrophe in the folder appears as '\''.
    const QString quotedFolder = QStringLiteral("'/opt/Salão & 50% $HOME '\\''it'\\'' (1)/");
    const RunningProgram program{folder, QStringLiteral("Velora_Salao_de_Beleza"), 4242};

    HandOverScript script;
    script.addCommand(QStringLiteral("mkdir"), {QStringLiteral("-p"), folder + QStringLiteral("backups/2024/")});
    script.addCommand(QStringLiteral("/usr/bin/gbak"),
                      {QStringLiteral("-b"), QStringLiteral("-v"), QStringLiteral("-t"),
                       QStringLiteral("127.0.0.1:") + folder + QStringLiteral("SALAO_DADOS.FDB"),
                       QStringLiteral("/home/ana/cópia.fbk")});
    BackupTool::setCredentials(script, QStringLiteral("SYSDBA"), QStringLiteral("segredo"));

    // running() treats a missing process as stopped, one without a readable /proc entry as
    // running, and a zombie (state Z) as stopped; the state is the field after the last ") "
    // because the command name in parentheses may itself hold spaces or parentheses. The loop
    // checks once a second and sends KILL when waited reaches 10, on the eleventh check.
    const QStringList expected{
        QStringLiteral("#!/bin/sh"),
        QStringLiteral("running() {"),
        QStringLiteral("    kill -0 \"$1\" 2>/dev/null || return 1"),
        QStringLiteral("    stat=$(cat \"/proc/$1/stat\" 2>/dev/null) || return 0"),
        QStringLiteral("    stat=${stat##*) }"),
        QStringLiteral("    [ \"${stat%% *}\" != Z ]"),
        QStringLiteral("}"),
        QStringLiteral("kill -TERM 4242 2>/dev/null"),
        QStringLiteral("waited=0"),
        QStringLiteral("while running 4242; do"),
        QStringLiteral("    [ \"$waited\" -eq 10 ] && kill -KILL 4242 2>/dev/null"),
        QStringLiteral("    waited=$((waited + 1))"),
        QStringLiteral("    sleep 1"),
        QStringLiteral("done"),
        QStringLiteral("set -x"),
        QStringLiteral("mkdir -p ") + quotedFolder + QStringLiteral("backups/2024/'"),
        QStringLiteral("/usr/bin/gbak -b -v -t '127.0.0.1:/opt/Salão & 50% $HOME '\\''it'\\'' (1)/SALAO_DADOS.FDB' "
                       "'/home/ana/cópia.fbk'"),
        QStringLiteral("set +x"),
        QStringLiteral("unset ISC_PASSWORD ISC_USER"),
        QStringLiteral("cd ") + quotedFolder + QStringLiteral("' || exit 1"),
        QStringLiteral("exec ") + quotedFolder + QStringLiteral("Velora_Salao_de_Beleza'"),
    };
    // set -x and set +x bracket only the queued commands, and the credentials are unset before cd
    // and exec so the restarted program does not inherit them.
    const QString text = script.text(ScriptShell::Sh, program);
    QVERIFY(!text.contains(QLatin1Char('\r')));
    // The sh text uses bare LF line ends, ending in one, so a single character is chopped before
    // splitting.
    QCOMPARE(text.chopped(1).split(QLatin1Char('\n')), expected);

    // Installed: it works in the user's data folder and starts again from the installed one.
    RunningProgram instalado = program;
    // Only the executable's folder changes: cd still targets the first field's folder, while exec
    // uses the installed path, which needs no quotes.
    instalado.executableFolder = QStringLiteral("/opt/velora-salao/");
    QCOMPARE(script.lines(ScriptShell::Sh, instalado).mid(expected.size() - 2),
             (QStringList{QStringLiteral("cd ") + quotedFolder + QStringLiteral("' || exit 1"),
                          QStringLiteral("exec /opt/velora-salao/Velora_Salao_de_Beleza")}));
}

void TestHandOver::shFrameWithoutRestart()
{
    HandOverScript script;
    script.setRestart(false);
    BackupTool::setCredentials(script, QStringLiteral("SYSDBA"), QStringLiteral("segredo"));
    // The fourteen stop lines (shebang, six for running(), kill, waited and the five-line loop)
    // come first, so index 14 starts the empty set -x block.
    const QStringList lines = script.lines(ScriptShell::Sh, {QStringLiteral("/opt/v/"), QStringLiteral("v"), 7});
    // With no restart, the unset, cd and exec lines give way to exit 0, even though credentials
    // were set.
    QCOMPARE(lines.mid(14), QStringList({QStringLiteral("set -x"), QStringLiteral("set +x"), QStringLiteral("exit 0")}));
}

void TestHandOver::passwordStaysOutOfTheScript()
{
    // The password holds characters special to both sh and cmd, so any quoting that let it into
    // the text would show up.
    const QString password = QStringLiteral("s3nh4 'com' $aspas \"&\" 100%");
    HandOverScript script;
    BackupTool::setCredentials(script, QStringLiteral("SYSDBA"), password);
    script.addCommand(BackupTool::caminhoGbak(), {QStringLiteral("-r"), QStringLiteral("/tmp/a.fbk"),
                                                  QStringLiteral("127.0.0.1:/tmp/a.fdb")});
    // It lives only in the environment handed to the script, which the live test confirms through
    // senha.txt.
    QCOMPARE(script.environment().value(QStringLiteral("ISC_PASSWORD")), password);
    for (const ScriptShell shell : {ScriptShell::Sh, ScriptShell::Cmd}) {
        const QString text = script.text(shell, {QStringLiteral("/opt/v/"), QStringLiteral("v"), 7});
        QVERIFY(!text.contains(QStringLiteral("s3nh4")));
        QVERIFY(!text.contains(QStringLiteral("-password"), Qt::CaseInsensitive));
    }
}

void TestHandOver::shScriptStopsRunsAndRestarts()
{
#ifdef Q_OS_WIN
    QSKIP("POSIX hand-over");
#endif
    // The app folder itself gets the hostile name, so comando.sh and its log live under a path
    // that needs quoting everywhere.
    const QString folder = m_appFolder->filePath(hostile) + QLatin1Char('/');
    QVERIFY(QDir().mkpath(folder));
    AppFolder::redirect(folder);

    // The program: the first instance waits to be stopped; the restarted one notes
    // its folder and what it inherited, then ends.
    writeExecutable(folder + QStringLiteral("Velora_Salao_de_Beleza"),
                    "#!/bin/sh\n"
                    "[ \"$1\" = esperar ] && exec sleep 300\n"
                    "printf '%s\\n%s\\n' \"$(pwd)\" \"${ISC_PASSWORD-nenhuma}\" > reiniciado.txt\n");
    // The command: writes each argument, NUL-terminated, and the password it was given.
    writeExecutable(folder + QStringLiteral("grava argumentos"),
                    "#!/bin/sh\n"
                    "printf '%s\\000' \"$@\" > \"$(dirname \"$0\")/argumentos.bin\"\n"
                    "printf '%s' \"$ISC_PASSWORD\" > \"$(dirname \"$0\")/senha.txt\"\n");

    QProcess running;
    running.setWorkingDirectory(folder);
    // With esperar the fake program execs sleep, keeping its pid, so the pid the script signals is
    // the one QProcess watches.
    running.start(folder + QStringLiteral("Velora_Salao_de_Beleza"), {QStringLiteral("esperar")});
    QVERIFY(running.waitForStarted());

    // Each argument must reach the command as one unchanged word, including the empty one, the
    // line break, the glob, the backquote and the leading dash.
    const QStringList arguments{hostile, QStringLiteral("it's"), QStringLiteral("$HOME"), QStringLiteral("a&&b"),
                                QStringLiteral("50%"), QString(), QStringLiteral("linha\nquebrada"),
                                QStringLiteral("*"), QStringLiteral("`id`"), QStringLiteral("-x")};
    const QString password = QStringLiteral("s3nh4 'x' $y &");
    HandOverScript script;
    script.addCommand(folder + QStringLiteral("grava argumentos"), arguments);
    BackupTool::setCredentials(script, QStringLiteral("SYSDBA"), password);

    const QString path =
        HandOver::write(script, RunningProgram{folder, QStringLiteral("Velora_Salao_de_Beleza"), running.processId()});
    QCOMPARE(path, folder + QStringLiteral("comando.sh"));
    // QFile::permissions also reports User flags for the current user, which mirror the owner's
    // here; masking them leaves exactly owner read, write and execute, with nothing for group or
    // others.
    QCOMPARE(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY(!readFile(path).contains("s3nh4"));
    // The stop, commands and restart happen after launch returns, hence the polling below.
    QVERIFY(HandOver::launch(path, script));

    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(folder + QStringLiteral("reiniciado.txt")), 60000);
    QTRY_COMPARE_WITH_TIMEOUT(running.state(), QProcess::NotRunning, 10000);
    // TERM ends sleep by signal, which QProcess reports as a crash exit.
    QCOMPARE(running.exitStatus(), QProcess::CrashExit);  // stopped by the script's signal

    QByteArray expectedArguments;
    // Built the way the command's printf '%s\000' writes them, so the empty argument adds just a
    // NUL.
    for (const QString& argument : arguments)
        expectedArguments += argument.toUtf8() + '\0';
    QCOMPARE(readFile(folder + QStringLiteral("argumentos.bin")), expectedArguments);
    QCOMPARE(QString::fromUtf8(readFile(folder + QStringLiteral("senha.txt"))), password);
    // Restarted from its folder, without the password in its environment.
    QCOMPARE(QString::fromUtf8(readFile(folder + QStringLiteral("reiniciado.txt"))),
             QDir(folder).absolutePath() + QStringLiteral("\nnenhuma\n"));
    QVERIFY(readFile(folder + QStringLiteral("comando.log")).contains("grava argumentos"));
}

void TestHandOver::failedCommandSkipsTheRestAndNothingLeaksIntoTheRestart()
{
#ifdef Q_OS_WIN
    QSKIP("POSIX hand-over");
#else
    const QString folder = m_appFolder->path() + QLatin1Char('/');
    // The restarted program notes its open descriptors, and the blocked and ignored signals
    // that every program it starts inherits.
    writeExecutable(folder + QStringLiteral("Velora_Salao_de_Beleza"),
                    "#!/bin/sh\n"
                    "[ \"$1\" = esperar ] && exec sleep 300\n"
                    "for f in /proc/$$/fd/*; do readlink \"$f\"; done > descritores.txt\n"
                    "grep -E '^Sig(Blk|Ign)' /proc/self/status > sinais.txt\n"
                    ": > reiniciado.txt\n");
    QProcess running;
    running.start(folder + QStringLiteral("Velora_Salao_de_Beleza"), {QStringLiteral("esperar")});
    QVERIFY(running.waitForStarted());

    // What the database engine leaves behind: a lock file open without close-on-exec, and a
    // blocked termination signal in the thread that starts the hand-over.
    const QByteArray trava = QFile::encodeName(folder + QStringLiteral("fb_lock_teste"));
    // Opened without O_CLOEXEC, so it stays open across exec unless the hand-over closes it.
    const int descritor = ::open(trava.constData(), O_RDWR | O_CREAT, 0600);
    QVERIFY(descritor >= 0);
    sigset_t bloqueados;
    sigemptyset(&bloqueados);
    // SIGTERM and SIGUSR1 are blocked in this thread and SIGUSR2 is ignored below; a child
    // inherits both the blocked mask and ignored dispositions across exec.
    sigaddset(&bloqueados, SIGTERM);
    sigaddset(&bloqueados, SIGUSR1);
    sigset_t antes;
    ::pthread_sigmask(SIG_BLOCK, &bloqueados, &antes);
    const auto ignorado = ::signal(SIGUSR2, SIG_IGN);

    HandOverScript script;
    // With stop at failure, false ends the commands, so the second touch must not run while the
    // restart still happens.
    script.setStopAtFailure(true);
    script.addCommand(QStringLiteral("touch"), {folder + QStringLiteral("primeiro")});
    script.addCommand(QStringLiteral("false"));
    script.addCommand(QStringLiteral("touch"), {folder + QStringLiteral("depois da falha")});
    const QString path =
        HandOver::write(script, RunningProgram{folder, QStringLiteral("Velora_Salao_de_Beleza"), running.processId()});
    // State is restored right after launch and before the check, so a failed launch does not leave
    // this thread with blocked signals, an ignored SIGUSR2 and an open descriptor.
    const bool lancado = HandOver::launch(path, script);
    ::signal(SIGUSR2, ignorado);
    ::pthread_sigmask(SIG_SETMASK, &antes, nullptr);
    ::close(descritor);
    QVERIFY(lancado);

    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(folder + QStringLiteral("reiniciado.txt")), 60000);
    QVERIFY(QFile::exists(folder + QStringLiteral("primeiro")));
    QVERIFY(!QFile::exists(folder + QStringLiteral("depois da falha")));
    const QString descritores = QString::fromUtf8(readFile(folder + QStringLiteral("descritores.txt")));
    // readlink lists each descriptor the restarted program holds; the lock file must not be among
    // them.
    QVERIFY2(!descritores.contains(QStringLiteral("fb_lock_teste")), qPrintable(descritores));
    // Both masks must be all clear: nothing blocked and nothing ignored in the restarted program.
    QCOMPARE(QString::fromUtf8(readFile(folder + QStringLiteral("sinais.txt"))).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
             QStringList({QStringLiteral("SigBlk:\t0000000000000000"), QStringLiteral("SigIgn:\t0000000000000000")}));
#endif
}

void TestHandOver::batchFrameStopsAtAFailedCommand()
{
    HandOverScript script;
    script.setStopAtFailure(true);
    script.addCommand(QStringLiteral("gbak.exe"), {QStringLiteral("-c")});
    script.addCommand(QStringLiteral("move"), {QStringLiteral("/y"), QStringLiteral("a"), QStringLiteral("b")});
    const QStringList lines = script.lines(ScriptShell::Cmd, {QStringLiteral("C:\\V\\"), QStringLiteral("V.exe"), 1});
    // After the seven stop lines each command is followed by an errorlevel test, true for any exit
    // code of 1 or more, jumping to the label after the last command.
    QCOMPARE(lines.mid(7, 6), QStringList({QStringLiteral("gbak.exe -c"), QStringLiteral("if errorlevel 1 goto fim_comandos"),
                                           QStringLiteral("move /y a b"), QStringLiteral("if errorlevel 1 goto fim_comandos"),
                                           QStringLiteral(":fim_comandos"), QString()}));
    // The program starts again all the same.
    QVERIFY(lines.contains(QStringLiteral("start V.exe")));
}

void TestHandOver::restartWritesTheScriptAndReportsAFailedLaunch()
{
#ifdef Q_OS_WIN
    QSKIP("POSIX hand-over");
#endif
    QString launched;
    // The hook records the script path instead of starting anything, so the kill aimed at this
    // test process never runs.
    HandOver::redirectLaunch([&launched](const QString& scriptPath, const HandOverScript&) {
        launched = scriptPath;
        return true;
    });
    funcaoReiniciarPrograma({ShellCommand{QStringLiteral("true"), {}}});
    QCOMPARE(launched, AppFolder::filePath(QStringLiteral("comando.sh")));
    const QStringList lines = QString::fromUtf8(readFile(launched)).split(QLatin1Char('\n'));
    // The script targets the test process's own pid, and exec restarts the test executable's name
    // from the redirected app folder.
    QVERIFY(lines.contains(QStringLiteral("kill -TERM %1 2>/dev/null").arg(QCoreApplication::applicationPid())));
    QVERIFY(lines.contains(QStringLiteral("true")));
    QVERIFY(lines.contains(QStringLiteral("exec ") + ShellQuote::sh(AppFolder::filePath(
                                                         QFileInfo(QCoreApplication::applicationFilePath()).fileName()))));

    HandOver::redirectLaunch([](const QString&, const HandOverScript&) { return false; });
    // A launch that reports failure makes funcaoReiniciarPrograma throw PlatformError, here with
    // no commands at all.
    QVERIFY_THROWS_EXCEPTION(PlatformError, funcaoReiniciarPrograma());
}

void TestHandOver::gbakBesideTheExecutableWins()
{
#ifdef Q_OS_WIN
    QSKIP("POSIX hand-over");
#endif
    // Without a gbak in the app folder, caminhoGbak falls back to the PATH lookup, or to the bare
    // name when PATH has none.
    QString onPath = QStandardPaths::findExecutable(QStringLiteral("gbak"));
    if (onPath.isEmpty())
        onPath = QStringLiteral("gbak");
    QCOMPARE(BackupTool::caminhoGbak(), onPath);

    // A file named gbak without the execute bit is passed over.
    writeFile(AppFolder::filePath(QStringLiteral("gbak")), "#!/bin/sh\n");  // not executable
    QCOMPARE(BackupTool::caminhoGbak(), onPath);

    // Rewritten with the owner execute bit, the app-folder copy now wins over PATH.
    writeExecutable(AppFolder::filePath(QStringLiteral("gbak")), "#!/bin/sh\n");
    QCOMPARE(BackupTool::caminhoGbak(), AppFolder::filePath(QStringLiteral("gbak")));
}

// A step whose own words explain its failure (gbak's "ERROR" lines) sends its error output to
// the outcome's details in either shell; the other steps keep theirs in the console.
void TestHandOver::errorOutputOfAStepJoinsTheOutcome()
{
    HandOverScript script;
    script.setOutcome(QStringLiteral("ok"), QStringLiteral("criacao"));
    // failingWith gives the step's failure text and withErrorsInDetails routes its stderr to
    // comando.detalhes; the move step has neither.
    script.addCommand(ShellCommand(QStringLiteral("gbak"), {QStringLiteral("-c")}).failingWith(QStringLiteral("f1")).withErrorsInDetails());
    script.addCommand(ShellCommand::move(QStringLiteral("/d/a"), QStringLiteral("/d/b")));
    QCOMPARE(script.operation(), QStringLiteral("criacao"));

    const QStringList sh = script.lines(ScriptShell::Sh, {QStringLiteral("/opt/v w/"), QStringLiteral("v"), 7});
    // The details file sits in the program's folder, quoted because of its blank, and the step's
    // stderr is appended with 2>>.
    QVERIFY(sh.contains(QStringLiteral("if ! gbak -c 2>>'/opt/v w/comando.detalhes'; then resultado=1")));
    // Steps form one if/elif chain, so a failing step sets resultado to its number and the later
    // ones are skipped.
    QVERIFY(sh.contains(QStringLiteral("elif ! mv -f -- /d/a /d/b; then resultado=2")));
    const QStringList cmd = script.lines(ScriptShell::Cmd, {QStringLiteral("C:/V W/"), QStringLiteral("V.exe"), 1});
    // The batch form converts the folder to backslashes; the move step keeps its error output in
    // the console.
    QVERIFY(cmd.contains(QStringLiteral("gbak -c 2>>\"C:\\V W\\comando.detalhes\"")));
    QVERIFY(cmd.contains(QStringLiteral("move /y \"\\d\\a\" \"\\d\\b\"")));
}

// File steps in each shell's words, every step checked, the failed step's number kept for the next
// start, undo steps only after a failure and scratch removal always.
void TestHandOver::outcomeFrames()
{
    HandOverScript script;
    script.setOutcome(QStringLiteral("ok"));
    script.addCommand(ShellCommand(QStringLiteral("gbak"), {QStringLiteral("-c")}).failingWith(QStringLiteral("f1")));
    script.addCommand(ShellCommand::move(QStringLiteral("/d/") + hostile, QStringLiteral("/d/b")));
    script.addCommand(ShellCommand::copy(QStringLiteral("/d/b"), QStringLiteral("/e/")));
    // Undo steps run in the order added and only when resultado is not 0; moveIfMissing restores
    // the old file only if the target is absent.
    script.addOnFailure(ShellCommand::remove(QStringLiteral("/d/it's")));
    script.addOnFailure(ShellCommand::moveIfMissing(QStringLiteral("/d/b.anterior"), QStringLiteral("/d/b")));
    // Scratch removal follows the undo block and runs whatever the outcome.
    script.addFinally(ShellCommand::removeFolder(QStringLiteral("/t/x y")));
    // setOutcome alone has turned stop-at-failure on.
    QVERIFY(script.stopAtFailure());

    const QString quoted = ShellQuote::sh(QStringLiteral("/d/") + hostile);
    const QStringList sh = script.lines(ScriptShell::Sh, {QStringLiteral("/opt/v w/"), QStringLiteral("v"), 7});
    // Example: if mv fails, resultado is 2, cp is skipped, both undo steps run, and the folder is
    // still removed.
    const qsizetype first = sh.indexOf(QStringLiteral("set -x")) + 1;
    QCOMPARE(sh.mid(first, sh.indexOf(QStringLiteral("set +x")) - first),
             QStringList({QStringLiteral("if ! gbak -c; then resultado=1"),
                          QStringLiteral("elif ! mv -f -- ") + quoted + QStringLiteral(" /d/b; then resultado=2"),
                          QStringLiteral("elif ! cp -f -- /d/b /e/; then resultado=3"),
                          QStringLiteral("else resultado=0"),
                          QStringLiteral("fi"),
                          QStringLiteral("if [ \"$resultado\" != 0 ]; then"),
                          QStringLiteral("    rm -f -- '/d/it'\\''s'"),
                          QStringLiteral("    { [ -e /d/b ] || mv -f -- /d/b.anterior /d/b; }"),
                          QStringLiteral("fi"),
                          QStringLiteral("rm -rf -- '/t/x y'"),
                          QStringLiteral("printf '%s\\n' \"$resultado\" > '/opt/v w/comando.resultado'")}));

    const QStringList cmd = script.lines(ScriptShell::Cmd, {QStringLiteral("C:/V W/"), QStringLiteral("V.exe"), 1});
    // In batch, resultado is set before each step, so goto falhou carries the failing step's
    // number; success sets 0 and jumps past the undo block to :concluido. With the redirection
    // written before echo, a one-digit value is echoed rather than read as a stream number.
    QCOMPARE(cmd.mid(7, 22),
             QStringList({QStringLiteral("set \"resultado=1\""), QStringLiteral("gbak -c"),
                          QStringLiteral("if errorlevel 1 goto falhou"), QStringLiteral("set \"resultado=2\""),
                          QStringLiteral("move /y \"\\d\\Salão & 50%% $HOME 'it' (1)\" \"\\d\\b\""),
                          QStringLiteral("if errorlevel 1 goto falhou"), QStringLiteral("set \"resultado=3\""),
                          QStringLiteral("copy /y \"\\d\\b\" \"\\e\\\""), QStringLiteral("if errorlevel 1 goto falhou"),
                          QStringLiteral("set \"resultado=0\""), QStringLiteral("goto concluido"), QStringLiteral(":falhou"),
                          QStringLiteral("if exist \"\\d\\it's\" del /f /q \"\\d\\it's\""),
                          QStringLiteral("if not exist \"\\d\\b\" move /y \"\\d\\b.anterior\" \"\\d\\b\""),
                          QStringLiteral(":concluido"),
                          QStringLiteral("if exist \"\\t\\x y\" rd /s /q \"\\t\\x y\""),
                          QStringLiteral(">\"C:\\V W\\comando.resultado\" echo %resultado%"), QString(),
                          QStringLiteral("@echo off"), QStringLiteral("taskkill /IM V.exe /F"),
                          QStringLiteral("cd /d \"C:\\V W\\\""), QStringLiteral("start V.exe")}));
}

void TestHandOver::outcomeReachesTheNextStart_data()
{
    QTest::addColumn<QString>("failingStep");  // the command that fails ("" none)
    QTest::addColumn<bool>("success");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("files");  // what the folder holds afterwards

    // b went to b.anterior and novo to b, and no undo ran, so both remain.
    QTest::newRow("all ran") << "" << true << "tudo certo" << QStringList{QStringLiteral("b"), QStringLiteral("b.anterior")};
    // Nothing moved; the undo removes novo, and moveIfMissing finds b present, so only the old b
    // remains.
    QTest::newRow("first failed") << "primeiro" << false << "o primeiro falhou" << QStringList{QStringLiteral("b")};
    // b went to b.anterior and the replaced step left novo; the undo removes novo and moves
    // b.anterior back, leaving only the old b.
    QTest::newRow("second failed") << "segundo" << false << "a troca falhou" << QStringList{QStringLiteral("b")};
}

void TestHandOver::outcomeReachesTheNextStart()
{
#ifdef Q_OS_WIN
    QSKIP("POSIX hand-over");
#else
    QFETCH(QString, failingStep);
    QFETCH(bool, success);
    QFETCH(QString, text);
    QFETCH(QStringList, files);

    const QString folder = m_appFolder->path() + QLatin1Char('/');
    writeExecutable(folder + QStringLiteral("Velora_Salao_de_Beleza"),
                    "#!/bin/sh\n[ \"$1\" = esperar ] && exec sleep 300\n: > reiniciado.txt\n");
    const QString data = folder + QStringLiteral("dados/");
    QVERIFY(QDir().mkpath(data));
    QVERIFY(QDir().mkpath(folder + QStringLiteral("temporaria/x")));
    writeFile(data + QStringLiteral("b"), "antigo");
    writeFile(data + QStringLiteral("novo"), "novo");
    QProcess running;
    running.start(folder + QStringLiteral("Velora_Salao_de_Beleza"), {QStringLiteral("esperar")});
    QVERIFY(running.waitForStarted());

    // The chosen step becomes false with the same failure text, so its files stay put while the
    // outcome still names it.
    const auto step = [&](const QString& name, const ShellCommand& command) {
        return name == failingStep ? ShellCommand(QStringLiteral("false")).failingWith(command.failure) : command;
    };
    HandOverScript script;
    script.setOutcome(QStringLiteral("tudo certo"));
    script.addCommand(step(QStringLiteral("primeiro"),
                           ShellCommand::move(data + QStringLiteral("b"), data + QStringLiteral("b.anterior"))
                               .failingWith(QStringLiteral("o primeiro falhou"))));
    script.addCommand(step(QStringLiteral("segundo"), ShellCommand::move(data + QStringLiteral("novo"), data + QStringLiteral("b"))
                                                           .failingWith(QStringLiteral("a troca falhou"))));
    script.addOnFailure(ShellCommand::remove(data + QStringLiteral("novo")));
    script.addOnFailure(ShellCommand::moveIfMissing(data + QStringLiteral("b.anterior"), data + QStringLiteral("b")));
    script.addFinally(ShellCommand::removeFolder(folder + QStringLiteral("temporaria")));
    const QString path =
        HandOver::write(script, RunningProgram{folder, QStringLiteral("Velora_Salao_de_Beleza"), running.processId()});
    QVERIFY(HandOver::launch(path, script));
    QVERIFY(HandOver::launched());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(folder + QStringLiteral("reiniciado.txt")), 60000);

    QCOMPARE(QDir(data).entryList(QDir::Files, QDir::Name), files);
    QCOMPARE(readFile(data + QStringLiteral("b")), QByteArray(success ? "novo" : "antigo"));
    QVERIFY(!QFile::exists(folder + QStringLiteral("temporaria")));
    // takeOutcome gives success with the outcome text, or failure with the failed step's text.
    const HandOver::Outcome outcome = HandOver::takeOutcome();
    QVERIFY(outcome.reported);
    QCOMPARE(outcome.success, success);
    QCOMPARE(outcome.text, text);
    // Read once.
    QVERIFY(!HandOver::takeOutcome().reported);
#endif
}

// A path that holds "%2" or "%3" is written as it is, and the step keeps its own number.
void TestHandOver::stepNumberStaysOutOfThePaths()
{
    HandOverScript script;
    script.setOutcome(QStringLiteral("ok"));
    // Both paths keep their %2 and %3, and resultado still takes the step's number 1.
    script.addCommand(ShellCommand::move(QStringLiteral("/d/a%2b"), QStringLiteral("/d/%3")));
    const QStringList sh = script.lines(ScriptShell::Sh, {QStringLiteral("/opt/v/"), QStringLiteral("v"), 7});
    QVERIFY2(sh.contains(QStringLiteral("if ! mv -f -- '/d/a%2b' '/d/%3'; then resultado=1")), qPrintable(sh.join('\n')));
}

void TestHandOver::checksAndExplanationsJoinTheOutcome_data()
{
    QTest::addColumn<QString>("failing");  // "": none; "check": the first step's check; "second": the second step
    QTest::addColumn<bool>("success");
    QTest::addColumn<QString>("text");

    // Texts join with single spaces in run order: outcome or failure text, each check's output
    // that ran, then the explanation.
    QTest::newRow("all ran") << "" << true << "tudo certo verificado";
    // The first step succeeds but its check exits 1, so the step counts as failed, followed by
    // what the check printed.
    QTest::newRow("check failed") << "check" << false << "o primeiro falhou reprovado";
    // The first check already printed verificado before the second step failed; the explanation
    // runs only then and adds its output last.
    QTest::newRow("explained failure") << "second" << false << "o segundo falhou verificado em uso por fulano";
}

// A check belongs to its command's step and what it prints joins the outcome; an explanation
// runs only when its step fails.
void TestHandOver::checksAndExplanationsJoinTheOutcome()
{
#ifdef Q_OS_WIN
    QSKIP("POSIX hand-over");
#else
    QFETCH(QString, failing);
    QFETCH(bool, success);
    QFETCH(QString, text);

    const QString folder = m_appFolder->path() + QLatin1Char('/');
    writeExecutable(folder + QStringLiteral("Velora_Salao_de_Beleza"),
                    "#!/bin/sh\n[ \"$1\" = esperar ] && exec sleep 300\n: > reiniciado.txt\n");
    QProcess running;
    running.start(folder + QStringLiteral("Velora_Salao_de_Beleza"), {QStringLiteral("esperar")});
    QVERIFY(running.waitForStarted());
    // Each step runs its code through /bin/sh -c, so a row can set its exit status and output.
    const auto sh = [](const QString& code) { return ShellCommand(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), code}); };

    HandOverScript script;
    script.setOutcome(QStringLiteral("tudo certo"));
    script.addCommand(sh(QStringLiteral("exit 0")).failingWith(QStringLiteral("o primeiro falhou")));
    script.checkLastCommand(failing == QLatin1String("check") ? sh(QStringLiteral("echo reprovado; exit 1"))
                                                              : sh(QStringLiteral("echo verificado")));
    script.addCommand(sh(failing == QLatin1String("second") ? QStringLiteral("exit 1") : QStringLiteral("exit 0"))
                          .failingWith(QStringLiteral("o segundo falhou")));
    script.explainLastFailure(sh(QStringLiteral("echo em uso por fulano")));
    const QString path =
        HandOver::write(script, RunningProgram{folder, QStringLiteral("Velora_Salao_de_Beleza"), running.processId()});
    QVERIFY(HandOver::launch(path, script));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(folder + QStringLiteral("reiniciado.txt")), 60000);

    const HandOver::Outcome outcome = HandOver::takeOutcome();
    QCOMPARE(outcome.success, success);
    QCOMPARE(outcome.text, text);
    // No details file remains in the folder once the outcome has been taken.
    QVERIFY(!QFile::exists(folder + HandOverScript::detailsFileName()));
#endif
}

// The GUI-less QCoreApplication supplies the applicationPid and applicationFilePath that the
// restart test checks.
QTEST_GUILESS_MAIN(TestHandOver)
#include "tst_handover.moc"

/*
 * Builds the text of the hand-over script for cmd.exe or sh. The script first stops the running
 * program (by image name on Windows, by process id with TERM and then KILL on POSIX), then runs
 * the queued steps, optionally records which step failed, and may start the program again. A
 * ShellCommand is either a file step identified by its kind, which each shell renders in its own
 * syntax, or an arbitrary program whose words are quoted through ShellQuote. HandOverScript
 * collects the main commands, per-step checks and explainers keyed by the index of the command
 * added before them, failure and finally commands, and extra environment variables. With an
 * outcome, the outcome lines replace the plain command list and write the failed step's number to
 * a file.
 */
#include "HandOverScript.h"

#include "AppFolder.h"
#include "PlatformError.h"
#include "ShellQuote.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// The companion program of the same package; the batch stops it too.
const QString companionImage = QStringLiteral("Velora_Controle_Fin");

// Seconds the sh frame waits after SIGTERM before it sends SIGKILL.
constexpr int secondsBeforeKill = 10;

// cmd parses its own built-in commands itself, which is why cmdCommandLine quotes their arguments
// with ShellQuote::cmd rather than ShellQuote::cmdArgument; the match ignores case, as cmd does.
bool isCmdBuiltin(const QString& program)
{
    static const QStringList builtins = {
        QStringLiteral("call"),  QStringLiteral("cd"),    QStringLiteral("chdir"), QStringLiteral("cls"),
        QStringLiteral("copy"),  QStringLiteral("del"),   QStringLiteral("echo"),  QStringLiteral("erase"),
        QStringLiteral("md"),    QStringLiteral("mkdir"), QStringLiteral("move"),  QStringLiteral("pause"),
        QStringLiteral("rd"),    QStringLiteral("ren"),   QStringLiteral("rename"), QStringLiteral("rmdir"),
        QStringLiteral("start"), QStringLiteral("type"),
    };
    return builtins.contains(program, Qt::CaseInsensitive);
}

QString cmdPath(const QString& path)
{
    // Forward slashes become backslashes before quoting, because cmd built-ins such as copy and
    // del read "/" as the start of a switch.
    return ShellQuote::cmd(QString(path).replace(QLatin1Char('/'), QLatin1Char('\\')));
}

QString cmdCommandLine(const ShellCommand& command)
{
    using Kind = ShellCommand::Kind;
    const QStringList& a = command.arguments;
    switch (command.kind) {
    case Kind::Copy:
        // a.value gives an empty string for a missing argument; fileStep already rejects empty
        // paths for every file-step kind.
        return QStringLiteral("copy /y %1 %2").arg(cmdPath(a.value(0)), cmdPath(a.value(1)));
    case Kind::Move:
        return QStringLiteral("move /y %1 %2").arg(cmdPath(a.value(0)), cmdPath(a.value(1)));
    case Kind::Remove:
        // The existence test keeps del from running on a path that is already gone.
        return QStringLiteral("if exist %1 del /f /q %1").arg(cmdPath(a.value(0)));
    case Kind::RemoveFolder:
        return QStringLiteral("if exist %1 rd /s /q %1").arg(cmdPath(a.value(0)));
    case Kind::MoveIfMissing:
        // The move happens only when the target does not exist yet; otherwise the step does
        // nothing.
        return QStringLiteral("if not exist %2 move /y %1 %2").arg(cmdPath(a.value(0)), cmdPath(a.value(1)));
    case Kind::Program:
        break;
    }
    const bool builtin = isCmdBuiltin(command.program);
    QStringList words{ShellQuote::cmd(command.program)};
    for (const QString& argument : command.arguments)
        words << (builtin ? ShellQuote::cmd(argument) : ShellQuote::cmdArgument(argument));
    return words.join(QLatin1Char(' '));
}

QString shCommandLine(const ShellCommand& command)
{
    using Kind = ShellCommand::Kind;
    const QStringList& a = command.arguments;
    switch (command.kind) {
    case Kind::Copy:
        // "--" ends option parsing, so a path beginning with "-" is taken as a name; -f keeps cp
        // and mv from prompting.
        return QStringLiteral("cp -f -- %1 %2").arg(ShellQuote::sh(a.value(0)), ShellQuote::sh(a.value(1)));
    case Kind::Move:
        return QStringLiteral("mv -f -- %1 %2").arg(ShellQuote::sh(a.value(0)), ShellQuote::sh(a.value(1)));
    case Kind::Remove:
        // -f makes removing an absent file succeed, matching the "if exist" guard of the cmd form.
        return QStringLiteral("rm -f -- %1").arg(ShellQuote::sh(a.value(0)));
    case Kind::RemoveFolder:
        return QStringLiteral("rm -rf -- %1").arg(ShellQuote::sh(a.value(0)));
    case Kind::MoveIfMissing:
        // Braces: the step stays one command inside "if ! ...".
        return QStringLiteral("{ [ -e %2 ] || mv -f -- %1 %2; }").arg(ShellQuote::sh(a.value(0)), ShellQuote::sh(a.value(1)));
    case Kind::Program:
        break;
    }
    // The program and each argument are quoted separately with ShellQuote::sh and joined with
    // spaces.
    QStringList words{ShellQuote::sh(command.program)};
    for (const QString& argument : command.arguments)
        words << ShellQuote::sh(argument);
    return words.join(QLatin1Char(' '));
}

// "start" takes a first quoted word as the window title.
QString cmdStartLine(const QString& executable)
{
    // An empty title "" is inserted only when quoting produced a leading quote, so start never
    // takes the quoted executable as the window title.
    const QString quoted = ShellQuote::cmd(executable);
    return quoted.startsWith(QLatin1Char('"')) ? QStringLiteral("start \"\" ") + quoted
                                               : QStringLiteral("start ") + quoted;
}

QString nativeFolder(const QString& folder, ScriptShell shell)
{
    QString f = folder;
    // A trailing separator is added so a file name can be appended directly; for cmd every "/"
    // also becomes "\", so "C:/App" becomes "C:\App\".
    if (!f.endsWith(QLatin1Char('/')) && !f.endsWith(QLatin1Char('\\')))
        f += QLatin1Char('/');
    return shell == ScriptShell::Cmd ? QString(f).replace(QLatin1Char('/'), QLatin1Char('\\')) : f;
}

}  // namespace

RunningProgram RunningProgram::current()
{
    // executableFolder is filled only for an installed copy; when it is empty, cmdLines and
    // shLines start the executable from folder.
    return {AppFolder::path(), QFileInfo(QCoreApplication::applicationFilePath()).fileName(),
            QCoreApplication::applicationPid(), AppFolder::installed() ? AppFolder::programPath() : QString()};
}

ScriptShell HandOverScript::nativeShell()
{
#ifdef Q_OS_WIN
    return ScriptShell::Cmd;
#else
    return ScriptShell::Sh;
#endif
}

QString HandOverScript::fileName(ScriptShell shell)
{
    // There is one fixed name per shell, so each write replaces the previous script.
    return shell == ScriptShell::Cmd ? QStringLiteral("comando.bat") : QStringLiteral("comando.sh");
}

void HandOverScript::addCommand(const QString& program, const QStringList& arguments)
{
    addCommand(ShellCommand{program, arguments});
}

void HandOverScript::addCommand(const ShellCommand& command)
{
    // File steps always pass this test, because fileStep gives them a fixed program name even
    // though the shells render them from kind.
    if (command.program.isEmpty())
        throw PlatformError(QStringLiteral("Comando sem programa para o arquivo de comandos."));
    m_commands << command;
}

namespace {

ShellCommand fileStep(ShellCommand::Kind kind, const char* program, const QStringList& arguments)
{
    for (const QString& argument : arguments) {
        if (argument.isEmpty())
            throw PlatformError(QStringLiteral("Caminho vazio para o arquivo de comandos."));
    }
    // The program name only labels the step; cmdCommandLine and shCommandLine build the actual
    // line from kind.
    ShellCommand c{QLatin1String(program), arguments};
    c.kind = kind;
    return c;
}

}  // namespace

ShellCommand ShellCommand::copy(const QString& file, const QString& destination)
{
    return fileStep(Kind::Copy, "cp", {file, destination});
}

ShellCommand ShellCommand::move(const QString& file, const QString& newName)
{
    return fileStep(Kind::Move, "mv", {file, newName});
}

ShellCommand ShellCommand::remove(const QString& file)
{
    return fileStep(Kind::Remove, "rm", {file});
}

ShellCommand ShellCommand::removeFolder(const QString& folder)
{
    return fileStep(Kind::RemoveFolder, "rm", {folder});
}

ShellCommand ShellCommand::moveIfMissing(const QString& file, const QString& name)
{
    return fileStep(Kind::MoveIfMissing, "mv", {file, name});
}

ShellCommand ShellCommand::failingWith(const QString& text) const
{
    ShellCommand c = *this;
    c.failure = text;
    return c;
}

ShellCommand ShellCommand::withErrorsInDetails() const
{
    ShellCommand c = *this;
    c.errorsInDetails = true;
    return c;
}

void HandOverScript::setOutcome(const QString& success, const QString& operation)
{
    // A null text is stored as an empty, non-null string.
    m_success = success.isNull() ? QStringLiteral("") : success;
    m_operation = operation;
}

void HandOverScript::addOnFailure(const ShellCommand& command)
{
    if (command.program.isEmpty())
        throw PlatformError(QStringLiteral("Comando sem programa para o arquivo de comandos."));
    m_onFailure << command;
}

void HandOverScript::addFinally(const ShellCommand& command)
{
    if (command.program.isEmpty())
        throw PlatformError(QStringLiteral("Comando sem programa para o arquivo de comandos."));
    m_finally << command;
}

void HandOverScript::explainLastFailure(const ShellCommand& explainer)
{
    if (m_commands.isEmpty() || explainer.program.isEmpty())
        throw PlatformError(QStringLiteral("Comando sem programa para o arquivo de comandos."));
    // The explainer is keyed by the index of the last command added and throws when there is none
    // yet; a second call for the same command replaces the first.
    m_explainers.insert(m_commands.size() - 1, explainer);
}

void HandOverScript::checkLastCommand(const ShellCommand& check)
{
    if (m_commands.isEmpty() || check.program.isEmpty())
        throw PlatformError(QStringLiteral("Comando sem programa para o arquivo de comandos."));
    // Checks are keyed the same way and throw under the same conditions.
    m_checks.insert(m_commands.size() - 1, check);
}

void HandOverScript::setEnvironment(const QString& name, const QString& value)
{
    // A name must be letters, digits and underscores and must not start with a digit, so it can be
    // written unquoted in the set and unset lines.
    static const QRegularExpression validName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!validName.match(name).hasMatch())
        throw PlatformError(QStringLiteral("Nome de variável de ambiente inválido: \"%1\".").arg(name));
    m_environment.insert(name, value);
}

QStringList HandOverScript::lines(ScriptShell shell, const RunningProgram& program) const
{
    return shell == ScriptShell::Cmd ? cmdLines(program) : shLines(program);
}

QString HandOverScript::text(ScriptShell shell, const RunningProgram& program) const
{
    const QString end = shell == ScriptShell::Cmd ? QStringLiteral("\r\n") : QStringLiteral("\n");
    // Lines end in CRLF for cmd and LF for sh, and one more terminator completes the last line.
    return lines(shell, program).join(end) + end;
}

QStringList HandOverScript::cmdLines(const RunningProgram& program) const
{
    // taskkill /IM ends every process with this executable name, not only this process id.
    const QString stop = QStringLiteral("taskkill /IM ") + ShellQuote::cmdArgument(program.executableName)
        + QStringLiteral(" /F");
    // After the program stops, the companion program is also killed, the console is cleared and
    // echo is turned back on so each step's line is shown.
    QStringList out{QStringLiteral("@echo off"), stop, stop, stop,
                    QStringLiteral("taskkill /IM ") + companionImage + QStringLiteral(" /F"),
                    QStringLiteral("cls"), QStringLiteral("@echo on")};
    if (hasOutcome()) {
        out << cmdOutcomeLines(program);
    } else {
        for (const ShellCommand& command : m_commands) {
            out << cmdCommandLine(command);
            // With stop-at-failure, each command is followed by a jump past the remaining steps
            // once errorlevel is 1 or more.
            if (m_stopAtFailure)
                out << QStringLiteral("if errorlevel 1 goto fim_comandos");
        }
        if (m_stopAtFailure)
            out << QStringLiteral(":fim_comandos");
    }
    // After the steps, echo is turned off and the program is stopped once more before any restart.
    out << QString() << QStringLiteral("@echo off") << stop;
    if (m_restart) {
        // set "NAME=" removes the variable, so the restarted program does not inherit the
        // variables added for the steps.
        for (auto it = m_environment.cbegin(); it != m_environment.cend(); ++it)
            out << QStringLiteral("set \"%1=\"").arg(it.key());
        // /d: the program may live on another drive than the batch's current folder.
        out << QStringLiteral("cd /d ") + ShellQuote::cmd(nativeFolder(program.folder, ScriptShell::Cmd));
        out << cmdStartLine(program.executableFolder.isEmpty()
                                ? program.executableName
                                : nativeFolder(program.executableFolder, ScriptShell::Cmd) + program.executableName);
    }
    out << QStringLiteral("exit");
    return out;
}

QStringList HandOverScript::shLines(const RunningProgram& program) const
{
    // kill with 0 or a negative number would reach a whole process group.
    if (program.processId <= 0)
        throw PlatformError(QStringLiteral("Processo inválido para o script de comandos."));
    const QString pid = QString::number(program.processId);
    // The frame sends TERM, then checks once per second. When the counter reaches
    // secondsBeforeKill (10), it sends KILL. It leaves the loop only when the process is gone or a
    // zombie. running() reads the state field after the last ") " of /proc/PID/stat, because the
    // command name in parentheses may contain spaces. Without /proc it relies on kill -0 alone.
    QStringList out{
        QStringLiteral("#!/bin/sh"),
        // A process that has ended but was not reaped yet still answers kill -0.
        QStringLiteral("running() {"),
        QStringLiteral("    kill -0 \"$1\" 2>/dev/null || return 1"),
        QStringLiteral("    stat=$(cat \"/proc/$1/stat\" 2>/dev/null) || return 0"),
        QStringLiteral("    stat=${stat##*) }"),
        QStringLiteral("    [ \"${stat%% *}\" != Z ]"),
        QStringLiteral("}"),
        QStringLiteral("kill -TERM %1 2>/dev/null").arg(pid),
        QStringLiteral("waited=0"),
        QStringLiteral("while running %1; do").arg(pid),
        QStringLiteral("    [ \"$waited\" -eq %1 ] && kill -KILL %2 2>/dev/null").arg(secondsBeforeKill).arg(pid),
        QStringLiteral("    waited=$((waited + 1))"),
        QStringLiteral("    sleep 1"),
        QStringLiteral("done"),
        QStringLiteral("set -x"),
    };
    if (hasOutcome()) {
        out << shOutcomeLines(program);
    } else {
        for (qsizetype i = 0; i < m_commands.size(); ++i) {
            // With stop-at-failure the commands are joined across lines by &&, so the first
            // failure skips the rest; the last command gets none, for example "a &&", "b &&", "c".
            const bool chained = m_stopAtFailure && i + 1 < m_commands.size();
            out << shCommandLine(m_commands[i]) + (chained ? QStringLiteral(" &&") : QString());
        }
    }
    // The set -x above echoed each step into the log; tracing stops before the restart lines.
    out << QStringLiteral("set +x");
    if (m_restart) {
        // The variables added for the steps are unset so the restarted program does not inherit
        // them.
        if (!m_environment.isEmpty())
            out << QStringLiteral("unset ") + QStringList(m_environment.keys()).join(QLatin1Char(' '));
        const QString folder = nativeFolder(program.folder, ScriptShell::Sh);
        // If the folder cannot be entered, the script exits instead of starting the program from
        // another directory.
        out << QStringLiteral("cd ") + ShellQuote::sh(folder) + QStringLiteral(" || exit 1");
        const QString executableFolder =
            program.executableFolder.isEmpty() ? folder : nativeFolder(program.executableFolder, ScriptShell::Sh);
        // exec replaces the shell with the program, so the restarted program takes over the
        // script's process.
        out << QStringLiteral("exec ") + ShellQuote::sh(executableFolder + program.executableName);
    } else {
        out << QStringLiteral("exit 0");
    }
    return out;
}

// "resultado" holds the number of the step that failed (0: none) and ends in the outcome file.
QStringList HandOverScript::cmdOutcomeLines(const RunningProgram& program) const
{
    QStringList out;
    // Error output and check output are appended to the details file, which takeOutcome reads and
    // adds to the message.
    const QString details = ShellQuote::cmd(nativeFolder(program.folder, ScriptShell::Cmd) + detailsFileName());
    for (qsizetype i = 0; i < m_commands.size(); ++i) {
        // A step with an explainer jumps to its own label, which runs the explainer and then joins
        // the common failure path.
        const QString onError = m_explainers.contains(i) ? QStringLiteral("if errorlevel 1 goto explica%1").arg(i + 1)
                                                         : QStringLiteral("if errorlevel 1 goto falhou");
        const QString errors = m_commands[i].errorsInDetails ? QStringLiteral(" 2>>") + details : QString();
        // resultado is set to the 1-based number before the step runs, so a failure leaves that
        // number behind; for example, the third command sets 3.
        out << QStringLiteral("set \"resultado=%1\"").arg(i + 1) << cmdCommandLine(m_commands[i]) + errors << onError;
        if (m_checks.contains(i))
            out << cmdCommandLine(m_checks[i]) + QStringLiteral(" >>") + details << onError;
    }
    // Reaching this point means every step passed, so resultado becomes 0 and the failure section
    // is skipped.
    out << QStringLiteral("set \"resultado=0\"") << QStringLiteral("goto concluido");
    for (auto it = m_explainers.cbegin(); it != m_explainers.cend(); ++it) {
        out << QStringLiteral(":explica%1").arg(it.key() + 1)
            << cmdCommandLine(it.value()) + QStringLiteral(" >>") + details + QStringLiteral(" 2>nul")
            << QStringLiteral("goto falhou");
    }
    // The onFailure commands run only on the failure path, while the finally commands after
    // :concluido run on both paths.
    out << QStringLiteral(":falhou");
    for (const ShellCommand& command : m_onFailure)
        out << cmdCommandLine(command);
    out << QStringLiteral(":concluido");
    for (const ShellCommand& command : m_finally)
        out << cmdCommandLine(command);
    const QString file = nativeFolder(program.folder, ScriptShell::Cmd) + outcomeFileName();
    // The redirection comes first so cmd cannot read a trailing digit of the number as a handle,
    // as it would in "echo 1>file".
    out << QStringLiteral(">") + ShellQuote::cmd(file) + QStringLiteral(" echo %resultado%");
    return out;
}

QStringList HandOverScript::shOutcomeLines(const RunningProgram& program) const
{
    QStringList out;
    const QString details = ShellQuote::sh(nativeFolder(program.folder, ScriptShell::Sh) + detailsFileName());
    for (qsizetype i = 0; i < m_commands.size(); ++i) {
        // Each step becomes the branch condition of an if/elif chain on its negation, so the first
        // failing step sets resultado and the later steps are never evaluated; for example, a
        // failing step 2 sets 2 and skips step 3.
        QString step = shCommandLine(m_commands[i]);
        if (m_commands[i].errorsInDetails)
            step += QStringLiteral(" 2>>") + details;
        if (m_checks.contains(i))
            step = QStringLiteral("{ %1 && %2 >>%3; }").arg(step, shCommandLine(m_checks[i]), details);
        // One arg() call: a path holding "%2" must not take the step's number.
        QString line = QStringLiteral("%1 ! %2; then resultado=%3")
                           .arg(i == 0 ? QStringLiteral("if") : QStringLiteral("elif"), step, QString::number(i + 1));
        // The explainer runs inside the failing branch; its output is appended to details and its
        // own errors are discarded.
        if (m_explainers.contains(i))
            line += QStringLiteral("; ") + shCommandLine(m_explainers[i]) + QStringLiteral(" >>") + details
                + QStringLiteral(" 2>/dev/null");
        out << line;
    }
    // With no commands there is no if chain, so success is set directly.
    if (m_commands.isEmpty())
        out << QStringLiteral("resultado=0");
    else
        out << QStringLiteral("else resultado=0") << QStringLiteral("fi");
    // The onFailure commands run only when some step set a non-zero number.
    if (!m_onFailure.isEmpty()) {
        out << QStringLiteral("if [ \"$resultado\" != 0 ]; then");
        for (const ShellCommand& command : m_onFailure)
            out << QStringLiteral("    ") + shCommandLine(command);
        out << QStringLiteral("fi");
    }
    for (const ShellCommand& command : m_finally)
        out << shCommandLine(command);
    const QString file = nativeFolder(program.folder, ScriptShell::Sh) + outcomeFileName();
    // printf writes the number followed by a newline, which takeOutcome trims.
    out << QStringLiteral("printf '%s\\n' \"$resultado\" > ") + ShellQuote::sh(file);
    return out;
}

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

QString cmdCommandLine(const ShellCommand& command)
{
    const bool builtin = isCmdBuiltin(command.program);
    QStringList words{ShellQuote::cmd(command.program)};
    for (const QString& argument : command.arguments)
        words << (builtin ? ShellQuote::cmd(argument) : ShellQuote::cmdArgument(argument));
    return words.join(QLatin1Char(' '));
}

QString shCommandLine(const ShellCommand& command)
{
    QStringList words{ShellQuote::sh(command.program)};
    for (const QString& argument : command.arguments)
        words << ShellQuote::sh(argument);
    return words.join(QLatin1Char(' '));
}

// "start" takes a first quoted word as the window title.
QString cmdStartLine(const QString& executable)
{
    const QString quoted = ShellQuote::cmd(executable);
    return quoted.startsWith(QLatin1Char('"')) ? QStringLiteral("start \"\" ") + quoted
                                               : QStringLiteral("start ") + quoted;
}

QString nativeFolder(const QString& folder, ScriptShell shell)
{
    QString f = folder;
    if (!f.endsWith(QLatin1Char('/')) && !f.endsWith(QLatin1Char('\\')))
        f += QLatin1Char('/');
    return shell == ScriptShell::Cmd ? QString(f).replace(QLatin1Char('/'), QLatin1Char('\\')) : f;
}

}  // namespace

RunningProgram RunningProgram::current()
{
    return {AppFolder::path(), QFileInfo(QCoreApplication::applicationFilePath()).fileName(),
            QCoreApplication::applicationPid()};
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
    return shell == ScriptShell::Cmd ? QStringLiteral("comando.bat") : QStringLiteral("comando.sh");
}

void HandOverScript::addCommand(const QString& program, const QStringList& arguments)
{
    addCommand(ShellCommand{program, arguments});
}

void HandOverScript::addCommand(const ShellCommand& command)
{
    if (command.program.isEmpty())
        throw PlatformError(QStringLiteral("Comando sem programa para o arquivo de comandos."));
    m_commands << command;
}

void HandOverScript::setEnvironment(const QString& name, const QString& value)
{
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
    return lines(shell, program).join(end) + end;
}

QStringList HandOverScript::cmdLines(const RunningProgram& program) const
{
    const QString stop = QStringLiteral("taskkill /IM ") + ShellQuote::cmdArgument(program.executableName)
        + QStringLiteral(" /F");
    QStringList out{QStringLiteral("@echo off"), stop, stop, stop,
                    QStringLiteral("taskkill /IM ") + companionImage + QStringLiteral(" /F"),
                    QStringLiteral("cls"), QStringLiteral("@echo on")};
    for (const ShellCommand& command : m_commands) {
        out << cmdCommandLine(command);
        if (m_stopAtFailure)
            out << QStringLiteral("if errorlevel 1 goto fim_comandos");
    }
    if (m_stopAtFailure)
        out << QStringLiteral(":fim_comandos");
    out << QString() << QStringLiteral("@echo off") << stop;
    if (m_restart) {
        for (auto it = m_environment.cbegin(); it != m_environment.cend(); ++it)
            out << QStringLiteral("set \"%1=\"").arg(it.key());
        // /d: the program may live on another drive than the batch's current folder.
        out << QStringLiteral("cd /d ") + ShellQuote::cmd(nativeFolder(program.folder, ScriptShell::Cmd));
        out << cmdStartLine(program.executableName);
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
    for (qsizetype i = 0; i < m_commands.size(); ++i) {
        const bool chained = m_stopAtFailure && i + 1 < m_commands.size();
        out << shCommandLine(m_commands[i]) + (chained ? QStringLiteral(" &&") : QString());
    }
    out << QStringLiteral("set +x");
    if (m_restart) {
        if (!m_environment.isEmpty())
            out << QStringLiteral("unset ") + QStringList(m_environment.keys()).join(QLatin1Char(' '));
        const QString folder = nativeFolder(program.folder, ScriptShell::Sh);
        out << QStringLiteral("cd ") + ShellQuote::sh(folder) + QStringLiteral(" || exit 1");
        out << QStringLiteral("exec ") + ShellQuote::sh(folder + program.executableName);
    } else {
        out << QStringLiteral("exit 0");
    }
    return out;
}

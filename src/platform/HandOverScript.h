#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// One program the hand-over runs: the program and each of its arguments as separate
// items. The frame quotes every item for its shell; callers never join a command line.
struct ShellCommand {
    QString program;
    QStringList arguments;
};

enum class ScriptShell {
    Cmd,  // comando.bat, cmd.exe
    Sh,   // comando.sh, POSIX sh
};

// What the frame needs to know about the program it stops and starts again.
struct RunningProgram {
    QString folder;          // with its trailing separator
    QString executableName;  // file name only
    qint64 processId = 0;

    // This process: the app folder, the executable's file name and our PID.
    static RunningProgram current();
};

// The hand-over script: stop the running program, run the commands, start the
// program again. Values that must stay secret (the database password) travel in
// the environment of the script, never in its text.
class HandOverScript {
public:
    static ScriptShell nativeShell();
    static QString fileName(ScriptShell shell);  // "comando.bat" or "comando.sh"

    void addCommand(const QString& program, const QStringList& arguments = {});
    void addCommand(const ShellCommand& command);
    QList<ShellCommand> commands() const { return m_commands; }

    // Variables given to the commands' environment by the launcher; the script
    // clears them before it starts the program again.
    void setEnvironment(const QString& name, const QString& value);
    QMap<QString, QString> environment() const { return m_environment; }

    // On: a command that fails skips the commands after it (the program still starts again).
    void setStopAtFailure(bool stop) { m_stopAtFailure = stop; }
    bool stopAtFailure() const { return m_stopAtFailure; }

    // Off for a hand-over that runs while the program ends and must not start it again.
    void setRestart(bool restart) { m_restart = restart; }
    bool restart() const { return m_restart; }

    // The script text, lines ended by CR LF for cmd.exe and LF for sh.
    // Throws PlatformError when a value cannot be written for that shell.
    QString text(ScriptShell shell, const RunningProgram& program) const;
    QStringList lines(ScriptShell shell, const RunningProgram& program) const;

private:
    QStringList cmdLines(const RunningProgram& program) const;
    QStringList shLines(const RunningProgram& program) const;

    QList<ShellCommand> m_commands;
    QMap<QString, QString> m_environment;
    bool m_restart = true;
    bool m_stopAtFailure = false;
};

#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// One step the hand-over runs: a program and each of its arguments as separate items, or a
// file step the frame writes in each shell's own words. The frame quotes every item for its
// shell; callers never join a command line.
struct ShellCommand {
    enum class Kind {
        Program,
        Copy,           // arguments: file, destination (a file or a folder)
        Move,           // arguments: file, new name (replaced when it exists)
        Remove,         // arguments: file (no error when it is missing)
        RemoveFolder,   // arguments: folder, with everything in it
        MoveIfMissing,  // arguments: file, name: moved only when nothing has that name
    };

    ShellCommand(QString program = {}, QStringList arguments = {})
        : program(std::move(program)), arguments(std::move(arguments)) {}

    QString program;
    QStringList arguments;
    Kind kind = Kind::Program;
    // With an outcome (HandOverScript::setOutcome): what the next start says when this step fails.
    QString failure;
    // With an outcome: what the step writes to its error output follows the outcome's text at the
    // next start (the tool's own reason for a failure) instead of going to the console.
    bool errorsInDetails = false;

    static ShellCommand copy(const QString& file, const QString& destination);
    static ShellCommand move(const QString& file, const QString& newName);
    static ShellCommand remove(const QString& file);
    static ShellCommand removeFolder(const QString& folder);
    static ShellCommand moveIfMissing(const QString& file, const QString& name);
    // The same step with the text of its failure.
    ShellCommand failingWith(const QString& text) const;
    // The same step with its error output kept for the outcome (errorsInDetails).
    ShellCommand withErrorsInDetails() const;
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
    QString executableFolder = {};  // where the executable is when not in `folder` (installed), with its separator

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
    bool stopAtFailure() const { return m_stopAtFailure || hasOutcome(); }

    // The outcome the next start shows: `success` when every command ran, else the failure text
    // of the command that failed. The commands after a failure are skipped (the program still
    // starts again); the script writes the outcome to outcomeFileName() in the program's folder.
    // `operation` names what the script does, so the next start knows whose outcome it reads.
    void setOutcome(const QString& success, const QString& operation = {});
    bool hasOutcome() const { return !m_success.isNull(); }
    QString success() const { return m_success; }
    QString operation() const { return m_operation; }
    static QString outcomeFileName() { return QStringLiteral("comando.resultado"); }

    // With an outcome: steps run only after a failure (undoing what the failed operation left),
    // and steps run at the end whatever happened (scratch folders).
    void addOnFailure(const ShellCommand& command);
    void addFinally(const ShellCommand& command);

    // With an outcome: when the command added last fails, `explainer` runs next and what it
    // prints follows that failure's text at the next start (who holds a file, for instance).
    void explainLastFailure(const ShellCommand& explainer);
    // With an outcome: `check` runs right after the command added last and belongs to its step
    // (the step fails when either fails); what the check prints joins the outcome's text.
    void checkLastCommand(const ShellCommand& check);
    static QString detailsFileName() { return QStringLiteral("comando.detalhes"); }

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
    QStringList cmdOutcomeLines(const RunningProgram& program) const;
    QStringList shOutcomeLines(const RunningProgram& program) const;

    QList<ShellCommand> m_commands;
    QList<ShellCommand> m_onFailure;
    QList<ShellCommand> m_finally;
    QMap<qsizetype, ShellCommand> m_explainers;  // by index in m_commands
    QMap<qsizetype, ShellCommand> m_checks;      // by index in m_commands
    QString m_success;
    QString m_operation;
    QMap<QString, QString> m_environment;
    bool m_restart = true;
    bool m_stopAtFailure = false;
};

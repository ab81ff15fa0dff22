#pragma once

#include "HandOverScript.h"

#include <functional>

// Puts the hand-over script beside the executable and starts it detached.
namespace HandOver {

enum class Window {
    Normal,  // the user follows the commands' output in a console (cmd.exe)
    Hidden,
};

// Writes the script for this system as AppFolder::filePath("comando.bat" / "comando.sh"),
// replacing an earlier one; on POSIX the file is executable by its owner only. A script with an
// outcome also gets the texts of that outcome beside it, and an earlier outcome is removed.
// Returns the file's path; throws PlatformError when it cannot be written.
QString write(const HandOverScript& script, const RunningProgram& program = RunningProgram::current());

// Starts a written script detached, with the script's environment added to ours.
// On POSIX its output goes to "comando.log" beside it. False when it could not start.
bool launch(const QString& scriptPath, const HandOverScript& script, Window window = Window::Normal);

// write + launch; throws PlatformError when either fails. The script then stops this process.
void run(const HandOverScript& script, Window window = Window::Normal);

// True once this process has started a script: the program is about to be stopped by it.
bool launched();

// What the last script with an outcome reported, read once: the files are removed.
struct Outcome {
    bool reported = false;  // false: no outcome waiting
    bool success = false;
    QString text;
    QString operation;  // as the script named it (HandOverScript::setOutcome)
};
Outcome takeOutcome();

// Tests keep their process alive: launch() hands the script to this function
// instead of starting it. An empty function restores the real launch.
using Launcher = std::function<bool(const QString& scriptPath, const HandOverScript& script)>;
void redirectLaunch(Launcher launcher);

}  // namespace HandOver

// Restarts the program through the hand-over script (hidden window), running the
// commands first. Throws PlatformError when the script cannot be written or started.
void funcaoReiniciarPrograma(const QList<ShellCommand>& comandos = {});

#include "HandOver.h"

#include "AppFolder.h"
#include "Descritores.h"
#include "PlatformError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

namespace {

HandOver::Launcher& redirectedLauncher()
{
    static HandOver::Launcher launcher;
    return launcher;
}

QByteArray encodeForShell(const QString& text)
{
#ifdef Q_OS_WIN
    // cmd.exe reads batch files in the console's code page.
    if (text.isEmpty())
        return {};
    if (GetOEMCP() == CP_UTF8)
        return text.toUtf8();
    const auto* wide = reinterpret_cast<const wchar_t*>(text.utf16());
    const int wideSize = int(text.size());
    BOOL lost = FALSE;
    const int size = WideCharToMultiByte(CP_OEMCP, WC_NO_BEST_FIT_CHARS, wide, wideSize, nullptr, 0, nullptr, &lost);
    QByteArray bytes(size, '\0');
    WideCharToMultiByte(CP_OEMCP, WC_NO_BEST_FIT_CHARS, wide, wideSize, bytes.data(), size, nullptr, &lost);
    if (size <= 0 || lost)
        throw PlatformError(QStringLiteral("O arquivo de comandos contém caracteres que o console do Windows "
                                           "não representa (verifique nomes de pastas e arquivos)."));
    return bytes;
#else
    return text.toUtf8();
#endif
}

QProcessEnvironment environmentFor(const HandOverScript& script)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const auto extra = script.environment();
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        environment.insert(it.key(), it.value());
    return environment;
}

}  // namespace

namespace HandOver {

QString write(const HandOverScript& script, const RunningProgram& program)
{
    const ScriptShell shell = HandOverScript::nativeShell();
    const QString path = AppFolder::filePath(HandOverScript::fileName(shell));
    const QByteArray bytes = encodeForShell(script.text(shell, program));

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()
        || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)
        || !file.commit()) {
        throw PlatformError(QStringLiteral("Não foi possível gravar o arquivo de comandos \"%1\": %2")
                                .arg(QDir::toNativeSeparators(path), file.errorString()));
    }
    return path;
}

bool launch(const QString& scriptPath, const HandOverScript& script, Window window)
{
    if (const Launcher& launcher = redirectedLauncher())
        return launcher(scriptPath, script);

    const QFileInfo info(scriptPath);
#ifdef Q_OS_WIN
    QProcess process;
    process.setWorkingDirectory(info.absolutePath());
    process.setProcessEnvironment(environmentFor(script));
    process.setProgram(qEnvironmentVariable("ComSpec", QStringLiteral("cmd.exe")));
    // Run from its own folder by file name: the folder's path never meets cmd's parser.
    process.setNativeArguments(QStringLiteral("/d /c ") + info.fileName());
    process.setCreateProcessArgumentsModifier([window](QProcess::CreateProcessArguments* args) {
        if (window == Window::Normal) {
            args->flags &= ~DWORD(CREATE_NO_WINDOW);
            args->flags |= CREATE_NEW_CONSOLE;
        } else {
            args->flags |= CREATE_NO_WINDOW;
        }
    });
    return process.startDetached();
#else
    Q_UNUSED(window);
    // No console on a desktop: the commands' output is kept beside the script. Started by
    // hand, not by QProcess: the script (and the program it starts again) must inherit none
    // of our descriptors, above all the database engine's locks.
    const QString log = info.absolutePath() + QStringLiteral("/comando.log");
    QFile::remove(log);
    const QProcessEnvironment environment = environmentFor(script);
    QMap<QString, QString> variables;
    for (const QString& name : environment.keys())
        variables.insert(name, environment.value(name));
    return Descritores::iniciarDesanexado(QStringLiteral("/bin/sh"), {info.absoluteFilePath()}, info.absolutePath(),
                                          variables, log);
#endif
}

void run(const HandOverScript& script, Window window)
{
    const QString path = write(script);
    if (!launch(path, script, window))
        throw PlatformError(QStringLiteral("Não foi possível executar o arquivo de comandos \"%1\".")
                                .arg(QDir::toNativeSeparators(path)));
}

void redirectLaunch(Launcher launcher)
{
    redirectedLauncher() = std::move(launcher);
}

}  // namespace HandOver

void funcaoReiniciarPrograma(const QList<ShellCommand>& comandos)
{
    HandOverScript script;
    for (const ShellCommand& comando : comandos)
        script.addCommand(comando);
    HandOver::run(script, HandOver::Window::Hidden);
}

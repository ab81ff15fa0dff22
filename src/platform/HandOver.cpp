/*
 * Writes the hand-over script built by HandOverScript into the application folder and starts it
 * detached, so it can stop this process, run its steps and start the program again. write encodes
 * the script for the native shell and, when the script reports an outcome, stores that outcome's
 * texts as JSON beside it. launch starts the shell with the script's environment added, or hands
 * the script to a launcher installed by tests. A process-wide flag records whether any launch
 * succeeded. On the next start takeOutcome reads the step number the script wrote, maps it to
 * those texts and deletes every outcome file.
 */
#include "HandOver.h"

#include "AppFolder.h"
#include "Descritores.h"
#include "PlatformError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSaveFile>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

namespace {

// Function-local static that lives for the whole process; an empty std::function means the real
// launch is used.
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
    // When the console code page is already UTF-8, the conversion cannot lose characters.
    if (GetOEMCP() == CP_UTF8)
        return text.toUtf8();
    const auto* wide = reinterpret_cast<const wchar_t*>(text.utf16());
    const int wideSize = int(text.size());
    BOOL lost = FALSE;
    // The first call only measures the buffer size and the second fills it; with best-fit
    // substitution disabled, lost is set for any character that has no exact equivalent in the OEM
    // code page.
    const int size = WideCharToMultiByte(CP_OEMCP, WC_NO_BEST_FIT_CHARS, wide, wideSize, nullptr, 0, nullptr, &lost);
    QByteArray bytes(size, '\0');
    WideCharToMultiByte(CP_OEMCP, WC_NO_BEST_FIT_CHARS, wide, wideSize, bytes.data(), size, nullptr, &lost);
    // A zero size (failed conversion) or any unrepresentable character throws instead of writing a
    // batch with altered text.
    if (size <= 0 || lost)
        throw PlatformError(QStringLiteral("O arquivo de comandos contém caracteres que o console do Windows "
                                           "não representa (verifique nomes de pastas e arquivos)."));
    return bytes;
#else
    return text.toUtf8();
#endif
}

bool& launchedFlag()
{
    static bool flag = false;
    return flag;
}

// Sticky OR: once a launch has succeeded, later failures do not clear the flag, and only
// redirectLaunch resets it; started is returned unchanged so the launch result can be wrapped.
bool noteLaunch(bool started)
{
    launchedFlag() = launchedFlag() || started;
    return started;
}

// The texts of an outcome, for the next start: the success first, then each step's failure.
const QString outcomeTextsFile = QStringLiteral("comando.mensagens");

void writeOutcomeTexts(const HandOverScript& script, const QString& folder)
{
    // The result and details files of an earlier run are deleted first, so takeOutcome cannot pair
    // an old step number with these new texts.
    QFile::remove(folder + HandOverScript::outcomeFileName());
    QFile::remove(folder + HandOverScript::detailsFileName());
    // Index 0 holds the success text and index i the failure of step i, matching the 1-based step
    // number the script writes (0 for success); for example, a failing second command writes 2,
    // which selects texts[2], that command's failure.
    QJsonArray texts{script.success()};
    for (const ShellCommand& command : script.commands())
        texts.append(command.failure);
    const QByteArray bytes =
        QJsonDocument(QJsonObject{{QStringLiteral("operacao"), script.operation()}, {QStringLiteral("textos"), texts}})
            .toJson(QJsonDocument::Compact);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves no half-written texts file.
    QSaveFile file(folder + outcomeTextsFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        throw PlatformError(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                                .arg(QDir::toNativeSeparators(file.fileName()), file.errorString()));
    }
}

QProcessEnvironment environmentFor(const HandOverScript& script)
{
    // The script's variables override same-named ones of this process; everything else is
    // inherited unchanged.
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
    // Encoding runs before anything is written, so an unrepresentable character throws before the
    // outcome texts file is touched.
    const QByteArray bytes = encodeForShell(script.text(shell, program));
    if (script.hasOutcome())
        writeOutcomeTexts(script, AppFolder::path());

    QSaveFile file(path);
    // Any failure to open, write, set owner-only read/write/execute permissions or commit throws,
    // naming the final path.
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
    // A redirected launcher replaces the real start completely, and its result still counts toward
    // launched().
    if (const Launcher& launcher = redirectedLauncher())
        return noteLaunch(launcher(scriptPath, script));

    const QFileInfo info(scriptPath);
#ifdef Q_OS_WIN
    QProcess process;
    process.setWorkingDirectory(info.absolutePath());
    process.setProcessEnvironment(environmentFor(script));
    // ComSpec names the command interpreter; cmd.exe is used when it is unset.
    process.setProgram(qEnvironmentVariable("ComSpec", QStringLiteral("cmd.exe")));
    // Run from its own folder by file name: the folder's path never meets cmd's parser.
    process.setNativeArguments(QStringLiteral("/d /c ") + info.fileName());
    process.setCreateProcessArgumentsModifier([window](QProcess::CreateProcessArguments* args) {
        // Normal clears CREATE_NO_WINDOW and asks for a new console so the user sees the output;
        // Hidden runs with no console window.
        if (window == Window::Normal) {
            args->flags &= ~DWORD(CREATE_NO_WINDOW);
            args->flags |= CREATE_NEW_CONSOLE;
        } else {
            args->flags |= CREATE_NO_WINDOW;
        }
    });
    return noteLaunch(process.startDetached());
#else
    Q_UNUSED(window);
    // No console on a desktop: the commands' output is kept beside the script. Started by
    // hand, not by QProcess: the script (and the program it starts again) must inherit none
    // of our descriptors, above all the database engine's locks.
    const QString log = info.absolutePath() + QStringLiteral("/comando.log");
    // The log is deleted before each launch, so it holds only this script's output even though
    // iniciarDesanexado appends to it.
    QFile::remove(log);
    const QProcessEnvironment environment = environmentFor(script);
    // iniciarDesanexado takes the complete environment as a map, so the merged environment is
    // copied into one name by name.
    QMap<QString, QString> variables;
    for (const QString& name : environment.keys())
        variables.insert(name, environment.value(name));
    // The script path is passed as an argument to /bin/sh, so sh reads the file itself; it runs
    // with the script's folder as its working directory.
    return noteLaunch(Descritores::iniciarDesanexado(QStringLiteral("/bin/sh"), {info.absoluteFilePath()},
                                                     info.absolutePath(), variables, log));
#endif
}

void run(const HandOverScript& script, Window window)
{
    // write defaults to RunningProgram::current(), so the script targets this process and its
    // folder.
    const QString path = write(script);
    if (!launch(path, script, window))
        throw PlatformError(QStringLiteral("Não foi possível executar o arquivo de comandos \"%1\".")
                                .arg(QDir::toNativeSeparators(path)));
}

void redirectLaunch(Launcher launcher)
{
    // Setting or clearing the launcher also resets the launched flag, so each test starts from not
    // launched.
    redirectedLauncher() = std::move(launcher);
    launchedFlag() = false;
}

bool launched()
{
    return launchedFlag();
}

Outcome takeOutcome()
{
    const QString resultFile = AppFolder::filePath(HandOverScript::outcomeFileName());
    const QString textsFile = AppFolder::filePath(outcomeTextsFile);
    QFile result(resultFile);
    // No result file means no outcome is waiting: the default Outcome has reported false, and the
    // texts and details files are left in place.
    if (!result.open(QIODevice::ReadOnly))
        return {};
    bool number = false;
    // The number is trimmed because the scripts end it with a newline; any text that is not an
    // integer leaves number false.
    const int step = QString::fromLatin1(result.readAll()).trimmed().toInt(&number);
    result.close();
    QFile textsIn(textsFile);
    QJsonArray texts;
    QString operation;
    if (textsIn.open(QIODevice::ReadOnly)) {
        // An array alone: written by an earlier version, which named no operation.
        const QJsonDocument document = QJsonDocument::fromJson(textsIn.readAll());
        // A missing or malformed texts file leaves texts and operation empty, so the fallback
        // messages below are used.
        texts = document.isArray() ? document.array() : document.object().value(QStringLiteral("textos")).toArray();
        operation = document.object().value(QStringLiteral("operacao")).toString();
    }
    textsIn.close();
    QFile details(AppFolder::filePath(HandOverScript::detailsFileName()));
    // simplified() folds the captured output, which may span several lines, into one line so it
    // can be appended to the message.
    const QString explained = details.open(QIODevice::ReadOnly) ? QString::fromUtf8(details.readAll()).simplified() : QString();
    details.close();
    // All three files are removed before the outcome is built, so each outcome is reported only
    // once.
    QFile::remove(resultFile);
    QFile::remove(textsFile);
    QFile::remove(details.fileName());

    Outcome outcome;
    outcome.reported = true;
    outcome.operation = operation;
    outcome.success = number && step == 0;
    // QJsonArray::at past the end gives an undefined value whose string is empty, so an unexpected
    // step falls back to the generic text; for example, step 7 with three texts gives "O
    // procedimento falhou (passo 7)."
    outcome.text = number && step >= 0 ? texts.at(step).toString() : QString();
    if (outcome.text.isEmpty()) {
        outcome.text = outcome.success ? QStringLiteral("O procedimento foi concluído.")
                                       : QStringLiteral("O procedimento falhou (passo %1).").arg(step);
    }
    if (!explained.isEmpty())
        outcome.text += QLatin1Char(' ') + explained;
    return outcome;
}

}  // namespace HandOver

void funcaoReiniciarPrograma(const QList<ShellCommand>& comandos)
{
    // Commands are added in order; addCommand throws PlatformError for a command with an empty
    // program before anything is written.
    HandOverScript script;
    for (const ShellCommand& comando : comandos)
        script.addCommand(comando);
    HandOver::run(script, HandOver::Window::Hidden);
}

/*
 * Builds the description of this computer's database server setup that the status check works
 * from, and reads versions and errors for it. On Windows it lists the known server and uninstaller
 * paths, reads a server's version from its file resources, and starts, reinstalls or removes
 * servers through a hand-over script. On other systems it lists two server paths, asks the server
 * program for its version, and only returns lines telling the administrator what to run. doSistema
 * chooses between the two at compile time and adds the shared process check, while versaoDoTexto
 * and diagnosticarEstrutura turn server output and engine messages into a version and status
 * lines.
 */
#include "AmbienteFirebird.h"

#include "AppFolder.h"
#include "Descritores.h"
#include "HandOver.h"
#include "ProcessCheck.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

namespace {

// The fallback every version reader here returns when nothing can be read, matching the "1.0.0"
// the header promises.
const QString SemVersao = QStringLiteral("1.0.0");

#ifdef Q_OS_WIN

// Formats the four 16-bit parts of the executable's fixed version resource: high words 3 and 0 in
// the MS half and 11 and 33637 in the LS half give "3.0.11.33637".
QString versaoDoArquivo(const QString& arquivo)
{
    const auto* nome = reinterpret_cast<const wchar_t*>(arquivo.utf16());
    DWORD ignorado = 0;
    // A size of zero means the file is missing or carries no version resource.
    const DWORD tamanho = GetFileVersionInfoSizeW(nome, &ignorado);
    if (tamanho == 0)
        return SemVersao;
    // The first call only gave the size; this buffer is filled by the second call.
    QByteArray bloco(int(tamanho), '\0');
    VS_FIXEDFILEINFO* fixo = nullptr;
    UINT tamanhoFixo = 0;
    // The "\\" query asks for the root block, the fixed file info; any failed call or null pointer
    // falls back to the default text.
    if (!GetFileVersionInfoW(nome, 0, tamanho, bloco.data())
        || !VerQueryValueW(bloco.constData(), L"\\", reinterpret_cast<void**>(&fixo), &tamanhoFixo) || !fixo)
        return SemVersao;
    return QStringLiteral("%1.%2.%3.%4")
        .arg(HIWORD(fixo->dwFileVersionMS))
        .arg(LOWORD(fixo->dwFileVersionMS))
        .arg(HIWORD(fixo->dwFileVersionLS))
        .arg(LOWORD(fixo->dwFileVersionLS));
}

// The installer beside the executable, else its download page opened in the browser.
ShellCommand instalador(const QString& versao)
{
    // Only the exact text "3.0" picks the newer installer; any other text, "2.5" included, takes
    // the older one.
    const bool tres = versao == QLatin1String("3.0");
    const QString local = AppFolder::filePath(tres ? QStringLiteral("Firebird-3.0.4.33054_0_Win32.exe")
                                                   : QStringLiteral("Firebird-2.5.9.27139_0_Win32.exe"));
    // A copy beside the executable runs silently; otherwise cmd's start gets an empty first
    // argument as its window title, so the address that follows is opened rather than taken as the
    // title.
    if (QFileInfo::exists(local))
        return ShellCommand(local, {QStringLiteral("/SILENT")});
    return ShellCommand(QStringLiteral("start"),
                        {QString(), QStringLiteral("https://github.com/FirebirdSQL/firebird/releases/download/")
                                        + (tres ? QStringLiteral("R3_0_7/Firebird-3.0.7.33374_1_Win32.exe")
                                                : QStringLiteral("R2_5_9/Firebird-2.5.9.27139_0_Win32.exe"))});
}

AmbienteFirebird sistemaWindows()
{
    AmbienteFirebird a;
    const QString pf = QStringLiteral("C:\\Program Files\\Firebird\\");
    const QString pf86 = QStringLiteral("C:\\Program Files (x86)\\Firebird\\");
    // Order matters: a later installation found replaces an earlier one, so when several exist the
    // 3.0 one under the 32-bit folder wins.
    a.instalacoes = {
        {pf + QStringLiteral("Firebird_3_0\\firebird.exe"), pf + QStringLiteral("Firebird_3_0\\unins000.exe")},
        {pf + QStringLiteral("Firebird_2_5\\bin\\fbserver.exe"), pf + QStringLiteral("Firebird_2_5\\unins000.exe")},
        {pf86 + QStringLiteral("Firebird_2_5\\bin\\fbserver.exe"), pf86 + QStringLiteral("Firebird_2_5\\unins000.exe")},
        {pf86 + QStringLiteral("Firebird_3_0\\firebird.exe"), pf86 + QStringLiteral("Firebird_3_0\\unins000.exe")},
    };
    // Three old folders under two roots give six entries, each folder's x86 path before its plain
    // one.
    for (const char* pasta : {"Firebird_1_5", "Firebird_2_0", "Firebird_2_1"}) {
        for (const QString& raiz : {pf86, pf}) {
            const QString p = raiz + QLatin1String(pasta) + QLatin1Char('\\');
            a.versoesAntigas << InstalacaoFirebird{p + QStringLiteral("bin\\fbserver.exe"), p + QStringLiteral("unins000.exe")};
        }
    }
    // Both prepends put the old ibserver entries ahead of the rest, the x86 one ending first, for
    // eight old entries in all.
    a.versoesAntigas.prepend({pf + QStringLiteral("bin\\ibserver.exe"), pf + QStringLiteral("unins000.exe")});
    a.versoesAntigas.prepend({pf86 + QStringLiteral("bin\\ibserver.exe"), pf86 + QStringLiteral("unins000.exe")});
    a.versao = versaoDoArquivo;
    // Inherited descriptors are closed before the detached cmd starts; its result is not checked,
    // so the line only says an attempt was made.
    a.iniciarServidor = [] {
        Descritores::fecharNaExecucao();
        QProcess::startDetached(QStringLiteral("cmd.exe"),
                                {QStringLiteral("/c"), QStringLiteral("NET START \"FireBird Server - DefaultInstance\"")});
        return QStringList{QStringLiteral("Tentando iniciar serviço automaticamente...")};
    };
    // The script removes the old installation when an uninstaller is given, runs the installer,
    // prints what to do and pauses so the window stays open; no lines are returned because that
    // window does the telling.
    a.reinstalar = [](const QString& versao, const QString& desinstalador) {
        HandOverScript script;
        if (!desinstalador.isEmpty())
            script.addCommand(desinstalador);
        script.addCommand(instalador(versao));
        script.addCommand(QStringLiteral("echo"), {QStringLiteral("FACA A INSTALACAO DO FIREBIRD NA VERSAO RECOMENDA E "
                                                                  "DEPOIS ABRA NOVAMENTE O PROGRAMA!")});
        script.addCommand(QStringLiteral("pause"));
        HandOver::run(script, HandOver::Window::Normal);
        return QStringList{};
    };
    // Runs every uninstaller in turn, pauses, then runs the 3.0 installer.
    a.removerAntigas = [](const QStringList& desinstaladores) {
        HandOverScript script;
        for (const QString& d : desinstaladores)
            script.addCommand(d);
        script.addCommand(QStringLiteral("pause"));
        script.addCommand(instalador(QStringLiteral("3.0")));
        HandOver::run(script, HandOver::Window::Normal);
    };
    return a;
}

#else

// Runs the server program with -z and looks for a version in its output; merged channels make text
// on either stream count.
QString versaoPeloServidor(const QString& servidor)
{
    // The engine opened its files without close-on-exec; the server must not keep them.
    Descritores::fecharNaExecucao();
    QProcess processo;
    processo.setProcessChannelMode(QProcess::MergedChannels);
    processo.start(servidor, {QStringLiteral("-z")});
    // After ten seconds the process is killed and waited for, so it does not linger, and the
    // fallback version is given.
    if (!processo.waitForFinished(10000)) {
        processo.kill();
        processo.waitForFinished();
        return SemVersao;
    }
    return versaoDoTexto(QString::fromLocal8Bit(processo.readAll()));
}

// Installing and starting a server takes the administrator: the program says what to run.
AmbienteFirebird sistemaPosix()
{
    AmbienteFirebird a;
    // An empty uninstaller marks installations removed by the package manager.
    a.instalacoes = {{QStringLiteral("/usr/sbin/firebird"), {}}, {QStringLiteral("/opt/firebird/bin/firebird"), {}}};
    a.versao = versaoPeloServidor;
    a.iniciarServidor = [] {
        return QStringList{QStringLiteral("-> Para iniciar o servidor, o administrador do computador deve executar: "
                                          "systemctl start firebird3.0")};
    };
    // Only 3.0 has an install command here; any other version gets backup-and-restore advice, and
    // the uninstaller argument is ignored.
    a.reinstalar = [](const QString& versao, const QString&) {
        if (versao == QLatin1String("3.0")) {
            return QStringList{QStringLiteral("-> Para instalar o Firebird 3.0, o administrador do computador deve "
                                              "executar: apt-get install firebird3.0-server"),
                               QStringLiteral("-> Depois abra novamente o programa.")};
        }
        return QStringList{QStringLiteral("-> O Firebird %1 não é instalado por este sistema: faça o backup do banco de "
                                          "dados num computador com o Firebird %1 e restaure-o neste.")
                               .arg(versao)};
    };
    // There are no old versions to remove on these systems.
    a.removerAntigas = [](const QStringList&) {};
    return a;
}

#endif

}  // namespace

AmbienteFirebird AmbienteFirebird::doSistema()
{
#ifdef Q_OS_WIN
    AmbienteFirebird a = sistemaWindows();
#else
    AmbienteFirebird a = sistemaPosix();
#endif
    a.processoAtivo = funcaoVerificaProcessoEstaAberto;
    return a;
}

// Takes the first four-part dotted number anywhere in the text; a three-part "3.0.11" alone gives
// the fallback.
QString versaoDoTexto(const QString& texto)
{
    static const QRegularExpression numero(QStringLiteral("(\\d+)\\.(\\d+)\\.(\\d+)\\.(\\d+)"));
    const QRegularExpressionMatch m = numero.match(texto);
    return m.hasMatch() ? m.captured(0) : SemVersao;
}

// Reads the major numbers of "found X.y, support Z.w". For "found 12.0, support 11.2" encontrada
// is 12, and the 11-or-12 test runs first, so 3.0 is proposed even though 12 exceeds 11.
DiagnosticoEstrutura diagnosticarEstrutura(const QString& mensagem)
{
    static const QRegularExpression ods(QStringLiteral("found (\\d+)\\.\\d+, support (\\d+)\\.\\d+"));
    const QRegularExpressionMatch m = ods.match(mensagem);
    const int encontrada = m.hasMatch() ? m.captured(1).toInt() : 0;
    const int suportada = m.hasMatch() ? m.captured(2).toInt() : 0;
    const QString precisa = QStringLiteral("-> Você precisa ter esta mesma versão instalada!");
    // On-disk structure 11 is Firebird 2.5's, 12 is 3.0's.
    if (encontrada == 11 || encontrada == 12) {
        const QString versao = encontrada == 11 ? QStringLiteral("2.5") : QStringLiteral("3.0");
        return {versao, {QStringLiteral("ERRO: Seu banco de dados foi criado com o Firebird %1! Problema...").arg(versao), precisa}};
    }
    // Checked only after 11 and 12, so a newer file has no version to propose.
    if (encontrada > suportada) {
        // A newer server's file: no older server opens it.
        return {{},
                {QStringLiteral("ERRO: Seu banco de dados foi criado com uma versão mais nova do Firebird! Problema..."),
                 QStringLiteral("-> Instale a versão do Firebird com que ele foi criado, ou uma mais nova.")}};
    }
    // A positive structure number that is neither 11, 12 nor newer than supported means an older
    // file.
    if (encontrada > 0) {
        return {{},
                {QStringLiteral("ERRO: Seu banco de dados foi criado com uma versão muito antiga do Firebird! Problema..."),
                 QStringLiteral("-> Faça o backup dele com essa versão e restaure-o com o Firebird 3.0.")}};
    }
    // With no match both numbers are 0, so the generic error is shown with the engine's own
    // message quoted.
    return {{},
            {QStringLiteral("ERRO: A estrutura do banco de dados não é compatível com o Firebird instalado! Problema..."),
             QStringLiteral("Dados técnicos do erro: \" ") + mensagem + QLatin1Char('"')}};
}

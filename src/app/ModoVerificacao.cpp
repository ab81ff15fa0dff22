/*
 * Gives the program a windowless command-line mode. executarSePedido matches the first argument
 * against six options, creates a QCoreApplication, prepares the user folder and hands the
 * remaining arguments to the matching handler, whose result is the exit code; the public
 * argumentos functions build those same command lines for other processes to run. Handlers that
 * reach a database open it under one shared connection name through naConexao, which removes the
 * connection afterwards. Handlers return 0 when done, 1 when a check finds a problem, and 2 for
 * wrong usage and, in most of them, for a database that cannot be opened.
 */
#include "ModoVerificacao.h"

#include "BackupRestauracao.h"
#include "BackupTool.h"
#include "AppFolder.h"
#include "Globais.h"
#include "IniFile.h"
#include "ManifestoBackup.h"
#include "PastaDoUsuario.h"
#include "PlatformError.h"
#include "RotacaoBackups.h"
#include "ConnectionSettings.h"
#include "TravaArquivo.h"
#include "VerificacaoBanco.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QTextStream>

#include <cstring>

namespace ModoVerificacao {

namespace {

const char* const Opcao = "--verificar-banco";
const char* const OpcaoConectados = "--quem-usa-banco";
const char* const OpcaoSelar = "--selar-backup";
const char* const OpcaoComparar = "--comparar-manifesto";
const char* const OpcaoRodizio = "--rodar-backups";
const char* const OpcaoRodizioAnteriores = "--rodar-bancos-anteriores";
// Every handler uses this one connection name, and naConexao removes it at the end, so one
// database is open at a time.
const QString Conexao = QStringLiteral("VerificacaoRestauracao");

// Builds OPTION PROTOCOL SERVER PORT DATABASE, the four fields conexaoDe reads. An embedded
// database gets "-" as its server, and a blank port becomes "0": server "srv" with port " " gives
// {option, "firebird-3.0", "srv", "0", database}.
QStringList argumentosPara(const char* opcao, const CriacaoBanco& banco)
{
    return {QLatin1String(opcao),
            banco.embutido ? QLatin1String(ConnectionSettings::EmbeddedProtocol) : QStringLiteral("firebird-3.0"),
            banco.embutido ? QStringLiteral("-") : banco.servidor,
            banco.porta.trimmed().isEmpty() ? QStringLiteral("0") : banco.porta.trimmed(), banco.banco};
}

// PROTOCOLO SERVIDOR PORTA BANCO, user and password as gbak takes them.
std::optional<ConnectionSettings> conexaoDe(const QStringList& args, const char* opcao)
{
    // Exactly four fields are required; any other count prints the usage line to standard error,
    // and callers turn the nullopt into exit code 2.
    if (args.size() != 4) {
        QTextStream(stderr) << "uso: " << opcao << " PROTOCOLO SERVIDOR PORTA BANCO\n";
        return std::nullopt;
    }
    ConnectionSettings s;
    s.protocol = args[0];
    s.hostName = args[1];
    s.port = args[2];
    s.database = args[3];
    // Without ISC_USER the user keeps the ConnectionSettings default. Without ISC_PASSWORD the
    // program's default password is used.
    if (qEnvironmentVariableIsSet("ISC_USER"))
        s.user = qEnvironmentVariable("ISC_USER");
    s.password = qEnvironmentVariableIsSet("ISC_PASSWORD") ? qEnvironmentVariable("ISC_PASSWORD")
                                                           : ConnectionSettings::defaultPassword();
    return s;
}

// Opens the database `s` reaches through the check's own connection, for `acao`.
template <typename Acao>
auto naConexao(const ConnectionSettings& s, Acao acao, bool comoAdministrador = false)
{
    // The guard is declared before db, so db is destroyed first and the connection is removed
    // after it. The removal also runs when open or acao throws, and the exception then reaches the
    // caller.
    const auto remover = qScopeGuard([] { QSqlDatabase::removeDatabase(Conexao); });
    QSqlDatabase db = Connections::addFirebird(Conexao, s);
    // The program's own user sees the other workstations' attachments only as RDB$ADMIN.
    if (comoAdministrador && !BackupTool::argumentosPapel(s.user).isEmpty())
        db.setConnectOptions(QStringLiteral("ROLE=") + QLatin1String(BackupTool::PapelAdministrador));
    Connections::open(db);
    auto resultado = acao(db);
    db.close();
    return resultado;
}

int listarConectados(const QStringList& args)
{
    const auto s = conexaoDe(args, OpcaoConectados);
    if (!s)
        return 2;
    QStringList quem;
    // An embedded file held by another process is not opened here; its holders are looked up among
    // this computer's processes. If none is found, a general holder is named so the output still
    // says the file is in use.
    if (s->protocol == QLatin1String(ConnectionSettings::EmbeddedProtocol) && arquivoTravadoPorOutroProcesso(s->database)) {
        quem = processosComArquivo(s->database);
        if (quem.isEmpty())
            quem << QStringLiteral("outro programa deste computador");
    } else {
        try {
            quem = naConexao(*s, [](const QSqlDatabase& db) { return BackupRestauracao::conectados(db); }, true);
        } catch (const std::exception& e) {
            QTextStream(stderr) << QString::fromUtf8(e.what()) << '\n';
            return 2;
        }
    }
    // Nothing is printed when no one is found; the exit code is 0 either way.
    if (!quem.isEmpty())
        QTextStream(stdout) << "Em uso por: " << quem.join(QStringLiteral("; ")) << ".\n";
    return 0;
}

// A backup just written: restored into a scratch file and read back. Its manifest (the counts
// and sums of what it holds, the checksum of the file) is written when the copy is whole and
// agrees with the database's own counts taken before the backup, when those were given.
int selar(const QStringList& args)
{
    QTextStream saida(stdout);
    if (args.size() < 2 || args.size() > 3) {
        QTextStream(stderr) << "uso: " << OpcaoSelar << " BACKUP MANIFESTO [CONTAGEM_DO_BANCO]\n";
        return 2;
    }
    const QString fbk = args[0];
    // The scratch folder and the restored copy in it are deleted when rascunho goes out of scope.
    QTemporaryDir rascunho(QDir::tempPath() + QStringLiteral("/velora-verificacao-XXXXXX"));
    const QString copia = rascunho.filePath(QStringLiteral("verificacao.fdb"));
    QProcess gbak;
    gbak.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    gbak.start(BackupTool::caminhoGbak(), {QStringLiteral("-c"), fbk, copia});
    // An unusable scratch folder is reported in the same way as a failed restore.
    // waitForFinished(-1) waits with no time limit.
    if (!rascunho.isValid() || !gbak.waitForFinished(-1) || gbak.exitStatus() != QProcess::NormalExit || gbak.exitCode() != 0) {
        saida << "Backup não verificado: ele não pôde ser restaurado numa cópia de teste.\n";
        return 1;
    }
    ConnectionSettings s;
    s.protocol = QLatin1String(ConnectionSettings::EmbeddedProtocol);
    s.database = copia;
    // The scratch copy is opened embedded, as ISC_USER or else SYSDBA, with ISC_PASSWORD or else
    // the default password.
    s.user = qEnvironmentVariable("ISC_USER", QStringLiteral("SYSDBA"));
    s.password = qEnvironmentVariable("ISC_PASSWORD", ConnectionSettings::defaultPassword());
    ManifestoBackup manifesto;
    QStringList falta;
    try {
        // The completeness check and the counts share one connection. The lambda returns only the
        // manifest, so the missing items come out through falta, captured by reference.
        manifesto = naConexao(s, [&falta](const QSqlDatabase& db) {
            falta = VerificacaoBanco::faltas(db);
            return ManifestoBackup::doBanco(db);
        });
    } catch (const std::exception& e) {
        saida << "Backup não verificado: " << QString::fromUtf8(e.what()) << '\n';
        return 1;
    }
    if (!falta.isEmpty()) {
        saida << "Backup não verificado: a cópia de teste está incompleta (" << falta.join(QStringLiteral(", ")) << ").\n";
        return 1;
    }
    // With a third argument, the database's own counts become the reference and the backup is the
    // side compared, so messages name "no banco de dados" and "no backup".
    if (args.size() == 3) {
        const auto doBanco = ManifestoBackup::ler(args[2]);
        if (!doBanco) {
            saida << "Backup não verificado: a contagem do banco de dados não pôde ser lida.\n";
            return 1;
        }
        const QStringList diferencas = doBanco->diferencas(manifesto, QStringLiteral("no banco de dados"), QStringLiteral("no backup"));
        if (!diferencas.isEmpty()) {
            saida << "Backup não verificado: " << diferencas.join(QStringLiteral("; ")) << ".\n";
            return 1;
        }
        // The manifest takes the time of the database count made before the backup, not the moment
        // of this check.
        manifesto.data = doBanco->data;
    }
    // The checksum is taken last, after every check has passed. An empty hash means the file could
    // not be read, and the manifest is not written.
    manifesto.sha256 = ManifestoBackup::sha256De(fbk);
    if (manifesto.sha256.isEmpty() || !manifesto.gravar(args[1])) {
        saida << "Backup não verificado: o manifesto não pôde ser gravado.\n";
        return 1;
    }
    saida << "Backup verificado.\n";
    return 0;
}

// A restored copy against the manifest of its backup: exit code 1 and the differences printed
// when they disagree.
int comparar(const QStringList& args)
{
    QTextStream saida(stdout);
    // Four connection fields and then the manifest path. With any other count the manifest is not
    // read, and the handler prints the same message and returns 2.
    const auto s = conexaoDe(args.mid(0, 4), OpcaoComparar);
    const auto manifesto = args.size() == 5 ? ManifestoBackup::ler(args[4]) : std::nullopt;
    if (!s || !manifesto) {
        saida << "O manifesto do backup não pôde ser lido.\n";
        return 2;
    }
    try {
        const ManifestoBackup restaurado = naConexao(*s, [](const QSqlDatabase& db) { return ManifestoBackup::doBanco(db); });
        // The backup's manifest is the reference, so the default side names "no backup" and "na
        // cópia restaurada" apply.
        const QStringList diferencas = manifesto->diferencas(restaurado);
        if (!diferencas.isEmpty()) {
            saida << "Diferenças: " << diferencas.join(QStringLiteral("; ")) << ".\n";
            return 1;
        }
    } catch (const std::exception& e) {
        saida << QString::fromUtf8(e.what()) << '\n';
        return 2;
    }
    return 0;
}

int rodar(const QStringList& args)
{
    if (args.size() != 1) {
        QTextStream(stderr) << "uso: " << OpcaoRodizio << " PASTA\n";
        return 2;
    }
    QTextStream saida(stdout);
    // Prints each path that RotacaoBackups::rodar reports with native separators. After the usage
    // check the exit code is always 0.
    for (const QString& removido : RotacaoBackups::rodar(args[0]))
        saida << "Removido: " << QDir::toNativeSeparators(removido) << '\n';
    return 0;
}

int rodarAnteriores(const QStringList& args)
{
    if (args.size() != 1) {
        QTextStream(stderr) << "uso: " << OpcaoRodizioAnteriores << " BANCO\n";
        return 2;
    }
    QTextStream saida(stdout);
    const QStringList removidos = RotacaoBackups::rodarAnteriores(args[0]);
    for (const QString& removido : removidos)
        saida << "Removido: " << QDir::toNativeSeparators(removido) << '\n';
    // What the rules let go and is still there could not be removed.
    return RotacaoBackups::excedentes(RotacaoBackups::anterioresDe(args[0]), true).isEmpty() ? 0 : 1;
}

// The program's own database (config-local.ini of the app folder), created from the empty backup
// first when it is an embedded database that is not there yet, as the first start creates it.
std::optional<ConnectionSettings> bancoDoPrograma()
{
    Globais::CaminhoBancoPadrao = AppFolder::filePath(QStringLiteral("SALAO_DADOS.FDB"));
    const ConnectionSettings s = chavesConexao(IniFile(AppFolder::filePath(QStringLiteral("config-local.ini"))));
    // A server database, or an embedded file already present, is returned as it is; only a missing
    // embedded file is created.
    if (!s.isEmbedded() || QFile::exists(s.database))
        return s;
    const CriacaoBanco criacao = CriacaoBanco::daConexao(s);
    criacao.prepararArquivos();
    const HandOverScript script = criacao.script();
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // The script's own variables override the system environment of every process it starts.
    const QMap<QString, QString> credenciais = script.environment();
    for (auto it = credenciais.constBegin(); it != credenciais.constEnd(); ++it)
        ambiente.insert(it.key(), it.value());
    for (const ShellCommand& comando : script.commands()) {
        bool feito = false;
        if (comando.kind == ShellCommand::Kind::Move) {
            // A step of the shell's own words: done here, the same on every system.
            QFile::remove(comando.arguments.value(1));
            feito = QFile::rename(comando.arguments.value(0), comando.arguments.value(1));
        } else {
            QProcess processo;
            processo.setProcessEnvironment(ambiente);
            processo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            // Standard output is discarded and errors are forwarded. A step counts as done only on
            // a normal exit with code 0.
            processo.setStandardOutputFile(QProcess::nullDevice());
            processo.start(comando.program, comando.arguments);
            feito = processo.waitForFinished(-1) && processo.exitStatus() == QProcess::NormalExit && processo.exitCode() == 0;
        }
        // The first failed step stops the script, so later steps never run, and the handler
        // returns nothing.
        if (!feito) {
            QTextStream(stderr) << "Não foi possível criar o banco de dados \"" << QDir::toNativeSeparators(s.database)
                                << "\" a partir de \"" << QDir::toNativeSeparators(criacao.backup) << "\".\n";
            criacao.prepararArquivos();
            return std::nullopt;
        }
    }
    // Reached only after every step of the script succeeded.
    VerificacaoBanco::instalarRestaurado(s.database);
    return s;
}

int verificar(const QStringList& args)
{
    QTextStream erro(stderr);
    // With no arguments the program's own database is checked; otherwise the restored copy named
    // on the command line. Failing to get either gives 2.
    const auto conexao = args.isEmpty() ? bancoDoPrograma() : conexaoDe(args, Opcao);
    if (!conexao)
        return 2;
    const ConnectionSettings& s = *conexao;
    int codigo = 0;
    const QString qual = args.isEmpty() ? QStringLiteral("banco de dados") : QStringLiteral("banco de dados restaurado");
    try {
        const QStringList falta = VerificacaoBanco::faltasEm(s, Conexao);
        if (!falta.isEmpty()) {
            erro << "O " << qual << " está incompleto: " << falta.join(QStringLiteral(", ")) << '\n';
            codigo = 1;
        }
    } catch (const std::exception& e) {
        erro << "Não foi possível abrir o " << qual << ": " << QString::fromUtf8(e.what()) << '\n';
        codigo = 2;
    }
    // Only the program's own database prints a success line. The check of a restored copy stays
    // silent and reports through its exit code.
    if (codigo == 0 && args.isEmpty())
        QTextStream(stdout) << "Banco de dados verificado: " << QDir::toNativeSeparators(s.database) << '\n';
    return codigo;
}

}  // namespace

QStringList argumentos(const CriacaoBanco& banco)
{
    return argumentosPara(Opcao, banco);
}

QStringList argumentosConectados(const CriacaoBanco& banco)
{
    return argumentosPara(OpcaoConectados, banco);
}

QStringList argumentosSelagem(const QString& fbk, const QString& manifesto, const QString& contagemDoBanco)
{
    // The database count is appended only when given, so selar receives two or three arguments.
    QStringList a{QLatin1String(OpcaoSelar), fbk, manifesto};
    if (!contagemDoBanco.isEmpty())
        a << contagemDoBanco;
    return a;
}

QStringList argumentosComparacao(const CriacaoBanco& banco, const QString& manifesto)
{
    // The manifest follows the four connection fields as the fifth argument, which comparar reads.
    return argumentosPara(OpcaoComparar, banco) << manifesto;
}

QStringList argumentosRodizio(const QString& pasta)
{
    return {QLatin1String(OpcaoRodizio), pasta};
}

QStringList argumentosRodizioAnteriores(const QString& banco)
{
    return {QLatin1String(OpcaoRodizioAnteriores), banco};
}

std::optional<int> executarSePedido(int argc, char* argv[])
{
    if (argc < 2)
        return std::nullopt;
    static const std::pair<const char*, int (*)(const QStringList&)> modos[] = {
        {Opcao, verificar}, {OpcaoConectados, listarConectados}, {OpcaoSelar, selar}, {OpcaoComparar, comparar}, {OpcaoRodizio, rodar}, {OpcaoRodizioAnteriores, rodarAnteriores}};
    for (const auto& [opcao, modo] : modos) {
        // argv[1] must match an option exactly. With no match the function returns nullopt and the
        // program starts normally.
        if (std::strcmp(argv[1], opcao) == 0) {
            // The application object exists only while the handler runs, and mid(2) drops the
            // program name and the option.
            QCoreApplication app(argc, argv);
            try {
                // A failure to prepare the user folder is printed, and exit code 2 is returned
                // before any handler runs.
                PastaDoUsuario::prepararSeInstalado();
            } catch (const PlatformError& erro) {
                QTextStream(stderr) << erro.message() << '\n';
                return 2;
            }
            return modo(app.arguments().mid(2));
        }
    }
    return std::nullopt;
}

}  // namespace ModoVerificacao

/*
 * Moves a server connection off the administrator account and decides who may run a restore. Both
 * criar overloads make this workstation's user through an administrator connection, either one
 * already open or one of their own. They keep its generated password in the secret store under the
 * key chavePara builds. gravar then writes that user and key into config-local.ini.
 * oferecerMigracao chains these steps on the live connection once the user agrees. podeRestaurar
 * and direitosParaRestaurar probe rights on short-lived connections built by conexaoDe and
 * naConexao, and ask for the SYSDBA password only when the configured user lacks the rights.
 */
#include "ContaDoPrograma.h"

#include "AppFolder.h"
#include "BackupTool.h"
#include "IniFile.h"
#include "LogInicial.h"
#include "MessageService.h"
#include "Programa.h"
#include "QueryFunctions.h"
#include "SqlRunner.h"
#include "TformBanco.h"
#include "UsuarioPrograma.h"

#include <QScopeGuard>
#include <QSysInfo>

namespace ContaDoPrograma {

namespace {

const QString secao = QLatin1String(ConnectionSettings::Section);

ConnectionSettings conexaoDe(const CriacaoBanco& banco)
{
    ConnectionSettings s;
    s.protocol = QStringLiteral("firebird-3.0");
    s.hostName = banco.servidor;
    // A blank port becomes "0", which chavePara and destino() read as no port; " " gives "0",
    // "3050" stays.
    s.port = banco.porta.trimmed().isEmpty() ? QStringLiteral("0") : banco.porta;
    s.database = banco.banco;
    s.user = banco.usuario;
    s.password = banco.senha;
    return s;
}

// Runs `consulta` on a connection of its own to `s`; nothing when it does not connect.
template <typename Consulta>
auto naConexao(const ConnectionSettings& s, const QString& opcoes, Consulta consulta) -> std::optional<decltype(consulta(QSqlDatabase()))>
{
    const QString nome = QStringLiteral("DireitosRestauracao");
    // The guard is declared before `db`, so it runs after `db` is destroyed and the name is
    // removed with no handle to it left.
    const auto remover = qScopeGuard([&nome] { QSqlDatabase::removeDatabase(nome); });
    QSqlDatabase db = Connections::addFirebird(nome, s);
    db.setConnectOptions(opcoes);
    // Any std::exception from opening or from `consulta` turns into an empty result. The
    // connection is closed on both paths.
    try {
        Connections::open(db);
        auto resultado = consulta(db);
        db.close();
        return resultado;
    } catch (const std::exception&) {
        db.close();
        return std::nullopt;
    }
}

}  // namespace

QString chavePara(const ConnectionSettings& s)
{
    const int porta = s.port.trimmed().toInt();
    // With user PROG, host srv, port "3050" and database /d/x.fdb the key is
    // "PROG@srv/3050:/d/x.fdb". A port of 0 or a non-number drops the "/3050" part.
    return s.user + QLatin1Char('@') + s.hostName + (porta > 0 ? QLatin1Char('/') + QString::number(porta) : QString())
           + QLatin1Char(':') + s.database;
}

bool precisaMigrar(const ConnectionSettings& s)
{
    return !s.isEmbedded() && s.usuarioAdministrador();
}

Resultado criar(const QSqlDatabase& admin, const ConnectionSettings& administrador)
{
    Resultado r;
    r.conexao = administrador;
    // The user name is derived from the database and this machine's host name.
    r.conexao.user = UsuarioPrograma::nomePara(administrador.database, QSysInfo::machineHostName());
    r.conexao.password = UsuarioPrograma::gerarSenha();
    UsuarioPrograma::preparar(admin, r.conexao.user, r.conexao.password);
    // The key is computed after user and password are replaced, so it names the new user, not the
    // administrator.
    r.conexao.chaveSenha = chavePara(r.conexao);
    r.local = SenhaGuardada::guardar(r.conexao.chaveSenha, r.conexao.password);
    return r;
}

Resultado criar(const ConnectionSettings& administrador)
{
    const QString nome = QStringLiteral("ContaDoPrograma");
    // Guards unwind in reverse: `fechar` closes the connection, then `admin` is destroyed, then
    // `remover` drops the name.
    const auto remover = qScopeGuard([&nome] { QSqlDatabase::removeDatabase(nome); });
    QSqlDatabase admin = Connections::addFirebird(nome, administrador);
    Connections::open(admin);
    const auto fechar = qScopeGuard([&admin] { admin.close(); });
    return criar(admin, administrador);
}

Resultado guardarSenha(ConnectionSettings s)
{
    s.chaveSenha = chavePara(s);
    return {s, SenhaGuardada::guardar(s.chaveSenha, s.password)};
}

void gravar(IniFile& config, const ConnectionSettings& s)
{
    config.writeString(secao, QStringLiteral("User"), s.user);
    config.writeString(secao, QStringLiteral("ChaveSenha"), s.chaveSenha);
    // Removing Password leaves the file holding only the user and the key name.
    config.removeKey(secao, QStringLiteral("Password"));
}

bool podeRestaurar(const CriacaoBanco& banco)
{
    // Embedded databases and users without role arguments are allowed without opening any
    // connection.
    if (banco.embutido || BackupTool::argumentosPapel(banco.usuario).isEmpty())
        return true;
    const auto pode = naConexao(conexaoDe(banco), QStringLiteral("ROLE=") + QLatin1String(BackupTool::PapelAdministrador),
                                [](const QSqlDatabase& db) {
                                    // Yields 1 when the connection got the RDB$ADMIN role or the
                                    // user owns the database.
                                    return SqlRunner::scalar(db, QStringLiteral("SELECT IIF(CURRENT_ROLE = 'RDB$ADMIN' OR "
                                                                                "MON$OWNER = CURRENT_USER, 1, 0) FROM "
                                                                                "MON$DATABASE"))
                                               .toInt()
                                           == 1;
                                });
    // A database that does not open yet is created by the restore: creating is what the user may.
    return pode.value_or(true);
}

std::optional<CriacaoBanco> direitosParaRestaurar(const CriacaoBanco& banco, const QString& titulo,
                                                 const std::function<std::optional<QString>()>& pedirSenha)
{
    if (podeRestaurar(banco))
        return banco;
    const std::optional<QString> senha = pedirSenha();
    if (!senha)
        return std::nullopt;
    CriacaoBanco administrador = banco;
    // A copy of `banco` with only the user and password replaced, so server, port and files stay
    // as configured.
    administrador.usuario = QStringLiteral("SYSDBA");
    administrador.senha = *senha;
    // The query does nothing; an empty optional means only that the administrator could not
    // connect.
    const auto conectou = naConexao(conexaoDe(administrador), QString(), [](const QSqlDatabase&) { return true; });
    if (!conectou) {
        MessageService::show(titulo, QStringLiteral("A senha do administrador (SYSDBA) não foi aceita pelo servidor; "
                                                    "nada foi restaurado."),
                             QMessageBox::Warning);
        return std::nullopt;
    }
    return administrador;
}

void oferecerMigracao(const std::function<bool()>& permitido)
{
    // The checks short-circuit, so `permitido` runs only for a connected installation that still
    // needs migrating.
    if (!formBanco || !formBanco->conectado() || !precisaMigrar(formBanco->configuracao()) || !permitido())
        return;
    const auto resposta = MessageService::show(
        Programa::tituloMensagem(),
        QStringLiteral("Este computador guarda a senha do administrador (SYSDBA) do servidor de banco de dados. Quem lê "
                       "o arquivo de configuração tem acesso a todos os bancos de dados desse servidor.\r\rDeseja que o "
                       "programa passe a usar um usuário próprio, com acesso só a este banco de dados, e esqueça a "
                       "senha do administrador?"),
        QMessageBox::Question, QMessageBox::Yes | QMessageBox::No);
    if (resposta != QMessageBox::Yes)
        return;
    // The live connection is the administrator's: it makes the user, nothing else is asked.
    const Resultado r = criar(QSqlDatabase::database(ConnectionNames::Banco, false), formBanco->configuracao());
    // The ini file is opened fresh here; only User, ChaveSenha and Password change in it.
    IniFile config(AppFolder::filePath(QStringLiteral("config-local.ini")));
    gravar(config, r.conexao);
    LogInicial::adicionar(QStringLiteral("Conexão passou a usar o usuário %1.\r").arg(r.conexao.user));
    MessageService::show(Programa::tituloMensagem(),
                         QStringLiteral("A partir da próxima abertura o programa se conecta como %1.\r")
                                 .arg(r.conexao.user)
                             + SenhaGuardada::aviso(r.local),
                         QMessageBox::Information);
}

}  // namespace ContaDoPrograma

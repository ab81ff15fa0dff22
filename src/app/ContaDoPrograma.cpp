#include "ContaDoPrograma.h"

#include "AppFolder.h"
#include "DatabaseError.h"
#include "Globais.h"
#include "IniFile.h"
#include "LogInicial.h"
#include "MessageService.h"
#include "Programa.h"
#include "QueryFunctions.h"
#include "TformBanco.h"
#include "UsuarioPrograma.h"

#include <QScopeGuard>
#include <QSysInfo>

namespace ContaDoPrograma {

namespace {

const QString secao = QLatin1String(ConnectionSettings::Section);

}  // namespace

QString chavePara(const ConnectionSettings& s)
{
    const int porta = s.port.trimmed().toInt();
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
    r.conexao.user = UsuarioPrograma::nomePara(administrador.database, QSysInfo::machineHostName());
    r.conexao.password = UsuarioPrograma::gerarSenha();
    UsuarioPrograma::preparar(admin, r.conexao.user, r.conexao.password);
    r.conexao.chaveSenha = chavePara(r.conexao);
    r.local = SenhaGuardada::guardar(r.conexao.chaveSenha, r.conexao.password);
    return r;
}

Resultado criar(const ConnectionSettings& administrador)
{
    const QString nome = QStringLiteral("ContaDoPrograma");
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
    config.removeKey(secao, QStringLiteral("Password"));
}

void oferecerMigracao(const std::function<bool()>& permitido)
{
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

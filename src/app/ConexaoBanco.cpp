#include "ConexaoBanco.h"

#include "Acao.h"
#include "AppFolder.h"
#include "BackupTool.h"
#include "ConnectionSettings.h"
#include "DatabaseError.h"
#include "Globais.h"
#include "HandOver.h"
#include "IniFile.h"
#include "LogInicial.h"
#include "MessageService.h"
#include "Programa.h"
#include "Sound.h"
#include "TformBanco.h"
#include "TformBancoExclusivo.h"
#include "TformModuloConfigBanco.h"

#include <QApplication>
#include <QFileInfo>
#include <QMetaObject>

namespace {

const QString secao = QLatin1String(ConnectionSettings::Section);

const QString fraseNaoConectou = QStringLiteral(
    "ATENÇÃO: Não foi possível conectar-se ao seu banco de dados, verifique suas configurações!");

void mostrarErro(const QString& frase, const QString& erro)
{
    MessageService::show(Programa::tituloMensagem(), Acao::textoErroTecnico(frase, erro), QMessageBox::Critical);
}

void mostrarConfigBanco(const std::function<void()>& terminar)
{
    TformModuloConfigBanco janela(terminar, QApplication::activeWindow());
    janela.exec();
}

// Yes: the hand-over script stops us, restores the empty database and starts us again.
// No: the connection settings. False when the user said No.
bool oferecerCriacao(const IniFile& config, const std::function<void()>& terminar)
{
    const CriacaoBanco criacao = CriacaoBanco::daConfiguracao(config);
    const HandOverScript script = criacao.script();
    const auto resposta = MessageService::show(
        Programa::tituloMensagem(),
        QStringLiteral("Não foi localizado o Banco de Dados. É a primeira vez que você vai utilizar o programa?\r"
                       "Caso seja a primeira vez que está executando o programa clique em sim para que seu Banco "
                       "de Dados seja criado.\rSe estiver tendo alguma dificuldade entre em contato conosco pelo "
                       "e-mail: ")
            + Programa::emailSuporte(),
        QMessageBox::Question, QMessageBox::Yes | QMessageBox::No);
    if (resposta == QMessageBox::Yes) {
        HandOver::run(script, HandOver::Window::Normal);
        // The script waits for us to end before it touches the database file.
        terminar();
        return true;
    }
    mostrarConfigBanco(terminar);
    terminar();
    return false;
}

[[noreturn]] void falhaDeConexao(const IniFile& config, const QString& erro, const std::function<void()>& terminar)
{
    const QString servidor = config.readString(secao, QStringLiteral("HostName"));
    const QString banco = config.readString(secao, QStringLiteral("Database"));
    // The embedded engine has no server, so its failures are never "another computer".
    const bool embutido = ConnectionSettings::read(config, Globais::CaminhoBancoPadrao).isEmbedded();

    if (!embutido && !servidor.isEmpty() && servidor != QLatin1String("127.0.0.1")) {
        mostrarErro(QStringLiteral("Seu servidor não é \"127.0.0.1\", se o banco de dados estiver neste computador, "
                                   "coloque \"127.0.0.1\" como servidor.\rCaso o servidor esteja em outro "
                                   "computador, verifique a conexão com este outro computador.\r\r")
                        + fraseNaoConectou,
                    erro);
    } else if (QFileInfo::exists(banco) || QFileInfo::exists(Globais::CaminhoBancoPadrao)) {
        mostrarErro(QStringLiteral("Seu banco de dados existe no caminho informado. Mas não obtivemos sucesso na "
                                   "conexão, verifique o Firebird está instalado e iniciado.\r\r")
                        + fraseNaoConectou,
                    erro);
    } else if (oferecerCriacao(config, terminar)) {
        throw SilentAbort{};
    }

    LogInicial::adicionar(
        QStringLiteral("## Erro ao conectar no banco.. chamar procedimentos de espace e configuração!\r"));
    mostrarErro(fraseNaoConectou, erro);
    mostrarConfigBanco(terminar);
    terminar();
    // Nothing after the connection can work without it.
    throw SilentAbort{};
}

}  // namespace

void solicitarTerminoPrograma()
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

QString caminhoBackupVazio(const QString& caminhoBanco)
{
    const QString fim = QStringLiteral(".FDB");
    if (!caminhoBanco.endsWith(fim))
        return caminhoBanco;
    return caminhoBanco.chopped(fim.size()) + QStringLiteral("_VAZIO.fbk");
}

ConnectionSettings chavesConexao(const IniFile& config)
{
    return ConnectionSettings::read(config, Globais::CaminhoBancoPadrao, QStringLiteral("127.0.0.1"));
}

CriacaoBanco CriacaoBanco::daConfiguracao(const IniFile& config)
{
    const ConnectionSettings chaves = chavesConexao(config);
    CriacaoBanco c;
    c.usuario = chaves.user;
    c.senha = chaves.password;
    c.servidor = chaves.hostName;
    c.porta = chaves.port;
    c.banco = chaves.database;
    c.backup = caminhoBackupVazio(Globais::CaminhoBancoPadrao);
    c.embutido = chaves.isEmbedded();
    return c;
}

QString CriacaoBanco::destino() const
{
    if (embutido)
        return banco;
    const int numeroPorta = porta.trimmed().toInt();
    const QString endereco = numeroPorta > 0 ? servidor + QLatin1Char('/') + QString::number(numeroPorta) : servidor;
    return endereco + QLatin1Char(':') + banco;
}

HandOverScript CriacaoBanco::script() const
{
    HandOverScript s;
    // -c creates and never replaces: a database that is there after all stays untouched.
    s.addCommand(BackupTool::caminhoGbak(), {QStringLiteral("-c"), QStringLiteral("-v"), backup, destino()});
    BackupTool::setCredentials(s, usuario, senha);
    return s;
}

void chamarConexaoBanco(const std::function<void()>& terminar)
{
    IniFile config(AppFolder::filePath(QStringLiteral("config-local.ini")));
    try {
        // Only one data module at a time: a second check replaces the first.
        delete formBancoExclusivo;
        delete formBanco;
        formBanco = new TformBanco(Globais::CaminhoBancoPadrao, QCoreApplication::instance());
        formBanco->conectar();
    } catch (const DatabaseError& erro) {
        falhaDeConexao(config, erro.message(), terminar);
    } catch (const std::exception& erro) {
        falhaDeConexao(config, Acao::textoDoErro(erro), terminar);
    }

    if (config.readString(QStringLiteral("Outras_Config"), QStringLiteral("ChecaSomConexao")) != QLatin1String("nao"))
        tocarSomAssincrono(QStringLiteral("conectado.wav"));
    config.writeString(secao, QStringLiteral("Criar_Banco"), QStringLiteral("nao"));
    LogInicial::adicionar(QStringLiteral("Banco de Dados Conectado.\r"));
}

#include "ConexaoBanco.h"

#include "Acao.h"
#include "AppFolder.h"
#include "BackupTool.h"
#include "ConnectionSettings.h"
#include "DatabaseError.h"
#include "Descritores.h"
#include "EncerramentoPorSinal.h"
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
#include "TravaArquivo.h"
#include "VerificacaoBanco.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QSqlDatabase>
#include <QTemporaryFile>

#include <cerrno>

namespace {

const QString secao = QLatin1String(ConnectionSettings::Section);

const QString fraseNaoConectou = QStringLiteral(
    "ATENÇÃO: Não foi possível conectar-se ao seu banco de dados, verifique suas configurações!");

const QString logFalhaDeConexao =
    QStringLiteral("## Erro ao conectar no banco.. chamar procedimentos de espace e configuração!\r");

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
        criacao.prepararArquivos();
        HandOver::run(script, HandOver::Window::Normal);
        // The script waits for us to end before it touches the database file.
        terminar();
        return true;
    }
    mostrarConfigBanco(terminar);
    terminar();
    return false;
}

// Zero bytes: nothing in it to lose, so the creation may take its place.
bool arquivoVazio(const QString& arquivo)
{
    const QFileInfo info(arquivo);
    return info.isFile() && info.size() == 0;
}

// The first page of a Firebird database is its header page: page type 1 and a page size
// the engine knows (a little-endian 16-bit value at offset 16).
bool pareceBancoFirebird(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return true;  // unreadable is the engine's error to tell
    const QByteArray cabecalho = f.read(18);
    if (cabecalho.size() < 18)
        return false;
    const int tamanhoPagina = quint8(cabecalho[16]) | (quint8(cabecalho[17]) << 8);
    return cabecalho[0] == 1 && QList<int>{1024, 2048, 4096, 8192, 16384, 32768}.contains(tamanhoPagina);
}

QString nativo(const QString& caminho)
{
    return QDir::toNativeSeparators(caminho);
}

// A creation that was tried and failed: its reason, once, and the settings; asking again would
// only repeat it.
[[noreturn]] void criacaoFalhou(const QString& banco, const QString& motivo, const std::function<void()>& terminar)
{
    LogInicial::adicionar(QStringLiteral("## Criação do banco de dados falhou: ") + motivo + QLatin1Char('\r'));
    mostrarErro(QStringLiteral("Não foi possível criar o banco de dados \"%1\". O motivo está nos dados técnicos "
                               "abaixo; corrija-o e abra o programa de novo, ou indique outro banco de dados na "
                               "configuração da conexão, que será aberta a seguir.\rSe precisar de ajuda, entre em "
                               "contato conosco pelo e-mail: ")
                    .arg(nativo(banco))
                    + Programa::emailSuporte(),
                motivo);
    mostrarConfigBanco(terminar);
    terminar();
    throw SilentAbort{};
}

[[noreturn]] void falhaDeConexao(const IniFile& config, const QString& erro, const std::function<void()>& terminar,
                                 const QString& falhaCriacao)
{
    const QString servidor = config.readString(secao, QStringLiteral("HostName"));
    const QString banco = config.readString(secao, QStringLiteral("Database"));
    // The embedded engine has no server, so its failures are never "another computer".
    const ConnectionSettings chaves = ConnectionSettings::read(config, Globais::CaminhoBancoPadrao);
    const bool embutido = chaves.isEmbedded();

    if (!falhaCriacao.isEmpty() && (!embutido || !QFileInfo::exists(chaves.database) || arquivoVazio(chaves.database))) {
        criacaoFalhou(CriacaoBanco::daConexao(chaves).destino(), falhaCriacao, terminar);
    } else if (!embutido && !servidor.isEmpty() && servidor != QLatin1String("127.0.0.1")) {
        mostrarErro(QStringLiteral("Seu servidor não é \"127.0.0.1\", se o banco de dados estiver neste computador, "
                                   "coloque \"127.0.0.1\" como servidor.\rCaso o servidor esteja em outro "
                                   "computador, verifique a conexão com este outro computador.\r\r")
                        + fraseNaoConectou,
                    erro);
    } else if (embutido && arquivoVazio(chaves.database)) {
        MessageService::show(Programa::tituloMensagem(),
                             QStringLiteral("O arquivo do banco de dados \"%1\" está vazio (0 bytes): não há dados nele "
                                            "e ele não pode ser aberto.\rSe esta é a primeira vez que você usa o "
                                            "programa, responda Sim à próxima pergunta para criar o banco de dados. Se "
                                            "você já tinha dados, restaure o seu backup mais recente depois de "
                                            "criá-lo.")
                                 .arg(nativo(chaves.database)),
                             QMessageBox::Warning);
        if (oferecerCriacao(config, terminar))
            throw SilentAbort{};
    } else if (embutido && arquivoTravadoPorOutroProcesso(chaves.database)) {
        mostrarErro(QStringLiteral("O banco de dados \"%1\" já está aberto em outro programa deste computador (talvez "
                                   "o programa já esteja aberto em outra janela). Feche-o e abra o programa de novo.\r"
                                   "Para trabalhar com o mesmo banco de dados em vários programas ou computadores ao "
                                   "mesmo tempo, indique um servidor Firebird na configuração da conexão.\r\r")
                        .arg(nativo(chaves.database))
                        + fraseNaoConectou,
                    erro);
    } else if (embutido && QFileInfo::exists(chaves.database) && !pareceBancoFirebird(chaves.database)) {
        mostrarErro(QStringLiteral("O arquivo do banco de dados \"%1\" está danificado ou não é um banco de dados do "
                                   "programa, e não pôde ser aberto. Nada foi alterado nele.\rPara voltar a "
                                   "trabalhar, restaure o seu backup mais recente (arquivo .fbk) ou indique o banco de "
                                   "dados correto na configuração da conexão, que será aberta a seguir.\r\r")
                        .arg(nativo(chaves.database))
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

    LogInicial::adicionar(logFalhaDeConexao);
    mostrarErro(fraseNaoConectou, erro);
    mostrarConfigBanco(terminar);
    terminar();
    // Nothing after the connection can work without it.
    throw SilentAbort{};
}

// A server that was never reached: what happened, once, and the settings to correct it.
[[noreturn]] void servidorInalcancavel(const DatabaseError& erro, const std::function<void()>& terminar)
{
    LogInicial::adicionar(logFalhaDeConexao);
    mostrarErro(erro.message()
                    + QStringLiteral("\rVerifique se o servidor Firebird está iniciado nesse computador e se a rede o "
                                     "alcança. Na configuração da conexão, que será aberta a seguir, confira o servidor "
                                     "e a porta."),
                erro.technical());
    mostrarConfigBanco(terminar);
    terminar();
    throw SilentAbort{};
}

// The program keeps its settings, database, backups and scripts in its folder.
void exigirPastaGravavel(const std::function<void()>& terminar)
{
    QTemporaryFile teste(AppFolder::filePath(QStringLiteral("gravacao-XXXXXX.tmp")));
    if (teste.open())
        return;
    mostrarErro(QStringLiteral("A pasta do programa \"%1\" não permite gravação, e o programa precisa gravar nela as "
                               "suas configurações, o banco de dados e os backups.\rPeça ao responsável pelo "
                               "computador que dê ao seu usuário permissão de gravação nessa pasta, ou instale o "
                               "programa numa pasta em que você possa gravar.")
                    .arg(nativo(AppFolder::path())),
                teste.errorString());
    terminar();
    throw SilentAbort{};
}

// A config-local.ini that is not an ini file would silently turn into the server defaults.
void exigirConfiguracaoLegivel(const IniFile& config, const std::function<void()>& terminar)
{
    if (config.isWellFormed())
        return;
    MessageService::show(Programa::tituloMensagem(),
                         QStringLiteral("O arquivo de configuração \"%1\" está danificado: não foi possível ler nele "
                                        "a configuração do banco de dados.\rNa configuração da conexão, que será "
                                        "aberta a seguir, confira os dados do banco de dados e confirme para gravar o "
                                        "arquivo de novo.")
                             .arg(nativo(config.fileName())),
                         QMessageBox::Critical);
    mostrarConfigBanco(terminar);
    terminar();
    throw SilentAbort{};
}

}  // namespace

void solicitarTerminoPrograma()
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

void fecharConexoes()
{
    // After a termination signal the interrupted wait of the event loop leaves EINTR in errno,
    // and the embedded engine, reopening its shared files while it detaches, retries a
    // successful fstat for as long as errno says EINTR: seconds of a spinning CPU.
    errno = 0;
    delete formBancoExclusivo;
    delete formBanco;
    for (const QString& nome : QSqlDatabase::connectionNames()) {
        {
            QSqlDatabase db = QSqlDatabase::database(nome, false);
            if (db.isOpen())
                db.close();
        }
        QSqlDatabase::removeDatabase(nome);
    }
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

CriacaoBanco CriacaoBanco::daConexao(const ConnectionSettings& chaves)
{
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

CriacaoBanco CriacaoBanco::daConfiguracao(const IniFile& config)
{
    return daConexao(chavesConexao(config));
}

QString CriacaoBanco::destino() const
{
    if (embutido)
        return banco;
    const int numeroPorta = porta.trimmed().toInt();
    const QString endereco = numeroPorta > 0 ? servidor + QLatin1Char('/') + QString::number(numeroPorta) : servidor;
    return endereco + QLatin1Char(':') + banco;
}

QString CriacaoBanco::restaurando() const
{
    return VerificacaoBanco::arquivoRestaurando(banco);
}

QString CriacaoBanco::restaurado() const
{
    return VerificacaoBanco::arquivoRestaurado(banco);
}

HandOverScript CriacaoBanco::script() const
{
    HandOverScript s;
    BackupTool::setCredentials(s, usuario, senha);
    // The next start learns how it went: a creation that failed is explained with gbak's own
    // reason, never offered again as if nothing had been tried.
    s.setOutcome(QStringLiteral("A criação do banco de dados terminou."), QLatin1String(Operacao));
    const QString falhou = QStringLiteral("Não foi possível criar o banco de dados \"%1\" a partir de \"%2\" (gbak).")
                               .arg(nativo(destino()), nativo(backup));
    if (!embutido) {
        // -c creates and never replaces: a database that is there after all stays untouched.
        s.addCommand(ShellCommand(BackupTool::caminhoGbak(), {QStringLiteral("-c"), QStringLiteral("-v"), backup, destino()})
                         .failingWith(falhou)
                         .withErrorsInDetails());
        return s;
    }
    // Embedded: restored beside the database and renamed only once gbak has finished; the
    // program checks it at its next start before it becomes the database.
    s.addCommand(ShellCommand(BackupTool::caminhoGbak(), {QStringLiteral("-c"), QStringLiteral("-v"), backup, restaurando()})
                     .failingWith(falhou)
                     .withErrorsInDetails());
    s.addCommand(ShellCommand::move(restaurando(), restaurado())
                     .failingWith(QStringLiteral("O banco de dados criado não pôde ser renomeado para \"%1\".")
                                      .arg(nativo(restaurado())))
                     .withErrorsInDetails());
    return s;
}

void CriacaoBanco::prepararArquivos() const
{
    if (!embutido)
        return;
    // Leftovers of an interrupted creation, and a database file of zero bytes.
    QFile::remove(restaurando());
    QFile::remove(restaurado());
    if (arquivoVazio(banco))
        QFile::remove(banco);
}

QString CriacaoBanco::falhaEm(const HandOver::Outcome& resultado)
{
    return resultado.reported && !resultado.success && resultado.operation == QLatin1String(Operacao) ? resultado.text
                                                                                                     : QString();
}

void chamarConexaoBanco(const std::function<void()>& terminar, const QString& falhaAnterior)
{
    exigirPastaGravavel(terminar);
    IniFile config(AppFolder::filePath(QStringLiteral("config-local.ini")));
    exigirConfiguracaoLegivel(config, terminar);
    QString falhaCriacao = falhaAnterior;
    try {
        // Only one data module at a time: a second check replaces the first.
        delete formBancoExclusivo;
        delete formBanco;
        const ConnectionSettings chaves = ConnectionSettings::read(config, Globais::CaminhoBancoPadrao);
        QString descartado;
        if (chaves.isEmbedded() && !VerificacaoBanco::instalarRestaurado(chaves.database, &descartado)
            && !descartado.isEmpty()) {
            falhaCriacao = QStringLiteral("O banco de dados criado estava incompleto e foi descartado (%1).").arg(descartado);
        }
        formBanco = new TformBanco(Globais::CaminhoBancoPadrao, QCoreApplication::instance());
        formBanco->conectar();
    } catch (const DatabaseError& erro) {
        EncerramentoPorSinal::instalar();
        if (erro.kind() == DatabaseErrorKind::ConnectionLost && falhaCriacao.isEmpty())
            servidorInalcancavel(erro, terminar);
        falhaDeConexao(config, erro.message(), terminar, falhaCriacao);
    } catch (const std::exception& erro) {
        EncerramentoPorSinal::instalar();
        falhaDeConexao(config, Acao::textoDoErro(erro), terminar, falhaCriacao);
    }
    // The engine opened its lock files and the database without close-on-exec.
    Descritores::fecharNaExecucao();

    if (config.readString(QStringLiteral("Outras_Config"), QStringLiteral("ChecaSomConexao")) != QLatin1String("nao"))
        tocarSomAssincrono(QStringLiteral("conectado.wav"));
    config.writeString(secao, QStringLiteral("Criar_Banco"), QStringLiteral("nao"));
    LogInicial::adicionar(QStringLiteral("Banco de Dados Conectado.\r"));
}

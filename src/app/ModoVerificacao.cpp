#include "ModoVerificacao.h"

#include "BackupRestauracao.h"
#include "ConnectionSettings.h"
#include "TravaArquivo.h"
#include "VerificacaoBanco.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QTextStream>

#include <cstring>

namespace ModoVerificacao {

namespace {

const char* const Opcao = "--verificar-banco";
const char* const OpcaoConectados = "--quem-usa-banco";
const QString Conexao = QStringLiteral("VerificacaoRestauracao");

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
    if (args.size() != 4) {
        QTextStream(stderr) << "uso: " << opcao << " PROTOCOLO SERVIDOR PORTA BANCO\n";
        return std::nullopt;
    }
    ConnectionSettings s;
    s.protocol = args[0];
    s.hostName = args[1];
    s.port = args[2];
    s.database = args[3];
    if (qEnvironmentVariableIsSet("ISC_USER"))
        s.user = qEnvironmentVariable("ISC_USER");
    s.password = qEnvironmentVariableIsSet("ISC_PASSWORD") ? qEnvironmentVariable("ISC_PASSWORD")
                                                           : ConnectionSettings::defaultPassword();
    return s;
}

int listarConectados(const QStringList& args)
{
    const auto s = conexaoDe(args, OpcaoConectados);
    if (!s)
        return 2;
    QStringList quem;
    if (s->protocol == QLatin1String(ConnectionSettings::EmbeddedProtocol) && arquivoTravadoPorOutroProcesso(s->database)) {
        quem = processosComArquivo(s->database);
        if (quem.isEmpty())
            quem << QStringLiteral("outro programa deste computador");
    } else {
        try {
            const auto remover = qScopeGuard([] { QSqlDatabase::removeDatabase(Conexao); });
            QSqlDatabase db = Connections::addFirebird(Conexao, *s);
            Connections::open(db);
            quem = BackupRestauracao::conectados(db);
            db.close();
        } catch (const std::exception& e) {
            QTextStream(stderr) << QString::fromUtf8(e.what()) << '\n';
            return 2;
        }
    }
    if (!quem.isEmpty())
        QTextStream(stdout) << "Em uso por: " << quem.join(QStringLiteral("; ")) << ".\n";
    return 0;
}

int verificar(const QStringList& args)
{
    QTextStream erro(stderr);
    const auto conexao = conexaoDe(args, Opcao);
    if (!conexao)
        return 2;
    const ConnectionSettings& s = *conexao;
    int codigo = 0;
    try {
        const QStringList falta = VerificacaoBanco::faltasEm(s, Conexao);
        if (!falta.isEmpty()) {
            erro << "O banco de dados restaurado está incompleto: " << falta.join(QStringLiteral(", ")) << '\n';
            codigo = 1;
        }
    } catch (const std::exception& e) {
        erro << "Não foi possível abrir o banco de dados restaurado: " << QString::fromUtf8(e.what()) << '\n';
        codigo = 2;
    }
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

std::optional<int> executarSePedido(int argc, char* argv[])
{
    if (argc < 2)
        return std::nullopt;
    const bool verificacao = std::strcmp(argv[1], Opcao) == 0;
    if (!verificacao && std::strcmp(argv[1], OpcaoConectados) != 0)
        return std::nullopt;
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(2);
    return verificacao ? verificar(args) : listarConectados(args);
}

}  // namespace ModoVerificacao

#include "ModoVerificacao.h"

#include "ConnectionSettings.h"
#include "VerificacaoBanco.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstring>

namespace ModoVerificacao {

namespace {

const char* const Opcao = "--verificar-banco";
const QString Conexao = QStringLiteral("VerificacaoRestauracao");

int verificar(const QStringList& args)
{
    QTextStream erro(stderr);
    if (args.size() != 4) {
        erro << "uso: " << Opcao << " PROTOCOLO SERVIDOR PORTA BANCO\n";
        return 2;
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
    return {QLatin1String(Opcao),
            banco.embutido ? QLatin1String(ConnectionSettings::EmbeddedProtocol) : QStringLiteral("firebird-3.0"),
            banco.embutido ? QStringLiteral("-") : banco.servidor,
            banco.porta.trimmed().isEmpty() ? QStringLiteral("0") : banco.porta.trimmed(), banco.banco};
}

std::optional<int> executarSePedido(int argc, char* argv[])
{
    if (argc < 2 || std::strcmp(argv[1], Opcao) != 0)
        return std::nullopt;
    QCoreApplication app(argc, argv);
    return verificar(app.arguments().mid(2));
}

}  // namespace ModoVerificacao

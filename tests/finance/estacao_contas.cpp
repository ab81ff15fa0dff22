// A workstation that settles receivables on the private server, for the two-process tests.
//   estacao_contas <host> <port> <database file>   (password: VELORA_TEST_FB_PASSWORD)
// Reads one command a line on stdin, answers one line on stdout:
//   quitar\t<code>\t<owed cents>\t<amount cents>  -> "ok\t<cash entry>" | "recusado\t<message>"

#include "ConnectionSettings.h"
#include "DatabaseError.h"
#include "LadoConta.h"
#include "LiquidacaoContas.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        QTextStream(stderr) << "uso: estacao_contas <host> <porta> <banco>\n";
        return 2;
    }
    ConnectionSettings settings;
    settings.protocol = QStringLiteral("firebird-3.0");
    settings.hostName = args[1];
    settings.port = args[2];
    settings.database = args[3];
    settings.password = qEnvironmentVariable("VELORA_TEST_FB_PASSWORD");
    const QString conexao = QStringLiteral("Estacao");
    QSqlDatabase db = Connections::addFirebird(conexao, settings);
    const auto responder = [](const QString& linha) {
        QTextStream(stdout) << linha << '\n';
        std::fflush(stdout);
    };
    try {
        Connections::open(db);
    } catch (const DatabaseError& e) {
        responder(QStringLiteral("recusado\t") + e.message());
        return 1;
    }
    responder(QStringLiteral("pronta"));
    QTextStream entrada(stdin);
    QString linha;
    while (entrada.readLineInto(&linha)) {
        const QStringList partes = linha.split(QLatin1Char('\t'));
        if (partes.value(0) != QLatin1String("quitar"))
            continue;
        PedidoQuitacao p;
        p.codigo = partes.value(1).toInt();
        p.devidoVisto = Dinheiro::deCentavos(partes.value(2).toLongLong());
        p.valor = Dinheiro::deCentavos(partes.value(3).toLongLong());
        p.formaPagamento = QStringLiteral("DINHEIRO");
        p.usuario = 1;
        try {
            const int lancamento = LiquidacaoContas(LadosConta::receber(), conexao).quitar(p);
            responder(QStringLiteral("ok\t%1").arg(lancamento));
        } catch (const DatabaseError& e) {
            responder(QStringLiteral("recusado\t") + e.message());
        }
    }
    return 0;
}

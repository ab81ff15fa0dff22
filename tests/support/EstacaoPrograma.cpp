/*
 * Runs the body of the helper program: it connects to the private Firebird server and then serves
 * tab-separated commands from stdin.
 */
#include "EstacaoPrograma.h"

#include "ConnectionSettings.h"
#include "DatabaseError.h"

#include <QCoreApplication>

#include <cstdio>

namespace EstacaoPrograma {

void responder(const QString& linha)
{
    QTextStream(stdout) << linha << '\n';
    // stdout is buffered when it goes to a pipe, so flushing lets the parent read each answer at
    // once.
    std::fflush(stdout);
}

int executar(int argc, char** argv, const QString& uso, int argumentos,
             const std::function<Comando(const QStringList& argumentos)>& preparar)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The four fixed arguments are the program, host, port and database, so two extra arguments
    // mean six in total.
    if (args.size() != 4 + argumentos) {
        QTextStream(stderr) << "uso: " << QCoreApplication::applicationName() << " <host> <porta> <banco> " << uso << '\n';
        // Exit code 2 means wrong usage; 1 means a database error, either when connecting or from
        // a command; 0 means stdin ended.
        return 2;
    }
    ConnectionSettings settings;
    settings.protocol = QStringLiteral("firebird-3.0");
    settings.hostName = args[1];
    settings.port = args[2];
    settings.database = args[3];
    settings.password = qEnvironmentVariable("VELORA_TEST_FB_PASSWORD");
    QSqlDatabase db = Connections::addFirebird(Conexao, settings);
    try {
        Connections::open(db);
        const Comando comando = preparar(args.mid(4));
        responder(QStringLiteral("pronta"));
        QTextStream entrada(stdin);
        QString linha;
        while (entrada.readLineInto(&linha))
            comando(linha.split(QLatin1Char('\t')), entrada);
    } catch (const DatabaseError& e) {
        // simplified() removes line breaks so the refusal fits on a single answer line.
        responder(QStringLiteral("recusado\t") + e.message().simplified());
        QTextStream(stderr) << e.technical() << '\n';
        return 1;
    }
    return 0;
}

}  // namespace EstacaoPrograma

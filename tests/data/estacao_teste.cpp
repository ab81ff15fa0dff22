// A second workstation for the tests: edits one client's phone on the private server when
// told to, one command a line on stdin, one answer a line on stdout.
//   estacao_teste <host> <port> <database file> <client code>   (password: VELORA_TEST_FB_PASSWORD)
//   ler                      -> "lido\t<phone>"           (re-reads the row)
//   gravar\t<phone>          -> "ok" | "recusado\t<kind>\t<message>"   (edit + post)
//   segurar\t<phone>\t<ms>   -> "segurando": the phone updated in an open transaction, committed
//                               after ms; with 0, committed on a "confirmar" line and rolled
//                               back on any other -> "liberado"

#include "ConnectionSettings.h"
#include "DatabaseError.h"
#include "Dataset.h"
#include "SqlRunner.h"
#include "TransactionGuard.h"

#include <QCoreApplication>
#include <QTextStream>
#include <QThread>

#include <cstdio>

namespace {

const QString Conexao = QStringLiteral("Estacao");

void responder(const QString& linha)
{
    QTextStream(stdout) << linha << '\n';
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        QTextStream(stderr) << "uso: estacao_teste <host> <porta> <banco> <cliente>\n";
        return 2;
    }
    ConnectionSettings settings;
    settings.protocol = QStringLiteral("firebird-3.0");
    settings.hostName = args[1];
    settings.port = args[2];
    settings.database = args[3];
    settings.password = qEnvironmentVariable("VELORA_TEST_FB_PASSWORD");
    const int cliente = args[4].toInt();
    QSqlDatabase db = Connections::addFirebird(Conexao, settings);

    try {
        Connections::open(db);
        Dataset ds(QStringLiteral("qClientes"));
        ds.setConnectionName(Conexao);
        ds.setDesignSql(QStringLiteral("SELECT * FROM CLIENTES WHERE CLI_CODIGO = :c"));
        ds.setParam(QStringLiteral("c"), cliente);
        ds.open();

        QTextStream entrada(stdin);
        QString linha;
        while (entrada.readLineInto(&linha)) {
            const QStringList partes = linha.split(QLatin1Char('\t'));
            const QString comando = partes.value(0);
            if (comando == QLatin1String("ler")) {
                ds.cancel();  // an edit the engine refused stays pending
                ds.refresh();
                responder(QStringLiteral("lido\t") + ds.text(QStringLiteral("CLI_TELEFONE")));
            } else if (comando == QLatin1String("gravar")) {
                try {
                    ds.edit();
                    ds.setValue(QStringLiteral("CLI_TELEFONE"), partes.value(1));
                    ds.post();
                    responder(QStringLiteral("ok"));
                } catch (const DatabaseError& e) {
                    responder(QStringLiteral("recusado\t%1\t%2").arg(int(e.kind())).arg(e.message().simplified()));
                }
            } else if (comando == QLatin1String("segurar")) {
                TransactionGuard guarda(Conexao);
                SqlRunner::execute(db, QStringLiteral("UPDATE CLIENTES SET CLI_TELEFONE = :f WHERE CLI_CODIGO = :c"),
                                   {{QStringLiteral("f"), partes.value(1)}, {QStringLiteral("c"), cliente}});
                responder(QStringLiteral("segurando"));
                const int ms = partes.value(2).toInt();
                if (ms > 0) {
                    // The other workstation is waiting on this row meanwhile.
                    QThread::msleep(ms);
                    guarda.commit();
                } else if (entrada.readLineInto(&linha) && linha == QLatin1String("confirmar")) {
                    guarda.commit();
                }
                responder(QStringLiteral("liberado"));
            }
        }
    } catch (const DatabaseError& e) {
        QTextStream(stderr) << e.technical() << '\n';
        return 1;
    }
    return 0;
}

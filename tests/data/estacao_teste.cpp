// A second workstation for the tests: edits one client's phone on the private server when
// told to (see EstacaoPrograma for the command line and the protocol).
//   estacao_teste <host> <port> <database file> <client code>
//   ler                      -> "lido\t<phone>"           (re-reads the row)
//   gravar\t<phone>          -> "ok" | "recusado\t<kind>\t<message>"   (edit + post)
//   segurar\t<phone>\t<ms>   -> "segurando": the phone updated in an open transaction, committed
//                               after ms; with 0, committed on a "confirmar" line and rolled
//                               back on any other -> "liberado"

#include "DatabaseError.h"
#include "Dataset.h"
#include "EstacaoPrograma.h"
#include "SqlRunner.h"
#include "TransactionGuard.h"

#include <QThread>

#include <memory>

using EstacaoPrograma::Conexao;
using EstacaoPrograma::responder;

int main(int argc, char** argv)
{
    return EstacaoPrograma::executar(argc, argv, QStringLiteral("<cliente>"), 1, [](const QStringList& argumentos) {
        const int cliente = argumentos.value(0).toInt();
        auto ds = std::make_shared<Dataset>(QStringLiteral("qClientes"));
        ds->setConnectionName(Conexao);
        ds->setDesignSql(QStringLiteral("SELECT * FROM CLIENTES WHERE CLI_CODIGO = :c"));
        ds->setParam(QStringLiteral("c"), cliente);
        ds->open();
        return [ds, cliente](const QStringList& partes, QTextStream& entrada) {
            const QString comando = partes.value(0);
            if (comando == QLatin1String("ler")) {
                ds->cancel();  // an edit the engine refused stays pending
                ds->refresh();
                responder(QStringLiteral("lido\t") + ds->text(QStringLiteral("CLI_TELEFONE")));
            } else if (comando == QLatin1String("gravar")) {
                try {
                    ds->edit();
                    ds->setValue(QStringLiteral("CLI_TELEFONE"), partes.value(1));
                    ds->post();
                    responder(QStringLiteral("ok"));
                } catch (const DatabaseError& e) {
                    responder(QStringLiteral("recusado\t%1\t%2").arg(int(e.kind())).arg(e.message().simplified()));
                }
            } else if (comando == QLatin1String("segurar")) {
                TransactionGuard guarda(Conexao);
                SqlRunner::execute(QSqlDatabase::database(Conexao, false),
                                   QStringLiteral("UPDATE CLIENTES SET CLI_TELEFONE = :f WHERE CLI_CODIGO = :c"),
                                   {{QStringLiteral("f"), partes.value(1)}, {QStringLiteral("c"), cliente}});
                responder(QStringLiteral("segurando"));
                QString linha;
                const int ms = partes.value(2).toInt();
                if (ms > 0) {
                    // The hold itself is what the test measures against: the other workstation's
                    // lock wait must outlast it.
                    QThread::msleep(ms);
                    guarda.commit();
                } else if (entrada.readLineInto(&linha) && linha == QLatin1String("confirmar")) {
                    guarda.commit();
                }
                responder(QStringLiteral("liberado"));
            }
        };
    });
}

/*
 * Polls Firebird's monitoring tables through a separate cloned connection until enough statements
 * from other attachments are running.
 */
#include "EsperaBloqueio.h"

#include "ConnectionSettings.h"
#include "DatabaseError.h"
#include "SqlRunner.h"

#include <QAtomicInt>
#include <QTest>

bool esperarEscritasPresas(const QSqlDatabase& db, int quantas, int ms)
{
    static QAtomicInt serie;
    // The atomic counter gives every call a unique connection name, so calls cannot collide.
    const QString nome = QStringLiteral("esperaBloqueio%1").arg(serie.fetchAndAddRelaxed(1));
    bool presas = false;
    {
        QSqlDatabase monitor = QSqlDatabase::cloneDatabase(db, nome);
        try {
            Connections::open(monitor);
            presas = QTest::qWaitFor(
                [&] {
                    // Each look in a transaction of its own: the monitoring tables are a snapshot
                    // taken once per transaction.
                    monitor.transaction();
                    // Counts statements with MON$STATE 1 and excludes this monitor's own
                    // attachment.
                    const int rodando = SqlRunner::scalar(monitor, QStringLiteral("SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$STATE = 1 "
                                                                                  "AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION"))
                                            .toInt();
                    monitor.commit();
                    return rodando >= quantas;
                },
                ms);
        } catch (const DatabaseError& e) {
            qWarning("%s", qPrintable(e.message()));
        }
        monitor.close();
    }
    // Done outside the block so that no handle to the clone is alive when it is removed.
    QSqlDatabase::removeDatabase(nome);
    return presas;
}

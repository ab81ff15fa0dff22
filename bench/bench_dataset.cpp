// Opening qClientes (100 000 clients) through Dataset + grid model against a plain
// forward-only query loop over the same SQL, the same loop through Qt's own Firebird plugin
// when it is installed, and the start-up upkeep on an up-to-date database. Prints times,
// their ratio and peak memory.
//   build/bench/bench_dataset [clients]
#include "DatasetModel.h"
#include "Medicao.h"
#include "QueryFunctions.h"
#include "ManutencaoBanco.h"
#include "TformBanco.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cstdio>

// Times three ways of reading the same client rows in one run, each against the same SQL, then the
// start-up upkeep; every time is wall-clock from the one QElapsedTimer, restarted before each
// part.
int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A size that is not a number parses to 0, so no clients are seeded.
    const int clients = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    ProgramaMedido medido;
    QElapsedTimer t;
    t.start();
    semearClientes(clients);
    std::printf("seeded %d clients in %.0f ms\n", clients, milissegundos(t));

    Dataset* qClientes = formBanco->qClientes;
    const QString sql = qClientes->designSql();
    const long before = picoMemoriaKb();
    t.restart();
    {
        // Forward-only, so the query keeps no earlier rows and the loop is the cheapest full read
        // of the result.
        QSqlQuery q(QSqlDatabase::database(ConnectionNames::Banco));
        q.setForwardOnly(true);
        q.exec(sql);
        const int columns = q.record().count();
        qint64 cells = 0;
        // Each cell is read and counted when it is not null; the printed count gives the loop's
        // values a use.
        while (q.next())
            for (int c = 0; c < columns; ++c)
                cells += q.value(c).isNull() ? 0 : 1;
        std::printf("plain loop: %lld non-null cells\n", static_cast<long long>(cells));
    }
    const double plain = milissegundos(t);
    const long afterPlain = picoMemoriaKb();

    if (QSqlDatabase::isDriverAvailable(QStringLiteral("QIBASE"))) {
        const QSqlDatabase ours = QSqlDatabase::database(ConnectionNames::Banco);
        QSqlDatabase qt = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("qt_plugin"));
        // With a host the name becomes host/port:path (for example a host, 3050 and the path);
        // without one it is the path alone, as for a local database.
        qt.setDatabaseName(ours.hostName().isEmpty() ? ours.databaseName()
                                                     : ours.hostName() + QLatin1Char('/') + QString::number(ours.port())
                                                           + QLatin1Char(':') + ours.databaseName());
        qt.setUserName(ours.userName());
        qt.setPassword(ours.password());
        qt.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
        // If the plugin cannot connect, nothing is printed and the comparison is left out.
        if (qt.open()) {
            t.restart();
            QSqlQuery q(qt);
            q.setForwardOnly(true);
            q.exec(sql);
            const int columns = q.record().count();
            while (q.next())
                for (int c = 0; c < columns; ++c)
                    q.value(c);
            // The ratio below is ours over the plugin, so 1.20 means our loop took 20% longer.
            const double plugin = milissegundos(t);
            std::printf("same loop through Qt's Firebird plugin: %8.0f ms   ours/plugin %.2f\n", plugin, plain / plugin);
        }
    } else {
        std::printf("Qt's Firebird plugin is not installed: no driver comparison\n");
    }

    t.restart();
    // The model is attached before the open, so the open time includes what the grid model does.
    DatasetModel model(qClientes);
    qClientes->open();
    // Per the printout this is the first packet only, not every client.
    const int rows = model.rowCount();
    // What a grid asks for first: one screen of rows.
    for (int r = 0; r < 40; ++r)
        for (int c = 0; c < model.columnCount(); ++c)
            model.index(r, c).data();
    const double dataset = milissegundos(t);
    const long afterOpen = picoMemoriaKb();
    // Then every row, as a record count or a sort would ask for.
    t.restart();
    // Asking for the record count reads the remaining rows, so this is the cost of the rest.
    const int all = qClientes->recordCount();
    // The open time is added back: an open of 40 ms and a rest of 260 ms give 300 ms for every
    // row.
    const double everyRow = dataset + milissegundos(t);
    const long afterAll = picoMemoriaKb();

    std::printf("rows shown at open: %d (first packet); rows in all: %d\n", rows, all);
    std::printf("plain forward-only loop, every row:   %8.0f ms\n", plain);
    std::printf("Dataset + grid model, open:           %8.0f ms   ratio %.2f\n", dataset, dataset / plain);
    std::printf("Dataset + grid model, every row:      %8.0f ms   ratio %.2f (goal <= 1.5)\n", everyRow, everyRow / plain);
    std::printf("peak memory: start %ld KB, after plain loop %ld KB, after open %ld KB, after every row %ld KB\n",
                before, afterPlain, afterOpen, afterAll);
    qClientes->close();

    // Twenty runs are averaged, so 200 ms in all prints as 10.0 ms per start.
    const int runs = 20;
    t.restart();
    for (int i = 0; i < runs; ++i)
        funcaoCorrigirBancoFramework();
    std::printf("funcaoCorrigirBancoFramework (includes the table check), up-to-date database: %.1f ms per start\n",
                milissegundos(t) / runs);
    return 0;
}

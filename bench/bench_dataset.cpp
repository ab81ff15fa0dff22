// Opening qClientes (100 000 clients) through Dataset + grid model against a plain
// forward-only query loop over the same SQL, and the start-up upkeep on an up-to-date
// database. Prints times, their ratio and peak memory.
#include "AppFolder.h"
#include "DatasetModel.h"
#include "MessageService.h"
#include "QueryFunctions.h"
#include "SchemaUpkeep.h"
#include "TformBanco.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>

#include <sys/resource.h>

#include <cstdio>

namespace {

long peakKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

double ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

void seed(int clients)
{
    QSqlDatabase db = QSqlDatabase::database(ConnectionNames::Banco);
    db.transaction();
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME, CLI_APELIDO, CLI_SEXO, CLI_DOC_FIN, CLI_NASCIMENTO, CLI_TELEFONE, "
                             "CLI_EMAIL, CLI_CADASTRO, CLI_LOGADOURO, CLI_NUMERO, CLI_BAIRRO, CLI_CEP, CLI_CIDADE, CLI_ESTADO, "
                             "CLI_LIMITE, CLI_OBS, CLI_FOTO) VALUES (:nome, :apelido, :sexo, :doc, :nasc, :tel, :email, :cad, "
                             ":rua, :num, :bairro, :cep, :cidade, :uf, :limite, :obs, :foto)"));
    const QByteArray photo(20 * 1024, 'p');
    const QStringList first{"Ana", "Bruna", "Cláudia", "Débora", "Érica", "Fátima", "Gisele", "Helena"};
    const QStringList last{"Silva", "Souza", "Conceição", "Araújo", "Gonçalves", "D'Ávila"};
    for (int i = 0; i < clients; ++i) {
        q.bindValue(QStringLiteral(":nome"), first[i % first.size()] + QLatin1Char(' ') + last[i % last.size()] + QLatin1Char(' ') + QString::number(i));
        q.bindValue(QStringLiteral(":apelido"), first[i % first.size()]);
        q.bindValue(QStringLiteral(":sexo"), i % 3 ? QStringLiteral("FEMININO") : QStringLiteral("MASCULINO"));
        q.bindValue(QStringLiteral(":doc"), QStringLiteral("%1").arg(10000000000LL + i, 11, 10, QLatin1Char('0')));
        q.bindValue(QStringLiteral(":nasc"), QDate(1960, 1, 1).addDays(i % 15000));
        q.bindValue(QStringLiteral(":tel"), QStringLiteral("11987%1").arg(i % 1000000, 6, 10, QLatin1Char('0')));
        q.bindValue(QStringLiteral(":email"), QStringLiteral("cliente%1@exemplo.com.br").arg(i));
        q.bindValue(QStringLiteral(":cad"), QDate(2020, 1, 1).addDays(i % 2000));
        q.bindValue(QStringLiteral(":rua"), QStringLiteral("Rua das Flores"));
        q.bindValue(QStringLiteral(":num"), QString::number(i % 900));
        q.bindValue(QStringLiteral(":bairro"), QStringLiteral("Centro"));
        q.bindValue(QStringLiteral(":cep"), QStringLiteral("01310100"));
        q.bindValue(QStringLiteral(":cidade"), QStringLiteral("São Paulo"));
        q.bindValue(QStringLiteral(":uf"), QStringLiteral("SP"));
        q.bindValue(QStringLiteral(":limite"), 100.0 + i % 500);
        q.bindValue(QStringLiteral(":obs"), i % 4 == 0 ? QVariant(QStringLiteral("Prefere atendimento às terças.")) : QVariant());
        q.bindValue(QStringLiteral(":foto"), i % 10 == 0 ? QVariant(photo) : QVariant(QMetaType(QMetaType::QByteArray)));
        if (!q.exec()) {
            std::fprintf(stderr, "seed failed\n");
            std::exit(1);
        }
    }
    db.commit();
}

}  // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int clients = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    const QString appDir = qEnvironmentVariable("VELORA_APP_DIR", QCoreApplication::applicationDirPath() + QStringLiteral("/../app"));

    QTemporaryDir dir;
    AppFolder::redirect(dir.path());
    QFile::copy(appDir + QStringLiteral("/config-padrao.ini"), dir.filePath(QStringLiteral("config-padrao.ini")));
    const QString database = dir.filePath(QStringLiteral("SALAO_DADOS.FDB"));
    {
        QProcess gbak;
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ISC_USER"), QStringLiteral("SYSDBA"));
        gbak.setProcessEnvironment(env);
        gbak.start(QStringLiteral("gbak"), {QStringLiteral("-c"), appDir + QStringLiteral("/SALAO_DADOS_VAZIO.fbk"), database});
        gbak.waitForFinished(120000);
        if (gbak.exitCode() != 0) {
            std::fprintf(stderr, "gbak: %s\n", gbak.readAllStandardError().constData());
            return 1;
        }
    }
    QFile ini(dir.filePath(QStringLiteral("config-local.ini")));
    ini.open(QIODevice::WriteOnly);
    ini.write(QStringLiteral("[Banco_Dados]\nProtocol=firebird-embedded\nDatabase=%1\n").arg(database).toUtf8());
    ini.close();

    TformBanco banco(database);
    banco.conectar();
    QElapsedTimer t;
    t.start();
    seed(clients);
    std::printf("seeded %d clients in %.0f ms\n", clients, ms(t));

    const QString sql = banco.qClientes->designSql();
    const long before = peakKb();
    t.restart();
    {
        QSqlQuery q(QSqlDatabase::database(ConnectionNames::Banco));
        q.setForwardOnly(true);
        q.exec(sql);
        const int columns = q.record().count();
        qint64 cells = 0;
        while (q.next())
            for (int c = 0; c < columns; ++c)
                cells += q.value(c).isNull() ? 0 : 1;
        std::printf("plain loop: %lld non-null cells\n", static_cast<long long>(cells));
    }
    const double plain = ms(t);
    const long afterPlain = peakKb();

    t.restart();
    DatasetModel model(banco.qClientes);
    banco.qClientes->open();
    const int rows = model.rowCount();
    // What a grid asks for first: one screen of rows.
    for (int r = 0; r < 40; ++r)
        for (int c = 0; c < model.columnCount(); ++c)
            model.index(r, c).data();
    const double dataset = ms(t);
    const long afterOpen = peakKb();
    // Then every row, as a record count or a sort would ask for.
    t.restart();
    const int all = banco.qClientes->recordCount();
    const double everyRow = dataset + ms(t);
    const long afterAll = peakKb();

    std::printf("rows shown at open: %d (first packet); rows in all: %d\n", rows, all);
    std::printf("plain forward-only loop, every row:   %8.0f ms\n", plain);
    std::printf("Dataset + grid model, open:           %8.0f ms   ratio %.2f\n", dataset, dataset / plain);
    std::printf("Dataset + grid model, every row:      %8.0f ms   ratio %.2f (goal <= 1.5)\n", everyRow, everyRow / plain);
    std::printf("peak memory: start %ld KB, after plain loop %ld KB, after open %ld KB, after every row %ld KB\n",
                before, afterPlain, afterOpen, afterAll);
    banco.qClientes->close();

    MessageService::setHandler([](const MessageRequest& r) {
        std::printf("unexpected message: %s\n", qPrintable(r.text));
        return QMessageBox::Ok;
    });
    const int runs = 20;
    t.restart();
    for (int i = 0; i < runs; ++i)
        funcaoCorrigirBancoFramework();
    std::printf("funcaoCorrigirBancoFramework (includes the table check), up-to-date database: %.1f ms per start\n",
                ms(t) / runs);
    AppFolder::redirect({});
    return 0;
}

#include "AppFolder.h"
#include "ConnectionSettings.h"
#include "IniFile.h"
#include "SchemaCatalogue.h"
#include "SenhaHash.h"
#include "SqlRunner.h"
#include "TestDatabase.h"
#include "VerificacaoBanco.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTime>
#include <QTest>

// The files the build lays out in the app folder: the empty database backup holds every
// table of the main database, the two SQLite files hold theirs, all as the catalogue says.

namespace {

QString appDir() { return qEnvironmentVariable("VELORA_APP_DIR"); }

// Pattern of the Firebird type of a catalogue column, as RDB$FIELDS describes it:
// field type, sub type, scale and character length ("-" where it does not apply).
QString firebirdType(const ColumnDef& c)
{
    // Integer gives "8 - 0 -": field type 8, no sub type, scale 0 and no character length.
    switch (c.kind) {
    case FieldKind::Integer: return QStringLiteral("8 - 0 -");
    case FieldKind::BigInt: return QStringLiteral("16 0 0 -");
    // Text carries its declared size as the character length, so size 60 gives "37 - 0 60".
    case FieldKind::Text: return QStringLiteral("37 - 0 %1").arg(c.size);
    case FieldKind::Memo: return QStringLiteral("261 1 0 -");
    case FieldKind::Picture: return QStringLiteral("261 0 0 -");
    case FieldKind::Date: return QStringLiteral("12 - 0 -");
    case FieldKind::Time: return QStringLiteral("13 - 0 -");
    case FieldKind::DateTime: return QStringLiteral("35 - 0 -");
    // Money shares type 16 with BigInt and differs by sub type 2 and a fixed scale of -2.
    case FieldKind::Money: return QStringLiteral("16 2 -2 -");
    case FieldKind::Decimal: return QStringLiteral("16 2 -[1-9] -");  // scale left open
    case FieldKind::Real: return QStringLiteral("27 - 0 -");
    }
    return {};
}

// The declared types a SQLite file reports in table_info: both integer kinds become INTEGER, and
// the three numeric kinds become REAL.
QString sqliteType(const ColumnDef& c)
{
    switch (c.kind) {
    case FieldKind::Integer:
    case FieldKind::BigInt: return QStringLiteral("INTEGER");
    case FieldKind::Text: return QStringLiteral("VARCHAR(%1)").arg(c.size);
    case FieldKind::Memo: return QStringLiteral("TEXT");
    case FieldKind::Picture: return QStringLiteral("BLOB");
    case FieldKind::Date: return QStringLiteral("DATE");
    case FieldKind::Time: return QStringLiteral("TIME");
    case FieldKind::DateTime: return QStringLiteral("TIMESTAMP");
    case FieldKind::Money:
    case FieldKind::Decimal:
    case FieldKind::Real: return QStringLiteral("REAL");
    }
    return {};
}

}  // namespace

class TestAppDatabases : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(!appDir().isEmpty(), "VELORA_APP_DIR is not set"); }

    void emptyBackupHoldsEveryTable()
    {
        QTemporaryDir dir;
        const QString name = QStringLiteral("restaurado");
        // Each test restores into its own temporary folder under its own connection name, so the
        // restores do not share a file.
        VERIFICAR_OK(restore(dir, name));
        checkFirebirdTables(QSqlDatabase::database(name));
        TestDatabase::drop(name);
    }

    // A first run logs in at once: the built-in employee is there with the factory password of
    // config-padrao.ini (as a hash), and the start-up panels are on.
    void emptyBackupStartsWithItsRows()
    {
        QTemporaryDir dir;
        const QString name = QStringLiteral("linhas");
        VERIFICAR_OK(restore(dir, name));
        QSqlDatabase db = QSqlDatabase::database(name);
        // The factory password is read from config-padrao.ini in the app folder and checked
        // against the stored hash through SenhaHash::conferir.
        const QString fabrica = IniFile(QDir(appDir()).filePath(QStringLiteral("config-padrao.ini")))
                                    .readString(QStringLiteral("Login"), QStringLiteral("SenhaFabrica"));
        QSqlQuery funcionarios = SqlRunner::prepare(db, QStringLiteral(
            "SELECT FUN_CODIGO, FUN_NOME, FUN_STATUS, FUN_SENHA FROM FUNCIONARIOS"), {});
        SqlRunner::exec(funcionarios);
        QVERIFY(funcionarios.next());
        QCOMPARE(funcionarios.value(0).toInt(), 1);
        QCOMPARE(funcionarios.value(1).toString(), QStringLiteral("FUNCIONARIO PADRAO"));
        QCOMPARE(funcionarios.value(2).toInt(), 1);
        QVERIFY(SenhaHash::conferir(fabrica, funcionarios.value(3).toString()));
        // Exactly one employee row.
        QVERIFY(!funcionarios.next());
        funcionarios.finish();
        // The next employee gets code 2.
        SqlRunner::execute(db, QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_NOME) VALUES ('ANA')"));
        // Code 2 shows that the key generator continues after the built-in row.
        QCOMPARE(SqlRunner::scalar(db, QStringLiteral("SELECT FUN_CODIGO FROM FUNCIONARIOS WHERE FUN_NOME = 'ANA'")).toInt(), 2);
        for (const char* chave : {"formPrincipal_MENU_BOTOES", "formPrincipal_AVISOS"})
            QCOMPARE(SqlRunner::scalar(db, QStringLiteral("SELECT VALOR FROM CONFIGURACOES WHERE CHAVE = :c"),
                                       {{QStringLiteral("c"), QString::fromLatin1(chave)}}).toString(),
                     QStringLiteral("true"));
        // A working day of slots, so the first agenda is not empty: 08:00 to 17:30 every 30 minutes.
        QSqlQuery horarios = SqlRunner::prepare(db, QStringLiteral(
            "SELECT COUNT(*), MIN(HOR_HORA), MAX(HOR_HORA), COUNT(DISTINCT HOR_CODIGO) FROM HORARIOS_CONFIG WHERE HOR_STATUS = 1"), {});
        SqlRunner::exec(horarios);
        QVERIFY(horarios.next());
        // From 08:00 to 17:30 every 30 minutes is 20 slots, and 20 distinct codes show that no
        // code repeats.
        QCOMPARE(horarios.value(0).toInt(), 20);
        QCOMPARE(horarios.value(1).toTime(), QTime(8, 0));
        QCOMPARE(horarios.value(2).toTime(), QTime(17, 30));
        QCOMPARE(horarios.value(3).toInt(), 20);
        horarios.finish();
        // The handle is emptied before drop, so no copy of the connection is still held.
        db = {};
        TestDatabase::drop(name);
    }

    // The start-up check of a restore: what a restore stopped half way lacks.
    void restoreCheckNamesWhatIsMissing_data()
    {
        QTest::addColumn<QStringList>("sql");
        QTest::addColumn<QStringList>("faltas");
        QTest::newRow("inteiro") << QStringList() << QStringList();
        QTest::newRow("sem tabela") << QStringList{"DROP TABLE HORARIOS_CONFIG"} << QStringList{"tabela HORARIOS_CONFIG"};
        QTest::newRow("sem chave") << QStringList{"ALTER TABLE CAIXA DROP CONSTRAINT PK_CAIXA"}
                                   << QStringList{"chave primária de CAIXA"};
        // Each row drops objects from a fresh restore and gives the expected messages in the order
        // faltas returns them: here the generator comes before the trigger, although they were
        // dropped the other way round.
        QTest::newRow("sem gatilho nem gerador")
            << QStringList{"DROP TRIGGER SERVICOS_BI", "DROP GENERATOR GEN_SERVICOS_ID"}
            << QStringList{"gerador GEN_SERVICOS_ID", "gatilho SERVICOS_BI"};
        // The procedure is named in lower case in the message.
        QTest::newRow("sem procedimento") << QStringList{"DROP PROCEDURE SP_GEN_PAGAR_ID"}
                                          << QStringList{"procedimento sp_gen_pagar_id"};
    }

    void restoreCheckNamesWhatIsMissing()
    {
        QFETCH(QStringList, sql);
        QFETCH(QStringList, faltas);
        QTemporaryDir dir;
        const QString name = QStringLiteral("verificacao");
        VERIFICAR_OK(restore(dir, name));
        {
            // The inner scope releases this connection copy before drop.
            QSqlDatabase db = QSqlDatabase::database(name);
            for (const QString& comando : sql)
                SqlRunner::execute(db, comando);
            QCOMPARE(VerificacaoBanco::faltas(db), faltas);
        }
        TestDatabase::drop(name);
    }

    void sqliteFilesHoldTheirTables_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<int>("database");
        QTest::newRow("temp.db") << "temp.db" << int(SchemaDatabase::Temp);
        QTest::newRow("gerador_dados.db3") << "gerador_dados.db3" << int(SchemaDatabase::Gerador);
    }

    void sqliteFilesHoldTheirTables()
    {
        QFETCH(QString, fileName);
        QFETCH(int, database);
        QTemporaryDir dir;
        const QString copy = dir.filePath(fileName);
        QVERIFY(QFile::copy(QDir(appDir()).filePath(fileName), copy));
        {
            // Works on a copy, so the file in the app folder is never changed.
            QSqlDatabase db = Connections::addSqlite(fileName, copy);
            Connections::open(db);
            for (const TableDef& table : SchemaCatalogue::tables(SchemaDatabase(database))) {
                // table_info gives the name in column 1, the declared type in 2, notnull in 3 and
                // pk in 5. Each column is rendered as "NAME TYPE[ NOT NULL][ KEY]", the same form
                // as the expected lines.
                QSqlQuery info = SqlRunner::prepare(db, QStringLiteral("PRAGMA table_info(%1)").arg(QLatin1String(table.name)), {});
                SqlRunner::exec(info);
                QStringList found;
                while (info.next()) {
                    found << QStringLiteral("%1 %2%3%4")
                                 .arg(info.value(1).toString(), info.value(2).toString(),
                                      info.value(3).toInt() ? QStringLiteral(" NOT NULL") : QString(),
                                      info.value(5).toInt() ? QStringLiteral(" KEY") : QString());
                }
                QStringList expected;
                for (const ColumnDef& c : table.columns) {
                    // Unlike the Firebird check, NOT NULL here follows required alone, with
                    // nothing added for the key.
                    const bool key = QLatin1String(c.name) == QLatin1String(table.keyColumn);
                    expected << QStringLiteral("%1 %2%3%4")
                                    .arg(QLatin1String(c.name), sqliteType(c),
                                         c.required ? QStringLiteral(" NOT NULL") : QString(),
                                         key ? QStringLiteral(" KEY") : QString());
                }
                // Both lists are compared as sequences, so the column order must follow the
                // catalogue.
                QCOMPARE(found, expected);
            }
        }
        TestDatabase::drop(fileName);
    }

    void appFolderLayout()
    {
        const QDir app(appDir());
        for (const char* folder : {"relatorios", "graficos", "configs", "backups"})
            QVERIFY2(app.exists(QLatin1String(folder)), folder);
        // The shipped local settings must select the embedded protocol.
        QCOMPARE(IniFile(app.filePath(QStringLiteral("config-local.ini")))
                     .readString(QStringLiteral("Banco_Dados"), QStringLiteral("Protocol")),
                 QLatin1String(ConnectionSettings::EmbeddedProtocol));
        // defaultPassword is read with the app folder as the redirect target; the empty path
        // afterwards undoes the redirect for later tests.
        AppFolder::redirect(appDir());
        QVERIFY(!ConnectionSettings::defaultPassword().isEmpty());
        AppFolder::redirect({});
    }

private:
    // The empty backup restored on the embedded engine and opened as `name`.
    static Resultado restore(const QTemporaryDir& dir, const QString& name)
    {
        const QString restored = dir.filePath(name + QStringLiteral(".fdb"));
        REPASSAR_FALHA(TestDatabase::restoreEmptyDatabase(TestDatabase::Engine::Embedded, restored));
        // The connection is registered under `name`, which the tests fetch with
        // QSqlDatabase::database and pass to TestDatabase::drop.
        QSqlDatabase db = Connections::addFirebird(name, TestDatabase::connectionSettings(TestDatabase::Engine::Embedded, restored));
        Connections::open(db);
        return {};
    }

    void checkFirebirdTables(const QSqlDatabase& db)
    {
        // One row per user column: table, column, type, sub type, scale, length, null flag,
        // whether the column is in the primary key, and whether the table has a trigger named
        // TABLE_BI.
        QSqlQuery query = SqlRunner::prepare(db, QStringLiteral(
            "SELECT TRIM(rf.RDB$RELATION_NAME), TRIM(rf.RDB$FIELD_NAME), f.RDB$FIELD_TYPE, f.RDB$FIELD_SUB_TYPE, "
            "f.RDB$FIELD_SCALE, f.RDB$CHARACTER_LENGTH, rf.RDB$NULL_FLAG, "
            "(SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS rc JOIN RDB$INDEX_SEGMENTS s "
            "   ON s.RDB$INDEX_NAME = rc.RDB$INDEX_NAME "
            " WHERE rc.RDB$RELATION_NAME = rf.RDB$RELATION_NAME AND rc.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
            "   AND s.RDB$FIELD_NAME = rf.RDB$FIELD_NAME), "
            "(SELECT COUNT(*) FROM RDB$TRIGGERS t WHERE t.RDB$RELATION_NAME = rf.RDB$RELATION_NAME "
            "   AND t.RDB$TRIGGER_NAME = TRIM(rf.RDB$RELATION_NAME) || '_BI') "
            "FROM RDB$RELATION_FIELDS rf JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
            "WHERE COALESCE(rf.RDB$SYSTEM_FLAG, 0) = 0"), {});
        SqlRunner::exec(query);
        QMap<QString, QString> found;  // "TABLE.COLUMN" -> description
        while (query.next()) {
            // Nulls print as "-", the same mark the catalogue patterns use.
            const auto text = [&query](int i) { return query.isNull(i) ? QStringLiteral("-") : query.value(i).toString(); };
            const int type = query.value(2).toInt();
            const int scale = query.value(4).toInt();
            const bool hasSubType = type == 261 || type == 16;  // blob kind, numeric/decimal
            // The sub type is kept only for types 261 and 16. A key column on a table with a _BI
            // trigger adds CODED.
            found.insert(text(0) + QLatin1Char('.') + text(1),
                         QStringLiteral("%1 %2 %3 %4%5%6%7")
                             .arg(text(2), hasSubType ? text(3) : QStringLiteral("-"),
                                  QString::number(scale), text(5),
                                  query.value(6).toInt() == 1 ? QStringLiteral(" NOT NULL") : QString(),
                                  query.value(7).toInt() ? QStringLiteral(" KEY") : QString(),
                                  query.value(7).toInt() && query.value(8).toInt() ? QStringLiteral(" CODED") : QString()));
        }

        QStringList expected;
        for (const TableDef& table : SchemaCatalogue::tables(SchemaDatabase::Main)) {
            for (const ColumnDef& c : table.columns) {
                const QString id = QLatin1String(table.name) + QLatin1Char('.') + QLatin1String(c.name);
                const bool key = QLatin1String(c.name) == QLatin1String(table.keyColumn);
                QString description = firebirdType(c);
                // Codes are NOT NULL for the key even where the client leaves them optional.
                if (c.required || key)
                    description += QStringLiteral(" NOT NULL");
                if (key)
                    description += QStringLiteral(" KEY");
                // Only Integer keys expect the _BI trigger. A BigInt key whose table has one would
                // show CODED and fail the match.
                if (key && c.kind == FieldKind::Integer)
                    description += QStringLiteral(" CODED");
                QVERIFY2(found.contains(id), qPrintable(id));
                // The description is used as a regular expression anchored at both ends; this is
                // how Decimal's open scale matches any single digit from 1 to 9.
                QVERIFY2(QRegularExpression(QLatin1Char('^') + description + QLatin1Char('$')).match(found.value(id)).hasMatch(),
                         qPrintable(QStringLiteral("%1: %2, expected %3").arg(id, found.value(id), description)));
                // Each matched column is removed, so what remains afterwards are columns the
                // catalogue does not list.
                found.remove(id);
            }
        }
        // Leftover entries fail the test and are named in the message.
        QVERIFY2(found.isEmpty(), qPrintable(QStringList(found.keys()).join(QLatin1Char(' '))));
    }
};

QTEST_GUILESS_MAIN(TestAppDatabases)
#include "tst_app_databases.moc"

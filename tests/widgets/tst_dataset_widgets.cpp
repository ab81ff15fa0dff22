/*
 * Tests how datasets drive widgets on embedded Firebird and SQLite. It covers DatasetModel
 * formatting, sorting and row tracking in a table view, and DataBinder keeping line edits, a check
 * box, a lookup combo, a date edit and a memo in step with the current record and writing them
 * back. It also covers the refusal of pasted text that is no value, and a picture label fed from a
 * blob. Each test builds an EngineFixture, checks its preparo, seeds the rows it needs and opens
 * Datasets on the fixture's connection and schema before binding.
 */
#include "DataBinder.h"
#include "DatabaseError.h"
#include "Dataset.h"
#include "DatasetModel.h"
#include "EngineFixture.h"
#include "VinculoGrade.h"

#include <QAbstractItemModelTester>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>

using Engine = TestDatabase::Engine;

class TestDatasetWidgets : public QObject {
    Q_OBJECT

private:
    // The two engines these widget tests run on; the server engine gets no row here.
    static void engines()
    {
        QTest::addColumn<Engine>("engine");
        QTest::newRow("embedded") << Engine::Embedded;
        QTest::newRow("sqlite") << Engine::Sqlite;
    }

    // Two groups and two clients: Bia (code 1, VIP, salary 4567.5, active, born 1980-05-17) and
    // Ana (code 2, Comum, salary 10, inactive, no birth date), the values the tests compare
    // against.
    static Resultado seed(EngineFixture& fx)
    {
        REPASSAR_FALHA(fx.exec(QStringLiteral("INSERT INTO CLIENTES_GRUPO (CLI_GRUPO_ID, CLI_GRUPO_NOME) VALUES (1, 'VIP')")));
        REPASSAR_FALHA(fx.exec(QStringLiteral("INSERT INTO CLIENTES_GRUPO (CLI_GRUPO_ID, CLI_GRUPO_NOME) VALUES (2, 'Comum')")));
        REPASSAR_FALHA(fx.exec(QStringLiteral("INSERT INTO CLIENTES (CLI_CODIGO, CLI_NOME, CLI_GRUPO, CLI_SALARIO, CLI_STATUS, CLI_NASCIMENTO) "
                               "VALUES (1, 'Bia', 1, 4567.5, 1, :d)"),
                {{"d", QDate(1980, 5, 17)}}));
        REPASSAR_FALHA(fx.exec(QStringLiteral("INSERT INTO CLIENTES (CLI_CODIGO, CLI_NOME, CLI_GRUPO, CLI_SALARIO, CLI_STATUS) "
                               "VALUES (2, 'Ana', 2, 10, 0)")));
                               return {};
                           }

    static void open(Dataset& ds, EngineFixture& fx, const QString& sql)
    {
        ds.setConnectionName(fx.connection);
        ds.setSchemaDatabase(fx.schema());
        ds.setDesignSql(sql);
        ds.open();
    }

private slots:
    void gridModelShowsFormattedFields_data() { engines(); }
    void gridModelShowsFormattedFields()
    {
        QFETCH(Engine, engine);
        EngineFixture fx(engine);
        VERIFICAR_OK(fx.preparo);
        VERIFICAR_OK(seed(fx));
        Dataset ds(QStringLiteral("qClientes"));
        DatasetModel model(&ds);
        // The tester checks the model's invariants on every change for the rest of the test and
        // reports failures through QtTest.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        open(ds, fx, QStringLiteral("SELECT * FROM CLIENTES ORDER BY CLI_CODIGO"));
        // NO_SUCH_FIELD is no column of the query and is dropped, which leaves four columns.
        model.setColumns({"CLI_CODIGO", "CLI_NOME", "CLI_SALARIO", "CLI_NASCIMENTO", "NO_SUCH_FIELD"});
        QCOMPARE(model.columnCount(), 4);
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nome / Razão Social"));
        // Code 1 shows padded to five digits, salary 4567.5 as R$ 4567,50, the date as
        // day/month/year, and money right-aligned.
        QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("00001"));
        QCOMPARE(model.index(0, 2).data().toString(), QStringLiteral("R$ 4567,50"));
        QCOMPARE(model.index(0, 3).data().toString(), QStringLiteral("17/05/1980"));
        QCOMPARE(model.index(0, 2).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight, int(Qt::AlignRight));

        QTableView view;
        vincularGrade(&view, &model);
        // Title click orders in memory; the view follows the dataset's current row both ways.
        model.sort(1, Qt::AscendingOrder);
        // Sorting by name puts Ana first in the model.
        QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("Ana"));
        QCOMPARE(view.currentIndex().row(), ds.recNo());
        // Model row 1 after the sort is Bia, so selecting it makes Bia the dataset's current
        // record.
        view.setCurrentIndex(model.index(1, 1));
        QCOMPARE(ds.text("CLI_NOME"), QStringLiteral("Bia"));
        ds.first();
        QCOMPARE(view.currentIndex().row(), 0);

        // Inserting, posting, cancelling and deleting keep the model consistent.
        ds.append();
        // append shows a new row before it is posted, setValue shows in its cell at once, cancel
        // takes the row away, remove deletes the current record and close empties the model.
        QCOMPARE(model.rowCount(), 3);
        ds.setValue("CLI_NOME", QStringLiteral("Carla"));
        QCOMPARE(model.index(2, 1).data().toString(), QStringLiteral("Carla"));
        ds.cancel();
        QCOMPARE(model.rowCount(), 2);
        ds.remove();
        QCOMPARE(model.rowCount(), 1);
        ds.close();
        QCOMPARE(model.rowCount(), 0);
    }

    void binderEditsThroughWidgets_data() { engines(); }
    void binderEditsThroughWidgets()
    {
        QFETCH(Engine, engine);
        EngineFixture fx(engine);
        VERIFICAR_OK(fx.preparo);
        VERIFICAR_OK(seed(fx));
        Dataset groups(QStringLiteral("qClientesGrupo"));
        open(groups, fx, QStringLiteral("SELECT * FROM CLIENTES_GRUPO ORDER BY CLI_GRUPO_ID"));
        Dataset ds(QStringLiteral("qClientes"));
        open(ds, fx, QStringLiteral("SELECT * FROM CLIENTES ORDER BY CLI_CODIGO"));

        QWidget form;
        auto* nome = new QLineEdit(&form);
        auto* telefone = new QLineEdit(&form);
        auto* salario = new QLineEdit(&form);
        auto* obs = new QPlainTextEdit(&form);
        auto* ativo = new QCheckBox(&form);
        auto* grupo = new QComboBox(&form);
        auto* nascimento = new QDateEdit(&form);
        DataBinder binder(&ds);
        QStringList refused;
        // Refusals are collected; none is expected during the valid edits below.
        connect(&binder, &DataBinder::valueRefused, this, [&](const QString& m) { refused << m; });
        binder.bind(nome, "CLI_NOME");
        binder.bind(telefone, "CLI_TELEFONE");
        binder.bind(salario, "CLI_SALARIO");
        binder.bind(obs, "CLI_OBS");
        // The check box maps 1 to checked and 0 to unchecked, matching Bia and Ana.
        binder.bind(ativo, "CLI_STATUS", 1, 0);
        // The combo shows CLI_GRUPO_NOME from the groups dataset and stores CLI_GRUPO_ID, so group
        // 1 shows as VIP.
        binder.bindLookup(grupo, "CLI_GRUPO", &groups, "CLI_GRUPO_ID", "CLI_GRUPO_NOME");
        binder.bind(nascimento, "CLI_NASCIMENTO");
        form.show();

        QCOMPARE(nome->text(), QStringLiteral("Bia"));
        // The test sets neither the length limit nor the mask; the binding gives them to these
        // fields.
        QCOMPARE(nome->maxLength(), 100);
        QCOMPARE(telefone->inputMask(), QStringLiteral("(99) 999999999;_"));
        // Salary is shown with a decimal comma and two places, without the currency sign.
        QCOMPARE(salario->text(), QStringLiteral("4567,50"));
        QVERIFY(ativo->isChecked());
        QCOMPARE(grupo->currentText(), QStringLiteral("VIP"));
        QCOMPARE(nascimento->date(), QDate(1980, 5, 17));
        // next() moves to Ana, and every bound widget follows.
        ds.next();
        QCOMPARE(nome->text(), QStringLiteral("Ana"));
        QVERIFY(!ativo->isChecked());
        QCOMPARE(grupo->currentText(), QStringLiteral("Comum"));
        QCOMPARE(nascimento->text().trimmed(), QString());  // no date shows blank

        // Typing puts the dataset in edit mode; the stored values follow the field rules.
        nome->selectAll();
        QTest::keyClicks(nome, "Ana Maria");
        QCOMPARE(ds.state(), Dataset::State::Edit);
        telefone->setFocus();
        // home(false) puts the cursor at the start of the mask so the digits fill it from the
        // first blank.
        telefone->home(false);
        QTest::keyClicks(telefone, "11987654321");
        salario->selectAll();
        QTest::keyClicks(salario, "1234,56");
        ativo->click();
        grupo->setCurrentIndex(0);
        // setCurrentIndex alone does not emit activated, so the signal is emitted by hand, as a
        // user's choice would emit it.
        emit grupo->activated(0);
        obs->setPlainText(QStringLiteral("Prefere horários à tarde"));
        // One post writes every edit; each column is then read back straight from the database.
        ds.post();
        QCOMPARE(fx.scalar(QStringLiteral("SELECT CLI_NOME FROM CLIENTES WHERE CLI_CODIGO = 2")).toString(), QStringLiteral("Ana Maria"));
        QCOMPARE(fx.scalar(QStringLiteral("SELECT CLI_TELEFONE FROM CLIENTES WHERE CLI_CODIGO = 2")).toString(),
                 QStringLiteral("11987654321"));
        QCOMPARE(fx.scalar(QStringLiteral("SELECT CLI_SALARIO FROM CLIENTES WHERE CLI_CODIGO = 2")).toDouble(), 1234.56);
        QCOMPARE(fx.scalar(QStringLiteral("SELECT CLI_STATUS FROM CLIENTES WHERE CLI_CODIGO = 2")).toInt(), 1);
        QCOMPARE(fx.scalar(QStringLiteral("SELECT CLI_GRUPO FROM CLIENTES WHERE CLI_CODIGO = 2")).toInt(), 1);
        const QVariant memo = fx.scalar(QStringLiteral("SELECT CLI_OBS FROM CLIENTES WHERE CLI_CODIGO = 2"));
        // The memo can come back as bytes or as text, so both are decoded before comparing.
        QCOMPARE(memo.typeId() == QMetaType::QByteArray ? QString::fromUtf8(memo.toByteArray()) : memo.toString(),
                 QStringLiteral("Prefere horários à tarde"));
        QVERIFY(refused.isEmpty());

        // A character the database cannot hold is refused at input, the row stays as it was.
        if (engine != Engine::Sqlite) {
            ds.edit();
            ds.cancel();
            nome->setText(QString());
            // The emoji arrives as the text of a key event, as if typed; post must then throw
            // DatabaseError, and cancel brings back the stored name.
            QTest::sendKeyEvent(QTest::Click, nome, Qt::Key_unknown, QStringLiteral("😀"), Qt::NoModifier);
            QVERIFY_THROWS_EXCEPTION(DatabaseError, ds.post());
            ds.cancel();
            QCOMPARE(nome->text(), QStringLiteral("Ana Maria"));
        }
    }

    // The box shows what was typed; a text that is no value of the column is never saved as
    // the last value that happened to parse.
    void typedTextThatIsNoValueIsNeverSaved_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        // Each row gives the pasted text and part of the expected refusal: an exponent form, a
        // number too long for the column, and a number with a letter after it.
        QTest::newRow("exponent") << "1e20" << "'1e20' não é um valor válido para o campo \"Salário\"";
        QTest::newRow("14 digits") << "99999999999999" << "passa do limite do campo \"Salário\"";
        QTest::newRow("trailing letter") << "12,5x" << "não é um valor válido para o campo \"Salário\"";
    }
    void typedTextThatIsNoValueIsNeverSaved()
    {
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        // Only embedded Firebird runs, and the CAST lets the exact stored decimal text be read
        // back.
        EngineFixture fx(Engine::Embedded);
        VERIFICAR_OK(fx.preparo);
        VERIFICAR_OK(seed(fx));
        Dataset ds(QStringLiteral("qClientes"));
        open(ds, fx, QStringLiteral("SELECT * FROM CLIENTES ORDER BY CLI_CODIGO"));
        QLineEdit salario;
        DataBinder binder(&ds);
        QStringList refused;
        connect(&binder, &DataBinder::valueRefused, this, [&](const QString& m) { refused << m; });
        binder.bind(&salario, "CLI_SALARIO");
        salario.selectAll();
        // Pasted: the keys of a money box let no letter in, a paste brings any text.
        QApplication::clipboard()->setText(typed);
        // Ctrl+V replaces the selected 4567,50 with the whole pasted text.
        QTest::keyClick(&salario, Qt::Key_V, Qt::ControlModifier);
        // Leaving the box announces nothing (the keys typed next would go to a message box):
        // it marks the box with the refusal, which names it.
        QFocusEvent saida(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(&salario, &saida);
        QVERIFY(refused.isEmpty());
        // The refusal is shown in the box's accessible description and tooltip, while valueRefused
        // stays silent.
        QVERIFY2(salario.accessibleDescription().contains(refusal), qPrintable(salario.accessibleDescription()));
        QCOMPARE(salario.toolTip(), salario.accessibleDescription());
        QCOMPARE(salario.text(), typed);
        // post must throw with the same refusal; reaching QFAIL would mean the text was saved.
        try {
            ds.post();
            QFAIL("posted while the box holds no value");
        } catch (const DatabaseError& e) {
            QVERIFY2(e.message().contains(refusal), qPrintable(e.message()));
        }
        // Bia's salary is still the seeded 4567.50.
        QCOMPARE(fx.scalar(QStringLiteral("SELECT CAST(CLI_SALARIO AS VARCHAR(30)) FROM CLIENTES WHERE CLI_CODIGO = 1")).toString(),
                 QStringLiteral("4567.50"));
        salario.selectAll();
        // Typing a valid value clears the mark, and the next post stores exactly 12.50.
        QTest::keyClicks(&salario, "12,5");
        QCOMPARE(salario.accessibleDescription(), QString());
        ds.post();
        QCOMPARE(fx.scalar(QStringLiteral("SELECT CAST(CLI_SALARIO AS VARCHAR(30)) FROM CLIENTES WHERE CLI_CODIGO = 1")).toString(),
                 QStringLiteral("12.50"));
    }

    void pictureLabelShowsStoredPhoto()
    {
        EngineFixture fx(Engine::Embedded);
        VERIFICAR_OK(fx.preparo);
        // An 8x8 red image, encoded as PNG in memory, is stored only for the first client.
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        VERIFICAR_OK(fx.exec(QStringLiteral("INSERT INTO CLIENTES (CLI_CODIGO, CLI_NOME, CLI_FOTO) VALUES (1, 'Foto', :f)"), {{"f", png}}));
        VERIFICAR_OK(fx.exec(QStringLiteral("INSERT INTO CLIENTES (CLI_CODIGO, CLI_NOME) VALUES (2, 'Sem foto')")));
        Dataset ds(QStringLiteral("qClientes"));
        open(ds, fx, QStringLiteral("SELECT * FROM CLIENTES ORDER BY CLI_CODIGO"));
        QLabel label;
        label.resize(16, 16);
        DataBinder binder(&ds);
        binder.bindPicture(&label, "CLI_FOTO");
        // The label shows a pixmap for the stored photo and none after next() moves to the client
        // without one.
        QVERIFY(!label.pixmap().isNull());
        ds.next();
        QVERIFY(label.pixmap().isNull());
    }
};

QTEST_MAIN(TestDatasetWidgets)
#include "tst_dataset_widgets.moc"

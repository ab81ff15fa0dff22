/*
 * Checks that LinhasDataset keeps each row as a list of QVariant cells and gives every cell back
 * unchanged, and that whole rows keep their cells together when they are appended, removed,
 * reordered, resized or replaced. The data-driven test puts each sample value in three places:
 * inside a row of mixed values, as a row's only cell, and over a cell of another type through
 * setValue. It then reads the value back through value() and row(). The second test moves rows
 * about and checks the order that results.
 */
#include "LinhasDataset.h"

#include <QDate>
#include <QDateTime>
#include <QTest>
#include <QTime>

// The rows a dataset holds give back every value as it was put: the same type, the same value,
// a null text apart from an empty one.
class TestLinhasDataset : public QObject {
    Q_OBJECT

private:
    // Checks more than QVariant equality: the type id and isNull must match too. For text and
    // bytes the inner value's null-ness must match, so an empty string read back as a null one
    // fails. For date-times the time spec must match, because a local and a UTC time at the same
    // instant compare equal.
    static void sameValue(const QVariant& got, const QVariant& put)
    {
        QCOMPARE(got.isValid(), put.isValid());
        QCOMPARE(got.typeId(), put.typeId());
        QCOMPARE(got.isNull(), put.isNull());
        QCOMPARE(got, put);
        if (put.typeId() == QMetaType::QString)
            QCOMPARE(got.toString().isNull(), put.toString().isNull());
        if (put.typeId() == QMetaType::QByteArray)
            QCOMPARE(got.toByteArray().isNull(), put.toByteArray().isNull());
        if (put.typeId() == QMetaType::QDateTime)
            QCOMPARE(got.toDateTime().timeSpec(), put.toDateTime().timeSpec());
    }

private slots:
    // The rows include several kinds of null: an invalid QVariant, a null string, null bytes, an
    // invalid date, and a variant typed as QString that holds no value. These are the cases a
    // store could turn into empty or default values.
    void keepsEveryValueAsPut_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("null") << QVariant();
        QTest::newRow("integer") << QVariant(-123456);
        QTest::newRow("big integer") << QVariant(qlonglong(9007199254740993));
        QTest::newRow("double") << QVariant(4567.5);
        QTest::newRow("cents") << QVariant(0.1 + 0.2);
        QTest::newRow("true") << QVariant(true);
        QTest::newRow("false") << QVariant(false);
        QTest::newRow("latin-1 text") << QVariant(QStringLiteral("Ágata O'Neil, nº 5"));
        QTest::newRow("other text") << QVariant(QStringLiteral("€ 5 — “aspas”"));
        QTest::newRow("empty text") << QVariant(QStringLiteral(""));
        QTest::newRow("null text") << QVariant(QString());
        QTest::newRow("long text") << QVariant(QString(70000, QLatin1Char('x')));
        QTest::newRow("bytes") << QVariant(QByteArray("\x00\xff\x01", 3));
        QTest::newRow("empty bytes") << QVariant(QByteArray(""));
        QTest::newRow("null bytes") << QVariant(QByteArray());
        QTest::newRow("date") << QVariant(QDate(1990, 1, 31));
        QTest::newRow("time") << QVariant(QTime(23, 59, 59, 999));
        QTest::newRow("midnight") << QVariant(QTime(0, 0));
        QTest::newRow("local date and time") << QVariant(QDateTime(QDate(2024, 3, 1), QTime(10, 0, 0, 123)));
        QTest::newRow("UTC date and time") << QVariant(QDateTime(QDate(2024, 3, 1), QTime(10, 0), Qt::UTC));
        QTest::newRow("invalid date") << QVariant(QDate());
        QTest::newRow("typed null") << QVariant(QMetaType::fromType<QString>());
        QTest::newRow("unsigned") << QVariant(4000000000u);
        QTest::newRow("list") << QVariant(QVariantList{1, QStringLiteral("a")});
    }
    void keepsEveryValueAsPut()
    {
        QFETCH(QVariant, value);
        // Between other values, alone, and written over one of another kind.
        LinhasDataset rows;
        // Row 0 is {1, value, "depois"}, row 1 is {value} alone, and row 2 is {"antes", 2.5}. The
        // setValue below writes value over the double 2.5.
        rows.append(LinhaValores{1, value, QStringLiteral("depois")});
        rows.append(LinhaValores{value});
        rows.append(LinhaValores{QStringLiteral("antes"), 2.5});
        rows.setValue(2, 1, value);
        sameValue(rows.value(0, 1), value);
        sameValue(rows.value(0, 2), QStringLiteral("depois"));
        sameValue(rows.value(1, 0), value);
        sameValue(rows.value(2, 1), value);
        sameValue(rows.row(0).at(1), value);
        // Row 0 still has three cells after being read, so storing value did not change its width.
        QCOMPARE(rows.width(0), 3);
        // Reading past the end of the one-cell row 1 gives an invalid QVariant.
        QCOMPARE(rows.value(1, 5), QVariant());
    }

    void rowsMoveAsAWhole()
    {
        LinhasDataset rows;
        for (int i = 0; i < 5; ++i)
            rows.append(LinhaValores{i, QStringLiteral("linha %1").arg(i)});
        LinhasDataset more;
        more.append(LinhaValores{5, QDate(2020, 1, 1)});
        rows.append(std::move(more));
        QVERIFY(more.empty());
        // Before removal the first cells are 0,1,2,3,4,5; removing row 1 leaves 0,2,3,4,5.
        rows.remove(1);
        // Each entry names the old row that goes to that position: old rows 4,0,3,2,1 hold
        // 5,0,4,3,2, which is the order expected below.
        rows.reorder({4, 0, 3, 2, 1});
        QList<int> order;
        for (int r = 0; r < rows.size(); ++r)
            order << rows.value(r, 0).toInt();
        QCOMPARE(order, (QList<int>{5, 0, 4, 3, 2}));
        QCOMPARE(rows.value(0, 1), QVariant(QDate(2020, 1, 1)));
        // Row 1 is now the {0, "linha 0"} row; widening it to 4 keeps both cells and adds invalid
        // ones.
        rows.resizeRow(1, 4);
        QCOMPARE(rows.width(1), 4);
        QCOMPARE(rows.value(1, 1), QVariant(QStringLiteral("linha 0")));
        QCOMPARE(rows.value(1, 3), QVariant());
        // Narrowing the row to one cell drops the text and keeps only the first cell.
        rows.resizeRow(1, 1);
        QCOMPARE(rows.row(1), (LinhaValores{0}));
        rows.setRow(2, {QStringLiteral("nova")});
        QCOMPARE(rows.row(2), (LinhaValores{QStringLiteral("nova")}));
    }
};

QTEST_MAIN(TestLinhasDataset)
#include "tst_linhas_dataset.moc"

#include "store/engine.h"
#include "store/jetsql.h"
#include "store/tdaotable.h"
#include "support/testcollection.h"

#include <QTemporaryDir>
#include <QTest>

// Date values on a collection made from the shared schema: one stored form, and literals in it.
class TestCollectionDates : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_path;

    QString numbers(const QString &jet)
    {
        EngineDatabase db;
        db.open(m_path, false, true);
        EngineStatement statement = db.prepareJet(jet);
        QStringList values;
        while (statement.step())
            values << statement.text(0);
        return values.join(QLatin1Char(','));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        TestCollection c;
        c.addIllustration({{"Number", 1}, {"Entered", QDateTime(QDate(2020, 1, 2), QTime(0, 0))}});
        c.addIllustration({{"Number", 2}, {"Entered", QDateTime(QDate(2020, 1, 2), QTime(10, 0))}});
        c.addIllustration({{"Number", 3}, {"Entered", QDateTime(QDate(2020, 1, 1), QTime(23, 59, 59))}});
        c.addIllustration({{"Number", 4}, {"Entered", QDate(2020, 1, 3)}});
        c.addSermon({{"SermAuto", 1}, {"DatePreached", QDate(2010, 3, 18)}});
        c.addSermon({{"SermAuto", 2}, {"DatePreached", QDate(2010, 3, 19)}});
        m_path = c.write(m_dir);
    }

    void literalsCompareAsDates_data()
    {
        QTest::addColumn<QString>("jet");
        QTest::addColumn<QString>("expected");
        const QString ill = QStringLiteral("SELECT [Number] FROM [Illustrations] WHERE [Entered] %1 ORDER BY [Number]");
        const QString serm = QStringLiteral("SELECT [SermAuto] FROM [Sermons] WHERE [DatePreached] %1 ORDER BY 1");
        QTest::newRow("date equals its midnight") << ill.arg("= #01/02/2020#") << "1";
        QTest::newRow("up to a date takes its midnight") << ill.arg("<= #01/02/2020#") << "1,3";
        QTest::newRow("after a date") << ill.arg("> #1/2/2020#") << "2,4";
        QTest::newRow("ISO literal") << ill.arg("= #2020-01-03#") << "4";
        QTest::newRow("date-time literal") << ill.arg("= #1/2/2020 10:00:00 AM#") << "2";
        QTest::newRow("midnight written out, on a date column") << serm.arg("= #03/18/2010 00:00:00#") << "1";
        QTest::newRow("between dates") << serm.arg("BETWEEN #3/18/2010# AND #3/18/2010 23:59:59#") << "1";
        QTest::newRow("a date column against a date-time one")
            << "SELECT [SermAuto] FROM [Sermons], [Illustrations] WHERE [Number] = 4 AND [DatePreached] < [Entered] "
               "ORDER BY 1"
            << "1,2";
    }

    void literalsCompareAsDates()
    {
        QFETCH(QString, jet);
        QTEST(numbers(jet), "expected");
    }

    void timeLiterals_data()
    {
        QTest::addColumn<QString>("literal");
        QTest::addColumn<QString>("stored");
        QTest::newRow("time") << "#10:00:00#"
                              << "1899-12-30 10:00:00";
        QTest::newRow("time without seconds, afternoon") << "#3:05 PM#"
                                                         << "1899-12-30 15:05:00";
        QTest::newRow("date") << "#2/29/2024#"
                              << "2024-02-29 00:00:00";
    }

    void timeLiterals()
    {
        QFETCH(QString, literal);
        QTEST(numbers(QStringLiteral("SELECT ") + literal), "stored");
    }

    // Values written through a dataset, as a form writes them, compare with literals too.
    void postedDatesCompareWithLiterals()
    {
        QTemporaryDir dir;
        const QString path = TestCollection().write(dir);
        TDaoDatabase db;
        db.F_Set_Database(path);
        db.Open();
        TDaoTable table;
        table.setDatabase(&db);
        table.F_Set_TableName(QStringLiteral("Sermons"));
        table.Open();
        table.Append();
        table.FieldByName(QStringLiteral("Type")).setAsInteger(1);
        table.FieldByName(QStringLiteral("DatePreached")).setValue(QDate(2010, 3, 18));
        table.FieldByName(QStringLiteral("Last_modified")).setValue(QDate(2010, 3, 18));
        table.Post();
        QCOMPARE(queryFile(path, QStringLiteral("SELECT DatePreached, Last_modified FROM Sermons")),
            (QList<QVariantList> {{"2010-03-18 00:00:00", "2010-03-18 00:00:00"}}));
        TDaoTable query;
        query.setDatabase(&db);
        query.SQL().Add(QStringLiteral("SELECT * FROM [Sermons] WHERE [DatePreached] = :d AND [Last_modified] = :d"));
        query.Params().ParamByName(QStringLiteral("d")).setAsDate(QDate(2010, 3, 18));
        query.Open();
        QCOMPARE(query.RecordCount(), 1);
    }
};

QTEST_GUILESS_MAIN(TestCollectionDates)
#include "tst_collectiondates.moc"

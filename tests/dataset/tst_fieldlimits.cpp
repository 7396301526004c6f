#include "store/errors.h"
#include "store/tdaotable.h"
#include "support/servertest.h"
#include "support/testcollection.h"

#include <QTemporaryDir>
#include <QTest>

// A value beyond its field's size or range is refused however it is written, naming the field, and nothing
// is stored.
class TestFieldLimits : public QObject
{
    Q_OBJECT

private:
    struct Fixture
    {
        Fixture()
        {
            TestCollection c;
            c.addIllustration({{"Number", 1}, {"Topics", "Grace"}, {"Rating", 3}});
            c.addSermon({{"SermAuto", 1}, {"BeginChapter", 3}});
            path = c.write(dir);
            db.F_Set_Database(path);
            db.Open();
            table.setDatabase(&db);
        }
        QTemporaryDir dir;
        QString path;
        TDaoDatabase db;
        TDaoTable table;
    };

    static QString errorOf(const std::function<void()> &action)
    {
        try {
            action();
        } catch (const EDatabaseError &e) {
            return e.message();
        }
        return QString();
    }

private Q_SLOTS:
    void limits_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("message");
        const QString tooLong = QStringLiteral("The field 'Illustrations.Topics' is too small to accept the amount of "
                                               "data you attempted to add. Try inserting or pasting less data.");
        QTest::newRow("text of its size") << "Illustrations"
                                          << "Topics" << QVariant(QString(255, QChar(0xE9))) << QString();
        QTest::newRow("text beyond its size") << "Illustrations"
                                              << "Topics" << QVariant(QString(300, QLatin1Char('a'))) << tooLong;
        QTest::newRow("memo has no size") << "Illustrations"
                                          << "Illustration" << QVariant(QString(100000, QLatin1Char('a'))) << QString();
        QTest::newRow("largest integer") << "Illustrations"
                                         << "Rating" << QVariant(qint64(2147483647)) << QString();
        QTest::newRow("integer beyond its range")
            << "Illustrations"
            << "Rating" << QVariant(qint64(5000000000))
            << "Numeric field overflow: the value is out of the range of the field 'Illustrations.Rating'.";
        QTest::newRow("integer below its range")
            << "Illustrations"
            << "MorvaneID" << QVariant(qint64(-2147483649))
            << "Numeric field overflow: the value is out of the range of the field 'Illustrations.MorvaneID'.";
        QTest::newRow("small integer beyond its range")
            << "Sermons"
            << "BeginChapter" << QVariant(100000)
            << "Numeric field overflow: the value is out of the range of the field 'Sermons.BeginChapter'.";
        QTest::newRow("largest small integer") << "Sermons"
                                               << "EndVerse" << QVariant(32767) << QString();
        QTest::newRow("date") << "Illustrations"
                              << "Entered" << QVariant(QDateTime(QDate(2024, 2, 29), QTime(9, 0))) << QString();
        QTest::newRow("a date column's date") << "Sermons"
                                              << "DatePreached" << QVariant(QDate(2024, 2, 29)) << QString();
    }

    void limits()
    {
        QFETCH(QString, table);
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(QString, message);
        const QString check = QStringLiteral("SELECT * FROM [%1]").arg(table);

        // Posted from a dataset: the edit stays open with its values, the row as it was.
        {
            Fixture f;
            const QList<QVariantList> before = queryFile(f.path, check);
            f.table.F_Set_TableName(table);
            f.table.Open();
            f.table.Edit();
            f.table.FieldByName(field).setValue(value);
            QCOMPARE(errorOf([&] { f.table.Post(); }), message);
            if (!message.isEmpty()) {
                QCOMPARE(f.table.State(), TDataSetState::dsEdit);
                QCOMPARE(queryFile(f.path, check), before);
            }
        }
        // Written by an action statement.
        {
            Fixture f;
            const QList<QVariantList> before = queryFile(f.path, check);
            f.table.SQL().Add(QStringLiteral("UPDATE [%1] SET [%2] = :v").arg(table, field));
            f.table.Params().ParamByName(QStringLiteral("v")).setValue(value);
            QCOMPARE(errorOf([&] { f.table.ExecuteSQL(); }), message);
            if (!message.isEmpty())
                QCOMPARE(queryFile(f.path, check), before);
        }
    }

    // Values of another type are refused by an action statement; a dataset refuses typed text before it gets
    // there ("'abc' is not a valid integer value").
    void valuesOfAnotherType_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("message");
        const QString noDate
            = QStringLiteral("Data type conversion error: the field 'Illustrations.Entered' holds dates only.");
        const QString noNumber
            = QStringLiteral("Data type conversion error: the field 'Illustrations.Rating' holds whole numbers only.");
        QTest::newRow("words for a date") << "Entered" << QVariant("next Tuesday") << noDate;
        QTest::newRow("date alone, not the stored form") << "Entered" << QVariant("2020-01-02") << noDate;
        QTest::newRow("impossible date") << "Entered" << QVariant("2021-02-30 00:00:00") << noDate;
        QTest::newRow("number for a date") << "Entered" << QVariant(20200102) << noDate;
        QTest::newRow("words for a number") << "Rating" << QVariant("abc") << noNumber;
        QTest::newRow("fraction for a whole number") << "Rating" << QVariant(2.5) << noNumber;
    }

    void valuesOfAnotherType()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        if (testsOnServer() && value == QVariant("abc"))
            QSKIP("the server refuses text for a number before any limit of the field is asked, without the field");
        Fixture f;
        const QString check = QStringLiteral("SELECT * FROM Illustrations");
        const QList<QVariantList> before = queryFile(f.path, check);
        f.table.SQL().Add(QStringLiteral("UPDATE [Illustrations] SET [%1] = :v").arg(field));
        f.table.Params().ParamByName(QStringLiteral("v")).setValue(value);
        QTEST(errorOf([&] { f.table.ExecuteSQL(); }), "message");
        QCOMPARE(queryFile(f.path, check), before);
    }

    void insertedRowsAreRefusedToo()
    {
        Fixture f;
        f.table.SQL().Add(QStringLiteral("INSERT INTO [tblIllTopics] ([Name]) SELECT [Topics] & :tail FROM "
                                         "[Illustrations]"));
        f.table.Params().ParamByName(QStringLiteral("tail")).setAsString(QString(251, QLatin1Char('x')));
        QCOMPARE(errorOf([&] { f.table.ExecuteSQL(); }),
            QStringLiteral("The field 'tblIllTopics.Name' is too small to accept the amount of data you attempted to "
                           "add. Try inserting or pasting less data."));
        QCOMPARE(queryFile(f.path, QStringLiteral("SELECT count(*) FROM tblIllTopics")), (QList<QVariantList> {{0}}));
    }
};

QTEST_GUILESS_MAIN(TestFieldLimits)
#include "tst_fieldlimits.moc"

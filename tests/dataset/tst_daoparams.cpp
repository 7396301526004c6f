#include "store/daoparams.h"
#include "store/errors.h"

#include <QLocale>
#include <QTest>

class TestDaoParams : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void parseNames_data();
    void parseNames();
    void compose_data();
    void compose();
    void rebuildKeepsValuesOfRemainingNames();
    void unknownNameIsRefused();
};

void TestDaoParams::parseNames_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("names");

    QTest::newRow("the search markers in order") << "SELECT * FROM [Illustrations] WHERE [Title] Like :searchText1 "
                                                    "And ([Author] = :searchText2)"
                                                 << QStringList {"searchText1", "searchText2"};
    QTest::newRow("a name ending in 1 beside one ending in 10")
        << "WHERE a = :p10 OR b = :p1" << QStringList {"p10", "p1"};
    QTest::newRow("each name once, letter case ignored") << "WHERE a = :x OR b = :X" << QStringList {"x"};
    QTest::newRow("markers in quoted literals do not count")
        << "WHERE a = ':no' AND b = \":nor\" AND c = :yes" << QStringList {"yes"};
    QTest::newRow("bracketed names hold no markers") << "SELECT [a:b] FROM t WHERE x = :Topic" << QStringList {"Topic"};
    QTest::newRow("times and casts are no markers")
        << "WHERE d = #01/02/2003 10:30:00# AND x::int = 1" << QStringList {};
    QTest::newRow("a colon inside a word is no marker") << "WHERE a:b = 1" << QStringList {};
}

void TestDaoParams::parseNames()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, names);
    QCOMPARE(parseParamNames(sql), names);
}

void TestDaoParams::compose_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("values"); // for the names in order of occurrence
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected");

    QTest::newRow("text in double quotes") << "WHERE [Title] Like :searchText1" << QVariantList {"*love*"} << "C"
                                           << "WHERE [Title] Like \"*love*\"";
    QTest::newRow("a double quote inside is doubled") << "WHERE [Title] = :p" << QVariantList {"say \"hi\""} << "C"
                                                      << "WHERE [Title] = \"say \"\"hi\"\"\"";
    QTest::newRow("single quotes stay as they are") << "WHERE [Author] = :p" << QVariantList {"O'Brien"} << "C"
                                                    << "WHERE [Author] = \"O'Brien\"";
    QTest::newRow("null becomes IS NULL with its blank") << "WHERE [Rating] :p" << QVariantList {QVariant()} << "C"
                                                         << "WHERE [Rating]  IS NULL";
    QTest::newRow("integer unquoted") << "WHERE [Number] = :p" << QVariantList {42} << "C"
                                      << "WHERE [Number] = 42";
    QTest::newRow("boolean as its text") << "WHERE x = :p" << QVariantList {true} << "C"
                                         << "WHERE x = True";
    QTest::newRow("float in a comma locale uses a point and no grouping")
        << "WHERE x = :p" << QVariantList {1234567.25} << "de_DE"
        << "WHERE x = 1234567.25";
    QTest::newRow("negative float in a comma locale") << "WHERE x = :p" << QVariantList {-0.5} << "de_DE"
                                                      << "WHERE x = -0.5";
    QTest::newRow("date as #mm/dd/yyyy#") << "WHERE d = :p" << QVariantList {QDate(2024, 3, 5)} << "de_DE"
                                          << "WHERE d = #03/05/2024#";
    QTest::newRow("time as #hh:mm:ss#") << "WHERE t = :p" << QVariantList {QTime(7, 8, 9)} << "C"
                                        << "WHERE t = #07:08:09#";
    QTest::newRow("date-time as date, blank, time")
        << "WHERE d = :p" << QVariantList {QDateTime(QDate(2024, 12, 31), QTime(23, 5, 0))} << "C"
        << "WHERE d = #12/31/2024 23:05:00#";
    QTest::newRow("byte array as guid") << "WHERE g = :p" << QVariantList {QByteArray("1234-AB")} << "C"
                                        << "WHERE g = {guid 1234-AB}";
    QTest::newRow("a name ending in 1 replaces only its whole word")
        << "WHERE a = :p1 OR b = :p10" << QVariantList {"one", "ten"} << "C"
        << "WHERE a = \"one\" OR b = \"ten\"";
    QTest::newRow("the longer name first in the text")
        << "WHERE b = :p10 OR a = :p1" << QVariantList {"ten", "one"} << "C"
        << "WHERE b = \"ten\" OR a = \"one\"";
    QTest::newRow("markers match without regard to case")
        << "WHERE a = :SEARCHTEXT1 AND (b = :searchtext1)" << QVariantList {5} << "C"
        << "WHERE a = 5 AND (b = 5)";
    QTest::newRow("a marker at the very end") << "WHERE [Topics] Like :Topic" << QVariantList {"*x*"} << "C"
                                              << "WHERE [Topics] Like \"*x*\"";
    QTest::newRow("quoted literals keep their text") << "WHERE a = ':p' AND b = :p" << QVariantList {1} << "C"
                                                     << "WHERE a = ':p' AND b = 1";
    QTest::newRow("a value that holds another marker is not substituted again")
        << "WHERE a = :p1 AND b = :p2" << QVariantList {":p2", 7} << "C"
        << "WHERE a = \":p2\" AND b = 7";
}

void TestDaoParams::compose()
{
    QFETCH(QString, sql);
    QFETCH(QVariantList, values);
    QFETCH(QString, locale);
    QFETCH(QString, expected);

    QLocale::setDefault(QLocale(locale));
    TParams params;
    params.rebuildFrom(sql);
    QCOMPARE(params.Count(), values.size());
    for (int i = 0; i < values.size(); ++i)
        params.Items(i).setValue(values.at(i));
    QCOMPARE(composeStatement(sql, params), expected);
}

void TestDaoParams::rebuildKeepsValuesOfRemainingNames()
{
    TParams params;
    params.rebuildFrom(QStringLiteral("WHERE a = :keep AND b = :drop"));
    params.ParamByName(QStringLiteral("keep")).setAsString(QStringLiteral("kept"));
    params.ParamByName(QStringLiteral("drop")).setAsInteger(3);

    params.rebuildFrom(QStringLiteral("WHERE a = :KEEP AND c = :new"));
    QCOMPARE(params.names(), (QStringList {"keep", "new"}));
    QCOMPARE(params.ParamByName(QStringLiteral("keep")).AsString(), QStringLiteral("kept"));
    QVERIFY(params.ParamByName(QStringLiteral("new")).IsNull());
    QVERIFY(!params.FindParam(QStringLiteral("drop")));
}

void TestDaoParams::unknownNameIsRefused()
{
    TParams params;
    params.rebuildFrom(QStringLiteral("WHERE a = :searchText1"));
    try {
        params.ParamByName(QStringLiteral("searchText2"));
        QFAIL("no error");
    } catch (const EDatabaseError &e) {
        QCOMPARE(e.message(), QStringLiteral("Parameter 'searchText2' not found"));
    }
}

QTEST_GUILESS_MAIN(TestDaoParams)
#include "tst_daoparams.moc"

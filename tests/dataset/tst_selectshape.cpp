#include "store/selectshape.h"

#include <QTest>

class TestSelectShape : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void recognised_data();
    void recognised();
    void readWhole_data();
    void readWhole();
    void sortText_data();
    void sortText();
    void keysQueries();
    void orderByListNames_data();
    void orderByListNames();
};

void TestSelectShape::recognised_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("orderBy");
    QTest::addColumn<QString>("limit");

    QTest::newRow("whole table") << "SELECT * FROM [Illustrations]"
                                 << "*"
                                 << "[Illustrations]"
                                 << "Illustrations"
                                 << ""
                                 << ""
                                 << "";
    QTest::newRow("search with where and a trailing semicolon")
        << "SELECT * FROM [Illustrations] WHERE [Title] LIKE 'a%' ESCAPE '\\' AND ([Number] > 3);"
        << "*"
        << "[Illustrations]"
        << "Illustrations"
        << "[Title] LIKE 'a%' ESCAPE '\\' AND ([Number] > 3)"
        << ""
        << "";
    QTest::newRow("qualified column list with order")
        << "select [Illustrations].[Topics], Title from Illustrations order by [Title] desc"
        << "[Illustrations].[Topics], Title"
        << "Illustrations"
        << "Illustrations"
        << ""
        << "[Title] desc"
        << "";
    QTest::newRow("alias, where, order and limit")
        << "SELECT i.Title FROM \"Illus\"\"x\" AS i WHERE i.Number IN (SELECT 1 ORDER BY 1) ORDER BY 1 LIMIT 5"
        << "i.Title"
        << "\"Illus\"\"x\" AS i"
        << "Illus\"x"
        << "i.Number IN (SELECT 1 ORDER BY 1)"
        << "1"
        << "LIMIT 5";
    QTest::newRow("words inside strings are not clauses") << "SELECT * FROM t WHERE a = 'x GROUP BY y'"
                                                          << "*"
                                                          << "t"
                                                          << "t"
                                                          << "a = 'x GROUP BY y'"
                                                          << ""
                                                          << "";
    QTest::newRow("per-row function") << "SELECT upper(Title) FROM t"
                                      << "upper(Title)"
                                      << "t"
                                      << "t"
                                      << ""
                                      << ""
                                      << "";
}

void TestSelectShape::recognised()
{
    QFETCH(QString, sql);
    const std::optional<SingleTableSelect> select = parseSingleTableSelect(sql);
    QVERIFY(select);
    QTEST(select->selectList, "list");
    QTEST(select->fromItem, "from");
    QTEST(select->table, "table");
    QTEST(select->where, "where");
    QTEST(select->orderBy, "orderBy");
    QTEST(select->limit, "limit");
}

void TestSelectShape::readWhole_data()
{
    QTest::addColumn<QString>("sql");
    QTest::newRow("distinct") << "SELECT DISTINCT [Topics] FROM [Illustrations]";
    QTest::newRow("inner join") << "SELECT a.x FROM a INNER JOIN b ON a.k = b.k";
    QTest::newRow("comma join") << "SELECT * FROM a, b";
    QTest::newRow("aggregate") << "SELECT count(*) FROM a";
    QTest::newRow("window function") << "SELECT row_number() OVER () FROM a";
    QTest::newRow("group by") << "SELECT x FROM a GROUP BY x";
    QTest::newRow("union") << "SELECT x FROM a UNION SELECT x FROM b";
    QTest::newRow("subquery as source") << "SELECT * FROM (SELECT * FROM a)";
    QTest::newRow("schema-qualified table") << "SELECT * FROM main.a";
    QTest::newRow("no table") << "SELECT 1";
    QTest::newRow("not a select") << "UPDATE a SET x = 1";
}

void TestSelectShape::readWhole()
{
    QFETCH(QString, sql);
    QVERIFY(!parseSingleTableSelect(sql));
}

void TestSelectShape::sortText_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("text");
    QTest::newRow("one entry and a blank") << QStringList {"[Title]"} << "[Title] ";
    QTest::newRow("descending entry") << QStringList {"[Title] DESC"} << "[Title] DESC ";
    QTest::newRow("two entries") << QStringList {"[Command] DESC", "[srcName]"} << "[Command] DESC, [srcName] ";
    QTest::newRow("none") << QStringList {} << "";
}

void TestSelectShape::sortText()
{
    QFETCH(QStringList, entries);
    QTEST(sortTextOf(entries), "text");
}

void TestSelectShape::keysQueries()
{
    const auto select = parseSingleTableSelect(QStringLiteral("SELECT * FROM [Illustrations] WHERE [Rating] > 2"));
    QVERIFY(select);
    QCOMPARE(keysQueryOf(*select, QString()), QStringLiteral("SELECT rowid FROM [Illustrations] WHERE [Rating] > 2"));
    QCOMPARE(keysQueryOf(*select, QStringLiteral("[Title] DESC ")),
        QStringLiteral("SELECT \"nuv_key\" FROM (SELECT rowid AS \"nuv_key\", * FROM [Illustrations] WHERE "
                       "[Rating] > 2) ORDER BY [Title] DESC "));
    QCOMPARE(pageQueryOf(*select, 3), QStringLiteral("SELECT rowid, * FROM [Illustrations] WHERE rowid IN (?1,?2,?3)"));
}

void TestSelectShape::orderByListNames_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("resolved");

    QTest::newRow("alias and place") << "SELECT Number, Title AS T FROM Illustrations ORDER BY T, 1 DESC"
                                     << "(Title), (Number) DESC";
    QTest::newRow("alias without AS, quoted, with a collation") << "SELECT Title T FROM t ORDER BY \"t\" COLLATE NOCASE"
                                                                << "(Title) COLLATE NOCASE";
    QTest::newRow("a collation, a test and a qualified name are no aliases")
        << "SELECT Title COLLATE NOCASE, Rating IS NULL, a.b FROM t AS a ORDER BY NOCASE, NULL, b, 1"
        << "NOCASE, NULL, b, (Title COLLATE NOCASE)";
    QTest::newRow("places after all columns") << "SELECT *, Rating + 1 AS [R] FROM t ORDER BY 2, r ASC, 3 NULLS LAST"
                                              << "\"b\", (Rating + 1) ASC, (Rating + 1) NULLS LAST";
    QTest::newRow("expressions and places out of range stay")
        << "SELECT Title AS T FROM t ORDER BY T || 'x', 2, -1, 'T'"
        << "T || 'x', 2, -1, 'T'";
}

void TestSelectShape::orderByListNames()
{
    QFETCH(QString, sql);
    const std::optional<SingleTableSelect> select = parseSingleTableSelect(sql);
    QVERIFY(select);
    QTEST(resolvedOrderBy(*select, {QStringLiteral("\"a\""), QStringLiteral("\"b\"")}), "resolved");
}

QTEST_GUILESS_MAIN(TestSelectShape)
#include "tst_selectshape.moc"

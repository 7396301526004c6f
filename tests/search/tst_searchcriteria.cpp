#include "search/searchcriteria.h"

#include <QTest>

namespace {

const QStringList comparisons = {"Like", "Not Like", "Equals", "Greater Than", "Less Than"};

SearchCriterion row(const QString &field, const QString &text, const QString &comparison = QStringLiteral("Like"))
{
    return {field, comparison, text, int(comparisons.indexOf(comparison))};
}

SearchCriteria criteria(
    int tableType, std::array<SearchCriterion, 4> rows, std::array<QString, 3> connectors = {"And", "And", "And"})
{
    return {*recordKindAt(tableType), rows, connectors};
}

} // namespace

Q_DECLARE_METATYPE(SearchCriteria)

class TestSearchCriteria : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void statement_data();
    void statement();
    void pendingValues_data();
    void pendingValues();
    void refusesBracketInFieldName();
    void integerBinding_data();
    void integerBinding();
    void integerConversion_data();
    void integerConversion();
};

void TestSearchCriteria::statement_data()
{
    QTest::addColumn<SearchCriteria>("criteria");
    QTest::addColumn<QString>("expected");

    const SearchCriterion none;
    const SearchCriterion topics = row("Topics", "grace");
    const SearchCriterion title = row("Title", "love");
    const SearchCriterion source = row("Source", "Spurgeon");
    const SearchCriterion author = row("Author", "Moody");

    QTest::newRow("no active row") << criteria(0, {none, none, none, none}) << "SELECT * FROM [Illustrations]";
    QTest::newRow("row 1") << criteria(0, {topics, none, none, none})
                           << "SELECT * FROM [Illustrations] WHERE [Topics] Like :searchText1";
    QTest::newRow("rows 1 and 2 joined by Or")
        << criteria(0, {topics, title, none, none}, {"Or", "And", "And"})
        << "SELECT * FROM [Illustrations] WHERE ([Topics] Like :searchText1 Or [Title] Like :searchText2)";
    QTest::newRow("row 2 alone gives two blanks after WHERE")
        << criteria(0, {none, title, none, none}) << "SELECT * FROM [Illustrations] WHERE  [Title] Like :searchText2";
    QTest::newRow("rows 1 and 3") << criteria(0, {topics, none, source, none})
                                  << "SELECT * FROM [Illustrations] WHERE [Topics] Like :searchText1 And [Source] "
                                     "Like :searchText3";
    QTest::newRow("sermon rows 3 and 4, blank after the bracket")
        << criteria(1, {none, none, row("Preacher", "Wesley"), row("Series", "Advent")})
        << "SELECT * FROM [Sermons] WHERE ( [Preacher] Like :searchText3 And [Series] Like :searchText4)";
    QTest::newRow("rows 1, 2 and 4")
        << criteria(0, {topics, title, none, author})
        << "SELECT * FROM [Illustrations] WHERE ([Topics] Like :searchText1 And [Title] Like :searchText2) And "
           "[Author] Like :searchText4";
    QTest::newRow("all four rows, no blank between And and the bracket")
        << criteria(0, {topics, title, source, author})
        << "SELECT * FROM [Illustrations] WHERE ([Topics] Like :searchText1 And [Title] Like :searchText2) And( "
           "[Source] Like :searchText3 And [Author] Like :searchText4)";
    QTest::newRow("connectors as chosen per row")
        << criteria(0, {topics, title, source, author}, {"Or", "And", "Or"})
        << "SELECT * FROM [Illustrations] WHERE ([Topics] Like :searchText1 Or [Title] Like :searchText2) And( "
           "[Source] Like :searchText3 Or [Author] Like :searchText4)";
    QTest::newRow("rows 2 and 3") << criteria(0, {none, title, source, none})
                                  << "SELECT * FROM [Illustrations] WHERE  [Title] Like :searchText2 And [Source] "
                                     "Like :searchText3";
    QTest::newRow("rows 2 and 4") << criteria(0, {none, title, none, author}, {"And", "And", "Or"})
                                  << "SELECT * FROM [Illustrations] WHERE  [Title] Like :searchText2 Or [Author] "
                                     "Like :searchText4";
    QTest::newRow("row 4 alone") << criteria(0, {none, none, none, author})
                                 << "SELECT * FROM [Illustrations] WHERE  [Author] Like :searchText4";
    QTest::newRow("rows 1, 3 and 4")
        << criteria(0, {topics, none, source, author})
        << "SELECT * FROM [Illustrations] WHERE [Topics] Like :searchText1 And( [Source] Like :searchText3 And "
           "[Author] Like :searchText4)";
    QTest::newRow("Equals on Number") << criteria(0, {row("Number", "1234", "Equals"), none, none, none})
                                      << "SELECT * FROM [Illustrations] WHERE [Number] = :searchText1";
    QTest::newRow("Greater Than on Rating") << criteria(0, {row("Rating", "3", "Greater Than"), none, none, none})
                                            << "SELECT * FROM [Illustrations] WHERE [Rating] > :searchText1";
    QTest::newRow("Less Than on MorvaneID") << criteria(0, {row("MorvaneID", "50", "Less Than"), none, none, none})
                                            << "SELECT * FROM [Illustrations] WHERE [MorvaneID] < :searchText1";
    QTest::newRow("Not Like kept as operator") << criteria(0, {row("Title", "x", "Not Like"), none, none, none})
                                               << "SELECT * FROM [Illustrations] WHERE [Title] Not Like :searchText1";
    QTest::newRow("typed operator used as typed") << criteria(0, {row("Title", "x", "like"), none, none, none})
                                                  << "SELECT * FROM [Illustrations] WHERE [Title] like :searchText1";
    QTest::newRow("display names mapped to columns")
        << criteria(0, {row("Collection", "a"), row("Biblical Text", "b"), row("Illustration Body", "c"), none})
        << "SELECT * FROM [Illustrations] WHERE ([Typist] Like :searchText1 And [Text] Like :searchText2) And "
           "[Illustration] Like :searchText3";
    QTest::newRow("sermon display names mapped to columns")
        << criteria(1,
               {row("Topic / Key Ideas", "a"), row("Personal Note", "b"), row("Morv-sermon-ID", "1", "Equals"),
                   row("Sermon Body", "d")})
        << "SELECT * FROM [Sermons] WHERE ([KeyIdeas] Like :searchText1 And [Personal_note] Like :searchText2) "
           "And( [Morv-serm-ID] = :searchText3 And [Sermon] Like :searchText4)";
    QTest::newRow("unknown field passes through between brackets")
        << criteria(0, {row("title", "a"), row("No Such Column", "b"), none, none})
        << "SELECT * FROM [Illustrations] WHERE ([title] Like :searchText1 And [No Such Column] Like :searchText2)";
    QTest::newRow("text of blanks makes its row active") << criteria(
        0, {row("Topics", "  "), none, none, none}) << "SELECT * FROM [Illustrations] WHERE [Topics] Like :searchText1";
}

void TestSearchCriteria::statement()
{
    QFETCH(SearchCriteria, criteria);
    QFETCH(QString, expected);
    const SearchStatement built = buildSearchStatement(criteria);
    QVERIFY(built.error.isEmpty());
    QCOMPARE(built.statement, expected);
}

void TestSearchCriteria::pendingValues_data()
{
    QTest::addColumn<SearchCriterion>("criterion");
    QTest::addColumn<QString>("expected");

    QTest::newRow("Like wraps in asterisks") << row("Topics", "grace") << "*grace*";
    QTest::newRow("Not Like wraps in asterisks") << row("Topics", "grace", "Not Like") << "*grace*";
    QTest::newRow("Equals on text binds the text alone") << row("Title", "Amazing Grace", "Equals") << "Amazing Grace";
    QTest::newRow("Like on a numeric field wraps") << row("Rating", "5") << "*5*";
    QTest::newRow("typed like in lower case is not wrapped") << row("Topics", "grace", "like") << "grace";
    QTest::newRow("blanks are wrapped as typed") << row("Topics", "  ") << "*  *";
}

void TestSearchCriteria::pendingValues()
{
    QFETCH(SearchCriterion, criterion);
    QFETCH(QString, expected);
    for (int n = 0; n < 4; ++n) {
        SearchCriteria c = criteria(0, {});
        c.rows[n] = criterion;
        const SearchStatement built = buildSearchStatement(c);
        for (int m = 0; m < 4; ++m)
            QCOMPARE(built.pendingValues[m], m == n ? expected : QString());
    }
}

void TestSearchCriteria::refusesBracketInFieldName()
{
    const SearchStatement built = buildSearchStatement(
        criteria(0, {row("Topics", "a"), row("Title] = 1 OR [Title", "b"), SearchCriterion(), SearchCriterion()}));
    QVERIFY(built.statement.isEmpty());
    QCOMPARE(built.pendingValues, (std::array<QString, 4> {}));
    QVERIFY(built.error.contains(QLatin1String("Title] = 1 OR [Title")));
    QVERIFY(built.error.contains(QLatin1String("\"]\"")));

    // An inactive row's field is never used, so it is not refused either.
    const SearchStatement inactive
        = buildSearchStatement(criteria(0, {row("Topics", "a"), row("a]b", ""), SearchCriterion(), SearchCriterion()}));
    QVERIFY(inactive.error.isEmpty());
}

void TestSearchCriteria::integerBinding_data()
{
    QTest::addColumn<SearchCriterion>("criterion");
    QTest::addColumn<bool>("asInteger");

    QTest::newRow("Equals on Number") << row("Number", "1", "Equals") << true;
    QTest::newRow("Greater Than on Rating") << row("Rating", "1", "Greater Than") << true;
    QTest::newRow("Less Than on MorvaneID") << row("MorvaneID", "1", "Less Than") << true;
    QTest::newRow("Equals on SermonID") << row("SermonID", "1", "Equals") << true;
    QTest::newRow("Equals on Morv-sermon-ID") << row("Morv-sermon-ID", "1", "Equals") << true;
    QTest::newRow("Like on Rating binds text") << row("Rating", "1", "Like") << false;
    QTest::newRow("Not Like on Number binds text") << row("Number", "1", "Not Like") << false;
    QTest::newRow("Equals on Title binds text") << row("Title", "1", "Equals") << false;
    QTest::newRow("typed operator binds text") << SearchCriterion {"Rating", "=", "1", -1} << false;
    QTest::newRow("typed numeric name in other case binds text") << row("rating", "1", "Equals") << false;
}

void TestSearchCriteria::integerBinding()
{
    QFETCH(SearchCriterion, criterion);
    QFETCH(bool, asInteger);
    QCOMPARE(bindsAsInteger(criterion), asInteger);
}

void TestSearchCriteria::integerConversion_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("number");

    QTest::newRow("plain") << "1234" << true << 1234;
    QTest::newRow("negative") << "-7" << true << -7;
    QTest::newRow("largest") << "2147483647" << true << 2147483647;
    QTest::newRow("too large") << "2147483648" << false << 0;
    QTest::newRow("letters") << "abc" << false << 0;
    QTest::newRow("decimal") << "1.5" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
}

void TestSearchCriteria::integerConversion()
{
    QFETCH(QString, value);
    QFETCH(bool, valid);
    QFETCH(int, number);
    if (valid) {
        QCOMPARE(searchIntegerValue(value), number);
        return;
    }
    try {
        searchIntegerValue(value);
        QFAIL("no conversion error");
    } catch (const EConvertError &error) {
        QCOMPARE(error.message(), QStringLiteral("'%1' is not a valid integer value").arg(value));
    }
}

QTEST_GUILESS_MAIN(TestSearchCriteria)
#include "tst_searchcriteria.moc"

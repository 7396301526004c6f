#include "store/engine.h"
#include "store/schema.h"
#include "support/servertest.h"
#include "support/testcollection.h"

#include <QTemporaryDir>
#include <QTest>

// Jet statements as the program writes them, run on a real collection-shaped file.
class TestJetSql : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<EngineDatabase> m_db;
    int m_fixtures = 0;

    static QString rowsText(EngineStatement &statement)
    {
        QStringList rows;
        while (statement.step()) {
            QStringList values;
            for (int c = 0; c < statement.columnCount(); ++c)
                values << (statement.isNull(c) ? QStringLiteral("NULL") : statement.text(c));
            rows << values.join(QLatin1Char('|'));
        }
        return rows.join(QLatin1Char(';'));
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        // The collection's own schema, with a supplement's source table made like Illustrations.
        TestCollection c;
        c.addTable(Schema::illustrations(), QStringLiteral("Sup"));
        const auto at = [](int y, int mo, int d, int h = 0) { return QDateTime(QDate(y, mo, d), QTime(h, 0)); };
        const auto illustration
            = [&](const char *topics, const char *title, const QVariant &hardCopy, const QVariant &lastModified,
                  const QVariant &morvaneId, const QVariant &doNotUpdate, int rating) {
                  c.addIllustration({{"Topics", QString::fromUtf8(topics)}, {"Title", QString::fromUtf8(title)},
                      {"Hard copy", hardCopy}, {"Last Modified", lastModified}, {"MorvaneID", morvaneId},
                      {"do_not_update", doNotUpdate}, {"Rating", rating}});
              };
        const QVariant null;
        illustration("Grace, Mercy", "Amazing grace", "A-1", at(2001, 3, 4, 10), 10, null, 5);
        illustration("Faith", "The mustard seed", "B-2", at(1999, 12, 31), 20, null, 3);
        illustration("Hope, Grace", "GRACE abounding", null, null, 30, 1, 4);
        illustration("Prayer", "50% of \"prayer\"", "C-x", at(2005, 6, 7), null, null, 12);
        illustration("\u00C9clair, \u00DCnity", "\u00DCber alles", "D-4", at(2010, 1, 1), 1000005, null, 2);
        illustration("Notes", "[Draft] it's here", null, null, 0, null, 1);
        c.addSermon({{"Title", "Salt and light"}, {"Morv-serm-ID", 7}});
        c.addSermon({{"Title", "The vine"}, {"Morv-serm-ID", 8}, {"Preacher", "a"}});
        // Titles equal to others but for their letter case.
        c.addSermon({{"Title", "the VINE"}, {"Preacher", "B"}});
        c.addSermon({{"Title", "SALT AND LIGHT"}});
        c.addSermon({{"Title", "apple"}});
        c.addSermon({{"Title", QVariant()}});
        c.addRow(QStringLiteral("Sup"),
            {{"MorvaneID", 10}, {"Topics", "Grace, Kindness"},
                {"Last Modified", QDateTime(QDate(2020, 2, 2), QTime(2, 2, 2))}});
        c.addRow(QStringLiteral("Sup"), {{"MorvaneID", 30}, {"Topics", "Hope"}, {"Last Modified", at(2020, 3, 3)}});
        c.addRow(
            QStringLiteral("Sup"), {{"MorvaneID", 99}, {"Topics", "Unmatched"}, {"Last Modified", at(2020, 4, 4)}});
        m_db = std::make_unique<EngineDatabase>();
        m_db->open(c.write(m_dir, QStringLiteral("fixture%1.mdb").arg(++m_fixtures)));
    }

    void cleanup() { m_db.reset(); }

    void statementsOnFixture_data()
    {
        QTest::addColumn<QString>("jet");
        QTest::addColumn<int>("changes");
        QTest::addColumn<QString>("check");
        QTest::addColumn<QString>("expected");

        const QString none;
        QTest::newRow("bracketed name with a blank")
            << "SELECT [Number] FROM [Illustrations] WHERE [Hard copy] = \"B-2\"" << 0 << none << "2";
        QTest::newRow("bracketed name with a hyphen")
            << "SELECT [SermAuto] FROM [Sermons] WHERE [Morv-serm-ID] = 8" << 0 << none << "2";
        QTest::newRow("qualified bracketed names")
            << "SELECT [Illustrations].[Title] FROM [Illustrations] WHERE [Illustrations].[Number] = 2" << 0 << none
            << "The mustard seed";
        QTest::newRow("double-quoted string with doubled quotes")
            << "SELECT [Number] FROM [Illustrations] WHERE [Title] = \"50% of \"\"prayer\"\"\"" << 0 << none << "4";
        QTest::newRow("single quote inside a double-quoted string")
            << "SELECT [Number] FROM [Illustrations] WHERE [Title] = \"[Draft] it's here\"" << 0 << none << "6";
        QTest::newRow("single-quoted string")
            << "SELECT [Number] FROM [Illustrations] WHERE [Topics] = 'faith'" << 0 << none << "2";
        QTest::newRow("Like with stars, any case")
            << "SELECT [Number] FROM [Illustrations] WHERE [Topics] Like \"*GRACE*\" ORDER BY [Number]" << 0 << none
            << "1;3";
        QTest::newRow("Not Like")
            << "SELECT [Number] FROM [Illustrations] WHERE [Topics] Not Like \"*grace*\" ORDER BY [Number]" << 0 << none
            << "2;4;5;6";
        QTest::newRow("Like with question mark")
            << "SELECT [Number] FROM [Illustrations] WHERE [Title] Like \"the mus?ard*\"" << 0 << none << "2";
        QTest::newRow("Like with digit")
            << "SELECT [Number] FROM [Illustrations] WHERE [Hard copy] Like \"?-#\" ORDER BY [Number]" << 0 << none
            << "1;2;5";
        QTest::newRow("Like with list")
            << "SELECT [Number] FROM [Illustrations] WHERE [Title] Like \"[ag]*\" ORDER BY [Number]" << 0 << none
            << "1;3";
        QTest::newRow("Like with negated list")
            << "SELECT [Number] FROM [Illustrations] WHERE [Title] Like \"[!ag5[]*\" ORDER BY [Number]" << 0 << none
            << "2;5";
        QTest::newRow("Like with range")
            << "SELECT [Number] FROM [Illustrations] WHERE [Title] Like \"[f-u]*\" ORDER BY [Number]" << 0 << none
            << "2;3";
        QTest::newRow("Like with a non-ASCII letter in another case")
            << "SELECT [Number] FROM [Illustrations] WHERE [Title] Like \"über*\"" << 0 << none << "5";
        QTest::newRow("Like with literal percent")
            << "SELECT [Number] FROM [Illustrations] WHERE [Title] Like \"50%*\"" << 0 << none << "4";
        QTest::newRow("Like with literal underscore")
            << "SELECT [Number] FROM [Illustrations] WHERE [Title] Like \"5_*\"" << 0 << none << "";
        QTest::newRow("Like with literal bracket")
            << "SELECT [Number] FROM [Illustrations] WHERE [Title] Like \"[[]draft]*\"" << 0 << none << "6";
        QTest::newRow("Like on a number column")
            << "SELECT [Number] FROM [Illustrations] WHERE [Rating] Like \"*2*\" ORDER BY [Number]" << 0 << none
            << "4;5";
        QTest::newRow("search with Or in brackets") << "SELECT [Number] FROM [Illustrations] WHERE ([Topics] Like "
                                                       "\"*grace*\" Or [Title] Like \"*seed*\") ORDER BY [Number]"
                                                    << 0 << none << "1;2;3";
        QTest::newRow("search with And( and no blank")
            << "SELECT [Number] FROM [Illustrations] WHERE ([Topics] Like \"*a*\" And [Title] Like \"*a*\") And( [Hard "
               "copy] Like \"*-#\" And [Rating] Like \"*\")"
            << 0 << none << "1;2;5";
        QTest::newRow("SELECT DISTINCT") << "SELECT DISTINCT [do_not_update] IS NULL FROM [Illustrations] ORDER BY 1"
                                         << 0 << none << "0;1";
        QTest::newRow("IS NULL") << "SELECT [Number] FROM [Illustrations] WHERE [MorvaneID] IS NULL" << 0 << none
                                 << "4";
        QTest::newRow("NOT IN with a subquery") << "SELECT [Number] FROM [Illustrations] WHERE [MorvaneID] NOT IN "
                                                   "(SELECT [Sup].[MorvaneID] FROM [Sup]) ORDER BY [Number]"
                                                << 0 << none << "2;5;6";
        QTest::newRow("date literal") << "SELECT [Number] FROM [Illustrations] WHERE [Last Modified] > #12/31/1999# "
                                         "AND [Last Modified] < #1/1/2010# ORDER BY [Number]"
                                      << 0 << none << "1;4";
        QTest::newRow("date-time literal")
            << "SELECT [Number] FROM [Illustrations] WHERE [Last Modified] = #3/4/2001 10:00:00#" << 0 << none << "1";
        QTest::newRow("date-time literal with AM")
            << "SELECT [Number] FROM [Illustrations] WHERE [Last Modified] = #03/04/2001 10:00 AM#" << 0 << none << "1";
        QTest::newRow("True and False")
            << "SELECT [Number] FROM [Illustrations] WHERE ([Rating] > 4) = True And ([Rating] < 10) <> False" << 0
            << none << "1";
        QTest::newRow("text joined with &")
            << "SELECT [Title] & \"!\" FROM [Illustrations] WHERE [Number] = 2" << 0 << none << "The mustard seed!";
        QTest::newRow("trailing semicolon")
            << "SELECT [Number] FROM [Illustrations] WHERE [Number] = 2;" << 0 << none << "2";
        QTest::newRow("minus minus is no comment") << "SELECT 5--3" << 0 << none << "8";

        QTest::newRow("INSERT INTO with a SELECT")
            << "INSERT INTO [tblIllTopics] ([Name]) SELECT DISTINCT [Topics] FROM [Illustrations] WHERE [Rating] > 4"
            << 2 << "SELECT [Name] FROM [tblIllTopics] ORDER BY [Name]"
            << "Grace, Mercy;Prayer";
        QTest::newRow("DELETE FROM") << "DELETE FROM [Illustrations] WHERE [Rating] >= 5" << 2
                                     << "SELECT [Number] FROM [Illustrations] ORDER BY [Number]"
                                     << "2;3;5;6";
        QTest::newRow("DELETE FROM with IN and an inner join")
            << "DELETE FROM [Illustrations] WHERE [Illustrations].[MorvaneID] IN (SELECT [Illustrations].[MorvaneID] "
               "FROM [Sup] INNER JOIN [Illustrations] ON [Sup].[MorvaneID] = [Illustrations].[MorvaneID] WHERE "
               "[Illustrations].[do_not_update] IS NULL)"
            << 1 << "SELECT [Number] FROM [Illustrations] ORDER BY [Number]"
            << "2;3;4;5;6";
        QTest::newRow("UPDATE with INNER JOIN")
            << "UPDATE [Illustrations] INNER JOIN [Sup] ON [Illustrations].[MorvaneID]=[Sup].[MorvaneID] SET  "
               "[Illustrations].[Topics]=[Sup].[Topics], [Illustrations].[Last Modified]=[Sup].[Last Modified] WHERE "
               "[Illustrations].[do_not_update] IS NULL"
            << 1
            << "SELECT [Number], [Topics], [Last Modified] FROM [Illustrations] WHERE [MorvaneID] IN (10, 30) ORDER BY "
               "[Number]"
            << "1|Grace, Kindness|2020-02-02 02:02:02;3|Hope, Grace|NULL";
        QTest::newRow("UPDATE with INNER JOIN and no WHERE")
            << "UPDATE Illustrations INNER JOIN Sup ON Illustrations.MorvaneID = Sup.MorvaneID SET "
               "Illustrations.Rating = Illustrations.Rating * 10"
            << 2 << "SELECT [Rating] FROM [Illustrations] WHERE [MorvaneID] IN (10, 30) ORDER BY [Number]"
            << "50;40";
        QTest::newRow("arithmetic in SET")
            << "UPDATE [Illustrations] set [MorvaneID] = 1000000 + [Number] where [MorvaneID] = 0 or [MorvaneID] is "
               "null"
            << 2 << "SELECT [MorvaneID] FROM [Illustrations] WHERE [Number] IN (4, 6) ORDER BY [Number]"
            << "1000004;1000006";

        // Names of tables, columns and aliases written without brackets or in another case, and texts grouped,
        // ranged, aggregated and ordered: the same rows on either engine.
        QTest::newRow("INSERT without brackets") << "INSERT INTO Illustrations (Title, Rating) VALUES (\"New\", 7)" << 1
                                                 << "SELECT Title FROM Illustrations WHERE Rating = 7"
                                                 << "New";
        QTest::newRow("INSERT with the columns right after the table")
            << "INSERT INTO tblIllTopics(Name) VALUES ('Joy')" << 1 << "SELECT Name FROM tblIllTopics"
            << "Joy";
        QTest::newRow("UPDATE with names in lower case")
            << "update illustrations set title = 'Renamed' where number = 2" << 1
            << "SELECT [TITLE] FROM [ILLUSTRATIONS] WHERE [NUMBER] = 2"
            << "Renamed";
        QTest::newRow("INSERT INTO with a SELECT of texts, ordered by the one column of *")
            << "INSERT INTO tblIllTopics (Name) SELECT Title FROM Sermons WHERE SermAuto > 2" << 4
            << "SELECT * FROM tblIllTopics ORDER BY 1"
            << "NULL;apple;SALT AND LIGHT;the VINE";
        QTest::newRow("table alias used in another case")
            << "SELECT I.Title FROM Illustrations AS I WHERE i.Number = 2" << 0 << none << "The mustard seed";
        QTest::newRow("table aliases without AS")
            << "SELECT a.Number FROM Illustrations a INNER JOIN Sup b ON A.MorvaneID = B.MorvaneID ORDER BY a.Number"
            << 0 << none << "1;3";
        QTest::newRow("column alias in the order")
            << "SELECT Title AS T FROM Illustrations WHERE Number < 3 ORDER BY t DESC" << 0 << none
            << "The mustard seed;Amazing grace";
        QTest::newRow("ORDER BY a place of a text")
            << "SELECT Title FROM Sermons WHERE SermAuto < 5 ORDER BY 1 DESC, SermAuto" << 0 << none
            << "The vine;the VINE;Salt and light;SALT AND LIGHT";
        QTest::newRow("GROUP BY shows the first text of each group")
            << "SELECT Title, Count(*) FROM Sermons GROUP BY Title" << 0 << none
            << "NULL|1;apple|1;Salt and light|2;The vine|2";
        QTest::newRow("GROUP BY with HAVING and a qualified column")
            << "SELECT Sermons.Title FROM Sermons GROUP BY Title HAVING Count(*) > 1 ORDER BY 1 DESC" << 0 << none
            << "The vine;Salt and light";
        QTest::newRow("GROUP BY ordered by an aliased count, then the text")
            << "SELECT Title, Count(*) AS N FROM Sermons GROUP BY Title ORDER BY n DESC, Title" << 0 << none
            << "Salt and light|2;The vine|2;NULL|1;apple|1";
        QTest::newRow("GROUP BY shows the text of the row of its one Max")
            << "SELECT Title, Max(SermAuto) FROM Sermons GROUP BY Title ORDER BY 2" << 0 << none
            << "the VINE|3;SALT AND LIGHT|4;apple|5;NULL|6";
        QTest::newRow("GROUP BY shows the text of the row of its one Max of a text")
            << "SELECT Title, Max(Preacher) FROM Sermons WHERE Preacher IS NOT NULL GROUP BY Title" << 0 << none
            << "the VINE|B";
        QTest::newRow("DISTINCT ordered by an alias") << "SELECT DISTINCT Title AS T FROM Sermons ORDER BY t DESC" << 0
                                                      << none << "The vine;Salt and light;apple;NULL";
        QTest::newRow("DISTINCT ordered by a qualified column")
            << "SELECT DISTINCT Sermons.Title FROM Sermons ORDER BY Sermons.Title" << 0 << none
            << "NULL;apple;Salt and light;The vine";
        QTest::newRow("BETWEEN over text")
            << "SELECT SermAuto FROM Sermons WHERE Title Between \"b\" And \"SALT and light\" ORDER BY SermAuto" << 0
            << none << "1;4";
        QTest::newRow("NOT BETWEEN over text")
            << "SELECT SermAuto FROM Sermons WHERE Title Not Between \"b\" And \"salt and light\" ORDER BY SermAuto"
            << 0 << none << "2;3;5";
        QTest::newRow("Min and Max over text")
            << "SELECT Min(Title), Max([Title]) FROM Sermons" << 0 << none << "apple|The vine";
        QTest::newRow("Count of distinct texts") << "SELECT Count(DISTINCT Title) FROM Sermons" << 0 << none << "3";
        QTest::newRow("IN over a subquery of texts")
            << "SELECT SermAuto FROM Sermons WHERE Title IN (SELECT DISTINCT Title FROM Sermons WHERE SermAuto > 2) "
               "ORDER BY SermAuto"
            << 0 << none << "1;2;3;4;5";
        QTest::newRow("IN over a subquery with a list of its own")
            << "SELECT SermAuto FROM Sermons WHERE Title IN (SELECT Title FROM Sermons WHERE Title IN ('APPLE', 'the "
               "vine')) ORDER BY SermAuto"
            << 0 << none << "2;3;5";
        QTest::newRow("UPDATE with a date literal")
            << "UPDATE [Illustrations] SET [Last Modified] = #7/8/2009 13:14:15# WHERE [Number] = 2" << 1
            << "SELECT [Last Modified] FROM [Illustrations] WHERE [Number] = 2"
            << "2009-07-08 13:14:15";
    }

    void statementsOnFixture()
    {
        QFETCH(QString, jet);
        QFETCH(int, changes);
        QFETCH(QString, check);
        QFETCH(QString, expected);
        if (check.isEmpty()) {
            EngineStatement statement = m_db->prepareJet(jet);
            QCOMPARE(rowsText(statement), expected);
            QCOMPARE(m_db->execute(jet), 0);
        } else {
            QCOMPARE(m_db->execute(jet), changes);
            EngineStatement statement = m_db->prepareJet(check);
            QCOMPARE(rowsText(statement), expected);
        }
    }

    // The form of the translation decides whether SQLite can use its own LIKE and its index.
    void translationForm_data()
    {
        QTest::addColumn<QString>("jet");
        QTest::addColumn<QString>("sqlite");
        QTest::newRow("star pattern becomes LIKE") << "SELECT * FROM [Illustrations] WHERE [Topics] Like \"*grace*\""
                                                   << "SELECT * FROM [Illustrations] WHERE [Topics] LIKE '%grace%'";
        QTest::newRow("literal percent is escaped") << "SELECT * FROM t WHERE [a] Not Like \"100%?\""
                                                    << "SELECT * FROM t WHERE [a] NOT LIKE '100\\%_' ESCAPE '\\'";
        QTest::newRow("list pattern goes to the matcher") << "SELECT * FROM t WHERE [a] Like \"[ab]*\" AND b = 1"
                                                          << "SELECT * FROM t WHERE jet_like('[ab]*', [a]) AND b = 1";
        QTest::newRow("parameter pattern goes to the matcher")
            << "SELECT * FROM t WHERE ( [P] Not Like :searchText3 And [t].[S] Like :searchText4)"
            << "SELECT * FROM t WHERE ( (NOT jet_like(:searchText3, [P])) And jet_like(:searchText4, [t].[S]))";
        QTest::newRow("update join")
            << "UPDATE [A] INNER JOIN [B] ON [A].[k]=[B].[k] SET [A].[x]=[B].[x]+1, [A].[y] = 2 WHERE [A].[z] IS NULL"
            << "UPDATE [A] SET [x]=[B].[x]+1, [y] = 2 FROM [B] WHERE ([A].[k]=[B].[k]) AND ([A].[z] IS NULL)";
    }

    void translationForm()
    {
        QFETCH(QString, jet);
        QFETCH(QString, sqlite);
        QCOMPARE(translateJetSql(jet), sqlite);
    }

    // SQLite's prefix search needs its own NOCASE collation on the column, as a table of another file may have.
    void prefixSearchKeepsTheIndex()
    {
        NUV_FILE_ONLY("it reads SQLite's query plan");
        m_db->executeNative(QStringLiteral("CREATE TABLE Other (Title TEXT COLLATE NOCASE); "
                                           "CREATE INDEX IllTitle ON Other (Title)"));
        EngineStatement plan = m_db->prepare(QStringLiteral("EXPLAIN QUERY PLAN ")
            + translateJetSql("SELECT [Title] FROM [Other] WHERE [Title] Like \"amaz*\""));
        QStringList details;
        while (plan.step())
            details << plan.text(3);
        QVERIFY2(details.join(' ').contains(QLatin1String("INDEX IllTitle (Title>? AND Title<?)")),
            qPrintable(details.join(' ')));
    }

    void parameterPatternMatches()
    {
        EngineStatement statement = m_db->prepareJet(
            "SELECT [Number] FROM [Illustrations] WHERE [Title] Like :searchText1 ORDER BY [Number]");
        statement.bind(QStringLiteral("searchText1"), QStringLiteral("*[ü]ber*"));
        QCOMPARE(rowsText(statement), QStringLiteral("5"));
        statement.reset();
        statement.bind(QStringLiteral(":searchText1"), QVariant());
        QCOMPARE(rowsText(statement), QString());
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("jet");
        QTest::addColumn<QString>("message");
        QTest::newRow("second statement") << "DELETE FROM [Sup]; DROP TABLE [Illustrations]"
                                          << "Characters found after end of SQL statement.";
        QTest::newRow("two semicolons") << "SELECT 1;;"
                                        << "Characters found after end of SQL statement.";
        QTest::newRow("empty")
            << "  "
            << "Invalid SQL statement; expected 'DELETE', 'INSERT', 'PROCEDURE', 'SELECT', or 'UPDATE'.";
        QTest::newRow("unclosed string") << "SELECT * FROM [Sup] WHERE [Topics] = \"Grace"
                                         << "Syntax error in string in query expression";
        QTest::newRow("unclosed bracket") << "SELECT [Topics FROM [Sup]"
                                          << "Invalid bracketing of name";
        QTest::newRow("impossible date") << "SELECT * FROM [Sup] WHERE [Last Modified] > #2/30/2001#"
                                         << "Syntax error in date in query expression '#2/30/2001#'.";
        QTest::newRow("unclosed date") << "SELECT * FROM [Sup] WHERE [Last Modified] > #2/3/2001"
                                       << "Syntax error in date";
        QTest::newRow("unclosed list in pattern") << "SELECT * FROM [Sup] WHERE [Topics] Like \"[ab*\""
                                                  << "Invalid pattern string: '[ab*'";
        QTest::newRow("reversed range in pattern") << "SELECT * FROM [Sup] WHERE [Topics] Like \"[z-a]*\""
                                                   << "Invalid pattern string";
        QTest::newRow("Like without a pattern") << "SELECT * FROM [Sup] WHERE [Topics] Like"
                                                << "Like needs a value on both sides";
        QTest::newRow("update join with an empty WHERE") << QStringLiteral(
            "UPDATE [Illustrations] INNER JOIN [Sup] ON [Illustrations].[MorvaneID] = [Sup].[MorvaneID] "
            "SET [Illustrations].[Topics] = [Sup].[Topics] WHERE")
                                                         << QStringLiteral("incomplete input");
        QTest::newRow("update join with an empty WHERE and a semicolon")
            << QStringLiteral("UPDATE a INNER JOIN b ON c SET x = 1 WHERE ;") << QStringLiteral("incomplete input");
        QTest::newRow("update with an empty WHERE")
            << QStringLiteral("UPDATE [Sup] SET [Topics] = 1 WHERE") << QStringLiteral("incomplete input");
        QTest::newRow("update join setting the other table")
            << "UPDATE [A] INNER JOIN [B] ON [A].[k]=[B].[k] SET [B].[x]=1"
            << "only columns of [A] can be set";
    }

    void refusals()
    {
        QFETCH(QString, jet);
        QFETCH(QString, message);
        try {
            m_db->execute(jet);
            QFAIL("the statement ran");
        } catch (const EEngineError &e) {
            QVERIFY2(e.message().contains(message), qPrintable(e.message()));
        }
        EngineStatement count = m_db->prepareJet(QStringLiteral("SELECT count(*) FROM Sup"));
        QVERIFY(count.step());
        QCOMPARE(count.int64(0), 3);
    }

    void badPatternFromParameterIsAnEngineError()
    {
        EngineStatement statement = m_db->prepareJet("SELECT * FROM [Sup] WHERE [Topics] Like ?");
        statement.bind(1, QStringLiteral("[abc"));
        QVERIFY_THROWS_EXCEPTION(EEngineError, statement.step());
    }

    void likeSemantics_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("matches");
        QTest::newRow("star matches all") << "Amazing grace"
                                          << "*" << true;
        QTest::newRow("star matches empty") << ""
                                            << "*" << true;
        QTest::newRow("empty pattern only empty text") << "a"
                                                       << "" << false;
        QTest::newRow("contains") << "Amazing grace"
                                  << "*grace*" << true;
        QTest::newRow("contains any case") << "AMAZING GRACE"
                                           << "*grace*" << true;
        QTest::newRow("no stars means whole text") << "grace note"
                                                   << "grace" << false;
        QTest::newRow("prefix") << "grace note"
                                << "grace*" << true;
        QTest::newRow("suffix needs the end") << "grace note"
                                              << "*grace" << false;
        QTest::newRow("backtracking star") << "abcabcabd"
                                           << "*abd" << true;
        QTest::newRow("matcher backtracks") << "ab1ab2x"
                                            << "*ab#x" << true;
        QTest::newRow("matcher backtracks and misses") << "ab1ab2"
                                                       << "*ab#x" << false;
        QTest::newRow("matcher skips to a letter of either case") << "xxGRACE1"
                                                                  << "*grace#" << true;
        QTest::newRow("star then a non-ASCII letter") << "xxÜber1"
                                                      << "*über#" << true;
        QTest::newRow("Kelvin sign folds to k") << "\u212Aelvin 5"
                                                << "*kelvin #" << true;
        QTest::newRow("question is one character") << "cat"
                                                   << "c?t" << true;
        QTest::newRow("question is not zero characters") << "ct"
                                                         << "c?t" << false;
        QTest::newRow("question takes a non-ASCII letter") << "cät"
                                                           << "c?t" << true;
        QTest::newRow("question takes a surrogate pair") << QString::fromUtf8("c\U0001F600t") << "c?t" << true;
        QTest::newRow("hash is a digit") << "Room 7"
                                         << "Room #" << true;
        QTest::newRow("hash is not a letter") << "Room A"
                                              << "Room #" << false;
        QTest::newRow("list") << "bat"
                              << "[bc]at" << true;
        QTest::newRow("list misses") << "rat"
                                     << "[bc]at" << false;
        QTest::newRow("list ignores case") << "Bat"
                                           << "[bc]at" << true;
        QTest::newRow("negated list") << "rat"
                                      << "[!bc]at" << true;
        QTest::newRow("negated list misses") << "cat"
                                             << "[!bc]at" << false;
        QTest::newRow("negated list ignores case") << "Cat"
                                                   << "[!bc]at" << false;
        QTest::newRow("range") << "m"
                               << "[a-z]" << true;
        QTest::newRow("range ignores case") << "M"
                                            << "[a-z]" << true;
        QTest::newRow("upper range ignores case") << "m"
                                                  << "[A-Z]" << true;
        QTest::newRow("range of digits") << "5"
                                         << "[0-4]" << false;
        QTest::newRow("ranges and letters") << "x"
                                            << "[a-cx]" << true;
        QTest::newRow("hyphen last is literal") << "-"
                                                << "[a-]" << true;
        QTest::newRow("hyphen first is literal") << "-"
                                                 << "[-a]" << true;
        QTest::newRow("literal bracket") << "[Draft]"
                                         << "[[]Draft]" << true;
        QTest::newRow("literal star") << "5*3"
                                      << "5[*]3" << true;
        QTest::newRow("literal star misses") << "543"
                                             << "5[*]3" << false;
        QTest::newRow("literal question") << "why?"
                                          << "why[?]" << true;
        QTest::newRow("literal hash") << "#1"
                                      << "[#]1" << true;
        QTest::newRow("close bracket outside a list") << "a]"
                                                      << "a]" << true;
        QTest::newRow("empty list matches nothing extra") << "ab"
                                                          << "a[]b" << true;
        QTest::newRow("exclamation outside a list") << "hi!"
                                                    << "hi!" << true;
        QTest::newRow("lone exclamation in a list") << "!"
                                                    << "[!]" << true;
        QTest::newRow("percent is literal") << "100%"
                                            << "100%" << true;
        QTest::newRow("percent is not a wildcard") << "100 percent"
                                                   << "100%" << false;
        QTest::newRow("underscore is literal") << "a_b"
                                               << "a_b" << true;
        QTest::newRow("underscore is not a wildcard") << "axb"
                                                      << "a_b" << false;
        QTest::newRow("non-ASCII case folding") << "ÜBER"
                                                << "über" << true;
        QTest::newRow("Greek case folding") << "ΑΓΑΠΗ"
                                            << "*γάπη" << false;
        QTest::newRow("Greek case folding same accents") << "ΑΓΆΠΗ"
                                                         << "*γάπη" << true;
        QTest::newRow("Cyrillic in a list") << "Благодать"
                                            << "[б]*" << true;
    }

    void likeSemantics()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(bool, matches);
        QCOMPARE(jetLikeMatch(text, pattern), matches);
        // The engine must agree, whichever way the pattern is translated.
        EngineStatement statement
            = m_db->prepareJet(QStringLiteral("SELECT :t Like \"%1\"").arg(QString(pattern).replace('"', "\"\"")));
        statement.bind(QStringLiteral("t"), text);
        QVERIFY(statement.step());
        QCOMPARE(statement.int64(0) != 0, matches);
    }
};

QTEST_GUILESS_MAIN(TestJetSql)
#include "tst_jetsql.moc"

#include "store/engine.h"
#include "store/jetsql.h"
#include "store/textcollation.h"
#include "support/servertest.h"
#include "support/testcollection.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

// How text compares and matches on a collection made from the shared schema.
class TestCollectionText : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_path;
    EngineDatabase m_db;

    QStringList column(const QString &jet)
    {
        EngineStatement statement = m_db.prepareJet(jet);
        QStringList values;
        while (statement.step())
            values << statement.text(0);
        return values;
    }

    QString plan(const QString &jet)
    {
        EngineStatement statement = m_db.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + translateJetSql(jet));
        QStringList steps;
        while (statement.step())
            steps << statement.text(3);
        return steps.join(QLatin1Char(';'));
    }

    qint64 count(const QString &jet)
    {
        EngineStatement statement = m_db.prepareJet(jet);
        if (!statement.step())
            return -1;
        return statement.int64(0);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        TestCollection c;
        for (const char *title : {"\u212Aelvin scale", "Kelvin", "Mass", "Ma\u017Fs", "Grace"})
            c.addIllustration({{"Title", QString::fromUtf8(title)}});
        c.addIllustration({{"Title", "Long"}, {"Illustration", QString(60000, QLatin1Char('a'))}});
        for (const char *title :
            {"\u00C9GLISE", "\u00C4rger", "\u00C9glise St-Jean", "\u00E9glise st-jean", "Zebra", "eglise"})
            c.addSermon({{"Title", QString::fromUtf8(title)}});
        c.addTopic(QString::fromUtf8("\u00C9glise"));
        c.addTopic(QStringLiteral("Grace"));
        c.addTopic(QStringLiteral("Hope"));
        m_path = c.write(m_dir);
        m_db.open(m_path);
    }

    // SQLite's LIKE serves the patterns it can say exactly, the engine's matcher the others; both give the
    // same answer.
    void likePathsAgree_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("expected");
        QTest::newRow("k, plain") << "kelvin*" << 2;
        QTest::newRow("k, with a digit class") << "kelvin*[!#]" << 1;
        QTest::newRow("s, plain") << "ma*s" << 2;
        QTest::newRow("s, with a list") << "ma[sx]*s" << 2;
        QTest::newRow("s, negated list") << "ma[!s]*" << 0;
        QTest::newRow("no k or s") << "*RAC*" << 1;
        QTest::newRow("pattern above SQLite's limit") << QString(60000, QLatin1Char('A')) << 1;
        QTest::newRow("long pattern, no match") << QLatin1Char('*') + QString(60000, QLatin1Char('b')) << 0;
    }

    void likePathsAgree()
    {
        QFETCH(QString, pattern);
        QFETCH(int, expected);
        // Only one record has a body; Not Like counts what has a value and does not match.
        const bool onBody = pattern.size() > 1000;
        const QString column = onBody ? QStringLiteral("[Illustration]") : QStringLiteral("[Title]");
        QCOMPARE(
            count(QStringLiteral("SELECT Count(*) FROM [Illustrations] WHERE %1 Like \"%2\"").arg(column, pattern)),
            qint64(expected));
        QCOMPARE(
            count(QStringLiteral("SELECT Count(*) FROM [Illustrations] WHERE %1 Not Like \"%2\"").arg(column, pattern)),
            qint64((onBody ? 1 : 6) - expected));
    }

    void collationRule_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("order");
        QTest::newRow("ASCII case") << "GRACE"
                                    << "grace" << 0;
        QTest::newRow("accented capital") << "\u00C9GLISE"
                                          << "\u00E9glise" << 0;
        QTest::newRow("Greek") << "\u03A3\u039F\u03A6\u0399\u0391"
                               << "\u03C3\u03BF\u03C6\u03B9\u03B1" << 0;
        QTest::newRow("Cyrillic") << "\u0411\u041E\u0413"
                                  << "\u0431\u043E\u0433" << 0;
        QTest::newRow("Kelvin sign") << "\u212A"
                                     << "k" << 0;
        QTest::newRow("long s") << "\u017F"
                                << "S" << 0;
        QTest::newRow("final sigma") << "\u03C2"
                                     << "\u03A3" << 0;
        QTest::newRow("accents count") << "eglise"
                                       << "\u00E9glise" << -1;
        QTest::newRow("sharp s is not ss") << "stra\u00DFe"
                                           << "strasse" << 1;
        QTest::newRow("accented letter before the next letter") << "\u00C9glise"
                                                                << "f" << -1;
        QTest::newRow("umlaut with its base letter") << "\u00C4rger"
                                                     << "b" << -1;
        QTest::newRow("base letters first") << "\u00E9a"
                                            << "eb" << -1;
        QTest::newRow("prefix first") << "Grace"
                                      << "graces" << -1;
        QTest::newRow("empty") << ""
                               << "a" << -1;
    }

    void collationRule()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, order);
        QCOMPARE(compareCollectionText(a, b), order);
        QCOMPARE(compareCollectionText(b, a), -order);
        // The folded code points, which look-ups outside SQLite key on, say the same about equality.
        QCOMPARE(foldedCodePoints(a) == foldedCodePoints(b), order == 0);
        // Equal texts are equal under Like as well, where both are plain letters.
        if (order == 0)
            QVERIFY(jetLikeMatch(a, b));
    }

    // SQLite's LIKE folds ASCII letters only, so the engine leaves it the patterns of letters that no other code
    // point folds to; these are the two that do.
    void nonAsciiLettersThatFoldToAscii()
    {
        QList<QPair<char32_t, char32_t>> folds;
        for (char32_t c = 0x80; c <= 0x10FFFF; ++c) {
            if (foldLetterCase(c) < 0x80)
                folds.append({c, foldLetterCase(c)});
        }
        QCOMPARE(folds, (QList<QPair<char32_t, char32_t>> {{0x017F, U's'}, {0x212A, U'k'}}));
    }

    void comparisonsIgnoreCaseOfEveryLetter_data()
    {
        QTest::addColumn<QString>("jet");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("equal, any case") << "SELECT [Title] FROM [Sermons] WHERE [Title] = \"\u00E9glise\""
                                         << QStringList {"\u00C9GLISE"};
        QTest::newRow("equal agrees with Like")
            << "SELECT [Title] FROM [Sermons] WHERE [Title] Like \"\u00E9glise\"" << QStringList {"\u00C9GLISE"};
        QTest::newRow("accents count") << "SELECT [Title] FROM [Sermons] WHERE [Title] = \"EGLISE\""
                                       << QStringList {"eglise"};
        QTest::newRow("greater") << "SELECT [Title] FROM [Sermons] WHERE [Title] > \"f\" ORDER BY [Title]"
                                 << QStringList {"Zebra"};
        QTest::newRow("order") << "SELECT [Title] FROM [Sermons] ORDER BY [Title], [SermAuto]"
                               << QStringList {"\u00C4rger", "eglise", "\u00C9GLISE", "\u00C9glise St-Jean",
                                      "\u00E9glise st-jean", "Zebra"};
        QTest::newRow("distinct") << "SELECT DISTINCT [Title] FROM [Sermons] WHERE [Title] Like \"*st-jean\""
                                  << QStringList {"\u00C9glise St-Jean"};
        QTest::newRow("group by") << "SELECT Count(*) FROM [Sermons] GROUP BY [Title] ORDER BY 1 DESC"
                                  << QStringList {"2", "1", "1", "1", "1"};
        QTest::newRow("topic look-up") << "SELECT [Name] FROM [tblIllTopics] WHERE [Name] = \"\u00E9GLISE\""
                                       << QStringList {"\u00C9glise"};
        QTest::newRow("topic not in a list") << "SELECT [Name] FROM [tblIllTopics] WHERE [Name] NOT IN (\"grace\", "
                                                "\"\u00E9glise\")"
                                             << QStringList {"Hope"};
    }

    void comparisonsIgnoreCaseOfEveryLetter()
    {
        QFETCH(QString, jet);
        QTEST(column(jet), "expected");
    }

    void indexesStayInUse_data()
    {
        QTest::addColumn<QString>("jet");
        QTest::addColumn<QString>("index");
        QTest::newRow("topic name") << "SELECT [Name] FROM [tblIllTopics] WHERE [Name] = \"grace\""
                                    << "idx_tblIllTopics_Name";
        QTest::newRow("topic names in order") << "SELECT [Name] FROM [tblIllTopics] ORDER BY [Name]"
                                              << "idx_tblIllTopics_Name";
        QTest::newRow("illustration ID") << "SELECT * FROM [Illustrations] WHERE [MorvaneID] = 5"
                                         << "idx_Illustrations_MorvaneID";
        QTest::newRow("sermon ID") << "SELECT * FROM [Sermons] WHERE [Morv-serm-ID] >= 1000000"
                                   << "idx_Sermons_Morv-serm-ID";
    }

    void indexesStayInUse()
    {
        NUV_FILE_ONLY("the server's query plans are proved in the server engine's tests");
        QFETCH(QString, jet);
        QFETCH(QString, index);
        const QString steps = plan(jet);
        QVERIFY2(steps.contains(QStringLiteral("INDEX ") + index), qPrintable(steps));
        QVERIFY2(!steps.contains(QLatin1String("TEMP B-TREE")), qPrintable(steps));
    }

    // A reader without the collation (the stock sqlite3 shell) reads every row; only statements that
    // compare text need the collation. The engine checks the file's integrity with it.
    void fileStaysReadableWithoutTheCollation()
    {
        NUV_FILE_ONLY("it reads the file with the stock SQLite library");
        sqlite3 *plain = nullptr;
        QCOMPARE(
            sqlite3_open_v2(QFile::encodeName(m_path).constData(), &plain, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt *stmt = nullptr;
        QCOMPARE(sqlite3_prepare_v2(plain, "SELECT Title FROM Sermons", -1, &stmt, nullptr), SQLITE_OK);
        int rows = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW)
            ++rows;
        sqlite3_finalize(stmt);
        QCOMPARE(rows, 6);
        QCOMPARE(
            sqlite3_prepare_v2(plain, "SELECT Title FROM Sermons ORDER BY Title", -1, &stmt, nullptr), SQLITE_ERROR);
        QCOMPARE(QString::fromUtf8(sqlite3_errmsg(plain)), QStringLiteral("no such collation sequence: NUV_NOCASE"));
        sqlite3_close(plain);

        QCOMPARE(m_db.integrityCheck(), QStringList {"ok"});
    }
};

QTEST_GUILESS_MAIN(TestCollectionText)
#include "tst_collectiontext.moc"

// Runs on files only: it is about the file and its own index.
#include "store/engine.h"
#include "store/jetsql.h"
#include "store/schema.h"
#include "store/textcollation.h"
#include "store/textindex.h"
#include "support/testcollection.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Texts that letter case, the Kelvin sign, the long s, accents and the wildcards' own characters make hard.
const QStringList bodies = {u"It was grace, and nothing less."_s, u"GRACE MET HIM"_s, u"disgraceful"_s, u"gr\u00E2ce"_s,
    u"grac\u00E9"_s, u"\u212Aey to the door"_s, u"the key"_s, u"ma\u017Fs for the dead"_s, u"MASS"_s,
    u"Psalm 23 and Psalm 121"_s, u"[bracketed] words"_s, u"100% sure"_s, u"a_b and a-b"_s, u"say \"hi\" to them"_s,
    u"it's theirs"_s, u"\u00C9GLISE St-Jean"_s, u"\u00E9glise st-jean"_s, u"eglise"_s,
    u"\u03A3\u03AF\u03C3\u03C5\u03C6\u03BF\u03C2"_s, u"\u0130stanbul"_s, u"istanbul"_s, u"\uFB01ne print"_s,
    u"fine print"_s, u"stra\u00DFe"_s, u"strasse"_s, u"tab\there"_s, QString(), u""_s, u"xyz"_s, u"XY"_s};

// A Jet string literal.
QString jetText(const QString &text)
{
    QString inner = text;
    inner.replace(u'"', u"\"\""_s);
    return u'"' + inner + u'"';
}

} // namespace

class TestTextIndex : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_path;
    EngineDatabase m_db;

    // The keys of the illustrations a WHERE selects, through the index or by scan.
    QList<qint64> keys(EngineDatabase &db, const QString &where, bool indexed)
    {
        const QString jet = u"SELECT [Number] FROM [Illustrations] WHERE "_s + where;
        QString sql = translateJetSql(jet);
        if (indexed) {
            const std::optional<LikePrefilter> prefilter = TextIndex::prefilterFor(db, u"Illustrations"_s);
            if (!prefilter)
                throw EEngineError(u"no prefilter"_s);
            sql = translateJetSql(jet, *prefilter);
        }
        EngineStatement statement = db.prepare(sql);
        QList<qint64> found;
        while (statement.step())
            found << statement.int64(0);
        std::sort(found.begin(), found.end());
        return found;
    }

    bool usesIndex(EngineDatabase &db, const QString &where)
    {
        const QString jet = u"SELECT [Number] FROM [Illustrations] WHERE "_s + where;
        return translateJetSql(jet, *TextIndex::prefilterFor(db, u"Illustrations"_s)).contains(u"nuvindex_"_s);
    }

    QList<qint64> search(EngineDatabase &db, const QString &column, const QString &pattern)
    {
        return keys(db, u"[%1] Like %2"_s.arg(column, jetText(pattern)), true);
    }

    // FTS5's own check of every index table against the rows of its record table.
    void checkIntegrity(EngineDatabase &db)
    {
        EngineStatement tables = db.prepare(
            u"SELECT name FROM sqlite_schema WHERE name LIKE 'nuvindex%' AND sql LIKE 'CREATE VIRTUAL%'"_s);
        int checked = 0;
        while (tables.step()) {
            const QString name = sqliteQuoteIdentifier(tables.text(0));
            db.executeNative(u"INSERT INTO %1(%1, rank) VALUES('integrity-check', 1)"_s.arg(name));
            ++checked;
        }
        QCOMPARE(checked,
            int(TextIndex::indexedColumns(RecordKind::Illustrations).size()
                + TextIndex::indexedColumns(RecordKind::Sermons).size()));
    }

    QString freshCollection(const QString &name)
    {
        TestCollection c;
        for (const QString &body : bodies)
            c.addIllustration({{u"Illustration"_s, body}, {u"Title"_s, body.left(20)}});
        c.addSermon({{u"Sermon"_s, u"grace upon grace"_s}});
        return c.write(m_dir, name);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_path = freshCollection(u"patterns.mdb"_s);
        m_db.open(m_path);
        QVERIFY(!TextIndex::isWhole(m_db, RecordKind::Illustrations));
        QVERIFY(TextIndex::build(m_db));
        QVERIFY(TextIndex::isWhole(m_db, RecordKind::Illustrations));
        QVERIFY(TextIndex::isWhole(m_db, RecordKind::Sermons));
    }

    // Every pattern gives through the index exactly what the scan gives; `served` tells whether the index
    // narrows it at all.
    void patternTable_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("served");
        auto body = [](const QString &pattern) { return u"[Illustration] Like "_s + jetText(pattern); };
        QTest::newRow("word") << body(u"*grace*"_s) << true;
        QTest::newRow("word, capitals") << body(u"*GRACE*"_s) << true;
        QTest::newRow("whole text") << body(u"grace"_s) << true;
        QTest::newRow("start") << body(u"grace*"_s) << true;
        QTest::newRow("end") << body(u"*less."_s) << true;
        QTest::newRow("two runs") << body(u"*gra*ful*"_s) << true;
        QTest::newRow("any character") << body(u"*gr?ce*"_s) << false;
        QTest::newRow("one-letter list") << body(u"*gr[a]ce*"_s) << true;
        QTest::newRow("negated list") << body(u"*gr[!x]ce*"_s) << false;
        QTest::newRow("range") << body(u"*gr[a-z]ce*"_s) << false;
        QTest::newRow("any character after a run") << body(u"*grac?*"_s) << true;
        QTest::newRow("digit") << body(u"*psalm ##*"_s) << true;
        QTest::newRow("Kelvin sign in the text") << body(u"*key*"_s) << true;
        QTest::newRow("Kelvin sign in the pattern") << body(u"*\u212Aey*"_s) << true;
        QTest::newRow("long s in the text") << body(u"*mass*"_s) << true;
        QTest::newRow("long s in the pattern") << body(u"*ma\u017Fs*"_s) << true;
        QTest::newRow("percent") << body(u"*100%*"_s) << true;
        QTest::newRow("underscore") << body(u"*a_b*"_s) << true;
        QTest::newRow("double quote") << body(u"*\"hi\"*"_s) << true;
        QTest::newRow("apostrophe") << body(u"*it's*"_s) << true;
        QTest::newRow("brackets as a list") << body(u"*[[]bracketed]*"_s) << true;
        QTest::newRow("tab") << body(u"*b\the*"_s) << true;
        QTest::newRow("accent splits the run") << body(u"*\u00E9glise*"_s) << true;
        QTest::newRow("accent, capital") << body(u"*\u00C9GLISE*"_s) << true;
        QTest::newRow("no accent") << body(u"*eglise*"_s) << true;
        QTest::newRow("ligature") << body(u"*\uFB01ne*"_s) << false;
        QTest::newRow("dotted capital I") << body(u"*\u0130stanbul*"_s) << true;
        QTest::newRow("sharp s") << body(u"*stra\u00DFe*"_s) << true;
        QTest::newRow("Greek only") << body(u"*\u03C3\u03AF\u03C3\u03C5*"_s) << false;
        QTest::newRow("two letters") << body(u"*gr*"_s) << false;
        QTest::newRow("runs of two") << body(u"*gr*ce*"_s) << false;
        QTest::newRow("star alone") << body(u"*"_s) << false;
        QTest::newRow("empty pattern") << body(QString()) << false;
        QTest::newRow("lists only") << body(u"[g][r][a]*"_s) << true;
        QTest::newRow("short column") << u"[Title] Like \"*grace*\""_s << true;
        QTest::newRow("And, both served") << body(u"*grace*"_s) + u" And [Title] Like \"*less*\""_s << true;
        QTest::newRow("And, one side served") << body(u"*grace*"_s) + u" And [Title] Like \"*g*\""_s << true;
        QTest::newRow("Or, both served") << body(u"*grace*"_s) + u" Or [Title] Like \"*psalm*\""_s << true;
        QTest::newRow("Or, one side not served") << body(u"*grace*"_s) + u" Or [Title] Like \"*xy*\""_s << true;
        QTest::newRow("parentheses") << u"("_s + body(u"*grace*"_s) + u" Or [Title] Like \"*mass*\") And [Number] > 2"_s
                                     << true;
        QTest::newRow("Not Like") << u"[Illustration] Not Like \"*grace*\""_s << false;
        QTest::newRow("Not before a group") << u"Not ("_s + body(u"*grace*"_s) + u")"_s << false;
        QTest::newRow("Is Not Null") << body(u"*grace*"_s) + u" And [Title] Is Not Null"_s << true;
        QTest::newRow("compared with a value") << u"("_s + body(u"*grace*"_s) + u") = 0"_s << false;
        QTest::newRow("column not indexed") << u"[Page] Like \"*grace*\""_s << false;
        QTest::newRow("qualified column") << u"[Illustrations].[Illustration] Like \"*grace*\""_s << false;
    }

    void patternTable()
    {
        QFETCH(QString, where);
        QFETCH(bool, served);
        QCOMPARE(keys(m_db, where, true), keys(m_db, where, false));
        QCOMPARE(usesIndex(m_db, where), served);
    }

    // The trigrams asked for, rarest first, each kept only while it leaves fewer rows, over six bodies whose
    // trigrams are counted by hand: "night" is in four, "watch" in three, "t w" and " wa" in one only.
    void trigramChoice_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("trigrams");
        QTest::addColumn<qint64>("candidates");
        QTest::newRow("the rarest trigram alone, the commoner ones narrow nothing")
            << u"*night watch*"_s << QStringList {u"t w"_s} << qint64(1);
        QTest::newRow("one word: its first trigram, the others are in the same rows")
            << u"*night*"_s << QStringList {u"nig"_s} << qint64(4);
        QTest::newRow("capitals fold") << u"*NIGHT*"_s << QStringList {u"nig"_s} << qint64(4);
        QTest::newRow("two runs: the rarer word, then the other narrows")
            << u"*night*watch*"_s << QStringList {u"wat"_s, u"nig"_s} << qint64(2);
        QTest::newRow("a trigram in no row ends the choice")
            << u"*watch night*"_s << QStringList {u"h n"_s} << qint64(0);
        QTest::newRow("a whole text, the first of its rarest") << u"the end"_s << QStringList {u"e e"_s} << qint64(1);
        QTest::newRow("too short") << u"*ni*"_s << QStringList() << qint64(0);
        QTest::newRow("letters apart") << u"*n?ght*"_s << QStringList {u"ght"_s} << qint64(4);
    }

    void trigramChoice()
    {
        QFETCH(QString, pattern);
        QFETCH(QStringList, trigrams);
        QFETCH(qint64, candidates);
        QTemporaryDir dir;
        TestCollection c;
        for (const QString &body :
            {u"the night watch"_s, u"the night"_s, u"night falls"_s, u"watch out"_s, u"the end"_s, u"nightwatch"_s})
            c.addIllustration({{u"Illustration"_s, body}});
        EngineDatabase db;
        db.open(c.write(dir));
        QVERIFY(TextIndex::build(db));
        const TextIndex::TrigramChoice choice
            = TextIndex::chooseTrigrams(db, RecordKind::Illustrations, u"Illustration"_s, JetLikePattern(pattern));
        QCOMPARE(choice.trigrams, trigrams);
        QCOMPARE(choice.candidates, candidates);
        const QString where = u"[Illustration] Like %1"_s.arg(jetText(pattern));
        QCOMPARE(keys(db, where, true), keys(db, where, false));
        // A read-only file chooses the same.
        EngineDatabase readOnly;
        readOnly.open(db.path(), false, true);
        const TextIndex::TrigramChoice readOnlyChoice = TextIndex::chooseTrigrams(
            readOnly, RecordKind::Illustrations, u"Illustration"_s, JetLikePattern(pattern));
        QCOMPARE(readOnlyChoice.trigrams, trigrams);
        QCOMPARE(readOnlyChoice.candidates, candidates);
        QCOMPARE(keys(readOnly, where, true), keys(db, where, false));
    }

    // A served pattern really narrows: a result of one row reads one row, not the table.
    void servedPatternReadsCandidatesOnly()
    {
        EngineStatement plan = m_db.prepare(u"EXPLAIN QUERY PLAN "_s
            + translateJetSql(u"SELECT [Number] FROM [Illustrations] WHERE [Illustration] Like \"*grace*\""_s,
                *TextIndex::prefilterFor(m_db, u"Illustrations"_s)));
        QStringList steps;
        while (plan.step())
            steps << plan.text(3);
        QVERIFY2(!steps.join(u';').contains(u"SCAN Illustrations"_s), qPrintable(steps.join(u';')));
    }

    // Every character whose fold is an ASCII character is found by the index through that character, as the
    // Like finds it.
    void asciiTwinsAreFound()
    {
        QTemporaryDir dir;
        TestCollection c;
        QString expected;
        for (char32_t code = 0x80; code <= 0x10FFFF; ++code) {
            if (code >= 0xD800 && code <= 0xDFFF)
                continue;
            const char32_t folded = foldLetterCase(code);
            if (folded >= 0x80)
                continue;
            const QString text = u"qq"_s + QString::fromUcs4(&code, 1) + u"qq"_s;
            c.addIllustration({{u"Illustration"_s, text}});
            expected += QChar(char16_t(folded));
        }
        QVERIFY(!expected.isEmpty());
        EngineDatabase db;
        db.open(c.write(dir));
        QVERIFY(TextIndex::build(db));
        for (const QChar letter : expected) {
            const QString pattern = u"*qq"_s + letter + u"qq*"_s;
            QCOMPARE(search(db, u"Illustration"_s, pattern),
                keys(db, u"[Illustration] Like %1"_s.arg(jetText(pattern)), false));
        }
    }

    // Random texts and patterns drawn from the same awkward letters: both paths agree on every pattern.
    void randomisedComparison()
    {
        QRandomGenerator random(20261225);
        const QStringList letters
            = {u"a"_s, u"A"_s, u"b"_s, u"k"_s, u"K"_s, u"\u212A"_s, u"s"_s, u"S"_s, u"\u017F"_s, u"e"_s, u"\u00E9"_s,
                u"\u00C9"_s, u"1"_s, u"2"_s, u" "_s, u"%"_s, u"_"_s, u"'"_s, u"\""_s, u"["_s, u"\u03C3"_s, u"\u03A3"_s};
        auto randomText = [&](int length) {
            QString text;
            for (int i = 0; i < length; ++i)
                text += letters.at(random.bounded(int(letters.size())));
            return text;
        };
        QTemporaryDir dir;
        TestCollection c;
        QStringList texts;
        for (int i = 0; i < 400; ++i) {
            texts << randomText(random.bounded(1, 40));
            c.addIllustration({{u"Illustration"_s, texts.back()}, {u"Title"_s, randomText(6)}});
        }
        EngineDatabase db;
        db.open(c.write(dir));
        QVERIFY(TextIndex::build(db));

        const QStringList wildcards = {u"*"_s, u"?"_s, u"#"_s, u"[ab]"_s, u"[!k]"_s, u"[a-z]"_s, u"[[]"_s};
        int served = 0;
        for (int round = 0; round < 600; ++round) {
            // A piece of a stored text with some characters turned into wildcards, or random letters.
            const QString source = random.bounded(4) == 0 ? randomText(8) : texts.at(random.bounded(int(texts.size())));
            const int from = random.bounded(int(source.size()));
            const QString piece = source.mid(from, random.bounded(1, 10));
            QString pattern = random.bounded(2) ? u"*"_s : QString();
            for (const QChar ch : piece) {
                if (ch == u'[' || ch == u'*' || ch == u'?' || ch == u'#')
                    pattern += u'[' + ch + u']';
                else if (random.bounded(8) == 0)
                    pattern += wildcards.at(random.bounded(int(wildcards.size())));
                else
                    pattern += ch;
            }
            if (random.bounded(2))
                pattern += u'*';
            const QString where = u"[Illustration] Like %1"_s.arg(jetText(pattern));
            const QList<qint64> scanned = keys(db, where, false);
            QCOMPARE(keys(db, where, true), scanned);
            if (usesIndex(db, where))
                ++served;
        }
        // The comparison is worth something only when many patterns go through the index.
        QVERIFY2(served > 200, qPrintable(QString::number(served)));
    }

    // Every write to a record table keeps its index in step: a search finds the new text and not the old.
    void writesKeepIndexInStep()
    {
        EngineDatabase db;
        db.open(freshCollection(u"writes.mdb"_s));
        QVERIFY(TextIndex::build(db));
        auto find = [&](const QString &word) { return search(db, u"Illustration"_s, u"*"_s + word + u"*"_s); };

        db.execute(u"UPDATE [Illustrations] SET [Illustration] = \"a lighthouse keeper\" WHERE [Number] = 1"_s);
        QCOMPARE(find(u"lighthouse"_s), QList<qint64>({1}));
        QCOMPARE(find(u"nothing less"_s), QList<qint64>());

        // Only letter case changes: the index still answers.
        db.execute(u"UPDATE [Illustrations] SET [Illustration] = \"A LIGHTHOUSE keeper\" WHERE [Number] = 1"_s);
        QCOMPARE(find(u"lighthouse"_s), QList<qint64>({1}));

        db.execute(u"INSERT INTO [Illustrations] ([Illustration], [Title]) VALUES (\"a new harbour\", \"x\")"_s);
        const qint64 added = db.lastInsertRowId();
        QCOMPARE(find(u"harbour"_s), QList<qint64>({added}));

        db.execute(u"DELETE FROM [Illustrations] WHERE [Number] = 2"_s);
        QCOMPARE(find(u"met him"_s), QList<qint64>());

        // Renumbering moves a record's entries with its key.
        db.execute(u"UPDATE [Illustrations] SET [Number] = [Number] + 1000"_s);
        QCOMPARE(find(u"lighthouse"_s), QList<qint64>({1001}));
        QCOMPARE(find(u"harbour"_s), QList<qint64>({added + 1000}));

        // A REPLACE removes the old row through its delete triggers.
        db.executeNative(u"REPLACE INTO Illustrations (Number, Illustration) VALUES (1001, 'a cartwheel')"_s);
        QCOMPARE(find(u"lighthouse"_s), QList<qint64>());
        QCOMPARE(find(u"cartwheel"_s), QList<qint64>({1001}));
        checkIntegrity(db);

        db.execute(u"DELETE FROM [Illustrations]"_s);
        QCOMPARE(find(u"cartwheel"_s), QList<qint64>());
        checkIntegrity(db);
    }

    // Another SQLite program, without this program's functions and collation, reads and writes the
    // collection, and its writes keep the index whole.
    void plainSqliteKeepsIndexInStep()
    {
        EngineDatabase db;
        const QString path = freshCollection(u"plain.mdb"_s);
        db.open(path);
        QVERIFY(TextIndex::build(db));
        db.close();

        sqlite3 *plain = nullptr;
        QCOMPARE(
            sqlite3_open_v2(QFile::encodeName(path).constData(), &plain, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        char *error = nullptr;
        const int rc = sqlite3_exec(plain,
            "SELECT count(*) FROM Illustrations;"
            "INSERT INTO Illustrations (Illustration) VALUES ('written by another program');"
            "UPDATE Illustrations SET Illustration = 'changed elsewhere' WHERE Number = 3;"
            "DELETE FROM Illustrations WHERE Number = 4;",
            nullptr, nullptr, &error);
        const QString message = QString::fromUtf8(error ? error : "");
        sqlite3_free(error);
        sqlite3_close(plain);
        QVERIFY2(rc == SQLITE_OK, qPrintable(message));

        db.open(path);
        QVERIFY(TextIndex::isWhole(db, RecordKind::Illustrations));
        QCOMPARE(search(db, u"Illustration"_s, u"*another program*"_s).size(), 1);
        QCOMPARE(search(db, u"Illustration"_s, u"*elsewhere*"_s), QList<qint64>({3}));
        QCOMPARE(search(db, u"Illustration"_s, u"*disgraceful*"_s), QList<qint64>());
        checkIntegrity(db);
    }

    // Emptying a record table clears its index at once and leaves it whole; a failure on the way leaves the
    // rows and the index as they were.
    void emptyingClearsTheIndexAtOnce()
    {
        EngineDatabase db;
        db.open(freshCollection(u"emptying.mdb"_s));
        QVERIFY(TextIndex::build(db));
        const QString deleteAll = u"DELETE FROM Illustrations"_s;
        bool failed = false;
        try {
            TextIndex::emptyTable(db, u"Illustrations"_s, [&] {
                db.executeNative(deleteAll);
                throw EEngineError(u"disk full"_s);
            });
        } catch (const EEngineError &) {
            failed = true;
        }
        QVERIFY(failed);
        QVERIFY(TextIndex::isWhole(db, RecordKind::Illustrations));
        QCOMPARE(search(db, u"Illustration"_s, u"*grace*"_s).size(), 3);
        checkIntegrity(db);

        TextIndex::emptyTable(db, u"illustrations"_s, [&] { db.executeNative(deleteAll); });
        QVERIFY(TextIndex::isWhole(db, RecordKind::Illustrations));
        QCOMPARE(search(db, u"Illustration"_s, u"*grace*"_s), QList<qint64>());
        checkIntegrity(db);
        db.execute(u"INSERT INTO [Illustrations] ([Illustration]) VALUES (\"grace again\")"_s);
        QCOMPARE(search(db, u"Illustration"_s, u"*grace*"_s).size(), 1);
        // The sermons' index was left alone.
        QVERIFY(TextIndex::isWhole(db, RecordKind::Sermons));
        EngineStatement sermons = db.prepare(u"SELECT count(*) FROM Sermons WHERE "_s
            + *TextIndex::likeCandidates(db, RecordKind::Sermons, u"Sermon"_s, JetLikePattern(u"*upon*"_s)));
        QVERIFY(sermons.step());
        QCOMPARE(sermons.int64(0), qint64(1));
        checkIntegrity(db);
    }

    // A compacted copy keeps the index whole and in step.
    void compactionKeepsIndex()
    {
        const QString path = freshCollection(u"compact.mdb"_s);
        {
            EngineDatabase db;
            db.open(path);
            QVERIFY(TextIndex::build(db));
            db.execute(u"DELETE FROM [Illustrations] WHERE [Number] < 10"_s);
        }
        compactDatabaseFile(path);
        EngineDatabase db;
        db.open(path);
        QVERIFY(TextIndex::isWhole(db, RecordKind::Illustrations));
        QCOMPARE(search(db, u"Illustration"_s, u"*eglise*"_s), QList<qint64>({18}));
        checkIntegrity(db);
    }

    // A file without the index searches by scan; building it can be cancelled, which leaves the file as it
    // was; once built, searches go through it and the index's tables are no tables of the collection.
    void missingIndexIsBuiltOrCancelled()
    {
        EngineDatabase db;
        db.open(freshCollection(u"unindexed.mdb"_s));
        const QStringList tablesBefore = db.tableNames();
        QVERIFY(!TextIndex::prefilterFor(db, u"Illustrations"_s));

        int calls = 0;
        QVERIFY(!TextIndex::build(db, [&](qint64, qint64) {
            ++calls;
            return false;
        }));
        QCOMPARE(calls, 1);
        QVERIFY(!TextIndex::isWhole(db, RecordKind::Illustrations));
        QVERIFY(!db.inTransaction());
        QCOMPARE(db.tableNames(), tablesBefore);
        QCOMPARE(keys(db, u"[Illustration] Like \"*grace*\""_s, false).size(), 3);

        qint64 last = 0;
        QVERIFY(TextIndex::build(db, [&](qint64 done, qint64 total) {
            last = done;
            return done <= total;
        }));
        QCOMPARE(last, qint64(bodies.size() + 1));
        QVERIFY(TextIndex::prefilterFor(db, u"Illustrations"_s));
        QCOMPARE(search(db, u"Illustration"_s, u"*grace*"_s).size(), 3);
        QCOMPARE(db.tableNames(), tablesBefore);
    }

    // A file whose record tables are not as this program makes them is left without the index where it cannot
    // hold one, and is still searched, by scan; its other record table gets the index.
    void unusualRecordTablesAreLeftUnindexed_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("illustrationsIndexed");
        QTest::newRow("a text column missing") << u"ALTER TABLE Illustrations DROP COLUMN Source"_s << false;
        QTest::newRow("no sermons") << u"DROP TABLE Sermons"_s << true;
        QTest::newRow("a column more") << u"ALTER TABLE Illustrations ADD COLUMN Extra TEXT"_s << true;
    }
    void unusualRecordTablesAreLeftUnindexed()
    {
        QFETCH(QString, change);
        QFETCH(bool, illustrationsIndexed);
        EngineDatabase db;
        db.open(freshCollection(u"unusual-%1.mdb"_s.arg(QTest::currentDataTag()).replace(u' ', u'-')));
        db.executeNative(change);
        QVERIFY(TextIndex::build(db));
        QCOMPARE(TextIndex::isWhole(db, RecordKind::Illustrations), illustrationsIndexed);
        QCOMPARE(bool(TextIndex::prefilterFor(db, u"Illustrations"_s)), illustrationsIndexed);
        QCOMPARE(keys(db, u"[Illustration] Like \"*grace*\""_s, false).size(), 3);
        if (illustrationsIndexed)
            QCOMPARE(search(db, u"Illustration"_s, u"*grace*"_s).size(), 3);
        // Building again finds nothing left to do.
        QVERIFY(TextIndex::build(db, [](qint64, qint64) { return false; }));
    }

    // An index that differs from what this program makes (a trigger dropped by another tool) is not used,
    // and building makes it whole again.
    void damagedIndexIsRebuilt()
    {
        EngineDatabase db;
        db.open(freshCollection(u"damaged.mdb"_s));
        QVERIFY(TextIndex::build(db));
        db.executeNative(u"DROP TRIGGER nuvindex_Illustrations_update"_s);
        QVERIFY(!TextIndex::isWhole(db, RecordKind::Illustrations));
        QVERIFY(TextIndex::isWhole(db, RecordKind::Sermons));
        db.execute(u"UPDATE [Illustrations] SET [Illustration] = \"unseen change\" WHERE [Number] = 5"_s);
        QVERIFY(!TextIndex::prefilterFor(db, u"Illustrations"_s));
        QVERIFY(TextIndex::build(db));
        QCOMPARE(search(db, u"Illustration"_s, u"*unseen*"_s), QList<qint64>({5}));
        checkIntegrity(db);

        TextIndex::drop(db);
        QVERIFY(!TextIndex::isWhole(db, RecordKind::Sermons));
        EngineStatement left = db.prepare(u"SELECT count(*) FROM sqlite_schema WHERE name LIKE 'nuvindex%'"_s);
        QVERIFY(left.step());
        QCOMPARE(left.int64(0), qint64(0));
    }
};

QTEST_GUILESS_MAIN(TestTextIndex)
#include "tst_textindex.moc"

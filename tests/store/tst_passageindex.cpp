#include "store/databasebackup.h"
#include "store/engine.h"
#include "store/passageindex.h"
#include "store/serverengine.h"
#include "store/tdaodatabase.h"
#include "store/tdaotable.h"
#include "store/textindex.h"
#include "support/servertest.h"
#include "support/testcollection.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <thread>

using namespace Qt::StringLiterals;
using PassageIndex::Span;

namespace {

// A reader of its own, so that the index is tested apart from the reading of references: every text and the
// body are blank-separated "first-last" or "verse" numbers, and a sermon's structured text is
// book * 100 + chapter.
std::vector<Span> readNumbers(const PassageIndex::RecordPassages &record)
{
    std::vector<Span> spans;
    for (const QString &text : record.texts + QStringList {record.body}) {
        for (const QString &part : text.split(u' ', Qt::SkipEmptyParts)) {
            bool ok1 = false;
            bool ok2 = false;
            const int first = part.section(u'-', 0, 0).toInt(&ok1);
            const int last = part.contains(u'-') ? part.section(u'-', 1, 1).toInt(&ok2) : first;
            if (ok1 && (ok2 || !part.contains(u'-')))
                spans.push_back({first, last});
        }
    }
    if (record.structured && record.book)
        spans.push_back({record.book * 100 + record.beginChapter, record.book * 100 + record.endChapter});
    return spans;
}

// A connection as another program has it: none of the program's functions, its own settings. A stock SQLite
// program on a file, a plain libpq session (as psql) on a server.
class PlainConnection
{
public:
    explicit PlainConnection(const QString &path)
    {
        if (isServerAddress(path)) {
            m_server = PQconnectdb(path.toUtf8().constData());
            run(u"SET client_min_messages = warning"_s);
        } else
            sqlite3_open(QFile::encodeName(path).constData(), &m_db);
    }
    ~PlainConnection()
    {
        if (m_server)
            PQfinish(m_server);
        sqlite3_close(m_db);
    }
    QString run(const QString &sql)
    {
        if (m_server) {
            PGresult *result = PQexec(m_server, sql.toUtf8().constData());
            const ExecStatusType status = PQresultStatus(result);
            PQclear(result);
            return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK
                ? QString()
                : QString::fromUtf8(PQerrorMessage(m_server));
        }
        char *error = nullptr;
        sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error);
        const QString message = error ? QString::fromUtf8(error) : QString();
        sqlite3_free(error);
        return message;
    }

private:
    sqlite3 *m_db = nullptr;
    PGconn *m_server = nullptr;
};

} // namespace

class TestPassageIndex : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    int m_files = 0;

    QString collection()
    {
        TestCollection c;
        c.addIllustration({{u"Number"_s, 1}, {u"Text"_s, u"10-20"_s}});
        c.addIllustration({{u"Number"_s, 2}, {u"Text"_s, u"21-30"_s}});
        c.addIllustration({{u"Number"_s, 3}, {u"Text"_s, u"5"_s}});
        c.addIllustration({{u"Number"_s, 4}, {u"Text"_s, u"1-2 40-50"_s}});
        c.addIllustration({{u"Number"_s, 5}, {u"Text"_s, u"no reference"_s}});
        c.addIllustration({{u"Number"_s, 6}, {u"Illustration"_s, u"900"_s}});
        c.addSermon({{u"SermAuto"_s, 1}, {u"BibleBook"_s, 42}, {u"BeginChapter"_s, 15}, {u"EndChapter"_s, 15},
            {u"Main Text"_s, u"7"_s}});
        c.addSermon({{u"SermAuto"_s, 2}, {u"Secondary text"_s, u"100-200"_s}});
        return c.write(m_dir, u"c%1.mdb"_s.arg(++m_files));
    }

    static void openIndexed(EngineDatabase &db, const QString &path)
    {
        db.open(path);
        PassageIndex::attach(db, readNumbers);
        QVERIFY(PassageIndex::build(db));
    }

    static QList<qint64> found(EngineDatabase &db, RecordKind kind, const std::vector<Span> &spans)
    {
        const QString table = kind == RecordKind::Illustrations ? u"Illustrations"_s : u"Sermons"_s;
        const QString key = kind == RecordKind::Illustrations ? u"Number"_s : u"SermAuto"_s;
        const QString jet = u"SELECT [%1] FROM [%2] WHERE %3 ORDER BY [%1]"_s.arg(
            key, table, PassageIndex::overlapCondition(db, kind, spans));
        EngineStatement statement = db.prepareJet(jet);
        QList<qint64> keys;
        while (statement.step())
            keys << statement.int64(0);
        return keys;
    }

    static qint64 count(EngineDatabase &db, const QString &sql)
    {
        EngineStatement statement = db.prepare(sql);
        statement.step();
        return statement.int64(0);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void overlap_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<QList<qint64>>("keys");
        QTest::newRow("first verse of a range") << 10 << 10 << QList<qint64> {1};
        QTest::newRow("last verse of a range") << 20 << 20 << QList<qint64> {1};
        QTest::newRow("just before a range") << 9 << 9 << QList<qint64> {};
        QTest::newRow("between two ranges") << 31 << 39 << QList<qint64> {};
        QTest::newRow("across two ranges") << 20 << 21 << QList<qint64> {1, 2};
        QTest::newRow("inside a range") << 12 << 13 << QList<qint64> {1};
        QTest::newRow("around a range") << 4 << 6 << QList<qint64> {3};
        QTest::newRow("second range of a record") << 50 << 60 << QList<qint64> {4};
        QTest::newRow("everything") << 1 << 31102 << QList<qint64> {1, 2, 3, 4, 6};
        QTest::newRow("in the body") << 900 << 900 << QList<qint64> {6};
    }

    void overlap()
    {
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(QList<qint64>, keys);
        EngineDatabase db;
        openIndexed(db, collection());
        QCOMPARE(found(db, RecordKind::Illustrations, {{first, last}}), keys);
    }

    void severalSpansAndSermons()
    {
        EngineDatabase db;
        openIndexed(db, collection());
        QCOMPARE(found(db, RecordKind::Illustrations, {{5, 5}, {45, 45}}), (QList<qint64> {3, 4}));
        QCOMPARE(found(db, RecordKind::Illustrations, {}), QList<qint64> {});
        // The structured main text and the secondary text.
        QCOMPARE(found(db, RecordKind::Sermons, {{4215, 4215}}), QList<qint64> {1});
        QCOMPARE(found(db, RecordKind::Sermons, {{7, 7}}), QList<qint64> {1});
        QCOMPARE(found(db, RecordKind::Sermons, {{150, 150}}), QList<qint64> {2});
        QVERIFY(PassageIndex::isWhole(db, RecordKind::Illustrations));
        QVERIFY(PassageIndex::isWhole(db, RecordKind::Sermons));
        // The index's tables are not tables of the collection.
        const QStringList tables = db.tableNames();
        QVERIFY(std::none_of(tables.begin(), tables.end(), PassageIndex::isIndexObject));
    }

    // Each kind of write, by the program (indexed in the statement) and by a stock SQLite program (queued,
    // then indexed before the next answer).
    void writes_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<QList<qint64>>("keys");
        QTest::newRow("addition") << uR"(INSERT INTO "Illustrations" ("Number", "Text") VALUES (7, '60-61'))"_s << 60
                                  << 60 << QList<qint64> {7};
        QTest::newRow("addition or replacement")
            << u"INSERT OR REPLACE INTO Illustrations (Number, Text) VALUES (1, '70')"_s << 10 << 70
            << QList<qint64> {1, 2, 4};
        QTest::newRow("replacement takes the old ranges")
            << u"INSERT OR REPLACE INTO Illustrations (Number, Text) VALUES (1, '70')"_s << 10 << 20
            << QList<qint64> {};
        QTest::newRow("conflict clause of the writer")
            << u"INSERT OR ROLLBACK INTO Illustrations (Number, Text) VALUES (8, '10')"_s << 10 << 10
            << QList<qint64> {1, 8};
        QTest::newRow("edit") << uR"(UPDATE "Illustrations" SET "Text" = '300' WHERE "Number" = 1)"_s << 10 << 300
                              << QList<qint64> {1, 2, 4};
        QTest::newRow("edit takes the old ranges")
            << uR"(UPDATE "Illustrations" SET "Text" = '300' WHERE "Number" = 1)"_s << 10 << 20 << QList<qint64> {};
        QTest::newRow("edit of the body")
            << uR"(UPDATE "Illustrations" SET "Illustration" = '950' WHERE "Number" = 5)"_s << 950 << 950
            << QList<qint64> {5};
        QTest::newRow("edit to nothing") << uR"(UPDATE "Illustrations" SET "Text" = NULL WHERE "Number" = 4)"_s << 1
                                         << 100 << QList<qint64> {1, 2, 3};
        QTest::newRow("new key") << uR"(UPDATE "Illustrations" SET "Number" = 90 WHERE "Number" = 3)"_s << 5 << 5
                                 << QList<qint64> {90};
        QTest::newRow("deletion") << uR"(DELETE FROM "Illustrations" WHERE "Number" = 2)"_s << 20 << 30
                                  << QList<qint64> {1};
        QTest::newRow("import of rows")
            << uR"(INSERT INTO "Illustrations" ("Text") SELECT "Text" FROM "Illustrations" WHERE "Number" <= 2)"_s << 25
            << 25 << QList<qint64> {2, 8};
        QTest::newRow("import of changes") << uR"(UPDATE "Illustrations" SET "Text" = s."Text" FROM )"
                                              uR"((SELECT '400' AS "Text") AS s WHERE "Number" IN (1, 2))"_s
                                           << 400 << 400 << QList<qint64> {1, 2};
        QTest::newRow("renumbering leaves the ranges")
            << uR"(UPDATE "Illustrations" SET "MorvaneID" = 1000000 + "Number")"_s << 1 << 100
            << QList<qint64> {1, 2, 3, 4};
        QTest::newRow("emptying by statement") << uR"(DELETE FROM "Illustrations")"_s << 1 << 100 << QList<qint64> {};
    }

    void writes()
    {
        QFETCH(QString, sql);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(QList<qint64>, keys);
        if (testsOnServer() && sql.startsWith(u"INSERT OR"_s))
            QSKIP("a conflict clause of SQLite's");
        // By the program.
        {
            EngineDatabase db;
            openIndexed(db, collection());
            db.executeNative(sql);
            QCOMPARE(count(db, uR"(SELECT count(*) FROM "nuvpassage_Illustrations_queue")"_s), 0);
            QCOMPARE(found(db, RecordKind::Illustrations, {{first, last}}), keys);
        }
        // By another program, while the collection is not open, then while it is.
        for (const bool openMeanwhile : {false, true}) {
            const QString path = collection();
            {
                EngineDatabase db;
                openIndexed(db, path);
            }
            EngineDatabase db;
            if (openMeanwhile)
                openIndexed(db, path);
            PlainConnection shell(path);
            QCOMPARE(shell.run(sql), QString());
            if (!openMeanwhile)
                openIndexed(db, path);
            QCOMPARE(found(db, RecordKind::Illustrations, {{first, last}}), keys);
            QCOMPARE(count(db, uR"(SELECT count(*) FROM "nuvpassage_Illustrations_queue")"_s), 0);
            QVERIFY(PassageIndex::isWhole(db, RecordKind::Illustrations));
        }
    }

    void emptying()
    {
        EngineDatabase db;
        openIndexed(db, collection());
        TextIndex::build(db);
        const QString emptyAll = uR"(DELETE FROM "Illustrations")"_s;
        PassageIndex::emptyTable(db, u"illustrations"_s, [&] { db.executeNative(emptyAll); });
        QVERIFY(PassageIndex::isWhole(db, RecordKind::Illustrations));
        if (!testsOnServer())
            QCOMPARE(count(db, u"SELECT count(*) FROM nuvpassage_Illustrations"_s), 0);
        QCOMPARE(count(db, uR"(SELECT count(*) FROM "nuvpassage_Illustrations_ranges")"_s), 0);
        db.executeNative(uR"(INSERT INTO "Illustrations" ("Number", "Text") VALUES (1, '10'))"_s);
        QCOMPARE(found(db, RecordKind::Illustrations, {{10, 10}}), QList<qint64> {1});
        // A failure while emptying leaves the table and its index as they were.
        QVERIFY_THROWS_EXCEPTION(EEngineError, PassageIndex::emptyTable(db, u"Illustrations"_s, [&] {
            db.executeNative(emptyAll);
            throw EEngineError(u"disk full"_s);
        }));
        QVERIFY(PassageIndex::isWhole(db, RecordKind::Illustrations));
        QCOMPARE(found(db, RecordKind::Illustrations, {{10, 10}}), QList<qint64> {1});
    }

    // Emptying the table as the program does: the text index and this one are cleared with it and stay whole.
    void emptyingTheTable()
    {
        TDaoDatabase db;
        db.F_Set_Database(collection());
        db.Open();
        EngineDatabase &engine = db.engineDatabase();
        PassageIndex::attach(engine, readNumbers);
        QVERIFY(PassageIndex::build(engine));
        QVERIFY(TextIndex::build(engine));
        TDaoTable table;
        table.setDatabase(&db);
        table.F_Set_TableName(u"Illustrations"_s);
        table.Open();
        table.EmptyTable();
        QVERIFY(PassageIndex::isWhole(engine, RecordKind::Illustrations));
        QVERIFY(TextIndex::isWhole(engine, RecordKind::Illustrations));
        QCOMPARE(count(engine, uR"(SELECT count(*) FROM "nuvpassage_Illustrations_ranges")"_s), 0);
        QCOMPARE(found(engine, RecordKind::Illustrations, {{1, 31102}}), QList<qint64> {});
        QCOMPARE(found(engine, RecordKind::Sermons, {{7, 7}}), QList<qint64> {1});
    }

    // A dataset's Post of an edit and of a new record, and its Delete: each indexed as it is written.
    void datasetWrites()
    {
        TDaoDatabase db;
        db.F_Set_Database(collection());
        db.Open();
        EngineDatabase &engine = db.engineDatabase();
        PassageIndex::attach(engine, readNumbers);
        QVERIFY(PassageIndex::build(engine));
        const QString queued = uR"(SELECT count(*) FROM "nuvpassage_Illustrations_queue")"_s;
        TDaoTable table;
        table.setDatabase(&db);
        table.SQL().Add(u"SELECT * FROM [Illustrations] ORDER BY [Number]"_s);
        table.Open();
        table.First();
        table.Edit();
        table.FieldByName(u"Text"_s).setAsString(u"800"_s);
        table.Post();
        QCOMPARE(count(engine, queued), 0);
        QCOMPARE(found(engine, RecordKind::Illustrations, {{800, 800}}), QList<qint64> {1});
        QCOMPARE(found(engine, RecordKind::Illustrations, {{10, 20}}), QList<qint64> {});
        table.Append();
        table.FieldByName(u"Text"_s).setAsString(u"810"_s);
        table.Post();
        const qint64 added = table.FieldByName(u"Number"_s).Value().toLongLong();
        QCOMPARE(count(engine, queued), 0);
        QCOMPARE(found(engine, RecordKind::Illustrations, {{805, 815}}), QList<qint64> {added});
        table.First();
        table.Delete();
        QCOMPARE(count(engine, queued), 0);
        QCOMPARE(found(engine, RecordKind::Illustrations, {{800, 815}}), QList<qint64> {added});
    }

    // Backups and compacted copies carry the index and its queue.
    void copies()
    {
        NUV_FILE_ONLY("backups and compaction copy files");
        const QString path = collection();
        const QString backup = m_dir.filePath(u"backup-%1.mdb"_s.arg(m_files));
        {
            EngineDatabase db;
            openIndexed(db, path);
            PlainConnection(path).run(u"UPDATE Illustrations SET Text = '500' WHERE Number = 1"_s);
            backupDatabase(db, backup);
        }
        compactDatabaseFile(path);
        for (const QString &copy : {path, backup}) {
            EngineDatabase db;
            db.open(copy);
            QVERIFY(PassageIndex::isWhole(db, RecordKind::Illustrations));
            PassageIndex::attach(db, readNumbers);
            QVERIFY(PassageIndex::build(db));
            QCOMPARE(found(db, RecordKind::Illustrations, {{500, 500}}), QList<qint64> {1});
            QCOMPARE(found(db, RecordKind::Illustrations, {{21, 21}}), QList<qint64> {2});
        }
    }

    // Queued records that a read-only connection cannot index are read and named.
    void readOnlyWithQueue()
    {
        const QString path = collection();
        {
            EngineDatabase db;
            openIndexed(db, path);
        }
        QCOMPARE(
            PlainConnection(path).run(uR"(UPDATE "Illustrations" SET "Text" = '35' WHERE "Number" = 1)"_s), QString());
        EngineDatabase db;
        db.open(path, false, true);
        PassageIndex::attach(db, readNumbers);
        QCOMPARE(found(db, RecordKind::Illustrations, {{15, 35}}), (QList<qint64> {1, 2}));
        QCOMPARE(found(db, RecordKind::Illustrations, {{10, 20}}), QList<qint64> {});
        QCOMPARE(count(db, uR"(SELECT count(*) FROM "nuvpassage_Illustrations_queue")"_s), 1);
        if (!testsOnServer())
            return;
        // A role that may only read, on a connection opened for writing: the same.
        QCOMPARE(PlainConnection(path).run(
                     uR"(DO $$ BEGIN CREATE ROLE nuv_reader LOGIN; )"
                     uR"(EXCEPTION WHEN duplicate_object THEN NULL; END $$; )"
                     uR"(DO $$ BEGIN EXECUTE format('GRANT USAGE ON SCHEMA %I TO nuv_reader', current_schema()); )"
                     uR"(EXECUTE format('GRANT SELECT ON ALL TABLES IN SCHEMA %I TO nuv_reader', )"
                     uR"(current_schema()); END $$)"_s),
            QString());
        QString readerPath = path;
        readerPath.replace(QRegularExpression(u"user=[^&]*"_s), u"user=nuv_reader"_s);
        EngineDatabase reading;
        reading.open(readerPath);
        PassageIndex::attach(reading, readNumbers);
        QCOMPARE(found(reading, RecordKind::Illustrations, {{15, 35}}), (QList<qint64> {1, 2}));
        QCOMPARE(count(reading, uR"(SELECT count(*) FROM "nuvpassage_Illustrations_queue")"_s), 1);
    }

    // A desk's edit that is not committed yet holds its record: another desk's catch-up leaves it queued, and the
    // record keeps one set of ranges, of what the edit wrote.
    void heldRecordStaysQueued()
    {
        if (!testsOnServer())
            QSKIP("several desks share a collection on a server");
        const QString path = collection();
        EngineDatabase editing;
        openIndexed(editing, path);
        EngineDatabase other;
        openIndexed(other, path);
        QCOMPARE(
            PlainConnection(path).run(uR"(UPDATE "Illustrations" SET "Text" = '600' WHERE "Number" = 1)"_s), QString());
        editing.beginTransaction();
        editing.execute(u"UPDATE [Illustrations] SET [Text] = '700' WHERE [Number] = 1"_s);
        PassageIndex::catchUp(other);
        QCOMPARE(count(other, uR"(SELECT count(*) FROM "nuvpassage_Illustrations_queue")"_s), 1);
        editing.commit();
        QCOMPARE(found(other, RecordKind::Illustrations, {{700, 700}}), QList<qint64> {1});
        QCOMPARE(found(other, RecordKind::Illustrations, {{600, 600}}), QList<qint64> {});
        QCOMPARE(count(other, uR"(SELECT count(*) FROM "nuvpassage_Illustrations_ranges" WHERE record = 1)"_s), 1);
        QCOMPARE(count(other, uR"(SELECT count(*) FROM "nuvpassage_Illustrations_queue")"_s), 0);
    }

    // Two desks catching up on the same queue at once index each record once.
    void twoDesksDrainTogether()
    {
        if (!testsOnServer())
            QSKIP("several desks share a collection on a server");
        const QString path = collection();
        EngineDatabase desks[2];
        for (EngineDatabase &desk : desks)
            openIndexed(desk, path);
        const qint64 before = count(desks[0], uR"(SELECT count(*) FROM "nuvpassage_Illustrations_ranges")"_s);
        QCOMPARE(
            PlainConnection(path).run(uR"(INSERT INTO "Illustrations" ("Text") SELECT (g % 700) || '-' || )"
                                      uR"((g % 700 + 2) || ' ' || (1000 + g) FROM generate_series(1, 9000) AS g)"_s),
            QString());
        QString failures[2];
        std::thread drains[2];
        for (int i = 0; i < 2; ++i) {
            drains[i] = std::thread([&, i] {
                try {
                    PassageIndex::catchUp(desks[i]);
                } catch (const EEngineError &error) {
                    failures[i] = error.message();
                }
            });
        }
        for (std::thread &drain : drains)
            drain.join();
        QCOMPARE(failures[0], QString());
        QCOMPARE(failures[1], QString());
        QCOMPARE(count(desks[0], uR"(SELECT count(*) FROM "nuvpassage_Illustrations_queue")"_s), 0);
        QCOMPARE(count(desks[0], uR"(SELECT count(*) FROM "nuvpassage_Illustrations_ranges")"_s), before + 2 * 9000);
        QCOMPARE(count(desks[0],
                     uR"(SELECT count(*) FROM (SELECT record, verses FROM "nuvpassage_Illustrations_ranges" )"
                     uR"(GROUP BY record, verses HAVING count(*) > 1) AS twice)"_s),
            0);
        QCOMPARE(found(desks[1], RecordKind::Illustrations, {{1500, 1500}}).size(), 1);
    }

    // The queue never fails a write: a role that may write the records but not the queue still writes them.
    void queueNeverFailsTheWrite()
    {
        if (!testsOnServer())
            QSKIP("the file's queue is written by any writer of the file");
        const QString path = collection();
        QCOMPARE(PlainConnection(path).run(
                     uR"(DO $$ BEGIN CREATE ROLE nuv_writer LOGIN; EXCEPTION WHEN duplicate_object THEN NULL; END $$; )"
                     uR"(DO $$ BEGIN EXECUTE format('GRANT USAGE ON SCHEMA %I TO nuv_writer', current_schema()); )"
                     uR"(EXECUTE format('GRANT SELECT, UPDATE ON "Illustrations" TO nuv_writer'); END $$)"_s),
            QString());
        QString writerPath = path;
        writerPath.replace(QRegularExpression(u"user=[^&]*"_s), u"user=nuv_writer"_s);
        const QString queued = u"SELECT count(*) FROM [nuvpassage_Illustrations_queue]"_s;
        const QList<QVariantList> before = queryServer(path, queued);
        PlainConnection writer(writerPath);
        QCOMPARE(writer.run(uR"(SET client_min_messages = error; )"
                            uR"(UPDATE "Illustrations" SET "Text" = '990' WHERE "Number" = 1)"_s),
            QString());
        QCOMPARE(queryServer(path, u"SELECT [Text] FROM [Illustrations] WHERE [Number] = 1"_s),
            QList<QVariantList> {{u"990"_s}});
        // Not queued: the trigger could not, and said so in a warning.
        QCOMPARE(queryServer(path, queued), before);
    }

    // A collection made before the index: opening it for writing adds the index, with every record queued.
    void olderServerCollectionGetsTheIndex()
    {
        if (!testsOnServer())
            QSKIP("the index of a file is made by building it");
        const QString path = collection();
        QCOMPARE(PlainConnection(path).run(
                     uR"(DROP FUNCTION "nuvpassage_Illustrations_enqueue"(), "nuvpassage_Sermons_enqueue"() CASCADE; )"
                     uR"(DROP TABLE "nuvpassage_Illustrations_ranges", "nuvpassage_Illustrations_queue", )"
                     uR"("nuvpassage_Sermons_ranges", "nuvpassage_Sermons_queue")"_s),
            QString());
        {
            EngineDatabase reading;
            reading.open(path, false, true);
            QVERIFY(!PassageIndex::isWhole(reading, RecordKind::Illustrations));
            QVERIFY_THROWS_EXCEPTION(
                EEngineError, PassageIndex::overlapCondition(reading, RecordKind::Illustrations, {{10, 10}}));
        }
        EngineDatabase db;
        db.open(path);
        QVERIFY(PassageIndex::isWhole(db, RecordKind::Illustrations));
        QVERIFY(PassageIndex::isWhole(db, RecordKind::Sermons));
        QCOMPARE(count(db, uR"(SELECT count(*) FROM "nuvpassage_Illustrations_queue")"_s), 6);
        PassageIndex::attach(db, readNumbers);
        qint64 reported = 0;
        QVERIFY(PassageIndex::build(db, [&](qint64 done, qint64 total) {
            reported = total;
            return done <= total;
        }));
        QCOMPARE(reported, 8);
        QCOMPARE(found(db, RecordKind::Illustrations, {{45, 45}}), QList<qint64> {4});
        QCOMPARE(found(db, RecordKind::Sermons, {{4215, 4215}}), QList<qint64> {1});
        const QStringList tables = db.tableNames();
        QVERIFY(std::none_of(tables.begin(), tables.end(), PassageIndex::isIndexObject));
        // A trigger gone makes the index not whole: a search says so rather than miss records.
        QCOMPARE(PlainConnection(path).run(uR"(DROP TRIGGER nuvpassage_changed ON "Illustrations")"_s), QString());
        QVERIFY(!PassageIndex::isWhole(db, RecordKind::Illustrations));
    }

    void buildAndDrop()
    {
        NUV_FILE_ONLY("the parts of the file's index");
        const QString path = collection();
        EngineDatabase db;
        db.open(path);
        QVERIFY(!PassageIndex::isWhole(db, RecordKind::Illustrations));
        QVERIFY_THROWS_EXCEPTION(EEngineError, PassageIndex::overlapCondition(db, RecordKind::Illustrations, {}));
        // Without its reader the index cannot be built.
        QVERIFY_THROWS_EXCEPTION(EEngineError, PassageIndex::build(db));
        PassageIndex::attach(db, readNumbers);
        QVERIFY(!PassageIndex::build(db, [](qint64, qint64) { return false; }));
        QVERIFY(!PassageIndex::isWhole(db, RecordKind::Illustrations));
        qint64 reported = 0;
        QVERIFY(PassageIndex::build(db, [&](qint64 done, qint64 total) {
            reported = total;
            return done <= total;
        }));
        QCOMPARE(reported, 8);
        QVERIFY(PassageIndex::isWhole(db, RecordKind::Sermons));
        // The text index's own building leaves this index alone.
        QVERIFY(TextIndex::build(db));
        QVERIFY(PassageIndex::isWhole(db, RecordKind::Illustrations));
        // A part that is changed or missing makes the index not whole, and building makes it whole again.
        db.executeNative(u"DROP TRIGGER nuvpassage_Illustrations_update"_s);
        QVERIFY(!PassageIndex::isWhole(db, RecordKind::Illustrations));
        QVERIFY(PassageIndex::build(db));
        QCOMPARE(found(db, RecordKind::Illustrations, {{45, 45}}), QList<qint64> {4});
        PassageIndex::drop(db);
        QVERIFY(!PassageIndex::isWhole(db, RecordKind::Illustrations));
        QCOMPARE(count(db, u"SELECT count(*) FROM sqlite_schema WHERE name LIKE 'nuvpassage%'"_s), 0);
        db.executeNative(u"INSERT INTO Illustrations (Text) VALUES ('1')"_s);
    }
};

QTEST_GUILESS_MAIN(TestPassageIndex)
#include "tst_passageindex.moc"

#include "store/duplicateindex.h"
#include "store/engine.h"
#include "store/serverengine.h"
#include "support/servertest.h"
#include "support/testcollection.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <mutex>

using namespace Qt::StringLiterals;

namespace {

// A story of its own: sentences of words drawn from a list that every story shares, as real illustrations
// share their words.
QString story(quint32 seed, int sentences = 12)
{
    static const QStringList vocabulary = u"the a man woman child church God grace hope farmer field rain "
                                          "wheat road king servant father son light dark sea storm boat night "
                                          "morning bread water fire house door window letter friend enemy "
                                          "gave took walked ran spoke heard saw prayed waited forgave returned "
                                          "old young poor rich quiet loud small great"_s.split(u' ');
    QRandomGenerator random(seed);
    QStringList text;
    for (int s = 0; s < sentences; ++s) {
        QStringList words;
        const int length = 8 + int(random.bounded(8));
        for (int w = 0; w < length; ++w)
            words.append(vocabulary[int(random.bounded(qsizetype(vocabulary.size())))]);
        words[0][0] = words[0][0].toUpper();
        text.append(words.join(u' ') + u'.');
    }
    return text.join(u' ');
}

QString withSentenceChanged(const QString &text)
{
    QStringList sentences = text.split(u". "_s);
    sentences[sentences.size() / 2] = u"Nobody in the village had ever seen such a thing before that day"_s;
    return sentences.join(u". "_s);
}

struct Record
{
    QString title;
    QString body;
};

QList<QList<qint64>> groupKeys(EngineDatabase &db, RecordKind kind)
{
    QList<QList<qint64>> keys;
    for (const DuplicateIndex::Group &g : DuplicateIndex::findGroups(db, kind))
        keys.append(g.keys);
    return keys;
}

// Everything the index holds for the illustrations, in key order: what two ways of making it must agree on.
QList<QVariantList> indexRows(EngineDatabase &db)
{
    QList<QVariantList> rows;
    for (const QString &sql : {u"SELECT key, exact, title, sig FROM \"nuvdup_Illustrations\" ORDER BY key"_s,
             u"SELECT bucket, key, 0, '' FROM \"nuvdup_Illustrations_buckets\" ORDER BY bucket, key"_s,
             u"SELECT bucket, 0, 0, '' FROM \"nuvdup_Illustrations_shared\" ORDER BY bucket"_s}) {
        EngineStatement statement = db.prepare(sql);
        while (statement.step())
            rows.append({statement.int64(0), statement.int64(1), statement.text(2), statement.bytes(3)});
    }
    return rows;
}

// Illustrations enough for several steps of the update, every tenth one a copy of the one before.
TestCollection manyIllustrations(int count)
{
    TestCollection collection;
    QString previous;
    for (int i = 1; i <= count; ++i) {
        const QString body = i % 10 == 0 ? previous : story(quint32(i), 3);
        collection.addIllustration({{u"Title"_s, u"Story"_s}, {u"Illustration"_s, body}});
        previous = body;
    }
    return collection;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

Q_DECLARE_METATYPE(Record)

class TestDuplicateIndex : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void words_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("case, punctuation and blanks set aside")
            << u"  The LAMB, led\tquietly...\n(away)!"_s
            << QStringList {u"the"_s, u"lamb"_s, u"led"_s, u"quietly"_s, u"away"_s};
        QTest::newRow("rich text: formatting and its tables set aside")
            << u"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue0;}\\f0 The {\\b lamb}\\par "
               u"led \\'e9t\\'e9 \\u8364? away}"_s
            << QStringList {u"the"_s, u"lamb"_s, u"led"_s, u"\u00e9t\u00e9"_s, u"away"_s};
        QTest::newRow("no words") << u" ... "_s << QStringList {};
    }

    void words()
    {
        QFETCH(QString, body);
        QFETCH(QStringList, words);
        QCOMPARE(DuplicateIndex::bodyWords(body), words);
    }

    // Which records of a small collection come out as one group, by body and title.
    void groups_data()
    {
        QTest::addColumn<QList<Record>>("records");
        QTest::addColumn<QList<QList<qint64>>>("groups");
        QTest::addColumn<QList<bool>>("exact");
        const QString a = story(1);
        const QString b = story(2);
        QTest::newRow("an exact copy") << QList<Record> {{u"Lamb"_s, a}, {u"Other"_s, b}, {u"Lamb"_s, a}}
                                       << QList<QList<qint64>> {{1, 3}} << QList<bool> {true};
        QTest::newRow("copies that differ only in formatting")
            << QList<Record> {{u"Lamb"_s, a}, {u"LAMB"_s, u"{\\rtf1\\ansi {\\b "_s + a.toUpper() + u"}\\par}"_s},
                   {u"lamb."_s, a.simplified().replace(u", "_s, u" , "_s) + u"  "_s}}
            << QList<QList<qint64>> {{1, 2, 3}} << QList<bool> {true};
        QTest::newRow("one sentence changed") << QList<Record> {{u"Lamb"_s, a}, {u"Lamb"_s, withSentenceChanged(a)}}
                                              << QList<QList<qint64>> {{1, 2}} << QList<bool> {false};
        QTest::newRow("one the other with a paragraph added")
            << QList<Record> {{u"Lamb"_s, a}, {QString(), a + u"\n\n"_s + story(3, 3)}} << QList<QList<qint64>> {{1, 2}}
            << QList<bool> {false};
        QTest::newRow("same title, different stories")
            << QList<Record> {{u"Lamb"_s, a}, {u"Lamb"_s, b}, {u"Lamb"_s, story(4)}} << QList<QList<qint64>> {}
            << QList<bool> {};
        QTest::newRow("same body, different titles")
            << QList<Record> {{u"Lamb"_s, a}, {u"Sheep"_s, a}} << QList<QList<qint64>> {} << QList<bool> {};
        QTest::newRow("empty bodies are no copies")
            << QList<Record> {{u"Lamb"_s, QString()}, {u"Lamb"_s, u" "_s}} << QList<QList<qint64>> {} << QList<bool> {};
    }

    void groups()
    {
        QFETCH(QList<Record>, records);
        QFETCH(QList<QList<qint64>>, groups);
        QFETCH(QList<bool>, exact);
        TestCollection collection;
        for (const Record &r : records)
            collection.addIllustration(
                {{u"Title"_s, r.title.isEmpty() ? QVariant() : r.title}, {u"Illustration"_s, r.body}});
        QTemporaryDir dir;
        EngineDatabase db;
        db.open(collection.write(dir));
        DuplicateIndex::ensure(db);
        QCOMPARE(DuplicateIndex::pending(db, RecordKind::Illustrations), records.size());
        QVERIFY(DuplicateIndex::update(db, RecordKind::Illustrations));
        QCOMPARE(DuplicateIndex::pending(db, RecordKind::Illustrations), 0);
        const QList<DuplicateIndex::Group> found = DuplicateIndex::findGroups(db, RecordKind::Illustrations);
        QList<QList<qint64>> keys;
        QList<bool> exactness;
        for (const DuplicateIndex::Group &g : found) {
            keys.append(g.keys);
            exactness.append(g.exact);
        }
        QCOMPARE(keys, groups);
        QCOMPARE(exactness, exact);
    }

    // Writes by any program go to the queue; the next update brings the signatures in step.
    void keptInStepWithTheRecords()
    {
        const QString a = story(1);
        TestCollection collection;
        collection.addIllustration({{u"Title"_s, u"Lamb"_s}, {u"Illustration"_s, a}})
            .addIllustration({{u"Title"_s, u"Lamb"_s}, {u"Illustration"_s, story(2)}});
        collection.addSermon({{u"Title"_s, u"Hope"_s}, {u"Sermon"_s, a}})
            .addSermon({{u"Title"_s, u"Hope"_s}, {u"Sermon"_s, a}});
        QTemporaryDir dir;
        EngineDatabase db;
        db.open(collection.write(dir));
        DuplicateIndex::ensure(db);
        auto groups = [&](RecordKind kind) {
            DuplicateIndex::update(db, kind);
            return groupKeys(db, kind);
        };
        QCOMPARE(groups(RecordKind::Illustrations), QList<QList<qint64>> {});
        QCOMPARE(groups(RecordKind::Sermons), QList<QList<qint64>>({{1, 2}}));

        db.executeNative(u"UPDATE \"Illustrations\" SET \"Rating\" = 3 WHERE \"Number\" = 1"_s);
        QCOMPARE(DuplicateIndex::pending(db, RecordKind::Illustrations), 0);
        db.executeNative(u"UPDATE \"Illustrations\" SET \"Illustration\" = '%1' WHERE \"Number\" = 2"_s.arg(a));
        QCOMPARE(DuplicateIndex::pending(db, RecordKind::Illustrations), 1);
        QCOMPARE(groups(RecordKind::Illustrations), QList<QList<qint64>>({{1, 2}}));
        db.executeNative(
            u"INSERT INTO \"Illustrations\" (\"Number\", \"Title\", \"Illustration\") VALUES (7, 'Lamb', '%1')"_s.arg(
                a));
        QCOMPARE(groups(RecordKind::Illustrations), QList<QList<qint64>>({{1, 2, 7}}));
        db.executeNative(u"UPDATE \"Illustrations\" SET \"Number\" = 8 WHERE \"Number\" = 7"_s);
        QCOMPARE(groups(RecordKind::Illustrations), QList<QList<qint64>>({{1, 2, 8}}));
        db.executeNative(u"DELETE FROM \"Illustrations\" WHERE \"Number\" = 1"_s);
        db.executeNative(u"UPDATE \"Illustrations\" SET \"Title\" = 'Sheep' WHERE \"Number\" IN (2, 8)"_s);
        QCOMPARE(groups(RecordKind::Illustrations), QList<QList<qint64>>({{2, 8}}));
        db.executeNative(u"UPDATE \"Illustrations\" SET \"Title\" = 'Lamb' WHERE \"Number\" = 8"_s);
        QCOMPARE(groups(RecordKind::Illustrations), QList<QList<qint64>> {});
        QCOMPARE(groups(RecordKind::Sermons), QList<QList<qint64>>({{1, 2}}));
        EngineStatement left = db.prepare(u"SELECT count(*) FROM \"nuvdup_Illustrations_buckets\""_s);
        left.step();
        QCOMPARE(left.int64(0), 2 * 12);
        QVERIFY(!db.tableNames().contains(u"nuvdup_Illustrations"_s, Qt::CaseInsensitive));
    }

    // A record written through another connection (another desk, another program) is found once the index has
    // caught up, and the index then holds what one made from scratch over the same records holds.
    void anotherConnectionsWriteIsSeenAfterTheCatchUp()
    {
        const QString a = story(1);
        TestCollection collection;
        collection.addIllustration({{u"Title"_s, u"Lamb"_s}, {u"Illustration"_s, a}})
            .addIllustration({{u"Title"_s, u"Lamb"_s}, {u"Illustration"_s, story(2)}});
        QTemporaryDir dir;
        const QString address = collection.write(dir);
        EngineDatabase db;
        db.open(address);
        DuplicateIndex::ensure(db);
        QVERIFY(DuplicateIndex::update(db, RecordKind::Illustrations));
        QCOMPARE(groupKeys(db, RecordKind::Illustrations), QList<QList<qint64>> {});

        EngineDatabase other;
        other.open(address);
        other.executeNative(
            u"UPDATE \"Illustrations\" SET \"Illustration\" = '%1' WHERE \"Number\" = 2"_s.arg(withSentenceChanged(a)));
        QCOMPARE(groupKeys(db, RecordKind::Illustrations), QList<QList<qint64>> {});
        QCOMPARE(DuplicateIndex::pending(db, RecordKind::Illustrations), 1);
        QVERIFY(DuplicateIndex::update(db, RecordKind::Illustrations));
        QCOMPARE(groupKeys(db, RecordKind::Illustrations), QList<QList<qint64>>({{1, 2}}));

        TestCollection same;
        same.addIllustration({{u"Title"_s, u"Lamb"_s}, {u"Illustration"_s, a}})
            .addIllustration({{u"Title"_s, u"Lamb"_s}, {u"Illustration"_s, withSentenceChanged(a)}});
        QTemporaryDir sameDir;
        EngineDatabase fresh;
        fresh.open(same.write(sameDir));
        DuplicateIndex::ensure(fresh);
        QVERIFY(DuplicateIndex::update(fresh, RecordKind::Illustrations));
        QCOMPARE(indexRows(db), indexRows(fresh));
    }

    // A write that a desk has not committed yet while another brings the index up to date is indexed at the next
    // update: a key already queued is queued again, never taken as done.
    void aWriteUncommittedDuringTheUpdateStaysQueued()
    {
        if (!testsOnServer())
            QSKIP("on a server only: a file takes one writer at a time");
        const QString a = story(1);
        TestCollection collection;
        collection.addIllustration({{u"Title"_s, u"Lamb"_s}, {u"Illustration"_s, a}})
            .addIllustration({{u"Title"_s, u"Lamb"_s}, {u"Illustration"_s, story(2)}});
        QTemporaryDir dir;
        const QString address = collection.write(dir);
        EngineDatabase db;
        db.open(address);
        EngineDatabase other;
        other.open(address);
        QCOMPARE(DuplicateIndex::pending(db, RecordKind::Illustrations), 2);
        other.beginTransaction();
        other.executeNative(u"UPDATE \"Illustrations\" SET \"Illustration\" = '%1' WHERE \"Number\" = 2"_s.arg(a));
        QVERIFY(DuplicateIndex::update(db, RecordKind::Illustrations));
        QCOMPARE(groupKeys(db, RecordKind::Illustrations), QList<QList<qint64>> {});
        other.commit();
        QCOMPARE(DuplicateIndex::pending(db, RecordKind::Illustrations), 1);
        QVERIFY(DuplicateIndex::update(db, RecordKind::Illustrations));
        QCOMPARE(groupKeys(db, RecordKind::Illustrations), QList<QList<qint64>>({{1, 2}}));
    }

    // Two desks bringing the index up to date at once, both let go at the same moment, leave exactly what one
    // desk makes of the same records in a file: no signature twice, none lost, every shared bucket.
    void twoConnectionsUpdateAtOnce()
    {
        if (!testsOnServer())
            QSKIP("on a server only: a file takes one writer at a time");
        const TestCollection collection = manyIllustrations(2500);
        QTemporaryDir dir;
        const QString path = collection.writeFile(dir.filePath(u"collection.nuv"_s));
        EngineDatabase file;
        file.open(path);
        DuplicateIndex::ensure(file);
        QVERIFY(DuplicateIndex::update(file, RecordKind::Illustrations));

        const QString address = serverCopyOf(path);
        EngineDatabase gate;
        gate.open(address);
        QCOMPARE(DuplicateIndex::pending(gate, RecordKind::Illustrations), 2500);
        // The gate holds the desks' lock until both wait for it.
        gate.beginTransaction();
        gate.holdCollectionWork(DuplicateIndex::updateWork(RecordKind::Illustrations));
        QStringList failures;
        std::atomic<int> ended {0};
        std::mutex failuresLock;
        QList<QThread *> desks;
        for (int d = 0; d < 2; ++d) {
            desks.append(QThread::create([&] {
                try {
                    EngineDatabase desk;
                    desk.open(address);
                    DuplicateIndex::update(desk, RecordKind::Illustrations);
                } catch (const EEngineError &e) {
                    const std::lock_guard lock(failuresLock);
                    failures.append(e.message());
                }
                ++ended;
            }));
            desks.last()->start();
        }
        const auto waiting = [&] {
            EngineStatement count = gate.prepare(
                u"SELECT count(*) FROM pg_locks w JOIN pg_locks g ON g.locktype = 'advisory' AND g.granted AND g.pid = "
                u"pg_backend_pid() AND w.database = g.database AND w.classid = g.classid AND w.objid = g.objid AND "
                u"w.objsubid = g.objsubid WHERE w.locktype = 'advisory' AND NOT w.granted"_s);
            count.step();
            return count.int64(0);
        };
        // A desk that ends before the gate opens did not wait for the lock.
        while (waiting() < 2 && ended == 0)
            QThread::yieldCurrentThread();
        gate.commit();
        for (QThread *desk : std::as_const(desks)) {
            desk->wait();
            delete desk;
        }
        QCOMPARE(failures, QStringList());
        QCOMPARE(DuplicateIndex::pending(gate, RecordKind::Illustrations), 0);
        QCOMPARE(indexRows(gate), indexRows(file));
        QCOMPARE(groupKeys(gate, RecordKind::Illustrations), groupKeys(file, RecordKind::Illustrations));
        QCOMPARE(groupKeys(gate, RecordKind::Illustrations).size(), 250);
    }

    // A write goes through when the index cannot take its keys (here its queue is gone); the next desk to open
    // the collection for writing makes the index whole again.
    void aWriteNeverFailsForTheIndex()
    {
        if (!testsOnServer())
            QSKIP("on a server only: the file's triggers are plain SQL that cannot fail");
        TestCollection collection;
        collection.addIllustration({{u"Title"_s, u"Lamb"_s}, {u"Illustration"_s, story(1)}});
        QTemporaryDir dir;
        const QString address = collection.write(dir);
        EngineDatabase db;
        db.open(address);
        db.executeNative(u"DROP TABLE \"nuvdup_Illustrations_queue\""_s);
        db.executeNative(u"UPDATE \"Illustrations\" SET \"Illustration\" = 'Changed' WHERE \"Number\" = 1"_s);
        db.executeNative(u"INSERT INTO \"Illustrations\" (\"Title\", \"Illustration\") VALUES ('Lamb', 'Changed')"_s);
        db.executeNative(u"DELETE FROM \"Illustrations\" WHERE \"Number\" = 1"_s);
        QCOMPARE(queryServer(address, u"SELECT Number, Illustration FROM Illustrations"_s),
            QList<QVariantList>({{2, u"Changed"_s}}));
        db.close();
        db.open(address);
        QVERIFY(DuplicateIndex::isPresent(db, RecordKind::Illustrations));
        QCOMPARE(DuplicateIndex::pending(db, RecordKind::Illustrations), 1);
        db.executeNative(u"UPDATE \"Illustrations\" SET \"Title\" = 'Sheep'"_s);
        QCOMPARE(DuplicateIndex::pending(db, RecordKind::Illustrations), 1);
        QVERIFY(DuplicateIndex::update(db, RecordKind::Illustrations));
        QCOMPARE(DuplicateIndex::pending(db, RecordKind::Illustrations), 0);
    }

    // A desk that cannot write the index (a file or a server connection opened read-only, a role that may only
    // read) leaves its queue as it is and finds what a desk that can write finds after its catch-up: the stored
    // signatures of the records not queued, and those of the queued records made as it searches.
    void aDeskThatCannotWriteFindsWhatTheCatchUpWouldFind()
    {
        const QString a = story(1);
        const QString b = story(3);
        TestCollection collection;
        collection.addIllustration({{u"Title"_s, u"Lamb"_s}, {u"Illustration"_s, a}})
            .addIllustration({{u"Title"_s, u"Lamb"_s}, {u"Illustration"_s, story(2)}})
            .addIllustration({{u"Title"_s, u"Sheep"_s}, {u"Illustration"_s, b}})
            .addIllustration({{u"Title"_s, u"Sheep"_s}, {u"Illustration"_s, b}})
            .addIllustration({{u"Title"_s, u"Lamb"_s}, {u"Illustration"_s, story(5)}});
        QTemporaryDir dir;
        const QString address = collection.write(dir);
        {
            EngineDatabase db;
            db.open(address);
            DuplicateIndex::ensure(db);
            QVERIFY(DuplicateIndex::update(db, RecordKind::Illustrations));
            QCOMPARE(groupKeys(db, RecordKind::Illustrations), QList<QList<qint64>>({{3, 4}}));
            // 2 becomes a near copy of 1; 5 takes the body that 2 had, so 2's stored signature would pair them; 4
            // goes, and 6 comes as a copy of 3.
            db.executeNative(u"UPDATE \"Illustrations\" SET \"Illustration\" = '%1' WHERE \"Number\" = 2"_s.arg(
                withSentenceChanged(a)));
            db.executeNative(
                u"UPDATE \"Illustrations\" SET \"Illustration\" = '%1' WHERE \"Number\" = 5"_s.arg(story(2)));
            db.executeNative(u"DELETE FROM \"Illustrations\" WHERE \"Number\" = 4"_s);
            db.executeNative(
                u"INSERT INTO \"Illustrations\" (\"Number\", \"Title\", \"Illustration\") VALUES (6, 'Sheep', "
                u"'%1')"_s.arg(b));
            QCOMPARE(DuplicateIndex::pending(db, RecordKind::Illustrations), 4);
        }
        const QList<QList<qint64>> afterCatchUp {{1, 2}, {3, 6}};

        QList<QPair<QString, QString>> readers {{u"opened read-only"_s, address}};
        if (testsOnServer()) {
            ServerConnection owner;
            owner.open(address, nullptr, false, false);
            owner.run(uR"(DO $$ BEGIN CREATE ROLE nuv_reader LOGIN; )"
                      uR"(EXCEPTION WHEN duplicate_object THEN NULL; END $$)"_s);
            owner.run(uR"(DO $$ BEGIN EXECUTE format('GRANT USAGE ON SCHEMA %I TO nuv_reader', current_schema()); )"
                      uR"(EXECUTE format('GRANT SELECT ON ALL TABLES IN SCHEMA %I TO nuv_reader', )"
                      uR"(current_schema()); END $$)"_s);
            QString readerAddress = address;
            readerAddress.replace(QRegularExpression(u"user=[^&]*"_s), u"user=nuv_reader"_s);
            readers.append({u"a role that may only read"_s, readerAddress});
        }
        const QByteArray fileBefore = testsOnServer() ? QByteArray() : fileBytes(address);
        for (const auto &[how, readerAddress] : std::as_const(readers)) {
            EngineDatabase reader;
            reader.open(readerAddress, false, how == u"opened read-only"_s);
            QVERIFY2(!DuplicateIndex::canUpdate(reader, RecordKind::Illustrations), qPrintable(how));
            DuplicateIndex::ensure(reader);
            QVERIFY2(DuplicateIndex::update(reader, RecordKind::Illustrations), qPrintable(how));
            QCOMPARE(groupKeys(reader, RecordKind::Illustrations), afterCatchUp);
            QCOMPARE(DuplicateIndex::pending(reader, RecordKind::Illustrations), 4);
        }
        if (!testsOnServer())
            QCOMPARE(fileBytes(address), fileBefore);

        EngineDatabase writer;
        writer.open(address);
        QVERIFY(DuplicateIndex::canUpdate(writer, RecordKind::Illustrations));
        QVERIFY(DuplicateIndex::update(writer, RecordKind::Illustrations));
        QCOMPARE(DuplicateIndex::pending(writer, RecordKind::Illustrations), 0);
        QCOMPARE(groupKeys(writer, RecordKind::Illustrations), afterCatchUp);
    }

    // A collection made before the index gets it when it is opened for writing, with every record queued;
    // opened read-only it is left as it is, and a search there signs every record as it goes.
    void anOlderServerCollectionGetsTheIndex()
    {
        if (!testsOnServer())
            QSKIP("on a server only: a file gets its index as the program opens it");
        const QString a = story(1);
        TestCollection collection;
        collection.addIllustration({{u"Title"_s, u"Lamb"_s}, {u"Illustration"_s, a}})
            .addIllustration({{u"Title"_s, u"Lamb"_s}, {u"Illustration"_s, a}});
        collection.addSermon({{u"Title"_s, u"Hope"_s}, {u"Sermon"_s, a}});
        QTemporaryDir dir;
        const QString address = collection.write(dir);
        {
            ServerConnection made;
            made.open(address, nullptr, false, false);
            for (const RecordKind kind : kRecordKinds) {
                made.run(u"DROP TABLE \"%1\", \"%2\", \"%3\", \"%4\""_s.arg(DuplicateIndex::objectName(kind, ""),
                    DuplicateIndex::objectName(kind, "_buckets"), DuplicateIndex::objectName(kind, "_shared"),
                    DuplicateIndex::objectName(kind, "_queue")));
                for (const char *trigger : {"_insert", "_delete", "_update"})
                    made.run(u"DROP FUNCTION \"%1\" CASCADE"_s.arg(DuplicateIndex::objectName(kind, trigger)));
            }
        }
        EngineDatabase reader;
        reader.open(address, false, true);
        QVERIFY(!DuplicateIndex::isPresent(reader, RecordKind::Illustrations));
        DuplicateIndex::ensure(reader);
        QCOMPARE(groupKeys(reader, RecordKind::Illustrations), QList<QList<qint64>>({{1, 2}}));
        QVERIFY(!DuplicateIndex::isPresent(reader, RecordKind::Illustrations));

        EngineDatabase writer;
        writer.open(address);
        for (const RecordKind kind : kRecordKinds)
            QVERIFY(DuplicateIndex::isPresent(writer, kind));
        QCOMPARE(DuplicateIndex::pending(writer, RecordKind::Illustrations), 2);
        QCOMPARE(DuplicateIndex::pending(writer, RecordKind::Sermons), 1);
        QVERIFY(DuplicateIndex::update(writer, RecordKind::Illustrations));
        QCOMPARE(groupKeys(writer, RecordKind::Illustrations), QList<QList<qint64>>({{1, 2}}));
        writer.executeNative(u"DELETE FROM \"Illustrations\" WHERE \"Number\" = 2"_s);
        QVERIFY(DuplicateIndex::update(writer, RecordKind::Illustrations));
        QCOMPARE(groupKeys(writer, RecordKind::Illustrations), QList<QList<qint64>> {});
        writer.close();
        // Opening it again finds the index there and makes nothing twice.
        writer.open(address);
        QCOMPARE(DuplicateIndex::pending(writer, RecordKind::Illustrations), 0);
    }
};

QTEST_MAIN(TestDuplicateIndex)
#include "tst_duplicateindex.moc"

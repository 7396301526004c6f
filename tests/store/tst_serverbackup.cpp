// Runs both engines itself: it backs a collection on the test server up into a file.
#include "store/databasebackup.h"
#include "store/deletedrecords.h"
#include "store/duplicateindex.h"
#include "store/engine.h"
#include "store/errors.h"
#include "store/passageindex.h"
#include "store/serverengine.h"
#include "store/textindex.h"
#include "support/databaseerror.h"
#include "support/readonlypath.h"
#include "support/servertest.h"
#include "support/strayfiles.h"
#include "support/testcollection.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QStringList everyTable {QStringLiteral("SELECT * FROM Illustrations ORDER BY Number"),
    QStringLiteral("SELECT * FROM Sermons ORDER BY SermAuto"),
    QStringLiteral("SELECT * FROM tblIllTopics ORDER BY Name"),
    QStringLiteral("SELECT * FROM tblDeletedIllustrations ORDER BY DeletedID"),
    QStringLiteral("SELECT * FROM tblDeletedSermons ORDER BY DeletedID")};

// A record on a passage when its first reference field names one; enough for the index to hold something.
std::vector<PassageIndex::Span> firstVerse(const PassageIndex::RecordPassages &record)
{
    if (record.texts.value(0).isEmpty())
        return {};
    return {{1, 1}};
}

QList<QList<QVariantList>> tablesOf(const QString &pathOrAddress)
{
    QList<QList<QVariantList>> tables;
    for (const QString &sql : everyTable)
        tables << queryFile(pathOrAddress, sql);
    return tables;
}

// Rows that the file's texts and keys must carry exactly: tabs, line ends, backslashes, letters beyond ASCII,
// NULLs, dates, a rich-text body; the highest illustration is deleted, so the server has given out its key.
QString serverCollection(const QTemporaryDir &dir)
{
    TestCollection c;
    c.addIllustration({{"Title", "Tab\there"}, {"Illustration", "Line one\nline two\r\nand a back\\slash \\N"},
        {"Entered", QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5))}, {"Rating", 4}, {"Text", "Luke 15:1"}});
    c.addIllustration({{"Title", "\u00c9glise \u03ba\u03b1\u03b9\u03c1\u03bf\u03c2 \U0001F54A"}, {"Author", QVariant()},
        {"Illustration", "Grace upon grace"}});
    c.addIllustration({{"Title", "Third"}, {"Illustration", "{\\rtf1\\ansi {\\b Bold} grace\\par}"}});
    c.addSermon({{"Title", "Grace"}, {"DatePreached", QDate(1999, 12, 31)}, {"Sermon", "By grace."}});
    c.addSermon({{"Title", "Hope"}, {"Sermon", QVariant()}});
    c.addTopic(QStringLiteral("Pets"));
    c.addTopic(QStringLiteral("Wasser \u00fc"));
    const QString address = serverCopyOf(c.write(dir, QStringLiteral("source.mdb")));
    EngineDatabase server;
    server.open(address);
    EngineTransaction transaction(server);
    DeletedRecords::keepKeys(server, RecordKind::Illustrations, {3}, {DeletedRecords::Why::Deleted, {}, {}});
    server.execute(QStringLiteral("DELETE FROM [Illustrations] WHERE [Number] = 3"));
    transaction.commit();
    return address;
}

} // namespace

class TestServerBackup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { NUV_NEEDS_TEST_SERVER(); }

    // The file holds every table row for row as the server does, with every index whole, so that opening it
    // builds nothing; and it goes on with keys the server has not given out yet.
    void theFileIsTheCollectionWithItsIndexes()
    {
        QTemporaryDir dir;
        const QString address = serverCollection(dir);
        const QString target = dir.filePath(QStringLiteral("backup.mdb"));
        ServerConnection server;
        server.open(address, nullptr, true);
        QList<qint64> told;
        QVERIFY(backupServerCollection(server, target, firstVerse, [&](qint64 done, qint64 total) {
            told << done << total;
            return true;
        }));

        QCOMPARE(tablesOf(target), tablesOf(address));
        QCOMPARE(queryFile(target, QStringLiteral("SELECT count(*) FROM tblDeletedIllustrations")),
            QList<QVariantList> {{1}});
        QCOMPARE(queryFile(target, QStringLiteral("PRAGMA integrity_check")), QList<QVariantList> {{"ok"}});
        // Seven rows copied, then four records read by each of the three indexes.
        QCOMPARE(told.mid(0, 2), (QList<qint64> {0, 19}));
        QCOMPARE(told.mid(told.size() - 2), (QList<qint64> {19, 19}));
        for (qsizetype i = 2; i < told.size(); i += 2)
            QVERIFY2(told[i] >= told[i - 2] && told[i + 1] == 19, qPrintable(QString::number(told[i])));
        QCOMPARE(filesIn(dir.path()), (QStringList {QStringLiteral("backup.mdb"), QStringLiteral("source.mdb")}));

        EngineDatabase file;
        file.open(target);
        for (const RecordKind kind : kRecordKinds) {
            QVERIFY(TextIndex::isWhole(file, kind));
            QVERIFY(PassageIndex::isWhole(file, kind));
            QVERIFY(DuplicateIndex::isPresent(file, kind));
            QCOMPARE(DuplicateIndex::pending(file, kind), 0);
        }
        PassageIndex::attach(file, firstVerse);
        QCOMPARE(queryFile(target,
                     QStringLiteral("SELECT Number FROM Illustrations WHERE ")
                         + PassageIndex::overlapCondition(file, RecordKind::Illustrations, {{1, 1}})),
            QList<QVariantList> {{1}});
        file.execute(QStringLiteral("INSERT INTO Illustrations (Title) VALUES ('Next')"));
        QCOMPARE(file.lastInsertRowId(), 4);
    }

    // A write that another desk commits while the backup reads is wholly absent from the file, whether it
    // touches a table read already or one still to read.
    void aWriteDuringTheBackupIsNotInIt()
    {
        QTemporaryDir dir;
        const QString address = serverCollection(dir);
        const QList<QList<QVariantList>> before = tablesOf(address);
        const QString target = dir.filePath(QStringLiteral("backup.mdb"));
        ServerConnection server;
        server.open(address, nullptr, true);
        EngineDatabase otherDesk;
        otherDesk.open(address);
        int writes = 0;
        QVERIFY(backupServerCollection(server, target, firstVerse, [&](qint64 done, qint64) {
            // Once the illustrations are read, before the sermons and topics are.
            if (done > 0 && writes++ == 0) {
                EngineTransaction transaction(otherDesk);
                otherDesk.execute(QStringLiteral("INSERT INTO [Illustrations] ([Title]) VALUES ('Later')"));
                otherDesk.execute(QStringLiteral("UPDATE [Illustrations] SET [Title] = 'Changed' WHERE [Number] = 1"));
                otherDesk.execute(QStringLiteral("UPDATE [Sermons] SET [Title] = 'Changed' WHERE [Title] = 'Grace'"));
                otherDesk.execute(QStringLiteral("INSERT INTO [tblIllTopics] ([Name]) VALUES ('Later')"));
                otherDesk.execute(QStringLiteral("DELETE FROM [tblDeletedIllustrations]"));
                transaction.commit();
            }
            return true;
        }));
        QVERIFY(writes > 0);
        QCOMPARE(tablesOf(target), before);
        QVERIFY(tablesOf(address) != before);
    }

    void cancelKeepsTheTarget_data()
    {
        QTest::addColumn<int>("cancelAt");
        QTest::newRow("before any row") << 0;
        QTest::newRow("between the tables") << 3;
        QTest::newRow("while indexing") << 12;
    }

    // A cancel at any stage leaves an older backup as it was, and no temporary file.
    void cancelKeepsTheTarget()
    {
        QFETCH(int, cancelAt);
        QTemporaryDir dir;
        const QString address = serverCollection(dir);
        const QString target = dir.filePath(QStringLiteral("backup.mdb"));
        placeFiles(dir.path(), {QStringLiteral("backup.mdb")});
        ServerConnection server;
        server.open(address, nullptr, true);
        QVERIFY(
            !backupServerCollection(server, target, firstVerse, [&](qint64 done, qint64) { return done < cancelAt; }));
        QFile older(target);
        QVERIFY(older.open(QIODevice::ReadOnly));
        QCOMPARE(older.readAll(), QByteArray("left over"));
        QCOMPARE(filesIn(dir.path()), (QStringList {QStringLiteral("backup.mdb"), QStringLiteral("source.mdb")}));
        // The connection is free for the next backup.
        QVERIFY(backupServerCollection(server, target, firstVerse));
        QCOMPARE(tablesOf(target), tablesOf(address));
    }

    // A folder that cannot take the file: the message names the target and why, nothing is left.
    void aFailureNamesTheTarget()
    {
        QTemporaryDir dir;
        const QString address = serverCollection(dir);
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("locked")));
        const QString target = dir.filePath(QStringLiteral("locked/backup.mdb"));
        ReadOnlyPath locked(dir.filePath(QStringLiteral("locked")));
        if (!locked.isReadOnly())
            QSKIP("no way to make a folder read-only here");
        ServerConnection server;
        server.open(address, nullptr, true);
        const QString message = errorOf([&] { backupServerCollection(server, target, firstVerse); });
        QVERIFY2(message.startsWith(QStringLiteral("Unable to backup database to '") + target + QStringLiteral("': ")),
            qPrintable(message));
        QVERIFY2(message.size() > target.size() + 35, qPrintable(message));
        QCOMPARE(filesIn(dir.filePath(QStringLiteral("locked"))), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestServerBackup)
#include "tst_serverbackup.moc"

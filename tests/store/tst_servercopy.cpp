// Runs both engines itself: it copies a collection file onto the test server.
#include "store/deletedrecords.h"
#include "store/duplicateindex.h"
#include "store/engine.h"
#include "store/errors.h"
#include "store/servercopy.h"
#include "store/serverengine.h"
#include "store/serverschema.h"
#include "support/databaseerror.h"
#include "support/servertest.h"
#include "support/testcollection.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <libpq-fe.h>

namespace {

const QStringList everyTable {QStringLiteral("SELECT * FROM Illustrations ORDER BY Number"),
    QStringLiteral("SELECT * FROM Sermons ORDER BY SermAuto"),
    QStringLiteral("SELECT * FROM tblIllTopics ORDER BY Name"),
    QStringLiteral("SELECT * FROM tblDeletedIllustrations ORDER BY DeletedID")};

QByteArray digest(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                          : QByteArray();
}

// Texts that COPY's text form must carry through: tabs, line ends, backslashes, letters beyond ASCII.
QString collectionFile(const QTemporaryDir &dir)
{
    TestCollection c;
    c.addIllustration({{"Title", "Tab\there"}, {"Illustration", "Line one\nline two\r\nand a back\\slash \\N"},
        {"Entered", QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5))}, {"Rating", 4}});
    c.addIllustration({{"Title", "\u00c9glise \u03ba\u03b1\u03b9\u03c1\u03bf\u03c2"}, {"Author", QVariant()}});
    c.addIllustration({{"Title", "Third"}, {"Illustration", "{\\rtf1\\ansi {\\b Bold}\\par}"}});
    c.addSermon({{"Title", "Grace"}, {"DatePreached", QDate(1999, 12, 31)}, {"Sermon", "By grace."}});
    c.addTopic(QStringLiteral("Pets"));
    c.addTopic(QStringLiteral("Water"));
    c.addIllustration({{"Title", "Deleted"}});
    const QString path = c.write(dir);
    // The last record went to the deleted records: the file's keys have gone past the highest it holds.
    EngineDatabase file;
    file.open(path);
    DeletedRecords::ensureTables(file);
    EngineTransaction transaction(file);
    DeletedRecords::keepKeys(file, RecordKind::Illustrations, {4},
        {DeletedRecords::Why::Deleted, QString(), QDateTime(QDate(2021, 5, 6), QTime(7, 8, 9))});
    file.execute(QStringLiteral("DELETE FROM [Illustrations] WHERE [Number] = 4"));
    transaction.commit();
    return path;
}

} // namespace

class TestServerCopy : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { NUV_NEEDS_TEST_SERVER(); }

    // Every row of every table arrives as the file holds it, the keys go on after the highest, and the file is
    // left as it was.
    void copiesEveryRowAndTheKeys()
    {
        QTemporaryDir dir;
        const QString path = collectionFile(dir);
        const QByteArray before = digest(path);
        const QString address = createServerDatabase();
        ScriptedServerPrompts prompts;
        QList<qint64> told;
        QVERIFY(copyCollectionToServer(path, address, &prompts, [&](qint64 done, qint64 total) {
            told << done << total;
            return true;
        }));

        for (const QString &sql : everyTable)
            QCOMPARE(queryServer(address, sql), queryFile(path, sql));
        QCOMPARE(told, (QList<qint64> {0, 7, 7, 7}));
        QCOMPARE(digest(path), before);
        EngineDatabase server;
        server.open(address);
        // The rows copied wait for finding duplicates, as the file's would.
        QCOMPARE(DuplicateIndex::pending(server, RecordKind::Illustrations), 3);
        QCOMPARE(DuplicateIndex::pending(server, RecordKind::Sermons), 1);
        server.execute(QStringLiteral("INSERT INTO [Illustrations] ([Title]) VALUES ('Next')"));
        QCOMPARE(
            queryServer(address, QStringLiteral("SELECT max(Number) FROM Illustrations")), QList<QVariantList> {{5}});
        // The indexes set aside for the copy are all there again.
        int statements = 0;
        for (const QString &statement : ServerSchema::collectionStatements())
            statements += statement.startsWith(QLatin1String("CREATE INDEX ")) ? 1 : 0;
        const ServerResult indexes
            = server.server()->run(QStringLiteral("SELECT count(*) FROM pg_indexes WHERE schemaname = current_schema() "
                                                  "AND indexname ~ '^(idx|nuvindex|nuvpassage)_'"));
        QCOMPARE(QByteArray(PQgetvalue(indexes.get(), 0, 0)).toInt(), statements);
        QVERIFY(!serverCollectionIsEmpty(address, &prompts));
    }

    // A database that is no collection yet holds no records: asked on the first connect, before it is made one,
    // it says so and is left as it was, as is a database holding only tables of another program.
    void aDatabaseThatIsNoCollectionYetHoldsNoRecords()
    {
        ScriptedServerPrompts prompts;
        const QString address = createServerDatabase();
        QVERIFY(serverCollectionIsEmpty(address, &prompts));
        QVERIFY(prompts.createAsked.isEmpty());
        ServerConnection server;
        server.open(address, nullptr, false, false);
        QVERIFY(server.tableNames().isEmpty());

        server.run(QStringLiteral("CREATE TABLE \"Illustrations\" (\"Title\" text)"));
        server.run(QStringLiteral("CREATE TABLE other_program (note text)"));
        server.run(QStringLiteral("INSERT INTO other_program VALUES ('kept')"));
        server.refreshCatalog();
        QVERIFY(serverCollectionIsEmpty(address, &prompts));
        server.run(QStringLiteral("INSERT INTO \"Illustrations\" VALUES ('Grace')"));
        QVERIFY(!serverCollectionIsEmpty(address, &prompts));
        QVERIFY(prompts.createAsked.isEmpty());
    }

    // A cancel leaves the server as it was; so does a server collection that holds records already, which is
    // refused before anything is copied.
    void cancelledOrRefusedCopiesNothing()
    {
        QTemporaryDir dir;
        const QString path = collectionFile(dir);
        ScriptedServerPrompts prompts;
        const QString address = createServerDatabase();
        int asked = 0;
        QVERIFY(!copyCollectionToServer(path, address, &prompts, [&](qint64, qint64) { return ++asked < 2; }));
        QVERIFY(serverCollectionIsEmpty(address, &prompts));

        const QString holding = serverCopyOf(path);
        const QString refusal = errorOf([&] { copyCollectionToServer(path, holding, &prompts); });
        QVERIFY2(refusal.contains(QStringLiteral("holds records already")), qPrintable(refusal));
        QCOMPARE(queryServer(holding, QStringLiteral("SELECT count(*) FROM Illustrations")), QList<QVariantList> {{3}});
    }
};

QTEST_GUILESS_MAIN(TestServerCopy)
#include "tst_servercopy.moc"

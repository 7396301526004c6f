#include "data/sampledata.h"
#include "store/engine.h"
#include "store/errors.h"
#include "store/schema.h"
#include "support/testcollection.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

class TestSampleData : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void collectionHoldsEnoughRecords();
    void collectionIdentifiers();
    void collectionBodiesArePlainAndRich();
    void topicsTableMatchesTopics();
    void supplementCommands();
    void supplementSourceTables();
    void supplementTasksAgainstTheCollection();
    void updateKeepsTheUsersCollection();

private:
    static qint64 count(const QString &path, const QString &sql)
    {
        return queryFile(path, sql).at(0).at(0).toLongLong();
    }

    QTemporaryDir m_dir;
    QString m_collection;
    QString m_supplement;
};

void TestSampleData::initTestCase()
{
    m_collection = m_dir.filePath("vessa.mdb");
    m_supplement = m_dir.filePath("sample-supplement.mdb");
    SampleData::buildSampleCollection(m_collection);
    SampleData::buildSampleSupplement(m_supplement);
}

void TestSampleData::collectionHoldsEnoughRecords()
{
    QVERIFY(count(m_collection, "SELECT COUNT(*) FROM Illustrations") >= 40);
    QVERIFY(count(m_collection, "SELECT COUNT(*) FROM Sermons") >= 20);
    QCOMPARE(queryFile(m_collection, "PRAGMA integrity_check"), (QList<QVariantList> {{"ok"}}));
    // Every record has what a search or the browse list shows first.
    QCOMPARE(count(m_collection,
                 "SELECT COUNT(*) FROM Illustrations WHERE Title IS NULL OR Topics IS NULL "
                 "OR Text IS NULL OR Author IS NULL OR Source IS NULL OR Illustration IS NULL"),
        0);
    QCOMPARE(count(m_collection,
                 "SELECT COUNT(*) FROM Sermons WHERE Title IS NULL OR [Main Text] IS NULL "
                 "OR Preacher IS NULL OR Sermon IS NULL"),
        0);
    QVERIFY(count(m_collection, "SELECT COUNT(*) FROM Illustrations WHERE Rating IS NOT NULL") > 0);
    QVERIFY(count(m_collection, "SELECT COUNT(*) FROM Illustrations WHERE [Date used] IS NOT NULL") > 0);
    QVERIFY(count(m_collection, "SELECT COUNT(DISTINCT Typist) FROM Illustrations") > 1);
    QCOMPARE(count(m_collection,
                 "SELECT COUNT(*) FROM Illustrations WHERE Entered NOT GLOB "
                 "'[12][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'"),
        0);
    QCOMPARE(count(m_collection,
                 "SELECT COUNT(*) FROM Sermons WHERE DatePreached NOT GLOB "
                 "'[12][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9] 00:00:00'"),
        0);
}

void TestSampleData::collectionIdentifiers()
{
    QVERIFY(count(m_collection, "SELECT COUNT(*) FROM Illustrations WHERE MorvaneID = 0") > 0);
    QVERIFY(count(m_collection, "SELECT COUNT(*) FROM Illustrations WHERE MorvaneID IS NULL") > 0);
    QVERIFY(count(m_collection, "SELECT COUNT(*) FROM Sermons WHERE [Morv-serm-ID] = 0") > 0);
    QVERIFY(count(m_collection, "SELECT COUNT(*) FROM Sermons WHERE [Morv-serm-ID] IS NULL") > 0);
    // Manual IDs are the start ID plus the record's own key.
    QVERIFY(count(m_collection, "SELECT COUNT(*) FROM Illustrations WHERE MorvaneID >= 1000000") > 0);
    QCOMPARE(count(m_collection,
                 "SELECT COUNT(*) FROM Illustrations WHERE MorvaneID >= 1000000 "
                 "AND MorvaneID <> 1000000 + Number"),
        0);
    QVERIFY(count(m_collection, "SELECT COUNT(*) FROM Sermons WHERE [Morv-serm-ID] >= 1000000") > 0);
    QCOMPARE(count(m_collection,
                 "SELECT COUNT(*) FROM Sermons WHERE [Morv-serm-ID] >= 1000000 "
                 "AND [Morv-serm-ID] <> 1000000 + SermAuto"),
        0);
    // Collection IDs identify a record across files, so none repeats.
    QCOMPARE(count(m_collection,
                 "SELECT COUNT(*) FROM (SELECT MorvaneID FROM Illustrations WHERE MorvaneID > 0 "
                 "GROUP BY MorvaneID HAVING COUNT(*) > 1)"),
        0);
}

void TestSampleData::collectionBodiesArePlainAndRich()
{
    for (const QString &table : {QStringLiteral("Illustrations"), QStringLiteral("Sermons")}) {
        const QString body = table == "Illustrations" ? "Illustration" : "Sermon";
        const qint64 rich
            = count(m_collection, QString("SELECT COUNT(*) FROM %1 WHERE %2 LIKE '{\\rtf1%%'").arg(table, body));
        const qint64 all = count(m_collection, QString("SELECT COUNT(*) FROM %1").arg(table));
        QVERIFY2(rich > 0 && rich < all, qPrintable(table));
    }
    // Rich bodies are whole groups: braces balance and the text ends with the closing brace.
    for (const QVariantList &row : queryFile(m_collection,
             "SELECT Illustration FROM Illustrations "
             "WHERE Illustration LIKE '{\\rtf1%' UNION ALL "
             "SELECT Sermon FROM Sermons WHERE Sermon LIKE '{\\rtf1%'")) {
        const QString rtf = row.at(0).toString();
        int depth = 0;
        for (int i = 0; i < rtf.size(); ++i) {
            if (rtf.at(i) == '\\')
                ++i;
            else if (rtf.at(i) == '{')
                ++depth;
            else if (rtf.at(i) == '}')
                QVERIFY2(--depth >= 0 && (depth > 0 || i == rtf.size() - 1), qPrintable(rtf.left(60)));
        }
        QCOMPARE(depth, 0);
    }
}

void TestSampleData::topicsTableMatchesTopics()
{
    QVERIFY(count(m_collection, "SELECT COUNT(*) FROM tblIllTopics") > 20);
    QCOMPARE(count(m_collection, "SELECT COUNT(*) FROM tblIllTopics WHERE Name <> trim(Name) OR Name = ''"), 0);
    QCOMPARE(
        count(m_collection, "SELECT COUNT(*) FROM (SELECT Name FROM tblIllTopics GROUP BY Name HAVING COUNT(*) > 1)"),
        0);
    for (const QVariantList &row : queryFile(m_collection, "SELECT Topics FROM Illustrations")) {
        for (const QString &piece : row.at(0).toString().split(',', Qt::SkipEmptyParts)) {
            const QString name = piece.trimmed();
            QVERIFY2(!queryFile(m_collection,
                         QString("SELECT 1 FROM tblIllTopics WHERE Name = '%1'").arg(QString(name).replace('\'', "''")))
                          .isEmpty(),
                qPrintable(name));
        }
    }
}

void TestSampleData::supplementCommands()
{
    QCOMPARE(queryFile(m_supplement, "SELECT Command, srcName, destName, Comments FROM tblCommand"),
        (QList<QVariantList> {{"AddRecords", "NewIll", "Morvane's Illustrations", "Add new illustrations"},
            {"DeleteRecords", "OldIll", "Illustrations", "Remove withdrawn illustrations"},
            {"UpdateRecords", "UpdIll", "Illustrations", "Correct illustration details"},
            {"AddRecords", "NewSerm", "Sermons", "Add new sermons"},
            {"UpdateRecords", "UpdSerm", "Sermons", "Correct sermon details"},
            {"DeleteRecords", "OldSerm", "Sermons", "Remove withdrawn sermons"}}));
}

void TestSampleData::supplementSourceTables()
{
    // Each source table has its destination's columns, and every row its matching key.
    for (const QVariantList &row : queryFile(m_supplement, "SELECT srcName, destName FROM tblCommand")) {
        const QString src = row.at(0).toString();
        const RecordKind tableType
            = row.at(1).toString() == "Sermons" ? RecordKind::Sermons : RecordKind::Illustrations;
        QStringList columns;
        for (const QVariantList &column : queryFile(m_supplement, QString("PRAGMA table_info(\"%1\")").arg(src)))
            columns.append(column.at(1).toString());
        QCOMPARE(columns, Schema::recordTable(tableType).columnNames());
        const QString key = Schema::matchingKey(tableType);
        QVERIFY2(count(m_supplement, QString("SELECT COUNT(*) FROM \"%1\"").arg(src)) > 0, qPrintable(src));
        QCOMPARE(count(m_supplement, QString("SELECT COUNT(*) FROM \"%1\" WHERE \"%2\" IS NULL").arg(src, key)), 0);
    }

    // The tasks meet the sample collection: something new, something present, something held.
    const auto present = [&](const QString &sql) { return count(m_collection, sql); };
    QStringList newIds;
    for (const QVariantList &row : queryFile(m_supplement, "SELECT MorvaneID FROM NewIll"))
        newIds.append(row.at(0).toString());
    const QString inNew = newIds.join(',');
    QVERIFY(present(QString("SELECT COUNT(*) FROM Illustrations WHERE MorvaneID IN (%1)").arg(inNew)) > 0);
    QVERIFY(present(QString("SELECT COUNT(*) FROM Illustrations WHERE MorvaneID IN (%1)").arg(inNew)) < newIds.size());
    QCOMPARE(present("SELECT COUNT(*) FROM Illustrations WHERE MorvaneID IN (1020, 1021, 1030)"), 3);
    QCOMPARE(
        present("SELECT COUNT(*) FROM Illustrations WHERE MorvaneID IN (1012, 1030) AND do_not_update IS NOT NULL"), 2);
}

void TestSampleData::supplementTasksAgainstTheCollection()
{
    // The import's own statements, through the engine and links, as the import dialog runs them.
    QTemporaryDir dir;
    const QString collection = dir.filePath("vessa.mdb");
    QVERIFY(QFile::copy(m_collection, collection));
    EngineDatabase db;
    db.open(collection);
    const auto run = [&](const QString &src, const QString &statement) {
        db.linkExternalTable(src, m_supplement, src);
        const int rows = db.execute(QString(statement).replace("{src}", src));
        db.deleteTable(src);
        return rows;
    };
    const QString add
        = "INSERT INTO [Illustrations] ([Topics],[Text],[Hard copy],[Source],[Title],[Author], [Page],[Date],[Typist],"
          "[Entered],[Last Modified],[Illustration], [MorvaneID],[Typist2],[Mod_illust],[Replaced]) SELECT [Topics],"
          "[Text],[Hard copy],[Source],[Title],[Author], [Page],[Date],[Typist],[Entered],[Last Modified],"
          "[Illustration], [MorvaneID],[Typist2],[Mod_illust],[Replaced] FROM [{src}] WHERE [{src}].[MorvaneID] NOT IN "
          "(SELECT [Illustrations].[MorvaneID] FROM [{src}] INNER JOIN [Illustrations] ON "
          "[{src}].[MorvaneID]=[Illustrations].[MorvaneID])";
    const QString update
        = "UPDATE [Illustrations] INNER JOIN [{src}] ON [Illustrations].[MorvaneID]=[{src}].[MorvaneID] SET  "
          "[Illustrations].[Title]=[{src}].[Title], [Illustrations].[Author]=[{src}].[Author] "
          "WHERE [Illustrations].[do_not_update] IS NULL";
    const QString remove
        = "DELETE FROM [Illustrations] WHERE [Illustrations].[MorvaneID] IN (SELECT [Illustrations].[MorvaneID] FROM "
          "[{src}] INNER JOIN [Illustrations] ON [{src}].[MorvaneID] = [Illustrations].[MorvaneID] WHERE "
          "[Illustrations].[do_not_update] IS NULL)";
    QCOMPARE(run("UpdIll", update), 2);
    QCOMPARE(run("OldIll", remove), 2);
    QCOMPARE(run("NewIll", add), 5);
    QCOMPARE(run("NewIll", add), 0);
    db.close();
    QCOMPARE(count(collection, "SELECT COUNT(*) FROM Illustrations WHERE MorvaneID = 1030"), 1);
    // 1012 is held by do_not_update and keeps its own values.
    QCOMPARE(queryFile(collection,
                 "SELECT Author, Title FROM Illustrations WHERE MorvaneID IN (1006, 1012) "
                 "ORDER BY MorvaneID"),
        (QList<QVariantList> {
            {"Ian McCready", "Foundations After the Flood"}, {"Douglas Wren", "A Letter Never Sent"}}));
}

void TestSampleData::updateKeepsTheUsersCollection()
{
    QTemporaryDir bin;
    const QDateTime built = QDateTime::currentDateTime().addSecs(-3600);
    const QStringList first = SampleData::updateSampleFiles(bin.path(), built);
    QCOMPARE(first,
        (QStringList {bin.filePath("Data/vessa.mdb"), bin.filePath("dummy-export-I.mdb"),
            bin.filePath("dummy-export-S.mdb"), bin.filePath("Data/sample-supplement.mdb")}));
    QCOMPARE(queryFile(bin.filePath("dummy-export-S.mdb"),
                 "SELECT name FROM sqlite_master WHERE type = 'table' "
                 "AND name NOT LIKE 'sqlite%'"),
        (QList<QVariantList> {{"SermonExport"}}));
    QCOMPARE(SampleData::updateSampleFiles(bin.path(), built), QStringList());

    // The user has changed the collection; a newer build refreshes the templates and leaves it be.
    const QString collection = bin.filePath("Data/vessa.mdb");
    Schema::buildDatabaseFile(
        collection, [](sqlite3 *db) { Schema::createTables(db, Schema::CollectionTables); }, true);
    const QStringList second = SampleData::updateSampleFiles(bin.path(), QDateTime::currentDateTime().addSecs(3600));
    QVERIFY(!second.contains(collection));
    QCOMPARE(second.size(), 3);
    QCOMPARE(count(collection, "SELECT COUNT(*) FROM Illustrations"), 0);
}

QTEST_GUILESS_MAIN(TestSampleData)
#include "tst_sampledata.moc"

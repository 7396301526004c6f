#include "store/errors.h"
#include "store/schema.h"
#include "support/servertest.h"
#include "support/testcollection.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

// One stored column as SQLite reports it: PRAGMA table_info gives name, declared type, NOT NULL and key.
struct StoredColumn
{
    QString name;
    QString type;
    bool notNull;
    bool key;
};

static QList<StoredColumn> storedColumns(const QString &path, const QString &table)
{
    QList<StoredColumn> columns;
    for (const QVariantList &row : queryFile(path, QStringLiteral("PRAGMA table_info(\"%1\")").arg(table)))
        columns.append({row.at(1).toString(), row.at(2).toString(), row.at(3).toInt() != 0, row.at(5).toInt() != 0});
    return columns;
}

class TestSchema : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void storedColumns_data();
    void storedColumns();
    void columnCounts();
    void textComparesWithoutCase();
    void indexesOnMatchingKeysAndTopics();
    void sermonTypeIsRequired();
    void autoNumberKeysNeverReuse();
    void exportTemplates_data();
    void exportTemplates();
    void declaredTypesReadBack_data();
    void declaredTypesReadBack();
    void storedDateForms();
    void buildRefusesExistingFile();
    void failedBuildLeavesNothing();
    void buildCanReplace();
    void fixtureWritesGivenRecords();
    void fixtureRejectsUnknownColumn();
    void fixtureSupplement();

private:
    QTemporaryDir m_dir;
};

void TestSchema::storedColumns_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("required");
    QTest::addColumn<bool>("key");

    const auto rows = [](const char *table, const QList<StoredColumn> &columns) {
        for (int i = 0; i < columns.size(); ++i) {
            const StoredColumn &c = columns.at(i);
            QTest::addRow("%s %d %s", table, i + 1, qPrintable(c.name))
                << QString::fromLatin1(table) << i << c.name << c.type << c.notNull << c.key;
        }
    };
    rows("Illustrations",
        {{"Topics", "TEXT(255)", false, false}, {"Text", "LONGTEXT", false, false}, {"Number", "INTEGER", false, true},
            {"Hard copy", "TEXT(30)", false, false}, {"Source", "TEXT(170)", false, false},
            {"Title", "TEXT(170)", false, false}, {"Author", "TEXT(170)", false, false},
            {"Page", "TEXT(20)", false, false}, {"Date", "TEXT(80)", false, false},
            {"Typist", "TEXT(40)", false, false}, {"Date used", "TEXT(100)", false, false},
            {"Entered", "DATETIME", false, false}, {"Last Modified", "DATETIME", false, false},
            {"Illustration", "LONGTEXT", false, false}, {"MorvaneID", "INTEGER", false, false},
            {"Typist2", "TEXT(50)", false, false}, {"Mod_illust", "DATETIME", false, false},
            {"Replaced", "TEXT(10)", false, false}, {"do_not_update", "TEXT(10)", false, false},
            {"Rating", "INTEGER", false, false}});
    rows("Sermons",
        {{"SermonID", "INTEGER", false, false}, {"Preacher", "TEXT(100)", false, false},
            {"Note", "TEXT(255)", false, false}, {"Type", "INTEGER", true, false},
            {"BibleBook", "INTEGER", false, false}, {"BeginChapter", "SMALLINT", false, false},
            {"BeginVerse", "SMALLINT", false, false}, {"EndChapter", "SMALLINT", false, false},
            {"EndVerse", "SMALLINT", false, false}, {"Main Text", "TEXT(50)", false, false},
            {"Secondary text", "TEXT(255)", false, false}, {"Series", "TEXT(120)", false, false},
            {"Title", "TEXT(100)", false, false}, {"KeyIdeas", "TEXT(255)", false, false},
            {"DatePreached", "DATE", false, false}, {"Location", "TEXT(100)", false, false},
            {"Sermon", "LONGTEXT", false, false}, {"Date entered", "DATE", false, false},
            {"Morv-serm-ID", "INTEGER", false, false}, {"Last_modified", "DATETIME", false, false},
            {"Personal_note", "TEXT(255)", false, false}, {"Typist", "TEXT(50)", false, false},
            {"Do_not_update", "TEXT(10)", false, false}, {"SermAuto", "INTEGER", false, true}});
    rows("tblIllTopics", {{"Name", "TEXT(255)", false, false}});
    rows("tblCommand",
        {{"Command", "TEXT(50)", false, false}, {"srcName", "TEXT(64)", false, false},
            {"destName", "TEXT(64)", false, false}, {"Comments", "TEXT(255)", false, false}});
}

void TestSchema::storedColumns()
{
    QFETCH(QString, table);
    QFETCH(int, position);
    QFETCH(QString, name);
    QFETCH(QString, type);
    QFETCH(bool, required);
    QFETCH(bool, key);

    const QString collection = m_dir.filePath("columns.mdb");
    const QString supplement = m_dir.filePath("columns-supplement.mdb");
    if (!QFile::exists(collection)) {
        Schema::createCollectionFile(collection);
        Schema::createSupplementFile(supplement);
    }
    const QString file = table == "tblCommand" ? supplement : collection;
    const QList<StoredColumn> columns = ::storedColumns(file, table);
    QVERIFY(position < columns.size());
    QCOMPARE(columns.at(position).name, name);
    QCOMPARE(columns.at(position).type, type);
    QCOMPARE(columns.at(position).notNull, required);
    QCOMPARE(columns.at(position).key, key);
}

void TestSchema::columnCounts()
{
    QCOMPARE(Schema::illustrations().columns.size(), 20);
    QCOMPARE(Schema::sermons().columns.size(), 24);
    QCOMPARE(Schema::illustrationTopics().columns.size(), 1);
    QCOMPARE(Schema::command().columns.size(), 4);
    QCOMPARE(Schema::illustrations().keyColumn(), "Number");
    QCOMPARE(Schema::sermons().keyColumn(), "SermAuto");
    QCOMPARE(Schema::matchingKey(RecordKind::Illustrations), "MorvaneID");
    QCOMPARE(Schema::matchingKey(RecordKind::Sermons), "Morv-serm-ID");
    QCOMPARE(Schema::sermons().indexOf("secondary TEXT"), 10);
}

void TestSchema::textComparesWithoutCase()
{
    TestCollection c;
    c.addIllustration({{"Title", "Amazing Grace"}, {"Illustration", "Body with GRACE"}});
    c.addTopic("Forgiveness");
    const QString path = c.write(m_dir, "nocase.mdb");
    QCOMPARE(queryFile(path, "SELECT COUNT(*) FROM Illustrations WHERE Title = 'amazing grace'").at(0).at(0), 1);
    QCOMPARE(
        queryFile(path, "SELECT COUNT(*) FROM Illustrations WHERE Illustration = 'body with grace'").at(0).at(0), 1);
    QCOMPARE(queryFile(path, "SELECT COUNT(*) FROM tblIllTopics WHERE Name = 'FORGIVENESS'").at(0).at(0), 1);
}

void TestSchema::indexesOnMatchingKeysAndTopics()
{
    NUV_FILE_ONLY("the server's indexes are proved by their use in the server engine's tests");
    const QString path = TestCollection().write(m_dir, "indexes.mdb");
    const auto indexed = [&](const QString &table) {
        QStringList columns;
        for (const QVariantList &index : queryFile(path, QString("PRAGMA index_list(\"%1\")").arg(table))) {
            const QString info = QString("PRAGMA index_info(\"%1\")").arg(index.at(1).toString());
            for (const QVariantList &column : queryFile(path, info))
                columns.append(column.at(2).toString());
        }
        return columns;
    };
    QCOMPARE(indexed("Illustrations"), QStringList {"MorvaneID"});
    QCOMPARE(indexed("Sermons"), QStringList {"Morv-serm-ID"});
    QCOMPARE(indexed("tblIllTopics"), QStringList {"Name"});
    // The topic index must serve NOCASE lookups, so it has to carry the column's collation.
    QCOMPARE(queryFile(path, "EXPLAIN QUERY PLAN SELECT Name FROM tblIllTopics WHERE Name = 'x'")
                 .at(0)
                 .last()
                 .toString()
                 .contains("USING COVERING INDEX"),
        true);
}

void TestSchema::sermonTypeIsRequired()
{
    TestCollection c;
    c.addSermon({{"Title", "No type"}, {"Type", QVariant()}});
    QVERIFY_THROWS_EXCEPTION(EEngineError, c.write(m_dir, "required.mdb"));
    QVERIFY(!QFile::exists(m_dir.filePath("required.mdb")));
}

void TestSchema::autoNumberKeysNeverReuse()
{
    const QString path = m_dir.filePath("autonumber.mdb");
    Schema::buildDatabaseFile(path, [](sqlite3 *db) {
        Schema::createTables(db, Schema::CollectionTables);
        Schema::executeSql(db,
            "INSERT INTO Illustrations (Title) VALUES ('a'), ('b');"
            "DELETE FROM Illustrations WHERE Number = 2;"
            "INSERT INTO Illustrations (Title) VALUES ('c');"
            "INSERT INTO Sermons (Type, Title) VALUES (1, 's');");
    });
    QCOMPARE(queryFile(path, "SELECT Number FROM Illustrations WHERE Title = 'c'").at(0).at(0), 3);
    QCOMPARE(queryFile(path, "SELECT SermAuto FROM Sermons").at(0).at(0), 1);
}

void TestSchema::exportTemplates_data()
{
    QTest::addColumn<RecordKind>("kind");
    QTest::newRow("illustrations") << RecordKind::Illustrations;
    QTest::newRow("sermons") << RecordKind::Sermons;
}

void TestSchema::exportTemplates()
{
    QFETCH(RecordKind, kind);
    const TableDef &records = Schema::recordTable(kind);
    const TableDef &exported = Schema::exportTable(kind);
    QCOMPARE(exported.name, kind == RecordKind::Illustrations ? "IllustrationExport" : "SermonExport");

    // Every column but the last has a namesake in the record table; the last fills itself.
    const QStringList names = exported.columnNames();
    QCOMPARE(names.mid(0, names.size() - 1), records.columnNames());
    QCOMPARE(exported.keyColumn(), names.last());

    const QString path = m_dir.filePath(QString("dummy-export-%1.mdb").arg(int(kind)));
    Schema::createExportTemplate(path, kind);
    const QList<StoredColumn> columns = ::storedColumns(path, exported.name);
    QCOMPARE(columns.size(), names.size());
    for (int i = 0; i + 1 < columns.size(); ++i) {
        QCOMPARE(columns.at(i).name, names.at(i));
        QVERIFY2(!columns.at(i).key && !columns.at(i).notNull, qPrintable(columns.at(i).name));
    }
    QVERIFY(columns.last().key);

    // The export copies a record's key as a plain value, twice if need be.
    const QString key = records.keyColumn();
    TestDatabase copy(0);
    copy.addTable(exported).addRow(exported.name, {{key, 7}}).addRow(exported.name, {{key, 7}});
    const QString filled = copy.writeFile(m_dir.filePath(QString("filled-%1.mdb").arg(int(kind))));
    const auto rows = queryFile(
        filled, QString("SELECT \"%1\", \"%2\" FROM \"%3\" ORDER BY 2").arg(key, names.last(), exported.name));
    QCOMPARE(rows, (QList<QVariantList> {{7, 1}, {7, 2}}));
}

void TestSchema::declaredTypesReadBack_data()
{
    QTest::addColumn<QString>("declared");
    QTest::addColumn<int>("kind");

    const ColumnKind kinds[] = {ColumnKind::Text, ColumnKind::Memo, ColumnKind::Integer, ColumnKind::SmallInteger,
        ColumnKind::DateTime, ColumnKind::Date, ColumnKind::Real, ColumnKind::Blob};
    for (ColumnKind kind : kinds) {
        const QString declared = Schema::declaredType({"c", kind, 30});
        QTest::addRow("ours: %s", qPrintable(declared)) << declared << int(kind);
    }
    QTest::newRow("wider text column") << "TEXT(255)" << int(ColumnKind::Text);
    QTest::newRow("lower-case memo") << "memo" << int(ColumnKind::Memo);
    QTest::newRow("plain TEXT is unbounded") << "TEXT" << int(ColumnKind::Memo);
    QTest::newRow("varchar") << "VARCHAR(40)" << int(ColumnKind::Text);
    QTest::newRow("bigint by affinity") << "BIGINT" << int(ColumnKind::Integer);
    QTest::newRow("no declared type") << "" << int(ColumnKind::Blob);
    QTest::newRow("double by affinity") << "DOUBLE" << int(ColumnKind::Real);
}

void TestSchema::declaredTypesReadBack()
{
    QFETCH(QString, declared);
    QFETCH(int, kind);
    QCOMPARE(int(Schema::kindOfDeclaredType(declared)), kind);
}

void TestSchema::storedDateForms()
{
    const QDateTime when(QDate(2003, 4, 5), QTime(6, 7, 8));
    QCOMPARE(Schema::dateTimeText(when), "2003-04-05 06:07:08");
    // A date is stored as its midnight, so that it compares with date-times.
    QCOMPARE(Schema::dateText(when.date()), "2003-04-05 00:00:00");
    QCOMPARE(Schema::dateTimeFromText("2003-04-05 06:07:08"), when);
    QCOMPARE(Schema::dateTimeFromText("2003-04-05"), QDateTime(when.date(), QTime(0, 0)));
    QCOMPARE(Schema::dateFromText("2003-04-05 06:07:08"), when.date());
    QVERIFY(!Schema::dateTimeFromText("5 April 2003").isValid());
    QCOMPARE(Schema::dateTimeText(QDateTime()), QString());
}

void TestSchema::buildRefusesExistingFile()
{
    const QString path = m_dir.filePath("existing.mdb");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("the user's data");
    file.close();
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, Schema::createCollectionFile(path));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), "the user's data");
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, Schema::createCollectionFile(m_dir.path()));
}

void TestSchema::failedBuildLeavesNothing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("broken.mdb");
    QVERIFY_THROWS_EXCEPTION(EEngineError, Schema::buildDatabaseFile(path, [](sqlite3 *db) {
        Schema::createTables(db, Schema::CollectionTables);
        Schema::executeSql(db, "INSERT INTO NoSuchTable VALUES (1)");
    }));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestSchema::buildCanReplace()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("template.mdb");
    Schema::createExportTemplate(path, RecordKind::Illustrations);
    Schema::buildDatabaseFile(
        path, [](sqlite3 *db) { Schema::createTables(db, Schema::SermonExportTables); }, true);
    QCOMPARE(queryFile(path, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'"),
        (QList<QVariantList> {{"SermonExport"}}));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList {"template.mdb"});
}

void TestSchema::fixtureWritesGivenRecords()
{
    NUV_FILE_ONLY("it reads the fixture's file");
    TestCollection c;
    c.addIllustration({{"Title", "A cat"}, {"Illustration", "{\\rtf1\\ansi A cat}"}, {"MorvaneID", 12345},
        {"Entered", QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6))}});
    c.addIllustration({{"Title", "No ID"}, {"MorvaneID", QVariant()}});
    c.addSermon({{"Title", "On patience"}, {"DatePreached", QDate(1999, 12, 31)}});
    c.addTopic("Cats");
    const QString path = c.write(m_dir);
    QCOMPARE(path, m_dir.filePath("vessa.mdb"));

    QCOMPARE(queryFile(path, "SELECT Number, Title, Illustration, MorvaneID, Entered FROM Illustrations ORDER BY 1"),
        (QList<QVariantList> {{1, "A cat", "{\\rtf1\\ansi A cat}", 12345, "2001-02-03 04:05:06"},
            {2, "No ID", QVariant(), QVariant(), QVariant()}}));
    QCOMPARE(queryFile(path, "SELECT SermAuto, Type, Title, DatePreached FROM Sermons"),
        (QList<QVariantList> {{1, 1, "On patience", "1999-12-31 00:00:00"}}));
    QCOMPARE(queryFile(path, "SELECT Name FROM tblIllTopics"), (QList<QVariantList> {{"Cats"}}));
    QCOMPARE(queryFile(path, "PRAGMA integrity_check"), (QList<QVariantList> {{"ok"}}));
}

void TestSchema::fixtureRejectsUnknownColumn()
{
    TestCollection c;
    c.addIllustration({{"Titel", "typo"}});
    QVERIFY_THROWS_EXCEPTION(EEngineError, c.write(m_dir, "typo.mdb"));
    QVERIFY(!QFile::exists(m_dir.filePath("typo.mdb")));
}

void TestSchema::fixtureSupplement()
{
    TestSupplement s;
    s.addCommand("AddRecords", "NewIll", "Morvane's Illustrations", "Add new illustrations");
    s.addCommand("DeleteRecords", "OldSerm", "Sermons");
    s.addSourceRow("NewIll", RecordKind::Illustrations, {{"Title", "Fresh"}, {"MorvaneID", 501}});
    s.addSourceRow("NewIll", RecordKind::Illustrations, {{"Title", "Fresher"}, {"MorvaneID", 502}});
    s.addSourceRow("OldSerm", RecordKind::Sermons, {{"Morv-serm-ID", 77}, {"Type", 1}});
    const QString path = s.write(m_dir);

    QCOMPARE(queryFile(path, "SELECT Command, srcName, destName, Comments FROM tblCommand"),
        (QList<QVariantList> {{"AddRecords", "NewIll", "Morvane's Illustrations", "Add new illustrations"},
            {"DeleteRecords", "OldSerm", "Sermons", ""}}));
    QCOMPARE(queryFile(path, "SELECT MorvaneID FROM NewIll ORDER BY 1"), (QList<QVariantList> {{501}, {502}}));
    QCOMPARE(::storedColumns(path, "NewIll").size(), 20);
    QCOMPARE(queryFile(path, "SELECT \"Morv-serm-ID\" FROM OldSerm"), (QList<QVariantList> {{77}}));
}

QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"

#include "store/engine.h"
#include "store/serverengine.h"
#include "support/fixturepaths.h"
#include "support/readonlypath.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray jetHeader(const char *signature)
{
    QByteArray bytes(2048, '\0');
    bytes[1] = 1;
    bytes.replace(4, int(qstrlen(signature)), signature);
    return bytes;
}

qint64 scalar(EngineDatabase &db, const QString &sql)
{
    EngineStatement statement = db.prepare(sql);
    if (!statement.step())
        return -1;
    return statement.int64(0);
}

// Files attached for links.
int attachedCount(EngineDatabase &db)
{
    return int(
        scalar(db, QStringLiteral("SELECT count(*) FROM pragma_database_list WHERE name NOT IN ('main', 'temp')")));
}

} // namespace

class TestEngine : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    int m_files = 0;

    QString newPath() { return m_dir.filePath(QStringLiteral("db%1.mdb").arg(++m_files)); }

    // A collection with `rows` illustrations; returns its path.
    QString makeCollection(int rows)
    {
        const QString path = newPath();
        EngineDatabase db;
        db.create(path);
        db.executeNative(QStringLiteral(
            "CREATE TABLE Illustrations (Number INTEGER PRIMARY KEY AUTOINCREMENT, Topics TEXT COLLATE NOCASE, "
            "MorvaneID INTEGER, Illustration TEXT, do_not_update INTEGER);"
            "CREATE TABLE tblIllTopics (Name TEXT COLLATE NOCASE);"));
        EngineTransaction transaction(db);
        EngineStatement insert = db.prepare(
            QStringLiteral("INSERT INTO Illustrations (Topics, MorvaneID, Illustration) VALUES (?1, ?2, ?3)"));
        for (int i = 1; i <= rows; ++i) {
            insert.bind(1, QStringLiteral("Topic %1").arg(i));
            insert.bind(2, i * 10);
            insert.bind(3, QString(200, QLatin1Char('a' + i % 26)));
            insert.step();
            insert.reset();
        }
        transaction.commit();
        return path;
    }

    // A supplement file with a table `name` of MorvaneID/Topics rows.
    QString makeSupplement(const QString &name, const QList<std::pair<int, QString>> &rows)
    {
        const QString path = newPath();
        EngineDatabase db;
        db.create(path);
        db.executeNative(QStringLiteral("CREATE TABLE %1 (MorvaneID INTEGER, Topics TEXT)").arg(sqliteQuoteName(name)));
        for (const auto &[id, topics] : rows) {
            EngineStatement insert
                = db.prepare(QStringLiteral("INSERT INTO %1 VALUES (?1, ?2)").arg(sqliteQuoteName(name)));
            insert.bind(1, id);
            insert.bind(2, topics);
            insert.step();
        }
        return path;
    }

    static QString sqliteQuoteName(const QString &name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

    QStringList folderEntries() const { return QDir(m_dir.path()).entryList(QDir::Files, QDir::Name); }

private Q_SLOTS:
    // A libpq address or a service names a server; anything else is a file. What is logged of an address
    // never holds its password.
    void serverAddresses_data()
    {
        QTest::addColumn<QString>("database");
        QTest::addColumn<bool>("server");
        QTest::addColumn<QString>("logged");
        QTest::newRow("URI") << "postgresql://pastor:sola%20gratia@db.example.org:5433/vessa?sslmode=require" << true
                             << "host=db.example.org port=5433 dbname=vessa user=pastor";
        QTest::newRow("short URI scheme")
            << "postgres://db.example.org/vessa" << true << "host=db.example.org dbname=vessa";
        QTest::newRow("service") << "service=church" << true << "service=church";
        QTest::newRow("file") << "Data/vessa.mdb" << false << "";
        QTest::newRow("file named like a scheme") << "postgresql.mdb" << false << "";
    }

    void serverAddresses()
    {
        QFETCH(QString, database);
        QTEST(isServerAddress(database), "server");
        if (isServerAddress(database)) {
            QTEST(serverAddressWithoutSecrets(database), "logged");
            QVERIFY(!serverAddressWithoutSecrets(database).contains(QLatin1String("gratia")));
        }
    }

    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(engineIsInstalled());
        QCOMPARE(engineVersionText(), QString::fromLatin1(sqlite3_libversion()));
    }

    void openRefusesWhatIsNoDatabase_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        QTest::newRow("Access 97 file") << jetHeader("Standard Jet DB")
                                        << "is an Access (Jet) database file, not a NUV collection";
        QTest::newRow("Access 2007 file")
            << jetHeader("Standard ACE DB") << "is an Access (Jet) database file, not a NUV collection";
        QTest::newRow("text file") << QByteArray("Topics,Title\nGrace,Amazing\n") << "is a text file, not a database.";
        QTest::newRow("binary file") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << "is not a database.";
        QTest::newRow("empty file") << QByteArray() << "is an empty file, not a database.";
    }

    void openRefusesWhatIsNoDatabase()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        const QString path = newPath();
        writeFile(path, content);
        EngineDatabase db;
        try {
            db.open(path);
            QFAIL("the file was opened");
        } catch (const EEngineError &e) {
            QVERIFY2(e.message().contains(message), qPrintable(e.message()));
            QVERIFY(e.message().contains(path));
        }
        QVERIFY(!db.isOpen());
        QCOMPARE(readFile(path), content);
    }

    void openRefusesARealAccessFile()
    {
        const QString legacy = QStringLiteral(NUV_FIXTURES_DIR "/legacy/legacy-collection.mdb");
        if (!QFile::exists(legacy))
            QSKIP("the legacy Access collection is not on this machine");
        EngineDatabase db;
        QVERIFY_THROWS_EXCEPTION(EEngineError, db.open(legacy));
        try {
            db.open(legacy);
        } catch (const EEngineError &e) {
            QVERIFY2(e.message().contains(QLatin1String("Access (Jet) database file")), qPrintable(e.message()));
        }
    }

    void openRefusesAMissingFileAndCreateAnExistingOne()
    {
        EngineDatabase db;
        const QString missing = m_dir.filePath(QStringLiteral("missing.mdb"));
        QVERIFY_THROWS_EXCEPTION(EEngineError, db.open(missing));
        QVERIFY(!QFile::exists(missing));
        const QString existing = makeCollection(1);
        QVERIFY_THROWS_EXCEPTION(EEngineError, db.create(existing));
        QVERIFY(!db.isOpen());
    }

    void createdFileIsADatabaseInDeleteJournalMode()
    {
        const QString path = newPath();
        {
            EngineDatabase db;
            db.create(path);
        }
        QVERIFY(readFile(path).startsWith("SQLite format 3"));
        EngineDatabase db;
        db.open(path);
        EngineStatement mode = db.prepare(QStringLiteral("PRAGMA journal_mode"));
        QVERIFY(mode.step());
        QCOMPARE(mode.text(0), QStringLiteral("delete"));
    }

    void executeCountsTheRowsOfItsOwnStatement()
    {
        EngineDatabase db;
        db.open(makeCollection(5));
        QCOMPARE(db.execute("UPDATE [Illustrations] SET [do_not_update] = 1 WHERE [Number] <= 3"), 3);
        QCOMPARE(db.execute("SELECT * FROM [Illustrations]"), 0);
        QCOMPARE(db.execute("CREATE TABLE [Extra] ([Name] TEXT)"), 0);
        QCOMPARE(db.execute("INSERT INTO [tblIllTopics] ([Name]) SELECT [Topics] FROM [Illustrations]"), 5);
        QCOMPARE(db.execute("DELETE FROM [Illustrations] WHERE [Number] = 99"), 0);
        QCOMPARE(db.execute("INSERT INTO [tblIllTopics] ([Name]) VALUES (\"One\")"), 1);
        QCOMPARE(db.lastInsertRowId(), 6);
    }

    void engineErrorsCarrySqliteText()
    {
        EngineDatabase db;
        db.open(makeCollection(1));
        try {
            db.execute("SELECT [Nope] FROM [Illustrations]");
            QFAIL("no error");
        } catch (const EEngineError &e) {
            QCOMPARE(e.message(), QStringLiteral("no such column: Nope"));
        }
        QVERIFY_THROWS_EXCEPTION(EEngineError, db.prepare(QStringLiteral("SELECT 1; SELECT 2")));
    }

    void statementBindsAndReadsTypedValues()
    {
        EngineDatabase db;
        db.open(makeCollection(0));
        db.executeNative(QStringLiteral("CREATE TABLE T (I INTEGER, R REAL, S TEXT, B BLOB, D DATETIME)"));
        EngineStatement insert = db.prepare(QStringLiteral("INSERT INTO T VALUES (:i, :r, :s, :b, :d)"));
        QCOMPARE(insert.parameterCount(), 5);
        insert.bind(QStringLiteral("i"), qint64(1) << 40);
        insert.bind(QStringLiteral(":r"), 2.5);
        insert.bind(QStringLiteral("s"), QStringLiteral("Grâce"));
        insert.bind(QStringLiteral("b"), QByteArray("\0\1\2", 3));
        insert.bind(QStringLiteral("d"), QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)));
        QVERIFY(!insert.isReadOnly());
        QVERIFY(!insert.step());
        QVERIFY_THROWS_EXCEPTION(EEngineError, insert.bind(QStringLiteral("missing"), 1));
        insert.reset();
        insert.clearBindings();
        QVERIFY(!insert.step());

        EngineStatement select = db.prepare(QStringLiteral("SELECT I, R, S, B, D, I + 1 FROM T ORDER BY rowid"));
        QVERIFY(select.isReadOnly());
        QCOMPARE(select.columnCount(), 6);
        QCOMPARE(select.columnName(2), QStringLiteral("S"));
        QCOMPARE(select.columnDeclType(4), QStringLiteral("DATETIME"));
        QCOMPARE(select.columnDeclType(5), QString());
        QVERIFY(select.step());
        QCOMPARE(select.value(0), QVariant(qint64(1) << 40));
        QCOMPARE(select.value(1), QVariant(2.5));
        QCOMPARE(select.value(2), QVariant(QStringLiteral("Grâce")));
        QCOMPARE(select.value(3), QVariant(QByteArray("\0\1\2", 3)));
        QCOMPARE(select.text(4), QStringLiteral("2001-02-03 04:05:06"));
        QVERIFY(select.step());
        for (int c = 0; c < 5; ++c) {
            QVERIFY(select.isNull(c));
            QVERIFY(!select.value(c).isValid());
        }
        QVERIFY(!select.step());

        EngineStatement moved = std::move(select);
        QVERIFY(moved.isValid());
        QVERIFY(!select.isValid());
    }

    void tableNamesLeaveOutSqliteObjects()
    {
        EngineDatabase db;
        db.open(makeCollection(2));
        db.executeNative(QStringLiteral("CREATE VIEW StoredQuery AS SELECT 1; CREATE TABLE \"Last Table\" (x)"));
        QCOMPARE(db.tableNames(), QStringList({"Illustrations", "Last Table", "tblIllTopics"}));
        QCOMPARE(db.queryNames(), QStringList({"StoredQuery"}));
        QVERIFY(db.hasTable(QStringLiteral("ILLUSTRATIONS")));
        QVERIFY(!db.hasTable(QStringLiteral("sqlite_sequence")));
        QCOMPARE(db.columnNames(QStringLiteral("Illustrations")),
            QStringList({"Number", "Topics", "MorvaneID", "Illustration", "do_not_update"}));
        QCOMPARE(db.keyColumn(QStringLiteral("Illustrations")), QStringLiteral("Number"));
        QCOMPARE(db.keyColumn(QStringLiteral("tblIllTopics")), QStringLiteral("rowid"));
        QVERIFY_THROWS_EXCEPTION(EEngineError, db.columnNames(QStringLiteral("Nothing")));
    }

    void transactionsRollBackUnlessCommitted()
    {
        EngineDatabase db;
        db.open(makeCollection(3));
        {
            EngineTransaction outer(db);
            db.execute("DELETE FROM [Illustrations] WHERE [Number] = 1");
            {
                EngineTransaction inner(db);
                db.execute("DELETE FROM [Illustrations]");
            }
            QCOMPARE(scalar(db, QStringLiteral("SELECT count(*) FROM Illustrations")), 2);
            {
                EngineTransaction inner(db);
                db.execute("DELETE FROM [Illustrations] WHERE [Number] = 2");
                inner.commit();
            }
            QCOMPARE(scalar(db, QStringLiteral("SELECT count(*) FROM Illustrations")), 1);
        }
        QVERIFY(!db.inTransaction());
        QCOMPARE(scalar(db, QStringLiteral("SELECT count(*) FROM Illustrations")), 3);
        {
            EngineTransaction transaction(db);
            db.execute("DELETE FROM [Illustrations] WHERE [Number] = 3");
            transaction.commit();
        }
        QCOMPARE(scalar(db, QStringLiteral("SELECT count(*) FROM Illustrations")), 2);
    }

    void linkFeedsInsertSelectAndUpdateJoin()
    {
        EngineDatabase db;
        db.open(makeCollection(3));
        const QString supplement = makeSupplement(
            QStringLiteral("New Ills"), {{20, QStringLiteral("Changed")}, {40, QStringLiteral("Added")}});
        db.linkExternalTable(QStringLiteral("New Ills"), supplement, QStringLiteral("New Ills"));
        QVERIFY(db.isLinkedTable(QStringLiteral("new ills")));
        QCOMPARE(db.tableNames(), QStringList({"Illustrations", "New Ills", "tblIllTopics"}));
        QCOMPARE(db.columnNames(QStringLiteral("New Ills")), QStringList({"MorvaneID", "Topics"}));

        QCOMPARE(db.execute("INSERT INTO [Illustrations] ([Topics],[MorvaneID]) SELECT [Topics],[MorvaneID] FROM "
                            "[New Ills] WHERE [New Ills].[MorvaneID] NOT IN (SELECT [Illustrations].[MorvaneID] FROM "
                            "[New Ills] INNER JOIN [Illustrations] ON "
                            "[New Ills].[MorvaneID]=[Illustrations].[MorvaneID])"),
            1);
        QCOMPARE(
            db.execute("UPDATE [Illustrations] INNER JOIN [New Ills] ON "
                       "[Illustrations].[MorvaneID]=[New Ills].[MorvaneID] SET  "
                       "[Illustrations].[Topics]=[New Ills].[Topics] WHERE [Illustrations].[do_not_update] IS NULL"),
            2);
        EngineStatement rows
            = db.prepare(QStringLiteral("SELECT MorvaneID, Topics FROM Illustrations ORDER BY Number"));
        QStringList seen;
        while (rows.step())
            seen << QStringLiteral("%1 %2").arg(rows.int64(0)).arg(rows.text(1));
        QCOMPARE(seen, QStringList({"10 Topic 1", "20 Changed", "30 Topic 3", "40 Added"}));

        // Links only read: writing through one is refused and the supplement keeps its rows.
        QVERIFY_THROWS_EXCEPTION(EEngineError, db.execute("DELETE FROM [New Ills]"));
        db.deleteTable(QStringLiteral("New Ills"));
        QVERIFY(!db.hasTable(QStringLiteral("New Ills")));
        QCOMPARE(attachedCount(db), 0);
        EngineDatabase check;
        check.open(supplement);
        QCOMPARE(scalar(check, QStringLiteral("SELECT count(*) FROM \"New Ills\"")), 2);
    }

    void linksShareOneAttachmentPerFile()
    {
        EngineDatabase db;
        db.open(makeCollection(1));
        const QString supplement = makeCollection(2);
        db.linkExternalTable(QStringLiteral("SupIll"), supplement, QStringLiteral("Illustrations"));
        db.linkExternalTable(QStringLiteral("SupTopics"), supplement, QStringLiteral("tblIllTopics"));
        QCOMPARE(attachedCount(db), 1);
        QCOMPARE(scalar(db, QStringLiteral("SELECT count(*) FROM SupIll")), 2);
        db.deleteTable(QStringLiteral("SupIll"));
        QCOMPARE(attachedCount(db), 1);
        db.deleteTable(QStringLiteral("SupTopics"));
        QCOMPARE(attachedCount(db), 0);
        QCOMPARE(db.tableNames(), QStringList({"Illustrations", "tblIllTopics"}));
    }

    void linkNeverReplacesARealTable()
    {
        EngineDatabase db;
        db.open(makeCollection(3));
        const QString supplement = makeSupplement(QStringLiteral("Illustrations"), {{1, QStringLiteral("x")}});
        try {
            db.linkExternalTable(QStringLiteral("illustrations"), supplement, QStringLiteral("Illustrations"));
            QFAIL("the link replaced a table");
        } catch (const EEngineError &e) {
            QVERIFY2(e.message().contains(QLatin1String("a link never replaces it")), qPrintable(e.message()));
        }
        QCOMPARE(attachedCount(db), 0);
        QCOMPARE(scalar(db, QStringLiteral("SELECT count(*) FROM Illustrations")), 3);
        QVERIFY(!db.isLinkedTable(QStringLiteral("Illustrations")));
        db.deleteTable(QStringLiteral("tblIllTopics"));
        QCOMPARE(db.tableNames(), QStringList({"Illustrations"}));
    }

    void linkRefusals_data()
    {
        QTest::addColumn<QString>("localName");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing file") << "L"
                                      << "missing.mdb"
                                      << "T"
                                      << "Could not find file";
        QTest::newRow("missing source table") << "L"
                                              << "sup"
                                              << "Nothing"
                                              << "Could not find table 'Nothing'";
        QTest::newRow("name already linked") << "Linked"
                                             << "sup"
                                             << "T"
                                             << "Object 'Linked' already exists.";
        QTest::newRow("Access file") << "L"
                                     << "jet"
                                     << "T"
                                     << "Access (Jet) database file";
    }

    void linkRefusals()
    {
        QFETCH(QString, localName);
        QFETCH(QString, file);
        QFETCH(QString, source);
        QFETCH(QString, message);
        EngineDatabase db;
        db.open(makeCollection(1));
        const QString supplement = makeSupplement(QStringLiteral("T"), {{1, QStringLiteral("x")}});
        db.linkExternalTable(QStringLiteral("Linked"), supplement, QStringLiteral("T"));
        const QString jet = newPath();
        writeFile(jet, jetHeader("Standard Jet DB"));
        const QString target = file == QLatin1String("sup") ? supplement
            : file == QLatin1String("jet")                  ? jet
                                                            : m_dir.filePath(file);
        try {
            db.linkExternalTable(localName, target, source);
            QFAIL("the link was made");
        } catch (const EEngineError &e) {
            QVERIFY2(e.message().contains(message), qPrintable(e.message()));
        }
        QCOMPARE(db.tableNames(), QStringList({"Illustrations", "Linked", "tblIllTopics"}));
        QCOMPARE(attachedCount(db), 1);
    }

    // The import links, reads and removes the link inside the task's transaction.
    void linkInsideATransaction_data()
    {
        QTest::addColumn<bool>("commit");
        QTest::newRow("committed") << true;
        QTest::newRow("rolled back") << false;
    }

    void linkInsideATransaction()
    {
        QFETCH(bool, commit);
        EngineDatabase db;
        db.open(makeCollection(1));
        const QString supplement = makeSupplement(QStringLiteral("NewIll"), {{40, QStringLiteral("Added")}});
        {
            EngineTransaction transaction(db);
            db.linkExternalTable(QStringLiteral("NewIll"), supplement, QStringLiteral("NewIll"));
            QCOMPARE(db.execute("INSERT INTO [Illustrations] ([Topics],[MorvaneID]) SELECT [Topics],[MorvaneID] FROM "
                                "[NewIll]"),
                1);
            db.deleteTable(QStringLiteral("NewIll"));
            QVERIFY(!db.hasTable(QStringLiteral("NewIll")));
            // SQLite cannot detach a file that the transaction has read.
            QCOMPARE(attachedCount(db), 1);
            if (commit)
                transaction.commit();
        }
        QCOMPARE(attachedCount(db), 0);
        QVERIFY(!db.hasTable(QStringLiteral("NewIll")));
        QCOMPARE(scalar(db, QStringLiteral("SELECT count(*) FROM Illustrations")), commit ? 2 : 1);
        // The same name links again afterwards.
        db.linkExternalTable(QStringLiteral("NewIll"), supplement, QStringLiteral("NewIll"));
        QCOMPARE(scalar(db, QStringLiteral("SELECT count(*) FROM NewIll")), 1);
    }

    void rollbackPutsLinksBackAsTheyWere()
    {
        EngineDatabase db;
        db.open(makeCollection(1));
        const QString first = makeSupplement(QStringLiteral("Old"), {{1, QStringLiteral("x")}});
        const QString second = makeSupplement(QStringLiteral("New"), {{2, QStringLiteral("y")}});
        db.linkExternalTable(QStringLiteral("Old"), first, QStringLiteral("Old"));
        {
            EngineTransaction transaction(db);
            db.deleteTable(QStringLiteral("Old"));
            db.linkExternalTable(QStringLiteral("New"), second, QStringLiteral("New"));
            {
                EngineTransaction inner(db);
                db.deleteTable(QStringLiteral("New"));
            }
            QVERIFY(db.isLinkedTable(QStringLiteral("New")));
            QCOMPARE(scalar(db, QStringLiteral("SELECT count(*) FROM New")), 1);
        }
        QCOMPARE(db.tableNames(), QStringList({"Illustrations", "Old", "tblIllTopics"}));
        QCOMPARE(scalar(db, QStringLiteral("SELECT count(*) FROM Old")), 1);
        QCOMPARE(attachedCount(db), 1);
        db.deleteTable(QStringLiteral("Old"));
        QCOMPARE(attachedCount(db), 0);
    }

    void aFailedLinkInsideATransactionLeavesNoFileAttached()
    {
        EngineDatabase db;
        db.open(makeCollection(1));
        const QString supplement = makeSupplement(QStringLiteral("T"), {{1, QStringLiteral("x")}});
        {
            EngineTransaction transaction(db);
            QVERIFY_THROWS_EXCEPTION(
                EEngineError, db.linkExternalTable(QStringLiteral("L"), supplement, QStringLiteral("Nothing")));
            transaction.commit();
        }
        QCOMPARE(attachedCount(db), 0);
        QCOMPARE(db.tableNames(), QStringList({"Illustrations", "tblIllTopics"}));
    }

    void deleteTableOfAnUnknownNameFails()
    {
        EngineDatabase db;
        db.open(makeCollection(1));
        try {
            db.deleteTable(QStringLiteral("Nothing"));
            QFAIL("nothing was deleted");
        } catch (const EEngineError &e) {
            QCOMPARE(e.message(), QStringLiteral("no such table: main.Nothing"));
        }
    }

    void compactionKeepsEveryRowAndLeavesNoTemporaryFile()
    {
        const QString path = makeCollection(400);
        {
            EngineDatabase db;
            db.open(path);
            db.execute("DELETE FROM [Illustrations] WHERE [Number] > 100");
        }
        const QStringList before = folderEntries();
        const qint64 sizeBefore = QFileInfo(path).size();
        compactDatabaseFile(path);
        QCOMPARE(folderEntries(), before);
        QVERIFY(QFileInfo(path).size() < sizeBefore);
        EngineDatabase db;
        db.open(path);
        QCOMPARE(scalar(db, QStringLiteral("SELECT count(*) FROM Illustrations")), 100);
        QCOMPARE(scalar(db, QStringLiteral("SELECT sum(MorvaneID) FROM Illustrations")), 10 * 100 * 101 / 2);
        QCOMPARE(scalar(db, QStringLiteral("SELECT max(Number) FROM Illustrations")), 100);
        EngineStatement integrity = db.prepare(QStringLiteral("PRAGMA integrity_check"));
        QVERIFY(integrity.step());
        QCOMPARE(integrity.text(0), QStringLiteral("ok"));
    }

    void failedCompactionLeavesTheOriginal_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("Access file") << jetHeader("Standard Jet DB");
        QTest::newRow("text file") << QByteArray("not a database\n");
        // A valid header over a damaged body: the copy itself fails.
        QByteArray damaged = readFile(makeCollection(50));
        for (qsizetype i = 4096; i < damaged.size(); i += 7)
            damaged[i] = char(0xA5);
        QTest::newRow("damaged database") << damaged;
    }

    void failedCompactionLeavesTheOriginal()
    {
        QFETCH(QByteArray, content);
        const QString path = newPath();
        writeFile(path, content);
        const QStringList before = folderEntries();
        QVERIFY_THROWS_EXCEPTION(EEngineError, compactDatabaseFile(path));
        QCOMPARE(readFile(path), content);
        QCOMPARE(folderEntries(), before);
    }

    void compactionInAReadOnlyFolderFails()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ro.mdb"));
        {
            EngineDatabase db;
            db.create(path);
            db.executeNative(QStringLiteral("CREATE TABLE T (x); INSERT INTO T VALUES (1)"));
        }
        const QByteArray content = readFile(path);
        {
            const ReadOnlyPath readOnly(dir.path());
            if (!readOnly.isReadOnly())
                QSKIP("nothing is read-only for this user here");
            QVERIFY_THROWS_EXCEPTION(EEngineError, compactDatabaseFile(path));
        }
        QCOMPARE(readFile(path), content);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({"ro.mdb"}));
    }

    // A file the user cannot write, or one in a folder the user cannot write (where the journal would go),
    // opens read-only and says why; reading works and a change names the file and what to do.
    void readOnlyFilesOpenReadOnly_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QString>("reason");
        QTest::newRow("read-only file") << false << QStringLiteral("the file is read-only");
        QTest::newRow("read-only folder") << true << QStringLiteral("its folder is read-only");
    }

    void readOnlyFilesOpenReadOnly()
    {
        QFETCH(bool, folder);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ro.mdb"));
        {
            EngineDatabase db;
            db.create(path);
            db.executeNative(QStringLiteral("CREATE TABLE T (x); INSERT INTO T VALUES (1)"));
        }
        const ReadOnlyPath readOnly(folder ? dir.path() : path);
        if (!readOnly.isReadOnly())
            QSKIP("nothing is read-only for this user here");
        EngineDatabase db;
        db.open(path);
        QCOMPARE(db.readOnlyReason(), reason);
        QCOMPARE(scalar(db, QStringLiteral("SELECT count(*) FROM T")), 1);
        try {
            db.execute(QStringLiteral("UPDATE [T] SET [x] = 2"));
            QFAIL("the change was made");
        } catch (const EEngineError &e) {
            QVERIFY2(
                e.message().startsWith(
                    QStringLiteral("Cannot change '%1': it is open read-only (").arg(QDir::toNativeSeparators(path))),
                qPrintable(e.message()));
            QVERIFY2(e.message().contains(QStringLiteral("Searching still works")), qPrintable(e.message()));
        }
    }

    void writableFileHasNoReadOnlyReason()
    {
        const QString path = newPath();
        EngineDatabase db;
        db.create(path);
        db.close();
        db.open(path);
        QCOMPARE(db.readOnlyReason(), QString());
        QCOMPARE(checkDatabasePages(path), QString());
    }

    // Another program's write lock: the open waits for it (five seconds), then names the file and the remedy.
    void fileLockedByAnotherProgram()
    {
        const QString path = newPath();
        EngineDatabase other;
        other.create(path);
        other.executeNative(QStringLiteral("CREATE TABLE T (x); INSERT INTO T VALUES (1)"));
        EngineDatabase db;
        db.open(path);
        db.setBusyTimeout(0);
        other.executeNative(QStringLiteral("BEGIN EXCLUSIVE"));
        const QString remedy = QStringLiteral("another program has locked it (database is locked). Close that "
                                              "program, or wait until it has finished, and try again.");
        const QString shown = QDir::toNativeSeparators(path);
        try {
            scalar(db, QStringLiteral("SELECT count(*) FROM T"));
            QFAIL("the read ran");
        } catch (const EEngineError &e) {
            QCOMPARE(e.message(), QStringLiteral("Cannot read '%1': %2").arg(shown, remedy));
        }
        db.close();
        try {
            db.open(path);
            QFAIL("the open succeeded");
        } catch (const EEngineError &e) {
            QCOMPARE(e.message(), QStringLiteral("Cannot open '%1': %2").arg(shown, remedy));
        }
        other.executeNative(QStringLiteral("COMMIT"));
        db.open(path);
        QCOMPARE(scalar(db, QStringLiteral("SELECT count(*) FROM T")), 1);
    }

    // The page check finds damaged pages; a file marked damaged is read-only from then on, so what can be
    // read stays readable, and a read that meets the damage says what to do.
    void damagedFileOpensReadOnly()
    {
        const QString path = newPath();
        {
            EngineDatabase db;
            db.create(path);
            db.executeNative(QStringLiteral("PRAGMA page_size=4096; VACUUM; CREATE TABLE Small (x); "
                                            "INSERT INTO Small VALUES (1); CREATE TABLE Big (t TEXT)"));
            db.executeNative(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                            "WHERE i < 2000) INSERT INTO Big SELECT printf('%0100d', i) FROM n"));
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.size() > 20 * 4096);
        QVERIFY(file.seek(10 * 4096));
        file.write(QByteArray(4096, '\x55'));
        file.close();

        const QString damage = checkDatabasePages(path);
        QVERIFY2(damage.startsWith(QStringLiteral("Page ")), qPrintable(damage));
        EngineDatabase db;
        db.open(path);
        QCOMPARE(db.readOnlyReason(), QString());
        db.markDamaged(damage);
        QCOMPARE(db.damage(), damage);
        QCOMPARE(db.readOnlyReason(), QStringLiteral("the file is damaged"));
        QCOMPARE(scalar(db, QStringLiteral("SELECT x FROM Small")), 1);
        QVERIFY_THROWS_EXCEPTION(EEngineError, db.execute(QStringLiteral("UPDATE [Small] SET [x] = 2")));
        try {
            scalar(db, QStringLiteral("SELECT count(*) FROM Big WHERE t LIKE '%7%'"));
            QFAIL("the damaged table read whole");
        } catch (const EEngineError &e) {
            QVERIFY2(e.message().startsWith(
                         QStringLiteral("Cannot read '%1': the file is damaged (").arg(QDir::toNativeSeparators(path))),
                qPrintable(e.message()));
            QVERIFY2(
                e.message().endsWith(QStringLiteral("Restore the collection from a backup.")), qPrintable(e.message()));
        }
    }
};

QTEST_GUILESS_MAIN(TestEngine)
#include "tst_engine.moc"

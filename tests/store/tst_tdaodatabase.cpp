#include "store/tdaodatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

QString makeCollection(const QString &path)
{
    EngineDatabase db;
    db.create(path);
    db.executeNative(QStringLiteral("CREATE TABLE Illustrations (Number INTEGER PRIMARY KEY, Topics TEXT);"
                                    "CREATE TABLE tblIllTopics (Name TEXT);"
                                    "CREATE VIEW RecentQuery AS SELECT * FROM Illustrations;"
                                    "INSERT INTO Illustrations (Topics) VALUES ('Grace'), ('Hope');"));
    return path;
}

// A file whose header bytes 156 and 157 hold `marker`, of `size` bytes in all.
void writeHeaderFile(const QString &path, const QByteArray &marker, int size)
{
    QByteArray bytes(size, '\0');
    bytes.replace(0, 16, QByteArray("SQLite format 3\0", 16));
    if (size >= 158)
        bytes.replace(156, marker.size(), marker);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class CountingDataset : public DaoDatasetLink
{
public:
    explicit CountingDataset(TDaoDatabase &db)
        : m_db(db)
    {
        m_db.registerDataset(this);
    }
    void connectionClosing() override
    {
        ++closings;
        m_db.unregisterDataset(this);
    }
    int closings = 0;

private:
    TDaoDatabase &m_db;
};

} // namespace

using Change = std::function<void(TDaoDatabase &)>;
Q_DECLARE_METATYPE(Change)

class TestTDaoDatabase : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void defaults()
    {
        TDaoDatabase db;
        QCOMPARE(db.installedVersions(), QStringList({"3.5", "3.6"}));
        QCOMPARE(db.Version(), QStringLiteral("3.5"));
        QCOMPARE(db.VersionDetails(), QStringLiteral("3.51"));
        QCOMPARE(db.VersionInfo(), QStringLiteral("(In Access'97 mode)"));
        QCOMPARE(db.DatabaseType(), QStringLiteral("Access"));
        QCOMPARE(db.UserName(), QStringLiteral("Admin"));
        QCOMPARE(db.SystemDatabase(), QStringLiteral("system.mdb"));
        QCOMPARE(db.Workspace(), QStringLiteral("DaoWorkspace"));
        QCOMPARE(db.EngineType(), 2);
        QCOMPARE(db.QueryTimeout(), 60);
        QVERIFY(db.SmartOpen());
        QVERIFY(db.MdbVersionAutoDetect());
        QVERIFY(db.UsesDynamicDao());
        QVERIFY(!db.Exclusive() && !db.ReadOnly() && !db.LoginPrompt() && !db.PrivateEngine());
        QVERIFY(db.Password().isEmpty() && db.DatabasePassword().isEmpty() && db.Database().isEmpty());
        QVERIFY(!db.Connected());
    }

    void daoVersion()
    {
        TDaoDatabase db;
        db.F_Set_DaoVersion(QStringLiteral("3.60"));
        QCOMPARE(db.Version(), QStringLiteral("3.6"));
        QCOMPARE(db.VersionDetails(), QStringLiteral("3.6"));
        QCOMPARE(db.VersionInfo(), QStringLiteral("(In Access'2000 mode)"));
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, db.F_Set_DaoVersion(QStringLiteral("4.0")));
        QCOMPARE(db.Version(), QStringLiteral("3.6"));
        QCOMPARE(db.VersionDetails(), QStringLiteral("3.6"));
    }

    void openAndClose()
    {
        TDaoDatabase db;
        db.F_Set_Database(makeCollection(m_dir.filePath(QStringLiteral("open.mdb"))));
        db.Open();
        QVERIFY(db.Connected());
        QCOMPARE(db.tableNames(), QStringList({"Illustrations", "tblIllTopics"}));
        QCOMPARE(db.queryNames(), QStringList({"RecentQuery"}));
        db.Open();
        QVERIFY(db.Connected());
        CountingDataset first(db);
        CountingDataset second(db);
        db.Close();
        QVERIFY(!db.Connected());
        QCOMPARE(first.closings, 1);
        QCOMPARE(second.closings, 1);
        QVERIFY(db.datasets().empty());
        QVERIFY(db.tableNames().isEmpty());
        QVERIFY(db.queryNames().isEmpty());
        db.Close();
        QCOMPARE(first.closings, 1);
        db.F_Set_Active(true);
        QVERIFY(db.Connected());
    }

    void refusalsWhileConnected_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QString>("message");
        const auto row = [](const char *name, Change change, const char *message) {
            QTest::newRow(name) << change << QString::fromLatin1(message);
        };
        row(
            "Database", [](TDaoDatabase &d) { d.F_Set_Database(QStringLiteral("x.mdb")); },
            "TDaoDatabase.F_Set_Database: Cannot set Database while Database is connected!");
        row(
            "Version", [](TDaoDatabase &d) { d.F_Set_DaoVersion(QStringLiteral("3.6")); },
            "TDaoDatabase.F_Set_DaoVersion: Cannot set Dao Version while Database is connected!");
        row(
            "Exclusive", [](TDaoDatabase &d) { d.setExclusive(true); },
            "TDaoDatabase.F_Set_Exclusive: Cannot change Exclusive mode while Database is connected!");
        row(
            "ReadOnly", [](TDaoDatabase &d) { d.setReadOnly(true); },
            "TDaoDatabase.F_Set_ReadOnly: Cannot change ReadOnly mode while Database is connected!");
        row(
            "LoginPrompt", [](TDaoDatabase &d) { d.setLoginPrompt(true); },
            "TDaoDatabase.F_Set_LoginPrompt: Cannot change LoginPrompt mode while Database is connected!");
        row(
            "DatabaseType", [](TDaoDatabase &d) { d.setDatabaseType(QStringLiteral("ODBC")); },
            "TDaoDatabase.F_Set_DatabaseType: Cannot change DatabaseType while Database is connected!");
        row(
            "UserName", [](TDaoDatabase &d) { d.setUserName(QStringLiteral("Guest")); },
            "TDaoDatabase.F_Set_UserName: Cannot change UserName while Database is connected!");
        row(
            "Password", [](TDaoDatabase &d) { d.setPassword(QStringLiteral("p")); },
            "TDaoDatabase.F_Set_Password: Cannot change Password while Database is connected!");
        row(
            "DatabasePassword", [](TDaoDatabase &d) { d.setDatabasePassword(QStringLiteral("p")); },
            "TDaoDatabase.F_Set_DatabasePassword: Cannot change DatabasePassword while Database is connected!");
        row(
            "SystemDatabase", [](TDaoDatabase &d) { d.setSystemDatabase(QStringLiteral("s.mdw")); },
            "TDaoDatabase.F_Set_SystemDatabase: Cannot change SystemDatabase while Database is connected!");
        row(
            "SmartOpen", [](TDaoDatabase &d) { d.setSmartOpen(false); },
            "TDaoDatabase.F_Set_SmartOpen: Cannot change SmartOpen mode while Database is connected!");
        row(
            "EngineType", [](TDaoDatabase &d) { d.setEngineType(1); },
            "TDaoDatabase.F_Set_EngineType: Cannot change EngineType while Database is connected!");
        row(
            "PrivateEngine", [](TDaoDatabase &d) { d.setPrivateEngine(true); },
            "TDaoDatabase.F_Set_PrivateEngine: Cannot change PrivateEngine mode while Database is connected!");
        row(
            "Workspace", [](TDaoDatabase &d) { d.setWorkspace(QStringLiteral("W")); },
            "TDaoDatabase.F_Set_Workspace: Cannot change Workspace while Database is connected!");
        row(
            "QueryTimeout", [](TDaoDatabase &d) { d.setQueryTimeout(5); },
            "TDaoDatabase.F_Set_QueryTimeout: Cannot change QueryTimeout while Database is connected!");
        row(
            "MdbVersionAutoDetect", [](TDaoDatabase &d) { d.setMdbVersionAutoDetect(false); },
            "TDaoDatabase.F_Set_MdbVersionAutoDetect: Cannot change MdbVersionAutoDetect mode while Database is "
            "connected!");
        row(
            "UsesDynamicDao", [](TDaoDatabase &d) { d.setUsesDynamicDao(false); },
            "TDaoDatabase.F_Set_UsesDynamicDao: Cannot change UsesDynamicDao mode while Database is connected!");
    }

    void refusalsWhileConnected()
    {
        QFETCH(Change, change);
        QFETCH(QString, message);
        TDaoDatabase db;
        const QString path
            = makeCollection(m_dir.filePath(QStringLiteral("refuse%1.mdb").arg(QTest::currentDataTag())));
        db.F_Set_Database(path);
        db.Open();
        try {
            change(db);
            QFAIL("the change was made");
        } catch (const EDatabaseError &e) {
            QCOMPARE(e.message(), message);
        }
        QVERIFY(db.Connected());
        QCOMPARE(db.Database(), path);
        QCOMPARE(db.Version(), QStringLiteral("3.5"));
        // Closed, the same change is taken.
        db.Close();
        change(db);
    }

    void openRefusals_data()
    {
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("databaseType");
        QTest::addColumn<QString>("message");
        QTest::newRow("no database") << ""
                                     << "Access"
                                     << "TDaoDatabase.F_Set_Active: Database property is not defined!";
        QTest::newRow("no database type") << "x.mdb"
                                          << ""
                                          << "TDaoDatabase.F_Set_Active: DatabaseType property is not defined!";
    }

    void openRefusals()
    {
        QFETCH(QString, database);
        QFETCH(QString, databaseType);
        QFETCH(QString, message);
        TDaoDatabase db;
        db.F_Set_Database(database);
        db.setDatabaseType(databaseType);
        try {
            db.Open();
            QFAIL("opened");
        } catch (const EDatabaseError &e) {
            QCOMPARE(e.message(), message);
        }
        QVERIFY(!db.Connected());
    }

    void missingFileIsNamed()
    {
        TDaoDatabase db;
        db.setSmartOpen(false);
        const QString missing
            = m_dir.filePath(QStringLiteral("nowhere/missing-%1.mdb").arg(QCoreApplication::applicationPid()));
        db.F_Set_Database(missing);
        try {
            db.Open();
            QFAIL("opened");
        } catch (const EDatabaseError &e) {
            QCOMPARE(e.message(), QStringLiteral("Cannot find Database:\n") + missing);
        }
        QVERIFY(!db.Connected());

        // With SmartOpen the path tried last is the one beside the executable.
        db.setSmartOpen(true);
        try {
            db.Open();
            QFAIL("opened");
        } catch (const EDatabaseError &e) {
            QCOMPARE(e.message(),
                QStringLiteral("Cannot find Database:\n") + QCoreApplication::applicationDirPath()
                    + QStringLiteral("/missing-%1.mdb").arg(QCoreApplication::applicationPid()));
        }
    }

    void smartOpenFindsTheFileBesideTheExecutable()
    {
        const QString name = QStringLiteral("smartopen-%1.mdb").arg(QCoreApplication::applicationPid());
        const QString beside = QCoreApplication::applicationDirPath() + QLatin1Char('/') + name;
        QFile::remove(beside);
        makeCollection(beside);
        TDaoDatabase db;
        db.F_Set_Database(QStringLiteral(".\\Data\\") + name);
        db.Open();
        QVERIFY(db.Connected());
        QCOMPARE(db.Database(), beside);
        QCOMPARE(db.tableNames(), QStringList({"Illustrations", "tblIllTopics"}));
        db.Close();
        QFile::remove(beside);
    }

    void failedOpenLeavesTheConnectionInactive()
    {
        const QString path = m_dir.filePath(QStringLiteral("access.mdb"));
        QByteArray bytes(4096, '\0');
        bytes.replace(4, 15, "Standard Jet DB");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        TDaoDatabase db;
        db.F_Set_Database(path);
        try {
            db.Open();
            QFAIL("opened");
        } catch (const EEngineError &e) {
            QVERIFY2(e.message().contains(QLatin1String("Access (Jet) database file")), qPrintable(e.message()));
        }
        QVERIFY(!db.Connected());
        QVERIFY(db.tableNames().isEmpty());
        db.setExclusive(true);
    }

    void versionDetection_data()
    {
        QTest::addColumn<QString>("startVersion");
        QTest::addColumn<QByteArray>("marker");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("autoDetect");
        QTest::addColumn<bool>("dynamic");
        QTest::addColumn<QString>("version");
        QTest::newRow("4. at 156 moves to 3.6") << "3.5" << QByteArray("4.") << 4096 << true << true << "3.6";
        QTest::newRow("other bytes set 3.5") << "3.6" << QByteArray("3.") << 4096 << true << true << "3.5";
        QTest::newRow("exactly 160 bytes are enough") << "3.5" << QByteArray("4.") << 160 << true << true << "3.6";
        QTest::newRow("159 bytes change nothing") << "3.6" << QByteArray("3.") << 159 << true << true << "3.6";
        QTest::newRow("no detection") << "3.6" << QByteArray("3.") << 4096 << false << true << "3.6";
        QTest::newRow("no dynamic engine stays at 3.5") << "3.5" << QByteArray("4.") << 4096 << true << false << "3.5";
    }

    void versionDetection()
    {
        QFETCH(QString, startVersion);
        QFETCH(QByteArray, marker);
        QFETCH(int, size);
        QFETCH(bool, autoDetect);
        QFETCH(bool, dynamic);
        QFETCH(QString, version);
        const QString path = m_dir.filePath(QStringLiteral("header.bin"));
        writeHeaderFile(path, marker, size);
        TDaoDatabase db;
        db.F_Set_DaoVersion(startVersion);
        db.setMdbVersionAutoDetect(autoDetect);
        db.setUsesDynamicDao(dynamic);
        db.F_Set_Database(path);
        // The file is no database, so the open itself fails after the detection.
        QVERIFY_THROWS_EXCEPTION(EEngineError, db.Open());
        QCOMPARE(db.Version(), version);
        QCOMPARE(db.VersionDetails(), version == QLatin1String("3.5") ? QStringLiteral("3.51") : version);
        QVERIFY(db.UsesDynamicDao());
    }

    void missingFileKeepsTheVersion()
    {
        TDaoDatabase db;
        db.F_Set_DaoVersion(QStringLiteral("3.6"));
        db.setSmartOpen(false);
        db.F_Set_Database(m_dir.filePath(QStringLiteral("absent.mdb")));
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, db.Open());
        QCOMPARE(db.Version(), QStringLiteral("3.6"));
    }

    void deleteAndLinkTables()
    {
        const QString supplement = m_dir.filePath(QStringLiteral("supplement.mdb"));
        {
            EngineDatabase sup;
            sup.create(supplement);
            sup.executeNative(QStringLiteral("CREATE TABLE \"Morvane.Ills\" (MorvaneID INTEGER, Topics TEXT);"
                                             "INSERT INTO \"Morvane.Ills\" VALUES (5, 'Joy');"));
        }
        TDaoDatabase db;
        db.F_Set_Database(makeCollection(m_dir.filePath(QStringLiteral("links.mdb"))));
        db.Open();
        db.LinkExternalTable(supplement, QStringLiteral("Morvane.Ills"), QStringLiteral(";DATABASE=%s"), 0);
        // The list is refreshed by the next DeleteTable, not by the link.
        QCOMPARE(db.tableNames(), QStringList({"Illustrations", "tblIllTopics"}));
        QVERIFY(db.engineDatabase().hasTable(QStringLiteral("Morvane#Ills")));
        QCOMPARE(
            db.engineDatabase().execute("INSERT INTO [Illustrations] ([Topics]) SELECT [Topics] FROM [Morvane#Ills]"),
            1);

        db.DeleteTable(QStringLiteral("tblIllTopics"));
        QCOMPARE(db.tableNames(), QStringList({"Illustrations", "Morvane#Ills"}));
        db.DeleteTable(QStringLiteral("Morvane#Ills"));
        QCOMPARE(db.tableNames(), QStringList({"Illustrations"}));
        try {
            db.DeleteTable(QStringLiteral("Morvane#Ills"));
            QFAIL("deleted twice");
        } catch (const EEngineError &e) {
            QVERIFY2(e.message().contains(QLatin1String("no such table")), qPrintable(e.message()));
        }

        // The connect text may name the file itself.
        db.LinkExternalTable(QString(), QStringLiteral("Morvane.Ills"), QStringLiteral(";DATABASE=") + supplement, 0);
        QVERIFY(db.engineDatabase().hasTable(QStringLiteral("Morvane#Ills")));
        QVERIFY_THROWS_EXCEPTION(
            EDatabaseError, db.LinkExternalTable(supplement, QStringLiteral("Other"), QStringLiteral(";PWD=x"), 0));
    }

    void compactAccessDatabase()
    {
        const QString path = makeCollection(m_dir.filePath(QStringLiteral("compact.mdb")));
        TDaoDatabase db;
        db.F_Set_Database(path);
        db.Open();
        try {
            db.CompactAccessDatabase(path, QString());
            QFAIL("compacted the open file");
        } catch (const EDatabaseError &e) {
            QCOMPARE(e.message(),
                QStringLiteral("TDaoDatabase.CompactAccessDatabase: Cannot compact Database while it is connected!"));
        }
        db.Close();
        db.CompactAccessDatabase(path, QStringLiteral("secret"));
        db.Open();
        EngineStatement count = db.engineDatabase().prepare(QStringLiteral("SELECT count(*) FROM Illustrations"));
        QVERIFY(count.step());
        QCOMPARE(count.int64(0), 2);
    }
};

QTEST_GUILESS_MAIN(TestTDaoDatabase)
#include "tst_tdaodatabase.moc"

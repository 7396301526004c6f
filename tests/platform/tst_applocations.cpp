#include "platform/applocations.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestAppLocations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void locationsFollowTheExecutablesFolder_data()
    {
        QTest::addColumn<bool>("holdsFiles");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<QString>("installedShare");
        QTest::addColumn<QString>("settingsDir");
        QTest::addColumn<QString>("resourceDir");
        QTest::addColumn<QString>("defaultDatabase");

        const QString portableDb = QStringLiteral(".\\Data\\vessa.mdb");
        const QString xdgDb = QStringLiteral("/home/p/.local/share/NUV/Data/vessa.mdb");
        QTest::newRow("build folder") << true << true << ""
                                      << "/b/bin"
                                      << "/b/bin" << portableDb;
        QTest::newRow("portable folder beside a share folder") << true << true << "/b/share/nuv"
                                                               << "/b/bin"
                                                               << "/b/bin" << portableDb;
        QTest::newRow("installed, read-only") << false << false << "/usr/share/nuv"
                                              << "/home/p/.config/NUV"
                                              << "/usr/share/nuv" << xdgDb;
        // Root can write /usr/bin; an installed program still keeps the user's files in the user's folders.
        QTest::newRow("installed, writable") << false << true << "/usr/share/nuv"
                                             << "/home/p/.config/NUV"
                                             << "/usr/share/nuv" << xdgDb;
        QTest::newRow("portable folder made read-only") << true << false << ""
                                                        << "/home/p/.config/NUV"
                                                        << "/b/bin" << xdgDb;
    }

    void locationsFollowTheExecutablesFolder()
    {
        QFETCH(bool, holdsFiles);
        QFETCH(bool, writable);
        QFETCH(QString, installedShare);
        LocationFacts facts;
        facts.exeDir = holdsFiles ? QStringLiteral("/b/bin") : QStringLiteral("/usr/bin");
        facts.exeDirHoldsProgramFiles = holdsFiles;
        facts.exeDirWritable = writable;
        facts.installedResourceDir = installedShare;
        facts.configHome = QStringLiteral("/home/p/.config");
        facts.dataHome = QStringLiteral("/home/p/.local/share");

        const AppLocations locations = chooseAppLocations(facts);
        QTEST(locations.settingsDir, "settingsDir");
        QTEST(locations.resourceDir, "resourceDir");
        QTEST(locations.defaultDatabase, "defaultDatabase");
    }

    void storedPathsResolveAgainstTheSettingsFolder_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("resolved");
        QTest::newRow("Windows relative") << ".\\Data\\vessa.mdb"
                                          << "/cfg/NUV/Data/vessa.mdb";
        QTest::newRow("bare name") << "vessa.mdb"
                                   << "/cfg/NUV/vessa.mdb";
        QTest::newRow("parent folder") << "../lib/s.mdb"
                                       << "/cfg/lib/s.mdb";
        QTest::newRow("absolute") << "/srv/c/vessa.mdb"
                                  << "/srv/c/vessa.mdb";
        QTest::newRow("empty") << ""
                               << "";
    }

    void storedPathsResolveAgainstTheSettingsFolder()
    {
        QFETCH(QString, stored);
        QTEST(resolveStoredPath(stored, QStringLiteral("/cfg/NUV")), "resolved");
    }

    void xdgFoldersComeFromTheEnvironment()
    {
        qputenv("XDG_CONFIG_HOME", "/x/config");
        qputenv("XDG_DATA_HOME", "relative/is/ignored");
        const LocationFacts facts = locationFacts(QStringLiteral("/nonexistent/bin"));
        QCOMPARE(facts.configHome, QStringLiteral("/x/config"));
        QCOMPARE(facts.dataHome, QDir::homePath() + QStringLiteral("/.local/share"));
        QVERIFY(!facts.exeDirHoldsProgramFiles);
        QVERIFY(facts.installedResourceDir.isEmpty());
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_DATA_HOME");
    }

    void firstStartCopiesTheSampleOnce()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("share/Data")));
        QFile sample(dir.filePath(QStringLiteral("share/Data/vessa.mdb")));
        QVERIFY(sample.open(QIODevice::WriteOnly));
        sample.write("sample");
        sample.close();
        const AppLocations locations {dir.filePath(QStringLiteral("config")), dir.filePath(QStringLiteral("share")),
            dir.filePath(QStringLiteral("data/NUV/Data/vessa.mdb"))};

        QString error;
        QVERIFY(provideDefaultCollection(locations, &error));
        QFile copy(dir.filePath(QStringLiteral("data/NUV/Data/vessa.mdb")));
        QVERIFY(copy.open(QIODevice::ReadWrite));
        QCOMPARE(copy.readAll(), QByteArray("sample"));
        // The user's own collection is never replaced.
        copy.write(" edited");
        copy.close();
        QVERIFY(provideDefaultCollection(locations, &error));
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), QByteArray("sample edited"));
    }

    void aFailedCopyIsReported()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("share/Data")));
        QFile sample(dir.filePath(QStringLiteral("share/Data/vessa.mdb")));
        QVERIFY(sample.open(QIODevice::WriteOnly));
        sample.close();
        // A file where the data folder should be.
        QFile blocker(dir.filePath(QStringLiteral("data")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const AppLocations locations {dir.filePath(QStringLiteral("config")), dir.filePath(QStringLiteral("share")),
            dir.filePath(QStringLiteral("data/NUV/Data/vessa.mdb"))};
        QString error;
        QVERIFY(!provideDefaultCollection(locations, &error));
        QVERIFY2(error.contains(dir.filePath(QStringLiteral("data/NUV/Data/vessa.mdb"))), qPrintable(error));
    }
};

QTEST_MAIN(TestAppLocations)
#include "tst_applocations.moc"

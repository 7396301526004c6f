// Runs on files only: it is about the file and its own index.
#include "store/engine.h"
#include "support/readonlypath.h"
#include "support/testcollection.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// Compaction of a collection file in place, as the user's file: its mode and ownership, and the leftovers of
// a compaction that was killed.
class TestCompaction : public QObject
{
    Q_OBJECT

private:
    static QString writeCollection(const QTemporaryDir &dir)
    {
        TestCollection c;
        for (int i = 0; i < 50; ++i)
            c.addIllustration({{"Title", QStringLiteral("Title %1").arg(i)}, {"Illustration", QString(500, 'x')}});
        return c.write(dir);
    }

    static struct stat statOf(const QString &path)
    {
        struct stat info
        { };
        ::stat(QFile::encodeName(path).constData(), &info);
        return info;
    }

    static void touch(const QString &path)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("left over");
    }

private Q_SLOTS:
    void keepsModeOwnerAndGroup_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("owner and group read") << 0640;
        QTest::newRow("everyone reads, group writes") << 0664;
        QTest::newRow("others read") << 0604;
    }

    void keepsModeOwnerAndGroup()
    {
        QFETCH(int, mode);
        QTemporaryDir dir;
        const QString path = writeCollection(dir);
        const QByteArray name = QFile::encodeName(path);
        QCOMPARE(::chmod(name.constData(), mode_t(mode)), 0);
        // Another owner and group only where this user may give them (root); otherwise the user's own.
        const bool privileged = ::geteuid() == 0;
        if (privileged)
            QCOMPARE(::chown(name.constData(), 4321, 8765), 0);
        const struct stat before = statOf(path);

        compactDatabaseFile(path);

        const struct stat after = statOf(path);
        QCOMPARE(int(after.st_mode & 07777), mode);
        QCOMPARE(after.st_uid, before.st_uid);
        QCOMPARE(after.st_gid, before.st_gid);
        QVERIFY(after.st_ino != before.st_ino);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList {"vessa.mdb"});
    }

    void removesWhatAKilledCompactionLeft_data()
    {
        QTest::addColumn<bool>("byCompaction");
        QTest::newRow("on the next compaction") << true;
        QTest::newRow("on the next open") << false;
    }

    void removesWhatAKilledCompactionLeft()
    {
        QFETCH(bool, byCompaction);
        QTemporaryDir dir;
        const QString path = writeCollection(dir);
        for (const char *name : {"mdbAb12Cd.tmp", "mdbAb12Cd.tmp-journal", "mdbZz99Yy.tmp-journal", "mdbInUse.tmp",
                 "mdb.tmp", "mdbAb12Cd.tmp.bak", "notes.tmp"})
            touch(dir.filePath(QString::fromLatin1(name)));
        // A compaction at work in another program holds its copy locked.
        QFile inUse(dir.filePath(QStringLiteral("mdbInUse.tmp")));
        QVERIFY(inUse.open(QIODevice::ReadWrite));
        QCOMPARE(::flock(inUse.handle(), LOCK_EX | LOCK_NB), 0);

        if (byCompaction) {
            compactDatabaseFile(path);
        } else {
            EngineDatabase db;
            db.open(path);
        }

        QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name),
            QStringList({"mdb.tmp", "mdbAb12Cd.tmp.bak", "mdbInUse.tmp", "notes.tmp", "vessa.mdb"}));
    }

    // Another program that writes while the file is compacted: its commit stays in the file, or it is told
    // that it failed; never is it told committed and then lost.
    void aWriterDuringCompactionIsKeptOrRefused()
    {
        QTemporaryDir dir;
        const QString path = writeCollection(dir);
        EngineDatabase other;
        other.open(path);
        other.setBusyTimeout(0);
        auto insert = [&other](int id) {
            try {
                other.execute(QStringLiteral("INSERT INTO [tblIllTopics] ([Name]) VALUES (\"Topic %1\")").arg(id));
                return QString();
            } catch (const EEngineError &error) {
                return error.message();
            }
        };
        QCOMPARE(insert(1), QString());
        QString during;
        compactDatabaseFile(path, [&] { during = insert(2); });
        const QString after = insert(3);

        EngineDatabase compacted;
        compacted.open(path);
        EngineStatement names = compacted.prepare(QStringLiteral("SELECT Name FROM tblIllTopics ORDER BY Name"));
        QStringList kept;
        while (names.step())
            kept << names.text(0);
        QStringList expected {QStringLiteral("Topic 1")};
        if (during.isEmpty())
            expected << QStringLiteral("Topic 2");
        if (after.isEmpty())
            expected << QStringLiteral("Topic 3");
        QCOMPARE(kept, expected);
        QVERIFY2(during.contains(QStringLiteral("another program has locked it")), qPrintable(during));
        QVERIFY2(after.contains(QStringLiteral("the file has been replaced since it was opened")), qPrintable(after));
    }

    // A collection file that its user made read-only is left as it is, and the message says why.
    void aReadOnlyFileIsNotCompacted()
    {
        QTemporaryDir dir;
        const QString path = writeCollection(dir);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        {
            const ReadOnlyPath readOnly(path);
            if (!readOnly.isReadOnly())
                QSKIP("nothing is read-only for this user here");
            try {
                compactDatabaseFile(path);
                QFAIL("compacted");
            } catch (const EEngineError &error) {
                QCOMPARE(error.message(),
                    QStringLiteral("Cannot compact '%1': the file is read-only. Make it writable and try again.")
                        .arg(path));
            }
        }
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList {"vessa.mdb"});
    }

    // Opening for reading only changes nothing in the folder.
    void readOnlyOpenLeavesTheFolder()
    {
        QTemporaryDir dir;
        const QString path = writeCollection(dir);
        touch(dir.filePath(QStringLiteral("mdbAb12Cd.tmp")));
        EngineDatabase db;
        db.open(path, false, true);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name), QStringList({"mdbAb12Cd.tmp", "vessa.mdb"}));
    }
};

QTEST_GUILESS_MAIN(TestCompaction)
#include "tst_compaction.moc"

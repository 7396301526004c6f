#include "store/errors.h"
#include "store/filesync.h"
#include "support/filesizelimit.h"
#include "support/strayfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/file.h>
#include <unistd.h>

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Files written whole or not at all, and the temporary files that a killed process leaves.
class TestFileSync : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void atomicWriteReplacesAndLeavesNoTemporaryFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("NUV.INI"));
        writeFileAtomically(path, "first");
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        writeFileAtomically(path, "[App]\nState=0\n");
        QCOMPARE(readAll(path), QByteArray("[App]\nState=0\n"));
        const QFileDevice::Permissions others
            = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
        QCOMPARE(QFile::permissions(path) & others, QFileDevice::Permissions());
        QCOMPARE(filesIn(dir.path()), QStringList {"NUV.INI"});
    }

    // Settings kept elsewhere through a link stay there, and the link stays a link.
    void aLinkedFileIsWrittenWhereItPoints()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("kept")));
        const QString real = dir.filePath(QStringLiteral("kept/NUV.INI"));
        writeFileAtomically(real, "old");
        const QString link = dir.filePath(QStringLiteral("NUV.INI"));
        QVERIFY(QFile::link(real, link));
        writeFileAtomically(link, "new");
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readAll(real), QByteArray("new"));
        QCOMPARE(filesIn(dir.filePath(QStringLiteral("kept"))), QStringList {"NUV.INI"});
    }

    void failedWriteNamesTheFileAndKeepsTheOld()
    {
        QTemporaryDir dir;
        // A folder in the place of the file: the rename cannot replace it.
        const QString path = dir.filePath(QStringLiteral("NUV.INI"));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("NUV.INI")));
        try {
            writeFileAtomically(path, "data");
            QFAIL("no error");
        } catch (const EFileError &error) {
            QVERIFY2(QString::fromUtf8(error.what()).startsWith(QStringLiteral("Unable to write file '%1'").arg(path)),
                error.what());
        }
        QVERIFY(QFileInfo(path).isDir());
        QCOMPARE(filesIn(dir.path()), QStringList());

        const QString missingFolder = dir.filePath(QStringLiteral("missing/NUV.INI"));
        QVERIFY_THROWS_EXCEPTION(EFileError, writeFileAtomically(missingFolder, "data"));
    }

    // Writes that the system takes into its cache and fails only when they reach the disk, as well as writes
    // refused at once: the old file stays and the reason is told.
    void aFullDiskKeepsTheOldFile_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("less than a page") << 3000;
        QTest::newRow("many pages") << 200000;
    }

    void aFullDiskKeepsTheOldFile()
    {
        QFETCH(int, size);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("NUV.INI"));
        writeFileAtomically(path, "[App]\nState=2\n");
        try {
            const FileSizeLimit fullDisk(1024);
            writeFileAtomically(path, QByteArray(size, 'x'));
            QFAIL("no error");
        } catch (const EFileError &error) {
            QCOMPARE(error.path(), path);
            QCOMPARE(error.reason(), QString::fromLocal8Bit(std::strerror(EFBIG)));
            QCOMPARE(QString::fromUtf8(error.what()),
                QStringLiteral("Unable to write file '%1': %2").arg(path, error.reason()));
        }
        QCOMPARE(readAll(path), QByteArray("[App]\nState=2\n"));
        QCOMPARE(filesIn(dir.path()), QStringList {"NUV.INI"});
    }

    void staleTemporaryFiles_data()
    {
        const qint64 ended = endedProcessId();
        const qint64 running = ::getpid();
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("removed");
        QTest::newRow("settings of an ended process") << temporaryNameOf(QStringLiteral("NUV.INI"), ended) << true;
        QTest::newRow("journal of an ended process")
            << temporaryNameOf(QStringLiteral("backup.mdb"), ended) + QStringLiteral("-journal") << true;
        QTest::newRow("of a running process") << temporaryNameOf(QStringLiteral("NUV.INI"), running) << false;
        QTest::newRow("another program's temporary file") << QStringLiteral("NUV.INI.a1B2c3") << false;
        QTest::newRow("the same form without the mark") << QStringLiteral(".backup.mdb.0a1b2c3d.tmp") << false;
        QTest::newRow("a longer name") << temporaryNameOf(QStringLiteral("x"), ended) + QStringLiteral(".bak") << false;
        QTest::newRow("no process id") << QStringLiteral(".x.nuv--0a1b2c3d.tmp") << false;
    }

    void staleTemporaryFiles()
    {
        QFETCH(QString, name);
        QFETCH(bool, removed);
        QTemporaryDir dir;
        placeFiles(dir.path(), {name, QStringLiteral("NUV.INI")});
        removeStaleTemporaryFiles(dir.path());
        QCOMPARE(filesIn(dir.path()).contains(name), !removed);
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("NUV.INI"))));
    }

    // A process of the same id elsewhere (another machine on a shared folder) holds its file locked; so does
    // a file that another user owns stay.
    void lockedOrForeignFilesStay()
    {
        QTemporaryDir dir;
        const qint64 ended = endedProcessId();
        const QString locked = temporaryNameOf(QStringLiteral("a.rtf"), ended);
        const QString foreign = temporaryNameOf(QStringLiteral("b.rtf"), ended);
        placeFiles(dir.path(), {locked, locked + QStringLiteral("-journal"), foreign});
        QFile holder(dir.filePath(locked));
        QVERIFY(holder.open(QIODevice::ReadOnly));
        QCOMPARE(::flock(holder.handle(), LOCK_EX | LOCK_NB), 0);
        const bool otherOwner = ::geteuid() == 0 && ::chown(QFile::encodeName(dir.filePath(foreign)), 4321, 4321) == 0;

        removeStaleTemporaryFiles(dir.path());

        QStringList expected {locked, locked + QStringLiteral("-journal")};
        if (otherOwner)
            expected << foreign;
        expected.sort();
        QCOMPARE(filesIn(dir.path()), expected);
    }

    // The next write beside a file clears what a killed write left there.
    void aWriteRemovesWhatAKilledWriteLeft()
    {
        QTemporaryDir dir;
        const QString stale = temporaryNameOf(QStringLiteral("export.rtf"), endedProcessId());
        const QString foreign = QStringLiteral("export.rtf.Xy12Zq");
        placeFiles(dir.path(), {stale, foreign});
        writeFileAtomically(dir.filePath(QStringLiteral("export.rtf")), "{\\rtf1}");
        QCOMPARE(filesIn(dir.path()), QStringList({"export.rtf", foreign}));
    }

    // While a file is being written, its temporary file is marked as in use by a running process.
    void theTemporaryFileIsKnownAsInUse()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("copy.mdb"));
        TemporaryFileBeside file(target);
        QCOMPARE(QFileInfo(file.path()).fileName(),
            QStringLiteral(".copy.mdb.nuv-%1-").arg(::getpid()) + QFileInfo(file.path()).fileName().right(12));
        removeStaleTemporaryFiles(dir.path());
        QVERIFY(QFile::exists(file.path()));
        file.write("data");
        file.commit();
        QCOMPARE(readAll(target), QByteArray("data"));
        QCOMPARE(filesIn(dir.path()), QStringList {"copy.mdb"});
    }
};

QTEST_GUILESS_MAIN(TestFileSync)
#include "tst_filesync.moc"

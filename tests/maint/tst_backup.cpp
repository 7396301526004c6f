#include "maintcollections.h"
#include "support/mainwindowhost.h"

#include "maint/backupcommand.h"
#include "platform/offwindowthread.h"
#include "store/errors.h"
#include "support/filesizelimit.h"
#include "support/servertest.h"
#include "support/strayfiles.h"

#include <QDir>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

namespace {

const QString kOverOpen = QStringLiteral("Unable to backup database over currently used database");

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The numbers of the illustrations a search with this condition finds in the collection, as a result list reads
// them.
QList<int> found(const QString &collection, const QString &where)
{
    TDaoDatabase db;
    db.F_Set_Database(collection);
    db.Open();
    TDaoTable results;
    results.setDatabase(&db);
    results.SQL().Add(
        QStringLiteral("SELECT * FROM [Illustrations] WHERE ") + where + QStringLiteral(" ORDER BY [Number]"));
    results.Open();
    QList<int> numbers;
    for (results.First(); !results.Eof(); results.Next())
        numbers << results.FieldByName(QStringLiteral("Number")).AsInteger();
    results.Close();
    return numbers;
}

} // namespace

class TestBackup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dialogIsTheBackupDialog()
    {
        MainWindowHost host(smallCollection());
        BackupCommand backup(host.db);
        const QString dataFolder = host.dir.filePath(QStringLiteral("Data"));
        backup.setDataFolder(dataFolder);
        host.scripted.answerSaveFile(QString());
        backup.MMTBackupDatabaseClick();
        const FileDialogRequest asked = host.scripted.records().value(0).file;
        QCOMPARE(asked.title, QStringLiteral("NUV - Backup Database"));
        QCOMPARE(asked.filter, QStringLiteral("Access File (*.mdb)|*.mdb|All Files (*.*)|*.*"));
        QCOMPARE(asked.defaultExtension, QStringLiteral("*.mdb"));
        // A server collection has no folder: the backup starts in the program's data folder.
        QCOMPARE(asked.initialDir, (testsOnServer() ? dataFolder : host.dir.path()) + QLatin1Char('/'));
        QVERIFY2(host.scripted.problems().isEmpty(), qPrintable(host.scripted.problems()));
    }

    void backupCopiesEveryRowAndKeepsTheConnection()
    {
        MainWindowHost host(smallCollection());
        host.search(RecordKind::Illustrations);
        host.TableIllustrations.moveToRow(1);
        BackupCommand backup(host.db);
        const QString target = host.dir.filePath(QStringLiteral("backup.mdb"));
        host.scripted.answerSaveFile(target);
        backup.MMTBackupDatabaseClick();

        QVERIFY(host.scripted.texts().isEmpty());
        QVERIFY(host.db.Connected());
        QVERIFY(host.TableIllustrations.Active());
        QCOMPARE(host.TableIllustrations.currentRow(), 1);
        QStringList everyTable {QStringLiteral("SELECT * FROM Illustrations ORDER BY Number"),
            QStringLiteral("SELECT * FROM Sermons ORDER BY SermAuto"),
            QStringLiteral("SELECT * FROM tblIllTopics ORDER BY Name")};
        // A server collection has the deleted records' tables from the start; a file gets them on its first opening.
        if (testsOnServer())
            everyTable << QStringLiteral("SELECT * FROM tblDeletedIllustrations ORDER BY DeletedID")
                       << QStringLiteral("SELECT * FROM tblDeletedSermons ORDER BY DeletedID");
        for (const QString &sql : everyTable)
            QCOMPARE(queryFile(target, sql), queryFile(host.path, sql));
        QCOMPARE(queryFile(target, QStringLiteral("PRAGMA integrity_check")).value(0).value(0).toString(),
            QStringLiteral("ok"));
        QCOMPARE(
            strayFiles(host.dir.path(), {QStringLiteral("vessa.mdb"), QStringLiteral("backup.mdb")}), QStringList());
        QVERIFY2(host.scripted.problems().isEmpty(), qPrintable(host.scripted.problems()));
    }

    // The next backup into a folder clears what a killed backup left there, and nothing else.
    void aBackupRemovesWhatAKilledBackupLeft()
    {
        MainWindowHost host(smallCollection());
        const QString stale = temporaryNameOf(QStringLiteral("backup.mdb"), endedProcessId());
        const QStringList others {QStringLiteral(".backup.mdb.0a1b2c3d.tmp"), QStringLiteral("backup.mdb.Ab12Cd")};
        placeFiles(host.dir.path(), QStringList {stale, stale + QStringLiteral("-journal")} + others);
        BackupCommand backup(host.db);
        host.scripted.answerSaveFile(host.dir.filePath(QStringLiteral("backup.mdb")));
        backup.MMTBackupDatabaseClick();
        QCOMPARE(strayFiles(
                     host.dir.path(), QStringList {QStringLiteral("vessa.mdb"), QStringLiteral("backup.mdb")} + others),
            QStringList());
        QVERIFY2(host.scripted.problems().isEmpty(), qPrintable(host.scripted.problems()));
    }

    void refusedOverTheOpenFile_data()
    {
        QTest::addColumn<QString>("relativeTarget");
        QTest::newRow("the open file's own path") << QString();
        // Another spelling of the same file would swap the open file for a copy under the connection.
        QTest::newRow("the same file through its folder") << QStringLiteral("sub/../vessa.mdb");
    }

    void refusedOverTheOpenFile()
    {
        NUV_FILE_ONLY("a server collection is no file to write over");
        QFETCH(QString, relativeTarget);
        MainWindowHost host(smallCollection());
        QVERIFY(QDir(host.dir.path()).mkdir(QStringLiteral("sub")));
        const QByteArray before = readAll(host.path);
        BackupCommand backup(host.db);
        host.scripted.answerSaveFile(relativeTarget.isEmpty() ? host.db.Database() : host.dir.filePath(relativeTarget));
        backup.MMTBackupDatabaseClick();
        QCOMPARE(host.scripted.texts(), QStringList {kOverOpen});
        QCOMPARE(host.scripted.records().last().icon, MessageIcon::Information);
        QCOMPARE(readAll(host.path), before);
        QCOMPARE(strayFiles(host.dir.path(), {QStringLiteral("vessa.mdb")}), QStringList());
        QVERIFY(host.db.Connected());
        QVERIFY2(host.scripted.problems().isEmpty(), qPrintable(host.scripted.problems()));
    }

    void otherLetterCaseIsAnotherFileHere()
    {
        NUV_FILE_ONLY("the name of the open file");
        MainWindowHost host(smallCollection());
        BackupCommand backup(host.db);
        const QString target = host.dir.filePath(QStringLiteral("VESSA.mdb"));
        host.scripted.answerSaveFile(target);
        backup.MMTBackupDatabaseClick();
        QVERIFY(host.scripted.texts().isEmpty());
        QCOMPARE(countRows(target, QStringLiteral("Illustrations")), 3);
        QCOMPARE(countRows(host.path, QStringLiteral("Illustrations")), 3);
        QVERIFY2(host.scripted.problems().isEmpty(), qPrintable(host.scripted.problems()));
    }

    void existingTarget_data()
    {
        QTest::addColumn<bool>("overwrite");
        QTest::newRow("No keeps the file") << false;
        QTest::newRow("Yes replaces it") << true;
    }

    void existingTarget()
    {
        QFETCH(bool, overwrite);
        MainWindowHost host(smallCollection());
        const QString target = host.dir.filePath(QStringLiteral("old.mdb"));
        {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("an older backup");
        }
        QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const QFileDevice::Permissions permissions = QFile::permissions(target);
        BackupCommand backup(host.db);
        host.scripted.answerSaveFile(target);
        overwrite ? host.scripted.answerYes() : host.scripted.answerNo();
        backup.MMTBackupDatabaseClick();

        QCOMPARE(host.scripted.texts(),
            QStringList {
                QStringLiteral("Backup Database '") + target + QStringLiteral("' Exists - Overwrite database ?")});
        QCOMPARE(host.scripted.records().last().icon, MessageIcon::Information);
        QCOMPARE(host.scripted.records().last().questionDefault, QuestionDefault::No);
        if (overwrite) {
            QCOMPARE(countRows(target, QStringLiteral("Illustrations")), 3);
            QCOMPARE(QFile::permissions(target), permissions);
        } else {
            QCOMPARE(readAll(target), QByteArray("an older backup"));
        }
        QCOMPARE(strayFiles(host.dir.path(), {QStringLiteral("vessa.mdb"), QStringLiteral("old.mdb")}), QStringList());
        QVERIFY2(host.scripted.problems().isEmpty(), qPrintable(host.scripted.problems()));
    }

    void initialFolderIsSetOnceByTheFirstBackup()
    {
        NUV_FILE_ONLY("the folder of the open file");
        MainWindowHost host(smallCollection());
        BackupCommand backup(host.db);
        QCOMPARE(backup.DialogSaveDatabase().initialDir, QString());
        host.scripted.answerSaveFile(QString());
        backup.MMTBackupDatabaseClick();
        const QString first = host.dir.path() + QLatin1Char('/');
        QCOMPARE(backup.DialogSaveDatabase().initialDir, first);

        QTemporaryDir other;
        const QString otherPath = smallCollection().write(other);
        host.OpenDatabase(otherPath);
        host.scripted.answerSaveFile(QString());
        backup.MMTBackupDatabaseClick();
        QCOMPARE(host.scripted.records().last().file.initialDir, first);
        QVERIFY2(host.scripted.problems().isEmpty(), qPrintable(host.scripted.problems()));
    }

    void folderWithSeparator_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("folder");
        QTest::newRow("relative") << QStringLiteral("./Data/vessa.mdb") << QStringLiteral("./Data/");
        QTest::newRow("absolute") << QStringLiteral("/home/u/vessa.mdb") << QStringLiteral("/home/u/");
        QTest::newRow("bare name") << QStringLiteral("vessa.mdb") << QString();
    }

    void folderWithSeparator()
    {
        QFETCH(QString, path);
        QFETCH(QString, folder);
        QCOMPARE(::folderWithSeparator(path), folder);
    }

    void failedBackupNamesTargetAndReasonAndLeavesNoFile()
    {
        MainWindowHost host(smallCollection());
        // A folder in the way of the rename: the copy is made, the rename fails.
        const QString target = host.dir.filePath(QStringLiteral("taken.mdb"));
        QVERIFY(QDir(host.dir.path()).mkdir(QStringLiteral("taken.mdb")));
        BackupCommand backup(host.db);
        host.scripted.answerSaveFile(target);
        host.scripted.answerYes();
        try {
            backup.MMTBackupDatabaseClick();
            QFAIL("the backup reported success");
        } catch (const EEngineError &error) {
            QVERIFY2(error.message().startsWith(
                         QStringLiteral("Unable to backup database to '") + target + QStringLiteral("': ")),
                qPrintable(error.message()));
            QVERIFY(error.message().size() > target.size() + 35);
        }
        QVERIFY(QFileInfo(target).isDir());
        QCOMPARE(strayFiles(host.dir.path(), {QStringLiteral("vessa.mdb")}), QStringList());
        QVERIFY(host.db.Connected());
        QVERIFY2(host.scripted.problems().isEmpty(), qPrintable(host.scripted.problems()));
    }

    // A disk that fills during the copy leaves the older backup as it was.
    void aFullDiskKeepsTheOlderBackup()
    {
        TestCollection collection = smallCollection();
        for (int i = 0; i < 40; ++i)
            collection.addIllustration({{QStringLiteral("Title"), QStringLiteral("Filler %1").arg(i)},
                {QStringLiteral("Illustration"), QString(400, QLatin1Char('a' + i % 26))}});
        MainWindowHost host(collection);
        QVERIFY(testsOnServer() || QFileInfo(host.path).size() > 4 * 4096);
        const QString target = host.dir.filePath(QStringLiteral("older.mdb"));
        QFile older(target);
        QVERIFY(older.open(QIODevice::WriteOnly));
        older.write("an older backup");
        older.close();
        BackupCommand backup(host.db);
        host.scripted.answerSaveFile(target);
        host.scripted.answerYes();
        {
            FileSizeLimit fullDisk(2 * 4096);
            QVERIFY_THROWS_EXCEPTION(EEngineError, backup.MMTBackupDatabaseClick());
        }
        QVERIFY(older.open(QIODevice::ReadOnly));
        QCOMPARE(older.readAll(), QByteArray("an older backup"));
        QCOMPARE(
            strayFiles(host.dir.path(), {QStringLiteral("vessa.mdb"), QStringLiteral("older.mdb")}), QStringList());
        QVERIFY(host.db.Connected());
        QVERIFY2(host.scripted.problems().isEmpty(), qPrintable(host.scripted.problems()));
    }

    // The backup is a collection a desk opens alone: a search there finds what it finds in the collection.
    void aSearchInTheBackupFindsWhatTheCollectionDoes()
    {
        MainWindowHost host(smallCollection());
        BackupCommand backup(host.db);
        const QString target = host.dir.filePath(QStringLiteral("backup.mdb"));
        host.scripted.answerSaveFile(target);
        backup.MMTBackupDatabaseClick();
        for (const QString &where : {QStringLiteral("[Illustration] Like '*at*'"),
                 QStringLiteral("[Illustration] Like '*bold*'"), QStringLiteral("[Title] Like 'd*' Or [Rating] = 4"),
                 QStringLiteral("[Illustration] Like '*\u00c9L\u00c8VE*'")}) {
            const QList<int> onCollection = found(host.path, where);
            QVERIFY2(!onCollection.isEmpty(), qPrintable(where));
            QCOMPARE(found(target, where), onCollection);
        }
        QVERIFY2(host.scripted.problems().isEmpty(), qPrintable(host.scripted.problems()));
    }

    // A server backup reads every row, so it shows its progress and can be cancelled; a Cancel leaves the older
    // backup and no other file, and says nothing.
    void aServerBackupCanBeCancelled()
    {
        if (!testsOnServer())
            QSKIP("on a server only: a file is copied page by page at once");
        MainWindowHost host(smallCollection());
        const QString target = host.dir.filePath(QStringLiteral("older.mdb"));
        placeFiles(host.dir.path(), {QStringLiteral("older.mdb")});
        const QStringList before = filesIn(host.dir.path());
        BackupCommand backup(host.db);
        host.scripted.answerSaveFile(target);
        host.scripted.answerYes();
        LongWork::setShowDelay(0);
        QString label;
        bool cancelButton = false;
        LongWork::setOnShown([&](QProgressDialog &dialog) {
            label = dialog.labelText();
            auto *cancel = dialog.findChild<QPushButton *>();
            cancelButton = cancel && cancel->text() == QStringLiteral("Cancel");
            if (cancel)
                cancel->click();
        });
        backup.MMTBackupDatabaseClick();
        LongWork::setOnShown({});
        LongWork::setShowDelay(1000);
        QVERIFY2(label.startsWith(QStringLiteral("Backing up the collection...")), qPrintable(label));
        QVERIFY(cancelButton);
        QCOMPARE(readAll(target), QByteArray("left over"));
        QCOMPARE(filesIn(host.dir.path()), before);
        QCOMPARE(host.scripted.texts().size(), 1);
        QVERIFY(host.db.Connected());
        QVERIFY2(host.scripted.problems().isEmpty(), qPrintable(host.scripted.problems()));
    }
};

QTEST_MAIN(TestBackup)
#include "tst_backup.moc"

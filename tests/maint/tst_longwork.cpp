#include "maintcollections.h"
#include "support/mainwindowhost.h"

#include "maint/backupcommand.h"
#include "maint/compactcommand.h"
#include "maint/emptycommands.h"
#include "maint/tdialogimport.h"
#include "platform/waitcursor.h"
#include "store/engine.h"

#include <QGuiApplication>
#include <QTest>
#include <QTimer>

namespace {

enum Command
{
    Backup,
    Compact,
    EmptyIllustrations,
    UpdateTopics
};

} // namespace

// The maintenance commands that can take long do their work beside the window, which goes on with its
// events meanwhile. Another program holds the collection locked when a command starts, so the command waits
// for it; only the window's event loop lets that program go, and the command ends only if it runs.
class TestLongWork : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theWindowLivesWhileTheCommandWaits_data()
    {
        QTest::addColumn<int>("command");
        QTest::newRow("backup") << int(Backup);
        QTest::newRow("compaction") << int(Compact);
        QTest::newRow("emptying the illustrations") << int(EmptyIllustrations);
        QTest::newRow("updating the topics table") << int(UpdateTopics);
    }

    void theWindowLivesWhileTheCommandWaits()
    {
        QFETCH(int, command);
        MainWindowHost host(smallCollection());
        const QString target = host.dir.filePath(QStringLiteral("backup.mdb"));
        if (command == UpdateTopics)
            host.db.engineDatabase().executeNative(QStringLiteral("DELETE FROM tblIllTopics"));
        EngineDatabase other;
        other.open(host.path);
        other.executeNative(QStringLiteral("BEGIN EXCLUSIVE"));
        bool hourglass = false;
        QTimer::singleShot(0, this, [&] {
            hourglass = QGuiApplication::overrideCursor() != nullptr;
            other.executeNative(QStringLiteral("ROLLBACK"));
        });

        BackupCommand backup(host.db);
        CompactCommand compact(host.db, host, host);
        EmptyCommands empty(host.db, host);
        TDialogImport import(host.db, host);
        switch (command) {
        case Backup:
            host.scripted.answerSaveFile(target);
            backup.MMTBackupDatabaseClick();
            QCOMPARE(countRows(target, QStringLiteral("Illustrations")), 3);
            break;
        case Compact:
            host.scripted.answerYes();
            compact.MMTCompactDatabaseClick();
            QCOMPARE(host.reconnections, QStringList {host.path});
            break;
        case EmptyIllustrations:
            host.scripted.answerYes();
            empty.MMTEmptyIllustrationTableClick();
            QCOMPARE(countRows(host.path, QStringLiteral("Illustrations")), 0);
            break;
        case UpdateTopics:
            host.scripted.answerYes();
            {
                const WaitCursor wait;
                import.UpdateTopicsTable();
            }
            QVERIFY(countRows(host.path, QStringLiteral("tblIllTopics")) > 0);
            break;
        }
        QVERIFY(hourglass);
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
        QVERIFY2(host.scripted.problems().isEmpty(), qPrintable(host.scripted.problems()));
    }
};

QTEST_MAIN(TestLongWork)
#include "tst_longwork.moc"

#include "maintcollections.h"
#include "support/mainwindowhost.h"
#include "support/servertest.h"

#include "maint/emptycommands.h"
#include "store/deletedrecords.h"
#include "store/duplicateindex.h"
#include "store/errors.h"
#include "store/schema.h"
#include "store/textindex.h"
#include "support/filesizelimit.h"

#include <QTest>

namespace {

const QString kIllustrationWarning = QStringLiteral("Warning: This will empty all records from the Illustration "
                                                    "table!\nIts deleted records will also be emptied and cannot be "
                                                    "restored.\nIt is recommend that you backup your "
                                                    "database before proceeding.\nDo you wish to continue ?");
const QString kSermonWarning = QStringLiteral("Warning: This will empty all records from the Sermon table!\nIts "
                                              "deleted records will also be emptied and cannot be "
                                              "restored.\nIt is recommend that you backup your database "
                                              "before proceeding.\nDo you wish to continue ?");

} // namespace

class TestEmpty : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void emptying_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<qint64>("illustrations");
        QTest::addColumn<qint64>("sermons");
        QTest::addColumn<qint64>("topics");
        QTest::addColumn<qint64>("deletedIllustrations");
        QTest::addColumn<qint64>("deletedSermons");
        QTest::newRow("illustrations, and the topics and deleted illustrations with them")
            << 0 << true << kIllustrationWarning << 0LL << 2LL << 0LL << 0LL << 1LL;
        QTest::newRow("sermons and deleted sermons, the topics stay")
            << 1 << true << kSermonWarning << 3LL << 0LL << 3LL << 1LL << 0LL;
        QTest::newRow("No to the illustration warning")
            << 0 << false << kIllustrationWarning << 3LL << 2LL << 3LL << 1LL << 1LL;
        QTest::newRow("No to the sermon warning") << 1 << false << kSermonWarning << 3LL << 2LL << 3LL << 1LL << 1LL;
    }

    void emptying()
    {
        QFETCH(int, kind);
        QFETCH(bool, yes);
        QFETCH(QString, warning);
        QFETCH(qint64, illustrations);
        QFETCH(qint64, sermons);
        QFETCH(qint64, topics);
        QFETCH(qint64, deletedIllustrations);
        QFETCH(qint64, deletedSermons);
        MainWindowHost host(smallCollection());
        DuplicateIndex::ensure(host.db.engineDatabase());
        // One deleted record of each kind.
        for (const RecordKind deleted : kRecordKinds) {
            const QString key = Schema::recordKeyColumn(deleted);
            DeletedRecords::keep(host.db.engineDatabase(), deleted,
                QStringLiteral("SELECT min([%1]) FROM [%2]").arg(key, Schema::recordTableName(deleted)),
                {DeletedRecords::Why::Deleted, {}, QDateTime::currentDateTime()});
        }
        // A search that shows only some of the records.
        host.search(RecordKind::Illustrations, QStringLiteral(" WHERE [Title] = 'Dog'"));
        host.search(RecordKind::Sermons, QStringLiteral(" WHERE [Title] = 'Hope'"));

        EmptyCommands empty(host.db, host);
        yes ? host.scripted.answerYes() : host.scripted.answerNo();
        if (kind == 0)
            empty.MMTEmptyIllustrationTableClick();
        else
            empty.MMTEmptySermonTableClick();

        QCOMPARE(host.scripted.texts(), QStringList {warning});
        QCOMPARE(host.scripted.records().first().icon, MessageIcon::Warning);
        // Enter after hearing the warning keeps the records.
        QCOMPARE(host.scripted.records().first().questionDefault, QuestionDefault::No);
        QCOMPARE(countRows(host.path, QStringLiteral("Illustrations")), illustrations);
        QCOMPARE(countRows(host.path, QStringLiteral("Sermons")), sermons);
        QCOMPARE(countRows(host.path, QStringLiteral("tblIllTopics")), topics);
        QCOMPARE(countRows(host.path, DeletedRecords::tableName(RecordKind::Illustrations)), deletedIllustrations);
        QCOMPARE(countRows(host.path, DeletedRecords::tableName(RecordKind::Sermons)), deletedSermons);
        // Nothing of the emptied table is left for the duplicates to bring up to date.
        if (yes)
            QCOMPARE(DuplicateIndex::pending(host.db.engineDatabase(), RecordKind(kind)), 0);
        QVERIFY(host.db.Connected());
        QCOMPARE(host.TableIllustrations.Active(), !yes);
        QCOMPARE(host.TableSermons.Active(), !yes);
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
        QVERIFY2(host.scripted.problems().isEmpty(), qPrintable(host.scripted.problems()));
    }

    // A disk that fills while the rows go: every row stays, and the message says that the disk is full.
    void aFullDiskLeavesEveryRowAndSaysSo_data()
    {
        QTest::addColumn<bool>("indexed");
        QTest::newRow("without the text index") << false;
        QTest::newRow("with the text index") << true;
    }

    void aFullDiskLeavesEveryRowAndSaysSo()
    {
        NUV_FILE_ONLY("the disk of a file fills");
        QFETCH(bool, indexed);
        TestCollection collection = smallCollection();
        for (int i = 0; i < 60; ++i)
            collection.addIllustration({{QStringLiteral("Title"), QStringLiteral("Filler %1").arg(i)},
                {QStringLiteral("Illustration"), QString(400, QLatin1Char('a' + i % 26))}});
        MainWindowHost host(collection);
        if (indexed)
            QVERIFY(TextIndex::build(host.db.engineDatabase()));
        EmptyCommands empty(host.db, host);
        host.scripted.answerYes();
        try {
            const FileSizeLimit fullDisk(2 * 4096);
            empty.MMTEmptyIllustrationTableClick();
            QFAIL("emptied");
        } catch (const EEngineError &error) {
            QVERIFY2(
                error.message().startsWith(QStringLiteral("Cannot change '%1': the disk is full (").arg(host.path)),
                qPrintable(error.message()));
        }
        QCOMPARE(countRows(host.path, QStringLiteral("Illustrations")), 63);
        QCOMPARE(countRows(host.path, QStringLiteral("tblIllTopics")), 3);
        QVERIFY(!host.db.engineDatabase().inTransaction());
        QVERIFY2(host.scripted.problems().isEmpty(), qPrintable(host.scripted.problems()));
    }

    void aFailedEmptyingLeavesEveryRow()
    {
        NUV_FILE_ONLY("the trigger that refuses is written for a file");
        MainWindowHost host(smallCollection());
        // The topics cannot be emptied: the illustrations emptied before them come back.
        host.db.engineDatabase().executeNative(QStringLiteral(
            "CREATE TRIGGER keep BEFORE DELETE ON tblIllTopics BEGIN SELECT RAISE(ABORT, 'topics are kept'); END"));
        EmptyCommands empty(host.db, host);
        host.scripted.answerYes();
        QVERIFY_THROWS_EXCEPTION(EEngineError, empty.MMTEmptyIllustrationTableClick());
        QCOMPARE(countRows(host.path, QStringLiteral("Illustrations")), 3);
        QCOMPARE(countRows(host.path, QStringLiteral("tblIllTopics")), 3);
        QVERIFY(!host.db.engineDatabase().inTransaction());
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
        QVERIFY2(host.scripted.problems().isEmpty(), qPrintable(host.scripted.problems()));
    }
};

QTEST_MAIN(TestEmpty)
#include "tst_empty.moc"

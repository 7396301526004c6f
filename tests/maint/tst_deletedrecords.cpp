#include "maintcollections.h"
#include "support/keyboardwalk.h"
#include "support/mainwindowhost.h"
#include "support/servertest.h"

#include "maint/deletedrecordcommands.h"
#include "maint/tdialogdeletedrecords.h"
#include "scripture/references.h"
#include "search/passagesearch.h"
#include "store/deletedrecords.h"
#include "store/jetsql.h"
#include "store/passageindex.h"
#include "store/textindex.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// Deletes an illustration by key as Delete Record does: kept first, then deleted, in one transaction.
void deleteIllustration(EngineDatabase &db, qint64 key, const QDateTime &when = QDateTime::currentDateTime())
{
    EngineTransaction transaction(db);
    DeletedRecords::keepKeys(db, RecordKind::Illustrations, {key}, {DeletedRecords::Why::Deleted, {}, when});
    db.execute(u"DELETE FROM [Illustrations] WHERE [Number] = %1"_s.arg(key));
    transaction.commit();
}

QList<qint64> deletedIds(EngineDatabase &db)
{
    QList<qint64> ids;
    for (const DeletedRecords::Entry &entry : DeletedRecords::entries(db))
        ids.append(entry.id);
    return ids;
}

// The keys the text index offers for a word of the bodies.
QList<qint64> foundByText(EngineDatabase &db, const QString &word)
{
    const auto where = TextIndex::likeCandidates(
        db, RecordKind::Illustrations, u"Illustration"_s, JetLikePattern(u"*"_s + word + u"*"_s));
    QList<qint64> keys;
    EngineStatement statement = db.prepare(u"SELECT Number FROM Illustrations WHERE "_s + *where);
    while (statement.step())
        keys.append(statement.int64(0));
    return keys;
}

// The keys the passage index finds for a passage.
QList<qint64> foundByPassage(EngineDatabase &db, const QString &passage)
{
    const QString condition = PassageIndex::overlapCondition(
        db, RecordKind::Illustrations, PassageSearch::spansOf(Scripture::readPassage(passage).ranges));
    QList<qint64> keys;
    EngineStatement statement = db.prepareJet(u"SELECT [Number] FROM [Illustrations] WHERE "_s + condition);
    while (statement.step())
        keys.append(statement.int64(0));
    return keys;
}

} // namespace

class TestDeletedRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void deleteRestorePurge_data()
    {
        QTest::addColumn<bool>("keyTaken");
        QTest::addColumn<int>("daysAgo");
        QTest::addColumn<int>("keepDays");
        QTest::addColumn<bool>("purged");
        QTest::newRow("own key free") << false << 0 << 30 << false;
        QTest::newRow("key taken meanwhile: a new key, the same ID") << true << 0 << 30 << false;
        QTest::newRow("deleted 31 days ago: purged after 30") << false << 31 << 30 << true;
        QTest::newRow("deleted 29 days ago: kept for 30") << false << 29 << 30 << false;
        QTest::newRow("0 days keeps them for ever") << false << 4000 << 0 << false;
    }

    void deleteRestorePurge()
    {
        QFETCH(bool, keyTaken);
        QFETCH(int, daysAgo);
        QFETCH(int, keepDays);
        QFETCH(bool, purged);
        TestCollection collection = smallCollection();
        collection.addIllustration({{u"Title"_s, u"Lamb"_s}, {u"Topics"_s, u"Sacrifice, Pets"_s},
            {u"Illustration"_s, u"The lamb was led quietly."_s}, {u"Text"_s, u"John 1:29"_s}, {u"MorvaneID"_s, 14}});
        MainWindowHost host(collection);
        EngineDatabase &db = host.db.engineDatabase();
        TextIndex::build(db);
        PassageIndex::attach(db, PassageSearch::recordSpans);
        QVERIFY(PassageIndex::build(db));
        DeletedRecords::ensureTables(db);
        db.execute(u"DELETE FROM [tblIllTopics] WHERE [Name] = 'Sacrifice'"_s);
        const QDateTime now = QDateTime::currentDateTime();
        deleteIllustration(db, 4, now.addDays(-daysAgo));
        // A server keeps its text index inside its tables, where no candidates are read.
        const bool textIndexed = !testsOnServer();
        if (textIndexed)
            QVERIFY(foundByText(db, u"quietly"_s).isEmpty());
        QVERIFY(foundByPassage(db, u"John 1"_s).isEmpty());
        QCOMPARE(host.rows(u"SELECT count(*) FROM Illustrations"_s), QList<QVariantList>({{3}}));
        if (keyTaken)
            db.execute(u"INSERT INTO [Illustrations] ([Number], [Title], [MorvaneID]) VALUES (4, 'Owl', 15)"_s);

        QCOMPARE(DeletedRecords::purge(db, keepDays, now), purged ? 1 : 0);
        const QList<qint64> ids = deletedIds(db);
        QCOMPARE(ids.size(), purged ? 0 : 1);
        if (purged)
            return;
        const QList<DeletedRecords::Restored> restored = restoreDeletedRecords(db, RecordKind::Illustrations, ids);
        QCOMPARE(restored.size(), 1);
        QCOMPARE(restored[0].keyTaken(), keyTaken);
        const qint64 key = restored[0].newKey;
        QCOMPARE(key == 4, !keyTaken);
        QCOMPARE(host.rows(u"SELECT Title, MorvaneID, Topics FROM Illustrations WHERE Number = %1"_s.arg(key)),
            QList<QVariantList>({{u"Lamb"_s, 14, u"Sacrifice, Pets"_s}}));
        if (textIndexed)
            QCOMPARE(foundByText(db, u"quietly"_s), QList<qint64> {key});
        QCOMPARE(foundByPassage(db, u"John 1"_s), QList<qint64> {key});
        QCOMPARE(
            host.rows(u"SELECT count(*) FROM tblIllTopics WHERE Name = 'Sacrifice'"_s), QList<QVariantList>({{1}}));
        QCOMPARE(takenKeysText(RecordKind::Illustrations, restored).isEmpty(), !keyTaken);
        QVERIFY(DeletedRecords::entries(db).isEmpty());
        QCOMPARE(db.integrityCheck(), QStringList {u"ok"_s});
    }

    // The dialog restores the chosen records and deletes others for good, several at once, and tells which came
    // back under a new key.
    void theDialogRestoresAndDeletesForGood()
    {
        MainWindowHost host(smallCollection());
        EngineDatabase &db = host.db.engineDatabase();
        DeletedRecords::ensureTables(db);
        for (const qint64 key : {1, 2, 3})
            deleteIllustration(db, key);
        db.execute(u"INSERT INTO [Illustrations] ([Number], [Title], [MorvaneID]) VALUES (2, 'Owl', 15)"_s);
        TDialogDeletedRecords dialog(host.db, host);
        dialog.refresh();
        QCOMPARE(dialog.ListDeletedRecords->topLevelItemCount(), 3);
        QCOMPARE(dialog.ListDeletedRecords->topLevelItem(0)->text(4), u"Deleted"_s);

        auto choose = [&](const QStringList &titles) {
            dialog.ListDeletedRecords->clearSelection();
            for (int i = 0; i < dialog.ListDeletedRecords->topLevelItemCount(); ++i) {
                QTreeWidgetItem *item = dialog.ListDeletedRecords->topLevelItem(i);
                item->setSelected(titles.contains(item->text(1)));
            }
        };
        choose({u"Cat"_s, u"Dog"_s});
        dialog.BtnRestore->click();
        QCOMPARE(host.scripted.texts(),
            QStringList {u"The key 2 of the illustration \"Dog\" has been taken meanwhile: it is restored under the "
                         u"key 4, with its ID."_s});
        QCOMPARE(host.rows(u"SELECT Number, Title, MorvaneID FROM Illustrations ORDER BY Number"_s),
            QList<QVariantList>({{1, u"Cat"_s, 11}, {2, u"Owl"_s, 15}, {4, u"Dog"_s, 12}}));
        QCOMPARE(dialog.ListDeletedRecords->topLevelItemCount(), 1);

        choose({u"Eel"_s});
        host.scripted.answerNo();
        dialog.BtnDeleteForGood->click();
        QCOMPARE(dialog.ListDeletedRecords->topLevelItemCount(), 1);
        host.scripted.answerYes();
        dialog.BtnDeleteForGood->click();
        QCOMPARE(
            host.scripted.texts().last(), u"Delete the chosen record for good? It cannot be restored afterwards."_s);
        QCOMPARE(dialog.ListDeletedRecords->topLevelItemCount(), 0);
        QVERIFY(!dialog.BtnRestore->isEnabled());
        QCOMPARE(host.rows(u"SELECT count(*) FROM Illustrations"_s), QList<QVariantList>({{3}}));
        QVERIFY2(host.scripted.problems().isEmpty(), qPrintable(host.scripted.problems()));
    }

    void theKeyboardWalksTheDialog()
    {
        MainWindowHost host(smallCollection());
        DeletedRecords::ensureTables(host.db.engineDatabase());
        deleteIllustration(host.db.engineDatabase(), 1);
        TDialogDeletedRecords dialog(host.db, host);
        host.scripted.answerModal([&](QDialog *) {
            dialog.activateWindow();
            [&] { QVERIFY(QTest::qWaitForWindowActive(&dialog)); }();
            dialog.ListDeletedRecords->setFocus();
            const KeyboardWalk walk = walkTabs();
            [&] { QVERIFY2(walk.problem.isEmpty(), qPrintable(walk.problem)); }();
            [&] {
                QCOMPARE(namesOf(walk.order),
                    QStringList({u"ListDeletedRecords"_s, u"BtnRestore"_s, u"BtnDeleteForGood"_s, u"BtnClose"_s}));
            }();
            return int(QDialog::Rejected);
        });
        dialog.MMTDeletedRecordsClick();
        QVERIFY2(host.scripted.problems().isEmpty(), qPrintable(host.scripted.problems()));
    }
};

QTEST_MAIN(TestDeletedRecords)
#include "tst_deletedrecords.moc"

#include "support/keyboardwalk.h"
#include "support/mainwindowhost.h"
#include "support/servertest.h"

#include "maint/deletedrecordcommands.h"
#include "maint/duplicates.h"
#include "maint/tdialogduplicates.h"
#include "store/deletedrecords.h"
#include "store/duplicateindex.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

using namespace Qt::StringLiterals;

namespace {

const QString kStory = u"A farmer walked out at dawn to see his field. The rain had come in the night and the "
                       u"wheat stood tall and green. He knelt by the gate and gave thanks for what he had not "
                       u"made. His neighbour laughed at him, for the rain fell on both their fields alike."_s;
const QString kOtherStory = u"A king sent his servant to the harbour with a letter for the captain. The sea was "
                            u"rough and no boat would sail. The servant waited three days and then rowed out "
                            u"himself, and the letter reached the ship before the storm."_s;

// Three copies of one story (one with a sentence changed), another story under the same title, and a sermon.
TestCollection duplicatesCollection()
{
    TestCollection c;
    c.addIllustration({{u"Title"_s, u"Harvest"_s}, {u"Illustration"_s, kStory}, {u"MorvaneID"_s, 101},
        {u"Topics"_s, u"Thanks, Rain"_s}, {u"Text"_s, u"Matthew 5:45"_s}});
    c.addIllustration({{u"Title"_s, u"Harvest"_s}, {u"Illustration"_s, kOtherStory}, {u"MorvaneID"_s, 102}});
    c.addIllustration(
        {{u"Title"_s, u"harvest"_s}, {u"Illustration"_s, u"{\\rtf1\\ansi {\\b "_s + kStory + u"}\\par}"_s},
            {u"MorvaneID"_s, 103}, {u"Topics"_s, u"Gratitude, rain"_s}, {u"Text"_s, u"Psalm 65:9-10; Matthew 5:45"_s},
            {u"Date used"_s, u"Harvest 2019"_s}, {u"Rating"_s, 5}});
    c.addIllustration({{u"Illustration"_s, QString(kStory).replace(u"gave thanks"_s, u"prayed quietly"_s)},
        {u"MorvaneID"_s, 104}, {u"Rating"_s, 2}});
    c.addSermon({{u"Title"_s, u"Harvest"_s}, {u"Sermon"_s, kStory}});
    return c;
}

} // namespace

class TestDuplicates : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void differencesAreMarked_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<int>("differences");
        QTest::addColumn<QString>("rightHtml");
        const QString mark = u"<span style=\"background-color:#ffd54f; text-decoration:underline\">%1</span>"_s;
        QTest::newRow("the same words, other case and punctuation")
            << u"The lamb, led away."_s << u"the LAMB led away"_s << 0
            << u"<div style=\"white-space:pre-wrap\">the LAMB led away</div>"_s;
        QTest::newRow("one word changed")
            << u"The lamb was led away."_s << u"The lamb was taken away."_s << 2
            << u"<div style=\"white-space:pre-wrap\">The lamb was %1 away.</div>"_s.arg(mark.arg(u"taken"_s));
        QTest::newRow("words added, text escaped")
            << u"A <b>"_s << u"A <b> & more"_s << 1
            << u"<div style=\"white-space:pre-wrap\">A &lt;b&gt; &amp; %1</div>"_s.arg(mark.arg(u"more"_s));
    }

    void differencesAreMarked()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(int, differences);
        QFETCH(QString, rightHtml);
        const MarkedTexts marked = markDifferences(left, right);
        QCOMPARE(marked.differences, differences);
        QCOMPARE(marked.right, rightHtml);
    }

    // The kept record takes the others' topics, references, date used and rating it lacks; the others go to the
    // deleted records as merged into its ID, and restoring them undoes the merge.
    void mergeKeepsEverythingAndRestoreUndoesIt()
    {
        MainWindowHost host(duplicatesCollection());
        EngineDatabase &db = host.db.engineDatabase();
        DeletedRecords::ensureTables(db);
        QCOMPARE(mergeDuplicates(db, RecordKind::Illustrations, 1, {3, 4}), QList<qint64>({3, 4}));
        QCOMPARE(host.rows(u"SELECT Number, Topics, Text, [Date used], Rating FROM Illustrations ORDER BY Number"_s),
            QList<QVariantList>(
                {{1, u"Thanks, Rain, Gratitude"_s, u"Matthew 5:45; Psalm 65:9-10"_s, u"Harvest 2019"_s, 5},
                    {2, QVariant(), QVariant(), QVariant(), QVariant()}}));
        const QList<DeletedRecords::Entry> entries = DeletedRecords::entries(db);
        QCOMPARE(entries.size(), 2);
        for (const DeletedRecords::Entry &entry : entries)
            QCOMPARE(DeletedRecords::whyText(entry), u"Merged into ID 101"_s);

        QList<qint64> ids;
        for (const DeletedRecords::Entry &entry : entries)
            ids.append(entry.id);
        restoreDeletedRecords(db, RecordKind::Illustrations, ids);
        QCOMPARE(host.rows(u"SELECT Number, MorvaneID, Topics, Rating FROM Illustrations WHERE Number > 2 ORDER BY "
                           u"Number"_s),
            QList<QVariantList>({{3, 103, u"Gratitude, rain"_s, 5}, {4, 104, QVariant(), 2}}));
    }

    // Find lists the group of copies (not the other story under the same title), shows what differs, and Merge
    // keeps the chosen record and moves the bookmarks.
    void theDialogFindsShowsAndMerges()
    {
        MainWindowHost host(duplicatesCollection());
        EngineDatabase &db = host.db.engineDatabase();
        DeletedRecords::ensureTables(db);
        TDialogDuplicates dialog(host.db, host);
        QList<std::tuple<RecordKind, QList<qint64>, qint64>> moved;
        dialog.setRecordsMerged([&](RecordKind kind, const QList<qint64> &merged, qint64 kept) {
            moved.append({kind, merged, kept});
        });
        dialog.BtnFindDuplicatesClick();
        QCOMPARE(dialog.ListDuplicateGroups->count(), 1);
        QCOMPARE(dialog.ListDuplicateGroups->item(0)->text(), u"3 records: Harvest (nearly the same)"_s);
        QCOMPARE(dialog.LabelFound->text(), u"1 group found."_s);
        QCOMPARE(dialog.ComboBoxKeep->count(), 3);
        QCOMPARE(dialog.ComboBoxKeep->itemText(0), u"ID 101: Harvest"_s);
        QCOMPARE(dialog.ComboBoxCompare->count(), 2);
        dialog.ComboBoxCompare->setCurrentIndex(1);
        QVERIFY(dialog.TextCompared->toHtml().contains(u"prayed"_s));
        QVERIFY(dialog.TextCompared->toHtml().contains(u"#ffd54f"_s));

        dialog.ComboBoxKeep->setCurrentIndex(1);
        host.scripted.answerYes();
        dialog.BtnMerge->click();
        QCOMPARE(host.scripted.texts(),
            QStringList {u"Merge the other 2 records of this group into \"ID 103: harvest\"? They go to the deleted "
                         u"records, from where Restore brings them back."_s});
        QCOMPARE(host.rows(u"SELECT Number FROM Illustrations ORDER BY Number"_s), QList<QVariantList>({{2}, {3}}));
        QCOMPARE(moved.size(), 1);
        QCOMPARE(std::get<1>(moved[0]), QList<qint64>({1, 4}));
        QCOMPARE(std::get<2>(moved[0]), 3);
        QCOMPARE(dialog.ListDuplicateGroups->count(), 0);
        QVERIFY(!dialog.BtnMerge->isEnabled());

        dialog.ComboBoxDuplicatesTable->setCurrentIndex(1);
        dialog.BtnFindDuplicatesClick();
        QCOMPARE(dialog.ListDuplicateGroups->count(), 0);
        QCOMPARE(dialog.LabelFound->text(), u"No duplicates found."_s);
        QVERIFY2(host.scripted.problems().isEmpty(), qPrintable(host.scripted.problems()));
    }

    // A desk that cannot write finds the copies that a change not yet indexed made, and writes nothing.
    void theDialogFindsOnADeskThatCannotWrite()
    {
        MainWindowHost host(duplicatesCollection());
        {
            EngineDatabase &db = host.db.engineDatabase();
            DuplicateIndex::ensure(db);
            QVERIFY(DuplicateIndex::update(db, RecordKind::Illustrations));
            db.executeNative(
                u"UPDATE \"Illustrations\" SET \"Illustration\" = '%1' WHERE \"Number\" = 2"_s.arg(kStory));
        }
        host.db.Close();
        host.db.setReadOnly(true);
        host.db.Open();
        const auto fileBytes = [&] {
            QFile file(host.path);
            return testsOnServer() || !file.open(QIODevice::ReadOnly) ? QByteArray() : file.readAll();
        };
        const QByteArray before = fileBytes();
        TDialogDuplicates dialog(host.db, host);
        dialog.BtnFindDuplicatesClick();
        QCOMPARE(dialog.ListDuplicateGroups->count(), 1);
        QCOMPARE(dialog.ListDuplicateGroups->item(0)->text(), u"4 records: Harvest (nearly the same)"_s);
        QCOMPARE(dialog.LabelFound->text(), u"1 group found."_s);
        QCOMPARE(DuplicateIndex::pending(host.db.engineDatabase(), RecordKind::Illustrations), 1);
        // Merging writes: this desk cannot, and says why.
        QVERIFY(dialog.ComboBoxKeep->isEnabled());
        QVERIFY(!dialog.BtnMerge->isEnabled());
        QCOMPARE(dialog.BtnMerge->toolTip(), u"This desk cannot change the collection, so it cannot merge."_s);
        QVERIFY2(host.scripted.problems().isEmpty(), qPrintable(host.scripted.problems()));
        QCOMPARE(fileBytes(), before);
    }

    void theKeyboardWalksTheDialog()
    {
        MainWindowHost host(duplicatesCollection());
        TDialogDuplicates dialog(host.db, host);
        host.scripted.answerModal([&](QDialog *) {
            dialog.BtnFindDuplicatesClick();
            dialog.activateWindow();
            [&] { QVERIFY(QTest::qWaitForWindowActive(&dialog)); }();
            dialog.ComboBoxDuplicatesTable->setFocus();
            const KeyboardWalk walk = walkTabs();
            [&] { QVERIFY2(walk.problem.isEmpty(), qPrintable(walk.problem)); }();
            [&] {
                QCOMPARE(namesOf(walk.order),
                    QStringList({u"ComboBoxDuplicatesTable"_s, u"BtnFindDuplicates"_s, u"ListDuplicateGroups"_s,
                        u"ComboBoxKeep"_s, u"ComboBoxCompare"_s, u"TextKept"_s, u"TextCompared"_s, u"BtnMerge"_s,
                        u"BtnClose"_s}));
            }();
            return int(QDialog::Rejected);
        });
        dialog.MMTFindDuplicatesClick();
        QVERIFY2(host.scripted.problems().isEmpty(), qPrintable(host.scripted.problems()));
    }
};

QTEST_MAIN(TestDuplicates)
#include "tst_duplicates.moc"

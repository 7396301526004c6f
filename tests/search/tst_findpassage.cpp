#include "searchtesthost.h"

#include "dbui/tdaodbgrid.h"
#include "search/passagesearch.h"
#include "search/tdialogfindpassage.h"
#include "store/engine.h"
#include "store/passageindex.h"
#include "support/nuvtestmain.h"
#include "support/scriptedprompts.h"
#include "support/testcollection.h"

#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

QString writeFixture(const QTemporaryDir &dir)
{
    TestCollection c;
    c.addIllustration({{u"Number"_s, 1}, {u"Title"_s, u"The father runs"_s}, {u"Text"_s, u"Luke 15:11-32"_s}});
    c.addIllustration({{u"Number"_s, 2}, {u"Title"_s, u"Far country"_s}, {u"Text"_s, u"Lk 15:20"_s}});
    c.addIllustration({{u"Number"_s, 3}, {u"Title"_s, u"Old sermon"_s}, {u"Text"_s, u"St. Luke xv"_s}});
    c.addIllustration({{u"Number"_s, 4}, {u"Title"_s, u"Elsewhere"_s}, {u"Text"_s, u"Luke 1:5"_s}});
    c.addIllustration({{u"Number"_s, 5}, {u"Title"_s, u"Cost"_s}, {u"Text"_s, u"Luke 14:25-15:10"_s}});
    c.addIllustration({{u"Number"_s, 6}, {u"Title"_s, u"Words"_s}, {u"Text"_s, u"Mark my words"_s}});
    c.addIllustration({{u"Number"_s, 7}, {u"Title"_s, u"Ninety-nine"_s},
        {u"Illustration"_s, u"The shepherd of Luke 15:4 left the others on the hill."_s}});
    c.addSermon({{u"SermAuto"_s, 1}, {u"Title"_s, u"Two sons"_s}, {u"BibleBook"_s, 42}, {u"BeginChapter"_s, 15},
        {u"BeginVerse"_s, 11}, {u"EndChapter"_s, 15}, {u"EndVerse"_s, 32}});
    c.addSermon({{u"SermAuto"_s, 2}, {u"Title"_s, u"Shepherd"_s}, {u"Main Text"_s, u"Psalm 23"_s}});
    return c.write(dir);
}

void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

QList<qint64> keys(TDaoTable &table, const QString &key)
{
    QList<qint64> found;
    for (table.First(); !table.Eof(); table.Next())
        found << table.FieldByName(key).Value().toLongLong();
    table.First();
    return found;
}

} // namespace

class TestFindPassage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_prompts = std::make_unique<ScriptedPrompts>();
        m_scope = std::make_unique<PromptsScope>(*m_prompts);
        m_host = std::make_unique<SearchTestHost>(writeFixture(*m_dir));
        m_host->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
    }

    void cleanup()
    {
        const QString problems = m_prompts->problems();
        m_host.reset();
        m_scope.reset();
        m_prompts.reset();
        m_dir.reset();
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }

    // Typed into the dialog as a user does: both result pages hold the records on the passage, the chosen
    // kind's page in front, the other behind the table type list.
    void bothPagesHoldThePassage()
    {
        indexCollection();
        m_prompts->answerModal([](QDialog *dialog) {
            auto *find = static_cast<TDialogFindPassage *>(dialog);
            find->editPassage()->setText(u"Luke 15"_s);
            find->okBtn()->click();
            return dialog->result();
        });
        m_host->controller.MMSFindPassageClick();
        settle();
        QCOMPARE(keys(m_host->TableIllustrations, u"Number"_s), (QList<qint64> {1, 2, 3, 5, 7}));
        QCOMPARE(m_host->frame.pageControlSearch->currentWidget(), m_host->frame.tabIllustrationResults);
        QCOMPARE(m_host->illustrationResults()->grid()->model()->rowCount(), 5);
        QCOMPARE(m_host->statusText(1), u"Results: 5"_s);
        QCOMPARE(m_host->controller.shownPassage(), std::optional<QString>(u"Luke 15"_s));
        // The record shown reads and edits as after any search.
        QCOMPARE(m_host->TableIllustrations.FieldByName(u"Title"_s).AsString(), u"The father runs"_s);
        m_host->TableIllustrations.Edit();
        m_host->TableIllustrations.FieldByName(u"Title"_s).setAsString(u"The father ran"_s);
        m_host->TableIllustrations.Post();
        QCOMPARE(queryFile(m_host->MainDatabase.Database(), u"SELECT Title FROM Illustrations WHERE Number = 1"_s),
            (QList<QVariantList> {{u"The father ran"_s}}));

        m_host->searchPage()->comboBoxTableType()->setCurrentIndex(1);
        settle();
        QVERIFY(m_host->TableSermons.Active());
        QCOMPARE(keys(m_host->TableSermons, u"SermAuto"_s), QList<qint64> {1});
        QCOMPARE(m_host->controller.shownResultKind(), RecordKind::Sermons);

        // Opened again, the dialog offers the passage found last.
        m_prompts->answerModal([](QDialog *dialog) {
            auto *find = static_cast<TDialogFindPassage *>(dialog);
            const bool offered = find->editPassage()->text() == u"Luke 15"_s;
            find->editPassage()->setText(u"Ps 23"_s);
            find->okBtn()->click();
            return offered ? dialog->result() : int(QDialog::Rejected);
        });
        m_host->controller.MMSFindPassageClick();
        settle();
        QCOMPARE(keys(m_host->TableSermons, u"SermAuto"_s), QList<qint64> {2});
        QCOMPARE(m_host->TableIllustrations.RecordCount(), 0);
        QCOMPARE(m_host->statusText(1), u"Results: 1"_s);

        // Only sermons are on the passage: their page comes to the front although illustrations were chosen.
        m_host->searchPage()->comboBoxTableType()->setCurrentIndex(0);
        QVERIFY(m_host->controller.findPassage(u"Psalm 23:1"_s));
        settle();
        QCOMPARE(m_host->searchPage()->tableType(), RecordKind::Sermons);
        QCOMPARE(m_host->frame.pageControlSearch->currentWidget(), m_host->frame.tabSermonResults);
        QCOMPARE(keys(m_host->TableSermons, u"SermAuto"_s), QList<qint64> {2});

        // Back on illustrations, whose page that change closed: no passage search is shown any more.
        m_host->searchPage()->comboBoxTableType()->setCurrentIndex(0);
        QVERIFY(!m_host->controller.shownPassage());
        QVERIFY(m_host->controller.findPassage(u"Luke 15"_s));
        QVERIFY(m_host->controller.shownPassage());

        // A search of the criteria page is no passage search.
        m_host->controller.RunSearchClick();
        QVERIFY(!m_host->controller.shownPassage());
    }

    // The dialog keeps a passage it cannot read, says which part it did not understand and the forms it
    // accepts, and finds nothing.
    void unreadablePassageIsRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("part");
        QTest::newRow("verse out of range") << "Luke 15:11-40"
                                            << "\"Luke 15:11-40\"";
        QTest::newRow("second part") << "John 3:16; Mark my words"
                                     << "\"Mark my words\"";
        QTest::newRow("empty") << ""
                               << "Type the passage to find.";
    }

    void unreadablePassageIsRefused()
    {
        QFETCH(QString, typed);
        QFETCH(QString, part);
        indexCollection();
        bool keptOpen = false;
        m_prompts->answerModal([&](QDialog *dialog) {
            auto *find = static_cast<TDialogFindPassage *>(dialog);
            find->editPassage()->setText(typed);
            find->okBtn()->click();
            keptOpen = dialog->result() == 0 && find->editPassage()->text() == typed;
            find->cancelBtn()->click();
            return dialog->result();
        });
        m_host->controller.MMSFindPassageClick();
        QVERIFY(keptOpen);
        QCOMPARE(m_prompts->texts().size(), 1);
        const QString message = m_prompts->texts().first();
        QVERIFY2(message.contains(part), qPrintable(message));
        QVERIFY2(message.contains(u"Forms accepted: \"Luke 15\", \"Lk 15:11-32\""_s), qPrintable(message));
        QVERIFY(!m_host->TableIllustrations.Active());
        QVERIFY(!m_host->TableSermons.Active());
        // The same through the command a saved passage search runs.
        m_prompts->clear();
        QVERIFY(!m_host->controller.findPassage(typed));
        QCOMPARE(m_prompts->texts(), QStringList {message});
    }

    void collectionWithoutTheIndex()
    {
        QVERIFY(!m_host->controller.findPassage(u"Luke 15"_s));
        QCOMPARE(m_prompts->texts(),
            QStringList {u"This collection has no passage index yet. NUV makes it when it opens a collection that it "
                         u"may write to: "
                         "open the collection again to make it."_s});
        QVERIFY(!m_host->TableIllustrations.Active());
    }

private:
    void indexCollection()
    {
        EngineDatabase &db = m_host->MainDatabase.engineDatabase();
        PassageIndex::attach(db, PassageSearch::recordSpans);
        QVERIFY(PassageIndex::build(db));
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    std::unique_ptr<PromptsScope> m_scope;
    std::unique_ptr<SearchTestHost> m_host;
};

NUV_TEST_MAIN(TestFindPassage)
#include "tst_findpassage.moc"

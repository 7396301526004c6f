// The main window end to end: the search page, the result pages, the record commands and the search tree
// as a person reaches them, on a small collection and a real settings file.

#include "app/appwindows.h"
#include "app/tformmain.h"
#include "appfixture.h"
#include "dbui/tdaodbgrid.h"
#include "platform/nuvtestmain.h"
#include "platform/prompts.h"
#include "platform/scriptedprompts.h"
#include "records/recordoutput.h"
#include "search/searchpage.h"
#include "search/searchresults.h"
#include "support/testcollection.h"
#include "tree/searchtreemanager.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QToolButton>

namespace {

// Four illustrations, two about faith; three sermons, one about hope.
void writeCollection(const QTemporaryDir &dir)
{
    QDir(dir.path()).mkpath(QStringLiteral("Data"));
    TestCollection c;
    c.addIllustration({{"Title", "Lighthouse"}, {"Topics", "Faithfulness, Duty"}, {"Illustration", "A log."}});
    c.addIllustration({{"Title", "Vine"}, {"Topics", "Pruning"}, {"Illustration", "A vine."}});
    c.addIllustration({{"Title", "Map"}, {"Topics", "Faith, Journey"}, {"Illustration", "A map."}});
    c.addIllustration({{"Title", "Coat"}, {"Topics", "Grace"}, {"Illustration", "A coat."}});
    c.addSermon({{"Title", "Bread"}, {"KeyIdeas", "Hunger"}, {"Sermon", "Bread."}});
    c.addSermon({{"Title", "Anchor"}, {"KeyIdeas", "Hope"}, {"Sermon", "Anchor."}});
    c.addSermon({{"Title", "Light"}, {"KeyIdeas", "Darkness"}, {"Sermon", "Light."}});
    c.write(dir, QStringLiteral("Data/vessa.mdb"));
}

QTreeWidgetItem *topLevelNode(const QTreeWidget *tree, const QString &caption)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        if (tree->topLevelItem(i)->text(0) == caption)
            return tree->topLevelItem(i);
    }
    return nullptr;
}

} // namespace

class TestMainWindow : public QObject, AppTestFolder
{
    Q_OBJECT

private:
    void start()
    {
        createApplicationWindows(m_dir->path(), 0);
        FormMain->show();
        QVERIFY(QTest::qWaitForWindowExposed(FormMain));
    }
    // Closing writes NUV.INI; the next start reads it from the same folder.
    void restart()
    {
        FormMain->close();
        destroyApplicationWindows();
        start();
    }
    SearchPage *page() const { return FormMain->searchPage(); }
    TDaoDBGrid *grid(const char *name) const { return FormMain->findChild<TDaoDBGrid *>(QLatin1String(name)); }
    void doubleClick(QTreeWidgetItem *node)
    {
        QTreeWidget *tree = FormMain->TreeViewSearch;
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
    }

private Q_SLOTS:
    void init()
    {
        openFolder();
        writeCollection(*m_dir);
        writeIni(QStringLiteral("[App]\nVersion=2.01\nDatabase=.\\Data\\vessa.mdb\n[View]\nShowSplashScreen=0\n"));
        start();
    }

    void cleanup() { closeFolder(); }

    void searchRunsFromEveryCommand_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("Enter in the text box") << "Enter";
        QTest::newRow("Run Search on the toolbar") << "ToolBtnRunSearch";
        QTest::newRow("Search menu, Run") << "MMSRun";
    }

    void searchRunsFromEveryCommand()
    {
        QFETCH(QString, command);
        QCOMPARE(FormMain->PageControlSearch->currentWidget(), FormMain->TabSearch);
        QCOMPARE(page()->comboBoxSearchBy(0)->currentText(), QStringLiteral("Topics"));
        QVERIFY(!FormMain->menuItem("MMEDeleteRecord")->isEnabled());

        QTest::keyClicks(page()->editSearch(0), "faith");
        if (command == "Enter")
            QTest::keyClick(page()->editSearch(0), Qt::Key_Return);
        else if (command == "ToolBtnRunSearch")
            FormMain->toolButton("ToolBtnRunSearch")->click();
        else
            FormMain->menuItem("MMSRun")->trigger();

        QCOMPARE(FormMain->PageControlSearch->currentWidget(), FormMain->TabIllustrationResults);
        QVERIFY(FormMain->toolButton("ToolBtnSearchResults")->isChecked());
        QCOMPARE(FormMain->statusText(1), QStringLiteral("Results: 2"));
        QCOMPARE(grid("DBGridResults1")->model()->rowCount(), 2);
        QCOMPARE(FormMain->TableIllustrations->FieldByName("Title").AsString(), QStringLiteral("Lighthouse"));
        // The record commands follow the search.
        QVERIFY(FormMain->menuItem("MMEDeleteRecord")->isEnabled());
        QVERIFY(FormMain->ToolBarEditI->action(TRecordToolBar::Next)->isEnabled());
        QVERIFY(!FormMain->ToolBarEditS->action(TRecordToolBar::Next)->isEnabled());

        FormMain->menuItem("MMSSearch")->trigger();
        QCOMPARE(FormMain->PageControlSearch->currentWidget(), FormMain->TabSearch);
        QCOMPARE(m_scripted->texts(), QStringList());
    }

    // What print, export and import take of the window: the result sets and the records' output.
    void portsFollowTheResultPageLastShown()
    {
        SearchResults &results = FormMain->searchResults();
        RecordOutput &output = FormMain->recordOutput();
        QTest::keyClicks(page()->editSearch(0), "faith");
        QTest::keyClick(page()->editSearch(0), Qt::Key_Return);
        QCOMPARE(results.shownResultKind(), RecordKind::Illustrations);
        QCOMPARE(results.resultDataset(RecordKind::Illustrations), FormMain->TableIllustrations);
        QCOMPARE(results.selectedRows(RecordKind::Illustrations), QList<TBookmark>());
        QCOMPARE(output.RenderAll(RecordKind::Illustrations), 2);
        QVERIFY(output.renderBuffer()->toPlainText().contains(QStringLiteral("Lighthouse")));
        QCOMPARE(output.RenderSelected(RecordKind::Illustrations), 0);

        page()->comboBoxTableType()->setCurrentIndex(1);
        page()->comboBoxSearchBy(0)->setCurrentIndex(page()->comboBoxSearchBy(0)->findText("Topic / Key Ideas"));
        page()->editSearch(0)->setText("hope");
        QTest::keyClick(page()->editSearch(0), Qt::Key_Return);
        FormMain->menuItem("MMSSearch")->trigger();
        // The search page in front: the sermon results were shown last.
        QCOMPARE(results.shownResultKind(), RecordKind::Sermons);

        QCOMPARE(FormMain->statusText(1), QStringLiteral("Results: 1"));
        FormMain->toolButton("ToolBtnCopy")->click();
        QCOMPARE(m_scripted->texts(), QStringList());
        QCOMPARE(output.clipboardCount(), 1);
        QVERIFY(output.richEditClipboard().toPlainText().contains(QStringLiteral("Anchor")));

        results.closeResults();
        QVERIFY(!FormMain->TableIllustrations->Active());
        QVERIFY(!FormMain->TableSermons->Active());
    }

    void savedSearchReplaysAfterARestart()
    {
        page()->comboBoxTableType()->setCurrentIndex(1);
        QCOMPARE(page()->comboBoxSearchBy(0)->currentText(), QStringLiteral("Main Text"));
        page()->comboBoxSearchBy(1)->setCurrentIndex(page()->comboBoxSearchBy(1)->findText("Topic / Key Ideas"));
        page()->editSearch(1)->setText("hope");
        FormMain->TreeViewSearch->setSelectedNode(nullptr);
        FormMain->menuItem("MMSAddSearch")->trigger();
        QVERIFY(topLevelNode(FormMain->TreeViewSearch, "Search"));

        restart();
        QCOMPARE(page()->tableType(), 0);
        QTreeWidgetItem *saved = topLevelNode(FormMain->TreeViewSearch, "Search");
        QVERIFY(saved);
        FormMain->TreeViewSearch->setSelectedNode(saved);
        doubleClick(saved);

        QCOMPARE(page()->tableType(), 1);
        QCOMPARE(page()->editSearch(1)->text(), QStringLiteral("hope"));
        QCOMPARE(FormMain->PageControlSearch->currentWidget(), FormMain->TabSermonResults);
        QCOMPARE(FormMain->statusText(1), QStringLiteral("Results: 1"));
        QCOMPARE(FormMain->TableSermons->FieldByName("Title").AsString(), QStringLiteral("Anchor"));
        QCOMPARE(m_scripted->texts(), QStringList());
    }

    void bookmarkRunsItsRecord()
    {
        FormMain->toolButton("ToolBtnRunSearch")->click();
        FormMain->TableIllustrations->Next();
        FormMain->TableIllustrations->Next();
        QCOMPARE(FormMain->TableIllustrations->FieldByName("Title").AsString(), QStringLiteral("Map"));
        FormMain->TreeViewSearch->setSelectedNode(nullptr);
        FormMain->findChild<QAction *>("ToolBtnTreeAddBookmark")->trigger();
        QTreeWidgetItem *bookmark = topLevelNode(FormMain->TreeViewSearch, "BookMark");
        QVERIFY(bookmark);

        FormMain->menuItem("MMSSearch")->trigger();
        page()->editSearch(0)->setText("grace");
        FormMain->menuItem("MMSRun")->trigger();
        QCOMPARE(FormMain->statusText(1), QStringLiteral("Results: 1"));

        FormMain->TreeViewSearch->setSelectedNode(bookmark);
        doubleClick(bookmark);
        QCOMPARE(FormMain->statusText(1), QStringLiteral("Results: 1"));
        QCOMPARE(FormMain->TableIllustrations->FieldByName("Title").AsString(), QStringLiteral("Map"));
        QCOMPARE(FormMain->PageControlSearch->currentWidget(), FormMain->TabIllustrationResults);
        QCOMPARE(m_scripted->texts(), QStringList());
    }

    void recordEditsThroughTheResultPage()
    {
        FormMain->menuItem("MMSRun")->trigger();
        FormMain->toolButton("ToolBtnDetailedView")->click();
        auto *title = FormMain->findChild<QLineEdit *>("DBEditIDTitle");
        title->setFocus();
        QTest::keyClicks(title, " keeper");
        QVERIFY(FormMain->isRecordToolBarEditing(0));
        QVERIFY(FormMain->menuItem("MMEUpdateRecord")->isEnabled());

        FormMain->menuItem("MMEUpdateRecord")->trigger();
        QVERIFY(!FormMain->isRecordToolBarEditing(0));
        QCOMPARE(
            queryFile(m_dir->filePath("Data/vessa.mdb"), "SELECT Title, MorvaneID FROM Illustrations WHERE Number = 1"),
            QList<QVariantList>({{QStringLiteral("Lighthouse keeper"), qint64(1000001)}}));
        QCOMPARE(m_scripted->texts(), QStringList());
    }
};

NUV_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"

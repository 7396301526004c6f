// The main window end to end: the search page, the result pages, the record commands and the search tree
// as a person reaches them, on a small collection and a real settings file.

#include "app/appwindows.h"
#include "app/tformmain.h"
#include "appfixture.h"
#include "dbui/tdaodbgrid.h"
#include "platform/prompts.h"
#include "records/recordoutput.h"
#include "records/tdialogfind.h"
#include "search/searchpage.h"
#include "search/searchresults.h"
#include "support/nuvtestmain.h"
#include "support/scriptedprompts.h"
#include "support/testcollection.h"
#include "tree/searchtreemanager.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSplitter>
#include <QTabBar>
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
        QTreeWidget *tree = FormMain->treeViewSearch();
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
        QCOMPARE(FormMain->pageControlSearch()->currentWidget(), FormMain->tabSearch());
        QCOMPARE(page()->comboBoxSearchBy(0)->currentText(), QStringLiteral("Topics"));
        QVERIFY(!FormMain->menuItem("MMEDeleteRecord")->isEnabled());

        QTest::keyClicks(page()->editSearch(0), "faith");
        if (command == "Enter")
            QTest::keyClick(page()->editSearch(0), Qt::Key_Return);
        else if (command == "ToolBtnRunSearch")
            FormMain->toolButton("ToolBtnRunSearch")->click();
        else
            FormMain->menuItem("MMSRun")->trigger();

        QCOMPARE(FormMain->pageControlSearch()->currentWidget(), FormMain->tabIllustrationResults());
        QVERIFY(FormMain->toolButton("ToolBtnSearchResults")->isChecked());
        QCOMPARE(FormMain->statusText(1), QStringLiteral("Results: 2"));
        QCOMPARE(grid("DBGridResults1")->model()->rowCount(), 2);
        QCOMPARE(FormMain->tableIllustrations()->FieldByName("Title").AsString(), QStringLiteral("Lighthouse"));
        // The record commands follow the search.
        QVERIFY(FormMain->menuItem("MMEDeleteRecord")->isEnabled());
        QVERIFY(FormMain->toolBarEdit(RecordKind::Illustrations)->action(TRecordToolBar::Next)->isEnabled());
        QVERIFY(!FormMain->toolBarEdit(RecordKind::Sermons)->action(TRecordToolBar::Next)->isEnabled());

        FormMain->menuItem("MMSSearch")->trigger();
        QCOMPARE(FormMain->pageControlSearch()->currentWidget(), FormMain->tabSearch());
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
        QCOMPARE(results.resultDataset(RecordKind::Illustrations), FormMain->tableIllustrations());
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
        QVERIFY(!FormMain->tableIllustrations()->Active());
        QVERIFY(!FormMain->tableSermons()->Active());
    }

    void savedSearchReplaysAfterARestart()
    {
        page()->comboBoxTableType()->setCurrentIndex(1);
        QCOMPARE(page()->comboBoxSearchBy(0)->currentText(), QStringLiteral("Main Text"));
        page()->comboBoxSearchBy(1)->setCurrentIndex(page()->comboBoxSearchBy(1)->findText("Topic / Key Ideas"));
        page()->editSearch(1)->setText("hope");
        FormMain->treeViewSearch()->setSelectedNode(nullptr);
        FormMain->menuItem("MMSAddSearch")->trigger();
        QVERIFY(topLevelNode(FormMain->treeViewSearch(), "Search"));

        restart();
        QCOMPARE(page()->tableType(), RecordKind::Illustrations);
        QTreeWidgetItem *saved = topLevelNode(FormMain->treeViewSearch(), "Search");
        QVERIFY(saved);
        FormMain->treeViewSearch()->setSelectedNode(saved);
        doubleClick(saved);

        QCOMPARE(page()->tableType(), RecordKind::Sermons);
        QCOMPARE(page()->editSearch(1)->text(), QStringLiteral("hope"));
        QCOMPARE(FormMain->pageControlSearch()->currentWidget(), FormMain->tabSermonResults());
        QCOMPARE(FormMain->statusText(1), QStringLiteral("Results: 1"));
        QCOMPARE(FormMain->tableSermons()->FieldByName("Title").AsString(), QStringLiteral("Anchor"));
        QCOMPARE(m_scripted->texts(), QStringList());
    }

    void bookmarkRunsItsRecord()
    {
        FormMain->toolButton("ToolBtnRunSearch")->click();
        FormMain->tableIllustrations()->Next();
        FormMain->tableIllustrations()->Next();
        QCOMPARE(FormMain->tableIllustrations()->FieldByName("Title").AsString(), QStringLiteral("Map"));
        FormMain->treeViewSearch()->setSelectedNode(nullptr);
        FormMain->findChild<QAction *>("ToolBtnTreeAddBookmark")->trigger();
        QTreeWidgetItem *bookmark = topLevelNode(FormMain->treeViewSearch(), "BookMark");
        QVERIFY(bookmark);

        FormMain->menuItem("MMSSearch")->trigger();
        page()->editSearch(0)->setText("grace");
        FormMain->menuItem("MMSRun")->trigger();
        QCOMPARE(FormMain->statusText(1), QStringLiteral("Results: 1"));

        FormMain->treeViewSearch()->setSelectedNode(bookmark);
        doubleClick(bookmark);
        QCOMPARE(FormMain->statusText(1), QStringLiteral("Results: 1"));
        QCOMPARE(FormMain->tableIllustrations()->FieldByName("Title").AsString(), QStringLiteral("Map"));
        QCOMPARE(FormMain->pageControlSearch()->currentWidget(), FormMain->tabIllustrationResults());
        QCOMPARE(m_scripted->texts(), QStringList());
    }

    // The keyboard starts in criterion 1 and comes back there from any page; a hidden tab never holds it.
    void focusStartsAndReturnsToTheFirstCriterion_data()
    {
        QTest::addColumn<bool>("firstStart");
        QTest::newRow("settings without the splash") << false;
        QTest::newRow("first start: splash, page headers hidden") << true;
    }

    void focusStartsAndReturnsToTheFirstCriterion()
    {
        QFETCH(bool, firstStart);
        if (firstStart) {
            FormMain->close();
            destroyApplicationWindows();
            QFile::remove(iniPath());
            start();
        }
        QVERIFY(QTest::qWaitForWindowActive(FormMain));
        QCOMPARE(QApplication::focusWidget(), page()->editSearch(0));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(FormMain->tabSearch()->isAncestorOf(QApplication::focusWidget()));

        page()->editSearch(0)->setText("faith");
        QTest::keyClick(page()->editSearch(0), Qt::Key_Return);
        QCOMPARE(FormMain->pageControlSearch()->currentWidget(), FormMain->tabIllustrationResults());
        grid("DBGridResults1")->setFocus();
        QTest::keySequence(FormMain, QKeySequence(QStringLiteral("Ctrl+S")));
        QCOMPARE(FormMain->pageControlSearch()->currentWidget(), FormMain->tabSearch());
        QCOMPARE(QApplication::focusWidget(), page()->editSearch(0));

        FormMain->toolButton("ToolBtnSearchResults")->click();
        QTest::keySequence(FormMain, QKeySequence(QStringLiteral("Alt+W")));
        // A mnemonic clicks its button after the button's press animation.
        QTRY_COMPARE(QApplication::focusWidget(), page()->editSearch(0));
        const QTabBar *tabs = FormMain->pageControlSearch()->tabBar();
        QCOMPARE(tabs->focusPolicy() == Qt::NoFocus, tabs->isHidden());
    }

    // However small the ratio, with the tree toolbar beside the tree, a node name of a dozen letters one level
    // down stays readable.
    void treePaneShowsANodeName()
    {
        FormMain->close();
        destroyApplicationWindows();
        writeIni(QStringLiteral("[App]\nVersion=2.01\nDatabase=.\\Data\\vessa.mdb\nWidth=1024\nHeight=720\n"
                                "[View]\nShowSplashScreen=0\nSearchTreeToolBarAlignment=3\nSearchTreeRatio=0.01\n"));
        start();
        const QTreeWidget *tree = FormMain->treeViewSearch();
        const int needed = 2 * tree->indentation() + tree->iconSize().width()
            + tree->fontMetrics().horizontalAdvance(QStringLiteral("Potter books"));
        QTRY_VERIFY(tree->viewport()->width() >= needed);
    }

    // A result page first shown after the other one takes its share of the page and never less than its
    // top area's least height.
    void secondResultPageKeepsItsTopArea()
    {
        FormMain->close();
        destroyApplicationWindows();
        writeIni(QStringLiteral("[App]\nVersion=2.01\nDatabase=.\\Data\\vessa.mdb\n[View]\nShowSplashScreen=0\n"
                                "ResultsViewType=1\nDBGridAlignment=3\nDBGridResultRatio=0.5\n"));
        start();
        page()->editSearch(0)->setText("faith");
        QTest::keyClick(page()->editSearch(0), Qt::Key_Return);
        FormMain->menuItem("MMSSearch")->trigger();
        page()->comboBoxTableType()->setCurrentIndex(1);
        page()->comboBoxSearchBy(0)->setCurrentIndex(page()->comboBoxSearchBy(0)->findText("Topic / Key Ideas"));
        page()->editSearch(0)->setText("hope");
        QTest::keyClick(page()->editSearch(0), Qt::Key_Return);
        QCOMPARE(FormMain->pageControlSearch()->currentWidget(), FormMain->tabSermonResults());

        for (QWidget *tab : {FormMain->tabIllustrationResults(), FormMain->tabSermonResults()}) {
            auto *splitter = tab->findChild<QSplitter *>();
            QVERIFY(splitter);
            if (!tab->isVisible())
                continue;
            const int top = splitter->sizes().constFirst();
            QVERIFY2(top >= 192, qPrintable(QString::number(top)));
            QVERIFY2(std::abs(top - tab->height() / 2) < 40 || top == 192, qPrintable(QString::number(top)));
        }
    }

    // What a screen reader says for the search page's controls and the window's lists.
    void controlsHaveNamesAPersonUnderstands_data()
    {
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("name");
        QTest::newRow("type") << "ComboBoxTableType"
                              << "Search type";
        QTest::newRow("search by 1") << "ComboBoxSearchBy1"
                                     << "Search criteria 1, search by";
        QTest::newRow("text 1") << "EditSearch1"
                                << "Search criteria 1, text";
        QTest::newRow("comparison 1") << "ComboBoxSearchType1"
                                      << "Search criteria 1, comparison";
        QTest::newRow("browse 1") << "BtnSearch1Browse"
                                  << "Browse values for criteria 1";
        QTest::newRow("and or 2") << "ComboBoxAndOr1"
                                  << "Search criteria 2, and or";
        QTest::newRow("text 4") << "EditSearch4"
                                << "Search criteria 4, text";
        QTest::newRow("browse 4") << "BtnSearch4Browse"
                                  << "Browse values for criteria 4";
        QTest::newRow("illustration grid") << "DBGridResults1"
                                           << "Illustration results";
        QTest::newRow("tree") << "TreeViewSearch"
                              << "Saved searches and bookmarks";
        QTest::newRow("copy without its blanks") << "ToolBtnCopy"
                                                 << "Copy";
        QTest::newRow("find text") << "EditFindText"
                                   << "Find what";
    }

    void controlsHaveNamesAPersonUnderstands()
    {
        QFETCH(QString, object);
        // The result grids are built when first shown.
        FormMain->toolButton("ToolBtnSearchResults")->click();
        QWidget *widget = FormMain->findChild<QWidget *>(object);
        if (!widget)
            widget = DialogFind->findChild<QWidget *>(object);
        QVERIFY(widget);
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(accessible);
        QTEST(accessible->text(QAccessible::Name), "name");
    }

    void hiddenPageHeadersAreNotRead()
    {
        FormMain->SetSearchTabsVisible(false);
        QAccessibleInterface *pages = QAccessible::queryAccessibleInterface(FormMain->pageControlSearch());
        for (int i = 0; i < pages->childCount(); ++i)
            QVERIFY(pages->child(i)->role() != QAccessible::PageTabList);
        FormMain->SetSearchTabsVisible(true);
        bool tabs = false;
        for (int i = 0; i < pages->childCount(); ++i)
            tabs = tabs || pages->child(i)->role() == QAccessible::PageTabList;
        QVERIFY(tabs);
    }

    void recordEditsThroughTheResultPage()
    {
        FormMain->menuItem("MMSRun")->trigger();
        FormMain->toolButton("ToolBtnDetailedView")->click();
        auto *title = FormMain->findChild<QLineEdit *>("DBEditIDTitle");
        title->setFocus();
        QTest::keyClicks(title, " keeper");
        QVERIFY(FormMain->isRecordEditing(RecordKind::Illustrations));
        QVERIFY(FormMain->menuItem("MMEUpdateRecord")->isEnabled());

        FormMain->menuItem("MMEUpdateRecord")->trigger();
        QVERIFY(!FormMain->isRecordEditing(RecordKind::Illustrations));
        QCOMPARE(
            queryFile(m_dir->filePath("Data/vessa.mdb"), "SELECT Title, MorvaneID FROM Illustrations WHERE Number = 1"),
            QList<QVariantList>({{QStringLiteral("Lighthouse keeper"), qint64(1000001)}}));
        QCOMPARE(m_scripted->texts(), QStringList());
    }
};

NUV_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"

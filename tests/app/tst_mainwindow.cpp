// The main window end to end: the search page, the result pages, the record commands and the search tree
// as a person reaches them, on a small collection and a real settings file.

#include "app/appwindows.h"
#include "app/tdialogoptions.h"
#include "app/tformmain.h"
#include "dbui/tdaodbgrid.h"
#include "platform/prompts.h"
#include "records/recordoutput.h"
#include "records/tdialogfind.h"
#include "search/searchpage.h"
#include "search/searchresults.h"
#include "search/tdialogbrowselist.h"
#include "store/tdaotable.h"
#include "support/appfixture.h"
#include "support/formmainparts.h"
#include "support/keyboardwalk.h"
#include "support/namedchild.h"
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
#include <QPushButton>
#include <QSet>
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

// Where a screen reader meets the widget among the children of an ancestor.
int readingIndex(QWidget *ancestor, const QWidget *widget)
{
    QAccessibleInterface *node = QAccessible::queryAccessibleInterface(ancestor);
    for (int i = 0; i < node->childCount(); ++i) {
        auto *child = qobject_cast<QWidget *>(node->child(i)->object());
        if (child == widget || (child && child->isAncestorOf(widget)))
            return i;
    }
    return -1;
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
    // Closes the window and starts again on these settings; without any, as on a first start.
    void restartWith(const QString &ini)
    {
        FormMain->close();
        destroyApplicationWindows();
        if (ini.isEmpty())
            QFile::remove(iniPath());
        else
            writeIni(ini);
        start();
    }
    SearchPage *page() const { return FormMain->searchPage(); }
    TDaoDBGrid *grid(const char *name) const { return formPart<TDaoDBGrid>(name); }
    void doubleClick(QTreeWidgetItem *node)
    {
        QTreeWidget *tree = formPart<SearchTreeView>("TreeViewSearch");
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
        QCOMPARE(formPart<QTabWidget>("PageControlSearch")->currentWidget(), formPart<QWidget>("TabSearch"));
        QCOMPARE(page()->comboBoxSearchBy(0)->currentText(), QStringLiteral("Topics"));
        QVERIFY(!FormMain->commands().MMEDeleteRecord->isEnabled());

        QTest::keyClicks(page()->editSearch(0), "faith");
        if (command == "Enter")
            QTest::keyClick(page()->editSearch(0), Qt::Key_Return);
        else if (command == "ToolBtnRunSearch")
            FormMain->commands().ToolBtnRunSearch->click();
        else
            FormMain->commands().MMSRun->trigger();

        QCOMPARE(
            formPart<QTabWidget>("PageControlSearch")->currentWidget(), formPart<QWidget>("TabIllustrationResults"));
        QVERIFY(FormMain->commands().ToolBtnSearchResults->isChecked());
        QCOMPARE(statusPanelText(1), QStringLiteral("Results: 2"));
        QCOMPARE(grid("DBGridResults1")->model()->rowCount(), 2);
        QCOMPARE(
            formPart<TDaoTable>("TableIllustrations")->FieldByName("Title").AsString(), QStringLiteral("Lighthouse"));
        // The record commands follow the search.
        QVERIFY(FormMain->commands().MMEDeleteRecord->isEnabled());
        QVERIFY(formPart<TRecordToolBar>("ToolBarEditI")->action(TRecordToolBar::Next)->isEnabled());
        QVERIFY(!formPart<TRecordToolBar>("ToolBarEditS")->action(TRecordToolBar::Next)->isEnabled());

        FormMain->commands().MMSSearch->trigger();
        QCOMPARE(formPart<QTabWidget>("PageControlSearch")->currentWidget(), formPart<QWidget>("TabSearch"));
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
        QCOMPARE(results.resultDataset(RecordKind::Illustrations), formPart<TDaoTable>("TableIllustrations"));
        QCOMPARE(results.selectedRows(RecordKind::Illustrations), QList<TBookmark>());
        QCOMPARE(output.RenderAll(RecordKind::Illustrations), 2);
        QVERIFY(output.renderBuffer()->toPlainText().contains(QStringLiteral("Lighthouse")));
        QCOMPARE(output.RenderSelected(RecordKind::Illustrations), 0);

        page()->comboBoxTableType()->setCurrentIndex(1);
        page()->comboBoxSearchBy(0)->setCurrentIndex(page()->comboBoxSearchBy(0)->findText("Topic / Key Ideas"));
        page()->editSearch(0)->setText("hope");
        QTest::keyClick(page()->editSearch(0), Qt::Key_Return);
        FormMain->commands().MMSSearch->trigger();
        // The search page in front: the sermon results were shown last.
        QCOMPARE(results.shownResultKind(), RecordKind::Sermons);

        QCOMPARE(statusPanelText(1), QStringLiteral("Results: 1"));
        FormMain->commands().ToolBtnCopy->click();
        QCOMPARE(m_scripted->texts(), QStringList());
        QCOMPARE(output.clipboardCount(), 1);
        QVERIFY(output.richEditClipboard().toPlainText().contains(QStringLiteral("Anchor")));

        results.closeResults();
        QVERIFY(!formPart<TDaoTable>("TableIllustrations")->Active());
        QVERIFY(!formPart<TDaoTable>("TableSermons")->Active());
    }

    void savedSearchReplaysAfterARestart()
    {
        page()->comboBoxTableType()->setCurrentIndex(1);
        QCOMPARE(page()->comboBoxSearchBy(0)->currentText(), QStringLiteral("Main Text"));
        page()->comboBoxSearchBy(1)->setCurrentIndex(page()->comboBoxSearchBy(1)->findText("Topic / Key Ideas"));
        page()->editSearch(1)->setText("hope");
        formPart<SearchTreeView>("TreeViewSearch")->setSelectedNode(nullptr);
        FormMain->commands().MMSAddSearch->trigger();
        QVERIFY(topLevelNode(formPart<SearchTreeView>("TreeViewSearch"), "Search"));

        restart();
        QCOMPARE(page()->tableType(), RecordKind::Illustrations);
        QTreeWidgetItem *saved = topLevelNode(formPart<SearchTreeView>("TreeViewSearch"), "Search");
        QVERIFY(saved);
        formPart<SearchTreeView>("TreeViewSearch")->setSelectedNode(saved);
        doubleClick(saved);

        QCOMPARE(page()->tableType(), RecordKind::Sermons);
        QCOMPARE(page()->editSearch(1)->text(), QStringLiteral("hope"));
        QCOMPARE(formPart<QTabWidget>("PageControlSearch")->currentWidget(), formPart<QWidget>("TabSermonResults"));
        QCOMPARE(statusPanelText(1), QStringLiteral("Results: 1"));
        QCOMPARE(formPart<TDaoTable>("TableSermons")->FieldByName("Title").AsString(), QStringLiteral("Anchor"));
        QCOMPARE(m_scripted->texts(), QStringList());
    }

    void bookmarkRunsItsRecord()
    {
        FormMain->commands().ToolBtnRunSearch->click();
        formPart<TDaoTable>("TableIllustrations")->Next();
        formPart<TDaoTable>("TableIllustrations")->Next();
        QCOMPARE(formPart<TDaoTable>("TableIllustrations")->FieldByName("Title").AsString(), QStringLiteral("Map"));
        formPart<SearchTreeView>("TreeViewSearch")->setSelectedNode(nullptr);
        FormMain->commands().ToolBtnTreeAddBookmark->trigger();
        QTreeWidgetItem *bookmark = topLevelNode(formPart<SearchTreeView>("TreeViewSearch"), "BookMark");
        QVERIFY(bookmark);

        FormMain->commands().MMSSearch->trigger();
        page()->editSearch(0)->setText("grace");
        FormMain->commands().MMSRun->trigger();
        QCOMPARE(statusPanelText(1), QStringLiteral("Results: 1"));

        formPart<SearchTreeView>("TreeViewSearch")->setSelectedNode(bookmark);
        doubleClick(bookmark);
        QCOMPARE(statusPanelText(1), QStringLiteral("Results: 1"));
        QCOMPARE(formPart<TDaoTable>("TableIllustrations")->FieldByName("Title").AsString(), QStringLiteral("Map"));
        QCOMPARE(
            formPart<QTabWidget>("PageControlSearch")->currentWidget(), formPart<QWidget>("TabIllustrationResults"));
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
        if (firstStart)
            restartWith(QString());
        QVERIFY(QTest::qWaitForWindowActive(FormMain));
        QCOMPARE(QApplication::focusWidget(), page()->editSearch(0));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(formPart<QWidget>("TabSearch")->isAncestorOf(QApplication::focusWidget()));

        page()->editSearch(0)->setText("faith");
        QTest::keyClick(page()->editSearch(0), Qt::Key_Return);
        QCOMPARE(
            formPart<QTabWidget>("PageControlSearch")->currentWidget(), formPart<QWidget>("TabIllustrationResults"));
        grid("DBGridResults1")->setFocus();
        QTest::keySequence(FormMain, QKeySequence(QStringLiteral("Ctrl+S")));
        QCOMPARE(formPart<QTabWidget>("PageControlSearch")->currentWidget(), formPart<QWidget>("TabSearch"));
        QCOMPARE(QApplication::focusWidget(), page()->editSearch(0));

        FormMain->commands().ToolBtnSearchResults->click();
        QTest::keySequence(FormMain, QKeySequence(QStringLiteral("Alt+W")));
        // A mnemonic clicks its button after the button's press animation.
        QTRY_COMPARE(QApplication::focusWidget(), page()->editSearch(0));
        const QTabBar *tabs = formPart<QTabWidget>("PageControlSearch")->tabBar();
        QCOMPARE(tabs->focusPolicy() == Qt::NoFocus, tabs->isHidden());
    }

    // Tab walks the search page row by row and comes back; Shift+Tab walks it backwards.
    void keyboardWalksTheSearchPage_data()
    {
        QTest::addColumn<bool>("firstStart");
        QTest::newRow("page headers shown") << false;
        QTest::newRow("first start: page headers hidden") << true;
    }

    void keyboardWalksTheSearchPage()
    {
        QFETCH(bool, firstStart);
        if (firstStart)
            restartWith(QString());
        QVERIFY(QTest::qWaitForWindowActive(FormMain));
        QCOMPARE(QApplication::focusWidget(), page()->editSearch(0));
        const KeyboardWalk walk = walkTabs();
        QVERIFY2(walk.problem.isEmpty(), qPrintable(walk.problem));
        QStringList expected {"EditSearch1", "ComboBoxSearchType1", "BtnSearch1Browse"};
        for (const char *n : {"2", "3", "4"}) {
            const QString row = QLatin1String(n);
            expected << "ComboBoxAndOr" + QString::number(row.toInt() - 1) << "ComboBoxSearchBy" + row
                     << "EditSearch" + row << "ComboBoxSearchType" + row << "BtnSearch" + row + "Browse";
        }
        expected << "TreeViewSearch";
        // A page header takes the focus only while it is shown.
        if (!firstStart)
            expected << "qt_tabwidget_tabbar";
        expected << "ComboBoxTableType"
                 << "BtnSearch"
                 << "ComboBoxSearchBy1";
        QCOMPARE(namesOf(walk.order), expected);
        for (QWidget *stop : tabStops(FormMain))
            QVERIFY2(walk.order.contains(stop), qPrintable(stop->objectName()));

        const KeyboardWalk back = walkTabs(false);
        QVERIFY2(back.problem.isEmpty(), qPrintable(back.problem));
        QList<QWidget *> reversed(walk.order.rbegin(), walk.order.rend() - 1);
        reversed.prepend(walk.order.first());
        QCOMPARE(namesOf(back.order), namesOf(reversed));
    }

    // On a result page Tab reaches every control of the page, the tree and back, never holding on in the grid
    // or the body; the top detail panel comes before the grid where it stands left of or above it.
    void keyboardWalksTheResultPages_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<bool>("sermons");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("illustrations, detail panel left") << "ResultsViewType=1\nDBGridAlignment=3\n"
                                                          << false << "DBEditIDTitle"
                                                          << "DBGridResults1";
        QTest::newRow("illustrations, detail panel right") << "ResultsViewType=1\nDBGridAlignment=2\n"
                                                           << false << "DBGridResults1"
                                                           << "DBEditIDTitle";
        QTest::newRow("illustrations, detail panel below") << "ResultsViewType=1\nDBGridAlignment=0\n"
                                                           << false << "DBGridResults1"
                                                           << "DBEditIDTitle";
        QTest::newRow("illustrations, simple view") << "ResultsViewType=0\n"
                                                    << false << "DBGridResults1"
                                                    << "DBMemoISTopics";
        QTest::newRow("sermons, detail panel above") << "ResultsViewType=1\nDBGridAlignment=1\n"
                                                     << true << "DBEditSDTitle"
                                                     << "DBGridResults2";
        QTest::newRow("sermons, detail panel left") << "ResultsViewType=1\nDBGridAlignment=3\n"
                                                    << true << "DBEditSDPersonalNote"
                                                    << "DBMemoSermon";
    }

    void keyboardWalksTheResultPages()
    {
        QFETCH(QString, view);
        QFETCH(bool, sermons);
        restartWith(
            QStringLiteral("[App]\nVersion=2.01\nDatabase=.\\Data\\vessa.mdb\n[View]\nShowSplashScreen=0\n") + view);
        QVERIFY(QTest::qWaitForWindowActive(FormMain));
        if (sermons)
            page()->comboBoxTableType()->setCurrentIndex(1);
        FormMain->commands().MMSRun->trigger();
        QWidget *tab = sermons ? formPart<QWidget>("TabSermonResults") : formPart<QWidget>("TabIllustrationResults");
        QCOMPARE(formPart<QTabWidget>("PageControlSearch")->currentWidget(), tab);
        QCOMPARE(QApplication::focusWidget(), tab->findChild<QWidget *>(sermons ? "DBGridResults2" : "DBGridResults1"));

        const KeyboardWalk walk = walkTabs();
        QVERIFY2(walk.problem.isEmpty(), qPrintable(walk.problem + " after " + namesOf(walk.order).join(' ')));
        for (QWidget *stop : tabStops(FormMain))
            QVERIFY2(walk.order.contains(stop), qPrintable(stop->objectName()));
        QVERIFY(walk.order.contains(formPart<SearchTreeView>("TreeViewSearch")));
        // The walk is a circle; it is read from the page's first control, after the tree and the page headers.
        QStringList names = namesOf(walk.order);
        const qsizetype before = std::max(names.indexOf("TreeViewSearch"), names.indexOf("qt_tabwidget_tabbar"));
        names = names.mid(before + 1) + names.mid(0, before + 1);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QVERIFY2(names.contains(first) && names.indexOf(first) < names.indexOf(second), qPrintable(names.join(' ')));
        // A screen reader reads them in the same order.
        auto *one = tab->findChild<QWidget *>(first);
        auto *other = tab->findChild<QWidget *>(second);
        QWidget *common = one->parentWidget();
        while (!common->isAncestorOf(other))
            common = common->parentWidget();
        QVERIFY(readingIndex(common, one) >= 0);
        QVERIFY(readingIndex(common, one) < readingIndex(common, other));
        const KeyboardWalk back = walkTabs(false);
        QVERIFY2(back.problem.isEmpty(), qPrintable(back.problem));
        QCOMPARE(back.order.size(), walk.order.size());
    }

    // Each dialog: Tab walks its controls top to bottom and comes back, and each control has a name of its own
    // for a screen reader.
    void dialogsWalkAndNameTheirControls_data()
    {
        QTest::addColumn<QString>("open");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("options") << "MMFOptions"
                                 << QStringList {"CheckBoxShowSimpleInfo", "ComboBoxResultsGridAlign",
                                        "CheckBoxShowEditToolBarCaptions", "ComboBoxEditToolBarAlign",
                                        "CheckBoxShowSearchTree", "CheckBoxShowTreeToolBarCaptions",
                                        "ComboBoxTreeToolBarAlign", "CheckBoxShowSearchTabs", "CheckBoxShowSplash",
                                        "EditDatabaseName", "BtnOpenDatabse", "BtnGridFont", "BtnMemoFont",
                                        "EditManualStartID", "BtnUpdate", "OKBtn", "CancelBtn"};
        QTest::newRow("find") << "MMSFind" << QStringList {"EditFindText", "BtnFind", "BtnCancel"};
        QTest::newRow("find passage") << "MMSFindPassage" << QStringList {"EditPassage", "OKBtn", "CancelBtn"};
        QTest::newRow("browse list") << "BtnSearch1Browse"
                                     << QStringList {"EditItem", "ListBoxItems", "OKBtn", "CancelBtn"};
        QTest::newRow("visible columns") << "GridMenuChooseVisibleColumns"
                                         << QStringList {"ListColumns", "<QPushButton>", "<QPushButton>"};
    }

    void dialogsWalkAndNameTheirControls()
    {
        QFETCH(QString, open);
        QFETCH(QStringList, order);
        QVERIFY(QTest::qWaitForWindowActive(FormMain));
        // Read while the dialog exists: some dialogs live only while they are shown.
        QString problem = QStringLiteral("the dialog never took the focus");
        QStringList walked;
        QStringList names;
        qsizetype stops = 0;
        m_scripted->answerModal([&](QDialog *dialog) {
            dialog->activateWindow();
            if (QTest::qWaitFor([dialog] { return dialog->isAncestorOf(QApplication::focusWidget()); })) {
                const KeyboardWalk walk = walkTabs();
                problem = walk.problem;
                walked = namesOf(walk.order);
                const QList<QWidget *> controls = tabStops(dialog);
                stops = controls.size();
                for (QWidget *control : controls)
                    names.append(QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name));
            }
            return int(QDialog::Rejected);
        });
        if (open.startsWith(QLatin1String("Btn"))) {
            namedChild<QPushButton>(FormMain, open)->click();
        } else if (open.startsWith(QLatin1String("Grid"))) {
            FormMain->commands().MMSRun->trigger();
            grid("DBGridResults1")->chooseVisibleColumns();
        } else {
            namedChild<QAction>(FormMain, open)->trigger();
        }
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        // The walk is a circle; it is read from the first control of the dialog.
        const qsizetype first = walked.indexOf(order.first());
        QVERIFY2(first >= 0, qPrintable(walked.join(' ')));
        walked = walked.mid(first) + walked.mid(0, first);
        QCOMPARE(walked, order);
        QCOMPARE(stops, order.size());
        for (const QString &name : names) {
            QVERIFY2(!name.isEmpty(), qPrintable(names.join('|')));
            QVERIFY2(names.count(name) == 1, qPrintable(names.join('|')));
        }
    }

    // However small the ratio, with the tree toolbar beside the tree, a node name of a dozen letters one level
    // down stays readable.
    void treePaneShowsANodeName()
    {
        restartWith(QStringLiteral("[App]\nVersion=2.01\nDatabase=.\\Data\\vessa.mdb\nWidth=1024\nHeight=720\n"
                                   "[View]\nShowSplashScreen=0\nSearchTreeToolBarAlignment=3\nSearchTreeRatio=0.01\n"));
        const QTreeWidget *tree = formPart<SearchTreeView>("TreeViewSearch");
        const int needed = 2 * tree->indentation() + tree->iconSize().width()
            + tree->fontMetrics().horizontalAdvance(QStringLiteral("Potter books"));
        QTRY_VERIFY(tree->viewport()->width() >= needed);
    }

    // The panels keep their widths; a text cut at the edge is whole in the panel's tip.
    void statusPanelCutTextIsInItsTip()
    {
        auto *panel = namedChild<QLabel>(FormMain, "StatusBarPanel0");
        QCOMPARE(panel->text(), QStringLiteral("Connected: vessa.mdb"));
        QVERIFY(panel->toolTip().isEmpty());
        const QString server = QStringLiteral("Connected: collection on server.office.example.org");
        FormMain->setStatusText(0, server);
        QCOMPARE(panel->text(), server);
        QCOMPARE(panel->toolTip(), server);
    }

    // A result page first shown after the other one takes its share of the page and never less than its
    // top area's least height.
    void secondResultPageKeepsItsTopArea()
    {
        restartWith(QStringLiteral("[App]\nVersion=2.01\nDatabase=.\\Data\\vessa.mdb\n[View]\nShowSplashScreen=0\n"
                                   "ResultsViewType=1\nDBGridAlignment=3\nDBGridResultRatio=0.5\n"));
        page()->editSearch(0)->setText("faith");
        QTest::keyClick(page()->editSearch(0), Qt::Key_Return);
        FormMain->commands().MMSSearch->trigger();
        page()->comboBoxTableType()->setCurrentIndex(1);
        page()->comboBoxSearchBy(0)->setCurrentIndex(page()->comboBoxSearchBy(0)->findText("Topic / Key Ideas"));
        page()->editSearch(0)->setText("hope");
        QTest::keyClick(page()->editSearch(0), Qt::Key_Return);
        QCOMPARE(formPart<QTabWidget>("PageControlSearch")->currentWidget(), formPart<QWidget>("TabSermonResults"));

        for (QWidget *tab : {formPart<QWidget>("TabIllustrationResults"), formPart<QWidget>("TabSermonResults")}) {
            auto *splitter = tab->findChild<QSplitter *>();
            QVERIFY(splitter);
            if (!tab->isVisible())
                continue;
            const int top = splitter->sizes().constFirst();
            QVERIFY2(top >= 192, qPrintable(QString::number(top)));
            QVERIFY2(std::abs(top - tab->height() / 2) < 40 || top == 192, qPrintable(QString::number(top)));
        }
    }

    // However low the page, no field of the sermon page's lower area is cut off or drawn over, the body keeps
    // a few lines, and each field comes into view when the keyboard reaches it.
    void lowerAreaStaysReadable_data()
    {
        QTest::addColumn<QString>("size");
        QTest::newRow("900 x 650") << "Width=900\nHeight=650\n";
        QTest::newRow("the smallest window") << "Width=200\nHeight=200\n";
    }

    void lowerAreaStaysReadable()
    {
        QFETCH(QString, size);
        restartWith(QStringLiteral("[App]\nVersion=2.01\nDatabase=.\\Data\\vessa.mdb\n") + size
            + QStringLiteral("[View]\nShowSplashScreen=0\nResultsViewType=1\nDBGridAlignment=3\n"
                             "DBGridResultRatio=0.5\n"));
        QVERIFY(QTest::qWaitForWindowActive(FormMain));
        page()->comboBoxTableType()->setCurrentIndex(1);
        FormMain->commands().MMSRun->trigger();
        QWidget *tab = formPart<QWidget>("TabSermonResults");
        QCOMPARE(formPart<QTabWidget>("PageControlSearch")->currentWidget(), tab);
        QTRY_VERIFY(tab->findChild<QSplitter *>()->sizes().constFirst() >= 192);

        auto *detail = tab->findChild<QWidget *>("PanelResultsDetail2");
        auto *memo = tab->findChild<QWidget *>("PanelResultsMemo2");
        auto *body = tab->findChild<QWidget *>("DBMemoSermon");
        auto *lower = tab->findChild<QWidget *>("PanelMainSClient");
        QVERIFY(detail && memo && body && lower);
        QVERIFY2(detail->geometry().bottom() < memo->geometry().top(), "the body panel covers the detail panel");
        QVERIFY(body->height() >= 5 * body->fontMetrics().lineSpacing());
        for (QWidget *control : detail->findChildren<QWidget *>()) {
            if (!(control->focusPolicy() & Qt::TabFocus) || control->objectName().isEmpty())
                continue;
            QVERIFY2(control->geometry().bottom() < detail->height(), qPrintable(control->objectName()));
        }
        for (const char *name : {"DBEditSDPersonalNote", "DBMemoSermon", "DBEditSDNote"}) {
            auto *control = tab->findChild<QWidget *>(name);
            control->setFocus();
            const QRect seen(control->mapTo(lower, QPoint(0, 0)), control->size());
            QVERIFY2(lower->rect().intersects(seen), name);
            QVERIFY2(seen.top() >= 0 && (seen.bottom() < lower->height() || control == body), name);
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
        QTest::newRow("options: alignment list by its label, not its entry")
            << "ComboBoxResultsGridAlign"
            << "Show result grid in detail view aligned";
        QTest::newRow("options: grid font button") << "BtnGridFont"
                                                   << "Font of the database grid";
        QTest::newRow("tree toolbar: short caption said in full") << "ToolBtnTreeAddSearch"
                                                                  << "Add tree search";
        QTest::newRow("browse list: value") << "EditItem"
                                            << "Value";
    }

    void controlsHaveNamesAPersonUnderstands()
    {
        QFETCH(QString, object);
        // The result grids are built when first shown.
        FormMain->commands().ToolBtnSearchResults->click();
        QWidget *widget = FormMain->findChild<QWidget *>(object);
        for (QDialog *dialog : {static_cast<QDialog *>(DialogFind), static_cast<QDialog *>(DialogOptions),
                 static_cast<QDialog *>(DialogBrowseList)}) {
            if (!widget)
                widget = dialog->findChild<QWidget *>(object);
        }
        QVERIFY(widget);
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(accessible);
        QTEST(accessible->text(QAccessible::Name), "name");
    }

    // Every control a screen reader meets on the window's pages has a name a person can use, and the grid's
    // table holds its shown columns alone.
    void screenReaderMeetsNoNamelessControl_data()
    {
        QTest::addColumn<bool>("detailed");
        QTest::newRow("search page") << false;
        QTest::newRow("illustration results, detail view") << true;
    }

    void screenReaderMeetsNoNamelessControl()
    {
        QFETCH(bool, detailed);
        if (detailed) {
            FormMain->commands().MMSRun->trigger();
            FormMain->commands().ToolBtnDetailedView->click();
        }
        const QSet<QAccessible::Role> controls {QAccessible::PushButton, QAccessible::CheckBox, QAccessible::ComboBox,
            QAccessible::EditableText, QAccessible::SpinBox, QAccessible::List, QAccessible::Table, QAccessible::Tree,
            QAccessible::ColumnHeader, QAccessible::PageTab, QAccessible::ToolBar, QAccessible::ButtonMenu};
        QStringList nameless;
        QStringList gridTitles;
        std::function<void(QAccessibleInterface *, const QString &)> walk
            = [&](QAccessibleInterface *node, const QString &path) {
                  if (!node || node->state().invisible)
                      return;
                  const QString name = node->text(QAccessible::Name).trimmed();
                  const QString where = path + QLatin1Char('/') + QString::number(node->role(), 16);
                  bool digits = !name.isEmpty();
                  for (QChar c : name)
                      digits = digits && c.isDigit();
                  if (controls.contains(node->role()) && (name.isEmpty() || digits))
                      nameless.append(where + QLatin1Char(' ') + name);
                  if (node->role() == QAccessible::ColumnHeader && node->parent()
                      && node->parent()->text(QAccessible::Name) == QLatin1String("Illustration results"))
                      gridTitles.append(name);
                  // A table's cells are read row by row; its headers say what a screen reader meets there.
                  const bool table = node->role() == QAccessible::Table || node->role() == QAccessible::Tree;
                  for (int i = 0; i < node->childCount(); ++i) {
                      QAccessibleInterface *child = node->child(i);
                      if (!table || (child && child->role() == QAccessible::ColumnHeader))
                          walk(child, where);
                  }
              };
        walk(QAccessible::queryAccessibleInterface(FormMain), QString());
        QCOMPARE(nameless, QStringList());
        if (detailed)
            QCOMPARE(gridTitles, (QStringList {"Selected", "Title", "Author", "Source", "Date", "Date used"}));
    }

    void hiddenPageHeadersAreNotRead()
    {
        FormMain->SetSearchTabsVisible(false);
        QAccessibleInterface *pages = QAccessible::queryAccessibleInterface(formPart<QTabWidget>("PageControlSearch"));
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
        FormMain->commands().MMSRun->trigger();
        FormMain->commands().ToolBtnDetailedView->click();
        auto *title = formPart<QLineEdit>("DBEditIDTitle");
        title->setFocus();
        QTest::keyClicks(title, " keeper");
        QVERIFY(FormMain->isRecordEditing(RecordKind::Illustrations));
        QVERIFY(FormMain->commands().MMEUpdateRecord->isEnabled());

        FormMain->commands().MMEUpdateRecord->trigger();
        QVERIFY(!FormMain->isRecordEditing(RecordKind::Illustrations));
        QCOMPARE(
            queryFile(m_dir->filePath("Data/vessa.mdb"), "SELECT Title, MorvaneID FROM Illustrations WHERE Number = 1"),
            QList<QVariantList>({{QStringLiteral("Lighthouse keeper"), qint64(1000001)}}));
        QCOMPARE(m_scripted->texts(), QStringList());
    }
};

NUV_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"

#include "searchtesthost.h"

#include "dbui/tdaodbgrid.h"
#include "dbui/tdbedit.h"
#include "dbui/tdbmemo.h"
#include "dbui/tdbrichedit.h"
#include "support/namedchild.h"
#include "support/nuvtestmain.h"
#include "support/scriptedprompts.h"
#include "support/testcollection.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

#include <memory>

using ResultLayout::Edge;

namespace {

const char *rtfBody = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fmodern Liberation Mono;}}\\f0\\fs20 Rich body\\par}";

QString writeFixture(const QTemporaryDir &dir)
{
    TestCollection collection;
    const char *titles[] = {"Cedar", "Apple", "Birch"};
    const char *authors[] = {"Young", "Xavier", "Zeller"};
    for (int i = 0; i < 3; ++i) {
        collection.addIllustration({{"Title", titles[i]}, {"Author", authors[i]}, {"Rating", i + 1},
            {"Illustration", i == 1 ? QString::fromLatin1(rtfBody) : QString("Plain body")}});
    }
    collection.addSermon({{"Title", "Sermon B"}, {"Preacher", "Wesley"}});
    collection.addSermon({{"Title", "Sermon A"}, {"Preacher", "Moody"}});
    return collection.write(dir);
}

void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

QWidget *child(const QWidget *parent, const QString &name)
{
    return parent->findChild<QWidget *>(name);
}

QStringList columnTitles(const TDaoDBGrid *grid)
{
    QStringList titles;
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        titles << grid->model()->index(row, 1).data().toString();
    return titles;
}

void dragSplitter(QSplitter *splitter, int dy)
{
    QWidget *handle = splitter->handle(1);
    const QPoint start = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, start);
    QTest::mouseMove(handle, start + QPoint(0, dy));
    // The handle has moved with the mouse.
    QTest::mouseRelease(handle, Qt::LeftButton, {}, handle->rect().center());
}

} // namespace

Q_DECLARE_METATYPE(Edge)

class TestResultViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void fields_data();
    void fields();
    void gridsAndBodies();
    void viewTypeAndAlignment_data();
    void viewTypeAndAlignment();
    void simplePanelOption();
    void unknownAlignmentOrViewType();
    void topAreaIsOnlyRaised();
    void splitterRefusesSmallTopAreas();
    void splitterRatio();
    void gridResultRatioAtStart();
    void gridResultRatioAtStartKeepsTheLeastHeight();
    void sortCycle();
    void bodyPresentation();
    void pageSwitching();
    void dataChangeRepeatsTheFind();
    void numberFieldsAlignLeftAfterASearch();
    void settingsBeforeTheFirstShow();

private:
    void search(int tableType);

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    std::unique_ptr<PromptsScope> m_scope;
    std::unique_ptr<SearchTestHost> m_host;
};

void TestResultViews::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_path = writeFixture(*m_dir);
    m_prompts = std::make_unique<ScriptedPrompts>();
    m_scope = std::make_unique<PromptsScope>(*m_prompts);
    m_host = std::make_unique<SearchTestHost>(m_path);
    // The cases below look at the pages' parts before the pages are shown.
    m_host->illustrationResults()->ensureBuilt();
    m_host->sermonResults()->ensureBuilt();
    m_host->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
}

void TestResultViews::cleanup()
{
    const QString problems = m_prompts->problems();
    m_host.reset();
    m_scope.reset();
    m_prompts.reset();
    m_dir.reset();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

void TestResultViews::search(int tableType)
{
    if (int(m_host->searchPage()->tableType()) != tableType)
        m_host->searchPage()->comboBoxTableType()->setCurrentIndex(tableType);
    m_host->controller.RunSearchClick();
    settle();
}

void TestResultViews::fields_data()
{
    QTest::addColumn<int>("tableType");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("column");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("hint");

    const QString topI = "PanelResultsTopDetail1", detailI = "PanelResultsDetail1", simpleI = "PanelResultsSimple1";
    const QString topS = "PanelResultsTopDetail2", detailS = "PanelResultsDetail2", simpleS = "PanelResultsSimple2";
    const QString topics = "A list of topics that the current illustration is about";
    const QString verses = "List of Bible verses for the current illustration";
    const QString dontUpdate
        = "If there is any character in here, then this record will not be modified on database updates";
    auto row = [](const char *control, int type, const QString &panel, const char *label, const char *column,
                   bool readOnly, const QString &hint) {
        QTest::newRow(control) << type << panel << label << control << column << readOnly << hint;
    };
    row("DBEditIDTitle", 0, topI, "Title:", "Title", false, "Title of the illustration");
    row("DBEditIDAuthor", 0, topI, "Author:", "Author", false, "Author of the illustration");
    row("DBEditIDSource", 0, topI, "Source:", "Source", false, "Source of the illustration");
    row("DBEditIDEntered", 0, topI, "Entered:", "Entered", false, "Date the illustration was entered");
    row("DBEditIDUsed", 0, topI, "Used:", "Date used", false, "Date that the illustration was used");
    row("DBEditIDNumber", 0, topI, "Number:", "Number", true, "Unique number for this illustration");
    row("DBEditIDModified", 0, topI, "Modified:", "Last Modified", true, "Date the illustration was last modified");
    row("DBEditIDTypist", 0, topI, "Typist:", "Typist", false, "Typist of the illustration");
    row("DBEditIDTypist2", 0, topI, "Typist 2:", "Typist2", false, "2nd typist of the illustration");
    row("DBMemoIDTopics", 0, detailI, "Topics:", "Topics", false, topics);
    row("DBMemoIDText", 0, detailI, "Text:", "Text", false, verses);
    row("DBEditIDPage", 0, detailI, "Page:", "Page", false, "Page from the source of the illustration");
    row("DBEditIDMorvaneId", 0, detailI, "Morvane ID:", "MorvaneID", true, "Morvane unique id number");
    row("DBEditIDRating", 0, detailI, "Rating:", "Rating", false,
        "The rating for the illustration. Can be used to mark records you would use");
    row("DBEditIDDoNotUpdate", 0, detailI, "Don't Update:", "do_not_update", false, dontUpdate);
    row("DBEditIDDate", 0, detailI, "Date:", "Date", false, "The date of the illustration");
    row("DBMemoISTopics", 0, simpleI, "Topics:", "Topics", false, topics);
    row("DBMemoISText", 0, simpleI, "Text:", "Text", false, verses);
    row("DBEditSDTitle", 1, topS, "Title:", "Title", false, "Title of the sermon");
    row("DBEditSDPreacher", 1, topS, "Preacher:", "Preacher", false, "The person who preached the sermon");
    row("DBEditSDSeries", 1, topS, "Series:", "Series", false, "The series that the sermon was part of");
    row("DBEditSDLocation", 1, topS, "Location:", "Location", false, "Location that the sermon was preached from");
    row("DBEditSDMainText", 1, topS, "Main Text:", "Main Text", false, "Main Bible text for the sermon");
    row("DBEditSDSecText", 1, topS, "Sec Text:", "Secondary text", false, "Second Bible text for the sermon");
    row("DBEditSDTypist", 1, topS, "Typist:", "Typist", false, "Typist of the sermon");
    row("DBEditSDId", 1, topS, "Morvane ID:", "Morv-serm-ID", true, "Record ID Number");
    row("DBEditSDEntered", 1, topS, "Entered:", "Date entered", false, "Date the sermon was entered");
    row("DBEditSDPreached", 1, topS, "Preached:", "DatePreached", false, "Date the sermon was preached");
    row("DBEditSD", 1, topS, "SermonID:", "SermonID", false, "Date the sermon was entered");
    row("DBMemoSDTopics", 1, detailS, "Topics:", "KeyIdeas", false, "Topics that the sermon relate to");
    row("DBEditSDNote", 1, detailS, "Note:", "Note", false, "Extra Note");
    row("DBEditSDDoNotUpdate", 1, detailS, "Do Not Update:", "Do_not_update", false, dontUpdate);
    row("DBEditSDPersonalNote", 1, detailS, "My Note:", "Personal_note", false, "Personal note about the sermon");
    row("DBMemoSSTopics", 1, simpleS, "Topics:", "KeyIdeas", false, "Topics that the sermon relate to");
}

void TestResultViews::fields()
{
    QFETCH(int, tableType);
    QFETCH(QString, panel);
    QFETCH(QString, label);
    QFETCH(QString, control);
    QFETCH(QString, column);
    QFETCH(bool, readOnly);
    QFETCH(QString, hint);

    ResultsView *view = tableType == 0 ? m_host->illustrationResults() : m_host->sermonResults();
    QWidget *panelWidget = child(view, panel);
    QVERIFY(panelWidget);
    QWidget *widget = child(panelWidget, control);
    QVERIFY2(widget, qPrintable(control));
    QCOMPARE(widget->toolTip(), hint);
    if (auto *edit = qobject_cast<TDBEdit *>(widget)) {
        QCOMPARE(edit->DataField(), column);
        QCOMPARE(edit->ReadOnly(), readOnly);
        QCOMPARE(edit->DataSource(), view->dataSource());
    } else {
        auto *memo = qobject_cast<TDBMemo *>(widget);
        QVERIFY(memo);
        QCOMPARE(memo->DataField(), column);
        QCOMPARE(memo->ReadOnly(), readOnly);
    }
    bool labelled = false;
    for (const QLabel *l : panelWidget->findChildren<QLabel *>())
        labelled = labelled || (l->buddy() == widget && l->text() == label);
    QVERIFY(labelled);
}

void TestResultViews::gridsAndBodies()
{
    struct Expected
    {
        ResultsView *view;
        const char *grid;
        QStringList visible;
        QList<int> widths;
        QStringList hidden;
        const char *body;
        const char *bodyColumn;
        const char *bodyLabel;
    };
    const Expected pages[] = {
        {m_host->illustrationResults(), "DBGridResults1", {"Title", "Author", "Source", "Date", "Date used"},
            {212, 418, 248, 78, 58}, {"Topics", "Text", "Typist", "Entered"}, "DBMemoIllustration", "Illustration",
            "Details:"},
        {m_host->sermonResults(), "DBGridResults2", {"Title", "Main Text", "Preacher", "Series"}, {502, 222, 269, 356},
            {"Note", "Secondary text", "Type", "KeyIdeas", "DatePreached", "Location", "Personal_note", "Typist",
                "Date entered"},
            "DBMemoSermon", "Sermon", "Sermon:"},
    };
    for (const Expected &page : pages) {
        auto *grid = page.view->findChild<TDaoDBGrid *>(page.grid);
        QVERIFY(grid && grid == page.view->grid());
        QVERIFY(child(page.view->topArea(), page.grid));
        QCOMPARE(grid->toolTip(), "List of illustions that match the current search criteria ");
        QVERIFY(grid->MultiSelect() && grid->ShowCheckBoxes());
        QCOMPARE(grid->DataSource(), page.view->dataSource());
        QStringList visible, hidden;
        QList<int> widths;
        for (const TColumn &column : grid->Columns()) {
            if (column.Visible) {
                visible << column.FieldName;
                widths << column.Width;
            } else {
                hidden << column.FieldName;
            }
        }
        QCOMPARE(visible, page.visible);
        QCOMPARE(widths, page.widths);
        QCOMPARE(hidden, page.hidden);

        auto *body = page.view->findChild<TDBRichEdit *>(page.body);
        QVERIFY(body && body == page.view->body());
        QCOMPARE(body->DataField(), page.bodyColumn);
        QVERIFY(!body->tabChangesFocus());
        QCOMPARE(body->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(body->palette().color(QPalette::Inactive, QPalette::Highlight),
            body->palette().color(QPalette::Active, QPalette::Highlight));
        const auto *label = page.view->findChild<QLabel *>();
        QVERIFY(label);
        bool labelled = false;
        for (const QLabel *l : page.view->findChildren<QLabel *>())
            labelled = labelled || (l->buddy() == body && l->text() == page.bodyLabel);
        QVERIFY(labelled);
    }
    QCOMPARE(m_host->illustrationResults()->splitter()->objectName(), "SplitterMain1");
    QCOMPARE(m_host->sermonResults()->splitter()->objectName(), "SplitterMain2");
    QVERIFY(child(m_host->frame.panelMainI, "PanelMainIClient"));
    QVERIFY(child(m_host->frame.panelMainS, "PanelResultsMemo2"));
}

void TestResultViews::viewTypeAndAlignment_data()
{
    QTest::addColumn<int>("tableType");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<int>("viewType");
    QTest::addColumn<Edge>("edge");
    QTest::addColumn<int>("detailSize");
    QTest::addColumn<int>("topMinimum");
    QTest::addColumn<int>("splitterMinimum");

    const char *names[] = {"Top", "Bottom", "Left", "Right"};
    const Edge edges[] = {Edge::Bottom, Edge::Top, Edge::Right, Edge::Left};
    const int sizes[2][4] = {{146, 146, 308, 308}, {192, 172, 337, 337}};
    const int minimums[2][4] = {{218, 218, 146, 146}, {242, 242, 192, 192}};
    for (int type = 0; type < 2; ++type) {
        for (int alignment = 0; alignment < 4; ++alignment) {
            for (int view = 0; view < 2; ++view) {
                const int splitter = view == 0 ? 70 : alignment < 2 ? 218 : 148;
                QTest::addRow("%s, %s, %s", type == 0 ? "illustrations" : "sermons", names[alignment],
                    view == 0 ? "simple" : "detailed")
                    << type << alignment << view << edges[alignment] << sizes[type][alignment]
                    << minimums[type][alignment] << splitter;
            }
        }
    }
}

void TestResultViews::viewTypeAndAlignment()
{
    QFETCH(int, tableType);
    QFETCH(int, alignment);
    QFETCH(int, viewType);
    QFETCH(Edge, edge);
    QFETCH(int, detailSize);
    QFETCH(int, topMinimum);
    QFETCH(int, splitterMinimum);

    search(tableType);
    ResultsView *view = tableType == 0 ? m_host->illustrationResults() : m_host->sermonResults();
    // Below every minimum, so that the raise shows.
    view->setTopAreaHeight(100);
    settle();
    m_host->DBGridAlignment = alignment;
    m_host->controller.SetResultsViewType(viewType);
    settle();

    QCOMPARE(m_host->toolButtons.toolBtnSimpleView->isChecked(), viewType == 0);
    QCOMPARE(m_host->toolButtons.toolBtnDetailedView->isChecked(), viewType == 1);
    for (ResultsView *page : {m_host->illustrationResults(), m_host->sermonResults()}) {
        QCOMPARE(page->simplePanel()->isVisibleTo(page), viewType == 0);
        QCOMPARE(page->topDetailPanel()->isVisibleTo(page), viewType == 1);
        QCOMPARE(page->detailPanel()->isVisibleTo(page), viewType == 1);
        QCOMPARE(page->detailEdge(), ResultLayout::topArea(page->kind(), alignment)->detailEdge);
    }
    QCOMPARE(m_host->illustrationResults()->splitterMinimumSize(), splitterMinimum);
    QCOMPARE(m_host->illustrationResults()->topArea()->minimumHeight(), splitterMinimum + 1);

    QCOMPARE(view->detailEdge(), edge);
    QVERIFY2(view->topAreaHeight() >= topMinimum, qPrintable(QString::number(view->topAreaHeight())));
    const QRect grid = view->grid()->geometry();
    const QRect detail = view->topDetailPanel()->geometry();
    const QRect area = view->topArea()->rect();
    if (viewType == 0) {
        QCOMPARE(grid, area);
        return;
    }
    switch (edge) {
    case Edge::Bottom:
        QCOMPARE(detail, QRect(0, area.height() - detailSize, area.width(), detailSize));
        QCOMPARE(grid, QRect(0, 0, area.width(), area.height() - detailSize));
        break;
    case Edge::Top:
        QCOMPARE(detail, QRect(0, 0, area.width(), detailSize));
        QCOMPARE(grid, QRect(0, detailSize, area.width(), area.height() - detailSize));
        break;
    case Edge::Right:
        QCOMPARE(detail, QRect(area.width() - detailSize, 0, detailSize, area.height()));
        QCOMPARE(grid, QRect(0, 0, area.width() - detailSize, area.height()));
        break;
    case Edge::Left:
        QCOMPARE(detail, QRect(0, 0, detailSize, area.height()));
        QCOMPARE(grid, QRect(detailSize, 0, area.width() - detailSize, area.height()));
        break;
    case Edge::None:
        QFAIL("no edge");
    }
}

void TestResultViews::simplePanelOption()
{
    search(0);
    m_host->ShowSimpleInfo = false;
    m_host->controller.SetResultsViewType(0);
    settle();
    ResultsView *view = m_host->illustrationResults();
    for (QWidget *panel : {view->simplePanel(), view->detailPanel(), view->topDetailPanel()})
        QVERIFY(!panel->isVisible());
    QVERIFY(view->grid()->isVisible());
    QVERIFY(view->body()->isVisible());

    m_host->ShowSimpleInfo = true;
    m_host->controller.SetResultsViewType(0);
    QVERIFY(view->simplePanel()->isVisible());
}

void TestResultViews::unknownAlignmentOrViewType()
{
    search(0);
    m_host->DBGridAlignment = 2;
    m_host->controller.SetResultsViewType(1);
    m_host->DBGridAlignment = 7;
    m_host->controller.SetResultsViewType(1);
    QCOMPARE(m_host->illustrationResults()->detailEdge(), Edge::Right);

    // Another view type lays out the alignment and touches nothing else.
    m_host->DBGridAlignment = 0;
    m_host->controller.SetResultsViewType(5);
    QCOMPARE(m_host->illustrationResults()->detailEdge(), Edge::Bottom);
    QVERIFY(m_host->toolButtons.toolBtnDetailedView->isChecked());
    QVERIFY(m_host->illustrationResults()->detailPanel()->isVisibleTo(m_host->illustrationResults()));
    QCOMPARE(m_host->illustrationResults()->splitterMinimumSize(), 148);
}

void TestResultViews::topAreaIsOnlyRaised()
{
    search(0);
    ResultsView *view = m_host->illustrationResults();
    view->setTopAreaHeight(400);
    settle();
    m_host->DBGridAlignment = 0;
    m_host->controller.SetResultsViewType(1);
    settle();
    QCOMPARE(view->topAreaHeight(), 400);
}

void TestResultViews::splitterRefusesSmallTopAreas()
{
    search(0);
    m_host->DBGridAlignment = 0;
    m_host->controller.SetResultsViewType(1);
    settle();
    ResultsView *view = m_host->illustrationResults();
    view->setTopAreaHeight(300);
    settle();
    dragSplitter(view->splitter(), -200);
    QCOMPARE(view->topAreaHeight(), 219);

    // The sermon splitter has no such check: its top area goes down to the splitter's own minimum.
    search(1);
    ResultsView *sermons = m_host->sermonResults();
    sermons->setTopAreaHeight(300);
    settle();
    dragSplitter(sermons->splitter(), -280);
    QVERIFY(sermons->topAreaHeight() < 218);
}

void TestResultViews::splitterRatio()
{
    search(0);
    ResultsView *view = m_host->illustrationResults();
    view->setTopAreaHeight(300);
    settle();
    dragSplitter(view->splitter(), 40);
    QCOMPARE(view->topAreaHeight(), 340);
    QCOMPARE(m_host->DBGridResultRatio, 340.0 / m_host->frame.tabIllustrationResults->height());

    // A sermon grid squeezed out by its detail panel stores 1.0.
    search(1);
    m_host->DBGridAlignment = 0;
    m_host->controller.SetResultsViewType(1);
    ResultsView *sermons = m_host->sermonResults();
    sermons->setTopAreaHeight(300);
    settle();
    dragSplitter(sermons->splitter(), -200);
    settle();
    QCOMPARE(sermons->grid()->height(), 0);
    QCOMPARE(m_host->DBGridResultRatio, 1.0);
}

void TestResultViews::gridResultRatioAtStart()
{
    search(0);
    m_host->controller.applyGridResultRatio(0.5);
    settle();
    QCOMPARE(m_host->illustrationResults()->topAreaHeight(), m_host->frame.tabIllustrationResults->height() / 2);
}

// The ratio read at start-up comes before the layout's raise: a small ratio still leaves the least height.
void TestResultViews::gridResultRatioAtStartKeepsTheLeastHeight()
{
    m_host->DBGridAlignment = 3;
    m_host->controller.SetResultsViewType(1);
    search(1);
    m_host->controller.applyGridResultRatio(0.1);
    settle();
    QCOMPARE(m_host->sermonResults()->topAreaHeight(),
        std::max(192, ResultLayout::appliedLength(m_host->frame.tabSermonResults->height(), 0.1)));
}

void TestResultViews::sortCycle()
{
    search(0);
    TDaoDBGrid *grid = m_host->illustrationResults()->grid();
    QHeaderView *header = grid->horizontalHeader();
    auto clickTitle = [&](int column) {
        const int section = column + 1;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(section) + header->sectionSize(section) / 2, header->height() / 2));
        settle();
    };
    TDaoTable &table = m_host->TableIllustrations;

    clickTitle(0);
    QCOMPARE(table.SortedBy(), QStringList({"[Title] ASC"}));
    QCOMPARE(columnTitles(grid), QStringList({"Apple", "Birch", "Cedar"}));
    QVERIFY(header->isSortIndicatorShown());
    QCOMPARE(header->sortIndicatorSection(), 1);
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
    clickTitle(0);
    QCOMPARE(table.SortedBy(), QStringList({"[Title] DESC"}));
    QCOMPARE(columnTitles(grid), QStringList({"Cedar", "Birch", "Apple"}));
    QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
    clickTitle(0);
    QCOMPARE(table.SortedBy(), QStringList({"[Title]"}));
    QVERIFY(!header->isSortIndicatorShown());
    clickTitle(0);
    QCOMPARE(table.SortedBy(), QStringList({"[Title] ASC"}));
    clickTitle(1);
    QCOMPARE(table.SortedBy(), QStringList({"[Author] ASC"}));
    QCOMPARE(header->sortIndicatorSection(), 2);
    QCOMPARE(columnTitles(grid), QStringList({"Apple", "Cedar", "Birch"}));

    // A new search keeps the grid's sort state; the other grid has its own.
    search(0);
    clickTitle(1);
    QCOMPARE(table.SortedBy(), QStringList({"[Author] DESC"}));
    search(1);
    m_host->sermonResults()->TitleClick(0);
    QCOMPARE(m_host->TableSermons.SortedBy(), QStringList({"[Title] ASC"}));
    QCOMPARE(columnTitles(m_host->sermonResults()->grid()), QStringList({"Sermon A", "Sermon B"}));
}

void TestResultViews::bodyPresentation()
{
    search(0);
    TDBRichEdit *body = m_host->illustrationResults()->body();
    TDaoTable &table = m_host->TableIllustrations;
    QCOMPARE(body->toPlainText(), "Plain body");
    QVERIFY(!body->isRichBody());
    QCOMPARE(body->document()->defaultFont(), m_host->MemoFont);
    QCOMPARE(QTextCursor(body->document()).charFormat().font().family(), m_host->MemoFont.family());

    table.Next();
    QVERIFY(body->isRichBody());
    QCOMPARE(body->toPlainText().trimmed(), "Rich body");
    QTextCursor cursor(body->document()->firstBlock());
    cursor.movePosition(QTextCursor::NextCharacter);
    QCOMPARE(cursor.charFormat().fontFamilies().toStringList().value(0), "Liberation Mono");

    // A new body font shows from the next plain record on.
    const QFont before = m_host->MemoFont;
    m_host->MemoFont = QFont("Liberation Sans", 21);
    QCOMPARE(body->document()->defaultFont(), before);
    table.Next();
    QCOMPARE(body->toPlainText(), "Plain body");
    QCOMPARE(body->document()->defaultFont(), m_host->MemoFont);
}

void TestResultViews::pageSwitching()
{
    QTabBar *tabs = m_host->frame.pageControlSearch->tabBar();
    auto clickTab = [&](int index) {
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
        settle();
    };
    clickTab(1);
    QCOMPARE(m_host->frame.pageControlSearch->currentWidget(), m_host->frame.tabIllustrationResults);
    QVERIFY(m_host->toolButtons.toolBtnSearchResults->isChecked());
    QVERIFY(!m_host->toolButtons.toolBtnSearch->isChecked());
    clickTab(0);
    QCOMPARE(m_host->frame.pageControlSearch->currentWidget(), m_host->frame.tabSearch);
    QVERIFY(m_host->toolButtons.toolBtnSearch->isChecked());

    m_host->searchPage()->comboBoxTableType()->setCurrentIndex(1);
    m_host->controller.TabResultClick();
    QCOMPARE(m_host->frame.pageControlSearch->currentWidget(), m_host->frame.tabSermonResults);
    QVERIFY(m_host->toolButtons.toolBtnSearchResults->isChecked());
    m_host->controller.TabSearchClick();
    QCOMPARE(m_host->frame.pageControlSearch->currentWidget(), m_host->frame.tabSearch);
    QVERIFY(!m_host->toolButtons.toolBtnSearchResults->isChecked());
}

void TestResultViews::dataChangeRepeatsTheFind()
{
    search(0);
    m_host->TableIllustrations.Next();
    QCOMPARE(m_host->findsRepeated, 0);
    m_host->EditFindText.setText("body");
    m_host->TableIllustrations.Next();
    QVERIFY(m_host->findsRepeated > 0);
    // A new search empties the find text, and with it the repeats.
    search(0);
    const int repeats = m_host->findsRepeated;
    m_host->TableIllustrations.Next();
    QCOMPARE(m_host->findsRepeated, repeats);
}

void TestResultViews::numberFieldsAlignLeftAfterASearch()
{
    const char *names[] = {"DBEditIDNumber", "DBEditIDMorvaneId", "DBEditIDRating"};
    for (const char *name : names)
        QVERIFY(namedChild<QLineEdit>(m_host->illustrationResults(), name)->alignment() & Qt::AlignRight);
    search(0);
    for (const char *name : names)
        QVERIFY(namedChild<QLineEdit>(m_host->illustrationResults(), name)->alignment() & Qt::AlignLeft);
    search(1);
    for (const char *name : {"DBEditSDId", "DBEditSD"})
        QVERIFY(namedChild<QLineEdit>(m_host->sermonResults(), name)->alignment() & Qt::AlignLeft);
}

void TestResultViews::settingsBeforeTheFirstShow()
{
    SearchTestHost host(m_path);
    ResultsView *view = host.illustrationResults();
    host.DBGridAlignment = 2;
    host.controller.SetResultsViewType(1);
    QFont font = view->font();
    font.setPointSize(font.pointSize() + 5);
    view->setGridFont(font);
    QVERIFY(!view->isBuilt());

    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QVERIFY(!view->isBuilt());
    host.frame.pageControlSearch->setCurrentWidget(host.frame.tabIllustrationResults);
    settle();
    QVERIFY(view->isBuilt());
    QVERIFY(!host.sermonResults()->isBuilt());

    QVERIFY(view->grid()->isVisible());
    QVERIFY(view->topDetailPanel()->isVisible());
    QVERIFY(view->detailPanel()->isVisible());
    QVERIFY(!view->simplePanel()->isVisible());
    QCOMPARE(view->detailEdge(), ResultLayout::topArea(RecordKind::Illustrations, 2)->detailEdge);
    QCOMPARE(view->topArea()->minimumHeight(), view->splitterMinimumSize() + 1);
    QCOMPARE(view->grid()->font().pointSize(), font.pointSize());
}

NUV_TEST_MAIN(TestResultViews)
#include "tst_resultviews.moc"

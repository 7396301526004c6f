#include "search/searchresults.h"
#include "search/searchrunner.h"
#include "tree/resultgridaccess.h"
#include "tree/searchtreecommands.h"
#include "tree/searchtreeicons.h"
#include "tree/searchtreemanager.h"
#include "tree/searchtreeview.h"

#include "platform/errordisplay.h"
#include "support/nuvtestmain.h"
#include "support/scriptedprompts.h"

#include <QLineEdit>
#include <QMap>

#include <memory>

namespace {

// The search as the tree drives it; RunSearchClick records the page it would build from, ExecuteSearch the
// statement it would run.
class RecordingSearch : public SearchRunner, public SearchResults
{
public:
    int table = 0;
    SearchCriteriaValues values;
    QStringList calls;
    QList<std::pair<int, SearchCriteriaValues>> runs;
    RecordKind kind = RecordKind::Illustrations;
    QList<std::pair<int, QString>> searches;

    RecordKind chosenKind() const override { return RecordKind(table); }
    void chooseKind(RecordKind chosen) override
    {
        const int tableType = int(chosen);
        calls << QStringLiteral("setTableType %1").arg(tableType);
        table = tableType;
        // The table type change refills the Search By lists and chooses a position in each.
        for (SearchRowValues &row : values.rows)
            row.SearchBy = tableType == 0 ? 0 : 2;
    }
    SearchCriteriaValues criteria() const override { return values; }
    void setCriteria(const SearchCriteriaValues &criteria) override
    {
        calls << QStringLiteral("setCriteria");
        values = criteria;
    }
    void RunSearchClick() override
    {
        calls << QStringLiteral("RunSearchClick");
        runs.append({table, values});
    }
    void setPendingValue(int, const PendingValue &) override { }
    void ExecuteSearch(RecordKind searched, const QString &statement) override
    {
        searches.append({int(searched), statement});
    }
    void SetResultsViewType(int) override { }
    bool findPassage(const QString &passage) override
    {
        calls << QStringLiteral("findPassage %1").arg(passage);
        return true;
    }
    std::optional<QString> shownPassage() const override { return shown; }
    std::optional<QString> shown;

    TDaoTable *resultDataset(RecordKind) const override { return nullptr; }
    QList<TBookmark> selectedRows(RecordKind) const override { return {}; }
    RecordKind shownResultKind() const override { return kind; }
    void closeResults() override { }
};

class FixedGrid : public ResultGridAccess
{
public:
    FixedGrid(int count, QString field, int value)
        : m_count(count)
        , m_field(std::move(field))
        , m_value(value)
    { }
    int recordCount() const override { return m_count; }
    int integerValue(const QString &fieldName) const override
    {
        if (fieldName != m_field)
            throw std::runtime_error("no such field");
        return m_value;
    }

private:
    int m_count;
    QString m_field;
    int m_value;
};

// A settings file held in memory: names compare without regard to case, sections keep their order.
class MemoryIni
{
public:
    QMap<QString, SettingsValues> sections;

    QStringList ReadSection(const QString &section) const
    {
        QStringList keys;
        for (const auto &pair : sections.value(section))
            keys << pair.first;
        return keys;
    }
    QString ReadString(const QString &section, const QString &key, const QString &defaultValue) const
    {
        for (const auto &pair : sections.value(section)) {
            if (pair.first.compare(key, Qt::CaseInsensitive) == 0)
                return pair.second;
        }
        return defaultValue;
    }
    void EraseSection(const QString &section) { sections.remove(section); }
    void WriteString(const QString &section, const QString &key, const QString &value)
    {
        SettingsValues &values = sections[section];
        for (auto &pair : values) {
            if (pair.first.compare(key, Qt::CaseInsensitive) == 0) {
                pair.second = value;
                return;
            }
        }
        values.append({key, value});
    }
};

SearchTreeNode treeNode(int kind, const QString &caption, const QList<SearchTreeNode> &children = {})
{
    SearchTreeNode n;
    n.kind = kind;
    n.caption = caption;
    n.children = children;
    n.expanded = !children.isEmpty();
    return n;
}

SearchTreeNode searchNode(const QString &caption, int tableIndex)
{
    SearchTreeNode n = treeNode(SearchTreeKind::SavedSearch, caption);
    n.data.TableIndex = tableIndex;
    n.data.criteria.rows = {{{1, 0, "grace"}, {3, 1, "law"}, {5, 2, "1234"}, {7, 4, "mercy"}}};
    n.data.criteria.SearchAndOr = {1, 0, 1};
    return n;
}

SearchTreeNode bookmarkNode(const QString &caption, int tableIndex, const QString &sql)
{
    SearchTreeNode n = treeNode(SearchTreeKind::Bookmark, caption);
    n.data.TableIndex = tableIndex;
    n.data.SQL = sql;
    return n;
}

// Illustrations(Grace(Hope, Mark), Faith), Sermons, Favourites, Loose: Hope is a saved search, Mark
// and Loose bookmarks.
SearchTreeForest sampleTree()
{
    return {
        treeNode(SearchTreeKind::TableRoot, "Illustrations",
            {treeNode(SearchTreeKind::Folder, "Grace",
                 {searchNode("Hope", 1), bookmarkNode("Mark", 0, "SELECT * FROM [Illustrations] WHERE Number = 5")}),
                treeNode(SearchTreeKind::Folder, "Faith")}),
        treeNode(SearchTreeKind::TableRoot, "Sermons"), treeNode(SearchTreeKind::FavouritesRoot, "Favourites"),
        bookmarkNode("Loose", 1, "SELECT * FROM [Sermons] WHERE SermAuto = 8")};
}

QString shape(const QTreeWidgetItem *item)
{
    QStringList children;
    for (int i = 0; i < item->childCount(); ++i)
        children << shape(item->child(i));
    return children.isEmpty() ? item->text(0) : item->text(0) + '(' + children.join(',') + ')';
}

QString shape(const QTreeWidget &tree)
{
    QStringList parts;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        parts << shape(tree.topLevelItem(i));
    return parts.join(',');
}

QString pathOf(const QTreeWidgetItem *item)
{
    QStringList parts;
    for (; item; item = item->parent())
        parts.prepend(item->text(0));
    return parts.join('/');
}

// Everything a tree command needs, installed for one test.
struct Fixture
{
    ScriptedPrompts scripted;
    PromptsScope scope {scripted};
    RecordingSearch criteria;
    SearchTreeView view;
    std::unique_ptr<SearchTreeManager> manager;

    explicit Fixture(const std::optional<SearchTreeForest> &forest = sampleTree())
    {
        view.resize(400, 500);
        manager = std::make_unique<SearchTreeManager>(&view, criteria, criteria);
        if (forest)
            manager->setTree(*forest);
        view.show();
        view.expandAll();
    }
    ~Fixture() { manager.reset(); }

    QTreeWidgetItem *node(const QString &path) const
    {
        QTreeWidgetItem *found = nullptr;
        for (const QString &caption : path.split('/')) {
            QTreeWidgetItem *next = nullptr;
            const int count = found ? found->childCount() : view.topLevelItemCount();
            for (int i = 0; i < count && !next; ++i) {
                QTreeWidgetItem *candidate = found ? found->child(i) : view.topLevelItem(i);
                if (candidate->text(0) == caption)
                    next = candidate;
            }
            if (!next)
                return nullptr;
            found = next;
        }
        return found;
    }

    void select(const QString &path) { view.setSelectedNode(path.isEmpty() ? nullptr : node(path)); }

    QPoint labelPoint(const QString &path) const
    {
        const QRect rect = view.visualItemRect(node(path));
        return {rect.left() + 4, rect.center().y()};
    }

    // The open caption editor; closed ones linger hidden until they are deleted.
    QLineEdit *editor() const
    {
        for (QLineEdit *line : view.viewport()->findChildren<QLineEdit *>()) {
            if (line->isVisible())
                return line;
        }
        return nullptr;
    }
};

} // namespace

class TestSearchTreeManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setApplicationTitle(QStringLiteral(" NUV")); }

    void startsWithTheDefaultRoots()
    {
        Fixture f(std::nullopt);
        QCOMPARE(shape(f.view), QStringLiteral("Illustrations,Sermons,Favourites"));
        QCOMPARE(f.view.objectName(), QStringLiteral("TreeViewSearch"));
        // What a screen reader reads for the hidden header.
        QCOMPARE(f.view.model()->headerData(0, Qt::Horizontal).toString(),
            QStringLiteral("Searches, bookmarks and folders"));
        const QList<int> kinds {searchTreeNodeKind(f.view.topLevelItem(0)), searchTreeNodeKind(f.view.topLevelItem(1)),
            searchTreeNodeKind(f.view.topLevelItem(2))};
        QCOMPARE(kinds, QList<int>({2, 2, 6}));
        QVERIFY(!f.view.selectedNode());

        // AddNode goes under the selected node, else to the top level, and keeps the kind.
        f.select("Sermons");
        QTreeWidgetItem *child = f.manager->AddNode("child", SearchTreeKind::Folder);
        f.select(QString());
        QTreeWidgetItem *top = f.manager->AddNode("top", SearchTreeKind::Folder);
        QCOMPARE(pathOf(child), QStringLiteral("Sermons/child"));
        QCOMPARE(f.view.indexOfTopLevelItem(top), 3);
        QCOMPARE(searchTreeNodeKind(child), SearchTreeKind::Folder);
    }

    void iconsFollowTheImageIndex()
    {
        for (int index = 1; index <= 7; ++index)
            QVERIFY2(!searchTreeIcon(index).isNull(), qPrintable(QString::number(index)));
        QVERIFY(searchTreeIcon(0).isNull());
        QVERIFY(searchTreeIcon(8).isNull());
    }

    void newNodeGoesBesideSearchesAndBookmarks_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("expectedPath");
        QTest::addColumn<int>("expectedIndex");
        QTest::newRow("nothing selected: top level") << ""
                                                     << "folder"
                                                     << "New Folder" << 4;
        QTest::newRow("root selected: its last child") << "Illustrations"
                                                       << "search"
                                                       << "Illustrations/Search" << 2;
        QTest::newRow("folder selected: its last child") << "Illustrations/Grace"
                                                         << "bookmark"
                                                         << "Illustrations/Grace/BookMark" << 2;
        QTest::newRow("bookmark in a folder: after it in the folder") << "Illustrations/Grace/Mark"
                                                                      << "search"
                                                                      << "Illustrations/Grace/Search" << 2;
        QTest::newRow("search in a folder: last in the folder") << "Illustrations/Grace/Hope"
                                                                << "folder"
                                                                << "Illustrations/Grace/New Folder" << 2;
        QTest::newRow("bookmark at the top level: top level") << "Loose"
                                                              << "bookmark"
                                                              << "BookMark" << 4;
    }

    void newNodeGoesBesideSearchesAndBookmarks()
    {
        QFETCH(QString, selected);
        QFETCH(QString, command);
        QFETCH(QString, expectedPath);
        QFETCH(int, expectedIndex);
        Fixture f;
        const FixedGrid grid(3, "Number", 11);
        f.manager->setResultGrids(&grid, nullptr);
        f.select(selected);
        if (command == "folder")
            f.manager->TreeAddFolderClick();
        else if (command == "search")
            f.manager->TreeAddSearchClick();
        else
            f.manager->TreeAddBookmarkClick();

        QTreeWidgetItem *added = f.view.selectedNode();
        QVERIFY(added);
        QCOMPARE(pathOf(added), expectedPath);
        const int index = added->parent() ? added->parent()->indexOfChild(added) : f.view.indexOfTopLevelItem(added);
        QCOMPARE(index, expectedIndex);
        // The caption is open for typing at once.
        QVERIFY(f.editor());
        QCOMPARE(f.editor()->text(), added->text(0));
    }

    void addSearchKeepsThePageAsItStands()
    {
        Fixture f;
        f.criteria.table = 1;
        f.criteria.values.rows = {{{2, 1, "a"}, {3, 2, "b"}, {4, 3, "c"}, {5, 4, "d"}}};
        f.criteria.values.SearchAndOr = {1, 1, 0};
        QTreeWidgetItem *added = f.manager->AddSearch("Search");
        QCOMPARE(searchTreeNodeKind(added), SearchTreeKind::SavedSearch);
        const SearchTreeData data = searchTreeNodeData(added);
        QCOMPARE(data.TableIndex, 1);
        QCOMPARE(data.criteria, f.criteria.values);
        QVERIFY(f.criteria.runs.isEmpty());
    }

    void addBookmarkTakesTheShownGrid_data()
    {
        QTest::addColumn<int>("tableType");
        QTest::addColumn<RecordKind>("shown");
        QTest::addColumn<QString>("statement");
        QTest::newRow("illustration") << 0 << RecordKind::Illustrations
                                      << "SELECT * FROM [Illustrations] WHERE Number = 42";
        QTest::newRow("sermon") << 1 << RecordKind::Sermons << "SELECT * FROM [Sermons] WHERE SermAuto = 7";
    }

    void addBookmarkTakesTheShownGrid()
    {
        QFETCH(int, tableType);
        QFETCH(RecordKind, shown);
        QFETCH(QString, statement);
        Fixture f;
        const FixedGrid illustrations(5, "Number", 42);
        const FixedGrid sermons(2, "SermAuto", 7);
        f.manager->setResultGrids(&illustrations, &sermons);
        f.criteria.table = tableType;
        f.criteria.kind = shown;
        f.manager->TreeAddBookmarkClick();
        QTreeWidgetItem *added = f.view.selectedNode();
        QCOMPARE(added->text(0), QStringLiteral("BookMark"));
        QCOMPARE(searchTreeNodeKind(added), SearchTreeKind::Bookmark);
        QCOMPARE(searchTreeNodeData(added).TableIndex, tableType);
        QCOMPARE(searchTreeNodeData(added).SQL, statement);
        QVERIFY(f.scripted.records().isEmpty());
    }

    void failingBookmarkReadLeavesTheTree()
    {
        Fixture f;
        // The sermon key asked of a grid that has none: the error is shown and nothing is added.
        const FixedGrid grid(4, "Number", 3);
        f.manager->setResultGrids(&grid, &grid);
        f.criteria.table = 1;
        f.select("Sermons");
        const QString before = shape(f.view);
        QVERIFY(!runGuarded([&] { f.manager->TreeAddBookmarkClick(); }));
        QCOMPARE(shape(f.view), before);
        QCOMPARE(f.scripted.records().size(), 1);
        QCOMPARE(f.scripted.records().first().kind, PromptKind::Error);
        QCOMPARE(f.scripted.records().first().text, QStringLiteral("no such field"));
    }

    void bookmarkOfAnEmptyGridIsRefused()
    {
        Fixture f;
        const FixedGrid empty(0, "Number", 1);
        f.manager->setResultGrids(&empty, &empty);
        f.select("Illustrations/Grace");
        const QString before = shape(f.view);
        f.manager->TreeAddBookmarkClick();
        QCOMPARE(shape(f.view), before);
        QCOMPARE(f.scripted.texts(), QStringList {"Unable to add bookmark - No current record selected on grid"});
        QCOMPARE(f.scripted.records().first().kind, PromptKind::Message);
        QCOMPARE(f.scripted.records().first().icon, MessageIcon::None);
    }

    void deleteAsksByKind_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("after");
        QTest::newRow("root, with everything under it") << "Illustrations" << true << "Delete folder 'Illustrations' ?"
                                                        << "Sermons,Favourites,Loose";
        QTest::newRow("folder, answered No") << "Illustrations/Grace" << false << "Delete folder 'Grace' ?"
                                             << "Illustrations(Grace(Hope,Mark),Faith),Sermons,Favourites,Loose";
        QTest::newRow("favourites root") << "Favourites" << true << "Delete folder 'Favourites' ?"
                                         << "Illustrations(Grace(Hope,Mark),Faith),Sermons,Loose";
        QTest::newRow("saved search: no kind word") << "Illustrations/Grace/Hope" << true << "Delete  'Hope' ?"
                                                    << "Illustrations(Grace(Mark),Faith),Sermons,Favourites,Loose";
        QTest::newRow("bookmark") << "Loose" << true << "Delete bookmark 'Loose' ?"
                                  << "Illustrations(Grace(Hope,Mark),Faith),Sermons,Favourites";
    }

    void deleteAsksByKind()
    {
        QFETCH(QString, selected);
        QFETCH(bool, yes);
        QFETCH(QString, question);
        QFETCH(QString, after);
        Fixture f;
        f.select(selected);
        yes ? f.scripted.answerYes() : f.scripted.answerNo();
        f.manager->TreeDeleteClick();
        QCOMPARE(f.scripted.texts(), QStringList {question});
        QCOMPARE(f.scripted.records().first().icon, MessageIcon::Information);
        QCOMPARE(f.scripted.records().first().buttons, MessageButtons::YesNo);
        QCOMPARE(shape(f.view), after);
        QVERIFY2(f.scripted.problems().isEmpty(), qPrintable(f.scripted.problems()));
    }

    void deleteWithoutSelectionIsRefused()
    {
        Fixture f;
        f.manager->TreeDeleteClick();
        QCOMPARE(f.scripted.texts(), QStringList {"Unable to delete - No tree item selected"});
        QCOMPARE(f.scripted.records().first().kind, PromptKind::Message);
        QCOMPARE(f.view.topLevelItemCount(), 4);
    }

    void keysDeleteAndRename()
    {
        Fixture f;
        f.select("Illustrations/Faith");
        f.scripted.answerYes();
        QTest::keyClick(&f.view, Qt::Key_Delete);
        QCOMPARE(f.scripted.texts(), QStringList {"Delete folder 'Faith' ?"});
        QVERIFY(!f.node("Illustrations/Faith"));

        f.select("Illustrations/Grace");
        QTest::keyClick(&f.view, Qt::Key_F2);
        QLineEdit *editor = f.editor();
        QVERIFY(editor);
        editor->setText("Grace and Truth");
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        QVERIFY(f.node("Illustrations/Grace and Truth"));

        // An empty caption would cut the node and what follows it from the saved tree: it is not taken.
        f.select("Sermons");
        QTest::keyClick(&f.view, Qt::Key_F2);
        QVERIFY(f.editor());
        f.editor()->setText("   ");
        QTest::keyClick(f.editor(), Qt::Key_Return);
        QCoreApplication::processEvents();
        QVERIFY(!f.editor());
        QVERIFY(f.node("Sermons"));
    }

    void savedSearchReplaysEveryRowAndConnector()
    {
        Fixture f;
        f.criteria.table = 0;
        QTreeWidgetItem *hope = f.node("Illustrations/Grace/Hope");
        const QPoint point = f.view.visualItemRect(hope).center();
        QTest::mouseDClick(f.view.viewport(), Qt::LeftButton, {}, point);
        QCOMPARE(f.criteria.calls, QStringList({"setTableType 1", "setCriteria", "RunSearchClick"}));
        QCOMPARE(f.criteria.runs.size(), 1);
        QCOMPARE(f.criteria.runs.first().first, 1);
        const SearchCriteriaValues expected = searchTreeNodeData(hope).criteria;
        QCOMPARE(f.criteria.runs.first().second, expected);
        QCOMPARE(expected.rows[3].SearchText, QStringLiteral("mercy"));
        QCOMPARE(expected.SearchAndOr[2], 1);

        // Already on the right table type: no change handling.
        f.criteria.calls.clear();
        f.manager->RunItem(hope);
        QCOMPARE(f.criteria.calls, QStringList({"setCriteria", "RunSearchClick"}));
        QVERIFY(f.criteria.searches.isEmpty());
    }

    void foldersDoNotRun()
    {
        Fixture f;
        QTest::mouseDClick(f.view.viewport(), Qt::LeftButton, {}, f.labelPoint("Illustrations/Faith"));
        f.manager->RunItem(nullptr);
        QVERIFY(f.criteria.calls.isEmpty());
        QVERIFY(f.criteria.searches.isEmpty());
    }

    void bookmarkRunsItsRecord_data()
    {
        QTest::addColumn<int>("tableIndex");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("runs");
        QTest::newRow("sermon") << 1 << "SELECT * FROM [Sermons] WHERE SermAuto = 8"
                                << "SELECT * FROM [Sermons] WHERE SermAuto = 8";
        QTest::newRow("illustration written loosely") << 0 << "select *  from [illustrations] where number=-3"
                                                      << "SELECT * FROM [Illustrations] WHERE Number = -3";
        QTest::newRow("second statement") << 1 << "SELECT * FROM [Sermons] WHERE SermAuto = 8; DELETE FROM [Sermons]"
                                          << "";
        QTest::newRow("other condition") << 1 << "SELECT * FROM [Sermons] WHERE SermAuto = 8 OR 1 = 1"
                                         << "";
        QTest::newRow("not a select") << 0 << "DELETE FROM [Illustrations]"
                                      << "";
        QTest::newRow("table of the other kind") << 1 << "SELECT * FROM [Illustrations] WHERE Number = 8"
                                                 << "";
        QTest::newRow("key column of the other kind") << 0 << "SELECT * FROM [Illustrations] WHERE SermAuto = 8"
                                                      << "";
        QTest::newRow("unknown table type") << 2 << "SELECT * FROM [Sermons] WHERE SermAuto = 8"
                                            << "";
    }

    void bookmarkRunsItsRecord()
    {
        QFETCH(int, tableIndex);
        QFETCH(QString, sql);
        QFETCH(QString, runs);
        Fixture f({{bookmarkNode("Mark", tableIndex, sql)}});
        f.criteria.table = tableIndex == 0 ? 1 : 0;
        QTest::mouseDClick(f.view.viewport(), Qt::LeftButton, {}, f.labelPoint("Mark"));
        if (runs.isEmpty()) {
            QVERIFY(f.criteria.searches.isEmpty());
            QVERIFY(f.criteria.calls.isEmpty());
            QCOMPARE(f.scripted.texts(), QStringList {SearchTreeText::notARecordBookmark()});
            QVERIFY(f.node("Mark"));
        } else {
            QCOMPARE(f.criteria.calls, QStringList {QStringLiteral("setTableType %1").arg(tableIndex)});
            QCOMPARE(f.criteria.searches, (QList<std::pair<int, QString>> {{tableIndex, runs}}));
            QVERIFY(f.scripted.records().isEmpty());
        }
    }

    void dropRules_data()
    {
        QTest::addColumn<QString>("dragged");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("place");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("after");
        const QString unchanged = "Illustrations(Grace(Hope,Mark),Faith),Sermons,Favourites,Loose";
        QTest::newRow("folder onto a saved search is refused") << "Illustrations/Faith"
                                                               << "Illustrations/Grace/Hope"
                                                               << "label" << false << unchanged;
        QTest::newRow("folder onto a bookmark is refused") << "Illustrations/Faith"
                                                           << "Loose"
                                                           << "label" << false << unchanged;
        QTest::newRow("indent of a bookmark is refused") << "Illustrations/Faith"
                                                         << "Loose"
                                                         << "indent" << false << unchanged;
        QTest::newRow("folder onto a folder nests it")
            << "Illustrations/Faith"
            << "Illustrations/Grace"
            << "label" << true << "Illustrations(Grace(Hope,Mark,Faith)),Sermons,Favourites,Loose";
        QTest::newRow("search onto a root")
            << "Illustrations/Grace/Hope"
            << "Sermons"
            << "label" << true << "Illustrations(Grace(Mark),Faith),Sermons(Hope),Favourites,Loose";
        QTest::newRow("indent: before that node")
            << "Favourites"
            << "Sermons"
            << "indent" << true << "Illustrations(Grace(Hope,Mark),Faith),Favourites,Sermons,Loose";
        QTest::newRow("indent of a nested node")
            << "Loose"
            << "Illustrations/Faith"
            << "indent" << true << "Illustrations(Grace(Hope,Mark),Loose,Faith),Sermons,Favourites";
        QTest::newRow("empty space: last top-level node")
            << "Illustrations/Grace"
            << ""
            << "empty" << true << "Illustrations(Faith),Sermons,Favourites,Loose,Grace(Hope,Mark)";
        QTest::newRow("beside a label: nothing") << "Illustrations/Faith"
                                                 << "Sermons"
                                                 << "right" << true << unchanged;
        QTest::newRow("onto itself: nothing") << "Illustrations/Grace"
                                              << "Illustrations/Grace"
                                              << "label" << true << unchanged;
        QTest::newRow("onto its own descendant: ignored") << "Illustrations"
                                                          << "Illustrations/Grace"
                                                          << "label" << true << unchanged;
        QTest::newRow("before its own descendant: ignored") << "Illustrations"
                                                            << "Illustrations/Faith"
                                                            << "indent" << true << unchanged;
    }

    void dropRules()
    {
        QFETCH(QString, dragged);
        QFETCH(QString, target);
        QFETCH(QString, place);
        QFETCH(bool, accepted);
        QFETCH(QString, after);
        Fixture f;
        QPoint point;
        if (place == "empty") {
            const QRect last = f.view.visualItemRect(f.view.topLevelItem(f.view.topLevelItemCount() - 1));
            point = QPoint(last.left() + 4, last.bottom() + 30);
        } else {
            const QRect rect = f.view.visualItemRect(f.node(target));
            QVERIFY(rect.left() > 2);
            if (place == "label")
                point = QPoint(rect.left() + 4, rect.center().y());
            else if (place == "indent")
                point = QPoint(rect.left() - 2, rect.center().y());
            else
                point = QPoint(rect.right() - 4, rect.center().y());
        }
        QTreeWidgetItem *node = f.node(dragged);
        QCOMPARE(f.manager->TreeViewSearchDragOver(node, point), accepted);
        QVERIFY(!f.manager->TreeViewSearchDragOver(nullptr, point));
        f.manager->TreeViewSearchDragDrop(node, point);
        QCOMPARE(shape(f.view), after);
    }

    void movedNodeKeepsSubtreeKindAndRecord()
    {
        Fixture f;
        QTreeWidgetItem *grace = f.node("Illustrations/Grace");
        const SearchTreeNode before = f.manager->tree().first().children.first();
        f.manager->TreeViewSearchDragDrop(grace, f.labelPoint("Favourites"));
        QCOMPARE(pathOf(grace), QStringLiteral("Favourites/Grace"));
        QCOMPARE(f.manager->tree()[2].children.first(), before);
        QVERIFY(grace->isExpanded());
        QCOMPARE(f.view.selectedNode(), grace);
    }

    // A merge moves the bookmarks on the merged records of its kind to the record kept, and only those.
    void mergedRecordsTakeTheirBookmarksAlong_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QList<qint64>>("merged");
        QTest::addColumn<QString>("mark");
        QTest::addColumn<QString>("loose");
        QTest::newRow("an illustration bookmarked")
            << 0 << QList<qint64> {4, 5} << "SELECT * FROM [Illustrations] WHERE Number = 9"
            << "SELECT * FROM [Sermons] WHERE SermAuto = 8";
        QTest::newRow("a sermon bookmarked")
            << 1 << QList<qint64> {8} << "SELECT * FROM [Illustrations] WHERE Number = 5"
            << "SELECT * FROM [Sermons] WHERE SermAuto = 9";
        QTest::newRow("the same key of the other kind stays")
            << 1 << QList<qint64> {5} << "SELECT * FROM [Illustrations] WHERE Number = 5"
            << "SELECT * FROM [Sermons] WHERE SermAuto = 8";
    }

    void mergedRecordsTakeTheirBookmarksAlong()
    {
        QFETCH(int, kind);
        QFETCH(QList<qint64>, merged);
        QFETCH(QString, mark);
        QFETCH(QString, loose);
        Fixture f;
        f.manager->recordsMerged(RecordKind(kind), merged, 9);
        QCOMPARE(searchTreeNodeData(f.node("Illustrations/Grace/Mark")).SQL, mark);
        QCOMPARE(searchTreeNodeData(f.node("Loose")).SQL, loose);
        QCOMPARE(shape(f.view), shape(Fixture().view));
    }

    void savedTreeComesBack()
    {
        MemoryIni settings;
        settings.sections["App"] = {{"Width", "696"}};
        settings.sections["SearchTree"] = {{"Item40Name", "left over"}};
        SearchTreeForest saved;
        {
            Fixture f;
            f.node("Illustrations/Faith")->setExpanded(true);
            f.node("Sermons")->setExpanded(true);
            f.node("Illustrations/Grace")->setExpanded(false);
            saved = f.manager->tree();
            f.manager->SaveTree(settings);
        }
        QCOMPARE(settings.sections["SearchTree"], flattenTree(saved));
        QCOMPARE(settings.sections["App"], (SettingsValues {{"Width", "696"}}));

        Fixture next(std::nullopt);
        next.manager->LoadTree(settings);
        QCOMPARE(next.manager->tree(), saved);
        QVERIFY(!next.view.selectedNode());
        QVERIFY(!next.node("Illustrations/Grace")->isExpanded());
        QVERIFY(next.node("Illustrations")->isExpanded());
    }

    // Add Tree Search over the results of Find Passage keeps the passage; the node comes back from the settings
    // file and finds the passage again on its table type.
    void passageSearchIsKeptAndRunsAgain()
    {
        MemoryIni settings;
        {
            Fixture f;
            f.criteria.table = 1;
            f.criteria.shown = QStringLiteral("Lk 15:11-32; Ps 23");
            f.select("Sermons");
            f.manager->TreeAddSearchClick();
            QTreeWidgetItem *added = f.node("Sermons/Lk 15:11-32; Ps 23");
            QVERIFY(added);
            QCOMPARE(searchTreeNodeKind(added), SearchTreeKind::PassageSearch);
            QCOMPARE(searchTreeNodeData(added).Passage, QStringLiteral("Lk 15:11-32; Ps 23"));
            QVERIFY(f.criteria.calls.isEmpty());
            f.manager->SaveTree(settings);
        }
        const SettingsValues &section = settings.sections["SearchTree"];
        QVERIFY(std::any_of(section.begin(), section.end(), [](const auto &pair) {
            return pair.first.endsWith(QStringLiteral("Passage"))
                && pair.second == QStringLiteral("Lk 15:11-32; Ps 23");
        }));
        Fixture next(std::nullopt);
        next.manager->LoadTree(settings);
        QTreeWidgetItem *kept = next.node("Sermons/Lk 15:11-32; Ps 23");
        QVERIFY(kept);
        QCOMPARE(searchTreeNodeKind(kept), SearchTreeKind::PassageSearch);
        QCOMPARE(next.view.topLevelItem(1)->child(next.view.topLevelItem(1)->childCount() - 1), kept);
        next.criteria.table = 0;
        QTest::mouseDClick(next.view.viewport(), Qt::LeftButton, {}, next.view.visualItemRect(kept).center());
        QCOMPARE(next.criteria.calls, QStringList({"setTableType 1", "findPassage Lk 15:11-32; Ps 23"}));
        QVERIFY(next.criteria.runs.isEmpty());
        // Without results of Find Passage in front, Add Tree Search keeps the criteria page as before.
        next.criteria.shown.reset();
        next.select("Favourites");
        next.manager->TreeAddSearchClick();
        QCOMPARE(searchTreeNodeKind(next.node("Favourites")->child(0)), SearchTreeKind::SavedSearch);
    }

    void emptyTreeGivesTheDefaultRootsNextTime()
    {
        MemoryIni settings;
        {
            Fixture f(SearchTreeForest {});
            f.manager->SaveTree(settings);
        }
        QCOMPARE(settings.sections["SearchTree"], (SettingsValues {{"ItemCount", "0"}}));
        Fixture next(std::nullopt);
        next.manager->LoadTree(settings);
        QCOMPARE(shape(next.view), QStringLiteral("Illustrations,Sermons,Favourites"));

        MemoryIni firstRun;
        next.manager->LoadTree(firstRun);
        QCOMPARE(shape(next.view), QStringLiteral("Illustrations,Sermons,Favourites"));
    }
};

NUV_TEST_MAIN(TestSearchTreeManager)
#include "tst_searchtreemanager.moc"

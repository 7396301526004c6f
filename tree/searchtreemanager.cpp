#include "searchtreemanager.h"

#include "resultgridaccess.h"
#include "searchtreecommands.h"
#include "searchtreeview.h"

#include "platform/prompts.h"
#include "search/searchresults.h"
#include "search/searchrunner.h"

namespace {

void addNodes(QTreeWidgetItem *parent, SearchTreeView *tree, const QList<SearchTreeNode> &nodes)
{
    for (const SearchTreeNode &node : nodes) {
        QTreeWidgetItem *item = createSearchTreeNode(node.caption, node.kind);
        if (SearchTreeKind::carriesData(node.kind))
            setSearchTreeNodeData(item, node.data);
        if (parent)
            parent->addChild(item);
        else
            tree->addTopLevelItem(item);
        addNodes(item, tree, node.children);
        item->setExpanded(node.expanded);
    }
}

SearchTreeNode nodeValue(const QTreeWidgetItem *item)
{
    SearchTreeNode node;
    node.caption = item->text(0);
    node.kind = searchTreeNodeKind(item);
    // The control may call a node without children expanded; nobody can see that, so it is not kept.
    node.expanded = item->childCount() > 0 && item->isExpanded();
    if (SearchTreeKind::carriesData(node.kind))
        node.data = searchTreeNodeData(item);
    for (int i = 0; i < item->childCount(); ++i)
        node.children.append(nodeValue(item->child(i)));
    return node;
}

bool isWithin(const QTreeWidgetItem *node, const QTreeWidgetItem *ancestor)
{
    for (const QTreeWidgetItem *up = node; up; up = up->parent()) {
        if (up == ancestor)
            return true;
    }
    return false;
}

void collectExpanded(QTreeWidgetItem *item, QList<QTreeWidgetItem *> &expanded)
{
    if (item->isExpanded())
        expanded.append(item);
    for (int i = 0; i < item->childCount(); ++i)
        collectExpanded(item->child(i), expanded);
}

} // namespace

SearchTreeManager::SearchTreeManager(
    SearchTreeView *tree, SearchRunner &search, const SearchResults &results, QObject *parent)
    : QObject(parent)
    , m_tree(tree)
    , m_search(search)
    , m_results(results)
{
    m_tree->setEvents(this);
    reset();
}

SearchTreeManager::~SearchTreeManager()
{
    if (m_tree)
        m_tree->setEvents(nullptr);
}

void SearchTreeManager::setResultGrids(const ResultGridAccess *illustrations, const ResultGridAccess *sermons)
{
    m_illustrationGrid = illustrations;
    m_sermonGrid = sermons;
}

void SearchTreeManager::reset()
{
    setTree(defaultSearchTree());
}

QTreeWidgetItem *SearchTreeManager::AddNode(const QString &caption, int kind)
{
    QTreeWidgetItem *node = createSearchTreeNode(caption, kind);
    if (QTreeWidgetItem *parent = m_tree->selectedNode())
        parent->addChild(node);
    else
        m_tree->addTopLevelItem(node);
    return node;
}

void SearchTreeManager::loadTreeSection(const SettingsValues &section)
{
    if (const std::optional<SearchTreeForest> forest = rebuildTree(section))
        setTree(*forest);
}

void SearchTreeManager::recordsMerged(RecordKind kind, const QList<qint64> &merged, qint64 kept)
{
    SearchTreeForest forest = tree();
    if (retargetBookmarks(forest, kind, merged, kept) > 0)
        setTree(forest);
}

SearchTreeForest SearchTreeManager::tree() const
{
    SearchTreeForest forest;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        forest.append(nodeValue(m_tree->topLevelItem(i)));
    return forest;
}

void SearchTreeManager::setTree(const SearchTreeForest &forest)
{
    m_tree->clear();
    m_tree->setSelectedNode(nullptr);
    addNodes(nullptr, m_tree, forest);
}

void SearchTreeManager::selectInsertionParent()
{
    QTreeWidgetItem *selected = m_tree->selectedNode();
    if (selected && SearchTreeKind::carriesData(searchTreeNodeKind(selected)))
        m_tree->setSelectedNode(selected->parent());
}

void SearchTreeManager::selectAndEdit(QTreeWidgetItem *node)
{
    m_tree->setSelectedNode(node);
    m_tree->editCaption(node);
}

QTreeWidgetItem *SearchTreeManager::AddFolder(const QString &caption, int kind)
{
    selectInsertionParent();
    QTreeWidgetItem *node = AddNode(caption, kind);
    selectAndEdit(node);
    return node;
}

QTreeWidgetItem *SearchTreeManager::AddSearch(const QString &caption)
{
    SearchTreeData data;
    data.TableIndex = int(m_search.chosenKind());
    data.criteria = m_search.criteria();
    selectInsertionParent();
    QTreeWidgetItem *node = AddNode(caption, SearchTreeKind::SavedSearch);
    setSearchTreeNodeData(node, data);
    selectAndEdit(node);
    return node;
}

QTreeWidgetItem *SearchTreeManager::AddPassageSearch(const QString &passage)
{
    SearchTreeData data;
    data.TableIndex = int(m_search.chosenKind());
    data.Passage = passage;
    selectInsertionParent();
    QTreeWidgetItem *node = AddNode(passage, SearchTreeKind::PassageSearch);
    setSearchTreeNodeData(node, data);
    selectAndEdit(node);
    return node;
}

QTreeWidgetItem *SearchTreeManager::AddBookmark(const ResultGridAccess &grid)
{
    if (grid.recordCount() < 1) {
        prompts().showMessage(SearchTreeText::noRecordToBookmark());
        return nullptr;
    }
    // The key is read before the node exists, so a failing read leaves the tree as it was.
    const RecordKind kind = m_search.chosenKind();
    SearchTreeData data;
    data.TableIndex = int(kind);
    const int key
        = grid.integerValue(kind == RecordKind::Illustrations ? QStringLiteral("Number") : QStringLiteral("SermAuto"));
    data.SQL = bookmarkStatement(kind, key);
    selectInsertionParent();
    QTreeWidgetItem *node = AddNode(SearchTreeText::newBookmarkCaption(), SearchTreeKind::Bookmark);
    setSearchTreeNodeData(node, data);
    selectAndEdit(node);
    return node;
}

void SearchTreeManager::DeleteSelected()
{
    QTreeWidgetItem *node = m_tree->selectedNode();
    if (!node) {
        prompts().showMessage(SearchTreeText::noSelectionToDelete());
        return;
    }
    if (prompts().askYesNo(MessageIcon::Information, deleteQuestion(searchTreeNodeKind(node), node->text(0))))
        delete node;
}

void SearchTreeManager::RunItem(QTreeWidgetItem *node)
{
    const int nodeKind = searchTreeNodeKind(node);
    if (!SearchTreeKind::carriesData(nodeKind))
        return;
    const SearchTreeData data = searchTreeNodeData(node);
    if (nodeKind == SearchTreeKind::Bookmark) {
        const std::optional<QString> statement = bookmarkRunStatement(data);
        if (!statement) {
            prompts().showMessage(SearchTreeText::notARecordBookmark());
            return;
        }
        // A run statement is only given for a bookmark of a known kind.
        const RecordKind kind = *recordKindAt(data.TableIndex);
        if (m_search.chosenKind() != kind)
            m_search.chooseKind(kind);
        m_search.ExecuteSearch(kind, *statement);
        return;
    }
    const std::optional<RecordKind> kind = recordKindAt(data.TableIndex);
    if (!kind) {
        prompts().showMessage(SearchTreeText::unknownSearchTable());
        return;
    }
    if (m_search.chosenKind() != *kind)
        m_search.chooseKind(*kind);
    if (nodeKind == SearchTreeKind::PassageSearch) {
        m_search.findPassage(data.Passage);
        return;
    }
    m_search.setCriteria(data.criteria);
    m_search.RunSearchClick();
}

bool SearchTreeManager::TreeViewSearchDragOver(QTreeWidgetItem *dragged, const QPoint &pos) const
{
    if (!dragged)
        return false;
    return acceptsDropOver(searchTreeNodeKind(m_tree->dropTargetAt(pos).node));
}

void SearchTreeManager::TreeViewSearchDragDrop(QTreeWidgetItem *dragged, const QPoint &pos)
{
    if (!TreeViewSearchDragOver(dragged, pos))
        return;
    const SearchTreeView::DropTarget target = m_tree->dropTargetAt(pos);
    switch (target.place) {
    case SearchTreeView::DropPlace::OnNode:
        if (!isWithin(target.node, dragged))
            moveNode(dragged, target.node, nullptr);
        break;
    case SearchTreeView::DropPlace::BeforeNode:
        if (!isWithin(target.node, dragged))
            moveNode(dragged, target.node->parent(), target.node);
        break;
    case SearchTreeView::DropPlace::EmptySpace:
        moveNode(dragged, nullptr, nullptr);
        break;
    case SearchTreeView::DropPlace::Elsewhere:
        break;
    }
}

void SearchTreeManager::moveNode(QTreeWidgetItem *node, QTreeWidgetItem *newParent, QTreeWidgetItem *before)
{
    // Taking a node out of the control forgets which of its nodes were expanded.
    QList<QTreeWidgetItem *> expanded;
    collectExpanded(node, expanded);
    if (QTreeWidgetItem *parent = node->parent())
        parent->takeChild(parent->indexOfChild(node));
    else
        m_tree->takeTopLevelItem(m_tree->indexOfTopLevelItem(node));
    if (newParent) {
        const int index = before ? newParent->indexOfChild(before) : newParent->childCount();
        newParent->insertChild(index, node);
    } else {
        const int index = before ? m_tree->indexOfTopLevelItem(before) : m_tree->topLevelItemCount();
        m_tree->insertTopLevelItem(index, node);
    }
    for (QTreeWidgetItem *item : std::as_const(expanded))
        item->setExpanded(true);
    m_tree->setSelectedNode(node);
}

void SearchTreeManager::TreeViewSearchDblClick()
{
    RunItem(m_tree->selectedNode());
}

void SearchTreeManager::TreeViewSearchKeyUp(int key)
{
    if (key == Qt::Key_Delete)
        TreeDeleteClick();
    else if (key == Qt::Key_F2)
        m_tree->editCaption(m_tree->selectedNode());
}

void SearchTreeManager::TreeAddFolderClick()
{
    AddFolder(SearchTreeText::newFolderCaption(), SearchTreeKind::Folder);
}

void SearchTreeManager::TreeDeleteClick()
{
    DeleteSelected();
}

void SearchTreeManager::TreeAddSearchClick()
{
    // Results that Find Passage opened are kept as that passage search, not as the criteria page behind them.
    if (const std::optional<QString> passage = m_search.shownPassage())
        AddPassageSearch(*passage);
    else
        AddSearch(SearchTreeText::newSearchCaption());
}

void SearchTreeManager::TreeAddBookmarkClick()
{
    const bool illustrations = m_results.shownResultKind() == RecordKind::Illustrations;
    if (const ResultGridAccess *grid = illustrations ? m_illustrationGrid : m_sermonGrid)
        AddBookmark(*grid);
}

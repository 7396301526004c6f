#pragma once

#include "searchtreedata.h"
#include "searchtreeformat.h"
#include "searchtreesettings.h"
#include "searchtreeview.h"

#include <QObject>
#include <QPoint>
#include <QPointer>

class ResultGridAccess;
class SearchResults;
class SearchRunner;

// Manages the search tree: the default tree, saving to and loading from the settings file, and the
// commands that add, delete, run, rename and move its nodes. Messages go through prompts(); saved searches
// and bookmarks run through the search.
class SearchTreeManager : public QObject, public SearchTreeEvents
{
    Q_OBJECT

public:
    // Resets the tree to the default roots and attaches itself to the tree control. The search and its results
    // are not owned.
    SearchTreeManager(
        SearchTreeView *tree, SearchRunner &search, const SearchResults &results, QObject *parent = nullptr);
    ~SearchTreeManager() override;

    // The grids of the two result pages (not owned); a bookmark is taken from the one shown.
    void setResultGrids(const ResultGridAccess *illustrations, const ResultGridAccess *sermons);

    // Clears the tree and adds "Illustrations", "Sermons" and "Favourites".
    void reset();
    // Adds a node as the last child of the selected node, or at the top level when none is selected.
    QTreeWidgetItem *AddNode(const QString &caption, int kind);

    // Reads the tree's section of the settings file; a section without items keeps the tree as it is.
    template<SearchTreeSettingsReader Ini> void LoadTree(const Ini &settings)
    {
        loadTreeSection(readSearchTreeSection(settings));
    }
    // Replaces the tree's section of the settings file with the tree.
    template<SearchTreeSettingsWriter Ini> void SaveTree(Ini &settings) const
    {
        writeSearchTreeSection(settings, flattenTree(tree()));
    }
    void loadTreeSection(const SettingsValues &section);

    // The tree control's contents as a value, and back.
    SearchTreeForest tree() const;
    void setTree(const SearchTreeForest &forest);

    // Points the bookmarks on merged records at the record kept.
    void recordsMerged(RecordKind kind, const QList<qint64> &merged, qint64 kept);

    QTreeWidgetItem *AddFolder(const QString &caption, int kind);
    // A saved search of the search page as it stands; it need not have been run.
    QTreeWidgetItem *AddSearch(const QString &caption);
    // Adds the Find Passage search of the results shown, under the passage as its caption.
    QTreeWidgetItem *AddPassageSearch(const QString &passage);
    // A bookmark on the grid's current record; nullptr (after a message) when the grid is empty.
    QTreeWidgetItem *AddBookmark(const ResultGridAccess &grid);
    void DeleteSelected();
    // Runs a saved search or bookmark; other nodes and nullptr do nothing.
    void RunItem(QTreeWidgetItem *node);

    bool TreeViewSearchDragOver(QTreeWidgetItem *dragged, const QPoint &pos) const override;
    void TreeViewSearchDragDrop(QTreeWidgetItem *dragged, const QPoint &pos) override;
    void TreeViewSearchDblClick() override;
    void TreeViewSearchKeyUp(int key) override;

public Q_SLOTS:
    void TreeAddFolderClick();
    void TreeDeleteClick();
    void TreeAddSearchClick();
    void TreeAddBookmarkClick();

private:
    // A saved search or bookmark never gets children: a new node goes beside it.
    void selectInsertionParent();
    void selectAndEdit(QTreeWidgetItem *node);
    // Moves node with its subtree under newParent (nullptr: the top level), before the sibling before
    // (nullptr: at the end).
    void moveNode(QTreeWidgetItem *node, QTreeWidgetItem *newParent, QTreeWidgetItem *before);

    QPointer<SearchTreeView> m_tree;
    SearchRunner &m_search;
    const SearchResults &m_results;
    const ResultGridAccess *m_illustrationGrid = nullptr;
    const ResultGridAccess *m_sermonGrid = nullptr;
};

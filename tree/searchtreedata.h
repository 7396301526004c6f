#pragma once

#include "search/searchrunner.h"

#include <QList>
#include <QString>

// A node's kind is also its image index in the tree's image list.
namespace SearchTreeKind {
constexpr int SavedSearch = 1;
constexpr int TableRoot = 2;
constexpr int Folder = 3;
constexpr int Bookmark = 4;
constexpr int FavouritesRoot = 6;
// A Find Passage search: the passage and the table type it was found from.
constexpr int PassageSearch = 7;

// Only saved searches, passage searches and bookmarks carry a record; every other kind keeps an expanded state.
constexpr bool carriesData(int kind)
{
    return kind == SavedSearch || kind == Bookmark || kind == PassageSearch;
}
} // namespace SearchTreeKind

// Image indices of the tree's commands that are not node kinds.
namespace SearchTreeImage {
constexpr int Delete = 5;
} // namespace SearchTreeImage

// The record a saved search or a bookmark owns.
struct SearchTreeData
{
    int TableIndex = 0; // ComboBoxTableType index: 0 illustrations, 1 sermons
    SearchCriteriaValues criteria; // saved search only
    QString SQL; // bookmark only
    QString Passage; // passage search only

    bool operator==(const SearchTreeData &) const = default;
};

// A tree as a plain value, for saving and loading without a tree control.
struct SearchTreeNode
{
    QString caption;
    int kind = 0;
    bool expanded = false;
    SearchTreeData data; // meaningful for kinds that carry data
    QList<SearchTreeNode> children;
};

// Outside the struct: QList's comparison needs the complete node type.
bool operator==(const SearchTreeNode &a, const SearchTreeNode &b);

using SearchTreeForest = QList<SearchTreeNode>;

// The tree of a first run: the two table roots and the favourites root.
SearchTreeForest defaultSearchTree();

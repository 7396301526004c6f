#pragma once

#include "searchtreedata.h"

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

// The keys and values of one settings section, in file order, values as the file holds them.
using SettingsValues = QList<QPair<QString, QString>>;

// The settings section that holds the tree.
QString searchTreeSection();

// Deeper branches are not loaded: the tree control and its persistence recurse per level.
constexpr int MaxSearchTreeDepth = 1000;

// The section values of a tree in the order they are written: "ItemCount", then every node numbered
// depth-first in pre-order from 1, with "Child" pointing at the next number and "Next" at the number
// after the node's subtree.
SettingsValues flattenTree(const SearchTreeForest &forest);

// The tree a section describes, or nothing when it holds no items ("ItemCount" missing or not above 0),
// in which case the tree in place stays. An item without a kind or a caption ends its branch: neither it
// nor the chains of "Child" and "Next" behind it are loaded. "Child" and "Next" numbers outside 1 to
// "ItemCount", or naming an item already loaded, end their chain too.
std::optional<SearchTreeForest> rebuildTree(const SettingsValues &section);

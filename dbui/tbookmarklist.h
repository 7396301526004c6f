#pragma once

#include "store/tbookmark.h"

#include <vector>

// The grid's selected records: bookmarks of its dataset, kept in the order the dataset compares them
// (by key), whatever the order of selecting.
class TBookmarkList
{
public:
    int Count() const { return int(m_items.size()); }
    TBookmark Items(int index) const { return m_items.at(index); }
    const std::vector<TBookmark> &items() const { return m_items; }
    bool contains(const TBookmark &bookmark) const;

    // Each returns whether the list changed.
    bool insert(const TBookmark &bookmark);
    bool remove(const TBookmark &bookmark);
    bool Clear();
    void assign(std::vector<TBookmark> bookmarks);

private:
    std::vector<TBookmark> m_items;
};

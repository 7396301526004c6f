#include "tbookmarklist.h"

#include <algorithm>

bool TBookmarkList::contains(const TBookmark &bookmark) const
{
    return std::binary_search(m_items.begin(), m_items.end(), bookmark);
}

bool TBookmarkList::insert(const TBookmark &bookmark)
{
    if (bookmark.isNull())
        return false;
    const auto it = std::lower_bound(m_items.begin(), m_items.end(), bookmark);
    if (it != m_items.end() && *it == bookmark)
        return false;
    m_items.insert(it, bookmark);
    return true;
}

bool TBookmarkList::remove(const TBookmark &bookmark)
{
    const auto it = std::lower_bound(m_items.begin(), m_items.end(), bookmark);
    if (it == m_items.end() || *it != bookmark)
        return false;
    m_items.erase(it);
    return true;
}

bool TBookmarkList::Clear()
{
    if (m_items.empty())
        return false;
    m_items.clear();
    return true;
}

void TBookmarkList::assign(std::vector<TBookmark> bookmarks)
{
    std::erase_if(bookmarks, [](const TBookmark &b) { return b.isNull(); });
    std::sort(bookmarks.begin(), bookmarks.end());
    bookmarks.erase(std::unique(bookmarks.begin(), bookmarks.end()), bookmarks.end());
    m_items = std::move(bookmarks);
}

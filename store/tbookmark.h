#pragma once

#include <QtGlobal>

#include <compare>

// Identifies a record of an open dataset: its key. Bookmarks compare by key; a null one identifies nothing.
class TBookmark
{
public:
    TBookmark() = default;
    explicit TBookmark(qint64 key)
        : m_key(key)
        , m_valid(true)
    { }
    bool isNull() const { return !m_valid; }
    qint64 key() const { return m_key; }
    auto operator<=>(const TBookmark &) const = default;

private:
    // Declared first so that the defaulted comparison orders by key.
    qint64 m_key = 0;
    bool m_valid = false;
};

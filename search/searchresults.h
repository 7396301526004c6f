#pragma once

#include "store/recordkind.h"
#include "store/tbookmark.h"

#include <QList>

class TDaoTable;

// The result sets of the searches, as the features that work on them (records, print, export, import)
// see them.
class SearchResults
{
public:
    virtual ~SearchResults() = default;

    // The dataset behind the kind's result grid (TableIllustrations, TableSermons).
    virtual TDaoTable *resultDataset(RecordKind kind) const = 0;
    // The rows checked in the kind's result grid, in the order they were checked.
    virtual QList<TBookmark> selectedRows(RecordKind kind) const = 0;
    // The kind of the result page in front, or of the result page last shown while the search page is in
    // front.
    virtual RecordKind shownResultKind() const = 0;
    // Closes both result datasets, before the collection's tables change under them, and clears the
    // status bar's count of results.
    virtual void closeResults() = 0;
};

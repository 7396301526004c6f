#pragma once

#include "store/recordkind.h"
#include "store/tbookmark.h"

#include <QList>
#include <QTextDocument>

#include <functional>

class LongWork;
class TDaoTable;

// The record text of result sets: one record into a scratch buffer, or all or the selected records of a
// record kind's results into RenderBuffer for print and export. Neither buffer is the record clipboard.
class RecordRenderer
{
public:
    using DatasetSource = std::function<TDaoTable *()>;
    using SelectionSource = std::function<QList<TBookmark>()>;

    RecordRenderer();
    RecordRenderer(const RecordRenderer &) = delete;
    RecordRenderer &operator=(const RecordRenderer &) = delete;

    // The results of a kind: the dataset behind its grid and the grid's list of selected bookmarks.
    void setResults(RecordKind kind, DatasetSource dataset, SelectionSource selection);

    // The buffer the single-record renderings replace.
    QTextDocument *scratchBuffer() { return &m_scratch; }
    QTextDocument *renderBuffer() { return &m_renderBuffer; }

    // Replace the scratch buffer by the record text of the dataset's current record; nullptr does nothing.
    void RenderIllustrationText(TDaoTable *dataset);
    void RenderSermonText(TDaoTable *dataset);

    // Render the current record of the kind's results into the scratch buffer; 1 when the results hold
    // records, else 0.
    int CopyCurrentIllustration() { return copyCurrent(RecordKind::Illustrations); }
    int CopyCurrentSermon() { return copyCurrent(RecordKind::Sermons); }

    // With `work`, the count goes there and the window stays alive meanwhile; a Cancel there stops them with
    // EWorkCancelled. On the window's thread, as the dataset is the window's.
    int RenderAllIllustrations(LongWork *work = nullptr) { return render(RecordKind::Illustrations, false, work); }
    int RenderAllSermons(LongWork *work = nullptr) { return render(RecordKind::Sermons, false, work); }
    int RenderSelectedIllustrations(LongWork *work = nullptr) { return render(RecordKind::Illustrations, true, work); }
    int RenderSelectedSermons(LongWork *work = nullptr) { return render(RecordKind::Sermons, true, work); }

private:
    struct Results
    {
        DatasetSource dataset;
        SelectionSource selection;
    };

    TDaoTable *datasetOf(RecordKind kind) const;
    int copyCurrent(RecordKind kind);
    int render(RecordKind kind, bool selectedOnly, LongWork *work);

    QTextDocument m_scratch;
    QTextDocument m_renderBuffer;
    Results m_results[2];
};

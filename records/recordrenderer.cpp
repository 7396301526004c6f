#include "recordrenderer.h"

#include "store/tdaotable.h"

#include "recordtext.h"

#include "platform/offwindowthread.h"

#include <QTextCursor>

namespace {

int indexOf(RecordKind kind)
{
    return kind == RecordKind::Illustrations ? 0 : 1;
}

// One edit of the buffer for a whole rendering: the document reports one change at the end.
class BufferEdit
{
public:
    explicit BufferEdit(QTextDocument &doc)
        : m_cursor(&doc)
    {
        m_cursor.beginEditBlock();
    }
    ~BufferEdit() { m_cursor.endEditBlock(); }
    BufferEdit(const BufferEdit &) = delete;
    BufferEdit &operator=(const BufferEdit &) = delete;

private:
    QTextCursor m_cursor;
};

} // namespace

RecordRenderer::RecordRenderer()
{
    m_scratch.setObjectName(QStringLiteral("RichEditScratch"));
    m_renderBuffer.setObjectName(QStringLiteral("RenderBuffer"));
    // The buffers are rebuilt, never edited: an undo history would only hold every rendering.
    m_scratch.setUndoRedoEnabled(false);
    m_renderBuffer.setUndoRedoEnabled(false);
}

void RecordRenderer::setResults(RecordKind kind, DatasetSource dataset, SelectionSource selection)
{
    m_results[indexOf(kind)] = {std::move(dataset), std::move(selection)};
}

TDaoTable *RecordRenderer::datasetOf(RecordKind kind) const
{
    const Results &results = m_results[indexOf(kind)];
    return results.dataset ? results.dataset() : nullptr;
}

void RecordRenderer::RenderIllustrationText(TDaoTable *dataset)
{
    if (dataset)
        renderRecordText(&m_scratch, RecordKind::Illustrations, recordTextSource(*dataset, RecordKind::Illustrations));
}

void RecordRenderer::RenderSermonText(TDaoTable *dataset)
{
    if (dataset)
        renderRecordText(&m_scratch, RecordKind::Sermons, recordTextSource(*dataset, RecordKind::Sermons));
}

int RecordRenderer::copyCurrent(RecordKind kind)
{
    TDaoTable *dataset = datasetOf(kind);
    // A closed dataset, before the first search, holds no records.
    if (!dataset || dataset->RecordCount() < 1)
        return 0;
    if (kind == RecordKind::Illustrations)
        RenderIllustrationText(dataset);
    else
        RenderSermonText(dataset);
    return 1;
}

int RecordRenderer::render(RecordKind kind, bool selectedOnly, LongWork *work)
{
    m_renderBuffer.clear();
    TDaoTable *dataset = datasetOf(kind);
    const Results &results = m_results[indexOf(kind)];
    const QList<TBookmark> selected = selectedOnly && results.selection ? results.selection() : QList<TBookmark>();
    if (!dataset || (selectedOnly ? selected.isEmpty() : dataset->IsEmpty()))
        return 0;
    const int total = selectedOnly ? int(selected.size()) : dataset->RecordCount();
    int done = 0;
    {
        TDaoControlsDisabled quiet(*dataset);
        BufferEdit edit(m_renderBuffer);
        RecordTextAppender appender(&m_renderBuffer);
        auto appendCurrent = [&] {
            appender.append(kind, recordTextSource(*dataset, kind));
            if (work)
                work->advance(++done, total);
        };
        if (selectedOnly) {
            for (const TBookmark &bookmark : selected) {
                dataset->GotoBookmark(bookmark);
                appendCurrent();
            }
        } else {
            for (dataset->First(); !dataset->Eof(); dataset->Next())
                appendCurrent();
        }
    }
    return total;
}

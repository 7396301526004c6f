#include "recordrenderer.h"

#include "recordtext.h"

#include "platform/offwindowthread.h"

#include <QTextCursor>

#include <vector>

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

// The window's dataset moves only on the window's thread, and its bound controls follow once, to where the
// walk ends.
class WindowDatasetWalk
{
public:
    explicit WindowDatasetWalk(TDaoTable &dataset)
        : m_dataset(dataset)
    {
        onWindowThread([this] { m_dataset.DisableControls(); });
    }
    ~WindowDatasetWalk()
    {
        onWindowThread([this] { m_dataset.EnableControls(); });
    }
    WindowDatasetWalk(const WindowDatasetWalk &) = delete;
    WindowDatasetWalk &operator=(const WindowDatasetWalk &) = delete;

private:
    TDaoTable &m_dataset;
};

// Records read per visit to the window's thread: enough to make the visits cheap, few enough that the window
// answers between them.
constexpr int kBatch = 64;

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

void RecordRenderer::AppendRecordText(QTextDocument *target, TDaoTable *dataset, RecordKind kind)
{
    appendRecordText(target, kind, recordTextSource(*dataset, kind));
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
    TDaoTable *dataset = nullptr;
    QList<TBookmark> selected;
    int total = 0;
    onWindowThread([&] {
        dataset = datasetOf(kind);
        const Results &results = m_results[indexOf(kind)];
        if (selectedOnly)
            selected = results.selection ? results.selection() : QList<TBookmark>();
        if (dataset)
            total = selectedOnly ? int(selected.size()) : (dataset->IsEmpty() ? 0 : dataset->RecordCount());
    });
    m_renderBuffer.clear();
    if (total == 0)
        return 0;
    int done = 0;
    {
        WindowDatasetWalk walk(*dataset);
        BufferEdit edit(m_renderBuffer);
        RecordTextAppender appender(&m_renderBuffer);
        std::vector<RecordTextSource> batch;
        bool atEnd = false;
        while (done < total && !atEnd) {
            batch.clear();
            onWindowThread([&] {
                for (int i = done; i < std::min(total, done + kBatch); ++i) {
                    if (selectedOnly)
                        dataset->GotoBookmark(selected.at(i));
                    else if (i == 0)
                        dataset->First();
                    else
                        dataset->Next();
                    if (dataset->Eof()) {
                        atEnd = true;
                        return;
                    }
                    batch.push_back(recordTextSource(*dataset, kind));
                }
            });
            for (const RecordTextSource &record : batch)
                appender.append(kind, record);
            done += int(batch.size());
            if (work)
                work->advance(done, total);
        }
    }
    return done;
}

#include "recordtextoutput.h"

#include "recordclipboard.h"
#include "recordrenderer.h"

RecordTextOutput::RecordTextOutput(RecordRenderer &renderer, const RecordClipboard &clipboard)
    : m_renderer(renderer)
    , m_clipboard(clipboard)
{ }

int RecordTextOutput::RenderAll(RecordKind kind, LongWork *work)
{
    return kind == RecordKind::Illustrations ? m_renderer.RenderAllIllustrations(work)
                                             : m_renderer.RenderAllSermons(work);
}

int RecordTextOutput::RenderSelected(RecordKind kind, LongWork *work)
{
    return kind == RecordKind::Illustrations ? m_renderer.RenderSelectedIllustrations(work)
                                             : m_renderer.RenderSelectedSermons(work);
}

QTextDocument *RecordTextOutput::renderBuffer()
{
    return m_renderer.renderBuffer();
}

int RecordTextOutput::clipboardCount() const
{
    return m_clipboard.count();
}

const QTextDocument &RecordTextOutput::richEditClipboard() const
{
    return m_clipboard.document();
}

#pragma once

#include "recordoutput.h"

class RecordClipboard;
class RecordRenderer;

// The records' output over the main window's renderer and record clipboard.
class RecordTextOutput final : public RecordOutput
{
public:
    RecordTextOutput(RecordRenderer &renderer, const RecordClipboard &clipboard);

    int RenderAll(RecordKind kind, LongWork *work = nullptr) override;
    int RenderSelected(RecordKind kind, LongWork *work = nullptr) override;
    QTextDocument *renderBuffer() override;
    int clipboardCount() const override;
    const QTextDocument &richEditClipboard() const override;

private:
    RecordRenderer &m_renderer;
    const RecordClipboard &m_clipboard;
};

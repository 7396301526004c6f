#pragma once

#include "store/recordkind.h"

class LongWork;
class QTextDocument;

// What print and export take of the records: the record text of a kind's results and the record clipboard.
class RecordOutput
{
public:
    virtual ~RecordOutput() = default;

    // Each empties the render buffer and appends the record text of every record, or of every selected row
    // in the grid's selection order, of the kind's results; returns how many records it rendered and leaves
    // the dataset on the last record visited. With `work` they report their count there and keep the window
    // alive; a Cancel there stops them with EWorkCancelled. On the window's thread only.
    virtual int RenderAll(RecordKind kind, LongWork *work = nullptr) = 0;
    virtual int RenderSelected(RecordKind kind, LongWork *work = nullptr) = 0;
    // RenderBuffer: what the render operations fill; never the record clipboard.
    virtual QTextDocument *renderBuffer() = 0;

    // How many records the record clipboard holds; it holds records while this is above 0, whatever its
    // document holds.
    virtual int clipboardCount() const = 0;
    // The record clipboard's document (object name RichEditClipboard). Readers never change it.
    virtual const QTextDocument &richEditClipboard() const = 0;
};

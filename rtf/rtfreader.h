#pragma once

#include <QByteArray>
#include <QString>

class QTextCursor;
class QTextDocument;

// How a body's bytes went into a document.
enum class RtfInsertKind
{
    Rich, // read as RTF, with its formatting
    PlainNotRtf, // the bytes are not an RTF document: inserted as plain text
    PlainAfterError, // they begin like RTF but the parse failed: inserted as plain text
};

struct RtfReadResult
{
    RtfInsertKind kind = RtfInsertKind::Rich;
    // The RTF ended before its closing brace; what was read up to there is kept.
    bool truncated = false;
    // Why the parse failed, for PlainAfterError.
    QString error;

    bool isRich() const { return kind == RtfInsertKind::Rich; }
};

// True when the bytes begin with "{\rtf", after optional whitespace.
bool looksLikeRtf(const QByteArray &bytes);

// Inserts the bytes at the cursor, keeping what the document already holds: as rich text when they
// form an RTF document, else as plain text in the cursor's character format. One undo step.
//
// Units: font sizes come from half-points (\fs24 is 12 pt). Indents and spacing (twips) become
// document pixels at 96 dpi, 15 twips to the pixel, the unit of Qt's own HTML import and export.
// Pictures (PNG, JPEG and bitmaps) are added to the document as image resources named by their content;
// a metafile shows as a placeholder of its size and keeps its data for the writer. Tables become
// QTextTables, lists of the list table QTextLists, and footnotes numbered paragraphs after the body.
RtfReadResult insertRtf(QTextCursor &cursor, const QByteArray &bytes);

// Replaces the document's content by the bytes, read as insertRtf() reads them, without an undo step.
RtfReadResult readRtf(const QByteArray &bytes, QTextDocument *doc);

// 8-bit body text that is not RTF: UTF-8 when it is valid UTF-8, otherwise Windows-1252.
// Line ends (CR LF, CR, LF) become '\n'.
QString decodePlainText(const QByteArray &bytes);

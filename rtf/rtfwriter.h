#pragma once

#include <QByteArray>

class QTextCursor;
class QTextDocument;

// RTF that word processors and rich-edit controls open with the same text, fonts, sizes, bold, italic,
// underline, strike-out, colours, super- and subscript, paragraph alignment, indents, spacing, page
// breaks, PNG or JPEG pictures, tables (nested ones too, with widths, borders, shading and merged cells)
// and lists (\listtable, with a \pntext label for readers without lists). A picture the reader could
// not draw is written back as it was read. Every paragraph ends with \par. Characters outside ASCII,
// font names too, are written as \uN followed, for readers without Unicode (\uc1), by their
// Windows-1252 byte or '?'. Qt's generic family names are written as the installed family they stand for.
QByteArray writeRtf(const QTextDocument *doc);

// The selected part of the cursor's document; a partly selected last paragraph gets no \par.
QByteArray writeRtf(const QTextCursor &selection);

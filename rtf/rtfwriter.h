#pragma once

#include <QByteArray>

class QTextCursor;
class QTextDocument;

// RTF that word processors and rich-edit controls open with the same text, fonts, sizes, bold, italic,
// underline, strike-out, colours, super- and subscript, paragraph alignment, indents, spacing, page
// breaks and PNG or JPEG pictures. Every paragraph ends with \par. Characters outside ASCII are written
// as \uN followed, for readers without Unicode (\uc1), by their Windows-1252 byte or '?'.
QByteArray writeRtf(const QTextDocument *doc);

// The selected part of the cursor's document; a partly selected last paragraph gets no \par.
QByteArray writeRtf(const QTextCursor &selection);

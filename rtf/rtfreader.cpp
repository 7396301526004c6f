#include "rtfreader.h"

#include "codepage.h"
#include "rtfparser.h"

#include <QStringDecoder>
#include <QTextCursor>
#include <QTextDocument>

using namespace rtfdetail;

namespace {

void insertPlain(QTextCursor &cursor, const QByteArray &bytes)
{
    cursor.beginEditBlock();
    cursor.insertText(decodePlainText(bytes));
    cursor.endEditBlock();
}

} // namespace

bool looksLikeRtf(const QByteArray &bytes)
{
    qsizetype i = 0;
    while (i < bytes.size() && isSpace(bytes.at(i)))
        ++i;
    return QByteArrayView(bytes).sliced(i).startsWith("{\\rtf");
}

RtfReadResult insertRtf(QTextCursor &cursor, const QByteArray &bytes)
{
    RtfReadResult result;
    if (!looksLikeRtf(bytes)) {
        result.kind = RtfInsertKind::PlainNotRtf;
        insertPlain(cursor, bytes);
        return result;
    }
    RtfParser parser(bytes);
    if (!parser.parse()) {
        result.kind = RtfInsertKind::PlainAfterError;
        result.error = parser.error();
        insertPlain(cursor, bytes);
        return result;
    }
    result.truncated = parser.truncated();
    build(cursor, parser.content());
    return result;
}

RtfReadResult readRtf(const QByteArray &bytes, QTextDocument *doc)
{
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    doc->clear();
    QTextCursor cursor(doc);
    const RtfReadResult result = insertRtf(cursor, bytes);
    doc->setUndoRedoEnabled(undo);
    return result;
}

QString decodePlainText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (utf8.hasError()) {
        text.clear();
        CodePage::forNumber(1252).appendDecoded(text, bytes.constData(), bytes.size());
    }
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

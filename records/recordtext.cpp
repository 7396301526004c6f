#include "recordtext.h"

#include "rtf/rtfreader.h"
#include "store/fieldtext.h"
#include "store/tdaotable.h"

#include <QIODevice>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace {

struct HeaderLine
{
    const char *label;
    // Empty for the labels that stand alone.
    const char *field;
};

const HeaderLine kIllustrationHeader[] = {
    {"VESSA ILLUSTRATION COLLECTION", ""},
    {"\r\nID Number: ", "Number"},
    {"\r\nSOURCE: ", "Source"},
    {"\r\nTITLE: ", "Title"},
    {"\r\nAUTHOR: ", "Author"},
    {"\r\nDATE: ", "Date"},
    {"\r\n\r\nILLUSTRATION:\r\n", ""},
};

const HeaderLine kSermonHeader[] = {
    {"VESSA SERMON COLLECTION", ""},
    {"\r\nID Number: ", "SermonID"},
    {"\r\nPREACHER: ", "Preacher"},
    {"\r\nLOCATION: ", "Location"},
    {"\r\nDATE: ", "DatePreached"},
    {"\r\nMAIN TEXT: ", "Main Text"},
    {"\r\nOTHER TEXT: ", "Secondary text"},
    {"\r\nKey Ideas: ", "KeyIdeas"},
    {"\r\nTitle: ", "Title"},
    {"\r\n\r\nSERMON:\r\n", ""},
};

template<typename F> void forEachHeaderLine(RecordKind kind, F &&f)
{
    if (kind == RecordKind::Illustrations) {
        for (const HeaderLine &line : kIllustrationHeader)
            f(line);
    } else {
        for (const HeaderLine &line : kSermonHeader)
            f(line);
    }
}

QString valueText(const QVariant &value)
{
    return value.typeId() == QMetaType::QString ? value.toString() : fieldDisplayText(value);
}

// The characters after which the next text starts on a new line: the document breaks its paragraphs at
// the last three (the two frame marks) as well.
bool isLineBreak(QChar c)
{
    return c == QLatin1Char('\n') || c == QChar::LineSeparator || c == QChar::ParagraphSeparator || c == QChar(0xfdd0)
        || c == QChar(0xfdd1);
}

} // namespace

QString recordSeparatorText()
{
    return QStringLiteral("\r\n____________________________________________________\r\n\r\n");
}

QStringList recordHeaderFields(RecordKind kind)
{
    QStringList fields;
    forEachHeaderLine(kind, [&](const HeaderLine &line) {
        if (*line.field)
            fields.append(QString::fromLatin1(line.field));
    });
    return fields;
}

QString recordBodyField(RecordKind kind)
{
    return kind == RecordKind::Illustrations ? QStringLiteral("Illustration") : QStringLiteral("Sermon");
}

QString recordHeaderText(RecordKind kind, const RecordValues &values)
{
    QString header;
    forEachHeaderLine(kind, [&](const HeaderLine &line) {
        header += QLatin1String(line.label);
        if (*line.field) {
            const QVariant value = values.value(QString::fromLatin1(line.field));
            if (!value.isNull())
                header += valueText(value);
        }
    });
    return header;
}

RecordTextSource recordTextSource(TDaoTable &dataset, RecordKind kind)
{
    RecordTextSource record;
    for (const QString &name : recordHeaderFields(kind))
        record.fields.insert(name, dataset.FieldByName(name).Value());
    const QString body = recordBodyField(kind);
    if (!dataset.FieldByName(body).IsNull())
        record.body = dataset.CreateBlobStream(body)->readAll();
    return record;
}

RecordTextAppender::RecordTextAppender(QTextDocument *target)
    : m_cursor(target)
{
    m_cursor.movePosition(QTextCursor::End);
}

void RecordTextAppender::append(RecordKind kind, const RecordTextSource &record)
{
    m_cursor.beginEditBlock();
    startRecordParagraph();
    QString text = recordHeaderText(kind, record.fields) + QStringLiteral("\r\n");
    if (record.body && looksLikeRtf(*record.body)) {
        insertDefaultText(text, false);
        m_cursor.setCharFormat(QTextCharFormat());
        insertRtf(m_cursor, *record.body);
        // A paragraph's start follows its separator, so the character before tells both ways of ending.
        const bool endsWithLineBreak = isLineBreak(m_cursor.document()->characterAt(m_cursor.position() - 1));
        // The rule stands on lines of its own, in a paragraph of the default formats after the body's last.
        insertDefaultText(endsWithLineBreak ? recordSeparatorText() + QStringLiteral("\r\n")
                                            : QStringLiteral("\r\n") + recordSeparatorText(),
            true);
    } else {
        if (record.body)
            text += decodePlainText(*record.body);
        text += isLineBreak(text.back()) ? recordSeparatorText() + QStringLiteral("\r\n")
                                         : QStringLiteral("\r\n") + recordSeparatorText();
        insertDefaultText(text, false);
    }
    // The rule's last line break ends a paragraph in the default formats.
    m_atRecordStart = true;
    m_cursor.endEditBlock();
}

// A record starts a paragraph of its own in the default formats.
void RecordTextAppender::startRecordParagraph()
{
    if (m_atRecordStart)
        return;
    if (!m_cursor.atBlockStart()) {
        m_cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        return;
    }
    if (m_cursor.blockFormat() != QTextBlockFormat())
        m_cursor.setBlockFormat(QTextBlockFormat());
    if (m_cursor.blockCharFormat() != QTextCharFormat())
        m_cursor.setBlockCharFormat(QTextCharFormat());
}

// Inserts text in the document's default formats, so that nothing of a rich body before it carries over.
// Its last line break, and its first when breakFirst is set, end a paragraph; the ones between are line
// breaks inside one paragraph. The plain text is the same either way, and a paragraph of lines costs the
// document far less than a paragraph per line.
void RecordTextAppender::insertDefaultText(QString text, bool breakFirst)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    qsizetype from = 0;
    if (breakFirst) {
        const qsizetype first = text.indexOf(QLatin1Char('\n'));
        if (first >= 0) {
            if (first > 0)
                m_cursor.insertText(text.first(first), QTextCharFormat());
            m_cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
            from = first + 1;
        }
    }
    // The cursor's paragraph has the default formats here, and a paragraph separator in the text starts the
    // next paragraph in the formats of the one before: the rest goes in with one insertion.
    QString rest = text.sliced(from);
    const qsizetype last = rest.lastIndexOf(QLatin1Char('\n'));
    rest.replace(QLatin1Char('\n'), QChar::LineSeparator);
    if (last >= 0)
        rest[last] = QChar::ParagraphSeparator;
    if (!rest.isEmpty())
        m_cursor.insertText(rest, QTextCharFormat());
}

void appendRecordText(QTextDocument *target, RecordKind kind, const RecordTextSource &record)
{
    RecordTextAppender(target).append(kind, record);
}

void renderRecordText(QTextDocument *target, RecordKind kind, const RecordTextSource &record)
{
    target->clear();
    appendRecordText(target, kind, record);
}

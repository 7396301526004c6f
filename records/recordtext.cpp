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

// Inserts text in the document's default formats, so that nothing of a rich body before it carries over.
// Its last line break, and its first when breakFirst is set, end a paragraph; the ones between are line
// breaks inside one paragraph. The plain text is the same either way, and a paragraph of lines costs the
// document far less than a paragraph per line.
void insertLines(QTextCursor &cursor, QString text, bool breakFirst)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = text.split(QLatin1Char('\n'));
    QString run;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            if ((i == 1 && breakFirst) || i == lines.size() - 1) {
                if (!run.isEmpty())
                    cursor.insertText(run, QTextCharFormat());
                run.clear();
                cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
            } else {
                run += QChar::LineSeparator;
            }
        }
        run += lines.at(i);
    }
    if (!run.isEmpty())
        cursor.insertText(run, QTextCharFormat());
}

} // namespace

QString recordSeparatorText()
{
    return QStringLiteral("\r\n") + QString(52, QLatin1Char('_')) + QStringLiteral("\r\n\r\n");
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

void appendRecordText(QTextDocument *target, RecordKind kind, const RecordTextSource &record)
{
    QTextCursor cursor(target);
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    // A record starts a paragraph of its own in the default formats.
    if (!cursor.atBlockStart()) {
        cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    } else {
        if (cursor.blockFormat() != QTextBlockFormat())
            cursor.setBlockFormat(QTextBlockFormat());
        if (cursor.blockCharFormat() != QTextCharFormat())
            cursor.setBlockCharFormat(QTextCharFormat());
    }
    insertLines(cursor, recordHeaderText(kind, record.fields) + QStringLiteral("\r\n"), false);
    if (record.body) {
        cursor.setCharFormat(QTextCharFormat());
        if (looksLikeRtf(*record.body)) {
            insertRtf(cursor, *record.body);
        } else {
            // A plain body's lines are the same text as paragraphs at a fraction of the document's cost.
            QString text = decodePlainText(*record.body);
            text.replace(QLatin1Char('\n'), QChar::LineSeparator);
            cursor.insertText(text, QTextCharFormat());
        }
    }
    // The rule stands on lines of its own.
    const bool endsWithLineBreak
        = cursor.atBlockStart() || target->characterAt(cursor.position() - 1) == QChar(QChar::LineSeparator);
    insertLines(cursor,
        endsWithLineBreak ? recordSeparatorText() + QStringLiteral("\r\n")
                          : QStringLiteral("\r\n") + recordSeparatorText(),
        true);
    cursor.endEditBlock();
}

void renderRecordText(QTextDocument *target, RecordKind kind, const RecordTextSource &record)
{
    target->clear();
    appendRecordText(target, kind, record);
}

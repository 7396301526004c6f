#pragma once

#include "store/recordkind.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTextCursor>
#include <QVariant>

#include <optional>

class QTextDocument;
class TDaoTable;

// The record text: the labelled block one record becomes on the record clipboard, in print and in
// export. A header of fixed labels and field values, the body with its own formatting, a separator rule.

// Header values of a record by column name; a missing or null entry is a null field.
using RecordValues = QHash<QString, QVariant>;

struct RecordTextSource
{
    RecordValues fields;
    // The body's stored bytes; nullopt for a null body.
    std::optional<QByteArray> body;
};

// The rule after every record: a line break, 52 underscores, two line breaks.
QString recordSeparatorText();

// The columns the header of the kind reads, in header order, and the body column.
QStringList recordHeaderFields(RecordKind kind);
QString recordBodyField(RecordKind kind);

// The header H: each label, followed by its field's text when the field is not null.
QString recordHeaderText(RecordKind kind, const RecordValues &values);

// The current record of an open dataset, read for its record text.
RecordTextSource recordTextSource(TDaoTable &dataset, RecordKind kind);

// Appends record texts one after another at the end of a document, keeping what it holds and its
// formatting. The header and the separator take the document's default font; an RTF body keeps its own
// formatting. It keeps one cursor at the end and knows how the record before ended, so a run of records
// asks the document nothing between them and a plain record is one paragraph, inserted in one piece:
// every edit of a large document costs more than the same edit of a small one.
class RecordTextAppender
{
public:
    explicit RecordTextAppender(QTextDocument *target);

    void append(RecordKind kind, const RecordTextSource &record);

private:
    void startRecordParagraph();
    void insertDefaultText(QString text, bool breakFirst);

    QTextCursor m_cursor;
    // The cursor stands at the start of a paragraph in the default formats, where a record begins.
    bool m_atRecordStart = false;
};

// Appends one record text at the end of the document (see RecordTextAppender).
void appendRecordText(QTextDocument *target, RecordKind kind, const RecordTextSource &record);

// Replaces the document's content by the record text.
void renderRecordText(QTextDocument *target, RecordKind kind, const RecordTextSource &record);

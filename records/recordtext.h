#pragma once

#include "platform/mainwindowservices.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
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

// Appends the record text at the end of the document, keeping what it holds and its formatting. It works
// at the end only, so appending costs in proportion to the record, whatever the document already holds.
// The header and the separator take the document's default font; an RTF body keeps its own formatting.
void appendRecordText(QTextDocument *target, RecordKind kind, const RecordTextSource &record);

// Replaces the document's content by the record text.
void renderRecordText(QTextDocument *target, RecordKind kind, const RecordTextSource &record);

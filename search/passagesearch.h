#pragma once

#include "scripture/versification.h"
#include "store/passageindex.h"
#include "store/recordkind.h"

#include <QString>

#include <optional>
#include <vector>

class EngineDatabase;

// Finding records by Scripture passage: the reader that the passage index reads records with, and the
// statements of a passage search.
namespace PassageSearch {

// The verse spans of verse ranges.
std::vector<PassageIndex::Span> spansOf(const std::vector<Scripture::VerseRange> &ranges);

// The passage index's reader: the references in a record's reference fields and in its body (as running text,
// so that only a capitalised book with its chapter counts), and a sermon's structured main text (book, chapters
// and verses, any of them empty).
std::vector<PassageIndex::Span> recordSpans(const PassageIndex::RecordPassages &record);

// The range of a sermon's structured main text, if its columns name one.
std::optional<Scripture::VerseRange> structuredRange(const PassageIndex::RecordPassages &record);

// The statement of a passage search over one record table, in the program's dialect.
QString statement(EngineDatabase &db, RecordKind kind, const std::vector<Scripture::VerseRange> &ranges);

// "Luke 15", "Lk 15:11-32", ...: forms of references for a message, each in quotes.
QString quotedForms(const QStringList &forms);

// The message for a passage that cannot be read: the part not understood (none for an empty passage) and the
// forms accepted.
QString notUnderstoodMessage(const QString &part);

} // namespace PassageSearch

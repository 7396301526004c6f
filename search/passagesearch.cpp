#include "passagesearch.h"

#include "scripture/references.h"
#include "store/schema.h"

namespace PassageSearch {

QString quotedForms(const QStringList &forms)
{
    return QLatin1Char('"') + forms.join(QStringLiteral("\", \"")) + QLatin1Char('"');
}

std::vector<PassageIndex::Span> spansOf(const std::vector<Scripture::VerseRange> &ranges)
{
    std::vector<PassageIndex::Span> spans;
    for (const Scripture::VerseRange &range : ranges)
        spans.push_back({Scripture::verseOrdinal(range.first), Scripture::verseOrdinal(range.last)});
    return spans;
}

std::optional<Scripture::VerseRange> structuredRange(const PassageIndex::RecordPassages &record)
{
    const int book = record.book;
    if (!record.structured || Scripture::chapterCount(book) == 0)
        return std::nullopt;
    if (record.beginChapter == 0)
        return Scripture::wholeBook(book);
    const int endChapter = record.endChapter ? record.endChapter : record.beginChapter;
    const Scripture::VersePoint first {book, record.beginChapter, record.beginVerse ? record.beginVerse : 1};
    Scripture::VersePoint last {book, endChapter, record.endVerse};
    if (record.endVerse == 0) {
        // A first verse without a last one, in one chapter, is that verse alone.
        last.verse
            = record.beginVerse && !record.endChapter ? record.beginVerse : Scripture::verseCount(book, endChapter);
    }
    if (!Scripture::isValid(first) || !Scripture::isValid(last) || last < first)
        return std::nullopt;
    return Scripture::VerseRange {first, last};
}

std::vector<PassageIndex::Span> recordSpans(const PassageIndex::RecordPassages &record)
{
    std::vector<Scripture::VerseRange> ranges;
    for (const QString &text : record.texts) {
        const std::vector<Scripture::VerseRange> found = Scripture::referencesInField(text);
        ranges.insert(ranges.end(), found.begin(), found.end());
    }
    const std::vector<Scripture::VerseRange> inBody = Scripture::findReferences(record.body);
    ranges.insert(ranges.end(), inBody.begin(), inBody.end());
    if (const std::optional<Scripture::VerseRange> range = structuredRange(record))
        ranges.push_back(*range);
    return spansOf(ranges);
}

QString statement(EngineDatabase &db, RecordKind kind, const std::vector<Scripture::VerseRange> &ranges)
{
    const TableDef &table = Schema::recordTable(kind);
    return QStringLiteral("SELECT * FROM [%1] WHERE %2 ORDER BY [%3]")
        .arg(table.name, PassageIndex::overlapCondition(db, kind, spansOf(ranges)), table.keyColumn());
}

QString notUnderstoodMessage(const QString &part)
{
    const QString forms = quotedForms(Scripture::acceptedForms());
    if (part.isEmpty())
        return QStringLiteral("Type the passage to find.\n\nForms accepted: %1.").arg(forms);
    return QStringLiteral("The passage could not be read: \"%1\" was not understood.\n\nForms accepted: %2.")
        .arg(part, forms);
}

} // namespace PassageSearch

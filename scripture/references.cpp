#include "references.h"

#include "booknames.h"

#include <algorithm>
#include <optional>

namespace {

using Scripture::VersePoint;
using Scripture::VerseRange;

enum class Kind
{
    Word,
    Number,
    Mark,
};

struct Token
{
    Kind kind;
    qsizetype start;
    qsizetype end;
    bool spaced; // whitespace before it
    QStringView text;
    int value = 0; // of a number
};

// Longer runs of digits are no chapter or verse of any book.
constexpr int tooLarge = 100000;

std::vector<Token> tokenize(QStringView text)
{
    std::vector<Token> tokens;
    qsizetype i = 0;
    bool spaced = true;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c.isSpace()) {
            spaced = true;
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        Kind kind = Kind::Mark;
        if (c.isLetter()) {
            kind = Kind::Word;
            while (end < text.size() && text[end].isLetter())
                ++end;
        } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            kind = Kind::Number;
            while (end < text.size() && text[end] >= QLatin1Char('0') && text[end] <= QLatin1Char('9'))
                ++end;
        }
        Token token {kind, i, end, spaced, text.sliced(i, end - i)};
        if (kind == Kind::Number)
            token.value = token.text.size() > 5 ? tooLarge : token.text.toInt();
        tokens.push_back(token);
        spaced = false;
        i = end;
    }
    return tokens;
}

bool isDash(QChar c)
{
    return c == QLatin1Char('-') || c == QChar(0x2010) || c == QChar(0x2012) || c == QChar(0x2013)
        || c == QChar(0x2014);
}

// The value of a Roman number written in one letter case and in its usual form ("xv", "XXIII"), else 0.
int romanValue(QStringView word)
{
    static const QString letters = QStringLiteral("ivxlc");
    static const int values[] = {1, 5, 10, 50, 100};
    const QString lower = word.toString().toLower();
    if (word.isEmpty() || (word.toString() != lower && word.toString() != word.toString().toUpper()))
        return 0;
    int total = 0;
    for (qsizetype i = 0; i < lower.size(); ++i) {
        const qsizetype at = letters.indexOf(lower[i]);
        if (at < 0)
            return 0;
        const qsizetype next = i + 1 < lower.size() ? letters.indexOf(lower[i + 1]) : -1;
        total += next > at ? -values[at] : values[at];
    }
    if (total <= 0)
        return 0;
    // Only the usual spelling of the value counts, so that a word such as "civil" is no number.
    static const std::pair<int, const char *> parts[]
        = {{100, "c"}, {90, "xc"}, {50, "l"}, {40, "xl"}, {10, "x"}, {9, "ix"}, {5, "v"}, {4, "iv"}, {1, "i"}};
    QString usual;
    int rest = total;
    for (const auto &[value, text] : parts) {
        while (rest >= value) {
            usual += QLatin1String(text);
            rest -= value;
        }
    }
    return usual == lower ? total : 0;
}

struct BookMatch
{
    int book;
    size_t next;
};

// What a chapter and verse position expects after a separator.
enum class Expect
{
    Chapter, // after the book, after ';', after ',' that follows a chapter
    Verse, // after ',' or "and" that follows a verse
};

struct Place
{
    int book = 0;
    int chapter = 0;
    bool atVerse = false;
};

class Reader
{
public:
    Reader(QStringView text, bool running)
        : m_text(text)
        , m_tokens(tokenize(text))
        , m_running(running)
    { }

    size_t size() const { return m_tokens.size(); }

    // A reference and the further chapters and verses of its book that follow it ("Rom 8:28, 31; 12:1").
    // Running text keeps what was read before a part that does not read.
    std::optional<size_t> readReference(size_t i, std::vector<VerseRange> &out, size_t &failedAt) const
    {
        failedAt = i;
        const std::optional<BookMatch> book = matchBook(i);
        if (!book)
            return std::nullopt;
        size_t at = book->next;
        if (!startsNumber(at, true)) {
            if (m_running)
                return std::nullopt;
            out.push_back(Scripture::wholeBook(book->book));
            return at;
        }
        Place place {book->book};
        std::vector<VerseRange> read;
        const std::optional<size_t> first = readLocation(at, Expect::Chapter, place, read);
        if (!first)
            return std::nullopt;
        at = *first;
        while (const std::optional<size_t> afterSeparator = separator(at)) {
            // A separator that ends the text, or that a further book follows, belongs to the list of references.
            if (*afterSeparator >= size() || matchBook(*afterSeparator))
                break;
            const bool semicolon = isMark(at, u';');
            const Expect expect = !semicolon && place.atVerse ? Expect::Verse : Expect::Chapter;
            const std::optional<size_t> next = readLocation(*afterSeparator, expect, place, read);
            if (!next) {
                if (m_running)
                    break;
                failedAt = *afterSeparator;
                return std::nullopt;
            }
            at = *next;
        }
        out.insert(out.end(), read.begin(), read.end());
        return at;
    }

    // The index after a separator between references at `i`, if there is one.
    std::optional<size_t> separator(size_t i) const
    {
        if (isMark(i, u';') || isMark(i, u',') || isMark(i, u'&'))
            return i + 1;
        if (i < size() && m_tokens[i].kind == Kind::Word && m_tokens[i].text.compare(u"and", Qt::CaseInsensitive) == 0)
            return i + 1;
        return std::nullopt;
    }

    bool isMark(size_t i, char16_t mark) const
    {
        return i < size() && m_tokens[i].kind == Kind::Mark && m_tokens[i].text.front() == QChar(mark);
    }

    QString textFrom(size_t from, size_t to) const
    {
        if (from >= size())
            return {};
        const qsizetype end = to >= size() ? m_text.size() : m_tokens[to - 1].end;
        return m_text.sliced(m_tokens[from].start, end - m_tokens[from].start).trimmed().toString();
    }

private:
    bool isWord(size_t i) const { return i < size() && m_tokens[i].kind == Kind::Word; }

    bool wordIs(size_t i, std::initializer_list<const char16_t *> words) const
    {
        if (!isWord(i))
            return false;
        for (const char16_t *word : words) {
            if (m_tokens[i].text.compare(QStringView(word), Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    }

    // The number written in front of a numbered book's name, and the index after it.
    std::pair<int, size_t> bookNumber(size_t i) const
    {
        if (i >= size())
            return {0, i};
        const Token &t = m_tokens[i];
        if (t.kind == Kind::Number && t.value >= 1 && t.value <= 3 && isWord(i + 1)) {
            const bool ordinal = !m_tokens[i + 1].spaced && wordIs(i + 1, {u"st", u"nd", u"rd"});
            return {t.value, ordinal ? i + 2 : i + 1};
        }
        if (t.kind != Kind::Word || !isWord(i + 1))
            return {0, i};
        int number = 0;
        if (wordIs(i, {u"I", u"First"}))
            number = 1;
        else if (wordIs(i, {u"II", u"Second"}))
            number = 2;
        else if (wordIs(i, {u"III", u"Third"}))
            number = 3;
        if (number == 0 || (m_running && !t.text.front().isUpper()))
            return {0, i};
        return {number, i + 1};
    }

    std::optional<BookMatch> matchBook(size_t i) const
    {
        auto [number, at] = bookNumber(i);
        if (number == 0 && wordIs(at, {u"St", u"Saint"}) && isWord(at + (isMark(at + 1, u'.') ? 2 : 1)))
            at += isMark(at + 1, u'.') ? 2 : 1;
        if (!isWord(at) || (m_running && !m_tokens[at].text.front().isUpper()))
            return std::nullopt;
        // The longest run of words that names a book wins ("Song of Solomon" before "Song").
        for (int words = Scripture::longestStem(); words >= 1; --words) {
            QString stem;
            size_t end = at;
            bool complete = true;
            for (int w = 0; w < words; ++w, ++end) {
                if (!isWord(end) || (w > 0 && !m_tokens[end].spaced)) {
                    complete = false;
                    break;
                }
                if (w > 0)
                    stem += QLatin1Char(' ');
                stem += m_tokens[end].text;
            }
            if (!complete)
                continue;
            if (const int book = Scripture::findBook(number, stem)) {
                // The period of an abbreviation ("Gen.") belongs to the name.
                if (isMark(end, u'.') && !m_tokens[end].spaced)
                    ++end;
                return BookMatch {book, end};
            }
        }
        return std::nullopt;
    }

    // A chapter written in Roman numerals. In running text a lone "I" counts only before its verse ("John i. 5").
    int romanChapter(size_t i) const
    {
        if (!isWord(i))
            return 0;
        const int value = romanValue(m_tokens[i].text);
        if (value && m_running && m_tokens[i].text.size() == 1 && !verseSeparator(i + 1))
            return 0;
        return value;
    }

    bool startsNumber(size_t i, bool orRoman) const
    {
        return i < size() && (m_tokens[i].kind == Kind::Number || (orRoman && romanChapter(i)));
    }

    int numberAt(size_t i, bool orRoman) const
    {
        if (i >= size())
            return 0;
        if (m_tokens[i].kind == Kind::Number)
            return m_tokens[i].value;
        return orRoman ? romanChapter(i) : 0;
    }

    // ':' or '.' between a chapter and its verse: the index of the verse.
    std::optional<size_t> verseSeparator(size_t i) const
    {
        if (isMark(i, u':') && i + 1 < size() && m_tokens[i + 1].kind == Kind::Number)
            return i + 1;
        if (isMark(i, u'.') && !m_tokens[i].spaced && i + 1 < size() && m_tokens[i + 1].kind == Kind::Number) {
            // "Luke xv. 11" is the older way of writing; after Arabic figures a blank after the period
            // ends a sentence instead.
            if (!m_tokens[i + 1].spaced || (i > 0 && isWord(i - 1) && romanValue(m_tokens[i - 1].text)))
                return i + 1;
        }
        return std::nullopt;
    }

    // A chapter and verse ("15:11"), a chapter ("15"), or a verse alone where one is expected; the point read
    // and the index after it.
    std::optional<std::pair<VersePoint, size_t>> readPoint(size_t i, Expect expect, const Place &place) const
    {
        const int book = place.book;
        const bool oneChapter = Scripture::chapterCount(book) == 1;
        VersePoint point {book};
        size_t at = i;
        const std::optional<size_t> verseAt = startsNumber(i, true) ? verseSeparator(i + 1) : std::nullopt;
        if (verseAt && (!oneChapter || numberAt(i, true) == 1)) {
            point.chapter = numberAt(i, true);
            point.verse = m_tokens[*verseAt].value;
            at = *verseAt + 1;
            if (point.verse < 1)
                return std::nullopt;
        } else if (oneChapter || expect == Expect::Verse) {
            if (!startsNumber(i, false))
                return std::nullopt;
            point.chapter = oneChapter ? 1 : place.chapter;
            point.verse = m_tokens[i].value;
            at = i + 1;
            if (point.verse < 1)
                return std::nullopt;
        } else {
            if (!startsNumber(i, true))
                return std::nullopt;
            point.chapter = numberAt(i, true);
            at = i + 1;
        }
        if (point.chapter < 1 || point.chapter > Scripture::chapterCount(book))
            return std::nullopt;
        if (point.verse != 0 && !Scripture::isValid(point))
            return std::nullopt;
        // "16a": a part of the verse is the verse.
        if (point.verse != 0 && isWord(at) && !m_tokens[at].spaced && wordIs(at, {u"a", u"b", u"c"}))
            ++at;
        return std::make_pair(point, at);
    }

    // One location with its end, if it has one; appends its range and moves `place` to its end.
    std::optional<size_t> readLocation(size_t i, Expect expect, Place &place, std::vector<VerseRange> &out) const
    {
        const std::optional<std::pair<VersePoint, size_t>> start = readPoint(i, expect, place);
        if (!start)
            return std::nullopt;
        const VersePoint first = start->first;
        const int book = place.book;
        size_t at = start->second;
        const bool atVerse = first.verse != 0;
        VerseRange range = atVerse ? VerseRange {first, first} : Scripture::wholeChapter(book, first.chapter);
        if (wordIs(at, {u"ff", u"f"})) {
            const bool following = m_tokens[at].text.size() == 1;
            if (atVerse) {
                const int last = Scripture::verseCount(book, first.chapter);
                range.last.verse = following ? std::min(first.verse + 1, last) : last;
            } else {
                const int last = Scripture::chapterCount(book);
                range.last = Scripture::lastVerseOfChapter(book, following ? std::min(first.chapter + 1, last) : last);
            }
            ++at;
            if (isMark(at, u'.') && !m_tokens[at].spaced)
                ++at;
        } else if (at < size() && m_tokens[at].kind == Kind::Mark && isDash(m_tokens[at].text.front())) {
            std::optional<VersePoint> last = readEnd(at + 1, range.first, atVerse, at);
            if (!last)
                return std::nullopt;
            range.last = *last;
        }
        if (range.last < range.first)
            return std::nullopt;
        out.push_back(range);
        place.book = range.last.book;
        place.chapter = range.last.chapter;
        place.atVerse = atVerse || range.last.verse != Scripture::verseCount(range.last.book, range.last.chapter);
        return at;
    }

    // The end of a range after its dash: a verse of the same chapter, a chapter, a chapter and verse, or a
    // place in a later book ("Gen 50 - Exod 2"). `at` is moved past it.
    std::optional<VersePoint> readEnd(size_t i, const VersePoint &first, bool atVerse, size_t &at) const
    {
        Place place {first.book, first.chapter};
        Expect expect = atVerse || Scripture::chapterCount(first.book) == 1 ? Expect::Verse : Expect::Chapter;
        if (const std::optional<BookMatch> book = matchBook(i)) {
            place = Place {book->book};
            expect = Expect::Chapter;
            i = book->next;
        }
        const std::optional<std::pair<VersePoint, size_t>> end = readPoint(i, expect, place);
        if (!end)
            return std::nullopt;
        at = end->second;
        const VersePoint point = end->first;
        return point.verse ? point : Scripture::lastVerseOfChapter(point.book, point.chapter);
    }

    QStringView m_text;
    std::vector<Token> m_tokens;
    bool m_running;
};

} // namespace

namespace Scripture {

PassageReading readPassage(QStringView text)
{
    const Reader reader(text, false);
    PassageReading reading;
    size_t i = 0;
    // The part that did not read: from where it starts up to the next reference.
    auto fail = [&](size_t from, size_t at) {
        size_t end = at + 1;
        while (end < reader.size() && !reader.isMark(end, u';') && !reader.isMark(end, u','))
            ++end;
        reading.ranges.clear();
        reading.notUnderstood = reader.textFrom(from, end);
        if (reading.notUnderstood.isEmpty())
            reading.notUnderstood = text.trimmed().toString();
        return reading;
    };
    while (i < reader.size()) {
        size_t failedAt = i;
        const std::optional<size_t> next = reader.readReference(i, reading.ranges, failedAt);
        if (!next)
            return fail(failedAt, failedAt);
        const std::optional<size_t> afterSeparator = reader.separator(*next);
        const bool endsSentence = reader.isMark(*next, u'.') && *next + 1 == reader.size();
        if (*next >= reader.size() || endsSentence || (afterSeparator && *afterSeparator == reader.size()))
            break;
        if (!afterSeparator)
            return fail(i, *next);
        i = *afterSeparator;
    }
    if (reading.ranges.empty())
        reading.notUnderstood = text.trimmed().toString();
    return reading;
}

std::vector<VerseRange> findReferences(QStringView text)
{
    const Reader reader(text, true);
    std::vector<VerseRange> ranges;
    size_t i = 0;
    while (i < reader.size()) {
        size_t failedAt = i;
        const std::optional<size_t> next = reader.readReference(i, ranges, failedAt);
        i = next ? *next : i + 1;
    }
    return ranges;
}

std::vector<VerseRange> referencesInField(QStringView text)
{
    PassageReading reading = readPassage(text);
    if (reading.isRead())
        return std::move(reading.ranges);
    return findReferences(text);
}

QString formatRanges(const std::vector<VerseRange> &ranges)
{
    QStringList parts;
    for (const VerseRange &range : ranges) {
        parts.append(QStringLiteral("%1.%2.%3-%4.%5.%6")
                         .arg(range.first.book)
                         .arg(range.first.chapter)
                         .arg(range.first.verse)
                         .arg(range.last.book)
                         .arg(range.last.chapter)
                         .arg(range.last.verse));
    }
    return parts.join(QLatin1Char(';'));
}

QStringList acceptedForms()
{
    return {QStringLiteral("Luke 15"), QStringLiteral("Lk 15:11-32"), QStringLiteral("Luke 14:25-15:10"),
        QStringLiteral("1 Cor 13"), QStringLiteral("I Corinthians 13:4-7"), QStringLiteral("Psalm 119:105"),
        QStringLiteral("John 3:16; Rom 8:28"), QStringLiteral("Rom 8:28, 31"), QStringLiteral("Gen 1-3"),
        QStringLiteral("John 3:16ff"), QStringLiteral("Jude 5"), QStringLiteral("Luke xv"), QStringLiteral("Romans")};
}

} // namespace Scripture

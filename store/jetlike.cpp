#include "engine.h"
#include "jetsql.h"
#include "textcollation.h"

#include <QChar>

#include <algorithm>

namespace {

// SQLite's default SQLITE_MAX_LIKE_PATTERN_LENGTH, in bytes; the pattern is ASCII here.
constexpr qsizetype sqliteLikePatternLimit = 50000;

} // namespace

JetLikePattern::JetLikePattern(QStringView pattern)
{
    const QList<uint> points = pattern.toUcs4();
    const qsizetype n = points.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char32_t c = points[i];
        Element element;
        element.kind = Element::Literal;
        if (c == '*') {
            if (!m_elements.empty() && m_elements.back().kind == Element::Star)
                continue;
            element.kind = Element::Star;
        } else if (c == '?') {
            element.kind = Element::AnyChar;
        } else if (c == '#') {
            element.kind = Element::Digit;
        } else if (c == '[') {
            qsizetype close = i + 1;
            while (close < n && points[close] != ']')
                ++close;
            if (close >= n)
                throw EEngineError(QStringLiteral("Invalid pattern string: '%1'").arg(pattern));
            qsizetype j = i + 1;
            element.kind = Element::Class;
            // "[!]" is a literal "!", as outside a list.
            if (j < close && points[j] == '!' && close - j > 1) {
                element.negated = true;
                ++j;
            }
            for (; j < close; ++j) {
                char32_t low = points[j];
                char32_t high = low;
                // A hyphen first or last in the list stands for itself.
                if (j + 2 < close && points[j + 1] == '-') {
                    high = points[j + 2];
                    j += 2;
                }
                if (high < low)
                    throw EEngineError(QStringLiteral("Invalid pattern string: '%1'").arg(pattern));
                element.ranges.push_back({low, high});
            }
            i = close;
            // "[]" matches the empty string: it adds nothing to the pattern.
            if (element.ranges.empty())
                continue;
            if (!element.negated && element.ranges.size() == 1 && element.ranges[0].low == element.ranges[0].high) {
                element.kind = Element::Literal;
                element.ch = foldLetterCase(element.ranges[0].low);
                element.ranges.clear();
            }
        } else {
            element.ch = foldLetterCase(c);
        }
        m_elements.push_back(std::move(element));
    }
}

bool JetLikePattern::matchOne(const Element &element, char32_t folded)
{
    switch (element.kind) {
    case Element::AnyChar:
        return true;
    case Element::Digit:
        return folded >= '0' && folded <= '9';
    case Element::Literal:
        return folded == element.ch;
    case Element::Class: {
        bool inside = false;
        for (const Range &r : element.ranges) {
            if ((folded >= r.low && folded <= r.high)
                || (folded >= foldLetterCase(r.low) && folded <= foldLetterCase(r.high))) {
                inside = true;
                break;
            }
        }
        return inside != element.negated;
    }
    case Element::Star:
        break;
    }
    return false;
}

// Every element but * consumes exactly one character, so backtracking to the last * is enough.
bool JetLikePattern::matchFolded(const std::u32string &text) const
{
    const size_t m = m_elements.size();
    const size_t n = text.size();
    size_t p = 0;
    size_t t = 0;
    size_t starP = std::u32string::npos;
    size_t starT = 0;
    while (t < n) {
        if (p < m && m_elements[p].kind == Element::Star) {
            starP = p++;
            starT = t;
        } else if (p < m && matchOne(m_elements[p], text[t])) {
            ++p;
            ++t;
        } else if (starP != std::u32string::npos) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < m && m_elements[p].kind == Element::Star)
        ++p;
    return p == m;
}

bool JetLikePattern::matches(QStringView text) const
{
    return matchFolded(foldedCodePoints(text));
}

namespace {

char32_t nextFolded(const unsigned char *text, int length, int &i)
{
    return foldLetterCase(decodeUtf8(text, length, i));
}

} // namespace

// The same walk as matchFolded, over the bytes SQLite hands over, decoding as it goes.
bool JetLikePattern::matchesUtf8(const unsigned char *text, int length) const
{
    const size_t m = m_elements.size();
    size_t p = 0;
    int t = 0;
    size_t starP = std::u32string::npos;
    int starT = 0;
    while (t < length) {
        if (p < m && m_elements[p].kind == Element::Star) {
            starP = p++;
            starT = t;
            // After a star an ASCII literal can only match at one of its own bytes, or for k and s at the
            // first byte of the Kelvin sign (E2 84 AA) or the long s (C5 BF), which fold to them: skip to the
            // next one.
            if (p < m && m_elements[p].kind == Element::Literal && m_elements[p].ch < 0x80) {
                const auto lower = static_cast<unsigned char>(m_elements[p].ch);
                const unsigned char upper = (lower >= 'a' && lower <= 'z') ? lower - ('a' - 'A') : lower;
                const unsigned char twin = lower == 'k' ? 0xE2 : lower == 's' ? 0xC5 : upper;
                while (starT < length && text[starT] != lower && text[starT] != upper && text[starT] != twin)
                    ++starT;
                if (starT >= length)
                    return false;
                t = starT;
            }
            continue;
        }
        int next = t;
        const char32_t c = nextFolded(text, length, next);
        if (p < m && matchOne(m_elements[p], c)) {
            ++p;
            t = next;
        } else if (starP != std::u32string::npos) {
            // Back to the star, which searches again from the character after its last try.
            p = starP;
            int after = starT;
            nextFolded(text, length, after);
            t = after;
        } else {
            return false;
        }
    }
    while (p < m && m_elements[p].kind == Element::Star)
        ++p;
    return p == m;
}

std::optional<QString> JetLikePattern::sqliteLikePattern(bool *needsEscape) const
{
    QString out;
    bool escape = false;
    for (const Element &element : m_elements) {
        switch (element.kind) {
        case Element::Star:
            out += QLatin1Char('%');
            break;
        case Element::AnyChar:
            out += QLatin1Char('_');
            break;
        case Element::Literal:
            // SQLite's LIKE folds ASCII letters only, so it misses the Kelvin sign and the long s, which
            // fold to k and s.
            if (element.ch >= 0x80 || element.ch == 'k' || element.ch == 's')
                return std::nullopt;
            if (element.ch == '%' || element.ch == '_' || element.ch == '\\') {
                out += QLatin1Char('\\');
                escape = true;
            }
            out += QChar(char16_t(element.ch));
            break;
        case Element::Digit:
        case Element::Class:
            return std::nullopt;
        }
    }
    // SQLite refuses longer patterns ("LIKE or GLOB pattern too complex"); the matcher has no such limit.
    if (out.size() > sqliteLikePatternLimit)
        return std::nullopt;
    if (needsEscape)
        *needsEscape = escape;
    return out;
}

std::vector<std::u32string> JetLikePattern::literalRuns() const
{
    std::vector<std::u32string> runs(1);
    for (const Element &element : m_elements) {
        if (element.kind == Element::Literal)
            runs.back().push_back(element.ch);
        else if (!runs.back().empty())
            runs.emplace_back();
    }
    if (runs.back().empty())
        runs.pop_back();
    return runs;
}

bool jetLikeMatch(QStringView text, QStringView pattern)
{
    return JetLikePattern(pattern).matches(text);
}

namespace {

QString regexEscaped(char32_t c)
{
    return c > 0xFFFF ? QStringLiteral("\\U%1").arg(uint(c), 8, 16, QLatin1Char('0'))
                      : QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
}

} // namespace

QString JetLikePattern::serverPattern(bool *regex) const
{
    *regex = std::any_of(m_elements.begin(), m_elements.end(),
        [](const Element &e) { return e.kind == Element::Digit || e.kind == Element::Class; });
    QString out;
    if (!*regex) {
        for (const Element &e : m_elements) {
            if (e.kind == Element::Star) {
                out += QLatin1Char('%');
            } else if (e.kind == Element::AnyChar) {
                out += QLatin1Char('_');
            } else {
                if (e.ch == '%' || e.ch == '_' || e.ch == '\\')
                    out += QLatin1Char('\\');
                out += QString::fromUcs4(&e.ch, 1);
            }
        }
        return out;
    }
    out = QLatin1Char('^');
    for (const Element &e : m_elements) {
        switch (e.kind) {
        case Element::Star:
            out += QLatin1String(".*");
            break;
        case Element::AnyChar:
            out += QLatin1Char('.');
            break;
        case Element::Digit:
            out += QLatin1String("[0-9]");
            break;
        case Element::Literal:
            out += regexEscaped(e.ch);
            break;
        case Element::Class:
            out += e.negated ? QLatin1String("[^") : QLatin1String("[");
            // Folded text meets the range as written and the range of the folded ends, as matchOne has it.
            for (const Range &r : e.ranges) {
                out += regexEscaped(r.low) + QLatin1Char('-') + regexEscaped(r.high);
                if (foldLetterCase(r.low) <= foldLetterCase(r.high))
                    out += regexEscaped(foldLetterCase(r.low)) + QLatin1Char('-')
                        + regexEscaped(foldLetterCase(r.high));
            }
            out += QLatin1Char(']');
            break;
        }
    }
    return out + QLatin1Char('$');
}

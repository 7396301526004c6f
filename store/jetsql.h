#pragma once

#include <QString>
#include <QStringView>

#include <functional>
#include <optional>
#include <string>
#include <vector>

// A compiled Jet Like pattern: * ? # [abc] [!abc] [a-z], compared without regard to case.
class JetLikePattern
{
public:
    // Throws EEngineError for a malformed pattern (an unclosed "[", a reversed range).
    explicit JetLikePattern(QStringView pattern);

    bool matches(QStringView text) const;
    // Matches UTF-8 text as SQLite hands it over, without building a QString.
    bool matchesUtf8(const unsigned char *text, int length) const;

    // The same pattern in SQLite's LIKE syntax when LIKE says exactly the same (only * and ?, ASCII other than
    // k and s, which non-ASCII letters fold to; within SQLite's pattern length limit),
    // with "\" escaping literal % and _; `needsEscape` tells whether an ESCAPE clause is required.
    std::optional<QString> sqliteLikePattern(bool *needsEscape) const;

    // The runs of consecutive literal characters, folded, in pattern order: every text the pattern matches
    // holds each of them.
    std::vector<std::u32string> literalRuns() const;

private:
    struct Range
    {
        char32_t low;
        char32_t high;
    };
    struct Element
    {
        enum Kind
        {
            Star,
            AnyChar,
            Digit,
            Literal,
            Class
        } kind
            = Literal;
        char32_t ch = 0;
        bool negated = false;
        std::vector<Range> ranges;
    };

    bool matchFolded(const std::u32string &text) const;
    static bool matchOne(const Element &element, char32_t folded);

    std::vector<Element> m_elements;
};

// Name of the SQL function that the engine registers for Like patterns SQLite's LIKE cannot express:
// jet_like(pattern, text).
inline constexpr const char *jetLikeFunctionName = "jet_like";

// Quotes an identifier for SQLite ("name", inner quotes doubled).
QString sqliteQuoteIdentifier(const QString &name);
// Quotes a text literal for SQLite ('text', inner quotes doubled).
QString sqliteQuoteText(const QString &text);

// A condition that holds for every row whose `column` matches `pattern` (and may hold for others), cheaper to
// test than the Like itself; nothing when there is none.
using LikePrefilter = std::function<std::optional<QString>(const QString &column, const JetLikePattern &pattern)>;

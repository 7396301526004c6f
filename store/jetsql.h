#pragma once

#include "schema.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <QVariant>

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

    // The pattern as a PostgreSQL server matches it against folded text: a LIKE pattern when LIKE says the
    // same (`regex` false), else an anchored regular expression.
    QString serverPattern(bool *regex) const;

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

// The tables of a server database as the server spells them, with their columns' kinds and their keys, for
// putting Jet names, whose letter case does not matter, into the server's quoted names, whose case does.
struct ServerColumn
{
    QString name;
    ColumnKind kind = ColumnKind::Blob;
    // The server's number of the column in its table (pg_attribute.attnum).
    int number = 0;
};

struct ServerTable
{
    QString name;
    // The server's identifier of the table (pg_class.oid).
    quint32 oid = 0;
    // The auto-number column, or empty.
    QString key;
    QList<ServerColumn> columns;

    const ServerColumn *column(const QString &name) const;
};

struct ServerCatalog
{
    QList<ServerTable> tables;

    const ServerTable *table(const QString &name) const;
    const ServerColumn *column(quint32 tableOid, int number) const;
};

// A placeholder $n of a server statement: a literal of the Jet text, bound as its value, or a parameter
// (":name", "?") that the caller binds.
struct ServerParameter
{
    QString name;
    QVariant value;
};

struct ServerSql
{
    QString sql;
    // One entry per $n, from $1.
    QList<ServerParameter> parameters;
};

// Translates one Jet statement into PostgreSQL SQL that gives the rows the embedded engine gives: names in
// the server's spelling, text compared, sorted and made distinct under the collection's letter-case rule
// (through the server's fold functions), Like as a folded LIKE or regular expression, dates as their stored
// texts. Every literal becomes a bound parameter.
ServerSql translateJetSqlForServer(const QString &jetSql, const ServerCatalog &catalog);

// A dataset's sort text ("[Title], [Number] DESC") as PostgreSQL ORDER BY terms over `table`'s columns.
QString serverOrderBy(const QString &sortText, const ServerCatalog &catalog, const QString &table);

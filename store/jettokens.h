#pragma once

#include "schema.h"

#include <QString>

#include <optional>
#include <vector>

// The tokens of Jet SQL, which both engines' translations rewrite: names, strings, dates, parameters and
// operators, each with the white space written before it.
namespace jet {

struct Token
{
    enum Kind
    {
        Word,
        Bracketed,
        String,
        Date,
        Number,
        Parameter,
        Operator,
        Open,
        Close,
        Comma,
        Dot,
        Semicolon
    };
    Kind kind;
    // As written, except: String holds the decoded value, Date the ISO text.
    QString text;
    // White space written before the token.
    QString space;
    // For a name that a server statement resolved to a column: that column's kind.
    std::optional<ColumnKind> columnKind = std::nullopt;

    bool isWord(QLatin1StringView word) const { return kind == Word && text.compare(word, Qt::CaseInsensitive) == 0; }
    bool isOperator(QLatin1StringView op) const { return kind == Operator && text == op; }
    bool isName() const { return kind == Word || kind == Bracketed; }
};

using Tokens = std::vector<Token>;

[[noreturn]] void syntaxError(const QString &what);
Tokens tokenize(const QString &sql);
// The tokens of exactly one statement: a semicolon may end it, nothing may follow.
Tokens statementTokens(const QString &jetSql);
Token makeToken(Token::Kind kind, const QString &text, const QString &space = QStringLiteral(" "));
// Index of the bracket that closes the one at `open`.
qsizetype matchingClose(const Tokens &t, qsizetype open);
bool isReservedWord(const Token &t);
// End (exclusive) of the operand that starts at `i`, and start of the one that ends at `last` (inclusive):
// primaries joined by arithmetic and "&".
qsizetype operandForward(const Tokens &t, qsizetype i);
qsizetype operandBackward(const Tokens &t, qsizetype last);
QString unbracketed(const Token &t);
// The text of a token that both engines write alike: names, numbers and operators, with Jet's "&" as "||".
QString renderedText(const Token &t);
// Appends a token's text with the space written before it; two tokens that would form "--" or "/*", which Jet
// does not read as comments, get a blank between them.
void appendRendered(QString &out, const QString &space, const QString &text);
// UPDATE a INNER JOIN b ON c SET a.x = b.x, ... [WHERE w]  ->  UPDATE a SET x = b.x, ... FROM b WHERE (c) [AND (w)]
void translateUpdateJoin(Tokens &t);

// First index >= from at bracket depth 0 where `pred` holds, or -1.
template<typename Pred> qsizetype findTopLevel(const Tokens &t, qsizetype from, qsizetype to, Pred pred)
{
    int depth = 0;
    for (qsizetype i = from; i < to; ++i) {
        if (t[i].kind == Token::Open)
            ++depth;
        else if (t[i].kind == Token::Close)
            --depth;
        else if (depth == 0 && pred(t[i]))
            return i;
    }
    return -1;
}

} // namespace jet

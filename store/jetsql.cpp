#include "jetsql.h"
#include "engine.h"
#include "jettokens.h"
#include "schema.h"

using namespace jet;

QString sqliteQuoteIdentifier(const QString &name)
{
    QString inner = name;
    inner.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QString sqliteQuoteText(const QString &text)
{
    QString inner = text;
    inner.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}

namespace {

// Puts "(candidates AND " before tokens [start, end) and ")" after them; returns the tokens added before.
qsizetype wrapInCandidates(Tokens &t, qsizetype start, qsizetype end, const QString &candidates)
{
    t.insert(t.begin() + end, makeToken(Token::Close, QStringLiteral(")"), QString()));
    const Token before[] = {makeToken(Token::Open, QStringLiteral("("), t[start].space),
        makeToken(Token::Word, candidates, QString()), makeToken(Token::Word, QStringLiteral("AND"))};
    t[start].space = QStringLiteral(" ");
    t.insert(t.begin() + start, std::begin(before), std::end(before));
    return qsizetype(std::size(before)) + 1;
}

bool isConnective(const Token &t)
{
    return t.isWord(QLatin1StringView("AND")) || t.isWord(QLatin1StringView("OR"));
}

// Where a prefilter may stand: the one WHERE of a select without subqueries, and no NOT but IS NOT, so that
// a term's value only ever decides whether a row is in the result.
struct WhereSpan
{
    qsizetype begin = -1; // after WHERE
    qsizetype end = -1; // ORDER, LIMIT or the end
};

std::optional<WhereSpan> prefilterSpan(const Tokens &t)
{
    if (t.empty() || !t[0].isWord(QLatin1StringView("SELECT")))
        return std::nullopt;
    WhereSpan span;
    const qsizetype n = t.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && t[i].isWord(QLatin1StringView("SELECT")))
            return std::nullopt;
        if (t[i].isWord(QLatin1StringView("NOT")) && !(i > 0 && t[i - 1].isWord(QLatin1StringView("IS"))))
            return std::nullopt;
        for (const char *word : {"BETWEEN", "CASE", "GROUP", "HAVING", "UNION", "EXCEPT", "INTERSECT"}) {
            if (t[i].isWord(QLatin1StringView(word)))
                return std::nullopt;
        }
        if (t[i].isWord(QLatin1StringView("WHERE")))
            span.begin = i + 1;
        if (span.begin >= 0 && span.end < 0
            && (t[i].isWord(QLatin1StringView("ORDER")) || t[i].isWord(QLatin1StringView("LIMIT"))))
            span.end = i;
    }
    if (span.begin < 0)
        return std::nullopt;
    if (span.end < 0)
        span.end = n;
    return span;
}

// True when tokens [start, end) stand as a term of the WHERE's And/Or, within parentheses that only group
// such terms.
bool isWhereTerm(const Tokens &t, const WhereSpan &where, qsizetype start, qsizetype end)
{
    while (true) {
        qsizetype open = start - 1;
        for (int depth = 0; open >= where.begin; --open) {
            if (t[open].kind == Token::Close)
                ++depth;
            else if (t[open].kind == Token::Open && depth-- == 0)
                break;
        }
        if (open < where.begin) {
            return (start == where.begin || isConnective(t[start - 1])) && (end == where.end || isConnective(t[end]));
        }
        const qsizetype close = matchingClose(t, open);
        if (!(start == open + 1 || isConnective(t[start - 1])) || !(end == close || isConnective(t[end])))
            return false;
        start = open;
        end = close + 1;
    }
}

// x [Not] Like "pattern": SQLite's LIKE where it says the same, our matcher otherwise; with a prefilter
// for the column, its candidates first.
void translateLike(Tokens &t, const LikePrefilter *prefilter)
{
    for (qsizetype i = 0; i < qsizetype(t.size()); ++i) {
        if (!t[i].isWord(QLatin1StringView("LIKE")))
            continue;
        const bool negated = i > 0 && t[i - 1].isWord(QLatin1StringView("NOT"));
        const qsizetype operatorStart = negated ? i - 1 : i;
        const qsizetype rhsEnd = operandForward(t, i + 1);
        std::optional<QString> candidates;
        // Found again for each term: the terms before it have grown.
        const std::optional<WhereSpan> where = prefilter ? prefilterSpan(t) : std::nullopt;
        if (where && !negated && rhsEnd == i + 2 && t[i + 1].kind == Token::String && i >= 1 && t[i - 1].isName()
            && isWhereTerm(t, *where, i - 1, rhsEnd)) {
            QString column = t[i - 1].text;
            if (t[i - 1].kind == Token::Bracketed)
                column = column.mid(1, column.size() - 2);
            candidates = (*prefilter)(column, JetLikePattern(t[i + 1].text));
        }
        const qsizetype termStart = i - 1;
        qsizetype termEnd = rhsEnd;
        if (rhsEnd == i + 2 && t[i + 1].kind == Token::String) {
            bool needsEscape = false;
            const JetLikePattern pattern(t[i + 1].text);
            if (const std::optional<QString> like = pattern.sqliteLikePattern(&needsEscape)) {
                t[i].text = QStringLiteral("LIKE");
                if (negated)
                    t[i - 1].text = QStringLiteral("NOT");
                t[i + 1].text = *like;
                if (needsEscape) {
                    const Token escape[] = {makeToken(Token::Word, QStringLiteral("ESCAPE")),
                        makeToken(Token::String, QStringLiteral("\\"))};
                    t.insert(t.begin() + i + 2, std::begin(escape), std::end(escape));
                    termEnd += 2;
                }
                if (candidates)
                    i = termEnd + wrapInCandidates(t, termStart, termEnd, *candidates) - 1;
                continue;
            }
        }
        const qsizetype lhsStart = operandBackward(t, operatorStart - 1);
        Tokens call;
        const QString leading = t[lhsStart].space;
        if (negated) {
            call.push_back(makeToken(Token::Open, QStringLiteral("("), leading));
            call.push_back(makeToken(Token::Word, QStringLiteral("NOT"), QString()));
        }
        call.push_back(
            makeToken(Token::Word, QLatin1String(jetLikeFunctionName), negated ? QStringLiteral(" ") : leading));
        call.push_back(makeToken(Token::Open, QStringLiteral("("), QString()));
        const qsizetype rhsAt = call.size();
        call.insert(call.end(), t.begin() + i + 1, t.begin() + rhsEnd);
        call[rhsAt].space = QString();
        call.push_back(makeToken(Token::Comma, QStringLiteral(","), QString()));
        const qsizetype lhsAt = call.size();
        call.insert(call.end(), t.begin() + lhsStart, t.begin() + operatorStart);
        call[lhsAt].space = QStringLiteral(" ");
        call.push_back(makeToken(Token::Close, QStringLiteral(")"), QString()));
        if (negated)
            call.push_back(makeToken(Token::Close, QStringLiteral(")"), QString()));
        t.erase(t.begin() + lhsStart, t.begin() + rhsEnd);
        t.insert(t.begin() + lhsStart, call.begin(), call.end());
        i = lhsStart + qsizetype(call.size()) - 1;
        if (candidates)
            i += wrapInCandidates(t, lhsStart, i + 1, *candidates);
    }
}

QString render(const Tokens &t)
{
    QString out;
    for (const Token &token : t) {
        QString text;
        switch (token.kind) {
        case Token::String:
        case Token::Date:
            text = sqliteQuoteText(token.text);
            break;
        default:
            text = renderedText(token);
            break;
        }
        appendRendered(out, token.space, text);
    }
    return out;
}

QString translate(const QString &jetSql, const LikePrefilter *prefilter)
{
    Tokens tokens = statementTokens(jetSql);
    translateLike(tokens, prefilter);
    translateUpdateJoin(tokens);
    return render(tokens);
}

} // namespace

QString translateJetSql(const QString &jetSql)
{
    return translate(jetSql, nullptr);
}

QString translateJetSql(const QString &jetSql, const LikePrefilter &prefilter)
{
    return translate(jetSql, &prefilter);
}

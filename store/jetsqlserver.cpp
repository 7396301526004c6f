#include "engine.h"
#include "jetsql.h"
#include "jettokens.h"
#include "schema.h"

#include <algorithm>

using namespace jet;

const ServerColumn *ServerTable::column(const QString &columnName) const
{
    for (const ServerColumn &c : columns) {
        if (c.name.compare(columnName, Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}

const ServerTable *ServerCatalog::table(const QString &name) const
{
    for (const ServerTable &t : tables) {
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    }
    return nullptr;
}

const ServerColumn *ServerCatalog::column(quint32 tableOid, int number) const
{
    for (const ServerTable &t : tables) {
        if (t.oid != tableOid)
            continue;
        for (const ServerColumn &c : t.columns) {
            if (c.number == number)
                return &c;
        }
    }
    return nullptr;
}

namespace {

bool isTextKind(std::optional<ColumnKind> kind)
{
    return kind && (*kind == ColumnKind::Text || *kind == ColumnKind::Memo);
}

bool isFunctionName(const Tokens &t, qsizetype i)
{
    // INSERT INTO table (columns) names a table, not a call.
    return t[i].kind == Token::Word && i + 1 < qsizetype(t.size()) && t[i + 1].kind == Token::Open
        && !(i > 0 && t[i - 1].isWord(QLatin1StringView("INTO")));
}

// Words that end a FROM item, so that a word after a table that is none of them is the table's alias.
bool endsFromItem(const Token &t)
{
    for (const char *word : {"INNER", "LEFT", "RIGHT", "OUTER", "FULL", "CROSS", "JOIN", "GROUP", "ORDER", "LIMIT",
             "INTERSECT", "EXCEPT"}) {
        if (t.isWord(QLatin1StringView(word)))
            return true;
    }
    return isReservedWord(t);
}

// A name the statement gives itself: a column's or a table's alias, with the table it stands for.
struct StatementAlias
{
    QString name;
    const ServerTable *table = nullptr;
};

QList<StatementAlias> statementAliases(const Tokens &t, const ServerCatalog &catalog)
{
    QList<StatementAlias> aliases;
    const qsizetype n = t.size();
    const auto tableAt = [&](qsizetype i) -> const ServerTable * {
        if (i < 0 || !t[i].isName() || isFunctionName(t, i) || (i >= 1 && t[i - 1].kind == Token::Dot))
            return nullptr;
        return catalog.table(unbracketed(t[i]));
    };
    for (qsizetype i = 2; i < n; ++i) {
        if (!t[i].isName() || (i + 1 < n && (t[i + 1].kind == Token::Dot || t[i + 1].kind == Token::Open)))
            continue;
        if (t[i - 1].isWord(QLatin1StringView("AS"))) {
            aliases.append({unbracketed(t[i]), tableAt(i - 2)});
            continue;
        }
        const Token &before = t[i - 2];
        const bool inFrom = before.isWord(QLatin1StringView("FROM")) || before.isWord(QLatin1StringView("JOIN"))
            || before.isWord(QLatin1StringView("UPDATE")) || before.kind == Token::Comma;
        if (inFrom && !(t[i].kind == Token::Word && endsFromItem(t[i]))) {
            if (const ServerTable *table = tableAt(i - 1))
                aliases.append({unbracketed(t[i]), table});
        }
    }
    return aliases;
}

// Jet names are matched without regard to case; the server's quoted names are the spelling it keeps. An
// unqualified column is looked for first in the tables the statement names, then among the statement's own
// aliases, then in `preferred`, then anywhere. An alias keeps the spelling of its declaration at every use.
void resolveServerNames(Tokens &t, const ServerCatalog &catalog, const QString &preferred = QString())
{
    const qsizetype n = t.size();
    const QList<StatementAlias> aliases = statementAliases(t, catalog);
    const auto aliasOf = [&](const QString &name) -> const StatementAlias * {
        for (const StatementAlias &alias : aliases) {
            if (alias.name.compare(name, Qt::CaseInsensitive) == 0)
                return &alias;
        }
        return nullptr;
    };
    QList<const ServerTable *> named;
    for (qsizetype i = 0; i < n; ++i) {
        if (t[i].isName() && !isFunctionName(t, i)) {
            if (const ServerTable *table = catalog.table(unbracketed(t[i])))
                named << table;
        }
    }
    const auto namedColumn = [&](const QString &name) -> const ServerColumn * {
        for (const ServerTable *table : named) {
            if (const ServerColumn *c = table->column(name))
                return c;
        }
        return nullptr;
    };
    const auto anyColumn = [&](const QString &name) -> const ServerColumn * {
        if (const ServerTable *table = catalog.table(preferred)) {
            if (const ServerColumn *c = table->column(name))
                return c;
        }
        for (const ServerTable &table : catalog.tables) {
            if (const ServerColumn *c = table.column(name))
                return c;
        }
        return nullptr;
    };
    for (qsizetype i = 0; i < n; ++i) {
        Token &token = t[i];
        if (!token.isName() || (token.kind == Token::Word && (isReservedWord(token) || isFunctionName(t, i))))
            continue;
        const QString name = unbracketed(token);
        const bool qualifier = i + 2 < n && t[i + 1].kind == Token::Dot && t[i + 2].isName();
        const bool qualified = i >= 2 && t[i - 1].kind == Token::Dot && t[i - 2].isName();
        const ServerTable *table = qualified ? nullptr : catalog.table(name);
        const StatementAlias *alias = table ? nullptr : aliasOf(name);
        if (qualifier || table) {
            if (table)
                token.text = sqliteQuoteIdentifier(table->name);
            else if (alias)
                token.text = sqliteQuoteIdentifier(alias->name);
            else if (token.kind == Token::Bracketed)
                token.text = sqliteQuoteIdentifier(name);
            token.kind = Token::Bracketed;
            continue;
        }
        const ServerColumn *column = nullptr;
        if (qualified) {
            // The qualifier has been resolved already: its text is the quoted table name or alias.
            const QString owner = unbracketed(t[i - 2]);
            if (const ServerTable *ownerTable = catalog.table(owner))
                column = ownerTable->column(name);
            else if (const StatementAlias *ownerAlias = aliasOf(owner); ownerAlias && ownerAlias->table)
                column = ownerAlias->table->column(name);
        }
        if (!column)
            column = namedColumn(name);
        if (!column && !(alias && !qualified))
            column = anyColumn(name);
        if (column) {
            token.text = sqliteQuoteIdentifier(column->name);
            token.kind = Token::Bracketed;
            token.columnKind = column->kind;
        } else if (alias && !qualified) {
            token.text = sqliteQuoteIdentifier(alias->name);
            token.kind = Token::Bracketed;
        } else if (token.kind == Token::Bracketed) {
            // A name of the statement's own keeps its spelling, as a bracketed use of it does.
            token.text = sqliteQuoteIdentifier(name);
            token.kind = Token::Bracketed;
        }
    }
}

// The kind of a span that is one column reference, with or without its table.
std::optional<ColumnKind> spanKind(const Tokens &t, qsizetype start, qsizetype end)
{
    if (end - start == 1)
        return t[start].columnKind;
    if (end - start == 3 && t[start + 1].kind == Token::Dot)
        return t[start + 2].columnKind;
    return std::nullopt;
}

bool isTextOperand(const Tokens &t, qsizetype start, qsizetype end)
{
    return isTextKind(spanKind(t, start, end))
        || (end - start == 1 && (t[start].kind == Token::String || t[start].kind == Token::Parameter));
}

Token word(const QString &text, const QString &space = QStringLiteral(" "))
{
    return makeToken(Token::Word, text, space);
}

// function(span) [COLLATE "C"], keeping the space written before the span; a span that is not text is cast.
Tokens calledOn(const QString &function, const Tokens &t, qsizetype start, qsizetype end, bool collate)
{
    // Nothing to call it on (an empty item of a list): left empty, for the server to refuse the statement.
    if (start >= end)
        return {};
    Tokens out {word(function, t[start].space), makeToken(Token::Open, QStringLiteral("("), QString())};
    const bool cast = !isTextOperand(t, start, end);
    if (cast)
        out.insert(out.end(),
            {word(QStringLiteral("CAST"), QString()), makeToken(Token::Open, QStringLiteral("("), QString())});
    const size_t first = out.size();
    out.insert(out.end(), t.begin() + start, t.begin() + end);
    out[first].space.clear();
    if (cast)
        out.insert(out.end(),
            {word(QStringLiteral("AS")), word(QStringLiteral("text")),
                makeToken(Token::Close, QStringLiteral(")"), QString())});
    out.push_back(makeToken(Token::Close, QStringLiteral(")"), QString()));
    if (collate)
        out.insert(out.end(), {word(QStringLiteral("COLLATE")), word(QStringLiteral("\"C\""))});
    return out;
}

Tokens folded(const Tokens &t, qsizetype start, qsizetype end, bool collate = false)
{
    return calledOn(QStringLiteral("nuv_fold"), t, start, end, collate);
}

// ROW(nuv_base(x) COLLATE "C", nuv_fold(x) COLLATE "C"): texts in the collection's order, compared as rows.
Tokens orderKey(const Tokens &t, qsizetype start, qsizetype end)
{
    Tokens out {word(QStringLiteral("ROW"), t[start].space), makeToken(Token::Open, QStringLiteral("("), QString())};
    const Tokens base = calledOn(QStringLiteral("nuv_base"), t, start, end, true);
    out.insert(out.end(), base.begin(), base.end());
    out.front().space = t[start].space;
    out[2].space.clear();
    out.push_back(makeToken(Token::Comma, QStringLiteral(","), QString()));
    const Tokens fold = folded(t, start, end, true);
    out.insert(out.end(), fold.begin(), fold.end());
    out.push_back(makeToken(Token::Close, QStringLiteral(")"), QString()));
    return out;
}

void replaceSpan(Tokens &t, qsizetype start, qsizetype end, const Tokens &with)
{
    t.erase(t.begin() + start, t.begin() + end);
    t.insert(t.begin() + start, with.begin(), with.end());
}

// x [Not] Like "pattern" -> nuv_fold(x) LIKE 'folded pattern', or ~ 'regular expression' where LIKE cannot say
// it; the server's trigram index over nuv_fold(column) serves both.
void serverLike(Tokens &t)
{
    for (qsizetype i = 0; i < qsizetype(t.size()); ++i) {
        if (!t[i].isWord(QLatin1StringView("LIKE")))
            continue;
        const bool negated = i > 0 && t[i - 1].isWord(QLatin1StringView("NOT"));
        const qsizetype operatorStart = negated ? i - 1 : i;
        const qsizetype rhsEnd = operandForward(t, i + 1);
        const qsizetype lhsStart = operandBackward(t, operatorStart - 1);
        // A pattern written in the statement is made here; one bound or computed is made by the server.
        const bool literal = rhsEnd == i + 2 && t[i + 1].kind == Token::String;
        bool regex = !literal;
        const QString pattern = literal ? JetLikePattern(t[i + 1].text).serverPattern(&regex) : QString();
        Tokens out;
        const QString leading = t[lhsStart].space;
        if (negated)
            out.insert(out.end(), {word(QStringLiteral("NOT"), leading), makeToken(Token::Open, QStringLiteral("("))});
        Tokens lhs = folded(t, lhsStart, operatorStart);
        lhs.front().space = negated ? QString() : leading;
        out.insert(out.end(), lhs.begin(), lhs.end());
        out.push_back(regex ? makeToken(Token::Operator, QStringLiteral("~")) : word(QStringLiteral("LIKE")));
        if (literal) {
            out.push_back(makeToken(Token::String, pattern));
        } else {
            out.insert(out.end(),
                {word(QStringLiteral("nuv_like_regex")), makeToken(Token::Open, QStringLiteral("("), QString())});
            const size_t first = out.size();
            out.insert(out.end(), t.begin() + i + 1, t.begin() + rhsEnd);
            out[first].space.clear();
            out.push_back(makeToken(Token::Close, QStringLiteral(")"), QString()));
        }
        if (negated)
            out.push_back(makeToken(Token::Close, QStringLiteral(")"), QString()));
        replaceSpan(t, lhsStart, rhsEnd, out);
        i = lhsStart + qsizetype(out.size()) - 1;
    }
}

// The assignments of an UPDATE, whose "=" compares nothing.
std::pair<qsizetype, qsizetype> assignmentSpan(const Tokens &t)
{
    const qsizetype n = t.size();
    if (n == 0 || !t[0].isWord(QLatin1StringView("UPDATE")))
        return {-1, -1};
    const qsizetype set = findTopLevel(t, 1, n, [](const Token &k) { return k.isWord(QLatin1StringView("SET")); });
    if (set < 0)
        return {-1, -1};
    qsizetype end = findTopLevel(t, set + 1, n,
        [](const Token &k) { return k.isWord(QLatin1StringView("FROM")) || k.isWord(QLatin1StringView("WHERE")); });
    return {set, end < 0 ? n : end};
}

// Comparisons of text: = and <> compare folded text, < and > the collection's order.
void serverComparisons(Tokens &t)
{
    static const QLatin1StringView equality[]
        = {QLatin1StringView("="), QLatin1StringView("<>"), QLatin1StringView("!="), QLatin1StringView("==")};
    static const QLatin1StringView ordering[]
        = {QLatin1StringView("<"), QLatin1StringView(">"), QLatin1StringView("<="), QLatin1StringView(">=")};
    for (qsizetype i = 0; i < qsizetype(t.size()); ++i) {
        if (t[i].kind != Token::Operator)
            continue;
        const bool equal
            = std::any_of(std::begin(equality), std::end(equality), [&](auto op) { return t[i].text == op; });
        const bool order
            = std::any_of(std::begin(ordering), std::end(ordering), [&](auto op) { return t[i].text == op; });
        if (!equal && !order)
            continue;
        const auto [setStart, setEnd] = assignmentSpan(t);
        if (i > setStart && i < setEnd)
            continue;
        const qsizetype lhsStart = operandBackward(t, i - 1);
        const qsizetype rhsEnd = operandForward(t, i + 1);
        if (!isTextKind(spanKind(t, lhsStart, i)) && !isTextKind(spanKind(t, i + 1, rhsEnd)))
            continue;
        Tokens op {t[i]};
        if (op[0].text == QLatin1String("=="))
            op[0].text = QStringLiteral("=");
        const Tokens lhs = equal ? folded(t, lhsStart, i) : orderKey(t, lhsStart, i);
        const Tokens rhs = equal ? folded(t, i + 1, rhsEnd) : orderKey(t, i + 1, rhsEnd);
        Tokens out = lhs;
        out.insert(out.end(), op.begin(), op.end());
        out.insert(out.end(), rhs.begin(), rhs.end());
        replaceSpan(t, lhsStart, rhsEnd, out);
        i = lhsStart + qsizetype(out.size()) - 1;
    }
}

// x [NOT] IN (a, b, ...) over a text column compares folded texts; so does x [NOT] IN (SELECT y ...) when y is a
// text column too.
void serverInLists(Tokens &t)
{
    for (qsizetype i = 1; i + 1 < qsizetype(t.size()); ++i) {
        if (!t[i].isWord(QLatin1StringView("IN")) || t[i + 1].kind != Token::Open)
            continue;
        const qsizetype close = matchingClose(t, i + 1);
        const qsizetype operatorStart = t[i - 1].isWord(QLatin1StringView("NOT")) ? i - 1 : i;
        const qsizetype lhsStart = operandBackward(t, operatorStart - 1);
        if (!isTextKind(spanKind(t, lhsStart, operatorStart)))
            continue;
        if (i + 2 < close && t[i + 2].isWord(QLatin1StringView("SELECT"))) {
            qsizetype first = i + 3;
            if (first < close && t[first].isWord(QLatin1StringView("DISTINCT")))
                ++first;
            const qsizetype from
                = findTopLevel(t, first, close, [](const Token &k) { return k.isWord(QLatin1StringView("FROM")); });
            if (from < 0 || !isTextKind(spanKind(t, first, from)))
                continue;
            Tokens out = folded(t, lhsStart, operatorStart);
            out.insert(out.end(), t.begin() + operatorStart, t.begin() + first);
            const Tokens item = folded(t, first, from);
            out.insert(out.end(), item.begin(), item.end());
            replaceSpan(t, lhsStart, from, out);
            // The subquery's own conditions are read on from here.
            i = lhsStart + qsizetype(out.size()) - 1;
            continue;
        }
        Tokens out = folded(t, lhsStart, operatorStart);
        out.insert(out.end(), t.begin() + operatorStart, t.begin() + i + 2);
        qsizetype itemStart = i + 2;
        while (itemStart < close) {
            qsizetype itemEnd
                = findTopLevel(t, itemStart, close, [](const Token &k) { return k.kind == Token::Comma; });
            if (itemEnd < 0)
                itemEnd = close;
            const Tokens item = folded(t, itemStart, itemEnd);
            out.insert(out.end(), item.begin(), item.end());
            if (itemEnd < close)
                out.push_back(t[itemEnd]);
            itemStart = itemEnd + 1;
        }
        out.push_back(t[close]);
        replaceSpan(t, lhsStart, close + 1, out);
        i = lhsStart + qsizetype(out.size()) - 1;
    }
}

// ORDER BY terms [start, end): a text term sorts by its base letters, then by its folded text, in code point
// order; nulls come first, as in the file.
Tokens serverOrderTerms(const Tokens &t, qsizetype start, qsizetype end)
{
    Tokens out;
    qsizetype termStart = start;
    while (termStart < end) {
        qsizetype termEnd = findTopLevel(t, termStart, end, [](const Token &k) { return k.kind == Token::Comma; });
        if (termEnd < 0)
            termEnd = end;
        qsizetype exprEnd = termEnd;
        bool descending = false;
        if (exprEnd - 1 > termStart
            && (t[exprEnd - 1].isWord(QLatin1StringView("DESC")) || t[exprEnd - 1].isWord(QLatin1StringView("ASC")))) {
            descending = t[exprEnd - 1].isWord(QLatin1StringView("DESC"));
            --exprEnd;
        }
        const auto direction = [&]() {
            return Tokens {word(descending ? QStringLiteral("DESC") : QStringLiteral("ASC")),
                word(QStringLiteral("NULLS")), word(descending ? QStringLiteral("LAST") : QStringLiteral("FIRST"))};
        };
        if (!out.empty())
            out.push_back(makeToken(Token::Comma, QStringLiteral(","), QString()));
        if (isTextKind(spanKind(t, termStart, exprEnd))) {
            Tokens base = calledOn(QStringLiteral("nuv_base"), t, termStart, exprEnd, true);
            const Tokens more = direction();
            base.insert(base.end(), more.begin(), more.end());
            base.push_back(makeToken(Token::Comma, QStringLiteral(","), QString()));
            const Tokens fold = folded(t, termStart, exprEnd, true);
            base.insert(base.end(), fold.begin(), fold.end());
            base.insert(base.end(), more.begin(), more.end());
            base.front().space = QStringLiteral(" ");
            out.insert(out.end(), base.begin(), base.end());
        } else {
            out.insert(out.end(), t.begin() + termStart, t.begin() + exprEnd);
            const Tokens more = direction();
            out.insert(out.end(), more.begin(), more.end());
        }
        termStart = termEnd + 1;
    }
    return out;
}

qsizetype topLevelOrderBy(const Tokens &t)
{
    const qsizetype n = t.size();
    qsizetype at = 0;
    while ((at = findTopLevel(t, at, n, [](const Token &k) { return k.isWord(QLatin1StringView("ORDER")); })) >= 0) {
        if (at + 1 < n && t[at + 1].isWord(QLatin1StringView("BY")))
            return at;
        ++at;
    }
    return -1;
}

void serverOrderBy(Tokens &t)
{
    const qsizetype order = topLevelOrderBy(t);
    if (order < 0)
        return;
    qsizetype end = findTopLevel(
        t, order, qsizetype(t.size()), [](const Token &k) { return k.isWord(QLatin1StringView("LIMIT")); });
    if (end < 0)
        end = t.size();
    const Tokens terms = serverOrderTerms(t, order + 2, end);
    replaceSpan(t, order + 2, end, terms);
}

// x [NOT] BETWEEN a AND b over text compares in the collection's order.
void serverBetween(Tokens &t)
{
    for (qsizetype i = 1; i + 1 < qsizetype(t.size()); ++i) {
        if (!t[i].isWord(QLatin1StringView("BETWEEN")))
            continue;
        const qsizetype operatorStart = t[i - 1].isWord(QLatin1StringView("NOT")) ? i - 1 : i;
        qsizetype lhsStart = 0;
        qsizetype lowEnd = 0;
        qsizetype highEnd = 0;
        try {
            lhsStart = operandBackward(t, operatorStart - 1);
            lowEnd = operandForward(t, i + 1);
            if (lowEnd >= qsizetype(t.size()) || !t[lowEnd].isWord(QLatin1StringView("AND")))
                continue;
            highEnd = operandForward(t, lowEnd + 1);
        } catch (const EEngineError &) {
            // A malformed BETWEEN is left to the server, which says what is wrong with it.
            continue;
        }
        if (!isTextKind(spanKind(t, lhsStart, operatorStart)) && !isTextKind(spanKind(t, i + 1, lowEnd))
            && !isTextKind(spanKind(t, lowEnd + 1, highEnd)))
            continue;
        Tokens out = orderKey(t, lhsStart, operatorStart);
        out.insert(out.end(), t.begin() + operatorStart, t.begin() + i + 1);
        const Tokens low = orderKey(t, i + 1, lowEnd);
        out.insert(out.end(), low.begin(), low.end());
        out.push_back(t[lowEnd]);
        const Tokens high = orderKey(t, lowEnd + 1, highEnd);
        out.insert(out.end(), high.begin(), high.end());
        replaceSpan(t, lhsStart, highEnd, out);
        i = lhsStart + qsizetype(out.size()) - 1;
    }
}

// The one table of a statement that reads no other: the rows of its aggregates come in the order of its key.
const ServerTable *soleTable(const Tokens &t, const ServerCatalog &catalog)
{
    const qsizetype n = t.size();
    if (std::count_if(t.begin(), t.end(), [](const Token &k) { return k.isWord(QLatin1StringView("SELECT")); }) != 1)
        return nullptr;
    const qsizetype from = findTopLevel(t, 0, n, [](const Token &k) { return k.isWord(QLatin1StringView("FROM")); });
    if (from < 0 || from + 1 >= n)
        return nullptr;
    qsizetype after = from + 2;
    if (after < n && t[after].isWord(QLatin1StringView("AS")))
        ++after;
    if (after < n && t[after].isName() && !endsFromItem(t[after]))
        ++after;
    if (after < n && !t[after].isWord(QLatin1StringView("WHERE")) && !t[after].isWord(QLatin1StringView("GROUP"))
        && !t[after].isWord(QLatin1StringView("HAVING")) && !t[after].isWord(QLatin1StringView("ORDER")))
        return nullptr;
    return catalog.table(unbracketed(t[from + 1]));
}

Token keyToken(const ServerTable &table)
{
    // A table without a key is read in the order its rows lie in, as the file reads one by its rowids.
    return table.key.isEmpty() ? word(QStringLiteral("ctid"))
                               : makeToken(Token::Bracketed, sqliteQuoteIdentifier(table.key));
}

// (array_agg(x ORDER BY order) FILTER (WHERE x IS NOT NULL))[1]: the first of the texts in that order.
Tokens firstOf(const Tokens &column, const Tokens &order, const QString &space)
{
    Tokens out {makeToken(Token::Open, QStringLiteral("("), space), word(QStringLiteral("array_agg"), QString()),
        makeToken(Token::Open, QStringLiteral("("), QString())};
    const size_t first = out.size();
    out.insert(out.end(), column.begin(), column.end());
    out[first].space.clear();
    out.insert(out.end(), {word(QStringLiteral("ORDER")), word(QStringLiteral("BY"))});
    const size_t orderFirst = out.size();
    out.insert(out.end(), order.begin(), order.end());
    out[orderFirst].space = QStringLiteral(" ");
    out.insert(out.end(),
        {makeToken(Token::Close, QStringLiteral(")"), QString()), word(QStringLiteral("FILTER")),
            makeToken(Token::Open, QStringLiteral("(")), word(QStringLiteral("WHERE"), QString())});
    const size_t whereFirst = out.size();
    out.insert(out.end(), column.begin(), column.end());
    out[whereFirst].space = QStringLiteral(" ");
    out.insert(out.end(),
        {word(QStringLiteral("IS")), word(QStringLiteral("NOT")), word(QStringLiteral("NULL")),
            makeToken(Token::Close, QStringLiteral(")"), QString()),
            makeToken(Token::Close, QStringLiteral(")"), QString()),
            makeToken(Token::Operator, QStringLiteral("["), QString()),
            makeToken(Token::Number, QStringLiteral("1"), QString()),
            makeToken(Token::Operator, QStringLiteral("]"), QString())});
    return out;
}

// Aggregates of a text column under the collection's rule: Count(DISTINCT x) counts folded texts; Min and Max
// take the least and greatest in its order, of equal ones the first read, as the file's do.
void serverTextAggregates(Tokens &t, const ServerCatalog &catalog)
{
    const ServerTable *table = soleTable(t, catalog);
    for (qsizetype i = 0; i + 3 < qsizetype(t.size()); ++i) {
        if (t[i].kind != Token::Word || t[i + 1].kind != Token::Open)
            continue;
        const bool count = t[i].isWord(QLatin1StringView("COUNT")) && t[i + 2].isWord(QLatin1StringView("DISTINCT"));
        const bool min = t[i].isWord(QLatin1StringView("MIN"));
        if (!count && !min && !t[i].isWord(QLatin1StringView("MAX")))
            continue;
        const qsizetype close = matchingClose(t, i + 1);
        const qsizetype argument = count ? i + 3 : i + 2;
        if (!isTextKind(spanKind(t, argument, close)))
            continue;
        if (count) {
            const Tokens fold = folded(t, argument, close);
            replaceSpan(t, argument, close, fold);
            i = argument + qsizetype(fold.size());
            continue;
        }
        const Tokens column(t.begin() + argument, t.begin() + close);
        const QString direction = min ? QStringLiteral("ASC") : QStringLiteral("DESC");
        Tokens order = calledOn(QStringLiteral("nuv_base"), t, argument, close, true);
        order.push_back(word(direction));
        order.push_back(makeToken(Token::Comma, QStringLiteral(","), QString()));
        const Tokens fold = folded(t, argument, close, true);
        order.insert(order.end(), fold.begin(), fold.end());
        order.push_back(word(direction));
        if (table)
            order.insert(order.end(), {makeToken(Token::Comma, QStringLiteral(","), QString()), keyToken(*table)});
        const Tokens out = firstOf(column, order, t[i].space);
        replaceSpan(t, i, close + 1, out);
        i += qsizetype(out.size()) - 1;
    }
}

bool isColumnSpan(const Tokens &t, qsizetype start, qsizetype end)
{
    return (end - start == 1 && t[start].isName()) || (end - start == 3 && t[start + 1].kind == Token::Dot);
}

// ORDER BY 2 or ORDER BY alias stand for that column of the list (of a table's columns for "*"): a text column
// then sorts as the column does, and the order still holds where the list is read for its keys alone.
void orderBySelection(Tokens &t, const ServerCatalog &catalog)
{
    const qsizetype n = t.size();
    const qsizetype order = topLevelOrderBy(t);
    const qsizetype from = findTopLevel(t, 0, n, [](const Token &k) { return k.isWord(QLatin1StringView("FROM")); });
    // A SELECT DISTINCT left as it is sorts only by what it shows.
    if (order < 0 || from < 0 || t.size() < 2 || !t[0].isWord(QLatin1StringView("SELECT"))
        || t[1].isWord(QLatin1StringView("DISTINCT"))
        || findTopLevel(t, 0, n, [](const Token &k) { return k.isWord(QLatin1StringView("UNION")); }) >= 0)
        return;
    struct Item
    {
        qsizetype start;
        qsizetype end;
        QString alias;
    };
    std::vector<Item> items;
    qsizetype start
        = t.size() > 1 && (t[1].isWord(QLatin1StringView("DISTINCT")) || t[1].isWord(QLatin1StringView("ALL"))) ? 2 : 1;
    while (start < from) {
        qsizetype end = findTopLevel(t, start, from, [](const Token &k) { return k.kind == Token::Comma; });
        if (end < 0)
            end = from;
        Item item {start, end, QString()};
        if (end - start >= 3 && t[end - 2].isWord(QLatin1StringView("AS"))) {
            item.alias = t[end - 1].text;
            item.end = end - 2;
        } else if (end - start >= 2 && isColumnSpan(t, start, end - 1) && t[end - 1].isName()
            && !t[end - 1].isWord(QLatin1StringView("ISNULL")) && !t[end - 1].isWord(QLatin1StringView("NOTNULL"))) {
            // A column named again without AS.
            item.alias = t[end - 1].text;
            item.end = end - 1;
        }
        items.push_back(item);
        start = end + 1;
    }
    // The terms end where a LIMIT begins.
    qsizetype orderEnd = findTopLevel(t, order, n, [](const Token &k) { return k.isWord(QLatin1StringView("LIMIT")); });
    if (orderEnd < 0)
        orderEnd = n;
    Tokens out;
    for (qsizetype termStart = order + 2; termStart < orderEnd;) {
        qsizetype termEnd = findTopLevel(t, termStart, orderEnd, [](const Token &k) { return k.kind == Token::Comma; });
        if (termEnd < 0)
            termEnd = orderEnd;
        const Item *chosen = nullptr;
        std::optional<Token> tableColumn;
        if (t[termStart].kind == Token::Number) {
            const qsizetype place = t[termStart].text.toLongLong() - 1;
            const ServerTable *table = items.size() == 1 && items[0].end == items[0].start + 1
                    && t[items[0].start].isOperator(QLatin1StringView("*"))
                ? soleTable(t, catalog)
                : nullptr;
            if (table && place >= 0 && place < table->columns.size()) {
                const ServerColumn &column = table->columns.at(place);
                tableColumn = makeToken(Token::Bracketed, sqliteQuoteIdentifier(column.name), t[termStart].space);
                tableColumn->columnKind = column.kind;
            } else if (place >= 0 && place < qsizetype(items.size())) {
                chosen = &items[size_t(place)];
            }
        } else if (t[termStart].isName()) {
            // An alias, or a name the list shows, as the outer select of a DISTINCT does.
            for (const Item &item : items) {
                if (item.alias.isEmpty() ? item.end == item.start + 1 && t[item.start].text == t[termStart].text
                                         : item.alias.compare(t[termStart].text, Qt::CaseInsensitive) == 0)
                    chosen = &item;
            }
        }
        const bool alone = termEnd == termStart + 1
            || (termEnd == termStart + 2
                && (t[termStart + 1].isWord(QLatin1StringView("ASC"))
                    || t[termStart + 1].isWord(QLatin1StringView("DESC"))));
        if (tableColumn && alone) {
            out.push_back(*tableColumn);
            out.insert(out.end(), t.begin() + termStart + 1, t.begin() + termEnd);
        } else if (chosen && alone && isColumnSpan(t, chosen->start, chosen->end)) {
            const size_t first = out.size();
            out.insert(out.end(), t.begin() + chosen->start, t.begin() + chosen->end);
            out[first].space = t[termStart].space;
            out.insert(out.end(), t.begin() + termStart + 1, t.begin() + termEnd);
        } else {
            out.insert(out.end(), t.begin() + termStart, t.begin() + termEnd);
        }
        if (termEnd < orderEnd)
            out.push_back(t[termEnd]);
        termStart = termEnd + 1;
    }
    replaceSpan(t, order + 2, orderEnd, out);
}

// True when token `at` stands inside a call of a function that begins after `from`, as in Count([Title]).
bool insideCall(const Tokens &t, qsizetype from, qsizetype at)
{
    int depth = 0;
    for (qsizetype i = at - 1; i >= from; --i) {
        if (t[i].kind == Token::Close) {
            ++depth;
        } else if (t[i].kind == Token::Open && depth-- == 0) {
            if (i > 0 && t[i - 1].kind == Token::Word && !isReservedWord(t[i - 1]))
                return true;
            depth = 0;
        }
    }
    return false;
}

// GROUP BY a text column groups its folded texts, as the file groups them under its rule. Where the statement
// shows the column itself, the file shows the text of the group's first row by key, and without an order it
// gives the groups in the collection's order of their texts, nulls first; the server is told the same.
void serverGroupBy(Tokens &t, const ServerCatalog &catalog)
{
    const qsizetype n = t.size();
    const qsizetype group = findTopLevel(t, 0, n, [](const Token &k) { return k.isWord(QLatin1StringView("GROUP")); });
    if (group < 0 || group + 1 >= n || !t[group + 1].isWord(QLatin1StringView("BY")))
        return;
    qsizetype end = findTopLevel(t, group + 2, n, [](const Token &k) {
        return k.isWord(QLatin1StringView("HAVING")) || k.isWord(QLatin1StringView("ORDER"))
            || k.isWord(QLatin1StringView("LIMIT"));
    });
    if (end < 0)
        end = n;
    std::vector<Tokens> textColumns;
    Tokens items;
    Tokens order;
    qsizetype itemStart = group + 2;
    while (itemStart < end) {
        qsizetype itemEnd = findTopLevel(t, itemStart, end, [](const Token &k) { return k.kind == Token::Comma; });
        if (itemEnd < 0)
            itemEnd = end;
        const bool text = isTextKind(spanKind(t, itemStart, itemEnd));
        const Tokens item = text ? folded(t, itemStart, itemEnd) : Tokens(t.begin() + itemStart, t.begin() + itemEnd);
        items.insert(items.end(), item.begin(), item.end());
        if (itemEnd < end)
            items.push_back(t[itemEnd]);
        if (!order.empty())
            order.push_back(makeToken(Token::Comma, QStringLiteral(","), QString()));
        if (text) {
            textColumns.emplace_back(t.begin() + itemStart, t.begin() + itemEnd);
            const Tokens base = calledOn(QStringLiteral("nuv_base"), item, 0, qsizetype(item.size()), true);
            order.insert(order.end(), base.begin(), base.end());
            order.push_back(makeToken(Token::Comma, QStringLiteral(","), QString()));
            const Tokens fold = folded(t, itemStart, itemEnd, true);
            order.insert(order.end(), fold.begin(), fold.end());
        } else {
            order.insert(order.end(), t.begin() + itemStart, t.begin() + itemEnd);
        }
        itemStart = itemEnd + 1;
    }
    if (textColumns.empty()) {
        replaceSpan(t, group + 2, end, items);
        return;
    }

    // The first row by key of one table, as DISTINCT takes it; over a join, the least text. With one Min or Max in
    // the list, the file shows the row that holds that least or greatest value.
    const qsizetype from
        = findTopLevel(t, 0, group, [](const Token &k) { return k.isWord(QLatin1StringView("FROM")); });
    const ServerTable *table = soleTable(t, catalog);
    Tokens rowOrder;
    int extremes = 0;
    for (qsizetype i = 1; i + 1 < from; ++i) {
        const bool max = t[i].isWord(QLatin1StringView("MAX"));
        if ((!max && !t[i].isWord(QLatin1StringView("MIN"))) || t[i + 1].kind != Token::Open)
            continue;
        ++extremes;
        const qsizetype close = matchingClose(t, i + 1);
        const Tokens direction {word(max ? QStringLiteral("DESC") : QStringLiteral("ASC")),
            word(QStringLiteral("NULLS")), word(QStringLiteral("LAST"))};
        if (isTextKind(spanKind(t, i + 2, close))) {
            rowOrder = calledOn(QStringLiteral("nuv_base"), t, i + 2, close, true);
            rowOrder.insert(rowOrder.end(), direction.begin(), direction.end());
            rowOrder.push_back(makeToken(Token::Comma, QStringLiteral(","), QString()));
            const Tokens fold = folded(t, i + 2, close, true);
            rowOrder.insert(rowOrder.end(), fold.begin(), fold.end());
        } else {
            rowOrder.assign(t.begin() + i + 2, t.begin() + close);
        }
        rowOrder.insert(rowOrder.end(), direction.begin(), direction.end());
    }
    if (extremes != 1)
        rowOrder.clear();
    if (table) {
        if (!rowOrder.empty())
            rowOrder.push_back(makeToken(Token::Comma, QStringLiteral(","), QString()));
        rowOrder.push_back(keyToken(*table));
    }
    const auto representative = [&](const Tokens &column) {
        if (!rowOrder.empty())
            return firstOf(column, rowOrder, column.front().space);
        Tokens out {
            word(QStringLiteral("min"), column.front().space), makeToken(Token::Open, QStringLiteral("("), QString())};
        out.insert(out.end(), column.begin(), column.end());
        out[2].space.clear();
        out.insert(out.end(),
            {word(QStringLiteral("COLLATE")), word(QStringLiteral("\"C\"")),
                makeToken(Token::Close, QStringLiteral(")"), QString())});
        return out;
    };
    // The length of the reference to a grouped text column at `i`, with or without its table, or 0.
    const auto groupedAt = [&](qsizetype i, qsizetype limit, const Tokens **column) -> qsizetype {
        if (!t[i].isName() || (i >= 1 && t[i - 1].kind == Token::Dot))
            return 0;
        const qsizetype length = i + 2 < limit && t[i + 1].kind == Token::Dot ? 3 : 1;
        if (i + length > limit || (i + length < limit && t[i + length].kind == Token::Dot))
            return 0;
        for (const Tokens &c : textColumns) {
            if (t[i + length - 1].text == c.back().text && (length == 1 || c.size() == 1 || t[i].text == c[0].text)) {
                *column = &c;
                return length;
            }
        }
        return 0;
    };
    // The terms of the order that name a grouped text, by itself or by its place in the list, sort by its
    // folded text.
    const qsizetype orderAt = topLevelOrderBy(t);
    Tokens tail;
    if (orderAt >= 0) {
        qsizetype limit
            = findTopLevel(t, orderAt, n, [](const Token &k) { return k.isWord(QLatin1StringView("LIMIT")); });
        if (limit < 0)
            limit = n;
        std::vector<std::pair<qsizetype, qsizetype>> selected;
        for (qsizetype start = 1; from >= 0 && start < from;) {
            qsizetype stop = findTopLevel(t, start, from, [](const Token &k) { return k.kind == Token::Comma; });
            if (stop < 0)
                stop = from;
            selected.emplace_back(start, stop);
            start = stop + 1;
        }
        tail.insert(tail.end(), t.begin() + orderAt, t.begin() + orderAt + 2);
        for (qsizetype termStart = orderAt + 2; termStart < limit;) {
            qsizetype termEnd
                = findTopLevel(t, termStart, limit, [](const Token &k) { return k.kind == Token::Comma; });
            if (termEnd < 0)
                termEnd = limit;
            qsizetype exprEnd = termEnd;
            if (exprEnd - 1 > termStart
                && (t[exprEnd - 1].isWord(QLatin1StringView("DESC"))
                    || t[exprEnd - 1].isWord(QLatin1StringView("ASC"))))
                --exprEnd;
            qsizetype columnStart = termStart;
            qsizetype columnEnd = exprEnd;
            if (exprEnd == termStart + 1 && t[termStart].kind == Token::Number) {
                const qsizetype place = t[termStart].text.toLongLong() - 1;
                if (place >= 0 && place < qsizetype(selected.size()))
                    std::tie(columnStart, columnEnd) = selected[size_t(place)];
            }
            const Tokens *column = nullptr;
            if (columnStart < columnEnd && columnStart + groupedAt(columnStart, columnEnd, &column) == columnEnd) {
                const Tokens fold = folded(*column, 0, qsizetype(column->size()));
                Tokens base = calledOn(QStringLiteral("nuv_base"), fold, 0, qsizetype(fold.size()), true);
                base.insert(base.end(), t.begin() + exprEnd, t.begin() + termEnd);
                base.push_back(makeToken(Token::Comma, QStringLiteral(","), QString()));
                base.front().space = t[termStart].space;
                const Tokens byFold = folded(*column, 0, qsizetype(column->size()), true);
                base.insert(base.end(), byFold.begin(), byFold.end());
                base.insert(base.end(), t.begin() + exprEnd, t.begin() + termEnd);
                tail.insert(tail.end(), base.begin(), base.end());
            } else {
                tail.insert(tail.end(), t.begin() + termStart, t.begin() + termEnd);
            }
            if (termEnd < limit)
                tail.push_back(t[termEnd]);
            termStart = termEnd + 1;
        }
        tail.insert(tail.end(), t.begin() + limit, t.end());
    } else {
        tail = {word(QStringLiteral("ORDER")), word(QStringLiteral("BY"))};
        tail.insert(tail.end(), order.begin(), order.end());
        tail[2].space = QStringLiteral(" ");
    }

    // The grouped texts that the list and HAVING show stand for their group's text.
    const qsizetype having
        = findTopLevel(t, end, n, [](const Token &k) { return k.isWord(QLatin1StringView("HAVING")); });
    const qsizetype havingEnd = orderAt >= 0 ? orderAt : n;
    Tokens out;
    const auto copyShowing = [&](qsizetype start, qsizetype stop, bool list) {
        qsizetype itemBegin = start;
        int depth = 0;
        for (qsizetype i = start; i < stop;) {
            const Tokens *column = nullptr;
            const qsizetype length = insideCall(t, start, i) ? 0 : groupedAt(i, stop, &column);
            if (length == 0) {
                if (t[i].kind == Token::Open)
                    ++depth;
                else if (t[i].kind == Token::Close)
                    --depth;
                else if (t[i].kind == Token::Comma && depth == 0)
                    itemBegin = i + 1;
                out.push_back(t[i++]);
                continue;
            }
            const Tokens shown = representative(*column);
            out.insert(out.end(), shown.begin(), shown.end());
            // The file names a column shown by itself after the column.
            if (list && itemBegin == i && (i + length == stop || t[i + length].kind == Token::Comma)) {
                Token name = t[i + length - 1];
                name.space = QStringLiteral(" ");
                out.insert(out.end(), {word(QStringLiteral("AS")), name});
            }
            i += length;
        }
    };
    out.push_back(t[0]);
    copyShowing(1, from < 0 ? group : from, true);
    if (from >= 0)
        out.insert(out.end(), t.begin() + from, t.begin() + group + 2);
    out.insert(out.end(), items.begin(), items.end());
    if (having >= 0) {
        out.push_back(t[having]);
        copyShowing(having + 1, havingEnd, false);
    }
    out.insert(out.end(), tail.begin(), tail.end());
    t = std::move(out);
}

// SELECT DISTINCT columns FROM table [WHERE w] [ORDER BY o]: the file keeps, of each group of texts that are
// equal under its rule, the one of the first row by key, and without an order gives the groups in the order of
// their first rows. The server is told the same with DISTINCT ON over the folded columns.
void serverDistinct(Tokens &t, const ServerCatalog &catalog)
{
    const qsizetype n = t.size();
    if (n < 4 || !t[0].isWord(QLatin1StringView("SELECT")) || !t[1].isWord(QLatin1StringView("DISTINCT")))
        return;
    const qsizetype from = findTopLevel(t, 2, n, [](const Token &k) { return k.isWord(QLatin1StringView("FROM")); });
    if (from < 0 || from + 1 >= n)
        return;
    qsizetype tail = findTopLevel(t, from + 1, n,
        [](const Token &k) { return k.isWord(QLatin1StringView("WHERE")) || k.isWord(QLatin1StringView("ORDER")); });
    if (tail < 0)
        tail = n;
    const ServerTable *table = tail == from + 2 ? catalog.table(unbracketed(t[from + 1])) : nullptr;
    if (!table)
        return;
    struct Item
    {
        qsizetype start;
        qsizetype end; // of the expression, before an alias
        qsizetype name; // the alias, or the column's own name
    };
    std::vector<Item> items;
    bool anyText = false;
    for (qsizetype start = 2; start < from;) {
        qsizetype end = findTopLevel(t, start, from, [](const Token &k) { return k.kind == Token::Comma; });
        if (end < 0)
            end = from;
        const qsizetype expressionEnd = end - start >= 3 && t[end - 2].isWord(QLatin1StringView("AS")) ? end - 2 : end;
        const std::optional<ColumnKind> kind = spanKind(t, start, expressionEnd);
        if (!kind)
            return;
        anyText = anyText || isTextKind(kind);
        items.push_back({start, expressionEnd, end - 1});
        start = end + 1;
    }
    if (!anyText)
        return;
    const qsizetype order = topLevelOrderBy(t);
    const qsizetype whereEnd = order < 0 ? n : order;
    const Token key = keyToken(*table);

    Tokens groups;
    Tokens outerList;
    for (const Item &item : items) {
        if (!groups.empty()) {
            groups.push_back(makeToken(Token::Comma, QStringLiteral(","), QString()));
            outerList.push_back(makeToken(Token::Comma, QStringLiteral(","), QString()));
        }
        const std::optional<ColumnKind> kind = spanKind(t, item.start, item.end);
        const Tokens group
            = isTextKind(kind) ? folded(t, item.start, item.end) : Tokens(t.begin() + item.start, t.begin() + item.end);
        groups.insert(groups.end(), group.begin(), group.end());
        Token name = t[item.name];
        name.space = QStringLiteral(" ");
        name.columnKind = kind;
        outerList.push_back(name);
    }
    Tokens out {t[0]};
    out.insert(out.end(), outerList.begin(), outerList.end());
    out.insert(out.end(),
        {word(QStringLiteral("FROM")), makeToken(Token::Open, QStringLiteral("(")),
            word(QStringLiteral("SELECT"), QString()), word(QStringLiteral("DISTINCT")), word(QStringLiteral("ON")),
            makeToken(Token::Open, QStringLiteral("("))});
    out.insert(out.end(), groups.begin(), groups.end());
    out.push_back(makeToken(Token::Close, QStringLiteral(")"), QString()));
    out.insert(out.end(), t.begin() + 2, t.begin() + from);
    out.insert(out.end(),
        {makeToken(Token::Comma, QStringLiteral(","), QString()), key, word(QStringLiteral("AS")),
            word(QStringLiteral("nuv_key"))});
    out.insert(out.end(), t.begin() + from, t.begin() + whereEnd);
    out.insert(out.end(), {word(QStringLiteral("ORDER")), word(QStringLiteral("BY"))});
    out.insert(out.end(), groups.begin(), groups.end());
    out.insert(out.end(), {makeToken(Token::Comma, QStringLiteral(","), QString()), key});
    out.insert(out.end(),
        {makeToken(Token::Close, QStringLiteral(")")), word(QStringLiteral("AS")),
            word(QStringLiteral("nuv_distinct"))});
    if (order >= 0) {
        // The outer select reads the columns by their names alone.
        for (qsizetype i = order; i < n; ++i) {
            if (i + 2 < n && t[i].isName() && t[i + 1].kind == Token::Dot && t[i + 2].isName()) {
                out.push_back(t[i + 2]);
                out.back().space = t[i].space;
                i += 2;
            } else {
                out.push_back(t[i]);
            }
        }
    } else {
        out.insert(
            out.end(), {word(QStringLiteral("ORDER")), word(QStringLiteral("BY")), word(QStringLiteral("nuv_key"))});
    }
    t = std::move(out);
}

ServerSql renderServer(const Tokens &t)
{
    ServerSql result;
    const auto slot = [&](const QString &name, const QVariant &value) {
        if (!name.isEmpty() && name != QLatin1String("?")) {
            for (qsizetype k = 0; k < result.parameters.size(); ++k) {
                if (result.parameters.at(k).name.compare(name, Qt::CaseInsensitive) == 0)
                    return QStringLiteral("$%1").arg(k + 1);
            }
        }
        result.parameters.append(ServerParameter {name, value});
        return QStringLiteral("$%1").arg(result.parameters.size());
    };
    QString &out = result.sql;
    for (const Token &token : t) {
        QString text;
        switch (token.kind) {
        case Token::String:
        case Token::Date:
            text = slot(QString(), token.text);
            break;
        case Token::Parameter:
            text = slot(token.text, QVariant());
            break;
        default:
            text = renderedText(token);
            break;
        }
        appendRendered(out, token.space, text);
    }
    return result;
}

} // namespace

ServerSql translateJetSqlForServer(const QString &jetSql, const ServerCatalog &catalog)
{
    Tokens tokens = statementTokens(jetSql);
    translateUpdateJoin(tokens);
    resolveServerNames(tokens, catalog);
    serverLike(tokens);
    serverComparisons(tokens);
    serverInLists(tokens);
    serverBetween(tokens);
    serverGroupBy(tokens, catalog);
    serverTextAggregates(tokens, catalog);
    serverDistinct(tokens, catalog);
    orderBySelection(tokens, catalog);
    serverOrderBy(tokens);
    return renderServer(tokens);
}

QString serverOrderBy(const QString &sortText, const ServerCatalog &catalog, const QString &table)
{
    Tokens tokens = tokenize(sortText);
    if (tokens.empty())
        return QString();
    resolveServerNames(tokens, catalog, table);
    const ServerSql terms = renderServer(serverOrderTerms(tokens, 0, qsizetype(tokens.size())));
    if (!terms.parameters.isEmpty())
        syntaxError(QStringLiteral("Syntax error in ORDER BY clause."));
    return terms.sql.trimmed();
}

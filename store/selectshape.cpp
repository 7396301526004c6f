#include "selectshape.h"

#include <QList>

#include <algorithm>

namespace {

enum class TokenType
{
    Word,
    QuotedName,
    String,
    Punct,
    Other
};

struct Token
{
    TokenType type;
    qsizetype start;
    qsizetype end;
    int depth; // parenthesis depth before the token
};

bool isWordStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// End of a quoted span that starts at `i` and closes with `close`; a doubled closing character stays
// inside (except for brackets, which have no escape).
qsizetype quotedEnd(const QString &sql, qsizetype i, QChar close, bool doubles)
{
    qsizetype j = i + 1;
    while (j < sql.size()) {
        if (sql.at(j) == close) {
            if (doubles && j + 1 < sql.size() && sql.at(j + 1) == close) {
                j += 2;
                continue;
            }
            return j + 1;
        }
        ++j;
    }
    return sql.size();
}

QList<Token> tokenize(const QString &sql)
{
    QList<Token> tokens;
    int depth = 0;
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql.at(i);
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < sql.size() && sql.at(i + 1) == QLatin1Char('-')) {
            const qsizetype eol = sql.indexOf(QLatin1Char('\n'), i);
            i = eol < 0 ? sql.size() : eol + 1;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < sql.size() && sql.at(i + 1) == QLatin1Char('*')) {
            const qsizetype close = sql.indexOf(QLatin1String("*/"), i + 2);
            i = close < 0 ? sql.size() : close + 2;
            continue;
        }
        Token t {TokenType::Other, i, i + 1, depth};
        if (c == QLatin1Char('\'')) {
            t.type = TokenType::String;
            t.end = quotedEnd(sql, i, c, true);
        } else if (c == QLatin1Char('"') || c == QLatin1Char('`')) {
            t.type = TokenType::QuotedName;
            t.end = quotedEnd(sql, i, c, true);
        } else if (c == QLatin1Char('[')) {
            t.type = TokenType::QuotedName;
            t.end = quotedEnd(sql, i, QLatin1Char(']'), false);
        } else if (isWordStart(c)) {
            t.type = TokenType::Word;
            qsizetype j = i + 1;
            while (j < sql.size() && isWordChar(sql.at(j)))
                ++j;
            t.end = j;
        } else if (c.isDigit()) {
            qsizetype j = i + 1;
            while (j < sql.size() && (isWordChar(sql.at(j)) || sql.at(j) == QLatin1Char('.')))
                ++j;
            t.end = j;
        } else if (c == QLatin1Char('(') || c == QLatin1Char(')') || c == QLatin1Char(',') || c == QLatin1Char(';')
            || c == QLatin1Char('.')) {
            t.type = TokenType::Punct;
            if (c == QLatin1Char('('))
                ++depth;
            else if (c == QLatin1Char(')'))
                t.depth = --depth;
        }
        tokens.append(t);
        i = t.end;
    }
    return tokens;
}

QString unquotedName(TokenType type, QStringView t)
{
    if (type != TokenType::QuotedName)
        return t.toString();
    QString inner = t.mid(1, t.size() - 2).toString();
    if (t.at(0) != QLatin1Char('['))
        inner.replace(QString(2, t.at(0)), QString(t.at(0)));
    return inner;
}

class Parser
{
public:
    explicit Parser(const QString &sql)
        : m_sql(sql)
        , m_tokens(tokenize(sql))
    {
        while (!m_tokens.isEmpty() && isPunct(m_tokens.size() - 1, ';') && m_tokens.last().depth == 0)
            m_tokens.removeLast();
    }

    std::optional<SingleTableSelect> parse();

private:
    QStringView text(qsizetype i) const
    {
        const Token &t = m_tokens.at(i);
        return QStringView(m_sql).mid(t.start, t.end - t.start);
    }
    bool isWord(qsizetype i, const char *word) const
    {
        return i < m_tokens.size() && m_tokens.at(i).type == TokenType::Word
            && text(i).compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool isPunct(qsizetype i, char c) const
    {
        return i < m_tokens.size() && m_tokens.at(i).type == TokenType::Punct && text(i).at(0) == QLatin1Char(c);
    }
    bool isAnyWord(qsizetype i, std::initializer_list<const char *> words) const
    {
        return std::any_of(words.begin(), words.end(), [&](const char *w) { return isWord(i, w); });
    }
    bool isTopLevelWord(qsizetype i, std::initializer_list<const char *> words) const
    {
        return i < m_tokens.size() && m_tokens.at(i).depth == 0 && isAnyWord(i, words);
    }
    bool isName(qsizetype i) const
    {
        if (i >= m_tokens.size())
            return false;
        if (m_tokens.at(i).type == TokenType::QuotedName)
            return true;
        return m_tokens.at(i).type == TokenType::Word && !isReserved(i);
    }
    bool isReserved(qsizetype i) const
    {
        for (const char *w : {"WHERE", "ORDER", "LIMIT", "GROUP", "HAVING", "JOIN", "LEFT", "RIGHT", "FULL", "INNER",
                 "CROSS", "NATURAL", "OUTER", "UNION", "INTERSECT", "EXCEPT", "WINDOW", "INDEXED", "NOT", "ON", "USING",
                 "AS", "SELECT", "FROM", "VALUES"}) {
            if (isWord(i, w))
                return true;
        }
        return false;
    }
    QString slice(qsizetype first, qsizetype last) const
    {
        return m_sql.mid(m_tokens.at(first).start, m_tokens.at(last).end - m_tokens.at(first).start);
    }
    QString unquoted(qsizetype i) const { return unquotedName(m_tokens.at(i).type, text(i)); }
    bool listIsPerRow(qsizetype first, qsizetype last) const;
    SingleTableSelect::Item listItem(qsizetype first, qsizetype last) const;
    bool endsOperand(qsizetype i) const;
    // Index of the first top-level token at or after `from` that is one of `stops`; rejects on compound
    // or grouping keywords.
    std::optional<qsizetype> clauseEnd(qsizetype from, std::initializer_list<const char *> stops) const;

    const QString &m_sql;
    QList<Token> m_tokens;
};

bool Parser::listIsPerRow(qsizetype first, qsizetype last) const
{
    for (qsizetype i = first; i <= last; ++i) {
        if (m_tokens.at(i).type != TokenType::Word)
            continue;
        if (isWord(i, "OVER") || isWord(i, "FILTER"))
            return false;
        if (!isPunct(i + 1, '('))
            continue;
        for (const char *aggregate : {"COUNT", "SUM", "AVG", "MIN", "MAX", "TOTAL", "GROUP_CONCAT", "STRING_AGG"}) {
            if (isWord(i, aggregate))
                return false;
        }
    }
    return true;
}

// Whether token i can end an operand, so that a name after it is an alias given without AS.
bool Parser::endsOperand(qsizetype i) const
{
    switch (m_tokens.at(i).type) {
    case TokenType::QuotedName:
    case TokenType::String:
        return true;
    case TokenType::Punct:
        return isPunct(i, ')');
    case TokenType::Other:
        return text(i).at(0).isDigit();
    case TokenType::Word:
        return !isAnyWord(i,
            {"COLLATE", "IS", "NOT", "AND", "OR", "LIKE", "GLOB", "REGEXP", "MATCH", "ESCAPE", "IN", "BETWEEN", "CASE",
                "WHEN", "THEN", "ELSE", "CAST", "EXISTS"});
    }
    return false;
}

SingleTableSelect::Item Parser::listItem(qsizetype first, qsizetype last) const
{
    SingleTableSelect::Item item;
    const auto isStar = [&](qsizetype i) { return m_tokens.at(i).type == TokenType::Other && text(i) == u"*"; };
    item.allColumns
        = (last == first && isStar(first)) || (last == first + 2 && isPunct(first + 1, '.') && isStar(last));
    qsizetype expressionLast = last;
    if (last >= first + 2 && isWord(last - 1, "AS") && isName(last)) {
        expressionLast = last - 2;
    } else if (last > first && isName(last) && endsOperand(last - 1)
        && !isAnyWord(last,
            {"NULL", "ISNULL", "NOTNULL", "END", "TRUE", "FALSE", "CURRENT_DATE", "CURRENT_TIME",
                "CURRENT_TIMESTAMP"})) {
        expressionLast = last - 1;
    }
    if (expressionLast != last)
        item.alias = unquoted(last);
    item.expression = slice(first, expressionLast);
    return item;
}

std::optional<qsizetype> Parser::clauseEnd(qsizetype from, std::initializer_list<const char *> stops) const
{
    qsizetype i = from;
    for (; i < m_tokens.size(); ++i) {
        if (isTopLevelWord(i, {"GROUP", "HAVING", "UNION", "INTERSECT", "EXCEPT", "WINDOW"}))
            return std::nullopt;
        if (isTopLevelWord(i, stops))
            break;
    }
    return i;
}

std::optional<SingleTableSelect> Parser::parse()
{
    if (!isWord(0, "SELECT") || m_tokens.at(0).depth != 0)
        return std::nullopt;
    qsizetype i = 1;
    if (isWord(i, "DISTINCT"))
        return std::nullopt;
    if (isWord(i, "ALL"))
        ++i;
    const qsizetype listFirst = i;
    while (i < m_tokens.size() && !isTopLevelWord(i, {"FROM"}))
        ++i;
    if (i >= m_tokens.size() || i == listFirst || !listIsPerRow(listFirst, i - 1))
        return std::nullopt;

    SingleTableSelect result;
    result.selectList = slice(listFirst, i - 1);
    for (qsizetype first = listFirst, j = listFirst; j <= i; ++j) {
        if (j == i || (isPunct(j, ',') && m_tokens.at(j).depth == 0)) {
            if (j == first)
                return std::nullopt;
            result.items.append(listItem(first, j - 1));
            first = j + 1;
        }
    }
    const qsizetype tableIndex = ++i;
    if (!isName(tableIndex) || isPunct(tableIndex + 1, '.') || isPunct(tableIndex + 1, '('))
        return std::nullopt;
    result.table = unquoted(tableIndex);
    ++i;
    if (isWord(i, "AS")) {
        if (!isName(i + 1))
            return std::nullopt;
        i += 2;
    } else if (isName(i)) {
        ++i;
    }
    result.fromItem = slice(tableIndex, i - 1);

    if (isTopLevelWord(i, {"WHERE"})) {
        const auto end = clauseEnd(i + 1, {"ORDER", "LIMIT"});
        if (!end || *end == i + 1)
            return std::nullopt;
        result.where = slice(i + 1, *end - 1);
        i = *end;
    }
    if (isTopLevelWord(i, {"ORDER"})) {
        if (!isWord(i + 1, "BY"))
            return std::nullopt;
        const auto end = clauseEnd(i + 2, {"LIMIT"});
        if (!end || *end == i + 2)
            return std::nullopt;
        result.orderBy = slice(i + 2, *end - 1);
        i = *end;
    }
    if (isTopLevelWord(i, {"LIMIT"})) {
        const auto end = clauseEnd(i + 1, {});
        if (!end || *end == i + 1)
            return std::nullopt;
        result.limit = slice(i, *end - 1);
        i = *end;
    }
    if (i != m_tokens.size())
        return std::nullopt;
    return result;
}

const QString keyAlias = QStringLiteral("\"nuv_key\"");

QString tailOf(const SingleTableSelect &select, bool withOrder)
{
    QString tail;
    if (!select.where.isEmpty())
        tail += QStringLiteral(" WHERE ") + select.where;
    if (withOrder && !select.orderBy.isEmpty())
        tail += QStringLiteral(" ORDER BY ") + select.orderBy;
    if (!select.limit.isEmpty())
        tail += QLatin1Char(' ') + select.limit;
    return tail;
}

} // namespace

std::optional<SingleTableSelect> parseSingleTableSelect(const QString &sqliteSql)
{
    return Parser(sqliteSql).parse();
}

QString resolvedOrderBy(const SingleTableSelect &select, const QStringList &tableColumns)
{
    const QList<Token> tokens = tokenize(select.orderBy);
    const auto textOf = [&](const Token &t) { return QStringView(select.orderBy).mid(t.start, t.end - t.start); };
    const auto isWord = [&](const Token &t, const char *word) {
        return t.type == TokenType::Word && textOf(t).compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    };
    // What a place in the list stands for, with "*" spelled out.
    QStringList columns;
    for (const SingleTableSelect::Item &item : select.items) {
        if (item.allColumns)
            columns += tableColumns;
        else
            columns.append(QLatin1Char('(') + item.expression + QLatin1Char(')'));
    }

    QString resolved;
    qsizetype copied = 0;
    for (qsizetype first = 0, i = 0; i <= tokens.size(); ++i) {
        if (i < tokens.size()
            && !(tokens.at(i).type == TokenType::Punct && textOf(tokens.at(i)) == u"," && tokens.at(i).depth == 0))
            continue;
        // A term names a column only by itself: one name or number, then a collation or direction.
        const bool alone = i == first + 1
            || (i > first + 1
                && (isWord(tokens.at(first + 1), "COLLATE") || isWord(tokens.at(first + 1), "ASC")
                    || isWord(tokens.at(first + 1), "DESC") || isWord(tokens.at(first + 1), "NULLS")));
        if (first < tokens.size() && alone) {
            const Token &term = tokens.at(first);
            const QStringView word = textOf(term);
            QString column;
            if (term.type == TokenType::Other
                && std::all_of(word.begin(), word.end(), [](QChar c) { return c.isDigit(); })) {
                bool ok = false;
                const qsizetype place = word.toLongLong(&ok) - 1;
                if (ok && place >= 0 && place < columns.size())
                    column = columns.at(place);
            } else if (term.type == TokenType::Word || term.type == TokenType::QuotedName) {
                const QString name = unquotedName(term.type, word);
                for (const SingleTableSelect::Item &item : select.items) {
                    if (!item.alias.isEmpty() && item.alias.compare(name, Qt::CaseInsensitive) == 0) {
                        column = QLatin1Char('(') + item.expression + QLatin1Char(')');
                        break;
                    }
                }
            }
            if (!column.isEmpty()) {
                resolved += select.orderBy.mid(copied, term.start - copied) + column;
                copied = term.end;
            }
        }
        first = i + 1;
    }
    return resolved + select.orderBy.mid(copied);
}

QString sortTextOf(const QStringList &sortedBy)
{
    QString text;
    for (qsizetype i = 0; i < sortedBy.size(); ++i) {
        text += sortedBy.at(i);
        if (i + 1 < sortedBy.size())
            text += QLatin1Char(',');
        text += QLatin1Char(' ');
    }
    return text;
}

QString keysQueryOf(const SingleTableSelect &select, const QString &sortText)
{
    if (sortText.trimmed().isEmpty())
        return QStringLiteral("SELECT rowid FROM ") + select.fromItem + tailOf(select, true);
    // The sort names result columns, which only the select list gives; a LIMIT still picks its rows in
    // the statement's own order before they are sorted.
    return QStringLiteral("SELECT %1 FROM (SELECT rowid AS %1, %2 FROM %3%4) ORDER BY %5")
        .arg(keyAlias, select.selectList, select.fromItem, tailOf(select, !select.limit.isEmpty()), sortText);
}

QString pageQueryOf(const SingleTableSelect &select, int count)
{
    QString marks;
    for (int i = 1; i <= count; ++i) {
        if (i > 1)
            marks += QLatin1Char(',');
        marks += QLatin1Char('?') + QString::number(i);
    }
    return QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid IN (%3)")
        .arg(select.selectList, select.fromItem, marks);
}

QString rangeQueryOf(const SingleTableSelect &select)
{
    return QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid BETWEEN ?1 AND ?2")
        .arg(select.selectList, select.fromItem);
}

QString sortedQueryOf(const QString &sqliteSql, const QString &sortText)
{
    QString inner = sqliteSql.trimmed();
    while (inner.endsWith(QLatin1Char(';')))
        inner.chop(1);
    return QStringLiteral("SELECT * FROM (%1) ORDER BY %2").arg(inner, sortText);
}

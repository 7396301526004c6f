#include "jettokens.h"

#include "engine.h"
#include "schema.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

namespace jet {

[[noreturn]] void syntaxError(const QString &what)
{
    throw EEngineError(what);
}

namespace {

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c.unicode() >= 0x80;
}

// #m/d/yyyy[ h:mm[:ss][ AM|PM]]#, #yyyy-mm-dd[ ...]# or a time alone -> the stored form of every date value,
// "yyyy-MM-dd HH:mm:ss". A date alone stands for its midnight, a time alone for that time on 30 December 1899,
// Jet's day zero, so that comparisons with stored values compare dates, not texts of different shapes.
QString isoFromJetDate(const QString &literal)
{
    static const QRegularExpression datePart(
        QStringLiteral(R"(^(?:(\d{1,2})/(\d{1,2})/(\d{4})|(\d{4})-(\d{1,2})-(\d{1,2}))(?=\s|$))"));
    static const QRegularExpression timePart(QStringLiteral(R"(^(\d{1,2}):(\d{2})(?::(\d{2}))?\s*([AaPp][Mm])?$)"));
    const auto fail = [&]() -> QString {
        syntaxError(QStringLiteral("Syntax error in date in query expression '#%1#'.").arg(literal));
    };
    QString rest = literal.trimmed();
    QDate date(1899, 12, 30);
    const QRegularExpressionMatch d = datePart.match(rest);
    if (d.hasMatch()) {
        const bool us = !d.captured(1).isEmpty();
        date = QDate(d.captured(us ? 3 : 4).toInt(), d.captured(us ? 1 : 5).toInt(), d.captured(us ? 2 : 6).toInt());
        if (!date.isValid())
            return fail();
        rest = rest.mid(d.capturedLength()).trimmed();
    } else if (rest.isEmpty()) {
        return fail();
    }
    QTime time(0, 0);
    if (!rest.isEmpty()) {
        const QRegularExpressionMatch t = timePart.match(rest);
        if (!t.hasMatch())
            return fail();
        int hour = t.captured(1).toInt();
        const QString half = t.captured(4).toUpper();
        if (!half.isEmpty()) {
            if (hour < 1 || hour > 12)
                return fail();
            hour = (hour % 12) + (half == QLatin1String("PM") ? 12 : 0);
        }
        time = QTime(hour, t.captured(2).toInt(), t.captured(3).toInt());
        if (!time.isValid())
            return fail();
    }
    return Schema::dateTimeText(QDateTime(date, time));
}

} // namespace

Tokens tokenize(const QString &sql)
{
    Tokens tokens;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (true) {
        const qsizetype spaceStart = i;
        while (i < n && sql[i].isSpace())
            ++i;
        if (i >= n)
            break;
        Token token {Token::Operator, {}, sql.mid(spaceStart, i - spaceStart)};
        const QChar c = sql[i];
        const qsizetype start = i;
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            token.kind = Token::String;
            ++i;
            while (true) {
                if (i >= n)
                    syntaxError(QStringLiteral("Syntax error in string in query expression '%1'.").arg(sql.mid(start)));
                if (sql[i] == c) {
                    if (i + 1 < n && sql[i + 1] == c) {
                        token.text += c;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                token.text += sql[i++];
            }
        } else if (c == QLatin1Char('[')) {
            const qsizetype close = sql.indexOf(QLatin1Char(']'), i);
            const qsizetype nested = sql.indexOf(QLatin1Char('['), i + 1);
            if (close < 0 || (nested >= 0 && nested < close))
                syntaxError(QStringLiteral("Invalid bracketing of name '%1'.")
                                .arg(close < 0 ? sql.mid(start) : sql.mid(start, close + 1 - start)));
            token.kind = Token::Bracketed;
            i = close + 1;
            token.text = sql.mid(start, i - start);
        } else if (c == QLatin1Char('#')) {
            const qsizetype close = sql.indexOf(QLatin1Char('#'), i + 1);
            if (close < 0)
                syntaxError(QStringLiteral("Syntax error in date in query expression '%1'.").arg(sql.mid(start)));
            token.kind = Token::Date;
            token.text = isoFromJetDate(sql.mid(i + 1, close - i - 1));
            i = close + 1;
        } else if (c.isDigit()
            || (c == QLatin1Char('.') && i + 1 < n && sql[i + 1].isDigit()
                && (tokens.empty() || (!tokens.back().isName() && tokens.back().kind != Token::Close)))) {
            token.kind = Token::Number;
            while (i < n && (sql[i].isDigit() || sql[i] == QLatin1Char('.')))
                ++i;
            if (i < n && (sql[i] == QLatin1Char('e') || sql[i] == QLatin1Char('E'))) {
                qsizetype j = i + 1;
                if (j < n && (sql[j] == QLatin1Char('+') || sql[j] == QLatin1Char('-')))
                    ++j;
                if (j < n && sql[j].isDigit()) {
                    i = j;
                    while (i < n && sql[i].isDigit())
                        ++i;
                }
            }
            // A name that starts with digits ("1st") stays one word.
            if (i < n && isNameChar(sql[i]) && !sql[i].isDigit()) {
                token.kind = Token::Word;
                while (i < n && isNameChar(sql[i]))
                    ++i;
            }
            token.text = sql.mid(start, i - start);
        } else if (isNameChar(c)) {
            token.kind = Token::Word;
            while (i < n && isNameChar(sql[i]))
                ++i;
            token.text = sql.mid(start, i - start);
        } else if ((c == QLatin1Char(':') || c == QLatin1Char('@')) && i + 1 < n && isNameChar(sql[i + 1])) {
            token.kind = Token::Parameter;
            ++i;
            while (i < n && isNameChar(sql[i]))
                ++i;
            token.text = sql.mid(start, i - start);
        } else if (c == QLatin1Char('?')) {
            token.kind = Token::Parameter;
            ++i;
            while (i < n && sql[i].isDigit())
                ++i;
            token.text = sql.mid(start, i - start);
        } else {
            ++i;
            switch (c.unicode()) {
            case '(':
                token.kind = Token::Open;
                break;
            case ')':
                token.kind = Token::Close;
                break;
            case ',':
                token.kind = Token::Comma;
                break;
            case '.':
                token.kind = Token::Dot;
                break;
            case ';':
                token.kind = Token::Semicolon;
                break;
            default: {
                static const QLatin1StringView pairs[] = {QLatin1StringView("<>"), QLatin1StringView("<="),
                    QLatin1StringView(">="), QLatin1StringView("!="), QLatin1StringView("=="), QLatin1StringView("||"),
                    QLatin1StringView("<<"), QLatin1StringView(">>")};
                if (i < n) {
                    const QString two = sql.mid(start, 2);
                    for (const QLatin1StringView pair : pairs) {
                        if (two == pair) {
                            ++i;
                            break;
                        }
                    }
                }
                token.kind = Token::Operator;
                break;
            }
            }
            token.text = sql.mid(start, i - start);
        }
        tokens.push_back(std::move(token));
    }
    return tokens;
}

Token makeToken(Token::Kind kind, const QString &text, const QString &space)
{
    return Token {kind, text, space};
}

qsizetype matchingClose(const Tokens &t, qsizetype open)
{
    int depth = 0;
    for (qsizetype i = open; i < qsizetype(t.size()); ++i) {
        if (t[i].kind == Token::Open)
            ++depth;
        else if (t[i].kind == Token::Close && --depth == 0)
            return i;
    }
    syntaxError(QStringLiteral("Missing ), ], or Item in query expression."));
}

namespace {

qsizetype matchingOpen(const Tokens &t, qsizetype close)
{
    int depth = 0;
    for (qsizetype i = close; i >= 0; --i) {
        if (t[i].kind == Token::Close)
            ++depth;
        else if (t[i].kind == Token::Open && --depth == 0)
            return i;
    }
    syntaxError(QStringLiteral("Extra ) in query expression."));
}

} // namespace

bool isReservedWord(const Token &t)
{
    static const QLatin1StringView words[] = {QLatin1StringView("AND"), QLatin1StringView("OR"),
        QLatin1StringView("NOT"), QLatin1StringView("WHERE"), QLatin1StringView("ON"), QLatin1StringView("IN"),
        QLatin1StringView("SELECT"), QLatin1StringView("SET"), QLatin1StringView("WHEN"), QLatin1StringView("THEN"),
        QLatin1StringView("ELSE"), QLatin1StringView("CASE"), QLatin1StringView("BY"), QLatin1StringView("HAVING"),
        QLatin1StringView("EXISTS"), QLatin1StringView("LIKE"), QLatin1StringView("IS"), QLatin1StringView("BETWEEN"),
        QLatin1StringView("FROM"), QLatin1StringView("JOIN"), QLatin1StringView("AS"), QLatin1StringView("VALUES"),
        QLatin1StringView("DISTINCT"), QLatin1StringView("ALL"), QLatin1StringView("UNION"), QLatin1StringView("XOR")};
    if (t.kind != Token::Word)
        return false;
    for (const QLatin1StringView w : words) {
        if (t.isWord(w))
            return true;
    }
    return false;
}

namespace {

bool isBinaryOperator(const Token &t)
{
    if (t.kind != Token::Operator)
        return false;
    static const QLatin1StringView ops[] = {QLatin1StringView("+"), QLatin1StringView("-"), QLatin1StringView("*"),
        QLatin1StringView("/"), QLatin1StringView("&"), QLatin1StringView("||"), QLatin1StringView("%")};
    for (const QLatin1StringView op : ops) {
        if (t.text == op)
            return true;
    }
    return false;
}

bool isValue(const Token &t)
{
    return t.kind == Token::String || t.kind == Token::Date || t.kind == Token::Number || t.kind == Token::Parameter;
}

[[noreturn]] void likeOperandError()
{
    syntaxError(QStringLiteral("Syntax error in query expression: Like needs a value on both sides."));
}

// End (exclusive) of the primary expression that starts at `i`.
qsizetype primaryForward(const Tokens &t, qsizetype i)
{
    const qsizetype n = t.size();
    if (i >= n)
        likeOperandError();
    if (t[i].isOperator(QLatin1StringView("-")) || t[i].isOperator(QLatin1StringView("+")))
        return primaryForward(t, i + 1);
    if (t[i].kind == Token::Open)
        return matchingClose(t, i) + 1;
    if (t[i].kind == Token::Word && !isReservedWord(t[i]) && i + 1 < n && t[i + 1].kind == Token::Open)
        return matchingClose(t, i + 1) + 1;
    if (t[i].isName() && !isReservedWord(t[i])) {
        qsizetype end = i + 1;
        while (end + 1 < n && t[end].kind == Token::Dot && t[end + 1].isName())
            end += 2;
        return end;
    }
    if (isValue(t[i]))
        return i + 1;
    likeOperandError();
}

} // namespace

qsizetype operandForward(const Tokens &t, qsizetype i)
{
    qsizetype end = primaryForward(t, i);
    while (end < qsizetype(t.size()) && isBinaryOperator(t[end]))
        end = primaryForward(t, end + 1);
    return end;
}

namespace {

// Start of the primary expression that ends at `last` (inclusive).
qsizetype primaryBackward(const Tokens &t, qsizetype last)
{
    if (last < 0)
        likeOperandError();
    if (t[last].kind == Token::Close) {
        const qsizetype open = matchingOpen(t, last);
        if (open > 0 && t[open - 1].kind == Token::Word && !isReservedWord(t[open - 1]))
            return open - 1;
        return open;
    }
    if (t[last].isName() && !isReservedWord(t[last])) {
        qsizetype start = last;
        while (start >= 2 && t[start - 1].kind == Token::Dot && t[start - 2].isName())
            start -= 2;
        return start;
    }
    if (isValue(t[last]))
        return last;
    likeOperandError();
}

} // namespace

qsizetype operandBackward(const Tokens &t, qsizetype last)
{
    qsizetype start = primaryBackward(t, last);
    while (start >= 2 && isBinaryOperator(t[start - 1]))
        start = primaryBackward(t, start - 2);
    return start;
}

QString renderedText(const Token &t)
{
    return t.isOperator(QLatin1StringView("&")) ? QStringLiteral("||") : t.text;
}

void appendRendered(QString &out, const QString &space, const QString &text)
{
    if (space.isEmpty() && !out.isEmpty() && !text.isEmpty()) {
        const QChar last = out.back();
        const QChar first = text.front();
        if ((last == QLatin1Char('-') && first == QLatin1Char('-'))
            || (last == QLatin1Char('/') && first == QLatin1Char('*'))) {
            out += QLatin1Char(' ');
        }
    }
    out += space;
    out += text;
}

QString unbracketed(const Token &t)
{
    if (t.kind == Token::Bracketed)
        return t.text.mid(1, t.text.size() - 2);
    return t.text;
}

// UPDATE a INNER JOIN b ON c SET a.x = b.x, ... [WHERE w]  ->  UPDATE a SET x = b.x, ... FROM b WHERE (c) [AND (w)]
void translateUpdateJoin(Tokens &t)
{
    const qsizetype n = t.size();
    if (n == 0 || !t[0].isWord(QLatin1StringView("UPDATE")))
        return;
    const qsizetype set = findTopLevel(t, 1, n, [](const Token &k) { return k.isWord(QLatin1StringView("SET")); });
    if (set < 0)
        return;
    const qsizetype join = findTopLevel(t, 1, set,
        [](const Token &k) { return k.isWord(QLatin1StringView("INNER")) || k.isWord(QLatin1StringView("JOIN")); });
    if (join < 0)
        return;
    qsizetype sourceStart = join + 1;
    if (t[join].isWord(QLatin1StringView("INNER"))) {
        if (sourceStart >= set || !t[sourceStart].isWord(QLatin1StringView("JOIN")))
            syntaxError(QStringLiteral("Syntax error in JOIN operation."));
        ++sourceStart;
    }
    const qsizetype on
        = findTopLevel(t, sourceStart, set, [](const Token &k) { return k.isWord(QLatin1StringView("ON")); });
    if (on < 0 || on == sourceStart || on + 1 == set || join == 1)
        syntaxError(QStringLiteral("Syntax error in JOIN operation."));
    if (findTopLevel(t, sourceStart, on, [](const Token &k) { return k.isWord(QLatin1StringView("JOIN")); }) >= 0)
        syntaxError(QStringLiteral("UPDATE with more than one joined table is not supported."));
    qsizetype where = findTopLevel(t, set + 1, n, [](const Token &k) { return k.isWord(QLatin1StringView("WHERE")); });
    if (where < 0)
        where = n;

    // Names by which the target may qualify its own columns: the table and its alias.
    QStringList targetNames;
    for (qsizetype i = 1; i < join; ++i) {
        if (t[i].isName() && !t[i].isWord(QLatin1StringView("AS")))
            targetNames << unbracketed(t[i]);
    }

    Tokens assignments;
    qsizetype itemStart = set + 1;
    while (itemStart < where) {
        qsizetype itemEnd = findTopLevel(t, itemStart, where, [](const Token &k) { return k.kind == Token::Comma; });
        if (itemEnd < 0)
            itemEnd = where;
        const qsizetype eq
            = findTopLevel(t, itemStart, itemEnd, [](const Token &k) { return k.isOperator(QLatin1StringView("=")); });
        if (eq < 0)
            syntaxError(QStringLiteral("Syntax error in UPDATE statement."));
        qsizetype column = itemStart;
        if (eq - itemStart == 3 && t[itemStart].isName() && t[itemStart + 1].kind == Token::Dot) {
            if (!targetNames.contains(unbracketed(t[itemStart]), Qt::CaseInsensitive))
                syntaxError(QStringLiteral("Cannot update '%1': only columns of %2 can be set.")
                                .arg(t[itemStart].text + QLatin1Char('.') + t[itemStart + 2].text, t[1].text));
            column = itemStart + 2;
            t[column].space = t[itemStart].space;
        }
        assignments.insert(assignments.end(), t.begin() + column, t.begin() + itemEnd);
        if (itemEnd < where)
            assignments.push_back(t[itemEnd]);
        itemStart = itemEnd + 1;
    }

    Tokens out(t.begin(), t.begin() + join);
    out.push_back(t[set]);
    out.insert(out.end(), assignments.begin(), assignments.end());
    out.push_back(makeToken(Token::Word, QStringLiteral("FROM")));
    out.insert(out.end(), t.begin() + sourceStart, t.begin() + on);
    out.push_back(makeToken(Token::Word, QStringLiteral("WHERE")));
    const auto appendGroup = [&out](Tokens::const_iterator begin, Tokens::const_iterator end) {
        out.push_back(makeToken(Token::Open, QStringLiteral("(")));
        const size_t first = out.size();
        out.insert(out.end(), begin, end);
        out[first].space.clear();
        out.push_back(makeToken(Token::Close, QStringLiteral(")"), QString()));
    };
    appendGroup(t.begin() + on + 1, t.begin() + set);
    if (where < n) {
        out.push_back(makeToken(Token::Word, QStringLiteral("AND")));
        // An empty condition stays empty, so the engine refuses it as it does in any other statement.
        if (where + 1 < n)
            appendGroup(t.begin() + where + 1, t.end());
    }
    t = std::move(out);
}

// The tokens of exactly one statement.
Tokens statementTokens(const QString &jetSql)
{
    Tokens tokens = tokenize(jetSql);
    for (qsizetype i = 0; i < qsizetype(tokens.size()); ++i) {
        if (tokens[i].kind != Token::Semicolon)
            continue;
        if (i + 1 != qsizetype(tokens.size()))
            syntaxError(QStringLiteral("Characters found after end of SQL statement."));
        tokens.pop_back();
    }
    if (tokens.empty())
        syntaxError(
            QStringLiteral("Invalid SQL statement; expected 'DELETE', 'INSERT', 'PROCEDURE', 'SELECT', or 'UPDATE'."));
    return tokens;
}

} // namespace jet

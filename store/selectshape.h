#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The pieces of a SELECT over one table, taken from SQLite SQL: enough to read its keys alone and to
// fetch its rows by key. Texts are verbatim slices of the statement.
struct SingleTableSelect
{
    QString selectList; // between SELECT and FROM
    QString fromItem; // the table with its alias, if any
    QString table; // the table's name without quotes or brackets
    QString where; // the condition after WHERE, or empty
    QString orderBy; // the terms after ORDER BY, or empty
    QString limit; // "LIMIT ..." with its keyword, or empty

    // The select list item by item: the expression without its alias, and the alias without quotes.
    struct Item
    {
        QString expression;
        QString alias;
        bool allColumns = false; // "*" or "name.*"
    };
    QList<Item> items;
};

// Recognises SELECT [ALL] list FROM table [[AS] alias] [WHERE ...] [ORDER BY ...] [LIMIT ...] whose list
// holds no aggregate or window function. Anything else (DISTINCT, joins, GROUP BY, compound selects,
// subqueries in FROM) gives nothing.
std::optional<SingleTableSelect> parseSingleTableSelect(const QString &sqliteSql);

// The order with each term that is a select-list alias or a place in the list (1-based) replaced by that
// column's expression, which keeps its collation; `tableColumns` are the table's columns that "*" stands
// for, quoted. Other terms stay as they are.
QString resolvedOrderBy(const SingleTableSelect &select, const QStringList &tableColumns);

// The sort text of sort entries: each entry, a comma after all but the last, and a blank after each,
// so {"[Title]"} gives "[Title] " and {"[A]", "[B] DESC"} gives "[A], [B] DESC ".
QString sortTextOf(const QStringList &sortedBy);

// The statement that reads the keys of a single-table select in result order. With a sort text the rows
// come in that order (the sort names result columns); without one in the statement's own order.
QString keysQueryOf(const SingleTableSelect &select, const QString &sortText);

// The statement that reads rows of a single-table select by key: the key, then the select list, for
// `count` keys bound as parameters 1..count.
QString pageQueryOf(const SingleTableSelect &select, int count);

// The same for the keys from ?1 to ?2 (a range of the table, which may hold rows the result does not).
QString rangeQueryOf(const SingleTableSelect &select);

// Any statement put in the given order: SELECT * FROM (statement) ORDER BY sortText.
QString sortedQueryOf(const QString &sqliteSql, const QString &sortText);

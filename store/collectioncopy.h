#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class EngineDatabase;
class ServerConnection;
struct TableDef;

// What copying a collection's rows between a file and a server needs in both directions: onto a server, and
// back into a file as a backup.

// Told the rows copied so far and the rows in all; returns false to cancel.
using CopyProgress = std::function<bool(qint64 done, qint64 total)>;

namespace CollectionCopy {

// Ends a copy when the person cancels it.
struct Cancelled
{ };

// The tables that hold the records and the topics.
const QList<const TableDef *> &recordAndTopicTables();
// Those and the deleted records' tables: every table a collection has, in the order they are copied.
const QList<const TableDef *> &collectionTables();

qint64 rowCount(EngineDatabase &file, const QString &table);
qint64 rowCount(ServerConnection &server, const QString &table);

// The columns of the definition that `present` holds too (letter case ignored), in the definition's order and
// spelling.
QStringList sharedColumns(const TableDef &table, const QStringList &present);
QStringList quoted(const QStringList &names);

// Counts the rows copied and tells `progress`, which it asks every few hundred rows: often enough for the bar,
// seldom enough to cost nothing. Throws Cancelled once `progress` says so.
class RowCounter
{
public:
    RowCounter(const CopyProgress &progress, qint64 total);
    void row();
    // Tells the count now; `done` moves on to it first when given.
    void tell(qint64 done = -1);
    qint64 done() const { return m_done; }

private:
    const CopyProgress &m_progress;
    qint64 m_total;
    qint64 m_done = 0;
};

} // namespace CollectionCopy

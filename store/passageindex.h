#pragma once

#include "recordkind.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class EngineDatabase;

// The passage index: for each record table an R*Tree of the verse ranges that its records refer to, so that
// "every record on Luke 15" is an overlap query. Verses are numbered through the whole Bible (1 to 31,102), a
// range is [first, last].
//
// Reading references needs the program's own reader, which a stock SQLite program does not have. So the
// triggers that the file keeps use built-in SQL only: a write to a record table adds the record's key to a
// small queue table, which never fails a write. A connection that the program has attached also has
// temporary triggers of its own that index a queued record at once, in the statement that queued it; records
// queued by other programs are indexed when the program opens the file and before it answers a query. The
// index and its queue travel with the file (backups, compacted copies). A collection on a server keeps an index
// of its own shape (serverpassageindex.h) behind the same functions.
namespace PassageIndex {

struct Span
{
    int first = 0;
    int last = 0;

    bool operator==(const Span &) const = default;
};

// What a record says about the passages it is on: the texts of its reference fields, its body (plain or RTF,
// where references stand in running text), and for a sermon the structured main text (0 for a column that is
// empty).
struct RecordPassages
{
    QStringList texts;
    QString body;
    bool structured = false;
    int book = 0;
    int beginChapter = 0;
    int beginVerse = 0;
    int endChapter = 0;
    int endVerse = 0;
};

using Reader = std::function<std::vector<Span>(const RecordPassages &record)>;

// True for the names of the index's tables, triggers and indexes.
bool isIndexObject(const QString &name);

// The columns of a record table whose values the index reads.
QStringList indexedColumns(RecordKind kind);

// True when the record table's index and its triggers are present exactly as this program makes them.
bool isWhole(EngineDatabase &db, RecordKind kind);

// Gives the connection the reader that indexes records, and the temporary triggers that keep a whole index in
// step in the statement that writes. Call once the file is open, and again after build().
void attach(EngineDatabase &db, Reader reader);
bool isAttached(EngineDatabase &db);

// Called between steps of building with the rows indexed so far and the rows to index; false cancels.
using Progress = std::function<bool(qint64 done, qint64 total)>;

// Makes the index whole for every record table whose index is not, in one transaction, through the reader
// attached to the connection. Returns false when cancelled; the file is then as it was. A record table that
// lacks a column is left without its index. On a server: adds the index a collection lacks and indexes what is
// queued, in steps that stay done when cancelled. Throws EEngineError.
bool build(EngineDatabase &db, const Progress &progress = {});

// Indexes the records that are queued (written by a program without the reader). Throws EEngineError (a
// read-only file).
void catchUp(EngineDatabase &db);

// Runs `deleteEveryRow`, which empties `table`; for a record table with a whole index the index is cleared at
// once rather than record by record, and stays whole. Any other table: only runs `deleteEveryRow`.
void emptyTable(EngineDatabase &db, const QString &table, const std::function<void()> &deleteEveryRow);

// Removes the index of every record table.
void drop(EngineDatabase &db);

// A condition on the record table's key that holds for the records on at least one of the spans, for a
// statement over the table. Queued records are indexed first; where the file cannot be written they are read
// by the reader and named in the condition. Throws EEngineError when the index is not whole.
QString overlapCondition(EngineDatabase &db, RecordKind kind, const std::vector<Span> &spans);

} // namespace PassageIndex

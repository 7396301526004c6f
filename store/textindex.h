#pragma once

#include "jetsql.h"
#include "recordkind.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class EngineDatabase;

// The trigram index of the record tables' text columns: for each searched text column of Illustrations and
// Sermons an FTS5 table (trigram tokenizer, letter case folded, detail=none) over the collection's own rows,
// kept in step by triggers on the record table in the same statement as every write. Its objects live in the
// collection file and are named "nuvindex_...". The triggers use built-in SQL only, so any SQLite program with
// FTS5 (the stock sqlite3 shell) still reads and writes the collection and keeps the index whole.
//
// The index only ever narrows the rows a Like looks at: a row it offers is still tested by the Like itself, so
// a search gives what a scan would.
namespace TextIndex {

// True for the names of the index's tables and triggers.
bool isIndexObject(const QString &name);

// The columns of a record table that are indexed.
QStringList indexedColumns(RecordKind kind);

// True when the record table's index and its triggers are present exactly as this program makes them.
bool isWhole(EngineDatabase &db, RecordKind kind);

// Called between steps of building with the rows indexed so far and the rows to index; false cancels.
using Progress = std::function<bool(qint64 done, qint64 total)>;

// Makes the index whole for every record table of the file whose index is not: its old parts dropped, the
// rows indexed, the triggers made, in one transaction. Returns false when cancelled; the file is then as it
// was. A file without a record table, or with a record table that lacks a column, is left without its index.
// Throws EEngineError.
bool build(EngineDatabase &db, const Progress &progress = {});

// Runs `deleteEveryRow`, which empties `table`. For a record table whose index is whole, the index is cleared
// at once rather than row by row by its triggers (which would read every text again), and stays whole; a
// failure leaves the table and its index as they were. Any other table: only runs `deleteEveryRow`.
void emptyTable(EngineDatabase &db, const QString &table, const std::function<void()> &deleteEveryRow);

// Removes the index of every record table (its triggers first).
void drop(EngineDatabase &db);

// The trigrams of a Like pattern that the index is asked for, and how many rows they leave. Each trigram of
// the pattern is tried from the rarest to the commonest (by the index's own count of the rows that hold it)
// and kept when it leaves fewer rows than those before it, until no row is left or the rows left cost less to
// test than another trigram's list to read; none when the pattern has no run of three characters that the
// index folds as the Like does.
struct TrigramChoice
{
    QStringList trigrams;
    qint64 candidates = 0;
};
TrigramChoice chooseTrigrams(EngineDatabase &db, RecordKind kind, const QString &column, const JetLikePattern &pattern);

// The rows that the index offers for a Like on a column of a record table whose index is whole: a
// condition on the table's key, or nothing when the index cannot narrow the pattern (no trigram, a column
// it does not hold).
std::optional<QString> likeCandidates(
    EngineDatabase &db, RecordKind kind, const QString &column, const JetLikePattern &pattern);

// A prefilter for the statements over `table` when that is a record table with its index whole; else none.
// It reads the index through `db`, which must outlive it.
std::optional<LikePrefilter> prefilterFor(EngineDatabase &db, const QString &table);

} // namespace TextIndex

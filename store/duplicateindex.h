#pragma once

#include "recordkind.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class EngineDatabase;

// The index that finds records holding the same piece twice. For each record body it keeps a hash of its
// words (letter case, punctuation, blanks and formatting set aside) and a MinHash signature over its runs of
// three words; the signature's bands are hashed into buckets, so that bodies that are nearly the same share
// a bucket and no pair of records is ever compared unless they do.
//
// Triggers on the record table only note the keys of changed rows in a small queue table (plain SQL that
// cannot fail, so any SQLite program still writes the collection; on a server, statement triggers that set a
// failure aside); update() brings the signatures of the queued rows up to date before a search. Its objects
// are named "nuvdup_...". On a server, desks bring the index up to date one at a time, step by step, under a
// lock of the collection, so that two of them never index the same rows at once.
namespace DuplicateIndex {

// The name of one of the index's objects for the kind's record table: "" for the signatures, "_buckets",
// "_shared", "_queue", and the triggers "_insert", "_delete" and "_update".
QString objectName(RecordKind kind, const char *part);
// The column of the record's body.
QString bodyColumn(RecordKind kind);

// A body as plain text: an RTF body without its formatting, any other body as it is.
QString plainText(const QString &body);

// True for the names of the index's tables and triggers.
bool isIndexObject(const QString &name);

// The words of a body: its plain text (an RTF body's formatting taken away), letter case folded, split at
// everything that is not a letter or a digit.
QStringList bodyWords(const QString &body);

// Exact hash and signature of a body's words; exact == 0 and an empty signature for a body without words.
struct Signature
{
    std::int64_t exact = 0;
    std::vector<std::uint32_t> minHashes;
};
Signature signatureOf(const QStringList &words);
// The share of equal positions of two signatures: an estimate of the Jaccard similarity of the bodies'
// three-word runs.
double similarity(const Signature &a, const Signature &b);

// Makes the tables and triggers where they are missing and queues every record of such a table (on a server,
// as opening it for writing does); a desk that cannot write leaves them missing. Throws EEngineError.
void ensure(EngineDatabase &db);
// False on a desk that cannot write the kind's index: a file open read-only, a server connection opened
// read-only, a standby replica, a role that may not write the index's tables.
bool canUpdate(EngineDatabase &db, RecordKind kind);
bool isPresent(EngineDatabase &db, RecordKind kind);
// Forgets every signature of the kind, as emptying its table needs, without a row left to bring up to date.
void clear(EngineDatabase &db, RecordKind kind);
// Rows waiting in the queue.
qint64 pending(EngineDatabase &db, RecordKind kind);

// The work (EngineDatabase::holdCollectionWork) under which one desk at a time brings the kind's index up to date.
QString updateWork(RecordKind kind);

// Called with the rows done and the rows to do; false cancels (what is done stays done).
using Progress = std::function<bool(qint64 done, qint64 total)>;
// Brings the signatures of the queued rows up to date, in one transaction per step of rows. False when
// cancelled. Does nothing where canUpdate() is false.
bool update(EngineDatabase &db, RecordKind kind, const Progress &progress = {});

struct Group
{
    // Keys of the records, in key order.
    QList<qint64> keys;
    // True when every body of the group has the same words.
    bool exact = false;
};

// Groups of records whose bodies have the same words, or share at least about half of their three-word runs
// (one sentence changed, one body the other with a paragraph added), and whose titles are the same or empty.
// Reads the signatures as they are: call update() first. Where canUpdate() is false it reads the stored
// signatures of the records not queued and signs the queued ones (without an index, every record) in memory,
// writing nothing. Groups in the order of their first key.
QList<Group> findGroups(EngineDatabase &db, RecordKind kind);

} // namespace DuplicateIndex

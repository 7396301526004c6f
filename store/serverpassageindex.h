#pragma once

#include "passageindex.h"
#include "recordkind.h"

#include <QString>
#include <QStringList>

class ServerConnection;

// The passage index of a collection on a server: per record table a table of verse ranges (int4range, under a GiST
// index, so that "ranges overlapping [a, b]" is an index scan) and a queue of keys to index. The server cannot read
// references, so statement triggers in plain PL/pgSQL queue the key of every record written, by any program, and
// never fail the write. The program indexes what its own transaction queued just before that transaction commits,
// and what others queued (psql, an older program) when it opens the collection and before a passage search. The
// record rows are locked while they are read, so that two desks indexing at once never keep a stale set of ranges.
namespace ServerPassageIndex {

// The tables, the index, the trigger function and the triggers of one record table.
QStringList tableStatements(RecordKind kind);

// The index's parts that an existing collection lacks, with every record queued: the statements that add them.
QStringList missingStatements(ServerConnection &server);

// True when the record table's ranges, queue and triggers are present.
bool isWhole(ServerConnection &server, RecordKind kind);

// Indexes what this connection's open transaction queued; runs before it commits.
void indexOwnQueue(ServerConnection &server);

// Indexes the records queued by others, in steps of one transaction each; false when `progress` cancelled, with
// the steps done kept.
bool catchUp(ServerConnection &server, const PassageIndex::Progress &progress = {});

// The condition on the record table's key for the records on at least one of the spans, in the Jet dialect.
// Queued records are indexed first; on a connection that cannot write they are read and named.
QString overlapCondition(ServerConnection &server, RecordKind kind, const std::vector<PassageIndex::Span> &spans);

} // namespace ServerPassageIndex

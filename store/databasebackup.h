#pragma once

#include "collectioncopy.h"
#include "passageindex.h"

#include <QString>

class EngineDatabase;
class ServerConnection;

// Copies an open database file to `target` through SQLite's online backup, while the connection stays open:
// into a new file beside the target, flushed to disk, then renamed over it. The target is always either
// the file it was or a complete copy; a failure leaves no temporary file. A target that exists keeps its
// permissions. Throws EEngineError that names the target and the reason. A server collection is refused:
// backupServerCollection writes its backup.
void backupDatabase(EngineDatabase &source, const QString &target);

// Writes the collection on the server into a new collection file at `target`, which a desk opens alone: every
// table of a collection file, with the rows of one snapshot of the server (read in one transaction that writes
// nothing, so that what other desks commit meanwhile is either wholly in the file or not at all), their keys and
// the keys the server has given out, and the indexes that opening the file would otherwise have to build (the
// text, passage and duplicate indexes; `reader` reads the passages). Each table's rows are counted in the file
// and on the server before the file takes the target's place, through a new file beside it as backupDatabase
// does. `server` is a connection of its own, outside a transaction. `progress` is told the steps done (the rows
// copied, then the rows indexed) and may cancel. False when cancelled: the target is then as it was and no
// temporary file is left, as after a failure, which throws EEngineError naming the target and the reason.
bool backupServerCollection(ServerConnection &server, const QString &target, const PassageIndex::Reader &reader,
    const CopyProgress &progress = {});

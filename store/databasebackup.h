#pragma once

#include <QString>

class EngineDatabase;

// Copies an open database to `target` through SQLite's online backup, while the connection stays open:
// into a new file beside the target, flushed to disk, then renamed over it. The target is always either
// the file it was or a complete copy; a failure leaves no temporary file. A target that exists keeps its
// permissions. Throws EEngineError that names the target and the reason.
void backupDatabase(EngineDatabase &source, const QString &target);

#pragma once

#include <QString>

// Writing a file safely: build it under a temporary name beside its target, flush it, rename it over the
// target. Each throws EEngineError with the system's reason.

// Flushes a file, or a folder's entries, to disk.
void fsyncPath(const QString &path, bool directory);
// A new empty file in the target's folder under a unique hidden name, with the mode a new file gets.
QString createFileBeside(const QString &target);
// Flushes `file` to disk and renames it over `target` in one step, then flushes the folder. A target that
// exists keeps its permissions.
void replaceFile(const QString &file, const QString &target);

#pragma once

#include "recordkind.h"

#include <QtGlobal>

#include <functional>
#include <vector>

class EngineDatabase;

// What an index kept beside the record tables still has to read before it is whole: the record kinds whose
// index needs building, and their rows in all, which a build's progress counts.
struct PendingIndexBuild
{
    std::vector<RecordKind> kinds;
    qint64 rows = 0;
};

PendingIndexBuild pendingIndexBuild(EngineDatabase &db, const std::function<bool(RecordKind)> &needsBuild);

#include "indexbuild.h"

#include "engine.h"
#include "jetsql.h"
#include "schema.h"

PendingIndexBuild pendingIndexBuild(EngineDatabase &db, const std::function<bool(RecordKind)> &needsBuild)
{
    PendingIndexBuild pending;
    for (const RecordKind kind : kRecordKinds) {
        if (!needsBuild(kind))
            continue;
        pending.kinds.push_back(kind);
        EngineStatement count = db.prepare(
            QStringLiteral("SELECT count(*) FROM %1").arg(sqliteQuoteIdentifier(Schema::recordTableName(kind))));
        count.step();
        pending.rows += count.int64(0);
    }
    return pending;
}

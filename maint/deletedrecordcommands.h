#pragma once

#include "store/deletedrecords.h"

#include <QList>
#include <QString>

class EngineDatabase;

// Restores deleted records as DeletedRecords::restore does, and registers their topics in the topics table
// again, in one transaction.
QList<DeletedRecords::Restored> restoreDeletedRecords(EngineDatabase &db, RecordKind kind, const QList<qint64> &ids);

// What Restore says of the records that came back under new keys; empty when every key was free.
QString takenKeysText(RecordKind kind, const QList<DeletedRecords::Restored> &restored);

#pragma once

#include "store/recordkind.h"

#include <QString>

class TDaoTable;

// What the record commands say and the statements they run, by record kind.
namespace RecordEditing {

QString tableName(RecordKind kind);
// The auto-number key: Number or SermAuto.
QString keyField(RecordKind kind);
// The collection ID that an Update stamps: MorvaneID or Morv-serm-ID.
QString idField(RecordKind kind);
// The statement that opens an empty result, so that New has a dataset to append to.
QString emptyResultStatement(RecordKind kind);
// "To update an illustration record, you must include illustration details." and the sermon text.
QString emptyBodyMessage(RecordKind kind);
// "Illustration data record has been edited - perform database update ?" and the sermon text.
QString recordEditedQuestion(RecordKind kind);
QString deleteQuestion();

// The statement that makes a record's collection ID start ID + key, the sum computed by the database:
// UPDATE [Illustrations] set [MorvaneID] = 1000000 + 42 where [Number] = 42
QString idStatement(RecordKind kind, qint64 startId, qint64 key);

// Runs a statement that returns no rows through the dataset, which is how its bound controls learn of
// the rows it changed, and then gives the dataset back its own statement and parameter values, so that
// re-opening it (sorting by a column) runs the search again. Returns the rows the statement touched.
int executeKeepingStatement(TDaoTable &dataset, const QString &statement);

} // namespace RecordEditing

#pragma once

#include "recordkind.h"
#include "schema.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

class EngineDatabase;

// The deleted records of a collection: a table beside each record table, in the same file or server database, holding
// every column of the deleted rows (the key as a plain number) and why and when they went. A record comes back from
// there by an INSERT into its record table, so every index the record table's triggers keep (the text index and any
// other) takes it back as it took a new record.
namespace DeletedRecords {

enum class Why
{
    Deleted, // by the user
    Withdrawn, // by a supplement's DeleteRecords task; the detail is the supplement's file name
    Merged, // into another record; the detail is that record's collection identifier
};

struct Mark
{
    Why why = Why::Deleted;
    QString detail;
    QDateTime when;
};

// "tblDeletedIllustrations" or "tblDeletedSermons".
QString tableName(RecordKind kind);
bool isDeletedTable(const QString &name);
// The table's definition: the record table's columns, then why and when the record went.
const TableDef &tableDef(RecordKind kind);

// Makes the tables that are missing; a record table the file lacks gets none. Throws EEngineError.
void ensureTables(EngineDatabase &db);
bool hasTable(EngineDatabase &db, RecordKind kind);

// Copies the records whose keys `keySelectJetSql` (a Jet statement, one column) gives into the deleted records,
// marked; the caller then deletes them in the same transaction. Returns the rows copied.
int keep(EngineDatabase &db, RecordKind kind, const QString &keySelectJetSql, const Mark &mark);
int keepKeys(EngineDatabase &db, RecordKind kind, const QList<qint64> &keys, const Mark &mark);

struct Entry
{
    qint64 id = 0;
    RecordKind kind = RecordKind::Illustrations;
    qint64 key = 0;
    QString title;
    // Author of an illustration, preacher of a sermon.
    QString author;
    QDateTime when;
    Why why = Why::Deleted;
    QString detail;
};

// Every deleted record of both kinds, the latest first.
QList<Entry> entries(EngineDatabase &db);
// The line the list shows for why a record went.
QString whyText(const Entry &entry);

struct Restored
{
    qint64 id = 0;
    qint64 oldKey = 0;
    qint64 newKey = 0;
    QString title;
    // The record's Topics, which the topics table may no longer hold.
    QString topics;
    bool keyTaken() const { return oldKey != newKey; }
};

// Puts the records back into their record table under their own keys, or under new keys where a key has
// been taken meanwhile (their collection identifiers stay), and takes them out of the deleted records; in one
// transaction. Ids that are not there are passed over.
QList<Restored> restore(EngineDatabase &db, RecordKind kind, const QList<qint64> &ids);
// Removes deleted records for good; returns how many went.
int deleteForGood(EngineDatabase &db, RecordKind kind, const QList<qint64> &ids);
// Removes the deleted records of both kinds that went more than `days` days before `now`, in one transaction;
// 0 days keeps them forever. Returns how many went.
int purge(EngineDatabase &db, int days, const QDateTime &now);

} // namespace DeletedRecords

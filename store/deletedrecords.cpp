#include "deletedrecords.h"

#include "engine.h"
#include "schema.h"
#include "serverengine.h"

#include <QSet>

#include <algorithm>

namespace {

const QString idColumn = QStringLiteral("DeletedID");
const QString whenColumn = QStringLiteral("DeletedOn");
const QString whyColumn = QStringLiteral("DeletedWhy");
const QString detailColumn = QStringLiteral("DeletedDetail");

QString quoted(const QString &name)
{
    return sqliteQuoteIdentifier(name);
}

const TableDef &makeDeletedTable(RecordKind kind)
{
    static const auto make = [](RecordKind k) {
        const TableDef &records = Schema::recordTable(k);
        TableDef table {DeletedRecords::tableName(k), {}, {}};
        for (ColumnDef column : records.columns) {
            if (column.kind == ColumnKind::AutoNumber)
                column.kind = ColumnKind::Integer;
            column.required = false;
            table.columns.append(column);
        }
        table.columns.append({idColumn, ColumnKind::AutoNumber});
        table.columns.append({whenColumn, ColumnKind::DateTime});
        table.columns.append({whyColumn, ColumnKind::Text, 20});
        table.columns.append({detailColumn, ColumnKind::Text, 255});
        return table;
    };
    static const TableDef illustrations = make(RecordKind::Illustrations);
    static const TableDef sermons = make(RecordKind::Sermons);
    return kind == RecordKind::Illustrations ? illustrations : sermons;
}

QString authorColumn(RecordKind kind)
{
    return kind == RecordKind::Illustrations ? QStringLiteral("Author") : QStringLiteral("Preacher");
}

// The columns that both the record table of the file and the deleted records hold, so that a file whose
// record table lacks a column still moves what it has.
QStringList movedColumns(EngineDatabase &db, RecordKind kind)
{
    const QStringList present = db.columnNames(Schema::recordTableName(kind));
    QStringList columns;
    for (const QString &column : Schema::recordTable(kind).columnNames()) {
        if (present.contains(column, Qt::CaseInsensitive))
            columns.append(column);
    }
    return columns;
}

QString columnList(const QStringList &columns)
{
    QStringList quotedColumns;
    for (const QString &column : columns)
        quotedColumns.append(quoted(column));
    return quotedColumns.join(QStringLiteral(", "));
}

QString whyName(DeletedRecords::Why why)
{
    switch (why) {
    case DeletedRecords::Why::Withdrawn:
        return QStringLiteral("withdrawn");
    case DeletedRecords::Why::Merged:
        return QStringLiteral("merged");
    case DeletedRecords::Why::Deleted:
        break;
    }
    return QStringLiteral("deleted");
}

DeletedRecords::Why whyOf(const QString &name)
{
    if (name == QLatin1String("withdrawn"))
        return DeletedRecords::Why::Withdrawn;
    if (name == QLatin1String("merged"))
        return DeletedRecords::Why::Merged;
    return DeletedRecords::Why::Deleted;
}

} // namespace

namespace DeletedRecords {

// The record's columns as plain values: the key is a number like any other, and nothing is required, so
// that whatever the record table held is kept.
const TableDef &tableDef(RecordKind kind)
{
    return makeDeletedTable(kind);
}

QString tableName(RecordKind kind)
{
    return kind == RecordKind::Illustrations ? QStringLiteral("tblDeletedIllustrations")
                                             : QStringLiteral("tblDeletedSermons");
}

bool isDeletedTable(const QString &name)
{
    return std::any_of(std::begin(kRecordKinds), std::end(kRecordKinds),
        [&](RecordKind kind) { return name.compare(tableName(kind), Qt::CaseInsensitive) == 0; });
}

bool hasTable(EngineDatabase &db, RecordKind kind)
{
    return db.hasTable(tableName(kind)) && !db.isLinkedTable(tableName(kind));
}

void ensureTables(EngineDatabase &db)
{
    // The server adds its tables, with the triggers that tell other desks of changes, as the collection's are.
    if (ServerConnection *server = db.server())
        return server->addDeletedRecordTables();
    for (const RecordKind kind : kRecordKinds) {
        const QString records = Schema::recordTableName(kind);
        if (hasTable(db, kind) || !db.hasTable(records) || db.isLinkedTable(records))
            continue;
        EngineTransaction transaction(db);
        for (const QString &statement : Schema::createStatements(tableDef(kind)))
            db.executeNative(statement);
        transaction.commit();
    }
}

int keep(EngineDatabase &db, RecordKind kind, const QString &keySelectJetSql, const Mark &mark)
{
    QList<qint64> keys;
    EngineStatement select = db.prepareJet(keySelectJetSql);
    while (select.step())
        keys.append(select.int64(0));
    return keepKeys(db, kind, keys, mark);
}

int keepKeys(EngineDatabase &db, RecordKind kind, const QList<qint64> &keys, const Mark &mark)
{
    if (keys.isEmpty())
        return 0;
    ensureTables(db);
    const QString columns = columnList(movedColumns(db, kind));
    EngineStatement copy = db.prepare(
        QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5) SELECT %2, CAST($1 AS TEXT), CAST($2 AS TEXT), CAST($3 AS "
                       "TEXT) FROM %6 WHERE %7 IN (%8)")
            .arg(quoted(tableName(kind)), columns, quoted(whenColumn), quoted(whyColumn), quoted(detailColumn),
                quoted(Schema::recordTableName(kind)), quoted(Schema::recordKeyColumn(kind)), db.keySetSql(4)));
    copy.bind(1, Schema::dateTimeText(mark.when.isValid() ? mark.when : QDateTime::currentDateTime()));
    copy.bind(2, whyName(mark.why));
    copy.bind(3, mark.detail.isEmpty() ? QVariant() : QVariant(mark.detail));
    copy.bind(4, db.keySetValue(keys));
    copy.step();
    return int(db.changes());
}

QList<Entry> entries(EngineDatabase &db)
{
    QList<Entry> all;
    for (const RecordKind kind : kRecordKinds) {
        if (!hasTable(db, kind))
            continue;
        EngineStatement rows
            = db.prepare(QStringLiteral("SELECT %1, %2, %3, %4, %5, %6, %7 FROM %8")
                             .arg(quoted(idColumn), quoted(Schema::recordKeyColumn(kind)),
                                 quoted(QStringLiteral("Title")), quoted(authorColumn(kind)), quoted(whenColumn),
                                 quoted(whyColumn), quoted(detailColumn), quoted(tableName(kind))));
        while (rows.step()) {
            all.append({rows.int64(0), kind, rows.int64(1), rows.text(2), rows.text(3),
                Schema::dateTimeFromText(rows.text(4)), whyOf(rows.text(5)), rows.text(6)});
        }
    }
    std::stable_sort(all.begin(), all.end(),
        [](const Entry &a, const Entry &b) { return a.when != b.when ? a.when > b.when : a.id > b.id; });
    return all;
}

QString whyText(const Entry &entry)
{
    switch (entry.why) {
    case Why::Withdrawn:
        return QStringLiteral("Withdrawn by the supplement %1").arg(entry.detail);
    case Why::Merged:
        return QStringLiteral("Merged into ID %1").arg(entry.detail);
    case Why::Deleted:
        break;
    }
    return QStringLiteral("Deleted");
}

QList<Restored> restore(EngineDatabase &db, RecordKind kind, const QList<qint64> &ids)
{
    QList<Restored> restored;
    if (!hasTable(db, kind))
        return restored;
    const QString table = quoted(tableName(kind));
    const QString records = quoted(Schema::recordTableName(kind));
    const QString key = quoted(Schema::recordKeyColumn(kind));
    const QStringList columns = movedColumns(db, kind);
    QStringList withoutKey = columns;
    withoutKey.removeIf(
        [&](const QString &c) { return c.compare(Schema::recordKeyColumn(kind), Qt::CaseInsensitive) == 0; });
    const QString topics
        = kind == RecordKind::Illustrations ? quoted(QStringLiteral("Topics")) : QStringLiteral("NULL");

    EngineTransaction transaction(db);
    // Whole sets of rows at a time: restoring many records costs little more than moving them.
    EngineStatement read = db.prepare(
        QStringLiteral("SELECT %1, %2, %3, %4, CASE WHEN EXISTS (SELECT 1 FROM %5 WHERE %5.%2 = %6.%2) THEN 1 "
                       "ELSE 0 END FROM %6 WHERE %1 IN (%7) ORDER BY %1")
            .arg(quoted(idColumn), key, quoted(QStringLiteral("Title")), topics, records, table, db.keySetSql(1)));
    read.bind(1, db.keySetValue(ids));
    QSet<qint64> keysBack;
    QList<qint64> ownKeys;
    while (read.step()) {
        Restored done {read.int64(0), read.int64(1), read.int64(1), read.text(2), read.text(3)};
        // A key that another chosen record takes back first is taken too.
        if (read.int64(4) != 0 || keysBack.contains(done.oldKey)) {
            done.newKey = 0;
        } else {
            keysBack.insert(done.oldKey);
            ownKeys.append(done.id);
        }
        restored.append(done);
    }
    if (restored.isEmpty())
        return restored;
    // The records under their own keys first, so that a new key is never one of theirs.
    EngineStatement putBack
        = db.prepare(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 WHERE %4 IN (%5)")
                         .arg(records, columnList(columns), table, quoted(idColumn), db.keySetSql(1)));
    putBack.bind(1, db.keySetValue(ownKeys));
    putBack.step();
    EngineStatement putBackNewKey = db.prepare(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 WHERE %4 = $1")
                                                   .arg(records, columnList(withoutKey), table, quoted(idColumn)));
    QList<qint64> done;
    for (Restored &record : restored) {
        done.append(record.id);
        if (record.newKey != 0)
            continue;
        putBackNewKey.reset();
        putBackNewKey.bind(1, record.id);
        putBackNewKey.step();
        record.newKey = db.lastInsertRowId();
    }
    EngineStatement remove
        = db.prepare(QStringLiteral("DELETE FROM %1 WHERE %2 IN (%3)").arg(table, quoted(idColumn), db.keySetSql(1)));
    remove.bind(1, db.keySetValue(done));
    remove.step();
    transaction.commit();
    return restored;
}

int deleteForGood(EngineDatabase &db, RecordKind kind, const QList<qint64> &ids)
{
    if (!hasTable(db, kind))
        return 0;
    EngineTransaction transaction(db);
    EngineStatement remove
        = db.prepare(QStringLiteral("DELETE FROM %1 WHERE %2 = $1").arg(quoted(tableName(kind)), quoted(idColumn)));
    int removed = 0;
    for (const qint64 id : ids) {
        remove.reset();
        remove.bind(1, id);
        remove.step();
        removed += int(db.changes());
    }
    transaction.commit();
    return removed;
}

int purge(EngineDatabase &db, int days, const QDateTime &now)
{
    if (days <= 0)
        return 0;
    const QString cutoff = Schema::dateTimeText(now.addDays(-days));
    EngineTransaction transaction(db);
    int removed = 0;
    for (const RecordKind kind : kRecordKinds) {
        if (!hasTable(db, kind))
            continue;
        EngineStatement remove = db.prepare(
            QStringLiteral("DELETE FROM %1 WHERE %2 < $1").arg(quoted(tableName(kind)), quoted(whenColumn)));
        remove.bind(1, cutoff);
        remove.step();
        removed += int(db.changes());
    }
    transaction.commit();
    return removed;
}

} // namespace DeletedRecords

#include "databasebackup.h"

#include "duplicateindex.h"
#include "engine.h"
#include "filesync.h"
#include "schema.h"
#include "serverengine.h"
#include "textcollation.h"
#include "textindex.h"

#include <QDir>
#include <QFile>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>

namespace {

using namespace CollectionCopy;

EEngineError backupFailure(const QString &target, const QString &reason)
{
    return EEngineError(
        QStringLiteral("Unable to backup database to '%1': %2").arg(QDir::toNativeSeparators(target), reason));
}

void copyInto(EngineDatabase &source, const QString &file)
{
    sqlite3 *dest = nullptr;
    auto fail = [&dest]() -> EEngineError {
        const QString reason = dest ? QString::fromUtf8(sqlite3_errmsg(dest)) : QStringLiteral("out of memory");
        sqlite3_close(dest);
        return EEngineError(reason);
    };
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &dest, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        throw fail();
    // The file becomes the backup only once it is complete and flushed, so it needs no journal of its own.
    sqlite3_exec(dest, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    sqlite3_backup *backup = sqlite3_backup_init(dest, "main", source.handle(), "main");
    if (!backup)
        throw fail();
    // All pages in one step, so no other writer can come between them.
    const int rc = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
        sqlite3_close(dest);
        throw EEngineError(QString::fromUtf8(sqlite3_errstr(rc)));
    }
    if (finished != SQLITE_OK)
        throw fail();
    if (sqlite3_close(dest) != SQLITE_OK)
        throw fail();
}

// Makes the empty file at `path` a collection file with every table; no index of its own yet.
void createCollectionTables(const QString &path)
{
    sqlite3 *db = nullptr;
    const int opened = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    try {
        if (opened != SQLITE_OK || registerTextCollation(db) != SQLITE_OK)
            throw EEngineError(db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory"));
        Schema::executeSql(db, QStringLiteral("PRAGMA synchronous=OFF; BEGIN"));
        for (const TableDef *table : collectionTables())
            Schema::createTable(db, *table);
        Schema::executeSql(db, QStringLiteral("COMMIT"));
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    if (sqlite3_close(db) != SQLITE_OK)
        throw EEngineError(QString::fromUtf8(sqlite3_errmsg(db)));
}

// The highest key the server has given out for the table's key column, or 0.
qint64 keysGivenOut(ServerConnection &server, const ServerTable &table)
{
    const ServerResult rows = server.run(QStringLiteral("SELECT s.last_value FROM pg_sequences s WHERE "
                                                        "format('%I.%I', s.schemaname, s.sequencename) = "
                                                        "pg_get_serial_sequence($1, $2)"),
        {sqliteQuoteIdentifier(table.name), table.key});
    return PQntuples(rows.get()) > 0 ? QByteArray(PQgetvalue(rows.get(), 0, 0)).toLongLong() : 0;
}

// Copies the rows of one table as the server's snapshot holds them, keys, NULLs and texts as they are.
void copyTable(ServerConnection &server, EngineDatabase &file, const TableDef &table, RowCounter &counter)
{
    const ServerTable *source = server.catalog().table(table.name);
    if (!source)
        return;
    QStringList present;
    for (const ServerColumn &column : source->columns)
        present << column.name;
    const QStringList columns = sharedColumns(table, present);
    QStringList serverColumns;
    for (const QString &column : columns)
        serverColumns << source->column(column)->name;
    const QString key
        = source->key.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + sqliteQuoteIdentifier(source->key);
    // A cursor brings the rows a slice at a time, so a large collection never sits whole in memory.
    server.run(QStringLiteral("DECLARE nuv_backup NO SCROLL CURSOR FOR SELECT %1 FROM %2%3")
                   .arg(quoted(serverColumns).join(QLatin1Char(',')), sqliteQuoteIdentifier(source->name), key));
    EngineStatement insert
        = file.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(sqliteQuoteIdentifier(table.name), quoted(columns).join(QLatin1Char(',')),
                               QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(','))));
    ServerStatement fetch = server.prepare(QStringLiteral("FETCH 1000 FROM nuv_backup"));
    for (bool more = true; more;) {
        fetch.reset();
        more = false;
        while (fetch.step()) {
            more = true;
            for (int c = 0; c < columns.size(); ++c)
                insert.bind(c + 1, fetch.value(c));
            insert.step();
            insert.reset();
            counter.row();
        }
    }
    server.run(QStringLiteral("CLOSE nuv_backup"));
    // A key the server gave out to a row that is gone since is not given out again by the file either.
    if (const QString fileKey = table.keyColumn(); !source->key.isEmpty() && !fileKey.isEmpty()) {
        const qint64 given = keysGivenOut(server, *source);
        EngineStatement keep = file.prepare(QStringLiteral("UPDATE sqlite_sequence SET seq = ?1 WHERE name = ?2 AND "
                                                           "seq < ?1"));
        keep.bind(1, given);
        keep.bind(2, table.name);
        keep.step();
        EngineStatement add = file.prepare(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) SELECT ?2, ?1 "
                                                          "WHERE ?1 > 0 AND NOT EXISTS (SELECT 1 FROM sqlite_sequence "
                                                          "WHERE name = ?2)"));
        add.bind(1, given);
        add.bind(2, table.name);
        add.step();
    }
}

// The text index, the passage index and the duplicate index each read every record once.
constexpr qint64 kIndexSteps = 3;

struct Copied
{
    qint64 rows = 0;
    qint64 records = 0;
    qint64 steps() const { return rows + kIndexSteps * records; }
};

// Reads the server's snapshot into the file, in one transaction on each side, and compares the counts.
Copied copySnapshot(ServerConnection &server, EngineDatabase &file, const CopyProgress &progress)
{
    Copied copied;
    const QList<const TableDef *> tables = collectionTables();
    server.beginReadSnapshot();
    try {
        // The first statement takes the snapshot that every later one reads.
        QList<qint64> counts;
        for (const TableDef *table : tables)
            counts << (server.catalog().table(table->name) ? rowCount(server, table->name) : 0);
        for (const qint64 count : counts)
            copied.rows += count;
        copied.records = counts.value(0) + counts.value(1);
        RowCounter counter(progress, copied.steps());
        counter.tell();
        EngineTransaction transaction(file);
        for (qsizetype t = 0; t < tables.size(); ++t) {
            copyTable(server, file, *tables[t], counter);
            const qint64 inFile = rowCount(file, tables[t]->name);
            if (inFile != counts[t])
                throw EEngineError(QStringLiteral("The backup of %1 holds %2 rows, the server %3.")
                                       .arg(tables[t]->name)
                                       .arg(inFile)
                                       .arg(counts[t]));
            counter.tell();
        }
        transaction.commit();
        server.commit();
    } catch (...) {
        if (server.transactionDepth() > 0)
            server.rollback();
        throw;
    }
    return copied;
}

// Builds what opening the file would otherwise build; false when cancelled.
bool buildIndexes(
    EngineDatabase &file, const PassageIndex::Reader &reader, const CopyProgress &progress, const Copied &copied)
{
    const qint64 total = copied.steps();
    const auto from = [&progress, total](qint64 start) {
        return [&progress, start, total](
                   qint64 done, qint64) { return !progress || progress(std::min(start + done, total), total); };
    };
    if (!TextIndex::build(file, from(copied.rows)))
        return false;
    PassageIndex::attach(file, reader);
    if (!PassageIndex::build(file, from(copied.rows + copied.records)))
        return false;
    DuplicateIndex::ensure(file);
    qint64 start = copied.rows + 2 * copied.records;
    for (const RecordKind kind : kRecordKinds) {
        const qint64 pending = DuplicateIndex::pending(file, kind);
        if (!DuplicateIndex::update(file, kind, from(start)))
            return false;
        start += pending;
    }
    return !progress || progress(total, total);
}

} // namespace

void backupDatabase(EngineDatabase &source, const QString &target)
{
    if (!source.isOpen())
        throw backupFailure(target, QStringLiteral("no database is open"));
    if (source.isServer())
        throw backupFailure(
            target, QStringLiteral("the collection is on a database server, which has no pages to copy as a file"));
    try {
        TemporaryFileBeside file(target);
        copyInto(source, file.path());
        file.commit();
    } catch (const EEngineError &error) {
        throw backupFailure(target, error.message());
    } catch (const EFileError &error) {
        throw backupFailure(target, error.reason());
    }
}

bool backupServerCollection(
    ServerConnection &server, const QString &target, const PassageIndex::Reader &reader, const CopyProgress &progress)
{
    try {
        TemporaryFileBeside file(target);
        createCollectionTables(file.path());
        EngineDatabase copy;
        copy.open(file.path());
        copy.executeNative(QStringLiteral("PRAGMA synchronous=OFF"));
        if (!buildIndexes(copy, reader, progress, copySnapshot(server, copy, progress)))
            return false;
        copy.close();
        file.commit();
    } catch (const Cancelled &) {
        return false;
    } catch (const EEngineError &error) {
        throw backupFailure(target, error.message());
    } catch (const EFileError &error) {
        throw backupFailure(target, error.reason());
    }
    return true;
}

#include "servercopy.h"

#include "engine.h"
#include "errors.h"
#include "schema.h"
#include "serverengine.h"
#include "serverschema.h"

#include <libpq-fe.h>

namespace {

using namespace CollectionCopy;

// Drops the table's own indexes that it holds and gives the statements that build them again: an index built
// once over all the rows costs far less than one kept up row by row through the copy.
QStringList dropIndexesOf(ServerConnection &server, const TableDef &table)
{
    QStringList rebuild;
    for (const QString &statement : ServerSchema::tableStatements(table)) {
        const QLatin1String create("CREATE INDEX ");
        const qsizetype on = statement.indexOf(QLatin1String("\" ON "));
        if (!statement.startsWith(create) || on < 0)
            continue;
        const QString name = statement.mid(create.size(), on + 1 - create.size());
        const ServerResult found = server.run(QStringLiteral("SELECT to_regclass($1) IS NOT NULL"), {name});
        if (QByteArray(PQgetvalue(found.get(), 0, 0)) != "t")
            continue;
        server.run(QStringLiteral("DROP INDEX %1").arg(name));
        rebuild << statement;
    }
    return rebuild;
}

// The highest key the file's table has given out, deleted records' included; 0 when it keeps no count.
qint64 keysGiven(EngineDatabase &file, const QString &table)
{
    EngineStatement counted = file.prepare(
        QStringLiteral("SELECT 1 FROM main.sqlite_schema WHERE type = 'table' AND name = 'sqlite_sequence'"));
    if (!counted.step())
        return 0;
    EngineStatement given = file.prepare(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?1"));
    given.bind(1, table);
    return given.step() ? given.int64(0) : 0;
}

bool holdsNoRecords(ServerConnection &server)
{
    for (const TableDef *table : recordAndTopicTables()) {
        if (server.catalog().table(table->name) && rowCount(server, table->name) > 0)
            return false;
    }
    return true;
}

} // namespace

bool serverCollectionIsEmpty(const QString &address, ServerPrompts *prompts)
{
    ServerConnection server;
    // Taken as it is: a database that is no collection yet holds no records, and asking leave to make it one
    // is for the connect that writes.
    server.open(address, prompts, true, false);
    return holdsNoRecords(server);
}

bool copyCollectionToServer(
    const QString &path, const QString &address, ServerPrompts *prompts, const CopyProgress &progress)
{
    EngineDatabase file;
    file.open(path, false, true);
    ServerConnection server;
    server.open(address, prompts, false);
    if (!holdsNoRecords(server))
        throw EEngineError(QStringLiteral("The %1 holds records already. NUV copies a collection only into an "
                                          "empty one, so that nothing there is lost.")
                               .arg(server.where()));

    QList<const TableDef *> tables;
    qint64 total = 0;
    // The deleted records come along, so that Restore on the server still brings them back.
    for (const TableDef *table : collectionTables()) {
        if (file.hasTable(table->name)) {
            tables << table;
            total += rowCount(file, table->name);
        }
    }
    RowCounter counter(progress, total);
    try {
        counter.tell();
    } catch (const Cancelled &) {
        return false;
    }

    server.beginTransaction();
    try {
        for (const TableDef *table : tables) {
            const QStringList columns = quoted(sharedColumns(*table, file.columnNames(table->name)));
            EngineStatement rows
                = file.prepare(QStringLiteral("SELECT %1 FROM %2")
                                   .arg(columns.join(QLatin1Char(',')), sqliteQuoteIdentifier(table->name)));
            const QStringList rebuild = dropIndexesOf(server, *table);
            server.copyRows(sqliteQuoteIdentifier(table->name), columns, [&](QVariantList &values) {
                if (!rows.step())
                    return false;
                values.clear();
                for (int c = 0; c < columns.size(); ++c)
                    values << rows.value(c);
                counter.row();
                return true;
            });
            for (const QString &statement : rebuild)
                server.run(statement);
            const QString key = table->keyColumn();
            // The keys go on after the highest the file ever gave, so that a record added on the server never
            // takes the key of one deleted before the copy.
            if (!key.isEmpty())
                server.run(
                    QStringLiteral("SELECT setval(pg_get_serial_sequence($1, $2), greatest(1, (SELECT max(%1) "
                                   "FROM %2), $3::bigint), (SELECT max(%1) FROM %2) IS NOT NULL OR $3::bigint > 0)")
                        .arg(sqliteQuoteIdentifier(key), sqliteQuoteIdentifier(table->name)),
                    {sqliteQuoteIdentifier(table->name), key, QString::number(keysGiven(file, table->name))});
            const qint64 expected = rowCount(file, table->name);
            const qint64 copied = rowCount(server, table->name);
            if (copied != expected)
                throw EEngineError(QStringLiteral("The copy of %1 holds %2 rows, the file %3. Nothing was copied.")
                                       .arg(table->name)
                                       .arg(copied)
                                       .arg(expected));
        }
        counter.tell(total);
        server.commit();
    } catch (const Cancelled &) {
        server.rollback();
        return false;
    } catch (...) {
        server.rollback();
        throw;
    }
    return true;
}

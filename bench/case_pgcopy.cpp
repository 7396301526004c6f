#include "benchcase.h"
#include "gen/collectiongen.h"

#include "store/engine.h"
#include "store/schema.h"
#include "store/servercopy.h"
#include "store/serverengine.h"
#include "store/serverschema.h"
#include "support/servertest.h"

#include <QTextStream>

#include <libpq-fe.h>

#include <stdexcept>
#include <vector>

// Copying a collection file onto a server (the test server of scripts/pg-test-server.sh, as the other cases
// on a server use it).

namespace {

constexpr int illustrations = 100000;

struct TableRows
{
    QString quotedTable;
    QStringList quotedColumns;
    std::vector<QVariantList> rows;
};

// Every row of the file's record tables, read beforehand, so that the reference times the server alone.
std::vector<TableRows> readRows(const QString &file)
{
    EngineDatabase source;
    source.open(file, false, true);
    std::vector<TableRows> tables;
    for (const TableDef *table : {&Schema::illustrations(), &Schema::sermons(), &Schema::illustrationTopics()}) {
        if (!source.hasTable(table->name))
            continue;
        TableRows t {sqliteQuoteIdentifier(table->name), {}, {}};
        const QStringList present = source.columnNames(table->name);
        for (const QString &column : table->columnNames()) {
            if (present.contains(column, Qt::CaseInsensitive))
                t.quotedColumns << sqliteQuoteIdentifier(column);
        }
        EngineStatement rows = source.prepare(
            QStringLiteral("SELECT %1 FROM %2").arg(t.quotedColumns.join(QLatin1Char(',')), t.quotedTable));
        while (rows.step()) {
            QVariantList values;
            for (int c = 0; c < t.quotedColumns.size(); ++c)
                values << rows.value(c);
            t.rows.push_back(std::move(values));
        }
        tables.push_back(std::move(t));
    }
    return tables;
}

// The server alone: the same tables made without their indexes, the rows by COPY, then the indexes built.
void loadThenIndex(const QString &address, const std::vector<TableRows> &tables)
{
    ServerConnection server;
    server.open(address, nullptr, false, false);
    QStringList indexes;
    server.beginTransaction();
    for (const QString &statement : ServerSchema::collectionStatements()) {
        if (statement.startsWith(QLatin1String("CREATE INDEX")))
            indexes << statement;
        else
            server.run(statement);
    }
    server.refreshCatalog();
    for (const TableRows &t : tables) {
        size_t next = 0;
        server.copyRows(t.quotedTable, t.quotedColumns, [&](QVariantList &values) {
            if (next == t.rows.size())
                return false;
            values = t.rows[next++];
            return true;
        });
    }
    for (const QString &statement : indexes)
        server.run(statement);
    server.commit();
}

qint64 illustrationCount(const QString &address)
{
    ServerConnection server;
    server.open(address, nullptr, true);
    return QByteArray(PQgetvalue(server.run(QStringLiteral("SELECT count(*) FROM \"Illustrations\"")).get(), 0, 0))
        .toLongLong();
}

double runServerCopy(const QStringList &)
{
    QTextStream out(stdout);
    const QString file = cachedCollection(illustrations, 0);
    const std::vector<TableRows> tables = readRows(file);
    ScriptedServerPrompts yes;
    QString ourAddress;
    const BenchTimes times = benchBestByTurns(
        3, [&] { loadThenIndex(createServerDatabase(), tables); },
        [&] {
            ourAddress = createServerDatabase();
            if (!copyCollectionToServer(file, ourAddress, &yes))
                throw std::runtime_error("the copy was cancelled");
        });
    const qint64 copied = illustrationCount(ourAddress);
    if (copied != illustrations)
        throw std::runtime_error(QStringLiteral("the copy holds %1 illustrations").arg(copied).toStdString());
    out << "records: " << copied << "\n";
    out << "copying the collection file onto the server: " << QString::number(times.oursMs, 'f', 1) << " ms\n";
    out << "the server alone: COPY of the same rows into the same tables, then their indexes: "
        << QString::number(times.referenceMs, 'f', 1) << " ms\n";
    out.flush();
    return times.oursMs / times.referenceMs;
}

const BenchRegistrar copyCase(QStringLiteral("pg-copy"),
    QStringLiteral("on a server: copying the collection file of 100,000 records onto an empty server collection, "
                   "against the server alone loading the same rows by COPY into the same tables and then building "
                   "the same indexes"),
    runServerCopy);

} // namespace

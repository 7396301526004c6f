#include "benchcase.h"
#include "gen/collectiongen.h"

#include "scripture/references.h"
#include "search/passagesearch.h"
#include "store/passageindex.h"

#include "store/daorecordset.h"
#include "store/engine.h"
#include "store/errors.h"
#include "store/serverengine.h"
#include "store/serverschema.h"
#include "store/tdaodatabase.h"
#include "store/tdaotable.h"
#include "support/servertest.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTextStream>
#include <QThread>

#include <libpq-fe.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <vector>

// The cases on a collection on a PostgreSQL server: the test server of scripts/pg-test-server.sh
// (". scripts/pg-test-server.sh; nuv_pg_start" as root starts one and sets NUV_TEST_PGHOST).

namespace {

constexpr int illustrations = 100000;
constexpr int repeats = 5;

// The generated collection of 100,000 illustrations on the server, copied once and kept while the server runs.
QString serverCollection()
{
    const QString address = serverSchemaAddress(QStringLiteral("nuv_bench_%1").arg(illustrations));
    ScriptedServerPrompts yes;
    EngineDatabase server;
    server.setServerPrompts(&yes);
    server.open(address);
    ServerConnection &connection = *server.server();
    if (QByteArray(PQgetvalue(connection.run(QStringLiteral("SELECT count(*) FROM \"Illustrations\"")).get(), 0, 0))
            .toInt()
        == illustrations)
        return address;
    QTextStream(stdout) << "copying the collection to the server (once while it runs)...\n" << Qt::flush;
    const QString file = cachedCollection(illustrations, 0);
    EngineDatabase source;
    source.open(file, false, true);
    EngineTransaction transaction(server);
    // The trigram indexes are made after the rows, in one pass each, as a server's bulk load is done.
    connection.runScript(QStringLiteral("TRUNCATE \"Illustrations\""));
    const ServerResult indexes = connection.run(QStringLiteral(
        "SELECT indexname FROM pg_indexes WHERE schemaname = current_schema() AND indexname LIKE 'nuvindex%'"));
    for (int r = 0; r < PQntuples(indexes.get()); ++r)
        connection.runScript(QStringLiteral("DROP INDEX %1")
                                 .arg(sqliteQuoteIdentifier(QString::fromUtf8(PQgetvalue(indexes.get(), r, 0)))));
    const QStringList columns = Schema::illustrations().columnNames();
    QStringList quoted;
    QStringList marks;
    for (const QString &c : columns) {
        quoted << sqliteQuoteIdentifier(c);
        marks << QStringLiteral("$%1").arg(marks.size() + 1);
    }
    EngineStatement rows = source.prepare(
        QStringLiteral("SELECT %1 FROM Illustrations ORDER BY Number").arg(quoted.join(QLatin1Char(','))));
    EngineStatement insert = server.prepare(QStringLiteral("INSERT INTO \"Illustrations\" (%1) OVERRIDING SYSTEM VALUE "
                                                           "VALUES (%2)")
                                                .arg(quoted.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
    while (rows.step()) {
        for (int c = 0; c < columns.size(); ++c)
            insert.bind(c + 1, rows.value(c));
        insert.step();
        insert.reset();
    }
    connection.runScript(QStringLiteral("SET maintenance_work_mem = '256MB'"));
    for (const QString &statement : ServerSchema::tableStatements(Schema::illustrations())) {
        if (statement.contains(QLatin1String("gin_trgm_ops")))
            connection.run(statement);
    }
    connection.runScript(QStringLiteral("SELECT setval(pg_get_serial_sequence('\"Illustrations\"', 'Number'), "
                                        "(SELECT max(\"Number\") FROM \"Illustrations\"))"));
    transaction.commit();
    connection.runScript(QStringLiteral("VACUUM ANALYZE \"Illustrations\""));
    return address;
}

qint64 firstNumber(ServerConnection &connection, const QString &sql)
{
    return QByteArray(PQgetvalue(connection.run(sql).get(), 0, 0)).toLongLong();
}

// What a search shows: its exact count and its first page of rows.
int openCountAndFirstPage(TDaoTable &table)
{
    table.Open();
    const int count = table.RecordCount();
    for (int row = 0; row < std::min(count, 64); ++row) {
        table.moveToRow(row);
        for (int f = 0; f < table.FieldCount(); ++f)
            table.Fields(f).Value();
    }
    table.Close();
    return count;
}

double runServerSearch(const QStringList &)
{
    QTextStream out(stdout);
    const QString address = serverCollection();
    TDaoDatabase db;
    TDaoTable table;
    benchOpenDataset(
        db, table, address, QStringLiteral("SELECT * FROM [Illustrations] WHERE [Illustration] Like \"*grace*\""));
    ServerConnection reference;
    reference.open(address, nullptr, true);
    // The server alone, reading every body: its own letter case rule, no index.
    reference.runScript(QStringLiteral("SET enable_bitmapscan = off; SET enable_indexscan = off"));
    const QString ilike
        = QStringLiteral("SELECT count(*) FROM \"Illustrations\" WHERE \"Illustration\" ILIKE '%grace%'");
    const qint64 scanned = firstNumber(reference, ilike);
    const int counted = openCountAndFirstPage(table);
    const BenchTimes times = benchBestByTurns(
        repeats, [&] { firstNumber(reference, ilike); }, [&] { openCountAndFirstPage(table); });
    out << "records: " << illustrations << ", Like \"*grace*\": " << counted << " (ILIKE: " << scanned << ")\n";
    out << "search, its count and first page: " << QString::number(times.oursMs, 'f', 1) << " ms\n";
    out << "the server's ILIKE count over every body: " << QString::number(times.referenceMs, 'f', 1) << " ms\n";
    out.flush();
    return times.oursMs / times.referenceMs;
}

double runServerOpenKeyset(const QStringList &)
{
    QTextStream out(stdout);
    const QString address = serverCollection();
    TDaoDatabase db;
    TDaoTable table;
    benchOpenDataset(db, table, address, QStringLiteral("SELECT * FROM [Illustrations]"));
    ServerConnection reference;
    reference.open(address, nullptr, true);
    const auto countAndPage = [&] {
        firstNumber(reference, QStringLiteral("SELECT count(*) FROM \"Illustrations\""));
        reference.run(QStringLiteral("SELECT * FROM \"Illustrations\" ORDER BY \"Number\" LIMIT 64"));
    };
    const int counted = openCountAndFirstPage(table);
    if (counted != illustrations)
        throw std::runtime_error(QStringLiteral("the dataset counted %1").arg(counted).toStdString());
    const BenchTimes times = benchBestByTurns(repeats, countAndPage, [&] { openCountAndFirstPage(table); });
    out << "records: " << counted << "\n";
    out << "dataset open, exact count and first page: " << QString::number(times.oursMs, 'f', 1) << " ms\n";
    out << "count(*) and the first page by key: " << QString::number(times.referenceMs, 'f', 1) << " ms\n";
    out.flush();
    return times.oursMs / times.referenceMs;
}

double runServerEdit(const QStringList &)
{
    QTextStream out(stdout);
    constexpr int edits = 1000;
    const QString address = serverCollection();
    TDaoDatabase db;
    TDaoTable table;
    benchOpenDataset(db, table, address, QStringLiteral("SELECT * FROM [Illustrations]"));
    table.Open();
    ServerConnection reference;
    reference.open(address, nullptr, false);
    int round = 0;
    const auto ours = [&] {
        ++round;
        for (int row = 0; row < edits; ++row) {
            table.moveToRow(row);
            table.Edit();
            table.FieldByName(QStringLiteral("Title")).setAsString(QStringLiteral("Edited %1 %2").arg(round).arg(row));
            table.FieldByName(QStringLiteral("Rating")).setAsInteger(row % 5);
            table.Post();
        }
    };
    const auto alone = [&] {
        ++round;
        for (int row = 0; row < edits; ++row) {
            reference.run(
                QStringLiteral("UPDATE \"Illustrations\" SET \"Title\" = $1, \"Rating\" = $2 WHERE \"Number\" = $3"),
                {QStringLiteral("Edited %1 %2").arg(round).arg(row), row % 5, qint64(table.bookmarkAt(row).key())});
        }
    };
    const BenchTimes times = benchBestByTurns(3, alone, ours);
    out << "edits: " << edits << "\n";
    out << "through the dataset (Edit, two fields, Post): " << QString::number(times.oursMs, 'f', 1) << " ms\n";
    out << "the same UPDATEs on one connection: " << QString::number(times.referenceMs, 'f', 1) << " ms\n";
    out.flush();
    return times.oursMs / times.referenceMs;
}

// Several desks editing random records at once, some of them the same ones: each edit appends its own mark to
// the title it read, so a mark missing from a title in the end is an update lost. Each desk is a thread with a
// connection of its own, as a desk process has; the reference sends the same appends over one connection.
double runServerDesks(const QStringList &)
{
    QTextStream out(stdout);
    constexpr int desks = 8;
    constexpr int editsPerDesk = 500;
    constexpr int sharedRecords = 40;
    const QString address = serverCollection();
    ServerConnection reference;
    reference.open(address, nullptr, false);
    const ServerResult keys = reference.run(QStringLiteral("SELECT \"Number\" FROM \"Illustrations\" ORDER BY 1"));
    std::vector<qint64> numbers(size_t(PQntuples(keys.get())));
    for (size_t i = 0; i < numbers.size(); ++i)
        numbers[i] = QByteArray(PQgetvalue(keys.get(), int(i), 0)).toLongLong();
    // Each desk's records: one edit in five goes to a few records that every desk edits.
    std::vector<std::vector<qint64>> plan(desks);
    QRandomGenerator random(30);
    for (auto &records : plan) {
        for (int e = 0; e < editsPerDesk; ++e)
            records.push_back(
                e % 5 == 0 ? numbers[random.bounded(sharedRecords)] : numbers[random.bounded(int(numbers.size()))]);
    }
    // Marks of an earlier run go first; a memo takes every mark a record gets.
    const auto clearMarks = [&] {
        reference.runScript(QStringLiteral("UPDATE \"Illustrations\" SET \"Text\" = '' WHERE \"Text\" LIKE '%|%'"));
    };
    clearMarks();

    std::atomic<int> conflicts {0};
    std::atomic<int> failures {0};
    std::vector<QStringList> written(desks);
    QElapsedTimer clock;
    clock.start();
    std::vector<std::unique_ptr<QThread>> threads;
    for (int d = 0; d < desks; ++d) {
        threads.emplace_back(QThread::create([&, d] {
            TDaoDatabase db;
            TDaoTable table;
            benchOpenDataset(db, table, address, QStringLiteral("SELECT * FROM [Illustrations]"));
            table.Open();
            for (int e = 0; e < editsPerDesk; ++e) {
                const QString mark = QStringLiteral("|%1.%2").arg(d).arg(e);
                table.GotoBookmark(TBookmark(plan[size_t(d)][size_t(e)]));
                table.Edit();
                TField &marks = table.FieldByName(QStringLiteral("Text"));
                marks.setAsString(marks.AsString() + mark);
                try {
                    table.Post();
                    written[size_t(d)] << mark;
                } catch (const EDatabaseError &error) {
                    ++(error.message() == DaoRecordset::writeConflictMessage() ? conflicts : failures);
                    table.Cancel();
                }
            }
        }));
        threads.back()->start();
    }
    for (auto &thread : threads)
        thread->wait();
    const double desksMs = double(clock.nsecsElapsed()) / 1e6;

    const ServerResult titles = reference.run(
        QStringLiteral("SELECT string_agg(\"Text\", '|') FROM \"Illustrations\" WHERE \"Text\" LIKE '%|%'"));
    const QString all = QString::fromUtf8(PQgetvalue(titles.get(), 0, 0)) + QLatin1Char('|');
    int lost = 0;
    int posted = 0;
    for (const QStringList &marks : written) {
        for (const QString &mark : marks) {
            ++posted;
            if (!all.contains(mark + QLatin1Char('|')))
                ++lost;
        }
    }
    clearMarks();

    clock.restart();
    for (int d = 0; d < desks; ++d) {
        for (int e = 0; e < editsPerDesk; ++e)
            reference.run(
                QStringLiteral(
                    "UPDATE \"Illustrations\" SET \"Text\" = coalesce(\"Text\", '') || $1 WHERE \"Number\" = $2"),
                {QStringLiteral("|%1.%2").arg(d).arg(e), plan[size_t(d)][size_t(e)]});
    }
    const double aloneMs = double(clock.nsecsElapsed()) / 1e6;
    clearMarks();

    out << "desks: " << desks << " threads, each with its own connection, " << editsPerDesk << " edits each\n";
    out << "edits posted: " << posted << ", write conflicts reported: " << conflicts.load()
        << ", lost updates: " << lost << "\n";
    out << "the desks at once: " << QString::number(desksMs, 'f', 1) << " ms\n";
    out << "the same appends over one connection: " << QString::number(aloneMs, 'f', 1) << " ms\n";
    out.flush();
    return desksMs / aloneMs;
}

// Find Passage on the server, its count and first page, against the server's ILIKE over every Text. The first run
// indexes the collection (queued when it was copied), as the first desk that opens it for writing does.
double runServerPassage(const QStringList &)
{
    QTextStream out(stdout);
    const QString address = serverCollection();
    TDaoDatabase db;
    TDaoTable table;
    benchOpenDataset(db, table, address, QString());
    EngineDatabase &engine = db.engineDatabase();
    PassageIndex::attach(engine, PassageSearch::recordSpans);
    QElapsedTimer built;
    built.start();
    PassageIndex::build(engine);
    const double buildMs = double(built.nsecsElapsed()) / 1e6;
    const std::vector<Scripture::VerseRange> luke15 = Scripture::readPassage(QStringLiteral("Luke 15")).ranges;
    const auto ours = [&] {
        table.SQL().Clear();
        table.SQL().Add(PassageSearch::statement(engine, RecordKind::Illustrations, luke15));
        return openCountAndFirstPage(table);
    };
    ServerConnection reference;
    reference.open(address, nullptr, true);
    reference.runScript(QStringLiteral("SET enable_bitmapscan = off; SET enable_indexscan = off"));
    const QString ilike = QStringLiteral("SELECT count(*) FROM \"Illustrations\" WHERE \"Text\" ILIKE '%Luke%'");
    const qint64 named = firstNumber(reference, ilike);
    const int counted = ours();
    const BenchTimes times = benchBestByTurns(
        repeats, [&] { firstNumber(reference, ilike); }, [&] { ours(); });
    out << "records: " << illustrations << ", on Luke 15: " << counted << ", Text ILIKE '%Luke%': " << named << "\n";
    out << "catching up on the queue when opened: " << QString::number(buildMs / 1000.0, 'f', 1) << " s\n";
    out << "Find Passage Luke 15, count and first page: " << QString::number(times.oursMs, 'f', 1) << " ms\n";
    out << "the server's ILIKE count over every Text: " << QString::number(times.referenceMs, 'f', 1) << " ms\n";
    out.flush();
    return times.oursMs / times.referenceMs;
}

const BenchRegistrar search(QStringLiteral("pg-search"),
    QStringLiteral("on a server: Like \"*grace*\" over Illustration of 100,000 records, its count and first page, "
                   "against the server's ILIKE '%grace%' count read from every body"),
    runServerSearch);
const BenchRegistrar openKeyset(QStringLiteral("pg-open-keyset"),
    QStringLiteral("on a server: opening 100,000 illustrations with their exact count and first page, against "
                   "count(*) and the first page by key"),
    runServerOpenKeyset);
const BenchRegistrar edit(QStringLiteral("pg-edit"),
    QStringLiteral("on a server: 1,000 record edits through the dataset, against the same UPDATEs on one connection"),
    runServerEdit);
const BenchRegistrar desksCase(QStringLiteral("pg-desks"),
    QStringLiteral("on a server: 8 desks making 500 edits each of random records, some the same, against the same "
                   "edits over one connection; lost updates and conflicts"),
    runServerDesks);
const BenchRegistrar passageCase(QStringLiteral("pg-passage"),
    QStringLiteral("on a server: Find Passage of Luke 15 over 100,000 illustrations, its count and first page, "
                   "against the server's ILIKE '%Luke%' count read from every Text"),
    runServerPassage);

} // namespace

#include "benchcase.h"
#include "benchserver.h"

#include "scripture/references.h"
#include "search/passagesearch.h"
#include "store/passageindex.h"

#include "store/serverengine.h"
#include "store/tdaodatabase.h"
#include "store/tdaotable.h"

#include <QElapsedTimer>
#include <QTextStream>

#include <libpq-fe.h>

#include <stdexcept>

// Searches, opening and edits on a collection on a PostgreSQL server (see benchserver.h for the server).

namespace {

constexpr int illustrations = 100000;
constexpr int repeats = 5;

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
    const QString address = benchServerCollection(illustrations);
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
    const QString address = benchServerCollection(illustrations);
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
    const QString address = benchServerCollection(illustrations);
    TDaoDatabase db;
    TDaoTable table;
    benchOpenDataset(db, table, address, QStringLiteral("SELECT * FROM [Illustrations]"));
    // As the program's desks edit: with the passage index kept in each write's transaction.
    PassageIndex::attach(db.engineDatabase(), PassageSearch::recordSpans);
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

// Find Passage on the server, its count and first page, against the server's ILIKE over every Text. The first run
// indexes the collection (queued when it was copied), as the first desk that opens it for writing does.
double runServerPassage(const QStringList &)
{
    QTextStream out(stdout);
    const QString address = benchServerCollection(illustrations);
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
const BenchRegistrar passageCase(QStringLiteral("pg-passage"),
    QStringLiteral("on a server: Find Passage of Luke 15 over 100,000 illustrations, its count and first page, "
                   "against the server's ILIKE '%Luke%' count read from every Text"),
    runServerPassage);

} // namespace

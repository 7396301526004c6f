#include "benchcase.h"
#include "gen/collectiongen.h"

#include "store/tdaodatabase.h"
#include "store/tdaotable.h"

#include <QTextStream>

#include <sqlite3.h>

#include <stdexcept>

namespace {

constexpr int illustrations = 1000000;
constexpr int repeats = 5;

// SQLite alone, on a connection of its own: every rowid of the table.
qint64 readAllRowids(sqlite3 *db)
{
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT rowid FROM Illustrations", -1, &stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    qint64 count = 0;
    qint64 sum = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        sum += sqlite3_column_int64(stmt, 0);
        ++count;
    }
    sqlite3_finalize(stmt);
    return sum == 0 ? 0 : count;
}

// The program's path: the dataset opens the statement (keys only) and counts.
int openAndCount(TDaoTable &table)
{
    table.Open();
    const int count = table.RecordCount();
    table.Close();
    return count;
}

double runOpenKeyset(const QStringList &)
{
    QTextStream out(stdout);
    const QString path = cachedCollection(illustrations, 0);

    TDaoDatabase db;
    TDaoTable table;
    benchOpenDataset(db, table, path, QStringLiteral("SELECT * FROM [Illustrations]"));
    const BenchSqlite reference(path);

    // Both read the file once first, so that neither pays for the cold cache.
    const qint64 expected = readAllRowids(reference.handle());
    const int counted = openAndCount(table);
    if (counted != expected)
        throw std::runtime_error(
            QStringLiteral("counts differ: dataset %1, SQLite %2").arg(counted).arg(expected).toStdString());

    const BenchTimes times = benchBestByTurns(
        repeats, [&] { readAllRowids(reference.handle()); }, [&] { openAndCount(table); });

    out << "records: " << counted << "\n";
    out << "TDaoTable Open + RecordCount of SELECT * FROM [Illustrations]: " << QString::number(times.oursMs, 'f', 1)
        << " ms\n";
    out << "SQLite reading every rowid: " << QString::number(times.referenceMs, 'f', 1) << " ms\n";
    out.flush();
    return times.oursMs / times.referenceMs;
}

const BenchRegistrar registrar(QStringLiteral("open-keyset"),
    QStringLiteral("Open SELECT * FROM [Illustrations] on 1,000,000 records and read "
                   "RecordCount, against SQLite reading all rowids"),
    runOpenKeyset);

} // namespace

#include "benchcase.h"
#include "gen/collectiongen.h"

#include "store/tdaodatabase.h"
#include "store/tdaotable.h"

#include <QFile>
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
    db.F_Set_Database(path);
    db.Open();
    TDaoTable table;
    table.setDatabase(&db);
    table.SQL().Add(QStringLiteral("SELECT * FROM [Illustrations]"));

    sqlite3 *reference = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &reference, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        const std::string message = sqlite3_errmsg(reference);
        sqlite3_close(reference);
        throw std::runtime_error(message);
    }

    // Both read the file once first, so that neither pays for the cold cache.
    const qint64 expected = readAllRowids(reference);
    const int counted = openAndCount(table);
    if (counted != expected) {
        sqlite3_close(reference);
        throw std::runtime_error(
            QStringLiteral("counts differ: dataset %1, SQLite %2").arg(counted).arg(expected).toStdString());
    }

    double oursMs = 1e300;
    double referenceMs = 1e300;
    for (int i = 0; i < repeats; ++i) {
        referenceMs = std::min(referenceMs, benchBestMs(1, [&] { readAllRowids(reference); }));
        oursMs = std::min(oursMs, benchBestMs(1, [&] { openAndCount(table); }));
    }
    sqlite3_close(reference);

    out << "records: " << counted << "\n";
    out << "TDaoTable Open + RecordCount of SELECT * FROM [Illustrations]: " << QString::number(oursMs, 'f', 1)
        << " ms\n";
    out << "SQLite reading every rowid: " << QString::number(referenceMs, 'f', 1) << " ms\n";
    out.flush();
    return oursMs / referenceMs;
}

const BenchRegistrar registrar(QStringLiteral("open-keyset"),
    QStringLiteral("Open SELECT * FROM [Illustrations] on 1,000,000 records and read "
                   "RecordCount, against SQLite reading all rowids"),
    runOpenKeyset);

} // namespace

#include "benchcase.h"
#include "gen/collectiongen.h"

#include "store/tdaodatabase.h"
#include "store/tdaotable.h"

#include <QTextStream>

#include <sqlite3.h>

#include <stdexcept>

namespace {

constexpr int illustrations = 100000;
constexpr int repeats = 3;

// SQLite alone: one plain SELECT * over the same rows, every column read as the engine hands it over.
qint64 plainSelectAll(sqlite3 *db)
{
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT * FROM Illustrations", -1, &stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    const int columns = sqlite3_column_count(stmt);
    qint64 bytes = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_INTEGER:
                bytes += sqlite3_column_int64(stmt, c) & 1;
                break;
            case SQLITE_TEXT:
                sqlite3_column_text(stmt, c);
                bytes += sqlite3_column_bytes(stmt, c);
                break;
            default:
                break;
            }
        }
    }
    sqlite3_finalize(stmt);
    return bytes;
}

// The grid's path: every field of every row by position, through the dataset's page cache.
qint64 scrollAll(TDaoTable &table)
{
    qint64 touched = 0;
    const int rows = table.RecordCount();
    const int fields = table.FieldCount();
    for (int row = 0; row < rows; ++row) {
        for (int f = 0; f < fields; ++f) {
            const QVariant value = table.valueAt(row, f);
            touched += value.typeId() == QMetaType::QString ? value.toString().size() : 1;
        }
    }
    return touched;
}

double runScroll(const QStringList &)
{
    QTextStream out(stdout);
    const QString path = cachedCollection(illustrations, 0);

    TDaoDatabase db;
    TDaoTable table;
    benchOpenDataset(db, table, path, QStringLiteral("SELECT * FROM [Illustrations]"));

    // The first pass, before anything else ran, also gives the memory the dataset adds.
    const long rssBefore = benchPeakRssKb();
    table.Open();
    const double firstMs = benchBestMs(1, [&] { scrollAll(table); });
    const long addedKb = benchPeakRssKb() - rssBefore;

    const BenchSqlite reference(path);
    plainSelectAll(reference.handle());

    const BenchTimes times = benchBestByTurns(
        repeats, [&] { plainSelectAll(reference.handle()); }, [&] { scrollAll(table); });
    const double oursMs = std::min(firstMs, times.oursMs);
    const double referenceMs = times.referenceMs;

    out << "records: " << table.RecordCount() << ", fields: " << table.FieldCount() << "\n";
    out << "TDaoTable every field of every row, page by page: " << QString::number(oursMs, 'f', 1) << " ms\n";
    out << "SQLite one plain SELECT *: " << QString::number(referenceMs, 'f', 1) << " ms\n";
    out << "peak memory added while scrolling: " << QString::number(addedKb / 1024.0, 'f', 1) << " MB (limit 64 MB)\n";
    out.flush();
    if (addedKb >= 64 * 1024)
        throw std::runtime_error("the dataset added 64 MB or more while scrolling");
    return oursMs / referenceMs;
}

const BenchRegistrar registrar(QStringLiteral("scroll"),
    QStringLiteral("Read every field of every row page by page for 100,000 records, "
                   "against one plain SQLite SELECT *"),
    runScroll);

} // namespace

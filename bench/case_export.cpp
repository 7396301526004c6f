#include "benchcase.h"
#include "gen/collectiongen.h"

#include "maint/exportdatabase.h"
#include "store/schema.h"
#include "store/tdaodatabase.h"
#include "store/tdaotable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <sqlite3.h>

#include <stdexcept>

namespace {

constexpr int records = 10000;
constexpr int repeats = 5;

void exec(sqlite3 *db, const QString &sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "sqlite3_exec failed";
        sqlite3_free(error);
        throw std::runtime_error(message);
    }
}

qint64 exportedRows(const QString &path)
{
    BenchSqlite db(path);
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db.handle(), "SELECT count(*) FROM IllustrationExport", -1, &stmt, nullptr);
    const qint64 count = stmt && sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : -1;
    sqlite3_finalize(stmt);
    return count;
}

double runExport(const QStringList &)
{
    QTextStream out(stdout);
    const QString collection = cachedCollection(records, 0);
    QTemporaryDir dir;
    const ExportTemplate source = exportTemplate(RecordKind::Illustrations, dir.path());
    Schema::createExportTemplate(source.path, RecordKind::Illustrations);
    const QString oursPath = dir.filePath(QStringLiteral("ours.mdb"));
    const QString referencePath = dir.filePath(QStringLiteral("reference.mdb"));

    // The result set of a search for every illustration, as Export All finds it.
    TDaoDatabase db;
    TDaoTable results;
    benchOpenDataset(db, results, collection, QStringLiteral("SELECT * FROM [Illustrations]"));
    results.Open();
    if (results.RecordCount() != records)
        throw std::runtime_error("the collection holds another number of illustrations than the case needs");

    // The reference: a copy of the template, attached, filled by one INSERT ... SELECT.
    QStringList columns;
    const QList<ColumnDef> exportColumns = Schema::illustrationExport().columns;
    for (int i = 0; i + 1 < exportColumns.size(); ++i)
        columns << QLatin1Char('"') + exportColumns.at(i).name + QLatin1Char('"');
    const QString insert = QStringLiteral("INSERT INTO x.IllustrationExport (%1) SELECT %1 FROM main.Illustrations")
                               .arg(columns.join(QLatin1Char(',')));
    auto reference = [&] {
        QFile::remove(referencePath);
        if (!QFile::copy(source.path, referencePath))
            throw std::runtime_error("cannot copy the template");
        sqlite3 *raw = nullptr;
        sqlite3_open_v2(QFile::encodeName(collection).constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
        exec(raw, QStringLiteral("ATTACH DATABASE '%1' AS x").arg(referencePath));
        exec(raw, insert);
        exec(raw, QStringLiteral("DETACH DATABASE x"));
        sqlite3_close(raw);
    };

    TDaoDatabase exportDatabase;
    exportDatabase.setMdbVersionAutoDetect(false);
    TDaoTable exportTable;
    exportTable.setDatabase(&exportDatabase);
    auto ours = [&] {
        if (!writeDatabaseExport(exportDatabase, exportTable, source, oursPath, results, nullptr))
            throw std::runtime_error("cannot copy the template");
    };

    const BenchTimes times = benchBestByTurns(repeats, reference, ours);
    if (exportedRows(oursPath) != records || exportedRows(referencePath) != records)
        throw std::runtime_error("an export holds another number of rows");
    const double ratio = times.oursMs / times.referenceMs;
    out << "Export All of " << records << " illustrations to a new database: " << QString::number(times.oursMs, 'f', 1)
        << " ms, INSERT ... SELECT into an attached template copy: " << QString::number(times.referenceMs, 'f', 1)
        << " ms, ratio " << QString::number(ratio, 'f', 2) << " (target <= 3.0)\n";
    return ratio;
}

BenchRegistrar registrar(QStringLiteral("export"),
    QStringLiteral("Export All of 10,000 illustrations to a new database against INSERT ... SELECT (ratio <= 3.0)"),
    runExport);

} // namespace

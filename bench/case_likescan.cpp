#include "benchcase.h"
#include "gen/collectiongen.h"

#include "store/engine.h"

#include <QTextStream>

#include <sqlite3.h>

#include <stdexcept>

namespace {

constexpr int illustrations = 100000;
constexpr int repeats = 5;

// SQLite alone, on a connection of its own: the reference.
qint64 builtinLikeCount(sqlite3 *db)
{
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(
            db, "SELECT count(*) FROM Illustrations WHERE Illustration LIKE '%grace%'", -1, &stmt, nullptr)
        != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    if (sqlite3_step(stmt) != SQLITE_ROW) {
        sqlite3_finalize(stmt);
        throw std::runtime_error(sqlite3_errmsg(db));
    }
    const qint64 count = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return count;
}

// The program's path: a Jet statement, translated and prepared by the engine on every run.
qint64 engineCount(EngineDatabase &db, const QString &jet)
{
    EngineStatement statement = db.prepareJet(jet);
    if (!statement.step())
        throw std::runtime_error("the count returned no row");
    return statement.int64(0);
}

double runLikeScan(const QStringList &)
{
    QTextStream out(stdout);
    const QString path = cachedCollection(illustrations, 0);

    EngineDatabase ours;
    ours.open(path, false, true);
    const BenchSqlite reference(path);

    const QString jet = QStringLiteral("SELECT Count(*) FROM [Illustrations] WHERE [Illustration] Like \"*grace*\"");
    // Both runs read the file once first, so that neither pays for the cold cache.
    const qint64 expected = builtinLikeCount(reference.handle());
    const qint64 counted = engineCount(ours, jet);
    if (counted != expected)
        throw std::runtime_error(
            QStringLiteral("counts differ: engine %1, SQLite %2").arg(counted).arg(expected).toStdString());

    const BenchTimes times = benchBestByTurns(
        repeats, [&] { builtinLikeCount(reference.handle()); }, [&] { engineCount(ours, jet); });
    // For the record: a pattern that SQLite's LIKE cannot express runs through our own matcher.
    const QString listJet
        = QStringLiteral("SELECT Count(*) FROM [Illustrations] WHERE [Illustration] Like \"*grac[eé]*\"");
    const double matcherMs = benchBestMs(3, [&] { engineCount(ours, listJet); });

    out << "records: " << illustrations << ", matching *grace*: " << counted << "\n";
    out << "engine Like \"*grace*\": " << QString::number(times.oursMs, 'f', 1) << " ms\n";
    out << "SQLite LIKE '%grace%': " << QString::number(times.referenceMs, 'f', 1) << " ms\n";
    out << "engine Like \"*grac[eé]*\" (own matcher, not in the ratio): " << QString::number(matcherMs, 'f', 1)
        << " ms\n";
    out.flush();
    return times.oursMs / times.referenceMs;
}

const BenchRegistrar registrar(QStringLiteral("like-scan"),
    QStringLiteral("Like \"*grace*\" count over Illustration of 100,000 records, against "
                   "SQLite's LIKE '%grace%'"),
    runLikeScan);

} // namespace

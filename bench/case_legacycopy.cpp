#include "benchcase.h"
#include "libmdbreference.h"

#include "legacy/jetcopy.h"
#include "legacy/jetfile.h"
#include "store/schema.h"
#include "support/fixturepaths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#include <stdexcept>
#include <vector>

namespace {

double runLegacyCopy(const QStringList &args)
{
    QTextStream out(stdout);
    const QString source = args.value(0, QStringLiteral(NUV_FIXTURES_DIR "/real/Northwind.mdb"));
    if (!QFile::exists(source))
        throw std::runtime_error("no Access file (give its path as the argument)");
    QDir work(benchCacheDir() + QStringLiteral("/legacy-copy"));
    work.removeRecursively();
    work.mkpath(QStringLiteral("."));
    const QString path = work.filePath(QStringLiteral("copy.mdb"));

    // Every table as it stands into a new file, written, flushed and put in place as the program writes one.
    qint64 copiedRows = 0;
    const auto copyOnce = [&]() {
        QFile::remove(path);
        JetFile file(source);
        std::vector<JetTablePlan> plans;
        for (const JetTable &table : file.tables())
            plans.push_back(planAsItStands(table));
        Schema::buildDatabaseFile(path, [&](sqlite3 *db) {
            copyJetTables(file, db, plans, [&](qint64 done, qint64) {
                copiedRows = done;
                return true;
            });
        });
    };
    // Our reading alone: where the copy's time goes.
    const auto readOnce = [&]() {
        JetFile file(source);
        for (const JetTable &table : file.tables()) {
            JetRowReader rows(file, table);
            while (rows.next()) { }
        }
    };
    qint64 referenceRows = 0;
    const auto referenceOnce = [&]() { referenceRows = readWithLibmdb(source, true); };

    const double first = benchBestMs(1, copyOnce) + benchBestMs(1, referenceOnce);
    const int rounds = qBound(5, int(3000.0 / qMax(first, 0.01)), 200);
    const BenchTimes times = benchBestByTurns(rounds, referenceOnce, copyOnce);
    const double reading = benchBestMs(rounds, readOnce);
    if (copiedRows != referenceRows)
        throw std::runtime_error("the copy and libmdb read different numbers of rows");
    out << "rows=" << referenceRows << " bytes=" << QFile(source).size() << " rounds=" << rounds << "\n";
    out << "copy=" << QString::number(times.oursMs, 'f', 2)
        << " ms  of which reading=" << QString::number(reading, 'f', 2)
        << " ms  libmdb read=" << QString::number(times.referenceMs, 'f', 2) << " ms (best of the rounds)\n";
    out << "reading/libmdb=" << QString::number(reading / times.referenceMs, 'f', 3) << "\n";
    work.removeRecursively();
    return times.oursMs / times.referenceMs;
}

const BenchRegistrar registrar(QStringLiteral("legacy-copy"),
    QStringLiteral("copy every table of a multi-megabyte Access (Jet 4) file into a new native file, against "
                   "libmdb alone fetching the same rows with every column bound and every OLE value read whole"),
    runLegacyCopy);

} // namespace

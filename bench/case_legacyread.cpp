#include "benchcase.h"

#include "legacy/jetfile.h"
#include "legacy/legacycollection.h"
#include "legacy/mdb.h"
#include "support/fixturepaths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#include <stdexcept>
#include <vector>

namespace {

// libmdb alone: every row of every user table fetched with every column bound, as its own tools read.
qint64 readWithLibmdb(const QString &path)
{
    MdbHandle *mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    if (!mdb || !mdb_read_catalog(mdb, MDB_TABLE))
        throw std::runtime_error("libmdb cannot read the collection");
    qint64 rows = 0;
    for (guint i = 0; i < mdb->catalog->len; ++i) {
        auto *entry = static_cast<MdbCatalogEntry *>(mdb->catalog->pdata[i]);
        if (!mdb_is_user_table(entry))
            continue;
        MdbTableDef *table = mdb_read_table(entry);
        if (!table || !mdb_read_columns(table))
            throw std::runtime_error("libmdb cannot read a table");
        std::vector<std::vector<char>> values(table->num_cols, std::vector<char>(mdb->bind_size));
        std::vector<int> lengths(table->num_cols);
        for (guint c = 0; c < table->num_cols; ++c)
            mdb_bind_column(table, int(c) + 1, values[c].data(), &lengths[c]);
        mdb_rewind_table(table);
        while (mdb_fetch_row(table))
            ++rows;
        mdb_free_tabledef(table);
    }
    mdb_close(mdb);
    return rows;
}

double runLegacyRead(const QStringList &args)
{
    QTextStream out(stdout);
    const QString source = args.value(0, QStringLiteral(NUV_FIXTURES_DIR "/legacy/legacy-collection.mdb"));
    if (!QFile::exists(source))
        throw std::runtime_error("no Access collection (give its path as the argument)");
    QDir work(benchCacheDir() + QStringLiteral("/legacy-read"));
    work.removeRecursively();
    work.mkpath(QStringLiteral("."));
    const QString path = work.filePath(QStringLiteral("vessa.mdb"));

    // One conversion: a fresh copy of the Jet file (not timed), converted in place (timed).
    const auto convertOnce = [&]() {
        QFile::remove(path);
        QFile::remove(keptOriginalPath(path));
        if (!QFile::copy(source, path))
            throw std::runtime_error("cannot copy the collection");
        QElapsedTimer timer;
        timer.start();
        convertLegacyCollection(path);
        return double(timer.nsecsElapsed()) / 1e6;
    };
    // Our reading alone, without the native file: where the conversion's time goes.
    const auto readOnce = [&]() {
        QElapsedTimer timer;
        timer.start();
        JetFile file(source);
        for (const JetTable &table : file.tables()) {
            JetRowReader rows(file, table);
            while (rows.next()) { }
        }
        return double(timer.nsecsElapsed()) / 1e6;
    };
    const auto referenceOnce = [&]() {
        QElapsedTimer timer;
        timer.start();
        readWithLibmdb(source);
        return double(timer.nsecsElapsed()) / 1e6;
    };

    const double first = convertOnce() + referenceOnce();
    const int rounds = qBound(5, int(1000.0 / qMax(first, 0.01)), 100000);
    double ours = 0;
    double reading = 0;
    double reference = 0;
    for (int i = 0; i < rounds; ++i) {
        reference += referenceOnce();
        reading += readOnce();
        ours += convertOnce();
    }
    const qint64 rows = readWithLibmdb(source);
    out << "rows=" << rows << " rounds=" << rounds << "\n";
    out << "convert=" << QString::number(ours / rounds, 'f', 3)
        << " ms  of which reading=" << QString::number(reading / rounds, 'f', 3)
        << " ms  libmdb read=" << QString::number(reference / rounds, 'f', 3) << " ms (mean per round)\n";
    out << "reading/libmdb=" << QString::number(reading / reference, 'f', 3) << "\n";
    work.removeRecursively();
    return ours / reference;
}

const BenchRegistrar registrar(QStringLiteral("legacy-read"),
    QStringLiteral("convert an Access (Jet) collection into a native file, against libmdb alone fetching "
                   "every row of it with every column bound"),
    runLegacyRead);

} // namespace

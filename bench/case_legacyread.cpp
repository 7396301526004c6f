#include "benchcase.h"
#include "libmdbreference.h"

#include "legacy/jetfile.h"
#include "legacy/legacycollection.h"
#include "store/schema.h"
#include "store/textcollation.h"
#include "support/fixturepaths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#include <sqlite3.h>

#include <stdexcept>

#include <cstdio>

#include <unistd.h>

namespace {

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
        if (!QFile::copy(source, path))
            throw std::runtime_error("cannot copy the collection");
        QElapsedTimer timer;
        timer.start();
        const LegacyConversion done = convertLegacyCollection(path);
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        // Each round finds the same folder, so each pays for the same free name.
        QFile::remove(done.originalPath);
        return ms;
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
    // What any safe replacement of a file pays, whatever it holds: the converted file's bytes written anew,
    // flushed once and renamed into place.
    QByteArray convertedBytes;
    const QString flushed = work.filePath(QStringLiteral("flushed.mdb"));
    const auto flushOnce = [&]() {
        const QString staged = flushed + QStringLiteral(".new");
        // The conversion's rename frees no file either: the original keeps its bytes under its second name.
        QFile::remove(flushed);
        QElapsedTimer timer;
        timer.start();
        QFile file(staged);
        if (!file.open(QIODevice::WriteOnly) || file.write(convertedBytes) != convertedBytes.size() || !file.flush()
            || ::fsync(file.handle()) != 0)
            throw std::runtime_error("cannot write the flush probe");
        file.close();
        if (::rename(QFile::encodeName(staged).constData(), QFile::encodeName(flushed).constData()) != 0)
            throw std::runtime_error("cannot rename the flush probe");
        return double(timer.nsecsElapsed()) / 1e6;
    };
    // What the program's own tables cost SQLite to create in a new file, written as the conversion writes,
    // before any row: the other floor.
    const QString tables = work.filePath(QStringLiteral("tables.mdb"));
    const auto schemaOnce = [&]() {
        QFile::remove(tables);
        sqlite3 *db = nullptr;
        QElapsedTimer timer;
        timer.start();
        if (sqlite3_open(QFile::encodeName(tables).constData(), &db) != SQLITE_OK
            || registerTextCollation(db) != SQLITE_OK) {
            sqlite3_close(db);
            throw std::runtime_error("cannot make a database file");
        }
        Schema::executeSql(db, QStringLiteral("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN"));
        Schema::createTables(db, Schema::CollectionTables);
        Schema::executeSql(db, QStringLiteral("COMMIT"));
        sqlite3_close(db);
        return double(timer.nsecsElapsed()) / 1e6;
    };
    const auto referenceOnce = [&]() {
        QElapsedTimer timer;
        timer.start();
        readWithLibmdb(source);
        return double(timer.nsecsElapsed()) / 1e6;
    };

    const double first = convertOnce() + referenceOnce();
    {
        QFile converted(path);
        if (!converted.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read the converted collection");
        convertedBytes = converted.readAll();
    }
    const int rounds = qBound(5, int(1000.0 / qMax(first, 0.01)), 100000);
    double ours = 0;
    double reading = 0;
    double reference = 0;
    double flush = 0;
    double schema = 0;
    for (int i = 0; i < rounds; ++i) {
        reference += referenceOnce();
        flush += flushOnce();
        schema += schemaOnce();
        reading += readOnce();
        ours += convertOnce();
    }
    const qint64 rows = readWithLibmdb(source);
    out << "rows=" << rows << " rounds=" << rounds << "\n";
    out << "convert=" << QString::number(ours / rounds, 'f', 3)
        << " ms  of which reading=" << QString::number(reading / rounds, 'f', 3)
        << " ms  libmdb read=" << QString::number(reference / rounds, 'f', 3) << " ms (mean per round)\n";
    out << "writing the converted bytes, one fsync and a rename alone=" << QString::number(flush / rounds, 'f', 3)
        << " ms\n";
    out << "creating the program's tables alone=" << QString::number(schema / rounds, 'f', 3) << " ms\n";
    out << "reading/libmdb=" << QString::number(reading / reference, 'f', 3)
        << "  flush alone/libmdb=" << QString::number(flush / reference, 'f', 3)
        << "  tables alone/libmdb=" << QString::number(schema / reference, 'f', 3) << "\n";
    work.removeRecursively();
    return ours / reference;
}

const BenchRegistrar registrar(QStringLiteral("legacy-read"),
    QStringLiteral("convert an Access (Jet) collection into a native file, against libmdb alone fetching "
                   "every row of it with every column bound"),
    runLegacyRead);

} // namespace

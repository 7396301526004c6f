#include "benchcase.h"
#include "gen/collectiongen.h"

#include "store/engine.h"
#include "store/recordkind.h"
#include "store/textindex.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <stdexcept>

namespace {

constexpr int illustrations = 100000;
constexpr int repeats = 2;

// A fresh copy of the collection, as a file opened without its index is.
QString copyOf(const QString &source, const QTemporaryDir &dir, const QString &name)
{
    const QString path = dir.filePath(name);
    QFile::remove(path);
    if (!QFile::copy(source, path))
        throw std::runtime_error("cannot copy the collection");
    return path;
}

// SQLite alone: the same texts inserted into a plain table, in one transaction.
void plainInsert(const QString &path)
{
    EngineDatabase db;
    db.open(path);
    QStringList columns;
    for (const QString &column : TextIndex::indexedColumns(RecordKind::Illustrations))
        columns << sqliteQuoteIdentifier(column);
    const QString list = columns.join(QStringLiteral(", "));
    EngineTransaction transaction(db);
    db.executeNative(QStringLiteral("CREATE TABLE copied(%1)").arg(list));
    db.executeNative(QStringLiteral("INSERT INTO copied SELECT %1 FROM Illustrations").arg(list));
    transaction.commit();
}

void buildIndex(const QString &path)
{
    EngineDatabase db;
    db.open(path);
    if (!TextIndex::build(db) || !TextIndex::isWhole(db, RecordKind::Illustrations))
        throw std::runtime_error("the index was not built");
}

double runIndexBuild(const QStringList &)
{
    QTextStream out(stdout);
    const QString source = cachedCollection(illustrations, 0);
    // Beside the cached collection: the same disk, and room for copies of it.
    QTemporaryDir dir(QFileInfo(source).absolutePath() + QStringLiteral("/index-build-XXXXXX"));
    if (!dir.isValid())
        throw std::runtime_error("no folder for the copies");
    double oursMs = 1e300;
    double referenceMs = 1e300;
    qint64 indexedBytes = 0;
    for (int round = 0; round < repeats; ++round) {
        const QString reference = copyOf(source, dir, QStringLiteral("reference.mdb"));
        referenceMs = std::min(referenceMs, benchBestMs(1, [&] { plainInsert(reference); }));
        QFile::remove(reference);
        const QString ours = copyOf(source, dir, QStringLiteral("ours.mdb"));
        oursMs = std::min(oursMs, benchBestMs(1, [&] { buildIndex(ours); }));
        indexedBytes = QFileInfo(ours).size();
        QFile::remove(ours);
    }
    const qint64 sourceBytes = QFileInfo(source).size();
    out << "records: " << illustrations
        << ", indexed columns: " << TextIndex::indexedColumns(RecordKind::Illustrations).join(QStringLiteral(", "))
        << "\n";
    out << "text index built: " << QString::number(oursMs, 'f', 1) << " ms\n";
    out << "SQLite inserting the same texts into a plain table: " << QString::number(referenceMs, 'f', 1) << " ms\n";
    out << "collection " << sourceBytes / 1048576 << " MB, the index adds " << (indexedBytes - sourceBytes) / 1048576
        << " MB\n";
    return oursMs / referenceMs;
}

const BenchRegistrar registrar(QStringLiteral("index-build"),
    QStringLiteral("Build the text index of 100,000 illustrations, against SQLite inserting the same texts into "
                   "a plain table (target ratio <= 4.0)"),
    runIndexBuild);

} // namespace

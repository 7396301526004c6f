#include "benchcase.h"
#include "gen/collectiongen.h"

#include "maint/deletedrecordcommands.h"
#include "store/deletedrecords.h"
#include "store/engine.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <stdexcept>

namespace {

constexpr int illustrations = 20000;
constexpr int moved = 1000;
constexpr int repeats = 3;

// Every fifth record, spread over the file as a person's deletions are.
QList<qint64> movedKeys()
{
    QList<qint64> keys;
    for (int i = 0; i < moved; ++i)
        keys.append(1 + qint64(i) * 5);
    return keys;
}

QString keyList(const QList<qint64> &keys)
{
    QStringList numbers;
    for (const qint64 key : keys)
        numbers.append(QString::number(key));
    return numbers.join(QLatin1Char(','));
}

// Ours: the records kept in the deleted records and deleted, in one transaction, then Restore of all of them.
void deleteAndRestore(EngineDatabase &db, const QList<qint64> &keys)
{
    {
        EngineTransaction transaction(db);
        DeletedRecords::keepKeys(db, RecordKind::Illustrations, keys, {DeletedRecords::Why::Deleted, {}, {}});
        db.executeNative(QStringLiteral("DELETE FROM Illustrations WHERE Number IN (%1)").arg(keyList(keys)));
        transaction.commit();
    }
    QList<qint64> ids;
    EngineStatement read = db.prepare(QStringLiteral("SELECT DeletedID FROM tblDeletedIllustrations"));
    while (read.step())
        ids.append(read.int64(0));
    if (restoreDeletedRecords(db, RecordKind::Illustrations, ids).size() != keys.size())
        throw std::runtime_error("not every record came back");
}

// SQLite alone: the same rows moved to a copy of the table and back, each way by one INSERT ... SELECT and one
// DELETE, through the same triggers of the text index.
void moveBySqlite(EngineDatabase &db, const QList<qint64> &keys)
{
    const QString in = keyList(keys);
    EngineTransaction there(db);
    db.executeNative(QStringLiteral("INSERT INTO BenchAside SELECT * FROM Illustrations WHERE Number IN (%1); "
                                    "DELETE FROM Illustrations WHERE Number IN (%1)")
                         .arg(in));
    there.commit();
    EngineTransaction back(db);
    db.executeNative(QStringLiteral("INSERT INTO Illustrations SELECT * FROM BenchAside; DELETE FROM BenchAside"));
    back.commit();
}

double runDeleteRestore(const QStringList &)
{
    QTextStream out(stdout);
    const QString source = cachedIndexedCollection(illustrations, 0);
    QTemporaryDir dir(benchCacheDir() + QStringLiteral("/deleterestore-XXXXXX"));
    const QString path = dir.filePath(QStringLiteral("collection.mdb"));
    if (!QFile::copy(source, path))
        throw std::runtime_error("cannot copy the collection");
    EngineDatabase db;
    db.open(path);
    DeletedRecords::ensureTables(db);
    db.executeNative(QStringLiteral("CREATE TABLE BenchAside AS SELECT * FROM Illustrations WHERE 0"));
    const QList<qint64> keys = movedKeys();
    const BenchTimes times = benchBestByTurns(
        repeats, [&] { moveBySqlite(db, keys); }, [&] { deleteAndRestore(db, keys); });
    out << "illustrations: " << illustrations << ", deleted and restored: " << moved << "\n";
    out << "Kept and deleted, then Restore of all: " << QString::number(times.oursMs, 'f', 1) << " ms\n";
    out << "SQLite moving the same rows by INSERT ... SELECT / DELETE there and back: "
        << QString::number(times.referenceMs, 'f', 1) << " ms\n";
    out.flush();
    return times.oursMs / times.referenceMs;
}

const BenchRegistrar registrar(QStringLiteral("delete-restore"),
    QStringLiteral("Deleting 1,000 records to the deleted records and restoring them, against SQLite moving the "
                   "same rows there and back by INSERT ... SELECT / DELETE (target: at most 2.0)"),
    runDeleteRestore);

} // namespace

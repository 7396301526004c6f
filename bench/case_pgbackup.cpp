#include "benchcase.h"
#include "benchserver.h"
#include "gen/collectiongen.h"

#include "search/passagesearch.h"
#include "store/databasebackup.h"
#include "store/deletedrecords.h"
#include "store/duplicateindex.h"
#include "store/engine.h"
#include "store/passageindex.h"
#include "store/schema.h"
#include "store/serverengine.h"
#include "store/textindex.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <stdexcept>

// The backup of a server collection into a collection file, against building the same file from a local copy of
// the rows: the ratio is what reading them from the server adds.

namespace {

constexpr int illustrations = 100000;
constexpr int repeats = 2;

// The collection file of the same rows, with the indexes a backup builds, made from the local file alone.
void buildFromFile(const QString &source, const QString &target)
{
    QFile::remove(target);
    Schema::createCollectionFile(target);
    EngineDatabase file;
    file.open(target);
    DeletedRecords::ensureTables(file);
    file.executeNative(
        QStringLiteral("PRAGMA synchronous=OFF; ATTACH DATABASE %1 AS source").arg(sqliteQuoteText(source)));
    {
        EngineTransaction transaction(file);
        for (const TableDef *table : {&Schema::illustrations(), &Schema::sermons(), &Schema::illustrationTopics()})
            file.executeNative(
                QStringLiteral("INSERT INTO main.%1 SELECT * FROM source.%1").arg(sqliteQuoteIdentifier(table->name)));
        transaction.commit();
    }
    file.executeNative(QStringLiteral("DETACH DATABASE source"));
    TextIndex::build(file);
    PassageIndex::attach(file, PassageSearch::recordSpans);
    PassageIndex::build(file);
    DuplicateIndex::ensure(file);
    for (const RecordKind kind : kRecordKinds)
        DuplicateIndex::update(file, kind);
}

double runServerBackup(const QStringList &)
{
    QTextStream out(stdout);
    const QString address = benchServerCollection(illustrations);
    const QString source = cachedCollection(illustrations, 0);
    QTemporaryDir dir(benchCacheDir() + QStringLiteral("/pg-backup-XXXXXX"));
    const QString ours = dir.filePath(QStringLiteral("backup.mdb"));
    const QString reference = dir.filePath(QStringLiteral("reference.mdb"));
    ServerConnection server;
    server.open(address, nullptr, true);
    const BenchTimes times = benchBestByTurns(
        repeats, [&] { buildFromFile(source, reference); },
        [&] {
            if (!backupServerCollection(server, ours, PassageSearch::recordSpans))
                throw std::runtime_error("the backup was cancelled");
        });
    out << "records: " << illustrations << ", backup file: " << QFile(ours).size() / (1 << 20)
        << " MB, the same built from the local file: " << QFile(reference).size() / (1 << 20) << " MB\n";
    out << "backup of the server collection: " << QString::number(times.oursMs, 'f', 1) << " ms\n";
    out << "the same file built from the local rows: " << QString::number(times.referenceMs, 'f', 1) << " ms\n";
    out.flush();
    return times.oursMs / times.referenceMs;
}

const BenchRegistrar backupCase(QStringLiteral("pg-backup"),
    QStringLiteral("on a server: Backup Database of 100,000 records into a collection file with its indexes, against "
                   "building the same file from a local copy of the rows with the same indexes"),
    runServerBackup);

} // namespace

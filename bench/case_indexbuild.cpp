#include "benchcase.h"
#include "gen/collectiongen.h"

#include "store/engine.h"
#include "store/recordkind.h"
#include "store/textindex.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <stdexcept>

namespace {

constexpr int illustrations = 100000;
constexpr int repeats = 2;

// A copy of a file.
QString copyOf(const QString &source, const QTemporaryDir &dir, const QString &name)
{
    const QString path = dir.filePath(name);
    QFile::remove(path);
    if (!QFile::copy(source, path))
        throw std::runtime_error("cannot copy the collection");
    return path;
}

// The stock shell of the engine: the reference builds the same tables with it.
constexpr auto sqliteShell = "sqlite3";

// The pages a file uses, free pages left out: what its tables take.
qint64 usedBytes(const QString &path)
{
    EngineDatabase db;
    db.open(path, false, true);
    EngineStatement pages = db.prepare(QStringLiteral(
        "SELECT (SELECT page_count FROM pragma_page_count()) - (SELECT freelist_count FROM pragma_freelist_count()), "
        "(SELECT page_size FROM pragma_page_size())"));
    pages.step();
    return pages.int64(0) * pages.int64(1);
}

// A copy of the collection without its text index, as a file opened without one is: a cached collection that
// the program opened has been given the index.
QString unindexedCopy(const QString &source, const QTemporaryDir &dir, const QString &name)
{
    const QString path = copyOf(source, dir, name);
    EngineDatabase db;
    db.open(path);
    TextIndex::drop(db);
    db.executeNative(QStringLiteral("VACUUM"));
    return path;
}

// The index's tables as this program makes them, read from a file it indexed.
QStringList indexTableStatements(const QString &indexed)
{
    EngineDatabase db;
    db.open(indexed, false, true);
    EngineStatement tables = db.prepare(QStringLiteral(
        "SELECT name, sql FROM sqlite_schema WHERE name LIKE 'nuvindex%' AND sql LIKE 'CREATE VIRTUAL TABLE%'"));
    QStringList statements;
    while (tables.step()) {
        const QString name = sqliteQuoteIdentifier(tables.text(0));
        statements << tables.text(1) + QLatin1Char(';')
                   << QStringLiteral("INSERT INTO %1(%1) VALUES('rebuild');").arg(name);
    }
    return statements;
}

// The stock shell building the same tables over the same rows, in one transaction.
void shellBuild(const QString &path, const QStringList &statements)
{
    QProcess shell;
    shell.start(QString::fromLatin1(sqliteShell), {QStringLiteral("-bail"), path});
    if (!shell.waitForStarted())
        throw std::runtime_error("the sqlite3 shell is needed for the reference (Debian package sqlite3)");
    shell.write(QStringLiteral("BEGIN;\n%1\nCOMMIT;\n").arg(statements.join(u'\n')).toUtf8());
    shell.closeWriteChannel();
    if (!shell.waitForFinished(-1) || shell.exitStatus() != QProcess::NormalExit || shell.exitCode() != 0)
        throw std::runtime_error(QStringLiteral("the sqlite3 shell failed: %1")
                                     .arg(QString::fromLocal8Bit(shell.readAllStandardError()))
                                     .toStdString());
}

void buildIndex(const QString &path)
{
    EngineDatabase db;
    db.open(path);
    if (!TextIndex::build(db) || !TextIndex::isWhole(db, RecordKind::Illustrations))
        throw std::runtime_error("the index was not built");
}

// The rows that the index of the body offers for a common word: none would mean that nothing was indexed.
qint64 indexedRows(const QString &path)
{
    EngineDatabase db;
    db.open(path, false, true);
    EngineStatement rows = db.prepare(QStringLiteral("SELECT count(*) FROM nuvindex_Illustrations_Illustration WHERE "
                                                     "nuvindex_Illustrations_Illustration MATCH 'the'"));
    rows.step();
    return rows.int64(0);
}

double runIndexBuild(const QStringList &)
{
    QTextStream out(stdout);
    const QString source = cachedCollection(illustrations, 0);
    // Beside the cached collection: the same disk, and room for copies of it.
    QTemporaryDir dir(QFileInfo(source).absolutePath() + QStringLiteral("/index-build-XXXXXX"));
    if (!dir.isValid())
        throw std::runtime_error("no folder for the copies");
    const QString unindexed = unindexedCopy(source, dir, QStringLiteral("unindexed.mdb"));
    const qint64 sourceBytes = usedBytes(unindexed);
    double oursMs = 1e300;
    double referenceMs = 1e300;
    qint64 oursBytes = 0;
    qint64 referenceBytes = 0;
    QStringList statements;
    for (int round = 0; round < repeats; ++round) {
        const QString ours = copyOf(unindexed, dir, QStringLiteral("ours.mdb"));
        oursMs = std::min(oursMs, benchBestMs(1, [&] { buildIndex(ours); }));
        if (indexedRows(ours) == 0)
            throw std::runtime_error("the index built is empty");
        oursBytes = usedBytes(ours);
        if (statements.isEmpty())
            statements = indexTableStatements(ours);
        QFile::remove(ours);
        const QString reference = copyOf(unindexed, dir, QStringLiteral("reference.mdb"));
        referenceMs = std::min(referenceMs, benchBestMs(1, [&] { shellBuild(reference, statements); }));
        if (indexedRows(reference) == 0)
            throw std::runtime_error("the index the shell built is empty");
        referenceBytes = usedBytes(reference);
        QFile::remove(reference);
    }
    out << "records: " << illustrations
        << ", indexed columns: " << TextIndex::indexedColumns(RecordKind::Illustrations).join(QStringLiteral(", "))
        << "\n";
    out << "text index built: " << QString::number(oursMs, 'f', 1) << " ms, adds "
        << (oursBytes - sourceBytes) / 1048576 << " MB to " << sourceBytes / 1048576 << " MB\n";
    out << "sqlite3 shell building the same FTS5 tables ('rebuild'): " << QString::number(referenceMs, 'f', 1)
        << " ms, adds " << (referenceBytes - sourceBytes) / 1048576 << " MB\n";
    return oursMs / referenceMs;
}

const BenchRegistrar registrar(QStringLiteral("index-build"),
    QStringLiteral("Build the text index of 100,000 illustrations from an unindexed copy, against the stock sqlite3 "
                   "shell building the same FTS5 tables (target ratio <= 1.3)"),
    runIndexBuild);

} // namespace

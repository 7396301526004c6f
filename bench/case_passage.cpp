#include "benchcase.h"
#include "benchwindow.h"
#include "gen/collectiongen.h"

#include "scripture/references.h"
#include "search/passagesearch.h"
#include "store/engine.h"
#include "store/passageindex.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <sqlite3.h>

#include <stdexcept>

namespace {

constexpr int million = 1000000;
constexpr int repeats = 5;
constexpr auto passageChild = "--passage-child";

struct PassageCollection
{
    QString path;
    QString source;
    double buildMs = 0;
};

// The million-record collection with its passage index, built once as the program builds it on opening; the
// time that took is kept beside it.
PassageCollection passageCollection()
{
    PassageCollection collection;
    collection.source = cachedCollection(million, 0);
    collection.path = collection.source.chopped(4) + QStringLiteral("-passages.mdb");
    const QString timing = collection.path + QStringLiteral(".ms");
    // A copy indexed by an older build has an index of another shape: it is made again.
    if (QFileInfo::exists(collection.path)) {
        EngineDatabase db;
        db.open(collection.path, false, true);
        if (!PassageIndex::isWhole(db, RecordKind::Illustrations)) {
            db.close();
            QFile::remove(collection.path);
        }
    }
    if (!QFileInfo::exists(collection.path)) {
        const QString building = collection.path + QStringLiteral(".building");
        QFile::remove(building);
        if (!QFile::copy(collection.source, building))
            throw std::runtime_error("cannot copy the collection");
        QElapsedTimer timer;
        {
            EngineDatabase db;
            db.open(building, true);
            db.executeNative(QStringLiteral("PRAGMA cache_size = -262144"));
            timer.start();
            PassageIndex::attach(db, PassageSearch::recordSpans);
            if (!PassageIndex::build(db))
                throw std::runtime_error("the index was not built");
        }
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        QFile file(timing);
        if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray::number(ms, 'f', 1)) < 0)
            throw std::runtime_error("cannot keep the indexing time");
        file.close();
        if (!QFile::rename(building, collection.path))
            throw std::runtime_error("cannot rename the indexed collection");
    }
    QFile file(timing);
    if (file.open(QIODevice::ReadOnly))
        collection.buildMs = file.readAll().toDouble();
    return collection;
}

// The program's path as the user takes it: Find Passage run, the count shown, the grid's first page read.
int findPassage(BenchWindow &window, const QString &passage)
{
    if (!window.controller.findPassage(passage))
        throw std::runtime_error("the passage was not found");
    benchReadShownRows(window.illustrationGrid());
    return window.status.text().section(u' ', 1, 1).toInt();
}

// SQLite alone, on a connection of its own: the book's name looked for in every Text, counted, and the first
// page read.
qint64 likeScan(sqlite3 *db, const char *book)
{
    const QByteArray pattern = QByteArray("%") + book + '%';
    qint64 count = 0;
    for (const char *sql : {"SELECT count(*) FROM Illustrations WHERE Text LIKE ?1",
             "SELECT Number, Title, Text FROM Illustrations WHERE Text LIKE ?1 LIMIT 30"}) {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
        sqlite3_bind_text(stmt, 1, pattern.constData(), int(pattern.size()), SQLITE_STATIC);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            if (count == 0)
                count = sqlite3_column_int64(stmt, 0);
            sqlite3_column_text(stmt, 2);
        }
        sqlite3_finalize(stmt);
    }
    return count;
}

// The records on the passage by reading every Text and body: what the index must give.
qint64 countByReading(sqlite3 *db, const std::vector<PassageIndex::Span> &spans)
{
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT Text, Illustration FROM Illustrations", -1, &stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    qint64 count = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        PassageIndex::RecordPassages record;
        if (sqlite3_column_type(stmt, 0) == SQLITE_TEXT)
            record.texts.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0))));
        record.body = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 1)));
        for (const PassageIndex::Span &read : PassageSearch::recordSpans(record)) {
            if (std::any_of(spans.begin(), spans.end(), [&](const PassageIndex::Span &span) {
                    return read.first <= span.last && read.last >= span.first;
                })) {
                ++count;
                break;
            }
        }
    }
    sqlite3_finalize(stmt);
    return count;
}

// Child: <path> <passage> <book>; prints "<ours ms> <reference ms> <count> <records naming the book>".
QString measurePassage(const QStringList &args)
{
    const QString path = args.value(0);
    const QString passage = args.value(1);
    const QByteArray book = args.value(2).toUtf8();
    BenchWindow window(path);
    PassageIndex::attach(window.database.engineDatabase(), PassageSearch::recordSpans);
    window.show();
    QCoreApplication::processEvents();
    const BenchSqlite reference(path);

    // Both read the file once first, so that neither pays for the cold cache.
    const int shown = findPassage(window, passage);
    const qint64 named = likeScan(reference.handle(), book.constData());
    const qint64 expected
        = countByReading(reference.handle(), PassageSearch::spansOf(Scripture::readPassage(passage).ranges));
    if (shown != expected)
        throw std::runtime_error(QStringLiteral("Find Passage showed %1 records, reading every text %2")
                                     .arg(shown)
                                     .arg(expected)
                                     .toStdString());
    const BenchTimes times = benchBestByTurns(
        repeats, [&] { likeScan(reference.handle(), book.constData()); }, [&] { findPassage(window, passage); });
    return QStringLiteral("%1 %2 %3 %4")
        .arg(times.oursMs, 0, 'f', 3)
        .arg(times.referenceMs, 0, 'f', 3)
        .arg(shown)
        .arg(named);
}

double runPassage1m(const QStringList &)
{
    QTextStream out(stdout);
    const PassageCollection collection = passageCollection();
    const QStringList figures = benchChildFigures(
        QString::fromLatin1(passageChild), {collection.path, QStringLiteral("Luke 15"), QStringLiteral("Luke")}, 4);
    const double oursMs = figures.at(0).toDouble();
    const double referenceMs = figures.at(1).toDouble();
    const double indexMb
        = double(QFileInfo(collection.path).size() - QFileInfo(collection.source).size()) / (1024.0 * 1024.0);
    out << "records: " << million << ", on Luke 15: " << figures.at(2) << ", Text Like *Luke*: " << figures.at(3)
        << "\n";
    out << "passage index: " << QString::number(indexMb, 'f', 1) << " MB, built in "
        << QString::number(collection.buildMs / 1000.0, 'f', 1) << " s ("
        << QString::number(collection.buildMs * 100000.0 / million / 1000.0, 'f', 2) << " s per 100,000 records)\n";
    out << "Find Passage Luke 15, count shown and first grid page read: " << QString::number(oursMs, 'f', 2) << " ms\n";
    out << "SQLite LIKE '%Luke%' on Text, count and first page: " << QString::number(referenceMs, 'f', 1) << " ms\n";
    out.flush();
    return oursMs / referenceMs;
}

const BenchChildRegistrar passageChildEntry(QString::fromLatin1(passageChild),
    [](int &argc, char **argv) { return benchWindowChild(argc, argv, measurePassage); });
const BenchRegistrar passage1mCase(QStringLiteral("passage-1m"),
    QStringLiteral("Find Passage of Luke 15 over 1,000,000 illustrations with their passage index, to the count "
                   "shown and the first grid page, against SQLite's LIKE '%Luke%' over Text (target ratio <= 0.05)"),
    runPassage1m);

} // namespace

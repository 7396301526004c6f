#include "benchcase.h"
#include "gen/collectiongen.h"

#include "scripture/references.h"
#include "search/passagesearch.h"
#include "store/engine.h"
#include "store/passageindex.h"
#include "store/tdaodatabase.h"
#include "store/tdaotable.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <sqlite3.h>

#include <stdexcept>

namespace {

constexpr int million = 1000000;
constexpr int repeats = 5;
// The rows of a grid's first page.
constexpr int pageRows = 30;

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

// The program's path: the statement made from the passage, the result set opened, its count and its first
// page of rows read.
qint64 passageSearch(TDaoDatabase &db, TDaoTable &table, const std::vector<Scripture::VerseRange> &ranges)
{
    table.Close();
    table.SQL().Clear();
    table.SQL().Add(PassageSearch::statement(db.engineDatabase(), RecordKind::Illustrations, ranges));
    table.Open();
    const qint64 count = table.RecordCount();
    table.First();
    for (int row = 0; row < pageRows && !table.Eof(); ++row, table.Next()) {
        if (table.FieldByName(QStringLiteral("Text")).AsString().isEmpty())
            throw std::runtime_error("a record found has no text");
    }
    return count;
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

// The records on the passage by reading every Text: what the index must give.
qint64 countByReading(sqlite3 *db, const std::vector<PassageIndex::Span> &spans)
{
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT Text FROM Illustrations", -1, &stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    qint64 count = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        PassageIndex::RecordPassages record;
        if (sqlite3_column_type(stmt, 0) == SQLITE_TEXT)
            record.texts.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0))));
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

double runPassage1m(const QStringList &)
{
    QTextStream out(stdout);
    const PassageCollection collection = passageCollection();
    const Scripture::PassageReading passage = Scripture::readPassage(QStringLiteral("Luke 15"));

    TDaoDatabase db;
    TDaoTable table;
    db.setReadOnly(true);
    benchOpenDataset(db, table, collection.path, QString());
    PassageIndex::attach(db.engineDatabase(), PassageSearch::recordSpans);
    const BenchSqlite reference(collection.path);

    // Both read the file once first, so that neither pays for the cold cache.
    const qint64 found = passageSearch(db, table, passage.ranges);
    const qint64 named = likeScan(reference.handle(), "Luke");
    const qint64 expected = countByReading(reference.handle(), PassageSearch::spansOf(passage.ranges));
    if (found != expected)
        throw std::runtime_error(
            QStringLiteral("the index found %1 records, reading every text %2").arg(found).arg(expected).toStdString());

    const BenchTimes times = benchBestByTurns(
        repeats, [&] { likeScan(reference.handle(), "Luke"); }, [&] { passageSearch(db, table, passage.ranges); });

    const double indexMb
        = double(QFileInfo(collection.path).size() - QFileInfo(collection.source).size()) / (1024.0 * 1024.0);
    out << "records: " << million << ", on Luke 15: " << found << ", Text Like *Luke*: " << named << "\n";
    out << "passage index: " << QString::number(indexMb, 'f', 1) << " MB, built in "
        << QString::number(collection.buildMs / 1000.0, 'f', 1) << " s ("
        << QString::number(collection.buildMs * 100000.0 / million / 1000.0, 'f', 2) << " s per 100,000 records)\n";
    out << "passage Luke 15, count and first page: " << QString::number(times.oursMs, 'f', 2) << " ms\n";
    out << "SQLite LIKE '%Luke%' on Text, count and first page: " << QString::number(times.referenceMs, 'f', 1)
        << " ms\n";
    out.flush();
    return times.oursMs / times.referenceMs;
}

const BenchRegistrar passage1mCase(QStringLiteral("passage-1m"),
    QStringLiteral("The passage Luke 15 over 1,000,000 illustrations with their passage index, to the count and the "
                   "first page, against SQLite's LIKE '%Luke%' over Text (target ratio <= 0.05)"),
    runPassage1m);

} // namespace

#include "benchcase.h"
#include "gen/collectiongen.h"

#include "store/duplicateindex.h"
#include "store/engine.h"
#include "store/servercopy.h"
#include "support/servertest.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>

#include <sqlite3.h>

#include <stdexcept>

namespace {

constexpr int originals = 96000;
constexpr int exactCopies = 2000;
constexpr int nearCopies = 2000;
constexpr int repeats = 3;

// What a person changes in a copy: one sentence rewritten, or a paragraph added at the end.
QString nearCopyOf(const QString &body, int n)
{
    const QString added = QStringLiteral(
        "Years later the same man told this story again to his grandchildren, and each time he told it he "
        "added that nothing he had owned had ever been worth as much as that one morning by the river.");
    if (n % 2 == 0) {
        const qsizetype end = body.lastIndexOf(QLatin1Char('}'));
        return body.startsWith(QLatin1String("{\\rtf")) && end > 0
            ? body.left(end) + QStringLiteral("\\par ") + added + body.mid(end)
            : body + QStringLiteral("\n\n") + added;
    }
    // The longest sentence gives way to another of about its length.
    qsizetype bestStart = -1;
    qsizetype bestLength = 0;
    qsizetype start = 0;
    while (start < body.size()) {
        qsizetype end = body.indexOf(QLatin1String(". "), start);
        if (end < 0)
            end = body.size();
        if (end - start > bestLength && !body.mid(start, end - start).contains(QLatin1Char('\\'))) {
            bestStart = start;
            bestLength = end - start;
        }
        start = end + 2;
    }
    if (bestStart < 0)
        return body + QStringLiteral(" ") + added;
    return body.left(bestStart) + QStringLiteral("Then one of them stood and said what no one wanted to hear")
        + body.mid(bestStart + bestLength);
}

// An exact copy: the same text, its formatting or letter case as another program would leave it.
QString exactCopyOf(const QString &body, int n)
{
    if (n % 2 == 0)
        return body;
    return body.startsWith(QLatin1String("{\\rtf")) ? DuplicateIndex::plainText(body) : body.toUpper();
}

using Pair = std::pair<qint64, qint64>;

// Puts the copies into the collection and returns the pairs (original, copy) the search must find.
QSet<Pair> addCopies(EngineDatabase &db)
{
    QSet<Pair> expected;
    EngineTransaction transaction(db);
    EngineStatement read = db.prepare(QStringLiteral("SELECT Title, Author, Illustration FROM Illustrations WHERE "
                                                     "Number = ?1"));
    EngineStatement insert = db.prepare(QStringLiteral("INSERT INTO Illustrations (Title, Author, Illustration, "
                                                       "MorvaneID) VALUES (?1, ?2, ?3, ?4)"));
    const int copies = exactCopies + nearCopies;
    for (int i = 0; i < copies; ++i) {
        const qint64 original = 1 + qint64(i) * (originals / copies);
        read.reset();
        read.bind(1, original);
        if (!read.step())
            throw std::runtime_error("an original is missing");
        const QString body = read.text(2);
        insert.reset();
        // Every fourth copy lost its title on the way.
        insert.bind(1, i % 4 == 3 ? QVariant() : QVariant(read.text(0)));
        insert.bind(2, read.value(1));
        insert.bind(3, i < exactCopies ? exactCopyOf(body, i) : nearCopyOf(body, i));
        insert.bind(4, 900000 + i);
        insert.step();
        expected.insert({original, db.lastInsertRowId()});
    }
    transaction.commit();
    return expected;
}

// The generated collection with its copies, in `dir`; the pairs it holds.
QSet<Pair> collectionWithCopies(const QTemporaryDir &dir, QString &path)
{
    path = dir.filePath(QStringLiteral("collection.mdb"));
    if (!QFile::copy(cachedCollection(originals, 0), path))
        throw std::runtime_error("cannot copy the collection");
    EngineDatabase db;
    db.open(path);
    return addCopies(db);
}

double buildIndexMs(EngineDatabase &db)
{
    return benchBestMs(1, [&] {
        DuplicateIndex::ensure(db);
        DuplicateIndex::update(db, RecordKind::Illustrations);
    });
}

double runDuplicates(const QStringList &)
{
    QTextStream out(stdout);
    QTemporaryDir dir(benchCacheDir() + QStringLiteral("/duplicates-XXXXXX"));
    QString path;
    const QSet<Pair> expected = collectionWithCopies(dir, path);
    EngineDatabase db;
    db.open(path);
    const double buildMs = buildIndexMs(db);
    QList<DuplicateIndex::Group> groups;
    const BenchTimes times = benchBestByTurns(
        repeats,
        [&] {
            EngineStatement bodies = db.prepare(QStringLiteral("SELECT Illustration FROM Illustrations"));
            qint64 bytes = 0;
            while (bodies.step()) {
                sqlite3_column_text(bodies.handle(), 0);
                bytes += sqlite3_column_bytes(bodies.handle(), 0);
            }
            if (bytes == 0)
                throw std::runtime_error("no bodies were read");
        },
        [&] { groups = DuplicateIndex::findGroups(db, RecordKind::Illustrations); });

    qint64 foundPairs = 0;
    qint64 rightPairs = 0;
    for (const DuplicateIndex::Group &group : std::as_const(groups)) {
        for (int i = 0; i < group.keys.size(); ++i) {
            for (int j = i + 1; j < group.keys.size(); ++j) {
                ++foundPairs;
                rightPairs += expected.contains({group.keys[i], group.keys[j]}) ? 1 : 0;
            }
        }
    }
    const double recall = double(rightPairs) / double(expected.size());
    const double precision = foundPairs == 0 ? 0.0 : double(rightPairs) / double(foundPairs);
    out << "illustrations: " << originals + exactCopies + nearCopies << ", exact copies: " << exactCopies
        << ", near copies: " << nearCopies << "\n";
    out << "groups found: " << groups.size() << ", recall: " << QString::number(recall, 'f', 4)
        << " (target 0.98), precision: " << QString::number(precision, 'f', 4) << " (target 0.99)\n";
    out << "building the signatures of every body (not in the ratio): " << QString::number(buildMs, 'f', 0) << " ms\n";
    out << "finding the groups over the signatures kept: " << QString::number(times.oursMs, 'f', 1) << " ms\n";
    out << "SQLite reading every body once: " << QString::number(times.referenceMs, 'f', 1) << " ms\n";
    out.flush();
    if (recall < 0.98 || precision < 0.99)
        throw std::runtime_error("recall or precision below its target");
    return times.oursMs / times.referenceMs;
}

// The same collection on the server: its signatures built there from the queue the copy filled, and the groups
// found there, which must be the file's.
double runServerDuplicates(const QStringList &)
{
    QTextStream out(stdout);
    QTemporaryDir dir(benchCacheDir() + QStringLiteral("/duplicates-XXXXXX"));
    QString path;
    collectionWithCopies(dir, path);
    EngineDatabase file;
    file.open(path);
    const double fileBuildMs = buildIndexMs(file);
    const QString address = createServerDatabase();
    ScriptedServerPrompts yes;
    if (!copyCollectionToServer(path, address, &yes))
        throw std::runtime_error("the copy was cancelled");
    EngineDatabase server;
    server.open(address);
    const double serverBuildMs = buildIndexMs(server);
    QList<DuplicateIndex::Group> onFile;
    QList<DuplicateIndex::Group> onServer;
    const BenchTimes times = benchBestByTurns(
        repeats, [&] { onFile = DuplicateIndex::findGroups(file, RecordKind::Illustrations); },
        [&] { onServer = DuplicateIndex::findGroups(server, RecordKind::Illustrations); });
    const auto same = [&] {
        if (onFile.size() != onServer.size())
            return false;
        for (qsizetype i = 0; i < onFile.size(); ++i) {
            if (onFile[i].keys != onServer[i].keys || onFile[i].exact != onServer[i].exact)
                return false;
        }
        return true;
    };
    out << "groups found: " << onServer.size() << " on the server, " << onFile.size() << " in the file\n";
    out << "building the signatures of every body (not in the ratio): " << QString::number(serverBuildMs, 'f', 0)
        << " ms on the server, " << QString::number(fileBuildMs, 'f', 0) << " ms in the file\n";
    out << "finding the groups on the server: " << QString::number(times.oursMs, 'f', 1) << " ms\n";
    out << "finding the groups in the file: " << QString::number(times.referenceMs, 'f', 1) << " ms\n";
    out.flush();
    if (!same())
        throw std::runtime_error("the server found other groups than the file");
    return times.oursMs / times.referenceMs;
}

const BenchRegistrar serverRegistrar(QStringLiteral("pg-duplicates"),
    QStringLiteral("on a server: finding every duplicate group of the 100,000 illustrations of duplicates-100k, "
                   "against the same search in the file; the groups must be the file's"),
    runServerDuplicates);

const BenchRegistrar registrar(QStringLiteral("duplicates-100k"),
    QStringLiteral("Finding every duplicate group of 100,000 illustrations holding 2,000 exact and 2,000 near "
                   "copies, over the signatures the collection keeps, against SQLite reading every body once "
                   "(target: at most 3.0)"),
    runDuplicates);

} // namespace

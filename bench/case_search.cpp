#include "benchcase.h"
#include "benchwindow.h"
#include "gen/collectiongen.h"

#include "store/engine.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

#include <stdexcept>

namespace {

constexpr int illustrations = 100000;
constexpr int million = 1000000;
constexpr int repeats = 7;
constexpr auto searchChild = "--search-child";

// The search as the user runs it: the statement built from the criteria, executed, the count shown and
// the grid's first page of rows read.
int runSearch(BenchWindow &window, const QString &text)
{
    const int shown = window.search(QStringLiteral("Illustration Body"), text);
    benchReadShownRows(window.illustrationGrid());
    return shown;
}

// The engine alone: SQLite's own LIKE, which reads every body.
qint64 bareCount(EngineDatabase &db, const QString &text)
{
    EngineStatement statement
        = db.prepare(QStringLiteral("SELECT COUNT(*) FROM [Illustrations] WHERE [Illustration] LIKE ?1"));
    statement.bind(1, QStringLiteral("%") + text + QStringLiteral("%"));
    if (!statement.step())
        throw std::runtime_error("the count returned no row");
    return statement.int64(0);
}

// Child: <path> <text>; prints "<ours ms> <reference ms> <count>".
QString measureSearch(const QStringList &args)
{
    const QString path = args.value(0);
    const QString text = args.value(1);
    BenchWindow window(path);
    window.show();
    QCoreApplication::processEvents();
    EngineDatabase reference;
    reference.open(path, false, true);

    // Both read the file once first, so that neither pays for the cold cache.
    const qint64 expected = bareCount(reference, text);
    const int shown = runSearch(window, text);
    if (shown != expected)
        throw std::runtime_error(
            QStringLiteral("the search showed %1 records, the count is %2").arg(shown).arg(expected).toStdString());
    const BenchTimes times = benchBestByTurns(
        repeats, [&] { bareCount(reference, text); }, [&] { runSearch(window, text); });
    const double waitMs = benchLongestWindowWaitMs([&] { runSearch(window, text); });
    return QStringLiteral("%1 %2 %3 %4")
        .arg(times.oursMs, 0, 'f', 3)
        .arg(times.referenceMs, 0, 'f', 3)
        .arg(expected)
        .arg(waitMs, 0, 'f', 1);
}

// The search timed in a child process on the collection at `path`; returns the ratio.
double searchRatio(const QString &path, int records, const QString &text)
{
    QTextStream out(stdout);
    const QStringList figures = benchChildFigures(QString::fromLatin1(searchChild), {path, text}, 4);
    const double oursMs = figures.at(0).toDouble();
    const double referenceMs = figures.at(1).toDouble();

    out << "records: " << records << ", matching *" << text << "*: " << figures.at(2) << "\n";
    out << "ExecuteSearch \"Illustration Body\" Like " << text
        << ", count shown and first grid page read: " << QString::number(oursMs, 'f', 1) << " ms\n";
    out << "engine SELECT COUNT(*) ... LIKE '%" << text << "%': " << QString::number(referenceMs, 'f', 1) << " ms\n";
    benchCheckWindowWait(out, figures.at(3));
    return oursMs / referenceMs;
}

double runSearchCase(const QStringList &)
{
    return searchRatio(cachedCollection(illustrations, 0), illustrations, QStringLiteral("grace"));
}

QString indexedMillion()
{
    const QString path = cachedIndexedCollection(million, 0);
    QTextStream(stdout) << "collection " << QFileInfo(cachedCollection(million, 0)).size() / 1048576
                        << " MB, with its text index " << QFileInfo(path).size() / 1048576 << " MB\n";
    return path;
}

// A million records with their text index, which a Like of three letters or more reads.
double runSearch1mCase(const QStringList &)
{
    return searchRatio(indexedMillion(), million, QStringLiteral("grace"));
}

// Three words that are each in about a fifth of the bodies, side by side in only a few: the index offers the
// rows of its rarest trigrams that meet, not every row of each word.
double runSearch1mRareCase(const QStringList &)
{
    const QString path = indexedMillion();
    const QString phrase = QStringLiteral("river garden snow");
    EngineDatabase reference;
    reference.open(path, false, true);
    const qint64 hits = bareCount(reference, phrase);
    if (hits == 0 || hits >= 100)
        throw std::runtime_error(QStringLiteral("the phrase is in %1 bodies, not 1 to 99").arg(hits).toStdString());
    return searchRatio(path, million, phrase);
}

// A word in no body (the generator writes no "z"): the index answers from its list of terms.
double runSearch1mMissingCase(const QStringList &)
{
    return searchRatio(indexedMillion(), million, QStringLiteral("zephyr"));
}

// Two letters are too few for the index: the search falls back to reading every body.
double runSearch1mScanCase(const QStringList &)
{
    return searchRatio(indexedMillion(), million, QStringLiteral("gr"));
}

const BenchChildRegistrar searchChildEntry(QString::fromLatin1(searchChild),
    [](int &argc, char **argv) { return benchWindowChild(argc, argv, measureSearch); });
const BenchRegistrar searchCase(QStringLiteral("search"),
    QStringLiteral("ExecuteSearch of \"Illustration Body\" Like grace on 100,000 records to the count shown and "
                   "the first grid page, against the engine's bare count (target ratio <= 1.3)"),
    runSearchCase);
const BenchRegistrar search1mCase(QStringLiteral("search-1m"),
    QStringLiteral("ExecuteSearch of \"Illustration Body\" Like grace on 1,000,000 records with their text index, "
                   "to the count shown and the first grid page, against SQLite's own LIKE count (target ratio <= 0.2)"),
    runSearch1mCase);
const BenchRegistrar search1mRareCase(QStringLiteral("search-1m-rare"),
    QStringLiteral("ExecuteSearch of \"Illustration Body\" Like a three-word phrase in under 100 of 1,000,000 "
                   "records with their text index, against SQLite's own LIKE count (target ratio <= 0.3)"),
    runSearch1mRareCase);
const BenchRegistrar search1mMissingCase(QStringLiteral("search-1m-missing"),
    QStringLiteral("ExecuteSearch of \"Illustration Body\" Like a word in no record of 1,000,000 with their text "
                   "index, against SQLite's own LIKE count (target ratio <= 0.01)"),
    runSearch1mMissingCase);
const BenchRegistrar search1mScanCase(QStringLiteral("search-1m-scan"),
    QStringLiteral("ExecuteSearch of \"Illustration Body\" Like gr (too short for the text index) on 1,000,000 "
                   "records, against SQLite's own LIKE count (target ratio <= 1.5)"),
    runSearch1mScanCase);

} // namespace

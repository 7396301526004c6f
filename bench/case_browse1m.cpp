#include "benchcase.h"
#include "benchwindow.h"
#include "gen/collectiongen.h"

#include "search/tdialogbrowselist.h"
#include "store/engine.h"
#include "store/tdaodatabase.h"
#include "store/tdaotable.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTextStream>

#include <sqlite3.h>

#include <stdexcept>

namespace {

constexpr int million = 1000000;
constexpr int repeats = 3;
constexpr int authorPosition = 5;
constexpr auto browseChild = "--browse-1m-child";

// The engine alone: the same distinct values, every one read as text.
int distinctAuthors(sqlite3 *db)
{
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT DISTINCT Author FROM Illustrations WHERE Author IS NOT NULL ORDER BY Author", -1,
            &stmt, nullptr)
        != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    int count = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        sqlite3_column_text(stmt, 0);
        ++count;
    }
    sqlite3_finalize(stmt);
    return count;
}

// Child: <path>; prints "<ours ms> <reference ms> <values>".
QString measureBrowse(const QStringList &args)
{
    const QString path = args.value(0);
    TDaoDatabase database;
    TDaoTable query;
    benchOpenDataset(database, query, path, QString());
    QComboBox tableType;
    tableType.addItems({QStringLiteral("Illustrations"), QStringLiteral("Sermons")});
    QLineEdit target;
    TDialogBrowseList dialog;
    dialog.setQuery(&query);
    dialog.setTableTypeList(&tableType);
    EngineDatabase reference;
    reference.open(path, false, true);

    // Both read the file once first, so that neither pays for the cold cache.
    const int expected = distinctAuthors(reference.handle());
    dialog.InitBrowseList(authorPosition, &target);
    if (dialog.listBoxItems()->count() != expected)
        throw std::runtime_error("the browse list does not hold every author");
    const BenchTimes times = benchBestByTurns(
        repeats, [&] { distinctAuthors(reference.handle()); }, [&] { dialog.InitBrowseList(authorPosition, &target); });
    const double waitMs = benchLongestWindowWaitMs([&] { dialog.InitBrowseList(authorPosition, &target); });
    return QStringLiteral("%1 %2 %3 %4")
        .arg(times.oursMs, 0, 'f', 3)
        .arg(times.referenceMs, 0, 'f', 3)
        .arg(expected)
        .arg(waitMs, 0, 'f', 1);
}

double runBrowse(const QStringList &)
{
    const QStringList figures = benchChildFigures(QString::fromLatin1(browseChild), {cachedCollection(million, 0)}, 4);
    QTextStream out(stdout);
    out << "records: " << million << ", authors: " << figures.value(2) << "\n";
    out << "browse list of Author filled, read off the window's thread: " << figures.value(0) << " ms\n";
    out << "engine SELECT DISTINCT Author ... ORDER BY Author: " << figures.value(1) << " ms\n";
    benchCheckWindowWait(out, figures.value(3));
    return figures.value(0).toDouble() / figures.value(1).toDouble();
}

const BenchChildRegistrar browseChildEntry(QString::fromLatin1(browseChild),
    [](int &argc, char **argv) { return benchWindowChild(argc, argv, measureBrowse); });
const BenchRegistrar browseCase(QStringLiteral("browse-1m"),
    QStringLiteral("The browse list of Author on 1,000,000 records, against the engine's SELECT DISTINCT "
                   "(target ratio <= 1.5); the window held at most 100 ms"),
    runBrowse);

} // namespace

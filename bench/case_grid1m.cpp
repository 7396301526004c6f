// The result grid of a million records: sorting by a column title, jumping to the end, scrolling end to end.
#include "benchcase.h"
#include "benchwindow.h"
#include "gen/collectiongen.h"

#include "dbui/tdaodbgrid.h"
#include "search/resultsview.h"
#include "store/daorecordset.h"
#include "store/engine.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextStream>

#include <sqlite3.h>

#include <stdexcept>

namespace {

constexpr int million = 1000000;
constexpr auto gridChild = "--grid-1m-child";

// The grid after every record was found, shown.
struct MillionResult
{
    MillionResult(const QString &path, int records)
        : window(path)
    {
        window.show();
        QCoreApplication::processEvents();
        if (window.search(QString(), QString()) != records)
            throw std::runtime_error("the result does not hold every record");
        grid = window.illustrationGrid();
        QCoreApplication::processEvents();
    }

    // Paints what the grid shows and reads its rows.
    int show()
    {
        grid->viewport()->repaint();
        return benchReadShownRows(grid);
    }

    void press(int key, Qt::KeyboardModifiers modifiers)
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(grid, &event);
    }

    BenchWindow window;
    TDaoDBGrid *grid = nullptr;
};

void stepAll(sqlite3_stmt *stmt)
{
    while (sqlite3_step(stmt) == SQLITE_ROW)
        sqlite3_column_int64(stmt, 0);
    sqlite3_reset(stmt);
}

// A header click on Title to the first page shown, against the engine ordering every key by Title; then the
// longest the click held the window.
QString measureSort(MillionResult &result, EngineDatabase &reference, int repeats)
{
    ResultsView *view = result.window.controller.pages().illustrationResults;
    const int title = 0;
    sqlite3_stmt *ordered = nullptr;
    if (sqlite3_prepare_v2(reference.handle(), "SELECT rowid FROM Illustrations ORDER BY Title", -1, &ordered, nullptr)
        != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(reference.handle()));
    auto click = [&] {
        view->TitleClick(title);
        result.show();
    };
    // Descending, then the engine's own order again: the next click sorts ascending.
    auto restore = [&] {
        view->TitleClick(title);
        view->TitleClick(title);
    };
    double oursMs = 1e300;
    double referenceMs = 1e300;
    for (int round = 0; round < repeats; ++round) {
        referenceMs = std::min(referenceMs, benchBestMs(1, [&] { stepAll(ordered); }));
        oursMs = std::min(oursMs, benchBestMs(1, click));
        restore();
    }
    sqlite3_finalize(ordered);
    const double waitMs = benchLongestWindowWaitMs(click);
    if (result.window.tables[0].SortedByText().isEmpty())
        throw std::runtime_error("the click did not sort");
    return QStringLiteral("%1 %2 %3").arg(oursMs, 0, 'f', 3).arg(referenceMs, 0, 'f', 3).arg(waitMs, 0, 'f', 1);
}

// Ctrl+End from the first record until the grid shows the last page's rows and the last record with its body.
// The pages in between are read first, so that the last page is no longer cached.
QString measureJump(MillionResult &result, int repeats)
{
    TDaoTable &table = result.window.tables[0];
    const int last = table.RecordCount() - 1;
    double oursMs = 1e300;
    int shown = 0;
    for (int round = 0; round < repeats; ++round) {
        result.press(Qt::Key_Home, Qt::ControlModifier);
        result.show();
        for (int page = 1; page <= DaoRecordset::CachedPages; ++page)
            table.valueAt(page * (last / (DaoRecordset::CachedPages + 1)) + round, 0);
        oursMs = std::min(oursMs, benchBestMs(1, [&] {
            result.press(Qt::Key_End, Qt::ControlModifier);
            shown = result.show();
            if (table.FieldByName(QStringLiteral("Illustration")).AsString().isEmpty())
                throw std::runtime_error("the last record shows no body");
        }));
    }
    if (table.currentRow() != last)
        throw std::runtime_error("Ctrl+End did not reach the last record");
    return QStringLiteral("%1 %2").arg(oursMs, 0, 'f', 3).arg(shown);
}

// Every row scrolled into view from the first to the last, page by page, against SQLite reading the same
// columns of every row; then the resident memory.
QString measureScroll(MillionResult &result, const QString &path)
{
    QScrollBar *bar = result.grid->verticalScrollBar();
    const QStringList columns = [&] {
        QStringList names;
        for (const TColumn &column : result.grid->Columns()) {
            if (column.Visible)
                names << sqliteQuoteIdentifier(column.FieldName);
        }
        return names;
    }();
    const BenchSqlite reference(path);
    sqlite3_stmt *all = nullptr;
    const QByteArray sql = QStringLiteral("SELECT %1 FROM Illustrations").arg(columns.join(u',')).toUtf8();
    if (sqlite3_prepare_v2(reference.handle(), sql.constData(), -1, &all, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(reference.handle()));
    const double referenceMs = benchBestMs(1, [&] {
        while (sqlite3_step(all) == SQLITE_ROW) {
            for (int c = 0; c < columns.size(); ++c)
                sqlite3_column_text(all, c);
        }
    });
    sqlite3_finalize(all);
    qint64 rows = 0;
    const double oursMs = benchBestMs(1, [&] {
        for (int step = 0, value = 0; value < bar->maximum(); ++step) {
            value = std::min(bar->maximum(), bar->value() + bar->pageStep());
            bar->setValue(value);
            // Painting every page would time the raster engine; every 256th proves the rows paint.
            if (step % 256 == 0)
                result.grid->viewport()->repaint();
            rows += benchReadShownRows(result.grid);
        }
    });
    if (rows < million)
        throw std::runtime_error("the scroll did not show every row");
    return QStringLiteral("%1 %2 %3 %4")
        .arg(oursMs, 0, 'f', 3)
        .arg(referenceMs, 0, 'f', 3)
        .arg(benchRssKb())
        .arg(benchPeakRssKb());
}

QString measureGrid(const QStringList &args)
{
    const QString path = args.value(0);
    const QString what = args.value(1);
    MillionResult result(path, args.value(2, QString::number(million)).toInt());
    if (what == QLatin1String("sort")) {
        EngineDatabase reference;
        reference.open(path, false, true);
        return measureSort(result, reference, 3);
    }
    if (what == QLatin1String("jump"))
        return measureJump(result, 5);
    return measureScroll(result, path);
}

double runSort(const QStringList &)
{
    const QStringList figures
        = benchChildFigures(QString::fromLatin1(gridChild), {cachedCollection(million, 0), QStringLiteral("sort")}, 3);
    QTextStream out(stdout);
    out << "records: " << million << "\n";
    out << "title click on Title to the first page shown, sorted off the window's thread: " << figures.value(0)
        << " ms\n";
    out << "engine SELECT rowid ... ORDER BY Title: " << figures.value(1) << " ms\n";
    benchCheckWindowWait(out, figures.value(2));
    return figures.value(0).toDouble() / figures.value(1).toDouble();
}

double runJump(const QStringList &)
{
    const QStringList figures
        = benchChildFigures(QString::fromLatin1(gridChild), {cachedCollection(million, 0), QStringLiteral("jump")}, 2);
    // The same on a hundredth of the records: the jump reads the last page by its keys at any size.
    constexpr int small = million / 100;
    const QStringList smallFigures = benchChildFigures(QString::fromLatin1(gridChild),
        {cachedCollection(small, 0), QStringLiteral("jump"), QString::number(small)}, 2);
    QTextStream out(stdout);
    out << "Ctrl+End to the last record shown with its body and the grid's last page (" << figures.value(1)
        << " rows) painted:\n";
    out << "  on " << million << " records: " << figures.value(0) << " ms\n";
    out << "  on " << small << " records: " << smallFigures.value(0) << " ms\n";
    return figures.value(0).toDouble() / smallFigures.value(0).toDouble();
}

double runScroll1m(const QStringList &)
{
    const QStringList figures = benchChildFigures(
        QString::fromLatin1(gridChild), {cachedCollection(million, 0), QStringLiteral("scroll")}, 4);
    QTextStream out(stdout);
    const double residentMb = figures.value(2).toDouble() / 1024.0;
    out << "records: " << million << "\n";
    out << "grid scrolled page by page from the first row to the last: " << figures.value(0) << " ms\n";
    out << "SQLite reading the grid's columns of every row: " << figures.value(1) << " ms\n";
    out << "resident memory afterwards: " << QString::number(residentMb, 'f', 1) << " MB, peak "
        << QString::number(figures.value(3).toDouble() / 1024.0, 'f', 1) << " MB (limit 150 MB)\n";
    out.flush();
    if (residentMb >= 150)
        throw std::runtime_error("a million-record result takes 150 MB or more");
    return figures.value(0).toDouble() / figures.value(1).toDouble();
}

const BenchChildRegistrar gridChildEntry(
    QString::fromLatin1(gridChild), [](int &argc, char **argv) { return benchWindowChild(argc, argv, measureGrid); });
const BenchRegistrar sortCase(QStringLiteral("sort-1m"),
    QStringLiteral("A click on the Title column of a 1,000,000-record result to the first page shown, against "
                   "SQLite ordering the keys by Title; the window held at most 100 ms (target ratio <= 1.5)"),
    runSort);
const BenchRegistrar jumpCase(QStringLiteral("jump-1m"),
    QStringLiteral("Ctrl+End in the grid of a 1,000,000-record result to the last record shown with its body, "
                   "against the same on 10,000 records (target ratio <= 1.5)"),
    runJump);
const BenchRegistrar scrollCase(QStringLiteral("scroll-1m"),
    QStringLiteral("The grid of a 1,000,000-record result scrolled end to end, against SQLite reading its columns; "
                   "prints the resident memory (limit 150 MB)"),
    runScroll1m);

} // namespace

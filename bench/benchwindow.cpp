#include "benchwindow.h"

#include "benchcase.h"
#include "dbui/tdaodbgrid.h"
#include "platform/nuvapplication.h"
#include "search/resultsview.h"
#include "search/searchcriteria.h"
#include "support/scriptedprompts.h"
#include "support/searchtoolbuttons.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>
#include <stdexcept>

BenchWindow::BenchWindow(const QString &path)
    : controller(*this)
{
    resize(1100, 760);
    database.F_Set_Database(path);
    database.Open();
    tables[0].setDatabase(&database);
    tables[1].setDatabase(&database);
    tables[0].F_Set_TableName(QStringLiteral("Illustrations"));
    tables[1].F_Set_TableName(QStringLiteral("Sermons"));
    sources[0].setDataSet(&tables[0]);
    sources[1].setDataSet(&tables[1]);

    auto *layout = new QVBoxLayout(this);
    const SearchController::Frame frame = SearchController::buildFrame(this);
    SearchController::addPages(frame);
    pageControl = frame.pageControlSearch;
    layout->addWidget(pageControl);
    layout->addWidget(&status);
    controller.setDatasets(&tables[0], &tables[1]);
    controller.setPages(SearchController::buildPages(frame, &sources[0], &sources[1]));
    controller.setToolButtons(searchToolButtons(this));
    controller.FillSearchByLists();
    controller.SetResultsViewType(0);
}

void BenchWindow::setStatusText(int panel, const QString &text)
{
    if (panel == 1)
        status.setText(text);
}

int BenchWindow::search(const QString &field, const QString &text)
{
    SearchCriteria criteria;
    criteria.tableType = RecordKind::Illustrations;
    if (!field.isEmpty())
        criteria.rows[0] = {field, QStringLiteral("Like"), text, 0};
    criteria.connectors = {QStringLiteral("And"), QStringLiteral("And"), QStringLiteral("And")};
    const SearchStatement built = buildSearchStatement(criteria);
    for (int row = 0; row < 4; ++row)
        controller.setPendingValue(row + 1, built.pendingValue(row));
    controller.ExecuteSearch(RecordKind::Illustrations, built.statement);
    return status.text().mid(QStringLiteral("Results: ").size()).toInt();
}

TDaoDBGrid *BenchWindow::illustrationGrid() const
{
    return controller.pages().illustrationResults->grid();
}

int benchReadShownRows(TDaoDBGrid *grid)
{
    QAbstractItemModel *model = grid->model();
    const int first = std::max(0, grid->rowAt(0));
    int last = grid->rowAt(grid->viewport()->height() - 1);
    if (last < 0)
        last = model->rowCount() - 1;
    int filled = 0;
    for (int row = first; row <= last; ++row) {
        for (int column = 1; column < model->columnCount(); ++column) {
            if (grid->isColumnHidden(column))
                continue;
            filled += model->index(row, column).data().toString().isEmpty() ? 0 : 1;
        }
    }
    if (last >= first && filled == 0)
        throw std::runtime_error("the rows shown are empty");
    return last - first + 1;
}

double benchLongestWindowWaitMs(const std::function<void()> &action)
{
    QElapsedTimer clock;
    qint64 lastBeat = 0;
    qint64 longest = 0;
    QTimer beat;
    beat.setInterval(0);
    QObject::connect(&beat, &QTimer::timeout, &beat, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - lastBeat);
        lastBeat = now;
    });
    clock.start();
    beat.start();
    action();
    beat.stop();
    // The stretch from the last beat to the action's end held the window too.
    longest = std::max(longest, clock.nsecsElapsed() - lastBeat);
    return longest / 1e6;
}

void benchCheckWindowWait(QTextStream &out, const QString &waitMs)
{
    constexpr double limitMs = 100;
    out << "the window waited at most " << waitMs << " ms during it (limit " << limitMs << " ms)\n";
    out.flush();
    if (waitMs.toDouble() > limitMs)
        throw std::runtime_error("the action held the window too long");
}

int benchWindowChild(int &argc, char **argv, const std::function<QString(const QStringList &args)> &measure)
{
    NuvApplication app(argc, argv);
    ScriptedPrompts scripted;
    PromptsScope scope(scripted);
    try {
        const QString figures = measure(app.arguments().mid(2));
        if (!scripted.records().isEmpty())
            throw std::runtime_error("the program asked the user something");
        std::printf("%s\n", qPrintable(figures));
        std::fflush(stdout);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}

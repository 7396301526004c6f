#include "benchcase.h"
#include "gen/collectiongen.h"

#include "dbui/tdaodbgrid.h"
#include "dbui/tdatasource.h"
#include "platform/nuvapplication.h"
#include "search/resultsview.h"
#include "search/searchcontroller.h"
#include "search/searchcriteria.h"
#include "search/searchpage.h"
#include "store/engine.h"
#include "store/tdaodatabase.h"
#include "store/tdaotable.h"
#include "support/nullmainwindowservices.h"
#include "support/scriptedprompts.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QProcess>
#include <QTabWidget>
#include <QTextStream>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace {

constexpr int illustrations = 100000;
constexpr int repeats = 7;
constexpr auto searchChild = "--search-child";

// The parts of the main window a search goes through: datasets, pages, toolbar buttons, status bar.
class SearchWindow : public QWidget, public NullMainWindowServices
{
public:
    explicit SearchWindow(const QString &path)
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
        pageControl = new QTabWidget(this);
        layout->addWidget(pageControl);
        layout->addWidget(&status);
        QWidget *pages[3];
        QWidget *panels[2];
        for (int i = 0; i < 3; ++i) {
            pages[i] = new QWidget(pageControl);
            new QVBoxLayout(pages[i]);
            pageControl->addTab(pages[i], QString::number(i));
        }
        for (int i = 0; i < 2; ++i) {
            panels[i] = new QWidget(pages[i + 1]);
            pages[i + 1]->layout()->addWidget(panels[i]);
        }
        SearchController::ToolButtons buttons;
        QAbstractButton **slots[] = {&buttons.toolBtnSearch, &buttons.toolBtnSearchResults, &buttons.toolBtnSimpleView,
            &buttons.toolBtnDetailedView};
        for (QAbstractButton **slot : slots) {
            auto *button = new QToolButton(this);
            button->setCheckable(true);
            *slot = button;
        }
        auto *pageGroup = new QButtonGroup(this);
        pageGroup->addButton(buttons.toolBtnSearch);
        pageGroup->addButton(buttons.toolBtnSearchResults);
        auto *viewGroup = new QButtonGroup(this);
        viewGroup->addButton(buttons.toolBtnSimpleView);
        viewGroup->addButton(buttons.toolBtnDetailedView);

        controller.setDatasets(&tables[0], &tables[1]);
        controller.setPages(SearchController::buildPages(
            pageControl, pages[0], pages[1], pages[2], panels[0], panels[1], &sources[0], &sources[1]));
        controller.setToolButtons(buttons);
        controller.FillSearchByLists();
        controller.SetResultsViewType(0);
    }

    bool OpenDatabase(const QString &) override { return database.Connected(); }
    void setStatusText(int panel, const QString &text) override
    {
        if (panel == 1)
            status.setText(text);
    }
    QFont memoFont() const override { return font(); }

    TDaoDatabase database;
    TDaoTable tables[2];
    TDataSource sources[2];
    QTabWidget *pageControl = nullptr;
    QLabel status;
    SearchController controller;
};

// The search as the user runs it: the statement built from the criteria, executed, the count shown and
// the grid's first page of rows read.
int runSearch(SearchWindow &window)
{
    SearchCriteria criteria;
    criteria.tableType = RecordKind::Illustrations;
    criteria.rows[0] = {QStringLiteral("Illustration Body"), QStringLiteral("Like"), QStringLiteral("grace"), 0};
    criteria.connectors = {QStringLiteral("And"), QStringLiteral("And"), QStringLiteral("And")};
    const SearchStatement built = buildSearchStatement(criteria);
    for (int row = 0; row < 4; ++row)
        window.controller.setPendingValue(row + 1, built.pendingValue(row));
    window.controller.ExecuteSearch(RecordKind::Illustrations, built.statement);

    TDaoDBGrid *grid = window.controller.pages().illustrationResults->grid();
    QAbstractItemModel *model = grid->model();
    const int rows
        = std::min(model->rowCount(), grid->viewport()->height() / grid->verticalHeader()->defaultSectionSize() + 1);
    int filled = 0;
    for (int row = 0; row < rows; ++row) {
        for (int column = 1; column < model->columnCount(); ++column)
            filled += model->index(row, column).data().toString().isEmpty() ? 0 : 1;
    }
    if (rows > 0 && filled == 0)
        throw std::runtime_error("the grid's first page is empty");
    return window.status.text().mid(QStringLiteral("Results: ").size()).toInt();
}

qint64 bareCount(EngineDatabase &db)
{
    EngineStatement statement
        = db.prepare(QStringLiteral("SELECT COUNT(*) FROM [Illustrations] WHERE [Illustration] LIKE '%grace%'"));
    if (!statement.step())
        throw std::runtime_error("the count returned no row");
    return statement.int64(0);
}

// Runs in a process of its own, which can have widgets; prints "<ours ms> <reference ms> <count>".
int runSearchChild(int &argc, char **argv)
{
    if (argc < 3)
        return 2;
    NuvApplication app(argc, argv);
    ScriptedPrompts scripted;
    PromptsScope scope(scripted);
    const QString path = QString::fromLocal8Bit(argv[2]);
    try {
        SearchWindow window(path);
        window.show();
        QCoreApplication::processEvents();
        EngineDatabase reference;
        reference.open(path, false, true);

        // Both read the file once first, so that neither pays for the cold cache.
        const qint64 expected = bareCount(reference);
        const int shown = runSearch(window);
        if (shown != expected || !scripted.records().isEmpty())
            throw std::runtime_error(
                QStringLiteral("the search showed %1 records, the count is %2").arg(shown).arg(expected).toStdString());
        const BenchTimes times = benchBestByTurns(
            repeats, [&] { bareCount(reference); }, [&] { runSearch(window); });
        std::printf("%.3f %.3f %lld\n", times.oursMs, times.referenceMs, static_cast<long long>(expected));
        std::fflush(stdout);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}

// The search timed in a child process on the collection at `path`; returns the ratio.
double searchRatio(const QString &path, int records)
{
    QTextStream out(stdout);

    QProcess child;
    benchPrepareChild(child);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(searchChild), path});
    if (!child.waitForFinished(600000) || child.exitCode() != 0)
        throw std::runtime_error("the search run failed");
    const QStringList figures = QString::fromLocal8Bit(child.readAllStandardOutput()).split(QLatin1Char(' '));
    if (figures.size() != 3)
        throw std::runtime_error("the search run reported nothing");
    const double oursMs = figures.at(0).toDouble();
    const double referenceMs = figures.at(1).toDouble();

    out << "records: " << records << ", matching *grace*: " << figures.at(2).trimmed() << "\n";
    out << "ExecuteSearch \"Illustration Body\" Like grace, count shown and first grid page read: "
        << QString::number(oursMs, 'f', 1) << " ms\n";
    out << "engine SELECT COUNT(*) ... LIKE '%grace%': " << QString::number(referenceMs, 'f', 1) << " ms\n";
    out.flush();
    return oursMs / referenceMs;
}

double runSearchCase(const QStringList &)
{
    return searchRatio(cachedCollection(illustrations, 0), illustrations);
}

// The same search on a million records with their text index, which a Like of three letters or more reads.
double runSearch1mCase(const QStringList &)
{
    constexpr int million = 1000000;
    const QString path = cachedIndexedCollection(million, 0);
    QTextStream(stdout) << "collection " << QFileInfo(cachedCollection(million, 0)).size() / 1048576
                        << " MB, with its text index " << QFileInfo(path).size() / 1048576 << " MB\n";
    return searchRatio(path, million);
}

const BenchChildRegistrar searchChildEntry(QString::fromLatin1(searchChild), runSearchChild);
const BenchRegistrar searchCase(QStringLiteral("search"),
    QStringLiteral("ExecuteSearch of \"Illustration Body\" Like grace on 100,000 records to the count shown and "
                   "the first grid page, against the engine's bare count (target ratio <= 1.3)"),
    runSearchCase);
const BenchRegistrar search1mCase(QStringLiteral("search-1m"),
    QStringLiteral("ExecuteSearch of \"Illustration Body\" Like grace on 1,000,000 records with their text index, "
                   "to the count shown and the first grid page, against SQLite's own LIKE count (target ratio <= 0.1)"),
    runSearch1mCase);

} // namespace

#include "searchcontroller.h"

#include "dbui/tdaodbgrid.h"
#include "dbui/tdatasource.h"
#include "platform/errordisplay.h"
#include "platform/mainwindowservices.h"
#include "platform/prompts.h"
#include "platform/waitcursor.h"
#include "resultlayout.h"
#include "resultsview.h"
#include "searchhost.h"
#include "searchpage.h"
#include "searchread.h"
#include "store/fieldcatalogue.h"
#include "store/tdaotable.h"
#include "tdialogbrowselist.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString editedQuestion = QStringLiteral("Data record has been edited - perform database update ?");

} // namespace

SearchController::SearchController(MainWindowServices &services, SearchHost &host, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_host(host)
{ }

SearchController::Pages SearchController::buildPages(QTabWidget *pageControlSearch, QWidget *tabSearch,
    QWidget *tabIllustrationResults, QWidget *tabSermonResults, QWidget *panelMainI, QWidget *panelMainS,
    TDataSource *dataSourceIllustrations, TDataSource *dataSourceSermons)
{
    auto fill = [](QWidget *container, QWidget *content) {
        QLayout *layout = container->layout();
        if (!layout)
            layout = new QVBoxLayout(container);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content);
    };
    Pages pages;
    pages.pageControlSearch = pageControlSearch;
    pages.tabSearch = tabSearch;
    pages.tabIllustrationResults = tabIllustrationResults;
    pages.tabSermonResults = tabSermonResults;
    pages.searchPage = new SearchPage(tabSearch);
    fill(tabSearch, pages.searchPage);
    pages.illustrationResults = new ResultsView(0, dataSourceIllustrations, panelMainI);
    fill(panelMainI, pages.illustrationResults);
    pages.sermonResults = new ResultsView(1, dataSourceSermons, panelMainS);
    fill(panelMainS, pages.sermonResults);
    return pages;
}

void SearchController::setDatasets(TDaoTable *tableIllustrations, TDaoTable *tableSermons)
{
    m_tables[0] = tableIllustrations;
    m_tables[1] = tableSermons;
    tableIllustrations->AfterScroll = [this](TDaoTable &) { TableIllustrationsAfterScroll(); };
    tableSermons->AfterScroll = [this](TDaoTable &) { TableSermonsAfterScroll(); };
}

void SearchController::setPages(const Pages &pages)
{
    m_pages = pages;
    SearchPage *page = pages.searchPage;
    // Handlers run guarded: an error is shown before it could unwind through Qt's frames.
    connect(page, &SearchPage::runSearchRequested, this, guarded([this] { RunSearchClick(); }));
    connect(page, &SearchPage::tableTypeChanged, this, guarded([this] { ComboBoxTableTypeChange(); }));
    connect(page, &SearchPage::browseRequested, this, guarded([this](int row) { BtnSearchBrowseClick(row); }));
    connect(pages.pageControlSearch, &QTabWidget::currentChanged, this, guarded([this](int index) {
        if (!m_switchingPage)
            PageControlSearchChange(index);
    }));
    connect(pages.illustrationResults, &ResultsView::splitterMoved, this,
        [this] { gridResultRatioChanged(m_pages.illustrationResults, m_pages.tabIllustrationResults); });
    connect(pages.sermonResults, &ResultsView::splitterMoved, this,
        [this] { gridResultRatioChanged(m_pages.sermonResults, m_pages.tabSermonResults); });
    for (ResultsView *view : {pages.illustrationResults, pages.sermonResults})
        connect(view->dataSource(), &TDataSource::DataChange, this, guarded([this] { DataSourceDataChange(); }));
}

void SearchController::setToolButtons(const ToolButtons &buttons)
{
    m_buttons = buttons;
}

TDaoTable *SearchController::dataset(int tableType) const
{
    return tableType == 0 ? m_tables[0] : m_tables[1];
}

ResultsView *SearchController::resultsView(int tableType) const
{
    return tableType == 0 ? m_pages.illustrationResults : m_pages.sermonResults;
}

QList<TBookmark> SearchController::selectedRows(RecordKind kind) const
{
    ResultsView *view = resultsView(int(kind));
    if (!view->isBuilt())
        return {};
    const auto &rows = view->grid()->SelectedRows().items();
    return QList<TBookmark>(rows.begin(), rows.end());
}

RecordKind SearchController::shownResultKind() const
{
    // Only one result page has its tab at a time: the one shown last.
    QTabWidget *pages = m_pages.pageControlSearch;
    return pages->isTabVisible(pages->indexOf(m_pages.tabIllustrationResults)) ? RecordKind::Illustrations
                                                                               : RecordKind::Sermons;
}

void SearchController::closeResults()
{
    for (TDaoTable *table : m_tables) {
        if (table)
            table->Close();
    }
}

void SearchController::setPendingValue(int row, const QString &value)
{
    if (row >= 1 && row <= 4)
        m_pendingValues[row - 1] = value;
}

QString SearchController::pendingValue(int row) const
{
    return row >= 1 && row <= 4 ? m_pendingValues[row - 1] : QString();
}

void SearchController::RunSearchClick()
{
    m_host.clearFindText();
    const SearchCriteria criteria = m_pages.searchPage->criteria();
    const SearchStatement built = buildSearchStatement(criteria);
    if (!built.error.isEmpty()) {
        prompts().showMessage(built.error);
        return;
    }
    for (int row = 0; row < 4; ++row)
        m_services.setPendingValue(row + 1, built.pendingValues[row]);
    m_services.ExecuteSearch(criteria.tableType, built.statement);
}

void SearchController::settlePendingEdit(int tableType)
{
    if (!m_host.isRecordToolBarEditing(tableType))
        return;
    TDaoTable *table = dataset(tableType);
    if (prompts().askYesNo(MessageIcon::Information, editedQuestion))
        table->Post();
    else
        table->Cancel();
}

void SearchController::ExecuteSearch(int tableType, const QString &statement)
{
    const WaitCursor wait;
    // However the search ends, no value is left over for the next one.
    struct ClearPending
    {
        std::array<QString, 4> &values;
        ~ClearPending() { values.fill(QString()); }
    } clearPending {m_pendingValues};

    SearchPage *page = m_pages.searchPage;
    const int chosen = page->tableType();
    if (chosen == 0 || chosen == 1)
        settlePendingEdit(chosen);

    TDaoTable &table = *dataset(tableType);
    table.Close();
    table.SQL().Clear();
    table.SQL().Add(statement);

    for (int row = 0; row < 4; ++row) {
        QString &value = m_pendingValues[row];
        if (value.isEmpty())
            continue;
        const SearchCriterion criterion {page->comboBoxSearchBy(row)->currentText(), QString(), QString(),
            SearchPage::chosenPosition(page->comboBoxSearchType(row))};
        TParam &param = table.Params().ParamByName(searchParameterName(row));
        if (bindsAsInteger(criterion))
            param.setAsInteger(searchIntegerValue(value));
        else if (const std::optional<QDate> date = searchDateValue(tableType, criterion, value))
            param.setAsDate(*date);
        else
            param.setAsString(value);
        value.clear();
    }

    // A long body search runs off the window's thread; Esc stops it and leaves the search page as it is.
    if (!openSearchResult(table))
        return;

    ResultsView *view = resultsView(tableType);
    // The grid shows the results even while the window itself is hidden.
    view->ensureBuilt();
    showPage(tableType == 0 ? m_pages.tabIllustrationResults : m_pages.tabSermonResults);
    view->leftAlignNumberFields();

    if (page->tableType() != tableType) {
        {
            const QSignalBlocker blocker(page->comboBoxTableType());
            page->comboBoxTableType()->setCurrentIndex(tableType);
        }
        FillSearchByLists();
    }
    TabResultClick();
    m_services.EnableRecordCommands();
    m_services.setStatusText(1, QString::asprintf("Results: %d", table.RecordCount()));
}

void SearchController::FillSearchByLists()
{
    const bool illustrationsShown = m_services.currentRecordKind() == RecordKind::Illustrations;
    dataset(illustrationsShown ? 0 : 1)->Close();

    SearchPage *page = m_pages.searchPage;
    const int tableType = page->tableType() == 0 ? 0 : 1;
    const QStringList names = FieldCatalogue::displayNames(tableType);
    m_host.applySearchTabsVisible();
    const bool illustrationsNow = m_services.currentRecordKind() == RecordKind::Illustrations;
    page->setSearchByItems(names, illustrationsNow ? 0 : 2);
}

void SearchController::ComboBoxTableTypeChange()
{
    const int position = m_pages.searchPage->tableType();
    // The record being edited belongs to the table type that was chosen until now.
    if (position == 1)
        settlePendingEdit(0);
    else if (position == 0)
        settlePendingEdit(1);
    FillSearchByLists();
}

void SearchController::BtnSearchBrowseClick(int row)
{
    SearchPage *page = m_pages.searchPage;
    m_browseList->InitBrowseList(SearchPage::chosenPosition(page->comboBoxSearchBy(row)), page->editSearch(row));
    prompts().showModal(m_browseList);
}

void SearchController::SetResultsViewType(int viewType)
{
    const int alignment = m_host.gridAlignment();
    for (int tableType : {0, 1}) {
        if (const auto area = ResultLayout::topArea(tableType, alignment))
            resultsView(tableType)->applyTopArea(*area);
    }

    const auto minimum = ResultLayout::splitterMinimumSize(viewType, m_pages.illustrationResults->detailEdge());
    if (!minimum)
        return;
    const bool simple = viewType == 0;
    m_buttons.toolBtnSimpleView->setChecked(simple);
    m_buttons.toolBtnDetailedView->setChecked(!simple);
    for (ResultsView *view : {m_pages.illustrationResults, m_pages.sermonResults}) {
        view->setSimplePanelVisible(simple && m_host.showSimpleInfo());
        view->setDetailPanelsVisible(!simple);
    }
    m_pages.illustrationResults->setSplitterMinimumSize(*minimum);
}

void SearchController::showPage(QWidget *page)
{
    if (m_pages.pageControlSearch->currentWidget() == page)
        return;
    m_switchingPage = true;
    m_pages.pageControlSearch->setCurrentWidget(page);
    m_switchingPage = false;
}

void SearchController::TabSearchClick()
{
    m_buttons.toolBtnSearch->setChecked(true);
    m_buttons.toolBtnSearchResults->setChecked(false);
    showPage(m_pages.tabSearch);
}

void SearchController::TabResultClick()
{
    m_buttons.toolBtnSearch->setChecked(false);
    m_buttons.toolBtnSearchResults->setChecked(true);
    const int tableType = m_pages.searchPage->tableType();
    if (tableType == 0)
        showPage(m_pages.tabIllustrationResults);
    else if (tableType == 1)
        showPage(m_pages.tabSermonResults);
}

void SearchController::PageControlSearchChange(int index)
{
    if (index == 0)
        TabSearchClick();
    else
        TabResultClick();
}

void SearchController::gridResultRatioChanged(ResultsView *view, QWidget *page)
{
    m_host.setGridResultRatio(ResultLayout::gridResultRatio(view->gridHeight(), view->topAreaHeight(), page->height()));
}

void SearchController::applyGridResultRatio(double ratio)
{
    m_pages.illustrationResults->setTopAreaHeight(
        ResultLayout::appliedLength(m_pages.tabIllustrationResults->height(), ratio));
    m_pages.sermonResults->setTopAreaHeight(ResultLayout::appliedLength(m_pages.tabSermonResults->height(), ratio));
}

void SearchController::TableIllustrationsAfterScroll()
{
    if (m_pages.illustrationResults)
        m_pages.illustrationResults->AfterScroll(m_host.memoFont());
}

void SearchController::TableSermonsAfterScroll()
{
    if (m_pages.sermonResults)
        m_pages.sermonResults->AfterScroll(m_host.memoFont());
}

void SearchController::DataSourceDataChange()
{
    if (!m_host.findText().isEmpty())
        m_host.repeatFind();
}

#include "searchcontroller.h"

#include "dbui/tdaodbgrid.h"
#include "dbui/tdatasource.h"
#include "passagesearch.h"
#include "platform/errordisplay.h"
#include "platform/mainwindowservices.h"
#include "platform/prompts.h"
#include "platform/waitcursor.h"
#include "resultlayout.h"
#include "resultsview.h"
#include "scripture/references.h"
#include "searchlog.h"
#include "searchpage.h"
#include "searchread.h"
#include "store/engine.h"
#include "store/fieldcatalogue.h"
#include "store/schema.h"
#include "store/tdaodatabase.h"
#include "store/tdaotable.h"
#include "tdialogbrowselist.h"
#include "tdialogfindpassage.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString editedQuestion = QStringLiteral("Data record has been edited - perform database update ?");
const QString noPassageIndex = QStringLiteral(
    "This collection has no passage index yet. NUV makes it when it opens a collection that it may write to: open "
    "the collection again to make it.");

} // namespace

SearchController::SearchController(MainWindowServices &services, QObject *parent)
    : QObject(parent)
    , m_services(services)
{ }

SearchController::Frame SearchController::buildFrame(QWidget *parent, const PlaceBody &placeBody)
{
    auto named = [](const char *name, QWidget *owner) {
        auto *widget = new QWidget(owner);
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    };
    Frame frame;
    frame.pageControlSearch = new QTabWidget(parent);
    frame.pageControlSearch->setObjectName(QStringLiteral("PageControlSearch"));
    frame.pageControlSearch->setDocumentMode(true);
    frame.tabSearch = named("TabSearch", frame.pageControlSearch);
    new QVBoxLayout(frame.tabSearch);
    auto resultPage = [&](RecordKind kind, const char *tabName, const char *bodyName, QWidget *&body) {
        QWidget *tab = named(tabName, frame.pageControlSearch);
        new QVBoxLayout(tab);
        tab->layout()->setContentsMargins(0, 0, 0, 0);
        body = named(bodyName, tab);
        if (placeBody)
            placeBody(kind, tab, body);
        else
            tab->layout()->addWidget(body);
        return tab;
    };
    frame.tabIllustrationResults
        = resultPage(RecordKind::Illustrations, "TabIllustrationResults", "PanelMainI", frame.panelMainI);
    frame.tabSermonResults = resultPage(RecordKind::Sermons, "TabSermonResults", "PanelMainS", frame.panelMainS);
    return frame;
}

void SearchController::addPages(const Frame &frame)
{
    frame.pageControlSearch->addTab(frame.tabSearch, QStringLiteral("Search"));
    frame.pageControlSearch->addTab(frame.tabIllustrationResults, QStringLiteral("Illustration Results"));
    frame.pageControlSearch->addTab(frame.tabSermonResults, QStringLiteral("Sermon Results"));
}

SearchController::Pages SearchController::buildPages(
    const Frame &frame, TDataSource *dataSourceIllustrations, TDataSource *dataSourceSermons)
{
    auto fill = [](QWidget *container, QWidget *content) {
        QLayout *layout = container->layout();
        if (!layout)
            layout = new QVBoxLayout(container);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content);
    };
    Pages pages;
    static_cast<Frame &>(pages) = frame;
    pages.searchPage = new SearchPage(frame.tabSearch);
    fill(frame.tabSearch, pages.searchPage);
    pages.illustrationResults = new ResultsView(RecordKind::Illustrations, dataSourceIllustrations, frame.panelMainI);
    fill(frame.panelMainI, pages.illustrationResults);
    pages.sermonResults = new ResultsView(RecordKind::Sermons, dataSourceSermons, frame.panelMainS);
    fill(frame.panelMainS, pages.sermonResults);
    return pages;
}

void SearchController::groupToolButtons(const ToolButtons &buttons, QObject *owner)
{
    auto *pageGroup = new QButtonGroup(owner);
    pageGroup->addButton(buttons.toolBtnSearch);
    pageGroup->addButton(buttons.toolBtnSearchResults);
    auto *viewGroup = new QButtonGroup(owner);
    viewGroup->addButton(buttons.toolBtnSimpleView);
    viewGroup->addButton(buttons.toolBtnDetailedView);
    buttons.toolBtnSearch->setChecked(true);
    buttons.toolBtnSimpleView->setChecked(true);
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

TDaoTable *SearchController::dataset(RecordKind kind) const
{
    return kind == RecordKind::Illustrations ? m_tables[0] : m_tables[1];
}

ResultsView *SearchController::resultsView(RecordKind kind) const
{
    return kind == RecordKind::Illustrations ? m_pages.illustrationResults : m_pages.sermonResults;
}

QList<TBookmark> SearchController::selectedRows(RecordKind kind) const
{
    ResultsView *view = resultsView(kind);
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
    // The count of a result no longer shown would tell of records that may be gone, and the record commands
    // would act on nothing.
    m_services.setStatusText(1, QString());
    m_services.resetRecordCommands();
    m_shownPassage.reset();
}

RecordKind SearchController::chosenKind() const
{
    return m_pages.searchPage->tableType();
}

void SearchController::chooseKind(RecordKind kind)
{
    // The list's own change signal runs ComboBoxTableTypeChange, and only when the position changes.
    m_pages.searchPage->comboBoxTableType()->setCurrentIndex(int(kind));
}

SearchCriteriaValues SearchController::criteria() const
{
    const SearchPage *page = m_pages.searchPage;
    SearchCriteriaValues values;
    for (int row = 0; row < SearchPage::RowCount; ++row) {
        values.rows[row].SearchBy = page->comboBoxSearchBy(row)->currentIndex();
        values.rows[row].SearchType = page->comboBoxSearchType(row)->currentIndex();
        values.rows[row].SearchText = page->editSearch(row)->text();
    }
    for (int n = 0; n < SearchPage::RowCount - 1; ++n)
        values.SearchAndOr[n] = page->comboBoxAndOr(n)->currentIndex();
    return values;
}

void SearchController::setCriteria(const SearchCriteriaValues &values)
{
    SearchPage *page = m_pages.searchPage;
    for (int row = 0; row < SearchPage::RowCount; ++row) {
        page->comboBoxSearchBy(row)->setCurrentIndex(values.rows[row].SearchBy);
        page->comboBoxSearchType(row)->setCurrentIndex(values.rows[row].SearchType);
        page->editSearch(row)->setText(values.rows[row].SearchText);
    }
    for (int n = 0; n < SearchPage::RowCount - 1; ++n)
        page->comboBoxAndOr(n)->setCurrentIndex(values.SearchAndOr[n]);
}

void SearchController::setPendingValue(int row, const PendingValue &value)
{
    if (row >= 1 && row <= 4)
        m_pendingValues[row - 1] = value;
}

QString SearchController::pendingValue(int row) const
{
    return row >= 1 && row <= 4 ? m_pendingValues[row - 1].text : QString();
}

void SearchController::RunSearchClick()
{
    Q_EMIT searchStarting();
    const SearchCriteria criteria = m_pages.searchPage->criteria();
    const SearchStatement built = buildSearchStatement(criteria);
    if (!built.error.isEmpty()) {
        qCDebug(lcSearch) << "search page refused:" << built.error;
        prompts().showMessage(built.error);
        return;
    }
    for (int row = 0; row < 4; ++row)
        setPendingValue(row + 1, built.pendingValue(row));
    qCDebug(lcSearch).noquote() << "search page built:" << built.statement;
    // The statement builder accepts only a table type that names a kind.
    ExecuteSearch(criteria.tableType, built.statement);
}

void SearchController::settlePendingEdit(RecordKind kind)
{
    if (!m_services.isRecordEditing(kind))
        return;
    TDaoTable *table = dataset(kind);
    if (prompts().askYesNo(MessageIcon::Information, editedQuestion))
        table->Post();
    else
        table->Cancel();
}

void SearchController::ExecuteSearch(RecordKind kind, const QString &statement)
{
    const WaitCursor wait;
    // However the search ends, no value is left over for the next one.
    struct ClearPending
    {
        std::array<PendingValue, 4> &values;
        ~ClearPending() { values.fill(PendingValue()); }
    } clearPending {m_pendingValues};

    SearchPage *page = m_pages.searchPage;
    settlePendingEdit(page->tableType());

    m_shownPassage.reset();
    TDaoTable &table = *dataset(kind);
    table.Close();
    table.SQL().Clear();
    table.SQL().Add(statement);

    for (int row = 0; row < 4; ++row) {
        PendingValue &value = m_pendingValues[row];
        if (value.text.isEmpty())
            continue;
        TParam &param = table.Params().ParamByName(searchParameterName(row));
        qCDebug(lcSearch) << "binds" << searchParameterName(row) << "=" << value.text;
        switch (value.bind) {
        case PendingValue::Bind::Integer:
            param.setAsInteger(searchIntegerValue(value.text));
            break;
        case PendingValue::Bind::Date:
            param.setAsDate(value.date);
            break;
        case PendingValue::Bind::Text:
            param.setAsString(value.text);
            break;
        }
        value = PendingValue();
    }

    // A long body search runs off the window's thread; Esc stops it and leaves the search page as it is.
    if (!openSearchResult(table)) {
        qCDebug(lcSearch) << "search stopped before its results were read";
        return;
    }
    qCDebug(lcSearch) << "search found" << table.RecordCount()
                      << (kind == RecordKind::Illustrations ? "illustrations" : "sermons");

    ResultsView *view = resultsView(kind);
    // The grid shows the results even while the window itself is hidden.
    view->ensureBuilt();
    showPage(kind == RecordKind::Illustrations ? m_pages.tabIllustrationResults : m_pages.tabSermonResults);
    view->leftAlignNumberFields();

    if (page->tableType() != kind) {
        {
            const QSignalBlocker blocker(page->comboBoxTableType());
            page->comboBoxTableType()->setCurrentIndex(int(kind));
        }
        FillSearchByLists();
    }
    TabResultClick();
    m_services.EnableRecordCommands();
    m_services.setStatusText(1, QString::asprintf("Results: %d", table.RecordCount()));
}

void SearchController::FillSearchByLists()
{
    dataset(shownResultKind())->Close();

    const QStringList names = FieldCatalogue::displayNames(chosenKind());
    SetSearchTabsVisible(m_showSearchTabs);
    m_pages.searchPage->setSearchByItems(names, shownResultKind() == RecordKind::Illustrations ? 0 : 2);
}

void SearchController::ComboBoxTableTypeChange()
{
    // The record being edited belongs to the table type that was chosen until now.
    settlePendingEdit(
        m_pages.searchPage->tableType() == RecordKind::Sermons ? RecordKind::Illustrations : RecordKind::Sermons);
    FillSearchByLists();
}

void SearchController::BtnSearchBrowseClick(int row)
{
    SearchPage *page = m_pages.searchPage;
    if (m_browseList->InitBrowseList(SearchPage::chosenPosition(page->comboBoxSearchBy(row)), page->editSearch(row)))
        prompts().showModal(m_browseList);
}

void SearchController::SetResultsViewType(int viewType)
{
    const int alignment = m_services.gridAlignment();
    for (RecordKind kind : kRecordKinds) {
        if (const auto area = ResultLayout::topArea(kind, alignment))
            resultsView(kind)->applyTopArea(*area);
    }

    const auto minimum = ResultLayout::splitterMinimumSize(viewType, m_pages.illustrationResults->detailEdge());
    if (!minimum)
        return;
    const bool simple = viewType == 0;
    m_buttons.toolBtnSimpleView->setChecked(simple);
    m_buttons.toolBtnDetailedView->setChecked(!simple);
    for (ResultsView *view : {m_pages.illustrationResults, m_pages.sermonResults}) {
        view->setSimplePanelVisible(simple && m_services.showSimpleInfo());
        view->setDetailPanelsVisible(!simple);
    }
    m_pages.illustrationResults->setSplitterMinimumSize(*minimum);
}

void SearchController::SetSearchTabsVisible(bool show)
{
    QTabWidget *pages = m_pages.pageControlSearch;
    const int active = pages->currentIndex();
    const bool illustrations = chosenKind() == RecordKind::Illustrations;
    pages->setTabVisible(pages->indexOf(m_pages.tabSearch), true);
    pages->setTabVisible(pages->indexOf(m_pages.tabIllustrationResults), illustrations);
    pages->setTabVisible(pages->indexOf(m_pages.tabSermonResults), !illustrations);
    // A hidden tab bar must not keep the focus, or the keyboard could never leave it.
    pages->tabBar()->setVisible(show);
    pages->tabBar()->setFocusPolicy(show ? Qt::TabFocus : Qt::NoFocus);
    m_showSearchTabs = show;
    pages->setCurrentIndex(active);
}

bool SearchController::searchTabsShown() const
{
    QTabWidget *pages = m_pages.pageControlSearch;
    return !pages->tabBar()->isHidden() && pages->isTabVisible(pages->indexOf(m_pages.tabSearch));
}

void SearchController::showPage(QWidget *page)
{
    if (m_pages.pageControlSearch->currentWidget() == page)
        return;
    m_switchingPage = true;
    m_pages.pageControlSearch->setCurrentWidget(page);
    m_switchingPage = false;
    // The keyboard arrives in a result page's list, whichever field comes first on the page.
    ResultsView *results = page == m_pages.tabIllustrationResults ? m_pages.illustrationResults
        : page == m_pages.tabSermonResults                        ? m_pages.sermonResults
                                                                  : nullptr;
    if (results)
        results->grid()->setFocus(Qt::OtherFocusReason);
}

void SearchController::TabSearchClick()
{
    m_buttons.toolBtnSearch->setChecked(true);
    m_buttons.toolBtnSearchResults->setChecked(false);
    showPage(m_pages.tabSearch);
    focusFirstCriterion();
}

void SearchController::focusFirstCriterion()
{
    m_pages.searchPage->editSearch(0)->setFocus(Qt::OtherFocusReason);
}

void SearchController::TabResultClick()
{
    m_buttons.toolBtnSearch->setChecked(false);
    m_buttons.toolBtnSearchResults->setChecked(true);
    showPage(m_pages.searchPage->tableType() == RecordKind::Illustrations ? m_pages.tabIllustrationResults
                                                                          : m_pages.tabSermonResults);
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
    m_services.setGridResultRatio(
        ResultLayout::gridResultRatio(view->gridHeight(), view->topAreaHeight(), page->height()));
}

void SearchController::applyGridResultRatio(double ratio)
{
    m_pages.illustrationResults->applyStartHeight(
        ResultLayout::appliedLength(m_pages.tabIllustrationResults->height(), ratio));
    m_pages.sermonResults->applyStartHeight(ResultLayout::appliedLength(m_pages.tabSermonResults->height(), ratio));
}

void SearchController::TableIllustrationsAfterScroll()
{
    if (m_pages.illustrationResults)
        m_pages.illustrationResults->AfterScroll(m_services.memoFont());
}

void SearchController::TableSermonsAfterScroll()
{
    if (m_pages.sermonResults)
        m_pages.sermonResults->AfterScroll(m_services.memoFont());
}

void SearchController::DataSourceDataChange()
{
    Q_EMIT recordDataChanged();
}

std::optional<QString> SearchController::shownPassage() const
{
    // Changing the table type twice closes both pages of a passage search.
    if (!dataset(shownResultKind())->Active())
        return std::nullopt;
    return m_shownPassage;
}

void SearchController::MMSFindPassageClick()
{
    // Made on first use: the program's windows made at start are those it has always had.
    if (!m_findPassage)
        m_findPassage = new TDialogFindPassage(m_pages.pageControlSearch->window());
    if (const std::optional<QString> shown = shownPassage())
        m_findPassage->setPassage(*shown);
    if (prompts().showModal(m_findPassage) == QDialog::Accepted)
        findPassage(m_findPassage->passage());
}

bool SearchController::findPassage(const QString &passage)
{
    const Scripture::PassageReading reading = Scripture::readPassage(passage);
    if (!reading.isRead()) {
        prompts().showMessage(PassageSearch::notUnderstoodMessage(reading.notUnderstood));
        return false;
    }
    const RecordKind chosen = chosenKind();
    const RecordKind other = chosen == RecordKind::Illustrations ? RecordKind::Sermons : RecordKind::Illustrations;
    EngineDatabase &db = dataset(chosen)->Database()->engineDatabase();
    // By kind; empty for a kind whose table the collection lacks.
    std::array<QString, 2> statements;
    try {
        for (const RecordKind kind : {chosen, other}) {
            if (db.hasTable(Schema::recordTableName(kind)))
                statements[int(kind)] = PassageSearch::statement(db, kind, reading.ranges);
        }
    } catch (const EEngineError &) {
        prompts().showMessage(noPassageIndex);
        return false;
    }
    RecordKind front = chosen;
    // The other kind's results wait behind the table type list, which shows them when it changes; when only
    // they hold records on the passage, they come to the front.
    if (!statements[int(other)].isEmpty()) {
        settlePendingEdit(other);
        TDaoTable &table = *dataset(other);
        table.Close();
        table.SQL().Clear();
        table.SQL().Add(statements[int(other)]);
        if (!openSearchResult(table))
            return false;
        if (table.RecordCount() > 0
            && (statements[int(chosen)].isEmpty() || !db.prepareJet(statements[int(chosen)]).step()))
            front = other;
    }
    ExecuteSearch(front, statements[int(front)]);
    if (!dataset(front)->Active())
        return false;
    m_shownPassage = passage;
    return true;
}

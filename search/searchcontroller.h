#pragma once

#include "searchresults.h"
#include "searchrunner.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>

class MainWindowServices;
class QAbstractButton;
class QTabWidget;
class QWidget;
class ResultsView;
class SearchPage;
class TDaoTable;
class TDataSource;
class TDialogBrowseList;
class TDialogFindPassage;

// The main window's search handlers: running a search, the search page's lists, the result pages and the
// switching between them. The main window owns the datasets and the toolbar and hands them in; the search
// owns its pages, their page control's tabs and the pending values. Its commands call the handlers:
// ToolBtnRunSearch and MMSRun RunSearchClick, ToolBtnSearch and MMSSearch TabSearchClick, ToolBtnSearchResults
// and MMSResults TabResultClick, ToolBtnSimpleView and ToolBtnDetailedView their clicks. FormShow runs
// FillSearchByLists; start-up applyGridResultRatio.
class SearchController : public QObject, public SearchResults, public SearchRunner
{
    Q_OBJECT

public:
    explicit SearchController(MainWindowServices &services, QObject *parent = nullptr);

    // The frame of the search window, named as the main window's: the page control PageControlSearch, its
    // pages TabSearch, TabIllustrationResults and TabSermonResults, and the result pages' bodies PanelMainI and
    // PanelMainS.
    struct Frame
    {
        QTabWidget *pageControlSearch = nullptr;
        QWidget *tabSearch = nullptr;
        QWidget *tabIllustrationResults = nullptr;
        QWidget *tabSermonResults = nullptr;
        QWidget *panelMainI = nullptr;
        QWidget *panelMainS = nullptr;
    };
    // The frame and what buildPages builds into it.
    struct Pages : Frame
    {
        SearchPage *searchPage = nullptr;
        ResultsView *illustrationResults = nullptr;
        ResultsView *sermonResults = nullptr;
    };
    struct ToolButtons
    {
        QAbstractButton *toolBtnSearch = nullptr;
        QAbstractButton *toolBtnSearchResults = nullptr;
        QAbstractButton *toolBtnSimpleView = nullptr;
        QAbstractButton *toolBtnDetailedView = nullptr;
    };

    // Places a result page's body in its page, whose layout is empty; by default the body fills the page.
    using PlaceBody = std::function<void(RecordKind kind, QWidget *tab, QWidget *body)>;
    static Frame buildFrame(QWidget *parent, const PlaceBody &placeBody = {});
    // Adds the pages to the page control under their captions. The control measures the captions as the
    // pages are added, so a window built while the fonts still load adds them once the fonts are there.
    static void addPages(const Frame &frame);
    // Builds the search page into TabSearch and the two result views into PanelMainI and PanelMainS, bound
    // to the pages' data sources (DataSourceIllustrations, DataSourceSermons).
    static Pages buildPages(const Frame &frame, TDataSource *dataSourceIllustrations, TDataSource *dataSourceSermons);
    // Exactly one button of each pair is down, at first the search page's and the simple view's.
    static void groupToolButtons(const ToolButtons &buttons, QObject *owner);

    // TableIllustrations and TableSermons. Their AfterScroll events are the result pages' own
    // (TableIllustrationsAfterScroll, TableSermonsAfterScroll).
    void setDatasets(TDaoTable *tableIllustrations, TDaoTable *tableSermons);
    // Connects the pages' controls and data sources to the handlers here.
    void setPages(const Pages &pages);
    void setToolButtons(const ToolButtons &buttons);
    void setBrowseList(TDialogBrowseList *dialog) { m_browseList = dialog; }

    const Pages &pages() const { return m_pages; }
    TDaoTable *dataset(RecordKind kind) const;
    ResultsView *resultsView(RecordKind kind) const;

    TDaoTable *resultDataset(RecordKind kind) const override { return dataset(kind); }
    QList<TBookmark> selectedRows(RecordKind kind) const override;
    RecordKind shownResultKind() const override;
    void closeResults() override;

    // Search (criteria and execution).
    RecordKind chosenKind() const override;
    void chooseKind(RecordKind kind) override;
    SearchCriteriaValues criteria() const override;
    void setCriteria(const SearchCriteriaValues &criteria) override;
    void RunSearchClick() override;
    void ExecuteSearch(RecordKind kind, const QString &statement) override;
    void setPendingValue(int row, const PendingValue &value) override;
    QString pendingValue(int row) const;
    void FillSearchByLists();
    void ComboBoxTableTypeChange();
    void BtnSearchBrowseClick(int row);

    // Result views.
    void SetResultsViewType(int viewType) override;

    // Find Passage.
    bool findPassage(const QString &passage) override;
    std::optional<QString> shownPassage() const override;
    // Asks for a passage and finds it.
    void MMSFindPassageClick();
    void ToolBtnSimpleViewClick() { SetResultsViewType(0); }
    void ToolBtnDetailedViewClick() { SetResultsViewType(1); }
    // Shows the result page of the chosen kind and hides the other; show decides whether the tabs' header is
    // seen (ShowSearchTabs).
    void SetSearchTabsVisible(bool show);
    bool showSearchTabs() const { return m_showSearchTabs; }
    // Whether the header of TabSearch is shown.
    bool searchTabsShown() const;
    void TabSearchClick();
    // The keyboard focus in criterion 1's text box.
    void focusFirstCriterion();
    void TabResultClick();
    void PageControlSearchChange(int index);
    // Each result page's top area becomes its page's height times the ratio.
    void applyGridResultRatio(double ratio);
    void TableIllustrationsAfterScroll();
    void TableSermonsAfterScroll();
    void DataSourceDataChange();

Q_SIGNALS:
    // RunSearchClick begins: the find dialog's text belongs to the search before.
    void searchStarting();
    // The record shown in a result page changed its data or its position.
    void recordDataChanged();

private:
    void settlePendingEdit(RecordKind kind);
    void showPage(QWidget *page);
    void gridResultRatioChanged(ResultsView *view, QWidget *page);

    MainWindowServices &m_services;
    TDaoTable *m_tables[2] = {};
    Pages m_pages;
    ToolButtons m_buttons;
    TDialogBrowseList *m_browseList = nullptr;
    TDialogFindPassage *m_findPassage = nullptr;
    std::optional<QString> m_shownPassage;
    std::array<PendingValue, 4> m_pendingValues;
    bool m_switchingPage = false;
    bool m_showSearchTabs = false;
};

#pragma once

#include "searchresults.h"

#include <QObject>
#include <QString>

#include <array>

class MainWindowServices;
class QAbstractButton;
class QTabWidget;
class QWidget;
class ResultsView;
class SearchHost;
class SearchPage;
class TDaoTable;
class TDataSource;
class TDialogBrowseList;

// The main window's search handlers: running a search, the search page's lists, the result pages and the
// switching between them. The main window owns the datasets, the pages and the toolbar; it hands them in,
// implements SearchHost, and forwards its services ExecuteSearch, setPendingValue and SetResultsViewType
// here. Its commands call the handlers: ToolBtnRunSearch and MMSRun RunSearchClick, ToolBtnSearch and
// MMSSearch TabSearchClick, ToolBtnSearchResults and MMSResults TabResultClick, ToolBtnSimpleView and
// ToolBtnDetailedView their clicks. FormShow runs FillSearchByLists; start-up applyGridResultRatio.
class SearchController : public QObject, public SearchResults
{
    Q_OBJECT

public:
    SearchController(MainWindowServices &services, SearchHost &host, QObject *parent = nullptr);

    struct Pages
    {
        QTabWidget *pageControlSearch = nullptr;
        QWidget *tabSearch = nullptr;
        QWidget *tabIllustrationResults = nullptr;
        QWidget *tabSermonResults = nullptr;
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

    // Builds the search page into tabSearch and the two result views into PanelMainI and PanelMainS, bound
    // to the pages' data sources (DataSourceIllustrations, DataSourceSermons).
    static Pages buildPages(QTabWidget *pageControlSearch, QWidget *tabSearch, QWidget *tabIllustrationResults,
        QWidget *tabSermonResults, QWidget *panelMainI, QWidget *panelMainS, TDataSource *dataSourceIllustrations,
        TDataSource *dataSourceSermons);

    // TableIllustrations and TableSermons. Their AfterScroll events are the result pages' own
    // (TableIllustrationsAfterScroll, TableSermonsAfterScroll).
    void setDatasets(TDaoTable *tableIllustrations, TDaoTable *tableSermons);
    // Connects the pages' controls and data sources to the handlers here.
    void setPages(const Pages &pages);
    void setToolButtons(const ToolButtons &buttons);
    void setBrowseList(TDialogBrowseList *dialog) { m_browseList = dialog; }

    const Pages &pages() const { return m_pages; }
    TDaoTable *dataset(int tableType) const;
    ResultsView *resultsView(int tableType) const;

    TDaoTable *resultDataset(RecordKind kind) const override { return dataset(int(kind)); }
    QList<TBookmark> selectedRows(RecordKind kind) const override;
    RecordKind shownResultKind() const override;
    void closeResults() override;

    // Search (criteria and execution).
    void RunSearchClick();
    void ExecuteSearch(int tableType, const QString &statement);
    void setPendingValue(int row, const QString &value);
    QString pendingValue(int row) const;
    void FillSearchByLists();
    void ComboBoxTableTypeChange();
    void BtnSearchBrowseClick(int row);

    // Result views.
    void SetResultsViewType(int viewType);
    void ToolBtnSimpleViewClick() { SetResultsViewType(0); }
    void ToolBtnDetailedViewClick() { SetResultsViewType(1); }
    void TabSearchClick();
    void TabResultClick();
    void PageControlSearchChange(int index);
    // Each result page's top area becomes its page's height times the ratio.
    void applyGridResultRatio(double ratio);
    void TableIllustrationsAfterScroll();
    void TableSermonsAfterScroll();
    void DataSourceDataChange();

private:
    void settlePendingEdit(int tableType);
    void showPage(QWidget *page);
    void gridResultRatioChanged(ResultsView *view, QWidget *page);

    MainWindowServices &m_services;
    SearchHost &m_host;
    TDaoTable *m_tables[2] = {};
    Pages m_pages;
    ToolButtons m_buttons;
    TDialogBrowseList *m_browseList = nullptr;
    std::array<QString, 4> m_pendingValues;
    bool m_switchingPage = false;
};

#pragma once

// A small main window for the search tests: it owns what the real main window owns for the search
// (connection, datasets, data sources, page control, toolbar buttons, status bar) and implements the
// main-window services over its own state; the search rules are the controller's own.

#include "dbui/tdatasource.h"
#include "search/resultsview.h"
#include "search/searchcontroller.h"
#include "search/searchpage.h"
#include "search/tdialogbrowselist.h"
#include "store/tdaodatabase.h"
#include "store/tdaotable.h"
#include "support/nullmainwindowservices.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

class SearchTestHost : public QMainWindow, public NullMainWindowServices
{
public:
    explicit SearchTestHost(const QString &databasePath)
        : controller(*this)
    {
        setObjectName(QStringLiteral("FormMain"));
        resize(1000, 700);
        MainDatabase.F_Set_Database(databasePath);
        MainDatabase.Open();
        for (TDaoTable *table : {&TableIllustrations, &TableSermons, &TableQuery})
            table->setDatabase(&MainDatabase);
        TableIllustrations.F_Set_TableName(QStringLiteral("Illustrations"));
        TableSermons.F_Set_TableName(QStringLiteral("Sermons"));
        DataSourceIllustrations.setDataSet(&TableIllustrations);
        DataSourceSermons.setDataSet(&TableSermons);

        PageControlSearch = new QTabWidget(this);
        PageControlSearch->setObjectName(QStringLiteral("PageControlSearch"));
        auto page = [this](const char *name, const QString &caption) {
            auto *tab = new QWidget(PageControlSearch);
            tab->setObjectName(QLatin1String(name));
            new QVBoxLayout(tab);
            PageControlSearch->addTab(tab, caption);
            return tab;
        };
        TabSearch = page("TabSearch", QStringLiteral("Search"));
        TabIllustrationResults = page("TabIllustrationResults", QStringLiteral("Illustration Results"));
        TabSermonResults = page("TabSermonResults", QStringLiteral("Sermon Results"));
        PanelMainI = new QWidget(TabIllustrationResults);
        PanelMainI->setObjectName(QStringLiteral("PanelMainI"));
        TabIllustrationResults->layout()->addWidget(PanelMainI);
        PanelMainS = new QWidget(TabSermonResults);
        PanelMainS->setObjectName(QStringLiteral("PanelMainS"));
        TabSermonResults->layout()->addWidget(PanelMainS);
        setCentralWidget(PageControlSearch);

        auto button = [this](const char *name) {
            auto *b = new QToolButton(this);
            b->setObjectName(QLatin1String(name));
            b->setCheckable(true);
            return b;
        };
        SearchController::ToolButtons buttons {button("ToolBtnSearch"), button("ToolBtnSearchResults"),
            button("ToolBtnSimpleView"), button("ToolBtnDetailedView")};
        auto *pageGroup = new QButtonGroup(this);
        pageGroup->addButton(buttons.toolBtnSearch);
        pageGroup->addButton(buttons.toolBtnSearchResults);
        auto *viewGroup = new QButtonGroup(this);
        viewGroup->addButton(buttons.toolBtnSimpleView);
        viewGroup->addButton(buttons.toolBtnDetailedView);
        buttons.toolBtnSearch->setChecked(true);
        toolButtons = buttons;

        for (QLabel *&panel : statusPanels) {
            panel = new QLabel(statusBar());
            statusBar()->addWidget(panel);
        }
        EditFindText.setObjectName(QStringLiteral("EditFindText"));

        controller.setDatasets(&TableIllustrations, &TableSermons);
        controller.setPages(SearchController::buildPages(PageControlSearch, TabSearch, TabIllustrationResults,
            TabSermonResults, PanelMainI, PanelMainS, &DataSourceIllustrations, &DataSourceSermons));
        controller.setToolButtons(buttons);
        DialogBrowseList.setQuery(&TableQuery);
        DialogBrowseList.setTableTypeList(searchPage()->comboBoxTableType());
        controller.setBrowseList(&DialogBrowseList);
        // As the main window wires the find dialog.
        QObject::connect(&controller, &SearchController::searchStarting, &EditFindText, &QLineEdit::clear);
        QObject::connect(&controller, &SearchController::recordDataChanged, this, [this] {
            if (!EditFindText.text().isEmpty())
                ++findsRepeated;
        });

        // As FormShow does.
        PageControlSearch->setCurrentWidget(TabSearch);
        controller.SetSearchTabsVisible(true);
        controller.FillSearchByLists();
        controller.SetResultsViewType(0);
    }

    SearchPage *searchPage() const { return controller.pages().searchPage; }
    ResultsView *illustrationResults() const { return controller.pages().illustrationResults; }
    ResultsView *sermonResults() const { return controller.pages().sermonResults; }
    QString statusText(int panel) const { return statusPanels[panel]->text(); }

    void EnableRecordCommands() override { enabledKinds.append(controller.shownResultKind()); }
    bool OpenDatabase(const QString &path) override
    {
        MainDatabase.Close();
        MainDatabase.F_Set_Database(path);
        MainDatabase.Open();
        return true;
    }
    void setStatusText(int panel, const QString &text) override { statusPanels[panel]->setText(text); }

    bool isRecordEditing(RecordKind kind) const override { return editing[int(kind)]; }
    int gridAlignment() const override { return DBGridAlignment; }
    void setGridResultRatio(double ratio) override { DBGridResultRatio = ratio; }
    bool showSimpleInfo() const override { return ShowSimpleInfo; }
    QFont memoFont() const override { return MemoFont; }

    TDaoDatabase MainDatabase;
    TDaoTable TableIllustrations;
    TDaoTable TableSermons;
    TDaoTable TableQuery;
    TDataSource DataSourceIllustrations;
    TDataSource DataSourceSermons;
    QTabWidget *PageControlSearch = nullptr;
    QWidget *TabSearch = nullptr;
    QWidget *TabIllustrationResults = nullptr;
    QWidget *TabSermonResults = nullptr;
    QWidget *PanelMainI = nullptr;
    QWidget *PanelMainS = nullptr;
    TDialogBrowseList DialogBrowseList;
    QLineEdit EditFindText;
    SearchController::ToolButtons toolButtons;
    QLabel *statusPanels[3] = {};

    bool editing[2] = {false, false};
    int DBGridAlignment = 3;
    double DBGridResultRatio = 0.5;
    bool ShowSimpleInfo = true;
    QFont MemoFont {QStringLiteral("Liberation Serif"), 15};
    QList<RecordKind> enabledKinds;
    int findsRepeated = 0;

    SearchController controller;
};

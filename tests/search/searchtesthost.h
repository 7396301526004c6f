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
#include "support/searchtoolbuttons.h"

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QStatusBar>
#include <QTabWidget>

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

        frame = SearchController::buildFrame(this);
        SearchController::addPages(frame);
        setCentralWidget(frame.pageControlSearch);
        toolButtons = searchToolButtons(this);

        for (QLabel *&panel : statusPanels) {
            panel = new QLabel(statusBar());
            statusBar()->addWidget(panel);
        }
        EditFindText.setObjectName(QStringLiteral("EditFindText"));

        controller.setDatasets(&TableIllustrations, &TableSermons);
        controller.setPages(SearchController::buildPages(frame, &DataSourceIllustrations, &DataSourceSermons));
        controller.setToolButtons(toolButtons);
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
        frame.pageControlSearch->setCurrentWidget(frame.tabSearch);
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
    SearchController::Frame frame;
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

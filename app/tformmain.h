#pragma once

#include "maincommands.h"
#include "serverprompts.h"
#include "startuplogic.h"
#include "textindexing.h"
#include "tsettingsinifile.h"

#include "platform/applocations.h"
#include "platform/keyring.h"
#include "platform/mainwindowservices.h"
#include "records/recordrenderer.h"
#include "records/trecordtoolbar.h"
#include "search/searchcontroller.h"
#include "store/tdaodatabase.h"
#include "tree/searchtreeview.h"

#include <QCoreApplication>
#include <QFont>
#include <QMainWindow>

#include <functional>
#include <memory>
#include <vector>

class DeskWatch;
enum class DeskNote;
class MainMenuShortcuts;
class PageCheck;
class QAction;
class QLabel;
class QSplitter;
class QTabWidget;
class QToolBar;
class QToolButton;
class RecordClipboard;
class RecordCommands;
class RecordOutput;
class RecordTextOutput;
class ResultGridAccess;
class SearchPage;
class SearchResults;
class SearchTreeManager;
class TDaoTable;
class TDataSource;
class ToolBarDock;

// The main window: owns the connection for the whole run, hosts the search page, the two result pages and
// the search-tree pane, and runs start-up and shutdown. The search, the records and the tree are the
// feature folders' own; the window creates them, wires their commands and serves their shared entry points.
class TFormMain : public QMainWindow, public MainWindowServices
{
    Q_OBJECT

public:
    // locations say where NUV.INI, NUV.HLP and the default collection are, splashMs how long the splash
    // blocks start-up; the program passes 3000 ms.
    explicit TFormMain(const AppLocations &locations, int splashMs = kSplashMs, QWidget *parent = nullptr);
    ~TFormMain() override;

    void FormCreate();
    void FormShow();
    // Removes the deleted records kept longer than the setting says.
    void purgeDeletedRecords();
    void LoadSettingsAndConnect();
    bool OpenDatabase(const QString &path) override;
    void FormClose();
    void SaveSettings();
    void ActiveControlChanged(QWidget *old, QWidget *now);
    void MMFExitClick();
    void MMFOptionsClick();
    // Builds the missing text index of the open collection, also after a Cancel.
    void MMTBuildSearchIndexClick();

    void SetSearchTabsVisible(bool show);
    void SetTreeToolBarCaptions(bool on);
    void SetEditToolBarCaptions(bool on);
    // 0 simple, 1 detailed.
    void SetResultsViewType(int viewType);

    // Runs a statement that returns no rows through the dataset of the kind. The
    // dataset's own statement and parameter values are back in place afterwards, so a result set open on
    // it can still be re-opened from its source (a sort).
    int executeStatement(RecordKind kind, const QString &statement);

    const AppLocations &locations() const { return m_locations; }
    // A collection named on the command line: opened for this run instead of the settings' Database, which
    // stays as it was.
    void setDatabaseForThisRun(const QString &path) { m_databaseForThisRun = path; }
    QString settingsFilePath() const { return m_settingsFile; }
    QString helpFilePath() const { return m_helpFile; }

    // Text of a status bar panel (0 to 2).
    void setStatusText(int panel, const QString &text) override;

    // Alignment codes (toolbardock.h) of the search-tree toolbar and of both record toolbars.
    int treeToolBarAlignment() const;
    void setTreeToolBarAlignment(int alignment);
    int editToolBarAlignment() const;
    void setEditToolBarAlignment(int alignment);
    bool treeToolBarCaptions() const;
    bool editToolBarCaptions() const;
    // Whether the header of TabSearch is shown, and whether the settings or the options dialog ask for it.
    bool searchTabsShown() const;
    bool showSearchTabs() const;
    // Captions of the main toolbar's buttons.
    void setToolBarButtonNames(bool on);
    bool isSimpleViewDown() const;

    // The font of both result grids.
    QFont gridFont() const { return m_gridFont.font; }
    void setGridFont(const QFont &font);
    // Colours of the grid font and of MemoFont, as the settings file gives them.
    QColor gridFontColor() const;
    QColor memoFontColor() const;

    // What the feature folders use of the window.
    void EnableRecordCommands() override;
    void resetRecordCommands() override;
    bool isRecordEditing(RecordKind kind) const override;
    int manualStartId() const override;
    QFont memoFont() const override;
    void setMemoFont(const QFont &font) override;
    int gridAlignment() const override { return DBGridAlignment; }
    void setGridResultRatio(double ratio) override { DBGridResultRatio = ratio; }
    bool showSimpleInfo() const override;

    SearchController *searchController() const { return m_search; }
    // The ports that print, export and import take: the result sets and the records' output.
    SearchResults &searchResults() const;
    RecordOutput &recordOutput() const;
    SearchPage *searchPage() const;

    // The search tree keeps its own section of the settings file: the owner of the tree installs how it is
    // read at start-up (after the view settings) and written at close (after them).
    void setSearchTreeSettings(
        std::function<void(const TSettingsIniFile &)> loadTree, std::function<void(TSettingsIniFile &)> saveTree);

    // Width of the search-tree pane from SearchTreeRatio, and the ratio from the pane's width.
    void applySearchTreeRatio();
    void SplitterSearchMoved();

    // The menu items and toolbar buttons, for the wiring of the parts.
    const MainCommands &commands() const { return m_commands; }

    // The window's parts that the application's dialogs work on.
    TDaoDatabase &mainDatabase() { return MainDatabase; }
    // Answers what a server asks while connecting: its password box and the keyring.
    ServerPrompts &serverPrompts() { return m_serverPrompts; }
    // The scratch dataset for one-off statements.
    TDaoTable *tableQuery() const { return TableQuery; }
    ToolBarDock *panelTreeView() const { return PanelTreeView; }
    void setGridAlignment(int alignment) { DBGridAlignment = alignment; }
    // MemoFont; nullptr once the window has closed.
    const QFont *memoFontSetting() const { return MemoFont.get(); }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMainMenu();
    void buildToolBarSearch();
    void buildToolBarTree();
    // The main toolbar's buttons that the search switches.
    SearchController::ToolButtons searchToolButtons() const;
    void buildPages();
    void addPages();
    void buildTreePane();
    void buildStatusBar();
    // Reads the settings file into the window and the options dialog; returns the settings version.
    double applySettings();
    void fitTreePaneToToolBar();
    void fitToolBarsToCaptions();
    // False when the person chose to quit instead of choosing another collection.
    bool runConnectionLoop();
    void setDatabaseFromSetting(const QString &setting);
    void runIdBackfill();
    // Panel 2 notes a collection open read-only, the reason in its tool tip; an empty reason clears it.
    void setReadOnlyNote(const QString &reason);
    void setDeskNote(DeskNote note);
    void setNote(const QString &text, const QString &tip);
    void wireDesks();
    void checkCollectionPages(const QString &path);
    void collectionDamaged(const QString &path, const QString &damage);

    // The feature folders' parts: the search in the constructor, the records and the tree once the dialogs
    // they use exist (FormShow).
    void wireSearch();
    void wireSearchDialogs();
    void wireRecords();
    void wireRecordCommands();
    void createSearchTree();
    // The top areas of the result pages take their share of the page once the pages have their size.
    void applyGridResultRatioOnce();

    bool m_shown = false;
    bool m_quitAtStart = false;
    int m_deletedRecordsDays = 30;
    bool m_toolBarsFitted = false;
    bool m_closed = false;
    AppLocations m_locations;
    QString m_databaseForThisRun;
    // The Database value as read, and the path it opens.
    QString m_databaseSetting;
    QString m_databaseSettingOpensAs;
    int m_splashMs;
    QString m_settingsFile;
    QString m_helpFile;
    IniFont m_gridFont;
    // What the settings file says of MemoFont beyond the font itself (colour, character set, pitch).
    IniFont m_memoFontStored;
    std::function<void(const TSettingsIniFile &)> m_loadTree;
    std::function<void(TSettingsIniFile &)> m_saveTree;
    ToolBarDock *m_resultDockI = nullptr;
    ToolBarDock *m_resultDockS = nullptr;
    QLabel *m_statusPanels[3] = {};
    PageCheck *m_pageCheck = nullptr;
    DeskWatch *m_deskWatch = nullptr;
    TextIndexOffer m_textIndexOffer {[this](EngineDatabase &db) { return buildTextIndex(db, this); }};
    MainCommands m_commands;
    SearchController::Frame m_frame;
    QMetaObject::Connection m_focusHook;

    SearchController *m_search = nullptr;
    RecordRenderer m_renderer;
    RecordClipboard *m_clipboard = nullptr;
    std::unique_ptr<RecordTextOutput> m_output;
    RecordCommands *m_records = nullptr;
    MainMenuShortcuts *m_menuShortcuts = nullptr;
    std::unique_ptr<ResultGridAccess> m_gridAccess[2];
    std::unique_ptr<SearchTreeManager> m_searchTree;
    bool m_gridRatioApplied = false;

    // What a collection on a server asks: before the connection, which uses them until it closes.
    DesktopKeyring m_keyring;
    AppServerPrompts m_serverPrompts {m_keyring};
    TDaoDatabase MainDatabase;
    TDaoTable *TableIllustrations = nullptr;
    TDaoTable *TableSermons = nullptr;
    // Scratch dataset for one-off statements.
    TDaoTable *TableQuery = nullptr;
    TDataSource *DataSourceIllustrations = nullptr;
    TDataSource *DataSourceSermons = nullptr;

    // Window state that start-up fills and shutdown saves.
    double SearchTreeRatio = 0.2;
    double DBGridResultRatio = 0.5;
    int DBGridAlignment = 3;
    std::unique_ptr<QFont> MemoFont;

    QWidget *PanelMain = nullptr;
    QSplitter *SplitterSearch = nullptr;
    ToolBarDock *PanelTreeView = nullptr;
    QToolBar *ToolBarTree = nullptr;
    SearchTreeView *TreeViewSearch = nullptr;
    TRecordToolBar *ToolBarEditI = nullptr;
    TRecordToolBar *ToolBarEditS = nullptr;
    QToolBar *ToolBarSearch = nullptr;
};

extern TFormMain *FormMain;

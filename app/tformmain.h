#pragma once

#include "startuplogic.h"
#include "store/tdaodatabase.h"
#include "store/tdaotable.h"
#include "tsettingsinifile.h"

#include <QCoreApplication>
#include <QFont>
#include <QMainWindow>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class TDataSource;
class QLabel;
class QSplitter;
class QTabWidget;
class QToolBar;
class QToolButton;
class QTreeWidget;
class ToolBarDock;

// The dataset a statement runs through: the one of the illustrations or of the sermons.
enum class StatementTable
{
    Illustrations,
    Sermons,
};

// The main window: owns the connection for the whole run, hosts the search page, the two result pages and
// the search-tree pane, and runs start-up and shutdown.
class TFormMain : public QMainWindow
{
    Q_OBJECT

public:
    // appDir is the folder that holds NUV.INI and NUV.HLP, splashMs how long the splash blocks start-up; the
    // program passes the executable's folder and 3000 ms.
    explicit TFormMain(const QString &appDir = QCoreApplication::applicationDirPath(), int splashMs = kSplashMs,
        QWidget *parent = nullptr);
    ~TFormMain() override;

    void FormCreate();
    void FormShow();
    void LoadSettingsAndConnect();
    bool OpenDatabase(const QString &path);
    void FormClose();
    void SaveSettings();
    void ActiveControlChanged(QWidget *old, QWidget *now);
    void MMFExitClick();
    void MMFOptionsClick();

    void SetSearchTabsVisible(bool show);
    void SetTreeToolBarCaptions(bool on);
    void SetEditToolBarCaptions(bool on);
    // The toggle buttons of the view type; 0 simple, 1 detailed.
    void SetResultsViewType(int viewType);

    // Runs a statement that returns no rows through the dataset of the illustrations or the sermons. The
    // dataset's own statement and parameter values are back in place afterwards, so a result set open on
    // it can still be re-opened from its source (a sort).
    int executeStatement(StatementTable table, const QString &statement);

    QString settingsFilePath() const { return m_settingsFile; }
    QString helpFilePath() const { return m_helpFile; }

    // Text of a status bar panel (0 to 2).
    void setStatusText(int panel, const QString &text);
    QString statusText(int panel) const;

    // The table type chosen on the search page: 0 illustrations, 1 sermons.
    int tableType() const;

    // Alignment codes (toolbardock.h) of the search-tree toolbar and of both record toolbars.
    int treeToolBarAlignment() const;
    void setTreeToolBarAlignment(int alignment);
    int editToolBarAlignment() const;
    void setEditToolBarAlignment(int alignment);
    bool treeToolBarCaptions() const;
    bool editToolBarCaptions() const;
    // Whether the header of TabSearch is shown.
    bool searchTabsShown() const;
    // Captions of the main toolbar's buttons.
    void setToolBarButtonNames(bool on);
    bool isSimpleViewDown() const;

    // The font of both result grids.
    QFont gridFont() const { return m_gridFont.font; }
    void setGridFont(const QFont &font);
    // Colours of the grid font and of MemoFont, as the settings file gives them.
    QColor gridFontColor() const;
    QColor memoFontColor() const;

    // The search tree keeps its own section of the settings file: the owner of the tree installs how it is
    // read at start-up (after the view settings) and written at close (after them).
    void setSearchTreeSettings(
        std::function<void(const TSettingsIniFile &)> loadTree, std::function<void(TSettingsIniFile &)> saveTree);

    // Width of the search-tree pane from SearchTreeRatio, and the ratio from the pane's width.
    void applySearchTreeRatio();
    void SplitterSearchMoved();

    QAction *menuItem(const char *name) const;
    QToolButton *toolButton(const char *name) const;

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
    bool ShowSearchTabs = false;
    int ClipboardCount = 0;

    QWidget *PanelMain = nullptr;
    QSplitter *SplitterSearch = nullptr;
    QTabWidget *PageControlSearch = nullptr;
    QWidget *TabSearch = nullptr;
    QWidget *TabIllustrationResults = nullptr;
    QWidget *TabSermonResults = nullptr;
    QWidget *PanelMainI = nullptr;
    QWidget *PanelMainS = nullptr;
    ToolBarDock *PanelTreeView = nullptr;
    QToolBar *ToolBarTree = nullptr;
    QTreeWidget *TreeViewSearch = nullptr;
    QToolBar *ToolBarEditI = nullptr;
    QToolBar *ToolBarEditS = nullptr;
    QToolBar *ToolBarSearch = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMainMenu();
    void buildToolBarSearch();
    void buildPages();
    void buildTreePane();
    void buildStatusBar();
    // Reads the settings file into the window and the options dialog; returns the settings version.
    double applySettings();
    void fitTreePaneToToolBar();
    void runConnectionLoop();
    void runIdBackfill();

    bool m_shown = false;
    bool m_closed = false;
    QString m_appDir;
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
    std::vector<QToolButton *> m_searchToolButtons;
    QMetaObject::Connection m_focusHook;
};

extern TFormMain *FormMain;

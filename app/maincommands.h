#pragma once

class QAction;
class QToolButton;

// The main window's commands as its builders make them: the menu items, the main toolbar's buttons and the
// search tree's toolbar actions. Wiring reaches them here, where the compiler checks every name; each handle
// also bears its field's name as its object name, for the tests and screen readers.
//
// A new command is one field here, one line in its builder's table (mainmenu.cpp) and its wiring. The
// build fails while a field lacks its line, or two lines fill the same field.
struct MainCommands
{
    // &File
    QAction *MMFOptions = nullptr;
    QAction *MMFPrintSetup = nullptr;
    QAction *MMFPrint = nullptr;
    QAction *MMFExit = nullptr;
    // &Edit
    QAction *MMENewRecord = nullptr;
    QAction *MMEDeleteRecord = nullptr;
    QAction *MMEUpdateRecord = nullptr;
    QAction *MMECancelUpdate = nullptr;
    QAction *MMEFirstRecord = nullptr;
    QAction *MMENextRecord = nullptr;
    QAction *MMEPreviousRecord = nullptr;
    QAction *MMELastRecord = nullptr;
    // &Search
    QAction *MMSSearch = nullptr;
    QAction *MMSRun = nullptr;
    QAction *MMSRefreshResults = nullptr;
    QAction *MMSResults = nullptr;
    QAction *MMSFind = nullptr;
    QAction *MMSFindNext = nullptr;
    QAction *MMSAddFolder = nullptr;
    QAction *MMSAddBookmark = nullptr;
    QAction *MMSAddSearch = nullptr;
    QAction *MMSDelete = nullptr;
    QAction *MMSFindPassage = nullptr;
    // &Tools
    QAction *MMTBackupDatabase = nullptr;
    QAction *MMTImportDatabase = nullptr;
    QAction *MMTCompactDatabase = nullptr;
    QAction *MMTBuildSearchIndex = nullptr;
    QAction *MMTEmptyIllustrationTable = nullptr;
    QAction *MMTEmptySermonTable = nullptr;
    QAction *MMTEmptyTopicsTable = nullptr;
    QAction *MMTUpdateTopicsTable = nullptr;
    QAction *MMTCheckSupplementUpdates = nullptr;
    QAction *MMTDeletedRecords = nullptr;
    QAction *MMTFindDuplicates = nullptr;
    // &Help
    QAction *MMHHelp = nullptr;
    QAction *MMHQlmHomePage = nullptr;
    QAction *MMHMorvanHomePage = nullptr;
    QAction *MMHTslHomePage = nullptr;
    QAction *MMHChangeLog = nullptr;
    QAction *MMHUpdates = nullptr;
    QAction *MMHAbout = nullptr;

    // The main toolbar, ToolBarSearch.
    QToolButton *ToolBtnSearch = nullptr;
    QToolButton *ToolBtnSearchResults = nullptr;
    QToolButton *ToolBtnRunSearch = nullptr;
    QToolButton *ToolBtnSimpleView = nullptr;
    QToolButton *ToolBtnDetailedView = nullptr;
    QToolButton *ToolBtnCopy = nullptr;
    QToolButton *ToolBtnClear = nullptr;
    QToolButton *ToolBtnPrint = nullptr;
    QToolButton *ToolBtnImport = nullptr;
    QToolButton *ToolBtnExport = nullptr;
    QToolButton *ToolBtnHelp = nullptr;
    QToolButton *ToolBtnFindPassage = nullptr;

    // The search tree's toolbar, ToolBarTree.
    QAction *ToolBtnTreeAddFolder = nullptr;
    QAction *ToolBtnTreeDeleteItem = nullptr;
    QAction *ToolBtnTreeAddSearch = nullptr;
    QAction *ToolBtnTreeAddBookmark = nullptr;
};

#pragma once

class QAbstractButton;
class QAction;
class TDaoTable;
class TDialogImport;

// The main window's commands of the import and the topics table.
struct ImportCommandControls
{
    QAction *MMTImportDatabase = nullptr;
    QAbstractButton *ToolBtnImport = nullptr;
    QAction *MMTUpdateTopicsTable = nullptr;
    QAction *MMTEmptyTopicsTable = nullptr;
};

// `scratch` is the main window's dataset for one-off statements (TableQuery).
void connectImportCommands(const ImportCommandControls &controls, TDialogImport &dialog, TDaoTable &scratch);

void MMTImportDatabaseClick(TDialogImport &dialog);
// The hourglass shows from the question on, as the update runs.
void MMTUpdateTopicsTableClick(TDialogImport &dialog);
void MMTEmptyTopicsTableClick(TDaoTable &TableQuery);

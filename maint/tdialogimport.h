#pragma once

#include "importrun.h"
#include "supplementfiles.h"

#include "store/tdaodatabase.h"
#include "store/tdaotable.h"

#include <QDialog>
#include <QPointer>

#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class SearchResults;
class TDataSource;

// Applies a supplement database to the collection: lists the tasks of its tblCommand and runs them on
// request. Also keeps the topics table (Update Topics Table).
class TDialogImport : public QDialog
{
    Q_OBJECT

public:
    // Without `files` the import opens the chosen file itself.
    TDialogImport(TDaoDatabase &collection, SearchResults &results, std::unique_ptr<SupplementFiles> files = nullptr,
        QWidget *parent = nullptr);
    ~TDialogImport() override;

    // Where the file dialog starts while no file is open: the program's Data folder. Without one it starts
    // in the Data folder of the current folder.
    void setDataFolder(const QString &folder) { m_dataFolder = folder; }

    void BtnOpenDatabseClick();
    void OpenImportDatabase(const QString &path);
    void ListImportTasks();
    void BtnInstallClick();
    void CheckBoxUpdateTopicsClick();
    void FormClose();
    // Asks first; registers the topic names of every illustration.
    void UpdateTopicsTable();

    QGroupBox *GroupBoxDatabase = nullptr;
    QLineEdit *EditDatabaseName = nullptr;
    QPushButton *BtnOpenDatabse = nullptr;
    QLabel *Label1 = nullptr;
    QPlainTextEdit *MemoImportEvents = nullptr;
    QCheckBox *CheckBoxUpdateTopics = nullptr;
    QPushButton *BtnInstall = nullptr;
    QPushButton *OKBtn = nullptr;

    TDaoDatabase ImportDatabase;
    TDaoTable *TableImportCommand = nullptr;
    TDataSource *DataSourceImportCommand = nullptr;

public Q_SLOTS:
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Tells a screen reader the RESULT and ERR lines the run from firstLine (1 based) on wrote.
    void announceImportEnd(int firstLine);
    void addLogLine(const QString &line);
    // Closes the import database and lets go of the file it was read from.
    void closeImportDatabase();

    TDaoDatabase &m_collection;
    ImportRun m_run;
    std::unique_ptr<SupplementFiles> m_files;
    QString m_dataFolder;
    QPointer<QWidget> m_focusBeforeTask;
};

extern TDialogImport *DialogImport;

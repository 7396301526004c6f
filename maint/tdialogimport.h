#pragma once

#include "importrun.h"

#include "store/tdaodatabase.h"
#include "store/tdaotable.h"

#include <QDialog>
#include <QPointer>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class SearchResults;

// Applies a supplement database to the collection: lists the tasks of its tblCommand and runs them on
// request. Also keeps the topics table (Update Topics Table).
class TDialogImport : public QDialog
{
    Q_OBJECT

public:
    // The file the import opens for the one the user chose: the same file, or a readable copy of it.
    using SupplementFileAccess = std::function<QString(const QString &chosenPath)>;

    TDialogImport(TDaoDatabase &collection, SearchResults &results, QWidget *parent = nullptr);

    void setSupplementFileAccess(SupplementFileAccess access) { m_fileAccess = std::move(access); }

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

public Q_SLOTS:
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void addLogLine(const QString &line);

    TDaoDatabase &m_collection;
    ImportRun m_run;
    SupplementFileAccess m_fileAccess;
    QPointer<QWidget> m_focusBeforeTask;
};

extern TDialogImport *DialogImport;

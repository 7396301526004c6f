#pragma once

#include "store/deletedrecords.h"

#include <QDialog>

class QPushButton;
class QTreeWidget;
class SearchResults;
class TDaoDatabase;

// The deleted records of both kinds: restored to their tables or deleted for good, several at once.
class TDialogDeletedRecords : public QDialog
{
    Q_OBJECT

public:
    TDialogDeletedRecords(TDaoDatabase &database, SearchResults &results, QWidget *parent = nullptr);

    // The dialog, modally, with the list read afresh; the menu item's handler.
    void MMTDeletedRecordsClick();
    void BtnRestoreClick();
    void BtnDeleteForGoodClick();
    // Reads the list from the collection.
    void refresh();

    QTreeWidget *ListDeletedRecords = nullptr;
    QPushButton *BtnRestore = nullptr;
    QPushButton *BtnDeleteForGood = nullptr;
    QPushButton *BtnClose = nullptr;

private:
    // The ids of the chosen entries of a kind.
    QList<qint64> chosen(RecordKind kind) const;
    void updateButtons();

    TDaoDatabase &m_database;
    SearchResults &m_results;
};

extern TDialogDeletedRecords *DialogDeletedRecords;

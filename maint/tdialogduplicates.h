#pragma once

#include "duplicates.h"

#include "store/duplicateindex.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTextBrowser;
class SearchResults;
class TDaoDatabase;

// Groups of illustrations or sermons that hold the same piece: what differs shown side by side, and a merge
// into the record the person keeps.
class TDialogDuplicates : public QDialog
{
    Q_OBJECT

public:
    TDialogDuplicates(TDaoDatabase &database, SearchResults &results, QWidget *parent = nullptr);

    // What else a merge must tell (the search tree's bookmarks).
    void setRecordsMerged(RecordsMerged merged) { m_merged = std::move(merged); }

    // The dialog, modally; the menu item's handler.
    void MMTFindDuplicatesClick();
    // Brings the index up to date and lists the groups of the table chosen.
    void BtnFindDuplicatesClick();
    void BtnMergeClick();

    QComboBox *ComboBoxDuplicatesTable = nullptr;
    QPushButton *BtnFindDuplicates = nullptr;
    QListWidget *ListDuplicateGroups = nullptr;
    QComboBox *ComboBoxKeep = nullptr;
    QComboBox *ComboBoxCompare = nullptr;
    QTextBrowser *TextKept = nullptr;
    QTextBrowser *TextCompared = nullptr;
    QPushButton *BtnMerge = nullptr;
    QPushButton *BtnClose = nullptr;
    QLabel *LabelFound = nullptr;

private:
    RecordKind kind() const;
    void groupChosen();
    // "No duplicates found.", "1 group left.", "3 groups found.": the groups as they are now.
    QString groupsText(const QString &state) const;
    // The records other than the kept one become the ones to compare with.
    void keepChosen();
    void showDifferences();

    TDaoDatabase &m_database;
    SearchResults &m_results;
    RecordsMerged m_merged;
    RecordKind m_foundKind = RecordKind::Illustrations;
    // False where this desk may read the collection but not change it.
    bool m_canMerge = true;
    QList<DuplicateIndex::Group> m_groups;
    QList<DuplicateRecord> m_records;
};

extern TDialogDuplicates *DialogDuplicates;

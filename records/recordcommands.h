#pragma once

#include "platform/mainwindowservices.h"
#include "trecordtoolbar.h"

#include <QObject>
#include <QPointer>

class QAction;
class QMenu;
class QPoint;
class QTextEdit;
class QWidget;
class SearchResults;
class SearchRunner;
class TDaoTable;
class TDialogFind;

// The main window's record commands: moving through the results, New, Update, Cancel and Delete, the
// checks and questions before a record is written, the body editors' pop-up menus and edit actions, the
// body font, and the find entry points. The main window owns the datasets, pages and menus; it hands
// them in and forwards EnableRecordCommands here.
class RecordCommands : public QObject
{
    Q_OBJECT

public:
    // What the commands work on for one record kind.
    struct KindParts
    {
        TDaoTable *table = nullptr; // TableIllustrations / TableSermons
        QTextEdit *body = nullptr; // DBMemoIllustration / DBMemoSermon
        QWidget *grid = nullptr; // DBGridResults1 / DBGridResults2
        QWidget *titleEdit = nullptr; // DBEditIDTitle / DBEditSDTitle
        TRecordToolBar *toolBar = nullptr; // ToolBarEditI / ToolBarEditS
    };
    // The "&Edit" menu, and the find items of the "&Search" menu.
    struct Menu
    {
        QAction *MMENewRecord = nullptr;
        QAction *MMEDeleteRecord = nullptr;
        QAction *MMEUpdateRecord = nullptr;
        QAction *MMECancelUpdate = nullptr;
        QAction *MMEFirstRecord = nullptr;
        QAction *MMENextRecord = nullptr;
        QAction *MMEPreviousRecord = nullptr;
        QAction *MMELastRecord = nullptr;
        QAction *MMSFind = nullptr;
        QAction *MMSFindNext = nullptr;
    };

    RecordCommands(MainWindowServices &services, SearchRunner &search, const SearchResults &results,
        TDialogFind *dialogFind, QObject *parent = nullptr);

    // Connects the kind's toolbar and body editor to the handlers here and takes over the dataset's
    // AfterEdit, BeforePost, AfterPost and AfterCancel events.
    void setParts(RecordKind kind, const KindParts &parts);
    // The kind's body editor, grid and title field, for a result page built after setParts.
    void setViewParts(RecordKind kind, QTextEdit *body, QWidget *grid, QWidget *titleEdit);
    void setMenu(const Menu &menu);
    const KindParts &parts(RecordKind kind) const { return m_parts[index(kind)]; }

    // True while the kind's toolbar is in editing mode (its Update button visible).
    bool isRecordToolBarEditing(RecordKind kind) const;
    // The body editor of the current record kind: what the find step searches.
    QTextEdit *currentBody() const;

    void EnableRecordCommands();
    // The commands of a window without results: New only, on both toolbars and in the menu.
    void resetRecordCommands();
    void SetRecordEditMode(bool editing);

    void ToolBtnNewRecordClick();
    void ToolBtnDeleteRecordClick();
    void ToolBtnUpdateRecordClick();
    void ToolBtnCancelUpdateClick();
    void ToolBtnFirstRecordClick();
    void ToolBtnPreviousRecordClick();
    void ToolBtnNextRecordClick();
    void ToolBtnLastRecordClick();
    void ToolBtnMemoFontClick();
    void MMSFindClick();
    void ToolBtnFindNextClick();

    void TableBeforePost(TDaoTable &table);
    void TableAfterPost(TDaoTable &table);
    void TableAfterCancel(TDaoTable &table);
    void TableAfterEdit(TDaoTable &table);

    // Sets the pop-up items of the body editor before its menu opens.
    void DBMemoIllustrationContextPopup() { contextPopup(RecordKind::Illustrations); }
    QMenu *popupMenu(RecordKind kind) const { return m_popups[index(kind)].menu; }

    // The edit actions act on the body editor that has the focus, and on nothing else.
    void ActionUndoExecute();
    void ActionCutExecute();
    void ActionCopyExecute();
    void ActionPasteExecute();
    void ActionSelectAllExecute();
    QAction *ActionUndo;
    QAction *ActionCut;
    QAction *ActionCopy;
    QAction *ActionPaste;
    QAction *ActionSelectAll;

private:
    struct Popup
    {
        QMenu *menu = nullptr;
        QAction *undo = nullptr;
        QAction *cut = nullptr;
        QAction *copy = nullptr;
        QAction *paste = nullptr;
        QAction *remove = nullptr;
        QAction *selectAll = nullptr;
    };

    static int index(RecordKind kind) { return kind == RecordKind::Illustrations ? 0 : 1; }
    RecordKind currentKind() const;
    RecordKind kindOf(const TDaoTable &table) const;
    void setRecordEditMode(RecordKind kind, bool editing);
    void restoreBrowseMode(RecordKind kind);
    void updateRecord(RecordKind kind);
    void move(void (TDaoTable::*step)());
    void buildPopup(RecordKind kind);
    void contextPopup(RecordKind kind);
    void deleteSelection(RecordKind kind);
    QTextEdit *focusedBody() const;
    static void setEnabled(QAction *action, bool enabled);

    MainWindowServices &m_services;
    SearchRunner &m_search;
    const SearchResults &m_results;
    QPointer<TDialogFind> m_dialogFind;
    KindParts m_parts[2];
    Popup m_popups[2];
    Menu m_menu;
};

#include "recordcommands.h"

#include "platform/errordisplay.h"
#include "platform/prompts.h"
#include "recordediting.h"
#include "search/searchresults.h"
#include "search/searchrunner.h"
#include "store/deletedrecords.h"
#include "store/tdaodatabase.h"
#include "store/tdaotable.h"
#include "tdialogfind.h"

#include <QAction>
#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

using namespace RecordEditing;

namespace {

QAction *editAction(QObject *list, const char *name, const char *caption, const QKeySequence &shortcut)
{
    auto *action = new QAction(QString::fromLatin1(caption), list);
    action->setObjectName(QString::fromLatin1(name));
    // The menus show the key; the main menu owns the keys it shares, and the body editors handle their
    // own undo, cut and copy keys, so the actions take no key of the window.
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WidgetShortcut);
    return action;
}

bool isEditing(const TDaoTable &table)
{
    return table.State() == TDataSetState::dsEdit || table.State() == TDataSetState::dsInsert;
}

} // namespace

RecordCommands::RecordCommands(MainWindowServices &services, SearchRunner &search, const SearchResults &results,
    TDialogFind *dialogFind, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_search(search)
    , m_results(results)
    , m_dialogFind(dialogFind)
{
    auto *list = new QObject(this);
    list->setObjectName(QStringLiteral("ActionList1"));
    ActionUndo = editAction(list, "ActionUndo", "U&ndo", QKeySequence(Qt::CTRL | Qt::Key_Z));
    ActionCut = editAction(list, "ActionCut", "C&ut", QKeySequence(Qt::CTRL | Qt::Key_X));
    ActionCopy = editAction(list, "ActionCopy", "&Copy", QKeySequence(Qt::CTRL | Qt::Key_C));
    ActionPaste = editAction(list, "ActionPaste", "&Paste", QKeySequence(Qt::CTRL | Qt::Key_P));
    ActionSelectAll = editAction(list, "ActionSelectAll", "Select &All", QKeySequence(Qt::CTRL | Qt::Key_A));
    connect(ActionUndo, &QAction::triggered, this, guarded([this] { ActionUndoExecute(); }));
    connect(ActionCut, &QAction::triggered, this, guarded([this] { ActionCutExecute(); }));
    connect(ActionCopy, &QAction::triggered, this, guarded([this] { ActionCopyExecute(); }));
    connect(ActionPaste, &QAction::triggered, this, guarded([this] { ActionPasteExecute(); }));
    connect(ActionSelectAll, &QAction::triggered, this, guarded([this] { ActionSelectAllExecute(); }));

    if (m_dialogFind)
        m_dialogFind->setTargetEditor([this] { return currentBody(); });
}

void RecordCommands::setParts(RecordKind kind, const KindParts &parts)
{
    m_parts[index(kind)] = parts;
    if (TRecordToolBar *bar = parts.toolBar) {
        auto on = [this, bar](TRecordToolBar::Button button, void (RecordCommands::*handler)()) {
            connect(bar->action(button), &QAction::triggered, this, guarded([this, handler] { (this->*handler)(); }));
        };
        on(TRecordToolBar::New, &RecordCommands::ToolBtnNewRecordClick);
        on(TRecordToolBar::Delete, &RecordCommands::ToolBtnDeleteRecordClick);
        on(TRecordToolBar::Update, &RecordCommands::ToolBtnUpdateRecordClick);
        on(TRecordToolBar::Cancel, &RecordCommands::ToolBtnCancelUpdateClick);
        on(TRecordToolBar::First, &RecordCommands::ToolBtnFirstRecordClick);
        on(TRecordToolBar::Previous, &RecordCommands::ToolBtnPreviousRecordClick);
        on(TRecordToolBar::Next, &RecordCommands::ToolBtnNextRecordClick);
        on(TRecordToolBar::Last, &RecordCommands::ToolBtnLastRecordClick);
        on(TRecordToolBar::Font, &RecordCommands::ToolBtnMemoFontClick);
        on(TRecordToolBar::Find, &RecordCommands::MMSFindClick);
        on(TRecordToolBar::FindNext, &RecordCommands::ToolBtnFindNextClick);
    }
    if (TDaoTable *table = parts.table) {
        table->AfterEdit = [this](TDaoTable &t) { TableAfterEdit(t); };
        table->BeforePost = [this](TDaoTable &t) { TableBeforePost(t); };
        table->AfterPost = [this](TDaoTable &t) { TableAfterPost(t); };
        table->AfterCancel = [this](TDaoTable &t) { TableAfterCancel(t); };
    }
    if (parts.body)
        buildPopup(kind);
}

void RecordCommands::setViewParts(RecordKind kind, QTextEdit *body, QWidget *grid, QWidget *titleEdit)
{
    KindParts &parts = m_parts[index(kind)];
    parts.body = body;
    parts.grid = grid;
    parts.titleEdit = titleEdit;
    // A record appended before the page existed is still being edited there.
    if (grid && isRecordToolBarEditing(kind))
        grid->setEnabled(false);
    if (body)
        buildPopup(kind);
}

void RecordCommands::setMenu(const Menu &menu)
{
    m_menu = menu;
    auto on = [this](QAction *item, void (RecordCommands::*handler)()) {
        if (item)
            connect(item, &QAction::triggered, this, guarded([this, handler] { (this->*handler)(); }));
    };
    on(menu.MMENewRecord, &RecordCommands::ToolBtnNewRecordClick);
    on(menu.MMEDeleteRecord, &RecordCommands::ToolBtnDeleteRecordClick);
    on(menu.MMEUpdateRecord, &RecordCommands::ToolBtnUpdateRecordClick);
    on(menu.MMECancelUpdate, &RecordCommands::ToolBtnCancelUpdateClick);
    on(menu.MMEFirstRecord, &RecordCommands::ToolBtnFirstRecordClick);
    on(menu.MMENextRecord, &RecordCommands::ToolBtnNextRecordClick);
    on(menu.MMEPreviousRecord, &RecordCommands::ToolBtnPreviousRecordClick);
    on(menu.MMELastRecord, &RecordCommands::ToolBtnLastRecordClick);
    on(menu.MMSFind, &RecordCommands::MMSFindClick);
    on(menu.MMSFindNext, &RecordCommands::ToolBtnFindNextClick);
    if (m_dialogFind)
        m_dialogFind->setFindNextAction(menu.MMSFindNext);
}

bool RecordCommands::isRecordToolBarEditing(RecordKind kind) const
{
    const TRecordToolBar *bar = m_parts[index(kind)].toolBar;
    return bar && bar->isEditing();
}

RecordKind RecordCommands::currentKind() const
{
    return m_results.shownResultKind();
}

QTextEdit *RecordCommands::currentBody() const
{
    return m_parts[index(currentKind())].body;
}

RecordKind RecordCommands::kindOf(const TDaoTable &table) const
{
    return &table == m_parts[1].table ? RecordKind::Sermons : RecordKind::Illustrations;
}

void RecordCommands::setEnabled(QAction *action, bool enabled)
{
    if (action)
        action->setEnabled(enabled);
}

// --- command states ---

void RecordCommands::EnableRecordCommands()
{
    const bool illustrations = currentKind() == RecordKind::Illustrations;
    for (int i = 0; i < 2; ++i) {
        TRecordToolBar *bar = m_parts[i].toolBar;
        if (!bar)
            continue;
        const bool enabled = (i == 0) == illustrations;
        for (int b = TRecordToolBar::Delete; b < TRecordToolBar::ButtonCount; ++b) {
            bar->action(TRecordToolBar::Button(b))->setEnabled(enabled);
            // Browse mode: everything but Update and Cancel shows.
            bar->action(TRecordToolBar::Button(b))
                ->setVisible(b != TRecordToolBar::Update && b != TRecordToolBar::Cancel);
        }
        bar->action(TRecordToolBar::New)->setVisible(true);
    }
    for (QAction *item : {m_menu.MMENewRecord, m_menu.MMEDeleteRecord, m_menu.MMEFirstRecord, m_menu.MMENextRecord,
             m_menu.MMEPreviousRecord, m_menu.MMELastRecord})
        setEnabled(item, true);
    setEnabled(m_menu.MMEUpdateRecord, false);
    setEnabled(m_menu.MMECancelUpdate, false);
}

void RecordCommands::resetRecordCommands()
{
    for (const KindParts &part : m_parts) {
        if (!part.toolBar)
            continue;
        for (int b = TRecordToolBar::New; b < TRecordToolBar::ButtonCount; ++b) {
            QAction *action = part.toolBar->action(TRecordToolBar::Button(b));
            action->setEnabled(b == TRecordToolBar::New);
            action->setVisible(b != TRecordToolBar::Update && b != TRecordToolBar::Cancel);
        }
    }
    for (QAction *item : {m_menu.MMEDeleteRecord, m_menu.MMEUpdateRecord, m_menu.MMECancelUpdate, m_menu.MMEFirstRecord,
             m_menu.MMENextRecord, m_menu.MMEPreviousRecord, m_menu.MMELastRecord})
        setEnabled(item, false);
    setEnabled(m_menu.MMENewRecord, true);
}

void RecordCommands::SetRecordEditMode(bool editing)
{
    setRecordEditMode(currentKind(), editing);
}

void RecordCommands::setRecordEditMode(RecordKind kind, bool editing)
{
    setEnabled(m_menu.MMEUpdateRecord, editing);
    setEnabled(m_menu.MMECancelUpdate, editing);
    TRecordToolBar *bar = m_parts[index(kind)].toolBar;
    if (!bar)
        return;
    for (int b = 0; b < TRecordToolBar::ButtonCount; ++b) {
        const bool editButton = b == TRecordToolBar::Update || b == TRecordToolBar::Cancel;
        bar->action(TRecordToolBar::Button(b))->setVisible(editButton == editing);
    }
}

void RecordCommands::restoreBrowseMode(RecordKind kind)
{
    for (const KindParts &parts : m_parts) {
        if (parts.grid)
            parts.grid->setEnabled(true);
    }
    setRecordEditMode(kind, false);
}

// --- New, Update, Cancel, Delete ---

void RecordCommands::ToolBtnNewRecordClick()
{
    const RecordKind kind = currentKind();
    const KindParts &parts = m_parts[index(kind)];
    if (!parts.table)
        return;
    if (!parts.table->Active())
        m_search.ExecuteSearch(kind, emptyResultStatement(kind));
    // The dataset settles an edit in progress before it appends, through TableBeforePost and its question;
    // appending first keeps that settling from undoing the edit mode set for the new record below.
    parts.table->Append();
    setEnabled(m_menu.MMEUpdateRecord, true);
    setEnabled(m_menu.MMECancelUpdate, true);
    m_search.SetResultsViewType(1);
    EnableRecordCommands();
    if (parts.grid)
        parts.grid->setEnabled(false);
    setRecordEditMode(kind, true);
    if (parts.titleEdit)
        parts.titleEdit->setFocus();
}

void RecordCommands::ToolBtnUpdateRecordClick()
{
    updateRecord(currentKind());
}

void RecordCommands::updateRecord(RecordKind kind)
{
    const KindParts &parts = m_parts[index(kind)];
    if (!parts.table || !parts.toolBar || !parts.toolBar->isEditing())
        return;
    TDaoTable &table = *parts.table;
    if (kind == RecordKind::Illustrations)
        table.FieldByName(QStringLiteral("Last Modified")).setAsDateTime(QDateTime::currentDateTime());
    if (parts.body && parts.body->toPlainText().isEmpty()) {
        prompts().showMessage(emptyBodyMessage(kind));
        return;
    }
    // A hidden Update button tells TableBeforePost that this post was asked for.
    QAction *update = parts.toolBar->action(TRecordToolBar::Update);
    update->setVisible(false);
    try {
        table.Post();
    } catch (...) {
        // The record is still being edited: Update has to stay at hand.
        if (isEditing(table))
            update->setVisible(true);
        throw;
    }
    const qint64 key = table.FieldByName(keyField(kind)).Value().toLongLong();
    executeKeepingStatement(table, idStatement(kind, m_services.manualStartId(), key));
}

void RecordCommands::ToolBtnCancelUpdateClick()
{
    const RecordKind kind = currentKind();
    TDaoTable *table = m_parts[index(kind)].table;
    if (table && isEditing(*table))
        table->Cancel();
    else
        restoreBrowseMode(kind);
}

void RecordCommands::ToolBtnDeleteRecordClick()
{
    const RecordKind kind = currentKind();
    TDaoTable *table = m_parts[index(kind)].table;
    // Only a record that is there can go: not in an empty result, not a new record never posted.
    if (!table || !table->Active() || table->RecordCount() == 0 || table->State() == TDataSetState::dsInsert)
        return;
    if (!prompts().askYesNo(MessageIcon::Information, deleteQuestion()))
        return;
    // Deleting drops an edit in progress without a cancel event.
    const bool wasEditing = table->State() == TDataSetState::dsEdit;
    // The record goes to the deleted records, from where it can be restored.
    EngineDatabase &db = table->Database()->engineDatabase();
    EngineTransaction transaction(db);
    const TBookmark bookmark = table->Bookmark();
    if (!bookmark.isNull())
        DeletedRecords::keepKeys(
            db, kind, {bookmark.key()}, {DeletedRecords::Why::Deleted, {}, QDateTime::currentDateTime()});
    table->Delete();
    transaction.commit();
    if (wasEditing)
        restoreBrowseMode(kind);
}

// --- moving ---

void RecordCommands::move(void (TDaoTable::*step)())
{
    TDaoTable *table = m_parts[index(currentKind())].table;
    if (table && table->Active())
        (table->*step)();
}

void RecordCommands::ToolBtnFirstRecordClick()
{
    move(&TDaoTable::First);
}

void RecordCommands::ToolBtnPreviousRecordClick()
{
    move(&TDaoTable::Prior);
}

void RecordCommands::ToolBtnNextRecordClick()
{
    move(&TDaoTable::Next);
}

void RecordCommands::ToolBtnLastRecordClick()
{
    move(&TDaoTable::Last);
}

// --- dataset events ---

void RecordCommands::TableBeforePost(TDaoTable &table)
{
    // The dataset being written decides, whichever page is shown.
    const RecordKind kind = kindOf(table);
    const KindParts &parts = m_parts[index(kind)];
    QAction *update = parts.toolBar ? parts.toolBar->action(TRecordToolBar::Update) : nullptr;
    if (parts.body && parts.body->toPlainText().isEmpty()) {
        prompts().showMessage(emptyBodyMessage(kind));
        if (update)
            update->setVisible(true);
        throw EAbort();
    }
    // Update visible: the post comes from a move or another command, not from Update.
    if (update && update->isVisible() && !prompts().askYesNo(MessageIcon::Information, recordEditedQuestion(kind))) {
        table.Cancel();
        throw EAbort();
    }
}

void RecordCommands::TableAfterPost(TDaoTable &table)
{
    restoreBrowseMode(kindOf(table));
}

void RecordCommands::TableAfterCancel(TDaoTable &table)
{
    restoreBrowseMode(kindOf(table));
}

void RecordCommands::TableAfterEdit(TDaoTable &table)
{
    setRecordEditMode(kindOf(table), true);
}

// --- body editors ---

void RecordCommands::buildPopup(RecordKind kind)
{
    Popup &popup = m_popups[index(kind)];
    QTextEdit *body = m_parts[index(kind)].body;
    if (popup.menu)
        return;
    const QString prefix
        = kind == RecordKind::Illustrations ? QStringLiteral("PMIllustration") : QStringLiteral("PMSermon");
    popup.menu = new QMenu(body);
    popup.menu->setObjectName(kind == RecordKind::Illustrations ? QStringLiteral("PopupMenuIllustration")
                                                                : QStringLiteral("PopupMenuSermon"));
    // Each item shows its action's caption and key and runs the action.
    auto item = [&](const char *name, QAction *action) {
        QAction *entry = popup.menu->addAction(action->text());
        entry->setObjectName(prefix + QLatin1String(name));
        entry->setShortcut(action->shortcut());
        entry->setShortcutContext(Qt::WidgetShortcut);
        connect(entry, &QAction::triggered, action, &QAction::trigger);
        return entry;
    };
    popup.undo = item("Undo", ActionUndo);
    popup.menu->addSeparator();
    popup.cut = item("Cut", ActionCut);
    popup.copy = item("Copy", ActionCopy);
    popup.paste = item("Paste", ActionPaste);
    popup.remove = popup.menu->addAction(QStringLiteral("&Delete"));
    popup.remove->setObjectName(prefix + QLatin1String("Delete"));
    connect(popup.remove, &QAction::triggered, this, guarded([this, kind] { deleteSelection(kind); }));
    popup.menu->addSeparator();
    popup.selectAll = item("SelectAll", ActionSelectAll);

    body->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(body, &QWidget::customContextMenuRequested, this, guarded([this, kind, body](const QPoint &pos) {
        contextPopup(kind);
        m_popups[index(kind)].menu->popup(body->viewport()->mapToGlobal(pos));
    }));
}

void RecordCommands::contextPopup(RecordKind kind)
{
    const Popup &popup = m_popups[index(kind)];
    const QTextEdit *body = m_parts[index(kind)].body;
    if (!popup.menu || !body)
        return;
    popup.undo->setEnabled(body->document()->isUndoAvailable());
    const bool selected = body->textCursor().hasSelection();
    popup.cut->setEnabled(selected);
    popup.copy->setEnabled(selected);
    popup.remove->setEnabled(selected);
    const QMimeData *clipboard = QGuiApplication::clipboard()->mimeData();
    popup.paste->setEnabled(clipboard && clipboard->hasText());
}

void RecordCommands::deleteSelection(RecordKind kind)
{
    QTextEdit *body = m_parts[index(kind)].body;
    // A cursor edits past the read-only flag, which only stops the person.
    if (!body || body->isReadOnly())
        return;
    QTextCursor cursor = body->textCursor();
    cursor.removeSelectedText();
    body->setTextCursor(cursor);
}

QTextEdit *RecordCommands::focusedBody() const
{
    for (const KindParts &parts : m_parts) {
        if (parts.body && parts.body->hasFocus())
            return parts.body;
    }
    return nullptr;
}

void RecordCommands::ActionUndoExecute()
{
    if (QTextEdit *body = focusedBody(); body && !body->isReadOnly())
        body->undo();
}

void RecordCommands::ActionCutExecute()
{
    if (QTextEdit *body = focusedBody())
        body->cut();
}

void RecordCommands::ActionCopyExecute()
{
    if (QTextEdit *body = focusedBody())
        body->copy();
}

void RecordCommands::ActionPasteExecute()
{
    if (QTextEdit *body = focusedBody())
        body->paste();
}

void RecordCommands::ActionSelectAllExecute()
{
    if (QTextEdit *body = focusedBody())
        body->selectAll();
}

// --- font and find ---

void RecordCommands::ToolBtnMemoFontClick()
{
    bool ok = false;
    const QFont font = prompts().getFont(m_services.memoFont(), &ok);
    if (ok)
        m_services.setMemoFont(font);
}

void RecordCommands::MMSFindClick()
{
    if (m_dialogFind)
        prompts().showModal(m_dialogFind);
}

void RecordCommands::ToolBtnFindNextClick()
{
    if (m_dialogFind)
        m_dialogFind->BtnFindClick();
}

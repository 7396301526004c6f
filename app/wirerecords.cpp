// The record toolbars and the Edit menu, the record clipboard and the record text, the find commands.

#include "tformmain.h"

#include "dbui/tdaodbgrid.h"
#include "dbui/tdbrichedit.h"
#include "records/mainmenushortcuts.h"
#include "records/recordclipboard.h"
#include "records/recordcommands.h"
#include "records/recordtextoutput.h"
#include "records/tdialogfind.h"
#include "records/trecordtoolbar.h"
#include "search/resultsview.h"
#include "search/searchcontroller.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

void TFormMain::wireRecords()
{
    for (RecordKind kind : kRecordKinds) {
        SearchController *search = m_search;
        m_renderer.setResults(
            kind, [search, kind] { return search->resultDataset(kind); },
            [search, kind] { return search->selectedRows(kind); });
    }

    m_clipboard = new RecordClipboard(*m_search, m_renderer, this);
    m_clipboard->setButtons(m_commands.ToolBtnCopy, m_commands.ToolBtnClear);
    m_output = std::make_unique<RecordTextOutput>(m_renderer, *m_clipboard);

    QList<QAction *> menuItems;
    for (QAction *menu : menuBar()->actions()) {
        if (menu->menu())
            menuItems += menu->menu()->actions();
    }
    m_menuShortcuts = new MainMenuShortcuts(this, menuItems, this);
}

void TFormMain::wireRecordCommands()
{
    m_records = new RecordCommands(*this, *m_search, *m_search, DialogFind, this);
    auto parts = [this](RecordKind kind) {
        const bool illustrations = kind == RecordKind::Illustrations;
        ResultsView *view = m_search->resultsView(kind);
        RecordCommands::KindParts p;
        p.table = illustrations ? TableIllustrations : TableSermons;
        p.toolBar = illustrations ? ToolBarEditI : ToolBarEditS;
        m_records->setParts(kind, p);
        // The page's editors exist once the page is first shown or searched.
        auto handOver
            = [this, kind, view] { m_records->setViewParts(kind, view->body(), view->grid(), view->titleEdit()); };
        if (view->isBuilt())
            handOver();
        else
            connect(view, &ResultsView::built, this, handOver, Qt::SingleShotConnection);
    };
    parts(RecordKind::Illustrations);
    parts(RecordKind::Sermons);
    const MainCommands &c = m_commands;
    m_records->setMenu({.MMENewRecord = c.MMENewRecord,
        .MMEDeleteRecord = c.MMEDeleteRecord,
        .MMEUpdateRecord = c.MMEUpdateRecord,
        .MMECancelUpdate = c.MMECancelUpdate,
        .MMEFirstRecord = c.MMEFirstRecord,
        .MMENextRecord = c.MMENextRecord,
        .MMEPreviousRecord = c.MMEPreviousRecord,
        .MMELastRecord = c.MMELastRecord,
        .MMSFind = c.MMSFind,
        .MMSFindNext = c.MMSFindNext});
}

void TFormMain::EnableRecordCommands()
{
    if (m_records)
        m_records->EnableRecordCommands();
}

void TFormMain::resetRecordCommands()
{
    if (m_records)
        m_records->resetRecordCommands();
}

RecordOutput &TFormMain::recordOutput() const
{
    return *m_output;
}

// The search page, the result pages and the commands that switch between them.

#include "tdialogoptions.h"
#include "tformmain.h"

#include "platform/errordisplay.h"
#include "records/tdialogfind.h"
#include "records/trecordtoolbar.h"
#include "search/searchcontroller.h"
#include "search/searchpage.h"
#include "search/tdialogbrowselist.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QTabWidget>
#include <QToolButton>

void TFormMain::wireSearch()
{
    m_search = new SearchController(*this, this);
    m_search->setDatasets(TableIllustrations, TableSermons);
    m_search->setPages(SearchController::buildPages(m_frame, DataSourceIllustrations, DataSourceSermons));
    m_search->setToolButtons(searchToolButtons());

    const MainCommands &c = m_commands;
    SearchController *search = m_search;
    auto command = [search](QToolButton *button, QAction *item, void (SearchController::*handler)()) {
        auto run = [search, handler] { (search->*handler)(); };
        connect(button, &QToolButton::clicked, search, guarded(run));
        if (item)
            connect(item, &QAction::triggered, search, guarded(run));
    };
    command(c.ToolBtnRunSearch, c.MMSRun, &SearchController::RunSearchClick);
    command(c.ToolBtnSearch, c.MMSSearch, &SearchController::TabSearchClick);
    command(c.ToolBtnSearchResults, c.MMSResults, &SearchController::TabResultClick);
    command(c.ToolBtnSimpleView, nullptr, &SearchController::ToolBtnSimpleViewClick);
    command(c.ToolBtnDetailedView, nullptr, &SearchController::ToolBtnDetailedViewClick);
    command(c.ToolBtnFindPassage, c.MMSFindPassage, &SearchController::MMSFindPassageClick);

    for (QWidget *page : {m_frame.tabIllustrationResults, m_frame.tabSermonResults})
        page->installEventFilter(this);

    // The find dialog's text is emptied by a new search and found again on every change of record.
    connect(m_search, &SearchController::searchStarting, this, [] {
        if (DialogFind)
            DialogFind->setFindText(QString());
    });
    connect(m_search, &SearchController::recordDataChanged, this, guarded([] {
        if (DialogFind && !DialogFind->findText().isEmpty())
            DialogFind->BtnFindClick();
    }));
}

void TFormMain::wireSearchDialogs()
{
    DialogBrowseList->setQuery(TableQuery);
    DialogBrowseList->setTableTypeList(searchPage()->comboBoxTableType());
    m_search->setBrowseList(DialogBrowseList);
}

void TFormMain::applyGridResultRatioOnce()
{
    if (m_gridRatioApplied || m_frame.tabIllustrationResults->height() <= 0)
        return;
    m_gridRatioApplied = true;
    m_search->applyGridResultRatio(DBGridResultRatio);
}

SearchController::ToolButtons TFormMain::searchToolButtons() const
{
    const MainCommands &c = m_commands;
    return {c.ToolBtnSearch, c.ToolBtnSearchResults, c.ToolBtnSimpleView, c.ToolBtnDetailedView};
}

SearchResults &TFormMain::searchResults() const
{
    return *m_search;
}

SearchPage *TFormMain::searchPage() const
{
    return m_search->pages().searchPage;
}

void TFormMain::SetResultsViewType(int viewType)
{
    m_search->SetResultsViewType(viewType);
}

bool TFormMain::isRecordEditing(RecordKind kind) const
{
    return (kind == RecordKind::Illustrations ? ToolBarEditI : ToolBarEditS)->isEditing();
}

bool TFormMain::showSimpleInfo() const
{
    return !DialogOptions || DialogOptions->showSimpleInfo();
}

QFont TFormMain::memoFont() const
{
    return MemoFont ? *MemoFont : QApplication::font();
}

void TFormMain::setMemoFont(const QFont &font)
{
    if (MemoFont)
        *MemoFont = font;
}

int TFormMain::manualStartId() const
{
    return DialogOptions ? DialogOptions->manualStartId() : kManualStartIdMin;
}

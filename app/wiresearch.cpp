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
    m_search = new SearchController(*this, *this, this);
    m_search->setDatasets(TableIllustrations, TableSermons);
    m_search->setPages(SearchController::buildPages(PageControlSearch, TabSearch, TabIllustrationResults,
        TabSermonResults, PanelMainI, PanelMainS, DataSourceIllustrations, DataSourceSermons));
    m_search->setToolButtons({toolButton("ToolBtnSearch"), toolButton("ToolBtnSearchResults"),
        toolButton("ToolBtnSimpleView"), toolButton("ToolBtnDetailedView")});

    SearchController *search = m_search;
    auto command = [this, search](const char *button, const char *item, void (SearchController::*handler)()) {
        auto run = [search, handler] { (search->*handler)(); };
        connect(toolButton(button), &QToolButton::clicked, search, guarded(run));
        if (item)
            connect(menuItem(item), &QAction::triggered, search, guarded(run));
    };
    command("ToolBtnRunSearch", "MMSRun", &SearchController::RunSearchClick);
    command("ToolBtnSearch", "MMSSearch", &SearchController::TabSearchClick);
    command("ToolBtnSearchResults", "MMSResults", &SearchController::TabResultClick);
    command("ToolBtnSimpleView", nullptr, &SearchController::ToolBtnSimpleViewClick);
    command("ToolBtnDetailedView", nullptr, &SearchController::ToolBtnDetailedViewClick);

    for (QWidget *page : {TabIllustrationResults, TabSermonResults})
        page->installEventFilter(this);
}

void TFormMain::wireSearchDialogs()
{
    DialogBrowseList->setQuery(TableQuery);
    DialogBrowseList->setTableTypeList(searchPage()->comboBoxTableType());
    m_search->setBrowseList(DialogBrowseList);
}

void TFormMain::applyGridResultRatioOnce()
{
    if (m_gridRatioApplied || TabIllustrationResults->height() <= 0)
        return;
    m_gridRatioApplied = true;
    m_search->applyGridResultRatio(DBGridResultRatio);
}

SearchResults &TFormMain::searchResults() const
{
    return *m_search;
}

SearchPage *TFormMain::searchPage() const
{
    return m_search->pages().searchPage;
}

void TFormMain::ExecuteSearch(int tableType, const QString &statement)
{
    m_search->ExecuteSearch(tableType, statement);
}

void TFormMain::setPendingValue(int row, const QString &value)
{
    m_search->setPendingValue(row, value);
}

void TFormMain::SetResultsViewType(int viewType)
{
    m_search->SetResultsViewType(viewType);
}

RecordKind TFormMain::currentRecordKind() const
{
    return m_search->shownResultKind();
}

bool TFormMain::isRecordToolBarEditing(int tableType) const
{
    return (tableType == 0 ? ToolBarEditI : ToolBarEditS)->isEditing();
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

QString TFormMain::findText() const
{
    return DialogFind ? DialogFind->findText() : QString();
}

void TFormMain::clearFindText()
{
    if (DialogFind)
        DialogFind->setFindText(QString());
}

void TFormMain::repeatFind()
{
    if (DialogFind)
        DialogFind->BtnFindClick();
}

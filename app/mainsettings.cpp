#include "startuplogic.h"
#include "tdialogoptions.h"
#include "tformmain.h"
#include "toolbardock.h"
#include "tsettingsinifile.h"

#include "platform/fileservices.h"

#include <QDir>
#include <QFileInfo>

namespace {

Qt::WindowStates windowStateOf(int state)
{
    switch (state) {
    case 1:
        return Qt::WindowMinimized;
    case 2:
        return Qt::WindowMaximized;
    default:
        return Qt::WindowNoState;
    }
}

int stateOfWindow(Qt::WindowStates states)
{
    if (states & Qt::WindowMinimized)
        return 1;
    if (states & Qt::WindowMaximized)
        return 2;
    return 0;
}

} // namespace

bool splashScreenWanted(const QString &settingsFile)
{
    if (!QFileInfo::exists(settingsFile))
        return true;
    const TSettingsIniFile ini(settingsFile);
    return ini.ReadInteger(QStringLiteral("View"), QStringLiteral("ShowSplashScreen"), 1) != 0;
}

double TFormMain::applySettings()
{
    const TSettingsIniFile ini(m_settingsFile);
    const AppSettings s = readSettings(ini);

    setWindowState(windowStateOf(s.State));
    resize(s.Width, s.Height);
    move(s.Left, s.Top);
    setDatabaseFromSetting(s.Database);

    SearchTreeRatio = s.SearchTreeRatio;
    applySearchTreeRatio();
    PanelTreeView->setVisible(s.ShowSearchTree);
    SetTreeToolBarCaptions(s.ShowSearchTreeToolBarCaptions);
    setTreeToolBarAlignment(s.SearchTreeToolBarAlignment);
    SetEditToolBarCaptions(s.ShowEditToolBarCaptions);
    setEditToolBarAlignment(s.EditToolBarAlignment);
    SetSearchTabsVisible(s.ShowSearchTabs);
    DialogOptions->setShowSplash(s.ShowSplashScreen);
    DialogOptions->setShowSimpleInfo(s.ShowSimpleInfoPanel);
    DBGridAlignment = s.DBGridAlignment;
    DBGridResultRatio = s.DBGridResultRatio;
    setToolBarButtonNames(s.ShowToolBarButtonNames);
    m_gridFont = s.DBGridFont;
    setGridFont(s.DBGridFont.font);
    m_memoFontStored = s.DBMemoFont;
    *MemoFont = s.DBMemoFont.font;
    DialogOptions->setManualStartId(s.ManualStartID);

    if (m_loadTree)
        m_loadTree(ini);
    SetResultsViewType(s.ResultsViewType);
    return s.Version;
}

void TFormMain::SaveSettings()
{
    // An installed program's settings folder is made on its first close.
    QDir().mkpath(m_locations.settingsDir);
    TSettingsIniFile ini(m_settingsFile);
    AppSettings s;
    s.State = stateOfWindow(windowState());
    s.Width = width();
    s.Height = height();
    s.Top = y();
    s.Left = x();
    s.Database = databaseSettingToWrite(
        m_databaseSetting, m_databaseSettingOpensAs, m_databaseForThisRun, MainDatabase.Database());

    s.SearchTreeRatio = SearchTreeRatio;
    s.ShowSearchTree = !PanelTreeView->isHidden();
    s.ShowSearchTreeToolBarCaptions = treeToolBarCaptions();
    s.SearchTreeToolBarAlignment = treeToolBarAlignment();
    s.ShowEditToolBarCaptions = editToolBarCaptions();
    s.EditToolBarAlignment = editToolBarAlignment();
    s.ShowSearchTabs = searchTabsShown();
    s.ShowSplashScreen = DialogOptions->showSplash();
    s.ResultsViewType = isSimpleViewDown() ? 0 : 1;
    s.DBGridAlignment = DBGridAlignment;
    s.DBGridResultRatio = DBGridResultRatio;
    s.ShowSimpleInfoPanel = DialogOptions->showSimpleInfo();
    s.DBGridFont = m_gridFont;
    s.DBMemoFont = m_memoFontStored;
    if (MemoFont)
        s.DBMemoFont.font = *MemoFont;
    s.ManualStartID = DialogOptions->manualStartId();

    writeSettings(ini, s);
    if (m_saveTree)
        m_saveTree(ini);
    ini.UpdateFile();
}

void TFormMain::setSearchTreeSettings(
    std::function<void(const TSettingsIniFile &)> loadTree, std::function<void(TSettingsIniFile &)> saveTree)
{
    m_loadTree = std::move(loadTree);
    m_saveTree = std::move(saveTree);
}

QColor TFormMain::gridFontColor() const
{
    return iniFontColor(m_gridFont.color, palette());
}

QColor TFormMain::memoFontColor() const
{
    return iniFontColor(m_memoFontStored.color, palette());
}

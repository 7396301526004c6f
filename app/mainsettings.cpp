#include "startuplogic.h"
#include "tdialogoptions.h"
#include "tformmain.h"
#include "toolbardock.h"
#include "tsettingsinifile.h"
#include "windowplacement.h"

#include "platform/fileservices.h"
#include "platform/prompts.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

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

QList<QRect> availableScreenAreas()
{
    QList<QRect> areas;
    for (const QScreen *screen : QGuiApplication::screens())
        areas << screen->availableGeometry();
    return areas;
}

QString damagedSettingsText(const TSettingsIniFile &ini)
{
    return QStringLiteral("The settings file %1 is damaged: %2. NUV uses what it could read. When NUV closes, it "
                          "keeps the damaged file as %3 and writes a new one.")
        .arg(QDir::toNativeSeparators(ini.FileName()), ini.damage(), QDir::toNativeSeparators(ini.damagedFileCopy()));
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
    if (!ini.damage().isEmpty())
        prompts().showMessage(damagedSettingsText(ini));
    const AppSettings s = readSettings(ini);

    setWindowState(windowStateOf(s.State));
    const QRect frame = frameGeometry();
    const QRect client = geometry();
    const QMargins margins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
        frame.bottom() - client.bottom());
    setGeometry(placedWindowRect(QRect(s.Left, s.Top, s.Width, s.Height), margins, availableScreenAreas()));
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
    m_deletedRecordsDays = s.DeletedRecordsDays;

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
    s.Top = geometry().y();
    s.Left = geometry().x();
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
    s.DeletedRecordsDays = m_deletedRecordsDays;

    writeSettings(ini, s);
    if (m_saveTree)
        m_saveTree(ini);
    try {
        ini.UpdateFile();
    } catch (const EFileError &error) {
        prompts().showMessage(MessageIcon::Warning, settingsNotSavedText(error));
    }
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

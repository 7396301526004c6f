#include "appicons.h"
#include "tformmain.h"

#include "platform/accessiblenames.h"
#include "tree/searchtreedata.h"
#include "tree/searchtreeicons.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace {

struct MenuItemDef
{
    const char *name;
    const char *caption;
    QKeySequence shortcut;
    bool enabled;
    bool separatorAfter;
};

struct MenuDef
{
    const char *name;
    const char *caption;
    std::initializer_list<MenuItemDef> items;
};

const MenuDef kMainMenu[] = {
    {"MMFile", "&File",
        {
            {"MMFOptions", "&Options...", {}, true, true},
            {"MMFPrintSetup", "Print Setup...", {}, true, false},
            {"MMFPrint", "&Print...", {}, true, true},
            {"MMFExit", "E&xit", {}, true, false},
        }},
    {"MMEdit", "&Edit",
        {
            {"MMENewRecord", "New Record", QKeySequence(Qt::Key_Insert), true, false},
            {"MMEDeleteRecord", "Delete Record...", QKeySequence(Qt::CTRL | Qt::Key_D), false, false},
            {"MMEUpdateRecord", "Update Record", QKeySequence(Qt::CTRL | Qt::Key_U), false, false},
            {"MMECancelUpdate", "Cancel Update", QKeySequence(Qt::CTRL | Qt::Key_A), false, true},
            {"MMEFirstRecord", "First Record", QKeySequence(Qt::CTRL | Qt::Key_I), false, false},
            {"MMENextRecord", "Next Record", QKeySequence(Qt::CTRL | Qt::Key_N), false, false},
            {"MMEPreviousRecord", "Previous Record", QKeySequence(Qt::CTRL | Qt::Key_P), false, false},
            {"MMELastRecord", "Last Record", QKeySequence(Qt::CTRL | Qt::Key_L), false, false},
        }},
    {"Search1", "&Search",
        {
            {"MMSSearch", "&Search", QKeySequence(Qt::CTRL | Qt::Key_S), true, false},
            {"MMSRun", "&Run", QKeySequence(Qt::CTRL | Qt::Key_R), true, false},
            {"MMSResults", "R&esults", QKeySequence(Qt::CTRL | Qt::Key_E), true, true},
            {"MMSFind", "&Find", QKeySequence(Qt::CTRL | Qt::Key_F), true, false},
            {"MMSFindNext", "Find Next", QKeySequence(Qt::Key_F3), false, true},
            {"MMSAddFolder", "Add Tree F&older", QKeySequence(Qt::CTRL | Qt::Key_O), true, false},
            {"MMSAddBookmark", "Add Tree &Bookmark", QKeySequence(Qt::CTRL | Qt::Key_B), true, false},
            {"MMSAddSearch", "Add Tree Searc&h", QKeySequence(Qt::CTRL | Qt::Key_H), true, false},
            {"MMSDelete", "Delete Tree Item...", {}, true, false},
        }},
    {"MMTools", "&Tools",
        {
            {"MMTBackupDatabase", "Backup Database...", {}, true, false},
            {"MMTImportDatabase", "Import Database...", {}, true, true},
            {"MMTCompactDatabase", "Compact Database...", {}, true, false},
            {"MMTEmptyIllustrationTable", "Empty Illustration Table...", {}, true, false},
            {"MMTEmptySermonTable", "Empty Sermon Table...", {}, true, false},
            {"MMTEmptyTopicsTable", "Empty Topics Table...", {}, true, false},
            {"MMTUpdateTopicsTable", "Update Topics Table...", {}, true, true},
            {"MMTCheckSupplementUpdates", "Check for Supplement Updates...", {}, true, false},
        }},
    {"MMHelp", "&Help",
        {
            {"MMHHelp", "NUV Help...", QKeySequence(Qt::Key_F1), true, true},
            {"MMHQlmHomePage", "Qelmar Home Page", {}, true, false},
            {"MMHMorvanHomePage", "Morvan Sermon Material Home Page", {}, true, false},
            {"MMHTslHomePage", "Tavisham Software Ltd Home Page", {}, true, true},
            {"MMHChangeLog", "Change Log", {}, true, false},
            {"MMHUpdates", "Check for Updates", {}, true, true},
            {"MMHAbout", "&About...", {}, true, false},
        }},
};

// Images shown beside the tree commands, the same as on the tree's toolbar.
const std::pair<const char *, int> kMenuImages[] = {
    {"MMSAddFolder", SearchTreeKind::Folder},
    {"MMSAddBookmark", SearchTreeKind::Bookmark},
    {"MMSAddSearch", SearchTreeKind::SavedSearch},
};

struct ToolButtonDef
{
    const char *name;
    const char *caption;
    const char *hint;
    AppIcon icon;
    bool checkable;
};

// A null name is a separator; kToolBarWrapAfter separators begin a new row.
const ToolButtonDef kToolBarSearch[] = {
    {"ToolBtnSearch", "Vie&w Search", "View Search Criteria", AppIcon::ViewSearch, true},
    {"ToolBtnSearchResults", "&View Results", "View the result screen", AppIcon::ViewResults, true},
    {"ToolBtnRunSearch", "&Run Search", "Run the current search", AppIcon::RunSearch, false},
    {nullptr, nullptr, nullptr, AppIcon::ViewSearch, false},
    {"ToolBtnSimpleView", "S&imple View", "Simple Results View", AppIcon::SimpleView, true},
    {"ToolBtnDetailedView", "&Detail View", "Detailed Results View", AppIcon::DetailedView, true},
    {nullptr, nullptr, nullptr, AppIcon::ViewSearch, false},
    {"ToolBtnCopy", "    &Copy    ", "Copy the selected records to Clipboard", AppIcon::Copy, false},
    {"ToolBtnClear", "    C&lear    ", "Clear the clipboard", AppIcon::Clear, false},
    {nullptr, nullptr, nullptr, AppIcon::ViewSearch, false},
    {"ToolBtnPrint", "    &Print    ", "Print Results", AppIcon::Print, false},
    {"ToolBtnImport", "   I&mport   ", nullptr, AppIcon::Import, false},
    {"ToolBtnExport", "   E&xport   ", "Export results to a file", AppIcon::Export, false},
    {nullptr, nullptr, nullptr, AppIcon::ViewSearch, false},
    {"ToolBtnHelp", " Help F1 ", "Open NUV help file", AppIcon::Help, false},
};
constexpr int kToolBarWrapAfter = 2;

QFrame *toolBarSeparator(QWidget *parent)
{
    auto *bar = new QFrame(parent);
    bar->setFrameShape(QFrame::VLine);
    bar->setFrameShadow(QFrame::Sunken);
    markAsSeparator(bar);
    return bar;
}

} // namespace

void TFormMain::buildMainMenu()
{
    for (const MenuDef &menuDef : kMainMenu) {
        QMenu *menu = menuBar()->addMenu(QString::fromLatin1(menuDef.caption));
        menu->setObjectName(QString::fromLatin1(menuDef.name));
        menu->menuAction()->setObjectName(QString::fromLatin1(menuDef.name));
        for (const MenuItemDef &item : menuDef.items) {
            QAction *action = menu->addAction(QString::fromLatin1(item.caption));
            action->setObjectName(QString::fromLatin1(item.name));
            action->setShortcut(item.shortcut);
            action->setEnabled(item.enabled);
            if (item.separatorAfter)
                menu->addSeparator();
        }
    }
    for (const auto &[name, image] : kMenuImages)
        menuItem(name)->setIcon(searchTreeIcon(image));

    connect(menuItem("MMFExit"), &QAction::triggered, this, &TFormMain::MMFExitClick);
    connect(menuItem("MMFOptions"), &QAction::triggered, this, &TFormMain::MMFOptionsClick);
}

void TFormMain::buildToolBarSearch()
{
    ToolBarSearch = new QToolBar(this);
    ToolBarSearch->setObjectName(QStringLiteral("ToolBarSearch"));
    ToolBarSearch->setMovable(false);
    ToolBarSearch->setFloatable(false);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    ToolBarSearch->setFont(font);

    // The toolbar wraps onto a second row, which a QToolBar cannot do by itself.
    auto *rows = new QWidget(ToolBarSearch);
    auto *grid = new QGridLayout(rows);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(2);
    QHBoxLayout *row = nullptr;
    int rowIndex = 0;
    int separators = 0;
    auto startRow = [&] {
        row = new QHBoxLayout;
        row->setSpacing(1);
        grid->addLayout(row, rowIndex++, 0, Qt::AlignLeft);
    };
    startRow();
    for (const ToolButtonDef &def : kToolBarSearch) {
        if (!def.name) {
            // The separator where the toolbar wraps only starts the next row.
            if (++separators == kToolBarWrapAfter)
                startRow();
            else
                row->addWidget(toolBarSeparator(rows));
            continue;
        }
        auto *button = new QToolButton(rows);
        button->setObjectName(QString::fromLatin1(def.name));
        button->setText(QString::fromLatin1(def.caption));
        button->setAccessibleName(spokenCaption(button->text()));
        if (def.hint)
            button->setToolTip(QString::fromLatin1(def.hint));
        button->setIcon(appIcon(def.icon));
        button->setIconSize(QSize(24, 24));
        button->setAutoRaise(true);
        button->setCheckable(def.checkable);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setFocusPolicy(Qt::NoFocus);
        row->addWidget(button);
        m_searchToolButtons.push_back(button);
    }
    ToolBarSearch->addWidget(rows);
    addToolBar(Qt::TopToolBarArea, ToolBarSearch);

    // Exactly one button of each pair is down.
    auto *pageGroup = new QButtonGroup(this);
    pageGroup->addButton(toolButton("ToolBtnSearch"));
    pageGroup->addButton(toolButton("ToolBtnSearchResults"));
    auto *viewGroup = new QButtonGroup(this);
    viewGroup->addButton(toolButton("ToolBtnSimpleView"));
    viewGroup->addButton(toolButton("ToolBtnDetailedView"));
    toolButton("ToolBtnSearch")->setChecked(true);
    toolButton("ToolBtnSimpleView")->setChecked(true);
}

void TFormMain::setToolBarButtonNames(bool on)
{
    for (QToolButton *button : m_searchToolButtons)
        button->setToolButtonStyle(on ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
}

QAction *TFormMain::menuItem(const char *name) const
{
    return findChild<QAction *>(QString::fromLatin1(name));
}

QToolButton *TFormMain::toolButton(const char *name) const
{
    return findChild<QToolButton *>(QString::fromLatin1(name));
}

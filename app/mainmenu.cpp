#include "appicons.h"
#include "tformmain.h"

#include "platform/accessiblenames.h"
#include "search/searchcontroller.h"
#include "tree/searchtreedata.h"
#include "tree/searchtreeicons.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include <span>
#include <vector>

namespace {

using ActionField = QAction *MainCommands::*;
using ButtonField = QToolButton *MainCommands::*;

// Fills a handle of MainCommands and names its object after the field.
#define COMMAND(field) &MainCommands::field, #field

struct MenuItemDef
{
    ActionField field;
    const char *name;
    const char *caption;
    QKeyCombination shortcut;
    bool enabled;
    bool separatorAfter;
};

constexpr QKeyCombination kNoKey;

constexpr MenuItemDef kFileMenu[] = {
    {COMMAND(MMFOptions), "&Options...", kNoKey, true, true},
    {COMMAND(MMFPrintSetup), "Print Setup...", kNoKey, true, false},
    {COMMAND(MMFPrint), "&Print...", kNoKey, true, true},
    {COMMAND(MMFExit), "E&xit", kNoKey, true, false},
};

constexpr MenuItemDef kEditMenu[] = {
    {COMMAND(MMENewRecord), "New Record", Qt::Key_Insert, true, false},
    {COMMAND(MMEDeleteRecord), "Delete Record...", Qt::CTRL | Qt::Key_D, false, false},
    {COMMAND(MMEUpdateRecord), "Update Record", Qt::CTRL | Qt::Key_U, false, false},
    {COMMAND(MMECancelUpdate), "Cancel Update", Qt::CTRL | Qt::Key_A, false, true},
    {COMMAND(MMEFirstRecord), "First Record", Qt::CTRL | Qt::Key_I, false, false},
    {COMMAND(MMENextRecord), "Next Record", Qt::CTRL | Qt::Key_N, false, false},
    {COMMAND(MMEPreviousRecord), "Previous Record", Qt::CTRL | Qt::Key_P, false, false},
    {COMMAND(MMELastRecord), "Last Record", Qt::CTRL | Qt::Key_L, false, false},
};

constexpr MenuItemDef kSearchMenu[] = {
    {COMMAND(MMSSearch), "&Search", Qt::CTRL | Qt::Key_S, true, false},
    {COMMAND(MMSRun), "&Run", Qt::CTRL | Qt::Key_R, true, false},
    {COMMAND(MMSRefreshResults), "Refresh Results", Qt::Key_F5, true, false},
    {COMMAND(MMSResults), "R&esults", Qt::CTRL | Qt::Key_E, true, true},
    {COMMAND(MMSFind), "&Find", Qt::CTRL | Qt::Key_F, true, false},
    {COMMAND(MMSFindNext), "Find Next", Qt::Key_F3, false, true},
    {COMMAND(MMSAddFolder), "Add Tree F&older", Qt::CTRL | Qt::Key_O, true, false},
    {COMMAND(MMSAddBookmark), "Add Tree &Bookmark", Qt::CTRL | Qt::Key_B, true, false},
    {COMMAND(MMSAddSearch), "Add Tree Searc&h", Qt::CTRL | Qt::Key_H, true, false},
    {COMMAND(MMSDelete), "Delete Tree Item...", kNoKey, true, true},
    {COMMAND(MMSFindPassage), "Find &Passage...", kNoKey, true, false},
};

constexpr MenuItemDef kToolsMenu[] = {
    {COMMAND(MMTBackupDatabase), "Backup Database...", kNoKey, true, false},
    {COMMAND(MMTImportDatabase), "Import Database...", kNoKey, true, true},
    {COMMAND(MMTCompactDatabase), "Compact Database...", kNoKey, true, false},
    {COMMAND(MMTBuildSearchIndex), "Build Search Index", kNoKey, true, false},
    {COMMAND(MMTEmptyIllustrationTable), "Empty Illustration Table...", kNoKey, true, false},
    {COMMAND(MMTEmptySermonTable), "Empty Sermon Table...", kNoKey, true, false},
    {COMMAND(MMTEmptyTopicsTable), "Empty Topics Table...", kNoKey, true, false},
    {COMMAND(MMTUpdateTopicsTable), "Update Topics Table...", kNoKey, true, true},
    {COMMAND(MMTCheckSupplementUpdates), "Check for Supplement Updates...", kNoKey, true, false},
    {COMMAND(MMTDeletedRecords), "Deleted Records...", kNoKey, true, false},
    {COMMAND(MMTFindDuplicates), "Find Duplicates...", kNoKey, true, false},
};

constexpr MenuItemDef kHelpMenu[] = {
    {COMMAND(MMHHelp), "NUV Help...", Qt::Key_F1, true, true},
    {COMMAND(MMHQlmHomePage), "Qelmar Home Page", kNoKey, true, false},
    {COMMAND(MMHMorvanHomePage), "Morvan Sermon Material Home Page", kNoKey, true, false},
    {COMMAND(MMHTslHomePage), "Tavisham Software Ltd Home Page", kNoKey, true, true},
    {COMMAND(MMHChangeLog), "Change Log", kNoKey, true, false},
    {COMMAND(MMHUpdates), "Check for Updates", kNoKey, true, true},
    {COMMAND(MMHAbout), "&About...", kNoKey, true, false},
};

struct MenuDef
{
    const char *name;
    const char *caption;
    std::span<const MenuItemDef> items;
};

constexpr MenuDef kMainMenu[] = {
    {"MMFile", "&File", kFileMenu},
    {"MMEdit", "&Edit", kEditMenu},
    {"Search1", "&Search", kSearchMenu},
    {"MMTools", "&Tools", kToolsMenu},
    {"MMHelp", "&Help", kHelpMenu},
};

// Images shown beside the tree commands, the same as on the tree's toolbar.
constexpr std::pair<ActionField, int> kMenuImages[] = {
    {&MainCommands::MMSAddFolder, SearchTreeKind::Folder},
    {&MainCommands::MMSAddBookmark, SearchTreeKind::Bookmark},
    {&MainCommands::MMSAddSearch, SearchTreeKind::SavedSearch},
    {&MainCommands::MMSFindPassage, SearchTreeKind::PassageSearch},
};

struct ToolButtonDef
{
    ButtonField field;
    const char *name;
    const char *caption;
    const char *hint;
    AppIcon icon;
    bool checkable;
};

// A null field is a separator; kToolBarWrapAfter separators begin a new row.
constexpr ToolButtonDef kSeparator {nullptr, nullptr, nullptr, nullptr, AppIcon::ViewSearch, false};
constexpr ToolButtonDef kToolBarSearch[] = {
    {COMMAND(ToolBtnSearch), "Vie&w Search", "View Search Criteria", AppIcon::ViewSearch, true},
    {COMMAND(ToolBtnSearchResults), "&View Results", "View the result screen", AppIcon::ViewResults, true},
    {COMMAND(ToolBtnRunSearch), "&Run Search", "Run the current search", AppIcon::RunSearch, false},
    kSeparator,
    {COMMAND(ToolBtnSimpleView), "S&imple View", "Simple Results View", AppIcon::SimpleView, true},
    {COMMAND(ToolBtnDetailedView), "&Detail View", "Detailed Results View", AppIcon::DetailedView, true},
    kSeparator,
    {COMMAND(ToolBtnCopy), "    &Copy    ", "Copy the selected records to Clipboard", AppIcon::Copy, false},
    {COMMAND(ToolBtnClear), "    C&lear    ", "Clear the clipboard", AppIcon::Clear, false},
    kSeparator,
    {COMMAND(ToolBtnPrint), "    &Print    ", "Print Results", AppIcon::Print, false},
    {COMMAND(ToolBtnImport), "   I&mport   ", nullptr, AppIcon::Import, false},
    {COMMAND(ToolBtnExport), "   E&xport   ", "Export results to a file", AppIcon::Export, false},
    kSeparator,
    {COMMAND(ToolBtnHelp), " Help F1 ", "Open NUV help file", AppIcon::Help, false},
    kSeparator,
    {COMMAND(ToolBtnFindPassage), "Find P&assage", "Find the illustrations and sermons on a passage of Scripture",
        AppIcon::FindPassage, false},
};
constexpr int kToolBarWrapAfter = 2;

struct TreeButtonDef
{
    ActionField field;
    const char *name;
    const char *caption;
    const char *hint;
    int image;
    // The short captions, and the record toolbar's "Delete" beside them, say too little to a screen reader.
    const char *spoken;
};

constexpr TreeButtonDef kToolBarTree[] = {
    {COMMAND(ToolBtnTreeAddFolder), "Folder", "Add a new folder to the tree", SearchTreeKind::Folder,
        "Add tree folder"},
    {COMMAND(ToolBtnTreeDeleteItem), "Delete", "Delete an item from the tree", SearchTreeImage::Delete,
        "Delete tree item"},
    {COMMAND(ToolBtnTreeAddSearch), "Add S", "Add the current search to the tree", SearchTreeKind::SavedSearch,
        "Add tree search"},
    {COMMAND(ToolBtnTreeAddBookmark), "Add B", "Add the current record bookmark to the tree", SearchTreeKind::Bookmark,
        "Add tree bookmark"},
};

#undef COMMAND

// Every handle of MainCommands is filled by exactly one line of the tables above: the lines fill distinct
// fields of each type, and there are as many lines as the struct has handles.
template<typename Field> constexpr bool distinct(const std::vector<Field> &fields)
{
    for (std::size_t i = 0; i < fields.size(); ++i) {
        for (std::size_t j = i + 1; j < fields.size(); ++j) {
            if (fields[i] == fields[j])
                return false;
        }
    }
    return true;
}

constexpr std::vector<ActionField> actionFields()
{
    std::vector<ActionField> fields;
    for (const MenuDef &menu : kMainMenu) {
        for (const MenuItemDef &item : menu.items)
            fields.push_back(item.field);
    }
    for (const TreeButtonDef &button : kToolBarTree)
        fields.push_back(button.field);
    return fields;
}

constexpr std::vector<ButtonField> buttonFields()
{
    std::vector<ButtonField> fields;
    for (const ToolButtonDef &button : kToolBarSearch) {
        if (button.field)
            fields.push_back(button.field);
    }
    return fields;
}

static_assert(distinct(actionFields()) && distinct(buttonFields()), "two lines fill the same command");
static_assert((actionFields().size() + buttonFields().size()) * sizeof(void *) == sizeof(MainCommands),
    "a command of MainCommands has no line in the tables");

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
            if (item.shortcut != kNoKey)
                action->setShortcut(item.shortcut);
            action->setEnabled(item.enabled);
            m_commands.*item.field = action;
            if (item.separatorAfter)
                menu->addSeparator();
        }
    }
    for (const auto &[field, image] : kMenuImages)
        (m_commands.*field)->setIcon(searchTreeIcon(image));

    connect(m_commands.MMFExit, &QAction::triggered, this, &TFormMain::MMFExitClick);
    connect(m_commands.MMFOptions, &QAction::triggered, this, &TFormMain::MMFOptionsClick);
    connect(m_commands.MMTBuildSearchIndex, &QAction::triggered, this, &TFormMain::MMTBuildSearchIndexClick);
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
        if (!def.field) {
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
        m_commands.*def.field = button;
    }
    ToolBarSearch->addWidget(rows);
    addToolBar(Qt::TopToolBarArea, ToolBarSearch);

    SearchController::groupToolButtons(searchToolButtons(), this);
}

void TFormMain::buildToolBarTree()
{
    ToolBarTree = new QToolBar(this);
    ToolBarTree->setObjectName(QStringLiteral("ToolBarTree"));
    for (const TreeButtonDef &def : kToolBarTree) {
        QAction *action = ToolBarTree->addAction(searchTreeIcon(def.image), QString::fromLatin1(def.caption));
        action->setObjectName(QString::fromLatin1(def.name));
        action->setToolTip(QString::fromLatin1(def.hint));
        QWidget *button = ToolBarTree->widgetForAction(action);
        button->setObjectName(QString::fromLatin1(def.name));
        button->setAccessibleName(QString::fromLatin1(def.spoken));
        m_commands.*def.field = action;
    }
}

void TFormMain::setToolBarButtonNames(bool on)
{
    for (const ToolButtonDef &def : kToolBarSearch) {
        if (def.field)
            (m_commands.*def.field)->setToolButtonStyle(on ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
    }
}

#include "searchtreetoolbar.h"

#include "searchtreedata.h"
#include "searchtreeicons.h"
#include "searchtreemanager.h"

#include "platform/errordisplay.h"

#include <QAction>
#include <QToolBar>

namespace {

QAction *addButton(QToolBar *toolBar, const char *name, const QString &caption, const QString &hint, int image)
{
    QAction *action = toolBar->addAction(searchTreeIcon(image), caption);
    action->setObjectName(QLatin1String(name));
    action->setToolTip(hint);
    action->setStatusTip(hint);
    toolBar->widgetForAction(action)->setObjectName(QLatin1String(name));
    return action;
}

} // namespace

SearchTreeToolButtons addSearchTreeToolButtons(QToolBar *toolBar, SearchTreeManager *manager)
{
    toolBar->setIconSize(QSize(16, 16));
    SearchTreeToolButtons buttons;
    buttons.ToolBtnTreeAddFolder = addButton(toolBar, "ToolBtnTreeAddFolder", QStringLiteral("Folder"),
        QStringLiteral("Add a new folder to the tree"), SearchTreeKind::Folder);
    buttons.ToolBtnTreeDeleteItem = addButton(toolBar, "ToolBtnTreeDeleteItem", QStringLiteral("Delete"),
        QStringLiteral("Delete an item from the tree"), SearchTreeImage::Delete);
    buttons.ToolBtnTreeAddSearch = addButton(toolBar, "ToolBtnTreeAddSearch", QStringLiteral("Add S"),
        QStringLiteral("Add the current search to the tree"), SearchTreeKind::SavedSearch);
    buttons.ToolBtnTreeAddBookmark = addButton(toolBar, "ToolBtnTreeAddBookmark", QStringLiteral("Add B"),
        QStringLiteral("Add the current record bookmark to the tree"), SearchTreeKind::Bookmark);
    const auto connectButton = [manager](QAction *action, void (SearchTreeManager::*handler)()) {
        QObject::connect(action, &QAction::triggered, manager, guarded([manager, handler] { (manager->*handler)(); }));
    };
    connectButton(buttons.ToolBtnTreeAddFolder, &SearchTreeManager::TreeAddFolderClick);
    connectButton(buttons.ToolBtnTreeDeleteItem, &SearchTreeManager::TreeDeleteClick);
    connectButton(buttons.ToolBtnTreeAddSearch, &SearchTreeManager::TreeAddSearchClick);
    connectButton(buttons.ToolBtnTreeAddBookmark, &SearchTreeManager::TreeAddBookmarkClick);
    return buttons;
}

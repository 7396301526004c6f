#pragma once

class QAction;
class QToolBar;
class SearchTreeManager;

// The commands of the tree's tool bar ToolBarTree. The tool buttons carry the names
// ToolBtnTreeAddFolder, ToolBtnTreeDeleteItem, ToolBtnTreeAddSearch and ToolBtnTreeAddBookmark.
struct SearchTreeToolButtons
{
    QAction *ToolBtnTreeAddFolder = nullptr;
    QAction *ToolBtnTreeDeleteItem = nullptr;
    QAction *ToolBtnTreeAddSearch = nullptr;
    QAction *ToolBtnTreeAddBookmark = nullptr;
};

// Adds the four buttons with their captions, hints and 16-pixel images to toolBar and connects them to
// manager.
SearchTreeToolButtons addSearchTreeToolButtons(QToolBar *toolBar, SearchTreeManager *manager);

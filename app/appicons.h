#pragma once

#include <QIcon>

// Images of the menus and toolbars, taken from the desktop's icon theme.
enum class AppIcon
{
    ViewSearch,
    ViewResults,
    RunSearch,
    SimpleView,
    DetailedView,
    Copy,
    Clear,
    Print,
    Import,
    Export,
    Help,
    TreeSearch,
    TreeFolder,
    TreeBookmark,
    TreeDelete,
};

// The theme's icon, or the Qt style's nearest standard icon when the theme has none.
QIcon appIcon(AppIcon icon);

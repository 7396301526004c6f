#pragma once

#include <QIcon>

// Images of the main toolbar, taken from the desktop's icon theme. The search tree's commands show the
// tree's own images (tree/searchtreeicons.h).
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
    FindPassage,
    Count,
};

// The theme's icon, or the Qt style's nearest standard icon when the theme has none.
QIcon appIcon(AppIcon icon);

// Looks every toolbar image up in the theme now (see lookUpThemeIcon).
void lookUpAppIcons();

#pragma once

#include <QIcon>

// The 16-pixel image of a node kind or tree command: 1 saved search, 2 table root, 3 folder,
// 4 bookmark, 5 delete, 6 favourites; an empty icon for any other index. Theme icons where the
// desktop has them, the style's standard pixmaps otherwise, looked up when first drawn.
QIcon searchTreeIcon(int imageIndex);

// Looks every image of the tree up in the theme now (see lookUpThemeIcon in platform/themeicon.h).
void lookUpSearchTreeIcons();

#pragma once

#include <QIcon>
#include <QStyle>

// The desktop theme's icon of that name, or the application style's standard pixmap where the theme has
// none. The theme is searched only when the icon is first drawn or asked about: a theme lookup walks the
// theme's folders, and most icons sit in menus and on pages that are not shown at start-up.
QIcon themeIcon(const char *themeName, QStyle::StandardPixmap fallback);

// Looks the name up in the desktop theme now; an icon made for it finds the answer waiting when first
// drawn. For the icons of the first paint, while the main thread would otherwise wait.
void lookUpThemeIcon(const char *themeName);

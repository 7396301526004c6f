#pragma once

#include <QIcon>

#include <functional>

// An icon whose images are found only when it is first drawn or asked about. Finding an image can mean
// walking a theme's folders or reading files, and most icons sit in menus and on pages that are not
// shown at start-up.
QIcon lazyIcon(std::function<QIcon()> resolve);

#pragma once

#include <QList>
#include <QMargins>
#include <QRect>

// Where the main window goes at start. The settings keep the client rectangle (QWidget::geometry()): it
// is what a window is placed by before the window manager has given it a frame, so the same numbers come
// back run after run. Keeping the frame's corner instead, and placing the client there, moved the window
// up by its title bar at every start.

// The client rectangle to give a window stored as `stored`, with `frame` the margins its frame adds
// (all 0 while not yet known) and `screens` the available areas of the screens. A window whose title
// bar would lie on no screen is moved onto the nearest one; any other stays where it was.
QRect placedWindowRect(const QRect &stored, const QMargins &frame, const QList<QRect> &screens);

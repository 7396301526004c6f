#pragma once

class QScreen;
class QWidget;

// Centres a window's client area on the available part of the screen, before it is shown. Moving the frame
// instead shifts a window that was shown before: its frame size is known then and the window manager adds
// the title bar again, so each opening came up lower than the last.
void centreOnScreen(QWidget &window, const QScreen *screen = nullptr);

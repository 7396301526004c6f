#pragma once

#include "app/tformmain.h"
#include "support/namedchild.h"

#include <QLabel>

// A part of the main window as a test reaches it: by the object name it bears, which a screen reader and
// the settings know as well.
template<typename T> T *formPart(const char *name)
{
    return namedChild<T>(FormMain, QString::fromLatin1(name));
}

// The text of a status bar panel (0 to 2).
inline QString statusPanelText(int panel)
{
    return namedChild<QLabel>(FormMain, QStringLiteral("StatusBarPanel%1").arg(panel))->text();
}

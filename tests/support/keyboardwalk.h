#pragma once

#include <QList>
#include <QString>

class QWidget;

// Where Tab takes the keyboard, walked the way a person walks it.
struct KeyboardWalk
{
    // The widgets that held the focus, starting with the one that had it, each once.
    QList<QWidget *> order;
    // Empty when the focus came back to where it started; otherwise what went wrong (held by a widget,
    // resting on a hidden one, no way back).
    QString problem;
};

// Presses Tab (Shift+Tab when backwards) from the focus widget until the focus comes back to it. An edit that
// types Tab as text is left with Ctrl+Tab, as a person leaves it.
KeyboardWalk walkTabs(bool forwards = true, int limit = 200);

// The widgets under root that a keyboard user reaches with Tab: shown, enabled and taking focus by Tab,
// without the parts of a list or a spin box that take the focus for their owner.
QList<QWidget *> tabStops(const QWidget *root);

// Object names of widgets, "<class>" for an unnamed one.
QStringList namesOf(const QList<QWidget *> &widgets);

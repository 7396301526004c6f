#pragma once

#include <QString>

class QWidget;

// A caption as a screen reader should say it: without the mnemonic "&" and the padding blanks.
QString spokenCaption(const QString &caption);

// Marks a widget that only draws a line between others (a toolbar separator) so that screen readers pass
// over it instead of announcing an unnamed item.
void markAsSeparator(QWidget *widget);

// Marks a widget that holds a set of choices (radio buttons) as one group named name, as a screen reader
// announces it when the focus enters it.
void markAsGroup(QWidget *widget, const QString &name);

// Names the extension button of every toolbar under root ("More tools").
void nameToolBarExtensions(QWidget *root);

// Installs the accessibility factory: the marked widgets and Qt's own toolbar separators get the separator
// role, lists named before their interface is first asked for keep their names, and page controls show
// only what is not hidden (no page headers while they are hidden). Called before the windows are made.
void installAccessibleRoles();

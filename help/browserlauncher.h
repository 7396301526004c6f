#pragma once

#include <QString>
#include <QStringList>

// The system's browser: the desktop's default application for HTML pages, found through the freedesktop
// MIME association files and desktop entries. Made afresh for each link; the constructor looks it up.
class BrowserLauncher
{
public:
    BrowserLauncher();

    // -1 when the address is empty or no browser was found (nothing attempted), 0 when the start failed,
    // 1 when the browser was started. The show command is the window state asked for (3: maximised);
    // the browser decides its own window state here, so it is accepted and not used.
    int OpenUrl(const QString &address, int showCommand);

    // True once the browser's open command was found.
    bool Found = false;
    // The Exec line of the browser's desktop entry.
    QString OpenCommand;
};

// The pieces of the lookup, each a value in and a value out.
namespace BrowserLookup {

// The mimeapps.list files in their order of precedence, for the given XDG folders and desktop names.
QStringList mimeAppsLists(const QString &configHome, const QStringList &configDirs, const QString &dataHome,
    const QStringList &dataDirs, const QStringList &desktops);

// The desktop IDs that a mimeapps.list or mimeinfo.cache text names for mimeType in group, in order.
QStringList associatedIds(const QString &fileText, const QString &group, const QString &mimeType);

// The file of a desktop ID below the applications folders of dataDirs (the first holds it), or empty.
// "kde-foo.desktop" may also be "kde/foo.desktop".
QString desktopEntryFile(const QString &desktopId, const QStringList &applicationDirs);

// The Exec value of a desktop entry's [Desktop Entry] group with the string escapes resolved; empty
// when the entry is hidden or has no Exec.
QString execLine(const QString &entryText);

// The program and its arguments from an Exec value, with the address in place of %u, %U, %f or %F
// (or appended when none is there) and every other field code dropped. Empty when the line cannot be
// split (an open quote).
QStringList commandArguments(const QString &exec, const QString &address);

} // namespace BrowserLookup

#pragma once

#include <QString>

// Where the program keeps its settings and finds its own files. A portable install (the build folder, or a
// folder the user unpacked) keeps everything beside the executable; an installed program reads its own
// files from the installation's share folder and keeps the user's settings and collection in the user's
// XDG folders.
struct AppLocations
{
    // The folder of NUV.INI; a relative Database value is read against it.
    QString settingsDir;
    // The folder of NUV.HLP, the export templates and the sample collection.
    QString resourceDir;
    // The Database value when the settings give none.
    QString defaultDatabase;

    QString settingsFile() const { return settingsDir + QStringLiteral("/NUV.INI"); }
    QString helpFile() const { return resourceDir + QStringLiteral("/NUV.HLP"); }
    // The collection the build or the package ships, copied to the default place on a first start.
    QString sampleCollection() const { return resourceDir + QStringLiteral("/Data/vessa.mdb"); }
    // The user's data folder: the folder of the default collection, where the program's Data folder lies.
    QString dataFolder() const;

    // Everything in one folder, read and written there.
    static AppLocations portable(const QString &dir);
};

// What the choice of locations depends on, read off the machine by locationFacts.
struct LocationFacts
{
    QString exeDir;
    // The executable's folder holds the program's own files (a build folder or a portable install).
    bool exeDirHoldsProgramFiles = false;
    bool exeDirWritable = false;
    // The share folder of an installation (<prefix>/share/nuv), if it exists.
    QString installedResourceDir;
    // The user's XDG config and data folders (xdgConfigHome, xdgDataHome).
    QString configHome;
    QString dataHome;
};

// $XDG_CONFIG_HOME and $XDG_DATA_HOME, or ~/.config and ~/.local/share when unset or relative.
QString xdgConfigHome();
QString xdgDataHome();

LocationFacts locationFacts(const QString &exeDir);
AppLocations chooseAppLocations(const LocationFacts &facts);

// A stored path as a local one: "\" read as "/", a relative path taken from baseDir.
QString resolveStoredPath(const QString &storedPath, const QString &baseDir);

// Copies the sample collection to the default collection's place when that file is missing and the default
// lies outside the program's own folder (a first start of an installed program). Returns false with the
// reason when the copy failed; the program then goes on as for a missing collection.
bool provideDefaultCollection(const AppLocations &locations, QString *error);

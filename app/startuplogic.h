#pragma once

#include "app/nuvversion.h"
#include "store/filesync.h"

#include <QFont>
#include <QString>
#include <QStringList>

// Values and statements of start-up, shutdown and the options dialog, kept apart from the widgets.

inline constexpr auto kAppCaptionFormat = "%s - V%s";
inline constexpr auto kAppName = "NUV";
inline constexpr double kBackfillVersionThreshold = 1.16;
// The work of the ID back-fill and of renumbering, which one desk at a time does.
inline constexpr auto kIdNumberingWork = "id numbering";
inline constexpr double kSettingsVersionWritten = 2.01;
inline constexpr int kSplashMs = 3000;
inline constexpr int kManualStartIdMin = 1000000;
inline constexpr int kManualStartIdMax = 9999999;
// A hundred years: anything longer is forever, which 0 says.
inline constexpr int kDeletedRecordsDaysMax = 36500;

// " NUV": the taskbar text and the caption of plain message boxes, with its leading blank.
QString applicationTaskbarTitle();
// "NUV - V2.0.1"
QString mainWindowCaption();

// The engine version to use before connecting; empty when the engine is missing and the program must stop.
// Only a connection that may pick its engine version checks for the engine at all.
QString engineVersionFor(bool usesDynamicDao, bool engineInstalled, const QString &currentVersion);

// "Connected: " + the file name of the database, without its folder, whichever separators it uses.
QString connectedStatusText(const QString &databasePath);
// The status bar's note on a collection open read-only, and its tool tip with the reason.
QString readOnlyStatusText();
QString readOnlyStatusTip(const QString &reason);
// What the user is told when the engine's check at open finds the collection damaged.
QString damagedCollectionText(const QString &databasePath, const QString &damage);
// What the user is told when the settings could not be written at close: the file and the reason.
QString settingsNotSavedText(const EFileError &error);

// The one-time fill of empty collection IDs, run when the settings file is older than the threshold:
// the sermon statement first, then the illustration statement.
bool needsIdBackfill(double settingsVersion);
QString sermonIdBackfillStatement();
QString illustrationIdBackfillStatement();

// Renumbering of every manual ID (1000000 and above) from a new start ID; sermons first.
QString sermonRenumberStatement(int startId);
QString illustrationRenumberStatement(int startId);

// "Font: \"Arial\"   Size: 10"
QString fontLabelText(const QFont &font);

// Whether start-up shows the splash: yes without a settings file, else when View/ShowSplashScreen is not 0.
bool splashScreenWanted(const QString &settingsFile);

// The Database value to write at close: the value read (with "/" for "\") while the collection open is the
// one it names or the one given for this run, else the collection open now.
QString databaseSettingToWrite(
    const QString &setting, const QString &settingOpensAs, const QString &givenForThisRun, const QString &openNow);

inline constexpr auto kMsgNoEngine = "Warning: Unable to locate DAO components for connecting to Access databases";
inline constexpr auto kMsgNoDatabase = "Unable to locate database - please select a valid database";
inline constexpr auto kMsgNoIllustrationTable = "Invalid database - database contains no Illustration table";
inline constexpr auto kMsgNotConverted = "Database not converted - please select a valid database";
inline constexpr auto kMsgQuitWithoutDatabase = "No database is open - quit NUV?";
inline constexpr auto kMsgClearClipboard = "Clipboard contains data records - clear clipboard ?";
inline constexpr auto kMsgRenumber
    = "Do you want to update all manually inserted records with current start ID number?";

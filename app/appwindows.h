#pragma once

#include "startuplogic.h"

#include "platform/applocations.h"

#include <QString>

class TDialogDeletedRecords;
class TDialogDuplicates;
class TDialogExport;
class TFormMain;

// Application-wide settings made at entry: the title " NUV" that plain message boxes show, and the icon
// theme that desktops without one of their own fall back to.
void setUpApplication();

// Creates the windows of the program in their fixed order, the main window first, wires them and sets their
// global instances; a new window is one line of the table in appwindows.cpp. locations say where the settings
// and the program's files are; splashMs how long the splash blocks.
void createApplicationWindows(const AppLocations &locations, int splashMs = kSplashMs);
// The same with everything in one folder (a portable install).
void createApplicationWindows(const QString &appDir, int splashMs = kSplashMs);
// Connects the Tools menu's backup, compaction and emptying, and ToolBtnExport.
void wireMaintenance(TFormMain &form, TDialogExport &dialogExport);
// Connects the Tools menu's Deleted Records.
void wireDeletedRecords(TFormMain &form, TDialogDeletedRecords &dialog);
// Connects the Tools menu's Find Duplicates.
void wireDuplicates(TFormMain &form, TDialogDuplicates &dialog);
// Connects the Help menu, the help tool button and the supplement-update command of window.
void wireHelp(TFormMain &window);
// Destroys them and clears the globals.
void destroyApplicationWindows();

#include "appwindows.h"

#include "jetsupplementfiles.h"
#include "startuplogic.h"

#include "tdialogoptions.h"
#include "tformmain.h"

#include "help/tdialogabout.h"
#include "maint/importcommands.h"
#include "maint/tdialogexport.h"
#include "maint/tdialogimport.h"
#include "platform/accessiblenames.h"
#include "platform/errordisplay.h"
#include "platform/lazyiconstyle.h"
#include "platform/prompts.h"
#include "print/tdialogprint.h"
#include "records/tdialogfind.h"
#include "search/tdialogbrowselist.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QStandardPaths>
#include <QToolButton>

void setUpApplication()
{
    setApplicationTitle(applicationTaskbarTitle());
    QApplication::setStyle(new LazyIconStyle);
    // Without a desktop of their own (a bare window manager, no platform theme) Qt knows neither the
    // system's icon folders nor a theme; give it both, so the images come from the installed theme.
    QStringList searchPaths = QIcon::themeSearchPaths();
    for (const QString &dir : QStandardPaths::locateAll(
             QStandardPaths::GenericDataLocation, QStringLiteral("icons"), QStandardPaths::LocateDirectory)) {
        if (!searchPaths.contains(dir))
            searchPaths.append(dir);
    }
    QIcon::setThemeSearchPaths(searchPaths);
    if (QIcon::themeName().isEmpty())
        QIcon::setThemeName(QStringLiteral("Adwaita"));
    QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
    // The desktop entry's name lets the desktop match the windows to the menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.nuv"));
    QIcon icon(QStringLiteral(":/icons/org.example.nuv-32.png"));
    icon.addFile(QStringLiteral(":/icons/org.example.nuv-256.png"));
    QApplication::setWindowIcon(icon);
}

void createApplicationWindows(const QString &appDir, int splashMs)
{
    createApplicationWindows(AppLocations::portable(appDir), splashMs);
}

void createApplicationWindows(const AppLocations &locations, int splashMs)
{
    installAccessibleRoles();
    FormMain = new TFormMain(locations, splashMs);
    DialogOptions = new TDialogOptions(FormMain);
    DialogBrowseList = new TDialogBrowseList(FormMain);
    DialogAbout = new TDialogAbout(QString::fromLatin1(kAppVersion), FormMain);
    DialogPrint = new TDialogPrint(FormMain->recordOutput(), FormMain->searchResults(), FormMain);
    Report1 = &DialogPrint->report();
    DialogExport
        = new TDialogExport(FormMain->recordOutput(), FormMain->searchResults(), locations.resourceDir, FormMain);
    wireMaintenance(*FormMain, *DialogExport);
    DialogImport = new TDialogImport(
        FormMain->mainDatabase(), FormMain->searchResults(), std::make_unique<JetSupplementFiles>(), FormMain);
    // The folder of the default collection, which is where the program's Data folder lies.
    DialogImport->setDataFolder(
        QFileInfo(resolveStoredPath(FormMain->locations().defaultDatabase, FormMain->locations().settingsDir)).path());
    const MainCommands &commands = FormMain->commands();
    connectImportCommands({commands.MMTImportDatabase, commands.ToolBtnImport, commands.MMTUpdateTopicsTable,
                              commands.MMTEmptyTopicsTable},
        *DialogImport, *FormMain->tableQuery());
    DialogFind = new TDialogFind(FormMain);
    wireHelp(*FormMain);

    TDialogPrint *print = DialogPrint;
    const auto printClick = guarded([print] { print->DialogPrintClick(); });
    QObject::connect(commands.MMFPrint, &QAction::triggered, print, printClick);
    QObject::connect(commands.ToolBtnPrint, &QToolButton::clicked, print, printClick);
    QObject::connect(
        commands.MMFPrintSetup, &QAction::triggered, print, guarded([print] { print->MMFPrintSetupClick(); }));
}

void destroyApplicationWindows()
{
    // The dialogs belong to the main window and go with it; the report with the print dialog.
    delete FormMain;
    FormMain = nullptr;
    DialogOptions = nullptr;
    DialogBrowseList = nullptr;
    DialogAbout = nullptr;
    DialogPrint = nullptr;
    Report1 = nullptr;
    DialogExport = nullptr;
    DialogImport = nullptr;
    DialogFind = nullptr;
}

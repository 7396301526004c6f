#include "appwindows.h"

#include "jetsupplementfiles.h"
#include "startuplogic.h"

#include "tdialogoptions.h"
#include "tformmain.h"

#include "help/tdialogabout.h"
#include "maint/importcommands.h"
#include "maint/tdialogdeletedrecords.h"
#include "maint/tdialogduplicates.h"
#include "maint/tdialogexport.h"
#include "maint/tdialogimport.h"
#include "platform/accessiblenames.h"
#include "platform/errordisplay.h"
#include "platform/lazyicon.h"
#include "platform/lazyiconstyle.h"
#include "platform/prompts.h"
#include "print/tdialogprint.h"
#include "records/tdialogfind.h"
#include "search/tdialogbrowselist.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QStandardPaths>
#include <QToolButton>

#include <functional>
#include <type_traits>
#include <vector>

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
    // Its pictures are read when the window system first asks for them, not on the way to the first window.
    QApplication::setWindowIcon(lazyIcon([] {
        QIcon icon(QStringLiteral(":/icons/org.example.nuv-32.png"));
        icon.addFile(QStringLiteral(":/icons/org.example.nuv-256.png"));
        return icon;
    }));
}

void createApplicationWindows(const QString &appDir, int splashMs)
{
    createApplicationWindows(AppLocations::portable(appDir), splashMs);
}

namespace {

struct WindowContext
{
    const AppLocations &locations;
    int splashMs;
};

// How one window is made and wired, and how its global instance is cleared once it is gone.
struct AppWindow
{
    std::function<void(const WindowContext &)> create;
    std::function<void()> forget;
};

// The window that make returns becomes the global instance; wire, if given, connects it at once.
template<auto &global> AppWindow window(auto make, void (*wire)(std::remove_reference_t<decltype(*global)> &) = nullptr)
{
    return {[make, wire](const WindowContext &context) {
                global = make(context);
                if (wire)
                    wire(*global);
            },
        [] { global = nullptr; }};
}

void wirePrint(TDialogPrint &print)
{
    const MainCommands &commands = FormMain->commands();
    const auto printClick = guarded([&print] { print.DialogPrintClick(); });
    QObject::connect(commands.MMFPrint, &QAction::triggered, &print, printClick);
    QObject::connect(commands.ToolBtnPrint, &QToolButton::clicked, &print, printClick);
    QObject::connect(
        commands.MMFPrintSetup, &QAction::triggered, &print, guarded([&print] { print.MMFPrintSetupClick(); }));
}

void wireImport(TDialogImport &import)
{
    import.setDataFolder(FormMain->locations().dataFolder());
    const MainCommands &commands = FormMain->commands();
    connectImportCommands({commands.MMTImportDatabase, commands.ToolBtnImport, commands.MMTUpdateTopicsTable,
                              commands.MMTEmptyTopicsTable},
        import, *FormMain->tableQuery());
}

// The windows in their fixed order, the main window first; the main window owns the others.
const std::vector<AppWindow> &appWindows()
{
    using C = const WindowContext &;
    static const std::vector<AppWindow> windows {
        window<FormMain>([](C c) { return new TFormMain(c.locations, c.splashMs); }),
        window<DialogOptions>([](C) { return new TDialogOptions(FormMain); }),
        window<DialogBrowseList>([](C) { return new TDialogBrowseList(FormMain); }),
        window<DialogAbout>([](C) { return new TDialogAbout(QString::fromLatin1(kAppVersion), FormMain); },
            [](TDialogAbout &) { wireHelp(*FormMain); }),
        window<DialogPrint>(
            [](C) { return new TDialogPrint(FormMain->recordOutput(), FormMain->searchResults(), FormMain); },
            wirePrint),
        window<Report1>([](C) { return &DialogPrint->report(); }),
        window<DialogExport>(
            [](C c) {
                return new TDialogExport(
                    FormMain->recordOutput(), FormMain->searchResults(), c.locations.resourceDir, FormMain);
            },
            [](TDialogExport &dialog) { wireMaintenance(*FormMain, dialog); }),
        window<DialogImport>(
            [](C) {
                return new TDialogImport(FormMain->mainDatabase(), FormMain->searchResults(),
                    std::make_unique<JetSupplementFiles>(), FormMain);
            },
            wireImport),
        window<DialogFind>([](C) { return new TDialogFind(FormMain); }),
        window<DialogDeletedRecords>(
            [](C) { return new TDialogDeletedRecords(FormMain->mainDatabase(), FormMain->searchResults(), FormMain); },
            [](TDialogDeletedRecords &dialog) { wireDeletedRecords(*FormMain, dialog); }),
        window<DialogDuplicates>(
            [](C) { return new TDialogDuplicates(FormMain->mainDatabase(), FormMain->searchResults(), FormMain); },
            [](TDialogDuplicates &dialog) { wireDuplicates(*FormMain, dialog); }),
    };
    return windows;
}

} // namespace

void createApplicationWindows(const AppLocations &locations, int splashMs)
{
    installAccessibleRoles();
    for (const AppWindow &window : appWindows())
        window.create({locations, splashMs});
}

void destroyApplicationWindows()
{
    // The dialogs belong to the main window and go with it; the report with the print dialog.
    delete FormMain;
    for (const AppWindow &window : appWindows())
        window.forget();
}

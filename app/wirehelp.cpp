// The Help menu, the help tool button and the supplement-update command.

#include "appicons.h"
#include "appwindows.h"
#include "tformmain.h"

#include "help/helpcommands.h"
#include "help/tdialogabout.h"

#include <QAction>
#include <QToolButton>

void wireHelp(TFormMain &window)
{
    auto *help = new HelpCommands(window.helpFilePath(), &window, DialogAbout, &window);
    const std::pair<const char *, void (HelpCommands::*)()> items[] = {
        {"MMHHelp", &HelpCommands::MMHHelpClick},
        {"MMHQlmHomePage", &HelpCommands::MMHQlmHomePageClick},
        {"MMHMorvanHomePage", &HelpCommands::MMHMorvanHomePageClick},
        {"MMHTslHomePage", &HelpCommands::MMHTslHomePageClick},
        {"MMHChangeLog", &HelpCommands::MMHChangeLogClick},
        {"MMHUpdates", &HelpCommands::MMHUpdatesClick},
        {"MMHAbout", &HelpCommands::MMHAboutClick},
        {"MMTCheckSupplementUpdates", &HelpCommands::MMTCheckSupplementUpdatesClick},
    };
    for (const auto &[name, handler] : items)
        QObject::connect(window.menuItem(name), &QAction::triggered, help, handler);
    // The menu item shows the help button's image.
    window.menuItem("MMHHelp")->setIcon(appIcon(AppIcon::Help));
    QObject::connect(window.toolButton("ToolBtnHelp"), &QToolButton::clicked, help, &HelpCommands::MMHHelpClick);
}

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
    const MainCommands &commands = window.commands();
    const std::pair<QAction *, void (HelpCommands::*)()> items[] = {
        {commands.MMHHelp, &HelpCommands::MMHHelpClick},
        {commands.MMHQlmHomePage, &HelpCommands::MMHQlmHomePageClick},
        {commands.MMHMorvanHomePage, &HelpCommands::MMHMorvanHomePageClick},
        {commands.MMHTslHomePage, &HelpCommands::MMHTslHomePageClick},
        {commands.MMHChangeLog, &HelpCommands::MMHChangeLogClick},
        {commands.MMHUpdates, &HelpCommands::MMHUpdatesClick},
        {commands.MMHAbout, &HelpCommands::MMHAboutClick},
        {commands.MMTCheckSupplementUpdates, &HelpCommands::MMTCheckSupplementUpdatesClick},
    };
    for (const auto &[item, handler] : items)
        QObject::connect(item, &QAction::triggered, help, handler);
    // The menu item shows the help button's image.
    commands.MMHHelp->setIcon(appIcon(AppIcon::Help));
    QObject::connect(commands.ToolBtnHelp, &QToolButton::clicked, help, &HelpCommands::MMHHelpClick);
}

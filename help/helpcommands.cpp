#include "helpcommands.h"

#include "helpviewer.h"
#include "weblinks.h"

#include "platform/prompts.h"

#include <QDialog>

HelpCommands::HelpCommands(const QString &helpFile, QWidget *window, QDialog *about, QObject *parent)
    : QObject(parent)
    , m_helpFile(helpFile)
    , m_window(window)
    , m_about(about)
{ }

void HelpCommands::MMHHelpClick()
{
    showHelpContents(m_helpFile, m_window);
}

void HelpCommands::MMHQlmHomePageClick()
{
    openWebLink(WebLink::PublisherHome);
}

void HelpCommands::MMHMorvanHomePageClick()
{
    openWebLink(WebLink::CompilerHome);
}

void HelpCommands::MMHTslHomePageClick()
{
    openWebLink(WebLink::DeveloperHome);
}

void HelpCommands::MMHChangeLogClick()
{
    openWebLink(WebLink::ChangeLog);
}

void HelpCommands::MMHUpdatesClick()
{
    openWebLink(WebLink::ProductPage);
}

void HelpCommands::MMHAboutClick()
{
    prompts().showModal(m_about);
}

void HelpCommands::MMTCheckSupplementUpdatesClick()
{
    checkSupplementUpdates();
}

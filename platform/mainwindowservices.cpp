#include "mainwindowservices.h"

namespace {
MainWindowServices *g_services = nullptr;
} // namespace

MainWindowServices *mainWindowServices()
{
    return g_services;
}

void setMainWindowServices(MainWindowServices *services)
{
    g_services = services;
}

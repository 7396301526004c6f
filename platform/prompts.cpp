#include "prompts.h"

#include <QCoreApplication>

namespace {
Prompts *g_prompts = nullptr;
QString g_applicationTitle;
bool g_applicationTitleSet = false;
} // namespace

Prompts &prompts()
{
    if (!g_prompts)
        qFatal("No prompts are installed: install QtPrompts in the application or ScriptedPrompts in a test");
    return *g_prompts;
}

Prompts *setPrompts(Prompts *p)
{
    Prompts *previous = g_prompts;
    g_prompts = p;
    return previous;
}

QString applicationTitle()
{
    return g_applicationTitleSet ? g_applicationTitle : QCoreApplication::applicationName();
}

void setApplicationTitle(const QString &title)
{
    g_applicationTitle = title;
    g_applicationTitleSet = true;
}

#include "prompts.h"

#include <QCoreApplication>

namespace {
Prompts *g_prompts = nullptr;
std::function<void()> g_beforePrompt;
QString g_applicationTitle;
bool g_applicationTitleSet = false;
} // namespace

Prompts &prompts()
{
    if (!g_prompts)
        qFatal("No prompts are installed: install QtPrompts in the application or ScriptedPrompts in a test");
    if (g_beforePrompt)
        g_beforePrompt();
    return *g_prompts;
}

Prompts *setPrompts(Prompts *p)
{
    Prompts *previous = g_prompts;
    g_prompts = p;
    return previous;
}

void setBeforePrompt(std::function<void()> hook)
{
    g_beforePrompt = std::move(hook);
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

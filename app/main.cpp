#include "appwindows.h"
#include "tformmain.h"

#include "platform/errordisplay.h"
#include "platform/nuvapplication.h"
#include "platform/prompts.h"
#include "platform/qtprompts.h"
#include "platform/startupwarmup.h"

int main(int argc, char *argv[])
{
    const FontConfigPreload fontConfig;
    NuvApplication app(argc, argv);
    const StartupWarmUp warmUp(fontConfig);
    QtPrompts qtPrompts;
    PromptsScope promptsScope(qtPrompts);
    setUpApplication();

    if (!runGuarded([] { createApplicationWindows(QCoreApplication::applicationDirPath()); }))
        return 1;
    FormMain->show();
    const int exitCode = app.exec();
    destroyApplicationWindows();
    return exitCode;
}

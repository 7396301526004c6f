#include "appwindows.h"
#include "tformmain.h"

#include "platform/errordisplay.h"
#include "platform/nuvapplication.h"
#include "platform/prompts.h"
#include "platform/qtprompts.h"

int main(int argc, char *argv[])
{
    NuvApplication app(argc, argv);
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

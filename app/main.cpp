#include "appwindows.h"
#include "tformmain.h"

#include "platform/applocations.h"
#include "platform/errordisplay.h"
#include "platform/nuvapplication.h"
#include "platform/prompts.h"
#include "platform/qtprompts.h"
#include "platform/startupwarmup.h"
#include "store/serverengine.h"

#include <QFileInfo>

int main(int argc, char *argv[])
{
    const FontConfigPreload fontConfig;
    NuvApplication app(argc, argv);
    const StartupWarmUp warmUp(fontConfig);
    QtPrompts qtPrompts;
    PromptsScope promptsScope(qtPrompts);
    setUpApplication();

    const AppLocations locations = chooseAppLocations(locationFacts(QCoreApplication::applicationDirPath()));
    // "nuv FILE", as the file manager starts it for a collection: that collection for this run.
    const QStringList args = QCoreApplication::arguments();
    const QString given = args.size() > 1 ? args.at(1) : QString();
    const QString givenFile = given.isEmpty() || isServerAddress(given) ? given : QFileInfo(given).absoluteFilePath();
    if (!runGuarded([&] {
            createApplicationWindows(locations);
            if (!givenFile.isEmpty())
                FormMain->setDatabaseForThisRun(givenFile);
        }))
        return 1;
    FormMain->show();
    const int exitCode = app.exec();
    destroyApplicationWindows();
    return exitCode;
}

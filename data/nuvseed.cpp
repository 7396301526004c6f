// nuv-seed <program folder>: creates the sample collection when it is missing and refreshes the export
// templates and the sample supplement. Run by the build.
#include "sampledata.h"

#include "store/errors.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: nuv-seed <program folder>\n");
        return 2;
    }
    try {
        // The seed SQL and the schema are built into this executable, so its own time stamp tells
        // whether a file written earlier is out of date.
        const QDateTime sourceTime = QFileInfo(QCoreApplication::applicationFilePath()).lastModified();
        for (const QString &path : SampleData::updateSampleFiles(args.at(1), sourceTime))
            std::printf("nuv-seed: wrote %s\n", qPrintable(path));
    } catch (const EDatabaseError &error) {
        std::fprintf(stderr, "nuv-seed: %s\n", error.what());
        return 1;
    }
    return 0;
}

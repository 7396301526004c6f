// nuv-gen-collection [--index] <illustrations> <sermons> <output file>: writes a synthetic collection, with
// its text index when asked.
#include "collectiongen.h"

#include "store/errors.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    const bool index = args.size() > 1 && args.at(1) == QLatin1String("--index");
    if (index)
        args.removeAt(1);
    bool illustrationsOk = false;
    bool sermonsOk = false;
    const int illustrations = args.value(1).toInt(&illustrationsOk);
    const int sermons = args.value(2).toInt(&sermonsOk);
    if (args.size() != 4 || !illustrationsOk || !sermonsOk || illustrations < 0 || sermons < 0) {
        std::fprintf(stderr, "usage: nuv-gen-collection [--index] <illustrations> <sermons> <output file>\n");
        return 2;
    }
    try {
        QElapsedTimer timer;
        timer.start();
        generateCollection(args.at(3), illustrations, sermons);
        std::printf("%d illustrations, %d sermons written to %s in %.1f s\n", illustrations, sermons,
            qPrintable(args.at(3)), timer.elapsed() / 1000.0);
        if (index) {
            timer.restart();
            indexCollection(args.at(3));
            std::printf("text index built in %.1f s\n", timer.elapsed() / 1000.0);
        }
    } catch (const EDatabaseError &error) {
        std::fprintf(stderr, "nuv-gen-collection: %s\n", error.what());
        return 1;
    }
    return 0;
}

// nuv-gen-collection <illustrations> <sermons> <output file>: writes a synthetic collection.
#include "collectiongen.h"

#include "store/errors.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    bool illustrationsOk = false;
    bool sermonsOk = false;
    const int illustrations = args.value(1).toInt(&illustrationsOk);
    const int sermons = args.value(2).toInt(&sermonsOk);
    if (args.size() != 4 || !illustrationsOk || !sermonsOk || illustrations < 0 || sermons < 0) {
        std::fprintf(stderr, "usage: nuv-gen-collection <illustrations> <sermons> <output file>\n");
        return 2;
    }
    try {
        QElapsedTimer timer;
        timer.start();
        generateCollection(args.at(3), illustrations, sermons);
        std::printf("%d illustrations, %d sermons written to %s in %.1f s\n", illustrations, sermons,
            qPrintable(args.at(3)), timer.elapsed() / 1000.0);
    } catch (const EDatabaseError &error) {
        std::fprintf(stderr, "nuv-gen-collection: %s\n", error.what());
        return 1;
    }
    return 0;
}

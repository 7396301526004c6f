#include "benchcase.h"
#include "gen/collectiongen.h"

#include "app/appwindows.h"
#include "app/tformmain.h"
#include "platform/nuvapplication.h"
#include "platform/prompts.h"
#include "platform/startupwarmup.h"
#include "support/scriptedprompts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace {

constexpr int illustrations = 100000;
constexpr int repeats = 21;
constexpr auto startupChild = "--startup-child";
constexpr auto bareWindowChild = "--bare-window-child";

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void signalReady()
{
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
}

// The program's start-up up to its main window shown and connected; argv[2] is the folder of NUV.INI.
int runStartupChild(int &argc, char **argv)
{
    if (argc < 3)
        return 2;
    const FontConfigPreload fontConfig;
    NuvApplication app(argc, argv);
    const StartupWarmUp warmUp(fontConfig);
    // Nothing may be asked on the way; a question would show up as a problem here.
    ScriptedPrompts scripted;
    PromptsScope scope(scripted);
    setUpApplication();
    createApplicationWindows(QString::fromLocal8Bit(argv[2]));
    FormMain->show();
    QCoreApplication::processEvents();
    const bool connected = FormMain->mainDatabase().Connected() && scripted.records().isEmpty();
    if (connected)
        signalReady();
    destroyApplicationWindows();
    return connected ? 0 : 1;
}

// The reference: a bare Qt window with one label.
int runBareWindowChild(int &argc, char **argv)
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("NUV"));
    label.show();
    QCoreApplication::processEvents();
    signalReady();
    return 0;
}

// Milliseconds from starting the process to its "ready" line.
double timeChild(const QStringList &arguments)
{
    QProcess child;
    benchPrepareChild(child);
    QElapsedTimer timer;
    timer.start();
    child.start(QCoreApplication::applicationFilePath(), arguments);
    while (!child.canReadLine()) {
        if (!child.waitForReadyRead(60000)) {
            child.kill();
            child.waitForFinished();
            throw std::runtime_error(
                QStringLiteral("%1 ended without reporting ready").arg(arguments.first()).toStdString());
        }
    }
    const double ms = timer.nsecsElapsed() / 1e6;
    child.waitForFinished();
    return ms;
}

double runStartup(const QStringList &)
{
    QTextStream out(stdout);
    // The copy with its text index, as the program leaves a collection it opened: the plain one stays unindexed
    // for the cases that read it.
    const QString collection = cachedIndexedCollection(illustrations, 0);

    QTemporaryDir appDir;
    if (!appDir.isValid())
        throw std::runtime_error("no temporary folder");
    QFile ini(appDir.filePath(QStringLiteral("NUV.INI")));
    if (!ini.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write NUV.INI");
    ini.write(
        QStringLiteral("[App]\nVersion=2.01\nDatabase=%1\n[View]\nShowSplashScreen=0\n").arg(collection).toUtf8());
    ini.close();

    // One run of each first, so that neither pays for loading the libraries from a cold cache.
    timeChild({QString::fromLatin1(bareWindowChild)});
    timeChild({QString::fromLatin1(startupChild), appDir.path()});

    // Process starts vary with the machine's state from one moment to the next; each pair runs back to
    // back, and the ratio is the median of the pairs' ratios.
    std::vector<double> ours;
    std::vector<double> reference;
    std::vector<double> ratios;
    for (int i = 0; i < repeats; ++i) {
        reference.push_back(timeChild({QString::fromLatin1(bareWindowChild)}));
        ours.push_back(timeChild({QString::fromLatin1(startupChild), appDir.path()}));
        ratios.push_back(ours.back() / reference.back());
    }
    out << "records: " << illustrations << ", runs: " << repeats << "\n";
    out << "nuv start to main window shown and connected: median " << QString::number(median(ours), 'f', 1)
        << " ms, best " << QString::number(*std::min_element(ours.begin(), ours.end()), 'f', 1) << " ms\n";
    out << "bare Qt window with one label: median " << QString::number(median(reference), 'f', 1) << " ms, best "
        << QString::number(*std::min_element(reference.begin(), reference.end()), 'f', 1) << " ms\n";
    return median(ratios);
}

const BenchChildRegistrar startupChildEntry(QString::fromLatin1(startupChild), runStartupChild);
const BenchChildRegistrar bareWindowChildEntry(QString::fromLatin1(bareWindowChild), runBareWindowChild);
const BenchRegistrar startupCase(QStringLiteral("startup"),
    QStringLiteral("start to main window shown and connected, 100,000 records, against a "
                   "bare Qt window (target ratio <= 2.0)"),
    runStartup);

} // namespace

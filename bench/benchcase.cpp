#include "benchcase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>

#include <limits>

std::map<QString, BenchCase> &benchCases()
{
    static std::map<QString, BenchCase> cases;
    return cases;
}

BenchRegistrar::BenchRegistrar(const QString &name, const QString &description, BenchFunction run)
{
    benchCases()[name] = BenchCase{description, std::move(run)};
}

std::map<QString, BenchChildEntry> &benchChildEntries()
{
    static std::map<QString, BenchChildEntry> entries;
    return entries;
}

BenchChildRegistrar::BenchChildRegistrar(const QString &name, BenchChildEntry entry)
{
    benchChildEntries()[name] = std::move(entry);
}

QString benchCacheDir()
{
    const QString dir = QDir::tempPath() + QStringLiteral("/nuv-bench-cache");
    QDir().mkpath(dir);
    return dir;
}

double benchBestMs(int repeats, const std::function<void()> &fn)
{
    double best = std::numeric_limits<double>::max();
    for (int i = 0; i < repeats; ++i) {
        QElapsedTimer timer;
        timer.start();
        fn();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

long benchPeakRssKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

#pragma once

#include <QString>

#include <functional>
#include <map>

// A benchmark case prints what it measured and returns its ratio ours/reference.
// It builds the collection it needs itself (see benchCacheDir()).
using BenchFunction = std::function<double(const QStringList &args)>;

struct BenchCase
{
    QString description;
    BenchFunction run;
};

std::map<QString, BenchCase> &benchCases();

// Registers a case at static-initialisation time: static BenchRegistrar r("like-scan", "...", fn);
struct BenchRegistrar
{
    BenchRegistrar(const QString &name, const QString &description, BenchFunction run);
};

// A whole process that a case starts of nuv-bench itself, to time a program start from nothing:
// "nuv-bench <name> ..." runs the entry before any application object exists and returns its exit code.
using BenchChildEntry = std::function<int(int &argc, char **argv)>;
std::map<QString, BenchChildEntry> &benchChildEntries();

struct BenchChildRegistrar
{
    BenchChildRegistrar(const QString &name, BenchChildEntry entry);
};

// Folder that keeps generated collections between runs, so a case builds its data once.
QString benchCacheDir();

// Wall-clock time of fn in milliseconds, the best of `repeats` runs.
double benchBestMs(int repeats, const std::function<void()> &fn);

// Peak resident set size of the process so far, in kilobytes.
long benchPeakRssKb();

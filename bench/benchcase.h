#pragma once

#include <QString>

class QProcess;
class TDaoDatabase;
class TDaoTable;
struct sqlite3;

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

struct BenchTimes
{
    double oursMs;
    double referenceMs;
};

// The best time of each of two runs over `repeats` rounds; a round runs the reference and then ours,
// so that both meet the machine in the same state.
BenchTimes benchBestByTurns(int repeats, const std::function<void()> &reference, const std::function<void()> &ours);

// Connects db to the collection at path and gives table the statement, not yet opened.
void benchOpenDataset(TDaoDatabase &db, TDaoTable &table, const QString &path, const QString &statement);

// A read-only SQLite connection of its own to a collection: the reference of most cases.
class BenchSqlite
{
public:
    // Throws when the file cannot be opened.
    explicit BenchSqlite(const QString &path);
    ~BenchSqlite();
    BenchSqlite(const BenchSqlite &) = delete;
    BenchSqlite &operator=(const BenchSqlite &) = delete;

    sqlite3 *handle() const { return m_db; }

private:
    sqlite3 *m_db = nullptr;
};

// Sets up a child process of nuv-bench itself: offscreen, its errors shown on ours. The caller starts
// it with QCoreApplication::applicationFilePath().
void benchPrepareChild(QProcess &child);

// Runs the child entry `entry` of nuv-bench with args in a process of its own (see benchPrepareChild) and
// returns the `count` figures it printed on one line, separated by blanks. Throws when the run fails.
QStringList benchChildFigures(const QString &entry, const QStringList &args, int count);

// Peak resident set size of the process so far, in kilobytes.
long benchPeakRssKb();
// Resident set size of the process now, in kilobytes.
long benchRssKb();

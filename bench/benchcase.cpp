#include "benchcase.h"
#include "gen/collectiongen.h"

#include "store/tdaodatabase.h"
#include "store/tdaotable.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <sqlite3.h>

#include <limits>
#include <stdexcept>

std::map<QString, BenchCase> &benchCases()
{
    static std::map<QString, BenchCase> cases;
    return cases;
}

BenchRegistrar::BenchRegistrar(const QString &name, const QString &description, BenchFunction run)
{
    benchCases()[name] = BenchCase {description, std::move(run)};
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
    return benchmarkCacheDir();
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

BenchTimes benchBestByTurns(int repeats, const std::function<void()> &reference, const std::function<void()> &ours)
{
    BenchTimes best {1e300, 1e300};
    for (int i = 0; i < repeats; ++i) {
        best.referenceMs = std::min(best.referenceMs, benchBestMs(1, reference));
        best.oursMs = std::min(best.oursMs, benchBestMs(1, ours));
    }
    return best;
}

void benchOpenDataset(TDaoDatabase &db, TDaoTable &table, const QString &path, const QString &statement)
{
    db.F_Set_Database(path);
    db.Open();
    table.setDatabase(&db);
    table.SQL().Add(statement);
}

BenchSqlite::BenchSqlite(const QString &path)
{
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        const std::string message = sqlite3_errmsg(m_db);
        sqlite3_close(m_db);
        throw std::runtime_error(message);
    }
}

BenchSqlite::~BenchSqlite()
{
    sqlite3_close(m_db);
}

void benchPrepareChild(QProcess &child)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

QStringList benchChildFigures(const QString &entry, const QStringList &args, int count)
{
    QProcess child;
    benchPrepareChild(child);
    child.start(QCoreApplication::applicationFilePath(), QStringList {entry} + args);
    if (!child.waitForFinished(600000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        throw std::runtime_error(QStringLiteral("the %1 run failed").arg(entry).toStdString());
    const QStringList figures = QString::fromLocal8Bit(child.readAllStandardOutput()).trimmed().split(u' ');
    if (figures.size() != count)
        throw std::runtime_error(QStringLiteral("the %1 run reported nothing").arg(entry).toStdString());
    return figures;
}

namespace {

long statusKb(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

} // namespace

long benchPeakRssKb()
{
    return statusKb("VmHWM:");
}

long benchRssKb()
{
    return statusKb("VmRSS:");
}

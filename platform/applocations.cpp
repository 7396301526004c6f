#include "applocations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QString kMarkerFile = QStringLiteral("dummy-export-I.mdb");

QString xdgHome(const char *variable, const QString &fallbackUnderHome)
{
    const QString value = qEnvironmentVariable(variable);
    // A relative value would name another folder from each working directory, so it counts as unset.
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return QDir::homePath() + fallbackUnderHome;
}

} // namespace

QString xdgConfigHome()
{
    return xdgHome("XDG_CONFIG_HOME", QStringLiteral("/.config"));
}

QString xdgDataHome()
{
    return xdgHome("XDG_DATA_HOME", QStringLiteral("/.local/share"));
}

AppLocations AppLocations::portable(const QString &dir)
{
    return {dir, dir, QStringLiteral(".\\Data\\vessa.mdb")};
}

LocationFacts locationFacts(const QString &exeDir)
{
    LocationFacts facts;
    facts.exeDir = exeDir;
    facts.exeDirHoldsProgramFiles = QFileInfo::exists(exeDir + QLatin1Char('/') + kMarkerFile);
    facts.exeDirWritable = QFileInfo(exeDir).isWritable();
    const QString share = QDir::cleanPath(exeDir + QStringLiteral("/../share/nuv"));
    if (QFileInfo(share).isDir())
        facts.installedResourceDir = share;
    facts.configHome = xdgConfigHome();
    facts.dataHome = xdgDataHome();
    return facts;
}

AppLocations chooseAppLocations(const LocationFacts &facts)
{
    if (facts.exeDirHoldsProgramFiles && facts.exeDirWritable)
        return AppLocations::portable(facts.exeDir);
    AppLocations locations;
    locations.settingsDir = facts.configHome + QStringLiteral("/NUV");
    locations.resourceDir = facts.exeDirHoldsProgramFiles || facts.installedResourceDir.isEmpty()
        ? facts.exeDir
        : facts.installedResourceDir;
    locations.defaultDatabase = facts.dataHome + QStringLiteral("/NUV/Data/vessa.mdb");
    return locations;
}

QString AppLocations::dataFolder() const
{
    return QFileInfo(resolveStoredPath(defaultDatabase, settingsDir)).path();
}

QString resolveStoredPath(const QString &storedPath, const QString &baseDir)
{
    QString path = storedPath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.isEmpty() || QDir::isAbsolutePath(path) || baseDir.isEmpty())
        return path;
    return QDir::cleanPath(baseDir + QLatin1Char('/') + path);
}

bool provideDefaultCollection(const AppLocations &locations, QString *error)
{
    const QString target = resolveStoredPath(locations.defaultDatabase, locations.settingsDir);
    const QString sample = locations.sampleCollection();
    if (QFileInfo::exists(target) || QFileInfo(target).absoluteFilePath() == QFileInfo(sample).absoluteFilePath()
        || !QFileInfo::exists(sample))
        return true;
    auto fail = [&](const QString &reason) {
        if (error)
            *error = QStringLiteral("The sample collection could not be copied to \"%1\": %2").arg(target, reason);
        return false;
    };
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        return fail(QStringLiteral("the folder cannot be created."));
    QFile in(sample);
    if (!in.open(QIODevice::ReadOnly))
        return fail(in.errorString());
    // Written whole or not at all, so a later start never finds half a collection.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return fail(out.errorString());
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            return fail(in.errorString());
        if (out.write(chunk) != chunk.size())
            return fail(out.errorString());
    }
    if (!out.commit())
        return fail(out.errorString());
    return true;
}

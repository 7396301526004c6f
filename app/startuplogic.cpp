#include "startuplogic.h"

#include <QDir>
#include <QFileInfo>

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

QString applicationTaskbarTitle()
{
    return QStringLiteral(" ") + QLatin1String(kAppName);
}

QString mainWindowCaption()
{
    return QString::asprintf(kAppCaptionFormat, kAppName, kAppVersion);
}

QString engineVersionFor(bool usesDynamicDao, bool engineInstalled, const QString &currentVersion)
{
    if (!usesDynamicDao)
        return currentVersion;
    return engineInstalled ? QStringLiteral("3.6") : QString();
}

QString connectedStatusText(const QString &databasePath)
{
    const qsizetype cut
        = std::max(databasePath.lastIndexOf(QLatin1Char('/')), databasePath.lastIndexOf(QLatin1Char('\\')));
    return QStringLiteral("Connected: ") + databasePath.mid(cut + 1);
}

QString readOnlyStatusText()
{
    return QStringLiteral("Read-only");
}

QString readOnlyStatusTip(const QString &reason)
{
    return QStringLiteral("The collection is open read-only: %1. Searching works; records cannot be changed.")
        .arg(reason);
}

QString damagedCollectionText(const QString &databasePath, const QString &damage)
{
    return QStringLiteral("The collection %1 is damaged (%2). NUV has opened it read-only, so that nothing more is "
                          "lost; searching still works. Restore the collection from a backup.")
        .arg(QDir::toNativeSeparators(QFileInfo(databasePath).absoluteFilePath()), damage);
}

QString settingsNotSavedText(const EFileError &error)
{
    const QString reason = error.reason().isEmpty() ? QStringLiteral("the file could not be written") : error.reason();
    return QStringLiteral("The settings could not be saved to '%1': %2. The file keeps the settings it had before, "
                          "and the next start uses them.")
        .arg(QDir::toNativeSeparators(error.path()), reason);
}

bool needsIdBackfill(double settingsVersion)
{
    return settingsVersion < kBackfillVersionThreshold;
}

QString sermonIdBackfillStatement()
{
    return QStringLiteral("UPDATE [Sermons] set [Morv-serm-ID] = 1000000 + [SermAuto] where [Morv-serm-ID] = 0 or "
                          "[Morv-serm-ID] is null");
}

QString illustrationIdBackfillStatement()
{
    return QStringLiteral(
        "UPDATE [Illustrations] set [MorvaneID] = 1000000 + [Number] where [MorvaneID] = 0 or [MorvaneID] is null");
}

QString sermonRenumberStatement(int startId)
{
    return QStringLiteral("UPDATE [Sermons] set [Morv-serm-ID] = ") + QString::number(startId)
        + QStringLiteral(" + [SermAuto] where [Morv-serm-ID] >= 1000000");
}

QString illustrationRenumberStatement(int startId)
{
    return QStringLiteral("UPDATE [Illustrations] set [MorvaneID] = ") + QString::number(startId)
        + QStringLiteral(" + [Number] where [MorvaneID] >= 1000000");
}

QString fontLabelText(const QFont &font)
{
    int size = font.pointSize();
    if (size <= 0 && font.pixelSize() > 0) {
        // A pixel-height font reports its size in points at the screen's resolution, as a font dialog shows it.
        const QScreen *screen = QGuiApplication::primaryScreen();
        const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
        size = qRound(font.pixelSize() * 72.0 / dpi);
    }
    return QString::asprintf("Font: \"%s\"   Size: %d", font.family().toUtf8().constData(), size);
}

QString databaseSettingToWrite(
    const QString &setting, const QString &settingOpensAs, const QString &givenForThisRun, const QString &openNow)
{
    if (openNow == settingOpensAs || (!givenForThisRun.isEmpty() && openNow == givenForThisRun))
        return setting;
    return openNow;
}

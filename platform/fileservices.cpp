#include "fileservices.h"

#include <QCoreApplication>

QString executableDirectory()
{
    return QCoreApplication::applicationDirPath();
}

QString localPathFromStored(const QString &storedPath)
{
    QString path = storedPath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

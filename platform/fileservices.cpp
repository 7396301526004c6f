#include "fileservices.h"

#include <QCoreApplication>
#include <QSaveFile>

void writeFileAtomically(const QString &path, const QByteArray &data)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw EFileError(QStringLiteral("Unable to write file '%1': %2").arg(path, file.errorString()));
    if (file.write(data) != data.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw EFileError(QStringLiteral("Unable to write file '%1': %2").arg(path, reason));
    }
    if (!file.commit())
        throw EFileError(QStringLiteral("Unable to write file '%1': %2").arg(path, file.errorString()));
}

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

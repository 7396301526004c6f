#include "filesync.h"

#include "errors.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

void fsyncPath(const QString &path, bool directory)
{
    const int fd = ::open(QFile::encodeName(path).constData(), directory ? O_RDONLY | O_DIRECTORY : O_RDWR);
    if (fd < 0)
        throw EEngineError(QStringLiteral("Cannot flush '%1' to disk: %2").arg(path, systemReason(errno)));
    const int rc = ::fsync(fd);
    const int err = errno;
    ::close(fd);
    if (rc != 0)
        throw EEngineError(QStringLiteral("Cannot flush '%1' to disk: %2").arg(path, systemReason(err)));
}

QString createFileBeside(const QString &target)
{
    const QFileInfo info(target);
    int err = EEXIST;
    for (int attempt = 0; attempt < 100 && err == EEXIST; ++attempt) {
        const QString name = QStringLiteral("%1/.%2.%3.tmp")
                                 .arg(info.absolutePath(), info.fileName())
                                 .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        const int fd = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return name;
        }
        err = errno;
    }
    throw EEngineError(QStringLiteral("Cannot create a file in '%1': %2").arg(info.absolutePath(), systemReason(err)));
}

void replaceFile(const QString &file, const QString &target)
{
    if (QFileInfo::exists(target))
        QFile::setPermissions(file, QFile::permissions(target));
    fsyncPath(file, false);
    if (std::rename(QFile::encodeName(file).constData(), QFile::encodeName(target).constData()) != 0)
        throw EEngineError(QStringLiteral("Cannot replace '%1': %2").arg(target, systemReason(errno)));
    fsyncPath(QFileInfo(target).absolutePath(), true);
}

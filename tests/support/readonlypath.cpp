#include "readonlypath.h"

#include <QFile>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool setImmutable(const QString &path, bool on)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

bool isWritable(const QString &path)
{
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

} // namespace

ReadOnlyPath::ReadOnlyPath(const QString &path)
    : m_path(path)
{
    struct stat info
    { };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return;
    ::chmod(QFile::encodeName(path).constData(), info.st_mode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH));
    if (isWritable(path))
        m_immutable = setImmutable(path, true);
}

ReadOnlyPath::~ReadOnlyPath()
{
    if (m_immutable)
        setImmutable(m_path, false);
    struct stat info
    { };
    if (::stat(QFile::encodeName(m_path).constData(), &info) == 0)
        ::chmod(QFile::encodeName(m_path).constData(), info.st_mode | S_IWUSR);
}

bool ReadOnlyPath::isReadOnly() const
{
    return !isWritable(m_path);
}

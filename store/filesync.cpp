#include "filesync.h"

#include "errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

const QString journalSuffix = QStringLiteral("-journal");

// ".NUV.INI.nuv-4242-0a1b2c3d.tmp", and the engine's journal beside such a file.
const QRegularExpression &temporaryName()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\..+\.nuv-([1-9][0-9]{0,9})-[0-9a-f]{8}\.tmp(-journal)?$)"));
    return pattern;
}

bool processRuns(qint64 pid)
{
    return pid == ::getpid() || ::kill(pid_t(pid), 0) == 0 || errno != ESRCH;
}

bool isLocked(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return locked;
}

bool ownedByThisUser(const QString &path)
{
    struct stat info
    { };
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode)
        && info.st_uid == ::geteuid();
}

} // namespace

EFileError::EFileError(const QString &path, const QString &reason)
    : std::runtime_error((reason.isEmpty() ? QStringLiteral("Unable to write file '%1'").arg(shown(path))
                                           : QStringLiteral("Unable to write file '%1': %2").arg(shown(path), reason))
                             .toStdString())
    , m_path(path)
    , m_reason(reason)
{ }

TemporaryFileBeside::TemporaryFileBeside(const QString &target)
    : m_target(target)
{
    // A link stays a link: the file it points to is the one replaced.
    if (const QFileInfo link(target); link.isSymLink() && link.exists())
        m_target = link.canonicalFilePath();
    const QFileInfo info(m_target);
    removeStaleTemporaryFiles(info.absolutePath());
    int err = EEXIST;
    for (int attempt = 0; attempt < 100 && err == EEXIST; ++attempt) {
        const QString name = QStringLiteral("%1/.%2.nuv-%3-%4.tmp")
                                 .arg(info.absolutePath(), info.fileName())
                                 .arg(qint64(::getpid()))
                                 .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        const int fd = ::open(QFile::encodeName(name).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::flock(fd, LOCK_EX | LOCK_NB);
            m_fd = fd;
            m_path = name;
            return;
        }
        err = errno;
    }
    throw EFileError(m_target, systemReason(err));
}

TemporaryFileBeside::~TemporaryFileBeside()
{
    if (m_fd < 0)
        return;
    if (!m_path.isEmpty()) {
        QFile::remove(m_path + journalSuffix);
        QFile::remove(m_path);
    }
    ::close(m_fd);
}

void TemporaryFileBeside::write(const QByteArray &data)
{
    const char *next = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t written = ::write(m_fd, next, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            throw EFileError(m_target, systemReason(written < 0 ? errno : ENOSPC));
        next += written;
        left -= written;
    }
}

void TemporaryFileBeside::commit()
{
    struct stat info
    { };
    if (::stat(QFile::encodeName(m_target).constData(), &info) == 0)
        static_cast<void>(::fchmod(m_fd, info.st_mode & 07777));
    // A full disk may show only here, when the system writes out what it had kept back.
    if (::fsync(m_fd) != 0)
        throw EFileError(m_target, systemReason(errno));
    if (std::rename(QFile::encodeName(m_path).constData(), QFile::encodeName(m_target).constData()) != 0)
        throw EFileError(m_target, systemReason(errno));
    m_path.clear();
    const int rc = ::close(m_fd);
    const int err = errno;
    m_fd = -1;
    if (rc != 0 && err != EINTR)
        throw EFileError(m_target, systemReason(err));
    try {
        fsyncFolder(QFileInfo(m_target).absolutePath());
    } catch (const EEngineError &error) {
        throw EFileError(m_target, error.message());
    }
}

void removeStaleTemporaryFiles(const QString &folder)
{
    const QDir dir(folder);
    for (const QString &name : dir.entryList({QStringLiteral(".*.nuv-*.tmp*")}, QDir::Files | QDir::Hidden)) {
        const QRegularExpressionMatch match = temporaryName().match(name);
        if (!match.hasMatch() || processRuns(match.captured(1).toLongLong()))
            continue;
        const QString path = dir.filePath(name);
        const QString file = name.endsWith(journalSuffix) ? path.chopped(journalSuffix.size()) : path;
        if (ownedByThisUser(path) && !isLocked(file))
            QFile::remove(path);
    }
}

void writeFileAtomically(const QString &path, const QByteArray &data)
{
    TemporaryFileBeside file(path);
    file.write(data);
    file.commit();
}

void fsyncFolder(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        throw EEngineError(QStringLiteral("Cannot flush '%1' to disk: %2").arg(path, systemReason(errno)));
    const int rc = ::fsync(fd);
    const int err = errno;
    ::close(fd);
    if (rc != 0)
        throw EEngineError(QStringLiteral("Cannot flush '%1' to disk: %2").arg(path, systemReason(err)));
}

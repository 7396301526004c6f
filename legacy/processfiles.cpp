#include "processfiles.h"

#include "store/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool processRuns(qint64 pid)
{
    return pid == ::getpid() || ::kill(pid_t(pid), 0) == 0 || errno != ESRCH;
}

// What the program leaves in such a file: nothing yet, or a database, whose first page the engine may not
// have written yet when the process ended (the file then begins with zeros).
bool holdsADatabaseBeingWritten(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(16);
    return head.isEmpty() || head == QByteArray("SQLite format 3\0", 16) || head == QByteArray(16, '\0');
}

bool isStale(const QString &path, qint64 pid)
{
    if (processRuns(pid))
        return false;
    struct stat info
    { };
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode)
        || info.st_uid != ::geteuid())
        return false;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    const bool unlocked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return unlocked && holdsADatabaseBeingWritten(path);
}

QString conversionPrefix(const QFileInfo &collection)
{
    return QLatin1Char('.') + collection.fileName() + QStringLiteral(".nuv-");
}

const QString kConversionSuffix = QStringLiteral(".converting");

} // namespace

QString createProcessFile(const QString &folder, const QString &prefix, const QString &suffix, int *fd)
{
    const QDir dir(folder);
    int error = EEXIST;
    for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
        const QString path = dir.filePath(QStringLiteral("%1%2-%3%4")
                                              .arg(prefix)
                                              .arg(qint64(::getpid()))
                                              .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'))
                                              .arg(suffix));
        *fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (*fd >= 0) {
            ::flock(*fd, LOCK_EX | LOCK_NB);
            return path;
        }
        error = errno;
    }
    throw EDatabaseError(QStringLiteral("A new file cannot be made in '%1': %2.")
                             .arg(QDir::toNativeSeparators(dir.absolutePath()), qt_error_string(error)));
}

void removeStaleProcessFiles(const QString &folder, const QString &prefix, const QString &suffix)
{
    const QRegularExpression pattern(QLatin1Char('^') + QRegularExpression::escape(prefix)
        + QStringLiteral(R"(([1-9][0-9]{0,9})-[0-9a-f]{8})") + QRegularExpression::escape(suffix) + QLatin1Char('$'));
    const QDir dir(folder);
    for (const QString &name : dir.entryList({QLatin1Char('*') + suffix}, QDir::Files | QDir::Hidden)) {
        const QRegularExpressionMatch match = pattern.match(name);
        if (match.hasMatch() && isStale(dir.filePath(name), match.captured(1).toLongLong()))
            QFile::remove(dir.filePath(name));
    }
}

ConversionFile::ConversionFile(const QString &collection)
{
    removeStaleConversionFiles(collection);
    const QFileInfo info(collection);
    struct stat original
    { };
    if (::stat(QFile::encodeName(collection).constData(), &original) == 0)
        m_mode = original.st_mode & 07777;
    m_path = createProcessFile(info.absolutePath(), conversionPrefix(info), kConversionSuffix, &m_fd);
}

ConversionFile::~ConversionFile()
{
    if (!m_placed)
        ::unlink(QFile::encodeName(m_path).constData());
    ::close(m_fd);
}

void ConversionFile::flush()
{
    // The original's permissions come only now, when the file is written: a read-only original would make it
    // read-only to the writer too. They are not narrowed by the umask, since the converted file is the
    // user's collection as the original was.
    ::fchmod(m_fd, mode_t(m_mode));
    if (::fsync(m_fd) != 0)
        throw EDatabaseError(QStringLiteral("The converted file cannot be written: %1.").arg(qt_error_string(errno)));
}

void removeStaleConversionFiles(const QString &collection)
{
    const QFileInfo info(collection);
    removeStaleProcessFiles(info.absolutePath(), conversionPrefix(info), kConversionSuffix);
}

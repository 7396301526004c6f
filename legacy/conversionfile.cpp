#include "conversionfile.h"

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

const QString kSuffix = QStringLiteral(".converting");

QString conversionName(const QString &collection, qint64 pid, quint32 random)
{
    return QStringLiteral(".%1.nuv-%2-%3%4").arg(collection).arg(pid).arg(random, 8, 16, QLatin1Char('0')).arg(kSuffix);
}

bool processRuns(qint64 pid)
{
    return pid == ::getpid() || ::kill(pid_t(pid), 0) == 0 || errno != ESRCH;
}

// What the program leaves in such a file: nothing yet, or the start of a database.
bool holdsADatabaseBeingWritten(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(16);
    return head.isEmpty() || head == QByteArray("SQLite format 3\0", 16);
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

} // namespace

ConversionFile::ConversionFile(const QString &collection)
{
    removeStaleConversionFiles(collection);
    const QFileInfo info(collection);
    struct stat original
    { };
    if (::stat(QFile::encodeName(collection).constData(), &original) == 0)
        m_mode = original.st_mode & 07777;
    int error = EEXIST;
    for (int attempt = 0; attempt < 100 && m_fd < 0 && error == EEXIST; ++attempt) {
        m_path = info.absoluteDir().filePath(
            conversionName(info.fileName(), ::getpid(), QRandomGenerator::global()->generate()));
        m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        error = errno;
    }
    if (m_fd < 0)
        throw EDatabaseError(QStringLiteral("A new file cannot be made in '%1': %2.")
                                 .arg(QDir::toNativeSeparators(info.absolutePath()), qt_error_string(error)));
    ::flock(m_fd, LOCK_EX | LOCK_NB);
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
    const QRegularExpression pattern(QLatin1Char('^') + QRegularExpression::escape(QLatin1Char('.') + info.fileName())
        + QStringLiteral(R"(\.nuv-([1-9][0-9]{0,9})-[0-9a-f]{8})") + QRegularExpression::escape(kSuffix)
        + QLatin1Char('$'));
    const QDir folder = info.absoluteDir();
    for (const QString &name : folder.entryList({QLatin1Char('*') + kSuffix}, QDir::Files | QDir::Hidden)) {
        const QRegularExpressionMatch match = pattern.match(name);
        if (match.hasMatch() && isStale(folder.filePath(name), match.captured(1).toLongLong()))
            QFile::remove(folder.filePath(name));
    }
}

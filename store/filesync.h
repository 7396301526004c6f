#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

// Writing a file safely: build it under a temporary name beside its target, flush it, rename it over the
// target, so the target is either the old file or the complete new one.

// A file that could not be written: the file and the reason.
class EFileError : public std::runtime_error
{
public:
    EFileError(const QString &path, const QString &reason);
    QString path() const { return m_path; }
    QString reason() const { return m_reason; }

private:
    QString m_path;
    QString m_reason;
};

// A new file beside `target`, named ".<target's name>.nuv-<process id>-<random>.tmp" and locked (flock) for
// as long as this object lives, so that a later run tells one that a killed process left from one in use
// and from anybody else's file. The destructor removes it, and the journal that the engine may have made
// beside it, unless commit() put it in place. Every failure throws EEngineError with the system's reason.
class TemporaryFileBeside
{
public:
    explicit TemporaryFileBeside(const QString &target);
    ~TemporaryFileBeside();
    TemporaryFileBeside(const TemporaryFileBeside &) = delete;
    TemporaryFileBeside &operator=(const TemporaryFileBeside &) = delete;

    QString path() const { return m_path; }
    // Appends all of `data`.
    void write(const QByteArray &data);
    // Flushes the file to disk and renames it over the target, then flushes the folder. A target that exists
    // keeps its permissions.
    void commit();

private:
    QString m_target;
    QString m_path;
    int m_fd = -1;
};

// Removes from `folder` the temporary files of TemporaryFileBeside that processes which ended without
// cleaning up left there, with their journals. A file of a process that still runs, a file still locked and
// a file of any other name or owner stay.
void removeStaleTemporaryFiles(const QString &folder);

// Writes `data` to `path` through a TemporaryFileBeside: `path` is the old file or the new one, never a part.
// Throws EFileError.
void writeFileAtomically(const QString &path, const QByteArray &data);

// Flushes a folder's entries to disk. Throws EEngineError.
void fsyncFolder(const QString &path);

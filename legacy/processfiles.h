#pragma once

#include <QString>

// Files that the program makes for the time of one task, named after the process that makes them, so that a
// later run tells the ones that processes which ended left behind from ones in use and from anybody else's.

// "<prefix><process id>-<random><suffix>" in `folder`, created new and empty for this process alone
// (mode 0600); `fd` gets its descriptor, locked (flock) until it is closed. Returns its path. Throws
// EDatabaseError naming the folder when no file can be made there.
QString createProcessFile(const QString &folder, const QString &prefix, const QString &suffix, int *fd);

// Removes from `folder` the files named so by processes that ended. A file of a process that still runs,
// one still locked, one of another owner, and one that holds anything but a database being written stay:
// the program did not make them, or still needs them.
void removeStaleProcessFiles(const QString &folder, const QString &prefix, const QString &suffix);

// The converted collection while it is written: a new file in the collection's folder named
// ".vessa.mdb.nuv-<process id>-<random>.converting", locked while this object lives. It gets the original's
// permissions once written, and is removed again unless it was put in place. Stale files of ended
// conversions of the same collection are removed first.
class ConversionFile
{
public:
    // Throws EDatabaseError when no file can be made in the folder of `collection`.
    explicit ConversionFile(const QString &collection);
    ~ConversionFile();
    ConversionFile(const ConversionFile &) = delete;
    ConversionFile &operator=(const ConversionFile &) = delete;

    QString path() const { return m_path; }

    // The one flush of the conversion: the rename must not overtake the data, or a crash could leave
    // a partial file under the collection's name. Throws EDatabaseError.
    void flush();
    // The file was renamed into place and must stay.
    void placed() { m_placed = true; }

private:
    QString m_path;
    int m_fd = -1;
    unsigned m_mode = 0644;
    bool m_placed = false;
};

// Removes what conversions of `collection` that were killed before they ended left beside it.
void removeStaleConversionFiles(const QString &collection);

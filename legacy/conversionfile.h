#pragma once

#include <QString>

// The file that a conversion writes the converted collection into, beside the collection, and the ones
// that conversions killed before they ended left behind.

// The converted collection while it is written: a new file of its own in the collection's folder, named
// ".vessa.mdb.nuv-<process id>-<random>.converting" and locked (flock) while this object lives, so that a
// later run tells one left by a process that ended from one in use. It gets the original's permissions once
// written, and is removed again unless it was put in place. Stale files of ended conversions in the folder
// are removed first.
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

// Removes from the folder of `collection` the files of conversions of it that processes which ended
// without cleaning up left there. A file of a process that still runs, one still locked, one of another
// owner, and one that holds anything but a database being written stay: the program did not make them.
void removeStaleConversionFiles(const QString &collection);

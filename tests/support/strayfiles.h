#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// The id of a process that has ended: what a process killed in the middle of its work leaves in the names of
// its temporary files.
inline qint64 endedProcessId()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

// The name the program gives a temporary file beside `target` in process `pid`.
inline QString temporaryNameOf(const QString &target, qint64 pid)
{
    return QStringLiteral(".%1.nuv-%2-0a1b2c3d.tmp").arg(target).arg(pid);
}

// Puts files of these names with some text into `folder`.
inline void placeFiles(const QString &folder, const QStringList &names)
{
    for (const QString &name : names) {
        QFile file(QDir(folder).filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write("left over");
    }
}

// Every file of a folder, hidden ones too, by name.
inline QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

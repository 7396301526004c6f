#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

// A desktop of its own for one test: the XDG configuration and data folders point into a temporary folder,
// and a browser script there records the arguments it is started with. The variables are put back on
// destruction.
class XdgBrowserFixture
{
public:
    XdgBrowserFixture()
    {
        for (const char *name : kVariables)
            m_saved.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(path(QStringLiteral("config"))));
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(path(QStringLiteral("etc-xdg"))));
        qputenv("XDG_DATA_HOME", QFile::encodeName(path(QStringLiteral("local-share"))));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(path(QStringLiteral("usr-share"))));
        qunsetenv("XDG_CURRENT_DESKTOP");
        for (const char *dir : {"config", "etc-xdg", "local-share/applications", "usr-share/applications", "bin dir"})
            QDir().mkpath(path(QString::fromLatin1(dir)));
        // Each start writes its arguments, NUL-separated, to a file of its own, renamed into place when whole.
        writeFile(scriptPath(),
            "#!/bin/sh\n"
            "dir='"
                + QFile::encodeName(path(QStringLiteral("records")))
                + "'\n"
                  "mkdir -p \"$dir\"\n"
                  "tmp=\"$dir/.$$\"\n"
                  "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$tmp\"\n"
                  "mv \"$tmp\" \"$dir/$$\"\n");
        QFile::setPermissions(scriptPath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    ~XdgBrowserFixture()
    {
        for (const Saved &saved : m_saved) {
            if (saved.set)
                qputenv(saved.name, saved.value);
            else
                qunsetenv(saved.name);
        }
    }

    XdgBrowserFixture(const XdgBrowserFixture &) = delete;
    XdgBrowserFixture &operator=(const XdgBrowserFixture &) = delete;

    QString path(const QString &relative) const { return m_dir.filePath(relative); }
    // The recording browser; its folder name holds a blank, so an Exec line must quote it.
    QString scriptPath() const { return path(QStringLiteral("bin dir/record-browser")); }
    QString quotedScript() const { return u'"' + scriptPath() + u'"'; }

    static void writeFile(const QString &filePath, const QByteArray &text)
    {
        QDir().mkpath(QFileInfo(filePath).path());
        QFile file(filePath);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

    // A desktop entry below usr-share/applications (or local-share with local set).
    void writeEntry(const QString &desktopId, const QString &body, bool local = false) const
    {
        writeFile(path((local ? QStringLiteral("local-share/applications/") : QStringLiteral("usr-share/applications/"))
                      + desktopId),
            "[Desktop Entry]\nType=Application\nName=Browser\n" + body.toUtf8() + '\n');
    }

    // A mimeapps.list at relative (e.g. "config/mimeapps.list") naming desktopId the default for HTML.
    void writeDefault(const QString &relative, const QString &desktopId) const
    {
        writeFile(path(relative), "[Default Applications]\ntext/html=" + desktopId.toUtf8() + ";\n");
    }

    // Makes the recording browser the default for HTML pages, started by "script arguments"; returns its Exec line.
    QString registerRecorder(const QString &arguments = QStringLiteral("%u")) const
    {
        const QString exec = quotedScript() + u' ' + arguments;
        writeEntry(QStringLiteral("recorder.desktop"), QStringLiteral("Exec=") + exec);
        writeDefault(QStringLiteral("config/mimeapps.list"), QStringLiteral("recorder.desktop"));
        return exec;
    }

    // The argument lists of the starts recorded so far.
    QList<QStringList> starts() const
    {
        QList<QStringList> all;
        const QDir records(path(QStringLiteral("records")));
        for (const QString &name : records.entryList(QDir::Files, QDir::Time | QDir::Reversed)) {
            QFile file(records.filePath(name));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            QStringList arguments;
            const QList<QByteArray> parts = file.readAll().split('\0');
            for (qsizetype i = 0; i + 1 < parts.size(); ++i)
                arguments.append(QString::fromUtf8(parts.at(i)));
            all.append(arguments);
        }
        return all;
    }

    // Waits, processing events, until count starts are recorded; a started process writes its record soon
    // after, but not at once.
    bool waitForStarts(int count) const
    {
        return QTest::qWaitFor([&] { return starts().size() >= count; }, 30000);
    }

private:
    static constexpr const char *kVariables[]
        = {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CURRENT_DESKTOP"};
    struct Saved
    {
        const char *name;
        QByteArray value;
        bool set;
    };
    QTemporaryDir m_dir;
    QList<Saved> m_saved;
};

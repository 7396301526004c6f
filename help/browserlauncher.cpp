#include "browserlauncher.h"

#include "platform/applocations.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>

#include <optional>
#include <utility>

namespace {

const auto kHtmlType = QStringLiteral("text/html");

QString readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QStringList pathList(const char *variable, const QString &fallback)
{
    QStringList dirs;
    for (const QString &dir : qEnvironmentVariable(variable, fallback).split(u':', Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(dir))
            dirs.append(dir);
    }
    return dirs;
}

// The value of one key in one group of a desktop-entry style file; the unlocalised key only.
QString groupValue(const QString &text, const QString &group, const QString &key)
{
    bool inGroup = false;
    for (const QString &rawLine : text.split(u'\n')) {
        const QString line = rawLine.trimmed();
        if (line.startsWith(u'[')) {
            inGroup = line == u'[' + group + u']';
            continue;
        }
        if (!inGroup || line.startsWith(u'#'))
            continue;
        const qsizetype equals = line.indexOf(u'=');
        if (equals > 0 && line.left(equals).trimmed() == key)
            return line.mid(equals + 1).trimmed();
    }
    return {};
}

// The escapes of a string value: \s \n \t \r \\; any other backslash stays for the Exec quoting.
QString unescapeValue(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != u'\\' || i + 1 == value.size()) {
            out.append(c);
            continue;
        }
        const QChar next = value.at(++i);
        switch (next.unicode()) {
        case 's':
            out.append(u' ');
            break;
        case 'n':
            out.append(u'\n');
            break;
        case 't':
            out.append(u'\t');
            break;
        case 'r':
            out.append(u'\r');
            break;
        case '\\':
            out.append(u'\\');
            break;
        default:
            out.append(c);
            out.append(next);
        }
    }
    return out;
}

struct ExecWord
{
    QString text;
    bool quoted = false;
};

// Splits an Exec value into words by its quoting rules; nothing when a quote is left open.
std::optional<QList<ExecWord>> splitExec(const QString &exec)
{
    QList<ExecWord> words;
    ExecWord word;
    bool inWord = false;
    bool inQuotes = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (inQuotes) {
            if (c == u'"') {
                inQuotes = false;
            } else if (c == u'\\' && i + 1 < exec.size() && QStringView(u"\"`$\\").contains(exec.at(i + 1))) {
                word.text.append(exec.at(++i));
            } else {
                word.text.append(c);
            }
            continue;
        }
        if (c == u' ' || c == u'\t' || c == u'\n') {
            if (inWord)
                words.append(std::exchange(word, {}));
            inWord = false;
            continue;
        }
        inWord = true;
        if (c == u'"') {
            inQuotes = true;
            word.quoted = true;
        } else {
            word.text.append(c);
        }
    }
    if (inQuotes)
        return std::nullopt;
    if (inWord)
        words.append(word);
    return words;
}

bool isAddressCode(QChar code)
{
    return code == u'u' || code == u'U' || code == u'f' || code == u'F';
}

} // namespace

namespace BrowserLookup {

QStringList mimeAppsLists(const QString &configHome, const QStringList &configDirs, const QString &dataHome,
    const QStringList &dataDirs, const QStringList &desktops)
{
    QStringList lists;
    auto addFolder = [&](const QString &dir) {
        for (const QString &desktop : desktops)
            lists.append(dir + u'/' + desktop.toLower() + QStringLiteral("-mimeapps.list"));
        lists.append(dir + QStringLiteral("/mimeapps.list"));
    };
    addFolder(configHome);
    for (const QString &dir : configDirs)
        addFolder(dir);
    addFolder(dataHome + QStringLiteral("/applications"));
    for (const QString &dir : dataDirs)
        addFolder(dir + QStringLiteral("/applications"));
    return lists;
}

QStringList associatedIds(const QString &fileText, const QString &group, const QString &mimeType)
{
    QStringList ids;
    for (const QString &id : groupValue(fileText, group, mimeType).split(u';', Qt::SkipEmptyParts)) {
        if (!id.trimmed().isEmpty())
            ids.append(id.trimmed());
    }
    return ids;
}

QString desktopEntryFile(const QString &desktopId, const QStringList &applicationDirs)
{
    // Each dash of an ID may stand for a folder level below an applications folder.
    QStringList relativePaths {desktopId};
    for (qsizetype n = 0; n < relativePaths.size(); ++n) {
        const QString path = relativePaths.at(n);
        for (qsizetype dash = path.indexOf(u'-'); dash > 0; dash = path.indexOf(u'-', dash + 1)) {
            QString nested = path;
            nested[dash] = u'/';
            if (!relativePaths.contains(nested))
                relativePaths.append(nested);
        }
    }
    for (const QString &dir : applicationDirs) {
        for (const QString &relative : relativePaths) {
            const QString path = dir + u'/' + relative;
            if (QFile::exists(path))
                return path;
        }
    }
    return {};
}

QString execLine(const QString &entryText)
{
    const auto group = QStringLiteral("Desktop Entry");
    if (groupValue(entryText, group, QStringLiteral("Hidden")) == u"true")
        return {};
    return unescapeValue(groupValue(entryText, group, QStringLiteral("Exec")));
}

QStringList commandArguments(const QString &exec, const QString &address)
{
    const std::optional<QList<ExecWord>> words = splitExec(exec);
    if (!words)
        return {};
    QStringList arguments;
    bool addressPlaced = false;
    for (const ExecWord &word : *words) {
        if (word.quoted) {
            arguments.append(word.text);
            continue;
        }
        QString expanded;
        bool onlyCodes = true;
        for (qsizetype i = 0; i < word.text.size(); ++i) {
            const QChar c = word.text.at(i);
            if (c != u'%' || i + 1 == word.text.size()) {
                expanded.append(c);
                onlyCodes = false;
                continue;
            }
            const QChar code = word.text.at(++i);
            if (code == u'%') {
                expanded.append(u'%');
                onlyCodes = false;
            } else if (isAddressCode(code)) {
                expanded.append(address);
                addressPlaced = true;
                onlyCodes = false;
            }
        }
        // A word of dropped codes alone is no argument at all.
        if (!onlyCodes)
            arguments.append(expanded);
    }
    if (arguments.isEmpty())
        return {};
    if (!addressPlaced)
        arguments.append(address);
    return arguments;
}

} // namespace BrowserLookup

BrowserLauncher::BrowserLauncher()
{
    using namespace BrowserLookup;
    const QString dataHome = xdgDataHome();
    const QStringList dataDirs = pathList("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
    QStringList applicationDirs {dataHome + QStringLiteral("/applications")};
    for (const QString &dir : dataDirs)
        applicationDirs.append(dir + QStringLiteral("/applications"));

    QStringList listTexts;
    const QStringList lists = mimeAppsLists(xdgConfigHome(), pathList("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg")),
        dataHome, dataDirs, qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts));
    for (const QString &list : lists)
        listTexts.append(readText(list));

    // The user's and the system's chosen defaults first, then the added associations, then what the
    // installed entries say they open; an association removed by any list is not taken from the last two.
    QStringList candidates;
    QSet<QString> removed;
    for (const QString &text : std::as_const(listTexts)) {
        candidates += associatedIds(text, QStringLiteral("Default Applications"), kHtmlType);
        for (const QString &id : associatedIds(text, QStringLiteral("Removed Associations"), kHtmlType))
            removed.insert(id);
    }
    QStringList associated;
    for (const QString &text : std::as_const(listTexts))
        associated += associatedIds(text, QStringLiteral("Added Associations"), kHtmlType);
    for (const QString &dir : std::as_const(applicationDirs))
        associated += associatedIds(
            readText(dir + QStringLiteral("/mimeinfo.cache")), QStringLiteral("MIME Cache"), kHtmlType);
    for (const QString &id : std::as_const(associated)) {
        if (!removed.contains(id))
            candidates.append(id);
    }

    for (const QString &id : std::as_const(candidates)) {
        const QString entry = desktopEntryFile(id, applicationDirs);
        if (entry.isEmpty())
            continue;
        const QString exec = execLine(readText(entry));
        if (exec.isEmpty())
            continue;
        OpenCommand = exec;
        Found = true;
        return;
    }
}

int BrowserLauncher::OpenUrl(const QString &address, int showCommand)
{
    Q_UNUSED(showCommand);
    if (address.isEmpty() || !Found)
        return -1;
    // No shell sees the address: it is one argument of the browser's, whatever it holds.
    QStringList arguments = BrowserLookup::commandArguments(OpenCommand, address);
    if (arguments.isEmpty())
        return 0;
    const QString program = arguments.takeFirst();
    return QProcess::startDetached(program, arguments) ? 1 : 0;
}

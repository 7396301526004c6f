// The settings reader on any file: every value reads as something the program can use, and the file
// written back reads again.
#include "app/tsettingsinifile.h"
#include "store/filesync.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

QString iniPath()
{
    static QTemporaryDir dir;
    return dir.filePath(QStringLiteral("NUV.INI"));
}

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// Every section with its lines, in order.
QList<QStringList> contents(const TSettingsIniFile &ini)
{
    QList<QStringList> sections;
    for (const QString &section : ini.ReadSections())
        sections << (QStringList {section} + ini.ReadSectionValues(section));
    return sections;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = iniPath();
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    QList<QStringList> held;
    {
        TSettingsIniFile ini(path);
        const AppSettings s = readSettings(ini);
        check(s.SearchTreeRatio >= 0 && s.SearchTreeRatio <= 1 && s.DBGridResultRatio >= 0 && s.DBGridResultRatio <= 1
            && std::isfinite(s.Version));
        check(s.Width > 0 && s.Height > 0 && s.DBGridAlignment >= 0 && s.DBGridAlignment <= 3);
        writeSettings(ini, s);
        held = contents(ini);
        try {
            ini.UpdateFile();
        } catch (const EFileError &) {
            return 0;
        }
    }
    // What the program held is what the file holds now: no key is lost or changed on the way.
    const TSettingsIniFile written(path);
    check(written.damage().isEmpty());
    check(contents(written) == held);
    check(readSettings(written).Width > 0);
    QFile::remove(path + QStringLiteral(".bad"));
    return 0;
}

#include "tsettingsinifile.h"

#include "applog.h"
#include "startuplogic.h"
#include "store/serverengine.h"

#include "store/filesync.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QRegularExpression>
#include <QScreen>
#include <QStringDecoder>

// Text goes in and out as UTF-8 bytes; no wide-character conversion is needed.
#define SI_NO_CONVERSION
#include <SimpleIni.h>

#include <array>
#include <cmath>
#include <limits>
#include <list>
#include <optional>
#include <string>
#include <utility>

namespace {

constexpr int DefaultFontSize = 12;
constexpr int DefaultFontHeight = -11;
constexpr int LargestFontSize = 1000;
constexpr quint32 SystemColorBit = 0x80000000u;

// Files written by the earlier Windows program are in its ANSI code page; everything this program
// writes is UTF-8. Bytes that are not valid UTF-8 are read as Windows-1252.
QString decodeFileText(QByteArray bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;

    static constexpr std::array<char16_t, 32> windows1252 = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020,
        0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D,
        0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    text.clear();
    text.reserve(bytes.size());
    for (const char c : std::as_const(bytes)) {
        const auto byte = static_cast<unsigned char>(c);
        text += (byte >= 0x80 && byte < 0xA0) ? QChar(windows1252[byte - 0x80]) : QChar(char16_t(byte));
    }
    return text;
}

// Lines the parser cannot place: a section header without its closing bracket (the parser would give the
// settings after it a section named across the line break) and a line that is neither a setting nor a
// comment. They are left out of `text`; the numbers of the first of them and how many there are come back.
std::pair<int, int> dropUnreadableLines(QString &text)
{
    int first = 0;
    int count = 0;
    QString kept;
    kept.reserve(text.size());
    int number = 0;
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        // A line ends at CR LF, LF or a CR alone, as the parser ends it.
        qsizetype next = end;
        if (next < text.size() && text[next] == u'\r')
            ++next;
        if (next < text.size() && text[next] == u'\n')
            ++next;
        ++number;
        const QStringView line = QStringView(text).mid(start, end - start).trimmed();
        const bool readable = line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#')
            || (line.startsWith(u'[') ? line.contains(u']') : line.contains(u'='));
        if (readable) {
            kept += QStringView(text).mid(start, next - start);
        } else {
            if (count++ == 0)
                first = number;
            kept += u'\n';
        }
        start = next;
    }
    if (count > 0)
        text = kept;
    return {first, count};
}

// The comment lines at the end of the text, after its last section or setting. The parser keeps a comment
// with the entry that follows it, and one before any entry as the file's own, so these alone would be lost.
QString trailingComment(const QString &text)
{
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        const QString line = lines[i].trimmed();
        if (line.startsWith(u';') || line.startsWith(u'#')) {
            first = i;
            if (last < 0)
                last = i;
        } else if (!line.isEmpty()) {
            return last < 0 ? QString() : lines.mid(first, last - first + 1).join(u'\n');
        }
    }
    return {};
}

// A value with a line break would end its line early and could make the rest of it a key of its own.
std::string storedValue(const QString &value)
{
    QString flat = value;
    flat.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    flat.replace(QLatin1Char('\r'), QLatin1Char(' '));
    flat.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return flat.toStdString();
}

std::optional<int> parseInteger(QStringView text)
{
    text = text.trimmed();
    bool ok = false;
    QStringView hexDigits;
    if (text.startsWith(QLatin1Char('$')))
        hexDigits = text.mid(1);
    else if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        hexDigits = text.mid(2);
    if (!hexDigits.isNull()) {
        if (hexDigits.startsWith(QLatin1Char('-')) || hexDigits.startsWith(QLatin1Char('+')))
            return std::nullopt;
        const uint value = hexDigits.toUInt(&ok, 16);
        return ok ? std::optional<int>(static_cast<int>(value)) : std::nullopt;
    }
    const qlonglong value = text.toLongLong(&ok, 10);
    if (!ok || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

std::optional<double> parseFloat(QStringView text)
{
    QString decimal = text.trimmed().toString();
    decimal.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = QLocale::c().toDouble(decimal, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double screenPixelsPerInch()
{
    if (qGuiApp) {
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            return screen->logicalDotsPerInchY();
    }
    return 96.0;
}

// The values of a font group's keys, in their reading order.
struct FontKeys
{
    QString name = QStringLiteral("Ms Sans Serif");
    int size = DefaultFontSize;
    int style = 0;
    qint32 color = IniFont().color;
    int height = DefaultFontHeight;
    int charSet = IniFont().charSet;
    int pitch = IniFont().pitch;
};

int inRange(int value, int low, int high, int fallback)
{
    return value >= low && value <= high ? value : fallback;
}

void applyFontKeys(const FontKeys &keys, double pixelsPerInch, IniFont &font)
{
    const FontKeys defaults;
    font.font.setFamily(keys.name);
    font.font.setPointSize(inRange(keys.size, 1, LargestFontSize, defaults.size));
    setFontStyleBits(font.font, inRange(keys.style, 0, 15, defaults.style));
    font.color = keys.color;
    // Negative: the character height in pixels; positive: the cell height, taken as the character
    // height here; 0: the size alone counts.
    const int height = inRange(keys.height, -LargestFontSize, LargestFontSize, defaults.height);
    if (height != 0)
        font.font.setPointSizeF(std::abs(height) * 72.0 / pixelsPerInch);
    font.charSet = inRange(keys.charSet, 0, 255, defaults.charSet);
    font.pitch = inRange(keys.pitch, 0, 2, defaults.pitch);
    font.font.setFixedPitch(font.pitch == 2);
}

} // namespace

IniFont defaultIniFont()
{
    IniFont result;
    applyFontKeys(FontKeys(), screenPixelsPerInch(), result);
    return result;
}

QColor iniFontColor(qint32 value, const QPalette &palette)
{
    const auto bits = static_cast<quint32>(value);
    if (!(bits & SystemColorBit))
        return QColor(int(bits & 0xFF), int((bits >> 8) & 0xFF), int((bits >> 16) & 0xFF));

    switch (bits & 0xFF) {
    case 0: // scroll bar
    case 15: // button face
        return palette.color(QPalette::Button);
    case 1: // desktop
    case 4: // menu
    case 10: // active border
    case 11: // inactive border
    case 30: // menu bar
        return palette.color(QPalette::Window);
    case 2: // active caption
    case 13: // highlight
    case 27: // active caption gradient
    case 29: // menu highlight
        return palette.color(QPalette::Highlight);
    case 3: // inactive caption
    case 28: // inactive caption gradient
        return palette.color(QPalette::Mid);
    case 5: // window
        return palette.color(QPalette::Base);
    case 6: // window frame
    case 21: // 3-D dark shadow
        return palette.color(QPalette::Shadow);
    case 7: // menu text
    case 19: // inactive caption text
        return palette.color(QPalette::WindowText);
    case 9: // caption text
    case 14: // highlighted text
        return palette.color(QPalette::HighlightedText);
    case 12: // application workspace
    case 16: // button shadow
        return palette.color(QPalette::Dark);
    case 17: // grey text
        return palette.color(QPalette::Disabled, QPalette::Text);
    case 18: // button text
        return palette.color(QPalette::ButtonText);
    case 20: // button highlight
        return palette.color(QPalette::Light);
    case 22: // 3-D light
        return palette.color(QPalette::Midlight);
    case 23: // tooltip text
        return palette.color(QPalette::ToolTipText);
    case 24: // tooltip background
        return palette.color(QPalette::ToolTipBase);
    case 26: // hot-tracked item
        return palette.color(QPalette::Link);
    default: // 8, window text, and anything unknown
        return palette.color(QPalette::Text);
    }
}

int fontStyleBits(const QFont &font)
{
    return (font.italic() ? 1 : 0) | (font.bold() ? 2 : 0) | (font.underline() ? 4 : 0) | (font.strikeOut() ? 8 : 0);
}

void setFontStyleBits(QFont &font, int bits)
{
    font.setItalic(bits & 1);
    font.setBold(bits & 2);
    font.setUnderline(bits & 4);
    font.setStrikeOut(bits & 8);
}

struct TSettingsIniFile::Data
{
    CSimpleIniA ini {/*a_bIsUtf8=*/true, /*a_bMultiKey=*/false, /*a_bMultiLine=*/false};
};

TSettingsIniFile::TSettingsIniFile(const QString &fileName)
    : m_data(std::make_unique<Data>())
    , m_fileName(fileName)
    , m_pixelsPerInch(screenPixelsPerInch())
{
    m_data->ini.SetSpaces(false);
    m_data->ini.SetQuotes(false);
    m_data->ini.SetAllowKeyOnly(false);

    QFile file(fileName);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        m_readError = file.errorString();
        return;
    }
    QByteArray bytes = file.readAll();
    // What the parser cannot read is left out and named, and the file is kept before a rewrite without it.
    QStringList damage;
    // A zero byte would end the parser's text there, and a rewrite would lose everything after it.
    if (const qsizetype zeros = bytes.count('\0')) {
        damage << QStringLiteral("it holds %1 zero bytes, which are left out").arg(zeros);
        bytes.replace(QByteArrayView("\0", 1), QByteArrayView());
    }
    QString decoded = decodeFileText(bytes);
    if (const auto [first, count] = dropUnreadableLines(decoded); count == 1)
        damage << QStringLiteral("line %1 is neither a section nor a setting and is left out").arg(first);
    else if (count > 1)
        damage << QStringLiteral("%1 of its lines, from line %2 on, are neither sections nor settings and are left out")
                      .arg(count)
                      .arg(first);
    m_damage = damage.join(QStringLiteral("; "));
    m_trailingComment = trailingComment(decoded);
    const std::string text = decoded.toStdString();
    if (m_data->ini.LoadData(text) < 0)
        m_readError = QStringLiteral("the file could not be parsed");
    qCDebug(lcApp).noquote() << "settings read from" << fileName << m_damage << m_readError;
}

TSettingsIniFile::~TSettingsIniFile()
{
    if (!m_modified)
        return;
    try {
        UpdateFile();
    } catch (const std::exception &error) {
        qWarning("%s", error.what());
    }
}

QString TSettingsIniFile::ReadString(const QString &section, const QString &ident, const QString &defaultValue) const
{
    const char *value = m_data->ini.GetValue(section.toStdString().c_str(), ident.toStdString().c_str(), nullptr);
    return value ? QString::fromUtf8(value) : defaultValue;
}

void TSettingsIniFile::WriteString(const QString &section, const QString &ident, const QString &value)
{
    m_data->ini.SetValue(section.toStdString().c_str(), ident.toStdString().c_str(), storedValue(value).c_str());
    // A server address the person wrote with a password in it is never copied into a log.
    qCDebug(lcApp).noquote() << "setting" << section << ident << "="
                             << (isServerAddress(value) ? serverAddressWithoutSecrets(value) : value);
    m_modified = true;
}

int TSettingsIniFile::ReadInteger(const QString &section, const QString &ident, int defaultValue) const
{
    const char *value = m_data->ini.GetValue(section.toStdString().c_str(), ident.toStdString().c_str(), nullptr);
    if (!value)
        return defaultValue;
    return parseInteger(QString::fromUtf8(value)).value_or(defaultValue);
}

void TSettingsIniFile::WriteInteger(const QString &section, const QString &ident, int value)
{
    WriteString(section, ident, QString::number(value));
}

bool TSettingsIniFile::ReadBool(const QString &section, const QString &ident, bool defaultValue) const
{
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void TSettingsIniFile::WriteBool(const QString &section, const QString &ident, bool value)
{
    WriteString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

double TSettingsIniFile::ReadFloat(const QString &section, const QString &ident, double defaultValue) const
{
    const char *value = m_data->ini.GetValue(section.toStdString().c_str(), ident.toStdString().c_str(), nullptr);
    if (!value)
        return defaultValue;
    return parseFloat(QString::fromUtf8(value)).value_or(defaultValue);
}

void TSettingsIniFile::WriteFloat(const QString &section, const QString &ident, double value)
{
    WriteString(section, ident, QString::number(value, 'g', 15));
}

bool TSettingsIniFile::SectionExists(const QString &section) const
{
    return m_data->ini.GetSection(section.toStdString().c_str()) != nullptr;
}

bool TSettingsIniFile::ValueExists(const QString &section, const QString &ident) const
{
    return m_data->ini.GetValue(section.toStdString().c_str(), ident.toStdString().c_str(), nullptr) != nullptr;
}

QStringList TSettingsIniFile::ReadSections() const
{
    CSimpleIniA::TNamesDepend sections;
    m_data->ini.GetAllSections(sections);
    sections.sort(CSimpleIniA::Entry::LoadOrder());
    QStringList result;
    for (const CSimpleIniA::Entry &entry : sections) {
        if (*entry.pItem)
            result << QString::fromUtf8(entry.pItem);
    }
    return result;
}

QStringList TSettingsIniFile::ReadSection(const QString &section) const
{
    CSimpleIniA::TNamesDepend keys;
    m_data->ini.GetAllKeys(section.toStdString().c_str(), keys);
    keys.sort(CSimpleIniA::Entry::LoadOrder());
    QStringList result;
    for (const CSimpleIniA::Entry &entry : keys)
        result << QString::fromUtf8(entry.pItem);
    return result;
}

QStringList TSettingsIniFile::ReadSectionValues(const QString &section) const
{
    QStringList result;
    for (const QString &key : ReadSection(section))
        result << key + QLatin1Char('=') + ReadString(section, key, QString());
    return result;
}

void TSettingsIniFile::EraseSection(const QString &section)
{
    m_data->ini.Delete(section.toStdString().c_str(), nullptr);
    m_modified = true;
}

void TSettingsIniFile::DeleteKey(const QString &section, const QString &ident)
{
    m_data->ini.Delete(section.toStdString().c_str(), ident.toStdString().c_str());
    m_modified = true;
}

void TSettingsIniFile::ReadFont(const QString &section, const QString &prefix, IniFont &font) const
{
    auto key = [&prefix](const char *suffix) { return prefix + QLatin1String(suffix); };
    FontKeys keys;
    keys.name = ReadString(section, key("FontName"), keys.name);
    keys.size = ReadInteger(section, key("FontSize"), keys.size);
    keys.style = ReadInteger(section, key("FontStyle"), keys.style);
    keys.color = ReadInteger(section, key("FontColor"), keys.color);
    keys.height = ReadInteger(section, key("FontHeight"), keys.height);
    keys.charSet = ReadInteger(section, key("FontCharSet"), keys.charSet);
    keys.pitch = ReadInteger(section, key("FontPitch"), keys.pitch);
    applyFontKeys(keys, m_pixelsPerInch, font);
}

void TSettingsIniFile::WriteFont(const QString &section, const QString &prefix, const IniFont &font)
{
    auto key = [&prefix](const char *suffix) { return prefix + QLatin1String(suffix); };
    double points = font.font.pointSizeF();
    if (points <= 0 && font.font.pixelSize() > 0)
        points = font.font.pixelSize() * 72.0 / m_pixelsPerInch;
    if (points <= 0)
        points = -DefaultFontHeight * 72.0 / m_pixelsPerInch;
    const int pitch = font.font.fixedPitch() ? 2 : (font.pitch == 2 ? 0 : font.pitch);

    WriteString(section, key("FontName"), font.font.family());
    WriteInteger(section, key("FontSize"), qRound(points));
    WriteInteger(section, key("FontStyle"), fontStyleBits(font.font));
    WriteInteger(section, key("FontColor"), font.color);
    WriteInteger(section, key("FontHeight"), -qRound(points * m_pixelsPerInch / 72.0));
    WriteInteger(section, key("FontCharSet"), font.charSet);
    WriteInteger(section, key("FontPitch"), pitch);
}

void TSettingsIniFile::UpdateFile()
{
    if (!m_readError.isEmpty()) {
        throw EFileError(m_fileName, QStringLiteral("it could not be read (%1) and is left as it is").arg(m_readError));
    }
    std::string text;
    if (m_data->ini.Save(text) < 0)
        throw EFileError(m_fileName, QString());
    // The writer puts two blank lines between sections; one is what such files usually have. No value
    // holds a line break, so this touches only the layout.
    QByteArray data = QByteArray::fromStdString(text);
    while (data.contains("\n\n\n"))
        data.replace("\n\n\n", "\n\n");
    if (!m_trailingComment.isEmpty()) {
        if (!data.isEmpty() && !data.endsWith('\n'))
            data += '\n';
        data += m_trailingComment.toUtf8() + '\n';
    }
    if (!m_damage.isEmpty()) {
        const QString copy = damagedFileCopy();
        if (QFile::exists(m_fileName) && !QFile::rename(m_fileName, copy))
            throw EFileError(m_fileName, QStringLiteral("the damaged file could not be kept as '%1'").arg(copy));
        m_damage.clear();
    }
    writeFileAtomically(m_fileName, data);
    qCDebug(lcApp) << "settings written to" << m_fileName;
    m_modified = false;
}

QString TSettingsIniFile::damagedFileCopy() const
{
    QString copy = m_fileName + QStringLiteral(".bad");
    for (int n = 2; QFileInfo::exists(copy); ++n)
        copy = m_fileName + QStringLiteral(".bad%1").arg(n);
    return copy;
}

namespace {

// Window coordinates and sizes that any screen can show; beyond them a window cannot be placed.
constexpr int LargestCoordinate = 32767;
constexpr int LargestAlignment = 5;
constexpr int LargestGridAlignment = 3;
constexpr int LargestWindowState = 2;
constexpr int LargestViewType = 1;

// A value outside what its setting can mean counts as unreadable: it reads as the default.
int readIntegerIn(
    const TSettingsIniFile &ini, const QString &section, const QString &key, int defaultValue, int low, int high)
{
    return inRange(ini.ReadInteger(section, key, defaultValue), low, high, defaultValue);
}

double readRatio(const TSettingsIniFile &ini, const QString &section, const QString &key, double defaultValue)
{
    const double value = ini.ReadFloat(section, key, defaultValue);
    return value >= 0.0 && value <= 1.0 ? value : defaultValue;
}

} // namespace

AppSettings readSettings(const TSettingsIniFile &ini)
{
    const AppSettings defaults;
    AppSettings s;
    const QString app = QStringLiteral("App");
    s.State = readIntegerIn(ini, app, QStringLiteral("State"), defaults.State, 0, LargestWindowState);
    s.Width = readIntegerIn(ini, app, QStringLiteral("Width"), defaults.Width, 1, LargestCoordinate);
    s.Height = readIntegerIn(ini, app, QStringLiteral("Height"), defaults.Height, 1, LargestCoordinate);
    s.Top = readIntegerIn(ini, app, QStringLiteral("Top"), defaults.Top, -LargestCoordinate, LargestCoordinate);
    s.Left = readIntegerIn(ini, app, QStringLiteral("Left"), defaults.Left, -LargestCoordinate, LargestCoordinate);
    s.Version = ini.ReadFloat(app, QStringLiteral("Version"), defaults.Version);
    s.Database = ini.ReadString(app, QStringLiteral("Database"), defaults.Database);

    const QString view = QStringLiteral("View");
    s.SearchTreeRatio = readRatio(ini, view, QStringLiteral("SearchTreeRatio"), defaults.SearchTreeRatio);
    s.ShowSearchTree = ini.ReadInteger(view, QStringLiteral("ShowSearchTree"), 1) != 0;
    s.ShowSearchTreeToolBarCaptions
        = ini.ReadBool(view, QStringLiteral("ShowSearchTreeToolBarCaptions"), defaults.ShowSearchTreeToolBarCaptions);
    s.SearchTreeToolBarAlignment = readIntegerIn(ini, view, QStringLiteral("SearchTreeToolBarAlignment"),
        defaults.SearchTreeToolBarAlignment, 0, LargestAlignment);
    s.ShowEditToolBarCaptions
        = ini.ReadBool(view, QStringLiteral("ShowEditToolBarCaptions"), defaults.ShowEditToolBarCaptions);
    s.EditToolBarAlignment = readIntegerIn(
        ini, view, QStringLiteral("EditToolBarAlignment"), defaults.EditToolBarAlignment, 0, LargestAlignment);
    s.ShowSearchTabs = ini.ReadInteger(view, QStringLiteral("ShowSearchTabs"), 1) != 0;
    s.ShowSplashScreen = ini.ReadInteger(view, QStringLiteral("ShowSplashScreen"), 1) != 0;
    s.ShowSimpleInfoPanel = ini.ReadInteger(view, QStringLiteral("ShowSimpleInfoPanel"), 1) != 0;
    s.DBGridAlignment = readIntegerIn(
        ini, view, QStringLiteral("DBGridAlignment"), defaults.DBGridAlignment, 0, LargestGridAlignment);
    s.DBGridResultRatio = readRatio(ini, view, QStringLiteral("DBGridResultRatio"), defaults.DBGridResultRatio);
    s.ShowToolBarButtonNames = ini.ReadInteger(view, QStringLiteral("ShowToolBarButtonNames"), 1) != 0;
    ini.ReadFont(view, QStringLiteral("DBGridFont"), s.DBGridFont);
    ini.ReadFont(view, QStringLiteral("DBMemoFont"), s.DBMemoFont);
    s.ManualStartID = readIntegerIn(
        ini, view, QStringLiteral("ManualStartID"), defaults.ManualStartID, kManualStartIdMin, kManualStartIdMax);
    s.ResultsViewType
        = readIntegerIn(ini, view, QStringLiteral("ResultsViewType"), defaults.ResultsViewType, 0, LargestViewType);
    s.DeletedRecordsDays = readIntegerIn(
        ini, view, QStringLiteral("DeletedRecordsDays"), defaults.DeletedRecordsDays, 0, kDeletedRecordsDaysMax);
    return s;
}

void writeSettings(TSettingsIniFile &ini, const AppSettings &s)
{
    const QString app = QStringLiteral("App");
    ini.WriteInteger(app, QStringLiteral("State"), s.State);
    ini.WriteInteger(app, QStringLiteral("Width"), s.Width);
    ini.WriteInteger(app, QStringLiteral("Height"), s.Height);
    ini.WriteInteger(app, QStringLiteral("Top"), s.Top);
    ini.WriteInteger(app, QStringLiteral("Left"), s.Left);
    ini.WriteFloat(app, QStringLiteral("Version"), SettingsVersion);
    ini.WriteString(app, QStringLiteral("Database"), s.Database);

    const QString view = QStringLiteral("View");
    ini.WriteFloat(view, QStringLiteral("SearchTreeRatio"), s.SearchTreeRatio);
    ini.WriteInteger(view, QStringLiteral("ShowSearchTree"), s.ShowSearchTree ? 1 : 0);
    ini.WriteBool(view, QStringLiteral("ShowSearchTreeToolBarCaptions"), s.ShowSearchTreeToolBarCaptions);
    ini.WriteInteger(view, QStringLiteral("SearchTreeToolBarAlignment"), s.SearchTreeToolBarAlignment);
    ini.WriteBool(view, QStringLiteral("ShowEditToolBarCaptions"), s.ShowEditToolBarCaptions);
    ini.WriteInteger(view, QStringLiteral("EditToolBarAlignment"), s.EditToolBarAlignment);
    ini.WriteInteger(view, QStringLiteral("ShowSearchTabs"), s.ShowSearchTabs ? 1 : 0);
    ini.WriteInteger(view, QStringLiteral("ShowSplashScreen"), s.ShowSplashScreen ? 1 : 0);
    ini.WriteInteger(view, QStringLiteral("ResultsViewType"), s.ResultsViewType);
    ini.WriteInteger(view, QStringLiteral("DBGridAlignment"), s.DBGridAlignment);
    ini.WriteFloat(view, QStringLiteral("DBGridResultRatio"), s.DBGridResultRatio);
    ini.WriteInteger(view, QStringLiteral("ShowSimpleInfoPanel"), s.ShowSimpleInfoPanel ? 1 : 0);
    ini.WriteFont(view, QStringLiteral("DBGridFont"), s.DBGridFont);
    ini.WriteFont(view, QStringLiteral("DBMemoFont"), s.DBMemoFont);
    ini.WriteInteger(view, QStringLiteral("ManualStartID"), s.ManualStartID);
    ini.WriteInteger(view, QStringLiteral("DeletedRecordsDays"), s.DeletedRecordsDays);
}

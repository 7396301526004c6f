#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>
#include <QStringList>

#include <memory>

// A font as a settings file keeps it: Qt's font (face, size, style, pitch) plus what Qt's font does not
// carry: the stored colour value and the character set, both written back as they were read.
struct IniFont
{
    QFont font;
    // 0x00BBGGRR, or a system colour: the high bit set and the colour's index in the low byte.
    qint32 color = -2147483640;
    int charSet = 4;
    // 0 default, 1 variable, 2 fixed.
    int pitch = 0;

    bool operator==(const IniFont &) const = default;
};

// The font of a group without keys: "Ms Sans Serif" at a character height of 11 pixels.
IniFont defaultIniFont();
// The colour that a stored colour value stands for; system colours come from the palette.
QColor iniFontColor(qint32 value, const QPalette &palette);
// Style bits of a font group: 1 italic, 2 bold, 4 underline, 8 strike-out.
int fontStyleBits(const QFont &font);
void setFontStyleBits(QFont &font, int bits);

// A Windows-style INI file: names compared without regard to case, value = rest of the line, blanks
// around names and "=" ignored when reading, "Key=Value" when writing, order and comments kept.
// The file is read when the object is made; writes change the copy in memory, and UpdateFile (or the
// destructor, for changes not yet saved) replaces the file atomically.
class TSettingsIniFile
{
public:
    explicit TSettingsIniFile(const QString &fileName);
    ~TSettingsIniFile();
    TSettingsIniFile(const TSettingsIniFile &) = delete;
    TSettingsIniFile &operator=(const TSettingsIniFile &) = delete;

    QString FileName() const { return m_fileName; }

    QString ReadString(const QString &section, const QString &ident, const QString &defaultValue) const;
    void WriteString(const QString &section, const QString &ident, const QString &value);
    // Decimal text (also "0x" or "$" hexadecimal); a missing key or anything else gives the default.
    int ReadInteger(const QString &section, const QString &ident, int defaultValue) const;
    void WriteInteger(const QString &section, const QString &ident, int value);
    // An integer; any value but 0 is true. Written as "1" or "0".
    bool ReadBool(const QString &section, const QString &ident, bool defaultValue) const;
    void WriteBool(const QString &section, const QString &ident, bool value);
    // Read with "." or "," as the decimal separator, written with "." and up to 15 significant digits.
    double ReadFloat(const QString &section, const QString &ident, double defaultValue) const;
    void WriteFloat(const QString &section, const QString &ident, double value);

    bool SectionExists(const QString &section) const;
    bool ValueExists(const QString &section, const QString &ident) const;
    QStringList ReadSections() const;
    // The key names of a section, in file order.
    QStringList ReadSection(const QString &section) const;
    // "Key=Value" for every key of a section, in file order.
    QStringList ReadSectionValues(const QString &section) const;
    void EraseSection(const QString &section);
    void DeleteKey(const QString &section, const QString &ident);

    // Reads the seven keys of a font group in the order face name, size, style, colour, height,
    // character set, pitch; the height, read after the size, decides the size.
    void ReadFont(const QString &section, const QString &prefix, IniFont &font) const;
    void WriteFont(const QString &section, const QString &prefix, const IniFont &font);

    // Replaces the file with the current contents (temporary file, then rename). Throws EFileError; a
    // file that existed but could not be read is never overwritten, and a damaged one is first renamed to
    // damagedFileCopy().
    void UpdateFile();

    // What was wrong with the file as read (zero bytes, lines that are neither a section nor a setting: all
    // left out), or empty.
    QString damage() const { return m_damage; }
    // Where a damaged file is kept when it is rewritten: the first free of NUV.INI.bad, NUV.INI.bad2, ...
    QString damagedFileCopy() const;

private:
    struct Data;
    std::unique_ptr<Data> m_data;
    QString m_fileName;
    QString m_readError;
    QString m_damage;
    // Comment lines after the last entry, which the parser drops; written back at the end.
    QString m_trailingComment;
    double m_pixelsPerInch;
    bool m_modified = false;
};

// Every key of the sections App and View, with the defaults that stand for missing or unreadable values.
struct AppSettings
{
    int State = 0;
    int Width = 696;
    int Height = 480;
    int Top = 208;
    int Left = 282;
    double Version = 0.0;
    QString Database = QStringLiteral(".\\Data\\vessa.mdb");

    double SearchTreeRatio = 0.2;
    bool ShowSearchTree = true;
    bool ShowSearchTreeToolBarCaptions = true;
    int SearchTreeToolBarAlignment = 2;
    bool ShowEditToolBarCaptions = true;
    int EditToolBarAlignment = 1;
    bool ShowSearchTabs = true;
    bool ShowSplashScreen = true;
    bool ShowSimpleInfoPanel = true;
    int DBGridAlignment = 3;
    double DBGridResultRatio = 0.5;
    // Read, never written: the file keeps what the user put there.
    bool ShowToolBarButtonNames = true;
    IniFont DBGridFont = defaultIniFont();
    IniFont DBMemoFont = defaultIniFont();
    int ManualStartID = 1000000;
    int ResultsViewType = 0;
    // How many days deleted records are kept before start-up removes them; 0 keeps them for ever.
    int DeletedRecordsDays = 30;

    bool operator==(const AppSettings &) const = default;
};

// The version that every write records.
inline constexpr double SettingsVersion = 2.01;

// Reads App and View in the program's reading order. Leaves every other section alone.
AppSettings readSettings(const TSettingsIniFile &ini);
// Writes App (with Version = SettingsVersion) and View in the program's writing order, all but
// ShowToolBarButtonNames. Leaves every other section alone; the caller saves with UpdateFile.
void writeSettings(TSettingsIniFile &ini, const AppSettings &settings);

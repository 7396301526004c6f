#include "app/tsettingsinifile.h"
#include "store/filesync.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

using SettingsChange = std::function<void(AppSettings &)>;

QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void writeAll(const QString &path, const QByteArray &data)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(data);
}

IniFont makeFont(const QString &family, double points, int style, qint32 color, int charSet, int pitch)
{
    IniFont result;
    result.font.setFamily(family);
    result.font.setPointSizeF(points);
    setFontStyleBits(result.font, style);
    result.font.setFixedPitch(pitch == 2);
    result.color = color;
    result.charSet = charSet;
    result.pitch = pitch;
    return result;
}

// A value for every key that differs from its default.
AppSettings changedSettings()
{
    AppSettings s;
    s.State = 2;
    s.Width = 800;
    s.Height = 600;
    s.Top = 10;
    s.Left = -20;
    s.Version = 2.01;
    s.Database = QStringLiteral("D:\\Lib\\sermons.mdb");
    s.SearchTreeRatio = 0.35;
    s.ShowSearchTree = false;
    s.ShowSearchTreeToolBarCaptions = false;
    s.SearchTreeToolBarAlignment = 3;
    s.ShowEditToolBarCaptions = false;
    s.EditToolBarAlignment = 4;
    s.ShowSearchTabs = false;
    s.ShowSplashScreen = false;
    s.ShowSimpleInfoPanel = false;
    s.DBGridAlignment = 1;
    s.DBGridResultRatio = 0.25;
    s.DBGridFont = makeFont(QStringLiteral("Liberation Sans"), 12, 3, 255, 0, 1);
    s.DBMemoFont = makeFont(QStringLiteral("Liberation Mono"), 9, 4, -2147483633, 177, 2);
    s.ManualStartID = 2000000;
    s.ResultsViewType = 1;
    s.DeletedRecordsDays = 0;
    return s;
}

} // namespace

class TestSettingsIniFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyKeyRoundTripsInWritingOrder()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("NUV.INI"));
        const AppSettings written = changedSettings();
        {
            TSettingsIniFile ini(path);
            writeSettings(ini, written);
            ini.UpdateFile();
        }
        QCOMPARE(readAll(path),
            QByteArray("[App]\n"
                       "State=2\n"
                       "Width=800\n"
                       "Height=600\n"
                       "Top=10\n"
                       "Left=-20\n"
                       "Version=2.01\n"
                       "Database=D:\\Lib\\sermons.mdb\n"
                       "\n"
                       "[View]\n"
                       "SearchTreeRatio=0.35\n"
                       "ShowSearchTree=0\n"
                       "ShowSearchTreeToolBarCaptions=0\n"
                       "SearchTreeToolBarAlignment=3\n"
                       "ShowEditToolBarCaptions=0\n"
                       "EditToolBarAlignment=4\n"
                       "ShowSearchTabs=0\n"
                       "ShowSplashScreen=0\n"
                       "ResultsViewType=1\n"
                       "DBGridAlignment=1\n"
                       "DBGridResultRatio=0.25\n"
                       "ShowSimpleInfoPanel=0\n"
                       "DBGridFontFontName=Liberation Sans\n"
                       "DBGridFontFontSize=12\n"
                       "DBGridFontFontStyle=3\n"
                       "DBGridFontFontColor=255\n"
                       "DBGridFontFontHeight=-16\n"
                       "DBGridFontFontCharSet=0\n"
                       "DBGridFontFontPitch=1\n"
                       "DBMemoFontFontName=Liberation Mono\n"
                       "DBMemoFontFontSize=9\n"
                       "DBMemoFontFontStyle=4\n"
                       "DBMemoFontFontColor=-2147483633\n"
                       "DBMemoFontFontHeight=-12\n"
                       "DBMemoFontFontCharSet=177\n"
                       "DBMemoFontFontPitch=2\n"
                       "ManualStartID=2000000\n"
                       "DeletedRecordsDays=0\n"));

        TSettingsIniFile ini(path);
        AppSettings expected = written;
        // Never written, so it reads as its default.
        expected.ShowToolBarButtonNames = true;
        QCOMPARE(readSettings(ini), expected);
    }

    void versionIsAlwaysWrittenAsCurrent()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("NUV.INI"));
        writeAll(path, "[App]\nVersion=1.1\n");
        TSettingsIniFile ini(path);
        AppSettings settings = readSettings(ini);
        QCOMPARE(settings.Version, 1.1);
        writeSettings(ini, settings);
        QCOMPARE(ini.ReadString(QStringLiteral("App"), QStringLiteral("Version"), QString()), QStringLiteral("2.01"));
        QCOMPARE(ini.ReadFloat(QStringLiteral("App"), QStringLiteral("Version"), 0.0), SettingsVersion);
    }

    void readingDefaults_data()
    {
        QTest::addColumn<bool>("fileExists");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("missing file") << false << QByteArray();
        QTest::newRow("empty file") << true << QByteArray();
        QTest::newRow("keys without sections") << true << QByteArray("State=2\nWidth=800\nManualStartID=5\n");
        QTest::newRow("only other sections")
            << true << QByteArray("[SearchTree]\nCount=2\n[Misc]\nWidth=900\n; Width=901\n");
        QTest::newRow("unreadable values") << true
                                           << QByteArray("[App]\nState=two\nWidth=800px\nHeight=\nTop=1e3\nLeft=--5\n"
                                                         "Version=v2\n[View]\nSearchTreeRatio=a\nShowSearchTree=yes\n"
                                                         "ShowSearchTreeToolBarCaptions=off\n"
                                                         "SearchTreeToolBarAlignment=99999999999\n"
                                                         "ShowEditToolBarCaptions=x\nEditToolBarAlignment=1.5\n"
                                                         "ShowSearchTabs=\nShowSplashScreen=no\n"
                                                         "ShowSimpleInfoPanel=#\nDBGridAlignment=0x\n"
                                                         "DBGridResultRatio=nan\nShowToolBarButtonNames=on\n"
                                                         "DBGridFontFontSize=big\nDBGridFontFontStyle=bold\n"
                                                         "DBGridFontFontColor=red\nDBGridFontFontHeight=-\n"
                                                         "DBGridFontFontCharSet=x\nDBGridFontFontPitch=y\n"
                                                         "DBMemoFontFontHeight=-100000\nDBMemoFontFontSize=0\n"
                                                         "ManualStartID=$\nResultsViewType=simple\n");
        static const char junk[] = "\x00\xff\xfe[App\n=\n[]\n\x01=\x02\n";
        QTest::newRow("binary junk") << true << QByteArray(junk, sizeof(junk) - 1);
    }

    void readingDefaults()
    {
        QFETCH(bool, fileExists);
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("NUV.INI"));
        if (fileExists)
            writeAll(path, content);
        TSettingsIniFile ini(path);
        QCOMPARE(readSettings(ini), AppSettings());
    }

    // Values a setting cannot mean read as its default, as unreadable ones do; the limits themselves are kept.
    void outOfRangeValues_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<SettingsChange>("change");
        const SettingsChange none = [](AppSettings &) {};
        QTest::newRow("font height at the integer limit")
            << QByteArray("[View]\nDBGridFontFontHeight=-2147483648\nDBMemoFontFontHeight=2147483647\n") << none;
        QTest::newRow("font size and height beyond any font")
            << QByteArray("[View]\nDBGridFontFontSize=1001\nDBGridFontFontHeight=-1001\n") << none;
        QTest::newRow("font style, character set and pitch out of range")
            << QByteArray("[View]\nDBGridFontFontStyle=16\nDBGridFontFontCharSet=256\nDBGridFontFontPitch=3\n"
                          "DBMemoFontFontStyle=-1\nDBMemoFontFontCharSet=-1\nDBMemoFontFontPitch=-1\n")
            << none;
        QTest::newRow("tree ratio beyond any width") << QByteArray("[View]\nSearchTreeRatio=1e308\n") << none;
        QTest::newRow("negative ratios") << QByteArray("[View]\nSearchTreeRatio=-0.1\nDBGridResultRatio=-5\n") << none;
        QTest::newRow("result ratio above one") << QByteArray("[View]\nDBGridResultRatio=1.5\n") << none;
        QTest::newRow("grid alignment 99") << QByteArray("[View]\nDBGridAlignment=99\n") << none;
        QTest::newRow("toolbar alignments -1 and 6")
            << QByteArray("[View]\nSearchTreeToolBarAlignment=-1\nEditToolBarAlignment=6\n") << none;
        QTest::newRow("window state 3") << QByteArray("[App]\nState=3\n") << none;
        QTest::newRow("negative window state") << QByteArray("[App]\nState=-1\n") << none;
        QTest::newRow("empty and negative sizes") << QByteArray("[App]\nWidth=0\nHeight=-480\n") << none;
        QTest::newRow("sizes beyond any screen") << QByteArray("[App]\nWidth=2147483647\nHeight=40000\n") << none;
        QTest::newRow("positions beyond any screen") << QByteArray("[App]\nTop=-2147483648\nLeft=2147483647\n") << none;
        QTest::newRow("view type 2") << QByteArray("[View]\nResultsViewType=2\n") << none;
        QTest::newRow("manual start ID below its range") << QByteArray("[View]\nManualStartID=999999\n") << none;
        QTest::newRow("manual start ID above its range") << QByteArray("[View]\nManualStartID=10000000\n") << none;

        QTest::newRow("ratios at their limits")
            << QByteArray("[View]\nSearchTreeRatio=0\nDBGridResultRatio=1\n") << SettingsChange([](AppSettings &s) {
                   s.SearchTreeRatio = 0;
                   s.DBGridResultRatio = 1;
               });
        QTest::newRow("alignments at their limits")
            << QByteArray("[View]\nSearchTreeToolBarAlignment=0\nEditToolBarAlignment=5\nDBGridAlignment=0\n")
            << SettingsChange([](AppSettings &s) {
                   s.SearchTreeToolBarAlignment = 0;
                   s.EditToolBarAlignment = 5;
                   s.DBGridAlignment = 0;
               });
        QTest::newRow("state, view type and start ID at their limits")
            << QByteArray("[App]\nState=2\n[View]\nResultsViewType=1\nManualStartID=9999999\n")
            << SettingsChange([](AppSettings &s) {
                   s.State = 2;
                   s.ResultsViewType = 1;
                   s.ManualStartID = 9999999;
               });
        QTest::newRow("a window off the screen is still a window")
            << QByteArray("[App]\nTop=-20\nLeft=5000\nWidth=1\nHeight=32767\n") << SettingsChange([](AppSettings &s) {
                   s.Top = -20;
                   s.Left = 5000;
                   s.Width = 1;
                   s.Height = 32767;
               });
    }

    void outOfRangeValues()
    {
        QFETCH(QByteArray, content);
        QFETCH(SettingsChange, change);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("NUV.INI"));
        writeAll(path, content);
        TSettingsIniFile ini(path);
        AppSettings expected;
        change(expected);
        QCOMPARE(readSettings(ini), expected);
    }

    void valueEncodings_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<SettingsChange>("change");
        QTest::newRow("blanks around names and equals sign") << QByteArray("  [ App ]  \n   Width   =   800   \n")
                                                             << SettingsChange([](AppSettings &s) { s.Width = 800; });
        QTest::newRow("names without regard to case")
            << QByteArray("[app]\nWIDTH=800\n[VIEW]\nshowsearchtabs=0\n") << SettingsChange([](AppSettings &s) {
                   s.Width = 800;
                   s.ShowSearchTabs = false;
               });
        QTest::newRow("Windows line ends")
            << QByteArray("[App]\r\nWidth=800\r\nHeight=700\r\n") << SettingsChange([](AppSettings &s) {
                   s.Width = 800;
                   s.Height = 700;
               });
        QTest::newRow("negative and hexadecimal integers")
            << QByteArray("[App]\nLeft=-5\nWidth=0x320\nHeight=$1F4\n") << SettingsChange([](AppSettings &s) {
                   s.Left = -5;
                   s.Width = 800;
                   s.Height = 500;
               });
        QTest::newRow("decimal comma and point") << QByteArray("[View]\nSearchTreeRatio=0,35\nDBGridResultRatio=0.75\n")
                                                 << SettingsChange([](AppSettings &s) {
                                                        s.SearchTreeRatio = 0.35;
                                                        s.DBGridResultRatio = 0.75;
                                                    });
        QTest::newRow("any integer but 0 is true")
            << QByteArray("[View]\nShowSearchTreeToolBarCaptions=0\nShowEditToolBarCaptions=5\nShowSearchTree=-1\n"
                          "ShowSearchTabs=0\nShowSplashScreen=2\nShowToolBarButtonNames=0\n")
            << SettingsChange([](AppSettings &s) {
                   s.ShowSearchTreeToolBarCaptions = false;
                   s.ShowSearchTabs = false;
                   s.ShowToolBarButtonNames = false;
               });
        QTest::newRow("text is the rest of the line")
            << QByteArray("[App]\nDatabase= C:\\My Data\\a=b.mdb ; not a comment\n")
            << SettingsChange(
                   [](AppSettings &s) { s.Database = QStringLiteral("C:\\My Data\\a=b.mdb ; not a comment"); });
        QTest::newRow("empty text") << QByteArray("[App]\nDatabase=\n")
                                    << SettingsChange([](AppSettings &s) { s.Database.clear(); });
        QTest::newRow("Windows-1252 text")
            << QByteArray("[App]\nDatabase=C:\\Caf\xe9\\\x93Vessa\x94.mdb\n")
            << SettingsChange([](AppSettings &s) { s.Database = QStringLiteral(u"C:\\Café\\\u201cVessa\u201d.mdb"); });
        QTest::newRow("UTF-8 text with signature")
            << QByteArray("\xEF\xBB\xBF[App]\nDatabase=C:\\Caf\xc3\xa9.mdb\n")
            << SettingsChange([](AppSettings &s) { s.Database = QStringLiteral(u"C:\\Café.mdb"); });
        QTest::newRow("comment lines") << QByteArray("; settings\n[App]\n;Width=1\n# Width=2\nWidth=3\n")
                                       << SettingsChange([](AppSettings &s) { s.Width = 3; });
    }

    void valueEncodings()
    {
        QFETCH(QByteArray, content);
        QFETCH(SettingsChange, change);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("NUV.INI"));
        writeAll(path, content);
        TSettingsIniFile ini(path);
        AppSettings expected;
        change(expected);
        QCOMPARE(readSettings(ini), expected);
    }

    void fontReading_data()
    {
        QTest::addColumn<QByteArray>("keys");
        QTest::addColumn<QString>("family");
        QTest::addColumn<double>("pixels");
        QTest::addColumn<int>("style");
        QTest::addColumn<qint32>("color");
        QTest::addColumn<QColor>("shownColor");
        QTest::addColumn<int>("charSet");
        QTest::addColumn<bool>("fixedPitch");

        const QPalette palette = QGuiApplication::palette();
        const QColor windowText = palette.color(QPalette::Text);
        QTest::newRow("no keys: Ms Sans Serif at height -11")
            << QByteArray() << "Ms Sans Serif" << 11.0 << 0 << -2147483640 << windowText << 4 << false;
        QTest::newRow("style 3 bold italic")
            << QByteArray("FontStyle=3\n") << "Ms Sans Serif" << 11.0 << 3 << -2147483640 << windowText << 4 << false;
        QTest::newRow("style 2 bold only")
            << QByteArray("FontStyle=2\n") << "Ms Sans Serif" << 11.0 << 2 << -2147483640 << windowText << 4 << false;
        QTest::newRow("style 1 italic only")
            << QByteArray("FontStyle=1\n") << "Ms Sans Serif" << 11.0 << 1 << -2147483640 << windowText << 4 << false;
        QTest::newRow("style 12 underline and strike-out")
            << QByteArray("FontStyle=12\n") << "Ms Sans Serif" << 11.0 << 12 << -2147483640 << windowText << 4 << false;
        QTest::newRow("height decides over size") << QByteArray("FontName=Arial\nFontSize=8\nFontHeight=-16\n")
                                                  << "Arial" << 16.0 << 0 << -2147483640 << windowText << 4 << false;
        QTest::newRow("height 0 leaves the size") << QByteArray("FontSize=9\nFontHeight=0\n") << "Ms Sans Serif" << 12.0
                                                  << 0 << -2147483640 << windowText << 4 << false;
        QTest::newRow("unreadable height gives -11") << QByteArray("FontSize=20\nFontHeight=tall\n") << "Ms Sans Serif"
                                                     << 11.0 << 0 << -2147483640 << windowText << 4 << false;
        QTest::newRow("red as 0x0000FF") << QByteArray("FontColor=255\n") << "Ms Sans Serif" << 11.0 << 0 << 255
                                         << QColor(255, 0, 0) << 4 << false;
        QTest::newRow("blue as 0xFF0000") << QByteArray("FontColor=16711680\n") << "Ms Sans Serif" << 11.0 << 0
                                          << 16711680 << QColor(0, 0, 255) << 4 << false;
        QTest::newRow("system button face") << QByteArray("FontColor=-2147483633\n") << "Ms Sans Serif" << 11.0 << 0
                                            << -2147483633 << palette.color(QPalette::Button) << 4 << false;
        QTest::newRow("character set and fixed pitch kept")
            << QByteArray("FontName=Courier New\nFontCharSet=177\nFontPitch=2\n") << "Courier New" << 11.0 << 0
            << -2147483640 << windowText << 177 << true;
    }

    void fontReading()
    {
        QFETCH(QByteArray, keys);
        QFETCH(QString, family);
        QFETCH(double, pixels);
        QFETCH(int, style);
        QFETCH(qint32, color);
        QFETCH(QColor, shownColor);
        QFETCH(int, charSet);
        QFETCH(bool, fixedPitch);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("NUV.INI"));
        QByteArray content = "[View]\n";
        for (const QByteArray &line : keys.split('\n')) {
            if (!line.isEmpty())
                content += "DBGridFont" + line + '\n';
        }
        writeAll(path, content);
        TSettingsIniFile ini(path);
        // Whatever the font held before, every property comes from the group.
        IniFont font = makeFont(QStringLiteral("Old Face"), 30, 15, 1, 2, 2);
        ini.ReadFont(QStringLiteral("View"), QStringLiteral("DBGridFont"), font);

        QCOMPARE(font.font.family(), family);
        QVERIFY2(qAbs(font.font.pointSizeF() * 96.0 / 72.0 - pixels) < 1e-9, qPrintable(font.font.toString()));
        QCOMPARE(fontStyleBits(font.font), style);
        QCOMPARE(font.color, color);
        QCOMPARE(iniFontColor(font.color, QGuiApplication::palette()), shownColor);
        QCOMPARE(font.charSet, charSet);
        QCOMPARE(font.font.fixedPitch(), fixedPitch);
    }

    void fontWriting_data()
    {
        QTest::addColumn<IniFont>("font");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("default font") << defaultIniFont()
                                      << QStringList {"FontName=Ms Sans Serif", "FontSize=8", "FontStyle=0",
                                             "FontColor=-2147483640", "FontHeight=-11", "FontCharSet=4", "FontPitch=0"};
        QTest::newRow("bold italic 12 points") << makeFont(QStringLiteral("Arial"), 12, 3, 0, 0, 1)
                                               << QStringList {"FontName=Arial", "FontSize=12", "FontStyle=3",
                                                      "FontColor=0", "FontHeight=-16", "FontCharSet=0", "FontPitch=1"};
        QTest::newRow("underline and strike-out")
            << makeFont(QStringLiteral("Arial"), 10, 12, 128, 238, 0)
            << QStringList {"FontName=Arial", "FontSize=10", "FontStyle=12", "FontColor=128", "FontHeight=-13",
                   "FontCharSet=238", "FontPitch=0"};
        IniFont pixelSized = makeFont(QStringLiteral("Liberation Serif"), 10, 0, 0, 4, 0);
        pixelSized.font.setPixelSize(20);
        QTest::newRow("font sized in pixels") << pixelSized
                                              << QStringList {"FontName=Liberation Serif", "FontSize=15", "FontStyle=0",
                                                     "FontColor=0", "FontHeight=-20", "FontCharSet=4", "FontPitch=0"};
        IniFont nowVariable = makeFont(QStringLiteral("Arial"), 10, 0, 0, 4, 2);
        nowVariable.font.setFixedPitch(false);
        QTest::newRow("fixed pitch given up for a variable face")
            << nowVariable
            << QStringList {"FontName=Arial", "FontSize=10", "FontStyle=0", "FontColor=0", "FontHeight=-13",
                   "FontCharSet=4", "FontPitch=0"};
    }

    void fontWriting()
    {
        QFETCH(IniFont, font);
        QFETCH(QStringList, keys);
        QTemporaryDir dir;
        TSettingsIniFile ini(dir.filePath(QStringLiteral("NUV.INI")));
        ini.WriteFont(QStringLiteral("View"), QStringLiteral("DBMemoFont"), font);
        QStringList expected;
        for (const QString &key : keys)
            expected << QStringLiteral("DBMemoFont") + key;
        QCOMPARE(ini.ReadSectionValues(QStringLiteral("View")), expected);
    }

    void rewriteKeepsWhatItDoesNotOwn()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("NUV.INI"));
        writeAll(path,
            "; NUV settings\n"
            "\n"
            "[app]\n"
            "Width = 900\n"
            "Extra=keep me\n"
            "\n"
            "[SearchTree]\n"
            "Count=2\n"
            "Item1=Folder|Grace\n"
            "; a note about Item2\n"
            "Item2=Search|Hope\n"
            "\n"
            "[View]\n"
            "ShowToolBarButtonNames=0\n"
            "Unknown=7\n");
        {
            TSettingsIniFile ini(path);
            const AppSettings settings = readSettings(ini);
            QCOMPARE(settings.Width, 900);
            QCOMPARE(settings.ShowToolBarButtonNames, false);
            writeSettings(ini, settings);
            ini.UpdateFile();
        }
        const QByteArray text = readAll(path);
        QVERIFY2(text.startsWith("; NUV settings\n\n[app]\nWidth=900\nExtra=keep me\nState=0\n"), text.constData());
        QVERIFY2(
            text.contains("[SearchTree]\nCount=2\nItem1=Folder|Grace\n\n; a note about Item2\nItem2=Search|Hope\n"),
            text.constData());
        QVERIFY2(text.contains("[View]\nShowToolBarButtonNames=0\nUnknown=7\nSearchTreeRatio=0.2\n"), text.constData());
        QVERIFY(text.endsWith("ManualStartID=1000000\nDeletedRecordsDays=30\n"));

        TSettingsIniFile again(path);
        QCOMPARE(again.ReadSections(), QStringList({"app", "SearchTree", "View"}));
        QCOMPARE(again.ReadSectionValues(QStringLiteral("SearchTree")),
            QStringList({"Count=2", "Item1=Folder|Grace", "Item2=Search|Hope"}));
        QCOMPARE(again.ReadBool(QStringLiteral("View"), QStringLiteral("ShowToolBarButtonNames"), true), false);
    }

    // Comment lines after the last setting have no entry to go with; they stay at the end of the file.
    void aCommentAtTheEndIsKept_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("end");
        QTest::newRow("on the last line, without a line break")
            << QByteArray("[App]\nTop=5\n; keep me") << QByteArray("Top=6\n; keep me\n");
        QTest::newRow("several lines after a blank one")
            << QByteArray("[App]\r\nTop=5\r\n\r\n; one\r\n\r\n# two\r\n\r\n") << QByteArray("Top=6\n; one\n\n# two\n");
        QTest::newRow("after a section without settings")
            << QByteArray("[App]\nTop=5\n[Empty]\n; keep me\n") << QByteArray("[Empty]\n; keep me\n");
        QTest::newRow("a file of comments only") << QByteArray("; only a note\n") << QByteArray("; only a note\n");
    }

    void aCommentAtTheEndIsKept()
    {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, end);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("NUV.INI"));
        writeAll(path, content);
        {
            TSettingsIniFile ini(path);
            if (ini.SectionExists(QStringLiteral("App")))
                ini.WriteInteger(QStringLiteral("App"), QStringLiteral("Top"), 6);
            ini.UpdateFile();
        }
        const QByteArray text = readAll(path);
        QVERIFY2(text.endsWith(end), text.constData());
        for (const QByteArray &comment : {QByteArray("; keep me"), QByteArray("; one"), QByteArray("; only a note")})
            QVERIFY2(text.count(comment) == (content.contains(comment) ? 1 : 0), text.constData());
        writeAll(path, text);
        {
            TSettingsIniFile again(path);
            again.UpdateFile();
        }
        QCOMPARE(readAll(path), text);
    }

    void sectionAndKeyOperations()
    {
        QTemporaryDir dir;
        TSettingsIniFile ini(dir.filePath(QStringLiteral("NUV.INI")));
        const QString tree = QStringLiteral("SearchTree");
        QVERIFY(!ini.SectionExists(tree));
        ini.WriteInteger(tree, QStringLiteral("Count"), 2);
        ini.WriteString(tree, QStringLiteral("Item1"), QStringLiteral("first"));
        ini.WriteString(tree, QStringLiteral("Item2"), QStringLiteral("second"));
        QVERIFY(ini.SectionExists(QStringLiteral("searchtree")));
        QVERIFY(ini.ValueExists(tree, QStringLiteral("ITEM1")));
        QCOMPARE(ini.ReadSection(tree), QStringList({"Count", "Item1", "Item2"}));

        ini.DeleteKey(tree, QStringLiteral("item1"));
        QCOMPARE(ini.ReadSection(tree), QStringList({"Count", "Item2"}));
        ini.WriteString(tree, QStringLiteral("Item2"), QStringLiteral("changed"));
        QCOMPARE(ini.ReadSectionValues(tree), QStringList({"Count=2", "Item2=changed"}));

        ini.EraseSection(tree);
        QVERIFY(!ini.SectionExists(tree));
        QCOMPARE(ini.ReadString(tree, QStringLiteral("Count"), QStringLiteral("none")), QStringLiteral("none"));
    }

    void lineBreaksInValuesCannotAddKeys()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("NUV.INI"));
        {
            TSettingsIniFile ini(path);
            ini.WriteString(
                QStringLiteral("SearchTree"), QStringLiteral("Item1"), QStringLiteral("Grace\n[App]\r\nState=9"));
            ini.UpdateFile();
        }
        TSettingsIniFile ini(path);
        QCOMPARE(ini.ReadSections(), QStringList {"SearchTree"});
        QCOMPARE(ini.ReadString(QStringLiteral("SearchTree"), QStringLiteral("Item1"), QString()),
            QStringLiteral("Grace [App] State=9"));
    }

    void savingIsAtomic()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("NUV.INI"));
        writeAll(path, "[App]\nWidth=1\n");
        {
            TSettingsIniFile ini(path);
            ini.WriteInteger(QStringLiteral("App"), QStringLiteral("Width"), 2);
            ini.UpdateFile();
            ini.WriteInteger(QStringLiteral("App"), QStringLiteral("Width"), 3);
            // Not yet saved: the file still holds the last saved state.
            QCOMPARE(readAll(path), QByteArray("[App]\nWidth=2\n"));
        }
        // Changes left unsaved are saved when the object goes away.
        QCOMPARE(readAll(path), QByteArray("[App]\nWidth=3\n"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList {"NUV.INI"});
    }

    // Lines the file cannot mean are named and left out; the settings around them keep their sections, and the
    // file is kept before it is rewritten without them.
    void unreadableLines_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QList<QStringList>>("sections");
        const QString none;
        QTest::newRow("a section header without its bracket")
            << QByteArray("[App]\nTop=5\n[Vie\nLeft=7\n[View]\nUnknown=1\n")
            << QStringLiteral("line 3 is neither a section nor a setting and is left out")
            << QList<QStringList> {{"App", "Top=5", "Left=7"}, {"View", "Unknown=1"}};
        QTest::newRow("a line without an equals sign")
            << QByteArray("[App]\nTop=5\njunk\nLeft=7\n")
            << QStringLiteral("line 3 is neither a section nor a setting and is left out")
            << QList<QStringList> {{"App", "Top=5", "Left=7"}};
        QTest::newRow("several such lines with CR LF")
            << QByteArray("[App]\r\nTop=5\r\n\r\nx\r\n[y\r\nz\r\nLeft=7\r\n")
            << QStringLiteral("3 of its lines, from line 4 on, are neither sections nor settings and are left out")
            << QList<QStringList> {{"App", "Top=5", "Left=7"}};
        QTest::newRow("lines that a CR alone ends")
            << QByteArray("[App]\rTop=5\r[Vie\rLeft=7\r")
            << QStringLiteral("line 3 is neither a section nor a setting and is left out")
            << QList<QStringList> {{"App", "Top=5", "Left=7"}};
        QTest::newRow("zero bytes and a broken header")
            << QByteArray("[App]\nTop=5\n[Vi\0ew\nLeft=7\n", 26)
            << QStringLiteral("it holds 1 zero bytes, which are left out; line 3 is neither a section nor a setting "
                              "and is left out")
            << QList<QStringList> {{"App", "Top=5", "Left=7"}};
        QTest::newRow("comments, blank lines and blanks around names are readable")
            << QByteArray("; note\n# note\n\n [App] \n  \n Top = 5\n") << none << QList<QStringList> {{"App", "Top=5"}};
    }

    void unreadableLines()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, damage);
        QFETCH(QList<QStringList>, sections);
        const auto contents = [](const TSettingsIniFile &ini) {
            QList<QStringList> found;
            for (const QString &section : ini.ReadSections())
                found << (QStringList {section} + ini.ReadSectionValues(section));
            return found;
        };
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("NUV.INI"));
        writeAll(path, content);
        {
            TSettingsIniFile ini(path);
            QCOMPARE(ini.damage(), damage);
            QCOMPARE(contents(ini), sections);
            ini.WriteInteger(QStringLiteral("App"), QStringLiteral("Top"), 5);
            ini.UpdateFile();
        }
        const TSettingsIniFile written(path);
        QVERIFY(written.damage().isEmpty());
        QCOMPARE(contents(written), sections);
        QCOMPARE(QFile::exists(path + QStringLiteral(".bad")), !damage.isEmpty());
        if (!damage.isEmpty())
            QCOMPARE(readAll(path + QStringLiteral(".bad")), content);
    }

    // A file cut short by a crash ends in zero bytes; they end nothing, and the file is kept before it is rewritten.
    void zeroBytesEndNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("NUV.INI"));
        const QByteArray damaged
            = QByteArrayLiteral("[App]\nTop=5\nDatabase=C:\\Lib\0\0rary\\v.mdb\n[View]\nUnknown=7\n"
                                "[SearchTree]\nItemCount=1\nItem1=Folder\n")
            + QByteArray(64, '\0');
        writeAll(path, damaged);
        writeAll(path + QStringLiteral(".bad"), "an older copy");
        {
            TSettingsIniFile ini(path);
            QVERIFY(!ini.damage().isEmpty());
            QCOMPARE(ini.damagedFileCopy(), path + QStringLiteral(".bad2"));
            const AppSettings settings = readSettings(ini);
            QCOMPARE(settings.Top, 5);
            QCOMPARE(settings.Database, QStringLiteral("C:\\Library\\v.mdb"));
            QCOMPARE(ini.ReadSectionValues(QStringLiteral("SearchTree")), QStringList({"ItemCount=1", "Item1=Folder"}));
            writeSettings(ini, settings);
            ini.UpdateFile();
        }
        QCOMPARE(readAll(path + QStringLiteral(".bad2")), damaged);
        QCOMPARE(readAll(path + QStringLiteral(".bad")), QByteArray("an older copy"));
        QVERIFY(!readAll(path).contains('\0'));

        TSettingsIniFile again(path);
        QVERIFY(again.damage().isEmpty());
        QCOMPARE(again.ReadString(QStringLiteral("View"), QStringLiteral("Unknown"), QString()), QStringLiteral("7"));
        QCOMPARE(again.ReadSectionValues(QStringLiteral("SearchTree")), QStringList({"ItemCount=1", "Item1=Folder"}));
        again.WriteInteger(QStringLiteral("App"), QStringLiteral("Top"), 6);
        again.UpdateFile();
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({"NUV.INI", "NUV.INI.bad", "NUV.INI.bad2"}));
    }

    void unreadableFileIsNeverOverwritten()
    {
        QTemporaryDir dir;
        // A folder where the file should be: it exists but cannot be read as a file.
        const QString path = dir.filePath(QStringLiteral("NUV.INI"));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("NUV.INI")));
        TSettingsIniFile ini(path);
        QCOMPARE(readSettings(ini), AppSettings());
        writeSettings(ini, AppSettings());
        try {
            ini.UpdateFile();
            QFAIL("no error");
        } catch (const EFileError &error) {
            QVERIFY2(QString::fromUtf8(error.what()).contains(path), error.what());
        }
        QVERIFY(QFileInfo(path).isDir());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Unable to write file"));
    }
};

QTEST_MAIN(TestSettingsIniFile)
#include "tst_settingsinifile.moc"

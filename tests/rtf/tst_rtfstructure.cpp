// What word processors put around the text: tables, lists, notes, shapes, code pages and symbol fonts.
#include "rtf/codepage.h"
#include "rtf/rtfreader.h"
#include "rtf/rtfwriter.h"
#include "rtfdescribe.h"
#include "support/fixturepaths.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>

namespace {

QByteArray fixture(const char *name)
{
    QFile file(QStringLiteral(NUV_FIXTURES_DIR "/real/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray pngHex()
{
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toHex();
}

QString read(const QByteArray &rtf)
{
    QTextDocument doc;
    if (!readRtf(rtf, &doc).isRich())
        return QStringLiteral("(not rich)");
    return describe(doc);
}

} // namespace

class TestRtfStructure : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsWhatWritersWrite_data();
    void readsWhatWritersWrite();
    void decodesEveryCharset_data();
    void decodesEveryCharset();
    void tableKeepsWidthsBordersAndMerges();
    void listsTablesAndPicturesRoundTrip();
    void metafileIsWrittenBackAsItCame();
    void nonLatinFontNamesRoundTrip();
};

void TestRtfStructure::readsWhatWritersWrite_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");

    const QByteArray png = pngHex();
    const std::pair<const char *, const char *> files[] = {
        {"midgroup-star.rtf", "[The quick brown fox]"},
        {"deep999.rtf", "[Hello]"},
        {"deep1001.rtf", "[Hello]"},
        {"deep1100.rtf", "[Hello]"},
        {"macjapanese.rtf", "[お読み|HiraKakuPro-W3]"},
        {"footnote.rtf", "[Text.][1|sup]¶[1. See the source.]"},
        {"cjk-fontname.rtf", "[abc|宋体]"},
    };
    for (const auto &[name, expected] : files) {
        const QByteArray bytes = fixture(name);
        if (bytes.isEmpty())
            QSKIP("the real-file fixtures are not there (NUV_FIXTURES_DIR)");
        QTest::newRow(name) << bytes << QString::fromUtf8(expected);
    }

    QTest::newRow("a star in the middle of a group marks one word")
        << QByteArray(R"({\rtf1{\b\*\cs7 bold {\*\fldinst X} kept}{ \*\unknown skipped}\par})") << "[bold  kept|b][ ]";
    QTest::newRow("formatting beyond the depth limit lasts to the deepest group's end")
        << QByteArray("{\\rtf1 " + QByteArray(1005, '{') + "a{\\b b}c" + QByteArray(1005, '}') + " d}")
        << "[a][bc|b][ d]";
    QTest::newRow("a picture beyond the depth limit is passed over") << QByteArray(
        "{\\rtf1 " + QByteArray(1002, '{') + "a{\\pict\\pngblip " + png + "}b" + QByteArray(1002, '}') + "}")
                                                                     << "[ab]";
    QTest::newRow("rows of cells, the second without its own definition") << QByteArray(
        R"({\rtf1\pard before\par\trowd\cellx1000\cellx2000\pard\intbl a\cell b\par b2\cell\row)"
        R"(\pard\intbl c\cell d\cell\row\pard after\par})") << "[before]¶{[a]|[b]¶[b2]/[c]|[d]}¶[after]";
    QTest::newRow("a cell as wide as two of another row spans them") << QByteArray(
        R"({\rtf1\trowd\cellx1000\cellx2000\pard\intbl a\cell b\cell\row)"
        R"(\trowd\cellx2000\pard\intbl wide\cell\row\trowd\cellx1000\cellx2000\pard\intbl c\cell d\cell\row})")
                                                                     << "¶{[a]|[b]/[wide]|[wide]/[c]|[d]}¶";
    QTest::newRow("raised and lowered by half-points")
        << QByteArray(R"({\rtf1 H{\dn2 2}O x{\up6 2}{\up0 n}})") << "[H][2|sub][O x][2|sup][n]";
    QTest::newRow("a nested table, its fallback left out")
        << QByteArray(R"({\rtf1\trowd\cellx4000\cellx8000\pard\intbl outer\par)"
                      R"(\pard\intbl\itap2 x\nestcell y\nestcell{\*\nesttableprops\trowd\cellx1000\cellx2000\nestrow})"
                      R"({\nonesttables x\tab y\par}\pard\intbl\itap1\cell z\cell)"
                      R"(\pard\intbl{\trowd\cellx4000\cellx8000\row}\pard end\par})")
        << "¶{[outer]¶{[x]|[y]}¶|[z]}¶[end]";
    QTest::newRow("text a writer put among the nested row's properties")
        << QByteArray(R"({\rtf1\trowd\cellx4000\pard\intbl\itap2 x\nestcell)"
                      R"({\*\nesttableprops\trowd\cellx1000 kept\nestrow}\pard\intbl\itap1\cell\row})")
        << "¶{¶{[x]|[kept]}¶}¶";
    QTest::newRow("a picture in a Word shape, its result left out") << QByteArray(
        R"({\rtf1 a{\shp{\*\shpinst\shpleft0{\sp{\sn shapeType}{\sv 75}}{\sp{\sn pib}{\sv {\pict\pngblip )" + png
        + R"(}}}}{\shprslt{\pict\wmetafile8 0102}}}b})") << "[a][img 20x10][b]";
    QTest::newRow("a text box's text") << QByteArray(
        R"({\rtf1{\shp{\*\shpinst{\sp{\sn fFilled}{\sv 0}}{\shptxt in the box\par}}}})")
                                       << "[in the box]";
    QTest::newRow("a device-independent bitmap") << QByteArray(
        "{\\rtf1{\\pict\\dibitmap0\\picwgoal300\\pichgoal150 "
        "28000000020000000100000001001800000000000800000000000000000000000000000000000000"
        "0000ff00ff000000}}") << "[img 20x10]";
    // The glyphs with a Unicode character show in any font; the others only in their symbol font.
    QTest::newRow("symbol and wingdings characters")
        << QByteArray(R"({\rtf1{\fonttbl{\f0 Arial;}{\f1\fcharset2 Symbol;}{\f2\fnil\fcharset2 Wingdings;}})"
                      R"(\f1\'b7\'61\u-3913 ?\f2\'a7\u-3929 ?\'fc\'30})")
        << QString::fromUtf8("[•α•▪▪✓][\uF030|Wingdings]");
    QTest::newRow("Word 95 numbers and bullets")
        << QByteArray(R"({\rtf1{\fonttbl{\f0 Arial;}{\f1\fcharset2 Symbol;}}\f0)"
                      R"({\pn\pnlvlbody\pndec\pnstart1\pnhang{\pntxta .}}one\par)"
                      R"({\pn\pnlvlbody\pndec\pnstart1\pnhang{\pntxta .}}two\par\pard)"
                      R"({\pn\pnlvlblt\pnf1{\pntxtb\'b7}}dot\par)"
                      R"({\pntext 9.\tab}{\*\pn\pnlvlbody\pndec}written\par})")
        << "[1.\tone|Arial]¶[2.\ttwo|Arial]¶[• dot|Arial]¶[9.\twritten|Arial]";
    QTest::newRow("lists of the list table, their written labels left out") << QByteArray(
        R"({\rtf1{\*\listtable{\list\listtemplateid1{\listlevel\levelnfc23{\leveltext\'01\u-3913 ?;})"
        R"({\levelnumbers;}\fi-360\li720}{\listlevel\levelnfc4{\leveltext\'03(\'01);}{\levelnumbers\'02;}}{\listlevel\levelnfc0{\leveltext\'06\'00.\'01.\'02.;}})"
        R"(\listid7}}{\*\listoverridetable{\listoverride\listid7\listoverridecount0\ls1}})"
        R"({\listtext\'b7\tab}\pard\ls1\fi-360\li720 one\par{\listtext a)\tab}\pard\ls1\ilvl1 sub\par\pard\ls1\ilvl2 deep\par)"
        R"(\pard plain\par})") << "<list1:.>[one]¶<list2:(a)>[sub]¶<list3:1.>[deep]¶[plain]";
}

void TestRtfStructure::readsWhatWritersWrite()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);
    QCOMPARE(read(rtf), expected);
}

void TestRtfStructure::decodesEveryCharset_data()
{
    QTest::addColumn<int>("charset");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    // A character of each script, in its code page. The Mac pages iconv lacks read their ASCII half.
    const std::tuple<int, const char *, const char *> rows[]
        = {{0, R"(\'e9)", "é"}, {2, R"(\'e9)", "é"}, {77, R"(\'8e)", "é"}, {78, R"(\'82\'a0)", "あ"},
            {79, R"(\'b0\'a1)", "가"}, {80, R"(\'b0\'a1)", "啊"}, {81, R"(\'a4\'40)", "一"}, {82, R"(\'b0\'a1)", "가"},
            {83, "A", "A"}, {84, "A", "A"}, {85, "A", "A"}, {86, "A", "A"}, {87, "A", "A"}, {88, R"(\'81)", "Ā"},
            {89, R"(\'80)", "А"}, {128, R"(\'82\'a0)", "あ"}, {129, R"(\'b0\'a1)", "가"}, {130, R"(\'88\'61)", "가"},
            {134, R"(\'b0\'a1)", "啊"}, {136, R"(\'a4\'40)", "一"}, {161, R"(\'e1)", "α"}, {162, R"(\'fd)", "ı"},
            {163, R"(\'e3)", "ă"}, {177, R"(\'e0)", "א"}, {178, R"(\'c7)", "ا"}, {179, R"(\'c7)", "ا"},
            {180, R"(\'c7)", "ا"}, {181, R"(\'e0)", "א"}, {186, R"(\'e0)", "ą"}, {204, R"(\'e0)", "а"},
            {222, R"(\'a1)", "ก"}, {238, R"(\'b9)", "ą"}, {254, R"(\'82)", "é"}, {255, R"(\'82)", "é"}};
    QList<int> tested;
    for (const auto &[charset, bytes, text] : rows) {
        tested << charset;
        QTest::newRow(qPrintable(QStringLiteral("fcharset%1").arg(charset)))
            << charset << QByteArray(bytes) << QString::fromUtf8(text);
    }
    QList<int> listed;
    for (const CharsetCodePage &entry : charsetCodePages())
        listed << entry.charset;
    QCOMPARE(listed, tested);
}

void TestRtfStructure::decodesEveryCharset()
{
    QFETCH(int, charset);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QTextDocument doc;
    readRtf("{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset" + QByteArray::number(charset) + " F;}}\\f0 " + bytes + "}", &doc);
    QCOMPARE(doc.toPlainText(), text);
}

void TestRtfStructure::tableKeepsWidthsBordersAndMerges()
{
    QTextDocument doc;
    readRtf(R"({\rtf1{\colortbl;\red255\green0\blue0;\red0\green0\blue255;})"
            R"(\trowd\trgaph108\clbrdrt\brdrs\brdrw30\brdrcf1\clcbpat2\clvmgf\cellx1440\clbrdrb\brdrdb\cellx4320)"
            R"(\pard\intbl a\cell b\cell\row\trowd\clvmrg\cellx1440\cellx4320\pard\intbl\cell c\cell\row})",
        &doc);
    QTextTable *table = QTextCursor(doc.rootFrame()->lastCursorPosition()).currentTable();
    QVERIFY(!table);
    QTextCursor in = doc.find(QStringLiteral("a"));
    table = in.currentTable();
    QVERIFY(table);
    QCOMPARE(table->rows(), 2);
    QCOMPARE(table->columns(), 2);
    const QList<QTextLength> widths = table->format().columnWidthConstraints();
    QCOMPARE(widths.size(), 2);
    QCOMPARE(widths.at(0).rawValue(), 96.0);
    QCOMPARE(widths.at(1).rawValue(), 192.0);
    const QTextTableCell first = table->cellAt(0, 0);
    QCOMPARE(first.rowSpan(), 2);
    const QTextTableCellFormat f = first.format().toTableCellFormat();
    QCOMPARE(f.topBorder(), 2.0);
    QCOMPARE(f.topBorderStyle(), QTextFrameFormat::BorderStyle_Solid);
    QCOMPARE(f.topBorderBrush().color(), QColor(Qt::red));
    QCOMPARE(f.leftBorderStyle(), QTextFrameFormat::BorderStyle_None);
    QCOMPARE(f.background().color(), QColor(Qt::blue));
    QCOMPARE(
        table->cellAt(0, 1).format().toTableCellFormat().bottomBorderStyle(), QTextFrameFormat::BorderStyle_Double);
    QCOMPARE(table->cellAt(1, 1).firstCursorPosition().block().text(), QStringLiteral("c"));

    // Written and read again, the table is the same.
    QTextDocument again;
    readRtf(writeRtf(&doc), &again);
    QCOMPARE(describe(again), describe(doc));
    QTextTable *back = again.find(QStringLiteral("a")).currentTable();
    QVERIFY(back);
    QCOMPARE(back->cellAt(0, 0).rowSpan(), 2);
    QCOMPARE(back->format().columnWidthConstraints().at(1).rawValue(), 192.0);
    const QTextTableCellFormat g = back->cellAt(0, 0).format().toTableCellFormat();
    QCOMPARE(g.topBorder(), 2.0);
    QCOMPARE(g.topBorderBrush().color(), QColor(Qt::red));
    QCOMPARE(g.background().color(), QColor(Qt::blue));
}

// A body as the editors make one: a bulleted and a numbered list, a 2x2 table and a picture.
void TestRtfStructure::listsTablesAndPicturesRoundTrip()
{
    QTextDocument doc;
    QFont font = doc.defaultFont();
    font.setPointSize(12);
    doc.setDefaultFont(font);
    QTextCursor cursor(&doc);
    cursor.insertText(QStringLiteral("Intro"));
    cursor.insertBlock();
    cursor.createList(QTextListFormat::ListDisc);
    cursor.insertText(QStringLiteral("bread"));
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("wine"));
    cursor.insertBlock();
    QTextListFormat numbered;
    numbered.setStyle(QTextListFormat::ListDecimal);
    numbered.setIndent(2);
    cursor.createList(numbered);
    cursor.insertText(QStringLiteral("first"));
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("second"));
    cursor.insertBlock(QTextBlockFormat());
    QTextTable *table = cursor.insertTable(2, 2);
    for (int i = 0; i < 4; ++i)
        table->cellAt(i / 2, i % 2).firstCursorPosition().insertText(QStringLiteral("c%1").arg(i));
    cursor = table->lastCursorPosition();
    cursor.movePosition(QTextCursor::NextBlock);
    QImage picture(8, 4, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("mem:pic")), picture);
    QTextImageFormat image;
    image.setName(QStringLiteral("mem:pic"));
    image.setWidth(8);
    image.setHeight(4);
    cursor.insertImage(image);

    const QByteArray rtf = writeRtf(&doc);
    QVERIFY(rtf.contains("\\listtable") && rtf.contains("\\listoverridetable") && rtf.contains("\\ls1"));
    QVERIFY(rtf.contains("{\\pntext"));
    QVERIFY2(rtf.contains("\\u8226"), rtf.constData());
    QVERIFY(!rtf.contains("\\u183"));
    QVERIFY(rtf.contains("\\trowd") && rtf.contains("\\cellx") && rtf.contains("\\cell") && rtf.contains("\\row"));

    const QString expected
        = QStringLiteral("[Intro]¶<list1:.>[bread]¶<list1:.>[wine]¶<list2:1.>[first]¶<list2:2.>[second]¶¶"
                         "{[c0]|[c1]/[c2]|[c3]}¶[img 8x4]");
    QCOMPARE(describe(doc), expected);
    QTextDocument back;
    back.setDefaultFont(font);
    QVERIFY(readRtf(rtf, &back).isRich());
    QCOMPARE(describe(back), expected);
    QVERIFY(
        back.find(QStringLiteral("bread")).block().textList() != back.find(QStringLiteral("first")).block().textList());
    QCOMPARE(back.find(QStringLiteral("first")).block().textList()->format().style(), QTextListFormat::ListDecimal);
    QCOMPARE(writeRtf(&back), rtf);

    // What a word processor makes of it: LibreOffice opens lists as lists and the table as a table.
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        QSKIP("LibreOffice (soffice) is not installed: the RTF is checked by reading it back only");
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("body.rtf")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(rtf);
    file.close();
    QProcess process;
    process.start(soffice,
        {QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profile")),
            QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("fodt"),
            QStringLiteral("--outdir"), dir.path(), file.fileName()});
    QVERIFY(process.waitForFinished(180000));
    QFile odt(dir.filePath(QStringLiteral("body.fodt")));
    QVERIFY(odt.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(odt.readAll());
    QVERIFY(xml.contains(QStringLiteral("<text:list ")));
    QVERIFY(xml.contains(QStringLiteral("<table:table ")));
    QVERIFY(xml.contains(QStringLiteral("<draw:image")));
    QVERIFY(xml.contains(QStringLiteral("bread")) && xml.contains(QStringLiteral("c3")));
    QVERIFY2(!xml.contains(QStringLiteral("<text:tab/>bread")), "the written-out label is not read as text");
}

void TestRtfStructure::metafileIsWrittenBackAsItCame()
{
    const QByteArray data = "0100090000037a00000002001c00000000000400000003010800050000000b0200000000";
    QTextDocument doc;
    readRtf(
        "{\\rtf1 a{\\pict\\wmetafile8\\picw2540\\pich1270\\picwgoal1440\\pichgoal720\\bliptag5 " + data + "}b}", &doc);
    QCOMPARE(describe(doc), QStringLiteral("[a][img 96x48][b]"));
    // The placeholder is drawn, so the user sees where the picture is.
    doc.setDocumentMargin(0);
    QImage canvas(200, 60, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    doc.drawContents(&painter);
    painter.end();
    QVERIFY(canvas.pixelColor(40, 2) != QColor(Qt::white));

    const QByteArray rtf = writeRtf(&doc);
    QVERIFY2(
        rtf.contains("{\\pict\\wmetafile8\\picw2540\\pich1270\\picwgoal1440\\pichgoal720\\bliptag5\r\n" + data + "}"),
        rtf.constData());
}

void TestRtfStructure::nonLatinFontNamesRoundTrip()
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    QTextCharFormat format;
    format.setFontPointSize(12);
    format.setFontFamilies(QStringList {QStringLiteral("宋体")});
    cursor.insertText(QStringLiteral("abc"), format);
    const QByteArray rtf = writeRtf(&doc);
    QVERIFY2(rtf.contains("\\u23435?\\u20307?;"), rtf.constData());
    QCOMPARE(read(rtf), QStringLiteral("[abc|宋体]"));
}

QTEST_MAIN(TestRtfStructure)
#include "tst_rtfstructure.moc"

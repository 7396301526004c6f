#include "rtf/rtfreader.h"
#include "rtf/rtfwriter.h"
#include "rtfdescribe.h"

#include <QBuffer>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QTextList>
#include <QTextTable>

namespace {

QByteArray pictureBytes(const char *format)
{
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QString readDescribed(const QByteArray &rtf, RtfReadResult *result = nullptr)
{
    QTextDocument doc;
    const RtfReadResult r = readRtf(rtf, &doc);
    if (result)
        *result = r;
    return describe(doc);
}

} // namespace

class TestRtf : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsSnippet_data();
    void readsSnippet();
    void roundTripsSnippet_data() { readsSnippet_data(); }
    void roundTripsSnippet();
    void fallsBack_data();
    void fallsBack();
    void insertsAtCursorKeepingContent();
    void picturesAreResourcesThatRender();
    void writerEscapesForOldReaders();
    void writesSelection();
    void roundTripsBuiltDocument();
};

void TestRtf::readsSnippet_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain paragraph") << QByteArray(R"({\rtf1\ansi Hello world})") << "[Hello world]";
    QTest::newRow("style toggles") << QByteArray(R"({\rtf1 a\b b\i c\b0\ul d\ulnone\strike e\strike0\i0 f})")
                                   << "[a][b|b][c|b i][d|i u][e|i s][f]";
    QTest::newRow("groups restore the state") << QByteArray(R"({\rtf1 a{\b b{\i c}}d\ul0 e})") << "[a][b|b][c|b i][de]";
    QTest::newRow("font table, sizes and plain") << QByteArray(
        R"({\rtf1\deff0{\fonttbl{\f0\fswiss Arial;}{\f1\froman Times New Roman;}})"
        R"(\f1\fs20 a\plain b{\f0\fs31 c}})") << "[a|Times New Roman 10pt][b|Arial][c|Arial 15.5pt]";
    QTest::newRow("font table without groups")
        << QByteArray(R"({\rtf1{\fonttbl\f0\fnil Arial;\f1\fnil{\*\panose 0}Courier New;}\f1 x})") << "[x|Courier New]";
    QTest::newRow("colours") << QByteArray(
        R"({\rtf1{\colortbl;\red255\green0\blue0;\red0\green0\blue255;}\cf1 r\highlight2 h\cf0\cb0 n})")
                             << "[r|fg=#ff0000][h|fg=#ff0000 bg=#0000ff][n]";
    QTest::newRow("colour index out of range")
        << QByteArray(R"({\rtf1{\colortbl;\red1\green2\blue3;}\cf9 a})") << "[a]";
    QTest::newRow("colour indexes at the integer limit")
        << QByteArray(R"({\rtf1{\colortbl;\red1\green2\blue3;}\cf2147483647 a\highlight2147483647 b\cf1 c})")
        << QStringLiteral("[ab][c|fg=#010203]");
    QTest::newRow("negative colour indexes")
        << QByteArray(R"({\rtf1{\colortbl;\red1\green2\blue3;}\cf-2147483648 a\cb-1 b})") << QStringLiteral("[ab]");
    QTest::newRow("paragraphs each with their own margins")
        << QByteArray(R"({\rtf1\li15\sa30 a\par\li30\sa15 b\par\li15\sa30 c\par\qc\li15\sa30 d})")
        << QStringLiteral("<li=1 sa=2>[a]¶<li=2 sa=1>[b]¶<li=1 sa=2>[c]¶<qc li=1 sa=2>[d]");
    QTest::newRow("runs each in their own font family")
        << QByteArray(R"({\rtf1{\fonttbl{\f0 Alpha;}{\f1 Beta;}{\f2 Gamma;}}\f0 a\f1 b\f2 c\f1 d\f0 e})")
        << QStringLiteral("[a|Alpha][b|Beta][c|Gamma][d|Beta][e|Alpha]");
    QTest::newRow("super and subscript") << QByteArray(R"({\rtf1 x\super 2\nosupersub y\sub i\sub0 z})")
                                         << "[x][2|sup][y][i|sub][z]";
    QTest::newRow("paragraph alignment") << QByteArray(R"({\rtf1\pard\qc a\par\pard\qr b\par\qj c\par\ql d})")
                                         << "<qc>[a]¶<qr>[b]¶<qj>[c]¶[d]";
    QTest::newRow("indents and spacing in twips")
        << QByteArray(R"({\rtf1\li720\ri360\fi-180\sb120\sa240 a\par\pard b})")
        << "<li=48 ri=24 fi=-12 sb=8 sa=16>[a]¶[b]";
    QTest::newRow("paragraph format lasts until pard")
        << QByteArray(R"({\rtf1 a\qc\par b\par\pard c})") << "<qc>[a]¶<qc>[b]¶[c]";
    QTest::newRow("line, tab and named characters")
        << QByteArray(R"({\rtf1 a\line b\tab c\~d\emdash\endash\bullet\lquote\rquote\ldblquote\rdblquote\\\{\}\-\_})")
        << QString::fromUtf8("[a↵b\tc\u00a0d—–•‘’“”\\{}\u00ad\u2011]");
    QTest::newRow("escaped control bytes are not text") << QByteArray(R"({\rtf1 a\'0d\'0ab\'09c})") << "[ab\tc]";
    QTest::newRow("line ends in the RTF are not text") << QByteArray("{\\rtf1 a\r\nb\\\r\nc}") << "[ab]¶[c]";
    QTest::newRow("page break after a paragraph") << QByteArray(R"({\rtf1 a\par\page b})") << "[a]¶<page>[b]";
    QTest::newRow("page break inside a paragraph") << QByteArray(R"({\rtf1 a\page b})") << "[a]¶<page>[b]";
    QTest::newRow("last paragraph mark ends the text") << QByteArray(R"({\rtf1 a\par})") << "[a]";
    QTest::newRow("empty last paragraph") << QByteArray(R"({\rtf1 a\par\fs40\par})") << "[a]¶";
    QTest::newRow("code page 1252 bytes") << QByteArray(R"({\rtf1\ansi caf\'e9 \'80\'93})") << "[café €“]";
    QTest::newRow("raw 8-bit text") << QByteArray("{\\rtf1\\ansi na\xefve}") << "[naïve]";
    QTest::newRow("a code page iconv does not know reads as 1252")
        << QByteArray(R"({\rtf1\ansi\ansicpg99999 caf\'e9})") << "[café]";
    QTest::newRow("ansicpg 1251") << QByteArray(R"({\rtf1\ansi\ansicpg1251 \'cf\'f0\'e8})") << "[При]";
    QTest::newRow("font charset before document code page") << QByteArray(
        R"({\rtf1\ansi\ansicpg1251{\fonttbl{\f0\fcharset0 Arial;}{\f1\fcharset238 Arial CE;}})"
        R"(\f1\'b9\f0\'b9{\f2\'e0}})") << "[ą|Arial CE][¹|Arial][а]";
    QTest::newRow("double-byte code page with escaped trail byte")
        << QByteArray(R"({\rtf1\ansi\ansicpg932{\fonttbl{\f0\fcharset128 MS Mincho;}}\f0 \'93\'fa\'96\'7b})")
        << "[日本|MS Mincho]";
    QTest::newRow("double-byte code page with literal trail byte")
        << QByteArray(R"({\rtf1{\fonttbl{\f0\fcharset128 Gothic;}}\f0\'83X\'83e})") << "[ステ|Gothic]";
    QTest::newRow("double-byte, unicode and plain runs in turn")
        << QByteArray(
               R"({\rtf1{\fonttbl{\f0\fcharset128 Gothic;}{\f1 Plain;}}\f0\'83X\b\'83e\u8364?\f1 a\b0 b\par\f0\'83X})")
        << QStringLiteral("[ス|Gothic][テ€|Gothic b][a|Plain b][b|Plain]¶[ス|Gothic]");
    QTest::newRow("unicode with fallbacks") << QByteArray(R"({\rtf1 \u8364?\u8212\'97x})") << "[€—x]";
    QTest::newRow("uc2 then uc0") << QByteArray(R"({\rtf1\uc2 \u26085??\uc0\u26412 x})") << "[日本x]";
    QTest::newRow("fallback skip stops at the group end") << QByteArray(R"({\rtf1\uc3{\u8364 a}b})") << "[€b]";
    QTest::newRow("fallback control word is skipped") << QByteArray(R"({\rtf1\u8364\bullet x})") << "[€x]";
    QTest::newRow("negative units form a surrogate pair")
        << QByteArray(R"({\rtf1\u-10179?\u-8704?})") << QString::fromUtf8("[😀]");
    QTest::newRow("skipped destinations")
        << QByteArray(R"({\rtf1{\info{\title T}{\author A}}{\*\generator G;}{\stylesheet{\s0 Normal;}})"
                      R"({\header H}{\footerl F}{\*\unknown U{x}}a{\*\bkmkstart m}b})")
        << "[ab]";
    QTest::newRow("unknown word without star keeps its text") << QByteArray(R"({\rtf1{\foo a}b})") << "[ab]";
    QTest::newRow("field keeps its result")
        << QByteArray(R"({\rtf1 see {\field{\*\fldinst HYPERLINK "http://x"}{\fldrslt {\ul here}}} now})")
        << "[see ][here|u][ now]";
    QTest::newRow("upr reads its unicode half") << QByteArray(R"({\rtf1{\upr{ansi}{\*\ud{\u8364?}}}})") << "[€]";
    QTest::newRow("list text keeps the bullet")
        << QByteArray(R"({\rtf1{\pntext\'b7\tab}{\*\pn\pnlvlblt{\pntxtb\'b7}}item})") << "[·\titem]";
    QTest::newRow("binary data in a skipped group") << QByteArray(R"({\rtf1 a{\*\objdata \bin2 }{}b})") << "[ab]";
    QTest::newRow("table cells") << QByteArray(R"({\rtf1\trowd\cellx1000\cellx2000 a\cell b\cell\row c})")
                                 << "¶{[a]|[b]}¶[c]";

    const QByteArray pngHex = pictureBytes("PNG").toHex();
    QTest::newRow("png picture at its goal size")
        << QByteArray(R"({\rtf1 a{\pict\pngblip\picw20\pich10\picwgoal600\pichgoal300 )" + pngHex + "}b}")
        << "[a][img 40x20][b]";
    QTest::newRow("shape picture chosen over its fallback") << QByteArray(
        R"({\rtf1{\*\shppict{\pict{\*\picprop x}\pngblip )" + pngHex + R"(}}{\nonshppict{\pict\wmetafile8 0102}}})")
                                                            << "[img 20x10]";
    QTest::newRow("jpeg picture scaled") << QByteArray(
        R"({\rtf1{\pict\jpegblip\picscalex50\picscaley200 )" + pictureBytes("JPEG").toHex() + "}}")
                                         << "[img 10x20]";
    QTest::newRow("metafile as a placeholder of its size")
        << QByteArray(R"({\rtf1 a{\pict\wmetafile8\picw2540\pich1270\picwgoal720 0102030405}b})")
        << "[a][img 48x48][b]";
    QTest::newRow("broken png skipped") << QByteArray(R"({\rtf1 a{\pict\pngblip 89504e47}b})") << "[ab]";
}

void TestRtf::readsSnippet()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);
    RtfReadResult result;
    QCOMPARE(readDescribed(rtf, &result), expected);
    QVERIFY(result.isRich());
    QVERIFY(!result.truncated);
}

void TestRtf::roundTripsSnippet()
{
    QFETCH(QByteArray, rtf);
    QTextDocument doc;
    readRtf(rtf, &doc);
    const QByteArray written = writeRtf(&doc);
    RtfReadResult result;
    QCOMPARE(readDescribed(written, &result), describe(doc));
    QVERIFY(result.isRich());
    QVERIFY(!result.truncated);
    QCOMPARE(writeRtf(&doc), written);
}

void TestRtf::fallsBack_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("truncated");
    QTest::addColumn<QString>("text");

    const int rich = int(RtfInsertKind::Rich);
    const int notRtf = int(RtfInsertKind::PlainNotRtf);
    const int error = int(RtfInsertKind::PlainAfterError);
    QTest::newRow("empty") << QByteArray() << notRtf << false << "";
    QTest::newRow("plain text with line ends")
        << QByteArray("Hello\r\nWorld\rAgain\n") << notRtf << false << "Hello\nWorld\nAgain\n";
    QTest::newRow("plain UTF-8") << QByteArray("caf\xc3\xa9") << notRtf << false << "café";
    QTest::newRow("plain Windows-1252") << QByteArray("caf\xe9 \x80") << notRtf << false << "café €";
    QTest::newRow("rtf in upper case is not rtf") << QByteArray("{\\RTF1 x}") << notRtf << false << "{\\RTF1 x}";
    QTest::newRow("leading whitespace") << QByteArray(" \r\n\t{\\rtf1 x}") << rich << false << "x";
    QTest::newRow("text after the document is ignored") << QByteArray("{\\rtf1 x}tail") << rich << false << "x";
    QTest::newRow("header word is not rtf") << QByteArray("{\\rtfoo bar}") << error << false << "{\\rtfoo bar}";
    QTest::newRow("broken hex escape") << QByteArray("{\\rtf1 a\\'zz}") << error << false << "{\\rtf1 a\\'zz}";
    QTest::newRow("overlong control word") << QByteArray("{\\rtf1 \\" + QByteArray(40, 'x') + " a}") << error << false
                                           << "{\\rtf1 \\" + QString(40, u'x') + " a}";
    const QByteArray deep = "{\\rtf1" + QByteArray(100000, '{') + "x" + QByteArray(100000, '}') + "}";
    QTest::newRow("nesting 100000 deep") << deep << rich << false << "x";
    QTest::newRow("nesting at the limit")
        << QByteArray("{\\rtf1" + QByteArray(999, '{') + "x" + QByteArray(999, '}') + "}") << rich << false << "x";
    QTest::newRow("huge bin") << QByteArray("{\\rtf1 a\\bin99999999999 xyz}") << rich << true << "a";
    QTest::newRow("bin inside a skipped group runs past the end")
        << QByteArray("{\\rtf1 a{\\*\\x\\bin500 yz}") << rich << true << "a";
    QTest::newRow("truncated") << QByteArray("{\\rtf1 Hello {\\b wor") << rich << true << "Hello wor";
    QTest::newRow("truncated in an escape") << QByteArray("{\\rtf1 ab\\'e") << rich << true << "ab";
    QTest::newRow("truncated after a backslash") << QByteArray("{\\rtf1 ab\\") << rich << true << "ab";
    QTest::newRow("truncated in a skipped group") << QByteArray("{\\rtf1 ab{\\info{x") << rich << true << "ab";
    QTest::newRow("truncated in a picture")
        << QByteArray("{\\rtf1 ab{\\pict\\pngblip 89504e470d0a") << rich << true << "ab";
    QTest::newRow("header only") << QByteArray("{\\rtf") << rich << true << "";
}

void TestRtf::fallsBack()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, kind);
    QFETCH(bool, truncated);
    QFETCH(QString, text);
    QTextDocument doc;
    const RtfReadResult result = readRtf(bytes, &doc);
    QCOMPARE(int(result.kind), kind);
    QCOMPARE(result.truncated, truncated);
    QCOMPARE(result.error.isEmpty(), kind != int(RtfInsertKind::PlainAfterError));
    QCOMPARE(doc.toPlainText(), text);
    QCOMPARE(looksLikeRtf(bytes), kind != int(RtfInsertKind::PlainNotRtf));
}

void TestRtf::insertsAtCursorKeepingContent()
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    QTextCharFormat header;
    header.setFontItalic(true);
    cursor.insertText("Head", header);
    cursor.insertBlock();
    QVERIFY(insertRtf(cursor, R"({\rtf1 {\b Body}\par})").isRich());
    QCOMPARE(describe(doc), "[Head|i]¶[Body|b]");

    // Into the middle of a paragraph: the last paragraph mark splits it.
    QTextDocument middle;
    QTextCursor at(&middle);
    at.insertText("XY");
    at.setPosition(1);
    QVERIFY(insertRtf(at, R"({\rtf1\qc a\par b\par})").isRich());
    QCOMPARE(describe(middle), "<qc>[Xa]¶<qc>[b]¶[Y]");
    QCOMPARE(at.block().text(), "Y");
    QCOMPARE(at.positionInBlock(), 0);

    // One undo step takes the whole insertion back.
    middle.undo();
    QCOMPARE(middle.toPlainText(), "XY");

    // Plain text goes in the cursor's own format, as does a broken body.
    QTextCursor end(&doc);
    end.movePosition(QTextCursor::End);
    QTextCharFormat plain;
    plain.setFontUnderline(true);
    end.setCharFormat(plain);
    QCOMPARE(insertRtf(end, " tail").kind, RtfInsertKind::PlainNotRtf);
    QCOMPARE(insertRtf(end, "{\\rtf1\\'qq}").kind, RtfInsertKind::PlainAfterError);
    QCOMPARE(describe(doc), "[Head|i]¶[Body|b][ tail{\\rtf1\\'qq}|u]");
}

void TestRtf::picturesAreResourcesThatRender()
{
    const QByteArray png = pictureBytes("PNG");
    QTextDocument doc;
    readRtf("{\\rtf1{\\pict\\pngblip " + png.toHex() + "}}", &doc);
    const QTextImageFormat image = doc.begin().begin().fragment().charFormat().toImageFormat();
    QVERIFY(image.isValid());
    QCOMPARE(doc.resource(QTextDocument::ImageResource, QUrl(image.name())).toByteArray(), png);

    doc.setDocumentMargin(0);
    QImage canvas(40, 20, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    doc.drawContents(&painter);
    painter.end();
    QCOMPARE(canvas.pixelColor(10, 5), QColor(Qt::red));

    // Two bodies with the same picture in one document share one resource; a different one gets its own.
    QTextCursor cursor(&doc);
    cursor.movePosition(QTextCursor::End);
    insertRtf(cursor, "{\\rtf1{\\pict\\pngblip " + png.toHex() + "}}");
    QCOMPARE(cursor.charFormat().toImageFormat().name(), image.name());
    insertRtf(cursor, "{\\rtf1{\\pict\\jpegblip " + pictureBytes("JPEG").toHex() + "}}");
    QVERIFY(cursor.charFormat().toImageFormat().name() != image.name());
}

void TestRtf::writerEscapesForOldReaders()
{
    QTextDocument doc;
    QTextCursor(&doc).insertText(QString::fromUtf8("é€日\\{}\t;"));
    const QByteArray rtf = writeRtf(&doc);
    QVERIFY(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl"));
    QVERIFY2(rtf.contains("\\u233\\'e9\\u8364\\'80\\u26085?\\\\\\{\\}\\tab ;"), rtf.constData());
    for (const char c : rtf)
        QVERIFY(static_cast<unsigned char>(c) < 0x80);
    QCOMPARE(rtf.count('{') - rtf.count("\\{"), rtf.count('}') - rtf.count("\\}"));
}

void TestRtf::writesSelection()
{
    QTextDocument doc;
    readRtf(R"({\rtf1 He{\b ll}o\par\qc World\par})", &doc);
    QTextCursor selection(&doc);
    selection.setPosition(2);
    selection.setPosition(4, QTextCursor::KeepAnchor);

    QTextDocument target;
    QTextCursor at(&target);
    at.insertText("XY");
    at.setPosition(1);
    insertRtf(at, writeRtf(selection));
    QCOMPARE(describe(target), "[X][ll|b][Y]");

    selection.setPosition(3);
    selection.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    QCOMPARE(readDescribed(writeRtf(selection)), "[l|b][o]¶<qc>[World]");
    QCOMPARE(readDescribed(writeRtf(QTextCursor(&doc))), "");
}

void TestRtf::roundTripsBuiltDocument()
{
    // A document as the editors make it: HTML-imported pixel sizes, an image given as QImage, a partial indent.
    QTextDocument doc;
    QFont font = doc.defaultFont();
    font.setPointSize(11);
    doc.setDefaultFont(font);
    doc.setHtml("<p style='font-size:16px; margin-left:30px'><b>big</b> <span style='color:#123456'>c</span></p>"
                "<p align=right><i>x</i>&nbsp;y</p>");
    QImage picture(8, 4, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    doc.addResource(QTextDocument::ImageResource, QUrl("mem:pic"), picture);
    QTextCursor cursor(&doc);
    cursor.movePosition(QTextCursor::End);
    QTextImageFormat image;
    image.setName("mem:pic");
    image.setWidth(16);
    cursor.insertImage(image);

    const QString expected = QString::fromUtf8(
        "<li=30 sb=12 sa=12>[big|b][ ][c|fg=#123456]¶<qr sb=12 sa=12>[x|11pt i][\u00a0y|11pt][img 16x8]");
    QTextDocument back;
    readRtf(writeRtf(&doc), &back);
    QCOMPARE(describe(back), expected);
}

QTEST_MAIN(TestRtf)
#include "tst_rtf.moc"

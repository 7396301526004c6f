#include "records/recordtext.h"
#include "rtf/rtfreader.h"
#include "rtf/rtfwriter.h"

#include <QFontInfo>
#include <QImage>
#include <QLocale>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

#include <optional>

using OptionalBytes = std::optional<QByteArray>;
Q_DECLARE_METATYPE(RecordValues)
Q_DECLARE_METATYPE(OptionalBytes)
Q_DECLARE_METATYPE(RecordKind)

namespace {

const QString rule(52, QLatin1Char('_'));

QStringList linesOf(const QTextDocument &doc)
{
    return doc.toPlainText().split(QLatin1Char('\n'));
}

// The character format at the first occurrence of text.
QTextCharFormat formatAt(const QTextDocument &doc, const QString &text)
{
    const QTextCursor found = doc.find(text);
    if (found.isNull())
        return QTextCharFormat();
    QTextCursor at(const_cast<QTextDocument *>(&doc));
    at.setPosition(found.selectionStart() + 1);
    return at.charFormat();
}

const RecordValues exampleIllustration {
    {"Number", 42}, {"Source", "S"}, {"Title", "T"}, {"Author", "A"}, {"Date", QVariant()}};

const QByteArray richBody = "{\\rtf1\\ansi{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fmodern Courier New;}}"
                            "\\pard\\qc\\f0\\fs32 Centred {\\b bold} words\\par"
                            "\\pard\\f1\\fs20 {\\i slanted} end}";

} // namespace

class TestRecordText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void plainTextView_data();
    void plainTextView();
    void richBodyKeepsItsFormatting();
    void nextRecordBeginsAfterTheRule();
    void runOfRecordsMatchesSingleAppends();
    void renderReplacesTheContent();
    void listsTableAndPictureSurviveTheHandOff();
};

void TestRecordText::plainTextView_data()
{
    QTest::addColumn<RecordKind>("kind");
    QTest::addColumn<RecordValues>("values");
    QTest::addColumn<OptionalBytes>("body");
    QTest::addColumn<QStringList>("lines");

    const QStringList exampleHeader {"VESSA ILLUSTRATION COLLECTION", "ID Number: 42", "SOURCE: S", "TITLE: T",
        "AUTHOR: A", "DATE: ", "", "ILLUSTRATION:", ""};

    QTest::newRow("the thirteen lines of a one-line plain body")
        << RecordKind::Illustrations << exampleIllustration << OptionalBytes("B")
        << exampleHeader + QStringList {"B", "", rule, "", ""};

    RecordValues nullTitle = exampleIllustration;
    nullTitle.remove("Title");
    QTest::newRow("a null title keeps its label and blank")
        << RecordKind::Illustrations << nullTitle << OptionalBytes("B")
        << QStringList {"VESSA ILLUSTRATION COLLECTION", "ID Number: 42", "SOURCE: S", "TITLE: ", "AUTHOR: A",
               "DATE: ", "", "ILLUSTRATION:", "", "B", "", rule, "", ""};

    QTest::newRow("every field null") << RecordKind::Illustrations << RecordValues() << OptionalBytes("B")
                                      << QStringList {"VESSA ILLUSTRATION COLLECTION",
                                             "ID Number: ", "SOURCE: ", "TITLE: ", "AUTHOR: ", "DATE: ", "",
                                             "ILLUSTRATION:", "", "B", "", rule, "", ""};

    // The header ends with a line break, so the rule follows it directly and one more break follows the rule.
    QTest::newRow("a null body") << RecordKind::Illustrations << exampleIllustration << OptionalBytes()
                                 << exampleHeader + QStringList {"", rule, "", "", ""};

    QTest::newRow("a body ending with a line break")
        << RecordKind::Illustrations << exampleIllustration << OptionalBytes("B\r\n")
        << exampleHeader + QStringList {"B", "", rule, "", "", ""};

    QTest::newRow("a body of several lines with CR LF")
        << RecordKind::Illustrations << exampleIllustration << OptionalBytes("one\r\ntwo\r\n\r\nfour")
        << exampleHeader + QStringList {"one", "two", "", "four", "", rule, "", ""};

    QTest::newRow("a sermon with every header field")
        << RecordKind::Sermons
        << RecordValues {{"SermonID", 7}, {"Preacher", "P"}, {"Location", "L"}, {"DatePreached", QDate(2024, 3, 5)},
               {"Main Text", "John 3:16"}, {"Secondary text", "Ps 23"}, {"KeyIdeas", "grace; mercy"},
               {"Title", "The title"}, {"Series", "not shown"}, {"Note", "not shown"}}
        << OptionalBytes("Sermon body")
        << QStringList {"VESSA SERMON COLLECTION", "ID Number: 7", "PREACHER: P", "LOCATION: L", "DATE: 3/5/2024",
               "MAIN TEXT: John 3:16", "OTHER TEXT: Ps 23", "Key Ideas: grace; mercy", "Title: The title", "",
               "SERMON:", "", "Sermon body", "", rule, "", ""};

    QTest::newRow("a sermon with null fields and a null body")
        << RecordKind::Sermons << RecordValues {{"SermonID", 7}} << OptionalBytes()
        << QStringList {"VESSA SERMON COLLECTION", "ID Number: 7",
               "PREACHER: ", "LOCATION: ", "DATE: ", "MAIN TEXT: ", "OTHER TEXT: ", "Key Ideas: ", "Title: ", "",
               "SERMON:", "", "", rule, "", "", ""};

    QTest::newRow("an RTF body reads as its text")
        << RecordKind::Illustrations << exampleIllustration << OptionalBytes(richBody)
        << exampleHeader + QStringList {"Centred bold words", "slanted end", "", rule, "", ""};
}

void TestRecordText::plainTextView()
{
    QFETCH(RecordKind, kind);
    QFETCH(RecordValues, values);
    QFETCH(OptionalBytes, body);
    QFETCH(QStringList, lines);

    QTextDocument doc;
    appendRecordText(&doc, kind, {values, body});
    QCOMPARE(linesOf(doc), lines);
}

void TestRecordText::richBodyKeepsItsFormatting()
{
    QTextDocument doc;
    doc.setDefaultFont(QFont(QStringLiteral("Liberation Sans"), 10));
    appendRecordText(&doc, RecordKind::Illustrations, {exampleIllustration, richBody});

    const QTextCharFormat bold = formatAt(doc, QStringLiteral("bold"));
    QCOMPARE(bold.fontWeight(), int(QFont::Bold));
    QCOMPARE(bold.fontFamilies().toStringList().value(0), QStringLiteral("Times New Roman"));
    QCOMPARE(bold.fontPointSize(), 16.0);
    QVERIFY(formatAt(doc, QStringLiteral("slanted")).fontItalic());
    QCOMPARE(doc.find(QStringLiteral("Centred")).block().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
        Qt::AlignHCenter);

    // Header and rule take the document's default font; nothing of the body carries over.
    for (const QString &plain : {QStringLiteral("SOURCE"), QStringLiteral("ILLUSTRATION:"), rule}) {
        const QTextCharFormat format = formatAt(doc, plain);
        QVERIFY2(!format.hasProperty(QTextFormat::FontFamilies), qPrintable(plain));
        QVERIFY2(!format.hasProperty(QTextFormat::FontPointSize), qPrintable(plain));
        QVERIFY2(!format.fontItalic() && format.fontWeight() != QFont::Bold, qPrintable(plain));
        QCOMPARE(doc.find(plain).block().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    }
}

void TestRecordText::nextRecordBeginsAfterTheRule()
{
    QTextDocument doc;
    appendRecordText(&doc, RecordKind::Illustrations, {exampleIllustration, richBody});
    RecordValues second = exampleIllustration;
    second.insert("Number", 43);
    appendRecordText(&doc, RecordKind::Illustrations, {second, QByteArray("B")});

    const QStringList lines = linesOf(doc);
    QCOMPARE(lines.mid(9, 6),
        (QStringList {"Centred bold words", "slanted end", "", rule, "", "VESSA ILLUSTRATION COLLECTION"}));
    QCOMPARE(lines.mid(15, 1), QStringList {"ID Number: 43"});
    QCOMPARE(lines.size(), 14 + 14);
    // The second header does not inherit the italic end of the first body.
    QVERIFY(!formatAt(doc, QStringLiteral("ID Number: 43")).fontItalic());
}

void TestRecordText::runOfRecordsMatchesSingleAppends()
{
    // Rich and plain bodies in turn, so each kind of ending meets each kind of start.
    const QList<OptionalBytes> bodies {
        richBody, QByteArray("B"), OptionalBytes(), richBody, richBody, QByteArray("ends with a break\n"), richBody};
    QTextDocument single;
    QTextDocument run;
    run.setPlainText(QStringLiteral("earlier content"));
    single.setPlainText(QStringLiteral("earlier content"));
    RecordTextAppender appender(&run);
    int number = 1;
    for (const OptionalBytes &body : bodies) {
        RecordValues values = exampleIllustration;
        values.insert("Number", number++);
        appendRecordText(&single, RecordKind::Illustrations, {values, body});
        appender.append(RecordKind::Illustrations, {values, body});
    }
    QCOMPARE(run.toPlainText(), single.toPlainText());
    QCOMPARE(run.toHtml(), single.toHtml());
    QCOMPARE(linesOf(run).count(QStringLiteral("VESSA ILLUSTRATION COLLECTION")), bodies.size());
    QVERIFY(!formatAt(run, QStringLiteral("ID Number: 5")).fontItalic());
}

void TestRecordText::renderReplacesTheContent()
{
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("old content"));
    renderRecordText(&doc, RecordKind::Illustrations, {exampleIllustration, QByteArray("B")});
    QCOMPARE(linesOf(doc).first(), QStringLiteral("VESSA ILLUSTRATION COLLECTION"));
    QCOMPARE(linesOf(doc).size(), 14);
}

// A record whose body has a bulleted and a numbered list, a 2x2 table and a picture, written as the record
// clipboard and export write it and read back by our own reader.
void TestRecordText::listsTableAndPictureSurviveTheHandOff()
{
    QTextDocument body;
    QTextCursor cursor(&body);
    cursor.createList(QTextListFormat::ListDisc);
    cursor.insertText(QStringLiteral("bread"));
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("wine"));
    cursor.insertBlock(QTextBlockFormat());
    cursor.createList(QTextListFormat::ListDecimal);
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
    body.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("mem:pic")), picture);
    cursor.insertImage(QStringLiteral("mem:pic"));

    QTextDocument record;
    appendRecordText(&record, RecordKind::Illustrations, {exampleIllustration, writeRtf(&body)});
    const QByteArray rtf = writeRtf(&record);
    // The header lines are in the family the program draws them in, not in Qt's generic name for it.
    QVERIFY2(rtf.contains("{\\f0\\fnil\\fcharset0 " + QFontInfo(record.defaultFont()).family().toLatin1() + ";}"),
        rtf.constData());
    QVERIFY(!rtf.contains("Sans Serif"));

    QTextDocument back;
    QVERIFY(readRtf(rtf, &back).isRich());
    QVERIFY(back.toPlainText().startsWith(QStringLiteral("VESSA ILLUSTRATION COLLECTION")));
    const QTextList *bullets = back.find(QStringLiteral("bread")).block().textList();
    QVERIFY(bullets);
    QCOMPARE(bullets->format().style(), QTextListFormat::ListDisc);
    QCOMPARE(bullets->count(), 2);
    const QTextList *numbers = back.find(QStringLiteral("second")).block().textList();
    QVERIFY(numbers);
    QCOMPARE(numbers->format().style(), QTextListFormat::ListDecimal);
    QCOMPARE(numbers->itemNumber(back.find(QStringLiteral("second")).block()), 1);
    const QTextTable *cells = back.find(QStringLiteral("c3")).currentTable();
    QVERIFY(cells);
    QCOMPARE(cells->rows(), 2);
    QCOMPARE(cells->columns(), 2);
    QCOMPARE(cells->cellAt(1, 0).firstCursorPosition().block().text(), QStringLiteral("c2"));
    QVERIFY(back.toPlainText().contains(QChar::ObjectReplacementCharacter));
    QVERIFY(back.toPlainText().endsWith(QString(52, QLatin1Char('_')) + QStringLiteral("\n\n")));
}

QTEST_MAIN(TestRecordText)
#include "tst_recordtext.moc"

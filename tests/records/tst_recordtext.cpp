#include "records/recordtext.h"

#include <QLocale>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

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

QTEST_MAIN(TestRecordText)
#include "tst_recordtext.moc"

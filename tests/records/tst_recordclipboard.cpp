#include "support/mainwindowhost.h"

#include "records/recordtext.h"
#include "rtf/rtfreader.h"
#include "store/errors.h"
#include "support/nuvtestmain.h"
#include "support/scriptedprompts.h"

#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>
#include <QToolButton>

namespace {

const QByteArray richBody
    = "{\\rtf1\\ansi{\\fonttbl{\\f0\\froman Times New Roman;}}\\f0\\fs24 Rich {\\b bold} body\\par}";

TestCollection fixtureCollection()
{
    TestCollection c;
    c.addIllustration({{"Title", "First"}, {"Source", "S1"}, {"Author", "A1"}, {"Date", "May 1990"},
        {"Illustration", "Plain body one"}});
    c.addIllustration({{"Source", "S2"}, {"Author", "A2"}, {"Illustration", QString::fromLatin1(richBody)}});
    c.addIllustration({{"Title", "Third"}, {"Source", "S3"}});
    c.addSermon({{"SermonID", 77}, {"Title", "A sermon"}, {"Preacher", "P"}, {"Sermon", "Sermon body"}});
    return c;
}

// The record text of one record on its own, as plain text.
QString renderedAlone(TDaoTable &table, RecordKind kind, int row)
{
    table.moveToRow(row);
    QTextDocument doc;
    renderRecordText(&doc, kind, recordTextSource(table, kind));
    return doc.toPlainText();
}

bool isBoldAt(QTextDocument &doc, const QString &word)
{
    const QTextCursor found = doc.find(word);
    if (found.isNull())
        return false;
    QTextCursor at(&doc);
    at.setPosition(found.selectionStart() + 1);
    return at.charFormat().fontWeight() == QFont::Bold;
}

struct Fixture
{
    Fixture()
        : host(fixtureCollection())
    {
        copy.setObjectName(QStringLiteral("ToolBtnCopy"));
        copy.setText(QStringLiteral("    &Copy    "));
        clear.setObjectName(QStringLiteral("ToolBtnClear"));
        host.clipboard.setButtons(&copy, &clear);
    }

    void copyRow(int row)
    {
        host.TableIllustrations.moveToRow(row);
        copy.click();
    }

    MainWindowHost host;
    QToolButton copy;
    QToolButton clear;
    ScriptedPrompts &scripted {host.scripted};
};

} // namespace

class TestRecordClipboard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void threeCopiesThenClear();
    void theSystemClipboardKeepsItsRecordsAfterTheRecordClipboard();
    void copyWithoutRecordsChangesNothing_data();
    void copyWithoutRecordsChangesNothing();
    void copyFollowsTheChosenTableType();
    void aRenderingErrorKeepsTheCount();
    void renderAllAndSelected();
    void theHtmlAndPlainFlavoursStandAlone();
};

void TestRecordClipboard::threeCopiesThenClear()
{
    Fixture f;
    f.host.search(RecordKind::Illustrations);
    QString expected;
    for (int row : {2, 0, 1})
        expected += renderedAlone(f.host.TableIllustrations, RecordKind::Illustrations, row);

    for (int row : {2, 0, 1})
        f.copyRow(row);
    QCOMPARE(f.copy.text(), QStringLiteral(" &Copy (3) "));
    QCOMPARE(f.host.clipboard.count(), 3);
    QCOMPARE(f.host.clipboard.document().toPlainText(), expected);
    QCOMPARE(f.host.clipboard.document().toPlainText().count(QString(52, QLatin1Char('_'))), 3);

    // The system clipboard holds the whole record clipboard, rich and plain.
    const QMimeData *system = QGuiApplication::clipboard()->mimeData();
    QVERIFY(system->hasFormat(QStringLiteral("text/rtf")));
    QCOMPARE(system->data(QStringLiteral("application/rtf")), system->data(QStringLiteral("text/rtf")));
    QVERIFY(system->hasHtml());
    QCOMPARE(system->text(), expected);
    QTextDocument pasted;
    QVERIFY(readRtf(system->data(QStringLiteral("text/rtf")), &pasted).isRich());
    QCOMPARE(pasted.toPlainText(), expected);
    QVERIFY(isBoldAt(pasted, QStringLiteral("bold")));
    QVERIFY(!isBoldAt(pasted, QStringLiteral("Plain body one")));

    f.clear.click();
    QCOMPARE(f.copy.text(), QStringLiteral("    &Copy    "));
    QCOMPARE(f.host.clipboard.count(), 0);
    QVERIFY(QGuiApplication::clipboard()->text().isEmpty());

    f.copyRow(1);
    QCOMPARE(f.copy.text(), QStringLiteral(" &Copy (1) "));
    QCOMPARE(f.host.clipboard.document().toPlainText(),
        renderedAlone(f.host.TableIllustrations, RecordKind::Illustrations, 1));
    QVERIFY(f.scripted.records().isEmpty());
}

void TestRecordClipboard::theSystemClipboardKeepsItsRecordsAfterTheRecordClipboard()
{
    QString expected;
    {
        Fixture f;
        f.host.search(RecordKind::Illustrations);
        f.copyRow(0);
        f.copyRow(2);
        expected = f.host.clipboard.document().toPlainText();
    }
    // The formats are written only when asked for, after the window that copied them has gone.
    const QMimeData *system = QGuiApplication::clipboard()->mimeData();
    QCOMPARE(system->text(), expected);
    QTextDocument pasted;
    QVERIFY(readRtf(system->data(QStringLiteral("text/rtf")), &pasted).isRich());
    QCOMPARE(pasted.toPlainText(), expected);
    QVERIFY(system->html().startsWith(QStringLiteral("<!DOCTYPE HTML"), Qt::CaseInsensitive));
    QGuiApplication::clipboard()->clear();
}

void TestRecordClipboard::copyWithoutRecordsChangesNothing_data()
{
    QTest::addColumn<QString>("sermonStatement");
    QTest::newRow("before the first search") << QString();
    QTest::newRow("an empty result") << QStringLiteral("SELECT * FROM [Sermons] WHERE SermAuto = -1");
}

void TestRecordClipboard::copyWithoutRecordsChangesNothing()
{
    QFETCH(QString, sermonStatement);
    Fixture f;
    f.host.search(RecordKind::Illustrations);
    f.copyRow(0);
    const QString held = f.host.clipboard.document().toPlainText();
    if (!sermonStatement.isEmpty())
        f.host.ExecuteSearch(RecordKind::Sermons, sermonStatement);
    f.host.chosen = RecordKind::Sermons;

    f.copy.click();
    QCOMPARE(f.scripted.texts(), QStringList {"Unable to copy data to clipboard - no selected records"});
    QCOMPARE(f.scripted.records().first().kind, PromptKind::Message);
    QCOMPARE(f.host.clipboard.count(), 1);
    QCOMPARE(f.copy.text(), QStringLiteral(" &Copy (1) "));
    QCOMPARE(f.host.clipboard.document().toPlainText(), held);
}

void TestRecordClipboard::copyFollowsTheChosenTableType()
{
    Fixture f;
    f.host.search(RecordKind::Sermons);
    f.host.search(RecordKind::Illustrations);
    // The illustration results are shown; the search page has sermons chosen.
    f.host.chosen = RecordKind::Sermons;
    f.copy.click();
    const QStringList lines = f.host.clipboard.document().toPlainText().split(QLatin1Char('\n'));
    QCOMPARE(lines.mid(0, 3), (QStringList {"VESSA SERMON COLLECTION", "ID Number: 77", "PREACHER: P"}));
}

void TestRecordClipboard::aRenderingErrorKeepsTheCount()
{
    Fixture f;
    f.host.search(RecordKind::Illustrations);
    f.copyRow(0);
    const QString held = f.host.clipboard.document().toPlainText();
    f.host.ExecuteSearch(RecordKind::Illustrations, QStringLiteral("SELECT [Number], [Title] FROM [Illustrations]"));

    QVERIFY_THROWS_EXCEPTION(EDatabaseError, f.host.clipboard.ToolBtnCopyClick());
    QCOMPARE(f.host.clipboard.count(), 1);
    QCOMPARE(f.copy.text(), QStringLiteral(" &Copy (1) "));
    QCOMPARE(f.host.clipboard.document().toPlainText(), held);
}

void TestRecordClipboard::renderAllAndSelected()
{
    Fixture f;
    QCOMPARE(f.host.output.RenderAll(RecordKind::Illustrations), 0);
    QVERIFY(f.host.output.renderBuffer()->isEmpty());

    f.host.search(RecordKind::Illustrations);
    TDaoTable &table = f.host.TableIllustrations;
    const QString records[] = {renderedAlone(table, RecordKind::Illustrations, 0),
        renderedAlone(table, RecordKind::Illustrations, 1), renderedAlone(table, RecordKind::Illustrations, 2)};
    f.copyRow(1);
    const QString held = f.host.clipboard.document().toPlainText();
    table.moveToRow(1);

    QCOMPARE(f.host.output.RenderAll(RecordKind::Illustrations), 3);
    QCOMPARE(f.host.output.renderBuffer()->toPlainText(), records[0] + records[1] + records[2]);
    QCOMPARE(table.currentRow(), 2);
    QVERIFY(isBoldAt(*f.host.output.renderBuffer(), QStringLiteral("bold")));

    // The selection list's order, not the result order; the buffer starts afresh.
    f.host.selected[int(RecordKind::Illustrations)] = {table.bookmarkAt(2), table.bookmarkAt(0)};
    QCOMPARE(f.host.output.RenderSelected(RecordKind::Illustrations), 2);
    QCOMPARE(f.host.output.renderBuffer()->toPlainText(), records[2] + records[0]);
    QCOMPARE(table.currentRow(), 0);

    f.host.selected[int(RecordKind::Illustrations)].clear();
    QCOMPARE(f.host.output.RenderSelected(RecordKind::Illustrations), 0);
    QVERIFY(f.host.output.renderBuffer()->isEmpty());
    QCOMPARE(f.host.output.RenderAll(RecordKind::Sermons), 0);

    QCOMPARE(f.host.clipboard.count(), 1);
    QCOMPARE(f.host.clipboard.document().toPlainText(), held);
}

void TestRecordClipboard::theHtmlAndPlainFlavoursStandAlone()
{
    // A body read from RTF: its picture is a resource of the document, named for the document only.
    QImage picture(6, 3, QImage::Format_RGB32);
    picture.fill(Qt::green);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    auto doc = std::make_shared<QTextDocument>();
    QVERIFY(readRtf("{\\rtf1\\li720\\fi-360 H{\\sub 2}O and x{\\super 2} {\\pict\\pngblip " + png.toHex()
            + "}\\par\\pard{\\*\\listtable{\\list{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00.;}}\\listid1}}"
              "{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}\\ls1 item\\par"
              "\\pard\\trowd\\cellx1000\\intbl cell\\cell\\row}",
        doc.get())
                .isRich());
    RecordTextMimeData data(doc);
    const QString html = data.html();
    QVERIFY2(!html.contains(QStringLiteral("rtf-image-")), qPrintable(html));
    QVERIFY(html.contains(QStringLiteral("<img src=\"data:image/png;base64,") + QString::fromLatin1(png.toBase64())));
    QVERIFY(html.contains(QStringLiteral("vertical-align:sub;\"><sub>2</sub></span>")));
    QVERIFY(html.contains(QStringLiteral("vertical-align:super;\"><sup>2</sup></span>")));
    QVERIFY(html.contains(QStringLiteral("margin-left:36.0pt; text-indent:-18.0pt;")));
    QVERIFY(html.contains(QStringLiteral("<ol style=\"list-style-type:decimal\">")));
    QVERIFY(html.contains(QStringLiteral("<table")));
    QVERIFY(!html.contains(QStringLiteral("Sans Serif")));

    // Another program reads the same document from it.
    QTextDocument pasted;
    pasted.setHtml(html);
    QCOMPARE(pasted.toPlainText().trimmed(), doc->toPlainText().trimmed());
    QVERIFY(pasted.find(QStringLiteral("item")).block().textList());

    QVERIFY(doc->toPlainText().contains(QChar::ObjectReplacementCharacter));
    QVERIFY(!data.text().contains(QChar::ObjectReplacementCharacter));
    QVERIFY(data.text().startsWith(QStringLiteral("H2O and x2 \nitem")));
}

NUV_TEST_MAIN(TestRecordClipboard)
#include "tst_recordclipboard.moc"

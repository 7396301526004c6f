// The record report on its own: documents in, PDF pages out, read back with poppler's tools.

#include "pdfreader.h"

#include "platform/offwindowthread.h"
#include "print/treport1.h"
#include "rtf/rtfreader.h"
#include "support/nuvtestmain.h"
#include "support/scriptedprompts.h"

#include <QFileInfo>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;
const QDate kStartDate(2026, 12, 5);

QString numberedLines(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("Line%1 of the long body").arg(i);
    return lines.join(u'\n');
}

QList<PdfWord> wordsOnPage(const QList<PdfWord> &words, int page)
{
    QList<PdfWord> result;
    for (const PdfWord &word : words) {
        if (word.page == page)
            result << word;
    }
    return result;
}

// The first word with the text, or the one `after` words behind it.
const PdfWord *findWord(const QList<PdfWord> &words, const QString &text, int after = 0)
{
    for (qsizetype i = 0; i + after < words.size(); ++i) {
        if (words[i].text == text)
            return &words[i + after];
    }
    return nullptr;
}

} // namespace

class TestReport1 : public QObject
{
    Q_OBJECT

private:
    // Prints the document with the report and returns the PDF's path.
    QString printToPdf(TReport1 &report, const QTextDocument &content, int *pages = nullptr)
    {
        report.setQuickRepBeforePrint([&content](TReport1 &r) { r.setMemo(content); });
        const QString path = m_dir->filePath(QStringLiteral("report%1.pdf").arg(++m_files));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFileName(path);
        const int printed = report.Print(printer);
        if (pages)
            *pages = printed;
        return path;
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    int m_files = 0;

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }
    void cleanup() { m_dir.reset(); }

    void headerExpressionHasTwoBlanksBeforePage()
    {
        TReport1 report(kStartDate);
        QCOMPARE(TReport1::title(), QStringLiteral("NUV Report"));
        QCOMPARE(report.pageHeaderExpression(1), QStringLiteral("Print Date: 12/5/26  Page: 1"));
        QCOMPARE(report.pageHeaderExpression(12), QStringLiteral("Print Date: 12/5/26  Page: 12"));
        QCOMPARE(TReport1().startDate(), QDate::currentDate());
    }

    void longBodyFlowsOverPagesUnderTheHeader()
    {
        TReport1 report(kStartDate);
        QTextDocument content(numberedLines(150));
        int pages = 0;
        const QString pdf = printToPdf(report, content, &pages);
        QCOMPARE(pages, 3);
        QCOMPARE(pdfPages(pdf), 3);
        const QList<PdfWord> words = pdfWords(pdf);
        for (int page = 1; page <= 3; ++page) {
            const QString text = pdfText(pdf, page);
            QVERIFY2(text.contains(QRegularExpression(
                         QStringLiteral("^\\s*NUV Report\\s+Print Date: 12/5/26\\s+Page: %1\\n").arg(page))),
                qPrintable(text.left(200)));
        }
        // Every line once, in order, none lost or doubled at a page break.
        int expected = 1;
        int lastPage = 1;
        for (const PdfWord &word : words) {
            if (!word.text.startsWith(QLatin1String("Line")))
                continue;
            QCOMPARE(word.text, QStringLiteral("Line%1").arg(expected));
            QVERIFY(word.page >= lastPage);
            lastPage = word.page;
            ++expected;
        }
        QCOMPARE(expected, 151);
        QCOMPARE(lastPage, 3);
    }

    // One paragraph wrapping over three pages: every word once, in order, with its own formatting on the pages
    // it continues on.
    void paragraphContinuesOverPagesWordForWord()
    {
        QTextDocument content;
        QTextCursor cursor(&content);
        QStringList words;
        for (int i = 1; i <= 3000; ++i)
            words << QStringLiteral("w%1").arg(i);
        cursor.insertText(words.join(u' ') + u' ');
        QTextCharFormat italic;
        italic.setFontItalic(true);
        cursor.insertText(QStringLiteral("closing words"), italic);

        TReport1 report(kStartDate);
        int pages = 0;
        const QString pdf = printToPdf(report, content, &pages);
        QCOMPARE(pages, 3);
        QStringList printed;
        for (const PdfWord &word : pdfWords(pdf)) {
            if (word.text.startsWith(u'w') && word.text != QLatin1String("words"))
                printed << word.text;
        }
        QCOMPARE(printed, words);
        QStringList drawn;
        for (const QString &word : pdfDrawnText(pdf).split(QRegularExpression(QStringLiteral("\\s+")))) {
            if (word.startsWith(u'w') && word != QLatin1String("words"))
                drawn << word;
        }
        QCOMPARE(drawn, words);
        const QList<PdfWord> last = wordsOnPage(pdfWords(pdf), 3);
        QVERIFY(findWord(last, QStringLiteral("closing")));
        QVERIFY(pdfFonts(pdf).contains(QLatin1String("LiberationSans-Italic")));
    }

    // Paragraphs of several lines after a few single lines, so that one of the rows begins a paragraph just
    // below the bottom of the first page, where the layout moves the whole paragraph to the next page.
    void paragraphsAtAPageBreakAreDrawnOnce_data()
    {
        QTest::addColumn<int>("singleLines");
        QTest::addColumn<int>("linesPerParagraph");
        for (int lead = 0; lead < 3; ++lead) {
            QTest::addRow("3-line paragraphs after %d single lines", lead) << lead << 3;
        }
        QTest::newRow("7-line paragraphs") << 0 << 7;
    }

    void paragraphsAtAPageBreakAreDrawnOnce()
    {
        QFETCH(int, singleLines);
        QFETCH(int, linesPerParagraph);
        QStringList expected;
        QStringList paragraphs;
        for (int i = 1; i <= singleLines; ++i) {
            paragraphs << QStringLiteral("S%1").arg(i);
            expected << paragraphs.last();
        }
        for (int p = 1; p <= 40; ++p) {
            QStringList lines;
            for (int l = 1; l <= linesPerParagraph; ++l)
                lines << QStringLiteral("P%1L%2").arg(p).arg(l);
            expected << lines;
            paragraphs << lines.join(QChar::LineSeparator);
        }
        QTextDocument content(paragraphs.join(u'\n'));

        TReport1 report(kStartDate);
        int pages = 0;
        const QString pdf = printToPdf(report, content, &pages);
        QVERIFY(pages >= 2);
        static const QRegularExpression token(QStringLiteral("^[SP]\\d+(L\\d+)?$"));
        QStringList drawn;
        for (const QString &word : pdfDrawnText(pdf).split(QRegularExpression(QStringLiteral("\\s+")))) {
            if (token.match(word).hasMatch())
                drawn << word;
        }
        QCOMPARE(drawn, expected);
    }

    void pageIsA4WithItsMarginsAndHeaderBand()
    {
        TReport1 report(kStartDate);
        QTextDocument content(numberedLines(80));
        const QString pdf = printToPdf(report, content);
        QVERIFY(pdfInfo(pdf, QStringLiteral("Page size")).endsWith(QLatin1String("(A4)")));
        const QSizeF page = pdfPageSize(pdf);
        QVERIFY(qAbs(page.width() - 210 * kPointsPerMm) < 0.5);
        QVERIFY(qAbs(page.height() - 297 * kPointsPerMm) < 0.5);

        const double margin = 12.7 * kPointsPerMm;
        const QList<PdfWord> first = wordsOnPage(pdfWords(pdf), 1);
        const PdfWord *title = findWord(first, QStringLiteral("NUV"));
        QVERIFY(title);
        QVERIFY2(qAbs(title->xMin - margin) < 0.5, qPrintable(QString::number(title->xMin)));
        QVERIFY2(qAbs(title->yMin - margin) < 2, qPrintable(QString::number(title->yMin)));
        // 14 and 10 point Liberation Sans: a line box is 1.15 times the size.
        QVERIFY(qAbs(title->yMax - title->yMin - 14 * 1.149) < 0.5);
        const PdfWord *pageNumber = findWord(first, QStringLiteral("Page:"), 1);
        QVERIFY(pageNumber);
        QCOMPARE(pageNumber->text, QStringLiteral("1"));
        QVERIFY2(qAbs(pageNumber->xMax - (page.width() - margin)) < 0.5, qPrintable(QString::number(pageNumber->xMax)));

        const PdfWord *firstLine = findWord(first, QStringLiteral("Line1"));
        QVERIFY(firstLine);
        QVERIFY(qAbs(firstLine->xMin - margin) < 0.5);
        QVERIFY(qAbs(firstLine->yMax - firstLine->yMin - 10 * 1.149) < 0.5);
        const double bandBottom = margin + 10.58 * kPointsPerMm;
        QVERIFY2(firstLine->yMin >= bandBottom - 0.5 && firstLine->yMin < bandBottom + 2,
            qPrintable(QString::number(firstLine->yMin)));
        double lowest = 0;
        for (const PdfWord &word : first)
            lowest = qMax(lowest, word.yMax);
        // The page is full down to the bottom margin, and nothing crosses it.
        QVERIFY2(lowest <= page.height() - margin + 0.5 && lowest > page.height() - margin - 12,
            qPrintable(QString::number(lowest)));
    }

    // Indents of the rich text keep their length on paper: 720 twips are half an inch, 36 points.
    void paragraphIndentsKeepTheirLength_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("fromRight");
        QTest::addColumn<double>("offset");
        QTest::newRow("left indent") << QByteArray("{\\rtf1\\ansi\\pard\\li720 Indented\\par}") << u"Indented"_s
                                     << false << 36.0;
        QTest::newRow("first-line indent")
            << QByteArray("{\\rtf1\\ansi\\pard\\fi720 Opening\\par}") << u"Opening"_s << false << 36.0;
        QTest::newRow("hanging indent") << QByteArray("{\\rtf1\\ansi\\pard\\li1440\\fi-720 Hanging\\par}")
                                        << u"Hanging"_s << false << 36.0;
        QTest::newRow("right indent") << QByteArray("{\\rtf1\\ansi\\pard\\qr\\ri720 Closing\\par}") << u"Closing"_s
                                      << true << 36.0;
    }

    void paragraphIndentsKeepTheirLength()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, word);
        QFETCH(bool, fromRight);
        QFETCH(double, offset);
        QTextDocument content;
        QVERIFY(readRtf(rtf, &content).isRich());
        TReport1 report(kStartDate);
        const QString first = printToPdf(report, content);
        // Printed again without being prepared anew, the memo keeps the same indents.
        report.setQuickRepBeforePrint({});
        QPrinter again(QPrinter::HighResolution);
        again.setOutputFileName(m_dir->filePath(u"again.pdf"_s));
        report.Print(again);
        for (const QString &pdf : {first, again.outputFileName()}) {
            const QList<PdfWord> words = pdfWords(pdf);
            const PdfWord *found = findWord(words, word);
            QVERIFY(found);
            const double margin = 12.7 * kPointsPerMm;
            const double measured = fromRight ? pdfPageSize(pdf).width() - margin - found->xMax : found->xMin - margin;
            QVERIFY2(qAbs(measured - offset) < 0.5, qPrintable(QString::number(measured)));
        }
    }

    void emptyReportPrintsTheHeaderPage()
    {
        TReport1 report(kStartDate);
        QTextDocument empty;
        int pages = 0;
        const QString pdf = printToPdf(report, empty, &pages);
        QCOMPARE(pages, 1);
        QCOMPARE(pdfPages(pdf), 1);
        QVERIFY(
            pdfText(pdf).contains(QRegularExpression(QStringLiteral("NUV Report\\s+Print Date: 12/5/26\\s+Page: 1"))));
    }

    void memoKeepsItsOwnFormattingOverArial10()
    {
        QTextDocument content;
        content.setDefaultFont(QFont(QStringLiteral("Liberation Mono"), 20));
        QTextCursor cursor(&content);
        cursor.insertText(QStringLiteral("Plain "));
        QTextCharFormat serif;
        serif.setFontFamilies({QStringLiteral("Liberation Serif")});
        serif.setFontPointSize(16);
        serif.setFontItalic(true);
        cursor.insertText(QStringLiteral("Styled"), serif);

        TReport1 report(kStartDate);
        const QString pdf = printToPdf(report, content);
        QCOMPARE(report.memo().toPlainText(), QStringLiteral("Plain Styled"));
        const QStringList fonts = pdfFonts(pdf);
        QVERIFY2(fonts.contains(QLatin1String("LiberationSans-Bold")), qPrintable(fonts.join(u' ')));
        QVERIFY2(fonts.contains(QLatin1String("LiberationSans")), qPrintable(fonts.join(u' ')));
        QVERIFY2(fonts.contains(QLatin1String("LiberationSerif-Italic")), qPrintable(fonts.join(u' ')));
        QVERIFY2(!fonts.contains(QLatin1String("LiberationMono")), qPrintable(fonts.join(u' ')));
        const QList<PdfWord> words = pdfWords(pdf);
        const PdfWord *plain = findWord(words, QStringLiteral("Plain"));
        const PdfWord *styled = findWord(words, QStringLiteral("Styled"));
        QVERIFY(plain && styled);
        QVERIFY(qAbs(plain->yMax - plain->yMin - 10 * 1.149) < 0.5);
        QVERIFY(styled->yMax - styled->yMin > 16);
    }

    void everyPreparationRaisesBeforePrint()
    {
        ScriptedPrompts scripted;
        PromptsScope scope(scripted);
        TReport1 report(kStartDate);
        int prepared = 0;
        QTextDocument content(numberedLines(100));
        report.setQuickRepBeforePrint([&](TReport1 &r) {
            ++prepared;
            r.setMemo(content);
        });
        QPrinter kept(QPrinter::HighResolution);
        QList<int> pagesPainted;
        // The preview window paints as often as it needs, here twice, on printers of its own.
        scripted.answerPrintPreview([&](QPrinter &printer, const PreviewPainter &paint) {
            QCOMPARE(&printer, &kept);
            for (int i = 0; i < 2; ++i) {
                QPrinter pdf(QPrinter::HighResolution);
                pdf.setOutputFileName(m_dir->filePath(QStringLiteral("preview%1.pdf").arg(i)));
                paint(&pdf);
                pagesPainted << pdfPages(pdf.outputFileName());
            }
        });
        report.Preview(kept);
        // The preview is prepared once, when it opens; a print is prepared afresh.
        QCOMPARE(prepared, 1);
        QCOMPARE(pagesPainted, QList<int>({2, 2}));
        QPrinter paper(QPrinter::HighResolution);
        paper.setOutputFileName(m_dir->filePath(QStringLiteral("paper.pdf")));
        QCOMPARE(report.Print(paper), 2);
        QCOMPARE(prepared, 2);
        QVERIFY2(scripted.problems().isEmpty(), qPrintable(scripted.problems()));
    }

    // The preview opens on its first page while the rest is still to be laid out; the window's events go on
    // meanwhile, and once every page is laid out the preview paints them all.
    void thePreviewOpensOnItsFirstPage()
    {
        ScriptedPrompts scripted;
        PromptsScope scope(scripted);
        TReport1 report(kStartDate);
        QTextDocument content(numberedLines(400));
        report.setQuickRepBeforePrint([&](TReport1 &r) { r.setMemo(content); });
        QPrinter kept(QPrinter::HighResolution);
        kept.setOutputFileName(m_dir->filePath(QStringLiteral("whole.pdf")));
        QList<int> pagesPainted;
        QStringList progress;
        auto paintOnPdf = [&](const PreviewPainter &paint, int i) {
            QPrinter pdf(QPrinter::HighResolution);
            pdf.setOutputFileName(m_dir->filePath(QStringLiteral("growing%1.pdf").arg(i)));
            paint(&pdf);
            pagesPainted << pdfPages(pdf.outputFileName());
        };
        scripted.answerGrowingPreview([&](QPrinter &, const PreviewPainter &paint, const PreviewStart &start) {
            paintOnPdf(paint, 0);
            QVERIFY(start);
            bool done = false;
            start([&](const QString &line) {
                if (line.isEmpty()) {
                    done = true;
                    paintOnPdf(paint, 1);
                } else {
                    progress << line;
                }
            });
            QTRY_VERIFY(done);
        });
        report.Preview(kept);
        const int allPages = report.Print(kept);
        QVERIFY(allPages > 3);
        QCOMPARE(pagesPainted, QList<int>({1, allPages}));
        QCOMPARE(progress.value(0), QStringLiteral("Laying out page 2..."));
        QVERIFY2(scripted.problems().isEmpty(), qPrintable(scripted.problems()));
    }

    // Printed from the preview before every page is laid out, the report prints whole.
    void printingFromTheGrowingPreviewPrintsEveryPage()
    {
        ScriptedPrompts scripted;
        PromptsScope scope(scripted);
        TReport1 report(kStartDate);
        QTextDocument content(numberedLines(400));
        report.setQuickRepBeforePrint([&](TReport1 &r) { r.setMemo(content); });
        QPrinter kept(QPrinter::HighResolution);
        kept.setOutputFileName(m_dir->filePath(QStringLiteral("whole.pdf")));
        int printed = 0;
        scripted.answerGrowingPreview([&](QPrinter &, const PreviewPainter &paint, const PreviewStart &start) {
            QPrinter first(QPrinter::HighResolution);
            first.setOutputFileName(m_dir->filePath(QStringLiteral("first.pdf")));
            paint(&first);
            start([](const QString &) {});
            QPrinter paper(QPrinter::HighResolution);
            paper.setOutputFileName(m_dir->filePath(QStringLiteral("printed.pdf")));
            paint(&paper);
            printed = pdfPages(paper.outputFileName());
        });
        report.Preview(kept);
        QCOMPARE(printed, report.Print(kept));
        QVERIFY2(scripted.problems().isEmpty(), qPrintable(scripted.problems()));
    }

    // Cancelled while it is prepared, the report prints nothing and no preview opens.
    void aCancelledPreparationPrintsNothing()
    {
        ScriptedPrompts scripted;
        PromptsScope scope(scripted);
        TReport1 report(kStartDate);
        QTextDocument content(numberedLines(50));
        report.setQuickRepBeforePrint([&](TReport1 &r) { r.setMemo(content); });
        LongWork::setShowDelay(0);
        LongWork::setOnShown([](QProgressDialog &dialog) { dialog.findChild<QPushButton *>()->click(); });
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFileName(m_dir->filePath(QStringLiteral("cancelled.pdf")));
        const int pages = report.Print(printer);
        report.Preview(printer);
        LongWork::setOnShown({});
        LongWork::setShowDelay(1000);
        QCOMPARE(pages, 0);
        QVERIFY(!QFileInfo::exists(printer.outputFileName()));
        QVERIFY(scripted.records().isEmpty());
    }

    // A report taller than the layout's positions reach on the printer (some 2,700 pages at 1200 dpi, fewer
    // at a finer resolution) still prints every page, the last line last.
    void aVeryTallReportPrintsEveryPage()
    {
        TReport1 report(kStartDate);
        constexpr int lines = 30000;
        QTextDocument content(numberedLines(lines));
        report.setQuickRepBeforePrint([&](TReport1 &r) { r.setMemo(content); });
        QPrinter printer(QPrinter::HighResolution);
        printer.setResolution(9600);
        printer.setOutputFileName(m_dir->filePath(QStringLiteral("tall.pdf")));
        const int pages = report.Print(printer);
        // Some 60 lines of 10 points fit on a page.
        QVERIFY2(pages > lines / 80 && pages < lines / 40, qPrintable(QString::number(pages)));
        QCOMPARE(pdfPages(printer.outputFileName()), pages);
        const QList<PdfWord> last = wordsOnPage(pdfWords(printer.outputFileName()), pages);
        QVERIFY(findWord(last, QStringLiteral("Line%1").arg(lines)));
    }

    void printerThatCannotStartIsAnError()
    {
        TReport1 report(kStartDate);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFileName(m_dir->filePath(QStringLiteral("missing/folder/report.pdf")));
        QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, report.Print(printer));
        QVERIFY(!QFileInfo::exists(printer.outputFileName()));
    }
};

NUV_TEST_MAIN(TestReport1)
#include "tst_report1.moc"

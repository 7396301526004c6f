#pragma once

#include <QDate>
#include <QPageLayout>
#include <QString>

#include <functional>
#include <memory>

class LongWork;
class QPaintDevice;
class QPainter;
class QPrinter;
class QTextDocument;

// The record report: on every page a header with "NUV Report" and the print date with the page number,
// below it the rich text of the chosen records flowing over as many pages as it needs. A QTextDocument lays
// it out on the printer it is painted on, so the preview and the paper come from the same code.
class TReport1
{
public:
    using BeforePrint = std::function<void(TReport1 &report)>;

    // startDate is APPSTARTDATE: the report is made when the program starts.
    explicit TReport1(const QDate &startDate = QDate::currentDate());
    ~TReport1();
    TReport1(const TReport1 &) = delete;
    TReport1 &operator=(const TReport1 &) = delete;

    // Raised each time the report is prepared, for preview and print alike; it fills the memo (setMemo).
    void setQuickRepBeforePrint(BeforePrint handler) { m_beforePrint = std::move(handler); }
    // The progress of the preparation under way, for the handler's rendering; nullptr outside one.
    LongWork *preparation() const { return m_preparation; }

    // The report's body: a copy of content with its own formatting; text without a font of its own is Arial 10.
    // During a preparation the copy is made beside the window.
    void setMemo(const QTextDocument &content);
    const QTextDocument &memo() const { return *m_memo; }

    QDate startDate() const { return m_startDate; }
    // The title line above the body.
    static QString title();
    // The header line of a page: 'Print Date: '+APPSTARTDATE+'  Page: '+PAGENUMBER, the date in the short format.
    QString pageHeaderExpression(int pageNumber) const;

    // A4 portrait, 12.7 mm margins on all four sides.
    static QPageLayout pageLayout();

    // Prepares the report, puts the printer on the report's page and paints every page on it, with the
    // progress shown once that takes a second; a Cancel while it is prepared prints nothing. Returns the
    // number of pages. Throws std::runtime_error when the printer cannot be started.
    int Print(QPrinter &printer);
    // The on-screen preview. It is prepared once and opens with its first page as soon as that is laid out;
    // the rest is laid out while the preview is open. Printed from the preview, the report is laid out to
    // its end first, and prepared again for a printer of another resolution.
    void Preview(QPrinter &printer);

private:
    class Layout;

    // Runs QuickRepBeforePrint and puts the memo on the printer's page.
    void prepare(QPrinter &printer, LongWork &work);
    // Puts the memo on the printer's page, to be laid out there.
    void layOutFor(QPrinter &printer);
    // Paints the first `pages` pages; throws std::runtime_error when the printer cannot be started.
    void paintPages(QPrinter &printer, int pages, LongWork *work);
    // Paints one laid-out page (from 0) on a painter of the printer's resolution.
    void paintPage(QPainter &painter, const QPaintDevice &printer, int page) const;
    void paintHeader(QPainter &painter, double width, int pageNumber) const;

    QDate m_startDate;
    BeforePrint m_beforePrint;
    std::unique_ptr<QTextDocument> m_memo;
    LongWork *m_preparation = nullptr;
    // The memo on the page of the printer it is printed or previewed on, while it is.
    std::unique_ptr<Layout> m_layout;
    // The resolution the memo's paragraph indents are measured in: its own until it is first printed.
    double m_indentDpi;
};

extern TReport1 *Report1;

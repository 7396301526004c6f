#pragma once

#include <QDate>
#include <QPageLayout>
#include <QString>

#include <functional>
#include <memory>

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

    // The report's body: a copy of content with its own formatting; text without a font of its own is Arial 10.
    void setMemo(const QTextDocument &content);
    const QTextDocument &memo() const { return *m_memo; }

    QDate startDate() const { return m_startDate; }
    // The title line above the body.
    static QString title();
    // The header line of a page: 'Print Date: '+APPSTARTDATE+'  Page: '+PAGENUMBER, the date in the short format.
    QString pageHeaderExpression(int pageNumber) const;

    // A4 portrait, 12.7 mm margins on all four sides.
    static QPageLayout pageLayout();

    // Prepares the report, puts the printer on the report's page and paints every page on it. Returns the
    // number of pages. Throws std::runtime_error when the printer cannot be started.
    int Print(QPrinter &printer);
    // The on-screen preview, which paints through Print as often as it needs the pages.
    void Preview(QPrinter &printer);

private:
    void paintHeader(QPainter &painter, double width, int pageNumber) const;

    QDate m_startDate;
    BeforePrint m_beforePrint;
    std::unique_ptr<QTextDocument> m_memo;
    // The resolution the memo's paragraph indents are measured in: its own until it is first printed.
    double m_indentDpi;
};

extern TReport1 *Report1;

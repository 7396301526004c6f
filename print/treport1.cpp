#include "treport1.h"

#include "platform/errordisplay.h"
#include "platform/offwindowthread.h"
#include "platform/prompts.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <optional>
#include <stdexcept>

TReport1 *Report1 = nullptr;

namespace {

constexpr double kMarginMm = 12.7;
constexpr double kHeaderBandMm = 10.58;
constexpr double kPixelsPerInch = 96;
// The layout works in slices this long, and the window handles its events between them.
constexpr int kSliceMs = 30;
constexpr char kPreparing[] = "Preparing the report...";
constexpr char kRecordCount[] = "%1 of %2 records";
constexpr char kLayingOut[] = "Laying out the pages...";
constexpr char kPagesLaidOut[] = "Page %1";
constexpr char kPrinting[] = "Printing the report...";
constexpr char kPageCount[] = "Page %1 of %2";
constexpr char kLayingOutPage[] = "Laying out page %1...";

QFont arial(int pointSize, bool bold)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(pointSize);
    font.setBold(bold);
    return font;
}

double mmToDevice(double mm, const QPaintDevice &device)
{
    return mm * device.logicalDpiY() / 25.4;
}

// The memo lays itself out on the printer for as long as the pages are painted, and on nothing afterwards:
// the printer of a preview does not outlive it.
class LayoutOnDevice
{
public:
    LayoutOnDevice(QTextDocument &doc, QPaintDevice *device)
        : m_doc(doc)
    {
        m_doc.documentLayout()->setPaintDevice(device);
    }
    ~LayoutOnDevice() { m_doc.documentLayout()->setPaintDevice(nullptr); }
    LayoutOnDevice(const LayoutOnDevice &) = delete;
    LayoutOnDevice &operator=(const LayoutOnDevice &) = delete;

private:
    QTextDocument &m_doc;
};

// Where a paragraph's lines lie. The block's bounding rectangle starts where the paragraph would have begun:
// a paragraph moved whole to the next page starts on the page before it and ends short of its last lines.
QRectF linesRect(const QTextBlock &block)
{
    const QTextLayout *lines = block.layout();
    return lines->boundingRect().translated(lines->position());
}

// The paragraph of the root frame whose lines begin on an earlier page and go on across the top of this one.
QTextBlock continuedParagraph(const QTextDocument &doc, double top)
{
    const int position = doc.documentLayout()->hitTest(QPointF(0, top + 1), Qt::FuzzyHit);
    if (position < 0 || doc.frameAt(position) != doc.rootFrame())
        return {};
    const QTextBlock block = doc.findBlock(position);
    const QRectF rect = linesRect(block);
    return rect.top() < top && rect.bottom() > top ? block : QTextBlock();
}

// Paints the part of the document that falls on one page. Each line belongs to one page only: the clip
// hides what lies beyond the page, but what is drawn there stays in a PDF's text, found by search and copy.
// Lines on either side of a page break touch its edge, and a paragraph continued from the page before would
// also draw the line above the page: this page draws its lines itself.
void paintSlice(QTextDocument &doc, QPainter &painter, const QRectF &slice)
{
    QRectF rest = slice.adjusted(0, 0.5, 0, -0.5);
    if (const QTextBlock continued = continuedParagraph(doc, slice.top()); continued.isValid()) {
        const QTextLayout *lines = continued.layout();
        const QPointF origin = lines->position();
        painter.setPen(Qt::black);
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            const double middle = line.rect().translated(origin).center().y();
            if (middle >= slice.top() && middle < slice.bottom())
                line.draw(&painter, origin);
        }
        // The layout draws the rest, starting below the paragraph so that it leaves the paragraph alone.
        rest.setTop(linesRect(continued).bottom() + 1);
        if (rest.top() >= rest.bottom())
            return;
    }
    QAbstractTextDocumentLayout::PaintContext context;
    // Paper is white whatever the desktop's colours are.
    context.palette.setColor(QPalette::Text, Qt::black);
    context.clip = rest;
    doc.documentLayout()->draw(&painter, context);
}

// Rich text measures indents in pixels of 96 to the inch. Laid out on a printer, the layout scales paragraph
// spacing and list indents to the printer's resolution but not the left and right margins nor the first-line
// indent, which would shrink a half-inch indent to a few hundredths of an inch.
void scaleIndents(QTextDocument &doc, double factor)
{
    QTextCursor cursor(&doc);
    cursor.beginEditBlock();
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        if (format.leftMargin() == 0 && format.rightMargin() == 0 && format.textIndent() == 0)
            continue;
        format.setLeftMargin(format.leftMargin() * factor);
        format.setRightMargin(format.rightMargin() * factor);
        format.setTextIndent(format.textIndent() * factor);
        cursor.setPosition(block.position());
        cursor.setBlockFormat(format);
    }
    cursor.endEditBlock();
}

QString printerName(const QPrinter &printer)
{
    return printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
}

} // namespace

namespace {

// A laid-out document keeps its positions in 26.6 fixed point, which wraps past about 33 million device
// pixels: some 2,700 pages at 1200 dpi. A report that may grow that tall is laid out on a stand-in of the
// printer's page at a lower resolution and painted scaled; nullptr when the printer's own will do.
std::unique_ptr<QPdfWriter> lowerResolutionStandIn(const QTextDocument &memo, const QPrinter &printer)
{
    constexpr double kTallest = 30e6;
    // A generous guess, so that the layout never comes near the limit: a page holds a thousand characters.
    const double height = std::max(1.0, memo.characterCount() / 1000.0) * printer.height();
    if (height <= kTallest)
        return nullptr;
    auto standIn = std::make_unique<QPdfWriter>(static_cast<QIODevice *>(nullptr));
    standIn->setResolution(std::max(72, int(printer.logicalDpiY() * kTallest / height)));
    standIn->setPageLayout(printer.pageLayout());
    return standIn;
}

} // namespace

// The memo laid out on the printer's page a slice at a time, on the printer (or its stand-in) for the
// layout's lifetime.
class TReport1::Layout
{
public:
    Layout(TReport1 &report, QPrinter &printer)
        : m_memo(*report.m_memo)
        , m_standIn(lowerResolutionStandIn(m_memo, printer))
        , m_printerDpi(printer.logicalDpiX())
        , m_printerSize(printer.width(), printer.height())
    {
        QPaintDevice &device = m_standIn ? static_cast<QPaintDevice &>(*m_standIn) : printer;
        m_dpi = device.logicalDpiY();
        m_header = mmToDevice(kHeaderBandMm, device);
        m_body = QSizeF(device.width(), device.height() - m_header);
        if (m_dpi != report.m_indentDpi) {
            scaleIndents(m_memo, m_dpi / report.m_indentDpi);
            report.m_indentDpi = m_dpi;
        }
        m_onDevice.emplace(m_memo, &device);
        m_memo.setPageSize(m_body);
        m_next = m_memo.begin();
    }

    // Lays out for about `ms` milliseconds, or until `pagesWanted` pages are laid out; true once the whole
    // memo is laid out.
    bool step(int ms, int pagesWanted = std::numeric_limits<int>::max())
    {
        QElapsedTimer clock;
        clock.start();
        QAbstractTextDocumentLayout *layout = m_memo.documentLayout();
        for (int blocks = 1; m_next.isValid() && pages() < pagesWanted; ++blocks) {
            m_bottom = std::max(m_bottom, layout->blockBoundingRect(m_next).bottom());
            m_next = m_next.next();
            if (blocks % 32 == 0 && clock.elapsed() >= ms)
                break;
        }
        return finished();
    }
    bool finished() const { return !m_next.isValid(); }
    // The pages whose content is laid out to their foot; every page once finished.
    int pages() const { return finished() ? m_memo.pageCount() : std::max(0, int(m_bottom / m_body.height())); }
    // Lays out the rest, with the count of pages shown; throws EWorkCancelled.
    void finish(LongWork &work)
    {
        work.setStage(QString::fromLatin1(kLayingOut), LongWork::Cancel::Offered, QString::fromLatin1(kPagesLaidOut));
        while (!step(kSliceMs))
            work.advance(pages(), 0);
    }

    // Laid out for this printer's resolution and page.
    bool fits(const QPrinter &printer) const
    {
        return printer.logicalDpiX() == m_printerDpi && QSizeF(printer.width(), printer.height()) == m_printerSize;
    }
    double dpi() const { return m_dpi; }
    double header() const { return m_header; }
    QSizeF body() const { return m_body; }

private:
    QTextDocument &m_memo;
    std::unique_ptr<QPdfWriter> m_standIn;
    double m_printerDpi;
    QSizeF m_printerSize;
    double m_dpi = 0;
    double m_header = 0;
    QSizeF m_body;
    std::optional<LayoutOnDevice> m_onDevice;
    QTextBlock m_next;
    double m_bottom = 0;
};

TReport1::TReport1(const QDate &startDate)
    : m_startDate(startDate)
    , m_memo(std::make_unique<QTextDocument>())
    , m_indentDpi(kPixelsPerInch)
{ }

TReport1::~TReport1() = default;

void TReport1::setMemo(const QTextDocument &content)
{
    std::unique_ptr<QTextDocument> copy;
    auto makeCopy = [&] {
        copy.reset(content.clone());
        copy->setUndoRedoEnabled(false);
        copy->setDefaultFont(arial(10, false));
        // The page margins are the report's own; the memo spans the band from edge to edge.
        copy->setDocumentMargin(0);
        // Made beside the window, the copy is handed to the window's thread, where it is laid out.
        if (const QCoreApplication *application = QCoreApplication::instance())
            copy->moveToThread(application->thread());
    };
    // A large copy takes a while; nothing changes the content meanwhile, as the window takes no input. Its
    // root frame, made when first asked for, is made here, on its own thread.
    content.rootFrame();
    if (m_preparation)
        m_preparation->run(makeCopy);
    else
        makeCopy();
    m_layout.reset();
    m_memo = std::move(copy);
    m_indentDpi = kPixelsPerInch;
}

QString TReport1::title()
{
    return QStringLiteral("NUV Report");
}

QString TReport1::pageHeaderExpression(int pageNumber) const
{
    return QStringLiteral("Print Date: ") + QLocale().toString(m_startDate, QLocale::ShortFormat)
        + QStringLiteral("  Page: ") + QString::number(pageNumber);
}

QPageLayout TReport1::pageLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
        QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter);
}

void TReport1::paintHeader(QPainter &painter, double width, int pageNumber) const
{
    const QFont titleFont = arial(14, true);
    const QFont expressionFont = arial(10, true);
    const QString expression = pageHeaderExpression(pageNumber);
    // Both items stand at the top of the band and share its first baseline.
    const double baseline = QFontMetricsF(titleFont, painter.device()).ascent();
    painter.setPen(Qt::black);
    painter.setFont(titleFont);
    painter.drawText(QPointF(0, baseline), title());
    painter.setFont(expressionFont);
    const double expressionWidth = QFontMetricsF(expressionFont, painter.device()).horizontalAdvance(expression);
    painter.drawText(QPointF(width - expressionWidth, baseline), expression);
}

void TReport1::prepare(QPrinter &printer, LongWork &work)
{
    m_preparation = &work;
    struct Done
    {
        LongWork *&preparation;
        ~Done() { preparation = nullptr; }
    } done {m_preparation};
    if (m_beforePrint)
        m_beforePrint(*this);
    printer.setPageLayout(pageLayout());
    printer.setDocName(title());
    layOutFor(printer);
}

void TReport1::layOutFor(QPrinter &printer)
{
    m_layout.reset();
    m_layout = std::make_unique<Layout>(*this, printer);
}

void TReport1::paintPages(QPrinter &printer, int pages, LongWork *work)
{
    QPainter painter;
    if (!painter.begin(&printer)) {
        const QString name = printerName(printer);
        throw std::runtime_error((name.isEmpty() ? QStringLiteral("Unable to print: no printer is chosen")
                                                 : QStringLiteral("Unable to print to \"%1\"").arg(name))
                                     .toStdString());
    }
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            printer.newPage();
        paintPage(painter, printer, page);
        if (work)
            work->advance(page + 1, pages);
    }
    painter.end();
}

void TReport1::paintPage(QPainter &painter, const QPaintDevice &printer, int page) const
{
    const QSizeF body = m_layout->body();
    // The header in the printer's own pixels, the memo in those of its layout.
    const double scale = printer.logicalDpiY() / m_layout->dpi();
    paintHeader(painter, printer.width(), page + 1);
    const QRectF slice(QPointF(0, page * body.height()), body);
    painter.save();
    painter.scale(scale, scale);
    painter.translate(0, m_layout->header() - slice.top());
    painter.setClipRect(slice, Qt::IntersectClip);
    paintSlice(*m_memo, painter, slice);
    painter.restore();
}

int TReport1::Print(QPrinter &printer)
{
    LongWork work(QString::fromLatin1(kPreparing), LongWork::Cancel::Offered, QString::fromLatin1(kRecordCount));
    struct LayoutEnds
    {
        std::unique_ptr<Layout> &layout;
        ~LayoutEnds() { layout.reset(); }
    } ends {m_layout};
    try {
        prepare(printer, work);
        m_layout->finish(work);
        work.throwIfCancelled();
    } catch (const EWorkCancelled &) {
        return 0;
    }
    const int pages = m_layout->pages();
    // Stopped halfway, a printout would be half a report: from here on it runs to its end.
    work.setStage(QString::fromLatin1(kPrinting), LongWork::Cancel::NotOffered, QString::fromLatin1(kPageCount));
    paintPages(printer, pages, &work);
    return pages;
}

void TReport1::Preview(QPrinter &printer)
{
    struct LayoutEnds
    {
        std::unique_ptr<Layout> &layout;
        ~LayoutEnds() { layout.reset(); }
    } ends {m_layout};
    {
        LongWork work(QString::fromLatin1(kPreparing), LongWork::Cancel::Offered, QString::fromLatin1(kRecordCount));
        try {
            prepare(printer, work);
            work.setStage(
                QString::fromLatin1(kLayingOut), LongWork::Cancel::Offered, QString::fromLatin1(kPagesLaidOut));
            while (m_layout->pages() < 1 && !m_layout->step(kSliceMs, 1))
                work.advance(0, 0);
            work.throwIfCancelled();
        } catch (const EWorkCancelled &) {
            return;
        }
    }
    // The preview shows the pages laid out when it opens, and more as the slices below lay them out.
    bool opened = false;
    QTimer slices;
    PreviewUpdate update;
    QObject::connect(&slices, &QTimer::timeout, &slices, [&] {
        if (m_layout->step(kSliceMs)) {
            slices.stop();
            update(QString());
        } else {
            update(QString::fromLatin1(kLayingOutPage).arg(m_layout->pages() + 1));
        }
    });
    const PreviewPainter paint = [&](QPrinter *target) {
        runGuarded([&] {
            // The report sets its page, as the preview offers no page set-up.
            target->setPageLayout(pageLayout());
            target->setDocName(title());
            const bool otherPage = !m_layout->fits(*target);
            if (otherPage || (opened && !m_layout->finished())) {
                // Printed from the preview: the whole report, laid out anew on a printer of another page.
                slices.stop();
                if (otherPage)
                    layOutFor(*target);
                LongWork work(
                    QString::fromLatin1(kLayingOut), LongWork::Cancel::Offered, QString::fromLatin1(kPagesLaidOut));
                try {
                    m_layout->finish(work);
                    work.throwIfCancelled();
                } catch (const EWorkCancelled &) {
                    return;
                }
            }
            paintPages(*target, m_layout->pages(), nullptr);
        });
    };
    // The preview paints the pages it shows itself, each when it comes into view.
    PreviewPages pages;
    pages.count = [&] { return m_layout->pages(); };
    pages.paint = [&](QPainter &painter, int page) {
        runGuarded([&] {
            if (page < m_layout->pages())
                paintPage(painter, printer, page);
        });
    };
    prompts().printPreview(printer, paint, pages, [&](const PreviewUpdate &previewUpdate) {
        opened = true;
        update = previewUpdate;
        if (m_layout->finished())
            return;
        update(QString::fromLatin1(kLayingOutPage).arg(m_layout->pages() + 1));
        slices.start(0);
    });
}

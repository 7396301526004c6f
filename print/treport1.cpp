#include "treport1.h"

#include "platform/errordisplay.h"
#include "platform/prompts.h"
#include "platform/waitcursor.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <stdexcept>

TReport1 *Report1 = nullptr;

namespace {

constexpr double kMarginMm = 12.7;
constexpr double kHeaderBandMm = 10.58;
constexpr double kPixelsPerInch = 96;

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

TReport1::TReport1(const QDate &startDate)
    : m_startDate(startDate)
    , m_memo(std::make_unique<QTextDocument>())
    , m_indentDpi(kPixelsPerInch)
{ }

TReport1::~TReport1() = default;

void TReport1::setMemo(const QTextDocument &content)
{
    m_memo.reset(content.clone());
    m_memo->setUndoRedoEnabled(false);
    m_memo->setDefaultFont(arial(10, false));
    // The page margins are the report's own; the memo spans the band from edge to edge.
    m_memo->setDocumentMargin(0);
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

int TReport1::Print(QPrinter &printer)
{
    // Rendering and laying out a large result set takes seconds.
    WaitCursor wait;
    if (m_beforePrint)
        m_beforePrint(*this);
    printer.setPageLayout(pageLayout());
    printer.setDocName(title());

    QPainter painter;
    if (!painter.begin(&printer)) {
        const QString name = printerName(printer);
        throw std::runtime_error((name.isEmpty() ? QStringLiteral("Unable to print: no printer is chosen")
                                                 : QStringLiteral("Unable to print to \"%1\"").arg(name))
                                     .toStdString());
    }
    const double width = printer.width();
    const double header = mmToDevice(kHeaderBandMm, printer);
    const QSizeF body(width, printer.height() - header);

    if (const double dpi = printer.logicalDpiX(); dpi != m_indentDpi) {
        scaleIndents(*m_memo, dpi / m_indentDpi);
        m_indentDpi = dpi;
    }
    LayoutOnDevice onPrinter(*m_memo, &printer);
    m_memo->setPageSize(body);
    const int pages = m_memo->pageCount();

    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            printer.newPage();
        paintHeader(painter, width, page + 1);
        const QRectF slice(QPointF(0, page * body.height()), body);
        painter.save();
        painter.translate(0, header - slice.top());
        painter.setClipRect(slice);
        paintSlice(*m_memo, painter, slice);
        painter.restore();
    }
    painter.end();
    return pages;
}

void TReport1::Preview(QPrinter &printer)
{
    prompts().printPreview(printer, [this](QPrinter *target) { runGuarded([this, target] { Print(*target); }); });
}

#include "treport1.h"

#include "platform/errordisplay.h"
#include "platform/prompts.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>

#include <stdexcept>

TReport1 *Report1 = nullptr;

namespace {

constexpr double kMarginMm = 12.7;
constexpr double kHeaderBandMm = 10.58;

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

QString printerName(const QPrinter &printer)
{
    return printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
}

} // namespace

TReport1::TReport1(const QDate &startDate)
    : m_startDate(startDate)
    , m_memo(std::make_unique<QTextDocument>())
{ }

TReport1::~TReport1() = default;

void TReport1::setMemo(const QTextDocument &content)
{
    m_memo.reset(content.clone());
    m_memo->setUndoRedoEnabled(false);
    m_memo->setDefaultFont(arial(10, false));
    // The page margins are the report's own; the memo spans the band from edge to edge.
    m_memo->setDocumentMargin(0);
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

    LayoutOnDevice onPrinter(*m_memo, &printer);
    m_memo->setPageSize(body);
    const int pages = m_memo->pageCount();

    QAbstractTextDocumentLayout::PaintContext context;
    // Paper is white whatever the desktop's colours are.
    context.palette.setColor(QPalette::Text, Qt::black);
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            printer.newPage();
        paintHeader(painter, width, page + 1);
        const QRectF slice(QPointF(0, page * body.height()), body);
        painter.save();
        painter.translate(0, header - slice.top());
        painter.setClipRect(slice);
        // A line moved onto the next page starts right at this page's bottom edge: it belongs there only.
        context.clip = slice.adjusted(0, 0, 0, -0.5);
        m_memo->documentLayout()->draw(&painter, context);
        painter.restore();
    }
    painter.end();
    return pages;
}

void TReport1::Preview(QPrinter &printer)
{
    prompts().printPreview(printer, [this](QPrinter *target) { runGuarded([this, target] { Print(*target); }); });
}

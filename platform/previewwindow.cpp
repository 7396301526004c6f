#include "previewwindow.h"

#include "themeicon.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Screen pixels around and between the pages.
constexpr int kGap = 10;
constexpr double kZoomStep = 1.25;
constexpr double kMinScale = 0.01;
constexpr double kMaxScale = 4.0;
constexpr double kMetresPerInch = 0.0254;

} // namespace

PreviewPageView::PreviewPageView(const QPrinter &printer, const PreviewPages &pages, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_pages(pages)
    , m_paper(printer.paperRect(QPrinter::DevicePixel).size())
    , m_origin(printer.pageRect(QPrinter::DevicePixel).topLeft() - printer.paperRect(QPrinter::DevicePixel).topLeft())
    , m_dpiX(printer.logicalDpiX())
    , m_dpiY(printer.logicalDpiY())
{
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(tr("Pages"));
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    m_count = m_pages.count ? std::max(0, m_pages.count()) : 0;
}

QSize PreviewPageView::pageOnScreen() const
{
    return QSize(std::max(1, int(std::lround(m_paper.width() * m_scale))),
        std::max(1, int(std::lround(m_paper.height() * m_scale))));
}

int PreviewPageView::pageStep() const
{
    return pageOnScreen().height() + kGap;
}

int PreviewPageView::currentPage() const
{
    if (m_count == 0)
        return 0;
    // The page whose top half is still in view.
    const int page = (verticalScrollBar()->value() + pageOnScreen().height() / 2) / pageStep();
    return std::clamp(page + 1, 1, m_count);
}

void PreviewPageView::setCurrentPage(int page)
{
    if (m_count == 0)
        return;
    verticalScrollBar()->setValue((std::clamp(page, 1, m_count) - 1) * pageStep());
}

double PreviewPageView::actualSizeScale() const
{
    return logicalDpiY() / m_dpiY;
}

void PreviewPageView::setScale(double scale)
{
    scale = std::clamp(scale, kMinScale, kMaxScale);
    const int page = currentPage();
    m_fit = Fit::None;
    if (scale == m_scale)
        return;
    m_scale = scale;
    m_painted.clear();
    updateScrollBars();
    setCurrentPage(page);
    viewport()->update();
    Q_EMIT scaleChanged();
}

void PreviewPageView::setFit(Fit fit)
{
    const QSize room = viewport()->size() - QSize(2 * kGap, 2 * kGap);
    if (fit == Fit::None || room.width() <= 0 || room.height() <= 0) {
        m_fit = fit;
        return;
    }
    // A pixel short of the room, so that rounding never calls for a scroll bar.
    double scale = (room.width() - 1) / m_paper.width();
    if (fit == Fit::Page)
        scale = std::min(scale, (room.height() - 1) / m_paper.height());
    setScale(scale);
    m_fit = fit;
}

void PreviewPageView::refresh()
{
    // A page once laid out stays as it is: only the new ones are painted.
    const int count = m_pages.count ? std::max(0, m_pages.count()) : 0;
    if (count == m_count)
        return;
    m_count = count;
    updateScrollBars();
    viewport()->update();
    Q_EMIT pageCountChanged(m_count);
}

void PreviewPageView::updateScrollBars()
{
    const QSize page = pageOnScreen();
    const QSize view = viewport()->size();
    const int height = kGap + m_count * pageStep();
    verticalScrollBar()->setRange(0, std::max(0, height - view.height()));
    verticalScrollBar()->setPageStep(view.height());
    verticalScrollBar()->setSingleStep(std::max(1, page.height() / 20));
    horizontalScrollBar()->setRange(0, std::max(0, page.width() + 2 * kGap - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    horizontalScrollBar()->setSingleStep(std::max(1, page.width() / 20));
}

void PreviewPageView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    const int page = currentPage();
    if (m_fit != Fit::None)
        setFit(m_fit);
    updateScrollBars();
    setCurrentPage(page);
}

void PreviewPageView::scrollContentsBy(int, int)
{
    viewport()->update();
    const int page = currentPage();
    if (page != m_lastPage) {
        m_lastPage = page;
        Q_EMIT currentPageChanged(page);
    }
}

const QImage &PreviewPageView::pageImage(int page)
{
    auto found = m_painted.find(page);
    if (found != m_painted.end())
        return *found;
    QImage image(pageOnScreen(), QImage::Format_RGB32);
    image.fill(Qt::white);
    // At the printer's resolution, fonts and measures come out in the printer's pixels, which the scale
    // brings to the screen.
    image.setDotsPerMeterX(int(std::lround(m_dpiX / kMetresPerInch)));
    image.setDotsPerMeterY(int(std::lround(m_dpiY / kMetresPerInch)));
    if (m_pages.paint) {
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        painter.scale(m_scale, m_scale);
        painter.translate(m_origin);
        m_pages.paint(painter, page);
    }
    return *m_painted.insert(page, image);
}

void PreviewPageView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const QSize page = pageOnScreen();
    const int step = pageStep();
    const int top = verticalScrollBar()->value();
    const int left = std::max(kGap, (viewport()->width() - page.width()) / 2) - horizontalScrollBar()->value();
    const QRect exposed = event->rect();
    const int first = std::max(0, (top + exposed.top() - kGap) / step);
    const int last = std::min(m_count - 1, (top + exposed.bottom()) / step);
    QHash<int, QImage> kept;
    for (int index = first; index <= last; ++index) {
        const QRect place(QPoint(left, kGap + index * step - top), page);
        if (!place.intersects(exposed))
            continue;
        painter.fillRect(place.translated(2, 2), palette().color(QPalette::Shadow));
        painter.drawImage(place.topLeft(), pageImage(index));
        kept.insert(index, m_painted.value(index));
    }
    // Only what is in view stays painted.
    if (exposed == viewport()->rect())
        m_painted = kept;
}

PreviewWindow::PreviewWindow(QPrinter &printer, const PreviewPages &pages, QWidget *parent)
    : QDialog(parent)
    , m_printer(printer)
    , m_view(new PreviewPageView(printer, pages, this))
    , m_toolBar(new QToolBar(this))
    , m_pageNumber(new QLineEdit(this))
    , m_pageTotal(new QLabel(this))
    , m_zoom(new QComboBox(this))
    , m_progress(new QLabel(this))
{
    setWindowTitle(tr("Print Preview"));
    m_toolBar->setAccessibleName(tr("Preview toolbar"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);

    QAction *first = addCommand(tr("First page"), "go-first", QStyle::SP_MediaSkipBackward, QKeySequence(Qt::Key_Home));
    QAction *previous
        = addCommand(tr("Previous page"), "go-previous", QStyle::SP_MediaSeekBackward, QKeySequence(Qt::Key_PageUp));
    m_pageNumber->setAccessibleName(tr("Page number"));
    m_pageNumber->setAlignment(Qt::AlignRight);
    m_pageNumber->setValidator(new QIntValidator(1, 1, m_pageNumber));
    m_pageNumber->setMaximumWidth(m_pageNumber->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12);
    m_toolBar->addWidget(m_pageNumber);
    m_toolBar->addWidget(m_pageTotal);
    QAction *next = addCommand(tr("Next page"), "go-next", QStyle::SP_MediaSeekForward, QKeySequence(Qt::Key_PageDown));
    QAction *last = addCommand(tr("Last page"), "go-last", QStyle::SP_MediaSkipForward, QKeySequence(Qt::Key_End));
    connect(first, &QAction::triggered, m_view, [this] { m_view->setCurrentPage(1); });
    connect(previous, &QAction::triggered, m_view, [this] { m_view->setCurrentPage(m_view->currentPage() - 1); });
    connect(next, &QAction::triggered, m_view, [this] { m_view->setCurrentPage(m_view->currentPage() + 1); });
    connect(last, &QAction::triggered, m_view, [this] { m_view->setCurrentPage(m_view->pageCount()); });
    connect(m_pageNumber, &QLineEdit::editingFinished, m_view, [this] {
        m_view->setCurrentPage(m_pageNumber->text().toInt());
        showPageNumber();
    });
    m_toolBar->addSeparator();

    QAction *fitWidth
        = addCommand(tr("Fit width"), "zoom-fit-width", QStyle::SP_CustomBase, QKeySequence(Qt::CTRL | Qt::Key_2));
    QAction *fitPage
        = addCommand(tr("Fit page"), "zoom-fit-best", QStyle::SP_CustomBase, QKeySequence(Qt::CTRL | Qt::Key_1));
    connect(fitWidth, &QAction::triggered, m_view, [this] { m_view->setFit(PreviewPageView::Fit::Width); });
    connect(fitPage, &QAction::triggered, m_view, [this] { m_view->setFit(PreviewPageView::Fit::Page); });
    m_zoom->setEditable(true);
    m_zoom->setAccessibleName(tr("Zoom"));
    m_zoom->setFocusPolicy(Qt::TabFocus);
    for (const int percent : {13, 25, 50, 75, 100, 125, 150, 200, 400})
        m_zoom->addItem(QStringLiteral("%1%").arg(percent));
    m_zoom->setMinimumContentsLength(5);
    m_toolBar->addWidget(m_zoom);
    connect(m_zoom->lineEdit(), &QLineEdit::editingFinished, m_view, [this] {
        bool ok = false;
        const double percent = m_zoom->currentText().remove(QLatin1Char('%')).trimmed().toDouble(&ok);
        if (ok && percent > 0)
            m_view->setScale(m_view->actualSizeScale() * percent / 100);
        showZoom();
    });
    connect(m_zoom, &QComboBox::activated, m_view, [this](int index) {
        const double percent = m_zoom->itemText(index).remove(QLatin1Char('%')).toDouble();
        m_view->setScale(m_view->actualSizeScale() * percent / 100);
    });
    QAction *zoomOut
        = addCommand(tr("Zoom out"), "zoom-out", QStyle::SP_CustomBase, QKeySequence(Qt::CTRL | Qt::Key_Minus));
    QAction *zoomIn
        = addCommand(tr("Zoom in"), "zoom-in", QStyle::SP_CustomBase, QKeySequence(Qt::CTRL | Qt::Key_Plus));
    connect(zoomOut, &QAction::triggered, m_view, [this] { m_view->setScale(m_view->scale() / kZoomStep); });
    connect(zoomIn, &QAction::triggered, m_view, [this] { m_view->setScale(m_view->scale() * kZoomStep); });
    m_toolBar->addSeparator();

    QAction *printing
        = addCommand(tr("Print"), "document-print", QStyle::SP_CustomBase, QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(printing, &QAction::triggered, this, &PreviewWindow::print);

    // The pages still coming are told in the toolbar, beside the page number.
    m_progress->setObjectName(QStringLiteral("PreviewProgress"));
    m_progress->setContentsMargins(12, 0, 12, 0);
    m_progressShown = m_toolBar->addWidget(m_progress);
    m_progressShown->setVisible(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_view, 1);

    connect(m_view, &PreviewPageView::currentPageChanged, this, &PreviewWindow::showPageNumber);
    connect(m_view, &PreviewPageView::pageCountChanged, this, &PreviewWindow::showPageNumber);
    connect(m_view, &PreviewPageView::scaleChanged, this, &PreviewWindow::showZoom);
    // A page too small to read would be the dialog's own size; the view takes the focus for its keys.
    if (const QScreen *screen = this->screen())
        resize(screen->availableGeometry().size() * 0.85);
    m_view->setFocus();
    showPageNumber();
    showZoom();
}

QAction *PreviewWindow::addCommand(
    const QString &text, const char *iconName, QStyle::StandardPixmap fallback, const QKeySequence &key)
{
    // The style has no picture that says zoom, fit or print: without the theme's, the button says it in words.
    const QIcon icon
        = fallback == QStyle::SP_CustomBase ? QIcon::fromTheme(QLatin1String(iconName)) : themeIcon(iconName, fallback);
    auto *action = new QAction(icon, text, this);
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    action->setToolTip(QStringLiteral("%1 (%2)").arg(text, key.toString(QKeySequence::NativeText)));
    m_toolBar->addAction(action);
    if (auto *button = qobject_cast<QToolButton *>(m_toolBar->widgetForAction(action))) {
        button->setFocusPolicy(Qt::TabFocus);
        button->setAccessibleName(text);
        if (icon.isNull())
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
    return action;
}

void PreviewWindow::showProgress(const QString &line)
{
    m_progress->setText(line);
    m_progressShown->setVisible(!line.isEmpty());
    m_view->refresh();
}

void PreviewWindow::showPageNumber()
{
    const int count = m_view->pageCount();
    if (auto *validator = qobject_cast<QIntValidator *>(const_cast<QValidator *>(m_pageNumber->validator())))
        validator->setRange(std::min(1, count), std::max(1, count));
    m_pageNumber->setText(QString::number(m_view->currentPage()));
    m_pageTotal->setText(QStringLiteral(" / %1 ").arg(count));
}

void PreviewWindow::showZoom()
{
    const double percent = m_view->scale() / m_view->actualSizeScale() * 100;
    m_zoom->setEditText(QStringLiteral("%1%").arg(percent, 0, 'f', percent < 10 ? 1 : 0));
}

void PreviewWindow::print()
{
    QPrintDialog dialog(&m_printer, this);
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_printChosen = true;
    accept();
}

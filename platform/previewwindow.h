#pragma once

#include "prompts.h"

#include <QAbstractScrollArea>
#include <QDialog>
#include <QHash>
#include <QImage>
#include <QStyle>

class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QToolBar;

// The pages of a preview one under the other. Only the pages in view are painted, each when it first comes
// into view, so that a report of thousands of pages opens and grows without a pause.
class PreviewPageView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    enum class Fit
    {
        None,
        Width,
        Page
    };

    PreviewPageView(const QPrinter &printer, const PreviewPages &pages, QWidget *parent = nullptr);

    int pageCount() const { return m_count; }
    // From 1: the page at the top of the view.
    int currentPage() const;
    void setCurrentPage(int page);
    // Screen pixels per printer pixel.
    double scale() const { return m_scale; }
    void setScale(double scale);
    // The size at which a page appears as large as on paper.
    double actualSizeScale() const;
    void setFit(Fit fit);
    // Takes the count of pages anew and shows the pages that are new.
    void refresh();

Q_SIGNALS:
    void currentPageChanged(int page);
    void scaleChanged();
    void pageCountChanged(int count);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    QSize pageOnScreen() const;
    int pageStep() const;
    void updateScrollBars();
    const QImage &pageImage(int page);

    PreviewPages m_pages;
    QSizeF m_paper;
    QPointF m_origin;
    double m_dpiX;
    double m_dpiY;
    int m_count = 0;
    double m_scale = 0.1;
    Fit m_fit = Fit::Width;
    int m_lastPage = 0;
    // The pages painted at the present scale; those out of view are let go.
    QHash<int, QImage> m_painted;
};

// A print preview window: paged, zoomed and printed from its toolbar or by keys, each command named for a
// screen reader. Printing asks for the printer and paints on it with the caller's painter.
class PreviewWindow : public QDialog
{
    Q_OBJECT
public:
    PreviewWindow(QPrinter &printer, const PreviewPages &pages, QWidget *parent = nullptr);

    PreviewPageView *pageView() const { return m_view; }
    // The line of progress beside the page number; none when empty.
    void showProgress(const QString &line);
    // Whether the person chose to print, with the printer set.
    bool printChosen() const { return m_printChosen; }

private:
    // fallback SP_CustomBase: the command is shown by its name where the theme has no icon for it.
    QAction *addCommand(
        const QString &text, const char *iconName, QStyle::StandardPixmap fallback, const QKeySequence &key);
    void showPageNumber();
    void showZoom();
    void print();

    QPrinter &m_printer;
    PreviewPageView *m_view;
    QToolBar *m_toolBar;
    QLineEdit *m_pageNumber;
    QLabel *m_pageTotal;
    QComboBox *m_zoom;
    QLabel *m_progress;
    QAction *m_progressShown;
    bool m_printChosen = false;
};

#include "helppage.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>

#include <climits>

namespace {

struct LinkSpan
{
    int start = 0;
    int end = 0;
};

// The links of the page in reading order; a link split over several formats counts once.
QList<LinkSpan> linkSpans(const QTextDocument &document)
{
    QList<LinkSpan> spans;
    QString previousHref;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            const QString href = format.isAnchor() ? format.anchorHref() : QString();
            if (href.isEmpty()) {
                previousHref.clear();
                continue;
            }
            if (!spans.isEmpty() && href == previousHref && spans.last().end == fragment.position())
                spans.last().end = fragment.position() + fragment.length();
            else
                spans.append({fragment.position(), fragment.position() + fragment.length()});
            previousHref = href;
        }
        previousHref.clear();
    }
    return spans;
}

// What a screen reader reads of the page: a read-only document with its text.
class HelpPageAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit HelpPageAccessible(HelpPage *page)
        : QAccessibleWidget(page, QAccessible::Document)
    { }

    // Both bases name a text(): the widget's for its name and description, the interface's for a range.
    using QAccessibleWidget::text;

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.multiLine = true;
        return s;
    }

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        const QTextCursor cursor = page()->textCursor();
        *startOffset = selectionIndex == 0 && cursor.hasSelection() ? cursor.selectionStart() : 0;
        *endOffset = selectionIndex == 0 && cursor.hasSelection() ? cursor.selectionEnd() : 0;
    }
    int selectionCount() const override { return page()->textCursor().hasSelection() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int) override
    {
        QTextCursor cursor = page()->textCursor();
        cursor.clearSelection();
        page()->setTextCursor(cursor);
    }
    void setSelection(int, int startOffset, int endOffset) override
    {
        QTextCursor cursor(page()->document());
        cursor.setPosition(startOffset);
        cursor.setPosition(endOffset, QTextCursor::KeepAnchor);
        page()->setTextCursor(cursor);
    }
    int cursorPosition() const override { return page()->textCursor().position(); }
    void setCursorPosition(int position) override { setSelection(0, position, position); }
    QString text(int startOffset, int endOffset) const override
    {
        return page()->document()->toPlainText().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return page()->document()->characterCount() - 1; }
    QRect characterRect(int offset) const override
    {
        QTextCursor cursor(page()->document());
        cursor.setPosition(qBound(0, offset, characterCount()));
        const QRect rect = page()->cursorRect(cursor);
        return QRect(page()->viewport()->mapToGlobal(rect.topLeft()), rect.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        return page()->cursorForPosition(page()->viewport()->mapFromGlobal(point)).position();
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        setSelection(0, startIndex, endIndex);
        page()->ensureCursorVisible();
    }
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        *startOffset = offset;
        *endOffset = offset;
        return {};
    }

private:
    HelpPage *page() const { return static_cast<HelpPage *>(widget()); }
};

QAccessibleInterface *helpPageAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("HelpPage") && object->isWidgetType())
        return new HelpPageAccessible(static_cast<HelpPage *>(object));
    if (className == QLatin1String("HelpViewer") && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
    return nullptr;
}

} // namespace

HelpPage::HelpPage(QWidget *parent)
    : QTextBrowser(parent)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(helpPageAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
}

bool HelpPage::focusNextPrevChild(bool next)
{
    // Qt's own walk starts again from the part of the page in view, so on a long page Tab could go round
    // its links for ever. This one goes from the selected link to the next in the text, then out.
    const QTextCursor current = textCursor();
    const int from
        = current.hasSelection() ? (next ? current.selectionEnd() : current.selectionStart()) : (next ? -1 : INT_MAX);
    const QList<LinkSpan> spans = linkSpans(*document());
    const LinkSpan *target = nullptr;
    if (next) {
        for (const LinkSpan &span : spans) {
            if (span.start >= from) {
                target = &span;
                break;
            }
        }
    } else {
        for (auto it = spans.crbegin(); it != spans.crend(); ++it) {
            if (it->end <= from) {
                target = &*it;
                break;
            }
        }
    }
    if (!target) {
        QTextCursor cleared = current;
        cleared.clearSelection();
        setTextCursor(cleared);
        return QWidget::focusNextPrevChild(next);
    }
    QTextCursor link(document());
    link.setPosition(target->start);
    link.setPosition(target->end, QTextCursor::KeepAnchor);
    setTextCursor(link);
    ensureCursorVisible();
    return true;
}

void HelpPage::focusInEvent(QFocusEvent *event)
{
    // Coming in by Tab starts the walk at the top of the page, by Shift+Tab at its end.
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) {
        QTextCursor cursor = textCursor();
        cursor.clearSelection();
        setTextCursor(cursor);
    }
    QTextBrowser::focusInEvent(event);
}

void HelpPage::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)
        && event->modifiers().testFlag(Qt::ControlModifier)) {
        QWidget::focusNextPrevChild(event->key() == Qt::Key_Tab && !event->modifiers().testFlag(Qt::ShiftModifier));
        return;
    }
    QTextBrowser::keyPressEvent(event);
}

#include "edgelayout.h"

#include <QWidget>

EdgeLayout::EdgeLayout(QWidget *fill, QWidget *edge, QWidget *parent)
    : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
    m_edgeItem = new QWidgetItem(edge);
    addChildWidget(edge);
    setFill(fill);
}

EdgeLayout::~EdgeLayout()
{
    delete m_fill;
    delete m_edgeItem;
}

void EdgeLayout::setFill(QWidget *fill)
{
    if (m_fill && m_fill->widget() == fill)
        return;
    delete m_fill;
    m_fill = nullptr;
    if (fill) {
        addChildWidget(fill);
        m_fill = new QWidgetItem(fill);
    }
    invalidate();
}

void EdgeLayout::setEdge(ResultLayout::Edge edge, int size)
{
    m_edge = edge;
    m_size = size;
    invalidate();
}

void EdgeLayout::setSizedByContents(bool on)
{
    m_sizedByContents = on;
    invalidate();
}

// Widgets come in through the constructor and setFill only.
void EdgeLayout::addItem(QLayoutItem *item)
{
    delete item;
}

int EdgeLayout::count() const
{
    return (m_fill ? 1 : 0) + (m_edgeItem ? 1 : 0);
}

QLayoutItem *EdgeLayout::itemAt(int index) const
{
    if (index == 0)
        return m_fill ? m_fill : m_edgeItem;
    return index == 1 && m_fill ? m_edgeItem : nullptr;
}

QLayoutItem *EdgeLayout::takeAt(int index)
{
    QLayoutItem *item = itemAt(index);
    if (item == m_fill)
        m_fill = nullptr;
    else if (item == m_edgeItem)
        m_edgeItem = nullptr;
    return item;
}

QSize EdgeLayout::combined(QSize (QLayoutItem::*size)() const) const
{
    const QSize fill = m_fill ? (m_fill->*size)() : QSize(0, 0);
    if (!m_edgeItem || m_edgeItem->isEmpty() || m_edge == ResultLayout::Edge::None)
        return fill;
    const QSize edge = (m_edgeItem->*size)();
    if (m_edge == ResultLayout::Edge::Left || m_edge == ResultLayout::Edge::Right)
        return {fill.width() + edge.width(), std::max(fill.height(), edge.height())};
    return {std::max(fill.width(), edge.width()), fill.height() + edge.height()};
}

QSize EdgeLayout::sizeHint() const
{
    if (m_sizedByContents)
        return combined(&QLayoutItem::sizeHint);
    return m_fill ? m_fill->sizeHint() : QSize();
}

QSize EdgeLayout::minimumSize() const
{
    return m_sizedByContents ? combined(&QLayoutItem::minimumSize) : QSize(0, 0);
}

Qt::Orientations EdgeLayout::expandingDirections() const
{
    return Qt::Horizontal | Qt::Vertical;
}

void EdgeLayout::setGeometry(const QRect &rect)
{
    using ResultLayout::Edge;
    QLayout::setGeometry(rect);
    if (!m_edgeItem || m_edgeItem->isEmpty() || m_edge == Edge::None) {
        if (m_fill)
            m_fill->setGeometry(rect);
        return;
    }
    const bool across = m_edge == Edge::Top || m_edge == Edge::Bottom;
    const int own = across ? m_edgeItem->sizeHint().height() : m_edgeItem->sizeHint().width();
    const int size = m_size < 0 ? own : m_size;
    QRect rest = rect;
    QRect panel = rect;
    switch (m_edge) {
    case Edge::Top:
        panel.setHeight(std::min(size, rect.height()));
        rest.setTop(panel.bottom() + 1);
        break;
    case Edge::Bottom:
        panel.setTop(rect.bottom() + 1 - std::min(size, rect.height()));
        rest.setBottom(panel.top() - 1);
        break;
    case Edge::Left:
        panel.setWidth(std::min(size, rect.width()));
        rest.setLeft(panel.right() + 1);
        break;
    case Edge::Right:
        panel.setLeft(rect.right() + 1 - std::min(size, rect.width()));
        rest.setRight(panel.left() - 1);
        break;
    case Edge::None:
        break;
    }
    m_edgeItem->setGeometry(panel);
    if (m_fill)
        m_fill->setGeometry(rest);
}

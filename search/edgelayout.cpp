#include "edgelayout.h"

#include <QWidget>

EdgeLayout::EdgeLayout(QWidget *fill, QWidget *edge, QWidget *parent)
    : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
    addWidget(fill);
    addWidget(edge);
}

EdgeLayout::~EdgeLayout()
{
    qDeleteAll(m_items);
}

void EdgeLayout::setEdge(ResultLayout::Edge edge, int size)
{
    m_edge = edge;
    m_size = size;
    invalidate();
}

void EdgeLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

int EdgeLayout::count() const
{
    return int(m_items.size());
}

QLayoutItem *EdgeLayout::itemAt(int index) const
{
    return m_items.value(index);
}

QLayoutItem *EdgeLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

QSize EdgeLayout::sizeHint() const
{
    return m_items.isEmpty() ? QSize() : m_items.first()->sizeHint();
}

QSize EdgeLayout::minimumSize() const
{
    return QSize(0, 0);
}

Qt::Orientations EdgeLayout::expandingDirections() const
{
    return Qt::Horizontal | Qt::Vertical;
}

void EdgeLayout::setGeometry(const QRect &rect)
{
    using ResultLayout::Edge;
    QLayout::setGeometry(rect);
    if (m_items.size() < 2)
        return;
    QLayoutItem *fill = m_items.at(0);
    QLayoutItem *edge = m_items.at(1);
    if (edge->isEmpty() || m_edge == Edge::None) {
        fill->setGeometry(rect);
        return;
    }
    QRect rest = rect;
    QRect panel = rect;
    switch (m_edge) {
    case Edge::Top:
        panel.setHeight(std::min(m_size, rect.height()));
        rest.setTop(panel.bottom() + 1);
        break;
    case Edge::Bottom:
        panel.setTop(rect.bottom() + 1 - std::min(m_size, rect.height()));
        rest.setBottom(panel.top() - 1);
        break;
    case Edge::Left:
        panel.setWidth(std::min(m_size, rect.width()));
        rest.setLeft(panel.right() + 1);
        break;
    case Edge::Right:
        panel.setLeft(rect.right() + 1 - std::min(m_size, rect.width()));
        rest.setRight(panel.left() - 1);
        break;
    case Edge::None:
        break;
    }
    edge->setGeometry(panel);
    fill->setGeometry(rest);
}

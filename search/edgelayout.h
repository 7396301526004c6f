#pragma once

#include "resultlayout.h"

#include <QLayout>

// Lays out two widgets the way aligned panels do: one stands at an edge of the rectangle with its own
// fixed height (top, bottom) or width (left, right), the other fills what is left, down to nothing.
// It asks for no minimum size, so the widget that holds it can be made as small as its owner allows.
class EdgeLayout : public QLayout
{
    Q_OBJECT

public:
    EdgeLayout(QWidget *fill, QWidget *edge, QWidget *parent);
    ~EdgeLayout() override;

    void setEdge(ResultLayout::Edge edge, int size);
    ResultLayout::Edge edge() const { return m_edge; }
    int edgeSize() const { return m_size; }

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override;
    void setGeometry(const QRect &rect) override;

private:
    QList<QLayoutItem *> m_items; // the filling widget first, then the edge widget
    ResultLayout::Edge m_edge = ResultLayout::Edge::None;
    int m_size = 0;
};

#pragma once

#include "resultlayout.h"

#include <QLayout>

// Lays out two widgets the way aligned panels do: one stands at an edge of the rectangle with a fixed height
// (top, bottom) or width (left, right), or with its own size hint across the edge; the other fills what is
// left, down to nothing. The result pages' top area asks for no minimum size, so the widget that holds it can
// be made as small as its owner allows; a docked toolbar asks for the room both widgets need.
class EdgeLayout : public QLayout
{
    Q_OBJECT

public:
    // fill may be nullptr until setFill gives it.
    EdgeLayout(QWidget *fill, QWidget *edge, QWidget *parent);
    ~EdgeLayout() override;

    void setFill(QWidget *fill);
    // A negative size is the edge widget's own size hint across the edge.
    void setEdge(ResultLayout::Edge edge, int size);
    ResultLayout::Edge edge() const { return m_edge; }
    int edgeSize() const { return m_size; }
    // Whether the size hint and the minimum size are those of both widgets together; off, they are the filling
    // widget's size hint and nothing.
    void setSizedByContents(bool on);

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override;
    void setGeometry(const QRect &rect) override;

private:
    QSize combined(QSize (QLayoutItem::*size)() const) const;

    QLayoutItem *m_fill = nullptr;
    QLayoutItem *m_edgeItem = nullptr;
    ResultLayout::Edge m_edge = ResultLayout::Edge::None;
    int m_size = 0;
    bool m_sizedByContents = false;
};

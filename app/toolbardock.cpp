#include "toolbardock.h"

#include "search/edgelayout.h"

#include <QToolBar>

ToolBarDock::ToolBarDock(QToolBar *toolBar, QWidget *parent)
    : QWidget(parent)
    , m_toolBar(toolBar)
{
    m_toolBar->setParent(this);
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_layout = new EdgeLayout(nullptr, m_toolBar, this);
    // The panel asks for the room of its toolbar and its body, as a box of the two would.
    m_layout->setSizedByContents(true);
    relayout();
}

void ToolBarDock::setBody(QWidget *body)
{
    if (m_body == body)
        return;
    m_body = body;
    m_layout->setFill(body);
}

void ToolBarDock::setAlignment(int alignment)
{
    m_alignment = alignment;
    relayout();
}

void ToolBarDock::relayout()
{
    using ResultLayout::Edge;
    const Edge edge = m_alignment == AlignBottom ? Edge::Bottom
        : m_alignment == AlignLeft               ? Edge::Left
        : m_alignment == AlignRight              ? Edge::Right
                                                 : Edge::Top;
    m_toolBar->setOrientation(edge == Edge::Left || edge == Edge::Right ? Qt::Vertical : Qt::Horizontal);
    m_layout->setEdge(edge, -1);
}

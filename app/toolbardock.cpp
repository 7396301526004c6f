#include "toolbardock.h"

#include <QBoxLayout>
#include <QToolBar>

ToolBarDock::ToolBarDock(QToolBar *toolBar, QWidget *parent)
    : QWidget(parent)
    , m_toolBar(toolBar)
{
    m_layout = new QBoxLayout(QBoxLayout::TopToBottom, this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_toolBar->setParent(this);
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    relayout();
}

void ToolBarDock::setBody(QWidget *body)
{
    if (m_body == body)
        return;
    if (m_body)
        m_layout->removeWidget(m_body);
    m_body = body;
    if (m_body)
        m_body->setParent(this);
    relayout();
}

void ToolBarDock::setAlignment(int alignment)
{
    m_alignment = alignment;
    relayout();
}

void ToolBarDock::relayout()
{
    m_layout->removeWidget(m_toolBar);
    if (m_body)
        m_layout->removeWidget(m_body);

    const bool vertical = m_alignment == AlignLeft || m_alignment == AlignRight;
    const bool toolBarFirst = m_alignment != AlignBottom && m_alignment != AlignRight;
    m_layout->setDirection(vertical ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_toolBar->setOrientation(vertical ? Qt::Vertical : Qt::Horizontal);

    if (toolBarFirst)
        m_layout->addWidget(m_toolBar);
    if (m_body)
        m_layout->addWidget(m_body, 1);
    if (!toolBarFirst)
        m_layout->addWidget(m_toolBar);
}

#pragma once

#include <QWidget>

class EdgeLayout;
class QToolBar;

// Alignment codes of the settings file: where a toolbar is docked in its panel.
enum DockAlignment
{
    AlignNone = 0,
    AlignTop = 1,
    AlignBottom = 2,
    AlignLeft = 3,
    AlignRight = 4,
    AlignClient = 5,
};

// A panel that docks one toolbar at one of its edges and gives the rest to a body widget.
class ToolBarDock : public QWidget
{
    Q_OBJECT

public:
    ToolBarDock(QToolBar *toolBar, QWidget *parent = nullptr);

    QToolBar *toolBar() const { return m_toolBar; }
    void setBody(QWidget *body);
    QWidget *body() const { return m_body; }

    // Codes 0 and 5 have no edge of their own: they are kept so the settings file gets them back, and the
    // toolbar stays at the top.
    void setAlignment(int alignment);
    int alignment() const { return m_alignment; }

private:
    void relayout();

    QToolBar *m_toolBar = nullptr;
    QWidget *m_body = nullptr;
    EdgeLayout *m_layout = nullptr;
    int m_alignment = AlignTop;
};

#pragma once

#include <QTextBrowser>

// The page of the help window. Tab walks its links in order and, after the last, leaves the page, every
// time; Shift+Tab the same way back, and Ctrl+Tab leaves it at once. A screen reader reads it as a document.
class HelpPage : public QTextBrowser
{
    Q_OBJECT

public:
    explicit HelpPage(QWidget *parent = nullptr);

protected:
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

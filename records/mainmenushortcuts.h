#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class QWidget;

// Gives the main menu the keys it shares with the controls of its window: Ctrl+A reaches Cancel Update
// and Ctrl+P Previous Record even while a body editor, which would take Ctrl+A as Select All, has the
// focus. A key of a disabled item does nothing, as the menu would do with it.
class MainMenuShortcuts : public QObject
{
    Q_OBJECT

public:
    // Watches the application's events for the widgets of window; items are the main menu's items.
    MainMenuShortcuts(QWidget *window, const QList<QAction *> &items, QObject *parent = nullptr);
    ~MainMenuShortcuts() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool ownsKey(QObject *watched, QEvent *event) const;

    QPointer<QWidget> m_window;
    QList<QPointer<QAction>> m_items;
};

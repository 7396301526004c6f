#include "mainmenushortcuts.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

MainMenuShortcuts::MainMenuShortcuts(QWidget *window, const QList<QAction *> &items, QObject *parent)
    : QObject(parent)
    , m_window(window)
{
    for (QAction *item : items)
        m_items.append(item);
    QCoreApplication::instance()->installEventFilter(this);
}

MainMenuShortcuts::~MainMenuShortcuts()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool MainMenuShortcuts::ownsKey(QObject *watched, QEvent *event) const
{
    const auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || !m_window || widget->window() != m_window)
        return false;
    const QKeySequence key(static_cast<QKeyEvent *>(event)->keyCombination());
    for (const QPointer<QAction> &item : m_items) {
        if (item && !item->shortcut().isEmpty() && item->shortcut() == key)
            return true;
    }
    return false;
}

bool MainMenuShortcuts::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Not claimed by the control: the key goes on to the menu's shortcut.
        if (ownsKey(watched, event)) {
            event->ignore();
            return true;
        }
        break;
    case QEvent::KeyPress:
        // Only a key whose menu item is disabled comes this far; the control does not get it either.
        if (ownsKey(watched, event))
            return true;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

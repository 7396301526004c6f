#include "lazyiconstyle.h"

#include "lazyicon.h"

#include <QGuiApplication>
#include <QPointer>
#include <QStyleOption>
#include <QWidget>

QIcon LazyIconStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption *option, const QWidget *widget) const
{
    // The option and widget are gone by the time the icon is drawn; what the base style reads from them
    // is the layout direction, which is kept.
    const Qt::LayoutDirection direction = widget ? widget->layoutDirection()
        : option                                 ? option->direction
                                                 : QGuiApplication::layoutDirection();
    return lazyIcon([base = QPointer<QStyle>(baseStyle()), standardIcon, direction] {
        if (!base)
            return QIcon();
        QStyleOption directionOnly;
        directionOnly.direction = direction;
        return base->standardIcon(standardIcon, &directionOnly, nullptr);
    });
}

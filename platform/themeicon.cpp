#include "themeicon.h"

#include "lazyicon.h"

#include <QApplication>

QIcon themeIcon(const char *themeName, QStyle::StandardPixmap fallback)
{
    return lazyIcon([themeName, fallback] {
        QIcon icon = QIcon::fromTheme(QString::fromLatin1(themeName));
        return icon.isNull() ? QApplication::style()->standardIcon(fallback) : icon;
    });
}

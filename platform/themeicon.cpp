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

void lookUpThemeIcon(const char *themeName)
{
    // The theme's icons are kept by name once looked up.
    QIcon::hasThemeIcon(QString::fromLatin1(themeName));
}

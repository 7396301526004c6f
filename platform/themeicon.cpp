#include "themeicon.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>

namespace {

class LazyThemeIconEngine : public QIconEngine
{
public:
    LazyThemeIconEngine(const char *themeName, QStyle::StandardPixmap fallback)
        : m_themeName(themeName)
        , m_fallback(fallback)
    { }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        resolved().paint(painter, rect, Qt::AlignCenter, mode, state);
    }

    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return resolved().actualSize(size, mode, state);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return resolved().pixmap(size, 1.0, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return resolved().availableSizes(mode, state);
    }

    QString iconName() override { return resolved().name(); }

    bool isNull() override { return resolved().isNull(); }

    QString key() const override { return QStringLiteral("LazyThemeIconEngine"); }

    QIconEngine *clone() const override { return new LazyThemeIconEngine(*this); }

private:
    const QIcon &resolved()
    {
        if (!m_looked) {
            m_looked = true;
            m_icon = QIcon::fromTheme(QString::fromLatin1(m_themeName));
            if (m_icon.isNull())
                m_icon = QApplication::style()->standardIcon(m_fallback);
        }
        return m_icon;
    }

    const char *m_themeName;
    QStyle::StandardPixmap m_fallback;
    bool m_looked = false;
    QIcon m_icon;
};

} // namespace

QIcon themeIcon(const char *themeName, QStyle::StandardPixmap fallback)
{
    return QIcon(new LazyThemeIconEngine(themeName, fallback));
}

#include "lazyicon.h"

#include <QIconEngine>
#include <QPainter>

namespace {

class LazyIconEngine : public QIconEngine
{
public:
    explicit LazyIconEngine(std::function<QIcon()> resolve)
        : m_resolve(std::move(resolve))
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

    QString key() const override { return QStringLiteral("LazyIconEngine"); }

    QIconEngine *clone() const override { return new LazyIconEngine(*this); }

private:
    const QIcon &resolved()
    {
        if (m_resolve) {
            m_icon = m_resolve();
            m_resolve = nullptr;
        }
        return m_icon;
    }

    std::function<QIcon()> m_resolve;
    QIcon m_icon;
};

} // namespace

QIcon lazyIcon(std::function<QIcon()> resolve)
{
    return QIcon(new LazyIconEngine(std::move(resolve)));
}

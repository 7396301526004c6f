#include "windowplacement.h"

#include <algorithm>
#include <limits>

namespace {

// The height of a title bar that is not there yet.
constexpr int AssumedTitleHeight = 24;
// How much of the title bar must lie on a screen for the user to grab it.
constexpr int GripWidth = 48;
constexpr int GripHeight = 8;

qint64 distance(const QRect &a, const QRect &b)
{
    const qint64 dx = std::max({qint64(b.left()) - a.right(), qint64(a.left()) - b.right(), qint64(0)});
    const qint64 dy = std::max({qint64(b.top()) - a.bottom(), qint64(a.top()) - b.bottom(), qint64(0)});
    return dx * dx + dy * dy;
}

int clampedStart(int start, int length, int areaStart, int areaLength)
{
    if (length >= areaLength)
        return areaStart;
    return std::clamp(start, areaStart, areaStart + areaLength - length);
}

} // namespace

QRect placedWindowRect(const QRect &stored, const QMargins &frame, const QList<QRect> &screens)
{
    if (screens.isEmpty())
        return stored;
    // Until the window manager has framed the window, its title bar is still to come above the client.
    const QMargins margins = frame.isNull() ? QMargins(0, AssumedTitleHeight, 0, 0) : frame;
    const QRect outer = stored.marginsAdded(margins);
    const QRect title(outer.left(), outer.top(), outer.width(), std::max(margins.top(), 1));
    for (const QRect &screen : screens) {
        const QRect onScreen = title.intersected(screen);
        if (onScreen.height() >= std::min(GripHeight, title.height())
            && onScreen.width() >= std::min(GripWidth, title.width()))
            return stored;
    }
    const QRect *nearest = &screens.first();
    qint64 best = std::numeric_limits<qint64>::max();
    for (const QRect &screen : screens) {
        if (const qint64 d = distance(title, screen); d < best) {
            best = d;
            nearest = &screen;
        }
    }
    const QPoint corner(clampedStart(outer.left(), outer.width(), nearest->left(), nearest->width()),
        clampedStart(outer.top(), outer.height(), nearest->top(), nearest->height()));
    return stored.translated(corner - outer.topLeft());
}

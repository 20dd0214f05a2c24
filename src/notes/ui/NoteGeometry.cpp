/*
 * Holds the geometry rules for the desktop windows: resizing by one of eight handles without going
 * below a minimum size, snapping a moved window to the edges of an area, and pulling a window that
 * lies off every screen back onto the nearest one. Only DragTo touches a widget; it combines the
 * pointer position with SnapToEdges against the available area of a screen.
 */
#include "notes/ui/NoteGeometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QtGlobal>
#include <cmath>
#include <limits>

namespace mw::NoteGeometry {

namespace {

// Left, top, width and height are plain ints, so each rule changes only its own pair and leaves
// the rest for the next rule.
struct Box {
    int l, t, w, h;
};

void ruleRight(Box& b, const QPoint& c, const QSize& min) {
    // The width follows the cursor from the fixed left edge. With left 100, minimum 200 and cursor
    // x 250, the width becomes 200, not 150.
    b.w = qMax(min.width(), c.x() - b.l);
}

void ruleBottom(Box& b, const QPoint& c, const QSize& min) {
    b.h = qMax(min.height(), c.y() - b.t);
}

// The right edge stays; the left edge follows the cursor up to the minimum width.
void ruleLeft(Box& b, const QPoint& c, const QSize& min) {
    // Example: x 100, width 300 and minimum 200 give right 400; a cursor at x 250 yields left
    // min(250, 200) = 200 and width 200, so the left edge stops where the minimum is reached.
    const int right = b.l + b.w;
    const int l = qMin(c.x(), right - min.width());
    b.l = l;
    b.w = right - l;
}

void ruleTop(Box& b, const QPoint& c, const QSize& min) {
    const int bottom = b.t + b.h;
    const int t = qMin(c.y(), bottom - min.height());
    b.t = t;
    b.h = bottom - t;
}

}  // namespace

QRect Resize(ResizeEdge edge, const QRect& geometry, const QPoint& cursor, const QSize& minimum) {
    Box b{geometry.x(), geometry.y(), geometry.width(), geometry.height()};
    switch (edge) {
        case ResizeEdge::Right:
            ruleRight(b, cursor, minimum);
            break;
        case ResizeEdge::Bottom:
            ruleBottom(b, cursor, minimum);
            break;
        case ResizeEdge::Left:
            ruleLeft(b, cursor, minimum);
            break;
        case ResizeEdge::Top:
            ruleTop(b, cursor, minimum);
            break;
        // Each corner applies one horizontal and one vertical rule, and each rule changes only its
        // own axis, so the order of the two calls does not affect the result.
        case ResizeEdge::TopLeft:
            ruleLeft(b, cursor, minimum);
            ruleTop(b, cursor, minimum);
            break;
        case ResizeEdge::TopRight:
            ruleRight(b, cursor, minimum);
            ruleTop(b, cursor, minimum);
            break;
        case ResizeEdge::BottomLeft:
            ruleLeft(b, cursor, minimum);
            ruleBottom(b, cursor, minimum);
            break;
        case ResizeEdge::BottomRight:
            ruleBottom(b, cursor, minimum);
            ruleRight(b, cursor, minimum);
            break;
    }
    return QRect(b.l, b.t, b.w, b.h);
}

QPoint SnapToEdges(const QRect& window, const QRect& area, int distance) {
    int x = window.x();
    int y = window.y();
    const int areaRight = area.x() + area.width();
    const int areaBottom = area.y() + area.height();
    // The left edge is checked first, so a window within distance of both edges snaps left.
    // Example: in an area from 0 to 1920, a window at x 1715 with width 200 ends 5 short of the
    // right edge and moves to x 1720.
    if (std::abs(x - area.x()) <= distance)
        x = area.x();
    else if (std::abs(areaRight - (x + window.width())) <= distance)
        x = areaRight - window.width();
    if (std::abs(y - area.y()) <= distance)
        y = area.y();
    else if (std::abs(areaBottom - (y + window.height())) <= distance)
        y = areaBottom - window.height();
    return {x, y};
}

QPoint PullOntoScreens(const QRect& window, const QList<QRect>& screens) {
    if (screens.isEmpty())
        return window.topLeft();
    for (const QRect& s : screens) {
        if (s.intersects(window))
            return window.topLeft();
    }
    const QPoint centre = window.center();
    const QRect* nearest = nullptr;
    qint64 best = std::numeric_limits<qint64>::max();
    for (const QRect& s : screens) {
        const int dx = centre.x() < s.left()    ? s.left() - centre.x()
                       : centre.x() > s.right() ? centre.x() - s.right()
                                                : 0;
        const int dy = centre.y() < s.top()      ? s.top() - centre.y()
                       : centre.y() > s.bottom() ? centre.y() - s.bottom()
                                                 : 0;
        // This is the squared distance from the window centre to the nearest point of the screen,
        // computed in 64 bits; it is 0 when the centre lies inside the screen.
        const qint64 d = qint64(dx) * dx + qint64(dy) * dy;
        // Strict less-than keeps the earlier screen on a tie. The list is known to be non-empty
        // here, so the first screen always sets nearest.
        if (d < best) {
            best = d;
            nearest = &s;
        }
    }
    const QRect& s = *nearest;
    // The window is clamped into the screen, and the outer qMax wins when the window is too wide,
    // pinning it to the screen's left edge. Example: screen 0,0 1920x1080 and a window at x 2500
    // with width 400 give x = max(0, min(2500, 1520)) = 1520.
    const int x = qMax(s.x(), qMin(window.x(), s.x() + s.width() - window.width()));
    const int y = qMax(s.y(), qMin(window.y(), s.y() + s.height() - window.height()));
    return {x, y};
}

void DragTo(QWidget& window, const QPoint& global, const QPoint& dragOffset) {
    QRect target(global - dragOffset, window.size());
    QScreen* screen = QGuiApplication::screenAt(global);
    if (!screen)
        screen = window.screen();
    // When no screen is found at all, the window moves to the raw pointer-based position without
    // snapping.
    if (screen)
        target.moveTopLeft(SnapToEdges(target, screen->availableGeometry()));
    window.move(target.topLeft());
}

}  // namespace mw::NoteGeometry

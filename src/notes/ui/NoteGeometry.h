#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace mw {

// The eight resize handles of a resizable desktop note.
enum class ResizeEdge { Left, Top, Right, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };

// Geometry rules of the desktop windows (desktop notes, notepad).
namespace NoteGeometry {

// Smallest size of a resizable desktop note.
inline constexpr QSize kMinimumSize{200, 100};
// Distance within which a moved window snaps to a screen edge.
inline constexpr int kSnapDistance = 10;

// The window's new geometry while the handle `edge` is dragged to the screen
// position `cursor`. Left and top move the edge and keep the opposite one in
// place; the window never gets smaller than `minimum`.
QRect Resize(ResizeEdge edge, const QRect& geometry, const QPoint& cursor,
             const QSize& minimum = kMinimumSize);

// The top-left corner of `window` after snapping: an edge within
// `distance` pixels of the same edge of `area` moves onto it.
QPoint SnapToEdges(const QRect& window, const QRect& area, int distance = kSnapDistance);

// The top-left corner that brings a window lying off every screen back onto
// the nearest one (fully inside it where it fits); a window that touches any
// screen keeps its place.
QPoint PullOntoScreens(const QRect& window, const QList<QRect>& screens);

// Moves `window` while it is dragged: its top-left corner follows the global
// pointer position `global` at `dragOffset`, snapped to the edges of the
// screen under the pointer (the window's own screen when none is).
void DragTo(QWidget& window, const QPoint& global, const QPoint& dragOffset);

}  // namespace NoteGeometry

}  // namespace mw

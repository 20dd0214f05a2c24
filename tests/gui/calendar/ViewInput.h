#pragma once

// Pointer input for the calendar view: whole mouse events with their button
// state, so a drag carries the pressed button on every move.

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace mw::test {

inline void SendMouse(QWidget* w, QEvent::Type type, const QPoint& pos,
                      Qt::MouseButton button = Qt::LeftButton,
                      Qt::MouseButtons buttons = Qt::LeftButton,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, buttons, modifiers);
    QApplication::sendEvent(w, &e);
}

inline void Drag(QWidget* w, const QPoint& from, const QPoint& to) {
    SendMouse(w, QEvent::MouseButtonPress, from);
    const QPoint mid = (from + to) / 2;
    SendMouse(w, QEvent::MouseMove, mid, Qt::NoButton);
    SendMouse(w, QEvent::MouseMove, to, Qt::NoButton);
    SendMouse(w, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

}  // namespace mw::test

/*
 * Provides a label drawn underlined in the given colour with a pointing-hand cursor; it emits
 * clicked() only when a left press and a left release both happen on it.
 */
#include "notes/ui/NoteLink.h"

#include <QMouseEvent>

namespace mw {

NoteLink::NoteLink(const QString& text, const QColor& colour, QWidget* parent)
    : QLabel(text, parent) {
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, colour);
    setPalette(p);
    setCursor(Qt::PointingHandCursor);
    adjustSize();
}

void NoteLink::mousePressEvent(QMouseEvent* event) {
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void NoteLink::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    const bool inside = rect().contains(event->position().toPoint());
    // A release outside the label, or with another button, clears the press without emitting
    // clicked().
    if (m_pressed && event->button() == Qt::LeftButton && inside) {
        m_pressed = false;
        emit clicked();
        return;
    }
    m_pressed = false;
}

}  // namespace mw

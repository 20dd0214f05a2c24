/*
 * A label that acts as a link: it signals pointer entry, exit and left clicks, and keeps its text
 * colour in the palette's WindowText role, which color() reads and setColor() replaces.
 */
#include "core/ui/MenuLabel.h"

#include <QMouseEvent>

namespace mw {

MenuLabel::MenuLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setCursor(Qt::PointingHandCursor);
}

QColor MenuLabel::color() const {
    return palette().color(QPalette::WindowText);
}

void MenuLabel::setColor(const QColor& color) {
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, color);
    setPalette(pal);
}

bool MenuLabel::event(QEvent* e) {
    if (e->type() == QEvent::Enter) {
        emit entered();
    } else if (e->type() == QEvent::Leave) {
        emit left();
    }
    return QLabel::event(e);
}

void MenuLabel::mouseReleaseEvent(QMouseEvent* e) {
    QLabel::mouseReleaseEvent(e);
    // Only a left release inside the label counts, so pressing and then dragging off it clicks
    // nothing.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) {
        emit clicked();
    }
}

}  // namespace mw

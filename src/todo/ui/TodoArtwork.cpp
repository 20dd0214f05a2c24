#include "todo/ui/TodoArtwork.h"

#include <QPainter>
#include <QPainterPath>

#include "core/ui/HouseColors.h"

namespace mw::TodoArtwork {

QPixmap dueMarkerPixmap(int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    // A red warning triangle with a white exclamation mark.
    QPainterPath triangle;
    // The triangle's tip is at the top centre and its base near the bottom; the exclamation mark
    // sits inside on the vertical centre line.
    triangle.moveTo(s * 0.5, s * 0.06);
    triangle.lineTo(s * 0.97, s * 0.92);
    triangle.lineTo(s * 0.03, s * 0.92);
    triangle.closeSubpath();
    p.setPen(QPen(QColor(150, 20, 20), s / 16.0));
    p.setBrush(QColor(220, 40, 40));
    p.drawPath(triangle);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(s * 0.44, s * 0.30, s * 0.12, s * 0.36), s * 0.05, s * 0.05);
    p.drawEllipse(QRectF(s * 0.43, s * 0.71, s * 0.14, s * 0.14));
    return pm;
}

QIcon dueMarker() {
    QIcon icon;
    for (int size : {16, 32}) {
        icon.addPixmap(dueMarkerPixmap(size));
    }
    return icon;
}

QIcon printer() {
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 70, 90), 1.2));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9.5, 2.5, 13, 10));  // paper
    p.setBrush(kNavBlue);
    p.drawRoundedRect(QRectF(2.5, 11.5, 27, 12), 2.5, 2.5);  // body
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8.5, 19.5, 15, 10));  // printed sheet
    p.setPen(QPen(QColor(150, 160, 180), 1));
    // Three grey text lines at y 22, 25 and 28 on the printed sheet.
    for (int y = 22; y < 29; y += 3) {
        p.drawLine(11, y, 21, y);
    }
    return QIcon(pm);
}

}  // namespace mw::TodoArtwork

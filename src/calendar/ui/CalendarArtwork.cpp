/*
 * Draws the calendar's pictures in code and hands them out by index. Indexes below 18 become
 * rounded coloured badges with a glyph, 18 and 19 become stars in red and blue, and 20 becomes a
 * gift box. picture() keeps each drawn pixmap in a function-local hash, so each index is drawn
 * only once. reminderMark() keeps its bell in a static pixmap in the same way. An index outside
 * the range gives a null pixmap.
 */
#include "calendar/ui/CalendarArtwork.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>

namespace mw::CalendarArtwork {

namespace {

// One symbol's look: the fill colour and the text drawn in white on it.
struct Badge {
    QColor colour;
    QString glyph;
};

// Symbols as small coloured badges with a glyph: one look for the whole set.
Badge BadgeOf(int index) {
    // The entry order matches the symbol indexes 0 to 17; the only caller in this file passes
    // indexes that picture() has already limited to 0 to 17.
    static const Badge badges[18] = {
        {QColor(40, 80, 160), QStringLiteral("G")},    // Geschäftlich
        {QColor(60, 150, 70), QStringLiteral("P")},    // Privat
        {QColor(120, 90, 170), QStringLiteral("B")},   // Besprechung
        {QColor(30, 120, 190), QStringLiteral("T")},   // Termin
        {QColor(150, 100, 50), QStringLiteral("V")},   // Versammlung
        {QColor(0, 140, 140), QStringLiteral("☎")},    // Telefonat
        {QColor(220, 80, 140), QStringLiteral("♪")},   // Feier
        {QColor(230, 120, 30), QStringLiteral("♥")},   // Verabredung
        {QColor(90, 90, 90), QStringLiteral("L")},     // Vorlesung
        {QColor(70, 70, 160), QStringLiteral("A")},    // Auto
        {QColor(240, 170, 0), QStringLiteral("☀")},    // Urlaub
        {QColor(100, 160, 40), QStringLiteral("♣")},   // Spiel
        {QColor(200, 60, 40), QStringLiteral("S")},    // Sport
        {QColor(60, 40, 90), QStringLiteral("K")},     // Kino
        {QColor(20, 100, 120), QStringLiteral("TV")},  // Sendung
        {QColor(140, 110, 60), QStringLiteral("✉")},   // Lieferung
        {QColor(30, 130, 60), QStringLiteral("€")},    // Finanzen
        {QColor(210, 20, 20), QStringLiteral("!")},    // Wichtig
    };
    return badges[index];
}

QPixmap Star(const QColor& fill) {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // Ten points alternate between the outer radius 7.5 and the inner radius 3.2, 36 degrees
    // apart, starting straight up at -90 degrees; for example, i=1 gives radius 3.2 at -54
    // degrees.
    for (int i = 0; i < 10; ++i) {
        const double r = (i % 2 == 0) ? 7.5 : 3.2;
        const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        // The centre (8, 8.5) sits half a pixel low, so the top tip lands at y=1 and the lower
        // outer tips at about y=14.6, inside the 16-pixel square.
        const QPointF pt(8 + r * std::cos(a), 8.5 + r * std::sin(a));
        i == 0 ? path.moveTo(pt) : path.lineTo(pt);
    }
    path.closeSubpath();
    p.setPen(QPen(fill.darker(160), 1));
    p.setBrush(fill);
    p.drawPath(path);
    return pm;
}

QPixmap Gift() {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(150, 30, 60), 1));
    p.setBrush(QColor(230, 60, 100));
    // The box body is drawn first, then the wider lid over its top edge, then a gold ribbon down
    // the middle and two loops above the lid as the bow.
    p.drawRect(QRectF(2.5, 6.5, 11, 8));
    p.setBrush(QColor(240, 90, 120));
    p.drawRect(QRectF(1.5, 4.5, 13, 3));
    p.setPen(QPen(QColor(255, 215, 0), 2));
    p.drawLine(QPointF(8, 4.5), QPointF(8, 14.5));
    p.setPen(QPen(QColor(255, 215, 0), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(4.5, 1, 3.5, 3.5));
    p.drawEllipse(QRectF(8, 1, 3.5, 3.5));
    return pm;
}

QPixmap BadgePicture(int index) {
    const Badge b = BadgeOf(index);
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(b.colour.darker(140), 1));
    p.setBrush(b.colour);
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3.5, 3.5);
    QFont f;
    // A two-character glyph such as "TV" gets 8-pixel text so it fits inside the 15-pixel badge;
    // single glyphs use 11.
    f.setPixelSize(b.glyph.size() > 1 ? 8 : 11);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, b.glyph);
    return pm;
}

}  // namespace

QPixmap picture(int index) {
    static QHash<int, QPixmap> cache;
    // kPictureCount is 21, so valid indexes run from 0 to 20; anything else returns an empty
    // pixmap and is not cached.
    if (index < 0 || index >= kPictureCount) {
        return QPixmap();
    }
    auto it = cache.find(index);
    if (it != cache.end()) {
        return *it;
    }
    QPixmap pm;
    // Given the range check above, only index 20 reaches the final branch and draws the gift.
    if (index < 18) {
        pm = BadgePicture(index);
    } else if (index == 18) {
        pm = Star(QColor(220, 40, 40));
    } else if (index == 19) {
        pm = Star(QColor(60, 140, 220));
    } else {
        pm = Gift();
    }
    // Later calls return the stored pixmap by value; QPixmap shares its data implicitly, so
    // nothing is redrawn.
    cache.insert(index, pm);
    return pm;
}

QPixmap reminderMark() {
    // A null pixmap means "not drawn yet"; after the first call the stored bell is returned.
    static QPixmap pm;
    if (!pm.isNull()) {
        return pm;
    }
    pm = QPixmap(10, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // A small bell.
    QPainterPath bell;
    // Two cubic curves trace the flared sides, from the left rim at (1,12) up to the crown at
    // (5,3) and down to (9,12); closing the subpath draws the rim.
    bell.moveTo(1, 12);
    bell.cubicTo(2.5, 10, 1.5, 3, 5, 3);
    bell.cubicTo(8.5, 3, 7.5, 10, 9, 12);
    bell.closeSubpath();
    p.setPen(QPen(QColor(150, 100, 0), 1));
    p.setBrush(QColor(250, 190, 20));
    p.drawPath(bell);
    // The clapper below the rim and the knob on the crown use the same pen and brush as the bell.
    p.drawEllipse(QRectF(3.8, 12, 2.4, 2.4));
    p.drawEllipse(QRectF(4.2, 1.2, 1.6, 1.6));
    return pm;
}

}  // namespace mw::CalendarArtwork

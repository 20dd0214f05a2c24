/*
 * Paints the program's pictures with QPainter at run time: the header band, one 160-by-160 picture
 * per main page, the tray icon in its normal and alert frames, and the program icon. The public
 * functions create a transparent pixmap with blank, turn on antialiasing and call the helpers in
 * the anonymous namespace. drawLogo scales everything with its side s, while the page pictures use
 * fixed coordinates inside the 160-pixel square, drawn on top of drawBackdrop in the page's accent
 * colour.
 */
#include "core/ui/Artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include "core/ui/TFormMain.h"

namespace mw::Artwork {

namespace {

const QColor kBlue(57, 163, 249);
const QColor kDarkBlue(22, 89, 171);
const QColor kYellow(254, 234, 120);
const QColor kOrange(245, 166, 35);

// The logo: a blue tile with a note sheet and a check mark, in a square of
// side s at the painter's origin.
void drawLogo(QPainter& p, qreal s, bool alert = false, int phase = 0) {
    // save and restore keep the logo's pen and brush changes from leaking into the caller's later
    // drawing, such as the header text.
    p.save();
    QLinearGradient tile(0, 0, 0, s);
    tile.setColorAt(0, alert ? QColor(255, 196, 70) : kBlue);
    tile.setColorAt(1, alert ? QColor(230, 120, 20) : kDarkBlue);
    p.setPen(Qt::NoPen);
    p.setBrush(tile);
    // The corner radius is a fifth of the side, about 8.8 pixels for the header's 44-pixel logo.
    p.drawRoundedRect(QRectF(0, 0, s, s), s * 0.2, s * 0.2);

    // The note sheet with a folded corner.
    const QRectF sheet(s * 0.2, s * 0.14, s * 0.6, s * 0.72);
    QPainterPath paper;
    // The sheet spans 0.2s to 0.8s across and 0.14s to 0.86s down; with s = 44 that is 8.8 to 35.2
    // across, and the fold cuts 7.04 pixels off the top-right corner.
    const qreal fold = s * 0.16;
    paper.moveTo(sheet.topLeft());
    paper.lineTo(sheet.right() - fold, sheet.top());
    paper.lineTo(sheet.right(), sheet.top() + fold);
    paper.lineTo(sheet.bottomRight());
    paper.lineTo(sheet.bottomLeft());
    paper.closeSubpath();
    p.setBrush(QColor(255, 255, 255));
    p.drawPath(paper);
    // The flap triangle lies inside the sheet and is drawn after it, so it shows on top as the
    // turned-over corner.
    QPainterPath corner;
    corner.moveTo(sheet.right() - fold, sheet.top());
    corner.lineTo(sheet.right() - fold, sheet.top() + fold);
    corner.lineTo(sheet.right(), sheet.top() + fold);
    corner.closeSubpath();
    p.setBrush(QColor(200, 222, 248));
    p.drawPath(corner);

    // Lines of text on the sheet.
    p.setPen(QPen(QColor(160, 190, 230), qMax<qreal>(1.0, s * 0.035), Qt::SolidLine, Qt::RoundCap));
    // The pen width never drops below one pixel, where at s = 16 the scaled width would be 0.56;
    // the three lines sit 0.3s, 0.42s and 0.54s below the sheet's top.
    for (int i = 0; i < 3; ++i) {
        const qreal y = sheet.top() + s * (0.3 + 0.12 * i);
        p.drawLine(QPointF(sheet.left() + s * 0.08, y), QPointF(sheet.right() - s * 0.1, y));
    }

    // The check mark, or the ringing marker of an alert.
    if (!alert) {
        // Minimum 1.5 pixels; at s = 16 the scaled width would be 1.44.
        p.setPen(QPen(QColor(40, 170, 70), qMax<qreal>(1.5, s * 0.09), Qt::SolidLine, Qt::RoundCap,
                      Qt::RoundJoin));
        QPainterPath check;
        check.moveTo(s * 0.36, s * 0.62);
        check.lineTo(s * 0.47, s * 0.74);
        check.lineTo(s * 0.7, s * 0.5);
        p.setBrush(Qt::NoBrush);
        p.drawPath(check);
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(220, 40, 40));
        // The marker grows with the phase: for s = 32 and phase 2 the radius is 32 × 0.18 = 5.76
        // pixels.
        const qreal r = s * (0.12 + 0.03 * phase);
        p.drawEllipse(QPointF(s * 0.62, s * 0.66), r, r);
        p.setBrush(QColor(255, 255, 255));
        p.drawRect(QRectF(s * 0.605, s * 0.58, s * 0.03, s * 0.1));
        p.drawRect(QRectF(s * 0.605, s * 0.71, s * 0.03, s * 0.03));
    }
    p.restore();
}

QPixmap blank(int w, int h) {
    QPixmap pm(w, h);
    // A new QPixmap's contents are undefined, so it is cleared to transparent before painting.
    pm.fill(Qt::transparent);
    return pm;
}

// The round backdrop of every page picture.
void drawBackdrop(QPainter& p, const QColor& accent) {
    // The gradient's centre sits up and left of the circle's centre at (80, 80), giving a lit
    // highlight; the circle fills the 160-pixel picture with a 6-pixel margin for the 3-pixel pen.
    QRadialGradient g(QPointF(70, 60), 90);
    g.setColorAt(0, QColor(255, 255, 255));
    g.setColorAt(1, accent.lighter(150));
    p.setPen(QPen(accent, 3));
    p.setBrush(g);
    p.drawEllipse(QRectF(6, 6, 148, 148));
}

QLinearGradient vertical(qreal top, qreal bottom, const QColor& a, const QColor& b) {
    QLinearGradient g(0, top, 0, bottom);
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    return g;
}

void drawBell(QPainter& p) {
    p.setPen(QPen(QColor(150, 100, 10), 3));
    p.setBrush(vertical(38, 115, QColor(255, 225, 110), kOrange));
    QPainterPath bell;
    // The outline runs from the crown down the left side to the rim at y = 112 and back up the
    // right side, mirrored about x = 80.
    bell.moveTo(80, 36);
    bell.cubicTo(52, 36, 48, 66, 48, 86);
    bell.cubicTo(48, 100, 40, 106, 36, 112);
    bell.lineTo(124, 112);
    bell.cubicTo(120, 106, 112, 100, 112, 86);
    bell.cubicTo(112, 66, 108, 36, 80, 36);
    p.drawPath(bell);
    p.setBrush(QColor(150, 100, 10));
    p.drawEllipse(QPointF(80, 120), 10, 8);
    p.drawEllipse(QPointF(80, 32), 6, 6);
    p.setPen(QPen(kDarkBlue, 4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt gives arc angles in sixteenths of a degree, counter-clockwise from three o'clock: the
    // left stroke covers 120° to 240°, the right one -60° to 60°.
    p.drawArc(QRectF(22, 40, 30, 50), 120 * 16, 120 * 16);
    p.drawArc(QRectF(108, 40, 30, 50), -60 * 16, 120 * 16);
}

void drawNote(QPainter& p, const QColor& paper, qreal angle) {
    p.save();
    // Translating first and then rotating turns the note around its own middle; a negative angle,
    // such as pagePicture's -6, tilts it counter-clockwise on screen.
    p.translate(80, 82);
    p.rotate(angle);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    // The shadow is the sheet shifted 4 pixels right and down, drawn first so the sheet covers
    // most of it.
    p.drawRect(QRectF(-42, -40, 88, 88));
    p.setBrush(vertical(-44, 44, paper.lighter(110), paper));
    p.setPen(QPen(paper.darker(130), 2));
    p.drawRect(QRectF(-46, -44, 88, 88));
    p.setPen(QPen(paper.darker(160), 3, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 4; ++i) {
        p.drawLine(QPointF(-34, -18 + 16 * i), QPointF(i == 3 ? 0 : 30, -18 + 16 * i));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 50, 50));
    p.drawEllipse(QPointF(-2, -38), 8, 8);
    p.restore();
}

void drawBulb(QPainter& p) {
    QRadialGradient glow(QPointF(80, 66), 60);
    glow.setColorAt(0, QColor(255, 250, 200));
    glow.setColorAt(1, QColor(255, 250, 200, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(QPointF(80, 66), 60, 60);
    p.setPen(QPen(QColor(200, 150, 0), 3));
    QRadialGradient g(QPointF(72, 56), 40);
    g.setColorAt(0, QColor(255, 255, 230));
    g.setColorAt(1, QColor(255, 215, 60));
    p.setBrush(g);
    QPainterPath bulb;
    bulb.moveTo(64, 102);
    bulb.cubicTo(64, 86, 46, 80, 46, 60);
    bulb.cubicTo(46, 40, 62, 28, 80, 28);
    bulb.cubicTo(98, 28, 114, 40, 114, 60);
    bulb.cubicTo(114, 80, 96, 86, 96, 102);
    bulb.closeSubpath();
    p.drawPath(bulb);
    p.setPen(QPen(QColor(110, 110, 120), 2));
    p.setBrush(vertical(102, 128, QColor(210, 210, 220), QColor(140, 140, 150)));
    p.drawRoundedRect(QRectF(64, 102, 32, 24), 4, 4);
    p.drawLine(QPointF(64, 110), QPointF(96, 110));
    p.drawLine(QPointF(64, 118), QPointF(96, 118));
    p.setPen(QPen(QColor(200, 150, 0), 2));
    p.drawLine(QPointF(72, 100), QPointF(76, 70));
    p.drawLine(QPointF(88, 100), QPointF(84, 70));
}

void drawCalendar(QPainter& p) {
    p.setPen(QPen(QColor(120, 130, 150), 2));
    p.setBrush(QColor(255, 255, 255));
    p.drawRoundedRect(QRectF(34, 38, 92, 86), 6, 6);
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(38, 62, QColor(240, 90, 80), QColor(200, 40, 40)));
    p.drawRoundedRect(QRectF(34, 38, 92, 24), 6, 6);
    // Squares off the lower corners of the rounded red header so it meets the white body in a
    // straight edge.
    p.drawRect(QRectF(34, 50, 92, 12));
    p.setBrush(QColor(90, 90, 100));
    p.drawRoundedRect(QRectF(52, 30, 6, 16), 3, 3);
    p.drawRoundedRect(QRectF(102, 30, 6, 16), 3, 3);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 5; ++c) {
            // Highlights the cell in the second row, fourth column; each cell is 12 × 9 on a 16 ×
            // 13 grid step.
            const bool mark = r == 1 && c == 3;
            p.setBrush(mark ? kBlue : QColor(215, 225, 240));
            p.drawRect(QRectF(42 + c * 16, 70 + r * 13, 12, 9));
        }
    }
}

void drawClock(QPainter& p) {
    p.setPen(QPen(kDarkBlue, 4));
    p.setBrush(vertical(30, 130, QColor(255, 255, 255), QColor(220, 232, 250)));
    p.drawEllipse(QPointF(80, 80), 48, 48);
    p.setPen(QPen(kDarkBlue, 3, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 12; ++i) {
        // Each tick is 30 degrees on from the last; sin for x and minus cos for y put angle 0 at
        // twelve o'clock and count clockwise.
        const qreal a = i * M_PI / 6;
        p.drawLine(QPointF(80 + 40 * qSin(a), 80 - 40 * qCos(a)),
                   QPointF(80 + 44 * qSin(a), 80 - 44 * qCos(a)));
    }
    p.setPen(QPen(QColor(40, 40, 60), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(80, 80), QPointF(80, 50));
    p.drawLine(QPointF(80, 80), QPointF(102, 92));
    // The arrow that runs back in time.
    p.setPen(QPen(kOrange, 5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Covers 100° to 200° on a circle of radius 58; at 200° the arc ends near (25, 100), where the
    // arrowhead is drawn.
    p.drawArc(QRectF(22, 22, 116, 116), 100 * 16, 100 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(kOrange);
    QPolygonF head;
    head << QPointF(20, 98) << QPointF(34, 96) << QPointF(23, 84);
    p.drawPolygon(head);
}

void drawLock(QPainter& p) {
    p.setPen(QPen(QColor(120, 120, 130), 10, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    // The shackle is the upper half of an ellipse centred at y = 60; the two legs continue from
    // its ends at x = 52 and 108 down into the body.
    p.drawArc(QRectF(52, 28, 56, 64), 0, 180 * 16);
    p.drawLine(QPointF(52, 60), QPointF(52, 74));
    p.drawLine(QPointF(108, 60), QPointF(108, 74));
    p.setPen(QPen(QColor(150, 100, 10), 2));
    p.setBrush(vertical(70, 130, QColor(255, 220, 100), kOrange));
    p.drawRoundedRect(QRectF(40, 70, 80, 58), 8, 8);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 60, 10));
    p.drawEllipse(QPointF(80, 94), 8, 8);
    p.drawRect(QRectF(76, 96, 8, 18));
}

void drawGear(QPainter& p) {
    p.save();
    p.translate(80, 80);
    QPainterPath gear;
    const int teeth = 10;
    // Twenty steps of 18 degrees alternate between radius 54 and 44, so ten teeth alternate with
    // ten gaps; each lineTo(p0) draws the radial flank from the previous radius to the new one.
    for (int i = 0; i < teeth * 2; ++i) {
        const qreal a0 = i * M_PI / teeth;
        const qreal a1 = (i + 1) * M_PI / teeth;
        const qreal r = (i % 2 == 0) ? 54 : 44;
        const QPointF p0(r * qCos(a0), r * qSin(a0));
        const QPointF p1(r * qCos(a1), r * qSin(a1));
        if (i == 0) {
            gear.moveTo(p0);
        } else {
            gear.lineTo(p0);
        }
        gear.lineTo(p1);
    }
    gear.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(QPointF(0, 0), 18, 18);
    p.setPen(QPen(QColor(70, 80, 100), 2));
    p.setBrush(vertical(-54, 54, QColor(200, 210, 225), QColor(110, 125, 150)));
    // Subtracting the hole path leaves the centre transparent rather than painted over.
    p.drawPath(gear.subtracted(hole));
    p.restore();
}

void drawBook(QPainter& p) {
    p.setPen(QPen(QColor(20, 60, 120), 2));
    p.setBrush(vertical(30, 130, kBlue, kDarkBlue));
    p.drawRoundedRect(QRectF(40, 28, 84, 104), 6, 6);
    p.setBrush(QColor(250, 250, 250));
    // The white strip along the right edge shows the pages; the yellow tabs drawn last overlap it
    // between x = 124 and 126.
    p.drawRect(QRectF(118, 34, 8, 92));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 230));
    p.drawEllipse(QPointF(84, 66), 14, 14);
    QPainterPath body;
    body.moveTo(60, 108);
    body.cubicTo(60, 86, 108, 86, 108, 108);
    body.closeSubpath();
    p.drawPath(body);
    p.setBrush(kYellow);
    for (int i = 0; i < 4; ++i) {
        p.drawRect(QRectF(124, 40 + 22 * i, 10, 14));
    }
}

void drawChecklist(QPainter& p) {
    p.setPen(QPen(QColor(120, 130, 150), 2));
    p.setBrush(QColor(255, 255, 255));
    p.drawRoundedRect(QRectF(40, 26, 80, 108), 6, 6);
    p.setBrush(QColor(150, 160, 175));
    p.drawRoundedRect(QRectF(62, 20, 36, 14), 4, 4);
    for (int i = 0; i < 4; ++i) {
        const qreal y = 46 + 21 * i;
        p.setPen(QPen(QColor(120, 130, 150), 2));
        p.setBrush(QColor(240, 245, 252));
        p.drawRect(QRectF(50, y, 14, 14));
        p.setPen(QPen(QColor(180, 190, 205), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(72, y + 7), QPointF(110, y + 7));
        if (i < 2) {
            p.setPen(QPen(QColor(40, 170, 70), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawLine(QPointF(52, y + 7), QPointF(57, y + 12));
            p.drawLine(QPointF(57, y + 12), QPointF(66, y - 1));
        }
    }
}

void drawUpdate(QPainter& p) {
    p.setPen(QPen(QColor(40, 150, 60), 12, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    // Two 150-degree arcs, 30° to 180° in green and 210° to 360° in blue, leave 30-degree gaps
    // where the arrowheads sit.
    p.drawArc(QRectF(38, 38, 84, 84), 30 * 16, 150 * 16);
    p.setPen(QPen(kBlue, 12, Qt::SolidLine, Qt::FlatCap));
    p.drawArc(QRectF(38, 38, 84, 84), 210 * 16, 150 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 150, 60));
    QPolygonF a;
    a << QPointF(102, 38) << QPointF(132, 50) << QPointF(108, 70);
    p.drawPolygon(a);
    p.setBrush(kBlue);
    QPolygonF b;
    b << QPointF(58, 122) << QPointF(28, 110) << QPointF(52, 90);
    p.drawPolygon(b);
}

QColor accentOf(MainPage page) {
    // The return after the switch covers any value that no case names.
    switch (page) {
        case MainPage::Erinnerungen:
            return kOrange;
        case MainPage::Notizen:
            return QColor(230, 200, 60);
        case MainPage::Ideen:
            return QColor(230, 190, 40);
        case MainPage::Kalender:
            return QColor(220, 80, 70);
        case MainPage::Verlauf:
            return kBlue;
        case MainPage::Passwoerter:
            return QColor(200, 150, 40);
        case MainPage::Verwaltung:
            return QColor(120, 135, 160);
        case MainPage::Adressbuch:
            return kDarkBlue;
        case MainPage::ToDo:
            return QColor(60, 170, 90);
        case MainPage::Update:
            return QColor(60, 160, 90);
    }
    return kBlue;
}

}  // namespace

QPixmap headerPicture(int width) {
    QPixmap pm = blank(qMax(width, 300), 60);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient band(0, 0, 0, 60);
    band.setColorAt(0, QColor(22, 89, 171));
    band.setColorAt(1, QColor(12, 60, 128));
    p.fillRect(pm.rect(), band);
    // A soft wave across the band.
    QPainterPath wave;
    wave.moveTo(0, 60);
    // The curve ends at the right edge at y = 24 and the shape is filled down to the bottom; its
    // alpha of 70 lets the band show through.
    wave.cubicTo(pm.width() * 0.3, 20, pm.width() * 0.6, 70, pm.width(), 24);
    wave.lineTo(pm.width(), 60);
    wave.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(57, 163, 249, 70));
    p.drawPath(wave);

    // The 44-pixel logo sits 12 pixels in and 8 down, ending at x = 56 and y = 52; resetTransform
    // afterwards puts the text back in pixmap coordinates, with the title starting 10 pixels right
    // of the logo.
    p.translate(12, 8);
    drawLogo(p, 44);
    p.resetTransform();

    QFont title(QStringLiteral("DejaVu Sans"));
    title.setPixelSize(26);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(255, 255, 255));
    p.drawText(QRectF(66, 6, 300, 32), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Merkwerk"));
    // Copies the title font so the subtitle keeps its family and only changes size and weight.
    QFont sub = title;
    sub.setPixelSize(11);
    sub.setBold(false);
    p.setFont(sub);
    p.setPen(QColor(200, 225, 255));
    p.drawText(QRectF(67, 36, 300, 16), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Ihr persönlicher Organizer"));
    return pm;
}

QPixmap pagePicture(MainPage page) {
    QPixmap pm = blank(160, 160);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    drawBackdrop(p, accentOf(page));
    switch (page) {
        case MainPage::Erinnerungen:
            drawBell(p);
            break;
        case MainPage::Notizen:
            drawNote(p, QColor(255, 240, 130), -6);
            break;
        case MainPage::Ideen:
            drawBulb(p);
            break;
        case MainPage::Kalender:
            drawCalendar(p);
            break;
        case MainPage::Verlauf:
            drawClock(p);
            break;
        case MainPage::Passwoerter:
            drawLock(p);
            break;
        case MainPage::Verwaltung:
            drawGear(p);
            break;
        case MainPage::Adressbuch:
            drawBook(p);
            break;
        case MainPage::ToDo:
            drawChecklist(p);
            break;
        case MainPage::Update:
            drawUpdate(p);
            break;
    }
    return pm;
}

QPixmap trayPicture(int index, int size) {
    QPixmap pm = blank(size, size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Adding the count before the second modulo keeps negative indices in range: -1 maps to the
    // last picture, and an index equal to kTrayPictureCount maps to 0.
    const int i = ((index % kTrayPictureCount) + kTrayPictureCount) % kTrayPictureCount;
    // Picture 0 is the normal logo; every other index is an alert frame whose phase is that index.
    drawLogo(p, size, i != 0, i);
    return pm;
}

QIcon trayIcon(int index) {
    QIcon icon;
    // Several sizes let the icon supply the nearest match for the tray instead of scaling a single
    // pixmap.
    for (int size : {16, 22, 24, 32, 48, 64}) {
        icon.addPixmap(trayPicture(index, size));
    }
    return icon;
}

QIcon programIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        QPixmap pm = blank(size, size);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        drawLogo(p, size);
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

}  // namespace mw::Artwork

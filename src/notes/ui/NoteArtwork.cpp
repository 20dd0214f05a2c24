/*
 * Draws the desktop note backgrounds and the notepad picture with QPainter on a transparent ARGB
 * canvas, then turns each into a keyed RGB32 image in which every see-through pixel carries a key
 * colour instead of alpha. background() and notepadBackground() draw each picture on the first
 * call and keep it in a function-local static cache, so later calls return the stored image.
 * mask() and keyedOut() then work on such keyed pictures. The first turns exact key-colour pixels
 * into a one-bit mask, and the second turns them back into real transparency so the picture can be
 * shown inside another window.
 */
#include "notes/ui/NoteArtwork.h"

#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace mw {

namespace {

// Turns a drawing on a transparent canvas into a keyed picture: pixels that are
// at least half covered become opaque in their own colour, the rest take the
// key colour. The silhouette stays crisp and free of key-coloured fringes.
QImage keyed(const QImage& canvas, QRgb key = NoteArtwork::kKeyColour) {
    // The output format has no alpha channel, so every pixel written below is opaque and only the
    // key colour marks the see-through parts.
    QImage out(canvas.size(), QImage::Format_RGB32);
    // Converting to non-premultiplied ARGB32 lets the loop read alpha and colour straight from
    // each 32-bit value, whatever format the caller's canvas has.
    const QImage src = canvas.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < src.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        auto* o = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            const QRgb p = in[x];
            // The 128 threshold cuts at half coverage: an antialiased edge pixel with alpha 127
            // becomes key, and one with alpha 128 keeps its drawn colour, so no half-blended
            // fringe survives.
            if (qAlpha(p) < 128) {
                o[x] = key;
            } else {
                QRgb c = qRgb(qRed(p), qGreen(p), qBlue(p));
                // qRgb always sets alpha to 0xff, so the key is compared with its alpha forced to
                // 0xff as well; on a match, the lowest red bit is flipped, a change of one step in
                // 255.
                if (c == (key | 0xff000000))
                    c = qRgb(qRed(c) ^ 1, qGreen(c), qBlue(c));  // never see-through by accident
                o[x] = c;
            }
        }
    }
    return out;
}

// Every design starts from the same fully transparent canvas of kSize, so only the parts actually
// painted survive keying.
QImage canvas() {
    QImage img(NoteArtwork::kSize, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    return img;
}

// Design 3: a chalkboard in a wooden frame with a strip on the right for the date.
QImage design3() {
    QImage img = canvas();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient wood(0, 0, 0, 155);
    wood.setColorAt(0, QColor(168, 116, 64));
    wood.setColorAt(1, QColor(118, 76, 38));
    p.setPen(QPen(QColor(92, 58, 28), 1.5));
    p.setBrush(wood);
    p.drawRoundedRect(QRectF(1.5, 1.5, 252, 152), 11, 11);
    // grain of the frame
    p.setPen(QPen(QColor(140, 94, 50, 120), 1));
    // Six short slanted strokes run along the top edge, 37 pixels apart, and six along the bottom,
    // 39 apart; for i = 5 the last top stroke runs from x 199 to 225.
    for (int i = 0; i < 6; ++i) {
        p.drawLine(QPointF(14 + i * 37, 4), QPointF(40 + i * 37, 9));
        p.drawLine(QPointF(10 + i * 39, 147), QPointF(34 + i * 39, 151));
    }
    // board
    QLinearGradient board(0, 10, 0, 145);
    board.setColorAt(0, QColor(46, 84, 64));
    board.setColorAt(1, QColor(32, 62, 47));
    p.setPen(QPen(QColor(24, 44, 34), 1));
    p.setBrush(board);
    p.drawRoundedRect(QRectF(10.5, 10.5, 234, 134), 3, 3);
    // chalk smudges
    p.setPen(Qt::NoPen);
    // An alpha of 14 keeps the smudges faint; since they lie wholly on the opaque board, keying
    // keeps their blended colour instead of cutting them.
    p.setBrush(QColor(255, 255, 255, 14));
    p.drawEllipse(QRectF(30, 30, 90, 40));
    p.drawEllipse(QRectF(110, 80, 80, 35));
    // the date strip, divided by a chalk line
    p.setPen(QPen(QColor(230, 230, 210, 140), 1, Qt::DashLine));
    // The half-pixel x puts the one-pixel line exactly on pixel column 221 instead of smearing it
    // over two columns; the other .5 coordinates serve the same purpose.
    p.drawLine(QPointF(221.5, 16), QPointF(221.5, 139));
    return keyed(img);
}

// Design 4: a card pinned to the wall with a red pushpin.
QImage design4() {
    QImage img = canvas();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient card(0, 10, 0, 153);
    card.setColorAt(0, QColor(60, 74, 112));
    card.setColorAt(1, QColor(38, 48, 78));
    p.setPen(QPen(QColor(98, 114, 160), 1.2));
    p.setBrush(card);
    p.drawRoundedRect(QRectF(3.5, 11.5, 248, 140), 6, 6);
    // a thin inner line
    p.setPen(QPen(QColor(255, 255, 255, 40), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(8.5, 16.5, 238, 130), 4, 4);
    // pushpin
    p.setPen(Qt::NoPen);
    // A translucent shadow ellipse is drawn first, just below the pin head, so the head painted
    // next covers most of it.
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawEllipse(QRectF(121, 9, 16, 12));
    // The gradient centre (124, 7) sits up and left of the head's centre (127, 9), which places
    // the highlight on the upper left of the pin.
    QRadialGradient pin(QPointF(124, 7), 10);
    pin.setColorAt(0, QColor(255, 150, 140));
    pin.setColorAt(0.5, QColor(220, 40, 40));
    pin.setColorAt(1, QColor(150, 16, 16));
    p.setPen(QPen(QColor(120, 10, 10), 1));
    p.setBrush(pin);
    p.drawEllipse(QRectF(119, 1, 16, 16));
    return keyed(img);
}

// Design 5: a rounded glass card in plum.
QImage design5() {
    QImage img = canvas();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient glass(0, 0, 255, 155);
    glass.setColorAt(0, QColor(132, 52, 128));
    glass.setColorAt(1, QColor(58, 22, 92));
    p.setPen(QPen(QColor(190, 130, 200), 1.5));
    p.setBrush(glass);
    p.drawRoundedRect(QRectF(1.5, 1.5, 252, 152), 18, 18);
    // gloss on the upper half
    QPainterPath gloss;
    // The gloss is inset from the card outline and ends at y 67, so it brightens only the upper
    // part and never touches the border.
    gloss.addRoundedRect(QRectF(6, 5, 243, 62), 15, 15);
    QLinearGradient shine(0, 5, 0, 67);
    shine.setColorAt(0, QColor(255, 255, 255, 70));
    shine.setColorAt(1, QColor(255, 255, 255, 8));
    p.setPen(Qt::NoPen);
    p.setBrush(shine);
    p.drawPath(gloss);
    return keyed(img);
}

// Design 6: a dark ticket with notches on both sides and an orange band.
QImage design6() {
    QImage img = canvas();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath ticket;
    ticket.addRoundedRect(QRectF(1.5, 1.5, 252, 152), 8, 8);
    QPainterPath notches;
    // Two circles of radius 10, centred on the left and right edges at mid-height, are subtracted
    // from the outline; this leaves half-circle notches that fall into the key colour after
    // keying.
    notches.addEllipse(QPointF(1.5, 77.5), 10, 10);
    notches.addEllipse(QPointF(253.5, 77.5), 10, 10);
    ticket = ticket.subtracted(notches);
    QLinearGradient dark(0, 0, 0, 155);
    dark.setColorAt(0, QColor(58, 60, 66));
    dark.setColorAt(1, QColor(36, 37, 42));
    p.setPen(QPen(QColor(90, 92, 100), 1.2));
    p.setBrush(dark);
    p.drawPath(ticket);
    // orange band under the links
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 128, 0));
    p.drawRect(QRectF(14, 24, 227, 2));
    return keyed(img);
}

// Design 7: a ruled sheet of paper with a folded corner.
QImage design7() {
    QImage img = canvas();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath sheet;
    sheet.moveTo(2, 2);
    sheet.lineTo(253, 2);
    sheet.lineTo(253, 127);
    sheet.lineTo(225, 153);
    sheet.lineTo(2, 153);
    sheet.closeSubpath();
    p.setPen(QPen(QColor(200, 190, 160), 1.2));
    p.setBrush(QColor(255, 251, 232));
    p.drawPath(sheet);
    // ruling and margin
    p.setPen(QPen(QColor(196, 214, 236), 1));
    // The ruled lines run every 15 pixels from y 44 to 149. From y 127 down, they are shortened to
    // end at the diagonal cut of the corner, so the line at y 134 ends at x 244 and the one at y
    // 149 ends at x 229.
    for (int y = 44; y < 150; y += 15)
        p.drawLine(QPointF(4, y + 0.5), QPointF(y < 127 ? 251 : 251 - (y - 127), y + 0.5));
    p.setPen(QPen(QColor(236, 150, 150), 1));
    p.drawLine(QPointF(20.5, 4), QPointF(20.5, 151));
    // the fold
    QPainterPath fold;
    // The fold triangle shares the sheet's diagonal from (253, 127) to (225, 153). It is painted
    // after the ruling, so it covers the ends of the lines near the corner.
    fold.moveTo(253, 127);
    fold.lineTo(228, 129);
    fold.lineTo(225, 153);
    fold.closeSubpath();
    p.setPen(QPen(QColor(190, 176, 140), 1));
    p.setBrush(QColor(232, 222, 190));
    p.drawPath(fold);
    return keyed(img);
}

}  // namespace

QImage NoteArtwork::notepadBackground() {
    // A null image marks the not-yet-drawn state; only the first call paints, and every later call
    // returns the stored image.
    static QImage cached;
    if (!cached.isNull())
        return cached;
    QImage img(kNotepadSize, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // the pad: a cardboard back with the paper on it
    p.setPen(QPen(QColor(96, 64, 40), 1.2));
    p.setBrush(QColor(140, 96, 60));
    // The cardboard starts at y 8.5, which leaves the strip above it free for the spiral rings
    // that reach up to y 1.
    p.drawRoundedRect(QRectF(2.5, 8.5, 246, 364), 9, 9);
    QLinearGradient paper(0, 44, 0, 366);
    paper.setColorAt(0, QColor(255, 253, 244));
    paper.setColorAt(1, QColor(246, 240, 222));
    p.setPen(QPen(QColor(200, 188, 160), 1));
    p.setBrush(paper);
    p.drawRoundedRect(QRectF(9.5, 46.5, 232, 319), 4, 4);
    // the header band with its title
    QLinearGradient band(0, 8, 0, 44);
    band.setColorAt(0, QColor(70, 132, 200));
    band.setColorAt(1, QColor(40, 96, 170));
    p.setPen(Qt::NoPen);
    p.setBrush(band);
    p.drawRoundedRect(QRectF(3, 9, 245, 36), 8, 8);
    // The rounded rectangle above would leave the band's lower corners rounded against the paper;
    // this plain rectangle squares them off.
    p.drawRect(QRectF(3, 30, 245, 15));
    QFont title(QStringLiteral("Tahoma"));
    title.setPixelSize(14);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(255, 255, 255));
    p.drawText(QRectF(18, 14, 180, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Notizblock"));
    // spiral rings over the top edge
    for (int x = 30; x <= 222; x += 16) {
        p.setPen(QPen(QColor(120, 120, 128), 2.4));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(x - 4, 1, 8, 14), 0, 180 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 60, 110));
        p.drawEllipse(QRectF(x - 2.5, 10, 5, 5));
    }
    // a frame around each of the four fields, with a number tab
    QFont number(QStringLiteral("Tahoma"));
    number.setPixelSize(10);
    number.setBold(true);
    p.setFont(number);
    // These are the tops of the four fields. Each frame begins 3.5 pixels above its top and is 48
    // pixels high, so field 1 spans y 58.5 to 106.5.
    const int tops[] = {62, 136, 210, 283};
    for (int i = 0; i < 4; ++i) {
        const QRectF frame(24.5, tops[i] - 3.5, 205, 48);
        p.setPen(QPen(QColor(188, 176, 150), 1));
        p.setBrush(QColor(252, 252, 252));
        p.drawRoundedRect(frame, 3, 3);
        p.setPen(QColor(120, 110, 96));
        // The number tab sits to the left of the frame, in the 12-pixel gap between x 12 and x 24.
        p.drawText(QRectF(12, tops[i] - 4, 12, 16), Qt::AlignCenter, QString::number(i + 1));
    }
    // a pencil at the foot of the pad
    p.save();
    p.translate(150, 348);
    p.rotate(-8);
    p.setPen(QPen(QColor(150, 110, 20), 1));
    p.setBrush(QColor(250, 200, 50));
    p.drawRect(QRectF(0, 0, 70, 8));
    p.setBrush(QColor(240, 210, 170));
    p.drawPolygon(QPolygonF({QPointF(0, 0), QPointF(-12, 4), QPointF(0, 8)}));
    p.setBrush(QColor(60, 60, 60));
    p.drawPolygon(QPolygonF({QPointF(-8, 2.6), QPointF(-12, 4), QPointF(-8, 5.4)}));
    p.setBrush(QColor(230, 130, 140));
    p.drawRect(QRectF(70, 0, 8, 8));
    p.restore();
    // Ending the painter here completes all painting on img before keyed() reads its pixels.
    p.end();
    // The notepad is keyed with its own key colour, not the one the note designs use.
    cached = keyed(img, kNotepadKey);
    return cached;
}

QImage NoteArtwork::background(int design) {
    // Pictures are cached per design number. Unknown numbers return before insertion, so they are
    // never stored and yield an empty image on every call.
    static QHash<int, QImage> cache;
    if (cache.contains(design))
        return cache.value(design);
    QImage img;
    switch (design) {
        case 3:
            img = design3();
            break;
        case 4:
            img = design4();
            break;
        case 5:
            img = design5();
            break;
        case 6:
            img = design6();
            break;
        case 7:
            img = design7();
            break;
        default:
            return {};
    }
    cache.insert(design, img);
    return img;
}

QBitmap NoteArtwork::mask(const QImage& picture, QRgb key) {
    // Only pixels exactly equal to key, alpha included, are marked; keyed() output and both key
    // constants carry alpha 0xff, so keyed pictures match.
    return QBitmap::fromImage(picture.createMaskFromColor(key, Qt::MaskInColor));
}

QImage NoteArtwork::keyedOut(const QImage& picture, QRgb key) {
    // Converting to ARGB32 gives the picture an alpha channel to write transparency into, whatever
    // its original format.
    QImage out = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            // Alpha is forced to 0xff on both sides, so only the colour bits decide the match.
            // Each matching pixel becomes fully transparent, and all others keep their colour and
            // alpha.
            if ((line[x] | 0xff000000) == (key | 0xff000000))
                line[x] = qRgba(0, 0, 0, 0);
        }
    }
    return out;
}

}  // namespace mw

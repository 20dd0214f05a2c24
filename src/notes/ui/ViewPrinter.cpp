/*
 * Draws a small printer icon for the cover panel and prints a scroll area view as a single
 * scaled-up snapshot. Print shows the cover and lets it paint, renders the shrunk view into a
 * pixmap, stretches that over the printable area, and then restores the view's frame, geometry and
 * visibility.
 */
#include "notes/ui/ViewPrinter.h"
#include "core/ui/HouseColors.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QVBoxLayout>

namespace mw {

namespace {

// 96 x 80 icon on a transparent background: a white sheet on top, a navy body, and a white printed
// sheet with grey lines at y 59, 64 and 69.
QPixmap printerPicture() {
    QPixmap pm(96, 80);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 70, 90), 2));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(26, 4, 44, 30));  // paper
    p.setBrush(kNavBlue);
    p.drawRoundedRect(QRectF(8, 30, 80, 32), 6, 6);  // body
    p.setBrush(Qt::white);
    p.drawRect(QRectF(24, 52, 48, 24));  // printed sheet
    p.setPen(QPen(QColor(150, 160, 180), 1.5));
    for (int y = 59; y < 74; y += 5)
        p.drawLine(30, y, 66, y);
    return pm;
}

}  // namespace

bool ViewPrinter::Print(QPrinter& printer, QAbstractScrollArea* view, QWidget* page) {
    auto* cover = new QFrame(page);
    cover->setAutoFillBackground(true);
    QPalette pal = cover->palette();
    pal.setColor(QPalette::Window, Qt::white);
    cover->setPalette(pal);
    auto* layout = new QVBoxLayout(cover);
    auto* picture = new QLabel(cover);
    picture->setPixmap(printerPicture());
    picture->setAlignment(Qt::AlignCenter);
    auto* text = new QLabel(QStringLiteral("Die Ansicht wird gedruckt …"), cover);
    text->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    layout->addStretch(1);
    layout->addWidget(picture);
    layout->addWidget(text);
    layout->addStretch(1);
    cover->setGeometry(page->rect());
    cover->show();
    cover->raise();
    // Lets the cover paint before printing starts, while clicks and key presses are not delivered
    // to the page in the meantime.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    printer.setPageOrientation(QPageLayout::Portrait);
    const QRect pageRect = printer.pageLayout().paintRectPixels(printer.resolution());
    // A sixth of the printable area in printer pixels; a 4800 x 6800 area gives an 800 x 1133
    // snapshot, with each view pixel printed about six times larger.
    const QSize shot(pageRect.width() / 6, pageRect.height() / 6);

    const QFrame::Shape shape = view->frameShape();
    const QRect geometry = view->geometry();
    const bool wasHidden = view->isHidden();
    view->setFrameShape(QFrame::NoFrame);
    view->resize(shot);
    if (QLayout* l = view->layout())
        l->activate();
    QPixmap pm(shot);
    pm.fill(Qt::white);
    view->render(&pm);

    bool ok = false;
    {
        QPainter painter;
        if (painter.begin(&printer)) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawPixmap(QRect(0, 0, pageRect.width(), pageRect.height()), pm);
            // ok is true only when the painter could begin on the printer and end reported
            // success.
            ok = painter.end();
        }
    }

    // Restored whether or not printing succeeded; deleteLater removes the cover once control
    // returns to the event loop.
    view->setFrameShape(shape);
    view->setGeometry(geometry);
    view->setHidden(wasHidden);
    cover->hide();
    cover->deleteLater();
    return ok;
}

}  // namespace mw

/*
 * A white page area that owns at most one content widget; while it has none, it paints its picture
 * faintly in the centre.
 */
#include "core/ui/PagePanel.h"

#include <QPainter>
#include <QVBoxLayout>

namespace mw {

PagePanel::PagePanel(const QPixmap& picture, QWidget* parent)
    : QWidget(parent), m_picture(picture) {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
}

// The panel takes ownership: the previous content is deleted, setting the same widget again does
// nothing, and null removes the content so the picture returns.
void PagePanel::setContent(QWidget* content) {
    if (m_content == content) {
        return;
    }
    delete m_content;
    m_content = content;
    if (content) {
        content->setParent(this);
        layout()->addWidget(content);
        content->show();
    }
    update();
}

void PagePanel::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (m_content || m_picture.isNull()) {
        return;
    }
    QPainter p(this);
    p.setOpacity(0.15);
    const QRect target(QPoint(0, 0), m_picture.size());
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The picture is centred by offset: in a 500x400 panel (centre 249,199), a 160x160 picture
    // (centre 79,79) lands at 170,120.
    p.drawPixmap(QRect(rect().center() - target.center(), target.size()), m_picture);
}

}  // namespace mw

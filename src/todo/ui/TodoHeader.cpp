/*
 * A horizontal header that draws each section's background through the style, then renders the
 * model's header markup as rich text, then adds a filled triangle on the sort column set by
 * setSortMark. Its height fits two caption lines. Every sectionResized sets a flag, and the next
 * mouse release clears it and emits resizeFinished once, so a drag yields one signal instead of
 * one per step. The base class's sort indicator is off because the arrow is drawn here.
 */
#include "todo/ui/TodoHeader.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>

#include "todo/ui/TodoModel.h"
#include "todo/ui/TodoPainting.h"

namespace mw {

namespace {
constexpr int kPadding = 4;
constexpr int kArrow = 8;
}  // namespace

TodoHeader::TodoHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    // Clickable, so sectionClicked reaches the page, which sorts by that column.
    setSectionsClickable(true);
    setHighlightSections(false);
    setSortIndicatorShown(false);
    setStretchLastSection(false);
    setSectionResizeMode(QHeaderView::Interactive);
    // A minimum of 0 lets any stored width, even 0, be applied unchanged.
    setMinimumSectionSize(0);
    // resizeSection calls made in code also set the flag, so the next release emits resizeFinished
    // even without a drag.
    connect(this, &QHeaderView::sectionResized, this, [this] { m_resizing = true; });
}

TodoHeader::~TodoHeader() = default;

void TodoHeader::setSortMark(int column, bool ascending) {
    m_sortColumn = column;
    m_ascending = ascending;
    // Repaints so the arrow moves to the new column or flips direction.
    viewport()->update();
}

QSize TodoHeader::sizeHint() const {
    QSize size = QHeaderView::sizeHint();
    // Two caption lines.
    size.setHeight(fontMetrics().lineSpacing() * 2 + 2 * kPadding + 2);
    return size;
}

void TodoHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    if (!rect.isValid()) {
        return;
    }
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.rect = rect;
    option.section = logicalIndex;
    // The text is cleared so the style draws no caption of its own; the markup is painted over the
    // background below.
    option.text.clear();
    option.state |= QStyle::State_Enabled;
    style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);

    const QString markup =
        model() ? model()->headerData(logicalIndex, Qt::Horizontal).toString() : QString();
    const Qt::Alignment align =
        model()
            ? Qt::Alignment(
                  model()->headerData(logicalIndex, Qt::Horizontal, Qt::TextAlignmentRole).toInt())
            : Qt::AlignLeft;
    const QRect textRect = rect.adjusted(kPadding, kPadding, -kPadding, -kPadding);
    // Only the horizontal part of the model's alignment is kept; captions are always centred
    // vertically.
    PaintCaption(*painter, textRect, markup, (align & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter,
                 font(), palette().color(QPalette::ButtonText));

    // The arrow sits beside the first caption line, which is the short one.
    if (logicalIndex == m_sortColumn && rect.width() > 2 * kArrow) {
        // The centre lies 6 pixels left of the right edge (2 + 4), and half a font height plus 1
        // below the text top.
        const int cx = rect.right() - kPadding / 2 - kArrow / 2;
        const int cy = textRect.top() + fontMetrics().height() / 2 + 1;
        QPolygon arrow;
        if (m_ascending) {
            // Ascending points up, with the apex 3 above the centre and the base 2 below.
            // Descending mirrors it.
            arrow << QPoint(cx - 4, cy + 2) << QPoint(cx + 4, cy + 2) << QPoint(cx, cy - 3);
        } else {
            arrow << QPoint(cx - 4, cy - 2) << QPoint(cx + 4, cy - 2) << QPoint(cx, cy + 3);
        }
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(palette().color(QPalette::Mid));
        painter->drawPolygon(arrow);
        painter->restore();
    }
}

void TodoHeader::mouseReleaseEvent(QMouseEvent* event) {
    // The base handles the release first, so any resize has ended before resizeFinished fires.
    QHeaderView::mouseReleaseEvent(event);
    if (m_resizing) {
        m_resizing = false;
        emit resizeFinished();
    }
}

}  // namespace mw

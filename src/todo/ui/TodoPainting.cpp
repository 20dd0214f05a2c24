#include "todo/ui/TodoPainting.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QPainter>
#include <QTextDocument>
#include <QTextOption>

#include "core/ui/HouseColors.h"

namespace mw {

namespace {

void Prepare(QTextDocument& doc, const QString& markup, const QFont& font, Qt::Alignment align,
             int width) {
    doc.setDefaultFont(font);
    // A zero margin makes the text start at the rect's edge and the document's height cover only
    // the text.
    doc.setDocumentMargin(0);
    QTextOption option = doc.defaultTextOption();
    // Only the horizontal alignment goes into the document; PaintCaption handles the vertical
    // placement itself.
    option.setAlignment(align & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WordWrap);
    doc.setDefaultTextOption(option);
    doc.setHtml(markup);
    // The width drives word wrapping, and with it the height returned by size().
    doc.setTextWidth(width);
}

// Description lines: CR LF, LF or CR end a line.
QString Lines(QString text) {
    // CR LF is replaced first; otherwise its CR would become a second line break.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

}  // namespace

void PaintCaption(QPainter& p, const QRect& rect, const QString& markup, Qt::Alignment align,
                  const QFont& font, const QColor& color) {
    QTextDocument doc;
    Prepare(doc, markup, font, align, rect.width());
    const int height = int(doc.size().height());
    int top = rect.top();
    if (align & Qt::AlignVCenter) {
        // Example: a rect 34 high and text 32 high start 1 pixel lower. Text taller than the rect
        // starts above it, and the clip cuts both ends.
        top += (rect.height() - height) / 2;
    } else if (align & Qt::AlignBottom) {
        top = rect.bottom() - height;
    }
    p.save();
    // The clip keeps wrapped text that overflows from painting outside the rect.
    p.setClipRect(rect);
    p.translate(rect.left(), top);
    QAbstractTextDocumentLayout::PaintContext context;
    // The colour is passed through the paint context's Text colour, which the document uses for
    // its default text colour.
    context.palette.setColor(QPalette::Text, color);
    doc.documentLayout()->draw(&p, context);
    p.restore();
}

int CaptionHeight(const QString& markup, const QFont& font, int width) {
    QTextDocument doc;
    Prepare(doc, markup, font, Qt::AlignLeft, width);
    // The height is rounded to the nearest whole pixel.
    return int(doc.size().height() + 0.5);
}

void PaintProgress(QPainter& p, const QRect& rect, int progress, const QFont& font,
                   const QColor& textColor) {
    QFontMetrics fm(font);
    // The bar is at most one font height plus 4 pixels tall and is centred vertically in the rect.
    const int barHeight = std::min(rect.height(), fm.height() + 4);
    const QRect bar(rect.left(), rect.top() + (rect.height() - barHeight) / 2, rect.width(),
                    barHeight);
    p.save();
    p.setPen(QColor(150, 165, 185));
    p.setBrush(Qt::white);
    // The outline is shrunk by one pixel so the one-pixel pen stays inside the bar.
    p.drawRect(bar.adjusted(0, 0, -1, -1));
    // The fill is measured inside the border. Example: a bar 102 wide at 40% fills 100 * 40 / 100
    // = 40 pixels. Clamping keeps the fill inside the bar, while the label shows the value as
    // given.
    const int filled = (bar.width() - 2) * std::clamp(progress, 0, 100) / 100;
    if (filled > 0) {
        p.fillRect(QRect(bar.left() + 1, bar.top() + 1, filled, bar.height() - 2), kNavBlue);
    }
    p.setFont(font);
    p.setPen(textColor);
    p.drawText(bar, Qt::AlignCenter, QStringLiteral("%1%").arg(progress));
    p.restore();
}

void PaintTaskCell(QPainter& p, const QRect& rect, const QString& title, const QString& description,
                   bool details, const QFont& font, const QColor& textColor,
                   const QColor& detailColor) {
    QFont bold = font;
    bold.setBold(true);
    const QFontMetrics fm(bold);
    p.save();
    p.setClipRect(rect);
    p.setFont(bold);
    p.setPen(textColor);
    const int titleHeight = fm.height();
    // Without details the title is centred vertically; with details it starts at the top, leaving
    // room below.
    const int titleTop = details ? rect.top() : rect.top() + (rect.height() - titleHeight) / 2;
    const QRect titleRect(rect.left(), titleTop, rect.width(), titleHeight);
    p.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
               fm.elidedText(title, Qt::ElideRight, rect.width()));
    if (details && !description.isEmpty()) {
        p.setFont(font);
        p.setPen(detailColor);
        // The description starts one pixel below the title and reaches the bottom of the cell;
        // lines past that are clipped.
        const QRect rest(rect.left(), titleRect.bottom() + 1, rect.width(),
                         rect.bottom() - titleRect.bottom());
        p.drawText(rest, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, Lines(description));
    }
    p.restore();
}

int TaskCellHeight(const QString& title, const QString& description, bool details,
                   const QFont& font, int width) {
    QFont bold = font;
    bold.setBold(true);
    int height = QFontMetrics(bold).height();
    if (details && !description.isEmpty()) {
        // A 100000-pixel-tall rect leaves the height effectively unbounded, so the measurement
        // reports the full wrapped height. The added 1 matches the gap left in PaintTaskCell.
        height += 1 + QFontMetrics(font)
                          .boundingRect(QRect(0, 0, width, 100000),
                                        Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                                        Lines(description))
                          .height();
    }
    // The title is drawn elided to one line, so its text does not affect the height.
    Q_UNUSED(title);
    return height;
}

void PaintCheckBox(QPainter& p, const QRect& box, bool checked) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The pen scales with the box. Example: a 24-pixel box gets a 2-pixel border; the border is
    // never thinner than 1.
    p.setPen(QPen(QColor(60, 70, 90), std::max(1.0, box.width() / 12.0)));
    p.setBrush(Qt::white);
    p.drawRect(box);
    if (checked) {
        // The tick is thicker: a 24-pixel box gets 4 pixels, with a minimum of 1.5.
        QPen tick(QColor(20, 20, 20), std::max(1.5, box.width() / 6.0));
        p.setPen(tick);
        // The tick's points are fractions of the box. Example: a 24-pixel box at (0,0) gives a =
        // (4.8, 13.2), b = (10.08, 18.72) and c = (19.68, 5.28).
        const QPointF a(box.left() + box.width() * 0.2, box.top() + box.height() * 0.55);
        const QPointF b(box.left() + box.width() * 0.42, box.top() + box.height() * 0.78);
        const QPointF c(box.left() + box.width() * 0.82, box.top() + box.height() * 0.22);
        p.drawLine(a, b);
        p.drawLine(b, c);
    }
    p.restore();
}

}  // namespace mw

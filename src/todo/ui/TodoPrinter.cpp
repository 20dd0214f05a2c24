#include "todo/ui/TodoPrinter.h"

#include <QFontMetrics>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <vector>

#include "core/ui/AppFont.h"
#include "storage/ValueText.h"
#include "todo/Todo.h"
#include "todo/ui/TodoArtwork.h"
#include "todo/ui/TodoModel.h"
#include "todo/ui/TodoPainting.h"

namespace mw {

namespace {

constexpr int kColumns = TodoViewState::kColumns;

// Sizes in points, turned into printer pixels.
struct Metrics {
    double dpi;
    // Rounds to the nearest pixel. For example, 3 pt at 600 dpi is 3 * 600 / 72 = 25.0, which
    // becomes 25.
    int px(double points) const { return int(points * dpi / 72.0 + 0.5); }
};

// The first non-letter in the short date format is taken as the separator, so "dd.MM.yyyy" gives
// '.'. A format without one falls back to '.'.
QChar DateSeparator() {
    for (QChar c : ShortDateFormat()) {
        if (!c.isLetter()) {
            return c;
        }
    }
    return QLatin1Char('.');
}

}  // namespace

QString TodoPrinter::JobName() {
    return QStringLiteral("Merkwerk - ToDo-Liste");
}

QString TodoPrinter::DateText(const QDate& date) {
    const QChar sep = DateSeparator();
    // Day and month are zero-padded to two digits and the year to four, so day 5 and month 3 with
    // '.' start "05.03." and year 987 ends as "0987".
    return QStringLiteral("%1%2%3%4%5")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(sep)
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(sep)
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

int TodoPrinter::Print(QPrinter& printer, const Todo& todo, const QDate& today) {
    printer.setDocName(JobName());
    printer.setPageOrientation(QPageLayout::Landscape);

    QPainter p;
    // Returns 0 pages when painting cannot start, which tells the caller that nothing was printed.
    if (!p.begin(&printer)) {
        return 0;
    }
    const Metrics m{double(printer.resolution())};
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const QRect area(0, 0, page.width(), page.height());  // painter origin is the paint rect

    QFont font(AppFontFamily());
    font.setPointSizeF(9);
    QFont headFont = font;
    headFont.setPointSizeF(10);
    QFont titleFont = font;
    titleFont.setPointSizeF(13);
    titleFont.setBold(true);
    // Printer fonts measured at the printer's resolution.
    font = QFont(font, &printer);
    headFont = QFont(headFont, &printer);
    titleFont = QFont(titleFont, &printer);

    // Column widths: the page's widths scaled to the page width.
    const TodoViewState& view = todo.view();
    const bool details = view.showDetails;
    // Each width counts as at least 1, so a zero or negative width still gets a thin share of the
    // page.
    int total = 0;
    for (int w : view.widths) {
        total += std::max(w, 1);
    }
    std::array<int, kColumns> widths{};
    std::array<int, kColumns> lefts{};
    int x = 0;
    for (int c = 0; c < kColumns; ++c) {
        lefts[std::size_t(c)] = x;
        // The last column takes whatever is left, so rounding never leaves a gap at the right
        // edge. For example, 1000 px over three equal columns gives 333, 333 and 334.
        widths[std::size_t(c)] =
            c == kColumns - 1
                ? area.width() - x
                : int(double(area.width()) * std::max(view.widths[std::size_t(c)], 1) / total);
        x += widths[std::size_t(c)];
    }
    const int pad = m.px(3);
    const auto cellRect = [&](int c, int top, int height) {
        return QRect(lefts[std::size_t(c)], top, widths[std::size_t(c)], height);
    };

    // Page head and header row.
    const int headHeight = QFontMetrics(titleFont).height() + m.px(10);
    int headerHeight = 0;
    for (int c = 0; c < kColumns; ++c) {
        headerHeight =
            std::max(headerHeight, CaptionHeight(TodoModel::HeaderCaption(c), headFont,
                                                 std::max(1, widths[std::size_t(c)] - 2 * pad)));
    }
    headerHeight += 2 * pad;

    // Row heights: all of a row's text, at least one line.
    const int lineHeight = QFontMetrics(font).height();
    // A row is at least one text line or 12 pt high, whichever is larger, plus padding above and
    // below.
    const int minRow = std::max(lineHeight, m.px(12)) + 2 * pad;
    const int rowSpace = area.height() - headHeight - headerHeight;
    std::vector<int> heights;
    heights.reserve(std::size_t(todo.count()));
    for (const TodoTask& task : todo.tasks()) {
        // Only the task cell (column 1) decides the height, because the other columns are clipped
        // to the row rather than grown.
        const int text = TaskCellHeight(task.title(), task.description(), details, font,
                                        std::max(1, widths[1] - 2 * pad));
        // A row never outgrows a page: what does not fit is cut off.
        heights.push_back(std::min(std::max(minRow, text + 2 * pad), std::max(minRow, rowSpace)));
    }

    // Pages: as many rows as fit under the head and the header row.
    std::vector<int> firstRow{0};
    int used = 0;
    // A row starts a new page only when it does not fit and the current page already holds a row,
    // so each page gets at least one row. An empty list keeps firstRow at {0} and prints one page
    // with just the head and header row.
    for (std::size_t r = 0; r < heights.size(); ++r) {
        if (used > 0 && used + heights[r] > rowSpace) {
            firstRow.push_back(int(r));
            used = 0;
        }
        used += heights[r];
    }
    const int pages = int(firstRow.size());

    // The border is kept at least one pixel wide even on low resolutions.
    const QPen border(Qt::black, std::max(1, m.px(0.5)));
    for (int pageIndex = 0; pageIndex < pages; ++pageIndex) {
        if (pageIndex > 0) {
            printer.newPage();
        }
        // Head: date left, title centre, page/pages right.
        p.setPen(Qt::black);
        p.setFont(headFont);
        // The head stops 6 pt above the header row, leaving a gap between them.
        const QRect head(area.left(), area.top(), area.width(), headHeight - m.px(6));
        p.drawText(head, Qt::AlignLeft | Qt::AlignVCenter, DateText(today));
        p.drawText(head, Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("%1/%2").arg(pageIndex + 1).arg(pages));
        p.setFont(titleFont);
        p.drawText(head, Qt::AlignHCenter | Qt::AlignVCenter, JobName());

        // Header row.
        int y = area.top() + headHeight;
        p.setPen(border);
        for (int c = 0; c < kColumns; ++c) {
            const QRect cell = cellRect(c, y, headerHeight);
            p.fillRect(cell, QColor(235, 240, 248));
            p.drawRect(cell);
            // The priority and deadline captions are centred, like their cells below.
            const Qt::Alignment align = (c == 3 || c == 4) ? Qt::AlignHCenter : Qt::AlignLeft;
            PaintCaption(p, cell.adjusted(pad, pad, -pad, -pad), TodoModel::HeaderCaption(c),
                         align | Qt::AlignVCenter, headFont, Qt::black);
            // The border pen is set again for the next cell's drawRect.
            p.setPen(border);
        }
        y += headerHeight;

        // Rows.
        const int last =
            pageIndex + 1 < pages ? firstRow[std::size_t(pageIndex) + 1] : todo.count();
        for (int r = firstRow[std::size_t(pageIndex)]; r < last; ++r) {
            const TodoTask& task = todo.at(r);
            const int h = heights[std::size_t(r)];
            for (int c = 0; c < kColumns; ++c) {
                const QRect cell = cellRect(c, y, h);
                const QRect inner = cell.adjusted(pad, pad, -pad, -pad);
                p.setFont(font);
                p.setPen(Qt::black);
                switch (c) {
                    case 0: {
                        // The check box is one line high but no taller than the cell, centred
                        // vertically. The due marker sits right beside it at the same size.
                        const int box = std::min(lineHeight, inner.height());
                        const QRect boxRect(inner.left(), inner.top() + (inner.height() - box) / 2,
                                            box, box);
                        PaintCheckBox(p, boxRect, task.done);
                        if (task.dueMarker) {
                            p.drawPixmap(QRect(boxRect.right() + pad, boxRect.top(), box, box),
                                         TodoArtwork::dueMarkerPixmap(64));
                        }
                        break;
                    }
                    case 1:
                        PaintTaskCell(p, inner, task.title(), task.description(), details, font,
                                      Qt::black, QColor(60, 60, 60));
                        break;
                    case 5:
                        PaintProgress(p, inner, task.progress, font, Qt::black);
                        break;
                    default: {
                        const QString text =
                            c == 2 ? task.category : (c == 3 ? task.priority : task.deadline);
                        const Qt::Alignment align =
                            c == 2 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter;
                        p.save();
                        p.setClipRect(inner);
                        p.drawText(inner, align | Qt::TextWordWrap, text);
                        p.restore();
                    }
                }
                // The border is drawn after the content so nothing covers it. NoBrush stops
                // drawRect from filling over the content.
                p.setPen(border);
                p.setBrush(Qt::NoBrush);
                p.drawRect(cell);
            }
            y += h;
        }
    }
    p.end();
    return pages;
}

}  // namespace mw

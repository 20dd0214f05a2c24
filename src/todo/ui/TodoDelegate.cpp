#include "todo/ui/TodoDelegate.h"

#include <QApplication>
#include <QPainter>

#include "todo/ui/TodoModel.h"
#include "todo/ui/TodoPainting.h"

namespace mw {

namespace {
constexpr int kMargin = 3;
}

TodoDelegate::TodoDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

TodoDelegate::~TodoDelegate() = default;

void TodoDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    // Whole rows are selected: no focus frame around a single cell.
    QStyleOptionViewItem plain = option;
    // The focus flag is removed before any branch, so the base-drawn columns lose the frame too.
    plain.state &= ~QStyle::State_HasFocus;
    const int column = index.column();
    if (column != 1 && column != 5) {
        QStyledItemDelegate::paint(painter, plain, index);
        return;
    }
    // The cell's background and selection as the style draws them, without text.
    QStyleOptionViewItem opt = plain;
    // initStyleOption fills in the model's text. Clearing it stops the style from drawing plain
    // text under the custom drawing.
    initStyleOption(&opt, index);
    opt.text.clear();
    const QWidget* widget = option.widget;
    // Without a widget, the application's style draws the background.
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    const bool selected = option.state & QStyle::State_Selected;
    // The text colour follows the selection, so the title stays readable on the highlight.
    const QColor text = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    const QRect inner = option.rect.adjusted(kMargin, 1, -kMargin, -1);
    if (column == 1) {
        // The description is a fixed grey, except on a selected row, where it takes the
        // highlighted text colour.
        const QColor detail = selected ? text : QColor(95, 105, 120);
        PaintTaskCell(*painter, inner, index.data(TodoModel::TitleRole).toString(),
                      index.data(TodoModel::DetailRole).toString(), m_details, option.font, text,
                      detail);
    } else {
        // The bar is inset one more pixel at top and bottom. Its label keeps the plain Text colour
        // even on a selected row, since it sits on the bar's white fill.
        PaintProgress(*painter, inner.adjusted(0, 1, 0, -1),
                      index.data(TodoModel::ProgressRole).toInt(), option.font,
                      option.palette.color(QPalette::Text));
    }
}

}  // namespace mw

#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QPainter;

namespace mw {

// The drawing of the ToDo list's own cells, shared by the page and its
// printout.

// A header caption in the list's markup (<b>, <br>), rendered in `rect`.
void PaintCaption(QPainter& p, const QRect& rect, const QString& markup, Qt::Alignment align,
                  const QFont& font, const QColor& color);
// The height a caption needs at `width`.
int CaptionHeight(const QString& markup, const QFont& font, int width);

// A progress bar over the cell's width, labelled "NN%".
void PaintProgress(QPainter& p, const QRect& rect, int progress, const QFont& font,
                   const QColor& textColor);

// The task cell: the title in bold, and with details the description below
// it (word-wrapped, cut off at the bottom of the cell).
void PaintTaskCell(QPainter& p, const QRect& rect, const QString& title, const QString& description,
                   bool details, const QFont& font, const QColor& textColor,
                   const QColor& detailColor);
// The height the task cell needs for all its text at `width` (printout).
int TaskCellHeight(const QString& title, const QString& description, bool details,
                   const QFont& font, int width);

// The check box of the status cell in a printout.
void PaintCheckBox(QPainter& p, const QRect& box, bool checked);

}  // namespace mw

#pragma once

#include <QString>

class QLabel;
class QVBoxLayout;
class QWidget;

namespace mw {

// The look of the administration page's sections: a bold blue heading and a
// word-wrapped explanation, added to `layout`.
QLabel* AddSectionHeading(QVBoxLayout* layout, QWidget* parent, const QString& heading);
QLabel* AddSectionText(QVBoxLayout* layout, QWidget* parent, const QString& text);

}  // namespace mw

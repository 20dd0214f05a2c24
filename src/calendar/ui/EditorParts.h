#pragma once

#include <QString>

class QLabel;
class QWidget;
class QVBoxLayout;

namespace mw {

// The pieces the calendar's wizard windows share: the blue side panel with
// its heading and text, and a numbered step with heading and hint.
QWidget* MakeSidePanel(QWidget* parent, const QString& heading, const QString& text);
void AddStep(QVBoxLayout* layout, const QString& number, const QString& heading,
             const QString& hint);

}  // namespace mw

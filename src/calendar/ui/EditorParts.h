#pragma once

#include <QString>

class QLabel;
class QWidget;
class QVBoxLayout;

namespace mw {

// A piece the calendar's wizard windows share (their side panel is the
// modules' WizardSidePanel): a numbered step with heading and hint.
void AddStep(QVBoxLayout* layout, const QString& number, const QString& heading,
             const QString& hint);

}  // namespace mw

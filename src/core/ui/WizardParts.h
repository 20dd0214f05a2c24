#pragma once

#include <QString>

class QLabel;
class QVBoxLayout;
class QWidget;

namespace mw {

// Pieces of the modules' wizard windows.
// The side panel: heading and text on the house's side colour.
QWidget* WizardSidePanel(const QString& title, const QString& text, QWidget* parent);
// The frame of a wizard window: the side panel on the left, and the column
// for the window's own content on the right, which is returned.
QVBoxLayout* WizardFrame(QWidget* window, const QString& title, const QString& text);
// A numbered step heading ("1  Titel").
QLabel* WizardStepLabel(const QString& number, const QString& text, QWidget* parent);
// A label that looks and acts like a link (blue, underlined, pointing hand).
QLabel* WizardLinkLabel(const QString& text, QWidget* parent);

}  // namespace mw

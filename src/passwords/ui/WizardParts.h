#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace mw {

// Pieces shared by the two windows of the password safe.
// The side panel: heading and text on the house's side colour.
QWidget* PasswordSidePanel(const QString& title, const QString& text, QWidget* parent);
// A numbered step heading ("1  Titel").
QLabel* PasswordStepLabel(const QString& number, const QString& text, QWidget* parent);
// A label that looks and acts like a link (blue, underlined, pointing hand).
QLabel* PasswordLinkLabel(const QString& text, QWidget* parent);

}  // namespace mw

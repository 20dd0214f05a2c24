#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace mw {

// The side panel of the address book's windows: a heading and a text on the
// house's light blue.
QWidget* AddressSidePanel(const QString& heading, const QString& text, QWidget* parent);
// A numbered step heading ("1  Name").
QLabel* AddressStepLabel(const QString& number, const QString& text, QWidget* parent);

}  // namespace mw

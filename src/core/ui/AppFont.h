#pragma once

#include <QFont>
#include <QString>

namespace mw {

// The program's font: Verdana where it is installed, otherwise a similar sans
// font (DejaVu Sans, then the system's sans default).
QString AppFontFamily();
QFont AppFont(int pixelSize = 11, bool bold = false);

}  // namespace mw

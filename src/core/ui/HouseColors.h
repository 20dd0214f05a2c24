#pragma once

#include <QColor>

namespace mw {

// The program's own colours, shared by the main window and every wizard and page.
inline const QColor kNavBlue(57, 163, 249);    // navigation bar, headings of printouts
inline const QColor kSideBlue(225, 238, 253);  // side column and wizard side panels
inline const QColor kTitleBlue(22, 89, 171);   // page and step titles

}  // namespace mw

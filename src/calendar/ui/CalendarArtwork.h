#pragma once

#include <QPixmap>

namespace mw {

// The calendar's own pictures, drawn in code: the 18 appointment symbols
// (0 to 17), the legal holiday (18), the other special day (19) and the
// birthday (20), each 16 x 16; and the reminder mark (10 x 16).
namespace CalendarArtwork {
inline constexpr int kPictureCount = 21;
QPixmap picture(int index);
QPixmap reminderMark();
}  // namespace CalendarArtwork

}  // namespace mw

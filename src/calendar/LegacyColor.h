#pragma once

#include <QString>
#include <functional>

#include "calendar/CalendarEvent.h"

namespace mw {

// The colour a Windows system colour index (0 to 30) stands for.
using SystemColourLookup = std::function<LabelRgb(int index)>;

// Windows' standard values of the system colours, for when no desktop
// palette is at hand.
LabelRgb StandardSystemColour(int index);

// The colour of an event that has none ("clNone", "clDefault").
inline constexpr LabelRgb kNoColourLabel = MakeRgb(217, 255, 217);

// Reads the colour texts of the old calendar files: one of the 52 colour
// names (any letter case), or a number, decimal or "$" hexadecimal, whose
// lowest byte is red, then green, then blue (0xFF0000nn is system colour nn,
// 0x1FFFFFFF none, 0x20000000 the default). False when the text is none of
// these.
bool ColourFromText(const QString& text, const SystemColourLookup& system, LabelRgb& rgb);

}  // namespace mw

/*
 * Shared colour constants for the calendar view, plus a helper that picks a day header's colour.
 * Being inline, each constant has a single definition across all translation units.
 */
#pragma once

#include <QColor>
#include <QDate>

namespace mw::ViewPalette {

// The calendar view's colours.
inline const QColor kNavigatorHeader(135, 200, 252);
inline const QColor kNavigatorOdd(226, 239, 254);
inline const QColor kNavigatorShown(180, 215, 250);
inline const QColor kWeekMark(5, 106, 188);
inline const QColor kHeader(226, 239, 254);
inline const QColor kSaturdayHeader(255, 244, 188);
inline const QColor kSundayHeader(254, 225, 129);
inline const QColor kTodayHeader(135, 200, 252);
inline const QColor kWorkTime(255, 255, 236);
inline const QColor kFreeTime(238, 242, 249);
inline const QColor kOutside(232, 232, 232);
// An alpha of 80 keeps the selection translucent over the cells beneath it.
inline const QColor kSelection(40, 110, 220, 80);

// The colour of a day header: today, Saturday, Sunday or a weekday.
inline QColor headerColour(const QDate& day, const QDate& today) {
    // Today takes precedence over the weekend: a Saturday that is today gets kTodayHeader. With
    // Qt's dayOfWeek, 6 is Saturday and 7 is Sunday.
    if (day == today) {
        return kTodayHeader;
    }
    if (day.dayOfWeek() == 6) {
        return kSaturdayHeader;
    }
    if (day.dayOfWeek() == 7) {
        return kSundayHeader;
    }
    return kHeader;
}

}  // namespace mw::ViewPalette

#pragma once

// Conversions between the calendar's values and libical's (inside the
// calendar library only).

#include <libical/ical.h>

#include <QDateTime>
#include <QString>

#include "calendar/CalendarEvent.h"

namespace mw::ical {

// A local wall-clock moment as a floating iCalendar time (no zone), or as a
// DATE value when `date` is set.
icaltimetype FromDateTime(const QDateTime& moment, bool date);
// An iCalendar time as a local moment: floating times and dates as they
// stand, UTC and zoned times converted to local time. Invalid for a null time.
QDateTime ToDateTime(const icaltimetype& time);

// True when the event is written with DATE values: all-day with both ends
// at midnight.
bool UsesDateValues(const CalendarEvent& event);

// The RRULE of a pattern (FREQ, INTERVAL, BYMONTH/BYMONTHDAY, COUNT or UNTIL).
icalrecurrencetype RuleOf(const CalendarEvent& pattern);

// A text from libical (which owns it) as QString.
inline QString Text(const char* text) {
    return text ? QString::fromUtf8(text) : QString();
}

}  // namespace mw::ical

#pragma once

#include <QDateTime>
#include <QList>

#include "calendar/CalendarEvent.h"

namespace mw {

// The starts of a pattern's occurrences whose time span meets [from, to)
// (a zero-length occurrence meets it when it starts inside), removed
// occurrences left out, in time order. A single event gives its own Start
// when it meets the range.
//
// The forms the editors write (daily every n days, monthly on the start's day
// of the month, yearly on the start's date, every n months or years; whole
// seconds) are counted out with dates directly; every other rule is expanded
// by libical. Both give the same starts (the table test holds them side by
// side).
QList<QDateTime> OccurrenceStarts(const CalendarEvent& event, const QDateTime& from,
                                  const QDateTime& to);

// The same with the pattern's length in seconds given (PatternLength; the
// calendar's view asks for many patterns at a time).
QList<QDateTime> OccurrenceStarts(const CalendarEvent& event, const QDateTime& from,
                                  const QDateTime& to, qint64 length);
// Start to Finish in seconds, at least 0.
qint64 PatternLength(const CalendarEvent& event);

// The same as OccurrenceStarts, the rule always expanded by libical.
QList<QDateTime> OccurrenceStartsByLibical(const CalendarEvent& event, const QDateTime& from,
                                           const QDateTime& to);

// True when OccurrenceStarts counts the pattern's occurrences out itself.
bool HasDateForm(const CalendarEvent& event);

// True when the span [start, finish] meets [from, to) as above.
bool SpanMeets(const QDateTime& start, const QDateTime& finish, const QDateTime& from,
               const QDateTime& to);

}  // namespace mw

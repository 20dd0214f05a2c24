#pragma once

#include <QDateTime>
#include <QList>

#include "calendar/CalendarEvent.h"

namespace mw {

// The starts of a pattern's occurrences whose time span meets [from, to)
// (a zero-length occurrence meets it when it starts inside), removed
// occurrences left out, in time order. The rule is expanded by libical.
// A single event gives its own Start when it meets the range.
QList<QDateTime> OccurrenceStarts(const CalendarEvent& event, const QDateTime& from,
                                  const QDateTime& to);

// True when the span [start, finish] meets [from, to) as above.
bool SpanMeets(const QDateTime& start, const QDateTime& finish, const QDateTime& from,
               const QDateTime& to);

}  // namespace mw

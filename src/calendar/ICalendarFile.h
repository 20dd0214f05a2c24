#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QStringList>
#include <vector>

#include "calendar/CalendarEvent.h"

namespace mw {

class EventStore;

// The calendar file "caldata.mwk": an iCalendar object (RFC 5545) in UTF-8,
// read and written with libical, that other calendar programs can open.
//
// - One VEVENT per event or pattern, with UID, DTSTAMP, DTSTART and DTEND,
//   SUMMARY (Caption) and DESCRIPTION (Message). Times are floating local
//   wall-clock times (no TZID); all-day events have DATE values.
// - A pattern has an RRULE (yearly: FREQ=YEARLY, BYMONTH, BYMONTHDAY and the
//   year periodicity as INTERVAL; monthly: BYMONTHDAY and INTERVAL; daily:
//   INTERVAL; COUNT or UNTIL) and an EXDATE per removed occurrence.
// - What iCalendar has no property for is kept in X-MERKWERK- properties
//   (label colour, State, TaskIndex, TaskComplete, the recurrence values as
//   the editors set them), so every field reads back unchanged.
// - Properties and components of other programs are kept and written back.
struct CalendarContent {
    std::vector<CalendarEvent> events;
    QStringList foreignComponents;
    QStringList foreignProperties;
};

inline const QString kCalendarFileName = QStringLiteral("caldata.mwk");

// The file's bytes for the given events; `stamp` is the DTSTAMP (the moment
// of saving).
QByteArray WriteCalendarText(const std::vector<CalendarEvent>& events,
                             const QStringList& foreignComponents,
                             const QStringList& foreignProperties, const QDateTime& stamp);
QByteArray WriteCalendarText(const EventStore& store, const QDateTime& stamp);

// Reads the file's bytes. Throws LoadError (naming `path`) when they are not
// a valid iCalendar object or hold an event the calendar cannot read (no
// start, a repetition rule the calendar has no form for, a damaged value).
CalendarContent ReadCalendarText(const QByteArray& bytes, const QString& path = {});

}  // namespace mw

#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include "calendar/CalendarEvent.h"

namespace mw {

// What the program reads from a calendar file, as JSON: {"events": [...]},
// each event with Caption, Message, Start, Finish (ISO date-times),
// AllDayEvent, LabelColor ("#RRGGBB"), State, TaskIndex, TaskComplete and
// recurrence (null, or kind, periodicity, yearPeriodicity, dayNumber,
// dayType, start, count, finish, removed). Throws LoadError.
QJsonValue ExportCalendar(const QString& path);

QJsonObject EventToJson(const CalendarEvent& event);

}  // namespace mw

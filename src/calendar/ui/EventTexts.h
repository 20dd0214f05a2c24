#pragma once

#include <QString>
#include <QStringList>

#include "calendar/CalendarEvent.h"

namespace mw {

// The texts the calendar shows and logs for an event.

// The names of the 18 appointment symbols in list order; "Kein Symbol" is the
// empty choice.
const QStringList& AppointmentSymbolNames();
QString NoSymbolText();

// The picture of an event in the calendar picture list: the symbol number for
// appointments with a symbol, 18 for legal holidays, 19 for other special days,
// 20 for birthdays; -1 for none.
int EventPictureIndex(int taskIndex);

// The text of an event in the view: nothing for holidays and birthdays in the
// year layouts; a birthday with an origin year gets " (age)" behind its
// caption, the age counted from the year of the selection start.
QString EventDisplayText(const CalendarEvent& event, bool yearLayout, int selectionYear);

// The hint: an appointment's whole description when it has one; otherwise the
// view's default hint, with " (age)" for a birthday with an origin year.
QString EventHintText(const CalendarEvent& event, const QString& defaultHint, int selectionYear);

// The title of the event's history entries: start (and finish) as date-time
// text and the caption.
QString EventHistoryTitle(const QDateTime& start, const QDateTime& finish, bool allDay,
                          const QString& caption);

// The first line of a description (CR LF, LF or CR end a line).
QString FirstLine(const QString& text);

}  // namespace mw

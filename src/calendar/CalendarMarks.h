#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include "calendar/CalendarEvent.h"

namespace mw {

// What the calendar view paints on its day cells, as functions of dates.

// The ISO 8601 week number (weeks start on Monday; week 1 holds the first
// Thursday of the year).
int IsoWeekNumber(const QDate& date);

// The week mark of a Monday cell: "KW" and the number, the number alone when
// the cell is 35 pixels wide or less. A time-slot cell (the 00:00 slot of a
// Monday) gets two leading blanks to clear the time line.
QString WeekMarkText(const QDate& monday, int cellWidth, bool timeSlot);
// True for the cells that get a week mark: a Monday whole-day cell, or the
// Monday time slot that starts at 00:00.
bool HasWeekMark(const QDateTime& cellStart, bool wholeDay);

// Background of a day cell in the year views.
LabelRgb YearCellColour(const QDate& date, const QDate& today);

// The due moments of the reminder list's next-due texts: "n/a" and texts
// that do not read are left out; the order is kept.
QList<QDateTime> ReminderDueMoments(const QStringList& nextDueTexts);

// A reminder mark in the year views and the month view: the due date is the
// cell's date.
bool ReminderMarksDay(const QDateTime& due, const QDate& cellDate);
// A reminder mark in a time-slot cell: same date, same hour, and both
// minutes in the same half of the hour.
bool ReminderMarksSlot(const QDateTime& due, const QDateTime& cellStart);

// The indexes (into `dues`) of the reminders that mark a cell: in the year
// views the first match only; in the month view every match of the date; in
// the time-slot views every match of date, hour and half-hour.
enum class MarkView { Year, Month, TimeSlots };
QList<int> ReminderMarks(const QList<QDateTime>& dues, MarkView view, const QDateTime& cellStart);

}  // namespace mw

#pragma once

#include <QDateTime>
#include <QString>
#include <QTime>
#include <functional>

#include "reminders/ReminderEntry.h"
#include "reminders/TDaysData.h"
#include "reminders/TRemDataRec.h"

namespace mw {

class ReminderList;

// When reminders are due. Every function is pure in the current moment `now`
// (the caller reads mw::Clock once); only date() and time() of `now` are used,
// as the wall clock shows them.

// What one timer tick does with one entry.
enum class DueAction {
    None,     // "n/a", or the moment lies in the future
    Fire,     // the moment lies in the current second
    CatchUp,  // missed, e_Nachholen: fire as a catch-up
    MoveOn,   // missed, no catch-up: next-due update without signal, then save
};

// The due test of one entry against `now`.
DueAction DueTest(const ReminderEntry& entry, const QDateTime& now);
// The same on the parsed moment alone.
DueAction DueTest(bool hasDue, qint64 dueSeconds, bool nachholen, qint64 nowSeconds);

// Date_Erinnerung: the next moment of a variable reminder after `now`. Returns
// an invalid date-time when there is none (neither time option, or no day
// selected). cWeekEnabled is not consulted: the weekday selection applies
// whenever cMonthEnabled is false. A negative cMinutes counts as 0.
QDateTime Date_Erinnerung(bool cTimeEnabled, bool cMinutesEnabled, bool cWeekEnabled,
                          bool cMonthEnabled, const QTime& cTime, int cMinutes, TDaysData cDaysData,
                          const QDateTime& now);

// The following due moment of a record at `now`; for a repeating fixed
// reminder whose moment is reached it moves rec.e_Datum on by one step (a
// month or year step that reaches a missing day lands on the month's last
// day). Invalid for "n/a".
QDateTime NextDue(TRemDataRec& rec, const QDateTime& now);

// The next-due update of one entry: NextDue, written to the entry's text. Does
// not save.
void UpdateNextDue(ReminderEntry& entry, const QDateTime& now);

// The first due moment of a record the wizard finishes: the fixed date and
// time for "Fester Zeitpunkt" (also in the past), else Date_Erinnerung.
// Invalid for "n/a".
QDateTime FirstDue(const TRemDataRec& rec, const QDateTime& now);

// One timer tick over the whole list (the count taken at the start), in list
// order. For Fire and CatchUp it calls `execute(c_ClassID, catchUp)`
// (Execute_Erinnerung); for MoveOn it runs the next-due update, and after the
// walk it calls `save` one time when any entry was moved on. Entries removed
// by `execute` end the walk early when the list has become shorter.
void RunDueTest(ReminderList& list, const QDateTime& now,
                const std::function<void(const QString& cClassID, bool cNachholung)>& execute,
                const std::function<void()>& save);

// The firing text: for a normal firing the current date-time text; for a
// catch-up the missed next-due text + " (nachgeh.: " + current text + ")".
QString FiringText(const QString& missedDueText, bool catchUp, const QDateTime& now);

}  // namespace mw

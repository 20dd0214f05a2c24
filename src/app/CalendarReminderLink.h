#pragma once

// The calendar and the reminders know nothing of each other; the program
// links them here: the calendar's reminder hand-over opens the reminder
// wizard filled with the event's values, and every change of the reminder
// list (and every load) gives the calendar view the due moments for its
// reminder marks.

#include <QObject>
#include <QStringList>

#include "calendar/CalendarMarks.h"
#include "calendar/ui/CalendarUi.h"
#include "core/Session.h"
#include "reminders/ReminderEntry.h"
#include "reminders/ReminderList.h"
#include "reminders/ui/RemindersUi.h"

namespace mw {

inline void LinkCalendarAndReminders(Session& session, CalendarUi& calendar,
                                     RemindersUi& reminders) {
    calendar.setReminderHandOver([&reminders](const CalendarReminder& r) {
        reminders.remindForEvent(
            {r.title, r.description, r.date, r.time, r.repeat, r.amount, r.unit});
    });
    const auto marks = [&reminders, &calendar] {
        QStringList dues;
        for (int i = 0; i < reminders.list().count(); ++i) {
            dues.append(reminders.list().at(i)->nextDueText());
        }
        calendar.setReminderDues(ReminderDueMoments(dues));
    };
    QObject::connect(&reminders.list(), &ReminderList::changed, &calendar, marks);
    QObject::connect(&session, &Session::dataLoaded, &calendar, marks);
}

}  // namespace mw

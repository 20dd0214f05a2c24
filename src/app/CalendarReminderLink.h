#pragma once

// The calendar and the reminders know nothing of each other; the program
// links them here: the calendar's reminder hand-over opens the reminder
// wizard filled with the event's values, and after every change of the
// reminder list (and every load) the calendar view takes the due moments for
// its reminder marks when it next shows them.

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
    // Worked out when the calendar view next shows its marks.
    calendar.setReminderDueSource([&reminders] {
        QStringList dues;
        for (int i = 0; i < reminders.list().count(); ++i) {
            dues.append(reminders.list().at(i)->nextDueText());
        }
        return ReminderDueMoments(dues);
    });
    const auto marks = [&calendar] { calendar.reminderDuesChanged(); };
    QObject::connect(&reminders.list(), &ReminderList::changed, &calendar, marks);
    QObject::connect(&session, &Session::dataLoaded, &calendar, marks);
}

}  // namespace mw

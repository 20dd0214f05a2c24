#pragma once

#include <QDate>
#include <QString>
#include <functional>

namespace mw {

// What the calendar hands to the reminder wizard ("Erinnerung erstellen" of
// the editors, "Erinnerung" of the menu): title (shown selected),
// description, one-time date and time text "hh:mm"; with `repeat` the
// wizard's repeat box is checked with the amount (1 to 30) and unit
// (0 "Jahre", 1 "Monate", 2 "Tage").
struct CalendarReminder {
    QString title;
    QString description;
    QDate date;
    QString time;
    bool repeat = false;
    int amount = 1;
    int unit = 0;
};
using CalendarReminderHandOver = std::function<void(const CalendarReminder&)>;

}  // namespace mw

// Shows the calendar view with sample events for a look at it on a real
// display (not a test; built on demand). Argument: the view code (0 to 5).
#include <QApplication>
#include <QTimer>

#include "calendar/EventStore.h"
#include "calendar/Holidays.h"
#include "calendar/ui/CalendarView.h"

using namespace mw;

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const int code = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 2;
    const QDate today(2026, 3, 11);
    EventStore store;
    GenerateHolidays(store, 2, 2026);  // Berlin

    auto add = [&store](CalendarEvent e) { return store.post(std::move(e)); };
    CalendarEvent birthday;
    birthday.Caption = QStringLiteral("Jürgen Müller");
    birthday.Start = birthday.Finish = QDateTime(QDate(1970, 3, 12), QTime(0, 0));
    birthday.AllDayEvent = true;
    birthday.TaskIndex = TaskKind::Birthday;
    birthday.TaskComplete = 1970;
    birthday.LabelColor = MakeRgb(255, 220, 230);
    Recurrence yearly;
    yearly.kind = Recurrence::Kind::Yearly;
    yearly.Periodicity = 3;
    yearly.DayNumber = 12;
    yearly.Start = birthday.Start;
    birthday.RecurrenceInfo = yearly;
    add(birthday);

    CalendarEvent weekly;
    weekly.Caption = QStringLiteral("Teambesprechung");
    weekly.Message = QStringLiteral("Teambesprechung\r\nRaum Süd, 2. OG");
    weekly.Start = QDateTime(QDate(2026, 1, 5), QTime(9, 0));
    weekly.Finish = QDateTime(QDate(2026, 1, 5), QTime(10, 30));
    weekly.TaskIndex = 102;
    weekly.LabelColor = MakeRgb(220, 235, 255);
    Recurrence days;
    days.kind = Recurrence::Kind::Daily;
    days.Periodicity = 7;
    days.dayType = Recurrence::DayType::EveryDay;
    days.Start = weekly.Start;
    weekly.RecurrenceInfo = days;
    add(weekly);

    CalendarEvent trip;
    trip.Caption = QStringLiteral("Messe Köln");
    trip.Message = trip.Caption;
    trip.Start = QDateTime(QDate(2026, 3, 10), QTime(0, 0));
    trip.Finish = QDateTime(QDate(2026, 3, 13), QTime(0, 0));
    trip.AllDayEvent = true;
    trip.TaskIndex = 100;
    trip.LabelColor = MakeRgb(255, 180, 90);
    add(trip);

    CalendarEvent holiday = trip;
    holiday.Caption = holiday.Message = QStringLiteral("Urlaub Ostsee");
    holiday.Start = QDateTime(QDate(2026, 7, 20), QTime(0, 0));
    holiday.Finish = QDateTime(QDate(2026, 8, 1), QTime(0, 0));
    holiday.TaskIndex = 110;
    holiday.LabelColor = MakeRgb(217, 255, 217);
    add(holiday);

    CalendarEvent dentist;
    dentist.Caption = QStringLiteral("Zahnärztin");
    dentist.Message = QStringLiteral("Zahnärztin\r\nKontrolle");
    dentist.Start = QDateTime(QDate(2026, 3, 11), QTime(10, 0));
    dentist.Finish = QDateTime(QDate(2026, 3, 11), QTime(11, 0));
    dentist.LabelColor = MakeRgb(217, 255, 217);
    add(dentist);
    CalendarEvent call = dentist;
    call.Caption = call.Message = QStringLiteral("Telefonat Behörde");
    call.Start = QDateTime(QDate(2026, 3, 11), QTime(10, 30));
    call.Finish = QDateTime(QDate(2026, 3, 11), QTime(12, 0));
    call.TaskIndex = 105;
    call.LabelColor = MakeRgb(255, 250, 200);
    add(call);

    CalendarView view(store);
    view.setToday([today] { return today; });
    view.restoreViewMode(code, today);
    view.setReminderDues({QDateTime(QDate(2026, 3, 12), QTime(14, 0)),
                          QDateTime(QDate(2026, 3, 11), QTime(8, 30)),
                          QDateTime(QDate(2026, 4, 2), QTime(9, 0))});
    view.scrollToSlot(14);
    view.setWindowTitle(QStringLiteral("Kalender"));
    view.resize(1260, 980);
    view.move(0, 0);
    view.show();
    QTimer::singleShot(4000, &app, &QApplication::quit);
    return QApplication::exec();
}

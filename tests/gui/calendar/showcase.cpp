// Shows the calendar page inside the main window with sample events for a
// look at it on a real display (not a test; built on demand).
// Arguments: the view code (0 to 5), the window's client width and height
// (734 x 512 by default, the first size), and a file for a picture of the
// window (then the program ends by itself).
#include <QApplication>
#include <QLabel>
#include <QTimer>

#include "CalendarFixture.h"

using namespace mw;

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Without arguments the view code is 2, the code the week view writes into the settings. An
    // argument that is not a number becomes 0 through toInt.
    const int code = args.size() > 1 ? args[1].toInt() : 2;
    // The width is read only when a height follows it, so a lone width argument falls back to the
    // default 734 x 512.
    const int width = args.size() > 3 ? args[2].toInt() : 734;
    const int height = args.size() > 3 ? args[3].toInt() : 512;
    // An empty picture path means no capture, and the window then stays open for a minute instead
    // of closing after 2.5 seconds.
    const QString picture = args.size() > 4 ? args[4] : QString();

    test::CalendarFixture f;
    const QDate today = f.clock.now().date();
    CalendarUi& ui = *f.ui;
    TFormMain& main = *f.main;
    CalendarView& view = f.view();
    EventStore& store = f.store();
    ui.page()->setHolidayState(2);  // Berlin

    // add takes its event by value, so each local posted through it stays intact. This is why trip
    // and dentist can be copied into later events after they have been posted.
    auto add = [&store](CalendarEvent e) { return store.post(std::move(e)); };
    CalendarEvent birthday;
    birthday.Caption = QStringLiteral("Jürgen Müller");
    // A yearly all-day event with Start equal to Finish, as the birthday editor stores it: the
    // date carries the birth year and TaskComplete repeats it. The pattern's Periodicity and
    // DayNumber carry month 3 and day 12.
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
    // Daily with Periodicity 7 repeats every seventh day from 5 January 2026, so each occurrence
    // falls on that date's weekday.
    days.Periodicity = 7;
    days.dayType = Recurrence::DayType::EveryDay;
    days.Start = weekly.Start;
    weekly.RecurrenceInfo = days;
    add(weekly);

    CalendarEvent trip;
    trip.Caption = QStringLiteral("Messe Köln");
    trip.Message = trip.Caption;
    trip.Start = QDateTime(QDate(2026, 3, 10), QTime(0, 0));
    // All-day finishes lie at midnight after the last day, so 10 to 13 March covers the 10th to
    // the 12th. The history titles in the tests end one day before such a Finish in the same way.
    trip.Finish = QDateTime(QDate(2026, 3, 13), QTime(0, 0));
    trip.AllDayEvent = true;
    trip.TaskIndex = 100;
    trip.LabelColor = MakeRgb(255, 180, 90);
    add(trip);

    // Copying trip keeps AllDayEvent, so the holiday covers whole days from 20 to 31 July.
    CalendarEvent holiday = trip;
    holiday.Caption = holiday.Message = QStringLiteral("Urlaub Ostsee");
    holiday.Start = QDateTime(QDate(2026, 7, 20), QTime(0, 0));
    holiday.Finish = QDateTime(QDate(2026, 8, 1), QTime(0, 0));
    holiday.TaskIndex = 110;
    holiday.LabelColor = MakeRgb(217, 255, 217);
    add(holiday);

    // More all-day events on one day than a short year row has bars for.
    const char* const busy[] = {"Tag der Erde", "Elternabend", "Sperrmüll", "Lesung Bücherei"};
    const LabelRgb busyColours[] = {MakeRgb(200, 230, 255), MakeRgb(255, 220, 230),
                                    MakeRgb(230, 210, 255), MakeRgb(255, 240, 170)};
    for (int i = 0; i < 4; ++i) {
        // Each copy of trip lands on 22 April with Start equal to Finish, so the loop makes four
        // one-day bars in one day cell.
        CalendarEvent e = trip;
        e.Caption = e.Message = QString::fromUtf8(busy[i]);
        e.Start = e.Finish = QDateTime(QDate(2026, 4, 22), QTime(0, 0));
        e.LabelColor = busyColours[i];
        add(e);
    }

    CalendarEvent dentist;
    dentist.Caption = QStringLiteral("Zahnärztin");
    dentist.Message = QStringLiteral("Zahnärztin\r\nKontrolle");
    dentist.Start = QDateTime(QDate(2026, 3, 11), QTime(10, 0));
    dentist.Finish = QDateTime(QDate(2026, 3, 11), QTime(11, 0));
    dentist.LabelColor = MakeRgb(217, 255, 217);
    add(dentist);
    CalendarEvent call = dentist;
    call.Caption = call.Message = QStringLiteral("Telefonat Behörde");
    // The call starts before the dentist visit ends, so the two timed events overlap from 10:30 to
    // 11:00 on 11 March.
    call.Start = QDateTime(QDate(2026, 3, 11), QTime(10, 30));
    call.Finish = QDateTime(QDate(2026, 3, 11), QTime(12, 0));
    call.TaskIndex = 105;
    call.LabelColor = MakeRgb(255, 250, 200);
    add(call);

    // The view mode is restored only after all events are posted, anchored on today's date from
    // the fixture clock.
    view.restoreViewMode(code, today);
    // The due times are passed out of date order.
    ui.setReminderDues({QDateTime(QDate(2026, 3, 12), QTime(14, 0)),
                        QDateTime(QDate(2026, 3, 11), QTime(8, 30)),
                        QDateTime(QDate(2026, 4, 2), QTime(9, 0))});
    view.scrollToSlot(16);
    main.switchPage(MainPage::Kalender);
    main.move(0, 0);
    main.show();
    main.resize(width, height);
    // A sixth argument "hilfe": the pointer rests on the help picture.
    if (args.size() > 5 && args[5] == QLatin1String("hilfe")) {
        // After 800 ms a synthetic Enter event on the help picture starts the help panel as if the
        // pointer rested there. The lambdas capture locals by reference, and these live until exec
        // returns.
        QTimer::singleShot(800, &app, [&] {
            QEvent enter(QEvent::Enter);
            QCoreApplication::sendEvent(ui.page()->helpPicture(), &enter);
        });
    }
    // The grab runs at 1.5 s, after the 800 ms hover event, so a requested help panel is already
    // showing. The 2.5 s quit comes after the grab.
    QTimer::singleShot(1500, &app, [&] {
        if (!picture.isEmpty()) {
            main.grab().save(picture);
        }
    });
    QTimer::singleShot(picture.isEmpty() ? 60000 : 2500, &app, &QApplication::quit);
    return QApplication::exec();
}

/*
 * Tests the calendar's iCalendar reader and writer. Events are sent through WriteCalendarText and
 * back through ReadCalendarText, field by field, and the written text is checked both as text and
 * with libical's parser, restriction check and recurrence iterator. Other tests cover floating
 * wall-clock times, keeping properties and components the event model does not hold, reading
 * events written by other programs, and LoadError on damaged input. The Appointment and Birthday
 * helpers build the events, and kStamp fixes DTSTAMP so the text is the same on every run.
 */
#include <libical/ical.h>

#include <QTest>

#include "calendar/CalendarEvent.h"
#include "calendar/ICalendarFile.h"
#include "calendar/RecurrenceExpansion.h"
#include "storage/RecordFile.h"

using namespace mw;

namespace {

// Local 10:30 in March; writesStandardICalendar expects DTSTAMP 09:30Z, one hour earlier under the
// test's UTC+1 winter offset.
const QDateTime kStamp(QDate(2027, 3, 14), QTime(10, 30, 0));

// Local date-time with optional milliseconds, so the tests can check that milliseconds survive a
// round trip.
QDateTime At(int y, int m, int d, int h = 0, int min = 0, int s = 0, int ms = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min, s, ms));
}

// The caption holds a comma and a semicolon that iCalendar must escape; the message holds CRLF, a
// backslash, more than 75 characters and multibyte UTF-8, so escaping and line folding are both
// exercised.
CalendarEvent Appointment() {
    CalendarEvent e;
    e.Caption = QStringLiteral("Zahnarzt, Dr. Müller; Raum 3");
    e.Message = QStringLiteral(
        "Zahnarzt, Dr. Müller; Raum 3\r\nBitte Karte mitbringen\\ und "
        "Überweisung – ein sehr langer Text, der weit über die Grenze "
        "von fünfundsiebzig Zeichen einer Zeile hinausgeht: äöüß€");
    e.Start = At(2027, 3, 28, 8, 0);  // the day clocks go forward
    e.Finish = At(2027, 3, 28, 9, 30);
    e.LabelColor = MakeRgb(217, 255, 217);
    e.TaskIndex = 117;
    return e;
}

// TaskComplete carries the origin year; with origin 0, the recurrence start is left invalid.
CalendarEvent Birthday(int origin) {
    CalendarEvent e;
    e.Caption = QStringLiteral("Geburtstag Anna");
    // Birthday(1972) starts 1972-02-29; Birthday(0) starts 2027-02-28, because 29 − 1 = 28 in a
    // year without 29 February.
    e.Start = At(origin ? origin : 2027, 2, 29 - (origin ? 0 : 1));
    e.Finish = e.Start;
    e.AllDayEvent = true;
    e.TaskIndex = TaskKind::Birthday;
    e.TaskComplete = origin;
    e.LabelColor = MakeRgb(255, 255, 255);
    Recurrence r;
    r.kind = Recurrence::Kind::Yearly;
    r.Periodicity = e.Start.date().month();
    r.DayNumber = e.Start.date().day();
    r.YearPeriodicity = 1;
    // Count -1 is used for series without an end, as in the "no end" row; 0 goes with an end date,
    // and a positive value is a count of occurrences.
    r.Count = -1;
    r.Start = origin ? e.Start : QDateTime();
    e.RecurrenceInfo = r;
    return e;
}

// Writes with the fixed stamp and reads the text straight back.
CalendarContent RoundTrip(const std::vector<CalendarEvent>& events,
                          const QStringList& components = {}, const QStringList& props = {}) {
    return ReadCalendarText(WriteCalendarText(events, components, props, kStamp));
}

// Deleter so unique_ptr frees the component tree libical returns.
struct IcalFree {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};

}  // namespace

class tst_CalendarFile : public QObject {
    Q_OBJECT
  private slots:
    void roundTripKeepsEveryField_data();
    void roundTripKeepsEveryField();
    void writesStandardICalendar();
    void strictParseAndExpansion();
    void timesAreFloatingWallClock();
    void foreignContentIsKept();
    void eventsOfOtherPrograms();
    void damagedFilesDoNotLoad_data();
    void damagedFilesDoNotLoad();
};

void tst_CalendarFile::roundTripKeepsEveryField_data() {
    QTest::addColumn<CalendarEvent>("event");

    QTest::newRow("timed appointment with symbol") << Appointment();

    CalendarEvent allDay = Appointment();
    allDay.Start = At(2027, 8, 3);
    allDay.Finish = At(2027, 8, 8);
    allDay.AllDayEvent = true;
    allDay.TaskIndex = 0;
    allDay.Message.clear();
    QTest::newRow("all-day run") << allDay;

    CalendarEvent holiday;
    holiday.Caption = QStringLiteral("Buß- und Bettag");
    holiday.Start = At(2027, 11, 17);
    holiday.Finish = holiday.Start;
    holiday.AllDayEvent = true;
    holiday.TaskIndex = TaskKind::LegalHoliday;
    QTest::newRow("zero-length holiday") << holiday;

    QTest::newRow("birthday with origin year") << Birthday(1972);
    QTest::newRow("birthday without origin year") << Birthday(0);

    CalendarEvent yearly = Appointment();
    // For Yearly, the fields are month 3, every 2 years and day 28, ending at the last millisecond
    // of 2040; both removed dates fall in the two-year series from 2027.
    yearly.RecurrenceInfo = Recurrence{
        Recurrence::Kind::Yearly,          3, 2, 28, Recurrence::DayType::Day, yearly.Start, 0,
        At(2040, 12, 31, 23, 59, 59, 999), {}};
    yearly.RecurrenceInfo->removed = {At(2029, 3, 28, 8, 0), At(2033, 3, 28, 8, 0)};
    QTest::newRow("yearly every 2 years until, two removed") << yearly;

    CalendarEvent monthly = Appointment();
    monthly.Start = At(2027, 1, 31, 18, 0);
    monthly.Finish = At(2027, 1, 31, 19, 0);
    monthly.RecurrenceInfo = Recurrence{
        Recurrence::Kind::Monthly, 2, 1, 31, Recurrence::DayType::Day, monthly.Start, -1, {}, {}};
    // Every second month from 31 January gives January, March and May, so 31 May is a real
    // occurrence to remove.
    monthly.RecurrenceInfo->removed = {At(2027, 5, 31, 18, 0)};
    QTest::newRow("monthly on the 31st, no end") << monthly;

    CalendarEvent daily = allDay;
    daily.Start = At(2027, 6, 1);
    daily.Finish = At(2027, 6, 2);
    daily.RecurrenceInfo = Recurrence{
        Recurrence::Kind::Daily, 3, 1, 1, Recurrence::DayType::EveryDay, daily.Start, 12, {}, {}};
    // Every third day from 1 June gives 1, 4, 7, …, so 4 June is a real occurrence.
    daily.RecurrenceInfo->removed = {At(2027, 6, 4)};
    QTest::newRow("daily all-day, count 12") << daily;

    CalendarEvent odd = Appointment();
    // 250 ms, the all-day flag on a timed span and the int extremes below test that values outside
    // the usual range come back unchanged.
    odd.Start = At(2027, 5, 5, 10, 0, 0, 250);
    odd.Finish = At(2027, 5, 5, 10, 0, 0, 250);
    odd.AllDayEvent = true;  // all-day flag on a timed span
    odd.State = 7;
    odd.TaskIndex = -123456;
    odd.TaskComplete = 2147483647;
    odd.LabelColor = MakeRgb(1, 2, 3);
    odd.Caption = QStringLiteral("Tab\tund \"Zitat\", Komma; Semikolon");
    odd.Message = QStringLiteral("Zeile 1\r\n\r\nZeile 3");
    QTest::newRow("unusual values") << odd;
}

void tst_CalendarFile::roundTripKeepsEveryField() {
    QFETCH(CalendarEvent, event);
    // A fixed uid, so the uid read back can be compared.
    event.uid = QStringLiteral("fixed-uid@test");
    const CalendarContent back = RoundTrip({event});
    QCOMPARE(back.events.size(), std::size_t(1));
    const CalendarEvent& e = back.events.front();
    QCOMPARE(e.uid, event.uid);
    QCOMPARE(e.Caption, event.Caption);
    QCOMPARE(e.Message, event.Message);
    QCOMPARE(e.Start, event.Start);
    QCOMPARE(e.Finish, event.Finish);
    QCOMPARE(e.AllDayEvent, event.AllDayEvent);
    QCOMPARE(e.LabelColor, event.LabelColor);
    QCOMPARE(e.State, event.State);
    QCOMPARE(e.TaskIndex, event.TaskIndex);
    QCOMPARE(e.TaskComplete, event.TaskComplete);
    QCOMPARE(e.RecurrenceInfo.has_value(), event.RecurrenceInfo.has_value());
    if (event.RecurrenceInfo) {
        QCOMPARE(e.RecurrenceInfo->removed, event.RecurrenceInfo->removed);
        QVERIFY(*e.RecurrenceInfo == *event.RecurrenceInfo);
    }
    // The field checks above show which field differs; this full comparison also covers any field
    // they do not name.
    QVERIFY(e == event);
}

void tst_CalendarFile::writesStandardICalendar() {
    CalendarEvent yearly = Birthday(1972);
    yearly.uid = QStringLiteral("b@test");
    CalendarEvent appointment = Appointment();
    appointment.uid = QStringLiteral("a@test");
    // Every second month on the 28th from 28 March until the end of 2027; 28 May is the second
    // occurrence and is removed.
    appointment.RecurrenceInfo = Recurrence{
        Recurrence::Kind::Monthly,         2, 1, 28, Recurrence::DayType::Day, appointment.Start, 0,
        At(2027, 12, 31, 23, 59, 59, 999), {}};
    appointment.RecurrenceInfo->removed = {At(2027, 5, 28, 8, 0)};
    const QByteArray text = WriteCalendarText({yearly, appointment}, {}, {}, kStamp);

    QVERIFY(text.startsWith("BEGIN:VCALENDAR\r\n"));
    QVERIFY(text.contains("PRODID:"));
    QVERIFY(text.contains("VERSION:2.0"));
    QVERIFY(text.contains("DTSTAMP:20270314T093000Z"));  // UTC
    QVERIFY(text.contains("DTSTART;VALUE=DATE:19720229"));
    // Either order of the rule parts is accepted.
    QVERIFY(text.contains("RRULE:FREQ=YEARLY;BYMONTHDAY=29;BYMONTH=2") ||
            text.contains("RRULE:FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=29"));
    // Neither Z nor TZID: a floating local time.
    QVERIFY(text.contains("DTSTART:20270328T080000\r\n"));  // floating
    // UNTIL is written as floating local time to the second, so the stored 999 ms do not appear.
    QVERIFY(text.contains("RRULE:FREQ=MONTHLY;UNTIL=20271231T235959;INTERVAL=2;BYMONTHDAY=28") ||
            text.contains("RRULE:FREQ=MONTHLY;INTERVAL=2;UNTIL=20271231T235959;BYMONTHDAY=28"));
    QVERIFY(text.contains("EXDATE:20270528T080000"));
    QVERIFY(text.contains("X-MERKWERK-TASKINDEX:117"));
    QVERIFY(!text.contains("TZID"));
    // Lines folded at 75 octets, UTF-8 sequences kept whole.
    const QList<QByteArray> lines = text.split('\n');
    for (const QByteArray& line : lines) {
        QVERIFY2(line.size() <= 76, line.constData());  // + CR
    }
    // If folding split a UTF-8 sequence, decoding would produce a replacement character.
    QVERIFY(!QString::fromUtf8(text).contains(QChar::ReplacementCharacter));
}

void tst_CalendarFile::strictParseAndExpansion() {
    CalendarEvent birthday = Birthday(1980);
    birthday.Start = At(1980, 6, 15);
    birthday.Finish = birthday.Start;
    birthday.RecurrenceInfo->Periodicity = 6;
    birthday.RecurrenceInfo->DayNumber = 15;
    CalendarEvent weekly = Appointment();
    weekly.Start = At(2026, 1, 5, 9, 0);
    weekly.Finish = At(2026, 1, 5, 10, 0);
    weekly.RecurrenceInfo = Recurrence{
        Recurrence::Kind::Daily, 7, 1, 5, Recurrence::DayType::EveryDay, weekly.Start, -1, {},
        {At(2026, 1, 12, 9, 0)}};
    CalendarEvent single = Appointment();
    const QByteArray text = WriteCalendarText({birthday, weekly, single}, {}, {}, kStamp);

    std::unique_ptr<icalcomponent, IcalFree> root(icalparser_parse_string(text.constData()));
    QVERIFY(root);
    QCOMPARE(icalcomponent_isa(root.get()), ICAL_VCALENDAR_COMPONENT);
    QCOMPARE(icalcomponent_count_errors(root.get()), 0);
    // The restriction check records violations as error properties, so the error count is taken
    // again after it.
    QVERIFY(icalrestriction_check(root.get()));
    QCOMPARE(icalcomponent_count_errors(root.get()), 0);

    // libical's own expansion over three years.
    int birthdays = 0;
    int weeklies = 0;
    for (icalcomponent* v = icalcomponent_get_first_component(root.get(), ICAL_VEVENT_COMPONENT); v;
         v = icalcomponent_get_next_component(root.get(), ICAL_VEVENT_COMPONENT)) {
        const QString summary = QString::fromUtf8(icalcomponent_get_summary(v));
        icalproperty* rrule = icalcomponent_get_first_property(v, ICAL_RRULE_PROPERTY);
        if (!rrule) {
            continue;
        }
        icalrecur_iterator* it =
            icalrecur_iterator_new(icalproperty_get_rrule(rrule), icalcomponent_get_dtstart(v));
        QVERIFY(it);
        for (icaltimetype t = icalrecur_iterator_next(it); !icaltime_is_null_time(t);
             t = icalrecur_iterator_next(it)) {
            // Only 2026 to 2028 are counted, and the loop stops after 2028 because the weekly
            // series has no end.
            if (t.year > 2028) {
                break;
            }
            if (t.year >= 2026) {
                (summary.startsWith(QLatin1String("Geburtstag")) ? birthdays : weeklies)++;
            }
        }
        icalrecur_iterator_free(it);
    }
    QCOMPARE(birthdays, 3);
    // From 2026-01-05 to 2028-12-25 is 365 + 365 + 355 = 1085 days, which is 155 weeks and
    // therefore 156 starts.
    QCOMPARE(weeklies, 156);  // 2026-01-05 .. 2028-12-25, every 7 days (EXDATE not applied here)

    // The calendar's expansion applies the removed occurrence.
    const QList<QDateTime> starts =
        OccurrenceStarts(ReadCalendarText(text).events[1], At(2026, 1, 1), At(2029, 1, 1));
    // 156 starts minus the removed 12 January gives 155.
    QCOMPARE(starts.size(), 155);
    QVERIFY(!starts.contains(At(2026, 1, 12, 9, 0)));
    QCOMPARE(starts.first(), At(2026, 1, 5, 9, 0));
}

void tst_CalendarFile::timesAreFloatingWallClock() {
    // 08:00 stays 08:00 on both sides of the clock change.
    CalendarEvent e = Appointment();
    // Twenty daily occurrences from 20 March run to 8 April and cross the clock change of 28
    // March.
    e.Start = At(2027, 3, 20, 8, 0);
    e.Finish = At(2027, 3, 20, 9, 0);
    e.RecurrenceInfo = Recurrence{
        Recurrence::Kind::Daily, 1, 1, 20, Recurrence::DayType::EveryDay, e.Start, 20, {}, {}};
    const CalendarEvent back = RoundTrip({e}).events.front();
    const QList<QDateTime> starts = OccurrenceStarts(back, At(2027, 3, 1), At(2027, 5, 1));
    QCOMPARE(starts.size(), 20);
    for (const QDateTime& s : starts) {
        QCOMPARE(s.time(), QTime(8, 0));
    }
}

void tst_CalendarFile::foreignContentIsKept() {
    const QByteArray foreign =
        "BEGIN:VCALENDAR\r\n"
        "PRODID:-//Other//Program//EN\r\n"
        "VERSION:2.0\r\n"
        "X-WR-CALNAME:Privat\r\n"
        "BEGIN:VEVENT\r\n"
        "UID:other-1\r\n"
        "DTSTAMP:20200101T000000Z\r\n"
        "DTSTART:20270401T100000\r\n"
        "DTEND:20270401T110000\r\n"
        "SUMMARY:Fremd\r\n"
        "LOCATION:Rathaus\\, Saal 2\r\n"
        "CATEGORIES:ARBEIT,PRIVAT\r\n"
        "X-OTHER-FLAG;X-PARAM=1:ja\r\n"
        "END:VEVENT\r\n"
        "BEGIN:VTODO\r\n"
        "UID:todo-1\r\n"
        "DTSTAMP:20200101T000000Z\r\n"
        "SUMMARY:Aufgabe anderswo\r\n"
        "END:VTODO\r\n"
        "END:VCALENDAR\r\n";
    // The VEVENT is read as an event, the VTODO is kept as a foreign component and X-WR-CALNAME as
    // a foreign calendar property.
    const CalendarContent first = ReadCalendarText(foreign);
    QCOMPARE(first.events.size(), std::size_t(1));
    QCOMPARE(first.events.front().Caption, QStringLiteral("Fremd"));
    // An event from another program gets TaskIndex 0 and State -1.
    QCOMPARE(first.events.front().TaskIndex, 0);
    QCOMPARE(first.events.front().State, -1);
    // libical splits a list of categories into one property per value.
    QCOMPARE(first.events.front().foreignProperties.size(), 4);

    const QByteArray again =
        WriteCalendarText(first.events, first.foreignComponents, first.foreignProperties, kStamp);
    QVERIFY(again.contains("X-WR-CALNAME:Privat"));
    QVERIFY(again.contains("LOCATION:Rathaus\\, Saal 2"));
    QVERIFY(again.contains("CATEGORIES:ARBEIT\r\n"));
    QVERIFY(again.contains("CATEGORIES:PRIVAT\r\n"));
    QVERIFY(again.contains("X-OTHER-FLAG;X-PARAM=1:ja"));
    QVERIFY(again.contains("BEGIN:VTODO"));
    QVERIFY(again.contains("SUMMARY:Aufgabe anderswo"));
    // And once more: nothing doubles, nothing is lost.
    const CalendarContent second = ReadCalendarText(again);
    // A second read finds exactly one foreign component and the same properties, so rewriting did
    // not double them.
    QCOMPARE(second.foreignComponents.size(), 1);
    QCOMPARE(second.foreignProperties, first.foreignProperties);
    QCOMPARE(second.events.front().foreignProperties, first.events.front().foreignProperties);
}

void tst_CalendarFile::eventsOfOtherPrograms() {
    const QByteArray text =
        "BEGIN:VCALENDAR\r\n"
        "VERSION:2.0\r\n"
        "PRODID:x\r\n"
        "BEGIN:VEVENT\r\n"
        "UID:u1\r\n"
        "DTSTAMP:20200101T000000Z\r\n"
        "DTSTART:20270701T080000Z\r\n"
        "DURATION:PT90M\r\n"
        "SUMMARY:UTC\r\n"
        "END:VEVENT\r\n"
        "BEGIN:VEVENT\r\n"
        "UID:u2\r\n"
        "DTSTAMP:20200101T000000Z\r\n"
        "DTSTART;VALUE=DATE:20270704\r\n"
        "RRULE:FREQ=YEARLY;COUNT=5\r\n"
        "SUMMARY:Jahrestag\r\n"
        "END:VEVENT\r\n"
        "END:VCALENDAR\r\n";
    const CalendarContent c = ReadCalendarText(text);
    QCOMPARE(c.events.size(), std::size_t(2));
    const CalendarEvent& utc = c.events[0];
    // 08:00Z plus the two-hour summer offset gives 10:00 local.
    QCOMPARE(utc.Start, At(2027, 7, 1, 10, 0));  // TZ=Europe/Berlin, summer time
    // DURATION PT90M is added to the start: 10:00 + 1:30 = 11:30.
    QCOMPARE(utc.Finish, At(2027, 7, 1, 11, 30));
    const CalendarEvent& yearly = c.events[1];
    QVERIFY(yearly.AllDayEvent);
    // An all-day DATE with no DTEND ends on the next day.
    QCOMPARE(yearly.Finish, At(2027, 7, 5));
    QVERIFY(yearly.RecurrenceInfo);
    // The yearly rule has no BYMONTH or BYMONTHDAY, so month 7 and day 4 come from DTSTART, and
    // COUNT 5 is kept.
    QCOMPARE(yearly.RecurrenceInfo->Periodicity, 7);
    QCOMPARE(yearly.RecurrenceInfo->DayNumber, 4);
    QCOMPARE(yearly.RecurrenceInfo->Count, 5);
}

void tst_CalendarFile::damagedFilesDoNotLoad_data() {
    QTest::addColumn<QByteArray>("text");
    const QByteArray head =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\nBEGIN:VEVENT\r\nUID:u\r\n"
        "DTSTAMP:20200101T000000Z\r\n";
    const QByteArray tail = "END:VEVENT\r\nEND:VCALENDAR\r\n";
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("record file") << QByteArray("[v3.3]\r\nABCDEF\r\n");
    // The explicit length of 10 (3 control bytes + 7 letters) keeps the leading NUL, which would
    // otherwise end the string.
    QTest::newRow("binary") << QByteArray("\x00\x01\x02garbage", 10);
    QTest::newRow("cut off") << QByteArray("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\n");
    QTest::newRow("no start") << head + "SUMMARY:x\r\n" + tail;
    QTest::newRow("bad date") << head + "DTSTART:2027XX01T000000\r\n" + tail;
    // A weekly rule on two weekdays must be rejected rather than loaded.
    QTest::newRow("weekly rule")
        << head + "DTSTART:20270101T100000\r\nRRULE:FREQ=WEEKLY;BYDAY=MO,WE\r\n" + tail;
    QTest::newRow("bad task index")
        << head + "DTSTART:20270101T100000\r\nX-MERKWERK-TASKINDEX:viel\r\n" + tail;
    QTest::newRow("bad colour")
        << head + "DTSTART:20270101T100000\r\nX-MERKWERK-LABELCOLOR:gruen\r\n" + tail;
    // An RRULE paired with a recurrence property the reader cannot accept.
    QTest::newRow("bad recurrence")
        << head +
               "DTSTART:20270101T100000\r\nRRULE:FREQ=DAILY\r\nX-MERKWERK-RECURRENCE:DAILY 1\r\n" +
               tail;
}

void tst_CalendarFile::damagedFilesDoNotLoad() {
    QFETCH(QByteArray, text);
    // Each row must throw LoadError rather than return partial content.
    QVERIFY_THROWS_EXCEPTION(LoadError, ReadCalendarText(text, QStringLiteral("/x/caldata.mwk")));
}

QTEST_GUILESS_MAIN(tst_CalendarFile)
#include "tst_CalendarFile.moc"

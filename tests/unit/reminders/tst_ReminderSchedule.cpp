// The scheduling rules of reminders: next-due update, Date_Erinnerung, the due
// test and a tick-by-tick run across daylight-saving changes (TZ=Europe/Berlin).
#include <QJsonArray>
#include <QtTest>

#include "reminders/ReminderExport.h"
#include "reminders/ReminderList.h"
#include "reminders/ReminderSchedule.h"
#include "storage/ValueText.h"

using namespace mw;

// Registers the record type and DueAction with Qt's metatype system, so QTest data columns can
// hold them and QFETCH can read them back.
Q_DECLARE_METATYPE(mw::TRemDataRec)
Q_DECLARE_METATYPE(mw::DueAction)

namespace {

// Builds a moment in local time with the default time spec, so under the process time zone the
// daylight-saving dates below land on real clock changes; seconds and milliseconds default to
// zero.
QDateTime At(int y, int mo, int d, int h, int mi, int s = 0, int ms = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}

// Prints only the wall-clock date and time to whole seconds, with no offset and no milliseconds,
// so rows compare clock readings; for example At(2026, 3, 10, 8, 0, 0, 999) prints as
// 2026-03-10T08:00:00, and an invalid moment prints as the same n/a the tests expect when no next
// moment exists.
QString Iso(const QDateTime& moment) {
    if (!moment.isValid()) {
        return QStringLiteral("n/a");
    }
    return moment.date().toString(Qt::ISODate) + QLatin1Char('T') +
           moment.time().toString(QStringLiteral("HH:mm:ss"));
}

// A fixed reminder; unit 'Y', 'M', 'D' or 0 for none.
TRemDataRec Fixed(const QDate& date, const QTime& time, char unit = 0, int periode = 1) {
    // At most one of e_Jahr, e_Monat and e_Tag ends up true, chosen by unit; with unit 0 all three
    // stay false, which the rows treat as a one-time reminder.
    TRemDataRec rec;
    rec.c_ClassID = QStringLiteral("{00000000-0000-0000-0000-000000000001}");
    rec.e_Datum = date;
    rec.e_Zeit = time;
    rec.e_Jahr = unit == 'Y';
    rec.e_Monat = unit == 'M';
    rec.e_Tag = unit == 'D';
    rec.e_Periode = periode;
    return rec;
}

// A variable reminder on weekdays given as seven '0'/'1' (Monday first); `at`
// invalid means no time option, takt < 0 no minutes option.
TRemDataRec Weekly(const char* weekdays, const QTime& at, int takt = -1) {
    // Starts from a fixed record so every other field has a value, then turns it into a variable
    // reminder by clearing r_Einmalig and setting r_Mehrmalig.
    TRemDataRec rec = Fixed(QDate(2020, 1, 1), QTime(8, 0));
    rec.r_Einmalig = false;
    rec.r_Mehrmalig = true;
    // m_Zeit and m_Takt are written only when their option is on, so a row without an option
    // leaves that field as Fixed left it.
    rec.m_TypZeit = at.isValid();
    if (at.isValid()) {
        rec.m_Zeit = at;
    }
    rec.m_TypTakt = takt >= 0;
    if (takt >= 0) {
        rec.m_Takt = takt;
    }
    // Reads exactly seven characters, so the string must have at least seven; any character other
    // than '1' leaves the day unselected.
    for (int i = 0; i < 7; ++i) {
        rec.r_DaysData.c_Days[std::size_t(i)] = weekdays[i] == '1';
    }
    return rec;
}

// A variable reminder on days of the month.
TRemDataRec Monthly(const QList<int>& days, const QTime& at, int takt = -1) {
    // Month-day mode reuses Weekly with all weekdays set, then swaps r_Week for r_Month; days are
    // 1-based, so day 31 sets m_Days[30].
    TRemDataRec rec = Weekly("1111111", at, takt);
    rec.r_Week = false;
    rec.r_Month = true;
    for (int day : days) {
        rec.r_DaysData.m_Days[std::size_t(day - 1)] = true;
    }
    return rec;
}

// Sets the next-due moment directly instead of deriving it from the record, so rows can test
// stored moments such as snoozed or invalid ones.
ReminderEntry EntryDue(const TRemDataRec& rec, const QDateTime& due) {
    ReminderEntry entry(QStringLiteral("Test"), rec);
    entry.setNextDue(due);
    return entry;
}

struct Firing {
    QString at;  // wall-clock time of the tick, ISO
    // The flag the due-test callback passed; the tick test prints it as a trailing plus sign.
    bool catchUp;
};

// Runs the timer once per second of real (elapsed) time from `fromUtc` to
// `toUtc`, as the program does; each firing runs the next-due update.
QList<Firing> Simulate(ReminderList& list, const QDateTime& fromUtc, const QDateTime& toUtc) {
    // Steps through UTC seconds, both ends included, and converts each to local time, so the wall
    // clock skips an hour in spring and repeats one in autumn, as a real clock does; in spring the
    // tick after 01:59:59 reads 03:00:00.
    QList<Firing> firings;
    for (qint64 t = fromUtc.toSecsSinceEpoch(); t <= toUtc.toSecsSinceEpoch(); ++t) {
        const QDateTime now = QDateTime::fromSecsSinceEpoch(t).toLocalTime();
        RunDueTest(
            list, now,
            [&](const QString& id, bool catchUp) {
                firings.append({Iso(now), catchUp});
                // Advances the entry right inside the firing, so the next tick already sees the
                // new moment; the id comes from the list, so find is expected to succeed before it
                // is dereferenced.
                UpdateNextDue(*list.find(id), now);
            },
            [] {});
    }
    return firings;
}

}  // namespace

// Slots ending in _data fill a table, and QTest runs the slot of the same name once per row.
class TestReminderSchedule : public QObject {
    Q_OBJECT
  private slots:
    void nextDue_data();
    void nextDue();
    void dueTest_data();
    void dueTest();
    void ticksAcrossDaylightSaving_data();
    void ticksAcrossDaylightSaving();
    void agenda_data();
    void agenda();
    void dueTestPass();
    void firingText();
};

// The expected value is ISO text or n/a; expectedDatum is checked only when valid, so the variable
// rows pass an invalid date.
void TestReminderSchedule::nextDue_data() {
    QTest::addColumn<TRemDataRec>("rec");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QDate>("expectedDatum");  // fixed reminders: e_Datum afterwards

    const QTime eight(8, 0);
    // Fixed moments.
    QTest::newRow("one-time gives n/a")
        << Fixed({2026, 3, 10}, eight) << At(2026, 3, 10, 8, 0) << "n/a" << QDate(2026, 3, 10);
    // Any millisecond inside the firing second gives the same next moment: 08:00:00.000 and
    // 08:00:00.999 both lead to the next day at 08:00.
    QTest::newRow("daily, fired at the very start of its second")
        << Fixed({2026, 3, 10}, eight, 'D') << At(2026, 3, 10, 8, 0, 0, 0) << "2026-03-11T08:00:00"
        << QDate(2026, 3, 11);
    QTest::newRow("daily, fired late in its second")
        << Fixed({2026, 3, 10}, eight, 'D') << At(2026, 3, 10, 8, 0, 0, 999)
        << "2026-03-11T08:00:00" << QDate(2026, 3, 11);
    // When now lies before the record's own moment, as after a snooze, the result stays at the
    // record's moment rather than adding a day.
    QTest::newRow("daily, snoozed moment before the record's moment stays")
        << Fixed({2026, 3, 11}, eight, 'D') << At(2026, 3, 10, 10, 1) << "2026-03-11T08:00:00"
        << QDate(2026, 3, 11);
    // A reminder missed for days moves only one period, from 1 to 2 March, and not to the first
    // moment after now.
    QTest::newRow("daily, missed for five days moves one step")
        << Fixed({2026, 3, 1}, eight, 'D') << At(2026, 3, 6, 12, 0) << "2026-03-02T08:00:00"
        << QDate(2026, 3, 2);
    QTest::newRow("daily over the year end")
        << Fixed({2026, 12, 31}, QTime(23, 59, 59), 'D') << At(2026, 12, 31, 23, 59, 59)
        << "2027-01-01T23:59:59" << QDate(2027, 1, 1);
    QTest::newRow("every 7 days over the year end")
        << Fixed({2026, 12, 28}, eight, 'D', 7) << At(2026, 12, 28, 8, 0) << "2027-01-04T08:00:00"
        << QDate(2027, 1, 4);
    // A period of 0 is expected to step like a period of 1.
    QTest::newRow("damaged period 0 steps one day")
        << Fixed({2026, 3, 10}, eight, 'D', 0) << At(2026, 3, 10, 8, 0) << "2026-03-11T08:00:00"
        << QDate(2026, 3, 11);
    // Month steps clamp to the last day of the target month: 31 January plus one month is 28
    // February in 2026 and 29 February in the leap year 2028.
    QTest::newRow("monthly 31 Jan -> 28 Feb (common year)")
        << Fixed({2026, 1, 31}, eight, 'M') << At(2026, 1, 31, 8, 0) << "2026-02-28T08:00:00"
        << QDate(2026, 2, 28);
    QTest::newRow("monthly 31 Jan -> 29 Feb (leap year)")
        << Fixed({2028, 1, 31}, eight, 'M') << At(2028, 1, 31, 8, 0) << "2028-02-29T08:00:00"
        << QDate(2028, 2, 29);
    // The step starts from the stored date, so after a clamp the short day carries on: 30 April
    // goes to 30 May, not 31 May.
    QTest::newRow("monthly 31 Mar -> 30 Apr")
        << Fixed({2026, 3, 31}, eight, 'M') << At(2026, 3, 31, 9, 0) << "2026-04-30T08:00:00"
        << QDate(2026, 4, 30);
    QTest::newRow("monthly 30 Apr -> 30 May")
        << Fixed({2026, 4, 30}, eight, 'M') << At(2026, 4, 30, 8, 0) << "2026-05-30T08:00:00"
        << QDate(2026, 5, 30);
    QTest::newRow("monthly 15 Oct + 3 -> 15 Jan next year")
        << Fixed({2026, 10, 15}, eight, 'M', 3) << At(2026, 10, 15, 8, 0) << "2027-01-15T08:00:00"
        << QDate(2027, 1, 15);
    QTest::newRow("monthly 31 Dec -> 31 Jan")
        << Fixed({2026, 12, 31}, eight, 'M') << At(2026, 12, 31, 8, 0) << "2027-01-31T08:00:00"
        << QDate(2027, 1, 31);
    // 31 August 2026 plus 18 months is February 2028, whose 29 days give 29 February.
    QTest::newRow("monthly 31 Aug + 18 -> 29 Feb of the leap year 2028")
        << Fixed({2026, 8, 31}, eight, 'M', 18) << At(2026, 8, 31, 8, 0) << "2028-02-29T08:00:00"
        << QDate(2028, 2, 29);
    // A yearly 29 February clamps to 28 February in 2029, while a period of 4 reaches the leap
    // year 2032 and keeps the 29th.
    QTest::newRow("yearly 29 Feb -> 28 Feb")
        << Fixed({2028, 2, 29}, eight, 'Y') << At(2028, 2, 29, 8, 0) << "2029-02-28T08:00:00"
        << QDate(2029, 2, 28);
    QTest::newRow("yearly 29 Feb + 4 -> 29 Feb")
        << Fixed({2028, 2, 29}, eight, 'Y', 4) << At(2028, 2, 29, 8, 0) << "2032-02-29T08:00:00"
        << QDate(2032, 2, 29);
    QTest::newRow("yearly + 2") << Fixed({2026, 5, 1}, eight, 'Y', 2) << At(2026, 5, 1, 8, 0)
                                << "2028-05-01T08:00:00" << QDate(2028, 5, 1);
    // Like the daily row above, an old yearly date moves one year from 1970 to 1971, however far
    // in the past it lies.
    QTest::newRow("birthday decades ago moves one year")
        << Fixed({1970, 6, 1}, QTime(0, 0), 'Y') << At(2026, 3, 10, 8, 0) << "1971-06-01T00:00:00"
        << QDate(1971, 6, 1);
    // The wall-clock time is kept across the clock changes, although those days last 23 and 25
    // hours.
    QTest::newRow("daily 08:00 into the spring change")
        << Fixed({2026, 3, 28}, eight, 'D') << At(2026, 3, 28, 8, 0) << "2026-03-29T08:00:00"
        << QDate(2026, 3, 29);
    QTest::newRow("daily 08:00 into the autumn change")
        << Fixed({2026, 10, 24}, eight, 'D') << At(2026, 10, 24, 8, 0) << "2026-10-25T08:00:00"
        << QDate(2026, 10, 25);
    // The expected text reads 02:30 on 29 March, a local time the clock skips that day; the tick
    // test below shows when such a moment actually fires.
    QTest::newRow("daily 02:30 lands in the skipped spring hour")
        << Fixed({2026, 3, 28}, QTime(2, 30), 'D') << At(2026, 3, 28, 2, 30)
        << "2026-03-29T02:30:00" << QDate(2026, 3, 29);

    // Variable moments, weekday mode (2026-03-09 is a Monday).
    const QDate none;
    QTest::newRow("Mon+Wed 09:00 on Monday 10:00 -> Wednesday")
        << Weekly("1010000", QTime(9, 0)) << At(2026, 3, 9, 10, 0) << "2026-03-11T09:00:00" << none;
    // Half a second past 09:00 counts as at or past the time, so Wednesday is used up and the next
    // selected day is Monday the 16th.
    QTest::newRow("Mon+Wed 09:00 fired Wednesday 09:00:00.5 -> next Monday")
        << Weekly("1010000", QTime(9, 0)) << At(2026, 3, 11, 9, 0, 0, 500) << "2026-03-16T09:00:00"
        << none;
    // A time exactly equal to now counts as passed, so the result is the next selected day.
    QTest::newRow("time exactly now -> next selected day")
        << Weekly("1111111", QTime(9, 0)) << At(2026, 3, 9, 9, 0) << "2026-03-10T09:00:00" << none;
    QTest::newRow("today's weekday only, time passed -> one week later")
        << Weekly("1000000", QTime(9, 0)) << At(2026, 3, 9, 9, 30) << "2026-03-16T09:00:00" << none;
    QTest::newRow("today selected, time ahead -> today")
        << Weekly("1000000", QTime(9, 0)) << At(2026, 3, 9, 8, 59, 59) << "2026-03-09T09:00:00"
        << none;
    QTest::newRow("Sunday only from Saturday over the year end")
        << Weekly("0000001", QTime(7, 0)) << At(2027, 1, 2, 12, 0) << "2027-01-03T07:00:00" << none;
    // With only the minutes option the next moment is now plus m_Takt: 10:00 plus 15 gives 10:15.
    QTest::newRow("every 15 minutes")
        << Weekly("1111111", QTime(), 15) << At(2026, 3, 9, 10, 0) << "2026-03-09T10:15:00" << none;
    // Seconds are kept and milliseconds dropped: 10:00:07.700 plus 15 minutes gives 10:15:07.
    QTest::newRow("every 15 minutes cuts to whole seconds")
        << Weekly("1111111", QTime(), 15) << At(2026, 3, 9, 10, 0, 7, 700) << "2026-03-09T10:15:07"
        << none;
    // On an unselected day the first moment of the next selected day is its midnight plus the
    // period, here 00:15.
    QTest::newRow("every 15 minutes on a day not selected -> next day 00:15")
        << Weekly("0100000", QTime(), 15) << At(2026, 3, 9, 10, 0) << "2026-03-10T00:15:00" << none;
    QTest::newRow("every 15 minutes past midnight of a selected day")
        << Weekly("1111111", QTime(), 15) << At(2026, 3, 9, 23, 50) << "2026-03-10T00:05:00"
        << none;
    // 20:00 plus 600 minutes crosses midnight and the year end to 06:00 on 1 January.
    QTest::newRow("every 600 minutes past midnight on a year end")
        << Weekly("1111111", QTime(), 600) << At(2026, 12, 31, 20, 0) << "2027-01-01T06:00:00"
        << none;
    // With both options the time acts as the day's last moment: 10:00 plus 60 gives 11:00, 16:30
    // plus 60 is cut to 17:00, and from 17:00 on the next day starts at 00:00 plus 60, which is
    // 01:00.
    QTest::newRow("every 60 minutes until 17:00, before it")
        << Weekly("1111111", QTime(17, 0), 60) << At(2026, 3, 9, 10, 0) << "2026-03-09T11:00:00"
        << none;
    QTest::newRow("every 60 minutes until 17:00, the last hour")
        << Weekly("1111111", QTime(17, 0), 60) << At(2026, 3, 9, 16, 30) << "2026-03-09T17:00:00"
        << none;
    QTest::newRow("every 60 minutes until 17:00, after it -> next day 01:00")
        << Weekly("1111111", QTime(17, 0), 60) << At(2026, 3, 9, 17, 0) << "2026-03-10T01:00:00"
        << none;
    // The next day's 00:00 plus 60 would pass the 00:30 limit, so the limit itself is the result.
    QTest::newRow("every 60 minutes until 00:30 -> next day 00:30")
        << Weekly("1111111", QTime(0, 30), 60) << At(2026, 3, 9, 17, 0) << "2026-03-10T00:30:00"
        << none;
    // 01:55 plus 10 minutes gives the clock reading 02:05 on the day the hour from 02:00 to 03:00
    // is skipped.
    QTest::newRow("every 10 minutes into the skipped spring hour")
        << Weekly("1111111", QTime(), 10) << At(2026, 3, 29, 1, 55) << "2026-03-29T02:05:00"
        << none;
    // Each of these rows has nothing that can ever fall due, so the result is n/a.
    QTest::newRow("time option, no weekday selected -> n/a")
        << Weekly("0000000", QTime(9, 0)) << At(2026, 3, 9, 8, 0) << "n/a" << none;
    QTest::newRow("minutes option, no weekday selected -> n/a")
        << Weekly("0000000", QTime(), 10) << At(2026, 3, 9, 8, 0) << "n/a" << none;
    QTest::newRow("neither option -> n/a")
        << Weekly("1111111", QTime()) << At(2026, 3, 9, 8, 0) << "n/a" << none;

    // Month-day mode.
    QTest::newRow("day 31 on 10 April -> 31 May")
        << Monthly({31}, QTime(9, 0)) << At(2026, 4, 10, 10, 0) << "2026-05-31T09:00:00" << none;
    // Here the expected results carry a missing February day on past the month end: day 31 in 2026
    // is 28 February plus 3 days, 3 March; in 2028 February has 29 days, giving 2 March; day 30 in
    // 2026 gives 2 March.
    QTest::newRow("day 31 on 31 Jan after the time -> 3 March (common year)")
        << Monthly({31}, QTime(9, 0)) << At(2026, 1, 31, 10, 0) << "2026-03-03T09:00:00" << none;
    QTest::newRow("day 31 on 31 Jan after the time -> 2 March (leap year)")
        << Monthly({31}, QTime(9, 0)) << At(2028, 1, 31, 10, 0) << "2028-03-02T09:00:00" << none;
    QTest::newRow("day 30 on 31 Jan -> 2 March")
        << Monthly({30}, QTime(9, 0)) << At(2026, 1, 31, 10, 0) << "2026-03-02T09:00:00" << none;
    QTest::newRow("day 31 on 30 April (30-day month) -> 31 May")
        << Monthly({31}, QTime(9, 0)) << At(2026, 4, 30, 8, 0) << "2026-05-31T09:00:00" << none;
    QTest::newRow("today selected, time ahead -> today")
        << Monthly({9}, QTime(9, 0)) << At(2026, 3, 9, 8, 0) << "2026-03-09T09:00:00" << none;
    QTest::newRow("later day of this month")
        << Monthly({3, 20}, QTime(9, 0)) << At(2026, 3, 9, 8, 0) << "2026-03-20T09:00:00" << none;
    // No selected day remains in December, so the search wraps to 5 January of the next year.
    QTest::newRow("day 5 in December -> 5 January")
        << Monthly({5}, QTime(9, 0)) << At(2026, 12, 20, 8, 0) << "2027-01-05T09:00:00" << none;
    // The minutes option on a later selected day starts at that day's midnight plus the period,
    // here 00:15 on the 12th.
    QTest::newRow("every 15 minutes, month day not today -> that day 00:15")
        << Monthly({12}, QTime(), 15) << At(2026, 3, 9, 8, 0) << "2026-03-12T00:15:00" << none;
    QTest::newRow("no day of the month selected -> n/a")
        << Monthly({}, QTime(9, 0)) << At(2026, 3, 9, 8, 0) << "n/a" << none;
}

// Checks three routes to the same moment: NextDue on a copy of the record, FirstDue for variable
// reminders, and UpdateNextDue through an entry's text.
void TestReminderSchedule::nextDue() {
    QFETCH(TRemDataRec, rec);
    QFETCH(QDateTime, now);
    QFETCH(QString, expected);
    QFETCH(QDate, expectedDatum);

    // NextDue takes the record by reference and advances e_Datum, so it gets a copy and rec stays
    // unchanged for FirstDue and the entry below.
    TRemDataRec updated = rec;
    QCOMPARE(Iso(NextDue(updated, now)), expected);
    if (expectedDatum.isValid()) {
        QCOMPARE(updated.e_Datum, expectedDatum);
    }
    if (rec.r_Mehrmalig) {
        // The wizard's first moment and the update agree for variable reminders.
        QCOMPARE(Iso(FirstDue(rec, now)), expected);
    }
    // The entry's text carries the same moment, in whole seconds.
    ReminderEntry entry(QStringLiteral("x"), rec);
    UpdateNextDue(entry, now);
    // The expected text is made with DateTimeToText from the ISO string, so this check does not
    // repeat the text format; n/a is compared as it stands.
    QCOMPARE(entry.nextDueText(),
             expected == QLatin1String("n/a")
                 ? expected
                 : DateTimeToText(QDateTime::fromString(expected, Qt::ISODate)));
}

// An invalid due stands for a stored n/a; nachholen becomes the record's e_Nachholen.
void TestReminderSchedule::dueTest_data() {
    QTest::addColumn<QDateTime>("due");  // invalid: "n/a"
    QTest::addColumn<bool>("nachholen");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<DueAction>("expected");

    // The due moment covers its whole second: from 08:00:00.000 to 08:00:00.999 it fires, from
    // 08:00:01 it is late, and late means CatchUp or MoveOn by nachholen.
    const QDateTime eight = At(2026, 3, 10, 8, 0);
    QTest::newRow("n/a") << QDateTime() << true << eight << DueAction::None;
    QTest::newRow("start of the second") << eight << true << eight << DueAction::Fire;
    QTest::newRow("end of the second")
        << eight << true << At(2026, 3, 10, 8, 0, 0, 999) << DueAction::Fire;
    QTest::newRow("one second late, catch up")
        << eight << true << At(2026, 3, 10, 8, 0, 1) << DueAction::CatchUp;
    QTest::newRow("one second late, move on")
        << eight << false << At(2026, 3, 10, 8, 0, 1) << DueAction::MoveOn;
    QTest::newRow("days late") << eight << true << At(2026, 3, 15, 8, 0) << DueAction::CatchUp;
    QTest::newRow("future") << eight << true << At(2026, 3, 10, 7, 59, 59, 999) << DueAction::None;
    // 02:30 does not exist on 29 March 2026: the ticks jump from 01:59:59 to 03:00:00.
    const QDateTime gap(QDate(2026, 3, 29), QTime(2, 30), Qt::UTC);
    QTest::newRow("skipped hour, last tick before")
        << gap << true << At(2026, 3, 29, 1, 59, 59) << DueAction::None;
    QTest::newRow("skipped hour, first tick after")
        << gap << true << At(2026, 3, 29, 3, 0, 0) << DueAction::CatchUp;
    QTest::newRow("skipped hour, without catch-up")
        << gap << false << At(2026, 3, 29, 3, 0, 0) << DueAction::MoveOn;
    // 02:30 happens twice on 25 October 2026.
    const QDateTime twice = At(2026, 10, 25, 2, 30);
    QTest::newRow("repeated hour, first pass")
        << twice << true << QDateTime::fromSecsSinceEpoch(twice.toSecsSinceEpoch()).toLocalTime()
        << DueAction::Fire;
}

void TestReminderSchedule::dueTest() {
    QFETCH(QDateTime, due);
    QFETCH(bool, nachholen);
    QFETCH(QDateTime, now);
    QFETCH(DueAction, expected);

    TRemDataRec rec = Fixed({2026, 3, 10}, QTime(8, 0));
    rec.e_Nachholen = nachholen;
    // The text check below holds because every due in the table has whole seconds, which is all
    // the text keeps.
    ReminderEntry entry = EntryDue(rec, due);
    QCOMPARE(entry.hasNextDue(), due.isValid());
    QCOMPARE(DueTest(entry, now), expected);
    // The parsed moment equals what the text reads back to.
    if (due.isValid()) {
        ReminderEntry reread(QStringLiteral("x"), rec);
        // setNextDueText reports whether the text could be read; a failure would leave the second
        // comparison meaningless, so it is verified first.
        QVERIFY(reread.setNextDueText(entry.nextDueText()));
        QCOMPARE(DueTest(reread, now), expected);
    }
}

// Each expected entry is the tick's clock reading, with a plus sign when the firing was a
// catch-up.
void TestReminderSchedule::ticksAcrossDaylightSaving_data() {
    QTest::addColumn<TRemDataRec>("rec");
    QTest::addColumn<QDateTime>("from");
    QTest::addColumn<QDateTime>("to");
    QTest::addColumn<QStringList>("expected");  // "ISO" or "ISO+" for a catch-up

    // Exactly one firing per day at 08:00, on the short spring day as on the long autumn day.
    QTest::newRow("08:00 over the spring change")
        << Fixed({2026, 3, 28}, QTime(8, 0), 'D') << At(2026, 3, 28, 7, 59) << At(2026, 3, 30, 8, 1)
        << QStringList{"2026-03-28T08:00:00", "2026-03-29T08:00:00", "2026-03-30T08:00:00"};
    QTest::newRow("08:00 over the autumn change")
        << Fixed({2026, 10, 24}, QTime(8, 0), 'D') << At(2026, 10, 24, 7, 59)
        << At(2026, 10, 26, 8, 1)
        << QStringList{"2026-10-24T08:00:00", "2026-10-25T08:00:00", "2026-10-26T08:00:00"};
    // The skipped 02:30 fires as a catch-up on the first tick at 03:00, and the update then puts
    // the next day's 02:30 on time.
    QTest::newRow("02:30 in the skipped hour is caught up at 03:00")
        << Fixed({2026, 3, 29}, QTime(2, 30), 'D') << At(2026, 3, 29, 1, 0) << At(2026, 3, 30, 3, 0)
        << QStringList{"2026-03-29T03:00:00+", "2026-03-30T02:30:00"};
    // The firing's update moves the moment on, to the next day or to n/a for the one-time row, so
    // the second pass through 02:30 does not fire again.
    QTest::newRow("02:30 in the repeated hour fires once")
        << Fixed({2026, 10, 25}, QTime(2, 30), 'D') << At(2026, 10, 25, 1, 0)
        << At(2026, 10, 25, 4, 0) << QStringList{"2026-10-25T02:30:00"};
    QTest::newRow("one-time 02:30 in the repeated hour fires once")
        << Fixed({2026, 10, 25}, QTime(2, 30)) << At(2026, 10, 25, 1, 0) << At(2026, 10, 25, 4, 0)
        << QStringList{"2026-10-25T02:30:00"};
    // After 02:50 CEST the clock turns back to 02:00 CET; 03:10 comes 80 minutes later.
    QTest::newRow("every 20 minutes through the repeated hour")
        << Weekly("1111111", QTime(), 20) << At(2026, 10, 25, 1, 50) << At(2026, 10, 25, 3, 15)
        << QStringList{"2026-10-25T02:10:00", "2026-10-25T02:30:00", "2026-10-25T02:50:00",
                       "2026-10-25T03:10:00"};
}

void TestReminderSchedule::ticksAcrossDaylightSaving() {
    QFETCH(TRemDataRec, rec);
    QFETCH(QDateTime, from);
    QFETCH(QDateTime, to);
    QFETCH(QStringList, expected);

    ReminderList list;
    // Fixed rows start from FirstDue at the start of the run and expect their first firing at the
    // record's moment.
    list.append(QStringLiteral("x"), rec, FirstDue(rec, from));
    if (rec.r_Mehrmalig) {
        // The variable reminder starts at its first expected firing.
        list.at(0)->setNextDue(QDateTime::fromString(expected.first(), Qt::ISODate));
    }
    QStringList got;
    // The range is passed as UTC so that Simulate counts real seconds across the clock changes.
    for (const Firing& f : Simulate(list, from.toUTC(), to.toUTC())) {
        got << f.at + (f.catchUp ? QStringLiteral("+") : QString());
    }
    QCOMPARE(got, expected);
}

// count caps the number of moments; an invalid from sets no lower bound.
void TestReminderSchedule::agenda_data() {
    QTest::addColumn<TRemDataRec>("rec");
    QTest::addColumn<QDateTime>("due");
    QTest::addColumn<int>("count");
    QTest::addColumn<QDateTime>("from");
    QTest::addColumn<QStringList>("expected");

    // A one-time entry lists its moment and then ends with n/a, fewer than count.
    QTest::newRow("one-time ends with n/a")
        << Fixed({2026, 3, 10}, QTime(8, 0)) << At(2026, 3, 10, 8, 0) << 5 << QDateTime()
        << QStringList{"2026-03-10T08:00:00", "n/a"};
    QTest::newRow("stored n/a") << Fixed({2026, 3, 10}, QTime(8, 0)) << QDateTime() << 5
                                << QDateTime() << QStringList{"n/a"};
    // Each moment follows from the previous one, so after the clamp to 28 February the next moment
    // is 28 March.
    QTest::newRow("monthly on the 31st")
        << Fixed({2026, 1, 31}, QTime(8, 0), 'M') << At(2026, 1, 31, 8, 0) << 3 << QDateTime()
        << QStringList{"2026-01-31T08:00:00", "2026-02-28T08:00:00", "2026-03-28T08:00:00"};
    // A snoozed stored moment comes first; the record's own moments follow from its date on.
    QTest::newRow("snoozed moment first, then the record's moments")
        << Fixed({2026, 3, 11}, QTime(8, 0), 'D') << At(2026, 3, 10, 10, 1) << 3 << QDateTime()
        << QStringList{"2026-03-10T10:01:00", "2026-03-11T08:00:00", "2026-03-12T08:00:00"};
    // Moments before from are dropped: the 29 February 2020 yearly reminder shows in 2026 and 2027
    // as 28 February.
    QTest::newRow("--from skips earlier moments")
        << Fixed({2020, 2, 29}, QTime(8, 0), 'Y') << At(2020, 2, 29, 8, 0) << 2
        << At(2026, 1, 1, 0, 0) << QStringList{"2026-02-28T08:00:00", "2027-02-28T08:00:00"};
    QTest::newRow("--from at the moment itself keeps it")
        << Fixed({2026, 3, 10}, QTime(8, 0), 'D') << At(2026, 3, 10, 8, 0) << 1
        << At(2026, 3, 10, 8, 0) << QStringList{"2026-03-10T08:00:00"};
    QTest::newRow("weekdays Mon+Wed at 09:00")
        << Weekly("1010000", QTime(9, 0)) << At(2026, 3, 9, 9, 0) << 4 << QDateTime()
        << QStringList{"2026-03-09T09:00:00", "2026-03-11T09:00:00", "2026-03-16T09:00:00",
                       "2026-03-18T09:00:00"};
    // Expected: 06:00, then 08:00:01, one second past 06:00 plus 120 minutes, then the 09:00
    // limit, then the next day's midnight plus 120, 02:00.
    QTest::newRow("every 120 minutes until 09:00")
        << Weekly("1111111", QTime(9, 0), 120) << At(2026, 3, 9, 6, 0) << 4 << QDateTime()
        << QStringList{"2026-03-09T06:00:00", "2026-03-09T08:00:01", "2026-03-09T09:00:00",
                       "2026-03-10T02:00:00"};
}

void TestReminderSchedule::agenda() {
    QFETCH(TRemDataRec, rec);
    QFETCH(QDateTime, due);
    QFETCH(int, count);
    QFETCH(QDateTime, from);
    QFETCH(QStringList, expected);

    const ReminderEntry entry = EntryDue(rec, due);
    QStringList got;
    // AgendaMoments returns a JSON value holding an array of strings, one per moment or n/a.
    for (const QJsonValue& v : AgendaMoments(entry, count, from).toArray()) {
        got << v.toString();
    }
    QCOMPARE(got, expected);
}

// One pass at 08:00:00.300 over six daily reminders dated 5 March, covering every DueAction.
void TestReminderSchedule::dueTestPass() {
    const QDateTime now = At(2026, 3, 10, 8, 0, 0, 300);
    ReminderList list;
    // Each title serves as class ID and as list id, so the checks below can find entries by title.
    auto add = [&](const char* title, bool nachholen, const QDateTime& due) {
        TRemDataRec rec = Fixed({2026, 3, 5}, QTime(8, 0), 'D');
        rec.c_ClassID = QString::fromLatin1(title);
        rec.e_Nachholen = nachholen;
        list.append(rec.c_ClassID, rec, due);
    };
    add("due now", false, At(2026, 3, 10, 8, 0));
    add("missed, catch up", true, At(2026, 3, 5, 8, 0));
    add("missed, move on 1", false, At(2026, 3, 5, 8, 0));
    add("n/a", false, QDateTime());
    // 07:59:59 lies before the firing second of 08:00:00.300, so this entry counts as missed, like
    // the one from 5 March.
    add("missed, move on 2", false, At(2026, 3, 10, 7, 59, 59));
    add("future", true, At(2026, 3, 10, 8, 0, 1));

    QStringList executed;
    int saves = 0;
    RunDueTest(
        list, now,
        [&](const QString& id, bool catchUp) {
            executed << id + (catchUp ? QStringLiteral("+") : QString());
        },
        [&] { ++saves; });
    // Only Fire and CatchUp reach the callback, in list order; the entries moved on silently never
    // appear.
    QCOMPARE(executed, (QStringList{"due now", "missed, catch up+"}));
    QCOMPARE(saves, 1);  // one write for both silent moves
    // Moved on by one step each, without any signal; the others untouched.
    QCOMPARE(list.find(QStringLiteral("missed, move on 1"))->nextDueText(),
             QStringLiteral("06.03.2026 08:00:00"));
    QCOMPARE(list.find(QStringLiteral("missed, move on 2"))->nextDueText(),
             QStringLiteral("06.03.2026 08:00:00"));
    // This callback does not call UpdateNextDue, so the caught-up entry keeps its stored 5 March
    // moment.
    QCOMPARE(list.find(QStringLiteral("missed, catch up"))->nextDueText(),
             QStringLiteral("05.03.2026 08:00:00"));
    // A moment one second ahead is left alone, seconds included.
    QCOMPARE(list.find(QStringLiteral("future"))->nextDueText(),
             QStringLiteral("10.03.2026 08:00:01"));
}

void TestReminderSchedule::firingText() {
    // The milliseconds of now are dropped in the text: 08:00:03.400 prints as 08:00:03.
    const QDateTime now = At(2026, 3, 10, 8, 0, 3, 400);
    // Without a catch-up the text is the firing time now; with one it is the missed moment
    // followed by now in parentheses.
    QCOMPARE(FiringText(QStringLiteral("10.03.2026 08:00:00"), false, now),
             QStringLiteral("10.03.2026 08:00:03"));
    QCOMPARE(FiringText(QStringLiteral("09.03.2026 08:00:00"), true, now),
             QStringLiteral("09.03.2026 08:00:00 (nachgeh.: 10.03.2026 08:00:03)"));
}

// Runs every private slot without a GUI application; nothing in this file sets the time zone, so
// the daylight-saving rows depend on the process environment.
QTEST_GUILESS_MAIN(TestReminderSchedule)
#include "tst_ReminderSchedule.moc"

// The patterns the editors write are counted out with dates; libical expands
// every rule. Both must give the same occurrences for every form, interval,
// end and range, in a time zone with daylight saving time.
#include <QCoreApplication>
#include <QTest>
#include <QTimeZone>

#include "calendar/RecurrenceExpansion.h"

using namespace mw;

namespace {

QDateTime At(const QDate& d, int h = 0, int min = 0) {
    return QDateTime(d, QTime(h, min));
}

// How an event lies in its day.
enum class Span { AllDay, AllDayTwoDays, Morning, OverMidnight, InTheGap, ZeroLength };

CalendarEvent Pattern(Recurrence::Kind kind, int interval, const QDate& first, Span span) {
    CalendarEvent e;
    e.Caption = QStringLiteral("Muster");
    switch (span) {
        case Span::AllDay:
            e.Start = At(first);
            e.Finish = e.Start;
            e.AllDayEvent = true;
            break;
        case Span::AllDayTwoDays:
            e.Start = At(first);
            e.Finish = At(first.addDays(2));
            e.AllDayEvent = true;
            break;
        case Span::Morning:
            e.Start = At(first, 8, 30);
            e.Finish = e.Start.addSecs(90 * 60);
            break;
        case Span::OverMidnight:
            e.Start = At(first, 23, 0);
            e.Finish = e.Start.addSecs(3 * 3600);
            break;
        case Span::InTheGap:  // 02:30 does not exist on the spring days
            e.Start = At(first, 2, 30);
            e.Finish = e.Start.addSecs(3600);
            break;
        case Span::ZeroLength:
            e.Start = At(first, 12, 0);
            e.Finish = e.Start;
            break;
    }
    Recurrence r;
    r.kind = kind;
    r.Start = e.Start;
    switch (kind) {
        case Recurrence::Kind::Daily:
            r.Periodicity = interval;
            r.dayType = Recurrence::DayType::EveryDay;
            r.DayNumber = first.day();
            break;
        case Recurrence::Kind::Monthly:
            r.Periodicity = interval;
            r.DayNumber = first.day();
            break;
        case Recurrence::Kind::Yearly:
            r.Periodicity = first.month();
            r.YearPeriodicity = interval;
            r.DayNumber = first.day();
            break;
    }
    e.RecurrenceInfo = r;
    return e;
}

// The ranges a view asks for around and far from the start.
QList<std::pair<QDateTime, QDateTime>> Ranges(const QDate& first) {
    QList<std::pair<QDateTime, QDateTime>> ranges;
    const auto days = [&](const QDate& a, const QDate& b) {
        ranges.append({At(a), At(b.addDays(1))});
    };
    days(first.addYears(-1), first.addDays(-1));                       // before
    days(first.addDays(-3), first.addDays(3));                         // around
    days(QDate(first.year(), 1, 1), QDate(first.year() + 1, 12, 31));  // two years
    days(first.addDays(1), first.addDays(1));                          // the day after
    days(QDate(2027, 3, 1), QDate(2027, 3, 31));                       // a month
    days(QDate(2028, 2, 26), QDate(2028, 3, 4));                       // a leap day week
    days(QDate(2031, 1, 1), QDate(2031, 12, 31));                      // a later year
    days(QDate(2061, 10, 1), QDate(2061, 12, 31));                     // decades later
    ranges.append({At(first, 9, 0), At(first, 9, 30)});                // inside the first
    ranges.append({At(first.addDays(1), 1, 0), At(first.addDays(1), 2, 0)});
    ranges.append({At(QDate(2030, 3, 31), 1, 0), At(QDate(2030, 3, 31), 4, 0)});  // the gap
    return ranges;
}

QString Describe(const QList<QDateTime>& starts) {
    QStringList texts;
    for (const QDateTime& s : starts) {
        texts.append(s.toString(Qt::ISODate));
    }
    return texts.join(QLatin1Char(' '));
}

}  // namespace

class tst_RecurrenceExpansion : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void sameAsLibical_data();
    void sameAsLibical();
    void occurrencesGoOnAfterTheSpringDay();
    void otherRulesGoToLibical();
};

void tst_RecurrenceExpansion::initTestCase() {
    // The test runs in Europe/Berlin (set in main), with daylight saving
    // time: 02:30 on a spring day does not exist there.
    QCOMPARE(At(QDate(2021, 7, 1), 12).offsetFromUtc(), 7200);
    QCOMPARE(At(QDate(2021, 1, 1), 12).offsetFromUtc(), 3600);
}

void tst_RecurrenceExpansion::sameAsLibical_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("interval");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<int>("span");

    const QList<QDate> starts = {QDate(2019, 1, 31), QDate(2020, 2, 29), QDate(2021, 3, 28),
                                 QDate(1961, 6, 15), QDate(2025, 10, 26)};
    const QList<std::pair<Recurrence::Kind, QList<int>>> kinds = {
        {Recurrence::Kind::Daily, {1, 2, 7, 30}},
        {Recurrence::Kind::Monthly, {1, 2, 5, 12, 13}},
        {Recurrence::Kind::Yearly, {1, 2, 3, 4, 100}}};
    const char* const kindNames[] = {"daily", "monthly", "yearly"};
    const char* const spanNames[] = {"all day",       "two days",   "morning",
                                     "over midnight", "in the gap", "zero length"};
    for (const auto& [kind, intervals] : kinds) {
        for (int interval : intervals) {
            for (const QDate& first : starts) {
                for (int span = 0; span < 6; ++span) {
                    QTest::addRow("%s every %d from %s, %s", kindNames[int(kind)], interval,
                                  qPrintable(first.toString(Qt::ISODate)), spanNames[span])
                        << int(kind) << interval << first << span;
                }
            }
        }
    }
}

void tst_RecurrenceExpansion::sameAsLibical() {
    QFETCH(int, kind);
    QFETCH(int, interval);
    QFETCH(QDate, first);
    QFETCH(int, span);
    const CalendarEvent base = Pattern(Recurrence::Kind(kind), interval, first, Span(span));
    if (!base.Start.isValid()) {
        // 02:30 on the spring day: no such start, no occurrences.
        QVERIFY(!HasDateForm(base));
        QVERIFY(OccurrenceStarts(base, At(first), At(QDate(2040, 1, 1))).isEmpty());
        return;
    }
    QVERIFY(HasDateForm(base));

    // Every end a pattern can have, with and without removed occurrences.
    QList<CalendarEvent> variants;
    for (int count : {-1, 3, 40}) {
        CalendarEvent e = base;
        e.RecurrenceInfo->Count = count;
        variants.append(e);
    }
    for (int days : {0, 400}) {
        CalendarEvent e = base;
        e.RecurrenceInfo->Count = 0;
        e.RecurrenceInfo->Finish = e.Start.addDays(days);
        variants.append(e);
        e.RecurrenceInfo->Finish = e.Start.addDays(days).addSecs(-1);  // just before a start
        variants.append(e);
    }
    {
        CalendarEvent e = base;  // Count 0 without a finish: no end
        e.RecurrenceInfo->Count = 0;
        variants.append(e);
    }
    const int plain = int(variants.size());
    for (int i = 0; i < plain; ++i) {
        CalendarEvent e = variants[i];
        const QList<QDateTime> all = OccurrenceStartsByLibical(e, e.Start, At(QDate(2032, 1, 1)));
        for (qsizetype j : {qsizetype(0), qsizetype(1), all.size() / 2, all.size() - 1}) {
            // Not in the hour the autumn day has twice: which of the two a
            // local time means is up to the C library there.
            if (j >= 0 && j < all.size() &&
                !(all[j].date().month() == 10 && all[j].time().hour() == 2)) {
                e.RecurrenceInfo->removed.append(all[j]);
            }
        }
        variants.append(e);
    }

    for (const CalendarEvent& e : variants) {
        for (const auto& [from, to] : Ranges(first)) {
            // Compared as local wall-clock times (see above).
            const QString fast = Describe(OccurrenceStarts(e, from, to));
            const QString reference = Describe(OccurrenceStartsByLibical(e, from, to));
            QVERIFY2(fast == reference,
                     qPrintable(QStringLiteral("count %1 until %2 removed %3, range %4 - %5:\n"
                                               "dates:   %6\nlibical: %7")
                                    .arg(e.RecurrenceInfo->Count)
                                    .arg(e.RecurrenceInfo->Finish.toString(Qt::ISODate))
                                    .arg(e.RecurrenceInfo->removed.size())
                                    .arg(from.toString(Qt::ISODate), to.toString(Qt::ISODate), fast,
                                         reference)));
        }
    }
}

void tst_RecurrenceExpansion::occurrencesGoOnAfterTheSpringDay() {
    // A daily 02:30 appointment has no occurrence on the day the clocks go
    // forward; the days after it still have theirs.
    const CalendarEvent e = Pattern(Recurrence::Kind::Daily, 1, QDate(2027, 3, 20), Span::InTheGap);
    const QDateTime from = At(QDate(2027, 3, 27));
    const QDateTime to = At(QDate(2027, 3, 31));
    const QList<QDateTime> expected = {At(QDate(2027, 3, 27), 2, 30), At(QDate(2027, 3, 29), 2, 30),
                                       At(QDate(2027, 3, 30), 2, 30)};
    QCOMPARE(OccurrenceStarts(e, from, to), expected);
    QCOMPARE(OccurrenceStartsByLibical(e, from, to), expected);
}

void tst_RecurrenceExpansion::otherRulesGoToLibical() {
    // A monthly pattern on another day than its start, a yearly one in
    // another month and a start with milliseconds are left to libical.
    CalendarEvent monthly =
        Pattern(Recurrence::Kind::Monthly, 1, QDate(2027, 1, 10), Span::Morning);
    monthly.RecurrenceInfo->DayNumber = 20;
    CalendarEvent yearly = Pattern(Recurrence::Kind::Yearly, 1, QDate(2027, 1, 10), Span::AllDay);
    yearly.RecurrenceInfo->Periodicity = 2;
    CalendarEvent exact = Pattern(Recurrence::Kind::Daily, 1, QDate(2027, 1, 10), Span::Morning);
    exact.Start = exact.Start.addMSecs(250);
    CalendarEvent single = exact;
    single.RecurrenceInfo.reset();
    for (const CalendarEvent& e : {monthly, yearly, exact, single}) {
        QVERIFY(!HasDateForm(e));
        QCOMPARE(OccurrenceStarts(e, At(QDate(2027, 1, 1)), At(QDate(2028, 1, 1))),
                 OccurrenceStartsByLibical(e, At(QDate(2027, 1, 1)), At(QDate(2028, 1, 1))));
    }
    QCOMPARE(OccurrenceStarts(monthly, At(QDate(2027, 2, 1)), At(QDate(2027, 3, 1))),
             QList<QDateTime>{At(QDate(2027, 2, 20), 8, 30)});
}

int main(int argc, char** argv) {
    // Before Qt reads the local time zone.
    qputenv("TZ", "Europe/Berlin");
    QCoreApplication app(argc, argv);
    tst_RecurrenceExpansion test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_RecurrenceExpansion.moc"

/*
 * Checks the small calendar helpers that decide what a view draws: ISO week numbers and the week
 * label built from them, whether a moment carries a week mark, the colour of a year-view day cell,
 * and which reminder due moments mark a cell in each view. Every test compares results for fixed
 * 2027 dates, so no store or widget is involved.
 */
#include <QTest>

#include "calendar/CalendarMarks.h"
#include "storage/ValueText.h"

using namespace mw;

namespace {
// Builds a QDateTime in the default time spec; hour and minute default to midnight, the form the
// whole-day marks below use.
QDateTime At(int y, int m, int d, int h = 0, int min = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min));
}
}  // namespace

class tst_CalendarMarks : public QObject {
    Q_OBJECT
  private slots:
    void isoWeeks_data();
    void isoWeeks();
    void weekMarks();
    void reminderSlots_data();
    void reminderSlots();
    void marksPerView();
};

// Only the week number is compared, not its week-based year, so 29 Dec 2025 expects 1 and 28 Dec
// 2026 expects 53.
void tst_CalendarMarks::isoWeeks_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("week");
    QTest::newRow("1 Jan 2027 (Friday) is in week 53 of 2026") << QDate(2027, 1, 1) << 53;
    QTest::newRow("4 Jan 2027") << QDate(2027, 1, 4) << 1;
    QTest::newRow("29 Dec 2025 (Monday) is in week 1 of 2026") << QDate(2025, 12, 29) << 1;
    QTest::newRow("1 Jan 2026 (Thursday)") << QDate(2026, 1, 1) << 1;
    QTest::newRow("28 Dec 2026") << QDate(2026, 12, 28) << 53;
}

void tst_CalendarMarks::isoWeeks() {
    QFETCH(QDate, date);
    QFETCH(int, week);
    QCOMPARE(IsoWeekNumber(date), week);
}

// 15 March 2027 is a Monday in ISO week 11: week 1 starts on 4 January, and 70 days later is the
// Monday of week 11. With a false flag the second argument decides the prefix (36 keeps it, 35
// drops it); a true flag adds two leading spaces.
void tst_CalendarMarks::weekMarks() {
    const QDate monday(2027, 3, 15);
    QCOMPARE(WeekMarkText(monday, 36, false), QStringLiteral("KW11"));
    QCOMPARE(WeekMarkText(monday, 35, false), QStringLiteral("11"));
    QCOMPARE(WeekMarkText(monday, 80, true), QStringLiteral("  KW11"));
    QCOMPARE(WeekMarkText(monday, 20, true), QStringLiteral("  11"));
    // With a true flag only the date counts; with false the moment must be exactly 00:00 of the
    // Monday, so 00:30 gets no mark.
    QVERIFY(HasWeekMark(At(2027, 3, 15), true));
    QVERIFY(HasWeekMark(At(2027, 3, 15, 0, 0), false));
    QVERIFY(!HasWeekMark(At(2027, 3, 15, 0, 30), false));
    QVERIFY(!HasWeekMark(At(2027, 3, 16), true));
    // Equal dates take the first colour; otherwise 14, 13 and 12 March 2027, a Sunday, a Saturday
    // and a Friday, each get a distinct one.
    QCOMPARE(YearCellColour(QDate(2027, 3, 14), QDate(2027, 3, 14)), MakeRgb(135, 200, 252));
    QCOMPARE(YearCellColour(QDate(2027, 3, 14), QDate(2027, 3, 1)), MakeRgb(254, 225, 129));
    QCOMPARE(YearCellColour(QDate(2027, 3, 13), QDate(2027, 3, 1)), MakeRgb(255, 244, 188));
    QCOMPARE(YearCellColour(QDate(2027, 3, 12), QDate(2027, 3, 1)), MakeRgb(255, 255, 213));
}

// A due moment marks a cell when it falls in the half hour that starts at the cell time: 9:29
// still counts for 9:00, while 9:30 belongs to the next cell.
void tst_CalendarMarks::reminderSlots_data() {
    QTest::addColumn<QDateTime>("due");
    QTest::addColumn<QDateTime>("cell");
    QTest::addColumn<bool>("marked");
    QTest::newRow("same half hour") << At(2027, 3, 15, 9, 10) << At(2027, 3, 15, 9, 0) << true;
    QTest::newRow("29 vs 00") << At(2027, 3, 15, 9, 29) << At(2027, 3, 15, 9, 0) << true;
    QTest::newRow("30 vs 00") << At(2027, 3, 15, 9, 30) << At(2027, 3, 15, 9, 0) << false;
    QTest::newRow("30 vs 30") << At(2027, 3, 15, 9, 30) << At(2027, 3, 15, 9, 30) << true;
    QTest::newRow("other hour") << At(2027, 3, 15, 10, 10) << At(2027, 3, 15, 9, 0) << false;
    QTest::newRow("other day") << At(2027, 3, 16, 9, 10) << At(2027, 3, 15, 9, 0) << false;
}

void tst_CalendarMarks::reminderSlots() {
    QFETCH(QDateTime, due);
    QFETCH(QDateTime, cell);
    QFETCH(bool, marked);
    QCOMPARE(ReminderMarksSlot(due, cell), marked);
}

// Five texts go in; the two that are not date-times are dropped and the rest keep their order, so
// index 0 is 9:10, 1 is 18:45 and 2 is 9:20.
void tst_CalendarMarks::marksPerView() {
    const QList<QDateTime> dues = ReminderDueMoments(
        {QStringLiteral("n/a"), DateTimeToText(At(2027, 3, 15, 9, 10)), QStringLiteral("Unsinn"),
         DateTimeToText(At(2027, 3, 15, 18, 45)), DateTimeToText(At(2027, 3, 15, 9, 20))});
    QCOMPARE(dues.size(), 3);
    QCOMPARE(dues[0], At(2027, 3, 15, 9, 10));
    // All three dues fall on 15 March, yet the year view reports only index 0 while the month view
    // lists every one; the time-slot view splits them by half hour.
    QCOMPARE(ReminderMarks(dues, MarkView::Year, At(2027, 3, 15)), QList<int>({0}));
    QCOMPARE(ReminderMarks(dues, MarkView::Month, At(2027, 3, 15)), QList<int>({0, 1, 2}));
    QCOMPARE(ReminderMarks(dues, MarkView::TimeSlots, At(2027, 3, 15, 9, 0)), QList<int>({0, 2}));
    QCOMPARE(ReminderMarks(dues, MarkView::TimeSlots, At(2027, 3, 15, 18, 30)), QList<int>({1}));
    QVERIFY(ReminderMarks(dues, MarkView::Year, At(2027, 3, 16)).isEmpty());
}

QTEST_GUILESS_MAIN(tst_CalendarMarks)
#include "tst_CalendarMarks.moc"

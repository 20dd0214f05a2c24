/*
 * Exercises EventStore, the list of calendar events: posting and replacing by uid, lookup by task
 * index, expanding recurring events into occurrences within a date range, removing single
 * occurrences or whole patterns, and change notification. QSignalSpy counts eventsChanged to check
 * that a beginUpdate/endUpdate bracket, nested or held by EventStoreUpdate, sends at most one
 * notification, and that clear sends reset instead. The helpers build timed events from a start
 * and a length, and yearly all-day birthdays.
 */
#include <QSignalSpy>
#include <QTest>

#include "calendar/EventStore.h"

using namespace mw;

namespace {

QDateTime At(int y, int m, int d, int h = 0, int min = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

// Finish is the start plus the length in minutes; the event has no uid, so each post of it adds a
// new event.
CalendarEvent Timed(const QString& caption, const QDateTime& start, int minutes,
                    int taskIndex = 0) {
    CalendarEvent e;
    e.Caption = caption;
    e.Start = start;
    e.Finish = start.addSecs(minutes * 60);
    e.TaskIndex = taskIndex;
    return e;
}

// A yearly pattern that stores the month in Periodicity and the day in DayNumber, as the import
// and export tests expect; the Recurrence Start stays unset.
CalendarEvent YearlyBirthday(const QDate& date) {
    CalendarEvent e;
    e.Caption = QStringLiteral("Geburtstag");
    e.Start = QDateTime(date, QTime(0, 0));
    e.Finish = e.Start;
    e.AllDayEvent = true;
    e.TaskIndex = TaskKind::Birthday;
    Recurrence r;
    r.Periodicity = date.month();
    r.DayNumber = date.day();
    e.RecurrenceInfo = r;
    return e;
}

}  // namespace

class tst_EventStore : public QObject {
    Q_OBJECT
  private slots:
    void oneNotificationPerBracket();
    void postInsertsOrReplaces();
    void enumerationByTaskIndex();
    void occurrencesInRange();
    void removingOccurrenceAndPattern();
    void intervalsFarFromTheStart_data();
    void intervalsFarFromTheStart();
    void clearIsNoChange();
};

void tst_EventStore::oneNotificationPerBracket() {
    EventStore store;
    QSignalSpy changed(&store, &EventStore::eventsChanged);
    store.post(Timed(QStringLiteral("a"), At(2027, 1, 1, 8), 30));
    QCOMPARE(changed.count(), 1);

    // Ten posts and one removal happen inside the nested bracket: the inner endUpdate sends
    // nothing and the outer one sends a single signal.
    store.beginUpdate();
    store.beginUpdate();  // nested
    for (int i = 0; i < 10; ++i) {
        store.post(Timed(QStringLiteral("b"), At(2027, 1, 2, 8), 30));
    }
    store.endUpdate();
    QCOMPARE(changed.count(), 1);
    store.removeIf([](const CalendarEvent& e) { return e.Caption == QLatin1String("a"); });
    store.endUpdate();
    QCOMPARE(changed.count(), 2);

    {
        // Removing an unknown uid changes nothing, so the bracket that closes at the end of the
        // scope sends no signal.
        EventStoreUpdate bracket(store);  // nothing changes: no notification
        store.remove(QStringLiteral("no such uid"));
    }
    QCOMPARE(changed.count(), 2);
    QCOMPARE(store.count(), 10);
}

void tst_EventStore::postInsertsOrReplaces() {
    EventStore store;
    const QString uid = store.post(Timed(QStringLiteral("alt"), At(2027, 1, 1, 8), 30));
    QVERIFY(!uid.isEmpty());
    // A copy of the stored event keeps its uid, so posting it again replaces the entry in place
    // and returns the same uid.
    CalendarEvent changed = *store.find(uid);
    changed.Caption = QStringLiteral("neu");
    QCOMPARE(store.post(changed), uid);
    QCOMPARE(store.count(), 1);
    QCOMPARE(store.at(0).Caption, QStringLiteral("neu"));
    const QString second = store.post(Timed(QStringLiteral("zwei"), At(2027, 1, 1, 9), 30));
    QVERIFY(second != uid);
    QVERIFY(store.remove(uid));
    // After uid is removed, the second event moves from index 1 to 0, and a second removal of uid
    // returns false.
    QCOMPARE(store.indexOf(second), 0);  // the index follows removals
    QVERIFY(!store.remove(uid));
}

void tst_EventStore::enumerationByTaskIndex() {
    EventStore store;
    store.post(Timed(QStringLiteral("Termin"), At(2027, 1, 1, 8), 30, 0));
    store.post(Timed(QStringLiteral("Sport"), At(2027, 1, 1, 9), 30, 112));
    store.post(YearlyBirthday(QDate(1970, 5, 2)));
    store.post(Timed(QStringLiteral("Sport 2"), At(2027, 1, 2, 9), 30, 112));
    // Matches come back in insertion order; task index 1 matches none of the four.
    const QList<const CalendarEvent*> sport = store.withTaskIndex(112);
    QCOMPARE(sport.size(), 2);
    QCOMPARE(sport[0]->Caption, QStringLiteral("Sport"));
    QCOMPARE(sport[1]->Caption, QStringLiteral("Sport 2"));
    QCOMPARE(store.withTaskIndex(TaskKind::Birthday).size(), 1);
    QCOMPARE(store.withTaskIndex(1).size(), 0);
}

void tst_EventStore::occurrencesInRange() {
    EventStore store;
    const QString birthday = store.post(YearlyBirthday(QDate(1970, 5, 2)));
    store.post(Timed(QStringLiteral("vorher"), At(2027, 4, 30, 23, 30), 60));  // reaches May
    store.post(Timed(QStringLiteral("danach"), At(2027, 6, 1, 0, 0), 30));
    CalendarEvent monthly = Timed(QStringLiteral("Miete"), At(2027, 1, 31, 18), 60);
    Recurrence r;
    r.kind = Recurrence::Kind::Monthly;
    r.Periodicity = 1;
    r.DayNumber = 31;
    monthly.RecurrenceInfo = r;
    store.post(monthly);

    // May holds three entries sorted by start: the event from 30 April 23:30 to 1 May 00:30
    // overlaps the range and comes as a Single, the birthday comes as an Occurrence carrying the
    // pattern's uid, and the rent falls on 31 May. The event at 1 June 00:00 lies past the range.
    const QList<CalendarOccurrence> may = store.occurrences(QDate(2027, 5, 1), QDate(2027, 5, 31));
    QCOMPARE(may.size(), 3);
    QCOMPARE(may[0].Start, At(2027, 4, 30, 23, 30));
    QCOMPARE(may[0].type, EventType::Single);
    QCOMPARE(may[1].uid, birthday);
    QCOMPARE(may[1].type, EventType::Occurrence);
    QCOMPARE(may[1].Start, At(2027, 5, 2));
    QCOMPARE(may[2].Start, At(2027, 5, 31, 18));  // months without a 31st are skipped
    QCOMPARE(may[2].Finish, At(2027, 5, 31, 19));

    const QList<CalendarOccurrence> year =
        store.occurrences(QDate(2027, 1, 1), QDate(2027, 12, 31));
    int rent = 0;
    for (const CalendarOccurrence& o : year) {
        rent += o.Start.time() == QTime(18, 0) ? 1 : 0;
    }
    // The rent falls on the 31st of January, March, May, July, August, October and December 2027,
    // seven times; no other event starts at 18:00.
    QCOMPARE(rent, 7);
    // Before the pattern's start nothing shows.
    QVERIFY(store.occurrences(QDate(1969, 1, 1), QDate(1969, 12, 31)).isEmpty());
}

void tst_EventStore::removingOccurrenceAndPattern() {
    EventStore store;
    const QString uid = store.post(YearlyBirthday(QDate(2000, 3, 10)));
    QSignalSpy changed(&store, &EventStore::eventsChanged);
    // Removing one occurrence adds its date to the pattern's removed list and sends one signal;
    // the 2027 birthday vanishes while 2028 still shows.
    QVERIFY(store.removeOccurrence(uid, At(2027, 3, 10)));
    QCOMPARE(changed.count(), 1);
    QVERIFY(store.occurrences(QDate(2027, 1, 1), QDate(2027, 12, 31)).isEmpty());
    QCOMPARE(store.occurrences(QDate(2028, 1, 1), QDate(2028, 12, 31)).size(), 1);
    QCOMPARE(store.find(uid)->RecurrenceInfo->removed.size(), 1);

    // removePattern drops the whole pattern, so no year shows it, and removing one of its
    // occurrences afterwards fails.
    QVERIFY(store.removePattern(uid));
    QVERIFY(store.occurrences(QDate(2000, 1, 1), QDate(2040, 12, 31)).isEmpty());
    QVERIFY(!store.removeOccurrence(uid, At(2028, 3, 10)));
}

void tst_EventStore::intervalsFarFromTheStart_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("periodicity");
    QTest::addColumn<int>("yearPeriodicity");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<int>("count");
    // Start 2011-03-15; ranges decades later, where expansion jumps ahead.
    QTest::newRow("every 2 years, off year")
        << 2 << 3 << 2 << QDate(2030, 1, 1) << QDate(2030, 12, 31) << 0;
    // Kind 2 is checked on a year grid, 1 on a month grid and 0 on a day grid. From March 2011,
    // every second year hits 2031 (20 years on) but not 2030 (19), and every third year hits 2041
    // (30 years on).
    QTest::newRow("every 2 years, on year")
        << 2 << 3 << 2 << QDate(2031, 1, 1) << QDate(2031, 12, 31) << 1;
    QTest::newRow("every 3 years, 2041")
        << 2 << 3 << 3 << QDate(2041, 1, 1) << QDate(2041, 12, 31) << 1;
    // Every second month counted from March 2011 hits the odd months of 2030, six of them, and
    // misses April 2030, which is 229 months on.
    QTest::newRow("every 2 months, 2030")
        << 1 << 2 << 1 << QDate(2030, 1, 1) << QDate(2030, 12, 31) << 6;
    QTest::newRow("every 2 months, April 2030")
        << 1 << 2 << 1 << QDate(2030, 4, 1) << QDate(2030, 4, 30) << 0;
    // 1 June 2030 is 7018 days after the start, one past a multiple of 3, so the week from 1 to 7
    // June has hits on the 3rd and the 6th.
    QTest::newRow("every 3 days, a week")
        << 0 << 3 << 1 << QDate(2030, 6, 1) << QDate(2030, 6, 7) << 2;
}

void tst_EventStore::intervalsFarFromTheStart() {
    QFETCH(int, kind);
    QFETCH(int, periodicity);
    QFETCH(int, yearPeriodicity);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(int, count);
    EventStore store;
    CalendarEvent e = Timed(QStringLiteral("x"), At(2011, 3, 15, 10), 60);
    Recurrence r;
    // The int column is cast to Recurrence::Kind; day patterns use the EveryDay day type, and the
    // others use Day with DayNumber 15.
    r.kind = Recurrence::Kind(kind);
    r.Periodicity = periodicity;
    r.YearPeriodicity = yearPeriodicity;
    r.DayNumber = 15;
    r.dayType = kind == 0 ? Recurrence::DayType::EveryDay : Recurrence::DayType::Day;
    e.RecurrenceInfo = r;
    store.post(e);
    const QList<CalendarOccurrence> found = store.occurrences(first, last);
    QCOMPARE(found.size(), count);
    // Every occurrence lies on the rule's grid counted from the start.
    for (const CalendarOccurrence& o : found) {
        const QDate d = o.Start.date();
        if (kind == 2) {
            QCOMPARE((d.year() - 2011) % yearPeriodicity, 0);
        } else if (kind == 1) {
            QCOMPARE(((d.year() - 2011) * 12 + d.month() - 3) % periodicity, 0);
        } else {
            QCOMPARE(QDate(2011, 3, 15).daysTo(d) % periodicity, 0);
        }
    }
}

// clear empties the store and sends only reset, with no eventsChanged.
void tst_EventStore::clearIsNoChange() {
    EventStore store;
    store.post(Timed(QStringLiteral("a"), At(2027, 1, 1, 8), 30));
    QSignalSpy changed(&store, &EventStore::eventsChanged);
    QSignalSpy reset(&store, &EventStore::reset);
    store.clear();
    QCOMPARE(changed.count(), 0);
    QCOMPARE(reset.count(), 1);
    QVERIFY(store.isEmpty());
}

QTEST_GUILESS_MAIN(tst_EventStore)
#include "tst_EventStore.moc"

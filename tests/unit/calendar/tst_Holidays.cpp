/*
 * Checks the holiday calculation: the Easter date that the movable holidays are counted from, each
 * state's per-year table of holiday codes, the name list, the sorted list for one state's year,
 * and GenerateHolidays, which fills an EventStore with holiday events. The table rows cover the
 * rules that move or drop a holiday: days that collide, holidays that only some states keep, and
 * legal holidays that begin or apply in given years. The named codes below are values the table
 * stores on a day, so each row can name what it expects.
 */
#include <QSignalSpy>
#include <QTest>

#include "calendar/EventStore.h"
#include "calendar/Holidays.h"

using namespace mw;

namespace {

// Reads the code the table holds for one date; the table is indexed by QDate::dayOfYear, which is
// 1 for 1 January.
int CodeOn(int year, int state, int month, int day) {
    return BuildHolidayTable(year, state)[std::size_t(QDate(year, month, day).dayOfYear())];
}

// Codes by name, as the table writes them.
constexpr int Maifeiertag = 2, Einheit = 3, Allerheiligen = 4, Himmelfahrt = 12,
              Pfingstsonntag = 13, Fronleichnam = 15, DreiKoenige = 16, MariaeHimmelfahrt = 17,
              Reformationstag = 18, BussUndBettag = 19, Frauentag = 20, Weltkindertag = 21,
              TagDerBefreiung = 22, Muttertag = -10, Advent4 = -19, Heiligabend = -20,
              AllerheiligenOther = -25, FronleichnamOther = -26;

}  // namespace

class tst_Holidays : public QObject {
    Q_OBJECT
  private slots:
    void easter_data();
    void easter();
    void table_data();
    void table();
    void namesAreShortAndDistinctByCode();
    void yearOfOneState();
    void generationAroundTheYear();
};

void tst_Holidays::easter_data() {
    QTest::addColumn<int>("year");
    QTest::addColumn<QDate>("expected");
    QTest::newRow("2008") << 2008 << QDate(2008, 3, 23);
    QTest::newRow("2011") << 2011 << QDate(2011, 4, 24);
    QTest::newRow("2019") << 2019 << QDate(2019, 4, 21);
    // These three rows cover the corrections where the plain computation would land on 26 or 25
    // April and Easter moves a week earlier.
    QTest::newRow("1981: 26 April becomes 19") << 1981 << QDate(1981, 4, 19);
    QTest::newRow("2049: 25 April becomes 18") << 2049 << QDate(2049, 4, 18);
    QTest::newRow("1954: 25 April becomes 18") << 1954 << QDate(1954, 4, 18);
    QTest::newRow("2027") << 2027 << QDate(2027, 3, 28);
    QTest::newRow("2025") << 2025 << QDate(2025, 4, 20);
}

void tst_Holidays::easter() {
    QFETCH(int, year);
    QFETCH(QDate, expected);
    QCOMPARE(EasterSunday(year), expected);
}

void tst_Holidays::table_data() {
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("state");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("code");

    // Buß- und Bettag: the Wednesday 32 days before the fourth Advent, Sachsen only.
    QTest::newRow("Buß- und Bettag Sachsen") << 2027 << 12 << QDate(2027, 11, 17) << BussUndBettag;
    QTest::newRow("Buß- und Bettag Bayern") << 2027 << 1 << QDate(2027, 11, 17) << 0;
    // 24 December on a Sunday is Heiligabend, not the fourth Advent.
    QTest::newRow("24.12. Sunday") << 2023 << 0 << QDate(2023, 12, 24) << Heiligabend;
    QTest::newRow("4. Advent otherwise") << 2027 << 0 << QDate(2027, 12, 19) << Advent4;
    // Pentecost on the second Sunday of May moves Muttertag a week earlier.
    QTest::newRow("Muttertag moved") << 2008 << 0 << QDate(2008, 5, 4) << Muttertag;
    QTest::newRow("Pentecost keeps its day") << 2008 << 0 << QDate(2008, 5, 11) << Pfingstsonntag;
    QTest::newRow("Muttertag normal") << 2027 << 0 << QDate(2027, 5, 9) << Muttertag;
    // Ascension on 1 May.
    QTest::newRow("Ascension on 1 May") << 2008 << 5 << QDate(2008, 5, 1) << Himmelfahrt;
    QTest::newRow("1 May otherwise") << 2027 << 5 << QDate(2027, 5, 1) << Maifeiertag;
    // The first Sunday of October on 3 October.
    QTest::newRow("3.10. Sunday") << 2021 << 3 << QDate(2021, 10, 3) << Einheit;
    QTest::newRow("Erntedank") << 2021 << 3 << QDate(2021, 10, 10) << 0;
    QTest::newRow("Erntedank 2027") << 2027 << 3 << QDate(2027, 10, 3) << Einheit;
    QTest::newRow("Erntedank 2026") << 2026 << 3 << QDate(2026, 10, 4) << -13;

    // Allerheiligen and Fronleichnam: legal in the states listed, a special day elsewhere.
    QTest::newRow("Allerheiligen Bayern") << 2027 << 1 << QDate(2027, 11, 1) << Allerheiligen;
    QTest::newRow("Allerheiligen NRW") << 2027 << 9 << QDate(2027, 11, 1) << Allerheiligen;
    QTest::newRow("Allerheiligen Sachsen")
        << 2027 << 12 << QDate(2027, 11, 1) << AllerheiligenOther;
    QTest::newRow("Allerheiligen Berlin") << 2027 << 2 << QDate(2027, 11, 1) << AllerheiligenOther;
    QTest::newRow("Fronleichnam Sachsen") << 2027 << 12 << QDate(2027, 5, 27) << Fronleichnam;
    QTest::newRow("Fronleichnam Berlin") << 2027 << 2 << QDate(2027, 5, 27) << FronleichnamOther;
    QTest::newRow("Heilige 3 Könige S-Anhalt") << 2027 << 13 << QDate(2027, 1, 6) << DreiKoenige;
    QTest::newRow("Heilige 3 Könige Berlin") << 2027 << 2 << QDate(2027, 1, 6) << 0;
    QTest::newRow("Mariä Himmelfahrt Saarland")
        << 2027 << 11 << QDate(2027, 8, 15) << MariaeHimmelfahrt;
    QTest::newRow("Mariä Himmelfahrt Hessen") << 2027 << 6 << QDate(2027, 8, 15) << 0;

    // Reformationstag by year: eastern states always; 2017 everywhere; the
    // northern states from 2018.
    const QDate o16(2016, 10, 31), o17(2017, 10, 31), o18(2018, 10, 31), o27(2027, 10, 31);
    // Four rows per state, named by state number: in 2016 only the eastern states get the code, in
    // 2017 every state does, and in 2018 and 2027 the eastern and northern states do.
    for (int state = 0; state < kHolidayStateCount; ++state) {
        const bool east = QList<int>{3, 7, 12, 13, 15}.contains(state);
        const bool north = QList<int>{4, 5, 8, 14}.contains(state);
        const QByteArray s = QByteArray::number(state);
        QTest::newRow("Reformation 2016 state " + s)
            << 2016 << state << o16 << (east ? Reformationstag : 0);
        QTest::newRow("Reformation 2017 state " + s) << 2017 << state << o17 << Reformationstag;
        QTest::newRow("Reformation 2018 state " + s)
            << 2018 << state << o18 << (east || north ? Reformationstag : 0);
        QTest::newRow("Reformation 2027 state " + s)
            << 2027 << state << o27 << (east || north ? Reformationstag : 0);
    }
    // Frauentag in Berlin from 2019; Weltkindertag in Thüringen from 2019;
    // Tag der Befreiung in Berlin in 2020 and 2025.
    QTest::newRow("Frauentag Berlin 2018") << 2018 << 2 << QDate(2018, 3, 8) << 0;
    QTest::newRow("Frauentag Berlin 2019") << 2019 << 2 << QDate(2019, 3, 8) << Frauentag;
    QTest::newRow("Frauentag Berlin 2027") << 2027 << 2 << QDate(2027, 3, 8) << Frauentag;
    QTest::newRow("Frauentag Brandenburg 2027") << 2027 << 3 << QDate(2027, 3, 8) << 0;
    QTest::newRow("Weltkindertag Thüringen 2018") << 2018 << 15 << QDate(2018, 9, 20) << 0;
    QTest::newRow("Weltkindertag Thüringen 2019")
        << 2019 << 15 << QDate(2019, 9, 20) << Weltkindertag;
    QTest::newRow("Weltkindertag Sachsen 2019") << 2019 << 12 << QDate(2019, 9, 20) << 0;
    // Tag der Befreiung is set only for the two listed years, so Berlin gets 0 in 2019 and 2021,
    // and Hamburg gets 0 in 2025.
    QTest::newRow("Befreiung Berlin 2019") << 2019 << 2 << QDate(2019, 5, 8) << 0;
    QTest::newRow("Befreiung Berlin 2020") << 2020 << 2 << QDate(2020, 5, 8) << TagDerBefreiung;
    QTest::newRow("Befreiung Berlin 2021") << 2021 << 2 << QDate(2021, 5, 8) << 0;
    QTest::newRow("Befreiung Berlin 2025") << 2025 << 2 << QDate(2025, 5, 8) << TagDerBefreiung;
    QTest::newRow("Befreiung Hamburg 2025") << 2025 << 5 << QDate(2025, 5, 8) << 0;
}

void tst_Holidays::table() {
    QFETCH(int, year);
    QFETCH(int, state);
    QFETCH(QDate, date);
    QFETCH(int, code);
    // CodeOn builds the whole table again for each row, so every row stands on its own.
    QCOMPARE(CodeOn(year, state, date.month(), date.day()), code);
}

void tst_Holidays::namesAreShortAndDistinctByCode() {
    const QStringList names = HolidayNames();
    QCOMPARE(names.size(), 48);  // the 45 of old and three later legal holidays
    for (const QString& name : names) {
        // QVERIFY2 prints the offending name when one is longer than 25 characters.
        QVERIFY2(name.size() <= 25, qPrintable(name));
    }
    QCOMPARE(HolidayName(19), QStringLiteral("Buß- und Bettag"));
    QCOMPARE(HolidayName(-22), QStringLiteral("Sommmeranfang"));
    QCOMPARE(HolidayName(20), QStringLiteral("Internationaler Frauentag"));
    // Code 0, a day with no holiday, has an empty name.
    QCOMPARE(HolidayName(0), QString());
    QCOMPARE(HolidayStateNames().size(), kHolidayStateCount);
}

void tst_Holidays::yearOfOneState() {
    // For state 0 in 2027 the list must be strictly ascending by date, open with Neujahr of kind 1
    // and close with Silvester of kind 2; state -1 gives an empty list.
    const QList<Holiday> bw = HolidaysOf(2027, 0);
    QVERIFY(!bw.isEmpty());
    for (int i = 1; i < bw.size(); ++i) {
        QVERIFY(bw[i - 1].date < bw[i].date);
    }
    QCOMPARE(bw.first().date, QDate(2027, 1, 1));
    QCOMPARE(bw.first().name, QStringLiteral("Neujahr"));
    QCOMPARE(bw.first().kind(), 1);
    QCOMPARE(bw.last().name, QStringLiteral("Silvester"));
    QCOMPARE(bw.last().kind(), 2);
    QVERIFY(HolidaysOf(2027, -1).isEmpty());
}

void tst_Holidays::generationAroundTheYear() {
    EventStore store;
    CalendarEvent mine;
    mine.Caption = QStringLiteral("bleibt");
    mine.Start = QDateTime(QDate(2027, 1, 1), QTime(10, 0));
    mine.Finish = mine.Start.addSecs(3600);
    store.post(mine);
    QSignalSpy changed(&store, &EventStore::eventsChanged);

    // GenerateHolidays returns the year it filled and creates the holidays of 2026, 2027 and 2028
    // inside one update bracket, so a single signal arrives and the event posted first stays at
    // index 0.
    QCOMPARE(GenerateHolidays(store, 12, 2027), 2027);
    QCOMPARE(changed.count(), 1);  // one bracket
    const int all =
        HolidaysOf(2026, 12).size() + HolidaysOf(2027, 12).size() + HolidaysOf(2028, 12).size();
    QCOMPARE(store.count(), 1 + all);
    // Order of creation: the year, the year before, the year after.
    QCOMPARE(store.at(1).Start.date(), QDate(2027, 1, 1));
    // Each generated holiday is an all-day event with Finish equal to Start, a white label, State
    // -1 and TaskIndex 1.
    const CalendarEvent& holiday = store.at(1);
    QVERIFY(holiday.AllDayEvent);
    QCOMPARE(holiday.Finish, holiday.Start);
    QCOMPARE(holiday.LabelColor, kWhite);
    QCOMPARE(holiday.State, -1);
    QCOMPARE(holiday.TaskIndex, 1);

    // A new state replaces them; -1 removes them.
    GenerateHolidays(store, 2, 2027);
    QCOMPARE(store.count(), 1 + HolidaysOf(2026, 2).size() + HolidaysOf(2027, 2).size() +
                                HolidaysOf(2028, 2).size());
    // State -1 removes every generated holiday and returns 0; only the event posted at the start
    // remains.
    QCOMPARE(GenerateHolidays(store, -1, 2027), 0);
    QCOMPARE(store.count(), 1);
    QCOMPARE(store.at(0).Caption, QStringLiteral("bleibt"));
}

QTEST_GUILESS_MAIN(tst_Holidays)
#include "tst_Holidays.moc"

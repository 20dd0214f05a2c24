/*
 * Computes German public holidays and other notable days as a table with one signed code per day
 * of a year, then turns that table into holiday lists and calendar events. BuildHolidayTable works
 * out Easter and the fourth Advent Sunday and writes every day through TableWriter. The other
 * special days (negative codes) are written first and the legal holidays (positive codes) after
 * them, so where two entries fall on one day the later write wins. HolidaysOf reads the table in
 * date order and names each code through HolidayName. GenerateHolidays replaces the holiday events
 * of an EventStore with the days of three years.
 */
#include "calendar/Holidays.h"

#include "calendar/CalendarEvent.h"
#include "calendar/EventStore.h"

namespace mw {

namespace {

// Codes 1 to 19 and the special days -1 to -26 are the table's historic
// ones; 20 to 22 are legal holidays introduced later.
enum Code {
    Neujahr = 1,
    Maifeiertag = 2,
    Einheit = 3,
    Allerheiligen = 4,
    Totensonntag = 5,
    Volkstrauertag = 6,
    Weihnachten1 = 7,
    Weihnachten2 = 8,
    Karfreitag = 9,
    Ostersonntag = 10,
    Ostermontag = 11,
    Himmelfahrt = 12,
    Pfingstsonntag = 13,
    Pfingstmontag = 14,
    Fronleichnam = 15,
    DreiKoenige = 16,
    MariaeHimmelfahrt = 17,
    Reformationstag = 18,
    BussUndBettag = 19,
    Frauentag = 20,
    Weltkindertag = 21,
    TagDerBefreiung = 22,
};
// Highest legal code and size of kLegalNames; code c is stored at index c - 1, so Neujahr (1) is
// at index 0.
constexpr int kLastLegal = 22;

const char* const kLegalNames[kLastLegal] = {
    "Neujahr",
    "Maifeiertag",
    "Tag der deutschen Einheit",
    "Allerheiligen",
    "Totensonntag",
    "Volkstrauertag",
    "1. Weihnachtstag",
    "2. Weihnachtstag",
    "Karfreitag",
    "Ostersonntag",
    "Ostermontag",
    "Christi Himmelfahrt",
    "Pfingstsonntag",
    "Pfingstmontag",
    "Fronleichnam",
    "Heilige 3 Könige",
    "Mariä Himmelfahrt",
    "Reformationstag",
    "Buß- und Bettag",
    "Internationaler Frauentag",
    "Weltkindertag",
    "Tag der Befreiung",
};

// Special code -c is stored at index c - 1; for example -25 is at index 24, the Allerheiligen
// entry used where 1 November is not a legal holiday.
constexpr int kLastSpecial = 26;
const char* const kSpecialNames[kLastSpecial] = {
    "Mariä Lichtmess", "Valentinstag",       "Weiberfastnacht", "Rosenmontag",      "Fastnacht",
    "Aschermittwoch",  "Mariä Verkündigung", "Palmsonntag",     "Gründonnerstag",   "Muttertag",
    "Peter und Paul",  "Mariä Geburt",       "Erntedankfest",   "Mariä Empfängnis", "Silvester",
    "1. Advent",       "2. Advent",          "3. Advent",       "4. Advent",        "Heiligabend",
    "Frühlingsanfang", "Sommmeranfang",      "Herbstanfang",    "Winteranfang",     "Allerheiligen",
    "Fronleichnam",
};

// Linear membership test used for the per-state rules below.
bool In(int state, std::initializer_list<int> states) {
    for (int s : states) {
        if (s == state) {
            return true;
        }
    }
    return false;
}

// Writes codes into the table of one year; days of other years are ignored.
class TableWriter {
  public:
    // Holds a reference to the caller's table, so the table must outlive the writer.
    TableWriter(HolidayTable& table, int year) : m_table(table), m_year(year) {}
    // Indexes by dayOfYear, which runs from 1 to 366, so a HolidayTable needs 367 slots. Each call
    // overwrites whatever code an earlier call left on that day.
    void set(const QDate& date, int code) {
        if (date.isValid() && date.year() == m_year) {
            m_table[std::size_t(date.dayOfYear())] = code;
        }
    }
    void set(int month, int day, int code) { set(QDate(m_year, month, day), code); }

  private:
    HolidayTable& m_table;
    int m_year;
};

// The Sunday on or before `date`.
QDate SundayOnOrBefore(const QDate& date) {
    // dayOfWeek is 1 (Monday) to 7 (Sunday), so a Sunday goes back 7 % 7 = 0 days and a Wednesday
    // goes back 3.
    return date.addDays(-(date.dayOfWeek() % 7));
}

}  // namespace

// The index of each name is the state number BuildHolidayTable tests; for example 12 is Sachsen
// and 2 is Berlin. The list is built on the first call.
const QStringList& HolidayStateNames() {
    static const QStringList names = {
        QStringLiteral("Baden-Württemberg"),
        QStringLiteral("Bayern"),
        QStringLiteral("Berlin"),
        QStringLiteral("Brandenburg"),
        QStringLiteral("Bremen"),
        QStringLiteral("Hamburg"),
        QStringLiteral("Hessen"),
        QStringLiteral("Mecklenburg-Vorpommern"),
        QStringLiteral("Niedersachsen"),
        QStringLiteral("Nordrhein-Westfalen"),
        QStringLiteral("Rheinland-Pfalz"),
        QStringLiteral("Saarland"),
        QStringLiteral("Sachsen"),
        QStringLiteral("Sachsen-Anhalt"),
        QStringLiteral("Schleswig-Holstein"),
        QStringLiteral("Thüringen"),
    };
    return names;
}

// The date is 22 March plus d + e. For example, d = 10 and e = 3 give day 35; that is past 31, so
// it becomes 10 + 3 - 9 = 4 April.
QDate EasterSunday(int year) {
    const int a = year % 19;
    const int d = (19 * a + 24) % 30;
    const int e = (2 * (year % 4) + 4 * (year % 7) + 6 * d + 5) % 7;
    int day = 22 + d + e;
    int month = 3;
    if (day > 31) {
        day = d + e - 9;
        month = 4;
    }
    // With d = 29 and e = 6 the formula gives 22 + 35 = 57, which is 26 April and becomes 19
    // April. With d = 28, e = 6 and a > 10 it gives 25 April, which becomes 18 April.
    if (month == 4 && day == 26) {
        day = 19;
    } else if (month == 4 && day == 25 && d == 28 && e == 6 && a > 10) {
        day = 18;
    }
    // Qt rejects year 0, so that year yields an invalid date, and BuildHolidayTable then returns
    // an empty table.
    return QDate(year, month, day);
}

// Any code outside 1 to 22 and -1 to -26 gives an empty string, 0 included.
QString HolidayName(int code) {
    if (code >= 1 && code <= kLastLegal) {
        return QString::fromUtf8(kLegalNames[code - 1]);
    }
    if (code <= -1 && code >= -kLastSpecial) {
        return QString::fromUtf8(kSpecialNames[-code - 1]);
    }
    return {};
}

// The list position is not the code: position 22 holds code -1.
QStringList HolidayNames() {
    QStringList names;
    for (int code = 1; code <= kLastLegal; ++code) {
        names.append(HolidayName(code));
    }
    for (int code = -1; code >= -kLastSpecial; --code) {
        names.append(HolidayName(code));
    }
    return names;
}

HolidayTable BuildHolidayTable(int year, int state) {
    // Zero-initialized, so every day without a write keeps code 0, meaning no entry.
    HolidayTable table{};
    TableWriter w(table, year);
    const QDate easter = EasterSunday(year);
    if (!easter.isValid()) {
        return table;
    }
    const QDate& E = easter;
    // The fourth Advent Sunday falls between 18 and 24 December. The Advent Sundays, Totensonntag,
    // Buß- und Bettag and Volkstrauertag are all counted back from it.
    const QDate A4 = SundayOnOrBefore(QDate(year, 12, 24));

    // 1. to 11.: the other special days.
    w.set(2, 2, -1);
    w.set(2, 14, -2);
    // Easter is a Sunday, and 48 days is six weeks plus six days, so R is always a Monday. R - 4
    // is the Thursday and R + 2 the Wednesday of that week.
    const QDate R = E.addDays(-48);  // the Monday on or before E - 45
    w.set(R.addDays(-4), -3);
    w.set(R, -4);
    w.set(R.addDays(1), -5);
    w.set(R.addDays(2), -6);
    w.set(3, 25, -7);
    w.set(E.addDays(-7), -8);
    w.set(E.addDays(-3), -9);
    // The last Sunday of April plus 14 days is the second Sunday of May. When that Sunday is
    // Pfingstsonntag (E + 49), Muttertag is moved one week earlier.
    QDate M = SundayOnOrBefore(QDate(year, 4, 30)).addDays(14);
    if (E.addDays(49) == M) {
        M = M.addDays(-7);
    }
    w.set(M, -10);
    w.set(6, 29, -11);
    w.set(9, 8, -12);
    const QDate october1(year, 10, 1);
    // For the first Sunday on or after 1 October: if 1 October is a Monday (1), (7 - 1) % 7 = 6
    // days are added; if it is a Sunday, (7 - 7) % 7 = 0.
    w.set(october1.addDays((7 - october1.dayOfWeek()) % 7), -13);
    w.set(12, 8, -14);
    w.set(12, 31, -15);
    w.set(A4.addDays(-21), -16);
    w.set(A4.addDays(-14), -17);
    w.set(A4.addDays(-7), -18);
    w.set(A4, -19);
    // When 24 December is a Sunday, A4 is that same day and Heiligabend overwrites 4. Advent.
    w.set(12, 24, -20);
    w.set(3, 21, -21);
    w.set(6, 21, -22);
    w.set(9, 23, -23);
    // Written after the Advent Sundays, so when A4 is 22 December, Winteranfang replaces it.
    w.set(12, 22, -24);

    // 12. to 20.: the legal holidays. Allerheiligen has never been a legal
    // holiday in Sachsen (12).
    w.set(1, 1, Neujahr);
    w.set(5, 1, Maifeiertag);
    w.set(10, 3, Einheit);
    // 1 November gets either the legal code or special code -25, so the day is named in every
    // state.
    w.set(11, 1, In(state, {0, 1, 9, 10, 11}) ? Allerheiligen : -25);
    w.set(A4.addDays(-28), Totensonntag);
    if (state == 12) {
        // A4 - 28 is Totensonntag, so A4 - 32 is the Wednesday before it.
        w.set(A4.addDays(-32), BussUndBettag);
    }
    w.set(A4.addDays(-35), Volkstrauertag);
    w.set(12, 25, Weihnachten1);
    w.set(12, 26, Weihnachten2);
    w.set(E.addDays(-2), Karfreitag);
    w.set(E, Ostersonntag);
    w.set(E.addDays(1), Ostermontag);
    // E + 39 is the Thursday of the sixth week after Easter; E + 60 below is the Thursday after
    // Pfingstsonntag.
    w.set(E.addDays(39), Himmelfahrt);
    w.set(E.addDays(49), Pfingstsonntag);
    w.set(E.addDays(50), Pfingstmontag);
    // States that are not listed get the same day as special code -26.
    w.set(E.addDays(60), In(state, {0, 1, 6, 9, 10, 11, 12, 15}) ? Fronleichnam : -26);
    if (In(state, {0, 1, 13})) {
        w.set(1, 6, DreiKoenige);
    }
    if (In(state, {1, 11})) {
        w.set(8, 15, MariaeHimmelfahrt);
    }
    // Reformationstag: in the eastern states; since 2018 also in Bremen,
    // Hamburg, Niedersachsen and Schleswig-Holstein; in 2017 everywhere.
    if (In(state, {3, 7, 12, 13, 15}) || (year >= 2018 && In(state, {4, 5, 8, 14})) ||
        (year == 2017 && state >= 0 && state < kHolidayStateCount)) {
        w.set(10, 31, Reformationstag);
    }

    // Legal holidays introduced later.
    if (state == 2 && year >= 2019) {
        w.set(3, 8, Frauentag);
    }
    if (state == 15 && year >= 2019) {
        w.set(9, 20, Weltkindertag);
    }
    if (state == 2 && (year == 2020 || year == 2025)) {
        w.set(5, 8, TagDerBefreiung);
    }
    return table;
}

QList<Holiday> HolidaysOf(int year, int state) {
    QList<Holiday> holidays;
    // Hidden holidays give an empty list without building a table.
    if (state == kHolidaysHidden) {
        return holidays;
    }
    const HolidayTable table = BuildHolidayTable(year, state);
    // Stops when addDays crosses into the next year, so a leap year yields 366 days and other
    // years 365.
    for (QDate d(year, 1, 1); d.isValid() && d.year() == year; d = d.addDays(1)) {
        const int code = table[std::size_t(d.dayOfYear())];
        if (code != 0) {
            holidays.append(Holiday{d, code, HolidayName(code)});
        }
    }
    return holidays;
}

int GenerateHolidays(EventStore& store, int state, int year) {
    // The update object lives until the function returns, so the removal and all posts happen
    // inside one bracket.
    EventStoreUpdate update(store);
    // Removal happens before the state check, so choosing -1 clears the holidays as well.
    store.removeIf([](const CalendarEvent& e) { return IsHolidayKind(e.TaskIndex); });
    if (state == kHolidaysHidden) {
        return 0;
    }
    // The previous and the next year are generated too, in the order year, year - 1, year + 1.
    for (int y : {year, year - 1, year + 1}) {
        for (const Holiday& h : HolidaysOf(y, state)) {
            CalendarEvent e;
            e.Start = QDateTime(h.date, QTime(0, 0));
            e.Finish = e.Start;
            e.AllDayEvent = true;
            e.Caption = h.name;
            // Kind 1 means a positive (legal) code; every negative code becomes a special day.
            e.TaskIndex = h.kind() == 1 ? TaskKind::LegalHoliday : TaskKind::SpecialDay;
            e.LabelColor = kWhite;
            e.State = -1;
            store.post(std::move(e));
        }
    }
    // The result is the year the caller passed, not a count of events.
    return year;
}

}  // namespace mw

#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>

namespace mw {

class EventStore;

// German public holidays and other notable days, computed from fixed dates,
// Easter and a few weekday rules.

// The states of the "Feiertage" menu in its order (0 to 15); -1 hides the
// holidays ("Ausblenden").
const QStringList& HolidayStateNames();
inline constexpr int kHolidayStateCount = 16;
inline constexpr int kHolidaysHidden = -1;

// Easter Sunday by the Gauss rule with the constants for 1900 to 2099 and its
// two corrections. Invalid when no date can be formed.
QDate EasterSunday(int year);

// The day table of a year: a signed code per day of the year (1 January is
// index 1, index 0 unused). 0 no entry; positive codes are legal holidays
// (kind 1), negative codes other special days (kind 2).
using HolidayTable = std::array<int, 367>;
HolidayTable BuildHolidayTable(int year, int state);

// The name of a code (at most 25 characters); empty for 0 and unknown codes.
QString HolidayName(int code);
// Every name the codes have (the legal ones first, then the others).
QStringList HolidayNames();

// One generated holiday.
struct Holiday {
    QDate date;
    int code = 0;
    QString name;
    int kind() const { return code > 0 ? 1 : 2; }
};
// The holidays of one year for a state, in date order (none for -1).
QList<Holiday> HolidaysOf(int year, int state);

// Removes every holiday event (TaskIndex 1 and 2) from the storage, from the
// last event to the first; then, unless `state` is -1, creates the events of
// the years `year`, `year` - 1 and `year` + 1 (all-day, Start = Finish = the
// day at midnight, the name as caption, white, State -1). All inside one
// update bracket. Returns the holiday year: `year`, or 0 for -1.
int GenerateHolidays(EventStore& store, int state, int year);

}  // namespace mw

#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace mw {

// A colour as 0xRRGGBB (QColor::fromRgb takes it as it is).
using LabelRgb = quint32;
constexpr LabelRgb MakeRgb(int r, int g, int b) {
    return (LabelRgb(r & 0xFF) << 16) | (LabelRgb(g & 0xFF) << 8) | LabelRgb(b & 0xFF);
}
inline constexpr LabelRgb kWhite = MakeRgb(255, 255, 255);

// Event kinds by TaskIndex: 0 appointment without symbol, 100 + n an
// appointment with symbol n (0 to 17), 1 a legal holiday, 2 another special
// day (both generated), 3 a birthday or anniversary.
namespace TaskKind {
inline constexpr int Appointment = 0;
inline constexpr int LegalHoliday = 1;
inline constexpr int SpecialDay = 2;
inline constexpr int Birthday = 3;
inline constexpr int FirstSymbol = 100;
inline constexpr int SymbolCount = 18;
}  // namespace TaskKind

// True for the generated holiday kinds (1 and 2).
inline bool IsHolidayKind(int taskIndex) {
    return taskIndex == TaskKind::LegalHoliday || taskIndex == TaskKind::SpecialDay;
}

// How a pattern repeats. The values are those the editors set: yearly
// (Periodicity = month, YearPeriodicity = every n years, DayNumber = day of
// the month, DayType Day), monthly (Periodicity = every n months, DayNumber =
// day of the month, DayType Day) and daily (Periodicity = every n days,
// DayType EveryDay).
struct Recurrence {
    enum class Kind { Daily, Monthly, Yearly };
    enum class DayType { Day, EveryDay };

    Kind kind = Kind::Yearly;
    int Periodicity = 1;
    int YearPeriodicity = 1;
    int DayNumber = 1;
    DayType dayType = DayType::Day;
    // The recurrence start as the editors set it; an invalid moment stands for
    // "0" (a birthday without origin year). Occurrences always start from the
    // event's own Start.
    QDateTime Start;
    // -1: no end; 0: up to Finish; n > 0: n occurrences.
    int Count = -1;
    QDateTime Finish;  // used when Count is 0

    // Starts of removed occurrences (the occurrence's original Start).
    QList<QDateTime> removed;

    bool operator==(const Recurrence&) const = default;
};

// The type of an item of the calendar: a single event, a pattern (the stored
// event of a repeating one) or one occurrence of a pattern (shown by the view).
enum class EventType { Single, Pattern, Occurrence };

// One event of the calendar storage. Date-times are local wall-clock times.
struct CalendarEvent {
    // Identity in the storage and in the file (an iCalendar UID). The store
    // makes one when an event without one is posted.
    QString uid;

    QString Caption;
    QString Message;  // line breaks as CR LF
    QDateTime Start;
    QDateTime Finish;
    bool AllDayEvent = false;
    LabelRgb LabelColor = kWhite;
    int State = -1;
    int TaskIndex = TaskKind::Appointment;
    int TaskComplete = 0;
    // Set for a pattern.
    std::optional<Recurrence> RecurrenceInfo;

    // What another calendar program wrote that this program does not use:
    // whole property lines (unfolded), written back unchanged.
    QStringList foreignProperties;

    EventType type() const { return RecurrenceInfo ? EventType::Pattern : EventType::Single; }
    bool isPattern() const { return RecurrenceInfo.has_value(); }

    bool operator==(const CalendarEvent&) const = default;
};

// One item the view shows: a single event, or one occurrence of a pattern.
struct CalendarOccurrence {
    QString uid;  // the event or the pattern
    EventType type = EventType::Single;
    QDateTime Start;
    QDateTime Finish;
};

}  // namespace mw

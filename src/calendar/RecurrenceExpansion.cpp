#include "calendar/RecurrenceExpansion.h"

#include <QSet>
#include <QTimeZone>

#include "calendar/IcalConvert.h"

namespace mw {

namespace ical {

icaltimetype FromDateTime(const QDateTime& moment, bool date) {
    icaltimetype t = icaltime_null_time();
    const QDate d = moment.date();
    t.year = d.year();
    t.month = d.month();
    t.day = d.day();
    if (date) {
        t.is_date = 1;
    } else {
        const QTime time = moment.time();
        t.hour = time.hour();
        t.minute = time.minute();
        t.second = time.second();
    }
    t.zone = nullptr;
    return t;
}

QDateTime ToDateTime(const icaltimetype& time) {
    if (icaltime_is_null_time(time)) {
        return {};
    }
    if (time.is_date) {
        return QDateTime(QDate(time.year, time.month, time.day), QTime(0, 0));
    }
    if (time.zone != nullptr) {
        // UTC or a time zone: the moment as local wall-clock time.
        const icaltimetype utc = icaltime_convert_to_zone(time, icaltimezone_get_utc_timezone());
        return QDateTime(QDate(utc.year, utc.month, utc.day),
                         QTime(utc.hour, utc.minute, utc.second), QTimeZone::utc())
            .toLocalTime();
    }
    return QDateTime(QDate(time.year, time.month, time.day),
                     QTime(time.hour, time.minute, time.second));
}

bool UsesDateValues(const CalendarEvent& event) {
    return event.AllDayEvent && event.Start.time() == QTime(0, 0) &&
           event.Finish.time() == QTime(0, 0);
}

icalrecurrencetype RuleOf(const CalendarEvent& pattern) {
    icalrecurrencetype rule;
    icalrecurrencetype_clear(&rule);
    const Recurrence& r = *pattern.RecurrenceInfo;
    switch (r.kind) {
        case Recurrence::Kind::Daily:
            rule.freq = ICAL_DAILY_RECURRENCE;
            rule.interval = short(qMax(1, r.Periodicity));
            break;
        case Recurrence::Kind::Monthly:
            rule.freq = ICAL_MONTHLY_RECURRENCE;
            rule.interval = short(qMax(1, r.Periodicity));
            rule.by_month_day[0] = short(r.DayNumber);
            rule.by_month_day[1] = ICAL_RECURRENCE_ARRAY_MAX;
            break;
        case Recurrence::Kind::Yearly:
            rule.freq = ICAL_YEARLY_RECURRENCE;
            rule.interval = short(qMax(1, r.YearPeriodicity));
            rule.by_month[0] = short(r.Periodicity);
            rule.by_month[1] = ICAL_RECURRENCE_ARRAY_MAX;
            rule.by_month_day[0] = short(r.DayNumber);
            rule.by_month_day[1] = ICAL_RECURRENCE_ARRAY_MAX;
            break;
    }
    if (r.Count > 0) {
        rule.count = r.Count;
    } else if (r.Count == 0 && r.Finish.isValid()) {
        // UNTIL takes the value type of DTSTART.
        rule.until = FromDateTime(r.Finish, UsesDateValues(pattern));
    }
    return rule;
}

}  // namespace ical

bool SpanMeets(const QDateTime& start, const QDateTime& finish, const QDateTime& from,
               const QDateTime& to) {
    if (!(start < to)) {
        return false;
    }
    return start >= from || finish > from;
}

namespace {

// The interval libical is given (a short).
constexpr int kLongestInterval = 32767;

int IntervalOf(const Recurrence& r) {
    return qMax(1, r.kind == Recurrence::Kind::Yearly ? r.YearPeriodicity : r.Periodicity);
}

// The date of candidate `k` of a date form: day, month or year `k` * interval
// after the start; invalid when that month has no such day (the candidate is
// no occurrence).
QDate Candidate(const Recurrence& r, const QDate& first, int interval, qint64 k) {
    switch (r.kind) {
        case Recurrence::Kind::Daily:
            return first.addDays(k * interval);
        case Recurrence::Kind::Monthly: {
            const qint64 months = qint64(first.month() - 1) + k * interval;
            return QDate(first.year() + int(months / 12), int(months % 12) + 1, r.DayNumber);
        }
        case Recurrence::Kind::Yearly:
            break;
    }
    return QDate(first.year() + int(k * interval), r.Periodicity, r.DayNumber);
}

// The candidate at or before `date` whose successor lies after it (0 when
// `date` is not after the start).
qint64 CandidateBefore(const Recurrence& r, const QDate& first, int interval, const QDate& date) {
    qint64 steps = 0;
    switch (r.kind) {
        case Recurrence::Kind::Daily:
            steps = first.daysTo(date);
            break;
        case Recurrence::Kind::Monthly:
            steps = (qint64(date.year()) * 12 + date.month()) -
                    (qint64(first.year()) * 12 + first.month());
            break;
        case Recurrence::Kind::Yearly:
            steps = date.year() - first.year();
            break;
    }
    return steps > 0 ? steps / interval : 0;
}

// The starts of a pattern in a date form (see HasDateForm), as libical gives
// them: candidates that are no valid date are skipped and not counted, COUNT
// counts occurrences from the start, UNTIL includes its own moment (a date for
// all-day patterns, whole seconds otherwise).
QList<QDateTime> DateFormStarts(const CalendarEvent& event, const QDateTime& from,
                                const QDateTime& to, qint64 length) {
    QList<QDateTime> starts;
    const Recurrence& r = *event.RecurrenceInfo;
    const QDate first = event.Start.date();
    const QTime time = event.Start.time();
    const int interval = IntervalOf(r);
    const bool dates = ical::UsesDateValues(event);
    const bool counted = r.Count > 0;
    const bool until = !counted && r.Count == 0 && r.Finish.isValid();
    const QDate untilDate = until ? r.Finish.date() : QDate();
    const QTime untilTime =
        until ? QTime(r.Finish.time().hour(), r.Finish.time().minute(), r.Finish.time().second())
              : QTime();
    // Every candidate is a date when the day exists in every month.
    const bool everyCandidate = r.kind == Recurrence::Kind::Daily || r.DayNumber <= 28;
    qint64 k = 0;
    qint64 number = 0;  // occurrences before candidate k
    if (!counted || everyCandidate) {
        // No occurrence that starts before this day reaches the range.
        const QDate earliest = from.date().addDays(-2 - length / 86400);
        if (earliest > first) {
            k = CandidateBefore(r, first, interval, earliest);
            number = k;
        }
    }
    const QDate last = to.date();
    for (;; ++k) {
        const QDate day = Candidate(r, first, interval, k);
        if (!day.isValid()) {
            if (r.kind == Recurrence::Kind::Yearly
                    ? first.year() + k * interval > last.year()
                    : first.year() + (first.month() - 1 + k * interval) / 12 > last.year()) {
                break;
            }
            continue;
        }
        if (day > last || (counted && number >= r.Count)) {
            break;
        }
        ++number;
        if (until && (day > untilDate || (!dates && day == untilDate && time > untilTime))) {
            break;
        }
        const QDateTime start(day, time);
        if (!start.isValid()) {
            continue;  // the hour the clocks skip on the spring day
        }
        if (!(start < to)) {
            break;
        }
        if (r.removed.contains(start)) {
            continue;
        }
        // The end is worked out only for a start before the range.
        if (start >= from || (length > 0 && start.addSecs(length) > from)) {
            starts.append(start);
        }
    }
    return starts;
}

// The checks every pattern passes before its rule is expanded: false when it
// starts after the range or ends before it.
bool MayMeet(const CalendarEvent& event, const QDateTime& from, const QDateTime& to,
             qint64 length) {
    const Recurrence& r = *event.RecurrenceInfo;
    return event.Start < to &&
           !(r.Count == 0 && r.Finish.isValid() && r.Finish.addSecs(length) < from);
}

QList<QDateTime> LibicalStarts(const CalendarEvent& event, const QDateTime& from,
                               const QDateTime& to, qint64 length) {
    QList<QDateTime> starts;
    const Recurrence& r = *event.RecurrenceInfo;
    QSet<QDateTime> removed(r.removed.cbegin(), r.removed.cend());

    const icalrecurrencetype rule = ical::RuleOf(event);
    const bool dates = ical::UsesDateValues(event);
    const icaltimetype dtstart = ical::FromDateTime(event.Start, dates);
    icalrecur_iterator* it = icalrecur_iterator_new(rule, dtstart);
    if (it == nullptr) {
        return starts;
    }
    // Jump close to the range where the rule allows it (not with COUNT).
    const QDateTime earliest = from.addSecs(-length).addDays(-1);
    if (rule.count == 0 && earliest > event.Start) {
        icalrecur_iterator_set_start(it, ical::FromDateTime(earliest, dates));
    }
    for (icaltimetype t = icalrecur_iterator_next(it); !icaltime_is_null_time(t);
         t = icalrecur_iterator_next(it)) {
        const QDateTime start = ical::ToDateTime(t);
        if (!start.isValid()) {
            continue;  // the hour the clocks skip on the spring day
        }
        if (!(start < to)) {
            break;
        }
        if (removed.contains(start)) {
            continue;
        }
        if (SpanMeets(start, start.addSecs(length), from, to)) {
            starts.append(start);
        }
    }
    icalrecur_iterator_free(it);
    return starts;
}

}  // namespace

bool HasDateForm(const CalendarEvent& event) {
    if (!event.isPattern() || !event.Start.isValid() || event.Start.time().msec() != 0) {
        return false;
    }
    const Recurrence& r = *event.RecurrenceInfo;
    const QDate start = event.Start.date();
    if (IntervalOf(r) > kLongestInterval) {
        return false;
    }
    switch (r.kind) {
        case Recurrence::Kind::Daily:
            return true;
        case Recurrence::Kind::Monthly:
            return r.DayNumber == start.day();
        case Recurrence::Kind::Yearly:
            return r.Periodicity == start.month() && r.DayNumber == start.day();
    }
    return false;
}

QList<QDateTime> OccurrenceStarts(const CalendarEvent& event, const QDateTime& from,
                                  const QDateTime& to) {
    return OccurrenceStarts(event, from, to, PatternLength(event));
}

qint64 PatternLength(const CalendarEvent& event) {
    if (event.Finish == event.Start) {
        return 0;  // a birthday: no conversion of local times
    }
    return qMax<qint64>(0, event.Start.secsTo(event.Finish));
}

QList<QDateTime> OccurrenceStarts(const CalendarEvent& event, const QDateTime& from,
                                  const QDateTime& to, qint64 length) {
    if (!event.Start.isValid()) {
        return {};
    }
    if (!event.isPattern()) {
        // Comparing local times of different offsets converts them; a day's
        // margin around the range decides most events by their dates.
        if (event.Finish.isValid() && (event.Start.date() > to.date().addDays(1) ||
                                       event.Finish.date() < from.date().addDays(-1))) {
            return {};
        }
        if (SpanMeets(event.Start, event.Finish, from, to)) {
            return {event.Start};
        }
        return {};
    }
    if (!MayMeet(event, from, to, length)) {
        return {};
    }
    return HasDateForm(event) ? DateFormStarts(event, from, to, length)
                              : LibicalStarts(event, from, to, length);
}

QList<QDateTime> OccurrenceStartsByLibical(const CalendarEvent& event, const QDateTime& from,
                                           const QDateTime& to) {
    if (!event.isPattern() || !event.Start.isValid()) {
        return OccurrenceStarts(event, from, to);
    }
    const qint64 length = PatternLength(event);
    if (!MayMeet(event, from, to, length)) {
        return {};
    }
    return LibicalStarts(event, from, to, length);
}

}  // namespace mw

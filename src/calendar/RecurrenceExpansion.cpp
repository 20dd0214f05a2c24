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
    return finish > from || start >= from;
}

QList<QDateTime> OccurrenceStarts(const CalendarEvent& event, const QDateTime& from,
                                  const QDateTime& to) {
    QList<QDateTime> starts;
    if (!event.Start.isValid()) {
        return starts;
    }
    if (!event.isPattern()) {
        if (SpanMeets(event.Start, event.Finish, from, to)) {
            starts.append(event.Start);
        }
        return starts;
    }
    const Recurrence& r = *event.RecurrenceInfo;
    const qint64 length = qMax<qint64>(0, event.Start.secsTo(event.Finish));
    if (!(event.Start < to) ||
        (r.Count == 0 && r.Finish.isValid() && r.Finish.addSecs(length) < from)) {
        return starts;  // starts after the range, or ends before it
    }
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
        if (!start.isValid() || !(start < to)) {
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

}  // namespace mw

#include "reminders/ReminderSchedule.h"

#include <algorithm>

#include "reminders/ReminderList.h"
#include "storage/ValueText.h"

namespace mw {

namespace {

constexpr qint64 kMSecsPerMinute = 60000;

// One step of a repeating fixed reminder. QDate keeps the day of the month and
// lands on the month's last day when the target month is shorter (31 January
// + 1 month = 28/29 February; 29 February + 1 year = 28 February).
QDate StepDate(const TRemDataRec& rec) {
    // A step below 1 would never move the reminder on.
    const int step = std::max(1, rec.e_Periode);
    if (rec.e_Jahr) {
        return rec.e_Datum.addYears(step);
    }
    if (rec.e_Monat) {
        return rec.e_Datum.addMonths(step);
    }
    return rec.e_Datum.addDays(step);
}

QDateTime WallMoment(const QDate& date, qint64 msecsAfterMidnight) {
    return FromWallMSecs(WallMSecs(date, QTime(0, 0)) + msecsAfterMidnight);
}

}  // namespace

DueAction DueTest(bool hasDue, qint64 dueSeconds, bool nachholen, qint64 nowSeconds) {
    if (!hasDue) {
        return DueAction::None;
    }
    if (dueSeconds == nowSeconds) {
        return DueAction::Fire;
    }
    if (nowSeconds > dueSeconds) {
        return nachholen ? DueAction::CatchUp : DueAction::MoveOn;
    }
    return DueAction::None;
}

DueAction DueTest(const ReminderEntry& entry, const QDateTime& now) {
    return DueTest(entry.hasNextDue(), entry.nextDueSeconds(), entry.record.e_Nachholen,
                   WallSeconds(now));
}

QDateTime Date_Erinnerung(bool cTimeEnabled, bool cMinutesEnabled, bool /*cWeekEnabled*/,
                          bool cMonthEnabled, const QTime& cTime, int cMinutes, TDaysData cDaysData,
                          const QDateTime& now) {
    if (!cTimeEnabled && !cMinutesEnabled) {
        return QDateTime();
    }
    const QDate today = now.date();
    const qint64 timeNow = now.time().msecsSinceStartOfDay();
    const qint64 minutes = qint64(std::max(0, cMinutes)) * kMSecsPerMinute;
    const qint64 time = cTime.isValid() ? cTime.msecsSinceStartOfDay() : 0;
    const qint64 tick = timeNow + minutes;

    qint64 t = 0;
    if (cTimeEnabled && cMinutesEnabled) {
        t = time < tick ? time : tick;
    } else if (cTimeEnabled) {
        t = time;
    } else {
        t = tick;
    }

    QDate d;
    if (cMonthEnabled) {
        const int k = today.day();
        const int n = today.daysInMonth();
        const auto& days = cDaysData.m_Days;
        if (days[std::size_t(k - 1)] && t > timeNow) {
            d = today;
        }
        for (int e = k + 1; !d.isValid() && e <= n; ++e) {
            if (days[std::size_t(e - 1)]) {
                d = today.addDays(e - k);
            }
        }
        // Day i of the following month, counted from its start: a day the
        // month lacks carries into the month after it.
        for (int i = 1; !d.isValid() && i <= 31; ++i) {
            if (days[std::size_t(i - 1)]) {
                d = today.addDays(n - k + i);
            }
        }
    } else {
        const int w = today.dayOfWeek();
        const auto& days = cDaysData.c_Days;
        if (days[std::size_t(w - 1)] && t > timeNow) {
            d = today;
        }
        for (int i = 1; !d.isValid() && i <= 7; ++i) {
            const int weekday = w + i > 7 ? w + i - 7 : w + i;
            if (days[std::size_t(weekday - 1)]) {
                d = today.addDays(i);
            }
        }
    }
    // No day selected: no due moment at all.
    if (!d.isValid()) {
        return QDateTime();
    }
    if (d != today && cMinutesEnabled) {
        t = minutes;
        if (cTimeEnabled && time < minutes) {
            t = time;
        }
    }
    return WallMoment(d, t);
}

QDateTime NextDue(TRemDataRec& rec, const QDateTime& now) {
    if (!rec.r_Einmalig) {
        return Date_Erinnerung(rec.m_TypZeit, rec.m_TypTakt, rec.r_Week, rec.r_Month, rec.m_Zeit,
                               rec.m_Takt, rec.r_DaysData, now);
    }
    if ((!rec.e_Jahr && !rec.e_Monat && !rec.e_Tag) || !rec.e_Datum.isValid()) {
        return QDateTime();
    }
    const QTime time = rec.e_Zeit.isValid() ? rec.e_Zeit : QTime(0, 0);
    // Reached in the same second counts as passed: a reminder fired at the
    // very start of its second moves on and does not come back as missed.
    if (WallSeconds(now) >= WallSeconds(rec.e_Datum, time)) {
        rec.e_Datum = StepDate(rec);
    }
    return FromWallMSecs(WallMSecs(rec.e_Datum, time));
}

void UpdateNextDue(ReminderEntry& entry, const QDateTime& now) {
    entry.setNextDue(NextDue(entry.record, now));
}

QDateTime FirstDue(const TRemDataRec& rec, const QDateTime& now) {
    if (rec.r_Einmalig) {
        if (!rec.e_Datum.isValid()) {
            return QDateTime();
        }
        return FromWallMSecs(
            WallMSecs(rec.e_Datum, rec.e_Zeit.isValid() ? rec.e_Zeit : QTime(0, 0)));
    }
    return Date_Erinnerung(rec.m_TypZeit, rec.m_TypTakt, rec.r_Week, rec.r_Month, rec.m_Zeit,
                           rec.m_Takt, rec.r_DaysData, now);
}

void RunDueTest(ReminderList& list, const QDateTime& now,
                const std::function<void(const QString&, bool)>& execute,
                const std::function<void()>& save) {
    const qint64 nowSeconds = WallSeconds(now);
    const int n = list.count();
    bool movedOn = false;
    for (int i = 0; i < n && i < list.count(); ++i) {
        ReminderEntry& entry = *list.at(i);
        switch (DueTest(entry.hasNextDue(), entry.nextDueSeconds(), entry.record.e_Nachholen,
                        nowSeconds)) {
            case DueAction::None:
                break;
            case DueAction::Fire:
                execute(entry.record.c_ClassID, false);
                break;
            case DueAction::CatchUp:
                execute(entry.record.c_ClassID, true);
                break;
            case DueAction::MoveOn:
                UpdateNextDue(entry, now);
                movedOn = true;
                break;
        }
    }
    // One write for every reminder moved on silently in this tick.
    if (movedOn) {
        emit list.changed();
        save();
    }
}

QString FiringText(const QString& missedDueText, bool catchUp, const QDateTime& now) {
    const QString nowText = DateTimeToText(now);
    if (!catchUp) {
        return nowText;
    }
    return missedDueText + QStringLiteral(" (nachgeh.: ") + nowText + QLatin1Char(')');
}

}  // namespace mw

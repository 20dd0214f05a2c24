/*
 * Keeps an entry's due text and its parsed wall-clock seconds in step. Also supplies wall-clock
 * arithmetic: a date and time become the Julian day times the day length plus the time of day, a
 * scale with no time zones.
 */
#include "reminders/ReminderEntry.h"

#include "storage/ValueText.h"

namespace mw {

namespace {

constexpr qint64 kMSecsPerDay = 86400000;

}  // namespace

ReminderEntry::ReminderEntry(QString title_, TRemDataRec record_)
    : title(std::move(title_)), record(std::move(record_)) {
    updateKindText();
}

void ReminderEntry::updateKindText() {
    m_kindText = KindText(record);
}

void ReminderEntry::setRecord(TRemDataRec rec) {
    record = std::move(rec);
    updateKindText();
}

QDateTime ReminderEntry::nextDue() const {
    if (!m_hasDue) {
        return QDateTime();
    }
    return FromWallMSecs(m_dueSeconds * 1000);
}

void ReminderEntry::setNextDue(const QDateTime& moment) {
    setNextDue(moment.date(), moment.time());
}

void ReminderEntry::setNextDue(const QDate& date, const QTime& time) {
    if (!date.isValid() || !time.isValid()) {
        setNoDue();
        return;
    }
    // The seconds drop any fraction, so 08:00:00.750 counts as 08:00:00. The text below is built
    // from that cut moment, so text and seconds agree.
    m_dueSeconds = WallSeconds(date, time);
    m_hasDue = true;
    m_nextDueText = DateTimeToText(FromWallMSecs(m_dueSeconds * 1000));
}

void ReminderEntry::setNoDue() {
    m_hasDue = false;
    m_dueSeconds = 0;
    m_nextDueText = kNoDue;
}

bool ReminderEntry::setNextDueText(const QString& text) {
    if (text == kNoDue) {
        setNoDue();
        return true;
    }
    const QDateTime moment = TextToDateTime(text);
    if (!moment.date().isValid() || !moment.time().isValid()) {
        setNoDue();
        return false;
    }
    m_dueSeconds = WallSeconds(moment);
    m_hasDue = true;
    // The text is kept as given, not rewritten in a normal form.
    m_nextDueText = text;
    return true;
}

qint64 WallMSecs(const QDate& date, const QTime& time) {
    return date.toJulianDay() * kMSecsPerDay + time.msecsSinceStartOfDay();
}

qint64 WallSeconds(const QDate& date, const QTime& time) {
    return date.toJulianDay() * 86400 + time.msecsSinceStartOfDay() / 1000;
}

qint64 WallSeconds(const QDateTime& moment) {
    return WallSeconds(moment.date(), moment.time());
}

QDateTime FromWallMSecs(qint64 msecs) {
    // Division truncates toward zero, so -1 ms gives day 0 and rest -1. The fix-up turns that into
    // day -1 at 23:59:59.999.
    qint64 day = msecs / kMSecsPerDay;
    qint64 rest = msecs % kMSecsPerDay;
    if (rest < 0) {
        rest += kMSecsPerDay;
        --day;
    }
    // Qt::UTC has no daylight-saving gap, so every time of day exists.
    return QDateTime(QDate::fromJulianDay(day), QTime::fromMSecsSinceStartOfDay(int(rest)),
                     Qt::UTC);
}

QDateTime AddWallSeconds(const QDateTime& moment, qint64 seconds) {
    return FromWallMSecs(WallMSecs(moment.date(), moment.time()) + seconds * 1000);
}

}  // namespace mw

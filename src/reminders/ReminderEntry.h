#pragma once

#include <QDateTime>
#include <QString>

#include "reminders/TRemDataRec.h"

namespace mw {

// The text that stands for "no due moment".
inline const QString kNoDue = QStringLiteral("n/a");

// One row of the reminder list: title, next-due text, kind text and record.
//
// The next-due text is the single source of the due moment. The entry keeps
// the moment parsed beside it (as wall-clock seconds, see WallSeconds) so the
// reminder timer compares numbers every second instead of reading texts; both
// change together through setNextDueText / setNextDue / setNoDue.
class ReminderEntry {
  public:
    ReminderEntry() = default;
    ReminderEntry(QString title, TRemDataRec record);

    QString title;
    TRemDataRec record;

    // "keine" / "akustisch" / "visuell" / "akustisch + visuell"; rebuilt from
    // the record by updateKindText() (setRecord does it).
    const QString& kindText() const { return m_kindText; }
    void updateKindText();
    void setRecord(TRemDataRec rec);

    // The next-due text as shown in column "Zeitpunkt".
    const QString& nextDueText() const { return m_nextDueText; }
    // True unless the text is "n/a".
    bool hasNextDue() const { return m_hasDue; }
    // The due moment (wall-clock date and time, whole seconds); invalid for "n/a".
    QDateTime nextDue() const;
    // The due moment as wall-clock seconds (see WallSeconds); only with hasNextDue().
    qint64 nextDueSeconds() const { return m_dueSeconds; }

    // Sets the moment; fractions of a second are cut off. An invalid moment
    // gives "n/a".
    void setNextDue(const QDateTime& moment);
    // The same for a wall-clock date and time of day.
    void setNextDue(const QDate& date, const QTime& time);
    void setNoDue();
    // Sets the text as it stands; a text that does not read as a date-time
    // becomes "n/a". Returns false in that case.
    bool setNextDueText(const QString& text);

  private:
    QString m_nextDueText = kNoDue;
    QString m_kindText = QStringLiteral("visuell");
    qint64 m_dueSeconds = 0;
    bool m_hasDue = false;
};

// Wall-clock arithmetic. Due moments are local wall-clock times: a daily 08:00
// reminder stays at 08:00 across daylight-saving changes, so moments are
// compared by the date and time of day the clock shows, not by elapsed time.
// Functions that take a moment read only its date() and time(); moments they
// return hold the wall-clock date and time in a Qt::UTC date-time (a plain
// date and time without zone rules, so 02:30 of the spring change exists).
// Show them with DateTimeToText; compare them with WallSeconds.
qint64 WallSeconds(const QDate& date, const QTime& time);
qint64 WallSeconds(const QDateTime& moment);  // moment.date() / moment.time()
qint64 WallMSecs(const QDate& date, const QTime& time);
// Back from wall-clock milliseconds to a date-time holding that date and time.
QDateTime FromWallMSecs(qint64 msecs);
// The wall-clock moment `seconds` after `moment` (snooze, quick reminder).
QDateTime AddWallSeconds(const QDateTime& moment, qint64 seconds);

}  // namespace mw

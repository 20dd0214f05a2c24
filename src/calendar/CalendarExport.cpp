/*
 * Turns a calendar file into JSON for an export. ExportCalendar opens the file, hands its bytes to
 * ReadCalendarText and maps each parsed event through EventToJson, which uses Moment for every
 * date-time and KindText for the recurrence kind. Only the events are written: an event's uid and
 * foreign properties do not appear in the JSON.
 */
#include "calendar/CalendarExport.h"

#include <QFile>
#include <QJsonArray>

#include "calendar/ICalendarFile.h"
#include "storage/RecordFile.h"

namespace mw {

namespace {

// An invalid date-time becomes JSON null rather than an empty string (for example a recurrence
// start without origin year). Valid ones are written to the second, with no zone and no
// milliseconds.
QJsonValue Moment(const QDateTime& moment) {
    return moment.isValid() ? QJsonValue(moment.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")))
                            : QJsonValue(QJsonValue::Null);
}

QString KindText(Recurrence::Kind kind) {
    switch (kind) {
        case Recurrence::Kind::Daily:
            return QStringLiteral("daily");
        case Recurrence::Kind::Monthly:
            return QStringLiteral("monthly");
        case Recurrence::Kind::Yearly:
            break;
    }
    // Yearly ends here, and so does any value outside the enum.
    return QStringLiteral("yearly");
}

}  // namespace

QJsonObject EventToJson(const CalendarEvent& e) {
    QJsonObject o;
    o.insert(QStringLiteral("Caption"), e.Caption);
    o.insert(QStringLiteral("Message"), e.Message);
    o.insert(QStringLiteral("Start"), Moment(e.Start));
    o.insert(QStringLiteral("Finish"), Moment(e.Finish));
    o.insert(QStringLiteral("AllDayEvent"), e.AllDayEvent);
    // Only the low 24 bits count. MakeRgb(255, 244, 188) becomes "#FFF4BC", and 0xFF is
    // zero-padded to "#0000FF".
    o.insert(QStringLiteral("LabelColor"),
             QStringLiteral("#%1").arg(e.LabelColor & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper());
    o.insert(QStringLiteral("State"), e.State);
    o.insert(QStringLiteral("TaskIndex"), e.TaskIndex);
    o.insert(QStringLiteral("TaskComplete"), e.TaskComplete);
    if (!e.RecurrenceInfo) {
        // A single event still carries the key, as null, so every event object has the same
        // top-level keys.
        o.insert(QStringLiteral("recurrence"), QJsonValue(QJsonValue::Null));
        return o;
    }
    const Recurrence& r = *e.RecurrenceInfo;
    QJsonObject rec;
    rec.insert(QStringLiteral("kind"), KindText(r.kind));
    rec.insert(QStringLiteral("periodicity"), r.Periodicity);
    rec.insert(QStringLiteral("yearPeriodicity"), r.YearPeriodicity);
    rec.insert(QStringLiteral("dayNumber"), r.DayNumber);
    rec.insert(QStringLiteral("dayType"), r.dayType == Recurrence::DayType::Day
                                              ? QStringLiteral("day")
                                              : QStringLiteral("everyDay"));
    rec.insert(QStringLiteral("start"), Moment(r.Start));
    rec.insert(QStringLiteral("count"), r.Count);
    rec.insert(QStringLiteral("finish"), Moment(r.Finish));
    QJsonArray removed;
    for (const QDateTime& m : r.removed) {
        removed.append(Moment(m));
    }
    rec.insert(QStringLiteral("removed"), removed);
    o.insert(QStringLiteral("recurrence"), rec);
    return o;
}

QJsonValue ExportCalendar(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // A file that cannot be opened is reported as a LoadError with the path and Qt's error
        // text, and nothing is returned.
        throw LoadError(QStringLiteral("Die Datei %1 kann nicht geöffnet werden: %2")
                            .arg(path, file.errorString()));
    }
    const CalendarContent content = ReadCalendarText(file.readAll(), path);
    QJsonArray events;
    for (const CalendarEvent& e : content.events) {
        events.append(EventToJson(e));
    }
    QJsonObject root;
    root.insert(QStringLiteral("events"), events);
    return root;
}

}  // namespace mw

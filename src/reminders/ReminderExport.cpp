/*
 * Builds the JSON for two command-line outputs, a full export and an agenda. Both read the file
 * into a ReminderList with ReadErinnerungen; the export also opens a RecordReader for the header
 * version. The agenda steps each entry's schedule forward with NextDue on a copy of its record,
 * capped by kMaxAgendaSteps.
 */
#include "reminders/ReminderExport.h"

#include <QJsonArray>
#include <QJsonObject>

#include "reminders/ReminderList.h"
#include "reminders/ReminderSchedule.h"

namespace mw {

namespace {

// The agenda stops looking for a reminder's moments after this many steps (a
// daily reminder stored decades before --from).
constexpr int kMaxAgendaSteps = 5000000;

// Milliseconds are dropped.
QString IsoTime(const QTime& time) {
    return time.toString(QStringLiteral("HH:mm:ss"));
}

// Local date and time as yyyy-MM-ddTHH:mm:ss, with no zone suffix.
QString IsoMoment(const QDateTime& moment) {
    return moment.date().toString(Qt::ISODate) + QLatin1Char('T') + IsoTime(moment.time());
}

QJsonValue DueValue(const ReminderEntry& entry) {
    return entry.hasNextDue() ? QJsonValue(IsoMoment(entry.nextDue())) : QJsonValue(kNoDue);
}

QJsonArray Flags(const auto& flags) {
    QJsonArray array;
    for (bool flag : flags) {
        array.append(flag);
    }
    return array;
}

// Each key is the field's own name. Dates and times go out as ISO text, and the day flags as
// arrays of booleans in stored order.
QJsonObject RecordObject(const TRemDataRec& rec) {
    QJsonObject o;
    o[QStringLiteral("c_ClassID")] = rec.c_ClassID;
    o[QStringLiteral("c_Desc")] = QJsonArray::fromStringList(rec.c_Desc);
    o[QStringLiteral("r_Einmalig")] = rec.r_Einmalig;
    o[QStringLiteral("r_Mehrmalig")] = rec.r_Mehrmalig;
    o[QStringLiteral("e_Datum")] = rec.e_Datum.toString(Qt::ISODate);
    o[QStringLiteral("e_Zeit")] = IsoTime(rec.e_Zeit);
    o[QStringLiteral("e_Jahr")] = rec.e_Jahr;
    o[QStringLiteral("e_Monat")] = rec.e_Monat;
    o[QStringLiteral("e_Tag")] = rec.e_Tag;
    o[QStringLiteral("e_Periode")] = rec.e_Periode;
    o[QStringLiteral("m_TypTakt")] = rec.m_TypTakt;
    o[QStringLiteral("m_TypZeit")] = rec.m_TypZeit;
    o[QStringLiteral("m_Takt")] = rec.m_Takt;
    o[QStringLiteral("m_Zeit")] = IsoTime(rec.m_Zeit);
    o[QStringLiteral("r_Week")] = rec.r_Week;
    o[QStringLiteral("r_Month")] = rec.r_Month;
    o[QStringLiteral("r_DaysData")] =
        QJsonObject{{QStringLiteral("c_Days"), Flags(rec.r_DaysData.c_Days)},
                    {QStringLiteral("m_Days"), Flags(rec.r_DaysData.m_Days)}};
    o[QStringLiteral("c_Akustisch")] = rec.c_Akustisch;
    o[QStringLiteral("c_Visuell")] = rec.c_Visuell;
    o[QStringLiteral("r_Standard")] = rec.r_Standard;
    o[QStringLiteral("r_Individuell")] = rec.r_Individuell;
    o[QStringLiteral("s_Standard")] = rec.s_Standard;
    o[QStringLiteral("s_Individuell")] = rec.s_Individuell;
    o[QStringLiteral("c_Dauer")] = rec.c_Dauer;
    o[QStringLiteral("s_Dauer")] = rec.s_Dauer;
    o[QStringLiteral("v_Fenster")] = rec.v_Fenster;
    o[QStringLiteral("v_Tray")] = rec.v_Tray;
    o[QStringLiteral("e_Nachholen")] = rec.e_Nachholen;
    return o;
}

}  // namespace

QJsonValue ExportErinnerungen(const QString& path) {
    ReminderList list;
    ReadErinnerungen(path, list);
    // The file is opened a second time only to read its header version.
    RecordReader header(path, ReaderKind::Detecting);
    QJsonArray reminders;
    for (int i = 0; i < list.count(); ++i) {
        const ReminderEntry& entry = *list.at(i);
        QJsonObject o;
        o[QStringLiteral("title")] = entry.title;
        o[QStringLiteral("next_due")] = DueValue(entry);
        o[QStringLiteral("kind")] = entry.kindText();
        o[QStringLiteral("record")] = RecordObject(entry.record);
        reminders.append(o);
    }
    QJsonObject result;
    result[QStringLiteral("version")] = header.version();
    result[QStringLiteral("reminders")] = reminders;
    result[QStringLiteral("ColumnToSort_Erinnerungen")] = list.ColumnToSort_Erinnerungen;
    return result;
}

QJsonValue AgendaMoments(const ReminderEntry& entry, int count, const QDateTime& from) {
    QJsonArray moments;
    if (!entry.hasNextDue()) {
        moments.append(kNoDue);
        return moments;
    }
    // Without a valid from, fromSeconds goes unused and every moment is taken.
    const qint64 fromSeconds = from.isValid() ? WallSeconds(from) : 0;
    // The record and the moment as the next-due update leaves them; the entry
    // keeps whole seconds, so each moment is cut to them as well.
    TRemDataRec rec = entry.record;
    qint64 due = entry.nextDueSeconds();
    // Skipped moments still use up steps, and a count of 0 or less leaves the array empty. With
    // count 2 and from after the first moment, step 0 skips that moment and steps 1 and 2 append
    // the next two.
    for (int steps = 0; moments.size() < count && steps < kMaxAgendaSteps; ++steps) {
        if (!from.isValid() || due >= fromSeconds) {
            moments.append(IsoMoment(FromWallMSecs(due * 1000)));
            if (moments.size() >= count) {
                break;
            }
        }
        // Asking from one second after the current moment makes NextDue move past it rather than
        // return it again.
        const QDateTime next = NextDue(rec, FromWallMSecs((due + 1) * 1000));
        if (!next.isValid()) {
            // The closing "n/a" is added only while fewer than count moments are held, so the
            // array never exceeds count.
            moments.append(kNoDue);
            break;
        }
        // Cut to whole seconds, like the entry's own moment.
        due = WallSeconds(next);
    }
    return moments;
}

QJsonValue AgendaErinnerungen(const QString& path, int count, const QDateTime& from) {
    ReminderList list;
    ReadErinnerungen(path, list);
    QJsonArray result;
    for (int i = 0; i < list.count(); ++i) {
        const ReminderEntry& entry = *list.at(i);
        QJsonObject o;
        o[QStringLiteral("title")] = entry.title;
        o[QStringLiteral("c_ClassID")] = entry.record.c_ClassID;
        o[QStringLiteral("moments")] = AgendaMoments(entry, count, from);
        result.append(o);
    }
    return result;
}

}  // namespace mw

/*
 * Imports the old year, birthday and day-planner files of a folder into an EventStore. run opens
 * one update bracket and passes each existing file to its Load step through guarded. On a
 * MessageError, guarded removes the events that step created and restores the counters, so the
 * other files still import. The steps read fields in a fixed order, so every field of a slot must
 * be consumed even when the slot is skipped. Runs of equal entries merge by posting a copy of the
 * last created event with a later Finish.
 */
#include "calendar/LegacyImport.h"

#include <QDir>
#include <QFileInfo>

#include "calendar/EventStore.h"
#include "storage/CodecError.h"
#include "storage/RecordFile.h"

namespace mw {

namespace {

// Versions whose year files carry no holiday state.
const QStringList kNoHolidayState = {
    QStringLiteral("[v1.0]"), QStringLiteral("[v1.1]"), QStringLiteral("[v1.2]"),
    QStringLiteral("[v2.0]"), QStringLiteral("[v2.1]"), QStringLiteral("[v2.2]"),
    QStringLiteral("[v2.3]"), QStringLiteral("[v2.4]"),
};
// Versions whose birthday and planner files carry fewer fields.
const QStringList kOlderDays = {
    QStringLiteral("[v1.0]"), QStringLiteral("[v1.1]"), QStringLiteral("[v1.2]"),
    QStringLiteral("[v2.0]"), QStringLiteral("[v2.1]"), QStringLiteral("[v2.2]"),
};

// Colour for planner slots of the versions in kOlderDays, whose files carry no colour field.
constexpr LabelRgb kPlannerColour = MakeRgb(225, 238, 253);

int ReadInteger(RecordReader& r) {
    const QString text = r.field();
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok) {
        throw LoadError(QStringLiteral("Die Datei %1 enthält keine Zahl in Zeile %2: \"%3\"")
                            .arg(QDir::toNativeSeparators(r.path()))
                            .arg(r.lineNumber() - 1)
                            .arg(text));
    }
    return value;
}

QDateTime Midnight(const QDate& date) {
    return QDateTime(date, QTime(0, 0));
}

}  // namespace

LegacyImport::LegacyImport(QString folder, EventStore& store, QDate today,
                           LegacyImportOptions options)
    : m_folder(std::move(folder)), m_store(store), m_today(today), m_options(std::move(options)) {}

LabelRgb LegacyImport::colour(const QString& text) const {
    LabelRgb rgb = 0;
    if (!ColourFromText(text, m_options.systemColour, rgb)) {
        throw LoadError(QStringLiteral("\"%1\" ist kein gültiger Farbwert.").arg(text));
    }
    return rgb;
}

// Clearing the list first keeps the uids of an earlier file from being removed when this file
// fails. Only MessageError is caught here; any other exception leaves run.
void LegacyImport::guarded(const QString& path, const std::function<void()>& step) {
    m_createdByFile.clear();
    const int createdBefore = m_result.created;
    const std::optional<int> stateBefore = m_result.holidayState;
    try {
        step();
    } catch (const MessageError&) {
        // The file is left out whole; the others are imported.
        for (const QString& uid : m_createdByFile) {
            m_store.remove(uid);
        }
        m_result.created = createdBefore;
        m_result.holidayState = stateBefore;
        m_result.failedFiles.append(path);
    }
    m_createdByFile.clear();
}

// The update bracket lives for the whole run, so the changes of every file, including rolled-back
// ones, fall into one bracket.
LegacyImportResult LegacyImport::run() {
    EventStoreUpdate update(m_store);
    for (int year = 2000; year <= 2020; ++year) {
        const QString y = QString::number(year);
        const QString path = m_folder + y + QStringLiteral("data.mwk");
        if (QFileInfo::exists(path)) {
            guarded(path, [&] { Load_OldCalendar(y); });
        }
    }
    const QString days = m_folder + QStringLiteral("daysdata.mwk");
    if (QFileInfo::exists(days)) {
        guarded(days, [&] { Load_OldBirthdays(); });
    }
    // The planner files: one listing of the folder instead of 7812 lookups.
    // Every name of the listing that is a planner file of 2000 to 2020 (eight
    // digits; month 1 to 12, day 1 to 31) is read; sorted by name, the files
    // come in the order of their dates.
    QStringList names =
        QDir(m_folder).entryList({QStringLiteral("????????.mwk")}, QDir::Files | QDir::Hidden);
    names.sort();
    for (const QString& name : std::as_const(names)) {
        // Without QDir::CaseSensitive, the name filter also matches the extension in other letter
        // cases; this check keeps only ".mwk". Each "?" matches any character, hence the digit
        // check below.
        if (!name.endsWith(QLatin1String(".mwk"))) {
            continue;
        }
        bool digits = true;
        for (int i = 0; i < 8; ++i) {
            digits = digits && name.at(i) >= u'0' && name.at(i) <= u'9';
        }
        if (!digits) {
            continue;
        }
        const int year = name.left(4).toInt();
        const int month = name.mid(4, 2).toInt();
        const int day = name.mid(6, 2).toInt();
        // Days are only checked up to 31, so a name such as 20150231.mwk reaches Load_OldPlanung,
        // which returns without creating events for the invalid date.
        if (year >= 2000 && year <= 2020 && month >= 1 && month <= 12 && day >= 1 && day <= 31) {
            const QString path = m_folder + name;
            guarded(path, [&] { Load_OldPlanung(path); });
        }
    }
    return m_result;
}

void LegacyImport::Load_OldCalendar(const QString& year) {
    const QString path = m_folder + year + QStringLiteral("data.mwk");
    if (!QFileInfo::exists(path)) {
        return;
    }
    RecordReader r(path, ReaderKind::Requiring);
    // Versions not listed start with a holiday-state field. Values outside -1 to 15 are read but
    // dropped. Because the years are read in order, the last valid value is kept.
    if (!r.versionIn(kNoHolidayState)) {
        const int state = ReadInteger(r);
        if (state >= -1 && state <= 15) {
            m_result.holidayState = state;
        }
    }
    const int y = year.toInt();
    QString lastUid;
    for (int month = 1; month <= 12; ++month) {
        for (int day = 1; day <= 31; ++day) {
            const QString text = r.field();
            // An empty text ends the slot after one field. A filled slot has a colour field, which
            // is read before the date check; slots of dates that do not exist still consume it, so
            // the reader stays aligned.
            if (text.isEmpty()) {
                continue;
            }
            const LabelRgb rgb = colour(r.field());
            const QDate date(y, month, day);
            if (!date.isValid()) {
                continue;  // 30 February and the like
            }
            // Empty and invalid days do not reset lastUid, so equal texts merge across gaps. The
            // same caption and colour on 3 and 5 May give one event from 3 May 00:00 to 6 May
            // 00:00. A single day keeps Finish equal to Start.
            const CalendarEvent* last = m_store.find(lastUid);
            if (last && last->Caption == text && last->LabelColor == rgb) {
                CalendarEvent extended = *last;
                extended.Finish = Midnight(date.addDays(1));
                extended.AllDayEvent = true;
                m_store.post(std::move(extended));
                continue;
            }
            CalendarEvent e;
            e.Start = Midnight(date);
            e.Finish = e.Start;
            e.AllDayEvent = true;
            e.Caption = text;
            e.Message = text;
            e.State = -1;
            e.TaskIndex = TaskKind::Appointment;
            e.LabelColor = rgb;
            lastUid = m_store.post(std::move(e));
            m_createdByFile.append(lastUid);
            ++m_result.created;
        }
    }
}

void LegacyImport::Load_OldBirthdays() {
    const QString path = m_folder + QStringLiteral("daysdata.mwk");
    // The whole birthday file is skipped when the folder already has caldata.mwk.
    if (QFileInfo::exists(m_folder + QStringLiteral("caldata.mwk")) || !QFileInfo::exists(path)) {
        return;
    }
    RecordReader r(path, ReaderKind::Requiring);
    const bool originYears = !r.versionIn(kOlderDays);
    for (int month = 1; month <= 12; ++month) {
        for (int day = 1; day <= 31; ++day) {
            const QString text = r.field();
            if (text.isEmpty()) {
                continue;
            }
            const LabelRgb rgb = colour(r.field());
            // Only versions not in kOlderDays carry the origin year. A negative origin counts as
            // none (0).
            int origin = originYears ? ReadInteger(r) : 0;
            if (origin < 0) {
                origin = 0;
            }
            // Example: month 3, day 14 and origin 1980 give Start 14 March 1980 and TaskComplete
            // 1980. Without an origin, today's year is used and TaskComplete stays 0.
            const QDate date(origin > 0 ? origin : m_today.year(), month, day);
            if (!date.isValid()) {
                continue;  // 29 February of a common year, 31 April ...
            }
            CalendarEvent e;
            e.Start = Midnight(date);
            e.Finish = e.Start;
            e.AllDayEvent = true;
            e.Caption = text;
            e.State = -1;
            e.TaskIndex = TaskKind::Birthday;
            e.TaskComplete = origin;
            e.LabelColor = rgb;
            Recurrence rec;
            // Yearly on the birthday: Periodicity holds the month and DayNumber the day. Count -1
            // is neither a positive COUNT nor the 0 that allows UNTIL, so RuleOf sets no end.
            rec.kind = Recurrence::Kind::Yearly;
            rec.DayNumber = day;
            rec.Periodicity = month;
            rec.YearPeriodicity = 1;
            rec.dayType = Recurrence::DayType::Day;
            rec.Count = -1;
            if (origin != 0) {
                rec.Start = Midnight(date);
            }
            e.RecurrenceInfo = rec;
            m_createdByFile.append(m_store.post(std::move(e)));
            ++m_result.created;
        }
    }
}

void LegacyImport::Load_OldPlanung(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    const QDate date(name.mid(0, 4).toInt(), name.mid(4, 2).toInt(), name.mid(6, 2).toInt());
    RecordReader r(path, ReaderKind::Requiring);
    if (!date.isValid()) {
        return;  // a planner file of a day that does not exist
    }
    const bool colours = !r.versionIn(kOlderDays);
    QString lastUid;
    // Each of the 48 half-hour slots starts with its line count. A slot with zero or fewer lines
    // has no further fields; any other slot has that many text fields and, in newer versions, a
    // colour field.
    for (int slot = 1; slot <= 48; ++slot) {
        const int lines = ReadInteger(r);
        if (lines <= 0) {
            continue;
        }
        QStringList parts;
        for (int i = 0; i < lines; ++i) {
            parts.append(r.field());
        }
        const QString text = parts.join(QStringLiteral("\r\n"));
        const LabelRgb rgb = colours ? colour(r.field()) : kPlannerColour;
        // Slot 1 gives 00:00, slot 2 gives 00:30, slot 19 gives 09:00 and slot 48 gives 23:30.
        const QDateTime start(date, QTime((slot + 1) / 2 - 1, slot % 2 == 1 ? 0 : 30));
        const CalendarEvent* last = m_store.find(lastUid);
        // Whole texts are compared, so runs of texts of several lines merge too.
        if (last && last->Message == text && last->LabelColor == rgb) {
            CalendarEvent extended = *last;
            // Finish moves to the end of this slot, spanning any empty slots in between: equal
            // texts in slots 19 and 22 give 09:00 to 11:00. Slot 48 ends at 00:00 of the next day.
            extended.Finish = start.addSecs(1800);
            extended.AllDayEvent = false;
            m_store.post(std::move(extended));
            continue;
        }
        CalendarEvent e;
        e.Start = start;
        e.Finish = start.addSecs(1800);
        e.AllDayEvent = false;
        e.Caption = text.section(QStringLiteral("\r\n"), 0, 0);
        e.Message = text;
        e.State = -1;
        e.TaskIndex = TaskKind::Appointment;
        e.LabelColor = rgb;
        lastUid = m_store.post(std::move(e));
        m_createdByFile.append(lastUid);
        ++m_result.created;
    }
}

}  // namespace mw

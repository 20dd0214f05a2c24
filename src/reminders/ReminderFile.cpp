// The reminder file "remdata.mwk": reading every version of it and writing the
// current one.
#include <QFileInfo>
#include <cmath>
#include <limits>

#include "core/Session.h"
#include "reminders/ReminderList.h"
#include "storage/CodecError.h"
#include "storage/ValueText.h"

namespace mw {

namespace {

const QDate kEpoch(1899, 12, 30);

QStringList Versions(std::initializer_list<const char*> names) {
    QStringList list;
    for (const char* name : names) {
        list << QString::fromLatin1(name);
    }
    return list;
}

// Versions whose times of day are locale time texts.
const QStringList& TimeTextVersions() {
    static const QStringList v = Versions({"[v1.0]", "[v1.1]", "[v1.2]", "[v2.0]", "[v2.1]",
                                           "[v2.2]", "[v2.3]", "[v2.4]", "[v3.0]", "[v3.1]"});
    return v;
}
// Versions without the play-duration lines.
const QStringList& NoDurationVersions() {
    static const QStringList v = Versions({"[v1.0]", "[v1.1]", "[v1.2]", "[v2.0]"});
    return v;
}
// Versions with nothing after e_Jahr.
const QStringList& YearOnlyVersions() {
    static const QStringList v = Versions(
        {"[v1.0]", "[v1.1]", "[v1.2]", "[v2.0]", "[v2.1]", "[v2.2]", "[v2.3]", "[v2.4]", "[v3.0]"});
    return v;
}
// Versions with the weekly flag after e_Monat.
const QStringList& WeeklyFlagVersions() {
    static const QStringList v = Versions({"[v3.1]", "[v3.2]"});
    return v;
}
// Versions without the sort column at the end.
const QStringList& NoSortColumnVersions() {
    static const QStringList v = Versions({"[v1.0]", "[v1.1]", "[v1.2]", "[v2.0]", "[v2.1]"});
    return v;
}

[[noreturn]] void Fail(const RecordReader& reader, const QString& what) {
    throw LoadError(QStringLiteral("%1 (Zeile %2)").arg(what).arg(reader.lineNumber() - 1));
}

int ReadInt32(RecordReader& reader, bool plain) {
    const qint64 value = reader.intField(plain);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        Fail(reader, QStringLiteral("Keine gültige Zahl"));
    }
    return int(value);
}

// The date and time of day of a date-time number, read without building a
// local moment: only the wall-clock parts are kept.
void DaysToMoment(RecordReader& reader, double days, QDate& date, QTime& time) {
    if (!NumberToDateAndTime(days, date, time)) {
        Fail(reader, QStringLiteral("Kein gültiger Zeitpunkt"));
    }
}

// A date-time value whose date the reminder uses; `time` gets its time of
// day (midnight before day 0, where the number's parts do not split so).
QDate ReadDate(RecordReader& reader, bool plain, QTime& time) {
    const double days = reader.dateTimeNumberField(plain);
    QDate date;
    DaysToMoment(reader, days, date, time);
    if (days < 0) {
        time = QTime(0, 0);
    }
    return date;
}

// A time of day: a locale time text in the older versions, a date-time number
// (its fraction) in the newer ones.
// `date` gets the date part of a date-time number (invalid for day 0 and
// for a time text).
QTime ReadTime(RecordReader& reader, bool plain, bool timeText, QDate& date) {
    date = QDate();
    if (!timeText) {
        const double days = reader.dateTimeNumberField(plain);
        QDate day;
        QTime time;
        DaysToMoment(reader, days, day, time);
        if (days >= 1) {
            date = day;
        }
        return time;
    }
    const QString text = reader.field(plain).trimmed();
    // The time text alone, in the locale's long form, then with one-digit
    // hours, then without seconds (a date in front of it would not read in
    // locales whose short date holds blanks, such as "d. M. yyyy").
    const QLocale locale = AppLocale();
    auto lenient = [](QString format) {
        format.replace(QLatin1String("HH"), QLatin1String("H"));
        format.replace(QLatin1String("hh"), QLatin1String("h"));
        return format;
    };
    QTime time;
    for (const QString& format : {LongTimeFormat(), lenient(LongTimeFormat()),
                                  lenient(locale.timeFormat(QLocale::ShortFormat))}) {
        if (!text.isEmpty() && !time.isValid()) {
            time = locale.toTime(text, format);
        }
    }
    if (!time.isValid()) {
        Fail(reader, QStringLiteral("Keine gültige Uhrzeit"));
    }
    return time;
}

// The next-due field: "n/a" or a date-time number that must be a valid moment.
void ReadNextDue(RecordReader& reader, bool plain, ReminderEntry& entry) {
    const QString text = reader.field(plain);
    if (text == kNoDue) {
        entry.setNoDue();
        return;
    }
    double days = 0;
    if (!TextToDateTimeNumber(text, days)) {
        Fail(reader, QStringLiteral("Kein gültiger Zeitpunkt"));
    }
    QDate date;
    QTime time;
    DaysToMoment(reader, days, date, time);
    entry.setNextDue(date, time);
}

double DateNumber(const QDate& date) {
    return date.isValid() ? double(kEpoch.daysTo(date)) : 0.0;
}

double TimeNumber(const QTime& time) {
    return time.isValid() ? time.msecsSinceStartOfDay() / 86400000.0 : 0.0;
}

}  // namespace

void ReminderList::read(RecordReader& reader) {
    const QString& version = reader.version();
    const bool plain = version == QLatin1String("[v1.0]");
    const bool timeText = reader.versionIn(TimeTextVersions());
    const bool hasDuration = !reader.versionIn(NoDurationVersions());
    const bool hasYear = !plain;
    const bool weeklyFlag = reader.versionIn(WeeklyFlagVersions());
    const bool hasMonthDayPeriod = !weeklyFlag && !reader.versionIn(YearOnlyVersions());
    const bool hasSortColumn = !reader.versionIn(NoSortColumnVersions());

    // A headerless file holds its count as plain text; with a header the count
    // line is always encoded.
    const qint64 n = reader.intField(reader.headerless());
    for (qint64 i = 0; i < n; ++i) {
        auto entry = std::make_unique<ReminderEntry>();
        TRemDataRec& rec = entry->record;
        entry->title = reader.field(plain);
        ReadNextDue(reader, plain, *entry);
        rec.c_ClassID = reader.field(plain);
        const qint64 lines = reader.intField(plain);
        for (qint64 k = 0; k < lines; ++k) {
            rec.c_Desc << reader.field(plain);
        }
        rec.r_Einmalig = reader.flagField(plain);
        rec.r_Mehrmalig = reader.flagField(plain);
        rec.e_Datum = ReadDate(reader, plain, rec.e_DatumTime);
        rec.e_Zeit = ReadTime(reader, plain, timeText, rec.e_ZeitDate);
        rec.m_TypTakt = reader.flagField(plain);
        rec.m_Takt = ReadInt32(reader, plain);
        rec.m_TypZeit = reader.flagField(plain);
        rec.m_Zeit = ReadTime(reader, plain, timeText, rec.m_ZeitDate);
        rec.r_Week = reader.flagField(plain);
        rec.r_Month = reader.flagField(plain);
        for (bool& day : rec.r_DaysData.c_Days) {
            day = reader.flagField(plain);
        }
        // Each day of the month stands on its own: a line that does not read
        // leaves that day unselected.
        for (bool& day : rec.r_DaysData.m_Days) {
            try {
                day = reader.flagField(plain);
            } catch (const MessageError&) {  // LoadError or CodecError
                day = false;
            }
        }
        rec.c_Akustisch = reader.flagField(plain);
        rec.c_Visuell = reader.flagField(plain);
        rec.r_Standard = reader.flagField(plain);
        rec.r_Individuell = reader.flagField(plain);
        rec.s_Standard = reader.field(plain);
        rec.s_Individuell = reader.field(plain);
        if (hasDuration) {
            rec.c_Dauer = reader.flagField(plain);
            rec.s_Dauer = ReadInt32(reader, plain);
        } else {
            rec.c_Dauer = false;
            rec.s_Dauer = 5;
        }
        rec.v_Fenster = reader.flagField(plain);
        rec.v_Tray = reader.flagField(plain);
        rec.e_Nachholen = reader.flagField(plain);
        rec.e_Jahr = hasYear ? reader.flagField(plain) : false;
        rec.e_Monat = false;
        rec.e_Tag = false;
        rec.e_Periode = 1;
        if (weeklyFlag) {
            rec.e_Monat = reader.flagField(plain);
            if (reader.flagField(plain)) {
                // A weekly reminder: every 7 days.
                rec.e_Periode = 7;
                reader.rawLine();
                rec.e_Tag = true;
            } else {
                rec.e_Tag = reader.flagField(plain);
            }
        } else if (hasMonthDayPeriod) {
            rec.e_Monat = reader.flagField(plain);
            rec.e_Tag = reader.flagField(plain);
            rec.e_Periode = ReadInt32(reader, plain);
        }
        entry->updateKindText();
        m_entries.push_back(std::move(entry));
    }
    if (hasSortColumn && !reader.atEnd()) {
        ColumnToSort_Erinnerungen = ReadInt32(reader, false);
    }
    sort();
}

LoadOutcome ReminderList::Load_Erinnerungen() {
    if (!m_session) {
        return LoadOutcome::Missing;
    }
    return Load_Erinnerungen(filePath(), m_session->prompter());
}

LoadOutcome ReminderList::Load_Erinnerungen(const QString& path, Prompter& prompter) {
    const LoadOutcome outcome = LoadWithRecovery(
        path, ReaderKind::Detecting, prompter, [this](RecordReader& reader) { read(reader); },
        [this] { Delete_Erinnerung(QString(), true); });
    emit changed();
    return outcome;
}

QByteArray ReminderList::fileContent(const ReminderEntry* Item, const QString& S) const {
    RecordWriter writer(QString{});
    writer.header();
    writer.intField(count());
    for (const auto& entry : m_entries) {
        const TRemDataRec& rec = entry->record;
        writer.field(entry.get() == Item ? S : entry->title);
        writer.field(entry->hasNextDue() ? DateTimeNumberToText(DateTimeToNumber(entry->nextDue()))
                                         : kNoDue);
        writer.field(rec.c_ClassID);
        writer.intField(rec.c_Desc.size());
        for (const QString& line : rec.c_Desc) {
            writer.field(line);
        }
        writer.flagField(rec.r_Einmalig);
        writer.flagField(rec.r_Mehrmalig);
        writer.dateTimeNumberField(DateNumber(rec.e_Datum) + TimeNumber(rec.e_DatumTime));
        writer.dateTimeNumberField(DateNumber(rec.e_ZeitDate) + TimeNumber(rec.e_Zeit));
        writer.flagField(rec.m_TypTakt);
        writer.intField(rec.m_Takt);
        writer.flagField(rec.m_TypZeit);
        writer.dateTimeNumberField(DateNumber(rec.m_ZeitDate) + TimeNumber(rec.m_Zeit));
        writer.flagField(rec.r_Week);
        writer.flagField(rec.r_Month);
        for (bool day : rec.r_DaysData.c_Days) {
            writer.flagField(day);
        }
        for (bool day : rec.r_DaysData.m_Days) {
            writer.flagField(day);
        }
        writer.flagField(rec.c_Akustisch);
        writer.flagField(rec.c_Visuell);
        writer.flagField(rec.r_Standard);
        writer.flagField(rec.r_Individuell);
        writer.field(rec.s_Standard);
        writer.field(rec.s_Individuell);
        writer.flagField(rec.c_Dauer);
        writer.intField(rec.s_Dauer);
        writer.flagField(rec.v_Fenster);
        writer.flagField(rec.v_Tray);
        writer.flagField(rec.e_Nachholen);
        writer.flagField(rec.e_Jahr);
        writer.flagField(rec.e_Monat);
        writer.flagField(rec.e_Tag);
        writer.intField(rec.e_Periode);
    }
    writer.intField(ColumnToSort_Erinnerungen);
    return writer.content();
}

void ReminderList::Save_Erinnerungen(const ReminderEntry* Item, const QString& S) {
    if (!m_session) {
        return;
    }
    m_unsaved = true;
    Save_Erinnerungen(filePath(), m_session->CreateCopies, Item, S);
    m_unsaved = false;
}

void ReminderList::Save_Erinnerungen(const QString& path, bool createCopies,
                                     const ReminderEntry* Item, const QString& S) const {
    WriteFileAtomically(path, fileContent(Item, S), createCopies);
}

void ReadErinnerungen(const QString& path, ReminderList& into) {
    if (!QFileInfo::exists(path)) {
        throw LoadError(QStringLiteral("Die Datei %1 existiert nicht.").arg(path));
    }
    RecordReader reader(path, ReaderKind::Detecting);
    into.read(reader);
}

}  // namespace mw

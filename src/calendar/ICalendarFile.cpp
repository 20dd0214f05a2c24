/*
 * Converts calendar events to and from iCalendar text through libical. On writing,
 * WriteCalendarText builds a VCALENDAR, and AddEvent adds one VEVENT per event. Standard
 * properties carry what other programs understand, while X- properties carry the fields iCalendar
 * lacks: label color, state, task values, the editor's recurrence and millisecond start and finish
 * times. On reading, ReadCalendarText rejects the whole text through Fail (a thrown LoadError) as
 * soon as libical reports any error. It then reads each plain VEVENT with ReadEvent, which prefers
 * the X- values over the standard ones. Everything else is kept as raw text in CalendarContent, so
 * a later write can emit it again.
 */
#include "calendar/ICalendarFile.h"

#include <QDir>
#include <QSet>
#include <memory>

#include "calendar/EventStore.h"
#include "calendar/IcalConvert.h"
#include "storage/RecordFile.h"

namespace mw {

namespace {

const char* const kProdId = "-//Valdrix Software//Merkwerk 3.3//DE";
const char* const kColor = "X-MERKWERK-LABELCOLOR";
const char* const kState = "X-MERKWERK-STATE";
const char* const kTaskIndex = "X-MERKWERK-TASKINDEX";
const char* const kTaskComplete = "X-MERKWERK-TASKCOMPLETE";
const char* const kRecurrence = "X-MERKWERK-RECURRENCE";
const char* const kAllDay = "X-MERKWERK-ALLDAY";
const char* const kExactStart = "X-MERKWERK-START";
const char* const kExactFinish = "X-MERKWERK-FINISH";

const QString kMomentFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz");

// icalcomponent_free releases a component together with every child added to it, so a Component
// owning the root also owns each event added to that root.
struct ComponentDeleter {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentDeleter>;

// Copies a buffer returned by libical's _r functions and then releases it. Pass only such buffers,
// because the text is freed here.
QString TakeText(char* text) {
    const QString result = QString::fromUtf8(text);
    icalmemory_free_buffer(text);
    return result;
}

// Texts keep line breaks as CR LF; iCalendar has LF ("\n" escaped).
QByteArray ToIcalText(const QString& text) {
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.toUtf8();
}

// Collapses CR LF to LF first, so the following LF-to-CR-LF step cannot produce CR CR LF.
QString FromIcalText(const char* text) {
    QString t = QString::fromUtf8(text);
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return t;
}

// An invalid moment is written as "-", which ReadMoment turns back into an invalid QDateTime.
QString MomentText(const QDateTime& moment) {
    return moment.isValid() ? moment.toString(kMomentFormat) : QStringLiteral("-");
}

// The digits text[at] to text[at + n - 1] as a number, or -1.
int Digits(const QString& text, qsizetype at, int n) {
    int value = 0;
    for (int i = 0; i < n; ++i) {
        const char16_t c = text[at + i].unicode();
        if (c < u'0' || c > u'9') {
            return -1;
        }
        value = value * 10 + (c - u'0');
    }
    return value;
}

// Returns true for "-" while leaving moment invalid, so callers that need a real moment must also
// test isValid.
bool ReadMoment(const QString& text, QDateTime& moment) {
    if (text == QLatin1String("-")) {
        moment = QDateTime();
        return true;
    }
    // The form this file writes is read directly (QDateTime::fromString costs
    // a hundred times more); any other text goes through fromString.
    if (text.size() == 23 && text[4] == u'-' && text[7] == u'-' && text[10] == u'T' &&
        text[13] == u':' && text[16] == u':' && text[19] == u'.') {
        const QDate date(Digits(text, 0, 4), Digits(text, 5, 2), Digits(text, 8, 2));
        const QTime time(Digits(text, 11, 2), Digits(text, 14, 2), Digits(text, 17, 2),
                         Digits(text, 20, 3));
        if (date.isValid() && time.isValid()) {
            moment = QDateTime(date, time);
            // A local time that the time zone skips can come back shifted or invalid. Such text
            // falls through to fromString instead of being accepted with a changed time.
            if (moment.isValid() && moment.time() == time) {
                return true;
            }
        }
    }
    // Non-digit fields make Digits return -1, which makes the QDate or QTime invalid and also
    // leads here.
    moment = QDateTime::fromString(text, kMomentFormat);
    return moment.isValid();
}

// The value is written as UTF-8; name is the X- name from the constants above.
void AddX(icalcomponent* event, const char* name, const QString& value) {
    icalproperty* p = icalproperty_new_x(value.toUtf8().constData());
    icalproperty_set_x_name(p, name);
    icalcomponent_add_property(event, p);
}

// iCalendar DATE-TIME values hold whole seconds, so a moment with milliseconds needs an extra X-
// property to survive a round trip.
bool WholeSeconds(const QDateTime& moment) {
    return moment.time().msec() == 0;
}

// Yearly, and any value outside the three kinds, gives "YEARLY".
const char* KindName(Recurrence::Kind kind) {
    switch (kind) {
        case Recurrence::Kind::Daily:
            return "DAILY";
        case Recurrence::Kind::Monthly:
            return "MONTHLY";
        case Recurrence::Kind::Yearly:
            break;
    }
    return "YEARLY";
}

// The recurrence values as the editors set them, in one X- value without
// separators iCalendar would escape.
QString RecurrenceText(const Recurrence& r) {
    return QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
        .arg(QLatin1String(KindName(r.kind)))
        .arg(r.Periodicity)
        .arg(r.YearPeriodicity)
        .arg(r.DayNumber)
        .arg(r.dayType == Recurrence::DayType::Day ? QStringLiteral("DAY")
                                                   : QStringLiteral("EVERYDAY"))
        .arg(MomentText(r.Start))
        .arg(r.Count)
        .arg(MomentText(r.Finish));
}

// An event without a uid gets a fresh one in the output only; the event itself is const and stays
// unchanged.
void AddEvent(icalcomponent* calendar, const CalendarEvent& e, const icaltimetype& stamp) {
    icalcomponent* v = icalcomponent_new(ICAL_VEVENT_COMPONENT);
    const QString uid = e.uid.isEmpty() ? EventStore::NewUid() : e.uid;
    icalcomponent_add_property(v, icalproperty_new_uid(uid.toUtf8().constData()));
    icalcomponent_add_property(v, icalproperty_new_dtstamp(stamp));

    // All-day events are DATE values when both ends lie at midnight.
    const bool dates = ical::UsesDateValues(e);
    // The mark is written only when AllDayEvent differs from the DATE choice. The reader sets
    // AllDayEvent when the start is a DATE or the mark is present.
    if (e.AllDayEvent != dates) {
        AddX(v, kAllDay, QStringLiteral("TRUE"));
    }
    icalcomponent_add_property(v, icalproperty_new_dtstart(ical::FromDateTime(e.Start, dates)));
    if (!WholeSeconds(e.Start)) {
        AddX(v, kExactStart, MomentText(e.Start));
    }
    // DTEND must lie after DTSTART; a zero-length event keeps its end here.
    if (e.Finish > e.Start) {
        icalcomponent_add_property(v, icalproperty_new_dtend(ical::FromDateTime(e.Finish, dates)));
        if (!WholeSeconds(e.Finish)) {
            AddX(v, kExactFinish, MomentText(e.Finish));
        }
    } else {
        AddX(v, kExactFinish, MomentText(e.Finish));
    }
    if (!e.Caption.isEmpty()) {
        icalcomponent_add_property(v, icalproperty_new_summary(ToIcalText(e.Caption).constData()));
    }
    if (!e.Message.isEmpty()) {
        icalcomponent_add_property(v,
                                   icalproperty_new_description(ToIcalText(e.Message).constData()));
    }
    // RRULE and EXDATE serve other programs. ReadEvent prefers the X- recurrence text when it is
    // present and takes the exceptions from EXDATE only.
    if (e.isPattern()) {
        icalcomponent_add_property(v, icalproperty_new_rrule(ical::RuleOf(e)));
        for (const QDateTime& removed : e.RecurrenceInfo->removed) {
            icalcomponent_add_property(v,
                                       icalproperty_new_exdate(ical::FromDateTime(removed, dates)));
        }
        AddX(v, kRecurrence, RecurrenceText(*e.RecurrenceInfo));
    }
    // Only the low 24 bits are kept, as six upper-case hex digits; for example 0xFF8000 becomes
    // "#FF8000". The reader requires exactly "#" plus six characters.
    AddX(v, kColor,
         QStringLiteral("#%1").arg(e.LabelColor & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper());
    AddX(v, kState, QString::number(e.State));
    AddX(v, kTaskIndex, QString::number(e.TaskIndex));
    AddX(v, kTaskComplete, QString::number(e.TaskComplete));
    // Properties kept from an earlier read are parsed again; text libical cannot parse is dropped
    // without a message.
    for (const QString& raw : e.foreignProperties) {
        if (icalproperty* p = icalproperty_new_from_string(raw.toUtf8().constData())) {
            icalcomponent_add_property(v, p);
        }
    }
    icalcomponent_add_component(calendar, v);
}

// Always throws, so callers need no value after calling it. The message embeds the path with
// native separators.
[[noreturn]] void Fail(const QString& path, const QString& why) {
    throw LoadError(QStringLiteral("Die Datei %1 ist keine lesbare Kalenderdatei: %2")
                        .arg(QDir::toNativeSeparators(path), why));
}

// Surrounding spaces are ignored; any other text that is not an integer aborts the load and names
// the field.
int ReadInt(const QString& path, const QString& text, const char* what) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok) {
        Fail(path, QStringLiteral("%1 \"%2\"").arg(QLatin1String(what), text));
    }
    return value;
}

// Expects exactly the eight space-separated fields RecurrenceText writes. A wrong count, an
// unknown kind or day type, a bad number or an unreadable moment aborts the load.
Recurrence ReadRecurrenceText(const QString& path, const QString& text) {
    const QStringList parts = text.split(QLatin1Char(' '));
    if (parts.size() != 8) {
        Fail(path, QStringLiteral("Wiederholung \"%1\"").arg(text));
    }
    Recurrence r;
    if (parts[0] == QLatin1String("DAILY")) {
        r.kind = Recurrence::Kind::Daily;
    } else if (parts[0] == QLatin1String("MONTHLY")) {
        r.kind = Recurrence::Kind::Monthly;
    } else if (parts[0] == QLatin1String("YEARLY")) {
        r.kind = Recurrence::Kind::Yearly;
    } else {
        Fail(path, QStringLiteral("Wiederholung \"%1\"").arg(text));
    }
    r.Periodicity = ReadInt(path, parts[1], "Wiederholung");
    r.YearPeriodicity = ReadInt(path, parts[2], "Wiederholung");
    r.DayNumber = ReadInt(path, parts[3], "Wiederholung");
    if (parts[4] == QLatin1String("DAY")) {
        r.dayType = Recurrence::DayType::Day;
    } else if (parts[4] == QLatin1String("EVERYDAY")) {
        r.dayType = Recurrence::DayType::EveryDay;
    } else {
        Fail(path, QStringLiteral("Wiederholung \"%1\"").arg(text));
    }
    r.Count = ReadInt(path, parts[6], "Wiederholung");
    if (!ReadMoment(parts[5], r.Start) || !ReadMoment(parts[7], r.Finish)) {
        Fail(path, QStringLiteral("Wiederholung \"%1\"").arg(text));
    }
    return r;
}

// libical fills unused BY list entries with ICAL_RECURRENCE_ARRAY_MAX, so a first entry equal to
// it means the list is empty.
bool ListSet(const short* list) {
    return list[0] != ICAL_RECURRENCE_ARRAY_MAX;
}

// True only when the list holds exactly one entry.
bool OneValue(const short* list) {
    return list[0] != ICAL_RECURRENCE_ARRAY_MAX && list[1] == ICAL_RECURRENCE_ARRAY_MAX;
}

// The recurrence of an RRULE written by another program: the forms the
// calendar has (daily, monthly on a day of the month, yearly on a date).
Recurrence RecurrenceFromRule(const QString& path, const icalrecurrencetype& rule,
                              const QDateTime& start) {
    Recurrence r;
    const bool otherParts = ListSet(rule.by_second) || ListSet(rule.by_minute) ||
                            ListSet(rule.by_hour) || ListSet(rule.by_day) ||
                            ListSet(rule.by_year_day) || ListSet(rule.by_week_no) ||
                            ListSet(rule.by_set_pos);
    const int interval = qMax(1, int(rule.interval));
    bool ok = !otherParts;
    switch (rule.freq) {
        case ICAL_DAILY_RECURRENCE:
            ok = ok && !ListSet(rule.by_month) && !ListSet(rule.by_month_day);
            r.kind = Recurrence::Kind::Daily;
            r.Periodicity = interval;
            r.dayType = Recurrence::DayType::EveryDay;
            r.DayNumber = start.date().day();
            break;
        case ICAL_MONTHLY_RECURRENCE:
            ok = ok && !ListSet(rule.by_month) &&
                 (!ListSet(rule.by_month_day) || OneValue(rule.by_month_day));
            r.kind = Recurrence::Kind::Monthly;
            r.Periodicity = interval;
            r.DayNumber = ListSet(rule.by_month_day) ? rule.by_month_day[0] : start.date().day();
            break;
        case ICAL_YEARLY_RECURRENCE:
            ok = ok && (!ListSet(rule.by_month) || OneValue(rule.by_month)) &&
                 (!ListSet(rule.by_month_day) || OneValue(rule.by_month_day));
            r.kind = Recurrence::Kind::Yearly;
            r.YearPeriodicity = interval;
            r.Periodicity = ListSet(rule.by_month) ? rule.by_month[0] : start.date().month();
            r.DayNumber = ListSet(rule.by_month_day) ? rule.by_month_day[0] : start.date().day();
            break;
        default:
            ok = false;
            break;
    }
    if (!ok) {
        char* text = icalrecurrencetype_as_string_r(const_cast<icalrecurrencetype*>(&rule));
        Fail(path, QStringLiteral("Wiederholung %1").arg(TakeText(text)));
    }
    r.Start = start;
    // COUNT sets Count, UNTIL sets Count 0 and Finish, and a rule with neither gets Count -1.
    if (rule.count > 0) {
        r.Count = rule.count;
    } else if (!icaltime_is_null_time(rule.until)) {
        r.Count = 0;
        r.Finish = ical::ToDateTime(rule.until);
    } else {
        r.Count = -1;
    }
    return r;
}

// The whole property line without folding and line end.
QString RawProperty(icalproperty* p) {
    QString raw = TakeText(icalproperty_as_ical_string_r(p));
    raw.replace(QLatin1String("\r\n "), QString());
    raw.replace(QLatin1String("\r\n\t"), QString());
    while (raw.endsWith(QLatin1Char('\n')) || raw.endsWith(QLatin1Char('\r'))) {
        raw.chop(1);
    }
    return raw;
}

// A missing or unusable DTSTART aborts the load. Whether the start is a DATE decides the default
// length and sets the all-day flag.
CalendarEvent ReadEvent(const QString& path, icalcomponent* v) {
    CalendarEvent e;
    std::optional<Recurrence> fromX;
    std::optional<icalrecurrencetype> rule;
    QList<icaltimetype> exdates;
    QDateTime exactStart;
    QDateTime exactFinish;
    bool hasExactFinish = false;
    bool allDayMark = false;
    bool hasEnd = false;
    bool hasDuration = false;

    const icaltimetype dtstart = icalcomponent_get_dtstart(v);
    if (icaltime_is_null_time(dtstart)) {
        Fail(path, QStringLiteral("Ereignis ohne Beginn"));
    }
    e.Start = ical::ToDateTime(dtstart);
    if (!e.Start.isValid()) {
        Fail(path, QStringLiteral("Ereignis mit ungültigem Beginn"));
    }
    const bool dates = dtstart.is_date != 0;

    // The properties are collected before any is read, so the loop below does not rely on
    // libical's property cursor while its calls look things up in the component.
    std::vector<icalproperty*> properties;
    for (icalproperty* p = icalcomponent_get_first_property(v, ICAL_ANY_PROPERTY); p;
         p = icalcomponent_get_next_property(v, ICAL_ANY_PROPERTY)) {
        properties.push_back(p);
    }
    for (icalproperty* p : properties) {
        switch (icalproperty_isa(p)) {
            case ICAL_UID_PROPERTY:
                e.uid = ical::Text(icalproperty_get_uid(p));
                break;
            // DTSTART has already been read, and DTSTAMP is written anew from the save time, so
            // neither is kept.
            case ICAL_DTSTAMP_PROPERTY:
            case ICAL_DTSTART_PROPERTY:
                break;
            // DTEND and DURATION are only noted here; their values are read after the loop.
            case ICAL_DTEND_PROPERTY:
                hasEnd = true;
                break;
            case ICAL_DURATION_PROPERTY:
                hasDuration = true;
                break;
            case ICAL_SUMMARY_PROPERTY:
                e.Caption = FromIcalText(icalproperty_get_summary(p));
                break;
            case ICAL_DESCRIPTION_PROPERTY:
                e.Message = FromIcalText(icalproperty_get_description(p));
                break;
            case ICAL_RRULE_PROPERTY:
                // A second RRULE aborts the load instead of letting one rule replace the other.
                if (rule) {
                    Fail(path, QStringLiteral("Ereignis mit mehreren Wiederholungsregeln"));
                }
                rule = icalproperty_get_rrule(p);
                break;
            case ICAL_EXDATE_PROPERTY:
                exdates.append(icalproperty_get_datetime_with_component(p, v));
                break;
            case ICAL_X_PROPERTY: {
                // Names are compared upper-cased, so X- names written in another case still match.
                const QByteArray name = QByteArray(icalproperty_get_x_name(p)).toUpper();
                const QString value = ical::Text(icalproperty_get_x(p));
                if (name == kColor) {
                    bool ok = false;
                    // Accepts only "#" followed by six hex digits, as AddEvent writes.
                    const uint rgb = value.mid(1).toUInt(&ok, 16);
                    if (!value.startsWith(QLatin1Char('#')) || value.size() != 7 || !ok) {
                        Fail(path, QStringLiteral("Farbe \"%1\"").arg(value));
                    }
                    e.LabelColor = rgb;
                } else if (name == kState) {
                    e.State = ReadInt(path, value, "State");
                } else if (name == kTaskIndex) {
                    e.TaskIndex = ReadInt(path, value, "TaskIndex");
                } else if (name == kTaskComplete) {
                    e.TaskComplete = ReadInt(path, value, "TaskComplete");
                } else if (name == kRecurrence) {
                    fromX = ReadRecurrenceText(path, value);
                } else if (name == kAllDay) {
                    allDayMark = value.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
                } else if (name == kExactStart) {
                    if (!ReadMoment(value, exactStart) || !exactStart.isValid()) {
                        Fail(path, QStringLiteral("Beginn \"%1\"").arg(value));
                    }
                } else if (name == kExactFinish) {
                    if (!ReadMoment(value, exactFinish) || !exactFinish.isValid()) {
                        Fail(path, QStringLiteral("Ende \"%1\"").arg(value));
                    }
                    hasExactFinish = true;
                } else {
                    e.foreignProperties.append(RawProperty(p));
                }
                break;
            }
            default:
                e.foreignProperties.append(RawProperty(p));
                break;
        }
    }

    // The end comes from DTEND, else from DTSTART plus DURATION, else one day after a DATE start
    // or the start itself. Exact X- moments then override both ends.
    if (hasEnd) {
        e.Finish = ical::ToDateTime(icalcomponent_get_dtend(v));
    } else if (hasDuration) {
        e.Finish = e.Start.addSecs(icaldurationtype_as_int(icalcomponent_get_duration(v)));
    } else {
        e.Finish = dates ? e.Start.addDays(1) : e.Start;
    }
    if (exactStart.isValid()) {
        e.Start = exactStart;
    }
    if (hasExactFinish) {
        e.Finish = exactFinish;
    }
    if (!e.Finish.isValid()) {
        Fail(path, QStringLiteral("Ereignis mit ungültigem Ende"));
    }
    e.AllDayEvent = dates || allDayMark;

    if (rule) {
        // The exceptions always come from EXDATE, replacing whatever list the recurrence held, and
        // every EXDATE must give a valid moment.
        Recurrence r = fromX ? *fromX : RecurrenceFromRule(path, *rule, e.Start);
        r.removed.clear();
        for (const icaltimetype& t : exdates) {
            const QDateTime moment = ical::ToDateTime(t);
            if (!moment.isValid()) {
                Fail(path, QStringLiteral("Ausnahme ohne Datum"));
            }
            r.removed.append(moment);
        }
        e.RecurrenceInfo = std::move(r);
    }
    return e;
}

// The text of the first error libical marked in the component tree.
QString FirstError(icalcomponent* c) {
    if (icalproperty* p = icalcomponent_get_first_property(c, ICAL_XLICERROR_PROPERTY)) {
        return ical::Text(icalproperty_get_xlicerror(p));
    }
    std::vector<icalcomponent*> children;
    for (icalcomponent* child = icalcomponent_get_first_component(c, ICAL_ANY_COMPONENT); child;
         child = icalcomponent_get_next_component(c, ICAL_ANY_COMPONENT)) {
        children.push_back(child);
    }
    for (icalcomponent* child : children) {
        const QString text = FirstError(child);
        if (!text.isEmpty()) {
            return text;
        }
    }
    return {};
}

}  // namespace

// Output order is PRODID, VERSION, the kept calendar properties, the events, then the kept
// components.
QByteArray WriteCalendarText(const std::vector<CalendarEvent>& events,
                             const QStringList& foreignComponents,
                             const QStringList& foreignProperties, const QDateTime& stamp) {
    Component calendar(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid(kProdId));
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    for (const QString& raw : foreignProperties) {
        if (icalproperty* p = icalproperty_new_from_string(raw.toUtf8().constData())) {
            icalcomponent_add_property(calendar.get(), p);
        }
    }
    // DTSTAMP is an iCalendar UTC value, so the save time is converted to UTC and given the UTC
    // zone, which makes it print with a trailing Z.
    const QDateTime utc = stamp.toUTC();
    icaltimetype dtstamp = ical::FromDateTime(utc, false);
    dtstamp.zone = icaltimezone_get_utc_timezone();
    for (const CalendarEvent& e : events) {
        AddEvent(calendar.get(), e, dtstamp);
    }
    for (const QString& raw : foreignComponents) {
        if (icalcomponent* c = icalcomponent_new_from_string(raw.toUtf8().constData())) {
            icalcomponent_add_component(calendar.get(), c);
        }
    }
    char* text = icalcomponent_as_ical_string_r(calendar.get());
    const QByteArray bytes(text);
    icalmemory_free_buffer(text);
    return bytes;
}

// Writes the store's events together with everything kept from the file it was read from.
QByteArray WriteCalendarText(const EventStore& store, const QDateTime& stamp) {
    return WriteCalendarText(store.events(), store.foreignComponents(),
                             store.foreignCalendarProperties(), stamp);
}

// Fails early on text that does not start with a VCALENDAR after trimming whitespace. libical
// still parses the untrimmed bytes, and its first component must be a VCALENDAR.
CalendarContent ReadCalendarText(const QByteArray& bytes, const QString& path) {
    const QByteArray trimmed = bytes.trimmed();
    if (!trimmed.startsWith("BEGIN:VCALENDAR")) {
        Fail(path, QStringLiteral("kein iCalendar-Objekt"));
    }
    Component root(icalparser_parse_string(bytes.constData()));
    if (!root || icalcomponent_isa(root.get()) != ICAL_VCALENDAR_COMPONENT) {
        Fail(path, QStringLiteral("kein iCalendar-Objekt"));
    }
    // A single error anywhere in the tree rejects the whole file with libical's first message.
    if (icalcomponent_count_errors(root.get()) > 0) {
        Fail(path, FirstError(root.get()));
    }
    CalendarContent content;
    icalcomponent* calendar = root.get();
    for (icalproperty* p = icalcomponent_get_first_property(calendar, ICAL_ANY_PROPERTY); p;
         p = icalcomponent_get_next_property(calendar, ICAL_ANY_PROPERTY)) {
        const icalproperty_kind kind = icalproperty_isa(p);
        // PRODID and VERSION are dropped because WriteCalendarText always writes its own.
        if (kind != ICAL_PRODID_PROPERTY && kind != ICAL_VERSION_PROPERTY) {
            content.foreignProperties.append(RawProperty(p));
        }
    }
    // The children first: reading an event looks up time zones in the
    // calendar, which moves libical's component cursor.
    std::vector<icalcomponent*> children;
    for (icalcomponent* c = icalcomponent_get_first_component(calendar, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(calendar, ICAL_ANY_COMPONENT)) {
        children.push_back(c);
    }
    QSet<QString> uids;
    for (icalcomponent* c : children) {
        // VEVENTs carrying RECURRENCE-ID are not read as events; they go to the kept components
        // with everything else.
        if (icalcomponent_isa(c) == ICAL_VEVENT_COMPONENT &&
            !icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY)) {
            CalendarEvent e = ReadEvent(path, c);
            // The first event keeps its uid. A later event with the same uid, or one without a
            // uid, gets a new one from NewUid.
            if (e.uid.isEmpty() || uids.contains(e.uid)) {
                e.uid = EventStore::NewUid();
            }
            uids.insert(e.uid);
            content.events.push_back(std::move(e));
        } else {
            // Other components, and changed single occurrences another
            // program wrote, are kept as they are.
            QString raw = TakeText(icalcomponent_as_ical_string_r(c));
            content.foreignComponents.append(raw);
        }
    }
    return content;
}

}  // namespace mw

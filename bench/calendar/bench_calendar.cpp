// The calendar file with 5,000 events (1,000 of them yearly patterns), each
// step beside its baseline in the same run: writing the same bytes plainly
// with fsync, reading the same bytes plainly and parsing them with libical
// alone; the occurrences of a year beside the same list made with every rule
// expanded by libical and every event's length worked out (the way before
// the date forms).
#include <benchmark/benchmark.h>
#include <libical/ical.h>

#include <QFile>
#include <QTemporaryDir>

#include "calendar/EventStore.h"
#include "calendar/ICalendarFile.h"
#include "calendar/RecurrenceExpansion.h"
#include "storage/RecordFile.h"
#include "support/PlainFile.h"

using namespace mw;
using namespace mw::bench;

namespace {

// A fixed stamp passed to the writer, so every call produces the same file bytes.
const QDateTime kStamp(QDate(2027, 3, 14), QTime(10, 30));

// Events spread over the 2,920 days from 2020-01-01. Every fifth one is an all-day birthday in the
// year 1940 + i % 70, with its day capped at 28 so the date exists in every month. For example, i
// = 35 gives 2020-02-05 and a birth date of 1975-02-05. The others last 90 minutes and start
// between 8:00 and 17:00.
std::vector<CalendarEvent> Events() {
    std::vector<CalendarEvent> events;
    for (int i = 0; i < 5000; ++i) {
        CalendarEvent e;
        const QDate day = QDate(2020, 1, 1).addDays(i % 2920);
        e.Caption = QStringLiteral("Termin %1 beim Zahnarzt").arg(i);
        e.Message = e.Caption + QStringLiteral("\r\nZweite Zeile mit Umlauten äöü");
        e.LabelColor = MakeRgb(217, 255, 217);
        if (i % 5 == 0) {  // 1,000 birthdays, yearly since their origin year
            const QDate birth(1940 + i % 70, day.month(), qMin(day.day(), 28));
            e.Start = QDateTime(birth, QTime(0, 0));
            e.Finish = e.Start;
            e.AllDayEvent = true;
            e.TaskIndex = TaskKind::Birthday;
            // The birthday keeps its origin year in TaskComplete.
            e.TaskComplete = birth.year();
            Recurrence r;
            // The yearly rule is given as month and day of the birth date.
            r.Periodicity = birth.month();
            r.DayNumber = birth.day();
            r.Start = e.Start;
            e.RecurrenceInfo = r;
        } else {
            e.Start = QDateTime(day, QTime(8 + i % 10, 0));
            e.Finish = e.Start.addSecs(5400);
            // Every third non-birthday gets a task index from 100 to 117; all the rest get 0.
            e.TaskIndex = i % 3 == 0 ? 100 + i % 18 : 0;
        }
        events.push_back(std::move(e));
    }
    return events;
}

QByteArray FileBytes() {
    // Built once with an empty second and third argument; the sizes that every benchmark reports
    // come from these bytes.
    static const QByteArray bytes = WriteCalendarText(Events(), {}, {}, kStamp);
    return bytes;
}

void SetBytes(benchmark::State& state, int64_t perIteration) {
    PlainFile::SetBytes(state, perIteration);
}

void BM_PlainWriteWithFsync(benchmark::State& state) {
    PlainFile::WriteWithFsync(state, FileBytes());
}

// Times both the formatting and the atomic write; the byte count assumes the store writes as many
// bytes as FileBytes.
void BM_SaveCalendar(benchmark::State& state) {
    QTemporaryDir dir;
    EventStore store;
    store.replaceAll(Events());
    const QString path = dir.filePath("caldata.mwk");
    for (auto _ : state) {
        WriteFileAtomically(path, WriteCalendarText(store, kStamp), true);
    }
    SetBytes(state, FileBytes().size());
}

void BM_PlainRead(benchmark::State& state) {
    PlainFile::Read(state, FileBytes());
}

// The file is written once before the loop; each pass reads it, parses it and hands the events to
// the store, so the replacement is measured too.
void BM_LoadCalendar(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath("caldata.mwk");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(FileBytes());
    f.close();
    EventStore store;
    for (auto _ : state) {
        QFile in(path);
        in.open(QIODevice::ReadOnly);
        CalendarContent content = ReadCalendarText(in.readAll(), path);
        store.replaceAll(std::move(content.events));
    }
    SetBytes(state, FileBytes().size());
}

// The parsing baseline: libical parses the same text (constData ends in a NUL) and nothing is
// built from it.
void BM_LibicalParseOnly(benchmark::State& state) {
    const QByteArray bytes = FileBytes();
    for (auto _ : state) {
        icalcomponent* root = icalparser_parse_string(bytes.constData());
        benchmark::DoNotOptimize(root);
        // Freed in each pass so memory does not grow over the iterations.
        icalcomponent_free(root);
    }
    SetBytes(state, bytes.size());
}

// The occurrences as EventStore::occurrences listed them before: every rule
// through libical, every event's length converted.
QList<CalendarOccurrence> ByLibical(const EventStore& store, const QDateTime& from,
                                    const QDateTime& to) {
    struct Item {
        CalendarOccurrence occurrence;
        std::size_t order;
    };
    std::vector<Item> items;
    for (std::size_t i = 0; i < store.events().size(); ++i) {
        const CalendarEvent& e = store.events()[i];
        // Clamped at zero, so an event whose finish lies before its start gives occurrences of
        // zero length.
        const qint64 length = qMax<qint64>(0, e.Start.secsTo(e.Finish));
        for (const QDateTime& start : OccurrenceStartsByLibical(e, from, to)) {
            CalendarOccurrence o;
            o.uid = e.uid;
            // Occurrences of a pattern keep the event's length, for example 8:00 plus 5,400 s
            // gives 9:30; a single event keeps its own finish.
            o.type = e.isPattern() ? EventType::Occurrence : EventType::Single;
            o.Start = start;
            o.Finish = e.isPattern() ? start.addSecs(length) : e.Finish;
            items.push_back({std::move(o), i});
        }
    }
    // The stable sort keeps occurrences with the same start in event order.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return a.occurrence.Start < b.occurrence.Start;
    });
    QList<CalendarOccurrence> result;
    for (Item& item : items) {
        result.append(std::move(item.occurrence));
    }
    return result;
}

void BM_OccurrencesOfOneYearByLibical(benchmark::State& state) {
    EventStore store;
    store.replaceAll(Events());
    // The same year as in BM_OccurrencesOfOneYear, given as moments, while that benchmark passes
    // dates.
    const QDateTime from(QDate(2027, 1, 1), QTime(0, 0));
    const QDateTime to(QDate(2028, 1, 1), QTime(0, 0));
    std::size_t items = 0;
    for (auto _ : state) {
        const QList<CalendarOccurrence> year = ByLibical(store, from, to);
        items = std::size_t(year.size());
        benchmark::DoNotOptimize(year.data());
    }
    // The counter lets both benchmarks' counts be compared; equal counts show that both lists
    // cover the same occurrences.
    state.counters["occurrences"] = double(items);
}

void BM_OccurrencesOfOneYear(benchmark::State& state) {
    EventStore store;
    store.replaceAll(Events());
    std::size_t items = 0;
    for (auto _ : state) {
        const QList<CalendarOccurrence> year =
            store.occurrences(QDate(2027, 1, 1), QDate(2027, 12, 31));
        items = std::size_t(year.size());
        benchmark::DoNotOptimize(year.data());
    }
    state.counters["occurrences"] = double(items);
}

}  // namespace

// Each step follows or precedes its baseline, so the pairs sit together in the output.
BENCHMARK(BM_PlainWriteWithFsync)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveCalendar)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibicalParseOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadCalendar)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OccurrencesOfOneYearByLibical)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OccurrencesOfOneYear)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

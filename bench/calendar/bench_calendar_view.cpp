// Repainting the calendar's year layout (12 months, 1280 x 1000 pixels) with
// 5,000 appointments and 1,000 yearly birthdays, against the same-run
// baseline of painting the empty view; and the same after the storage
// changed (the occurrences are expanded again). Run it offscreen:
// QT_QPA_PLATFORM=offscreen bench_calendar_view
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QImage>
#include <QPainter>

#include "calendar/EventStore.h"
#include "calendar/ui/CalendarView.h"

using namespace mw;

namespace {

// A fixed today, so every run lays out the same year whatever the system date is.
const QDate kToday(2026, 3, 11);
const QSize kSize(1280, 1000);

// 5,000 appointments: (i * 7919) % 1095 scatters the days over three years from 2024, for example
// i = 1 gives day 254. Every third one is all-day and lasts one to four days; the rest last one
// hour and start between 8:00 and 16:00.
void Fill(EventStore& store) {
    std::vector<CalendarEvent> events;
    for (int i = 0; i < 5000; ++i) {
        CalendarEvent e;
        e.Caption = e.Message = QStringLiteral("Termin %1").arg(i);
        const QDate d = QDate(2024, 1, 1).addDays((i * 7919) % (3 * 365));
        const bool allDay = i % 3 == 0;
        e.Start = QDateTime(d, allDay ? QTime(0, 0) : QTime(8 + i % 9, 0));
        e.Finish = allDay ? e.Start.addDays(1 + i % 4) : e.Start.addSecs(3600);
        e.AllDayEvent = allDay;
        e.TaskIndex = i % 2 ? 0 : 100 + i % 18;
        e.LabelColor = MakeRgb(200 + i % 50, 230, 200);
        events.push_back(e);
    }
    // 1,000 yearly birthdays in the origin years 1950 to 2009, with the month and day taken from
    // the date.
    for (int i = 0; i < 1000; ++i) {
        CalendarEvent b;
        const QDate d = QDate(1950 + i % 60, 1, 1).addDays(i % 365);
        b.Caption = QStringLiteral("Geburtstag %1").arg(i);
        b.Start = b.Finish = QDateTime(d, QTime(0, 0));
        b.AllDayEvent = true;
        b.TaskIndex = TaskKind::Birthday;
        b.TaskComplete = d.year();
        Recurrence r;
        r.kind = Recurrence::Kind::Yearly;
        r.Periodicity = d.month();
        r.DayNumber = d.day();
        r.Start = b.Start;
        b.RecurrenceInfo = r;
        events.push_back(b);
    }
    store.replaceAll(std::move(events));
}

// The empty store gives the baseline; the painting code is the same for all three benchmarks.
void Paint(benchmark::State& state, bool filled, bool changeEachTime) {
    EventStore store;
    if (filled) {
        Fill(store);
    }
    CalendarView view(store);
    view.setToday([] { return kToday; });
    view.resize(kSize);
    view.restoreViewMode(0, kToday);
    // Painting into an image needs no visible window, which is why the offscreen platform is
    // enough.
    QImage image(kSize, QImage::Format_RGB32);
    for (auto _ : state) {
        // An empty update and the change signal each pass: the data stays the same, so only the
        // view's reaction to a change separates this from BM_PaintFullYear.
        if (changeEachTime) {
            store.beginUpdate();
            store.endUpdate();
            emit store.eventsChanged();
        }
        // A new painter each pass, ended at the end of the scope, so every frame is finished
        // inside the measured time.
        QPainter p(&image);
        view.paintView(p, kSize);
    }
}

void BM_PaintEmptyYear(benchmark::State& state) {
    Paint(state, false, false);
}
void BM_PaintFullYear(benchmark::State& state) {
    Paint(state, true, false);
}
void BM_PaintFullYearAfterChange(benchmark::State& state) {
    Paint(state, true, true);
}

}  // namespace

BENCHMARK(BM_PaintEmptyYear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintFullYear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintFullYearAfterChange)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // The application must exist before any widget; it also takes Qt's own options out of argv
    // before the benchmark library reads the rest.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

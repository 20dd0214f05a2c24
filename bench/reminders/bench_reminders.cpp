// One due-test pass of the reminder timer over 10,000 reminders (the timer runs
// it every second; goal: under 1 ms), against the same pass that reads every
// next-due text again and compares second stamps, measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "reminders/ReminderList.h"
#include "reminders/ReminderSchedule.h"
#include "storage/ValueText.h"
#include "support/RatioReporter.h"

using namespace mw;
using namespace mw::bench;

namespace {

constexpr int kReminders = 10000;

const QDateTime& Now() {
    static const QDateTime now(QDate(2026, 3, 10), QTime(12, 0, 0, 250));
    return now;
}

// Every reminder pending, spread over the coming year, so no pass fires.
ReminderList& List() {
    static ReminderList* list = [] {
        auto* l = new ReminderList;
        for (int i = 0; i < kReminders; ++i) {
            TRemDataRec rec;
            rec.c_ClassID = NewClassID();
            rec.e_Datum = QDate(2026, 3, 11).addDays(i % 365);
            l->append(QStringLiteral("Erinnerung %1").arg(i), rec,
                      QDateTime(rec.e_Datum, QTime(i % 24, i % 60, i % 7)));
        }
        return l;
    }();
    return *list;
}

void BM_DueTestPass(benchmark::State& state) {
    ReminderList& list = List();
    int fired = 0;
    for (auto _ : state) {
        RunDueTest(
            list, Now(), [&](const QString&, bool) { ++fired; }, [] {});
        benchmark::DoNotOptimize(fired);
    }
    state.counters["reminders"] = kReminders;
}

// The pass as a reader of the texts would do it: convert each next-due text
// and compare the "ddMMyyHHmmss" stamps of both moments.
void BM_DueTestPassReparsing(benchmark::State& state) {
    ReminderList& list = List();
    int fired = 0;
    for (auto _ : state) {
        const QDateTime now = Now();
        for (int i = 0; i < list.count(); ++i) {
            const ReminderEntry& entry = *list.at(i);
            if (entry.nextDueText() == kNoDue) {
                continue;
            }
            const QDateTime due = TextToDateTime(entry.nextDueText());
            const QString format = QStringLiteral("ddMMyyHHmmss");
            if (due.toString(format) == now.toString(format) || now > due) {
                ++fired;
            }
        }
        benchmark::DoNotOptimize(fired);
    }
    state.counters["reminders"] = kReminders;
}

BENCHMARK(BM_DueTestPass)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DueTestPassReparsing)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // The baseline's time over the pass's.
    RatioReporter reporter(RatioReporter::Clock::Real, [](const RatioReporter& r) {
        const double pass = r.time("BM_DueTestPass");
        const double baseline = r.time("BM_DueTestPassReparsing");
        if (pass > 0 && baseline > 0) {
            std::printf(
                "\nDue-test pass over %d reminders: %.1f us; re-reading the texts: "
                "%.1f us; ratio %.1fx\n",
                kReminders, pass, baseline, baseline / pass);
        }
    });
    return reporter.run(argc, argv);
}

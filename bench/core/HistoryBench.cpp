// Adding one entry to a 10,000-entry history: the whole file is rebuilt each
// time. "Cached" reuses each entry's encoded lines; "ReEncode" encodes every
// entry again (the baseline). Run both and compare their times; the counter
// "ratio" on the cached run is baseline time / cached time, measured in this run.
#include <benchmark/benchmark.h>
#include <QTemporaryDir>
#include <chrono>

#include "core/History.h"

namespace {

constexpr int kEntries = 10000;

mw::History MakeHistory() {
    mw::History h;
    for (int i = 0; i < kEntries; ++i) {
        h.add(QStringLiteral("05.01.2027 08:%1:00").arg(i % 60, 2, 10, QLatin1Char('0')),
              QStringLiteral("Erinnerung"), QStringLiteral("Eintrag Nummer %1").arg(i),
              QStringLiteral("erinnert"));
    }
    return h;
}

double SecondsPerAdd(mw::History& h, bool cached, int rounds) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) {
        h.add(QStringLiteral("05.01.2027 09:00:00"), QStringLiteral("Notiz"), QStringLiteral("Neu"),
              QStringLiteral("erstellt"));
        benchmark::DoNotOptimize(h.content(cached));
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / rounds;
}

void BM_HistoryAdd_ReEncode(benchmark::State& state) {
    mw::History h = MakeHistory();
    for (auto _ : state) {
        h.add(QStringLiteral("05.01.2027 09:00:00"), QStringLiteral("Notiz"), QStringLiteral("Neu"),
              QStringLiteral("erstellt"));
        benchmark::DoNotOptimize(h.content(false));
    }
}

void BM_HistoryAdd_Cached(benchmark::State& state) {
    mw::History h = MakeHistory();
    h.content(true);  // the entries loaded or saved before are encoded once
    for (auto _ : state) {
        h.add(QStringLiteral("05.01.2027 09:00:00"), QStringLiteral("Notiz"), QStringLiteral("Neu"),
              QStringLiteral("erstellt"));
        benchmark::DoNotOptimize(h.content(true));
    }
    // Ratio to the baseline, measured in the same run on the same data.
    mw::History base = MakeHistory();
    mw::History fast = MakeHistory();
    fast.content(true);
    const double reencode = SecondsPerAdd(base, false, 3);
    const double cached = SecondsPerAdd(fast, true, 30);
    state.counters["ratio"] = reencode / cached;
}

// The whole save, with the file written crash-safely and a backup copy.
void BM_HistorySave_Cached(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/hisdata.mwk");
    mw::History h = MakeHistory();
    h.Save_Verlauf(path, true);
    for (auto _ : state) {
        h.add(QStringLiteral("05.01.2027 09:00:00"), QStringLiteral("Notiz"), QStringLiteral("Neu"),
              QStringLiteral("erstellt"));
        h.Save_Verlauf(path, true);
    }
}

}  // namespace

BENCHMARK(BM_HistoryAdd_ReEncode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryAdd_Cached)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistorySave_Cached)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

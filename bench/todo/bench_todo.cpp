// Sorting 10,000 tasks by each of the six columns (as a header click does),
// against sorting the same number of plain integers, measured in the same run.
// The figures at the end are ratios to that baseline.
#include <benchmark/benchmark.h>

#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "support/RandomText.h"
#include "support/RatioReporter.h"
#include "todo/Deadline.h"
#include "todo/TodoSort.h"

using namespace mw;
using namespace mw::bench;

namespace {

constexpr int kTasks = 10000;

// A list as a user might keep it: texts of mixed case with umlauts, twenty
// categories, every priority and a few unknown ones, deadlines over two years,
// some without deadline and a few that are no date.
const std::vector<TodoTask>& Tasks() {
    static const std::vector<TodoTask> tasks = [] {
        RandomText random(
            20270314,
            QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZäöüÄÖÜß "));
        const auto text = [&](int length) { return random.text(length); };
        std::vector<QString> categories;
        for (int i = 0; i < 20; ++i) {
            categories.push_back(text(8));
        }
        std::vector<TodoTask> out;
        for (int i = 0; i < kTasks; ++i) {
            TodoTask t;
            t.text = TodoTask::ComposeText(text(10 + random.bounded(30)), text(random.bounded(80)));
            t.category = categories[std::size_t(random.bounded(20))];
            const int p = random.bounded(52);
            t.priority = p < 50 ? PriorityNames().at(p % 5) : QStringLiteral("Dringend");
            const int d = random.bounded(100);
            t.deadline = d < 15   ? kNoDeadline
                         : d < 17 ? QStringLiteral("irgendwann")
                                  : DeadlineToText(QDate(2026, 1, 1).addDays(random.bounded(730)));
            t.progress = random.bounded(101);
            t.done = t.progress == 100;
            out.push_back(t);
        }
        return out;
    }();
    return tasks;
}

const std::vector<int>& Integers() {
    static const std::vector<int> integers = [] {
        QRandomGenerator random(20270314);
        std::vector<int> out;
        for (int i = 0; i < kTasks; ++i) {
            out.push_back(int(random.bounded(1000000)));
        }
        return out;
    }();
    return integers;
}

// Each iteration sorts the list in the other direction, as a second click on
// the same header does: every pass reorders the whole list.

// The baseline: a stable sort of 10,000 plain integers.
void BM_SortIntegers(benchmark::State& state) {
    std::vector<int> list = Integers();
    bool ascending = false;
    for (auto _ : state) {
        ascending = !ascending;
        if (ascending) {
            std::stable_sort(list.begin(), list.end(), std::less<int>());
        } else {
            std::stable_sort(list.begin(), list.end(), std::greater<int>());
        }
        benchmark::DoNotOptimize(list.data());
    }
}

void BM_SortTasks(benchmark::State& state) {
    const int column = int(state.range(0));
    std::vector<TodoTask> list = Tasks();
    bool ascending = false;
    for (auto _ : state) {
        ascending = !ascending;
        SortTasks(list, column, ascending);
        benchmark::DoNotOptimize(list.data());
    }
}

BENCHMARK(BM_SortIntegers)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SortTasks)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

const char* const kColumnNames[] = {"Status",    "Task",     "Kategorie",
                                    "Priorität", "Deadline", "Fortschritt"};

}  // namespace

int main(int argc, char** argv) {
    // Each column's processor time as a ratio to the integer baseline.
    RatioReporter reporter(RatioReporter::Clock::Cpu, [](const RatioReporter& r) {
        const double baseline = r.time("BM_SortIntegers");
        if (baseline <= 0) {
            return;
        }
        std::printf("\nSorting %d tasks, as a ratio to sorting %d integers (%.1f us):\n", kTasks,
                    kTasks, baseline);
        for (int c = 0; c < 6; ++c) {
            const double t = r.time("BM_SortTasks/" + std::to_string(c));
            std::printf("  column %d %-12s %9.1f us  %6.1fx\n", c, kColumnNames[c], t,
                        t / baseline);
        }
    });
    return reporter.run(argc, argv);
}

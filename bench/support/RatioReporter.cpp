/*
 * Runs Google Benchmark with its console table while keeping each reported run's adjusted CPU or
 * real time under its benchmark name, as the chosen clock says. Finalize calls the summary after
 * the table is done, so time() then sees every run.
 */
#include "RatioReporter.h"

#include <QCoreApplication>

namespace mw::bench {

RatioReporter::RatioReporter(Clock clock, Summary summary)
    : m_clock(clock), m_summary(std::move(summary)) {}

double RatioReporter::time(const std::string& name) const {
    const auto it = m_times.find(name);
    // A name that never reported gives 0, which the summaries test for before dividing.
    return it == m_times.end() ? 0.0 : it->second;
}

int RatioReporter::run(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(this);
    benchmark::Shutdown();
    return 0;
}

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        // A later report under the same name overwrites the earlier one.
        m_times[run.benchmark_name()] =
            m_clock == Clock::Cpu ? run.GetAdjustedCPUTime() : run.GetAdjustedRealTime();
    }
}

void RatioReporter::Finalize() {
    ConsoleReporter::Finalize();
    if (m_summary) {
        m_summary(*this);
    }
}

}  // namespace mw::bench

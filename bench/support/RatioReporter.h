#pragma once

// The console table of Google Benchmark, remembering each run's time by name,
// and at the end a summary the benchmark program writes from those times (its
// ratios to the same-run baseline).

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>

namespace mw::bench {

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    // Processor time (the machine may be shared) or wall-clock time.
    enum class Clock { Cpu, Real };
    using Summary = std::function<void(const RatioReporter&)>;

    RatioReporter(Clock clock, Summary summary);

    // The time of the run named (as the table shows it); 0 when it did not run.
    double time(const std::string& name) const;

    // Runs the benchmarks the command line selects with this reporter, inside
    // a QCoreApplication; the exit status of the program.
    int run(int argc, char** argv);

    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

  private:
    Clock m_clock;
    Summary m_summary;
    std::map<std::string, double> m_times;
};

}  // namespace mw::bench

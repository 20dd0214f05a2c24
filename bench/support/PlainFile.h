#pragma once

// The baselines of the file benchmarks: the same bytes written plainly (one
// write and fsync) and read plainly, with the bytes per second set.

#include <benchmark/benchmark.h>

#include <QByteArray>

namespace mw::bench {

class PlainFile {
  public:
    // Sets the bytes processed: `perIteration` for every iteration.
    static void SetBytes(benchmark::State& state, int64_t perIteration);
    // Writes `bytes` over a temporary file with one write and fsync, each
    // iteration.
    static void WriteWithFsync(benchmark::State& state, const QByteArray& bytes);
    // Reads a temporary file holding `bytes` whole, each iteration.
    static void Read(benchmark::State& state, const QByteArray& bytes);
};

}  // namespace mw::bench

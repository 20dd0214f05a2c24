/*
 * Baselines for the record-file benchmarks: the given bytes are written or read in a fresh
 * temporary directory with no format work, and each function sets the bytes processed so its
 * throughput compares directly with the record-file figures.
 */
#include "PlainFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>

namespace mw::bench {

void PlainFile::SetBytes(benchmark::State& state, int64_t perIteration) {
    // Total bytes over all iterations; Google Benchmark divides this by the elapsed time to show
    // bytes per second.
    state.SetBytesProcessed(state.iterations() * perIteration);
}

void PlainFile::WriteWithFsync(benchmark::State& state, const QByteArray& bytes) {
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("plain.mwk")));
    for (auto _ : state) {
        // The file is truncated and rewritten on every iteration, so each pass costs one full
        // write plus the fsync.
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (::write(fd, bytes.constData(), std::size_t(bytes.size())) != bytes.size()) {
            state.SkipWithError("write failed");
        }
        ::fsync(fd);
        ::close(fd);
    }
    SetBytes(state, bytes.size());
}

void PlainFile::Read(benchmark::State& state, const QByteArray& bytes) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plain.mwk"));
    QFile f(path);
    // The file is written once, before the loop, so only the opening and reading are timed.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        state.SkipWithError("cannot write the file to read");
        return;
    }
    f.close();
    for (auto _ : state) {
        QFile in(path);
        in.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(in.readAll());
    }
    SetBytes(state, bytes.size());
}

}  // namespace mw::bench

// Field codec and record-file throughput, each beside its baseline:
// raw AES-128 CBC encryption of the same bytes, and plain writing/reading of
// the same file bytes.
#include <benchmark/benchmark.h>
#include <cryptopp/aes.h>
#include <cryptopp/modes.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "storage/FieldCodec.h"
#include "storage/RecordFile.h"
#include "support/PlainFile.h"

using namespace mw;
using namespace mw::bench;

namespace {

// Each QChar is two bytes, so `bytes` / 2 letters make up that many bytes; 16 gives "abcdefgh",
// and an odd count rounds down.
QString Text(int bytes) {
    QString t;
    for (int i = 0; i < bytes / 2; ++i)
        t.append(QChar(u'a' + i % 26));
    return t;
}

void SetBytes(benchmark::State& state, int64_t perIteration) {
    PlainFile::SetBytes(state, perIteration);
}

void BM_RawAesCbcEncrypt(benchmark::State& state) {
    const int n = int(state.range(0));
    const uint8_t key[16] = {1, 2, 3};
    const uint8_t iv[16] = {};
    std::vector<uint8_t> in(std::size_t(n), 0x61);
    std::vector<uint8_t> out(std::size_t(n), 0);
    // Keyed once, as the codec keeps its keys: only the chaining is measured.
    CryptoPP::CBC_Mode<CryptoPP::AES>::Encryption cbc(key, 16, iv);
    for (auto _ : state) {
        // Resetting the IV makes every pass encrypt the same bytes from the same start; the sizes
        // 16, 256 and 4096 are whole AES blocks, as CBC without padding needs.
        cbc.Resynchronize(iv);
        cbc.ProcessData(out.data(), in.data(), std::size_t(n));
        benchmark::DoNotOptimize(out.data());
    }
    SetBytes(state, n);
}

void BM_Encode64(benchmark::State& state) {
    const QString text = Text(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(Encode64(text));
    SetBytes(state, state.range(0));
}

void BM_Decode64(benchmark::State& state) {
    // The line is encoded once, outside the loop, so only decoding is timed.
    const QString line = Encode64(Text(int(state.range(0))));
    const QString version = VersionHeader();
    for (auto _ : state)
        benchmark::DoNotOptimize(Decode64(line, version));
    SetBytes(state, state.range(0));
}

constexpr int kFields = 100000;

const QStringList& FieldTexts() {
    // Built once on first use and shared by every record benchmark.
    static const QStringList texts = [] {
        QStringList t;
        for (int i = 0; i < kFields; ++i)
            t.append(QStringLiteral("Feld %1").arg(i));
        return t;
    }();
    return texts;
}

void WriteFields(RecordWriter& w) {
    w.header();
    for (const QString& text : FieldTexts())
        w.field(text);
}

// The writer's content without a commit gives the plain baselines the bytes the record writer
// produces.
QByteArray RecordBytes() {
    RecordWriter w(QStringLiteral("unused"));
    WriteFields(w);
    return w.content();
}

void BM_PlainWriteWithFsync(benchmark::State& state) {
    PlainFile::WriteWithFsync(state, RecordBytes());
}

void BM_SaveRecordFile(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath("remdata.mwk");
    // Argument 0 commits without copies and 1 commits with them.
    const bool copies = state.range(0) != 0;
    for (auto _ : state) {
        RecordWriter w(path);
        WriteFields(w);
        w.commit(copies);
    }
    // The bytes per iteration come from a fresh RecordBytes call after the loop, outside the timed
    // part.
    SetBytes(state, RecordBytes().size());
}

void BM_PlainRead(benchmark::State& state) {
    PlainFile::Read(state, RecordBytes());
}

void BM_LoadRecordFile(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath("remdata.mwk");
    RecordWriter w(path);
    WriteFields(w);
    w.commit(false);
    for (auto _ : state) {
        // Every pass opens a new reader and decodes every field until the end.
        RecordReader r(path, ReaderKind::Detecting);
        while (!r.atEnd())
            benchmark::DoNotOptimize(r.field());
    }
    // The throughput counts the file's size on disk.
    SetBytes(state, QFileInfo(path).size());
}

}  // namespace

BENCHMARK(BM_RawAesCbcEncrypt)->Arg(16)->Arg(256)->Arg(4096);
BENCHMARK(BM_Encode64)->Arg(16)->Arg(256)->Arg(4096);
BENCHMARK(BM_Decode64)->Arg(16)->Arg(256)->Arg(4096);
BENCHMARK(BM_PlainWriteWithFsync)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveRecordFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadRecordFile)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

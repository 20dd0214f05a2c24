// The history of a user with years of data, each figure beside a baseline
// measured in the same run:
// - loading: History::Load_Verlauf over 100,000 fields against reading the same
//   file and hex-decoding and AES-decrypting each field with Crypto++ directly;
//   the counter "peak_per_file_byte" is the load's peak memory (measured in a
//   fresh process) divided by the file's size;
// - adding one entry to a 100,000-entry history (the whole file rewritten
//   crash-safely, with a backup copy) against a plain write of the same bytes
//   with fsync.
// bench/ratios.py prints the ratios of the medians.
#include <benchmark/benchmark.h>
#include <cryptopp/aes.h>
#include <cryptopp/modes.h>
#include <cryptopp/ripemd.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <array>
#include <cstring>
#include <vector>

#include "core/History.h"
#include "storage/FieldCodec.h"
#include "storage/Prompter.h"
#include "storage/RecordFile.h"
#include "support/SilentPrompter.h"

namespace {

const char* const kTypes[] = {"Erinnerung", "Notiz", "Idee", "Termin", "Adresse", "Aufgabe"};
const char* const kActions[] = {"erstellt", "geändert", "gelöscht", "erinnert"};

// A history with realistic texts, newest first.
mw::History MakeHistory(int entries) {
    mw::History h;
    for (int i = 0; i < entries; ++i) {
        h.add(QStringLiteral("%1.%2.20%3 %4:%5:%6")
                  .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                  .arg(1 + i / 28 % 12, 2, 10, QLatin1Char('0'))
                  .arg(15 + i / 336 % 12)
                  .arg(i % 24, 2, 10, QLatin1Char('0'))
                  .arg(i % 60, 2, 10, QLatin1Char('0'))
                  .arg(i * 7 % 60, 2, 10, QLatin1Char('0')),
              QString::fromUtf8(kTypes[i % 6]),
              QStringLiteral("Zahnarzttermin bei Dr. Müller wegen Kontrolle Nr. %1").arg(i),
              QString::fromUtf8(kActions[i % 4]));
    }
    return h;
}

// Files made once per run: 25,000 entries (100,000 fields) and 100,000 entries.
QString HistoryFile(int entries) {
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hisdata%1.mwk").arg(entries));
    if (!QFileInfo::exists(path)) {
        MakeHistory(entries).Save_Verlauf(path, false);
    }
    return path;
}

// Reads the file and turns every field line into its decrypted bytes with
// Crypto++ (hexadecimal by table, AES in its CBC mode keyed once), without
// building texts.
void BM_LoadBaseline(benchmark::State& state) {
    const QString path = HistoryFile(int(state.range(0)));
    uint8_t key[16];
    const QByteArray keyBytes = mw::KeyBytes(mw::FieldKey());
    CryptoPP::RIPEMD128().CalculateDigest(key, reinterpret_cast<const uint8_t*>(keyBytes.data()),
                                          std::size_t(keyBytes.size()));
    const uint8_t iv[16] = {};
    CryptoPP::CBC_Mode<CryptoPP::AES>::Decryption cbc(key, 16, iv);
    static const auto values = [] {
        std::array<uint8_t, 256> t{};
        for (int c = 0; c < 256; ++c)
            t[std::size_t(c)] = uint8_t(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
        return t;
    }();
    std::vector<uint8_t> block;
    for (auto _ : state) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        const QByteArray content = file.readAll();
        const char* p = content.constData();
        const char* end = p + content.size();
        while (p < end) {
            const char* eol = static_cast<const char*>(std::memchr(p, '\r', std::size_t(end - p)));
            if (!eol)
                eol = end;
            const std::size_t n = std::size_t(eol - p) / 2;
            block.resize(n);
            for (std::size_t i = 0; i < n; ++i)
                block[i] = uint8_t(values[uint8_t(p[2 * i])] << 4 | values[uint8_t(p[2 * i + 1])]);
            if (n > 24) {
                cbc.Resynchronize(iv);
                cbc.ProcessData(block.data() + 24, block.data() + 24, (n - 24) / 16 * 16);
            }
            benchmark::DoNotOptimize(block.data());
            p = eol + 2;
        }
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}

// Peak memory of one load in a fresh process, per byte of the file.
double PeakPerFileByte(const QString& path) {
    int fds[2];
    if (::pipe(fds) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        const QByteArray self = QFile::encodeName(QCoreApplication::applicationFilePath());
        const QByteArray arg = "--measure-peak=" + QFile::encodeName(path);
        ::execl(self.constData(), self.constData(), arg.constData(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    char buf[64] = {};
    const ssize_t n = ::read(fds[0], buf, sizeof buf - 1);
    ::close(fds[0]);
    ::waitpid(pid, nullptr, 0);
    return n > 0 ? std::atof(buf) / double(QFileInfo(path).size()) : -1;
}

void BM_LoadHistory(benchmark::State& state) {
    const QString path = HistoryFile(int(state.range(0)));
    mw::bench::SilentPrompter prompter(mw::Prompter::No);
    for (auto _ : state) {
        mw::History h;
        h.Load_Verlauf(path, prompter);
        benchmark::DoNotOptimize(h.entries().size());
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
    state.counters["peak_per_file_byte"] = PeakPerFileByte(path);
}

void BM_PlainWriteWithFsync(benchmark::State& state) {
    mw::History h = MakeHistory(int(state.range(0)));
    h.add(QStringLiteral("01.01.2027 12:00:00"), QStringLiteral("Notiz"), QStringLiteral("Neu"),
          QStringLiteral("erstellt"));
    const QByteArray bytes = h.content(false);
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("plain.mwk")));
    for (auto _ : state) {
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (::write(fd, bytes.constData(), std::size_t(bytes.size())) != bytes.size())
            state.SkipWithError("write failed");
        ::fsync(fd);
        ::close(fd);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

// One entry added to a loaded history and the whole file saved with a backup.
void BM_HistoryAppend(benchmark::State& state) {
    const int entries = int(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hisdata.mwk"));
    QFile::copy(HistoryFile(entries), path);
    mw::bench::SilentPrompter prompter(mw::Prompter::No);
    mw::History h;
    h.Load_Verlauf(path, prompter);
    for (auto _ : state) {
        h.add(QStringLiteral("01.01.2027 12:00:00"), QStringLiteral("Notiz"), QStringLiteral("Neu"),
              QStringLiteral("erstellt"));
        h.Save_Verlauf(path, true);
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}

}  // namespace

BENCHMARK(BM_LoadBaseline)->Arg(25000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadHistory)->Arg(25000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWriteWithFsync)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HistoryAppend)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc == 2 && std::strncmp(argv[1], "--measure-peak=", 15) == 0) {
        // Peak resident memory added by one load, in bytes, on stdout.
        const auto status = [](const char* field) {
            QFile f(QStringLiteral("/proc/self/status"));
            f.open(QIODevice::ReadOnly);
            for (const QByteArray& line : f.readAll().split('\n')) {
                if (line.startsWith(field))
                    return line.mid(int(std::strlen(field)))
                               .trimmed()
                               .split(' ')
                               .first()
                               .toLongLong() *
                           1024;
            }
            return 0LL;
        };
        mw::bench::SilentPrompter prompter(mw::Prompter::No);
        mw::History warm;  // libraries and codec tables in place first
        warm.Load_Verlauf(QStringLiteral("/nonexistent"), prompter);
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5");
        clear.close();
        const long long before = status("VmRSS:");
        {
            mw::History h;
            h.Load_Verlauf(QFile::decodeName(argv[1] + 15), prompter);
            benchmark::DoNotOptimize(h.entries().size());
            const long long peak = status("VmHWM:");
            std::printf("%lld\n", peak - before);
        }
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Login to a password safe of 5,000 entries (master check and loading the
// whole file into the list), against decoding the same lines with the field
// codec alone, measured in the same run. The figure at the end is the ratio.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>

#include "core/Session.h"
#include "passwords/Passwoerter.h"
#include "passwords/PasswordFile.h"
#include "storage/Clock.h"
#include "storage/FieldCodec.h"
#include "storage/Prompter.h"
#include "storage/RecordFile.h"
#include "support/RandomText.h"
#include "support/RatioReporter.h"
#include "support/SilentPrompter.h"

using namespace mw;
using namespace mw::bench;

namespace {

constexpr int kEntries = 5000;
const QString kMaster = QStringLiteral("Bench-Master-2027");

// The data folder with a "pwdata.mwk" of 5,000 entries of typical lengths.
struct Safe {
    QTemporaryDir dir;
    QString path;
    QStringList lines;  // the file's lines, for the baseline

    Safe() {
        path = dir.filePath(kPasswordFileName);
        RandomText random(
            20270314,
            QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789äöü"));
        const auto text = [&](int length) { return random.text(length); };
        std::vector<AccessEntry> entries;
        for (int i = 0; i < kEntries; ++i) {
            entries.push_back({text(8 + random.bounded(20)), text(random.bounded(60)),
                               QStringLiteral("https://") + text(12) + QStringLiteral(".example/"),
                               text(10), text(16),
                               QStringLiteral("Gruppe ") + QString::number(random.bounded(12))});
        }
        RecordWriter w(path);
        WritePasswoerter(w, kMaster, entries);
        w.commit(false);
        RecordReader r(path, ReaderKind::Requiring);
        while (!r.atEnd()) {
            lines << r.rawLine();
        }
    }
};

Safe& TheSafe() {
    static Safe safe;
    return safe;
}

// The baseline: the codec decodes every field line of the file under the
// master password (count line under the field key), nothing else.
void BM_DecodeLines(benchmark::State& state) {
    const Safe& safe = TheSafe();
    for (auto _ : state) {
        FieldDecoder decoder(kMaster);
        QString text;
        qint64 chars = 0;
        decoder.decode(safe.lines.at(0), text);
        chars += text.size();
        chars += Decode64(safe.lines.at(1), QStringLiteral("[v3.3]")).size();
        for (qsizetype i = 2; i < safe.lines.size(); ++i) {
            decoder.decode(safe.lines.at(i), text);
            chars += text.size();
        }
        benchmark::DoNotOptimize(chars);
    }
}

// Login: the master check reads the file, the load reads it again, builds the
// entries and the groups; logout wipes them.
void BM_Login(benchmark::State& state) {
    const Safe& safe = TheSafe();
    FixedClock clock(QDateTime(QDate(2027, 3, 14), QTime(10, 30)));
    SilentPrompter prompter(Prompter::Ok);
    Session session(clock, prompter);
    session.Current_Output = safe.dir.path() + QLatin1Char('/');
    session.Current_User = QStringLiteral("Bench");
    Passwoerter passwords(session);
    for (auto _ : state) {
        if (!passwords.login(kMaster) || passwords.count() != kEntries) {
            state.SkipWithError("login failed");
            break;
        }
        state.PauseTiming();
        passwords.logout();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_DecodeLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Login)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    RatioReporter reporter(RatioReporter::Clock::Cpu, [](const RatioReporter& r) {
        const double baseline = r.time("BM_DecodeLines");
        if (baseline <= 0) {
            return;
        }
        const double login = r.time("BM_Login");
        std::printf(
            "\nLogin to %d entries: %.2f ms, decoding the same lines alone: %.2f ms, "
            "ratio %.2fx\n",
            kEntries, login, baseline, login / baseline);
    });
    return reporter.run(argc, argv);
}

// Loading the reminder file of a large user (2,000 reminders, as the start-up
// benchmark's user has), against a baseline that reads the same file and
// decodes every field line with the field codec, building no reminders.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>

#include "reminders/ReminderList.h"
#include "storage/FieldCodec.h"
#include "support/LargeUserReminders.h"
#include "support/RatioReporter.h"
#include "support/SilentPrompter.h"

using namespace mw;
using namespace mw::bench;

namespace {

constexpr int kReminders = 2000;

// Made once per run, as bench_makeuser makes the large user's file.
QString ReminderFile() {
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("remdata.mwk"));
    if (!QFileInfo::exists(path)) {
        ReminderList list;
        AddLargeUserReminders(list, kReminders, QDate(2030, 1, 1));
        list.Save_Erinnerungen(path, false);
    }
    return path;
}

void BM_LoadReminders(benchmark::State& state) {
    const QString path = ReminderFile();
    SilentPrompter prompter(Prompter::Button::No);
    for (auto _ : state) {
        ReminderList list;
        list.Load_Erinnerungen(path, prompter);
        if (list.count() != kReminders) {
            state.SkipWithError("the file did not load");
            break;
        }
        benchmark::DoNotOptimize(list.count());
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}

// Reads the file and decodes every field line after the version line with
// the field codec.
void BM_LoadBaseline(benchmark::State& state) {
    const QString path = ReminderFile();
    FieldDecoder decoder(FieldKey());
    QString text;
    for (auto _ : state) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        const QByteArray content = file.readAll();
        const char* p = content.constData();
        const char* end = p + content.size();
        bool first = true;
        while (p < end) {
            const char* eol = static_cast<const char*>(std::memchr(p, '\r', std::size_t(end - p)));
            if (!eol) {
                eol = end;
            }
            if (!first && eol > p) {
                decoder.decode(QByteArrayView(p, eol - p), text);
                benchmark::DoNotOptimize(text.constData());
            }
            first = false;
            p = eol + 2;
        }
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}

BENCHMARK(BM_LoadReminders)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadBaseline)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    RatioReporter reporter(RatioReporter::Clock::Cpu, [](const RatioReporter& r) {
        const double load = r.time("BM_LoadReminders");
        const double baseline = r.time("BM_LoadBaseline");
        if (load > 0 && baseline > 0) {
            std::printf(
                "\nLoading %d reminders: %.1f ms; decoding every field: %.1f ms; "
                "ratio %.2fx\n",
                kReminders, load, baseline, load / baseline);
        }
    });
    return reporter.run(argc, argv);
}

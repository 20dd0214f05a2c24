// Importing 10,000 contacts from a CSV file (reading, splitting, mapping,
// writing the group files and the history) against writing the same group
// files with the record writer alone, measured in the same run. The figures
// at the end are ratios to that baseline.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

#include "addressbook/AddressBook.h"
#include "addressbook/AddressFile.h"
#include "addressbook/AddressGroups.h"
#include "addressbook/AddressImport.h"
#include "core/Session.h"
#include "storage/Clock.h"
#include "storage/Prompter.h"
#include "storage/RecordFile.h"
#include "support/RandomText.h"
#include "support/RatioReporter.h"
#include "support/SilentPrompter.h"

using namespace mw;
using namespace mw::bench;

namespace {

// The number of contacts the import must report as added; BM_ImportCsv marks itself as failed when
// its last pass added any other number.
constexpr int kContacts = 10000;

// Contacts as a spreadsheet export holds them: names over all letters with
// umlauts, streets, towns, numbers and addresses; a German CSV with ";".
struct Data {
    // The whole export as one text: the header line, then one ";"-joined line per contact, every
    // line ended by "\r\n" as a Windows spreadsheet writes it.
    QString csv;
    // The same contacts already sorted into one list per group, so the baseline writes exactly the
    // group files the import is expected to produce, without paying for the sorting.
    std::vector<std::vector<TAddressDataRec>> groups{std::size_t(kGroupCount)};
};

// Built on the first call and kept in a function-local static, so both benchmarks share one data
// set and its generation runs before their timed loops.
const Data& Contacts() {
    static const Data data = [] {
        Data d;
        // A fixed seed and an alphabet that includes umlauts and "ß", so names need more than one
        // UTF-8 byte per character now and then.
        RandomText random(20270314, QStringLiteral("abcdefghijklmnopqrstuvwxyzäöüß"));
        const auto word = [&](int length) { return random.word(length); };
        QStringList lines{QStringLiteral("Name;Vorname;Straße;Nr.;PLZ;Ort;Telefon;E-Mail")};
        for (int i = 0; i < kContacts; ++i) {
            TAddressDataRec r;
            r.c_Name = word(4 + random.bounded(8));
            r.c_Vorname = word(3 + random.bounded(6));
            r.c_Strasse = word(6 + random.bounded(8)) + QStringLiteral("straße");
            r.c_Haus = QString::number(1 + random.bounded(200));
            r.c_Plz = QString::number(10000 + random.bounded(89999));
            r.c_Ort = word(5 + random.bounded(8));
            r.c_Tel =
                QStringLiteral("0%1 %2").arg(random.bounded(1000)).arg(random.bounded(999999));
            r.c_Mail = r.c_Vorname.toLower() + QLatin1Char('@') + r.c_Name.toLower() +
                       QStringLiteral(".example");
            // The field order must stay the same as in the header line, since the import maps the
            // columns by their header names.
            lines << QStringList{r.c_Name, r.c_Vorname, r.c_Strasse, r.c_Haus,
                                 r.c_Plz,  r.c_Ort,     r.c_Tel,     r.c_Mail}
                         .join(QLatin1Char(';'));
            // The group is chosen from the last name, so each contact lands in the same group the
            // import files it under.
            d.groups[std::size_t(GroupIndex(GroupForRegisterValue(r.c_Name)))].push_back(r);
        }
        // The trailing "\r\n" ends the last contact like every other line.
        d.csv = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
        return d;
    }();
    return data;
}

// Removes only the files, so each pass writes into an empty folder instead of replacing files left
// by the previous pass.
void Empty(const QString& folder) {
    QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files)) {
        dir.remove(name);
    }
}

// Baseline: the thirteen group files written with the record writer alone.
void BM_WriteGroupFiles(benchmark::State& state) {
    const Data& data = Contacts();
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    for (auto _ : state) {
        // Clearing the folder is kept out of the measured time, in the same way as in
        // BM_ImportCsv.
        state.PauseTiming();
        Empty(folder);
        state.ResumeTiming();
        for (int g = 0; g < kGroupCount; ++g) {
            // One writer per group, committed before the next one is opened, so the baseline is
            // thirteen complete file writes one after another.
            RecordWriter w(folder + GroupFileName(AddressGroups().at(g)));
            WriteAddresses(w, data.groups[std::size_t(g)]);
            w.commit(true);
        }
    }
}

// The import as the window runs it, from the file to the history.
void BM_ImportCsv(benchmark::State& state) {
    const Data& data = Contacts();
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    // The CSV lives in its own folder so that Empty(folder) never deletes it between passes.
    QTemporaryDir csvDir;
    const QString csvPath = csvDir.filePath(QStringLiteral("kontakte.csv"));
    {
        // The scope closes the file before the loop starts, so all bytes are written out before
        // the import reads them.
        QFile f(csvPath);
        if (!f.open(QIODevice::WriteOnly)) {
            state.SkipWithError("csv");
            return;
        }
        f.write(data.csv.toUtf8());
    }
    // A fixed clock makes every pass write the same history stamps.
    FixedClock clock(QDateTime(QDate(2027, 3, 14), QTime(10, 30)));
    SilentPrompter prompter(Prompter::No);
    int added = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Empty(folder);
        // The session and the book are built again in each pass with the timer paused, so every
        // timed import starts from an empty book and an empty folder.
        Session session(clock, prompter);
        session.Current_Output = folder;
        AddressBook book(session);
        state.ResumeTiming();
        // Timing covers everything the window does: reading the file, reading the header, choosing
        // a target for each column and importing.
        const CsvSource source = ReadCsvSource(csvPath);
        QStringList columns;
        LegendInfo info;
        GetLegendInfo(source.header, columns, info);
        QList<int> mapping;
        // One target per column, in column order, chosen from the column's header text alone.
        for (const QString& c : columns) {
            mapping.append(AutoTarget(c));
        }
        // Only the count from the last pass is kept; it is checked once after the loop.
        added = ImportContacts(book, source, info, mapping, 1).added;
    }
    if (added != kContacts) {
        state.SkipWithError("not every contact imported");
    }
}

// Real time, because file writes wait on the disk; the options on these lines decide the names
// that main looks up.
BENCHMARK(BM_WriteGroupFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_ImportCsv)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    RatioReporter reporter(RatioReporter::Clock::Real, [](const RatioReporter& r) {
        // These names are built by Google Benchmark from the options registered above, so changing
        // MinTime or UseRealTime there means changing these strings too.
        const double baseline = r.time("BM_WriteGroupFiles/min_time:2.000/real_time");
        const double import = r.time("BM_ImportCsv/min_time:2.000/real_time");
        // Guards the division below when the baseline has no time.
        if (baseline <= 0) {
            return;
        }
        // For example, an import of 300 ms beside a baseline of 120 ms prints "2.50x".
        std::printf(
            "\nImporting %d contacts: %.1f ms, %.2fx writing the same group files "
            "(%.1f ms)\n",
            kContacts, import, import / baseline, baseline);
    });
    return reporter.run(argc, argv);
}

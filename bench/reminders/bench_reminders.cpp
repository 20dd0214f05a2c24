// One due-test pass of the reminder timer over 10,000 reminders (the timer runs
// it every second; goal: under 1 ms), against the same pass that reads every
// next-due text again and compares second stamps, measured in the same run;
// and the pass again with the other modules' data of a large user in memory
// (a calendar of 5,000 events with its year's occurrences listed, 5,000
// contacts, 100,000 history entries).
#include <benchmark/benchmark.h>

#include <cstdio>

#include "addressbook/TAddressDataRec.h"
#include "calendar/EventStore.h"
#include "core/History.h"
#include "reminders/ReminderList.h"
#include "reminders/ReminderSchedule.h"
#include "storage/ValueText.h"
#include "support/LargeUserReminders.h"
#include "support/RatioReporter.h"

using namespace mw;
using namespace mw::bench;

namespace {

constexpr int kReminders = 10000;

const QDateTime& Now() {
    static const QDateTime now(QDate(2026, 3, 10), QTime(12, 0, 0, 250));
    return now;
}

// Every reminder pending, spread over the coming year, so no pass fires.
ReminderList& List() {
    static ReminderList* list = [] {
        auto* l = new ReminderList;
        AddLargeUserReminders(*l, kReminders, QDate(2026, 3, 11));
        return l;
    }();
    return *list;
}

void BM_DueTestPass(benchmark::State& state) {
    ReminderList& list = List();
    int fired = 0;
    for (auto _ : state) {
        RunDueTest(
            list, Now(), [&](const QString&, bool) { ++fired; }, [] {});
        benchmark::DoNotOptimize(fired);
    }
    state.counters["reminders"] = kReminders;
}

// The other modules' data of a large user, held for the whole run.
struct OtherModules {
    EventStore calendar;
    QList<CalendarOccurrence> year;
    std::vector<TAddressDataRec> contacts;
    History history;

    OtherModules() {
        std::vector<CalendarEvent> events;
        for (int i = 0; i < 5000; ++i) {
            CalendarEvent e;
            e.Caption = QStringLiteral("Termin %1").arg(i);
            e.Start = QDateTime(QDate(2020, 1, 1).addDays(i % 2900), QTime(8 + i % 10, 0));
            e.Finish = e.Start.addSecs(3600);
            if (i % 5 == 0) {
                Recurrence r;
                r.Periodicity = e.Start.date().month();
                r.DayNumber = e.Start.date().day();
                e.RecurrenceInfo = r;
            }
            events.push_back(std::move(e));
        }
        calendar.replaceAll(std::move(events));
        year = calendar.occurrences(QDate(2026, 1, 1), QDate(2026, 12, 31));
        for (int i = 0; i < 5000; ++i) {
            TAddressDataRec c;
            c.c_Name = QStringLiteral("Müller %1").arg(i);
            c.c_Ort = QStringLiteral("Musterstadt");
            c.c_Mail = QStringLiteral("kontakt%1@example.org").arg(i);
            contacts.push_back(std::move(c));
        }
        const QDateTime start(QDate(2015, 1, 1), QTime(8, 0));
        for (int i = 0; i < 100000; ++i) {
            history.add(
                start.addSecs(qint64(i) * 3461).toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")),
                QStringLiteral("Erinnerung"), QStringLiteral("Zahnarzttermin (%1)").arg(i),
                QStringLiteral("erstellt"));
        }
    }
};

void BM_DueTestPassAllModules(benchmark::State& state) {
    static const OtherModules* others = new OtherModules;
    benchmark::DoNotOptimize(others);
    BM_DueTestPass(state);
}

// The pass as a reader of the texts would do it: convert each next-due text
// and compare the "ddMMyyHHmmss" stamps of both moments.
void BM_DueTestPassReparsing(benchmark::State& state) {
    ReminderList& list = List();
    int fired = 0;
    for (auto _ : state) {
        const QDateTime now = Now();
        for (int i = 0; i < list.count(); ++i) {
            const ReminderEntry& entry = *list.at(i);
            if (entry.nextDueText() == kNoDue) {
                continue;
            }
            const QDateTime due = TextToDateTime(entry.nextDueText());
            const QString format = QStringLiteral("ddMMyyHHmmss");
            if (due.toString(format) == now.toString(format) || now > due) {
                ++fired;
            }
        }
        benchmark::DoNotOptimize(fired);
    }
    state.counters["reminders"] = kReminders;
}

BENCHMARK(BM_DueTestPass)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DueTestPassReparsing)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DueTestPassAllModules)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // The baseline's time over the pass's.
    RatioReporter reporter(RatioReporter::Clock::Real, [](const RatioReporter& r) {
        const double pass = r.time("BM_DueTestPass");
        const double baseline = r.time("BM_DueTestPassReparsing");
        if (pass > 0 && baseline > 0) {
            std::printf(
                "\nDue-test pass over %d reminders: %.1f us; re-reading the texts: "
                "%.1f us; ratio %.1fx\n",
                kReminders, pass, baseline, baseline / pass);
        }
    });
    return reporter.run(argc, argv);
}

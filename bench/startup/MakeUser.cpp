// Writes the data files of a user with years of data into a data folder, with
// the program's own writers: the history, the reminder list, the address
// book's letter groups and the calendar (appointments, all-day events,
// repeating events and birthdays).
// usage: bench_makeuser <data folder> <history entries> <reminders> [<contacts> <events>]
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <cstdio>

#include "addressbook/AddressFile.h"
#include "addressbook/AddressGroups.h"
#include "calendar/ICalendarFile.h"
#include "core/History.h"
#include "reminders/ReminderList.h"
#include "storage/RecordFile.h"
#include "support/LargeUserReminders.h"

namespace {

// The six types are picked by i % 6 and the four actions by i % 4, so each modulus must match its
// array's size.
const char* const kTypes[] = {"Erinnerung", "Notiz", "Idee", "Termin", "Adresse", "Aufgabe"};
const char* const kActions[] = {"erstellt", "geändert", "gelöscht", "erinnert"};
// Twenty-six names, one per letter A to Z, picked by i % 26 in both writers, so contacts fill
// every letter group and birthdays reuse the same names.
const char* const kSurnames[] = {"Albrecht", "Bäcker",    "Conrad", "Dietrich", "Engel",  "Fischer",
                                 "Günther",  "Hoffmann",  "Iske",   "Jäger",    "Krüger", "Lehmann",
                                 "Müller",   "Neumann",   "Otto",   "Peters",   "Quast",  "Richter",
                                 "Schäfer",  "Trautmann", "Ulrich", "Vogel",    "Wagner", "Xaver",
                                 "Yilmaz",   "Zimmermann"};
const char* const kFirstNames[] = {"Jürgen", "Anna", "Björn", "Käthe", "Lukas", "Sophie"};

// Contacts spread over the letter groups by their names' first letters; each
// group file written as the address book writes it.
void WriteContacts(const QString& folder, int contacts) {
    // Contacts are gathered per group first, so each group file is written once with all of its
    // records.
    QHash<QString, std::vector<mw::TAddressDataRec>> groups;
    for (int i = 0; i < contacts; ++i) {
        mw::TAddressDataRec c;
        // The number keeps every name unique, e.g. i = 27 gives "Bäcker 27".
        c.c_Name = QStringLiteral("%1 %2").arg(QString::fromUtf8(kSurnames[i % 26])).arg(i);
        c.c_Vorname = QString::fromUtf8(kFirstNames[i % 6]);
        c.c_Strasse = QStringLiteral("Hauptstraße");
        c.c_Haus = QString::number(1 + i % 120);
        // Zero-padded to five digits: i = 0 gives "10115", and the largest value, 10115 + 79999 =
        // 90114, still has five.
        c.c_Plz = QStringLiteral("%1").arg(10115 + i % 80000, 5, 10, QLatin1Char('0'));
        c.c_Ort = QStringLiteral("Musterstadt");
        c.c_Tel = QStringLiteral("030 %1").arg(1000000 + i);
        c.c_Mobil = QStringLiteral("0171 %1").arg(2000000 + i);
        c.c_Mail = QStringLiteral("kontakt%1@example.org").arg(i);
        c.c_Zusatz = QStringLiteral("Bemerkung zu Kontakt %1").arg(i);
        // The group key comes from GroupForEditorName on the finished name, so the contact lands
        // in the group that function picks for it.
        groups[mw::GroupForEditorName(c.c_Name, QStringLiteral("AB"))].push_back(std::move(c));
    }
    for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
        // Each group gets its own writer, and the file is written by commit.
        mw::RecordWriter w(folder + mw::GroupFileName(it.key()));
        mw::WriteAddresses(w, it.value());
        w.commit(false);
    }
}

// A calendar of `count` events over the years around today: appointments,
// all-day events over one to three days, repeating appointments (daily,
// monthly, yearly) and birthdays.
void WriteCalendar(const QString& folder, int count) {
    std::vector<mw::CalendarEvent> events;
    const QDate today = QDate::currentDate();
    for (int i = 0; i < count; ++i) {
        mw::CalendarEvent e;
        // Offsets run from -2500 to +399 days: i = 0 lies 2500 days ago, i = 2899 lies 399 days
        // ahead, and from i = 2900 the days repeat.
        const QDate day = today.addDays(i % 2900 - 2500);
        e.Caption = mw::bench::LargeUserTitle(i);
        e.Message = e.Caption + QStringLiteral("\r\nMit Notiz: Unterlagen mitbringen");
        e.LabelColor = mw::MakeRgb(200 + i % 50, 230, 200);
        mw::Recurrence r;
        switch (i % 10) {
            case 0:
            case 1: {  // a birthday, yearly since the origin year
                // Years run from 1940 to 2009, and the day is capped at 28 so the date exists in
                // every month, including February; e.g. i = 71 gives 1941.
                const QDate birth(1940 + i % 70, day.month(), qMin(day.day(), 28));
                e.Caption =
                    QStringLiteral("Geburtstag %1").arg(QString::fromUtf8(kSurnames[i % 26]));
                e.Start = e.Finish = QDateTime(birth, QTime(0, 0));
                e.AllDayEvent = true;
                e.TaskIndex = mw::TaskKind::Birthday;
                // A birthday keeps its year in TaskComplete and its month and day in the
                // recurrence's Periodicity and DayNumber.
                e.TaskComplete = birth.year();
                r.Periodicity = birth.month();
                r.DayNumber = birth.day();
                r.Start = e.Start;
                e.RecurrenceInfo = r;
                break;
            }
            case 2: {  // weekly or monthly appointments, some with an end
                e.Start = QDateTime(day, QTime(18, 0));
                e.Finish = e.Start.addSecs(3600);
                // Of the events with i % 10 == 2, those with i % 20 == 2 (2, 22, …) repeat daily
                // with period 7, and those with i % 20 == 12 repeat monthly with period 1.
                r.kind = i % 20 == 2 ? mw::Recurrence::Kind::Daily : mw::Recurrence::Kind::Monthly;
                r.Periodicity = r.kind == mw::Recurrence::Kind::Daily ? 7 : 1;
                r.dayType = r.kind == mw::Recurrence::Kind::Daily
                                ? mw::Recurrence::DayType::EveryDay
                                : mw::Recurrence::DayType::Day;
                r.DayNumber = day.day();
                r.Start = e.Start;
                // Only i % 30 == 2 gets a finish a year after the start with Count 0: i = 2 is a
                // daily series, 32 a monthly one, 62 daily again.
                if (i % 30 == 2) {
                    r.Count = 0;
                    r.Finish = e.Start.addDays(365);
                }
                e.RecurrenceInfo = r;
                break;
            }
            case 3:
            case 4:  // all-day events
                e.Start = QDateTime(day, QTime(0, 0));
                // One to three days long: i = 3 spans one day, i = 4 two, i = 14 three.
                e.Finish = e.Start.addDays(1 + i % 3);
                e.AllDayEvent = true;
                break;
            default:  // appointments
                // Starts fall between 8:00 and 17:45 on quarter hours and last 30 to 120 minutes
                // in 30-minute steps.
                e.Start = QDateTime(day, QTime(8 + i % 10, (i % 4) * 15));
                e.Finish = e.Start.addSecs(1800 * (1 + i % 4));
                // Every third appointment gets one of 18 symbols after FirstSymbol; the others get
                // 0.
                e.TaskIndex = i % 3 == 0 ? mw::TaskKind::FirstSymbol + i % 18 : 0;
                break;
        }
        events.push_back(std::move(e));
    }
    // All events go into a single calendar file, stamped with the current time.
    mw::WriteFileAtomically(folder + mw::kCalendarFileName,
                            mw::WriteCalendarText(events, {}, {}, QDateTime::currentDateTime()),
                            false);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Either the three required arguments or all five.
    if (argc != 4 && argc != 6) {
        std::fprintf(stderr,
                     "usage: %s <data folder> <history entries> <reminders> [<contacts> "
                     "<events>]\n",
                     argv[0]);
        return 2;
    }
    // The trailing slash lets every file name below be appended directly.
    const QString folder = QFile::decodeName(argv[1]) + QLatin1Char('/');
    // atoi reads non-numbers as 0; the loops then add nothing, but the files are still written.
    const int entries = std::atoi(argv[2]);
    const int reminders = std::atoi(argv[3]);
    if (!mw::MakeFolder(folder)) {
        return 1;
    }
    mw::History history;
    // Entries are 3461 seconds apart, so 100,000 of them span about 4006 days, roughly eleven
    // years after the fixed start.
    const QDateTime start(QDate(2015, 1, 1), QTime(8, 0));
    for (int i = 0; i < entries; ++i) {
        // oldest first, so the newest ends on top
        const QDateTime when = start.addSecs(qint64(i) * 3461);
        history.add(when.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")),
                    QString::fromUtf8(kTypes[i % 6]), mw::bench::LargeUserTitle(i),
                    QString::fromUtf8(kActions[i % 4]));
    }
    history.Save_Verlauf(folder + QStringLiteral("hisdata.mwk"), false);

    mw::ReminderList list;
    // The reminders are due from 1 January 2030 onwards, over at most 365 days.
    mw::bench::AddLargeUserReminders(list, reminders, QDate(2030, 1, 1));
    list.Save_Erinnerungen(folder + mw::kReminderFileName, false);
    // Contacts and calendar are written only when both counts are given.
    if (argc == 6) {
        WriteContacts(folder, std::atoi(argv[4]));
        WriteCalendar(folder, std::atoi(argv[5]));
    }
    return 0;
}

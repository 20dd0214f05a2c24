// Writes seed files for the fuzz targets with the project's own writers into
// one folder per target kind: fuzz_seeds <folder>. Files of every kind the
// tests keep none of (the calendar, the password file under the fuzzer's key,
// settings, users, history, contact groups) and the legacy calendar files,
// plus a few CSV files.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

#include "addressbook/AddressFile.h"
#include "addressbook/AddressGroups.h"
#include "calendar/ICalendarFile.h"
#include "core/Session.h"
#include "core/UserList.h"
#include "fuzz/FuzzKey.h"
#include "passwords/PasswordFile.h"
#include "storage/Clock.h"
#include "storage/Prompter.h"
#include "storage/RecordFile.h"
#include "support/LegacyText.h"

using namespace mw;

namespace {

// Answers every question with Ok and shows nothing, so any question the session asks while saving
// the settings or the history is settled without a user at the screen.
class SilentPrompter : public Prompter {
  public:
    Button ask(Icon, const QString&, const QString&, int) override { return Ok; }
};

// Truncates any earlier file of that name. A failed open or a short write ends the program with
// code 1, so the run never finishes with a seed that is cut short.
void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

// Creates root/kind, parents included, and leaves an existing folder as it is. The path comes back
// with a trailing slash, so callers only append a file name.
QString Kind(const QString& root, const QString& kind) {
    const QString folder = root + QLatin1Char('/') + kind;
    QDir().mkpath(folder);
    return folder + QLatin1Char('/');
}

// Local date and time. Left out, hour and minute are 0, which gives midnight for the all-day
// dates.
QDateTime At(int y, int m, int d, int h = 0, int min = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

// Builds five events of different shapes: a plain one whose text holds CRLF, semicolons and
// commas; an all-day one with a label colour; a yearly birthday on 29 February with an interval
// and one removed date; a daily series with a count; and a monthly series on the 31st with an end
// date and an extra property. From them it writes three files.
void Calendar(const QString& folder) {
    std::vector<CalendarEvent> events;
    CalendarEvent single;
    single.uid = QStringLiteral("{A1000000-0000-4000-8000-000000000001}");
    single.Caption = QStringLiteral("Zahnarzt Dr. Müller");
    single.Message = QStringLiteral("Zeile eins\r\nZeile zwei; mit, Zeichen");
    single.Start = At(2027, 3, 14, 9, 30);
    single.Finish = At(2027, 3, 14, 10, 15);
    single.TaskIndex = TaskKind::FirstSymbol + 3;
    events.push_back(single);

    CalendarEvent allDay;
    allDay.uid = QStringLiteral("{A1000000-0000-4000-8000-000000000002}");
    allDay.Caption = QStringLiteral("Urlaub Ostsee");
    allDay.Start = At(2027, 8, 3);
    allDay.Finish = At(2027, 8, 8);
    allDay.AllDayEvent = true;
    allDay.LabelColor = MakeRgb(0, 255, 255);
    events.push_back(allDay);

    CalendarEvent birthday;
    birthday.uid = QStringLiteral("{A1000000-0000-4000-8000-000000000003}");
    birthday.Caption = QStringLiteral("Geburtstag Jörg");
    birthday.Start = At(1980, 2, 29);
    birthday.Finish = At(1980, 2, 29);
    birthday.AllDayEvent = true;
    birthday.TaskIndex = TaskKind::Birthday;
    birthday.TaskComplete = 1980;
    Recurrence yearly;
    yearly.kind = Recurrence::Kind::Yearly;
    yearly.Periodicity = 2;
    yearly.DayNumber = 29;
    yearly.Start = At(1980, 2, 29);
    // The removed date lies inside the series and is itself a 29 February, so readers must cope
    // with a removed date in a leap year.
    yearly.removed = {At(2028, 2, 29)};
    birthday.RecurrenceInfo = yearly;
    events.push_back(birthday);

    CalendarEvent daily;
    daily.uid = QStringLiteral("{A1000000-0000-4000-8000-000000000004}");
    daily.Caption = QStringLiteral("Tabletten");
    daily.Start = At(2027, 1, 1, 8, 0);
    daily.Finish = At(2027, 1, 1, 8, 5);
    Recurrence every;
    every.kind = Recurrence::Kind::Daily;
    every.dayType = Recurrence::DayType::EveryDay;
    every.Periodicity = 3;
    every.Count = 10;
    daily.RecurrenceInfo = every;
    events.push_back(daily);

    CalendarEvent monthly;
    monthly.uid = QStringLiteral("{A1000000-0000-4000-8000-000000000005}");
    monthly.Caption = QStringLiteral("Miete");
    monthly.Start = At(2027, 1, 31, 12, 0);
    monthly.Finish = At(2027, 1, 31, 13, 0);
    Recurrence month;
    month.kind = Recurrence::Kind::Monthly;
    month.DayNumber = 31;
    // The series has no count but does have an end date, while the daily series above has a count
    // and no end date.
    month.Count = 0;
    month.Finish = At(2028, 12, 31);
    monthly.RecurrenceInfo = month;
    monthly.foreignProperties = {QStringLiteral("X-ANDERES-PROGRAMM:wert")};
    events.push_back(monthly);

    const QDateTime stamp = At(2027, 3, 14, 10, 30);
    // The extra VTODO block and the calendar property go in as separate lists. Only this file
    // carries them.
    WriteBytes(folder + QStringLiteral("caldata-full.mwk"),
               WriteCalendarText(events, {QStringLiteral("BEGIN:VTODO\r\nUID:x\r\nEND:VTODO")},
                                 {QStringLiteral("X-WR-CALNAME:Privat")}, stamp));
    // All three files use one fixed stamp, so each run writes the same bytes. The empty file has
    // no events and no extras. The third file holds only the birthday series (events[2]).
    WriteBytes(folder + QStringLiteral("caldata-empty.mwk"), WriteCalendarText({}, {}, {}, stamp));
    WriteBytes(folder + QStringLiteral("caldata-one.mwk"),
               WriteCalendarText({events[2]}, {}, {}, stamp));
}

// Writes pwdata-0, -1 and -2 with the first n entries: none, only "Bank", then both. The second
// entry has a 300-character password. Every file is sealed with fuzz::FuzzMasterKey, the key the
// fuzz target reads with.
void Passwords(const QString& folder) {
    std::vector<AccessEntry> entries(2);
    entries[0].title = QStringLiteral("Bank");
    entries[0].description = QStringLiteral("Girokonto\r\nzweite Zeile");
    entries[0].url = QStringLiteral("https://bank.example/");
    entries[0].user = QStringLiteral("jörg");
    entries[0].password = QStringLiteral("Geheim!123äö");
    entries[0].group = QStringLiteral("Finanzen");
    entries[1].title = QStringLiteral("Mail");
    entries[1].password = QString(300, u'x');
    for (int n : {0, 1, 2}) {
        RecordWriter w(folder + QStringLiteral("pwdata-%1.mwk").arg(n));
        w.header();
        WritePasswoerter(w, fuzz::FuzzMasterKey(),
                         std::vector<AccessEntry>(entries.begin(), entries.begin() + n));
        // AddressBook passes the session's CreateCopies here. Seeds always pass false.
        w.commit(false);
    }
}

// The first contact has every field filled through the index loop up to kFieldCount, each value
// with umlauts. The second has only a name and a first name, so the file holds both full and
// mostly empty records.
void Groups(const QString& folder) {
    std::vector<TAddressDataRec> contacts(2);
    for (int i = 0; i < TAddressDataRec::kFieldCount; ++i) {
        contacts[0].field(i) = QStringLiteral("Feld %1 äöü").arg(i);
    }
    contacts[1].c_Name = QStringLiteral("Abel");
    contacts[1].c_Vorname = QStringLiteral("Anna");
    RecordWriter w(folder + QStringLiteral("abdata-two.mwk"));
    w.header();
    WriteAddresses(w, contacts);
    w.commit(false);
}

// Two users: an inactive one with an empty password, and an active one with a password and a
// non-ASCII data path that contains a space.
void UsersFile(const QString& folder) {
    WriteUserFile(
        folder + QStringLiteral("users-two.mwk"),
        {{QStringLiteral("Default"), QString(), QStringLiteral("/home/a/data/"), kStatusInaktiv},
         {QStringLiteral("Jörg Müller"), QStringLiteral("kennwort"),
          QStringLiteral("/home/jörg/Eigene Dateien/"), kStatusAktiv}});
}

// The settings and the history as the session writes them.
void SessionFiles(const QString& settings, const QString& history) {
    // A fixed clock, so every time the session stamps stays the same between runs.
    FixedClock clock(At(2027, 3, 14, 10, 30));
    SilentPrompter prompter;
    // A scratch folder under the system temp path. It is wiped first, so no appdata.mwk or
    // hisdata.mwk from an earlier run is copied, and it is removed again at the end.
    const QString work = QDir::tempPath() + QStringLiteral("/merkwerk-fuzz-seeds");
    QDir(work).removeRecursively();
    QDir().mkpath(work);
    Session session(clock, prompter);
    // The session writes into Current_Output, and the copies below read appdata.mwk and
    // hisdata.mwk from this folder. The trailing slash is there because names are appended to it
    // directly.
    session.Current_Output = work + QLatin1Char('/');
    session.Current_User = QStringLiteral("Jörg");
    session.Save_Settings();
    QFile::copy(work + QStringLiteral("/appdata.mwk"),
                settings + QStringLiteral("appdata-new.mwk"));
    // One entry has a comma and double quotes in its text, the other has an empty text. The copy
    // made after both calls holds two entries.
    session.Add_Verlauf(QStringLiteral("14.03.2027 10:30:00"), QStringLiteral("Erinnerung"),
                        QStringLiteral("Steuer, \"Erklärung\""), QStringLiteral("hinzugefügt"));
    session.Add_Verlauf(QStringLiteral("14.03.2027 10:31:00"), QStringLiteral("Notiz"), QString(),
                        QStringLiteral("gelöscht"));
    QFile::copy(work + QStringLiteral("/hisdata.mwk"), history + QStringLiteral("hisdata-two.mwk"));
    QDir(work).removeRecursively();
}

// Old files as older versions wrote them: one seed per form, the first byte
// chooses the kind of file (as the legacy target reads it).
void Legacy(const QString& folder) {
    // Each file is one kind byte, then the version line, then each field encoded for that version
    // by test::EncodeFor. Every line ends in CRLF.
    const auto write = [&](const QString& name, char kind, const QString& version,
                           const QStringList& fields) {
        QByteArray bytes(1, kind);
        bytes += version.toLatin1() + "\r\n";
        for (const QString& f : fields) {
            bytes += test::EncodeFor(version, f).toLatin1() + "\r\n";
        }
        WriteBytes(folder + name, bytes);
    };
    // Both versions are written. The newer one adds fields: a leading "3" in the year file, a year
    // after each birthday colour, and a colour after each planner entry.
    for (const QString& version : {QStringLiteral("[v2.2]"), QStringLiteral("[v3.0]")}) {
        const bool newer = version == QLatin1String("[v3.0]");
        QStringList year;
        if (newer) {
            year << QStringLiteral("3");
        }
        QStringList days;
        // Always 12 × 31 = 372 slots, whatever the month's real length. Dates that do not exist,
        // such as 30 February, still get a slot, and the trip is placed there as well as on 3 to 7
        // August.
        for (int m = 1; m <= 12; ++m) {
            for (int d = 1; d <= 31; ++d) {
                // A trip over five days, one on a date that does not exist, a
                // birthday on 29 February.
                const bool trip = (m == 8 && d >= 3 && d <= 7) || (m == 2 && d == 30);
                const QString text = trip ? QStringLiteral("Urlaub Ostsee") : QString();
                year << text;
                if (trip) {
                    year << QStringLiteral("clAqua");
                }
                const QString born = m == 2 && d == 29 ? QStringLiteral("Jörg") : QString();
                days << born;
                if (!born.isEmpty()) {
                    days << QStringLiteral("$00FDEEE1");
                    if (newer) {
                        days << QStringLiteral("1980");
                    }
                }
            }
        }
        QStringList planner;
        // 48 planner slots. Slots 17 to 20 are marked "2" and carry a subject and a place, plus a
        // colour in v3.0. All other slots are just "0".
        for (int i = 1; i <= 48; ++i) {
            const bool used = i >= 17 && i <= 20;
            planner << (used ? QStringLiteral("2") : QStringLiteral("0"));
            if (used) {
                planner << QStringLiteral("Besprechung") << QStringLiteral("Raum 3");
                if (newer) {
                    planner << QStringLiteral("clRed");
                }
            }
        }
        // Gives file names such as year-22 and planner-30.
        const QString tag = newer ? QStringLiteral("30") : QStringLiteral("22");
        write(QStringLiteral("year-") + tag, 'Y', version, year);
        write(QStringLiteral("days-") + tag, 'B', version, days);
        write(QStringLiteral("planner-") + tag, 'P', version, planner);
    }
}

// Four CSV files with different dialects. The first uses commas and CRLF, with quoted cells,
// doubled quotes and empty trailing cells. The second uses semicolons, single quotes and LF, with
// a blank line and a quoted value that spans a line break. The third is tab-separated, starts with
// the UTF-8 byte order mark and has no final line break. The fourth holds single high bytes rather
// than UTF-8.
void Csv(const QString& folder) {
    WriteBytes(folder + QStringLiteral("komma.csv"),
               "Name,Vorname,Straße,PLZ,Ort,Telefon,E-Mail\r\n"
               "Müller,Jörg,Hauptstr. 1,12345,Köln,0221 1,j@example.org\r\n"
               "\"Abel, Anna\",\"Zitat \"\"x\"\"\",,,,,\r\n");
    WriteBytes(folder + QStringLiteral("semikolon.csv"),
               "'Nachname';'Vorname';'Mobil'\n'Zahn';'Zoe';'0170'\n\n'X';'Y\nZ';''\n");
    WriteBytes(folder + QStringLiteral("tab.csv"), "\xEF\xBB\xBFName\tFirma\tNotiz\r\nA\tB\tC");
    WriteBytes(folder + QStringLiteral("ansi.csv"), "Name;Ort\r\nM\xFCller;K\xF6ln\r\n");
}

}  // namespace

// Takes exactly one argument, the root folder, and ends with 2 otherwise. Each writer fills its
// own subfolder, named for the target kind.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("fuzz_seeds FOLDER\n", stderr);
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    Calendar(Kind(root, QStringLiteral("caldata")));
    Passwords(Kind(root, QStringLiteral("pwdata")));
    Groups(Kind(root, QStringLiteral("abdata")));
    UsersFile(Kind(root, QStringLiteral("users")));
    SessionFiles(Kind(root, QStringLiteral("appdata")), Kind(root, QStringLiteral("hisdata")));
    Legacy(Kind(root, QStringLiteral("legacy_calendar")));
    Csv(Kind(root, QStringLiteral("csv_import")));
    return 0;
}

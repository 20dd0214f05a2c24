/*
 * Checks LegacyImport, which reads the files of older versions in one folder into an EventStore:
 * year files (yyyydata.mwk) with one text and colour per day, the birthday file daysdata.mwk, and
 * day planner files (yyyymmdd.mwk) with 48 half-hour slots. Each test writes such files with the
 * helpers below, runs the import with a fixed today, and checks the events created, the holiday
 * state read from year files and the list of files that could not be read. Consecutive days or
 * slots with equal text and colour are expected to merge into one event, and a file that fails to
 * read adds no events at all.
 */
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

#include "calendar/EventStore.h"
#include "calendar/LegacyColor.h"
#include "calendar/LegacyImport.h"
#include "support/LegacyText.h"
#include "support/TestFiles.h"

using namespace mw;
using namespace mw::test;

namespace {

// Today for the import: a birthday without an origin year is placed in this year, 2027.
const QDate kToday(2027, 3, 14);

// One day's entry; an empty text means an empty day, and then neither colour nor origin is
// written.
struct Slot {
    QString text;
    QString colour;
    QString origin;  // birthday files of newer versions
};
using Days = QMap<QPair<int, int>, Slot>;  // (month, day)

// A file as older versions wrote it: the header, then every field encoded
// with the project's encoder in the form of that version.
void WriteFields(const QString& path, const QString& version, const QStringList& fields) {
    // The header holds the version text unencoded; a failing QVERIFY returns only from this
    // helper, but the test is still marked failed.
    QByteArray bytes = version.toLatin1() + "\r\n";
    for (const QString& f : fields) {
        bytes += EncodeFor(version, f).toLatin1() + "\r\n";
    }
    QVERIFY(WriteBytes(path, bytes));
}

// Writes all 31 days of every month, so impossible dates such as 30 February get a field too. An
// empty day is one empty field; a filled day adds its colour and, when origins is set, its origin
// year.
QStringList DayFields(const Days& days, bool origins) {
    QStringList fields;
    for (int m = 1; m <= 12; ++m) {
        for (int d = 1; d <= 31; ++d) {
            const Slot s = days.value({m, d});
            fields << s.text;
            if (!s.text.isEmpty()) {
                fields << s.colour;
                if (origins) {
                    fields << s.origin;
                }
            }
        }
    }
    return fields;
}

// Planner planner: slot number (1..48) -> lines and colour.
QStringList PlannerFields(const QMap<int, QPair<QStringList, QString>>& planner, bool colours) {
    QStringList fields;
    // Slot i starts (i - 1) × 30 minutes after midnight, so slot 17 is 08:00 and slot 48 is 23:30.
    // Each slot writes its line count and its lines, then a colour only when it has lines and
    // colours is set.
    for (int i = 1; i <= 48; ++i) {
        const auto s = planner.value(i);
        fields << QString::number(s.first.size());
        fields << s.first;
        if (!s.first.isEmpty() && colours) {
            fields << s.second;
        }
    }
    return fields;
}

QDateTime At(int y, int m, int d, int h = 0, int min = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

struct Folder {
    // The folder and its files are deleted when the Folder goes out of scope; folder() ends with a
    // slash.
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }
    QString folder() const { return dir.path() + QLatin1Char('/'); }
};

}  // namespace

class tst_LegacyImport : public QObject {
    Q_OBJECT
  private slots:
    void colours_data();
    void colours();
    void yearFileRunsMerge();
    void yearFileHolidayState_data();
    void yearFileHolidayState();
    void birthdays_data();
    void birthdays();
    void plannerSlotsMerge();
    void plannerWithoutColours();
    void damagedFileIsLeftOut();
    void orderOfFiles();
    void onlyPlannerNamesOfTheRangeAreRead();
};

void tst_LegacyImport::colours_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<uint>("rgb");
    QTest::newRow("name") << "clRed" << true << uint(MakeRgb(255, 0, 0));
    QTest::newRow("name, any case") << "CLSKYBLUE" << true << uint(MakeRgb(166, 202, 240));
    QTest::newRow("money green") << "clMoneyGreen" << true << uint(MakeRgb(192, 220, 192));
    // 16711680 is 0xFF0000; with red in the lowest byte this is pure blue.
    QTest::newRow("decimal, red lowest") << "16711680" << true << uint(MakeRgb(0, 0, 255));
    // A $ prefix reads hex in the same byte order: $00FDEEE1 gives red E1, green EE and blue FD,
    // that is 225, 238, 253.
    QTest::newRow("hex") << "$00FDEEE1" << true << uint(MakeRgb(225, 238, 253));
    QTest::newRow("hex lower case") << "$0000ff" << true << uint(MakeRgb(255, 0, 0));
    QTest::newRow("system name") << "clWindow" << true << uint(MakeRgb(1, 2, 5));
    // $FF000005 and -16777211 are the same 32-bit value; a high byte of FF names system colour 5,
    // which the lookup turns into (1, 2, 5), just as clWindow does.
    QTest::newRow("system number") << "$FF000005" << true << uint(MakeRgb(1, 2, 5));
    QTest::newRow("system negative") << "-16777211" << true << uint(MakeRgb(1, 2, 5));
    QTest::newRow("none") << "clNone" << true << uint(kNoColourLabel);
    QTest::newRow("default") << "clDefault" << true << uint(kNoColourLabel);
    // Text that is neither a name nor a number fails, as does a $ with no hex digits.
    QTest::newRow("word") << "rot" << false << 0u;
    QTest::newRow("empty") << "" << false << 0u;
    QTest::newRow("bad hex") << "$XYZ" << false << 0u;
}

void tst_LegacyImport::colours() {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(uint, rgb);
    // The desktop palette's colour for system colour 5 (window).
    const SystemColourLookup palette = [](int index) {
        return index == 5 ? MakeRgb(1, 2, 5) : MakeRgb(9, 9, 9);
    };
    LabelRgb result = 0;
    QCOMPARE(ColourFromText(text, palette, result), ok);
    // result is not checked when the text fails.
    if (ok) {
        QCOMPARE(result, LabelRgb(rgb));
    }
}

void tst_LegacyImport::yearFileRunsMerge() {
    Folder f;
    Days days;
    // The leading field "4" is the holiday state; the five trip days share text and colour, so
    // they become one event.
    for (int d = 3; d <= 7; ++d) {
        days[{8, d}] = {QStringLiteral("Urlaub Ostsee"), QStringLiteral("clAqua"), {}};
    }
    days[{8, 10}] = {QStringLiteral("Kurs"), QStringLiteral("$00FF00"), {}};
    // 65280 is 0x00FF00, the same green as $00FF00, so 10 and 16 August form one run across the
    // empty days between them; 20 August is red and starts another. 30 February names no date and
    // is dropped.
    days[{8, 16}] = {QStringLiteral("Kurs"), QStringLiteral("65280"), {}};  // same colour
    days[{8, 20}] = {QStringLiteral("Kurs"), QStringLiteral("clRed"), {}};  // other colour
    days[{2, 30}] = {QStringLiteral("gibt es nicht"), QStringLiteral("clRed"), {}};
    days[{3, 1}] = {QStringLiteral("März"), QStringLiteral("clRed"), {}};
    WriteFields(f.path("2010data.mwk"), QStringLiteral("[v3.0]"),
                QStringList{QStringLiteral("4")} + DayFields(days, false));

    EventStore store;
    LegacyImport import(f.folder(), store, kToday);
    const LegacyImportResult result = import.run();
    QCOMPARE(result.created, 4);
    QVERIFY(result.failedFiles.isEmpty());
    QCOMPARE(store.count(), 4);

    // Events come in date order, four in all: 1 March first, then the August runs.
    const CalendarEvent& march = store.at(0);
    QCOMPARE(march.Caption, QStringLiteral("März"));
    QCOMPARE(march.Start, At(2010, 3, 1));
    QCOMPARE(march.Finish, At(2010, 3, 1));  // a single day keeps Start = Finish

    const CalendarEvent& trip = store.at(1);
    QCOMPARE(trip.Caption, QStringLiteral("Urlaub Ostsee"));
    QCOMPARE(trip.Message, QStringLiteral("Urlaub Ostsee"));
    QCOMPARE(trip.Start, At(2010, 8, 3));
    // A run over several days ends at midnight after its last day, so 3 to 7 August ends on 8
    // August.
    QCOMPARE(trip.Finish, At(2010, 8, 8));
    QVERIFY(trip.AllDayEvent);
    QCOMPARE(trip.TaskIndex, 0);
    QCOMPARE(trip.State, -1);
    QCOMPARE(trip.LabelColor, MakeRgb(0, 255, 255));

    const CalendarEvent& course = store.at(2);  // 10 and 16 August, nothing between
    QCOMPARE(course.Start, At(2010, 8, 10));
    // 10 to 16 August ends at midnight of 17 August.
    QCOMPARE(course.Finish, At(2010, 8, 17));
    QCOMPARE(course.LabelColor, MakeRgb(0, 255, 0));
    QCOMPARE(store.at(3).Start, At(2010, 8, 20));
}

void tst_LegacyImport::yearFileHolidayState_data() {
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("hasState");
    QTest::newRow("[v3.0] carries it") << "[v3.0]" << true;
    QTest::newRow("[v2.4] does not") << "[v2.4]" << false;
    QTest::newRow("[v1.0] legacy form") << "[v1.0]" << false;
    QTest::newRow("[v2.5] carries it") << "[v2.5]" << true;
}

void tst_LegacyImport::yearFileHolidayState() {
    QFETCH(QString, version);
    QFETCH(bool, hasState);
    Folder f;
    Days days;
    days[{12, 24}] = {QStringLiteral("Bescherung"), QStringLiteral("clYellow"), {}};
    QStringList fields = DayFields(days, false);
    // Only versions that carry the state get the leading field, and the importer must decide from
    // the header whether to read it; either way the day lands on 24 December 2005.
    if (hasState) {
        fields.prepend(QStringLiteral("12"));
    }
    WriteFields(f.path("2005data.mwk"), version, fields);
    EventStore store;
    const LegacyImportResult result = LegacyImport(f.folder(), store, kToday).run();
    // holidayState holds no value for versions without the field.
    QCOMPARE(result.holidayState.has_value(), hasState);
    if (hasState) {
        QCOMPARE(*result.holidayState, 12);
    }
    QCOMPARE(store.count(), 1);
    QCOMPARE(store.at(0).Caption, QStringLiteral("Bescherung"));
    QCOMPARE(store.at(0).Start, At(2005, 12, 24));
}

void tst_LegacyImport::birthdays_data() {
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("origins");
    QTest::newRow("[v2.2] without origin years") << "[v2.2]" << false;
    QTest::newRow("[v3.0] with origin years") << "[v3.0]" << true;
    QTest::newRow("[v1.1] legacy form") << "[v1.1]" << false;
}

void tst_LegacyImport::birthdays() {
    QFETCH(QString, version);
    QFETCH(bool, origins);
    Folder f;
    Days days;
    // Of the origin years, 1970 is kept, while 0 and -5 count as none. Without an origin year a
    // birthday starts in today's year, 2027, and 29 February 2027 does not exist, so Schaltkind is
    // skipped.
    days[{5, 2}] = {QStringLiteral("Anna"), QStringLiteral("clWhite"), QStringLiteral("1970")};
    days[{2, 29}] = {QStringLiteral("Schaltkind"), QStringLiteral("clWhite"), QStringLiteral("0")};
    days[{7, 1}] = {QStringLiteral("Firma"), QStringLiteral("$00C0C0"), QStringLiteral("-5")};
    WriteFields(f.path("daysdata.mwk"), version, DayFields(days, origins));
    EventStore store;
    const LegacyImportResult result = LegacyImport(f.folder(), store, kToday).run();
    // 29 February without origin year in 2027 cannot be placed: skipped.
    QCOMPARE(result.created, 2);
    const CalendarEvent& anna = store.at(0);
    QCOMPARE(anna.Caption, QStringLiteral("Anna"));
    // Birthdays get TaskIndex 3, no message, and the origin year in TaskComplete.
    QCOMPARE(anna.TaskIndex, 3);
    QVERIFY(anna.AllDayEvent);
    QCOMPARE(anna.Message, QString());
    QCOMPARE(anna.TaskComplete, origins ? 1970 : 0);
    QCOMPARE(anna.Start, At(origins ? 1970 : 2027, 5, 2));
    QCOMPARE(anna.Finish, anna.Start);
    QVERIFY(anna.RecurrenceInfo);
    const Recurrence& r = *anna.RecurrenceInfo;
    // The recurrence is yearly with the month in Periodicity and the day in DayNumber, repeats
    // every year without end, and has its Start set only from an origin year.
    QCOMPARE(r.kind, Recurrence::Kind::Yearly);
    QCOMPARE(r.DayNumber, 2);
    QCOMPARE(r.Periodicity, 5);
    QCOMPARE(r.YearPeriodicity, 1);
    QCOMPARE(r.Count, -1);
    QCOMPARE(r.Start, origins ? At(1970, 5, 2) : QDateTime());
    const CalendarEvent& company = store.at(1);
    QCOMPARE(company.TaskComplete, 0);  // a negative origin year counts as none
    QCOMPARE(company.Start, At(2027, 7, 1));
    // $00C0C0 reads as red C0, green C0 and blue 00, that is (192, 192, 0).
    QCOMPARE(company.LabelColor, MakeRgb(192, 192, 0));
    // Only Anna's birthday falls in May 2030, found through the store's expansion of the pattern.
    QCOMPARE(store.occurrences(QDate(2030, 5, 1), QDate(2030, 5, 31)).size(), 1);
}

void tst_LegacyImport::plannerSlotsMerge() {
    Folder f;
    QMap<int, QPair<QStringList, QString>> planner;
    for (int i = 17; i <= 20; ++i) {  // 08:00 to 09:30
        planner[i] = {{QStringLiteral("Besprechung")}, QStringLiteral("clLime")};
    }
    planner[23] = {{QStringLiteral("Mittag"), QStringLiteral("mit Paul")},
                   QStringLiteral("clLime")};
    planner[24] = {{QStringLiteral("Mittag"), QStringLiteral("mit Paul")},
                   QStringLiteral("clLime")};
    planner[30] = {{QStringLiteral("Besprechung")}, QStringLiteral("clLime")};  // not the last one
    planner[48] = {{QStringLiteral("spät")}, QStringLiteral("clBlue")};
    WriteFields(f.path("20100315.mwk"), QStringLiteral("[v3.0]"), PlannerFields(planner, true));
    EventStore store;
    const LegacyImportResult result = LegacyImport(f.folder(), store, kToday).run();
    QCOMPARE(result.created, 4);
    // Slots 17 to 20 run from 08:00 to 10:00, the end of slot 20. Slots 23 and 24 hold the same
    // two lines and merge into 11:00 to 12:00; the caption is the first line, and the message is
    // all lines joined by CRLF.
    QCOMPARE(store.at(0).Start, At(2010, 3, 15, 8, 0));
    QCOMPARE(store.at(0).Finish, At(2010, 3, 15, 10, 0));
    QVERIFY(!store.at(0).AllDayEvent);
    QCOMPARE(store.at(1).Caption, QStringLiteral("Mittag"));
    QCOMPARE(store.at(1).Message, QStringLiteral("Mittag\r\nmit Paul"));
    QCOMPARE(store.at(1).Start, At(2010, 3, 15, 11, 0));
    QCOMPARE(store.at(1).Finish, At(2010, 3, 15, 12, 0));  // whole texts compared
    // Slot 30 repeats the morning text, but the filled slot before it holds another text, so it
    // starts its own event at 14:30.
    QCOMPARE(store.at(2).Start, At(2010, 3, 15, 14, 30));
    QCOMPARE(store.at(3).Start, At(2010, 3, 15, 23, 30));
    // Slot 48 ends at midnight of the next day.
    QCOMPARE(store.at(3).Finish, At(2010, 3, 16, 0, 0));
    QCOMPARE(store.at(3).LabelColor, MakeRgb(0, 0, 255));
}

void tst_LegacyImport::plannerWithoutColours() {
    Folder f;
    QMap<int, QPair<QStringList, QString>> planner;
    planner[1] = {{QStringLiteral("Mitternacht")}, {}};
    // A [v2.2] planner file has no colour fields, and its event gets the default colour (225, 238,
    // 253).
    WriteFields(f.path("20010101.mwk"), QStringLiteral("[v2.2]"), PlannerFields(planner, false));
    // A planner file of a day that does not exist is skipped.
    WriteFields(f.path("20010230.mwk"), QStringLiteral("[v2.2]"), PlannerFields(planner, false));
    EventStore store;
    LegacyImport(f.folder(), store, kToday).run();
    QCOMPARE(store.count(), 1);
    QCOMPARE(store.at(0).Start, At(2001, 1, 1, 0, 0));
    QCOMPARE(store.at(0).LabelColor, MakeRgb(225, 238, 253));
}

void tst_LegacyImport::damagedFileIsLeftOut() {
    Folder f;
    Days days;
    days[{1, 5}] = {QStringLiteral("gut"), QStringLiteral("clRed"), {}};
    // An unreadable colour fails the whole 2003 file, so "gut" is not imported either and that
    // file's holiday state 2 is ignored.
    days[{1, 6}] = {QStringLiteral("schlecht"), QStringLiteral("keine Farbe"), {}};
    WriteFields(f.path("2003data.mwk"), QStringLiteral("[v3.0]"),
                QStringList{QStringLiteral("2")} + DayFields(days, false));
    Days other;
    other[{1, 5}] = {QStringLiteral("andere"), QStringLiteral("clRed"), {}};
    WriteFields(f.path("2004data.mwk"), QStringLiteral("[v3.0]"),
                QStringList{QStringLiteral("3")} + DayFields(other, false));
    // A file that ends early.
    WriteFields(f.path("20040101.mwk"), QStringLiteral("[v3.0]"), {QStringLiteral("1")});
    EventStore store;
    const LegacyImportResult result = LegacyImport(f.folder(), store, kToday).run();
    // failedFiles lists the 2003 year file before the planner file, which stops after its first
    // line count with no line to follow.
    QCOMPARE(result.failedFiles, QStringList({f.path("2003data.mwk"), f.path("20040101.mwk")}));
    QCOMPARE(store.count(), 1);
    QCOMPARE(store.at(0).Caption, QStringLiteral("andere"));
    QCOMPARE(result.created, 1);
    // The state comes from 2004, the only year file that reads.
    QCOMPARE(*result.holidayState, 3);
}

void tst_LegacyImport::orderOfFiles() {
    Folder f;
    Days days;
    // The year files omit the origin field because DayFields gets false; only daysdata.mwk writes
    // it.
    days[{6, 1}] = {QStringLiteral("Jahr"), QStringLiteral("clRed"), QStringLiteral("0")};
    WriteFields(f.path("2020data.mwk"), QStringLiteral("[v3.0]"),
                QStringList{QStringLiteral("1")} + DayFields(days, false));
    WriteFields(f.path("2000data.mwk"), QStringLiteral("[v3.0]"),
                QStringList{QStringLiteral("9")} + DayFields(days, false));
    WriteFields(f.path("daysdata.mwk"), QStringLiteral("[v3.0]"), DayFields(days, true));
    QMap<int, QPair<QStringList, QString>> planner;
    planner[2] = {{QStringLiteral("Plan")}, QStringLiteral("clRed")};
    WriteFields(f.path("20200101.mwk"), QStringLiteral("[v3.0]"), PlannerFields(planner, true));
    WriteFields(f.path("20000101.mwk"), QStringLiteral("[v3.0]"), PlannerFields(planner, true));
    EventStore store;
    const LegacyImportResult result = LegacyImport(f.folder(), store, kToday).run();
    // Five events, ordered by kind of file and then by date: the year files of 2000 and 2020, the
    // birthday, then the planner files of 2000 and 2020.
    QCOMPARE(result.created, 5);
    QCOMPARE(*result.holidayState, 1);  // the last year file's
    QCOMPARE(store.at(0).Start.date().year(), 2000);
    QCOMPARE(store.at(1).Start.date().year(), 2020);
    QCOMPARE(store.at(2).TaskIndex, 3);
    // Slot 2 starts at 00:30.
    QCOMPARE(store.at(3).Start, At(2000, 1, 1, 0, 30));
    QCOMPARE(store.at(4).Start, At(2020, 1, 1, 0, 30));
}

// The planner files are found in one listing of the folder: a name of eight
// digits with a month of 1 to 12 and a day of 1 to 31 in 2000 to 2020 is read,
// every other name is left alone. A year file the fuzzer found slow (an
// import of 7812 made-up names per run) reads in one go.
void tst_LegacyImport::onlyPlannerNamesOfTheRangeAreRead() {
    Folder f;
    QMap<int, QPair<QStringList, QString>> planner;
    planner[1] = {{QStringLiteral("Termin")}, QStringLiteral("clRed")};
    // Of these names only 20200131 is both in range and a real date: 2021 and 1999 are out of
    // range, 13 is no month, 00 is no day, ab are not digits, and 20000230 passes the name check
    // but is no date.
    for (const char* name : {"20200131.mwk", "20211231.mwk", "19991231.mwk", "20001301.mwk",
                             "20000100.mwk", "2000ab01.mwk", "20000230.mwk"}) {
        WriteFields(f.path(name), QStringLiteral("[v3.0]"), PlannerFields(planner, true));
    }
    // The copy is named 2008data.mwk so that the import treats it as a year file.
    QFile slow(QStringLiteral(MERKWERK_TEST_DATA "/calendar/2008data_empty_lines.mwk"));
    QVERIFY(slow.copy(f.path("2008data.mwk")));
    EventStore store;
    const LegacyImportResult result = LegacyImport(f.folder(), store, kToday).run();
    // 30 February is no date: only 31 January 2020 becomes an event.
    QCOMPARE(store.count(), 1);
    QCOMPARE(store.at(0).Start, At(2020, 1, 31));
    // The year file's fields do not read: it is named, not imported.
    QCOMPARE(result.failedFiles, QStringList({f.path("2008data.mwk")}));
}

QTEST_GUILESS_MAIN(tst_LegacyImport)
#include "tst_LegacyImport.moc"

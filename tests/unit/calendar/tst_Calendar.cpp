/*
 * Tests the calendar module's deferred saving, backups, damaged-file prompts, legacy import,
 * holiday generation and deferred loading. Each test builds a CalendarFixture, where a Calendar
 * registered with the session saves through a FakeSaveTimer, so the ten-second delay passes only
 * when the test calls elapse(). Saves are counted through the global write-fault hook, which sees
 * each write step for each path. Dialogs are read from the fixture's scripted prompter. A test
 * usually loads first, then posts changes to storage(), then fires the timer, saves, flushes or
 * signs out, and finally reads the file back with ReadCalendarText.
 */
#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <cerrno>

#include "FakeSaveTimer.h"
#include "calendar/Calendar.h"
#include "calendar/Holidays.h"
#include "calendar/ICalendarFile.h"
#include "core/Session.h"
#include "storage/LoadWithRecovery.h"
#include "storage/RecordFile.h"
#include "storage/WriteFault.h"
#include "support/LegacyText.h"
#include "support/SessionFixture.h"
#include "support/TestFiles.h"

using namespace mw;
using namespace mw::test;

namespace {

// Builds a one-hour appointment at 09:00 on the given day of March 2027, with the caption also
// used as the message; day must be a valid March day, and the tests use 1 to 10.
CalendarEvent Appointment(const QString& caption, int day) {
    CalendarEvent e;
    e.Caption = caption;
    e.Message = caption;
    e.Start = QDateTime(QDate(2027, 3, day), QTime(9, 0));
    e.Finish = e.Start.addSecs(3600);
    e.LabelColor = MakeRgb(217, 255, 217);
    return e;
}

// A calendar module with a hand-fired save timer, plugged into its session.
struct CalendarFixture : SessionFixture {
    // The fixture keeps this raw pointer for elapse() and starts after the calendar takes
    // ownership on the next line; members are built in declaration order, so the timer exists
    // before the calendar, and the calendar exists before it is registered.
    FakeSaveTimer* timer = new FakeSaveTimer;
    Calendar calendar{session, std::unique_ptr<SaveTimer>(timer)};
    ModuleRegistration registration{session, ModuleSlot::Calendar, calendar};

    QString file() const { return calendar.filePath(); }
    int saves = 0;
    CalendarFixture() {
        // Only the rename step of a write to the calendar file is counted, so each completed save
        // adds exactly one; returning 0 lets the step go on, while failedSaveStaysPending swaps in
        // a hook that returns ENOSPC to make the write fail.
        TestWriteFault() = [this](WriteStep step, const QString& path) {
            if (step == WriteStep::Rename && path == calendar.filePath()) {
                ++saves;
            }
            return 0;
        };
    }
    // The hook captures this fixture, so it is cleared here; otherwise a later test would call
    // into a destroyed fixture.
    ~CalendarFixture() { TestWriteFault() = nullptr; }
};

// Number of events with the given task index; the tests add indices 1 and 2 together to count the
// generated holidays.
int Count(const EventStore& store, int taskIndex) {
    return int(store.withTaskIndex(taskIndex).size());
}

}  // namespace

// Qt runs each slot as a test; a slot ending in _data runs first and supplies the rows its partner
// is called with.
class tst_Calendar : public QObject {
    Q_OBJECT
  private slots:
    void tenChangesOneSave();
    void signOutSavesAndCancelsPending();
    void saveKeepsBackupAndReadsBack();
    void failedSaveStaysPending();
    void loadRegeneratesHolidays();
    void damagedFileWithBackup_data();
    void damagedFileWithBackup();
    void damagedFileWithoutBackup();
    void missingFileRunsLegacyImport();
    void legacyImportThroughLoad();
    void deferredLoadRunsBeforeFirstUse_data();
    void deferredLoadRunsBeforeFirstUse();
    void signOutBeforeDeferredLoad_data();
    void signOutBeforeDeferredLoad();
    void deferredLoadOfDamagedFileAsks();
};

void tst_Calendar::tenChangesOneSave() {
    CalendarFixture f;
    // Holidays hidden, so storage holds only the posted appointments.
    f.session.HolidayState = -1;
    f.calendar.Load_Calendar();
    QVERIFY(!f.calendar.Timer_Calendar().isActive());
    for (int i = 1; i <= 10; ++i) {
        // Each post restarts the timer instead of saving, so ten changes stay pending together.
        f.calendar.storage().post(Appointment(QStringLiteral("T%1").arg(i), i));
        QVERIFY(f.calendar.Timer_Calendar().isActive());
    }
    QCOMPARE(f.timer->starts, 10);  // each change starts the 10 s anew
    QCOMPARE(f.saves, 0);
    // Loading a missing file writes nothing, so no file exists until the timer fires.
    QVERIFY(!QFile::exists(f.file()));
    // One firing writes all ten changes in a single save.
    f.timer->elapse();
    QCOMPARE(f.saves, 1);
    QVERIFY(!f.calendar.unsaved());
    f.timer->elapse();  // stopped: nothing more
    QCOMPARE(f.saves, 1);
    // With holidays hidden the file holds exactly the ten appointments.
    QCOMPARE(ReadCalendarText(ReadBytes(f.file())).events.size(), std::size_t(10));
}

void tst_Calendar::signOutSavesAndCancelsPending() {
    CalendarFixture f;
    f.session.HolidayState = -1;
    f.calendar.Load_Calendar();
    f.calendar.storage().post(Appointment(QStringLiteral("Abschied"), 2));
    QVERIFY(f.timer->isActive());
    // Signing out saves the pending change at once and stops the timer, so the later elapse() has
    // nothing to fire.
    f.session.Exit_User(false);
    QCOMPARE(f.saves, 1);
    QVERIFY(!f.timer->isActive());
    f.timer->elapse();
    QCOMPARE(f.saves, 1);
    QCOMPARE(ReadCalendarText(ReadBytes(f.file())).events.front().Caption,
             QStringLiteral("Abschied"));
    // Nothing pending: signing out again writes nothing.
    f.session.Exit_User(false);
    QCOMPARE(f.saves, 1);
}

void tst_Calendar::saveKeepsBackupAndReadsBack() {
    CalendarFixture f;
    // Holidays shown, so every saved file also holds the generated holidays.
    f.session.HolidayState = 12;
    f.calendar.Load_Calendar();
    f.calendar.storage().post(Appointment(QStringLiteral("eins"), 1));
    // A direct save stops the pending timer, since nothing is left to write.
    f.calendar.Save_Calendar();
    QVERIFY(!f.timer->isActive());
    f.calendar.storage().post(Appointment(QStringLiteral("zwei"), 2));
    // The second save keeps the previous file as the backup: one appointment plus the holidays,
    // which is the expected count when both saves carry the same holidays.
    f.calendar.Save_Calendar();
    QVERIFY(QFile::exists(BackupPath(f.file())));
    QCOMPARE(ReadCalendarText(ReadBytes(BackupPath(f.file()))).events.size(),
             std::size_t(1 + Count(f.calendar.storage(), 1) + Count(f.calendar.storage(), 2)));

    // A copy taken before clear(), so the reloaded events can be compared with it.
    const std::vector<CalendarEvent> before = f.calendar.storage().events();
    f.calendar.clear();
    QVERIFY(f.calendar.storage().isEmpty());
    QCOMPARE(f.calendar.Load_Calendar(), LoadOutcome::Loaded);
    // The user's events come back unchanged; holidays are made anew.
    QList<CalendarEvent> mine;
    for (const CalendarEvent& e : f.calendar.storage().events()) {
        if (!IsHolidayKind(e.TaskIndex)) {
            mine.append(e);
        }
    }
    QCOMPARE(mine.size(), 2);
    // The two posted events are the last two of the snapshot; the test does not fix their order
    // after the reload, so either one is accepted as the first.
    QVERIFY(mine[0] == before[std::size_t(before.size() - 2)] || mine[0] == before.back());
}

void tst_Calendar::failedSaveStaysPending() {
    CalendarFixture f;
    f.session.HolidayState = -1;
    f.calendar.Load_Calendar();
    f.calendar.storage().post(Appointment(QStringLiteral("eins"), 1));
    // Replaces the counting hook: the Write step fails with ENOSPC, every other step succeeds.
    TestWriteFault() = [](WriteStep step, const QString&) {
        return step == WriteStep::Write ? ENOSPC : 0;
    };
    // The timer's save fails; the test expects exactly one message and the change to stay unsaved.
    f.timer->elapse();
    // Clearing the hook before flush() lets the retry succeed; saves are no longer counted from
    // here on.
    TestWriteFault() = nullptr;
    QCOMPARE(f.prompter.shown().size(), 1);
    QCOMPARE(f.prompter.shown().first().caption, QStringLiteral("Merkwerk"));
    QVERIFY(f.calendar.unsaved());
    f.calendar.flush();  // sign-out tries again
    QVERIFY(!f.calendar.unsaved());
    QVERIFY(QFile::exists(f.file()));
}

void tst_Calendar::loadRegeneratesHolidays() {
    CalendarFixture f;
    f.session.HolidayState = 12;  // Sachsen
    f.calendar.Load_Calendar();
    // Holidays are generated for the year before and after holidayYear, which is why Mariä
    // Himmelfahrt appears three times below.
    QCOMPARE(f.calendar.holidayYear(), 2027);
    const int sachsen = Count(f.calendar.storage(), 1);
    QVERIFY(sachsen > 0);
    // Saved so that the next load reads the Saxon holidays from the file and has to replace them.
    f.calendar.Save_Calendar();

    f.session.HolidayState = 1;  // Bayern: the loaded holidays go
    // The reload drops the holidays stored in the file and generates the Bavarian ones, so the
    // Saxon-only Buß- und Bettag is gone.
    f.calendar.Load_Calendar();
    int buss = 0;
    int maria = 0;
    for (const CalendarEvent* e : f.calendar.storage().withTaskIndex(1)) {
        buss += e->Caption == QStringLiteral("Buß- und Bettag") ? 1 : 0;
        maria += e->Caption == QStringLiteral("Mariä Himmelfahrt") ? 1 : 0;
    }
    QCOMPARE(buss, 0);
    QCOMPARE(maria, 3);  // 2026, 2027, 2028

    // Hiding removes them all; the selection's year moves them.
    f.session.HolidayState = -1;
    // Argument -1 removes every holiday of both kinds and resets holidayYear to 0.
    f.calendar.generateHolidays(-1);
    QCOMPARE(Count(f.calendar.storage(), 1) + Count(f.calendar.storage(), 2), 0);
    QCOMPARE(f.calendar.holidayYear(), 0);
    f.session.HolidayState = 1;
    // Generates the holidays around 2031; the first and last occurrences falling on 1 Jan 2030 and
    // 31 Dec 2032 show that coverage is exactly 2030 to 2032.
    f.calendar.ensureHolidays(2031);
    QCOMPARE(f.calendar.holidayYear(), 2031);
    const QList<CalendarOccurrence> days =
        f.calendar.storage().occurrences(QDate(2030, 1, 1), QDate(2032, 12, 31));
    QCOMPARE(days.first().Start.date(), QDate(2030, 1, 1));
    QCOMPARE(days.last().Start.date(), QDate(2032, 12, 31));
}

// One row per answer to the restore question.
void tst_Calendar::damagedFileWithBackup_data() {
    QTest::addColumn<bool>("restore");
    QTest::newRow("Ja: the backup is restored") << true;
    QTest::newRow("Nein: empty, files untouched") << false;
}

void tst_Calendar::damagedFileWithBackup() {
    QFETCH(bool, restore);
    CalendarFixture f;
    f.session.HolidayState = -1;
    f.calendar.Load_Calendar();
    f.calendar.storage().post(Appointment(QStringLiteral("gesichert"), 1));
    // Two saves with holidays hidden: after the second, the backup holds only the first
    // appointment.
    f.calendar.Save_Calendar();
    f.calendar.storage().post(Appointment(QStringLiteral("neu"), 2));
    f.calendar.Save_Calendar();
    // An event that is opened but never closed, so the file cannot be parsed.
    const QByteArray damaged = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nSUMMARY:x";
    QVERIFY(WriteBytes(f.file(), damaged));
    const QByteArray backup = ReadBytes(BackupPath(f.file()));

    // Scripts the answer for the single question the load is expected to ask.
    f.prompter.script(restore ? Prompter::Yes : Prompter::No);
    const LoadOutcome outcome = f.calendar.Load_Calendar();
    QCOMPARE(f.prompter.shown().size(), 1);
    const ScriptedPrompter::Shown& box = f.prompter.shown().first();
    QCOMPARE(box.caption, QStringLiteral("Ladefehler"));
    QCOMPARE(box.icon, Prompter::Icon::Question);
    QCOMPARE(box.text, QStringLiteral("Die folgende Datei konnte nicht geladen werden:\r\n\r\n") +
                           f.file() +
                           QStringLiteral("\r\n\r\nSoll die letzte Sicherungskopie "
                                          "wiederhergestellt werden?"));
    // Yes: the backup is loaded, the damaged bytes are moved to the error path and the backup file
    // is used up; No: storage stays empty and both files keep their bytes.
    if (restore) {
        QCOMPARE(outcome, LoadOutcome::RestoredBackup);
        QCOMPARE(f.calendar.storage().count(), 1);
        QCOMPARE(f.calendar.storage().at(0).Caption, QStringLiteral("gesichert"));
        QCOMPARE(ReadBytes(ErrorPath(f.file())), damaged);
        QVERIFY(!QFile::exists(BackupPath(f.file())));
    } else {
        QCOMPARE(outcome, LoadOutcome::KeptPartial);
        QVERIFY(f.calendar.storage().isEmpty());
        QCOMPARE(ReadBytes(f.file()), damaged);
        QCOMPARE(ReadBytes(BackupPath(f.file())), backup);
    }
}

void tst_Calendar::damagedFileWithoutBackup() {
    CalendarFixture f;
    f.session.HolidayState = 0;
    // A record-format file with no backup beside it: the load shows a warning with no question and
    // empties the calendar.
    QVERIFY(WriteBytes(f.file(), "[v3.3]\r\n0123ABCD\r\n"));
    QCOMPARE(f.calendar.Load_Calendar(), LoadOutcome::Emptied);
    QCOMPARE(f.prompter.shown().size(), 1);
    QCOMPARE(f.prompter.shown().first().icon, Prompter::Icon::Warning);
    QCOMPARE(f.prompter.shown().first().text,
             QStringLiteral("Die folgende Datei konnte nicht geladen werden:\r\n\r\n") + f.file());
    // Only the holidays are there.
    QCOMPARE(f.calendar.storage().count(),
             Count(f.calendar.storage(), 1) + Count(f.calendar.storage(), 2));
}

void tst_Calendar::missingFileRunsLegacyImport() {
    CalendarFixture f;
    f.session.HolidayState = -1;
    // Neither a calendar file nor a legacy year file exists: the outcome is Missing, nothing is
    // imported and nothing is marked for saving.
    QCOMPARE(f.calendar.Load_Calendar(), LoadOutcome::Missing);
    QVERIFY(f.calendar.storage().isEmpty());
    QCOMPARE(f.calendar.importedCount(), 0);
    QVERIFY(!f.timer->isActive());  // nothing changed, nothing to save
}

void tst_Calendar::legacyImportThroughLoad() {
    CalendarFixture f;
    f.session.HolidayState = 0;
    // A "[v3.0]" year file with the state Sachsen and one entry on 3 October.
    const QString version = QStringLiteral("[v3.0]");
    // The header line is followed by the encoded state, then 12 × 31 day lines (impossible dates
    // included), each with a caption that is empty except on 3 October; only the entry line is
    // followed by a colour line.
    QByteArray bytes = version.toLatin1() + "\r\n" + EncodeFor(version, "12").toLatin1() + "\r\n";
    for (int m = 1; m <= 12; ++m) {
        for (int d = 1; d <= 31; ++d) {
            const bool entry = m == 10 && d == 3;
            bytes +=
                EncodeFor(version, entry ? QStringLiteral("Feier") : QString()).toLatin1() + "\r\n";
            if (entry) {
                bytes += EncodeFor(version, QStringLiteral("$0000FF")).toLatin1() + "\r\n";
            }
        }
    }
    // The legacy year file sits in the session's data folder, where the import looks for it.
    QVERIFY(WriteBytes(f.session.dataFile(QStringLiteral("2015data.mwk")), bytes));
    QSignalSpy state(&f.calendar, &Calendar::holidayStateImported);

    // The calendar file is still missing, so the outcome stays Missing even though the import ran:
    // one entry was read, the state 12 was taken over and the signal fired once.
    QCOMPARE(f.calendar.Load_Calendar(), LoadOutcome::Missing);
    QCOMPARE(f.calendar.importedCount(), 1);
    QCOMPARE(f.session.HolidayState, 12);
    QCOMPARE(state.count(), 1);
    QCOMPARE(f.calendar.storage().withTaskIndex(0).size(), 1);
    QCOMPARE(f.calendar.storage().withTaskIndex(0).first()->LabelColor, MakeRgb(255, 0, 0));
    bool buss = false;  // the holidays follow the imported state
    for (const CalendarEvent* e : f.calendar.storage().withTaskIndex(1)) {
        buss |= e->Caption == QStringLiteral("Buß- und Bettag");
    }
    QVERIFY(buss);
    // The import counts as a change: the file follows 10 s later, and from
    // then on the import does not run again.
    QVERIFY(f.timer->isActive());
    f.timer->elapse();
    QVERIFY(QFile::exists(f.file()));
    // Now the calendar file exists, so the reload reads it and does not import again; the single
    // entry is not doubled.
    f.calendar.storage().clear();
    QCOMPARE(f.calendar.Load_Calendar(), LoadOutcome::Loaded);
    QCOMPARE(f.calendar.importedCount(), 0);
    QCOMPARE(f.calendar.storage().withTaskIndex(0).size(), 1);
}

namespace {

// A calendar file with three appointments, written by the calendar's writer.
QByteArray ThreeAppointments() {
    // The fixed stamp makes the bytes identical on every call, so tests can compare the file byte
    // for byte.
    return WriteCalendarText(
        {Appointment(QStringLiteral("eins"), 1), Appointment(QStringLiteral("zwei"), 2),
         Appointment(QStringLiteral("drei"), 3)},
        {}, {}, QDateTime(QDate(2027, 3, 1), QTime(8, 0)));
}

}  // namespace

// Each row names the first access that has to run a deferred load that is still pending.
void tst_Calendar::deferredLoadRunsBeforeFirstUse_data() {
    QTest::addColumn<QString>("first");
    QTest::newRow("the event loop turns") << "events";
    QTest::newRow("the view asks for a range") << "occurrences";
    QTest::newRow("a lookup") << "find";
    QTest::newRow("a change") << "post";
    QTest::newRow("a save") << "save";
    QTest::newRow("the sign-out's flush") << "flush";
}

void tst_Calendar::deferredLoadRunsBeforeFirstUse() {
    QFETCH(QString, first);
    CalendarFixture f;
    f.session.HolidayState = -1;
    const QByteArray bytes = ThreeAppointments();
    QVERIFY(WriteBytes(f.file(), bytes));
    // With deferred loading switched on, load() only schedules the read and leaves loadPending()
    // true.
    f.calendar.setDeferredLoading(true);
    f.calendar.load();
    QVERIFY(f.calendar.loadPending());

    if (first == QLatin1String("events")) {
        QCoreApplication::processEvents();
        QVERIFY(!f.calendar.loadPending());
        QCOMPARE(f.calendar.storage().count(), 3);
    } else if (first == QLatin1String("occurrences")) {
        // Asking for March's occurrences forces the load, so all three appointments are seen.
        QCOMPARE(f.calendar.storage().occurrences(QDate(2027, 3, 1), QDate(2027, 3, 31)).size(), 3);
    } else if (first == QLatin1String("find")) {
        // events() forces the load before the uid of the second appointment is looked up.
        QVERIFY(f.calendar.storage().indexOf(f.calendar.storage().events().at(1).uid) == 1);
    } else if (first == QLatin1String("post")) {
        // The change joins the loaded events; the save writes all four.
        f.calendar.storage().post(Appointment(QStringLiteral("vier"), 4));
        // The save writes the three loaded events plus the new one; without the load first, the
        // file would lose three.
        f.timer->elapse();
        QCOMPARE(ReadCalendarText(ReadBytes(f.file())).events.size(), std::size_t(4));
    } else if (first == QLatin1String("save")) {
        f.calendar.Save_Calendar();
        QCOMPARE(ReadCalendarText(ReadBytes(f.file())).events.size(), std::size_t(3));
    } else {
        f.calendar.flush();  // nothing changed: nothing written
        QCOMPARE(f.saves, 0);
        QCOMPARE(ReadBytes(f.file()), bytes);
    }
    QVERIFY(!f.calendar.loadPending());
    QCOMPARE(f.calendar.storage().at(0).Caption, QStringLiteral("eins"));
    // The load ran once: the turn of the event loop finds nothing to do.
    QCoreApplication::processEvents();
    QCOMPARE(f.calendar.storage().at(0).Caption, QStringLiteral("eins"));
    // The file is intact, so no dialog may appear on any path.
    QVERIFY(f.prompter.shown().isEmpty());
}

void tst_Calendar::signOutBeforeDeferredLoad_data() {
    QTest::addColumn<int>("holidayState");
    QTest::newRow("holidays hidden: the file stays as it is") << -1;
    QTest::newRow("holidays shown: saved with every event") << 12;
}

void tst_Calendar::signOutBeforeDeferredLoad() {
    QFETCH(int, holidayState);
    CalendarFixture f;
    f.session.HolidayState = holidayState;
    const QByteArray bytes = ThreeAppointments();
    QVERIFY(WriteBytes(f.file(), bytes));
    f.calendar.setDeferredLoading(true);
    // The session's load triggers the calendar's deferred load, which stays pending until the
    // event loop turns.
    f.session.Load_Data();
    QVERIFY(f.calendar.loadPending());

    // Signed out (and cleared) before the event loop turned: whatever the
    // sign-out writes holds every event of the file, never a part of them.
    f.session.Exit_User(true);
    QVERIFY(!f.calendar.loadPending());
    QVERIFY(f.calendar.storage().isEmpty());
    // With holidays hidden nothing changed, so the file keeps its bytes; with holidays shown the
    // test expects one save holding the three appointments plus holidays.
    if (holidayState < 0) {
        QCOMPARE(f.saves, 0);
        QCOMPARE(ReadBytes(f.file()), bytes);
    } else {
        QCOMPARE(f.saves, 1);
        const CalendarContent saved = ReadCalendarText(ReadBytes(f.file()));
        int mine = 0;
        for (const CalendarEvent& e : saved.events) {
            mine += IsHolidayKind(e.TaskIndex) ? 0 : 1;
        }
        QCOMPARE(mine, 3);
    }
    // The turn of the event loop after the sign-out loads nothing.
    QCoreApplication::processEvents();
    QVERIFY(f.calendar.storage().isEmpty());
    QVERIFY(f.prompter.shown().isEmpty());

    // A sign-in loads the file again.
    f.session.Load_Data();
    QCoreApplication::processEvents();
    QCOMPARE(f.calendar.storage().count() - Count(f.calendar.storage(), 1) -
                 Count(f.calendar.storage(), 2),
             3);
}

// A damaged file under deferred loading: the dialog appears only when the event loop runs the
// load, and with no backup it is a warning and storage stays empty.
void tst_Calendar::deferredLoadOfDamagedFileAsks() {
    CalendarFixture f;
    f.session.HolidayState = -1;
    const QByteArray damaged = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nSUMMARY:x";
    QVERIFY(WriteBytes(f.file(), damaged));
    f.calendar.setDeferredLoading(true);
    f.calendar.load();
    QVERIFY(f.prompter.shown().isEmpty());  // not yet
    QCoreApplication::processEvents();
    QCOMPARE(f.prompter.shown().size(), 1);
    QCOMPARE(f.prompter.shown().first().icon, Prompter::Icon::Warning);
    QCOMPARE(f.prompter.shown().first().text,
             QStringLiteral("Die folgende Datei konnte nicht geladen werden:\r\n\r\n") + f.file());
    QVERIFY(f.calendar.storage().isEmpty());
}

// Builds a QCoreApplication without GUI, which processEvents() needs.
QTEST_GUILESS_MAIN(tst_Calendar)
#include "tst_Calendar.moc"

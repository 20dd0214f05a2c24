// Firing of reminders: the timer's due test with a fixed clock, the
// notification window's slots and "OK" logic, the tray and the sound.
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QtTest>

#include "RecordingTray.h"
#include "ReminderFixture.h"
#include "reminders/ReminderSchedule.h"
#include "reminders/ui/ReminderAlarm.h"
#include "reminders/ui/TFormNotification.h"
#include "storage/ValueText.h"
#include "storage/WriteFault.h"
#include "support/SoundPlayerStub.h"

#include <cerrno>

using namespace mw;
using namespace mw::test;

namespace {

// Combines the reminder fixture with a stub sound player, a recording tray, a real notification
// window and the alarm that connects them. The alarm is built in the constructor body because it
// needs the media path first, and it is held last so that it is destroyed before the window, tray
// and sound it refers to.
struct Firing : ReminderFixture {
    SoundPlayerStub sound;
    RecordingTray tray;
    TFormNotification window{session};
    QString media;
    std::unique_ptr<ReminderAlarm> alarm;

    Firing() {
        // The media folder lies inside the fixture's data folder, and the trailing slash lets a
        // bare file name be appended, as in media + "kurz.wav".
        media = dir.path() + QStringLiteral("/media/");
        QDir().mkpath(media);
        alarm = std::make_unique<ReminderAlarm>(session, list, sound, tray, window, media);
    }
    // Hides the window before the members are torn down, so no test leaves a shown notification
    // window behind.
    ~Firing() { window.hide(); }

    // Writes only the first bytes of a WAVE header. The tests need the file to exist at that path,
    // not to be playable.
    QString makeWav(const QString& path) {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("RIFF....WAVEfmt ");
        return path;
    }
    // Sets the fixed clock and then runs one timer event synchronously, so each call is one timer
    // tick seen at exactly `moment`.
    void tickAt(const QDateTime& moment) {
        clock.set(moment);
        alarm->Timer_ErinnerungenTimer();
    }
    // The user looks at a slot (makes it the active tab).
    void look(int slot) { window.tabs()->setCurrentIndex(slot); }
};

// The same moment as the fixture's start time, so a reminder added with due kT is due on the first
// tick.
const QDateTime kT(QDate(2026, 3, 10), QTime(10, 15, 30));

}  // namespace

class TestReminderFiring : public QObject {
    Q_OBJECT
  private slots:
    void fourRemindersInOneSecond_data();
    void fourRemindersInOneSecond();
    void visualSignal_data();
    void visualSignal();
    void snoozeByTwoHours();
    void deleteFromWindow();
    void emptyAmountIsRefused();
    void okAdvancesToUnseenSlot();
    void hidingSeenSlotsKeepsOthersUnseen();
    void standardFollowUp();
    void amountKeyFilter();
    void loopingSoundStoppedByTimer();
    void missingSoundIsSilent();
    void missedWithoutCatchUpMovesOnSilently();
    void daylightSavingChanges();
    void failingDiskReportedOnce();
    void applicationEndClosesWithoutSaving();
};

// With catch-up the fourth reminder waits for a free slot. Without it, the reminder is moved on
// once it is missed.
void TestReminderFiring::fourRemindersInOneSecond_data() {
    QTest::addColumn<bool>("nachholen");
    QTest::newRow("fourth caught up") << true;
    QTest::newRow("fourth moved on") << false;
}

// Four reminders are due in the same second. The window fills three slots and the fourth finds
// none.
void TestReminderFiring::fourRemindersInOneSecond() {
    QFETCH(bool, nachholen);
    Firing f;
    for (int i = 1; i <= 3; ++i)
        f.add(QStringLiteral("R%1").arg(i), kT);
    ReminderEntry* fourth = f.add(QStringLiteral("R4"), kT, nachholen);
    const QString id4 = fourth->record.c_ClassID;

    // 400 ms past kT is still kT's second, so all four count as due now, not as missed.
    f.tickAt(kT.addMSecs(400));
    QVERIFY(f.window.isVisible());
    for (int i = 0; i < 3; ++i) {
        QVERIFY(f.window.slotVisible(i));
        QCOMPARE(f.window.slotTitle(i), QStringLiteral("R%1").arg(i + 1));
        QCOMPARE(f.window.slotCaption(i), DateTimeToText(kT));
        // A one-time reminder that has fired has no next due moment left.
        QCOMPARE(f.list.at(i)->nextDueText(), kNoDue);
    }
    QCOMPARE(f.window.descriptionMemo(1)->toPlainText(), QStringLiteral("R2 Zeile 1\nZeile 2"));
    // No slot for the fourth: no signal, no update, no history.
    QCOMPARE(f.list.find(id4)->nextDueText(), DateTimeToText(kT));
    // historyActions prepends each entry, so it reverses the stored order and lists the reminders
    // in the order they fired.
    QCOMPARE(f.historyActions(), (QStringList{"R1/erinnert", "R2/erinnert", "R3/erinnert"}));

    // One second later it is missed; all slots still taken.
    f.tickAt(kT.addSecs(1));
    // Without catch-up, the missed reminder silently loses its due moment. It gets no history
    // entry, and the change is already saved, as the reloaded list shows.
    if (!nachholen) {
        QCOMPARE(f.list.find(id4)->nextDueText(), kNoDue);
        QCOMPARE(f.historyActions().size(), 3);
        QCOMPARE(f.reloaded()->find(id4)->nextDueText(), kNoDue);
        return;
    }
    // With catch-up it keeps its original due moment while it waits for a slot.
    QCOMPARE(f.list.find(id4)->nextDueText(), DateTimeToText(kT));

    // "OK" on the seen slot 1 frees it; slot 2 comes to the front.
    QVERIFY(f.window.slotSeen(0));
    // OK acts on slot 0, the current tab, which was marked seen when it fired.
    f.window.Button_OKClick();
    QVERIFY(!f.window.slotVisible(0));
    QVERIFY(f.window.slotSeen(1));

    const QDateTime later = kT.addSecs(2);
    // At kT+2s slot 0 is free again, so R4 is caught up there. Its caption joins the original due
    // time with the catch-up time, and the history logs "nachgeholt" instead of "erinnert".
    f.tickAt(later);
    QCOMPARE(f.window.slotTitle(0), QStringLiteral("R4"));
    QCOMPARE(f.window.slotCaption(0), DateTimeToText(kT) + QStringLiteral(" (nachgeh.: ") +
                                          DateTimeToText(later) + QStringLiteral(")"));
    QCOMPARE(f.window.slotClassId(0), id4);
    QCOMPARE(f.historyActions().last(), QStringLiteral("R4/nachgeholt"));
    // The reloaded file already shows no due moment, so the catch-up was saved.
    QCOMPARE(f.reloaded()->find(id4)->nextDueText(), kNoDue);
}

// visuell is the master switch, and fenster and tray choose the targets. The "not visual" row
// shows neither, although both flags are set.
void TestReminderFiring::visualSignal_data() {
    QTest::addColumn<bool>("visuell");
    QTest::addColumn<bool>("fenster");
    QTest::addColumn<bool>("tray");
    QTest::addColumn<bool>("expectWindow");
    QTest::addColumn<bool>("expectTray");
    QTest::newRow("window only") << true << true << false << true << false;
    QTest::newRow("tray only") << true << false << true << false << true;
    QTest::newRow("window and tray") << true << true << true << true << true;
    QTest::newRow("not visual") << false << true << true << false << false;
}

void TestReminderFiring::visualSignal() {
    QFETCH(bool, visuell);
    QFETCH(bool, fenster);
    QFETCH(bool, tray);
    QFETCH(bool, expectWindow);
    QFETCH(bool, expectTray);
    Firing f;
    ReminderEntry* e = f.add(QStringLiteral("Zahnarzt"), kT);
    e->record.c_Visuell = visuell;
    e->record.v_Fenster = fenster;
    e->record.v_Tray = tray;

    f.tickAt(kT);
    QCOMPARE(f.window.isVisible(), expectWindow);
    // freeSlot is 1 after one slot was filled and 0 when nothing was shown.
    QCOMPARE(f.window.freeSlot(), expectWindow ? 1 : 0);
    QCOMPARE(f.tray.blinking, expectTray);
    if (expectTray)
        QCOMPARE(f.tray.hint,
                 QStringLiteral("Erinnerung von %1: \"Zahnarzt\"").arg(DateTimeToText(kT)));
    // Fired in every case: moved on and logged.
    QCOMPARE(f.list.at(0)->nextDueText(), kNoDue);
    // The history entry is written even when no signal is shown.
    QCOMPARE(f.historyActions(), QStringList{"Zahnarzt/erinnert"});
}

// Procedure index 2 is the snooze choice, and it enables the amount and unit fields.
void TestReminderFiring::snoozeByTwoHours() {
    Firing f;
    const QString id = f.add(QStringLiteral("Tee"), kT)->record.c_ClassID;
    const TRemDataRec before = f.list.at(0)->record;
    f.tickAt(kT);
    f.window.procedureBox(0)->setCurrentIndex(2);
    QVERIFY(f.window.amountEdit(0)->isEnabled());
    QVERIFY(f.window.unitBox(0)->isEnabled());
    f.window.amountEdit(0)->setText(QStringLiteral("2"));
    f.window.unitBox(0)->setCurrentIndex(1);  // "Stunden"
    f.window.Button_OKClick();

    QVERIFY(!f.window.isVisible());
    // 10:15:30 plus 2 hours gives 12:15:30.
    const QDateTime snoozed(kT.date(), QTime(12, 15, 30));
    QCOMPARE(f.list.find(id)->nextDueText(), DateTimeToText(snoozed));
    // Snoozing changes only the next due moment, not the stored record.
    QCOMPARE(f.list.find(id)->record, before);
    QCOMPARE(f.reloaded()->find(id)->nextDueText(), DateTimeToText(snoozed));

    // It fires again at 12:15:30 and then has no due moment left.
    f.tickAt(snoozed.addSecs(-1));
    QVERIFY(!f.window.isVisible());
    f.tickAt(snoozed);
    QVERIFY(f.window.isVisible());
    QCOMPARE(f.list.find(id)->nextDueText(), kNoDue);
    QCOMPARE(f.historyActions(), (QStringList{"Tee/erinnert", "Tee/erinnert"}));
}

// Procedure index 1 deletes the reminder, so the amount field stays disabled.
void TestReminderFiring::deleteFromWindow() {
    Firing f;
    f.add(QStringLiteral("Bleibt"), kT.addDays(1));
    const QString id = f.add(QStringLiteral("Weg"), kT)->record.c_ClassID;
    f.tickAt(kT);
    f.window.procedureBox(0)->setCurrentIndex(1);
    QVERIFY(!f.window.amountEdit(0)->isEnabled());
    f.window.Button_OKClick();
    QVERIFY(!f.window.isVisible());
    QVERIFY(!f.list.find(id));
    QCOMPARE(f.list.count(), 1);
    // The file is rewritten at once, keeping the other reminder.
    QVERIFY(!f.reloaded()->find(id));
    QCOMPARE(f.reloaded()->count(), 1);
    // The firing is logged before the deletion.
    QCOMPARE(f.historyActions(), (QStringList{"Weg/erinnert", "Weg/gelöscht"}));
}

// An empty amount for snoozing is refused with one error box. The window, the slot and the due
// state stay as they were, and the checked standard box is not stored.
void TestReminderFiring::emptyAmountIsRefused() {
    Firing f;
    const QString id = f.add(QStringLiteral("Tee"), kT)->record.c_ClassID;
    f.tickAt(kT);
    f.window.procedureBox(0)->setCurrentIndex(2);
    f.window.amountEdit(0)->clear();
    f.window.standardBox(0)->setChecked(true);
    f.window.Button_OKClick();
    QCOMPARE(f.prompter.shown().size(), 1);
    QCOMPARE(f.prompter.shown().first().icon, Prompter::Icon::Error);
    QVERIFY(f.window.isVisible());
    QVERIFY(f.window.slotVisible(0));
    QCOMPARE(f.list.find(id)->nextDueText(), kNoDue);
    QCOMPARE(f.session.StandardItem, 0);

    f.window.amountEdit(0)->setText(QStringLiteral("15"));
    f.window.Button_OKClick();
    QVERIFY(!f.window.isVisible());
    // Amount 15 with unit 0 means minutes: kT plus 900 s, which is 10:30:30.
    QCOMPARE(f.list.find(id)->nextDueText(), DateTimeToText(kT.addSecs(15 * 60)));
}

// Eins is seen because it was the only slot when it fired. Zwei fires later into slot 1 and stays
// unseen.
void TestReminderFiring::okAdvancesToUnseenSlot() {
    Firing f;
    const QString id1 = f.add(QStringLiteral("Eins"), kT)->record.c_ClassID;
    f.tickAt(kT);
    QVERIFY(f.window.slotSeen(0));
    const QString id2 = f.add(QStringLiteral("Zwei"), kT.addSecs(5))->record.c_ClassID;
    f.tickAt(kT.addSecs(5));
    QVERIFY(f.window.slotVisible(1));
    QVERIFY(!f.window.slotSeen(1));

    // Slot 1: delete. Slot 2 unseen: its choice is not applied yet.
    f.window.procedureBox(0)->setCurrentIndex(1);
    f.window.procedureBox(1)->setCurrentIndex(1);
    // Set by hand so the test can show that OK leaves the tray blinking while slots remain and
    // stops it only when the window closes.
    f.tray.blinking = true;
    // OK applies only seen slots, so slot 0 is deleted while slot 1's delete choice is held back.
    // The window then moves to tab 1, which marks it seen.
    f.window.Button_OKClick();
    QVERIFY(!f.list.find(id1));
    QVERIFY(f.list.find(id2));
    QVERIFY(f.window.isVisible());
    QVERIFY(!f.window.slotVisible(0));
    QCOMPARE(f.window.slotCaption(0), QString());
    QCOMPARE(f.window.tabs()->currentIndex(), 1);
    QVERIFY(f.window.slotSeen(1));
    QVERIFY(f.tray.blinking);

    // Slot 1 is seen now, so this OK applies its delete and closes the window.
    f.window.Button_OKClick();
    QVERIFY(!f.list.find(id2));
    QVERIFY(!f.window.isVisible());
    QVERIFY(!f.tray.blinking);
    // Closing empties and resets every slot.
    for (int i = 0; i < TFormNotification::kSlots; ++i) {
        QVERIFY(!f.window.slotVisible(i));
        QCOMPARE(f.window.slotCaption(i), QString());
        QCOMPARE(f.window.procedureBox(i)->currentIndex(), 0);
        QCOMPARE(f.window.amountEdit(i)->text(), QStringLiteral("5"));
        QCOMPARE(f.window.unitBox(i)->currentIndex(), 0);
        QVERIFY(!f.window.amountEdit(i)->isEnabled());
        QVERIFY(!f.window.standardBox(i)->isChecked());
    }
}

// A fills slot 0 and B fills slot 1, and only A is seen. OK frees slot 0 and brings B to the
// front.
void TestReminderFiring::hidingSeenSlotsKeepsOthersUnseen() {
    Firing f;
    f.add(QStringLiteral("A"), kT);
    f.add(QStringLiteral("B"), kT);
    f.tickAt(kT);
    f.window.Button_OKClick();  // A done; B to the front
    QCOMPARE(f.window.tabs()->currentIndex(), 1);
    f.add(QStringLiteral("C"), kT.addSecs(1));
    f.add(QStringLiteral("D"), kT.addSecs(1));
    // C takes the free slot 0 and D takes slot 2, so free slots are filled from the lowest index.
    f.tickAt(kT.addSecs(1));
    QCOMPARE(f.window.slotTitle(0), QStringLiteral("C"));
    QCOMPARE(f.window.slotTitle(2), QStringLiteral("D"));
    QVERIFY(!f.window.slotSeen(0));
    QVERIFY(!f.window.slotSeen(2));

    // B done; C comes to the front; D stays unseen although B's tab, the
    // active one, is hidden.
    f.window.Button_OKClick();
    QVERIFY(!f.window.slotVisible(1));
    QCOMPARE(f.window.tabs()->currentIndex(), 0);
    QVERIFY(f.window.slotSeen(0));
    QVERIFY(!f.window.slotSeen(2));
    // D's delete choice is set, but D is unseen, so the next OK deals only with C.
    f.window.procedureBox(2)->setCurrentIndex(1);
    f.window.Button_OKClick();  // C done; D to the front, its choice not yet applied
    QVERIFY(f.window.isVisible());
    // A, B and C were dismissed with procedure 0, which keeps them in the list, and D was not
    // deleted.
    QCOMPARE(f.list.count(), 4);
}

// Slot 0 is seen when it fires, and look(1) marks slot 1 seen, so one OK handles both. Slot 1 is
// snoozed by 10 minutes with the standard box checked, which stores choice 2, value 10 and unit 0
// in the session.
void TestReminderFiring::standardFollowUp() {
    Firing f;
    f.add(QStringLiteral("Eins"), kT);
    f.add(QStringLiteral("Zwei"), kT);
    f.tickAt(kT);
    f.look(1);
    f.window.procedureBox(1)->setCurrentIndex(2);
    f.window.amountEdit(1)->setText(QStringLiteral("10"));
    f.window.unitBox(1)->setCurrentIndex(0);
    f.window.standardBox(1)->setChecked(true);
    f.window.Button_OKClick();
    QVERIFY(!f.window.isVisible());
    QCOMPARE(f.session.StandardItem, 2);
    QCOMPARE(f.session.StandardValue, 10);
    QCOMPARE(f.session.StandardUnit, 0);

    f.add(QStringLiteral("Drei"), kT.addSecs(60));
    f.tickAt(kT.addSecs(60));
    // A later firing fills its slot from the stored standard and enables the amount and unit
    // fields.
    QCOMPARE(f.window.procedureBox(0)->currentIndex(), 2);
    QCOMPARE(f.window.amountEdit(0)->text(), QStringLiteral("10"));
    QCOMPARE(f.window.unitBox(0)->currentIndex(), 0);
    QVERIFY(f.window.amountEdit(0)->isEnabled());
    QVERIFY(f.window.unitBox(0)->isEnabled());
}

void TestReminderFiring::amountKeyFilter() {
    Firing f;
    f.add(QStringLiteral("Eins"), kT);
    f.tickAt(kT);
    f.window.procedureBox(0)->setCurrentIndex(2);
    QLineEdit* edit = f.window.amountEdit(0);
    edit->clear();
    // Only digits are kept from the typed keys, so "1a-2 ,3" becomes "123".
    QTest::keyClicks(edit, QStringLiteral("1a-2 ,3"));
    QCOMPARE(edit->text(), QStringLiteral("123"));
    // A keypad digit is accepted like a normal one, and Backspace still edits.
    QTest::keyClick(edit, Qt::Key_7, Qt::KeypadModifier);
    QCOMPARE(edit->text(), QStringLiteral("1237"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(edit->text(), QStringLiteral("123"));

    // A paste with non-digits is refused as a whole. The digits-only paste is then appended at the
    // cursor.
    QGuiApplication::clipboard()->setText(QStringLiteral("abc"));
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), QStringLiteral("123"));
    QGuiApplication::clipboard()->setText(QStringLiteral("45"));
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), QStringLiteral("12345"));
    // Other Ctrl keys that type a character are dropped.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(edit->text(), QStringLiteral("12345"));
}

// The loop file lies outside the media folder and is named by full path as the individual sound.
// The short file is named by file name only and found in the media folder.
void TestReminderFiring::loopingSoundStoppedByTimer() {
    Firing f;
    const QString loopFile = f.makeWav(f.dir.path() + QStringLiteral("/lang.wav"));
    const QString shortFile = f.makeWav(f.media + QStringLiteral("kurz.wav"));
    const auto loud = [&](ReminderEntry* e) {
        e->record.c_Akustisch = true;
        e->record.r_Standard = false;
        e->record.r_Individuell = true;
        e->record.s_Individuell = loopFile;
        e->record.c_Dauer = true;
        e->record.s_Dauer = 5;
    };
    loud(f.add(QStringLiteral("Laut"), kT));

    f.tickAt(kT);
    QCOMPARE(f.sound.playing(), loopFile);
    QVERIFY(f.sound.looping());
    QVERIFY(f.alarm->Timer_Sound().isActive());
    // With c_Dauer set, s_Dauer 5 becomes a single-shot 5000 ms timer that ends the loop.
    QCOMPARE(f.alarm->Timer_Sound().interval(), 5000);
    QVERIFY(f.alarm->Timer_Sound().isSingleShot());

    f.alarm->Timer_SoundTimer();  // 5 seconds later
    // When the timer runs out, the sound stops and the timer is no longer active.
    QCOMPARE(f.sound.playing(), QString());
    QVERIFY(!f.alarm->Timer_Sound().isActive());

    // While a loop runs, a single-play reminder switches its timer off and
    // plays its own sound instead.
    loud(f.add(QStringLiteral("Laut 2"), kT.addSecs(10)));
    ReminderEntry* once = f.add(QStringLiteral("Leise"), kT.addSecs(20));
    once->record.c_Akustisch = true;
    once->record.s_Standard = QStringLiteral("kurz.wav");
    f.tickAt(kT.addSecs(10));
    QVERIFY(f.alarm->Timer_Sound().isActive());
    QVERIFY(f.sound.looping());
    // Leise has no duration set, so it plays once. It stops the running loop's timer and takes
    // over the player.
    f.tickAt(kT.addSecs(20));
    QVERIFY(!f.alarm->Timer_Sound().isActive());
    QCOMPARE(f.sound.playing(), shortFile);
    QVERIFY(!f.sound.looping());
}

// The named sound is not in the media folder, so the player is never called and no timer starts.
// The reminder still fires and is logged.
void TestReminderFiring::missingSoundIsSilent() {
    Firing f;
    ReminderEntry* e = f.add(QStringLiteral("Stumm"), kT);
    e->record.c_Akustisch = true;
    e->record.s_Standard = QStringLiteral("fehlt.wav");
    e->record.c_Dauer = true;
    f.tickAt(kT);
    QVERIFY(f.sound.calls().isEmpty());
    QVERIFY(!f.alarm->Timer_Sound().isActive());
    QCOMPARE(f.historyActions(), QStringList{"Stumm/erinnert"});
}

void TestReminderFiring::missedWithoutCatchUpMovesOnSilently() {
    // A daily reminder missed for three days without catch-up moves one day
    // per event, without signal, until it lies in the future.
    Firing f;
    // Due three days ago, repeating daily, without catch-up.
    ReminderEntry* e = f.add(QStringLiteral("Täglich"), kT.addDays(-3), false);
    e->record.e_Tag = true;
    const QDateTime now = kT.addSecs(60);
    // Each tick at the same moment moves the reminder one day: kT-2d, then kT-1d, then kT.
    for (int i = 2; i >= 0; --i) {
        f.tickAt(now);
        QCOMPARE(e->nextDueText(), DateTimeToText(kT.addDays(-i)));
    }
    // kT (10:15:30) is still before now (10:16:30), so it too is missed and moves to the next day.
    f.tickAt(now);
    QCOMPARE(e->nextDueText(), DateTimeToText(kT.addDays(1)));
    // A further tick leaves the future due moment unchanged.
    f.tickAt(now);
    QCOMPARE(e->nextDueText(), DateTimeToText(kT.addDays(1)));
    QVERIFY(!f.window.isVisible());
    QVERIFY(f.session.history().entries().isEmpty());
    QCOMPARE(f.reloaded()->at(0)->nextDueText(), DateTimeToText(kT.addDays(1)));
}

void TestReminderFiring::daylightSavingChanges() {
    // Europe/Berlin: 29 March 2026 skips 02:00-03:00, 25 October 2026
    // repeats 02:00-03:00. A daily 02:30 reminder is caught up after the
    // skipped hour and fires once in the repeated one.
    Firing f;
    ReminderEntry* e = f.add(QStringLiteral("Nachts"), QDateTime(QDate(2026, 3, 29), QTime(2, 30)));
    e->record.e_Tag = true;
    const QString id = e->record.c_ClassID;
    // 02:30 does not exist on that day, so the tick at 03:00 catches it up, and the next due
    // moment is the next day's 02:30.
    f.tickAt(QDateTime(QDate(2026, 3, 29), QTime(3, 0, 0)));
    QCOMPARE(f.window.slotCaption(0).contains(QStringLiteral("nachgeh.")), true);
    QCOMPARE(f.list.find(id)->nextDueText(),
             DateTimeToText(QDateTime(QDate(2026, 3, 30), QTime(2, 30))));
    f.window.Button_OKClick();

    // Jumps ahead by setting both the next due moment and the record's date to 25 October.
    f.list.find(id)->setNextDue(QDateTime(QDate(2026, 10, 25), QTime(2, 30)));
    f.list.find(id)->record.e_Datum = QDate(2026, 10, 25);
    const QDateTime first(QDate(2026, 10, 25), QTime(2, 30));
    QCOMPARE(first.offsetFromUtc(), 7200);  // the first 02:30 is summer time
    f.tickAt(first);
    QCOMPARE(f.window.slotCaption(0), DateTimeToText(first));
    f.window.Button_OKClick();
    // Adding 3600000 ms gives the second 02:30, in winter time. The tick there does not fire again
    // and only the next day remains due.
    const QDateTime second = QDateTime::fromMSecsSinceEpoch(first.toMSecsSinceEpoch() + 3600000);
    QCOMPARE(second.time(), QTime(2, 30));
    f.tickAt(second);
    QVERIFY(!f.window.isVisible());
    QCOMPARE(f.list.find(id)->nextDueText(),
             DateTimeToText(QDateTime(QDate(2026, 10, 26), QTime(2, 30))));
    QCOMPARE(f.historyActions(), (QStringList{"Nachts/nachgeholt", "Nachts/erinnert"}));
}

void TestReminderFiring::failingDiskReportedOnce() {
    // Every save fails: both due reminders still fire in their second, and
    // each failure (the reminder file, the history file) is shown once, after
    // the timer event.
    Firing f;
    f.add(QStringLiteral("Eins"), kT);
    f.add(QStringLiteral("Zwei"), kT);
    // Every write step fails with ENOSPC until the hook is cleared.
    TestWriteFault() = [](WriteStep, const QString&) { return ENOSPC; };
    f.tickAt(kT);
    f.tickAt(kT.addSecs(1));
    TestWriteFault() = nullptr;
    // No box appears during the ticks. The errors are shown only once events are processed.
    QVERIFY(f.prompter.shown().isEmpty());
    QCoreApplication::processEvents();
    // Two boxes despite two ticks and two reminders: one for each file that failed.
    QCOMPARE(f.prompter.shown().size(), 2);
    QCOMPARE(f.prompter.shown().at(0).icon, Prompter::Icon::Error);
    QVERIFY(f.prompter.shown().at(0).text.contains(QStringLiteral("remdata.mwk")));
    QCOMPARE(f.prompter.shown().at(1).icon, Prompter::Icon::Error);
    QVERIFY(f.prompter.shown().at(1).text.startsWith(
        QStringLiteral("Der Verlauf konnte nicht gespeichert werden.")));
    // both reminders were logged in memory and reach the file with the next save
    QCOMPARE(f.session.history().entries().size(), 2);
    QVERIFY(f.list.unsaved());
    QVERIFY(f.window.slotVisible(0));
    QVERIFY(f.window.slotVisible(1));
    // The second reminder fired in the same second although its save failed.
    QCOMPARE(f.list.at(1)->nextDueText(), kNoDue);
}

void TestReminderFiring::applicationEndClosesWithoutSaving() {
    // Ending the program closes every window after the sign-out has emptied
    // the list: the window must let itself be closed and must not write the
    // empty list over the user's file.
    Firing f;
    f.add(QStringLiteral("Eins"), kT);
    f.add(QStringLiteral("Später"), kT.addDays(1));
    f.tickAt(kT);
    QVERIFY(f.window.isVisible());
    // Empties the list in memory, as the sign-out does before the windows close.
    f.list.Delete_Erinnerung(QString(), true);
    // close() returns true, so the window accepts being closed.
    QVERIFY(f.window.close());
    QVERIFY(!f.window.isVisible());
    // The file still holds both reminders, so closing wrote nothing.
    QCOMPARE(f.reloaded()->count(), 2);
    // Closing freed every slot.
    QCOMPARE(f.window.freeSlot(), 0);
    // Escape does not close it.
    f.list.Load_Erinnerungen();
    f.tickAt(kT.addDays(1));
    QVERIFY(f.window.isVisible());
    QTest::keyClick(&f.window, Qt::Key_Escape);
    QVERIFY(f.window.isVisible());
}

// Creates the application object and runs every private slot in order, with the _data functions
// supplying the rows.
QTEST_MAIN(TestReminderFiring)
#include "tst_ReminderFiring.moc"

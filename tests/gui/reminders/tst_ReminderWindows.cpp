// The reminder wizard, the quick reminder and the reminders page.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

#include "ReminderFixture.h"
#include "platform/SoundPlayer.h"
#include "reminders/ui/RemindersPage.h"
#include "reminders/ui/TFormFastRemind.h"
#include "reminders/ui/TFormRemind.h"
#include "storage/ValueText.h"
#include "support/SoundPlayerStub.h"

using namespace mw;
using namespace mw::test;

namespace {

const QDateTime kNow(QDate(2026, 3, 10), QTime(10, 15, 30));  // a Tuesday

struct Windows : ReminderFixture {
    SoundPlayerStub sound;
    TFormRemind wizard{session, list, sound, QStringLiteral("/nowhere/"),
                       QStringList{QStringLiteral("a.wav"), QStringLiteral("b.wav")}};
    const TFormRemind::Controls& c = wizard.controls();

    Windows() { clock.set(kNow); }
    ~Windows() { wizard.hide(); }

    void toPage(int page) {
        while (wizard.c_Seite() < page)
            wizard.Button_WeiterClick();
    }
    void finish() {
        toPage(3);
        wizard.Button_WeiterClick();
    }
};

}  // namespace

class TestReminderWindows : public QObject {
    Q_OBJECT
  private slots:
    void wizardPages();
    void wizardFinishing_data();
    void wizardFinishing();
    void wizardEditKeepsIdentity();
    void wizardEditOfDeletedEntryCreates();
    void wizardForMoment();
    void wizardForEvent_data();
    void wizardForEvent();
    void wizardForEventDropsOpenEdit();
    void wizardResetsOnClose();
    void wizardDayTabsFollowRadios();
    void standardSoundsAndPlay();
    void quickReminder();
    void quickReminderPlacement_data();
    void quickReminderPlacement();
    void pageRowsAndButtons();
    void pageSortByColumn();
    void pageDelete_data();
    void pageDelete();
    void pageRenameInPlace();
    void pageEnterEdits();
};

// Checks page navigation and the defaults a new reminder starts with. Zurueck is hidden only on
// page 1, and the Weiter button changes its text on the last page.
void TestReminderWindows::wizardPages() {
    Windows w;
    w.wizard.showNew();
    QCOMPARE(w.wizard.c_Seite(), 1);
    QVERIFY(w.c.Button_Zurueck->isHidden());
    QCOMPARE(w.c.Button_Weiter->text(), QStringLiteral("Weiter"));
    QVERIFY(w.c.Button_Weiter->isDefault());
    QCOMPARE(w.c.Edit_Titel->text(), QStringLiteral("unbenannt"));
    QCOMPARE(w.c.Edit_Titel->maxLength(), 80);
    // Each Weiter click moves exactly one page forward, and from page 2 on the Zurueck button is
    // shown.
    w.wizard.Button_WeiterClick();
    QCOMPARE(w.wizard.c_Seite(), 2);
    QVERIFY(!w.c.Button_Zurueck->isHidden());
    w.wizard.Button_WeiterClick();
    QCOMPARE(w.wizard.c_Seite(), 3);
    // Page 3 is the last page, so its Weiter button reads "Fertig"; going back one page restores
    // "Weiter".
    QCOMPARE(w.c.Button_Weiter->text(), QStringLiteral("Fertig"));
    w.wizard.Button_ZurueckClick();
    QCOMPARE(w.wizard.c_Seite(), 2);
    QCOMPARE(w.c.Button_Weiter->text(), QStringLiteral("Weiter"));

    // Defaults of a new reminder.
    QVERIFY(w.c.RadioButton_Einmalig->isChecked());
    // The date default comes from the fixture clock (2026-03-10), but the time default is a fixed
    // "08:00" and not the clock's 10:15.
    QCOMPARE(w.c.DateEdit_Datum->date(), kNow.date());
    QCOMPARE(w.c.Edit_Zeit->text(), QStringLiteral("08:00"));
    QCOMPARE(w.c.Edit_Takt->text(), QStringLiteral("10"));
    QCOMPARE(w.c.Edit_MZeit->text(), QStringLiteral("08:00"));
    // The period combo offers 30 entries.
    QCOMPARE(w.c.ComboBox_Periode->count(), 30);
    QVERIFY(w.c.RadioButton_Week->isChecked());
    for (QCheckBox* day : w.c.CheckBox_Tag)
        QVERIFY(day->isChecked());
    // The month-day list has one item per day from 1 to 31, so index 30 is "31.".
    QCOMPARE(w.c.CheckListBox_Tage->count(), 31);
    QCOMPARE(w.c.CheckListBox_Tage->item(30)->text(), QStringLiteral("31."));
    // The first name of the standard sounds passed to the wizard becomes the default choice.
    QCOMPARE(w.c.ComboBox_Standard->currentText(), QStringLiteral("a.wav"));
    // No file has been added yet, so the individual sound combo is empty.
    QCOMPARE(w.c.ComboBox_Individuell->currentText(), QString());
    QCOMPARE(w.c.SpinEdit_Dauer->value(), 5);
    QCOMPARE(w.c.SpinEdit_Dauer->maximum(), 300);
    QVERIFY(!w.c.CheckBox_Akustisch->isChecked());
    QVERIFY(w.c.CheckBox_Visuell->isChecked());
    QVERIFY(w.c.CheckBox_Fenster->isChecked());
    QVERIFY(!w.c.CheckBox_Tray->isChecked());
    QVERIFY(w.c.CheckBox_Nachholen->isChecked());
}

// Each row fills the page-2 schedule fields and gives the due text expected after "Fertig".
// "variable" picks RadioButton_Mehrmalig over RadioButton_Einmalig, "every" and "minutes" drive
// CheckBox_Takt and Edit_Takt, and "at" and "varTime" drive CheckBox_Zeit and Edit_MZeit.
void TestReminderWindows::wizardFinishing_data() {
    QTest::addColumn<bool>("variable");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("time");
    QTest::addColumn<bool>("every");
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<bool>("at");
    QTest::addColumn<QString>("varTime");
    QTest::addColumn<QString>("due");  // empty: refused

    const QDate today = kNow.date();
    QTest::newRow("fixed tomorrow")
        << false << today.addDays(1) << "09:30" << false << "10" << false << "08:00"
        << DateTimeToText(QDateTime(today.addDays(1), QTime(9, 30)));
    // A fixed moment in the past is stored as given: it is neither refused nor moved forward.
    QTest::newRow("fixed yesterday kept")
        << false << today.addDays(-1) << "08:00" << false << "10" << false << "08:00"
        << DateTimeToText(QDateTime(today.addDays(-1), QTime(8, 0)));
    // A one-digit hour is accepted, so "9:05" is read as 09:05.
    QTest::newRow("fixed one-digit hour")
        << false << today << "9:05" << false << "10" << false << "08:00"
        << DateTimeToText(QDateTime(today, QTime(9, 5)));
    // A variable reminder with neither option checked is accepted but has no due moment (kNoDue).
    QTest::newRow("variable without option")
        << true << today << "08:00" << false << "10" << false << "08:00" << kNoDue;
    // With an interval, the due moment is the clock plus the interval: 10:15:30 plus 15 minutes
    // gives 10:30:30 on 2026-03-10.
    QTest::newRow("variable every 15 minutes") << true << today << "08:00" << true << "15" << false
                                               << "08:00" << DateTimeToText(kNow.addSecs(15 * 60));
    // "at 11:00" is due today at 11:00, because the clock (10:15) has not yet passed that time.
    QTest::newRow("variable at 11:00") << true << today << "08:00" << false << "10" << true
                                       << "11:00" << DateTimeToText(QDateTime(today, QTime(11, 0)));
    // "1" has no minutes part and "25:00" has an hour above 23; both make "Fertig" show a warning.
    QTest::newRow("incomplete time refused")
        << false << today << "1" << false << "10" << false << "08:00" << QString();
    QTest::newRow("time out of range refused")
        << false << today << "25:00" << false << "10" << false << "08:00" << QString();
    // The interval must be a positive number, "1x" and "0" fail, but only while CheckBox_Takt is
    // checked.
    QTest::newRow("minutes not a number refused")
        << true << today << "08:00" << true << "1x" << false << "08:00" << QString();
    QTest::newRow("minutes zero refused")
        << true << today << "08:00" << true << "0" << false << "08:00" << QString();
    // With CheckBox_Takt unchecked, Edit_Takt is not validated, so "1x" or "0" there do not block
    // finishing.
    QTest::newRow("minutes not a number, option off: accepted")
        << true << today << "08:00" << false << "1x" << true << "11:00"
        << DateTimeToText(QDateTime(today, QTime(11, 0)));
    QTest::newRow("minutes zero, option off: accepted")
        << false << today.addDays(1) << "09:30" << false << "0" << false << "08:00"
        << DateTimeToText(QDateTime(today.addDays(1), QTime(9, 30)));
    // "11:" is only checked because CheckBox_Zeit is on; the fixed time field keeps a valid
    // "08:00".
    QTest::newRow("variable time incomplete refused")
        << true << today << "08:00" << false << "10" << true << "11:" << QString();
}

void TestReminderWindows::wizardFinishing() {
    QFETCH(bool, variable);
    QFETCH(QDate, date);
    QFETCH(QString, time);
    QFETCH(bool, every);
    QFETCH(QString, minutes);
    QFETCH(bool, at);
    QFETCH(QString, varTime);
    QFETCH(QString, due);

    Windows w;
    w.wizard.showNew();
    w.c.Edit_Titel->setText(QStringLiteral("Müll rausbringen"));
    w.c.Memo_Beschreibung->setPlainText(QStringLiteral("gelbe Tonne\nblaue Tonne"));
    // Title and description sit on page 1, while the schedule fields below are on page 2.
    w.toPage(2);
    (variable ? w.c.RadioButton_Mehrmalig : w.c.RadioButton_Einmalig)->setChecked(true);
    w.c.DateEdit_Datum->setDate(date);
    w.c.Edit_Zeit->setText(time);
    w.c.CheckBox_Takt->setChecked(every);
    w.c.Edit_Takt->setText(minutes);
    w.c.CheckBox_Zeit->setChecked(at);
    w.c.Edit_MZeit->setText(varTime);
    w.finish();

    // On a refusal nothing is stored and exactly one warning prompt is shown. The wizard stays
    // open on page 3 and no history entry is written.
    if (due.isEmpty()) {
        QCOMPARE(w.list.count(), 0);
        QCOMPARE(w.prompter.shown().size(), 1);
        QCOMPARE(w.prompter.shown().first().icon, Prompter::Icon::Warning);
        QVERIFY(w.wizard.isVisible());
        QCOMPARE(w.wizard.c_Seite(), 3);
        QVERIFY(w.session.history().entries().isEmpty());
        return;
    }
    QVERIFY(w.prompter.shown().isEmpty());
    QCOMPARE(w.list.count(), 1);
    const ReminderEntry* e = w.list.at(0);
    QCOMPARE(e->title, QStringLiteral("Müll rausbringen"));
    QCOMPARE(e->nextDueText(), due);
    QCOMPARE(e->kindText(), QStringLiteral("visuell"));
    // The multi-line description is stored as one list element per line.
    QCOMPARE(e->record.c_Desc, (QStringList{"gelbe Tonne", "blaue Tonne"}));
    QCOMPARE(e->record.r_Mehrmalig, variable);
    // A newly created entry gets a generated c_ClassID of 38 characters.
    QCOMPARE(e->record.c_ClassID.size(), 38);
    // A creation is logged in the history as "title/erstellt".
    QCOMPARE(w.historyActions(), QStringList{"Müll rausbringen/erstellt"});
    // A list reloaded through the fixture must give the same due text and an equal record, so all
    // fields survive storage.
    QCOMPARE(w.reloaded()->at(0)->nextDueText(), due);
    QCOMPARE(w.reloaded()->at(0)->record, e->record);
    // Finished: closed and reset.
    QVERIFY(!w.wizard.isVisible());
    QCOMPARE(w.wizard.c_Seite(), 1);
    QCOMPARE(w.c.Edit_Titel->text(), QStringLiteral("unbenannt"));
    // An empty Erinnerungen_Change means no edit is pending once the wizard has finished.
    QVERIFY(w.list.Erinnerungen_Change.isEmpty());
}

// Editing an existing entry replaces it in place with the same c_ClassID, instead of adding a
// second entry.
void TestReminderWindows::wizardEditKeepsIdentity() {
    Windows w;
    w.add(QStringLiteral("Bbb"), kNow.addDays(2));
    ReminderEntry* target = w.add(QStringLiteral("Aaa"), kNow.addDays(1));
    // These non-default values let the test see each field loaded into its control: monthly repeat
    // every 3, a variable time of 09:05, month-day mode with day index 14 on and weekday index 6
    // off, and both sound choices.
    target->record.e_Monat = true;
    target->record.e_Periode = 3;
    target->record.m_Zeit = QTime(9, 5);
    target->record.m_TypZeit = true;
    target->record.r_Month = true;
    target->record.r_Week = false;
    target->record.r_DaysData.m_Days[14] = true;
    target->record.r_DaysData.c_Days[6] = false;
    target->record.s_Standard = QStringLiteral("b.wav");
    target->record.s_Individuell = QStringLiteral("/x/eigen.wav");
    const QString id = target->record.c_ClassID;

    w.wizard.Edit_Erinnerung(target->title, target->record);
    // Edit_Erinnerung marks the entry under edit by storing its id in the list's
    // Erinnerungen_Change.
    QCOMPARE(w.list.Erinnerungen_Change, id);
    QVERIFY(w.c.CheckBox_Wiederholen->isChecked());
    // e_Monat maps to the unit "Monate", and e_Periode 3 maps to the period text "3".
    QCOMPARE(w.c.ComboBox_Einheit->currentText(), QStringLiteral("Monate"));
    QCOMPARE(w.c.ComboBox_Periode->currentText(), QStringLiteral("3"));
    QCOMPARE(w.c.Edit_MZeit->text(), QStringLiteral("09:05"));
    QVERIFY(w.c.RadioButton_Month->isChecked());
    // r_Month selects the second day tab (index 1).
    QCOMPARE(w.c.PageControl_Tage->currentIndex(), 1);
    // m_Days index 14 maps to CheckListBox_Tage item 14, and c_Days index 6 maps to
    // CheckBox_Tag[6].
    QCOMPARE(w.c.CheckListBox_Tage->item(14)->checkState(), Qt::Checked);
    QVERIFY(!w.c.CheckBox_Tag[6]->isChecked());
    QCOMPARE(w.c.ComboBox_Standard->currentText(), QStringLiteral("b.wav"));
    QCOMPARE(w.c.ComboBox_Individuell->currentText(), QStringLiteral("/x/eigen.wav"));

    // Only the title changes, so every other field must come back exactly as loaded.
    w.c.Edit_Titel->setText(QStringLiteral("Zzz"));
    w.finish();
    QCOMPARE(w.list.count(), 2);
    // Sorted by title: the edited entry moved behind "Bbb".
    QCOMPARE(w.list.at(1)->record.c_ClassID, id);
    QCOMPARE(w.list.at(1)->title, QStringLiteral("Zzz"));
    // The record must equal the one handed to Edit_Erinnerung, so every field round-trips through
    // the controls unchanged.
    TRemDataRec expected = target->record;
    QCOMPARE(w.list.at(1)->record, expected);
    // An edit is logged as "geändert" under the new title.
    QCOMPARE(w.historyActions(), QStringList{"Zzz/geändert"});
    // Finishing clears the pending edit id.
    QVERIFY(w.list.Erinnerungen_Change.isEmpty());
}

// If the entry under edit is deleted before "Fertig", finishing creates a new entry with a fresh
// id rather than replacing anything.
void TestReminderWindows::wizardEditOfDeletedEntryCreates() {
    Windows w;
    ReminderEntry* e = w.add(QStringLiteral("Alt"), kNow.addDays(1));
    const QString id = e->record.c_ClassID;
    w.wizard.Edit_Erinnerung(e->title, e->record);
    w.list.Delete_Erinnerung(id, false);
    w.finish();
    QCOMPARE(w.list.count(), 1);
    QVERIFY(w.list.at(0)->record.c_ClassID != id);
    // The history keeps its order: first the deletion, then the creation.
    QCOMPARE(w.historyActions(), (QStringList{"Alt/gelöscht", "Alt/erstellt"}));
}

// showForMoment fills the date and time from the moment and drops the seconds: 09:05:44 becomes
// "09:05", and the stored due moment is 09:05.
void TestReminderWindows::wizardForMoment() {
    Windows w;
    w.wizard.showForMoment(QDateTime(QDate(2026, 4, 2), QTime(9, 5, 44)));
    QVERIFY(w.wizard.isVisible());
    QCOMPARE(w.c.DateEdit_Datum->date(), QDate(2026, 4, 2));
    QCOMPARE(w.c.Edit_Zeit->text(), QStringLiteral("09:05"));
    // The default title is shown selected, so typing replaces "unbenannt".
    QCOMPARE(w.c.Edit_Titel->selectedText(), QStringLiteral("unbenannt"));
    w.finish();
    QCOMPARE(w.list.at(0)->nextDueText(),
             DateTimeToText(QDateTime(QDate(2026, 4, 2), QTime(9, 5))));
}

// Each row is an event passed to showForEvent with a title, a description, a time text, a repeat
// flag, an amount and a unit index. Unit 0, 1 and 2 map to e_Jahr, e_Monat and e_Tag, as checked
// in wizardForEvent.
void TestReminderWindows::wizardForEvent_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("time");
    QTest::addColumn<bool>("repeat");
    QTest::addColumn<int>("amount");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("shownTitle");
    QTest::addColumn<QString>("shownTime");
    // The appointment editor: its description's first line as title, the
    // selection's time and its own repeat choice.
    QTest::newRow("appointment every 3 months") << "Zahnarzt"
                                                << "Zahnarzt\nKontrolle, Bonusheft mitnehmen"
                                                << "14:30" << true << 3 << 1 << "Zahnarzt"
                                                << "14:30";
    QTest::newRow("appointment every 10 days") << "Gießen"
                                               << "Gießen"
                                               << "07:05" << true << 10 << 2 << "Gießen"
                                               << "07:05";
    QTest::newRow("appointment once") << "Müller anrufen"
                                      << "Müller anrufen"
                                      << "09:00" << false << 1 << 0 << "Müller anrufen"
                                      << "09:00";
    // The birthday editor: midnight, every year.
    QTest::newRow("birthday") << "Oma Hilde"
                              << "Oma Hilde"
                              << "00:00" << true << 1 << 0 << "Oma Hilde"
                              << "00:00";
    // The calendar menu: only the moment; the title stays "unbenannt".
    QTest::newRow("menu") << ""
                          << ""
                          << "16:30" << false << 1 << 0 << "unbenannt"
                          << "16:30";
    // A first line longer than the title field keeps the field's length.
    QTest::newRow("long title") << QString(120, QLatin1Char('x')) << QString(120, QLatin1Char('x'))
                                << "10:00" << false << 1 << 0 << QString(80, QLatin1Char('x'))
                                << "10:00";
}

void TestReminderWindows::wizardForEvent() {
    QFETCH(QString, title);
    QFETCH(QString, description);
    QFETCH(QString, time);
    QFETCH(bool, repeat);
    QFETCH(int, amount);
    QFETCH(int, unit);
    QFETCH(QString, shownTitle);
    QFETCH(QString, shownTime);
    Windows w;
    const QDate date(2026, 7, 14);
    // The event fields are given in this order: title, description, date, time, repeat, amount,
    // unit.
    w.wizard.showForEvent({title, description, date, time, repeat, amount, unit});
    QVERIFY(w.wizard.isVisible());
    QCOMPARE(w.wizard.c_Seite(), 1);
    QCOMPARE(w.c.Edit_Titel->text(), shownTitle);
    QCOMPARE(w.c.Edit_Titel->selectedText(), shownTitle);
    QCOMPARE(w.c.Memo_Beschreibung->toPlainText(), description);
    // Even a repeating event opens as a one-time reminder. Its repetition goes into
    // CheckBox_Wiederholen, the period and the unit instead.
    QVERIFY(w.c.RadioButton_Einmalig->isChecked());
    QCOMPARE(w.c.DateEdit_Datum->date(), date);
    QCOMPARE(w.c.Edit_Zeit->text(), shownTime);
    QCOMPARE(w.c.CheckBox_Wiederholen->isChecked(), repeat);
    // The amount appears as its decimal text, so 3 becomes "3".
    QCOMPARE(w.c.ComboBox_Periode->currentText(), QString::number(amount));
    QCOMPARE(w.c.ComboBox_Einheit->currentIndex(), unit);

    // "Fertig" makes the reminder the event asked for.
    w.finish();
    QVERIFY(!w.wizard.isVisible());
    QCOMPARE(w.list.count(), 1);
    const ReminderEntry* e = w.list.at(0);
    QCOMPARE(e->title, shownTitle);
    // Joining the stored lines with a newline must reproduce the description given to the event.
    QCOMPARE(e->record.c_Desc.join(QLatin1Char('\n')), description);
    QCOMPARE(e->record.e_Datum, date);
    QCOMPARE(e->record.e_Zeit.toString("HH:mm"), shownTime);
    // When repeating, exactly one unit flag is set, chosen by the unit index; for example, the
    // "every 10 days" row has unit 2, so only e_Tag is set. Without repeat, none of the flags is
    // set.
    QCOMPARE(e->record.e_Jahr, repeat && unit == 0);
    QCOMPARE(e->record.e_Monat, repeat && unit == 1);
    QCOMPARE(e->record.e_Tag, repeat && unit == 2);
    // e_Periode is only checked when repeating, since a one-time event leaves it unspecified.
    if (repeat)
        QCOMPARE(e->record.e_Periode, amount);
    QCOMPARE(w.historyActions(), QStringList{shownTitle + "/erstellt"});
}

void TestReminderWindows::wizardForEventDropsOpenEdit() {
    Windows w;
    ReminderEntry* old = w.add(QStringLiteral("Alt"), kNow.addDays(1));
    const QString oldId = old->record.c_ClassID;
    w.wizard.Edit_Erinnerung(old->title, old->record);
    w.c.Edit_Titel->setText(QStringLiteral("Halb bearbeitet"));
    // The calendar asks for a new reminder while the edit is still open: the
    // edit is dropped and "Fertig" adds a reminder instead of replacing "Alt".
    w.wizard.showForEvent({QStringLiteral("Feier"), QStringLiteral("Feier"), QDate(2026, 5, 2),
                           QStringLiteral("18:00"), false, 1, 0});
    // showForEvent clears the pending edit id, so "Alt" is no longer the target of "Fertig".
    QVERIFY(w.list.Erinnerungen_Change.isEmpty());
    QCOMPARE(w.c.Edit_Titel->text(), QStringLiteral("Feier"));
    w.finish();
    QCOMPARE(w.list.count(), 2);
    // The old entry still exists under its own id and title, next to the new "Feier".
    QVERIFY(w.list.find(oldId));
    QCOMPARE(w.list.find(oldId)->title, QStringLiteral("Alt"));
}

// Closing the wizard in the middle of an edit drops the edit and resets every control to the
// defaults of a new reminder. This includes the day tab and the month-day checks; the list is left
// untouched.
void TestReminderWindows::wizardResetsOnClose() {
    Windows w;
    ReminderEntry* e = w.add(QStringLiteral("Alt"), kNow.addDays(1));
    // Acoustic alarm and daily repeat are set so that the reset of these controls can be seen.
    e->record.c_Akustisch = true;
    e->record.e_Tag = true;
    w.wizard.Edit_Erinnerung(e->title, e->record);
    w.toPage(3);
    w.c.PageControl_Tage->setCurrentIndex(1);
    w.c.CheckListBox_Tage->item(3)->setCheckState(Qt::Checked);
    w.wizard.close();
    QVERIFY(!w.wizard.isVisible());
    QVERIFY(w.list.Erinnerungen_Change.isEmpty());
    QCOMPARE(w.wizard.c_Seite(), 1);
    QCOMPARE(w.c.Edit_Titel->text(), QStringLiteral("unbenannt"));
    QVERIFY(!w.c.CheckBox_Akustisch->isChecked());
    QVERIFY(!w.c.CheckBox_Wiederholen->isChecked());
    QCOMPARE(w.c.PageControl_Tage->currentIndex(), 0);
    QVERIFY(w.c.RadioButton_Week->isChecked());
    QCOMPARE(w.c.CheckListBox_Tage->item(3)->checkState(), Qt::Unchecked);
    // The stored entry is still the only one, so closing did not save the half-done edit.
    QCOMPARE(w.list.count(), 1);
}

// The day tab and the week/month radios stay in step in both directions. Choosing tab 1 checks
// RadioButton_Month, and clicking RadioButton_Week brings tab 0 back.
void TestReminderWindows::wizardDayTabsFollowRadios() {
    Windows w;
    w.wizard.showNew();
    w.toPage(2);
    w.c.PageControl_Tage->setCurrentIndex(1);
    QVERIFY(w.c.RadioButton_Month->isChecked());
    w.c.RadioButton_Week->click();
    QCOMPARE(w.c.PageControl_Tage->currentIndex(), 0);
    QVERIFY(w.c.RadioButton_Week->isChecked());
}

// Uses a plain fixture with a real media folder, because StandardSounds and playback need files on
// disk.
void TestReminderWindows::standardSoundsAndPlay() {
    ReminderFixture base;
    const QString media = base.dir.path() + QStringLiteral("/media/");
    QDir().mkpath(media);
    // The folder gets two lowercase .wav files, one uppercase .WAV file and one non-sound file;
    // the files are created empty.
    for (const char* name : {"b.wav", "a.wav", "notiz.txt", "c.WAV"}) {
        QFile f(media + QString::fromLatin1(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const QStringList sounds = SoundPlayer::StandardSounds(media);
    // Only .wav files are listed, whatever the case of the extension, and they are sorted by name
    // even though they were created as b, a, c.
    QCOMPARE(sounds, (QStringList{"a.wav", "b.wav", "c.WAV"}));
    // A folder that does not exist yields an empty list.
    QVERIFY(SoundPlayer::StandardSounds(base.dir.path() + QStringLiteral("/none/")).isEmpty());

    SoundPlayerStub sound;
    TFormRemind wizard(base.session, base.list, sound, media, sounds);
    const TFormRemind::Controls& c = wizard.controls();
    c.ComboBox_Standard->setCurrentIndex(1);
    // Emitting linkActivated stands in for clicking the play link. It plays the media path plus
    // the selected standard name, here index 1 ("b.wav"), without looping.
    emit c.Label_PlayStandard->linkActivated(QStringLiteral("play"));
    QCOMPARE(sound.calls().size(), 1);
    QCOMPARE(sound.calls().first().path, media + QStringLiteral("b.wav"));
    QVERIFY(!sound.calls().first().loop);
    // Nothing plays for a missing file, nor for the file list's fixed entry.
    wizard.addSoundFile(media + QStringLiteral("fehlt.wav"));
    emit c.Label_PlayIndividuell->linkActivated(QStringLiteral("play"));
    // The last entry of ComboBox_Individuell is the list's fixed entry; selecting it and playing
    // also does nothing.
    c.ComboBox_Individuell->setCurrentIndex(c.ComboBox_Individuell->count() - 1);
    emit c.Label_PlayIndividuell->linkActivated(QStringLiteral("play"));
    // The call count is still 1 after both attempts above.
    QCOMPARE(sound.calls().size(), 1);
    // An existing file added to the list is inserted at index 0, becomes the one played, and
    // raises the call count to 2.
    wizard.addSoundFile(media + QStringLiteral("a.wav"));
    emit c.Label_PlayIndividuell->linkActivated(QStringLiteral("play"));
    QCOMPARE(sound.calls().size(), 2);
    QCOMPARE(c.ComboBox_Individuell->itemText(0), media + QStringLiteral("a.wav"));
}

// The quick reminder is due at the clock time plus the minutes and may cross midnight: 22:00 plus
// 300 minutes gives 03:00 on 2026-03-11.
void TestReminderWindows::quickReminder() {
    Windows w;
    w.clock.set(QDateTime(QDate(2026, 3, 10), QTime(22, 0, 0)));
    // The third argument is the standard sound stored into s_Standard.
    TFormFastRemind fast(w.session, w.list, QStringLiteral("a.wav"));
    fast.showAt(QPoint(500, 400));
    // The minutes field defaults to 5 and stops at 300, like the wizard's duration field.
    QCOMPARE(fast.minutesEdit()->value(), 5);
    QCOMPARE(fast.minutesEdit()->maximum(), 300);
    fast.titleEdit()->setText(QStringLiteral("Pizza"));
    fast.minutesEdit()->setValue(300);
    // Button_UebernehmenClick stores the reminder and hides the window.
    fast.Button_UebernehmenClick();

    QVERIFY(!fast.isVisible());
    QCOMPARE(w.list.count(), 1);
    const ReminderEntry* e = w.list.at(0);
    const QDateTime due(QDate(2026, 3, 11), QTime(3, 0, 0));
    QCOMPARE(e->title, QStringLiteral("Pizza"));
    QCOMPARE(e->nextDueText(), DateTimeToText(due));
    // A quick reminder is both acoustic and visual, so kindText names both kinds.
    QCOMPARE(e->kindText(), QStringLiteral("akustisch + visuell"));
    const TRemDataRec& r = e->record;
    QCOMPARE(r.c_Desc, QStringList{"Pizza"});
    QVERIFY(r.r_Einmalig && !r.r_Mehrmalig);
    // e_Datum, e_Zeit and m_Zeit each hold the whole moment, and keep it
    // through the file.
    QCOMPARE(r.e_Datum, due.date());
    QCOMPARE(r.e_DatumTime, due.time());
    QCOMPARE(r.e_Zeit, due.time());
    QCOMPARE(r.e_ZeitDate, due.date());
    QCOMPARE(r.m_Zeit, due.time());
    QCOMPARE(r.m_ZeitDate, due.date());
    QVERIFY(w.reloaded()->at(0)->record == r);
    // A quick reminder never repeats and has no duration, shows both window and tray, and is
    // caught up if missed.
    QVERIFY(!r.e_Jahr && !r.e_Monat && !r.e_Tag);
    QVERIFY(r.c_Akustisch && r.c_Visuell && r.r_Standard && !r.r_Individuell);
    QCOMPARE(r.s_Standard, QStringLiteral("a.wav"));
    QVERIFY(r.v_Fenster && r.v_Tray && r.e_Nachholen);
    QVERIFY(!r.c_Dauer);
    QCOMPARE(w.historyActions(), QStringList{"Pizza/erstellt"});
    QCOMPARE(w.reloaded()->at(0)->nextDueText(), DateTimeToText(due));
    // The fields keep their values for the next opening.
    QCOMPARE(fast.titleEdit()->text(), QStringLiteral("Pizza"));
    QCOMPARE(fast.minutesEdit()->value(), 300);
}

void TestReminderWindows::quickReminderPlacement_data() {
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<QPoint>("topLeft");
    // placeAt puts the window's bottom-right corner at the pointer, so (500,400) with a 200x100
    // size gives (300,300). On each axis where the subtraction would not stay above 0, the pointer
    // coordinate is kept instead. At exactly 200 the result would be 0, so the pointer's 200 is
    // kept; at 201 it becomes 1.
    QTest::newRow("above left of the pointer") << QPoint(500, 400) << QPoint(300, 300);
    QTest::newRow("too near the left edge") << QPoint(150, 400) << QPoint(150, 300);
    QTest::newRow("too near the top edge") << QPoint(500, 60) << QPoint(300, 60);
    QTest::newRow("exactly at the edge") << QPoint(200, 100) << QPoint(200, 100);
    QTest::newRow("one past the edge") << QPoint(201, 101) << QPoint(1, 1);
}

void TestReminderWindows::quickReminderPlacement() {
    QFETCH(QPoint, pointer);
    QFETCH(QPoint, topLeft);
    QCOMPARE(TFormFastRemind::placeAt(pointer, QSize(200, 100)), topLeft);
}

// Page rows follow the list. Rows 0 and 2 get the tinted background in every column and row 1
// stays white. The first row's title is bold, columns 1 and 2 have fixed widths, and Change and
// Delete are enabled only while a row is selected.
void TestReminderWindows::pageRowsAndButtons() {
    Windows w;
    for (int i = 0; i < 3; ++i)
        w.add(QStringLiteral("R%1").arg(i), kNow.addDays(i + 1));
    RemindersPage page(w.session, w.list, w.wizard);
    QTreeWidget* view = page.listView();
    QCOMPARE(view->topLevelItemCount(), 3);
    QCOMPARE(view->headerItem()->text(1), QStringLiteral("Zeitpunkt"));
    // Different columns are checked on each row to show that the background covers the whole row.
    QCOMPARE(view->topLevelItem(0)->background(2).color(), QColor(255, 252, 230));
    QCOMPARE(view->topLevelItem(1)->background(0).color(), QColor(255, 255, 255));
    QCOMPARE(view->topLevelItem(2)->background(1).color(), QColor(255, 252, 230));
    QVERIFY(view->topLevelItem(0)->font(0).bold());
    QCOMPARE(view->topLevelItem(1)->text(1), DateTimeToText(kNow.addDays(2)));
    QCOMPARE(view->topLevelItem(1)->text(2), QStringLiteral("visuell"));
    QCOMPARE(view->header()->sectionSize(1), 180);
    QCOMPARE(view->header()->sectionSize(2), 130);
    QVERIFY(!page.changeButton()->isEnabled());
    QVERIFY(!page.deleteButton()->isEnabled());
    view->setCurrentItem(view->topLevelItem(1));
    QVERIFY(page.changeButton()->isEnabled());
    QVERIFY(page.deleteButton()->isEnabled());

    // A new reminder from the wizard shows up in the page.
    page.Button_Erinnerungen_NeuClick();
    QVERIFY(w.wizard.isVisible());
    w.c.Edit_Titel->setText(QStringLiteral("Neu"));
    w.finish();
    QCOMPARE(view->topLevelItemCount(), 4);
}

// The "b" entry has no due moment, and the sort column choice is stored.
void TestReminderWindows::pageSortByColumn() {
    Windows w;
    w.add(QStringLiteral("b"), kNow.addDays(1))->setNoDue();
    w.add(QStringLiteral("C"), kNow.addDays(3));
    w.add(QStringLiteral("a"), kNow.addDays(2));
    RemindersPage page(w.session, w.list, w.wizard);
    // Sorting by column 1 orders by due moment, with the entry without one last: a (+2 days), C
    // (+3), b (none).
    page.ListView_ErinnerungenColumnClick(1);
    const auto titles = [&page] {
        QStringList out;
        for (int i = 0; i < page.listView()->topLevelItemCount(); ++i)
            out << page.listView()->topLevelItem(i)->text(0);
        return out;
    };
    QCOMPARE(titles(), (QStringList{"a", "C", "b"}));
    // The chosen column is saved, so a reloaded list reports it.
    QCOMPARE(w.reloaded()->ColumnToSort_Erinnerungen, 1);
    // Sorting by column 0 orders titles without regard to case: a, b, C.
    page.ListView_ErinnerungenColumnClick(0);
    QCOMPARE(titles(), (QStringList{"a", "b", "C"}));
    QCOMPARE(w.reloaded()->ColumnToSort_Erinnerungen, 0);
}

void TestReminderWindows::pageDelete_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

// The Delete key asks for confirmation, and the scripted answer decides whether the selected entry
// goes. Row 1 is "Zwei" because rows are ordered by title.
void TestReminderWindows::pageDelete() {
    QFETCH(bool, yes);
    Windows w;
    w.add(QStringLiteral("Eins"), kNow.addDays(1));
    w.add(QStringLiteral("Zwei"), kNow.addDays(2));
    RemindersPage page(w.session, w.list, w.wizard);
    page.listView()->setCurrentItem(page.listView()->topLevelItem(1));
    // The answer is scripted before the key press so that the prompter can reply when the page
    // asks.
    w.prompter.script(yes ? Prompter::Yes : Prompter::No);
    QTest::keyClick(page.listView(), Qt::Key_Delete);
    QCOMPARE(w.prompter.shown().size(), 1);
    QCOMPARE(w.prompter.shown().first().text,
             QStringLiteral("Sind Sie sicher, dass die gewählte Erinnerung gelöscht werden soll?"));
    // On "No" both the list and the page keep both entries, and no history entry is written.
    QCOMPARE(w.list.count(), yes ? 1 : 2);
    QCOMPARE(page.listView()->topLevelItemCount(), yes ? 1 : 2);
    QCOMPARE(w.historyActions(), yes ? QStringList{"Zwei/gelöscht"} : QStringList{});
    if (yes)
        QCOMPARE(w.reloaded()->count(), 1);
}

// Editing a title in column 0 renames the entry, stores it and logs "geändert". The wizard's
// 80-character limit does not apply here.
void TestReminderWindows::pageRenameInPlace() {
    Windows w;
    w.add(QStringLiteral("Alt"), kNow.addDays(1));
    RemindersPage page(w.session, w.list, w.wizard);
    page.listView()->topLevelItem(0)->setText(0, QStringLiteral("Neuer Titel ohne Längengrenze"));
    QCOMPARE(w.list.at(0)->title, QStringLiteral("Neuer Titel ohne Längengrenze"));
    QCOMPARE(w.reloaded()->at(0)->title, QStringLiteral("Neuer Titel ohne Längengrenze"));
    QCOMPARE(w.historyActions(), QStringList{"Neuer Titel ohne Längengrenze/geändert"});

    // Only the title opens an editor.
    QTreeWidget* view = page.listView();
    // The page is shown before the editors are tried.
    page.show();
    view->setCurrentItem(view->topLevelItem(0), 1);
    view->editItem(view->topLevelItem(0), 1);
    // Editing column 1 opens no editor, so no QLineEdit child appears; column 0 then opens one.
    QVERIFY(!view->isPersistentEditorOpen(view->topLevelItem(0), 1));
    QVERIFY(!view->findChild<QLineEdit*>());
    view->editItem(view->topLevelItem(0), 0);
    QVERIFY(view->findChild<QLineEdit*>());
}

// Return does nothing without a current item. With one selected, it opens the wizard in edit mode
// for that entry, which sets Erinnerungen_Change to its id and loads its title.
void TestReminderWindows::pageEnterEdits() {
    Windows w;
    const QString id = w.add(QStringLiteral("Eins"), kNow.addDays(1))->record.c_ClassID;
    RemindersPage page(w.session, w.list, w.wizard);
    QTest::keyClick(page.listView(), Qt::Key_Return);
    QVERIFY(!w.wizard.isVisible());  // nothing selected
    page.listView()->setCurrentItem(page.listView()->topLevelItem(0));
    QTest::keyClick(page.listView(), Qt::Key_Return);
    QVERIFY(w.wizard.isVisible());
    QCOMPARE(w.list.Erinnerungen_Change, id);
    QCOMPARE(w.c.Edit_Titel->text(), QStringLiteral("Eins"));
}

// QTEST_MAIN generates main with an application object, so the widget tests can run.
QTEST_MAIN(TestReminderWindows)
#include "tst_ReminderWindows.moc"

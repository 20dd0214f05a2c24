// The calendar page: its context menu, the view code in the settings, the
// holiday states, Del with its questions, double click, the history entries
// of dragging, the editors' "Fertig" steps, printing and the wallpaper.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include "CalendarFixture.h"
#include "ViewInput.h"
#include "calendar/ui/ColorChoice.h"
#include "calendar/ui/TFormBirthdays.h"
#include "calendar/ui/TFormCalendar.h"

using namespace mw;
using namespace mw::test;

namespace {

// Builds a local date-time; the default midnight is what the tests use for all-day events.
QDateTime At(const QDate& d, int h = 0, int m = 0) {
    return QDateTime(d, QTime(h, m));
}

// Caption and Message are the same one-line text, and the colour is the one the appointment editor
// starts with.
CalendarEvent Event(const QDateTime& s, const QDateTime& f, const QString& caption,
                    int taskIndex = 0, bool allDay = false) {
    CalendarEvent e;
    e.Caption = e.Message = caption;
    e.Start = s;
    e.Finish = f;
    e.AllDayEvent = allDay;
    e.TaskIndex = taskIndex;
    e.LabelColor = MakeRgb(217, 255, 217);
    return e;
}

// Yearly patterns keep the month in Periodicity and the day in DayNumber, so 4 May gives 5 and 4.
// Count -1 is the value the editors store when no last date is set.
Recurrence Yearly(const QDate& d) {
    Recurrence r;
    r.kind = Recurrence::Kind::Yearly;
    r.Periodicity = d.month();
    r.DayNumber = d.day();
    r.Count = -1;
    return r;
}

// The occurrence of `uid` that starts on `day`.
CalendarOccurrence OccurrenceOn(EventStore& store, const QString& uid, const QDate& day) {
    // Queries a one-day range and matches by uid. When nothing matches, the default occurrence
    // with an empty uid comes back, which deleteOccurrence uses to prove an occurrence is gone.
    for (const CalendarOccurrence& o : store.occurrences(day, day)) {
        if (o.uid == uid) {
            return o;
        }
    }
    return {};
}

// Counts page objects by "/Type /Page" followed by a newline, space, slash or '>', so the page
// tree's "/Type /Pages" is never counted.
int PdfPages(const QByteArray& pdf) {
    return int(pdf.count("/Type /Page\n") + pdf.count("/Type /Page ") + pdf.count("/Type /Page/") +
               pdf.count("/Type /Page>"));
}

}  // namespace

// Each test builds its own CalendarFixture, so no store, history, prompter script or editor state
// carries over between tests.
class tst_CalendarPage : public QObject {
    Q_OBJECT

  private slots:
    void contextMenuItems() {
        CalendarFixture f;
        QStringList texts;
        for (QAction* a : f.page().contextMenu()->actions()) {
            // Separators are recorded as "-" so the whole menu layout compares as one list.
            texts.append(a->isSeparator() ? QStringLiteral("-") : a->text());
        }
        QCOMPARE(texts, QStringList({"Erstellen:", "Termin", "Geburts-/Jahrestag", "Erinnerung",
                                     "-", "Ansicht:", "Tagesansicht", "Wochenansicht",
                                     "Monatsansicht", "Quartalsansicht", "Halbjahresansicht",
                                     "Jahresansicht", "-", "Feiertage"}));
        // The first entry, "Erstellen:", is a disabled heading rather than a command.
        QVERIFY(!f.page().contextMenu()->actions().at(0)->isEnabled());
        QCOMPARE(f.page().holidayAction(2)->text(), QStringLiteral("Berlin"));
        QCOMPARE(f.page().holidayAction(15)->text(), QStringLiteral("Thüringen"));
        QCOMPARE(f.page().holidayAction(-1)->text(), QStringLiteral("Ausblenden"));
        // Holiday index 0 is the checked state on a fresh fixture.
        QVERIFY(f.page().holidayAction(0)->isChecked());
    }

    void viewCodeThroughTheSettings() {
        CalendarFixture f;
        f.view().selectDays(QDate(2026, 3, 11), QDate(2026, 3, 11));
        // The week view writes code 2 when the session is about to save.
        f.view().Wochenansicht();
        emit f.session->aboutToSaveSettings();
        QCOMPARE(f.session->settings().CalendarView, 2);
        f.session->settings().CalendarView = 5;
        // Loading code 5 gives the year layout with three months per row, starting in January of
        // the selected day's year.
        emit f.session->settingsLoaded();
        QVERIFY(f.view().isYearLayout());
        QCOMPARE(f.view().yearMonths(), 3);
        QCOMPARE(f.view().firstMonth(), QDate(2026, 1, 1));
        f.session->settings().CalendarView = 3;
        emit f.session->settingsLoaded();
        // Code 3 shows the whole month of the still selected 11 March, 1 to 31 March.
        QCOMPARE(f.view().firstDay(), QDate(2026, 3, 1));
        QCOMPARE(f.view().dayCount(), 31);
    }

    void holidayStates() {
        CalendarFixture f;
        f.page().holidayAction(2)->trigger();
        QCOMPARE(f.session->HolidayState, 2);
        QVERIFY(f.page().holidayAction(2)->isChecked());
        // Choosing a state posts legal holidays into the store.
        QVERIFY(!f.store().withTaskIndex(TaskKind::LegalHoliday).isEmpty());
        f.page().holidayAction(-1)->trigger();
        QCOMPARE(f.session->HolidayState, -1);
        // Hiding (-1) removes both the legal holidays and the special days.
        QVERIFY(f.store().withTaskIndex(TaskKind::LegalHoliday).isEmpty());
        QVERIFY(f.store().withTaskIndex(TaskKind::SpecialDay).isEmpty());
    }

    void deleteSingleEvent_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("No keeps it") << false;
        QTest::newRow("Yes removes it") << true;
    }
    void deleteSingleEvent() {
        QFETCH(bool, yes);
        CalendarFixture f;
        const QDate d(2026, 3, 12);
        const QString uid = f.store().post(Event(At(d, 9), At(d, 10), "Zahnarzt"));
        f.view().selectEvent(OccurrenceOn(f.store(), uid, d));
        // One scripted answer is consumed by the single question Del raises. The prompt text uses
        // \r as its line break.
        f.prompter.script(yes ? Prompter::Yes : Prompter::No);
        QTest::keyClick(&f.view(), Qt::Key_Delete);
        QCOMPARE(f.prompter.shown().size(), 1);
        QCOMPARE(
            f.prompter.shown()[0].text,
            QStringLiteral("Sind Sie sicher, dass Sie den gewählten\rTermin löschen möchten?"));
        QCOMPARE(f.prompter.shown()[0].caption, QStringLiteral("Merkwerk"));
        QCOMPARE(f.store().find(uid) == nullptr, yes);
        // Only a removal writes a history entry; answering No leaves the history empty.
        QCOMPARE(f.history(), yes ? QStringList{"Termin/12.03.2026 09:00:00 - 12.03.2026 "
                                                "10:00:00, Zahnarzt/gelöscht"}
                                  : QStringList{});
    }

    void deleteOccurrence_data() {
        QTest::addColumn<bool>("all");
        QTest::newRow("Yes: the whole pattern") << true;
        QTest::newRow("No: this year's only") << false;
    }
    void deleteOccurrence() {
        QFETCH(bool, all);
        CalendarFixture f;
        CalendarEvent b = Event(At(QDate(1970, 5, 4)), At(QDate(1970, 5, 4)), "Anna", 3, true);
        b.TaskComplete = 1970;
        b.RecurrenceInfo = Yearly(QDate(1970, 5, 4));
        const QString uid = f.store().post(b);
        const CalendarOccurrence occ = OccurrenceOn(f.store(), uid, QDate(2026, 5, 4));
        QCOMPARE(occ.type, EventType::Occurrence);
        f.view().selectEvent(occ);
        // Two answers are scripted: the first confirms the deletion, the second chooses between
        // the whole pattern (Yes) and only the selected occurrence (No).
        f.prompter.script(Prompter::Yes);
        f.prompter.script(all ? Prompter::Yes : Prompter::No);
        f.page().deleteSelected();
        QCOMPARE(f.prompter.shown().size(), 2);
        QVERIFY(f.prompter.shown()[1].text.startsWith(
            QStringLiteral("Beim gewählten Termin handelt es sich um einen\rwiederauftretenden")));
        QCOMPARE(f.store().find(uid) == nullptr, all);
        if (!all) {
            // With No only the 2026 occurrence is gone, while 2027 still occurs under the same
            // uid.
            QCOMPARE(OccurrenceOn(f.store(), uid, QDate(2026, 5, 4)).uid, QString());
            QCOMPARE(OccurrenceOn(f.store(), uid, QDate(2027, 5, 4)).uid, uid);
        }
        // Both answers log the occurrence's date, 04.05.2026, not the pattern's 1970 start.
        QCOMPARE(f.history(), QStringList{"Jahrestag/04.05.2026, Anna/gelöscht"});
    }

    void holidaysAreNeitherDeletedNorOpened() {
        CalendarFixture f;
        const QDate d(2026, 1, 1);
        // TaskIndex 1 marks the event as a holiday here. Neither Del nor a double click acts on
        // it, and no question is asked.
        const QString uid = f.store().post(Event(At(d), At(d), "Neujahr", 1, true));
        f.view().selectEvent(OccurrenceOn(f.store(), uid, d));
        f.page().deleteSelected();
        f.page().viewDoubleClick();
        QVERIFY(f.prompter.shown().isEmpty());
        QVERIFY(f.store().find(uid));
        QVERIFY(!f.page().appointmentEditor().isVisible());
        QVERIFY(!f.page().birthdayEditor().isVisible());
    }

    void doubleClickPaths() {
        CalendarFixture f;
        // Year layout without event: to the day layout.
        f.view().restoreViewMode(0, QDate(2026, 3, 11));
        f.view().selectDays(QDate(2026, 3, 11), QDate(2026, 3, 12));
        // In the year layout with no event selected, a double click switches to the day layout
        // over the selected two days.
        f.page().viewDoubleClick();
        QVERIFY(!f.view().isYearLayout());
        QCOMPARE(f.view().dayCount(), 2);
        QVERIFY(!f.page().appointmentEditor().isVisible());
        // One day shown: a new appointment.
        f.view().restoreViewMode(1, QDate(2026, 3, 11));
        // With one day shown and no event selected, a double click opens an empty appointment
        // editor in create mode.
        f.page().viewDoubleClick();
        QVERIFY(f.page().appointmentEditor().isVisible());
        QVERIFY(!f.page().appointmentEditor().changeMode());
        f.page().appointmentEditor().close();
        // A birthday: its editor in change mode with the year.
        CalendarEvent b = Event(At(QDate(1980, 3, 11)), At(QDate(1980, 3, 11)), "Ben", 3, true);
        b.TaskComplete = 1980;
        b.RecurrenceInfo = Yearly(QDate(1980, 3, 11));
        const QString uid = f.store().post(b);
        f.view().selectEvent(OccurrenceOn(f.store(), uid, QDate(2026, 3, 11)));
        // Selecting a birthday occurrence opens the birthday editor in change mode, with the year
        // check set from TaskComplete 1980.
        f.page().viewDoubleClick();
        TFormBirthdays& be = f.page().birthdayEditor();
        QVERIFY(be.isVisible());
        QVERIFY(be.changeMode());
        QCOMPARE(be.Memo_Beschreibung->toPlainText(), QStringLiteral("Ben"));
        QVERIFY(be.Check_Jahr->isChecked());
        QCOMPARE(be.Edit_Jahr->text(), QStringLiteral("1980"));
        be.close();
        // An appointment with a monthly pattern and an end.
        CalendarEvent a =
            Event(At(QDate(2026, 3, 2), 9), At(QDate(2026, 3, 2), 10), "Jour fixe", 102);
        a.Message = "Jour fixe\r\nRaum 4";
        Recurrence r;
        r.kind = Recurrence::Kind::Monthly;
        r.Periodicity = 3;
        r.DayNumber = 2;
        // Count 0 together with a Finish is how a pattern with a last date is stored. The editor
        // reads that back as Check_Letztes and Date_Letztes.
        r.Count = 0;
        r.Finish = QDateTime(QDate(2027, 1, 31), QTime(23, 59, 59, 999));
        a.RecurrenceInfo = r;
        const QString auid = f.store().post(a);
        f.view().selectEvent(OccurrenceOn(f.store(), auid, QDate(2026, 3, 2)));
        f.page().viewDoubleClick();
        TFormCalendar& ae = f.page().appointmentEditor();
        QVERIFY(ae.changeMode());
        // The stored \r\n becomes \n in the editor. TaskIndex 102 shows as "Besprechung", and
        // Periodicity 3 of a monthly pattern shows as Anzahl "3" with unit "Monate".
        QCOMPARE(ae.Memo_Beschreibung->toPlainText(), QStringLiteral("Jour fixe\nRaum 4"));
        QCOMPARE(ae.Combo_Symbol->currentText(), QStringLiteral("Besprechung"));
        QVERIFY(ae.Check_Wiederholen->isChecked());
        QCOMPARE(ae.Combo_Einheit->currentText(), QStringLiteral("Monate"));
        QCOMPARE(ae.Combo_Anzahl->currentText(), QStringLiteral("3"));
        QVERIFY(ae.Check_Letztes->isChecked());
        QCOMPARE(ae.Date_Letztes->date(), QDate(2027, 1, 31));
        ae.close();
        QVERIFY(!ae.Check_Wiederholen->isChecked());  // closing resets
    }

    void appointmentFinish_data() {
        QTest::addColumn<bool>("year");
        QTest::addColumn<QDateTime>("s");
        QTest::addColumn<QDateTime>("f");
        // unit is the Combo_Einheit index: 0 Jahre, 1 Monate, 2 Tage, and -1 leaves repetition
        // off.
        QTest::addColumn<int>("unit");  // -1 none
        QTest::addColumn<bool>("allDay");
        QTest::addColumn<QString>("title");
        const QDate d(2026, 3, 12);
        QTest::newRow("timed") << false << At(d, 9) << At(d, 10, 30) << -1 << false
                               << "12.03.2026 09:00:00 - 12.03.2026 10:30:00, Arzt";
        // A whole-day Finish at midnight two days on is titled one day earlier: 12.03 to 14.03
        // midnight shows as 12.03.2026 - 13.03.2026.
        QTest::newRow("whole days")
            << false << At(d) << At(d.addDays(2)) << -1 << true << "12.03.2026 - 13.03.2026, Arzt";
        // In the year layout a one-day all-day selection is titled by its single date.
        QTest::newRow("year layout, Jahre")
            << true << At(d) << At(d.addDays(1)) << 0 << true << "12.03.2026, Arzt";
        QTest::newRow("Monate") << false << At(d, 9) << At(d, 10) << 1 << false
                                << "12.03.2026 09:00:00 - 12.03.2026 10:00:00, Arzt";
        QTest::newRow("Tage") << false << At(d, 9) << At(d, 10) << 2 << false
                              << "12.03.2026 09:00:00 - 12.03.2026 10:00:00, Arzt";
    }
    void appointmentFinish() {
        QFETCH(bool, year);
        QFETCH(QDateTime, s);
        QFETCH(QDateTime, f);
        QFETCH(int, unit);
        QFETCH(bool, allDay);
        QFETCH(QString, title);
        CalendarFixture fx;
        fx.view().restoreViewMode(year ? 0 : 2, s.date());
        fx.view().setSelection(s, f);
        // The editor takes its dates from the view's selection, so the selection must be set
        // before mTerminClick.
        fx.page().mTerminClick();
        TFormCalendar& ed = fx.page().appointmentEditor();
        QCOMPARE(ed.Date_Letztes->date(), s.date());
        QCOMPARE(ed.Color_Farbe->color(), QColor(217, 255, 217));
        QCOMPARE(ed.Combo_Symbol->currentText(), QStringLiteral("Kein Symbol"));
        ed.Memo_Beschreibung->setPlainText("Arzt\nmit Unterlagen");
        ed.Combo_Symbol->setCurrentIndex(18);  // "Wichtig"
        // The first click moves to the second page and renames the button "Fertig"; the second
        // click saves and closes.
        ed.Button_WeiterClick();
        QCOMPARE(ed.Button_Weiter->text(), QStringLiteral("Fertig"));
        if (unit >= 0) {
            ed.Check_Wiederholen->setChecked(true);
            ed.Combo_Anzahl->setCurrentIndex(1);  // "2"
            ed.Combo_Einheit->setCurrentIndex(unit);
        }
        ed.Check_Erinnerung->setChecked(true);
        ed.Button_WeiterClick();
        QVERIFY(!ed.isVisible());
        QCOMPARE(fx.store().count(), 1);
        const CalendarEvent& e = fx.store().at(0);
        QCOMPARE(e.Start, s);
        QCOMPARE(e.Finish, f);
        QCOMPARE(e.AllDayEvent, allDay);
        QCOMPARE(e.Caption, QStringLiteral("Arzt"));
        QCOMPARE(e.Message, QStringLiteral("Arzt\r\nmit Unterlagen"));
        // Symbol index 18 ("Wichtig") is stored as TaskIndex 117.
        QCOMPARE(e.TaskIndex, 117);
        QCOMPARE(e.State, -1);
        QCOMPARE(e.RecurrenceInfo.has_value(), unit >= 0);
        if (unit == 0) {
            QCOMPARE(e.RecurrenceInfo->kind, Recurrence::Kind::Yearly);
            // Yearly keeps the start month in Periodicity, 3 for March, and the chosen Anzahl "2"
            // in YearPeriodicity.
            QCOMPARE(e.RecurrenceInfo->Periodicity, 3);
            QCOMPARE(e.RecurrenceInfo->YearPeriodicity, 2);
            QCOMPARE(e.RecurrenceInfo->DayNumber, 12);
        } else if (unit == 1) {
            QCOMPARE(e.RecurrenceInfo->kind, Recurrence::Kind::Monthly);
            // Monthly and daily put the Anzahl "2" into Periodicity; monthly also keeps the start
            // day 12.
            QCOMPARE(e.RecurrenceInfo->Periodicity, 2);
            QCOMPARE(e.RecurrenceInfo->DayNumber, 12);
        } else if (unit == 2) {
            QCOMPARE(e.RecurrenceInfo->kind, Recurrence::Kind::Daily);
            QCOMPARE(e.RecurrenceInfo->Periodicity, 2);
            QCOMPARE(e.RecurrenceInfo->dayType, Recurrence::DayType::EveryDay);
        }
        if (unit >= 0) {
            // Without a last date every pattern gets Count -1 and starts at the event's Start.
            QCOMPARE(e.RecurrenceInfo->Count, -1);
            QCOMPARE(e.RecurrenceInfo->Start, s);
        }
        QCOMPARE(fx.history(), QStringList{"Termin/" + title + "/erstellt"});
        QCOMPARE(fx.handedOver.size(), 1);
        QCOMPARE(fx.handedOver[0].title, QStringLiteral("Arzt"));
        QCOMPARE(fx.handedOver[0].date, s.date());
        // The handed-over time is the start time as HH:mm, so 09:00 for timed rows and 00:00 for
        // whole days.
        QCOMPARE(fx.handedOver[0].time, s.time().toString("HH:mm"));
        QCOMPARE(fx.handedOver[0].repeat, unit >= 0);
        // Closed editors are back at their defaults.
        QCOMPARE(ed.Memo_Beschreibung->toPlainText(), QString());
        // Closing resets the editor to page 1 with an empty description.
        QCOMPARE(ed.page(), 1);
    }

    void lastOccurrenceAndChangeModeReplacesThePattern() {
        CalendarFixture fx;
        const QDate d(2026, 3, 12);
        CalendarEvent a = Event(At(d, 9), At(d, 10), "Alt");
        a.RecurrenceInfo = Recurrence{};
        a.RecurrenceInfo->kind = Recurrence::Kind::Daily;
        a.RecurrenceInfo->dayType = Recurrence::DayType::EveryDay;
        const QString old = fx.store().post(a);
        fx.view().restoreViewMode(2, d);
        // The selection on the next day, 14 to 15, differs from the pattern's 9 to 10 and becomes
        // the new event's time.
        fx.view().setSelection(At(d.addDays(1), 14), At(d.addDays(1), 15));
        fx.view().selectEvent(OccurrenceOn(fx.store(), old, d.addDays(1)));
        fx.page().viewDoubleClick();
        TFormCalendar& ed = fx.page().appointmentEditor();
        ed.Memo_Beschreibung->setPlainText("Neu");
        ed.Button_WeiterClick();
        ed.Check_Letztes->setChecked(true);
        ed.Date_Letztes->setDate(QDate(2026, 6, 30));
        ed.Button_WeiterClick();
        QCOMPARE(fx.store().count(), 1);
        // Saving in change mode removes the old event and posts a new one under a new uid, so the
        // store still holds exactly one.
        QVERIFY(!fx.store().find(old));
        const CalendarEvent& e = fx.store().at(0);
        QCOMPARE(e.Start, At(d.addDays(1), 14));
        QCOMPARE(e.RecurrenceInfo->Count, 0);
        // A last date of 30 June is stored as the end of that day, 23:59:59.999, with Count 0.
        QCOMPARE(e.RecurrenceInfo->Finish, QDateTime(QDate(2026, 6, 30), QTime(23, 59, 59, 999)));
        QVERIFY(fx.history().last().endsWith("Neu/geändert"));
    }

    void birthdayFinish() {
        CalendarFixture fx;
        fx.view().restoreViewMode(0, QDate(2026, 3, 11));
        fx.view().selectDays(QDate(2026, 7, 14), QDate(2026, 7, 14));
        fx.page().mGeburtstagClick();
        TFormBirthdays& ed = fx.page().birthdayEditor();
        // The year field starts at the selection's year, and the colour starts white, unlike the
        // appointment editor.
        QCOMPARE(ed.Edit_Jahr->text(), QStringLiteral("2026"));
        QCOMPARE(ed.Color_Farbe->color(), QColor(Qt::white));
        ed.Memo_Beschreibung->setPlainText("Oma Hilde");
        ed.Check_Jahr->setChecked(true);
        ed.Edit_Jahr->setText("1950");
        ed.Check_Erinnerung->setChecked(true);
        ed.Button_FertigClick();
        QCOMPARE(fx.store().count(), 1);
        const CalendarEvent& e = fx.store().at(0);
        // The event and its pattern start in the birth year 1950. History and handover use the
        // selected 2026 date instead.
        QCOMPARE(e.Start, At(QDate(1950, 7, 14)));
        QCOMPARE(e.Finish, e.Start);
        QVERIFY(e.AllDayEvent);
        QCOMPARE(e.TaskIndex, 3);
        QCOMPARE(e.TaskComplete, 1950);
        QCOMPARE(e.LabelColor, kWhite);
        QCOMPARE(e.RecurrenceInfo->kind, Recurrence::Kind::Yearly);
        QCOMPARE(e.RecurrenceInfo->Periodicity, 7);
        QCOMPARE(e.RecurrenceInfo->DayNumber, 14);
        QCOMPARE(e.RecurrenceInfo->YearPeriodicity, 1);
        QCOMPARE(e.RecurrenceInfo->Count, -1);
        QCOMPARE(e.RecurrenceInfo->Start, At(QDate(1950, 7, 14)));
        QCOMPARE(fx.history(), QStringList{"Jahrestag/14.07.2026, Oma Hilde/erstellt"});
        QCOMPARE(fx.handedOver.size(), 1);
        QCOMPARE(fx.handedOver[0].time, QStringLiteral("00:00"));
        QVERIFY(fx.handedOver[0].repeat);
        // Unit 0 matches the "Jahre" index of the appointment editor.
        QCOMPARE(fx.handedOver[0].unit, 0);
        QCOMPARE(fx.handedOver[0].date, QDate(2026, 7, 14));
        // Shown in the day layout with the age of the selection's year.
        fx.view().restoreViewMode(1, QDate(2026, 7, 14));
        // The 1950 event still produces exactly one item on 14 July 2026 in the day layout.
        QCOMPARE(fx.view().items().size(), std::size_t(1));
    }

    void birthdayWithoutYearAndBadYear() {
        CalendarFixture fx;
        fx.view().selectDays(QDate(2026, 2, 28), QDate(2026, 2, 28));
        fx.page().mGeburtstagClick();
        TFormBirthdays& ed = fx.page().birthdayEditor();
        ed.Memo_Beschreibung->setPlainText("Firma");
        ed.Button_FertigClick();
        // Without the year check TaskComplete is 0 and the event starts on the selected date. The
        // pattern's Start stays invalid.
        QCOMPARE(fx.store().at(0).TaskComplete, 0);
        QCOMPARE(fx.store().at(0).Start, At(QDate(2026, 2, 28)));
        QVERIFY(!fx.store().at(0).RecurrenceInfo->Start.isValid());
        // 29 February in a year without it: a warning, nothing created.
        fx.view().selectDays(QDate(2028, 2, 29), QDate(2028, 2, 29));
        fx.page().mGeburtstagClick();
        ed.Memo_Beschreibung->setPlainText("Schaltjahr");
        ed.Check_Jahr->setChecked(true);
        ed.Edit_Jahr->setText("1999");
        // 1999 has no 29 February, so saving shows one warning and posts nothing; the store stays
        // at one event and the editor stays open.
        ed.Button_FertigClick();
        QCOMPARE(fx.store().count(), 1);
        QCOMPARE(fx.prompter.shown().size(), 1);
        QVERIFY(ed.isVisible());
    }

    void yearFieldKeys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("mods");
        QTest::addColumn<QString>("clip");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("digit") << int(Qt::Key_7) << 0 << "" << true;
        QTest::newRow("keypad digit") << int(Qt::Key_3) << int(Qt::KeypadModifier) << "" << true;
        QTest::newRow("backspace") << int(Qt::Key_Backspace) << 0 << "" << true;
        QTest::newRow("delete") << int(Qt::Key_Delete) << 0 << "" << true;
        QTest::newRow("enter") << int(Qt::Key_Return) << 0 << "" << true;
        QTest::newRow("letter") << int(Qt::Key_A) << 0 << "" << false;
        QTest::newRow("minus") << int(Qt::Key_Minus) << 0 << "" << false;
        QTest::newRow("paste number")
            << int(Qt::Key_V) << int(Qt::ControlModifier) << "1984" << true;
        QTest::newRow("paste text")
            << int(Qt::Key_V) << int(Qt::ControlModifier) << "19a4" << false;
        QTest::newRow("ctrl+c") << int(Qt::Key_C) << int(Qt::ControlModifier) << "1984" << false;
    }
    void yearFieldKeys() {
        QFETCH(int, key);
        QFETCH(int, mods);
        QFETCH(QString, clip);
        QFETCH(bool, accepted);
        // YearKeyAccepted is static. Ctrl+V passes only when the clipboard text is all digits,
        // while Ctrl+C is refused even with digits.
        QCOMPARE(TFormBirthdays::YearKeyAccepted(key, Qt::KeyboardModifiers(mods), clip), accepted);
    }

    void dragHistoryAndRefusal() {
        CalendarFixture fx;
        const QDate d(2026, 3, 10);
        const QString app = fx.store().post(Event(At(d), At(d.addDays(1)), "Messe", 0, true));
        const QString hol =
            fx.store().post(Event(At(d.addDays(7)), At(d.addDays(7)), "Feiertag", 1, true));
        fx.view().restoreViewMode(0, d);
        // Each event is dragged the same way, so the second drag shows the refusal.
        for (const QString& uid : {app, hol}) {
            QRect r;
            for (const auto& item : fx.view().items()) {
                if (item.occurrence.uid == uid)
                    r = item.rect;
            }
            QVERIFY(r.isValid());
            // The grab point lies a quarter of the bar's width left of its centre, so it stays
            // inside the bar while leaving room to move one day to the right.
            const QPoint from = r.center() - QPoint(r.width() / 4, 0);
            // The drag moves by exactly one day cell's width, going through the press, two moves
            // and the release of the Drag helper.
            Drag(&fx.view(), from, from + QPoint(fx.view().dayCellRect(d).width(), 0));
        }
        QCOMPARE(fx.store().find(app)->Start, At(d.addDays(1)));
        // The holiday (TaskIndex 1) stays where it was, so only the appointment's move reaches the
        // history.
        QCOMPARE(fx.store().find(hol)->Start, At(d.addDays(7)));
        // The moved all-day event, 11 to 12 March midnight, is titled by its single day.
        QCOMPARE(fx.history(), QStringList{"Termin/11.03.2026, Messe/verschoben"});
    }

    void printsOneLandscapePage_data() {
        QTest::addColumn<int>("code");
        QTest::newRow("year") << 0;
        QTest::newRow("week") << 2;
    }
    void printsOneLandscapePage() {
        QFETCH(int, code);
        CalendarFixture fx;
        fx.view().restoreViewMode(code, QDate(2026, 3, 11));
        // The page size is fixed so the printed layout does not depend on the test machine's
        // screen.
        fx.page().setScreenSize(QSize(1280, 1024));
        fx.main->switchPage(MainPage::Kalender);
        fx.main->show();
        const QString pdf = fx.dir.filePath("view.pdf");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        // The printing notice covers the whole page during the job and is
        // gone afterwards.
        struct ShowRecorder : QObject {
            QStringList seen;
            QSize size;
            // The filter records the panel's show and hide events and the size at showing.
            // Returning false lets the panel handle each event as usual.
            bool eventFilter(QObject* o, QEvent* e) override {
                if (e->type() == QEvent::Show) {
                    seen << "shown";
                    size = static_cast<QWidget*>(o)->size();
                } else if (e->type() == QEvent::Hide) {
                    seen << "hidden";
                }
                return false;
            }
        } recorder;
        fx.page().printingPanel()->installEventFilter(&recorder);
        fx.page().printView(printer);
        QCOMPARE(recorder.seen, (QStringList{"shown", "hidden"}));
        // The notice covers the page exactly, with the same size as the calendar page.
        QCOMPARE(recorder.size, fx.page().size());
        QVERIFY(!fx.page().printingPanel()->isVisible());
        fx.main->hide();
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray data = file.readAll();
        QCOMPARE(PdfPages(data), 1);
        // The regex captures the width and height of the first MediaBox. Width above height proves
        // landscape.
        const QRegularExpression box(QStringLiteral("/MediaBox \\[\\s*0 0 ([0-9.]+) ([0-9.]+)"));
        const auto m = box.match(QString::fromLatin1(data));
        QVERIFY(m.hasMatch());
        QVERIFY(m.captured(1).toDouble() > m.captured(2).toDouble());
    }

    // Entering the help picture shows the panel at height 1; it grows in
    // 16-pixel steps from 32 to 288 and stops there; leaving hides it at once
    // and stops the growth, also half way.
    void helpPanelGrows() {
        CalendarFixture fx;
        fx.main->switchPage(MainPage::Kalender);
        fx.main->show();
        QFrame* panel = fx.page().helpPanel();
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(fx.page().helpPicture(), &enter);
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->height(), 1);
        QVERIFY(fx.page().helpGrowing());
        QList<int> heights;
        // The 40-step bound ends the loop even if the growth never stops.
        while (fx.page().helpGrowing() && heights.size() < 40) {
            fx.page().growHelp();
            heights << panel->height();
        }
        QList<int> expected;
        for (int h = 32; h <= 288; h += 16)
            expected << h;
        QCOMPARE(heights.size(), 17);
        // Steps run from 32 to 288 in 16-pixel steps, 17 values, and the growth stops at 288.
        QCOMPARE(heights, expected);
        QVERIFY(!fx.page().helpGrowing());

        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(fx.page().helpPicture(), &leave);
        QVERIFY(!panel->isVisible());
        // Leaving half way stops the growth.
        QCoreApplication::sendEvent(fx.page().helpPicture(), &enter);
        fx.page().growHelp();
        fx.page().growHelp();
        // Two steps after entering give 32 and then 48.
        QCOMPARE(panel->height(), 48);
        QCoreApplication::sendEvent(fx.page().helpPicture(), &leave);
        QVERIFY(!panel->isVisible());
        QVERIFY(!fx.page().helpGrowing());
        // The timer does the growing by itself (10 ms a step).
        QCoreApplication::sendEvent(fx.page().helpPicture(), &enter);
        QCOMPARE(panel->height(), 1);
        // QTRY_COMPARE keeps processing events until the timer-driven growth reaches 288 or its
        // timeout runs out.
        QTRY_COMPARE(panel->height(), 288);
        QVERIFY(!fx.page().helpGrowing());
        fx.main->hide();
    }

    void wallpaper() {
        CalendarFixture fx;
        fx.page().setScreenSize(QSize(1280, 1024));
        // The image is written as desktop.bmp into the fixture's directory at the set screen size,
        // and its path is returned.
        const QString path = fx.page().Button_DesktopClick();
        QCOMPARE(path, fx.dir.filePath("desktop.bmp"));
        QImage img(path);
        QCOMPARE(img.size(), QSize(1280, 1024));
        // The fake wallpaper setter records each path it is asked to apply. With result true, no
        // message appears.
        QCOMPARE(fx.wallpaper.paths, QStringList{path});
        QVERIFY(fx.prompter.shown().isEmpty());
        fx.wallpaper.result = false;
        fx.page().Button_DesktopClick();
        // When the setter fails, one message naming the image path is shown.
        QCOMPARE(fx.prompter.shown().size(), 1);
        QVERIFY(fx.prompter.shown()[0].text.endsWith(path));
    }

    void wallpaperCommands() {
        // The path mixes a space, an apostrophe and double quotes to test quoting in every command
        // form.
        const QString path = "/home/a b/it's \"x\".bmp";
        // The desktop name holds GNOME after a colon and still yields two gsettings commands,
        // which take the file URL.
        auto gnome = DesktopWallpaper::CommandsFor("ubuntu:GNOME", path);
        QCOMPARE(gnome.size(), 2);
        QCOMPARE(gnome[0].program, QStringLiteral("gsettings"));
        QCOMPARE(gnome[0].arguments.last(), QUrl::fromLocalFile(path).toString());
        auto xfce = DesktopWallpaper::CommandsFor("XFCE", path);
        QCOMPARE(xfce[0].program, QStringLiteral("xfconf-query"));
        // XFCE and MATE take the plain path as their last argument.
        QCOMPARE(xfce[0].arguments.last(), path);
        auto mate = DesktopWallpaper::CommandsFor("MATE", path);
        QCOMPARE(mate[0].arguments.last(), path);
        auto kde = DesktopWallpaper::CommandsFor("KDE", path);
        QCOMPARE(kde[0].program, QStringLiteral("qdbus"));
        // The path stays one string literal inside the script.
        QVERIFY(kde[0].arguments.last().contains(
            DesktopWallpaper::ScriptString(QUrl::fromLocalFile(path).toString())));
        // ScriptString wraps text in double quotes and escapes inner quotes with a backslash, so
        // the KDE script keeps the URL as one literal.
        QCOMPARE(DesktopWallpaper::ScriptString("a\"b"), QStringLiteral("\"a\\\"b\""));
        // An unknown desktop yields no commands at all.
        QVERIFY(DesktopWallpaper::CommandsFor("i3", path).isEmpty());
    }
};

QTEST_MAIN(tst_CalendarPage)
#include "tst_CalendarPage.moc"

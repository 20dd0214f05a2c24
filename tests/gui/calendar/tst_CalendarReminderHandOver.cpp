// The calendar linked with the reminders as the program links them:
// "Erinnerung erstellen" of both editors and "Erinnerung" of the menu open the
// real wizard filled with the event's values, and the view's reminder marks
// follow every change of the reminder list.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "CalendarFixture.h"
#include "app/CalendarReminderLink.h"
#include "calendar/ui/TFormBirthdays.h"
#include "calendar/ui/TFormCalendar.h"
#include "reminders/ui/RemindersUi.h"
#include "reminders/ui/TFormRemind.h"
#include "support/SoundPlayerStub.h"

using namespace mw;
using namespace mw::test;

namespace {

// Each test builds a HandOverFixture, which extends CalendarFixture with a RemindersUi and joins
// the two with LinkCalendarAndReminders before any step runs. The RemindersUi uses the fixture's
// session and main window and plays sound through a SoundPlayerStub. The tests drive the calendar
// page and its editors as a user would, then read the reminder wizard's controls through w() to
// see what the hand-over filled in. The destructor hides the wizard before the reminder UI is
// destroyed, so no test leaves a shown window behind. The last test checks the view's reminder
// marks against the reminder list and against what reaches the screen.
struct HandOverFixture : CalendarFixture {
    // Declared before reminders, so it is destroyed after the reminder UI that was given its
    // address.
    SoundPlayerStub sound;
    // Built in the constructor body, once the base fixture's session and main window exist.
    std::unique_ptr<RemindersUi> reminders;

    HandOverFixture() {
        reminders = std::make_unique<RemindersUi>(*session, *main, &sound);
        // Runs after the reminder UI exists; every hand-over and mark check below depends on this
        // link.
        LinkCalendarAndReminders(*session, *ui, *reminders);
    }
    ~HandOverFixture() {
        // Hidden first, then reset explicitly, so the wizard is closed before the reminder UI that
        // hands it out goes away.
        reminders->wizard().hide();
        reminders.reset();
    }
    TFormRemind& wizard() { return reminders->wizard(); }
    // Each call goes through reminders->wizard() again, so it always reads the current wizard's
    // controls.
    const TFormRemind::Controls& w() { return reminders->wizard().controls(); }
};

}  // namespace

class TestCalendarReminderHandOver : public QObject {
    Q_OBJECT
  private slots:
    // amountIndex and unit are indexes into the appointment editor's Combo_Anzahl and
    // Combo_Einheit; the row names say which period each pair means. The single row leaves
    // repetition off, so its indexes are never compared.
    void appointment_data() {
        QTest::addColumn<bool>("repeat");
        QTest::addColumn<int>("amountIndex");
        QTest::addColumn<int>("unit");
        QTest::newRow("single") << false << 0 << 0;
        QTest::newRow("every 4 months") << true << 3 << 1;
        QTest::newRow("every 2 years") << true << 1 << 0;
        QTest::newRow("every 12 days") << true << 11 << 2;
    }
    // An appointment from 09:30 to 11:00 on 12 March 2026 in the day layout (code 1) gets
    // Check_Erinnerung. The second Weiter must close the editor and open the wizard on page 1,
    // carrying the event's values.
    void appointment() {
        QFETCH(bool, repeat);
        QFETCH(int, amountIndex);
        QFETCH(int, unit);
        HandOverFixture fx;
        const QDate d(2026, 3, 12);
        fx.view().restoreViewMode(1, d);
        fx.view().setSelection(QDateTime(d, QTime(9, 30)), QDateTime(d, QTime(11, 0)));
        // The editor starts from this selection; the wizard's date d and time 09:30 asserted below
        // come from it.
        fx.page().mTerminClick();
        TFormCalendar& ed = fx.page().appointmentEditor();
        ed.Memo_Beschreibung->setPlainText("Zahnärztin Dr. Weiß\nBonusheft mitnehmen");
        ed.Button_WeiterClick();
        // These boxes are set after the first Weiter; the second Weiter closes the editor, which
        // the next check requires.
        ed.Check_Wiederholen->setChecked(repeat);
        ed.Combo_Anzahl->setCurrentIndex(amountIndex);
        ed.Combo_Einheit->setCurrentIndex(unit);
        ed.Check_Erinnerung->setChecked(true);
        ed.Button_WeiterClick();
        QVERIFY(!ed.isVisible());

        QVERIFY(fx.wizard().isVisible());
        QCOMPARE(fx.wizard().c_Seite(), 1);
        // Only the first line of the description becomes the title.
        QCOMPARE(fx.w().Edit_Titel->text(), QStringLiteral("Zahnärztin Dr. Weiß"));
        // The whole title is selected, so typing over it replaces it.
        QCOMPARE(fx.w().Edit_Titel->selectedText(), QStringLiteral("Zahnärztin Dr. Weiß"));
        QCOMPARE(fx.w().Memo_Beschreibung->toPlainText(),
                 QStringLiteral("Zahnärztin Dr. Weiß\nBonusheft mitnehmen"));
        QCOMPARE(fx.w().DateEdit_Datum->date(), d);
        QCOMPARE(fx.w().Edit_Zeit->text(), QStringLiteral("09:30"));
        // The period combos are compared only when repetition is on; for the single row the
        // wizard's indexes are left unchecked.
        QCOMPARE(fx.w().CheckBox_Wiederholen->isChecked(), repeat);
        if (repeat) {
            QCOMPARE(fx.w().ComboBox_Periode->currentIndex(), amountIndex);
            QCOMPARE(fx.w().ComboBox_Einheit->currentIndex(), unit);
        }
    }

    // A birthday on 14 July 2026 hands over a reminder at 00:00 that repeats with period "1" and
    // unit "Jahre", with the description as both title and text.
    void birthday() {
        HandOverFixture fx;
        fx.view().selectDays(QDate(2026, 7, 14), QDate(2026, 7, 14));
        fx.page().mGeburtstagClick();
        TFormBirthdays& ed = fx.page().birthdayEditor();
        ed.Memo_Beschreibung->setPlainText("Oma Hilde");
        ed.Check_Erinnerung->setChecked(true);
        // Button_Fertig closes the birthday editor and, with Check_Erinnerung set, opens the
        // wizard.
        ed.Button_FertigClick();
        QVERIFY(fx.wizard().isVisible());
        QCOMPARE(fx.w().Edit_Titel->selectedText(), QStringLiteral("Oma Hilde"));
        QCOMPARE(fx.w().Memo_Beschreibung->toPlainText(), QStringLiteral("Oma Hilde"));
        QCOMPARE(fx.w().DateEdit_Datum->date(), QDate(2026, 7, 14));
        QCOMPARE(fx.w().Edit_Zeit->text(), QStringLiteral("00:00"));
        QVERIFY(fx.w().CheckBox_Wiederholen->isChecked());
        QCOMPARE(fx.w().ComboBox_Periode->currentText(), QStringLiteral("1"));
        QCOMPARE(fx.w().ComboBox_Einheit->currentText(), QStringLiteral("Jahre"));
    }

    // The menu's Erinnerung entry hands over with no event. The title is "unbenannt", the text is
    // empty, and date and start time come from the selection, 07:00 here, with repetition off.
    void menuEntry() {
        HandOverFixture fx;
        const QDate d(2026, 3, 13);
        fx.view().restoreViewMode(1, d);
        fx.view().setSelection(QDateTime(d, QTime(7, 0)), QDateTime(d, QTime(7, 30)));
        fx.page().mErinnerungClick();
        QVERIFY(fx.wizard().isVisible());
        QCOMPARE(fx.w().Edit_Titel->selectedText(), QStringLiteral("unbenannt"));
        QCOMPARE(fx.w().Memo_Beschreibung->toPlainText(), QString());
        QCOMPARE(fx.w().DateEdit_Datum->date(), d);
        QCOMPARE(fx.w().Edit_Zeit->text(), QStringLiteral("07:00"));
        QVERIFY(!fx.w().CheckBox_Wiederholen->isChecked());
    }

    // A paint counter on the view: the marks must reach the screen, not only
    // the view's list.
    void marksFollowTheReminderList() {
        HandOverFixture fx;
        const QDate d(2026, 3, 17);
        fx.view().restoreViewMode(0, d);
        // The window must be shown and exposed, or no paint events arrive for the counter to see.
        fx.main->show();
        fx.main->switchPage(MainPage::Kalender);
        QVERIFY(QTest::qWaitForWindowExposed(fx.main.get()));
        struct PaintCounter : QObject {
            int paints = 0;
            bool eventFilter(QObject*, QEvent* e) override {
                paints += e->type() == QEvent::Paint;
                return false;
            }
        } counter;
        fx.view().installEventFilter(&counter);
        // Pending paints from showing are handled, then the count is reset, so only repaints
        // caused by the reminder change are counted.
        QCoreApplication::processEvents();
        counter.paints = 0;

        // A reminder made through the wizard: the view gets its moment and
        // repaints.
        fx.view().selectDays(d, d);
        fx.page().mErinnerungClick();
        const TFormRemind::Controls& w = fx.w();
        // Weiter is pressed until page 3, then once more to finish the wizard.
        while (fx.wizard().c_Seite() < 3)
            w.Button_Weiter->click();
        w.Button_Weiter->click();
        QVERIFY(!fx.wizard().isVisible());
        // The whole-day selection of 17 March gives a due moment at 00:00, which the link has
        // already passed to the view.
        QCOMPARE(fx.view().reminderDues(), QList<QDateTime>{QDateTime(d, QTime(0, 0))});
        QTRY_VERIFY(counter.paints > 0);
        const QRect cell = fx.view().dayCellRect(d);
        // This grab holds the drawn mark, for comparison after the removal.
        const QImage marked = fx.view().grab().toImage();

        // Removing it takes the mark away again.
        counter.paints = 0;
        // The removal goes through applyAndSave, and the view's dues are empty right after it,
        // before any event processing.
        fx.reminders->list().applyAndSave([&] { fx.reminders->list().removeAt(0); });
        QVERIFY(fx.view().reminderDues().isEmpty());
        QTRY_VERIFY(counter.paints > 0);
        const QImage clear = fx.view().grab().toImage();
        // The sampled point, 5 px in from the cell's right edge and 8 px up from its bottom, lies
        // inside the mark; the two grabs must differ there.
        const QPoint mark(cell.right() - 5, cell.bottom() - 8);
        QVERIFY(marked.pixel(mark) != clear.pixel(mark));
        fx.main->hide();
    }
};

QTEST_MAIN(TestCalendarReminderHandOver)
#include "tst_CalendarReminderHandOver.moc"

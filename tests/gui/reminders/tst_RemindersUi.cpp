// The reminders inside the main window: page, tray menu requests, tray
// blinking, and the load sequence hooks.
#include <QLineEdit>
#include <QTreeWidget>
#include <QtTest>

#include "ReminderFixture.h"
#include "core/ui/TFormMain.h"
#include "reminders/ui/ReminderAlarm.h"
#include "reminders/ui/RemindersPage.h"
#include "reminders/ui/RemindersUi.h"
#include "reminders/ui/TFormFastRemind.h"
#include "reminders/ui/TFormNotification.h"
#include "reminders/ui/TFormRemind.h"
#include "storage/ValueText.h"
#include "support/SoundPlayerStub.h"

using namespace mw;

// Checks how the reminder parts plug into the main window: the page registration, the wizard and
// quick-reminder requests, tray blinking, the module load hooks and the timer start. Each test
// gets fresh objects from init and cleanup.
class TestRemindersUi : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // The clock stays at 2026-03-10 10:15:30 for every test; only the objects built from it are
    // renewed.
    FixedClock m_clock{QDateTime(QDate(2026, 3, 10), QTime(10, 15, 30))};
    ScriptedPrompter m_prompter;
    SoundPlayerStub m_sound;
    std::unique_ptr<Session> m_session;
    std::unique_ptr<TFormMain> m_main;
    std::unique_ptr<RemindersUi> m_ui;

  private slots:
    // Runs before each test. The session needs the clock and the prompter, the main window needs
    // the session, and the reminder UI needs both, so they are built in this order.
    void init() {
        m_session = std::make_unique<Session>(m_clock, m_prompter);
        // Both paths point into the temporary folder, so anything saved lands there.
        m_session->Exe_Path = m_dir.path() + QLatin1Char('/');
        m_session->Current_Output = m_dir.path() + QLatin1Char('/');
        m_main = std::make_unique<TFormMain>(*m_session);
        m_ui = std::make_unique<RemindersUi>(*m_session, *m_main, &m_sound);
    }
    // Runs after each test and tears the objects down in reverse order of creation: the UI first,
    // then the main window, then the session.
    void cleanup() {
        m_ui.reset();
        m_main.reset();
        m_session.reset();
    }

    void pageAndRequests() {
        // The reminder page is registered as the main window's Erinnerungen page.
        QCOMPARE(m_main->pageContent(MainPage::Erinnerungen), &m_ui->page());

        // Only a request for Wizard::Erinnerungen opens the reminder wizard; a Notizen request
        // leaves it hidden.
        emit m_main->wizardRequested(Wizard::Notizen);
        QVERIFY(!m_ui->wizard().isVisible());
        emit m_main->wizardRequested(Wizard::Erinnerungen);
        QVERIFY(m_ui->wizard().isVisible());
        QCOMPARE(m_ui->wizard().c_Seite(), 1);
        QVERIFY(!m_main->isVisible());

        // A quick-reminder request carries the pointer position and shows the quick reminder
        // window.
        emit m_main->fastRemindRequested(QPoint(600, 500));
        QVERIFY(m_ui->fastRemind().isVisible());
        m_ui->wizard().hide();
        m_ui->fastRemind().hide();
    }

    void trayBlinksUntilLastOk() {
        TRemDataRec rec = NewRemDataRec(m_clock.now().date());
        rec.c_ClassID = NewClassID();
        rec.v_Tray = true;
        m_ui->list().append(QStringLiteral("Anruf"), rec, m_clock.now());
        // The timer slot is called directly, so the due reminder fires at once without waiting.
        m_ui->alarm().Timer_ErinnerungenTimer();
        QVERIFY(m_main->trayAnimating());
        QCOMPARE(m_main->trayHint(),
                 QStringLiteral("Erinnerung von %1: \"Anruf\"").arg(DateTimeToText(m_clock.now())));
        // Once fired, the one-time reminder shows no due moment in the page.
        QCOMPARE(m_ui->page().listView()->topLevelItem(0)->text(1), kNoDue);
        // Confirming the last open notification stops the tray animation and restores the idle
        // hint.
        m_ui->notification().Button_OKClick();
        QVERIFY(!m_ui->notification().isVisible());
        QVERIFY(!m_main->trayAnimating());
        QCOMPARE(m_main->trayHint(), TFormMain::idleTrayHint());
    }

    void loadSequenceHooks() {
        TRemDataRec rec = NewRemDataRec(m_clock.now().date());
        rec.c_ClassID = NewClassID();
        m_ui->list().append(QStringLiteral("Gespeichert"), rec, m_clock.now().addDays(1));
        m_ui->list().Save_Erinnerungen();
        // The list is registered in the session's Erinnerungen module slot; clear and load on that
        // module empty and refill both the list and the page.
        Module* module = m_session->module(ModuleSlot::Erinnerungen);
        QCOMPARE(module, &m_ui->list());
        module->clear();
        QCOMPARE(m_ui->list().count(), 0);
        QCOMPARE(m_ui->page().listView()->topLevelItemCount(), 0);
        module->load();
        QCOMPARE(m_ui->list().count(), 1);
        QCOMPARE(m_ui->page().listView()->topLevelItem(0)->text(0), QStringLiteral("Gespeichert"));
    }

    // The reminder timer is switched on by the end of the start-up sequence,
    // not by building the windows.
    void timerStartsWithTheProgram() {
        QVERIFY(!m_ui->alarm().running());
        // The timer only starts when startTimer is called.
        m_ui->startTimer();
        QVERIFY(m_ui->alarm().running());
    }

    void calendarMoment() {
        // remindAt opens the wizard for the given moment with the default title "unbenannt".
        m_ui->remindAt(QDateTime(QDate(2026, 5, 1), QTime(9, 5)));
        QVERIFY(m_ui->wizard().isVisible());
        QCOMPARE(m_ui->wizard().controls().Edit_Titel->text(), QStringLiteral("unbenannt"));
        m_ui->wizard().hide();
    }
};

QTEST_MAIN(TestRemindersUi)
#include "tst_RemindersUi.moc"

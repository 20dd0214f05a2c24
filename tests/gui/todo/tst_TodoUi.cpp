// The ToDo list in the running program: the module slot, the tray menu's
// entries, the due-task timer and where its announcements go, and the hand-over
// to the reminder wizard.
#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSystemTrayIcon>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include "TodoFixture.h"
#include "reminders/ReminderList.h"
#include "reminders/ui/RemindersUi.h"
#include "reminders/ui/TFormRemind.h"
#include "support/SoundPlayerStub.h"
#include "todo/ui/TFormTodo.h"
#include "todo/ui/TodoBalloons.h"
#include "todo/ui/TodoPage.h"

using namespace mw;
using namespace mw::test;

namespace {

// Searches only one level of submenus in the main window's tray menu, matching both texts exactly;
// it returns nullptr when the submenu or the entry is missing, which the callers turn into a
// failed QVERIFY.
QAction* TrayEntry(TFormMain& main, const QString& submenu, const QString& entry) {
    for (QAction* a : main.trayMenu()->actions()) {
        if (a->menu() && a->text() == submenu) {
            for (QAction* b : a->menu()->actions()) {
                if (b->text() == entry) {
                    return b;
                }
            }
        }
    }
    return nullptr;
}

}  // namespace

class TestTodoUi : public QObject {
    Q_OBJECT

  private slots:
    void plugsIntoTheLoadSequence();
    void trayEntries();
    void timerAnnouncesDueTasks();
    void announcementsAreNeverLost_data();
    void announcementsAreNeverLost();
    void balloonWaitsForTheTrayIcon();
    void reminderWizardTakesOver();
};

void TestTodoUi::plugsIntoTheLoadSequence() {
    TodoFixture f;
    QCOMPARE(f.session->module(ModuleSlot::Todo), static_cast<Module*>(&f.todo()));
    f.add(QStringLiteral("Gespeichert"), QStringLiteral("Normal"), 0, QString(), 0);
    f.todo().setShowDetails(false);  // saves the list
    // Load_Data reloads the list, so the task and the details setting seen afterwards can only
    // have come back through the saved file; the reloaded task also has dueMarker set.
    f.session->Load_Data();
    // Cleared (both options ticked), then loaded from the file.
    QCOMPARE(f.titles(), QStringList{"Gespeichert"});
    QVERIFY(!f.todo().view().showDetails);
    QVERIFY(f.todo().at(0).dueMarker);
    QCOMPARE(f.ui->page()->listView()->model()->rowCount(), 1);
    // Signing the user out empties the list and puts showDetails back to true.
    f.session->Exit_User(true);
    QCOMPARE(f.todo().count(), 0);
    QVERIFY(f.todo().view().showDetails);
    // Gone with the windows: the session reaches no module any more.
    f.ui.reset();
    QCOMPARE(f.session->module(ModuleSlot::Todo), nullptr);
}

void TestTodoUi::trayEntries() {
    TodoFixture f;
    QCOMPARE(f.main->pageContent(MainPage::ToDo), f.ui->page());
    QAction* wizard =
        TrayEntry(*f.main, QStringLiteral("Assistent anzeigen"), QStringLiteral("ToDo"));
    QVERIFY(wizard);
    wizard->trigger();
    QVERIFY(f.ui->editor().isVisible());
    QCOMPARE(f.todo().ToDo_Change, -1);
    QVERIFY(!f.main->isVisible());
    f.ui->editor().close();

    QAction* page = TrayEntry(*f.main, QStringLiteral("Menü anzeigen"), QStringLiteral("ToDo"));
    QVERIFY(page);
    page->trigger();
    QVERIFY(f.main->isVisible());
    QCOMPARE(f.main->currentPage(), MainPage::ToDo);
}

void TestTodoUi::timerAnnouncesDueTasks() {
    TodoFixture f;
    // The check timer runs from the start, once every 60000 ms.
    QCOMPARE(f.ui->timer().interval(), 60000);
    QVERIFY(f.ui->timer().isActive());
    // With the tray reported missing, announcements go to the stub notifier, where the test can
    // count them.
    f.ui->balloons().setTrayAvailable([] { return false; });
    // A task whose last argument is 1 raises nothing at the fixture's time; once the clock moves
    // on 24 h (86400 s), the next tick announces it with a display time of 60000 ms and gives the
    // row a decoration icon.
    f.add(QStringLiteral("Morgen"), QStringLiteral("Normal"), 0, QString(), 1);
    f.ui->Timer_ToDoTimer();
    QVERIFY(f.notifier.shown.isEmpty());
    f.clock.advance(24 * 3600);
    f.ui->Timer_ToDoTimer();
    QCOMPARE(f.notifier.shown.size(), 1);
    QCOMPARE(f.notifier.shown.first().title, QStringLiteral("Fällige Aufgabe"));
    QCOMPARE(f.notifier.shown.first().text,
             QStringLiteral(
                 "Es befindet sich mindestens eine nicht erledigte Aufgabe in Ihrer ToDo-Liste."));
    QCOMPARE(f.notifier.shown.first().msecs, 60000);
    QVERIFY(!f.ui->page()->listView()->model()->index(0, 0).data(Qt::DecorationRole).isNull());
    // A third tick with the same task still due adds no message, so the announcement is not
    // repeated every minute.
    f.ui->Timer_ToDoTimer();
    QCOMPARE(f.notifier.shown.size(), 1);
}

void TestTodoUi::announcementsAreNeverLost_data() {
    QTest::addColumn<bool>("service");
    QTest::addRow("no tray: the desktop's notification service") << true;
    QTest::addRow("no tray, no service: a window") << false;
}

void TestTodoUi::announcementsAreNeverLost() {
    QFETCH(bool, service);
    TodoFixture f;
    f.ui->balloons().setTrayAvailable([] { return false; });
    // With available false, the stub does not record the message but calls its notShown callback;
    // that is the path that must end in the window.
    f.notifier.available = service;
    TodoTask bad;
    bad.text = QStringLiteral("Kaputt");
    // A deadline that is not a date makes the tick raise "Fehlerhafte Aufgabe" instead of a
    // due-task message.
    bad.deadline = QStringLiteral("irgendwann");
    f.todo().append(bad);
    f.ui->Timer_ToDoTimer();
    QMessageBox* window = f.ui->balloons().fallbackWindow();
    if (service) {
        QCOMPARE(f.notifier.shown.size(), 1);
        QCOMPARE(f.notifier.shown.first().title, QStringLiteral("Fehlerhafte Aufgabe"));
        QVERIFY(!window);
    } else {
        QVERIFY(f.notifier.shown.isEmpty());
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("Fehlerhafte Aufgabe"));
        QCOMPARE(
            window->text(),
            QStringLiteral("Bitte prüfen Sie die Deadlines der Aufgaben in Ihrer ToDo-Liste."));
        // The fallback box is non-modal and kept by the balloons object, so the test can inspect
        // it after the tick has returned.
        QVERIFY(!window->isModal());
    }
}

void TestTodoUi::balloonWaitsForTheTrayIcon() {
    // With a tray, a balloon from the check at load time waits until the
    // main window shows the tray icon at the end of the load.
    TodoFixture f;
    f.ui->balloons().setTrayAvailable([] { return true; });
    QVERIFY(!f.main->trayIcon()->isVisible());
    // The tray icon stays hidden until the load ends, so show() only holds the message: nothing
    // reaches the notifier and no window opens.
    f.ui->balloons().show(QStringLiteral("Fällige Aufgabe"), QStringLiteral("Text"));
    QVERIFY(f.notifier.shown.isEmpty());
    QVERIFY(!f.ui->balloons().fallbackWindow());
    f.ui->balloons().show(QStringLiteral("Fehlerhafte Aufgabe"), QStringLiteral("Text 2"));
    // When the tray is gone by then, the last message goes on to the service.
    f.ui->balloons().setTrayAvailable([] { return false; });
    // dataLoaded releases the held message; only the later of the two arrives, and with the tray
    // now missing it goes to the notifier.
    emit f.session->dataLoaded();
    QCOMPARE(f.notifier.shown.size(), 1);
    QCOMPARE(f.notifier.shown.first().title, QStringLiteral("Fehlerhafte Aufgabe"));
}

void TestTodoUi::reminderWizardTakesOver() {
    TodoFixture f;
    SoundPlayerStub sound;
    RemindersUi reminders(*f.session, *f.main, &sound);
    // The hand-over passes the task's deadline and title on to the reminders module.
    f.ui->setReminderHandOver([&reminders](const QDate& date, const QString& description) {
        reminders.remindForTask(date, description);
    });
    TFormTodo& editor = f.ui->editor();
    // The editor walk enters a title, goes on, sets a deadline and ticks the reminder box, then
    // goes on again. That closes the editor and opens the reminder wizard on page 1, with the
    // title as its description, the deadline as its date, and "unbenannt" selected in the title
    // field.
    editor.showNew();
    editor.controls().Edit_Titel->setText(QStringLiteral("Steuererklärung"));
    editor.Button_WeiterClick();
    editor.controls().DateEdit_Deadline->setDate(QDate(2027, 5, 31));
    editor.controls().CheckBox_Erinnerung->setChecked(true);
    editor.Button_WeiterClick();
    QVERIFY(!editor.isVisible());
    TFormRemind& wizard = reminders.wizard();
    QVERIFY(wizard.isVisible());
    QCOMPARE(wizard.c_Seite(), 1);
    QCOMPARE(wizard.controls().Memo_Beschreibung->toPlainText(), QStringLiteral("Steuererklärung"));
    QCOMPARE(wizard.controls().DateEdit_Datum->date(), QDate(2027, 5, 31));
    QCOMPARE(wizard.controls().Edit_Titel->selectedText(), QStringLiteral("unbenannt"));
    // The hand-over only fills in the wizard; no reminder change is recorded by it.
    QVERIFY(reminders.list().Erinnerungen_Change.isEmpty());
    wizard.hide();
}

QTEST_MAIN(TestTodoUi)
#include "tst_TodoUi.moc"

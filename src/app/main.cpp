// Merkwerk's entry point: creates the services and windows, runs the start-up
// sequence and the event loop. Wiring only; every module's window adds its
// lines below its heading.
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "CalendarReminderLink.h"
#include "addressbook/ui/AddressUi.h"
#include "calendar/CalendarMarks.h"
#include "calendar/ui/CalendarUi.h"

#include "core/Session.h"
#include "core/Startup.h"
#include "core/UserAdmin.h"
#include "core/ui/AdminPage.h"
#include "core/ui/AppFont.h"
#include "core/ui/Artwork.h"
#include "core/ui/FirstPaintWatcher.h"
#include "core/ui/MessageBoxPrompter.h"
#include "core/ui/TFormLogin.h"
#include "core/ui/TFormMain.h"
#include "core/ui/TFormUser.h"
#include "core/ui/UpdatePage.h"
#include "notes/ui/NotesUi.h"
#include "passwords/ui/PasswordsUi.h"
#include "platform/DesktopShellOpener.h"
#include "platform/LocalInstanceGuard.h"
#include "platform/SignalSessionEndWatcher.h"
#include "platform/X11GlobalHotkey.h"
#include "reminders/ReminderEntry.h"
#include "reminders/ReminderList.h"
#include "reminders/ui/RemindersUi.h"
#include "storage/Clock.h"
#include "todo/ui/TodoUi.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Merkwerk"));
    // No display name: Qt would append " — Merkwerk" to every window's
    // caption ("Erinnerungen", "Notizen", "Erinnerung(en)"...).
    QApplication::setDesktopFileName(QStringLiteral("merkwerk"));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(mw::Artwork::programIcon());
    QApplication::setFont(mw::AppFont());

    // Qt's own texts (message-box buttons, file and print dialogs) in German.
    QTranslator qtGerman;
    if (qtGerman.load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"),
                      QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&qtGerman);
    }

    // Services.
    mw::SystemClock clock;
    mw::MessageBoxPrompter prompter;
    mw::Session session(clock, prompter);
    mw::X11GlobalHotkey hotkey;
    session.setHotkeyService(&hotkey);
    mw::DesktopShellOpener shell;
    mw::LocalInstanceGuard guard;

    // Windows: the main window first, the login window last.
    mw::TFormMain formMain(session);
    prompter.setParent(&formMain);
    formMain.setShellOpen([&shell](const QString& path) { return shell.open(path); });
    mw::TFormLogin formLogin(&formMain);
    mw::UserAdmin userAdmin(session, formLogin);
    formLogin.setProtectionQuery(
        [&userAdmin](const QString& name) { return userAdmin.isProtected(name); });
    mw::TFormUser formUser(userAdmin, &formMain);
    auto* adminPage = new mw::AdminPage(session, userAdmin, formUser);
    formMain.setPageContent(mw::MainPage::Verwaltung, adminPage);

    // The update page: checked at start-up (option and connection) and on every visit.
    auto* updatePage = new mw::UpdatePage(session, shell);
    formMain.setPageContent(mw::MainPage::Update, updatePage);
    updatePage->setPageSwitch(
        [&formMain] { return formMain.currentPage() == mw::MainPage::Update; },
        [&formMain] { formMain.switchPage(mw::MainPage::Update); });
    QObject::connect(&formMain, &mw::TFormMain::pageShown, updatePage,
                     [updatePage](mw::MainPage p) {
                         if (p == mw::MainPage::Update) {
                             updatePage->check();
                         }
                     });
    QObject::connect(updatePage, &mw::UpdatePage::quitRequested, &formMain,
                     [&formMain] { formMain.mBeendenClick(); });

    // Reminders, notes and the other modules: their windows and hooks go here.
    mw::RemindersUi reminders(session, formMain);
    mw::NotesUi notesUi(session, formMain);
    mw::TodoUi todoUi(session, formMain);
    mw::AddressUi addressUi(session, formMain, &shell);
    todoUi.setReminderHandOver([&reminders](const QDate& date, const QString& description) {
        reminders.remindForTask(date, description);
    });
    mw::PasswordsUi passwordsUi(session, formMain, &shell);

    // The calendar: reminders at a calendar moment, and the reminder marks
    // that follow every change of the reminder list.
    mw::CalendarUi calendarUi(session, formMain);
    mw::LinkCalendarAndReminders(session, calendarUi, reminders);

    // The hotkey and a tray click show the main window.
    hotkey.setHandler([&formMain] { formMain.CoolTrayIcon_MainClick(); });
    session.MainWindowHandle = quint64(formMain.winId());

    // "Programm beenden": sign out with clearing and end.
    QObject::connect(&formMain, &mw::TFormMain::quitRequested, &app, [&session] {
        session.Exit_User(true);
        QApplication::quit();
    });

    // End of the login session (session manager, SIGTERM, SIGINT, SIGHUP):
    // the ordinary close (hides the window), then sign-out with clearing. It
    // listens before the start-up signs a user in, so an end that comes while
    // the data loads still signs out instead of leaving the in-use marker.
    mw::SignalSessionEndWatcher sessionEnd;
    sessionEnd.setHandler([&session, &formMain] {
        if (session.May_Close) {
            return;
        }
        formMain.close();
        session.Exit_User(true);
        session.May_Close = true;
        QApplication::quit();
    });

    // The history is read on a worker thread and the calendar loaded once the
    // first window is on screen with its content.
    session.setHistoryInBackground(true);
    session.waitForFirstWindow();
    mw::FirstPaintWatcher firstPaint([&session] { session.firstWindowShown(); });

    mw::Startup startup(session, guard, formLogin);
    switch (startup.run(QCoreApplication::applicationFilePath())) {
        case mw::Startup::Result::Run:
            break;
        case mw::Startup::Result::ExitProgram:
            return 0;
        case mw::Startup::Result::EndImmediately:
            return 0;
    }
    if (session.May_Close) {
        return 0;  // the session ended during the start-up
    }

    firstPaint.startupShown();

    // The end of the start-up sequence: the reminder timer runs from now on.
    reminders.startTimer();

    // A second start asks this instance to show itself.
    guard.listen([&formMain] { formMain.MessageReceiver(); });

    return QApplication::exec();
}

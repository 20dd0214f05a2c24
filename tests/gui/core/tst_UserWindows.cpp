// The user windows: the "Benutzer" tab's list and button rules, the user
// editor, the login window, and the "Einstellungen" tab.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include "core/Session.h"
#include "core/UserAdmin.h"
#include "core/ui/AdminPage.h"
#include "core/ui/HotKeyEdit.h"
#include "core/ui/SettingsTab.h"
#include "core/ui/TFormLogin.h"
#include "core/ui/TFormUser.h"
#include "core/ui/UserTab.h"
#include "storage/Clock.h"
#include "support/ScriptedLoginDialog.h"
#include "support/ScriptedPrompter.h"
#include "support/StubPlatform.h"

using namespace mw;

namespace {
// Closes a modal window left open by a failed check inside it.
struct CloseIfOpen {
    // Held by reference, so the guard must be declared inside the timer lambda while the dialog it
    // watches is still alive on the test's stack.
    QDialog& dialog;
    // Runs on every way out of the timer lambda, including the early return that a failing
    // QCOMPARE or QVERIFY makes, so the modal exec() returns instead of waiting for input that
    // never comes.
    ~CloseIfOpen() {
        if (dialog.isVisible()) {
            dialog.reject();
        }
    }
};
}  // namespace

// Every test starts from the fixture that init() builds and cleanup() tears down: a session in a
// temporary folder with three users, one of them signed in, and the admin logic, user editor and
// admin page built on top of it. The scripted prompter, login dialog and hotkey stub record what
// the windows ask of them, so tests check those records instead of real dialogs.
class TestUsers : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    FixedClock m_clock{QDateTime(QDate(2027, 1, 5), QTime(8, 0))};
    ScriptedPrompter m_prompter;
    // Answers login requests as scripted and keeps each request it was given in requests.
    ScriptedLoginDialog m_login;
    // Stands in for the system hotkey; registered, current and registrations show what the
    // settings tab asked for.
    StubGlobalHotkey m_hotkey;
    std::unique_ptr<Session> m_session;
    std::unique_ptr<UserAdmin> m_admin;
    std::unique_ptr<TFormUser> m_userForm;
    // Each object is declared after the ones it is built from, and cleanup() releases them in the
    // reverse order.
    std::unique_ptr<AdminPage> m_page;

    // Always ends in a separator because file names are appended directly, as with Current_Output
    // plus appdata.mwk in backupCopiesSwitchSavesAtOnce.
    QString folder(const QString& name) const { return m_dir->path() + '/' + name + '/'; }

    // An empty password leaves the user unprotected; a non-empty one shows as ja in the Geschützt
    // column, as Bernd's does.
    void addUser(const QString& name, const QString& status, const QString& pass) {
        UserEntry u;
        u.name = name;
        u.status = status;
        u.rec = {pass, folder(name)};
        m_session->users().add(u);
    }

    UserTab* tab() const { return m_page->userTab(); }

    // Makes the last row whose first column equals name current; an empty name matches no row,
    // which leaves the list with no current item for the nothing-selected case.
    void select(const QString& name) {
        QTreeWidget* list = tab()->list();
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            if (list->topLevelItem(i)->text(0) == name) {
                list->setCurrentItem(list->topLevelItem(i));
            }
        }
    }

  private slots:
    // Users go in as Carl, Anna, Bernd so the list test can show that they come out sorted; only
    // Bernd has a password, and Anna is both active and the current user.
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_prompter.clear();
        // The stub is a member shared by all tests, so it is reset here rather than recreated.
        m_hotkey = StubGlobalHotkey{};
        m_session = std::make_unique<Session>(m_clock, m_prompter);
        m_session->setHotkeyService(&m_hotkey);
        m_session->AppData_Path = m_dir->path() + '/';
        addUser(QStringLiteral("Carl"), QStringLiteral("inaktiv"), QString());
        addUser(QStringLiteral("Anna"), QStringLiteral("aktiv"), QString());
        addUser(QStringLiteral("Bernd"), QStringLiteral("inaktiv"), QStringLiteral("geheim"));
        m_session->Current_User = QStringLiteral("Anna");
        m_session->Current_Output = folder(QStringLiteral("Anna"));
        // Created up front because the copies switch writes appdata.mwk into this folder.
        QDir().mkpath(m_session->Current_Output);
        // Built after the users exist and in dependency order, since each object takes the one
        // before it by reference, so the page starts with all three users listed.
        m_admin = std::make_unique<UserAdmin>(*m_session, m_login);
        m_userForm = std::make_unique<TFormUser>(*m_admin);
        m_page = std::make_unique<AdminPage>(*m_session, *m_admin, *m_userForm);
    }
    // Reverse of init(): the page, editor and admin hold references into the session, so they go
    // first, and the temporary folder goes last along with everything written into it.
    void cleanup() {
        m_page.reset();
        m_userForm.reset();
        m_admin.reset();
        m_session.reset();
        m_dir.reset();
    }

    void tabsOfTheAdministrationPage() {
        QTabWidget* tabs = m_page->tabs();
        QStringList names;
        for (int i = 0; i < tabs->count(); ++i) {
            names << tabs->tabText(i);
        }
        QCOMPARE(names, QStringList({"Benutzer", "Einstellungen", "Datensicherung", "USB"}));

        // The stored tab index is applied when settingsLoaded fires, and the current index is
        // written back when aboutToSaveSettings fires.
        m_session->settings().AdminTab = 1;
        emit m_session->settingsLoaded();
        QCOMPARE(tabs->currentIndex(), 1);
        tabs->setCurrentIndex(3);
        emit m_session->aboutToSaveSettings();
        QCOMPARE(m_session->settings().AdminTab, 3);
    }

    void userListColumnsAndRows() {
        QTreeWidget* list = tab()->list();
        QCOMPARE(list->headerItem()->text(0), QStringLiteral("Benutzer"));
        QCOMPARE(list->headerItem()->text(1), QStringLiteral("Status"));
        QCOMPARE(list->headerItem()->text(2), QStringLiteral("Geschützt"));
        QCOMPARE(list->topLevelItemCount(), 3);
        QStringList rows;
        for (int i = 0; i < 3; ++i) {
            const QTreeWidgetItem* it = list->topLevelItem(i);
            rows << it->text(0) + '|' + it->text(1) + '|' + it->text(2);
        }
        // Sorted by name although added as Carl, Anna, Bernd; the third column says ja only for
        // the user with a password.
        QCOMPARE(rows, QStringList({"Anna|aktiv|nein", "Bernd|inaktiv|ja", "Carl|inaktiv|nein"}));
    }

    void buttonRules_data() {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<bool>("change");
        QTest::addColumn<bool>("remove");
        // The signed-in user may be changed but not deleted; any other user may be deleted but not
        // changed, whether protected or not.
        QTest::newRow("nothing selected") << QString() << false << false;
        QTest::newRow("signed-in user") << "Anna" << true << false;
        QTest::newRow("protected other user") << "Bernd" << false << true;
        QTest::newRow("other user") << "Carl" << false << true;
    }
    void buttonRules() {
        QFETCH(QString, selected);
        QFETCH(bool, change);
        QFETCH(bool, remove);
        select(selected);
        QCOMPARE(tab()->changeButton()->isEnabled(), change);
        QCOMPARE(tab()->deleteButton()->isEnabled(), remove);
        // Switch and new stay enabled whatever is selected, as long as three users exist.
        QVERIFY(tab()->switchButton()->isEnabled());
        QVERIFY(tab()->newButton()->isEnabled());
    }

    void switchNeedsTwoUsers() {
        // Removes the two users other than Anna, then emits usersChanged so the tab rebuilds its
        // list with one row.
        m_session->users().Delete_Benutzer(QStringLiteral("Bernd"), false);
        m_session->users().Delete_Benutzer(QStringLiteral("Carl"), false);
        emit m_session->usersChanged();
        QCOMPARE(tab()->list()->topLevelItemCount(), 1);
        QVERIFY(!tab()->switchButton()->isEnabled());
    }

    void portableDisablesTheUserList() {
        // refresh() reads the Portable flag, so the flag is set first; even with a row selected
        // afterwards, the list and all four buttons stay disabled.
        m_session->Portable = true;
        tab()->refresh();
        select(QStringLiteral("Carl"));
        QVERIFY(!tab()->list()->isEnabled());
        for (QPushButton* b : {tab()->switchButton(), tab()->newButton(), tab()->changeButton(),
                               tab()->deleteButton()}) {
            QVERIFY2(!b->isEnabled(), qPrintable(b->text()));
        }
    }

    void switchingOpensTheLoginWithTheSelection() {
        select(QStringLiteral("Carl"));
        // Scripts the dialog to cancel, so the switch is requested but never carried out.
        m_login.cancel();
        tab()->Button_Benutzer_WechselnClick();
        QCOMPARE(m_login.requests.size(), 1);
        const LoginRequest& r = m_login.requests.at(0);
        QCOMPARE(r.mode, LoginMode::Switch);
        // The offered names leave out the signed-in Anna, and the tab's selection becomes the
        // preselected entry.
        QCOMPARE(r.names, QStringList({"Bernd", "Carl"}));
        QCOMPARE(r.preselected, QStringLiteral("Carl"));
        QCOMPARE(m_session->Current_User, QStringLiteral("Anna"));
    }

    void userEditorLayout() {
        QCOMPARE(m_userForm->windowTitle(), QStringLiteral("Benutzer erstellen/ändern"));
        QCOMPARE(m_userForm->nameField()->maxLength(), 25);
        QCOMPARE(m_userForm->passwordField()->echoMode(), QLineEdit::Password);
        QCOMPARE(m_userForm->repeatField()->echoMode(), QLineEdit::Password);
        QVERIFY(m_userForm->folderField()->isReadOnly());
    }

    void userEditorRefusesATakenName() {
        // Bernd is already taken, so this prepares a clash with an existing user.
        m_userForm->prepare(0, QStringLiteral("Bernd"), QString(), folder(QStringLiteral("neu")));
        // Rejected is set first so that an unchanged result proves the click did not accept the
        // dialog.
        m_userForm->setResult(QDialog::Rejected);
        m_userForm->Button_FertigClick();
        QCOMPARE(m_userForm->result(), int(QDialog::Rejected));
        // Exactly one warning, captioned Benutzername; the typed name stays in the field and the
        // user count stays at three.
        QCOMPARE(m_prompter.shown().size(), 1);
        QCOMPARE(m_prompter.shown().at(0).caption, QStringLiteral("Benutzername"));
        QCOMPARE(m_prompter.shown().at(0).icon, Prompter::Icon::Warning);
        QCOMPARE(m_userForm->nameField()->text(), QStringLiteral("Bernd"));
        QCOMPARE(m_session->users().size(), 3);
    }

    void userEditorAddsANewUser() {
        m_userForm->prepare(0, QStringLiteral("Dora"), QStringLiteral("pw"),
                            folder(QStringLiteral("dora")));
        m_userForm->Button_FertigClick();
        QVERIFY(m_prompter.shown().isEmpty());
        QCOMPARE(m_userForm->result(), int(QDialog::Accepted));
        // Closing empties the name and both password fields.
        QVERIFY(m_userForm->nameField()->text().isEmpty());
        QVERIFY(m_userForm->passwordField()->text().isEmpty());
        QVERIFY(m_userForm->repeatField()->text().isEmpty());
        const int i = m_session->users().find(QStringLiteral("Dora"));
        QVERIFY(i >= 0);
        // A new user starts inactive, and the user file is saved at once under AppData_Path.
        QCOMPARE(m_session->users().at(i).status, QStringLiteral("inaktiv"));
        QVERIFY(QFile::exists(m_session->AppData_Path + "users.mwk"));
        tab()->refresh();
        QCOMPARE(tab()->list()->topLevelItemCount(), 4);
    }

    void folderDialogPutsTheFolderWithSeparator_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("field");
        // A chosen folder gets a separator added when it lacks one; an empty answer, as from a
        // cancelled dialog, keeps the field's old value /start/.
        QTest::newRow("chosen") << "/home/anna/Daten"
                                << "/home/anna/Daten/";
        QTest::newRow("already ends with separator") << "/media/stick/"
                                                     << "/media/stick/";
        QTest::newRow("cancelled") << ""
                                   << "/start/";
    }
    void folderDialogPutsTheFolderWithSeparator() {
        QFETCH(QString, chosen);
        QFETCH(QString, field);
        m_userForm->prepare(0, QString(), QString(), QStringLiteral("/start/"));
        QString startedIn;
        // Replaces the real folder dialog: records the start folder it is given and returns the
        // row's answer.
        m_userForm->setFolderChooser([&](const QString& start) {
            startedIn = start;
            return chosen;
        });
        // A click on the read-only folder field opens the chooser, starting in the field's current
        // folder.
        QTest::mouseClick(m_userForm->folderField(), Qt::LeftButton);
        QCOMPARE(startedIn, QStringLiteral("/start/"));
        QCOMPARE(m_userForm->folderField()->text(), field);
    }

    void loginWindowSignsIn() {
        TFormLogin login;
        // Only Bernd counts as protected, so only his selection enables the password field.
        login.setProtectionQuery([](const QString& name) { return name == "Bernd"; });
        LoginRequest request;
        request.mode = LoginMode::Start;
        request.caption = QStringLiteral("Benutzeranmeldung");
        request.buttonText = QStringLiteral("Anmelden");
        request.names = {QStringLiteral("Bernd"), QStringLiteral("Carl")};
        request.preselected = QStringLiteral("Bernd");
        request.passwordEnabled = true;

        QStringList tries;
        bool checkedInside = false;
        // A zero-delay timer fires once exec() has started its own event loop, so these checks and
        // clicks run while the window is modal.
        QTimer::singleShot(0, &login, [&] {
            CloseIfOpen guard{login};
            QCOMPARE(login.windowTitle(), QStringLiteral("Benutzeranmeldung"));
            QStringList labels;
            for (const QLabel* label : login.findChildren<QLabel*>()) {
                labels << label->text();
            }
            QVERIFY2(labels.contains(QStringLiteral("Benutzer")) &&
                         labels.contains(QStringLiteral("Passwort")),
                     qPrintable(labels.join(QLatin1Char('|'))));
            QCOMPARE(login.loginButton()->text(), QStringLiteral("Anmelden"));
            QCOMPARE(login.userBox()->count(), 2);
            QCOMPARE(login.userBox()->currentText(), QStringLiteral("Bernd"));
            QVERIFY(login.passwordField()->isEnabled());
            QCOMPARE(login.passwordField()->echoMode(), QLineEdit::Password);
            // tag() is 2 for this start-mode request and 1 for the delete-mode request in the next
            // test.
            QCOMPARE(login.tag(), 2);
            // Choosing an unprotected user disables the password field.
            login.userBox()->setCurrentIndex(1);
            // setCurrentIndex alone does not emit activated, which only follows user choices, so
            // the signal is emitted by hand to run the window's handler.
            emit login.userBox()->activated(1);
            QVERIFY(!login.passwordField()->isEnabled());
            login.userBox()->setCurrentIndex(0);
            emit login.userBox()->activated(0);
            QVERIFY(login.passwordField()->isEnabled());
            login.passwordField()->setText(QStringLiteral("falsch"));
            // The checker passed to exec() receives the selected name and the typed password;
            // returning false keeps the window open for another try.
            QTest::mouseClick(login.loginButton(), Qt::LeftButton);
            QVERIFY(login.isVisible());  // a refused click keeps the window open
            login.passwordField()->setText(QStringLiteral("geheim"));
            QTest::mouseClick(login.loginButton(), Qt::LeftButton);
            checkedInside = true;
        });
        const bool ok = login.exec(request, [&](const QString& name, const QString& pass) {
            tries << name + ':' + pass;
            return pass == QStringLiteral("geheim");
        });
        QVERIFY(checkedInside);
        QVERIFY(ok);
        QCOMPARE(tries, QStringList({"Bernd:falsch", "Bernd:geheim"}));
        // Reset on close.
        QCOMPARE(login.userBox()->count(), 0);
        QVERIFY(login.passwordField()->text().isEmpty());
        QVERIFY(!login.passwordField()->isEnabled());
    }

    void loginWindowDeletionModeCancelled() {
        TFormLogin login;
        LoginRequest request;
        request.mode = LoginMode::Delete;
        request.caption = QStringLiteral("Benutzer löschen");
        request.buttonText = QStringLiteral("Löschen");
        request.names = {QStringLiteral("Carl")};
        request.preselected = QStringLiteral("Carl");
        bool inside = false;
        QTimer::singleShot(0, &login, [&] {
            CloseIfOpen guard{login};
            QCOMPARE(login.windowTitle(), QStringLiteral("Benutzer löschen"));
            QCOMPARE(login.loginButton()->text(), QStringLiteral("Löschen"));
            QCOMPARE(login.tag(), 1);
            // Cancelling never calls the checker and makes exec return false.
            QTest::mouseClick(login.cancelButton(), Qt::LeftButton);
            inside = true;
        });
        int accepts = 0;
        QVERIFY(!login.exec(request, [&](const QString&, const QString&) {
            ++accepts;
            return true;
        }));
        QVERIFY(inside);
        QCOMPARE(accepts, 0);
        // Caption and button text fall back to the login defaults once the window closes.
        QCOMPARE(login.windowTitle(), QStringLiteral("Benutzeranmeldung"));
        QCOMPARE(login.loginButton()->text(), QStringLiteral("Anmelden"));
    }

    void hotkeyOption() {
        SettingsTab* s = m_page->settingsTab();
        QCOMPARE(s->hotKeyField()->text(), QStringLiteral("Alt+A"));
        QVERIFY(!s->hotKeyBox()->isChecked());
        // Ticking registers the shown combination: for Alt+A only the third flag is set, and for
        // Strg+Alt+M the second and third.
        QTest::mouseClick(s->hotKeyBox(), Qt::LeftButton);
        QVERIFY(m_hotkey.registered);
        QCOMPARE(m_hotkey.current, (HotKeyCombo{false, false, true, QStringLiteral("A")}));

        // While the option is active, a new key combination updates the field, the stored HotKey
        // setting and the registration at once.
        QTest::keyClick(s->hotKeyField(), Qt::Key_M, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(s->hotKeyField()->text(), QStringLiteral("Strg+Alt+M"));
        QCOMPARE(m_session->settings().HotKey, QStringLiteral("Strg+Alt+M"));
        QCOMPARE(m_hotkey.current, (HotKeyCombo{false, true, true, QStringLiteral("M")}));

        QTest::mouseClick(s->hotKeyBox(), Qt::LeftButton);
        QVERIFY(!m_hotkey.registered);
        QVERIFY(!m_session->settings().HotKeyOn);

        // While unticked a new combination is only kept.
        const int before = int(m_hotkey.registrations.size());
        // Shift shows as Umsch; the registration count does not change because the option is off.
        QTest::keyClick(s->hotKeyField(), Qt::Key_F5, Qt::ShiftModifier);
        QCOMPARE(s->hotKeyField()->text(), QStringLiteral("Umsch+F5"));
        QCOMPARE(int(m_hotkey.registrations.size()), before);
    }

    void hotkeyFieldIgnoresLoneModifiers() {
        HotKeyEdit* field = m_page->settingsTab()->hotKeyField();
        // A modifier pressed on its own leaves the previous combination in place; only a real key,
        // here Space shown as Leer, rewrites the field.
        QTest::keyClick(field, Qt::Key_Control, Qt::ControlModifier);
        QCOMPARE(field->text(), QStringLiteral("Alt+A"));
        QTest::keyClick(field, Qt::Key_Space, Qt::ControlModifier);
        QCOMPARE(field->text(), QStringLiteral("Strg+Leer"));
    }

    void settingsTabShowsTheLoadedOptions() {
        Settings& st = m_session->settings();
        st.HotKeyOn = true;
        st.HotKey = QStringLiteral("Strg+Alt+M");
        m_session->CreateCopies = false;
        // settingsLoaded copies the stored options into the tab: the hotkey box, the field text,
        // and the copies box from CreateCopies.
        emit m_session->settingsLoaded();
        SettingsTab* s = m_page->settingsTab();
        QVERIFY(s->hotKeyBox()->isChecked());
        QCOMPARE(s->hotKeyField()->text(), QStringLiteral("Strg+Alt+M"));
        QVERIFY(!s->copiesBox()->isChecked());
        // Signing out puts the options back to their defaults.
        m_session->Exit_User(false);
        QVERIFY(!s->hotKeyBox()->isChecked());
        QCOMPARE(s->hotKeyField()->text(), QStringLiteral("Alt+A"));
        QVERIFY(s->copiesBox()->isChecked());
    }

    void backupCopiesSwitchSavesAtOnce() {
        SettingsTab* s = m_page->settingsTab();
        QVERIFY(s->copiesBox()->isChecked());
        // The copies box saves at once: CreateCopies turns off and appdata.mwk appears in the
        // user's output folder, with no message shown.
        QTest::mouseClick(s->copiesBox(), Qt::LeftButton);
        QVERIFY(!m_session->CreateCopies);
        QVERIFY(QFile::exists(m_session->Current_Output + "appdata.mwk"));
        QVERIFY(m_prompter.shown().isEmpty());
    }
};

QTEST_MAIN(TestUsers)
#include "tst_UserWindows.moc"

/*
 * Tests the user administration: the sorted user list, writing users.mwk, switching, deleting and
 * editing users, and moving or deleting a user's data files. UsersFixture builds three users,
 * signs Anna in and loads her data, so each test starts with Anna's folder marked as in use. Tests
 * first script the fake login dialog (click) and the prompter's answer, then call a UserAdmin
 * method, then inspect the recorded dialog requests, the shown prompts, the session and the files
 * on disk. Data-file tests use the bare CoreFixture, because they need no users.
 */
#include <QtTest>

#include "CoreFixture.h"
#include "core/DataFiles.h"
#include "core/UserAdmin.h"
#include "support/HookModule.h"

using namespace mw;
using namespace mw::test;

namespace {

// Warning texts expected from the editor checks; the "\r" characters are the line breaks inside
// the message boxes.
const QString kNameTaken =
    QStringLiteral("Bitte geben Sie einen eindeutigen, nicht\rverwendeten Benutzernamen an!");
const QString kFolderTaken = QStringLiteral(
    "Der angegebene Ausgabeordner wird bereits\rvon einem anderen Benutzer verwendet!");
const QString kPasswords = QStringLiteral("Bitte überprüfen Sie Ihre Passworteingaben!");
// Exact question shown before a user is deleted, which must match character for character,
// including the double "\r" before the warning.
const QString kDeleteQuestion = QStringLiteral(
    "Sind Sie sicher, dass der gewählte Benutzer gelöscht\rwerden soll?\r\rWarnung: Alle "
    "Benutzerdaten (*.mwk) dieses Benutzers\rwerden hierbei gelöscht!");

// Three users: Anna signed in, Bert protected, Carl open.
struct UsersFixture : CoreFixture {
    // Base classes are constructed before members, so the fixture's session and login exist when
    // admin takes them; admin works on these same objects the tests inspect.
    UserAdmin admin{session, login};

    // Anna is added active with no password, Bert inactive with password "pw", Carl inactive with
    // none; each gets his own output folder under the fixture. Signing Anna in puts active.mwk in
    // her folder, as switchUser asserts. prompter.clear() discards any prompts from setup, so
    // tests count only their own.
    UsersFixture() {
        session.AppData_Path = path(QStringLiteral("app/"));
        QDir().mkpath(session.AppData_Path);
        session.users().add(
            {QStringLiteral("Anna"), kStatusAktiv, {{}, folder(QStringLiteral("anna"))}});
        session.users().add({QStringLiteral("Bert"),
                             kStatusInaktiv,
                             {QStringLiteral("pw"), folder(QStringLiteral("bert"))}});
        session.users().add(
            {QStringLiteral("Carl"), kStatusInaktiv, {{}, folder(QStringLiteral("carl"))}});
        signIn(QStringLiteral("Anna"), folder(QStringLiteral("anna")));
        session.Load_Data();
        prompter.clear();
    }
    // Only plain files, sorted by name, so directories named like data files never appear and
    // comparisons against fixed lists are stable.
    QStringList fileNames(const QString& folderPath) const {
        return QDir(folderPath).entryList(QDir::Files, QDir::Name);
    }
};

}  // namespace

class UsersTest : public QObject {
    Q_OBJECT
  private slots:
    void listIsSortedCaseSensitive();
    void saveUsersWholeListAndOneUserList();
    void switchUser();
    void switchAsksWhenDataInUse_data();
    void switchAsksWhenDataInUse();
    void switchPreselection_data();
    void switchPreselection();
    void deleteUser_data();
    void deleteUser();
    void deleteChecksPassword();
    void deleteKeepsApplicationFilesInSharedFolder();
    void editorChecks_data();
    void editorChecks();
    void editorNewUser();
    void editorChangeMovesFiles();
    void moveDataFiles();
    void deleteDataFiles();
    void portableSignInKeepsUserList();
};

// Six names, some differing only in case or by an umlaut, are added in scrambled order.
void UsersTest::listIsSortedCaseSensitive() {
    UserList list;
    for (const char* name : {"bert", "Anna", "Bert", "Ärger", "anna", "Zoe"}) {
        list.add({QString::fromUtf8(name), kStatusInaktiv, {}});
    }
    QStringList names;
    for (const UserEntry& u : list.entries()) {
        names << u.name;
    }
    // German collation: umlauts beside their base letter, case kept apart.
    QCOMPARE(names.size(), 6);
    // Names differing only in case remain two entries instead of being merged.
    QVERIFY(names.indexOf(QStringLiteral("Anna")) != names.indexOf(QStringLiteral("anna")));
    QVERIFY(names.indexOf(QString::fromUtf8("Ärger")) < names.indexOf(QStringLiteral("bert")));
    QVERIFY(names.indexOf(QString::fromUtf8("Ärger")) < names.indexOf(QStringLiteral("Bert")));
    QCOMPARE(names.last(), QStringLiteral("Zoe"));
    // find also matches case-sensitively: "bert" and "Bert" resolve to different indexes.
    QCOMPARE(list.find(QStringLiteral("bert")) != list.find(QStringLiteral("Bert")), true);
    // Removing "Bert" with false leaves "bert" in place, so deletion matches only the exact name.
    list.Delete_Benutzer(QStringLiteral("Bert"), false);
    QCOMPARE(list.find(QStringLiteral("Bert")), -1);
    QVERIFY(list.find(QStringLiteral("bert")) >= 0);
    // An empty name with true as the second argument empties the whole list.
    list.Delete_Benutzer(QString(), true);
    QVERIFY(list.isEmpty());
}

// Without an argument Save_Users writes every user to AppData's users.mwk, under the "[v3.3]"
// header and in list order (Anna, Bert, Carl), with the status as text.
void UsersTest::saveUsersWholeListAndOneUserList() {
    UsersFixture f;
    f.admin.Save_Users();
    const UserFile file = ReadUserFile(f.session.AppData_Path + QStringLiteral("users.mwk"));
    QCOMPARE(file.version, QStringLiteral("[v3.3]"));
    QCOMPARE(file.users.size(), 3);
    QCOMPARE(file.users[0].name, QStringLiteral("Anna"));
    QCOMPARE(file.users[1].c_Pass, QStringLiteral("pw"));
    QCOMPARE(file.users[2].status, QStringLiteral("inaktiv"));

    const QString target = f.path(QStringLiteral("usb"));
    QDir().mkpath(target);
    // The session password is set to "x" to show that the single-user file takes it from the
    // session, not from Anna's stored empty password.
    f.session.Current_Pass = QStringLiteral("x");
    // With a target folder only the signed-in user is written, marked "aktiv", with the session's
    // password and output folder.
    f.admin.Save_Users(target);
    const UserFile one = ReadUserFile(target + QStringLiteral("/users.mwk"));
    QCOMPARE(one.users.size(), 1);
    QCOMPARE(one.users[0].name, QStringLiteral("Anna"));
    QCOMPARE(one.users[0].c_Pass, QStringLiteral("x"));
    QCOMPARE(one.users[0].c_Output, f.folder(QStringLiteral("anna")));
    QCOMPARE(one.users[0].status, QStringLiteral("aktiv"));
}

// The fake dialog answers with Carl; switching must save the calendar module exactly once through
// its hook and write Anna's settings to appdata.mwk. It must also move the active.mwk marker from
// Anna's folder to Carl's and rewrite users.mwk so Anna is "inaktiv" and Carl "aktiv".
void UsersTest::switchUser() {
    UsersFixture f;
    const QString anna = f.folder(QStringLiteral("anna"));
    const QString carl = f.folder(QStringLiteral("carl"));
    QVERIFY(f.exists(anna + QStringLiteral("active.mwk")));
    int calendarSaves = 0;
    HookModules modules(f.session);
    modules.plug(ModuleSlot::Calendar).onSave = [&] { ++calendarSaves; };
    f.login.click(QStringLiteral("Carl"));
    QVERIFY(f.admin.Benutzer_wechseln(QStringLiteral("Carl")));

    QCOMPARE(calendarSaves, 1);
    QVERIFY(f.exists(anna + QStringLiteral("appdata.mwk")));  // old user's settings
    QVERIFY(!f.exists(anna + QStringLiteral("active.mwk")));
    QVERIFY(f.exists(carl + QStringLiteral("active.mwk")));
    QCOMPARE(f.session.Current_User, QStringLiteral("Carl"));
    QCOMPARE(f.session.Current_Output, carl);
    // After a switch the panel text ends with five blanks, unlike the text after an edit in
    // editorChangeMovesFiles.
    QCOMPARE(f.session.userPanelText(), QStringLiteral("Aktiver Benutzer: Carl     "));
    const UserFile file = ReadUserFile(f.session.AppData_Path + QStringLiteral("users.mwk"));
    QCOMPARE(file.users[0].status, QStringLiteral("inaktiv"));
    QCOMPARE(file.users[2].status, QStringLiteral("aktiv"));
    QCOMPARE(f.login.requests[0].mode, LoginMode::Switch);
}

void UsersTest::switchAsksWhenDataInUse_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

// An active.mwk already in Carl's folder counts as his data being in use. Exactly one "Benutzer
// anmelden" question is shown; "yes" completes the switch and returns true, "no" keeps Anna and
// returns false.
void UsersTest::switchAsksWhenDataInUse() {
    QFETCH(bool, yes);
    UsersFixture f;
    f.touch(f.folder(QStringLiteral("carl")) + QStringLiteral("active.mwk"));
    f.prompter.script(yes ? Prompter::Yes : Prompter::No);
    f.login.click(QStringLiteral("Carl"));
    QCOMPARE(f.admin.Benutzer_wechseln(), yes);
    QCOMPARE(f.prompter.shown().size(), 1);
    QCOMPARE(f.prompter.shown()[0].caption, QStringLiteral("Benutzer anmelden"));
    QCOMPARE(f.session.Current_User, yes ? QStringLiteral("Carl") : QStringLiteral("Anna"));
}

// Rows give the name passed to the switch, the name the dialog should preselect, and whether its
// password field is enabled.
void UsersTest::switchPreselection_data() {
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("preselected");
    QTest::addColumn<bool>("passwordEnabled");
    QTest::newRow("inactive selected") << "Carl"
                                       << "Carl" << false;
    QTest::newRow("protected selected") << "Bert"
                                        << "Bert" << true;
    // The active user and an empty name both fall back to the first offered name, Bert.
    QTest::newRow("active selected: first") << "Anna"
                                            << "Bert" << true;
    QTest::newRow("none selected: first") << ""
                                          << "Bert" << true;
}

// No click is scripted, so the dialog is cancelled and the switch returns false without changing
// user. The dialog offers only the users not signed in, in list order. The password field is
// enabled only when the preselected user has a password, so Bert enables it and Carl does not.
void UsersTest::switchPreselection() {
    QFETCH(QString, selected);
    QFETCH(QString, preselected);
    QFETCH(bool, passwordEnabled);
    UsersFixture f;
    QVERIFY(!f.admin.Benutzer_wechseln(selected));  // cancelled
    QCOMPARE(f.login.requests[0].names,
             (QStringList{QStringLiteral("Bert"), QStringLiteral("Carl")}));
    QCOMPARE(f.login.requests[0].preselected, preselected);
    QCOMPARE(f.login.requests[0].passwordEnabled, passwordEnabled);
    QCOMPARE(f.session.Current_User, QStringLiteral("Anna"));
    // A cancelled attempt must leave switching possible afterwards.
    QVERIFY(f.admin.canSwitch());
}

void UsersTest::deleteUser_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void UsersTest::deleteUser() {
    QFETCH(bool, yes);
    UsersFixture f;
    const QString carl = f.folder(QStringLiteral("carl"));
    for (const char* name : {"remdata.mwk", "remdata.bak", "remdata.err", "notes.txt"}) {
        f.touch(carl + QLatin1String(name), "x");
    }
    QDir().mkpath(carl + QStringLiteral("sub.mwk"));
    f.prompter.script(yes ? Prompter::Yes : Prompter::No);
    f.login.click(QStringLiteral("Carl"));
    QVERIFY(f.admin.Benutzer_loeschen(QStringLiteral("Carl")));

    // The shared login dialog is reused for deleting, with its own caption, button text and mode.
    QCOMPARE(f.login.requests[0].caption, QStringLiteral("Benutzer löschen"));
    QCOMPARE(f.login.requests[0].buttonText, QStringLiteral("Löschen"));
    QCOMPARE(f.login.requests[0].mode, LoginMode::Delete);
    QCOMPARE(f.prompter.shown().size(), 1);
    QCOMPARE(f.prompter.shown()[0].text, kDeleteQuestion);
    QCOMPARE(f.prompter.shown()[0].buttons, Prompter::Yes | Prompter::No);
    if (yes) {
        QCOMPARE(f.fileNames(carl), (QStringList{"notes.txt", "remdata.err"}));
        QVERIFY(QFileInfo(carl + QStringLiteral("sub.mwk")).isDir());
        QCOMPARE(f.session.users().find(QStringLiteral("Carl")), -1);
        QCOMPARE(ReadUserFile(f.session.AppData_Path + QStringLiteral("users.mwk")).users.size(),
                 2);
    } else {
        QCOMPARE(f.fileNames(carl).size(), 4);
        QVERIFY(f.session.users().find(QStringLiteral("Carl")) >= 0);
    }
}

// A wrong password for the protected Bert stops the deletion with a single "Passwort" prompt,
// returning false and keeping his entry.
void UsersTest::deleteChecksPassword() {
    UsersFixture f;
    f.login.click(QStringLiteral("Bert"), QStringLiteral("falsch"));
    QVERIFY(!f.admin.Benutzer_loeschen(QStringLiteral("Bert")));
    QCOMPARE(f.prompter.shown().size(), 1);
    QCOMPARE(f.prompter.shown()[0].caption, QStringLiteral("Passwort"));
    // This text is the singular "Passworteingabe", unlike kPasswords from the editor checks.
    QCOMPARE(f.prompter.shown()[0].text,
             QStringLiteral("Bitte überprüfen Sie Ihre Passworteingabe!"));
    QVERIFY(f.session.users().find(QStringLiteral("Bert")) >= 0);
}

void UsersTest::deleteKeepsApplicationFilesInSharedFolder() {
    // A new user's folder starts as the application folder; deleting that user
    // must not take the user list and the handle file with it.
    UsersFixture f;
    // Mode 0 creates Dora with AppData_Path itself as her output folder, so her data files and the
    // application files share one folder.
    QVERIFY(f.admin.Fertig(0, QStringLiteral("Dora"), {}, {}, f.session.AppData_Path));
    f.touch(f.session.AppData_Path + QStringLiteral("remdata.mwk"));
    QVERIFY(f.exists(f.session.AppData_Path + QStringLiteral("handle.mwk")));
    f.prompter.script(Prompter::Yes);
    f.login.click(QStringLiteral("Dora"));
    QVERIFY(f.admin.Benutzer_loeschen(QStringLiteral("Dora")));
    QVERIFY(!f.exists(f.session.AppData_Path + QStringLiteral("remdata.mwk")));
    QVERIFY(f.exists(f.session.AppData_Path + QStringLiteral("handle.mwk")));
    // Only Dora's entry is gone: users.mwk still lists the three fixture users.
    QCOMPARE(ReadUserFile(f.session.AppData_Path + QStringLiteral("users.mwk")).users.size(), 3);
}

// Mode 0 creates a user, mode 1 changes Anna. The folder name is joined to the fixture's users
// folder. An empty caption means the input is accepted with no prompt; otherwise the caption and
// text of the single warning are given.
void UsersTest::editorChecks_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("pass");
    QTest::addColumn<QString>("repeat");
    QTest::addColumn<QString>("folderName");  // below the users folder
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    QTest::newRow("new: name taken") << 0 << "Carl"
                                     << ""
                                     << ""
                                     << "neu"
                                     << "Benutzername" << kNameTaken;
    // The name check is case-sensitive: "carl" is accepted although "Carl" exists.
    QTest::newRow("new: name differs in case") << 0 << "carl"
                                               << ""
                                               << ""
                                               << "neu"
                                               << ""
                                               << "";
    QTest::newRow("new: folder taken") << 0 << "Dora"
                                       << ""
                                       << ""
                                       << "bert"
                                       << "Ausgabeordner" << kFolderTaken;
    // Both the name (Bert) and the folder (Anna's) clash here, and the folder warning is expected;
    // Anna comes before Bert in the list.
    QTest::newRow("new: first match decides") << 0 << "Bert"
                                              << ""
                                              << ""
                                              << "anna"
                                              << "Ausgabeordner" << kFolderTaken;
    // An empty name is rejected with the same "name taken" message.
    QTest::newRow("new: empty name") << 0 << ""
                                     << ""
                                     << ""
                                     << "neu"
                                     << "Benutzername" << kNameTaken;
    QTest::newRow("new: passwords differ") << 0 << "Dora"
                                           << "a"
                                           << "b"
                                           << "neu"
                                           << "Passwort" << kPasswords;
    QTest::newRow("new: fine") << 0 << "Dora"
                               << "a"
                               << "a"
                               << "neu"
                               << ""
                               << "";
    // When changing a user, his own name and folder do not count as taken.
    QTest::newRow("change: own name and folder") << 1 << "Anna"
                                                 << ""
                                                 << ""
                                                 << "anna"
                                                 << ""
                                                 << "";
    QTest::newRow("change: other's name") << 1 << "Bert"
                                          << ""
                                          << ""
                                          << "anna"
                                          << "Benutzername" << kNameTaken;
    QTest::newRow("change: other's folder") << 1 << "Anna"
                                            << ""
                                            << ""
                                            << "carl"
                                            << "Ausgabeordner" << kFolderTaken;
    // A password of "x" against an empty repeat is a mismatch as well.
    QTest::newRow("change: passwords differ") << 1 << "Anna"
                                              << "x"
                                              << ""
                                              << "anna"
                                              << "Passwort" << kPasswords;
}

// The sixth argument names the user being changed and is given only in mode 1. Fertig returns true
// exactly when no warning was shown, and any warning uses the warning icon.
void UsersTest::editorChecks() {
    QFETCH(int, mode);
    QFETCH(QString, name);
    QFETCH(QString, pass);
    QFETCH(QString, repeat);
    QFETCH(QString, folderName);
    QFETCH(QString, caption);
    QFETCH(QString, text);
    UsersFixture f;
    const bool done = f.admin.Fertig(mode, name, pass, repeat, f.folder(folderName),
                                     mode == 1 ? QStringLiteral("Anna") : QString());
    QCOMPARE(done, caption.isEmpty());
    if (caption.isEmpty()) {
        QVERIFY(f.prompter.shown().isEmpty());
    } else {
        QCOMPARE(f.prompter.shown().size(), 1);
        QCOMPARE(f.prompter.shown()[0].caption, caption);
        QCOMPARE(f.prompter.shown()[0].text, text);
        QCOMPARE(f.prompter.shown()[0].icon, Prompter::Icon::Warning);
    }
}

// A new user is added as "inaktiv" and, having a password, with protection "ja". users.mwk then
// lists four users, and the signed-in user stays Anna.
void UsersTest::editorNewUser() {
    UsersFixture f;
    QVERIFY(f.admin.Fertig(0, QStringLiteral("Dora"), QStringLiteral("s"), QStringLiteral("s"),
                           f.folder(QStringLiteral("dora"))));
    const int i = f.session.users().find(QStringLiteral("Dora"));
    QVERIFY(i >= 0);
    QCOMPARE(f.session.users().at(i).status, QStringLiteral("inaktiv"));
    QCOMPARE(f.session.users().at(i).protection(), QStringLiteral("ja"));
    QVERIFY(!QFileInfo::exists(f.folder(QStringLiteral("dora"))));  // made at first sign-in
    QCOMPARE(ReadUserFile(f.session.AppData_Path + QStringLiteral("users.mwk")).users.size(), 4);
    QCOMPARE(f.session.Current_User, QStringLiteral("Anna"));
}

void UsersTest::editorChangeMovesFiles() {
    UsersFixture f;
    const QString oldFolder = f.folder(QStringLiteral("anna"));
    const QString newFolder = f.folder(QStringLiteral("neu/anna"));
    f.touch(oldFolder + QStringLiteral("remdata.mwk"), "r");
    f.touch(oldFolder + QStringLiteral("remdata.bak"), "b");
    QVERIFY(f.admin.Fertig(1, QStringLiteral("Zora"), QStringLiteral("p"), QStringLiteral("p"),
                           newFolder, QStringLiteral("Anna")));
    QVERIFY(f.exists(newFolder + QStringLiteral("remdata.mwk")));
    QVERIFY(f.exists(newFolder + QStringLiteral("remdata.bak")));
    QVERIFY(f.exists(newFolder + QStringLiteral("active.mwk")));  // the marker moves too
    QVERIFY(!f.exists(oldFolder + QStringLiteral("remdata.mwk")));
    QCOMPARE(f.session.Current_User, QStringLiteral("Zora"));
    QCOMPARE(f.session.Current_Output, newFolder);
    QCOMPARE(f.session.Current_Pass, QStringLiteral("p"));
    QCOMPARE(f.session.userPanelText(), QStringLiteral("Aktiver Benutzer: Zora"));
    // The list is sorted again after the rename, so Zora moves behind Bert and Carl to index 2.
    QCOMPARE(f.session.users().at(2).name, QStringLiteral("Zora"));  // sorted again
    const UserFile file = ReadUserFile(f.session.AppData_Path + QStringLiteral("users.mwk"));
    QCOMPARE(file.users[2].name, QStringLiteral("Zora"));
    QCOMPARE(file.users[2].status, QStringLiteral("aktiv"));
}

// Only .mwk and .bak files move; .err files, directories and the excluded users.mwk stay behind. A
// name already present in the target is not overwritten, so y.mwk keeps "taken" there and the
// source copy remains.
void UsersTest::moveDataFiles() {
    CoreFixture f;
    const QString from = f.folder(QStringLiteral("a"));
    const QString to = f.folder(QStringLiteral("b/c"));
    for (const char* name : {"x.mwk", "x.bak", "x.err", "y.mwk", "users.mwk"}) {
        f.touch(from + QLatin1String(name), QByteArray("old ") + name);
    }
    QDir().mkpath(from + QStringLiteral("dir.mwk"));
    f.touch(to + QStringLiteral("y.mwk"), "taken");

    Move_DataFiles(from, to, {QStringLiteral("users.mwk")});
    QCOMPARE(QDir(from).entryList(QDir::Files, QDir::Name),
             (QStringList{"users.mwk", "x.err", "y.mwk"}));
    QCOMPARE(QDir(to).entryList(QDir::Files, QDir::Name), (QStringList{"x.bak", "x.mwk", "y.mwk"}));
    QCOMPARE(f.read(to + QStringLiteral("y.mwk")), QByteArray("taken"));
    QVERIFY(QFileInfo(from + QStringLiteral("dir.mwk")).isDir());

    // Equal folder texts: nothing happens.
    Move_DataFiles(to, to);
    QCOMPARE(QDir(to).entryList(QDir::Files).size(), 3);
}

// Deletion also takes only .mwk and .bak files, keeping .err files, other files and the excluded
// users.mwk.
void UsersTest::deleteDataFiles() {
    CoreFixture f;
    const QString folder = f.folder(QStringLiteral("a"));
    for (const char* name : {"x.mwk", "x.bak", "x.err", "keep.txt", "users.mwk"}) {
        f.touch(folder + QLatin1String(name));
    }
    Delete_DataFiles(folder, {QStringLiteral("users.mwk")});
    QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name),
             (QStringList{"keep.txt", "users.mwk", "x.err"}));
}

// In portable mode a switch still changes the user, but no users.mwk is written to the AppData
// folder.
void UsersTest::portableSignInKeepsUserList() {
    UsersFixture f;
    f.session.Portable = true;
    f.login.click(QStringLiteral("Carl"));
    QVERIFY(f.admin.Benutzer_wechseln());
    QCOMPARE(f.session.Current_User, QStringLiteral("Carl"));
    QVERIFY(!f.exists(f.session.AppData_Path + QStringLiteral("users.mwk")));
}

QTEST_GUILESS_MAIN(UsersTest)
#include "tst_UserAdmin.moc"

/*
 * Tests Startup::run, which finds the user list, signs in a user or asks through the login window
 * and message boxes, and returns Run, ExitProgram or EndImmediately, plus the Session steps around
 * it: portable mode from the executable name, the handle file, Load_Data and Exit_User.
 * CoreFixture supplies a session with a fake instance guard, login window and prompter that record
 * requests and replay scripted answers. HookModules plugs callbacks into module slots so the order
 * of clear, load, save and sign-out calls can be recorded. The marker helpers build in-use lines
 * for this host and boot, a forked child giving an ended process id.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <QSignalSpy>
#include <QSysInfo>
#include <QtTest>

#include "CoreFixture.h"
#include "core/InUseMarker.h"
#include "core/Startup.h"
#include "core/UserAdmin.h"
#include "support/HookModule.h"

using namespace mw;
using namespace mw::test;

namespace {

// Expected message texts, compared verbatim; each carriage return in them is a line break of the
// message.
const QString kInstanceRuns = QStringLiteral(
    "Es wird bereits eine Instanz von Merkwerk\rausgeführt.\r\rUm Merkwerk anzuzeigen, klicken "
    "Sie bitte\rdas Programm-Icon im System-Tray an.");
const QString kNoUsersFile = QStringLiteral(
    "Die Datei users.mwk konnte nicht\rgefunden werden.\r\rMerkwerk wird jetzt beendet.");
const QString kNoValidUsers = QStringLiteral(
    "Die Datei users.mwk enthält keine\rgültigen Benutzerdaten.\r\rBitte deinstallieren Sie "
    "Merkwerk und\rführen Sie eine Neuinstallation durch.");

// Fills both %1 places with the user's name.
QString InUseText(const QString& name) {
    return QStringLiteral(
               "Auf die Benutzerdaten von \"%1\" wird bereits anderweitig\r"
               "zugegriffen! Soll \"%1\" trotzdem angemeldet werden?\r\r"
               "Achtung: Bei gleichzeitiger Änderung der Benutzerdaten kann\r"
               "Datenverlust entstehen!")
        .arg(name);
}

}  // namespace

class StartupTest : public QObject {
    Q_OBJECT
  private slots:
    void runModeFromExecutableName_data();
    void runModeFromExecutableName();
    void firstStartCreatesDefaultUser();
    void userListBesideExecutableIsMoved();
    void userListInAppFolderWinsOverOneBesideExecutable();
    void portableWithoutUserListEndsWritingNothing();
    void portableIgnoresStoredFolders();
    void secondInstanceSendsShowRequestOrWarns_data();
    void secondInstanceSendsShowRequestOrWarns();
    void activeUnprotectedUserSignsInWithoutQuestion();
    void inUseQuestion_data();
    void inUseQuestion();
    void markerOfEndedProcessIsTakenOver_data();
    void markerOfEndedProcessIsTakenOver();
    void protectedUserNeedsLogin();
    void emptyNameEndsTheList();
    void listWithoutUsableUserEnds();
    void unreadableUserListEnds();
    void unreachableFolderOpensLogin();
    void laterActiveUserDecidesLogin();
    void loadDataRunsModulesInOrder();
    void exitUserSavesAndResets_data();
    void exitUserSavesAndResets();
    void handleFileRoundTrip();
    void handleFileDamagedReadsAsNone();
};

// Among these names only the exact lower-case "mwerk_usb" is portable; another case, a suffix or
// ".exe" gives an installed run.
void StartupTest::runModeFromExecutableName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("portable");
    QTest::newRow("portable") << "mwerk_usb" << true;
    QTest::newRow("other case") << "Mwerk_USB" << false;
    QTest::newRow("installed") << "merkwerk" << false;
    QTest::newRow("suffix") << "mwerk_usb2" << false;
    QTest::newRow("windows name on linux") << "mwerk_usb.exe" << false;
}

void StartupTest::runModeFromExecutableName() {
    QFETCH(QString, name);
    QFETCH(bool, portable);
    QCOMPARE(Session::IsPortableName(name), portable);
    CoreFixture f;
    // setExecutable sets both Portable and Exe_Path, the latter to the binary's folder.
    f.session.setExecutable(f.exe(name));
    QCOMPARE(f.session.Portable, portable);
    QCOMPARE(f.session.Exe_Path, f.binDir());
}

void StartupTest::firstStartCreatesDefaultUser() {
    CoreFixture f;
    // Set before the run so the handle file written during the start can be checked for 4242.
    f.session.MainWindowHandle = 4242;
    QSignalSpy panel(&f.session, &Session::userPanelChanged);
    Startup startup(f.session, f.guard, f.login);
    QCOMPARE(startup.run(f.exe(), f.xdg()), Startup::Result::Run);

    // With no users.mwk anywhere, a user "Default" without password is created with the data
    // folder "data/" below the app folder and status "aktiv", then signed in.
    const QString data = f.appData() + QStringLiteral("data/");
    QCOMPARE(f.session.AppData_Path, f.appData());
    QCOMPARE(f.session.Current_User, QStringLiteral("Default"));
    QCOMPARE(f.session.Current_Output, data);
    QVERIFY(QFileInfo(data).isDir());
    const UserFile users = ReadUserFile(f.appData() + QStringLiteral("users.mwk"));
    QCOMPARE(users.users.size(), 1);
    QCOMPARE(users.users[0].name, QStringLiteral("Default"));
    QCOMPARE(users.users[0].c_Pass, QString());
    QCOMPARE(users.users[0].c_Output, data);
    QCOMPARE(users.users[0].status, QStringLiteral("aktiv"));
    QVERIFY(f.exists(data + QStringLiteral("active.mwk")));
    // The marker names this process, so a later start can tell it stale.
    QCOMPARE(f.read(data + QStringLiteral("active.mwk")), InUseMarker::OwnText());
    QCOMPARE(Session::Load_Handle(f.appData() + QStringLiteral("handle.mwk")), quint64(4242));
    // The panel text carries five trailing spaces, and the panel signal fires once.
    QCOMPARE(f.session.userPanelText(), QStringLiteral("Aktiver Benutzer: Default     "));
    QCOMPARE(panel.size(), 1);
    QVERIFY(f.session.settings().MainWindowOpen);  // no settings file yet
    QVERIFY(f.prompter.shown().isEmpty());
    QVERIFY(f.login.requests.isEmpty());
}

void StartupTest::userListBesideExecutableIsMoved() {
    CoreFixture f;
    const QString folder = f.folder(QStringLiteral("anna"));
    f.writeUsers(f.binDir() + QStringLiteral("users.mwk"),
                 {{QStringLiteral("Anna"), {}, folder, QStringLiteral("aktiv")}});
    Startup startup(f.session, f.guard, f.login);
    QCOMPARE(startup.run(f.exe(), f.xdg()), Startup::Result::Run);
    // A list found only beside the executable is moved into the app folder and then used.
    QVERIFY(!f.exists(f.binDir() + QStringLiteral("users.mwk")));
    QVERIFY(f.exists(f.appData() + QStringLiteral("users.mwk")));
    QCOMPARE(f.session.Current_User, QStringLiteral("Anna"));
    QVERIFY(f.exists(folder + QStringLiteral("active.mwk")));
}

void StartupTest::userListInAppFolderWinsOverOneBesideExecutable() {
    CoreFixture f;
    f.writeUsers(
        f.binDir() + QStringLiteral("users.mwk"),
        {{QStringLiteral("Old"), {}, f.folder(QStringLiteral("old")), QStringLiteral("aktiv")}});
    f.writeUsers(
        f.appData() + QStringLiteral("users.mwk"),
        {{QStringLiteral("New"), {}, f.folder(QStringLiteral("new")), QStringLiteral("aktiv")}});
    // Kept to show that the list beside the executable stays byte for byte when the app folder has
    // its own.
    const QByteArray beside = f.read(f.binDir() + QStringLiteral("users.mwk"));
    Startup startup(f.session, f.guard, f.login);
    QCOMPARE(startup.run(f.exe(), f.xdg()), Startup::Result::Run);
    QCOMPARE(f.read(f.binDir() + QStringLiteral("users.mwk")), beside);
    QCOMPARE(f.session.Current_User, QStringLiteral("New"));
}

// Portable mode with no list beside the executable warns and ends at once; the executable's folder
// gets no file and the folder from f.xdg() is not created.
void StartupTest::portableWithoutUserListEndsWritingNothing() {
    CoreFixture f;
    Startup startup(f.session, f.guard, f.login);
    QCOMPARE(startup.run(f.exe(QStringLiteral("mwerk_usb")), f.xdg()),
             Startup::Result::EndImmediately);
    QCOMPARE(f.prompter.shown().size(), 1);
    QCOMPARE(f.prompter.shown()[0].caption, QStringLiteral("Merkwerk"));
    QCOMPARE(f.prompter.shown()[0].text, kNoUsersFile);
    QCOMPARE(f.prompter.shown()[0].icon, Prompter::Icon::Warning);
    QCOMPARE(QDir(f.binDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    QVERIFY(!f.exists(f.xdg()));
}

void StartupTest::portableIgnoresStoredFolders() {
    CoreFixture f;
    f.writeUsers(
        f.binDir() + QStringLiteral("users.mwk"),
        {{QStringLiteral("Anna"), {}, QStringLiteral("/nowhere/anna/"), QStringLiteral("aktiv")},
         {QStringLiteral("Bert"),
          {},
          QStringLiteral("/nowhere/bert/"),
          QStringLiteral("inaktiv")}});
    Startup startup(f.session, f.guard, f.login);
    QCOMPARE(startup.run(f.exe(QStringLiteral("mwerk_usb")), f.xdg()), Startup::Result::Run);
    // In portable mode the app folder and every user's data folder become the executable's folder,
    // whatever the list stored, and nothing is created under f.xdg().
    QCOMPARE(f.session.AppData_Path, f.binDir());
    QCOMPARE(f.session.Current_Output, f.binDir());
    for (const UserEntry& u : f.session.users().entries()) {
        QCOMPARE(u.rec.c_Output, f.binDir());
    }
    QVERIFY(f.exists(f.binDir() + QStringLiteral("active.mwk")));
    QVERIFY(!f.exists(f.xdg()));
}

// Three cases: a handle file of the running instance, no file, and no file while the running
// instance still takes a request for handle 0.
void StartupTest::secondInstanceSendsShowRequestOrWarns_data() {
    QTest::addColumn<bool>("handleFile");
    QTest::addColumn<bool>("answers");  // the running instance takes the request
    QTest::newRow("handle file") << true << true;
    QTest::newRow("no handle file") << false << false;
    QTest::newRow("no handle file yet, instance answers") << false << true;
}

void StartupTest::secondInstanceSendsShowRequestOrWarns() {
    QFETCH(bool, handleFile);
    QFETCH(bool, answers);
    CoreFixture f;
    f.guard.otherInstanceRuns = true;
    f.guard.answerShow = answers;
    if (handleFile) {
        QDir().mkpath(f.appData());
        f.session.AppData_Path = f.appData();
        // Writes handle.mwk with 77 so the second start reads and sends it.
        f.session.MainWindowHandle = 77;
        f.session.Save_Handle();
    }
    Startup startup(f.session, f.guard, f.login);
    // Every case ends the program, creates no users.mwk and signs nobody in; a message appears
    // only when no handle file exists and the request goes unanswered.
    QCOMPARE(startup.run(f.exe(), f.xdg()), Startup::Result::ExitProgram);
    if (handleFile) {
        QCOMPARE(f.guard.sentRequests, QList<quint64>{77});
        QVERIFY(f.prompter.shown().isEmpty());
    } else if (answers) {
        // Started at the same moment: asked before it has written its handle.
        QCOMPARE(f.guard.sentRequests, QList<quint64>{0});
        QVERIFY(f.prompter.shown().isEmpty());
    } else {
        QCOMPARE(f.guard.sentRequests, QList<quint64>{0});
        QCOMPARE(f.prompter.shown().size(), 1);
        QCOMPARE(f.prompter.shown()[0].text, kInstanceRuns);
        QCOMPARE(f.prompter.shown()[0].icon, Prompter::Icon::Warning);
    }
    QVERIFY(!f.exists(f.appData() + QStringLiteral("users.mwk")));
    QVERIFY(f.session.Current_User.isEmpty());
}

// A single unprotected "aktiv" user is signed in without login window or message, and the missing
// data folder is created.
void StartupTest::activeUnprotectedUserSignsInWithoutQuestion() {
    CoreFixture f;
    const QString folder = f.folder(QStringLiteral("anna"));
    f.writeUsers(f.appData() + QStringLiteral("users.mwk"),
                 {{QStringLiteral("Anna"), {}, folder, QStringLiteral("aktiv")}});
    Startup startup(f.session, f.guard, f.login);
    QCOMPARE(startup.run(f.exe(), f.xdg()), Startup::Result::Run);
    QCOMPARE(f.session.Current_User, QStringLiteral("Anna"));
    QCOMPARE(f.session.Current_Output, folder);
    QVERIFY(QFileInfo(folder).isDir());  // created
    QVERIFY(f.login.requests.isEmpty());
    QVERIFY(f.prompter.shown().isEmpty());
}

void StartupTest::inUseQuestion_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes signs in") << true;
    QTest::newRow("no opens login") << false;
}

void StartupTest::inUseQuestion() {
    QFETCH(bool, yes);
    CoreFixture f;
    const QString folder = f.folder(QStringLiteral("anna"));
    // Bert is listed so the login window can show both names.
    f.writeUsers(f.appData() + QStringLiteral("users.mwk"),
                 {{QStringLiteral("Anna"), {}, folder, QStringLiteral("aktiv")},
                  {QStringLiteral("Bert"),
                   {},
                   f.folder(QStringLiteral("bert")),
                   QStringLiteral("inaktiv")}});
    // An empty active.mwk in Anna's folder makes her data look in use.
    f.touch(folder + QStringLiteral("active.mwk"));
    // The scripted answer decides the in-use question; the login window, if it opens, is
    // cancelled.
    f.prompter.script(yes ? Prompter::Yes : Prompter::No);
    f.login.cancel();
    Startup startup(f.session, f.guard, f.login);
    const Startup::Result result = startup.run(f.exe(), f.xdg());

    QCOMPARE(f.prompter.shown().size(), 1);
    QCOMPARE(f.prompter.shown()[0].caption, QStringLiteral("Benutzer anmelden"));
    QCOMPARE(f.prompter.shown()[0].text, InUseText(QStringLiteral("Anna")));
    QCOMPARE(f.prompter.shown()[0].buttons, Prompter::Yes | Prompter::No);
    if (yes) {
        QCOMPARE(result, Startup::Result::Run);
        QCOMPARE(f.session.Current_User, QStringLiteral("Anna"));
        QVERIFY(f.login.requests.isEmpty());
    } else {
        // "Abbrechen" in the login window ends the program.
        QCOMPARE(result, Startup::Result::ExitProgram);
        QCOMPARE(f.login.requests.size(), 1);
        const LoginRequest& r = f.login.requests[0];
        // The Start login lists every user and preselects the one asked about; Anna has no
        // password and the password field is disabled.
        QCOMPARE(r.mode, LoginMode::Start);
        QCOMPARE(r.caption, QStringLiteral("Benutzeranmeldung"));
        QCOMPARE(r.buttonText, QStringLiteral("Anmelden"));
        QCOMPARE(r.names, (QStringList{QStringLiteral("Anna"), QStringLiteral("Bert")}));
        QCOMPARE(r.preselected, QStringLiteral("Anna"));
        QVERIFY(!r.passwordEnabled);
        QVERIFY(f.session.Current_User.isEmpty());
        // A cancelled start writes no handle file.
        QVERIFY(!f.exists(f.appData() + QStringLiteral("handle.mwk")));
    }
}

namespace {

// The id of a process that has ended (a child that was waited for).
qint64 EndedPid() {
    // The child exits at once and waitpid reaps it, so the returned id names a process that has
    // already ended.
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

QByteArray Marker(const QByteArray& host, const QByteArray& boot, qint64 pid,
                  const QByteArray& start = "-") {
    // One line: "merkwerk" followed by host, boot id, process id and start value, "-" by default,
    // separated by single spaces.
    return "merkwerk " + host + ' ' + boot + ' ' + QByteArray::number(pid) + ' ' + start + '\n';
}

QByteArray ThisHost() {
    // Spaces become underscores so the host name stays one field of the marker line.
    return QSysInfo::machineHostName().toUtf8().replace(' ', '_');
}

QByteArray ThisBoot() {
    QFile f(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    // The kernel's boot id, trimmed; "-" when the file cannot be opened.
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray("-");
}

}  // namespace

// A marker left by a process that no longer runs on this host (killed, or the
// machine went down) is taken over without the in-use question, and what its
// saves left behind is cleared away; a marker of a running process, of
// another host or without owner (an older version's empty file) still asks.
void StartupTest::markerOfEndedProcessIsTakenOver_data() {
    QTest::addColumn<QByteArray>("marker");
    QTest::addColumn<bool>("asks");
    QTest::newRow("ended process") << Marker(ThisHost(), ThisBoot(), EndedPid()) << false;
    QTest::newRow("before the last boot")
        << Marker(ThisHost(), "00000000-0000-0000-0000-000000000000", ::getppid()) << false;
    // The parent's id names a process alive while the test runs; the other-host row reuses an
    // ended id, so only the host differs from the first row.
    QTest::newRow("running process") << Marker(ThisHost(), ThisBoot(), ::getppid()) << true;
    QTest::newRow("another host") << Marker("anderer-rechner", ThisBoot(), EndedPid()) << true;
    // An empty file and a damaged line give no usable owner, so both still ask.
    QTest::newRow("older version (empty)") << QByteArray() << true;
    QTest::newRow("damaged") << QByteArray("merkwerk \xff") << true;
}

void StartupTest::markerOfEndedProcessIsTakenOver() {
    QFETCH(QByteArray, marker);
    QFETCH(bool, asks);
    CoreFixture f;
    const QString folder = f.folder(QStringLiteral("anna"));
    f.writeUsers(f.appData() + QStringLiteral("users.mwk"),
                 {{QStringLiteral("Anna"), {}, folder, QStringLiteral("aktiv")}});
    QVERIFY(QDir().mkpath(folder));
    // The marker under test; the files below are what a save killed between its steps leaves.
    f.touch(folder + QStringLiteral("active.mwk"), marker);
    // What a save killed between its steps leaves: the new content and the
    // next backup under temporary names.
    f.touch(folder + QStringLiteral("remdata.mwk.tmp4711_0"), "half");
    f.touch(folder + QStringLiteral("remdata.bak.tmp4711"), "old");
    f.touch(folder + QStringLiteral("remdata.mwk"), "kept");
    // Yes to the in-use question, so the rows that ask still sign in and every row reaches Run.
    f.prompter.script(Prompter::Yes);
    Startup startup(f.session, f.guard, f.login);
    QCOMPARE(startup.run(f.exe(), f.xdg()), Startup::Result::Run);
    QCOMPARE(f.session.Current_User, QStringLiteral("Anna"));
    QCOMPARE(f.prompter.shown().size(), asks ? 1 : 0);
    // In every row the marker ends up naming this process.
    QCOMPARE(f.read(folder + QStringLiteral("active.mwk")), InUseMarker::OwnText());
    // The leftovers go only where no other running process may be saving.
    QCOMPARE(f.exists(folder + QStringLiteral("remdata.mwk.tmp4711_0")), asks);
    QCOMPARE(f.exists(folder + QStringLiteral("remdata.bak.tmp4711")), asks);
    // The clean-up never touches the real data file.
    QCOMPARE(f.read(folder + QStringLiteral("remdata.mwk")), QByteArray("kept"));
}

void StartupTest::protectedUserNeedsLogin() {
    CoreFixture f;
    const QString folder = f.folder(QStringLiteral("anna"));
    f.writeUsers(
        f.appData() + QStringLiteral("users.mwk"),
        {{QStringLiteral("Anna"), QStringLiteral("geheim"), folder, QStringLiteral("aktiv")}});
    // Counts loads of the reminders module to show the data is read once.
    int loads = 0;
    HookModules modules(f.session);
    modules.plug(ModuleSlot::Erinnerungen).onLoad = [&] { ++loads; };
    // First a wrong-case password, then the right one: the check tells case apart, and the wrong
    // one gets one "Passwort" message while the same login window stays open.
    f.login.click(QStringLiteral("Anna"), QStringLiteral("Geheim"));
    f.login.click(QStringLiteral("Anna"), QStringLiteral("geheim"));
    Startup startup(f.session, f.guard, f.login);
    QCOMPARE(startup.run(f.exe(), f.xdg()), Startup::Result::Run);

    QCOMPARE(f.login.requests.size(), 1);
    QCOMPARE(f.login.requests[0].preselected, QStringLiteral("Anna"));
    QVERIFY(f.login.requests[0].passwordEnabled);
    QCOMPARE(f.login.clicks, 2);
    QCOMPARE(f.prompter.shown().size(), 1);
    QCOMPARE(f.prompter.shown()[0].caption, QStringLiteral("Passwort"));
    QCOMPARE(f.prompter.shown()[0].text,
             QStringLiteral("Bitte überprüfen Sie Ihre Passworteingabe!"));
    QCOMPARE(f.session.Current_User, QStringLiteral("Anna"));
    QCOMPARE(f.session.Current_Pass, QStringLiteral("geheim"));
    QCOMPARE(loads, 1);  // the login's Load_Data is not repeated
    // Signing in through the login window leaves her status "aktiv" in the stored list.
    QCOMPARE(ReadUserFile(f.appData() + QStringLiteral("users.mwk")).users[0].status,
             QStringLiteral("aktiv"));
}

void StartupTest::emptyNameEndsTheList() {
    CoreFixture f;
    f.writeUsers(
        f.appData() + QStringLiteral("users.mwk"),
        {{QStringLiteral("Anna"), {}, f.folder(QStringLiteral("anna")), QStringLiteral("aktiv")},
         {QString(), {}, f.folder(QStringLiteral("x")), QStringLiteral("inaktiv")},
         {QStringLiteral("Carl"),
          {},
          f.folder(QStringLiteral("carl")),
          QStringLiteral("inaktiv")}});
    Startup startup(f.session, f.guard, f.login);
    QCOMPARE(startup.run(f.exe(), f.xdg()), Startup::Result::Run);
    // The entry with an empty name ends the list, so Carl after it is not loaded.
    QCOMPARE(f.session.users().size(), 1);
    QCOMPARE(f.session.users().at(0).name, QStringLiteral("Anna"));
}

void StartupTest::listWithoutUsableUserEnds() {
    CoreFixture f;
    f.writeUsers(f.appData() + QStringLiteral("users.mwk"),
                 {{QString(), {}, f.folder(QStringLiteral("x")), QStringLiteral("aktiv")}});
    Startup startup(f.session, f.guard, f.login);
    // A list whose only entry has no name holds no usable user, so the warning shows and the
    // program exits.
    QCOMPARE(startup.run(f.exe(), f.xdg()), Startup::Result::ExitProgram);
    QCOMPARE(f.prompter.shown().size(), 1);
    QCOMPARE(f.prompter.shown()[0].caption, QStringLiteral("Merkwerk"));
    QCOMPARE(f.prompter.shown()[0].text, kNoValidUsers);
    QCOMPARE(f.prompter.shown()[0].icon, Prompter::Icon::Warning);
}

void StartupTest::unreadableUserListEnds() {
    CoreFixture f;
    // A count line that does not decode to a number.
    f.touch(f.appData() + QStringLiteral("users.mwk"), "[v3.3]\r\nZZZZ\r\n");
    Startup startup(f.session, f.guard, f.login);
    QCOMPARE(startup.run(f.exe(), f.xdg()), Startup::Result::ExitProgram);
    QCOMPARE(f.prompter.shown().size(), 1);
    // An error icon, not a warning, and neither a login window nor a sign-in.
    QCOMPARE(f.prompter.shown()[0].icon, Prompter::Icon::Error);
    QVERIFY(f.prompter.shown()[0].text.startsWith(
        QStringLiteral("Die Datei users.mwk konnte nicht gelesen werden")));
    QVERIFY(f.login.requests.isEmpty());
    QVERIFY(f.session.Current_User.isEmpty());
}

void StartupTest::unreachableFolderOpensLogin() {
    CoreFixture f;
    // The data folder would lie below a plain file: it cannot be created.
    f.touch(f.path(QStringLiteral("blocker")));
    const QString folder = f.path(QStringLiteral("blocker/anna/"));
    f.writeUsers(f.appData() + QStringLiteral("users.mwk"),
                 {{QStringLiteral("Anna"), {}, folder, QStringLiteral("aktiv")}});
    // The automatic sign-in fails without a message and opens the login window for Anna; her click
    // fails too and shows the Retry/Cancel box, whose Cancel ends the program.
    f.login.click(QStringLiteral("Anna"));
    f.prompter.script(Prompter::Cancel);  // the Retry/Cancel box of the sign-in
    Startup startup(f.session, f.guard, f.login);
    QCOMPARE(startup.run(f.exe(), f.xdg()), Startup::Result::ExitProgram);
    QCOMPARE(f.login.requests.size(), 1);
    QCOMPARE(f.login.requests[0].preselected, QStringLiteral("Anna"));
    QCOMPARE(f.prompter.shown().size(), 1);
    QCOMPARE(f.prompter.shown()[0].caption, QStringLiteral("Benutzer anmelden"));
    QCOMPARE(f.prompter.shown()[0].text,
             QStringLiteral("Auf die Benutzerdaten von \"Anna\" kann nicht zugegriffen "
                            "werden.\rMöglicherweise ist das Netzlaufwerk nicht verbunden!"));
    QCOMPARE(f.prompter.shown()[0].buttons, Prompter::Retry | Prompter::Cancel);
    QCOMPARE(f.prompter.shown()[0].icon, Prompter::Icon::Error);
}

void StartupTest::laterActiveUserDecidesLogin() {
    // Two "aktiv" users: the later one decides; only one is signed in.
    CoreFixture f;
    f.writeUsers(
        f.appData() + QStringLiteral("users.mwk"),
        {{QStringLiteral("Anna"), {}, f.folder(QStringLiteral("anna")), QStringLiteral("aktiv")},
         {QStringLiteral("Bert"), {}, f.folder(QStringLiteral("bert")), QStringLiteral("aktiv")}});
    Startup startup(f.session, f.guard, f.login);
    QCOMPARE(startup.run(f.exe(), f.xdg()), Startup::Result::Run);
    QCOMPARE(f.session.Current_User, QStringLiteral("Bert"));
    // The earlier active user is turned "inaktiv" and gets no marker.
    QCOMPARE(f.session.users().at(f.session.users().find(QStringLiteral("Anna"))).status,
             QStringLiteral("inaktiv"));
    QVERIFY(!f.exists(f.folder(QStringLiteral("anna")) + QStringLiteral("active.mwk")));
}

void StartupTest::loadDataRunsModulesInOrder() {
    CoreFixture f;
    const QString folder = f.folder(QStringLiteral("anna"));
    f.signIn(QStringLiteral("Anna"), folder);
    f.session.AppData_Path = f.path(QStringLiteral("app/"));
    QDir().mkpath(f.session.AppData_Path);
    {
        // The History is written in its own scope; Load_Data must then read this file's single
        // entry.
        History h;
        h.add(QStringLiteral("05.01.2027 08:00:00"), QStringLiteral("Notiz"), QStringLiteral("x"),
              QStringLiteral("erstellt"));
        h.Save_Verlauf(folder + QStringLiteral("hisdata.mwk"), false);
    }
    // A stale entry Load_Data must drop: afterwards only the one entry from the file remains.
    f.session.history().add(QStringLiteral("stale"), QStringLiteral("Idee"), QStringLiteral("y"),
                            QStringLiteral("erstellt"));
    // May_Close starts true so the test can see Load_Data set it false.
    f.session.May_Close = true;
    f.session.settings().UpdateCheckAtStart = false;

    QStringList calls;
    HookModules modules(f.session);
    const auto plug = [&](ModuleSlot slot, const QString& name) {
        HookModule& m = modules.plug(slot);
        // Each load records how many history entries exist at that moment, which shows where in
        // the order the history is read.
        m.onLoad = [&calls, name, &f] {
            calls << name + QStringLiteral(":load:") +
                         QString::number(f.session.history().entries().size());
        };
        m.onClear = [&calls, name] { calls << name + QStringLiteral(":clear"); };
        m.onSave = [&calls, name] { calls << name + QStringLiteral(":save"); };
    };
    plug(ModuleSlot::Erinnerungen, QStringLiteral("rem"));
    plug(ModuleSlot::Notizen, QStringLiteral("not"));
    plug(ModuleSlot::Ideen, QStringLiteral("ide"));
    plug(ModuleSlot::Calendar, QStringLiteral("cal"));
    plug(ModuleSlot::Todo, QStringLiteral("todo"));
    plug(ModuleSlot::Addresses, QStringLiteral("ab"));
    plug(ModuleSlot::Clipboard, QStringLiteral("clip"));
    QSignalSpy update(&f.session, &Session::updateCheckRequested);
    QSignalSpy settings(&f.session, &Session::settingsLoaded);

    f.session.Load_Data();
    // The history (one entry in the file) is read between ideas and calendar.
    QCOMPARE(calls, (QStringList{"rem:clear", "not:clear", "ide:clear", "cal:clear", "todo:clear",
                                 "ab:clear", "clip:clear", "rem:load:0", "not:load:0", "ide:load:0",
                                 "cal:load:1", "todo:load:1", "ab:load:1", "clip:load:1"}));
    QCOMPARE(f.session.history().entries().size(), 1);
    QVERIFY(!f.session.May_Close);
    QCOMPARE(settings.size(), 1);
    QVERIFY(f.exists(folder + QStringLiteral("active.mwk")));
    QVERIFY(f.exists(f.session.AppData_Path + QStringLiteral("handle.mwk")));
    // The update check is requested only when UpdateCheckAtStart is set, as the second Load_Data
    // shows.
    QCOMPARE(update.size(), 0);
    f.session.settings().UpdateCheckAtStart = true;
    f.session.Load_Data();
    QCOMPARE(update.size(), 1);
}

void StartupTest::exitUserSavesAndResets_data() {
    QTest::addColumn<bool>("clear");
    QTest::newRow("switch") << false;
    QTest::newRow("program end") << true;
}

void StartupTest::exitUserSavesAndResets() {
    QFETCH(bool, clear);
    CoreFixture f;
    const QString folder = f.folder(QStringLiteral("anna"));
    f.signIn(QStringLiteral("Anna"), folder);
    // The user is also put in the users list so the program-end case can show it emptied.
    f.session.users().add({QStringLiteral("Anna"), QStringLiteral("aktiv"), {{}, folder}});
    f.touch(folder + QStringLiteral("active.mwk"));
    QStringList calls;
    HookModules modules(f.session);
    // Through int(slot) the five slots print as 0, 1, 2, 3 and 7, the numbers in the expected
    // list.
    for (ModuleSlot slot : {ModuleSlot::Erinnerungen, ModuleSlot::Notizen, ModuleSlot::Ideen,
                            ModuleSlot::Calendar, ModuleSlot::Passwoerter}) {
        HookModule& m = modules.plug(slot);
        m.onSignOut = [&calls, slot] { calls << QStringLiteral("signOut%1").arg(int(slot)); };
        m.onSave = [&calls, slot] { calls << QStringLiteral("save%1").arg(int(slot)); };
        m.onClear = [&calls, slot] { calls << QStringLiteral("clear%1").arg(int(slot)); };
    }
    // A registered hotkey, copies off and page Verwaltung differ from the defaults, so both the
    // saved file and the later reset can be told apart.
    f.session.settings().HotKeyOn = true;
    f.session.settings().HotKey = QStringLiteral("Strg+Alt+M");
    QVERIFY(f.session.registerHotKey());
    f.session.CreateCopies = false;
    f.session.settings().Page = PageCode::Verwaltung;

    f.session.Exit_User(clear);

    // Every module signs out (the password safe logs out) before anything is
    // written; then each writes what it holds back, then the lists are emptied.
    QStringList expected{"signOut0", "signOut1", "signOut2", "signOut3", "signOut7",
                         "save0",    "save1",    "save2",    "save3",    "save7"};
    // clear is true for the program end; only then do the modules empty their lists and the users
    // list empties too.
    if (clear) {
        expected << "clear0"
                 << "clear1"
                 << "clear2"
                 << "clear3"
                 << "clear7";
    }
    QCOMPARE(calls, expected);
    QVERIFY(!f.exists(folder + QStringLiteral("active.mwk")));
    // The settings were written before the reset: hotkey on, page 8, no copies.
    RecordReader r(folder + QStringLiteral("appdata.mwk"), ReaderKind::Detecting);
    Settings saved;
    saved.read(r);
    QVERIFY(saved.HotKeyOn);
    QCOMPARE(saved.HotKey, QStringLiteral("Strg+Alt+M"));
    QCOMPARE(saved.Page, PageCode::Verwaltung);
    QVERIFY(!saved.CreateCopies);
    // Options back to their defaults, the hotkey released.
    QVERIFY(!f.session.settings().HotKeyOn);
    QCOMPARE(f.session.settings().HotKey, QStringLiteral("Alt+A"));
    QVERIFY(f.session.CreateCopies);
    // After the reset both folder options hold the default "C:\".
    QCOMPARE(f.session.settings().BackupFolder, QStringLiteral("C:\\"));
    QCOMPARE(f.session.settings().ImportFolder, QStringLiteral("C:\\"));
    QVERIFY(!f.hotkey.registered);
    QCOMPARE(f.session.users().size(), clear ? 0 : 1);
}

void StartupTest::handleFileRoundTrip() {
    CoreFixture f;
    // With no handle file in this folder, Load_Handle gives 0.
    f.session.AppData_Path = f.path(QString());
    QCOMPARE(f.session.Load_Handle(), quint64(0));
    f.session.MainWindowHandle = 0x3a00007;
    f.session.Save_Handle();
    RecordReader r(f.session.handleFile(), ReaderKind::Requiring);
    QCOMPARE(r.version(), QStringLiteral("[v3.3]"));
    // Save_Handle writes the header "[v3.3]" and then the handle in decimal: 0x3a00007 = 3 x 16^6
    // + 10 x 16^5 + 7 = 60817415.
    QCOMPARE(r.field(), QString::number(0x3a00007));
    QVERIFY(r.atEnd());
    QCOMPARE(f.session.Load_Handle(), quint64(0x3a00007));
}

void StartupTest::handleFileDamagedReadsAsNone() {
    CoreFixture f;
    f.session.AppData_Path = f.path(QString());
    // A file with only the header, and later one whose field is not a number, both read as handle
    // 0.
    f.touch(f.session.handleFile(), "[v3.3]\r\n");
    QCOMPARE(f.session.Load_Handle(), quint64(0));
    RecordWriter w(f.session.handleFile());
    w.header();
    w.field(QStringLiteral("kein Handle"));
    w.commit(false);
    QCOMPARE(f.session.Load_Handle(), quint64(0));
}

QTEST_GUILESS_MAIN(StartupTest)
#include "tst_Startup.moc"

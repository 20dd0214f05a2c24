// The password safe: login, logout, first use, the master-password change, the
// automatic logout, entry changes with their history, and that no secret
// leaves the safe.
#include <QFile>
#include <QtTest>
#include <cerrno>

#include "core/Session.h"
#include "passwords/Passwoerter.h"
#include "passwords/PasswordFile.h"
#include "passwords/SecretText.h"
#include "storage/CodecError.h"
#include "storage/FieldCodec.h"
#include "storage/RecordFile.h"
#include "storage/WriteFault.h"
#include "support/SessionFixture.h"
#include "support/TestFiles.h"

using namespace mw;

namespace {

const QString kMaster = QStringLiteral("Kr0k0dil!");

struct Env : test::SessionFixture {
    // Every test builds its own Env, so the session, prompter, clock and safe start fresh each
    // time. The safe is a member of the derived struct, so the fixture's session in the base is
    // already constructed when the safe is given it.
    Passwoerter safe{session};
    // A current user is needed for saving: saveWithoutUserWritesNothing shows that without one the
    // safe writes no file, so every other test relies on this name being set.
    Env() { session.Current_User = QStringLiteral("Anna"); }
    // Puts a prepared fixture where the safe reads its file; QFile::copy will not overwrite an
    // existing file, so this must run before anything that writes the safe's file.
    void copyFixture(const QString& name) {
        QVERIFY(
            QFile::copy(test::TestDataPath(QStringLiteral("passwords"), name), safe.filePath()));
        // Gives the owner read and write access to the copy, whatever the source allowed, so later
        // saves can replace it.
        QFile(safe.filePath()).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    // Entry titles in list order, used to check both the sorting and what a reload gives back.
    QStringList titles() const {
        QStringList t;
        for (const AccessEntry& e : safe.entries()) {
            t << e.title;
        }
        return t;
    }
    // Captions of every box the prompter showed, oldest first.
    QStringList lastCaptions() const {
        QStringList c;
        for (const auto& s : prompter.shown()) {
            c << s.caption;
        }
        return c;
    }
    // Builds editor input with a fixed description and URL. The user name comes from the title, so
    // "Zebra" gives "nutzer-Zebra". The group defaults to empty, which the editor files under
    // kUnnamedGroup.
    Passwoerter::EditorInput input(const QString& title, const QString& group = {},
                                   const QString& password = QStringLiteral("pw-Geheim-1")) {
        return {title,
                QStringLiteral("Beschreibung"),
                QStringLiteral("https://example.org/"),
                QStringLiteral("nutzer-") + title,
                password,
                group};
    }
};

// Scripted answers of the input boxes; an absent answer counts as cancelled.
struct ScriptedInput {
    ScriptedInput() = default;
    // Each listed string becomes one given answer; a cancel (std::nullopt) can only be added to
    // answers directly.
    ScriptedInput(std::initializer_list<QString> a) {
        for (const QString& x : a) {
            answers << x;
        }
    }
    QList<std::optional<QString>> answers;
    QStringList prompts;
    // The returned callback captures this, so the ScriptedInput must outlive every call of the
    // box. Each call records "caption|prompt" and takes the front answer. It returns false, with
    // an empty answer, for a cancel or once the script runs out.
    Passwoerter::InputBox box() {
        return [this](const QString& caption, const QString& prompt, QString& answer) {
            prompts << caption + QLatin1Char('|') + prompt;
            const auto a = answers.isEmpty() ? std::nullopt : answers.takeFirst();
            answer = a.value_or(QString());
            return a.has_value();
        };
    }
};

// Counts CR LF pairs, which is the line count since each written line ends in CR LF. A new safe
// has 3: header, master check and count.
int LineCount(const QString& path) {
    return int(test::ReadBytes(path).count("\r\n"));
}

}  // namespace

class tst_Passwoerter : public QObject {
    Q_OBJECT
  private slots:
    // Runs after every test function, so a write fault left set by a failing check cannot reach
    // the next test.
    void cleanup() { TestWriteFault() = nullptr; }

    // With no file, Check_Passwort accepts any candidate, and the first login sets the master and
    // writes the file. From then on the comparison is case-sensitive.
    void firstUseCreatesTheFile() {
        Env env;
        QVERIFY(!env.safe.fileExists());
        QVERIFY(env.safe.Check_Passwort(QStringLiteral("irgendwas")));
        QVERIFY(env.safe.login(QStringLiteral("Erst-Passwort")));
        QVERIFY(env.safe.loggedIn());
        QCOMPARE(LineCount(env.safe.filePath()), 3);
        RecordReader r(env.safe.filePath(), ReaderKind::Requiring);
        QCOMPARE(r.version(), QStringLiteral("[v3.3]"));
        // Skips the master-check line without decoding it, so that field() reads the count.
        r.rawLine();
        QCOMPARE(r.field(), QStringLiteral("0"));
        env.safe.logout();
        QVERIFY(!env.safe.login(QStringLiteral("erst-Passwort")));
        QVERIFY(!env.safe.login(QStringLiteral("Anderes")));
        QVERIFY(env.safe.login(QStringLiteral("Erst-Passwort")));
    }

    // A password with one letter in the other case is refused with the
    // warning, and nothing is loaded.
    void wrongCaseIsRefused() {
        Env env;
        env.copyFixture(QStringLiteral("pwdata_v3_2.mwk"));
        QVERIFY(!env.safe.login(QStringLiteral("kR0k0dil!")));
        QVERIFY(!env.safe.loggedIn());
        QCOMPARE(env.safe.count(), 0);
        // The refusal shows exactly one box.
        QCOMPARE(env.prompter.shown().size(), 1);
        QCOMPARE(env.prompter.shown()[0].caption, QStringLiteral("Login fehlgeschlagen"));
        QCOMPARE(env.prompter.shown()[0].text,
                 QStringLiteral("Das eingegebene Masterpasswort ist nicht korrekt!"));
        QCOMPARE(env.prompter.shown()[0].icon, Prompter::Icon::Warning);
    }

    void loginLoadsEntriesAndGroupsInOrder() {
        Env env;
        env.copyFixture(QStringLiteral("pwdata_v3_2.mwk"));
        // One login must emit loggedInChanged exactly once.
        QSignalSpy spy(&env.safe, &Passwoerter::loggedInChanged);
        QVERIFY(env.safe.login(kMaster));
        QCOMPARE(spy.size(), 1);
        QCOMPARE(env.titles(), (QStringList{"Webmail", "Bank", "Forum"}));
        // Each group is listed once, in order of first appearance; the third entry's "Internet"
        // adds nothing.
        QCOMPARE(env.safe.groups(), (QStringList{"Internet", "Geld"}));
        QCOMPARE(env.safe.groupNamesInUse(), (QStringList{"Internet", "Geld"}));
        // While entries are decrypted in memory, the process must be marked not dumpable.
        QVERIFY(!ProcessIsDumpable());
        env.safe.logout();
        QCOMPARE(env.safe.count(), 0);
        QVERIFY(env.safe.groups().isEmpty());
        QVERIFY(!env.safe.loggedIn());
    }

    // An old file is written in the current layout at the next save.
    void legacyFileIsSavedInTheCurrentLayout() {
        Env env;
        env.copyFixture(QStringLiteral("pwdata_v2_3.mwk"));
        QVERIFY(env.safe.login(kMaster));
        // The v2.3 layout has no group lines, so both entries land in kUnnamedGroup, which is
        // listed once.
        QCOMPARE(env.safe.groups(), QStringList{kUnnamedGroup});
        env.safe.Save_Passwoerter();
        // Three header lines plus six per entry: 3 + 2 × 6 = 15.
        QCOMPARE(LineCount(env.safe.filePath()), 3 + 2 * 6);
        QVERIFY(test::ReadBytes(env.safe.filePath()).startsWith("[v3.3]\r\n"));
        env.safe.logout();
        QVERIFY(env.safe.login(kMaster));
        QCOMPARE(env.titles(), (QStringList{"Webmail", "Bank"}));
        // A URL missing from the old layout reads back as empty after the round trip.
        QCOMPARE(env.safe.at(0).url, QString());
    }

    // The codec's error reaches the caller (the general error handler shows
    // it); the safe stays logged out.
    void damagedMasterCheckRaises() {
        Env env;
        env.copyFixture(QStringLiteral("pwdata_damaged_check.mwk"));
        // The CodecError comes out of login itself; it is not turned into a refusal box.
        QVERIFY_THROWS_EXCEPTION(CodecError, env.safe.login(kMaster));
        QVERIFY(!env.safe.loggedIn());
        QCOMPARE(env.safe.count(), 0);
    }

    void shortFileRefusesEveryone() {
        Env env;
        env.copyFixture(QStringLiteral("pwdata_short.mwk"));
        // Unlike a missing file, which accepts anything, a file that ends after its header has no
        // check line and refuses every candidate.
        QVERIFY(!env.safe.login(kMaster));
        QVERIFY(!env.safe.login(QStringLiteral("x")));
        QVERIFY(!env.safe.loggedIn());
    }

    void saveWithoutUserWritesNothing() {
        Env env;
        env.session.Current_User.clear();
        // Login on a new safe still succeeds, but with no current user no file appears.
        QVERIFY(env.safe.login(QStringLiteral("abc")));
        QVERIFY(!env.safe.fileExists());
    }

    // --- master password change ---

    void masterChangeKeepsEntries() {
        Env env;
        env.copyFixture(QStringLiteral("pwdata_v3_2.mwk"));
        // The answers come in the order they are asked: old master, then new master.
        ScriptedInput in{kMaster, QStringLiteral("Neu-Geheim")};
        QVERIFY(env.safe.changeMaster(in.box()));
        QCOMPARE(in.prompts,
                 (QStringList{"Passworteingabe|Bitte geben Sie das alte Masterpasswort ein:",
                              "Passworteingabe|Bitte geben Sie das neue Masterpasswort ein:"}));
        // The change ends logged out with an empty list, so the next login must use the new
        // master.
        QVERIFY(!env.safe.loggedIn());
        QCOMPARE(env.safe.count(), 0);
        // The old master now fails the file check, so the check line was rewritten.
        QVERIFY(!env.safe.Check_Passwort(kMaster));
        QVERIFY(!env.safe.login(kMaster));
        QVERIFY(env.safe.login(QStringLiteral("Neu-Geheim")));
        QCOMPARE(env.titles(), (QStringList{"Webmail", "Bank", "Forum"}));
        QCOMPARE(env.safe.groups(), (QStringList{"Internet", "Geld"}));
        QCOMPARE(env.safe.at(0).password, QStringLiteral("w3bm@il"));
        // Non-ASCII text survives being encoded again under the new master.
        QCOMPARE(env.safe.at(2).description, QStringLiteral("Äöü"));
    }

    void masterChangeWrongOld_data() {
        // A wrong old password and a cancelled prompt must behave the same.
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("wrong") << false;
        QTest::newRow("cancelled") << true;
    }
    void masterChangeWrongOld() {
        QFETCH(bool, cancelled);
        Env env;
        env.copyFixture(QStringLiteral("pwdata_v3_2.mwk"));
        const QByteArray before = test::ReadBytes(env.safe.filePath());
        ScriptedInput in;
        // nullopt makes the box return false, as a cancel button would.
        in.answers << (cancelled ? std::nullopt : std::optional<QString>(QStringLiteral("x")));
        QVERIFY(!env.safe.changeMaster(in.box()));
        // Neither case gets as far as asking for the new password.
        QCOMPARE(in.prompts.size(), 1);
        QCOMPARE(env.lastCaptions(), QStringList{"Passwortänderung fehlgeschlagen"});
        QCOMPARE(env.prompter.shown()[0].text, WrongMasterText());
        // The file is byte-for-byte unchanged.
        QCOMPARE(test::ReadBytes(env.safe.filePath()), before);
    }

    // An empty new password offers Retry and Cancel; Retry asks again,
    // Cancel leaves the file and the old password as they were.
    void masterChangeEmptyNew_data() {
        QTest::addColumn<bool>("retry");
        QTest::newRow("retry") << true;
        QTest::newRow("cancel") << false;
    }
    void masterChangeEmptyNew() {
        QFETCH(bool, retry);
        Env env;
        env.copyFixture(QStringLiteral("pwdata_v3_2.mwk"));
        const QByteArray before = test::ReadBytes(env.safe.filePath());
        // The empty new password causes the Retry/Cancel box; with Retry, the third answer is
        // taken when the new password is asked for again.
        ScriptedInput in{kMaster, QString()};
        if (retry) {
            in.answers << QStringLiteral("Zweiter-Versuch");
            // Sets the button the next shown box returns.
            env.prompter.script(Prompter::Retry);
        } else {
            env.prompter.script(Prompter::Cancel);
        }
        QCOMPARE(env.safe.changeMaster(in.box()), retry);
        QCOMPARE(env.prompter.shown().size(), 1);
        QCOMPARE(env.prompter.shown()[0].caption,
                 QStringLiteral("Passwortänderung fehlgeschlagen"));
        QCOMPARE(env.prompter.shown()[0].text,
                 QStringLiteral("Das eingegebene Masterpasswort ist ungültig!"));
        QCOMPARE(env.prompter.shown()[0].buttons, int(Prompter::Retry | Prompter::Cancel));
        if (retry) {
            // Retry completes the change, with the second try as the master.
            QVERIFY(env.safe.Check_Passwort(QStringLiteral("Zweiter-Versuch")));
        } else {
            QCOMPARE(test::ReadBytes(env.safe.filePath()), before);
            QVERIFY(env.safe.Check_Passwort(kMaster));
        }
    }

    // A change that fails at any step of the write leaves the old file whole:
    // never a mix of the two passwords.
    void interruptedMasterChangeKeepsTheOldFile_data() {
        QTest::addColumn<int>("step");
        // Each row names the write step at which the fault fires.
        QTest::newRow("write") << int(WriteStep::Write);
        QTest::newRow("sync") << int(WriteStep::Sync);
        QTest::newRow("rename") << int(WriteStep::Rename);
    }
    void interruptedMasterChangeKeepsTheOldFile() {
        QFETCH(int, step);
        Env env;
        env.copyFixture(QStringLiteral("pwdata_v3_2.mwk"));
        const QByteArray before = test::ReadBytes(env.safe.filePath());
        // Returns EIO only at the chosen step and only for paths ending in the password file name;
        // 0 lets all other writes go through.
        TestWriteFault() = [step](WriteStep s, const QString& path) {
            return int(s) == step && path.endsWith(kPasswordFileName) ? EIO : 0;
        };
        ScriptedInput in{kMaster, QStringLiteral("Neu")};
        // The SaveError escapes changeMaster. The hook is cleared straight after, so the following
        // reads and login run without faults.
        QVERIFY_THROWS_EXCEPTION(SaveError, env.safe.changeMaster(in.box()));
        TestWriteFault() = nullptr;
        QVERIFY(!env.safe.loggedIn());
        QCOMPARE(env.safe.count(), 0);
        // Whichever step fails, the file keeps its old bytes and the old master still opens all
        // three entries.
        QCOMPARE(test::ReadBytes(env.safe.filePath()), before);
        QVERIFY(env.safe.login(kMaster));
        QCOMPARE(env.safe.count(), 3);
    }

    void masterChangeOnlyWhileLoggedOut() {
        Env env;
        env.copyFixture(QStringLiteral("pwdata_v3_2.mwk"));
        QVERIFY(env.safe.login(kMaster));
        ScriptedInput in{kMaster, QStringLiteral("Neu")};
        // While logged in, changeMaster refuses before asking anything and keeps the login.
        QVERIFY(!env.safe.changeMaster(in.box()));
        QVERIFY(in.prompts.isEmpty());
        QVERIFY(env.safe.loggedIn());
    }

    // --- automatic logout ---

    void logoutAfterFiveMinutes() {
        Env env;
        QVERIFY(env.safe.login(QStringLiteral("abc")));
        // With the default settings, login starts the inactivity interval.
        QVERIFY(env.safe.inactivityRunning());
        // 299 s is under five minutes, so this elapse check does nothing.
        env.clock.advance(299);
        env.safe.Timer_PasswoerterTimer();
        QVERIFY(env.safe.loggedIn());
        env.safe.activity();  // a key press in the list restarts the interval
        env.clock.advance(299);
        env.safe.Timer_PasswoerterTimer();
        QVERIFY(env.safe.loggedIn());
        // 299 + 1 = 300 s since the last activity, so the safe logs out and stops the interval.
        env.clock.advance(1);
        env.safe.Timer_PasswoerterTimer();
        QVERIFY(!env.safe.loggedIn());
        QVERIFY(!env.safe.inactivityRunning());
    }

    // With the editor open at the elapse nothing happens; after it closes,
    // the logout comes at the next elapse (ten minutes after the start).
    void noLogoutWhileTheEditorIsOpen() {
        Env env;
        QVERIFY(env.safe.login(QStringLiteral("abc")));
        env.safe.setEditorOpen(true);
        // The elapse comes while the editor is open and is ignored.
        env.clock.advance(300);
        env.safe.Timer_PasswoerterTimer();
        QVERIFY(env.safe.loggedIn());
        env.safe.setEditorOpen(false);
        // The count does not restart when the editor closes: 299 s after the ignored elapse keeps
        // the login, and one second more ends it.
        env.clock.advance(299);
        env.safe.Timer_PasswoerterTimer();
        QVERIFY(env.safe.loggedIn());
        env.clock.advance(1);
        env.safe.Timer_PasswoerterTimer();
        QVERIFY(!env.safe.loggedIn());
    }

    void autoLogoutOption_data() {
        // Rows: the option at login, whether it is clicked off and on again while logged in, and
        // whether the interval should then run.
        QTest::addColumn<bool>("optionAtLogin");
        QTest::addColumn<bool>("clickWhileLoggedIn");
        QTest::addColumn<bool>("runs");
        QTest::newRow("on") << true << false << true;
        QTest::newRow("off") << false << false << false;
        QTest::newRow("on, clicked off and on") << true << true << false;
    }
    void autoLogoutOption() {
        QFETCH(bool, optionAtLogin);
        QFETCH(bool, clickWhileLoggedIn);
        QFETCH(bool, runs);
        Env env;
        env.session.settings().AutoLogout = optionAtLogin;
        QVERIFY(env.safe.login(QStringLiteral("abc")));
        if (clickWhileLoggedIn) {
            // Clicking it on again stores the option but does not restart the stopped interval in
            // this session.
            env.safe.autoLogoutClicked(false);
            env.safe.autoLogoutClicked(true);
            QVERIFY(env.session.settings().AutoLogout);
        }
        QCOMPARE(env.safe.inactivityRunning(), runs);
        env.clock.advance(3600);
        env.safe.activity();  // does not start a stopped interval
        env.clock.advance(3600);
        // After two idle hours, the elapse logs out exactly when the interval runs.
        env.safe.Timer_PasswoerterTimer();
        QCOMPARE(env.safe.loggedIn(), !runs);
        // The option acts at the next login.
        env.safe.logout();
        QVERIFY(env.safe.login(QStringLiteral("abc")));
        // At the next login the interval follows the stored option, which the clicks left on.
        QCOMPARE(env.safe.inactivityRunning(), env.session.settings().AutoLogout);
    }

    // --- entries ---

    void editorSortsAndGroups() {
        Env env;
        QVERIFY(env.safe.login(QStringLiteral("abc")));
        // -1 adds a new entry; the return value is its index in the sorted list.
        QCOMPARE(env.safe.finishEditor(env.input("Zebra", "privat"), -1), 0);
        // Sorting ignores case: "apfel" goes ahead of "Zebra" at index 0.
        QCOMPARE(env.safe.finishEditor(env.input("apfel"), -1), 0);
        // "Mitte" falls between the other two, at index 1.
        QCOMPARE(env.safe.finishEditor(env.input("Mitte", "Privat"), -1), 1);
        QCOMPARE(env.titles(), (QStringList{"apfel", "Mitte", "Zebra"}));
        // Groups differing in case are two groups, in order of creation.
        QCOMPARE(env.safe.groups(), (QStringList{"privat", kUnnamedGroup, "Privat"}));
        QCOMPARE(env.safe.at(0).group, kUnnamedGroup);
        // An edit moves the entry to its sorted place.
        QCOMPARE(env.safe.finishEditor(env.input("Aal", "privat"), 2), 0);
        QCOMPARE(env.titles(), (QStringList{"Aal", "apfel", "Mitte"}));
        // The file holds the list's order.
        env.safe.logout();
        QVERIFY(env.safe.login(QStringLiteral("abc")));
        QCOMPARE(env.titles(), (QStringList{"Aal", "apfel", "Mitte"}));
        QCOMPARE(env.safe.groups(), (QStringList{"privat", kUnnamedGroup, "Privat"}));
        // The history names the titles only.
        const auto& h = env.session.history().entries();
        // Three creations plus one change.
        QCOMPARE(h.size(), 4);
        QCOMPARE(h[0].type, QStringLiteral("Passwort"));
        QCOMPARE(h[0].title, QStringLiteral("Aal"));
        QCOMPARE(h[0].action, QStringLiteral("geändert"));
        QCOMPARE(h[3].title, QStringLiteral("Zebra"));
        QCOMPARE(h[3].action, QStringLiteral("erstellt"));
    }

    void deleteAsks_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void deleteAsks() {
        QFETCH(bool, yes);
        Env env;
        env.copyFixture(QStringLiteral("pwdata_v3_2.mwk"));
        QVERIFY(env.safe.login(kMaster));
        env.prompter.script(yes ? Prompter::Yes : Prompter::No);
        // The result is true only when the user confirms; index 1 is "Bank".
        QCOMPARE(env.safe.deleteAsked(1), yes);
        QCOMPARE(env.prompter.shown().last().text, Passwoerter::DeleteQuestion());
        const QStringList left =
            yes ? QStringList{"Webmail", "Forum"} : QStringList{"Webmail", "Bank", "Forum"};
        QCOMPARE(env.titles(), left);
        // Only a confirmed delete writes history, and it names just the title.
        QCOMPARE(env.session.history().entries().size(), yes ? 1 : 0);
        if (yes) {
            QCOMPARE(env.session.history().entries()[0].title, QStringLiteral("Bank"));
            QCOMPARE(env.session.history().entries()[0].action, QStringLiteral("gelöscht"));
        }
        // An index past the end returns false.
        QVERIFY(!env.safe.deleteAsked(7));
    }

    // A failed save leaves list, groups and file as they were, and logs nothing.
    void failedSaveChangesNothing() {
        Env env;
        env.copyFixture(QStringLiteral("pwdata_v3_2.mwk"));
        QVERIFY(env.safe.login(kMaster));
        const QByteArray before = test::ReadBytes(env.safe.filePath());
        // Every step of every write fails with ENOSPC.
        TestWriteFault() = [](WriteStep, const QString&) { return ENOSPC; };
        // Both the new entry and the delete throw SaveError; the checks after this expect no trace
        // of either.
        QVERIFY_THROWS_EXCEPTION(SaveError, env.safe.finishEditor(env.input("Neu", "Neu"), -1));
        QVERIFY_THROWS_EXCEPTION(SaveError, env.safe.deleteAsked(0));
        TestWriteFault() = nullptr;
        QCOMPARE(env.titles(), (QStringList{"Webmail", "Bank", "Forum"}));
        QCOMPARE(env.safe.groups(), (QStringList{"Internet", "Geld"}));
        QCOMPARE(test::ReadBytes(env.safe.filePath()), before);
        QVERIFY(env.session.history().entries().isEmpty());
    }

    // The module's sign-out step logs out.
    void signOutLogsOut() {
        Env env;
        // Registers the safe in its module slot, so that the sign-out below reaches it through the
        // session.
        ModuleRegistration reg(env.session, ModuleSlot::Passwoerter, env.safe);
        QVERIFY(env.safe.login(QStringLiteral("abc")));
        env.session.module(ModuleSlot::Passwoerter)->signOut();
        QVERIFY(!env.safe.loggedIn());
    }

    // Neither the history file, nor any log output, nor any box shown holds the
    // master password or an entry's user name or password, in clear or as
    // the codec's UTF-16 bytes.
    void noSecretLeaves() {
        // QtMessageHandler is a plain function pointer, so the handler must be a captureless
        // lambda; it can only reach a static list.
        static QStringList log;
        log.clear();
        // The previous handler is kept so it can be restored once Env has been destroyed.
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& msg) { log << msg; });
        const QString master = QStringLiteral("Mast3r-Geheimnis");
        const QString password = QStringLiteral("Eintrag-Geheimnis");
        const QString user = QStringLiteral("Benutzer-Geheimnis");
        {
            Env env;
            QVERIFY(env.safe.login(master));
            auto in = env.input(QStringLiteral("Titel"), {}, password);
            in.user = user;
            env.safe.finishEditor(in, -1);
            in.password = password + QStringLiteral("2");
            // Edits the entry at index 0 with a changed password. That password contains the
            // checked one as a prefix, so the search below also catches it.
            env.safe.finishEditor(in, 0);
            env.safe.logout();
            // A wrong login shows a refusal box, whose text is searched as well.
            QVERIFY(!env.safe.login(QStringLiteral("falsch")));
            env.prompter.script(Prompter::Retry);
            // Old master, an empty new one answered with Retry, then the real new master.
            ScriptedInput change{master, QString(), QStringLiteral("Neu-Geheimnis")};
            QVERIFY(env.safe.changeMaster(change.box()));

            QStringList seen = log;
            for (const auto& s : env.prompter.shown()) {
                seen << s.caption << s.text;
            }
            const QString hisPath = env.session.dataFile(QStringLiteral("hisdata.mwk"));
            // Collects every field of the history file.
            RecordReader r(hisPath, ReaderKind::Detecting);
            while (!r.atEnd()) {
                seen << r.field();
            }
            const QByteArray hisBytes = test::ReadBytes(hisPath);
            const QByteArray pwBytes = test::ReadBytes(env.safe.filePath());
            for (const auto& h : env.session.history().entries()) {
                seen << h.title << h.type << h.action << h.time;
            }
            // Guards against the search passing when nothing was collected.
            QVERIFY(seen.size() > 4);
            for (const QString& secret :
                 {master, password, user, QStringLiteral("Neu-Geheimnis")}) {
                // The secret's UTF-16 code units in host byte order, as upper-case hex; on a
                // little-endian host "A" becomes "4100".
                const QByteArray hex =
                    QByteArray(reinterpret_cast<const char*>(secret.utf16()), secret.size() * 2)
                        .toHex()
                        .toUpper();
                for (const QString& s : seen) {
                    // On failure, the message shows the first 40 characters of the text that held
                    // the secret.
                    QVERIFY2(!s.contains(secret), qPrintable(s.left(40)));
                }
                QVERIFY(!hisBytes.contains(secret.toUtf8()) && !hisBytes.contains(hex));
                QVERIFY(!pwBytes.contains(secret.toUtf8()) && !pwBytes.contains(hex));
            }
        }
        qInstallMessageHandler(previous);
    }
};

// Runs under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(tst_Passwoerter)
#include "tst_Passwoerter.moc"

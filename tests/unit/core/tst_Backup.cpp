// Backup, restore, portable export and import of the signed-in user's files.
#include <QtTest>

#include "CoreFixture.h"
#include "core/BackupAdmin.h"
#include "core/DataTransfer.h"
#include "support/HookModule.h"

using namespace mw;
using namespace mw::test;

namespace {

// The question Backup asks when its target folder already exists. Tests compare it character for
// character, so the "\r" line breaks are part of the expected text.
const QString kBackupQuestion = QStringLiteral(
    "Der Zielordner existiert bereits. Sollen\rmöglicherweise bereits vorhandene "
    "Dateien\rüberschrieben werden?");
// The success messages that Backup, Restore, Import and Export show last. Tests compare texts()
// against them, so any change of wording in the program has to be made here as well.
const QString kBackedUp = QStringLiteral("Die Daten wurden erfolgreich gesichert!");
const QString kRestored = QStringLiteral("Die Daten wurden erfolgreich rückgesichert!");
const QString kImported = QStringLiteral("Die Daten wurden erfolgreich importiert!");
const QString kExported = QStringLiteral("Die Daten wurden erfolgreich exportiert!");
// restoreWithoutSettingsStops expects this message for a source that holds remdata.mwk and
// users.mwk but no appdata.mwk. A folder without the settings file therefore counts as having no
// user files at all.
const QString kNoRestoreFiles = QStringLiteral(
    "Der Quellordner enthält keine Benutzer-\rdateien von Merkwerk.\r\rDie Rücksicherung wurde "
    "abgebrochen!");
// importNeedsUserList expects this message for a folder that has appdata.mwk but no users.mwk. An
// import source is recognised by its user list, not by the data files.
const QString kNoImportFiles = QStringLiteral(
    "Der Importordner enthält keine Benutzer-\rdateien von Merkwerk.\r\rDer Import wurde "
    "abgebrochen!");

using Files = QMap<QString, QByteArray>;

// Anna is signed in with a few files; a calendar module's save writes
// "caldata.mwk", as the calendar's deferred save does.
struct BackupFixture : CoreFixture {
    // Members are initialised in declaration order, so hooks, calendar and backup all exist before
    // the constructor body sets AppData_Path and signs Anna in. The calendar hook's callbacks let
    // each test see when a save, a reload or a sign-out happens.
    HookModules hooks{session};
    HookModule& calendar = hooks.plug(ModuleSlot::Calendar);
    BackupAdmin backup{session};
    // Counts calendar reloads. The constructor zeroes it after its own Load_Data, so only reloads
    // caused by the code under test are counted.
    int loads = 0;
    int signOuts = 0;
    // The bytes the calendar's save writes. Tests change them before Backup or Restore to show
    // which calendar state the copy holds, and so whether the save ran first.
    QByteArray calendarText = "calendar now";

    BackupFixture() {
        session.AppData_Path = path(QStringLiteral("app/"));
        QDir().mkpath(session.AppData_Path);
        // Writes through session.dataFile, so the file lands in whatever data folder the session
        // uses when the save runs.
        calendar.onSave = [this] {
            WriteBytes(session.dataFile(QStringLiteral("caldata.mwk")), calendarText);
        };
        calendar.onLoad = [this] { ++loads; };
        calendar.onSignOut = [this] { ++signOuts; };
        signIn(QStringLiteral("Anna"), data());
        // Anna's starting files: a .bak and an .err next to the .mwk files. Together they show
        // which endings the code treats as user files.
        touch(data() + QStringLiteral("remdata.mwk"), "reminders");
        touch(data() + QStringLiteral("remdata.bak"), "reminders before");
        touch(data() + QStringLiteral("notdata.mwk"), "notes");
        touch(data() + QStringLiteral("notdata.err"), "damaged notes");
        // Load_Data has to run after the files are in place and after signIn, because it works on
        // the signed-in user's folder.
        session.Load_Data();  // settings default, "active.mwk" made
        // Writes appdata.mwk, so Anna's folder holds a settings file. Restore and backup tests
        // rely on that file existing.
        session.Save_Settings();
        // Load_Data above may have fired the calendar's onLoad. Zeroing here keeps that call out
        // of the count.
        loads = 0;
        prompter.clear();
        // TestTransferFault is a shared hook. Clearing it here and in the destructor keeps a fault
        // installed by one test from reaching the next.
        TestTransferFault() = {};
    }
    ~BackupFixture() { TestTransferFault() = {}; }

    // Anna's data folder, users/anna/ under the temporary folder, with a trailing "/" so that file
    // names can be appended directly.
    QString data() const { return folder(QStringLiteral("anna")); }

    // Every plain file of a folder with its bytes.
    static Files snapshot(const QString& folderPath) {
        Files files;
        for (const QString& name : QDir(folderPath).entryList(QDir::Files | QDir::Hidden)) {
            files.insert(name, ReadBytes(folderPath + QLatin1Char('/') + name));
        }
        return files;
    }
    // The texts of all messages shown so far, in the order they appeared.
    QStringList texts() const {
        QStringList t;
        for (const auto& shown : prompter.shown()) {
            t << shown.text;
        }
        return t;
    }
    // A backup folder as a backup of another state leaves it.
    QString makeSource(const QString& name, const Files& files) {
        const QString f = path(name + QLatin1Char('/'));
        QDir().mkpath(f);
        for (auto it = files.cbegin(); it != files.cend(); ++it) {
            WriteBytes(f + it.key(), it.value());
        }
        return f;
    }
};

}  // namespace

class BackupTest : public QObject {
    Q_OBJECT
  private slots:
    void userFilesAreMwkAndBakOnly();
    void foldersOverlap_data();
    void foldersOverlap();
    void backupIntoNewFolder();
    void backupIntoExistingFolder_data();
    void backupIntoExistingFolder();
    void backupRefusesDataFolder_data();
    void backupRefusesDataFolder();
    void backupReportsFailedCopy();
    void restoreWithoutSettingsStops();
    void restoreReplacesFiles();
    void restoreKeepsCalendarMissingInSource();
    void restoreFailingCopyChangesNothing();
    void restoreFailingSwapPutsFilesBack();
    void restoreRefusesDataFolderAsSource();
    void importNeedsUserList();
    void importOfPortableCopy();
    void exportWritesPortableCopy_data();
    void exportWritesPortableCopy();
    void autorunText();
    void interruptedReplaceIsUndoneOrCompleted_data();
    void interruptedReplaceIsUndoneOrCompleted();
};

// UserFiles is expected to list only .mwk and .bak plain files, sorted by name. It skips the
// folder called folder.mwk, other.txt and notdata.err.
void BackupTest::userFilesAreMwkAndBakOnly() {
    BackupFixture f;
    QDir().mkpath(f.data() + QStringLiteral("folder.mwk"));
    CoreFixture::touch(f.data() + QStringLiteral("other.txt"));
    QCOMPARE(UserFiles(f.data()), QStringList({"active.mwk", "appdata.mwk", "notdata.mwk",
                                               "remdata.bak", "remdata.mwk"}));
}

// Paths are relative to the temporary folder. The rows require a folder comparison, not a string
// one. A trailing slash makes no difference, a folder not yet made still counts, "anna2" does not
// contain "anna", and a link is followed to its target.
void BackupTest::foldersOverlap_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("overlap");
    QTest::newRow("same") << "users/anna"
                          << "users/anna/" << true;
    QTest::newRow("inside") << "users/anna/backup"
                            << "users/anna" << true;
    QTest::newRow("containing") << "users"
                                << "users/anna" << true;
    QTest::newRow("not yet made, inside") << "users/anna/new/deeper"
                                          << "users/anna" << true;
    QTest::newRow("sibling with common prefix") << "users/anna2"
                                                << "users/anna" << false;
    // foldersOverlap makes "link" a symbolic link to Anna's folder, so link/x lies inside that
    // folder even though the paths share no prefix.
    QTest::newRow("through a link") << "link/x"
                                    << "users/anna" << true;
    QTest::newRow("apart") << "backup"
                           << "users/anna" << false;
}

void BackupTest::foldersOverlap() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, overlap);
    BackupFixture f;
    QFile::link(f.data(), f.path(QStringLiteral("link")));
    QCOMPARE(FoldersOverlap(f.path(a), f.path(b)), overlap);
}

void BackupTest::backupIntoNewFolder() {
    BackupFixture f;
    f.calendarText = "calendar as it is now";
    const QString target = f.path(QStringLiteral("backups/today/"));
    // The target folder does not exist yet, so no question is asked. The only message expected is
    // the information message with the caption "Merkwerk".
    QVERIFY(f.backup.Backup(target));
    QCOMPARE(f.texts(), QStringList{kBackedUp});
    QCOMPARE(f.prompter.shown().first().icon, Prompter::Icon::Information);
    QCOMPARE(f.prompter.shown().first().caption, QStringLiteral("Merkwerk"));
    const Files copy = BackupFixture::snapshot(target);
    // The .bak files too, never the marker or the error file; the calendar
    // and the settings as they were saved just before.
    QCOMPARE(copy.keys(), QStringList({"appdata.bak", "appdata.mwk", "caldata.mwk", "notdata.mwk",
                                       "remdata.bak", "remdata.mwk"}));
    QCOMPARE(copy.value(QStringLiteral("caldata.mwk")), QByteArray("calendar as it is now"));
    QCOMPARE(copy.value(QStringLiteral("remdata.bak")), QByteArray("reminders before"));
    QCOMPARE(copy.value(QStringLiteral("appdata.mwk")),
             ReadBytes(f.data() + QStringLiteral("appdata.mwk")));
}

void BackupTest::backupIntoExistingFolder_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("No changes nothing") << false;
    QTest::newRow("Yes replaces the old files") << true;
}

// Old .mwk and .bak files in the target are replaced only after a Yes. Files with other endings
// and subfolders are kept either way.
void BackupTest::backupIntoExistingFolder() {
    QFETCH(bool, yes);
    BackupFixture f;
    const Files old{{"old.mwk", "old"},
                    {"old.bak", "old copy"},
                    {"remdata.mwk", "old rem"},
                    {"readme.txt", "keep"},
                    {"old.err", "keep too"}};
    const QString target = f.makeSource(QStringLiteral("backup"), old);
    // A subfolder with a user-file ending. It has to survive the Yes path, because only plain
    // files are removed.
    QDir().mkpath(target + QStringLiteral("sub.mwk"));
    const Files before = BackupFixture::snapshot(f.data());
    // Queues the answer the scripted prompter gives to the question.
    f.prompter.script(yes ? Prompter::Yes : Prompter::No);

    QCOMPARE(f.backup.Backup(target), yes);
    QCOMPARE(f.prompter.shown().first().text, kBackupQuestion);
    QCOMPARE(f.prompter.shown().first().icon, Prompter::Icon::Question);
    const Files after = BackupFixture::snapshot(target);
    if (!yes) {
        // No leaves the target exactly as it was. Only the question is shown, and Anna's folder is
        // unchanged, even though the calendar's save might have written to it.
        QCOMPARE(after, old);
        QCOMPARE(f.prompter.shown().size(), 1);
        QCOMPARE(BackupFixture::snapshot(f.data()), before);
        return;
    }
    // Yes removes old.mwk and old.bak, keeps readme.txt and old.err, and overwrites remdata.mwk
    // with Anna's current bytes.
    QCOMPARE(f.texts().last(), kBackedUp);
    QVERIFY(!after.contains(QStringLiteral("old.mwk")));
    QVERIFY(!after.contains(QStringLiteral("old.bak")));
    QCOMPARE(after.value(QStringLiteral("readme.txt")), QByteArray("keep"));
    QCOMPARE(after.value(QStringLiteral("old.err")), QByteArray("keep too"));
    QCOMPARE(after.value(QStringLiteral("remdata.mwk")), QByteArray("reminders"));
    QVERIFY(QFileInfo(target + QStringLiteral("sub.mwk")).isDir());
}

// Each row is refused with a single warning. The empty string and "C:\\" are passed as they are,
// without the temporary folder in front.
void BackupTest::backupRefusesDataFolder_data() {
    QTest::addColumn<QString>("target");
    QTest::newRow("the data folder") << "users/anna";
    QTest::newRow("inside it") << "users/anna/backup";
    QTest::newRow("containing it") << "users";
    QTest::newRow("no folder chosen") << "";
    QTest::newRow("not a full path") << "C:\\";
}

void BackupTest::backupRefusesDataFolder() {
    QFETCH(QString, target);
    BackupFixture f;
    const Files before = BackupFixture::snapshot(f.data());
    const QString folder =
        target.isEmpty() || target.startsWith(QLatin1String("C:")) ? target : f.path(target);
    QVERIFY(!f.backup.Backup(folder));
    QCOMPARE(f.prompter.shown().size(), 1);
    QCOMPARE(f.prompter.shown().first().icon, Prompter::Icon::Warning);
    QCOMPARE(BackupFixture::snapshot(f.data()), before);
    // A refused target inside the data folder must not even be created.
    QVERIFY(!QFileInfo::exists(f.data() + QStringLiteral("backup")));
}

void BackupTest::backupReportsFailedCopy() {
    BackupFixture f;
    // The fault hook returns true for the step and file that should fail. Here only the copy of
    // notdata.mwk fails.
    TestTransferFault() = [](TransferStep step, const QString& name) {
        return step == TransferStep::Copy && name == QLatin1String("notdata.mwk");
    };
    const QString target = f.path(QStringLiteral("backup/"));
    QVERIFY(!f.backup.Backup(target));
    QCOMPARE(f.prompter.shown().size(), 1);
    const QString text = f.texts().first();
    // The failed file is named on its own line of the message.
    QVERIFY2(text.contains(QStringLiteral("\rnotdata.mwk")), qPrintable(text));
    QVERIFY(!text.contains(kBackedUp));
    QVERIFY(!QFileInfo::exists(target + QStringLiteral("notdata.mwk")));
    // remdata.mwk, which sorts after the failed file, is still copied. The backup goes on past a
    // failed file and reports it at the end instead of stopping.
    QCOMPARE(ReadBytes(target + QStringLiteral("remdata.mwk")), QByteArray("reminders"));
}

void BackupTest::restoreWithoutSettingsStops() {
    BackupFixture f;
    const QString source =
        f.makeSource(QStringLiteral("src"), {{"remdata.mwk", "new"}, {"users.mwk", "u"}});
    const Files before = BackupFixture::snapshot(f.data());
    QVERIFY(!f.backup.Restore(source));
    QCOMPARE(f.texts(), QStringList{kNoRestoreFiles});
    QCOMPARE(BackupFixture::snapshot(f.data()), before);
    QCOMPARE(f.loads, 0);
}

// The source holds extra files. After the restore, users.mwk, handle.mwk and x.err must not
// arrive, notdata.mwk (missing from the source) must be gone, and notdata.err stays. A
// confirmation question comes first, then one sign-out, one reload and the success message.
void BackupTest::restoreReplacesFiles() {
    BackupFixture f;
    const QByteArray settings = ReadBytes(f.data() + QStringLiteral("appdata.mwk"));
    const QString source =
        f.makeSource(QStringLiteral("src"), {{"appdata.mwk", settings},
                                             {"remdata.mwk", "restored reminders"},
                                             {"idedata.bak", "old ideas"},
                                             {"caldata.mwk", "restored calendar"},
                                             {"active.mwk", ""},
                                             {"users.mwk", "someone else's list"},
                                             {"handle.mwk", "another window"},
                                             {"x.err", "damaged"}});
    QVERIFY(f.backup.Restore(source));
    QCOMPARE(f.texts().size(), 2);
    QCOMPARE(f.prompter.shown().first().icon, Prompter::Icon::Question);
    QCOMPARE(f.texts().last(), kRestored);
    QCOMPARE(f.signOuts, 1);
    QCOMPARE(f.loads, 1);
    const Files after = BackupFixture::snapshot(f.data());
    QCOMPARE(after.keys(), QStringList({"active.mwk", "appdata.mwk", "caldata.mwk", "idedata.bak",
                                        "notdata.err", "remdata.mwk"}));
    QCOMPARE(after.value(QStringLiteral("remdata.mwk")), QByteArray("restored reminders"));
    QCOMPARE(after.value(QStringLiteral("caldata.mwk")), QByteArray("restored calendar"));
    QCOMPARE(after.value(QStringLiteral("notdata.err")), QByteArray("damaged notes"));
    // No working folders are left behind.
    QCOMPARE(QDir(f.data()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
}

// The source holds only the settings. The result keeps the calendar as it was saved just before,
// while remdata.mwk, absent from the source, is removed.
void BackupTest::restoreKeepsCalendarMissingInSource() {
    BackupFixture f;
    f.calendarText = "calendar just before";
    const QString source =
        f.makeSource(QStringLiteral("src"),
                     {{"appdata.mwk", ReadBytes(f.data() + QStringLiteral("appdata.mwk"))}});
    QVERIFY(f.backup.Restore(source));
    QCOMPARE(ReadBytes(f.data() + QStringLiteral("caldata.mwk")),
             QByteArray("calendar just before"));
    QVERIFY(!QFileInfo::exists(f.data() + QStringLiteral("remdata.mwk")));
}

// The copy of remdata.mwk out of the source fails. Anna's folder must be byte for byte as before,
// without a sign-out or reload. The message names only the failed file.
void BackupTest::restoreFailingCopyChangesNothing() {
    BackupFixture f;
    const QString source = f.makeSource(
        QStringLiteral("src"),
        {{"appdata.mwk", "settings"}, {"notdata.mwk", "new notes"}, {"remdata.mwk", "new rem"}});
    const Files before = BackupFixture::snapshot(f.data());
    TestTransferFault() = [](TransferStep step, const QString& name) {
        return step == TransferStep::Copy && name == QLatin1String("remdata.mwk");
    };
    QVERIFY(!f.backup.Restore(source));
    QCOMPARE(BackupFixture::snapshot(f.data()), before);
    QCOMPARE(f.signOuts, 0);
    QCOMPARE(f.loads, 0);
    const QString text = f.texts().last();
    QVERIFY2(text.contains(QStringLiteral("\rremdata.mwk")), qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("notdata.mwk")));
    QCOMPARE(QDir(f.data()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
}

// Once the copying has worked, a failure while swapping files in must put the old files back and
// sign Anna in again with them.
void BackupTest::restoreFailingSwapPutsFilesBack() {
    BackupFixture f;
    const QString source = f.makeSource(
        QStringLiteral("src"),
        {{"appdata.mwk", "settings"}, {"notdata.mwk", "new notes"}, {"remdata.mwk", "new rem"}});
    // What the restore saves first is on disk already: the files stay as they are.
    f.session.flushModules();
    // Saved beforehand so that the restore's own saves write the same bytes and the before
    // snapshot can match exactly.
    f.session.Save_Settings();
    const Files before = BackupFixture::snapshot(f.data());
    int moves = 0;
    // moves is captured by reference and counts the moves of remdata.mwk. Move 1 puts the old file
    // aside; move 2, bringing the new one in, fails.
    TestTransferFault() = [&moves](TransferStep step, const QString& name) {
        // Moving the old files aside works; the second new file fails.
        return step == TransferStep::Move && name == QLatin1String("remdata.mwk") && ++moves == 2;
    };
    QVERIFY(!f.backup.Restore(source));
    QCOMPARE(BackupFixture::snapshot(f.data()), before);
    QCOMPARE(f.loads, 1);  // signed in again with the old files
    QVERIFY(f.texts().last().contains(QStringLiteral("\rremdata.mwk")));
}

void BackupTest::restoreRefusesDataFolderAsSource() {
    BackupFixture f;
    const Files before = BackupFixture::snapshot(f.data());
    // Anna's own folder as the source is refused with one message and no change.
    QVERIFY(!f.backup.Restore(f.data()));
    QCOMPARE(f.prompter.shown().size(), 1);
    QCOMPARE(BackupFixture::snapshot(f.data()), before);
}

void BackupTest::importNeedsUserList() {
    BackupFixture f;
    const QString source =
        f.makeSource(QStringLiteral("usb"), {{"appdata.mwk", "settings"}, {"remdata.mwk", "rem"}});
    const Files before = BackupFixture::snapshot(f.data());
    QVERIFY(!f.backup.Import(source));
    QCOMPARE(f.texts(), QStringList{kNoImportFiles});
    QCOMPARE(BackupFixture::snapshot(f.data()), before);
}

// The export writes a portable copy to the stick folder. Import then has to take the changed data
// but not the copy's window file, its user list or its program file.
void BackupTest::importOfPortableCopy() {
    BackupFixture f;
    // A portable copy made by the export, then changed on the stick.
    const QString usb = f.path(QStringLiteral("stick/merkwerk/"));
    f.backup.setExecutableFile(f.exe());
    CoreFixture::touch(f.exe(), "program");
    // Every path reports the stick as its mount root, so the export writes its autorun file there.
    f.backup.setMountRootOf([&f](const QString&) { return f.path(QStringLiteral("stick")); });
    QVERIFY(f.backup.Export(usb));
    WriteBytes(usb + QStringLiteral("remdata.mwk"), "changed on the way");
    WriteBytes(usb + QStringLiteral("handle.mwk"), "the portable copy's window");
    // Kept to show that the import leaves the user list in the app data folder unchanged.
    const QByteArray userList = ReadBytes(f.session.AppData_Path + QStringLiteral("users.mwk"));
    f.prompter.clear();

    QVERIFY(f.backup.Import(usb));
    QCOMPARE(f.texts().last(), kImported);
    // The first message is the question that mentions the import folder, before anything is
    // replaced.
    QVERIFY(f.texts().first().contains(QStringLiteral("Importordners")));
    QCOMPARE(ReadBytes(f.data() + QStringLiteral("remdata.mwk")), QByteArray("changed on the way"));
    QVERIFY(!QFileInfo::exists(f.data() + QStringLiteral("users.mwk")));
    QVERIFY(!QFileInfo::exists(f.data() + QStringLiteral("handle.mwk")));
    QVERIFY(!QFileInfo::exists(f.data() + QStringLiteral("mwerk_usb")));
    QCOMPARE(ReadBytes(f.session.AppData_Path + QStringLiteral("users.mwk")), userList);
    QCOMPARE(f.session.Current_User, QStringLiteral("Anna"));
}

// relative is the target's path below the stick root with a trailing "/". It is empty when the
// target is the root itself, and spaces are kept as they are.
void BackupTest::exportWritesPortableCopy_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QByteArray>("relative");
    QTest::newRow("one level below the root") << "stick/merkwerk" << QByteArray("merkwerk/");
    QTest::newRow("the root itself") << "stick" << QByteArray();
    QTest::newRow("two levels") << "stick/a b/c" << QByteArray("a b/c/");
}

void BackupTest::exportWritesPortableCopy() {
    QFETCH(QString, folder);
    QFETCH(QByteArray, relative);
    BackupFixture f;
    f.session.Current_Pass = QStringLiteral("geheim");
    CoreFixture::touch(f.exe(), "the program");
    f.backup.setExecutableFile(f.exe());
    // Paths outside the stick have no mount root and get an empty string.
    f.backup.setMountRootOf([&f](const QString& path) {
        const QString root = f.path(QStringLiteral("stick"));
        return path.startsWith(root) ? root : QString();
    });
    const QString target = f.path(folder);
    QVERIFY(f.backup.Export(target));
    QCOMPARE(f.texts(), QStringList{kExported});
    const QString exe = WithSlash(target) + QStringLiteral("mwerk_usb");
    QCOMPARE(ReadBytes(exe), QByteArray("the program"));
    QVERIFY(QFileInfo(exe).isExecutable());
    // The exported user list holds only Anna, with her current password and the status "aktiv".
    const UserFile users = ReadUserFile(WithSlash(target) + QStringLiteral("users.mwk"));
    QCOMPARE(users.users.size(), 1);
    QCOMPARE(users.users.first().name, QStringLiteral("Anna"));
    QCOMPARE(users.users.first().c_Pass, QStringLiteral("geheim"));
    QCOMPARE(users.users.first().status, QStringLiteral("aktiv"));
    // autorun.inf sits at the mount root with CRLF line ends. Each entry points to the program
    // through the relative path.
    QCOMPARE(ReadBytes(f.path(QStringLiteral("stick/autorun.inf"))),
             "[autorun]\r\nOPEN=" + relative + "mwerk_usb\r\nICON=" + relative +
                 "mwerk_usb\r\nACTION=" + relative + "mwerk_usb\r\n");
    // .bak files travel with the export; active.mwk does not.
    QVERIFY(QFileInfo::exists(WithSlash(target) + QStringLiteral("remdata.bak")));
    QVERIFY(!QFileInfo::exists(WithSlash(target) + QStringLiteral("active.mwk")));
}

void BackupTest::autorunText() {
    // With an empty relative path, each entry names the program directly.
    QCOMPARE(BackupAdmin::AutorunText(QString()),
             QByteArray("[autorun]\r\nOPEN=mwerk_usb\r\nICON=mwerk_usb\r\nACTION=mwerk_usb\r\n"));
}

// A restore ended by force (the process killed) leaves its working folders;
// the next start undoes it while old files were still to be put aside or new
// ones to be moved in, and completes it once every new file was in place.
void BackupTest::interruptedReplaceIsUndoneOrCompleted_data() {
    // data is the data folder as the interruption left it. folder is the working folder, whose
    // prefix marks the stage. left is that folder's content, and expected is the data folder after
    // recovery.
    QTest::addColumn<Files>("data");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<Files>("left");
    QTest::addColumn<Files>("expected");
    const Files old{{"a.mwk", "old a"}, {"b.mwk", "old b"}, {"active.mwk", "marker"}};
    // b.mwk was already moved aside. Undoing moves it back.
    QTest::newRow("moving aside") << Files{{"a.mwk", "old a"}, {"active.mwk", "marker"}}
                                  << ".previous-x1" << Files{{"b.mwk", "old b"}} << old;
    // .names lists the old files. Undoing drops the new a.mwk, c.mwk and appdata.mwk and brings
    // the old files back.
    QTest::newRow("moving in") << Files{{"a.mwk", "new a"},
                                        {"c.mwk", "new c"},
                                        {"appdata.mwk", "written at sign-out"},
                                        {"active.mwk", "marker"}}
                               << ".aside-x1"
                               << Files{{"a.mwk", "old a"},
                                        {"b.mwk", "old b"},
                                        {".names", "a.mwk\nb.mwk\n"}}
                               << old;
    // a.mwk is already back, but c.mwk is still there. Recovery finishes the undo.
    QTest::newRow("rolled back in part")
        << Files{{"a.mwk", "old a"}, {"c.mwk", "new c"}, {"active.mwk", "marker"}} << ".aside-x1"
        << Files{{"b.mwk", "old b"}, {".names", "a.mwk\nb.mwk\n"}} << old;
    const Files now{{"a.mwk", "new a"}, {"c.mwk", "new c"}, {"active.mwk", "marker"}};
    // Every new file is in place, so recovery keeps them and throws the old copies away.
    QTest::newRow("all in place") << now << ".done-x1"
                                  << Files{{"a.mwk", "old a"}, {"b.mwk", "old b"}} << now;
    // Nothing was replaced yet, so only the staging folder goes.
    QTest::newRow("staging only") << old << ".staging-x1" << Files{{"a.mwk", "new a"}} << old;
}

void BackupTest::interruptedReplaceIsUndoneOrCompleted() {
    QFETCH(Files, data);
    QFETCH(QString, folder);
    QFETCH(Files, left);
    QFETCH(Files, expected);
    // A bare folder without a fixture: recovery needs only the folder path.
    QTemporaryDir dir;
    const QString d = dir.path() + QLatin1Char('/');
    for (auto it = data.cbegin(); it != data.cend(); ++it) {
        QVERIFY(WriteBytes(d + it.key(), it.value()));
    }
    QVERIFY(QDir().mkpath(d + folder));
    for (auto it = left.cbegin(); it != left.cend(); ++it) {
        QVERIFY(WriteBytes(d + folder + QLatin1Char('/') + it.key(), it.value()));
    }
    // Every row expects an empty list from the recovery.
    QCOMPARE(RecoverInterruptedReplace(d, BackupAdmin::neverCopiedIn()), QStringList());
    QCOMPARE(BackupFixture::snapshot(d), expected);
    // No working folder may remain in any row.
    QCOMPARE(QDir(d).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

QTEST_GUILESS_MAIN(BackupTest)
#include "tst_Backup.moc"

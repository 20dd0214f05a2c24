// The "Datensicherung" and "USB" tabs: fields, dialogs, buttons, the progress
// bar while files are copied, and the folder fields in the settings.
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include "core/BackupAdmin.h"
#include "core/DataTransfer.h"
#include "core/ui/BackupTab.h"
#include "core/ui/FolderField.h"
#include "core/ui/UsbTab.h"
#include "support/SessionFixture.h"
#include "support/TestFiles.h"

using namespace mw;
using namespace mw::test;

namespace {

// Extends the session fixture with a second temporary folder to copy into, plus one backup tab and
// one USB tab, both built on the same session. Members start up in declaration order, so both tabs
// already exist when the constructor body calls Load_Data and can take up the loaded state.
struct TabsFixture : SessionFixture {
    QTemporaryDir other;
    BackupTab backupTab{session};
    UsbTab usbTab{session};

    // Logs a user in, loads the data and writes a small reminders file for the copies to carry. It
    // saves the settings and then clears the prompter, so each test sees only the messages its own
    // actions raise.
    TabsFixture() {
        session.Current_User = QStringLiteral("Anna");
        session.Load_Data();
        WriteBytes(session.dataFile(QStringLiteral("remdata.mwk")), "reminders");
        session.Save_Settings();
        prompter.clear();
        // The fault hook is reset here and in the destructor because a test's hook captures that
        // test's locals by reference and must not run in a later test.
        TestTransferFault() = {};
    }
    ~TabsFixture() { TestTransferFault() = {}; }
    // Builds a copy target under the second folder with a trailing slash, so "b" gives
    // "<other>/b/". The tests append file names straight onto it.
    QString target(const QString& name) const { return other.path() + '/' + name + '/'; }
    // Gathers the text of every QLabel below the widget, nested ones included, so the text checks
    // do not depend on how the tab is laid out.
    QStringList labels(QWidget* w) const {
        QStringList t;
        for (QLabel* l : w->findChildren<QLabel*>()) {
            t << l->text();
        }
        return t;
    }
};

}  // namespace

class TestBackupTabs : public QObject {
    Q_OBJECT
  private slots:
    void texts();
    void folderDialog();
    void backupButtonCopiesWithProgress();
    void restoreButtonBringsFilesBack();
    void foldersKeptInSettings();
    void usbTabDisabledInPortableCopy();
};

void TestBackupTabs::texts() {
    TabsFixture f;
    const QStringList backup = f.labels(&f.backupTab);
    for (const char* text :
         {"Backup", "Restore", "Zielordner:", "Quellordner:",
          "Achtung: Alle Benutzerdateien und Einstellungen des aktuell angemeldeten Benutzers "
          "werden hierbei überschrieben!"}) {
        // The expected text doubles as the failure message, so a failing run names the label that
        // is missing.
        QVERIFY2(backup.contains(QString::fromUtf8(text)), text);
    }
    QCOMPARE(f.backupTab.backupButton()->text(), QStringLiteral("Backup starten"));
    QCOMPARE(f.backupTab.restoreButton()->text(), QStringLiteral("Restore starten"));
    const QStringList usb = f.labels(&f.usbTab);
    for (const char* text : {"USB-Import/-Export", "Import von:", "Export nach:",
                             "Importiert die Benutzerdaten des aktuellen Benutzers von einem "
                             "USB-Stick.",
                             "Exportiert die Benutzerdaten des aktuellen Benutzers auf einen "
                             "USB-Stick."}) {
        QVERIFY2(usb.contains(QString::fromUtf8(text)), text);
    }
    QCOMPARE(f.usbTab.importButton()->text(), QStringLiteral("Importieren"));
    QCOMPARE(f.usbTab.exportButton()->text(), QStringLiteral("Exportieren"));
    QCOMPARE(f.usbTab.exportFolder()->dialogTitle(),
             QStringLiteral("Bitte wählen Sie den Ordner, in den die aktuellen Benutzerdateien "
                            "exportiert werden sollen:"));
    // isVisibleTo judges visibility relative to the tab, so this works without showing any window:
    // the bar stays hidden until a copy runs.
    QVERIFY(!f.backupTab.progressBar()->isVisibleTo(&f.backupTab));
}

void TestBackupTabs::folderDialog() {
    TabsFixture f;
    QString askedTitle;
    // The chooser replaces the folder dialog. It gets the dialog title, which is captured here for
    // the check below, and returns a fixed path without a trailing slash.
    f.backupTab.backupFolder()->setChooser([&](const QString& title, const QString&) {
        askedTitle = title;
        return QStringLiteral("/media/stick/sicherung");
    });
    f.backupTab.backupFolder()->button()->click();
    QCOMPARE(askedTitle, QStringLiteral("Bitte wählen Sie den Ordner, in den die Benutzerdateien "
                                        "des aktuellen Benutzers gesichert werden sollen:"));
    // The field stores the chosen path with a trailing slash added.
    QCOMPARE(f.backupTab.backupFolder()->folder(), QStringLiteral("/media/stick/sicherung/"));
    // Cancelled: the field keeps its folder.
    f.backupTab.backupFolder()->setChooser(
        [](const QString&, const QString&) { return QString(); });
    // choose() goes through the same chooser as the button. An empty answer counts as a cancel, so
    // the folder from the previous choice must stay.
    f.backupTab.backupFolder()->choose();
    QCOMPARE(f.backupTab.backupFolder()->folder(), QStringLiteral("/media/stick/sicherung/"));
}

void TestBackupTabs::backupButtonCopiesWithProgress() {
    TabsFixture f;
    // A file large enough to be copied in several pieces.
    WriteBytes(f.session.dataFile(QStringLiteral("notdata.mwk")), QByteArray(3 << 20, 'n'));
    f.backupTab.backupFolder()->setFolder(f.target(QStringLiteral("b")));
    bool barShown = false;
    bool buttonsOff = false;
    // The hook runs while the copy is under way, so it records the state of the bar and the
    // buttons mid-copy. It returns false, and the test then expects a complete, successful backup.
    TestTransferFault() = [&](TransferStep, const QString&) {
        barShown = f.backupTab.progressBar()->isVisibleTo(&f.backupTab);
        buttonsOff =
            !f.backupTab.backupButton()->isEnabled() && !f.backupTab.restoreButton()->isEnabled();
        return false;
    };
    // click() runs the whole backup before it returns. That is why the bar can already be checked
    // as hidden and the buttons as enabled again right afterwards.
    f.backupTab.backupButton()->click();
    QVERIFY(barShown);
    QVERIFY(buttonsOff);
    QVERIFY(!f.backupTab.progressBar()->isVisibleTo(&f.backupTab));
    QVERIFY(f.backupTab.backupButton()->isEnabled());
    QCOMPARE(f.prompter.shown().last().text,
             QStringLiteral("Die Daten wurden erfolgreich gesichert!"));
    QCOMPARE(ReadBytes(f.target(QStringLiteral("b")) + QStringLiteral("remdata.mwk")),
             QByteArray("reminders"));
    // 3 << 20 is 3,145,728 bytes, the size written above, so the piecewise copy must have
    // delivered every byte.
    QCOMPARE(QFileInfo(f.target(QStringLiteral("b")) + QStringLiteral("notdata.mwk")).size(),
             qint64(3 << 20));
}

void TestBackupTabs::restoreButtonBringsFilesBack() {
    TabsFixture f;
    f.backupTab.backupFolder()->setFolder(f.target(QStringLiteral("b")));
    // Backs up to folder "b" and then overwrites the live reminders file. The restore can only
    // pass by bringing the backed-up content "reminders" back.
    f.backupTab.Button_Benutzer_BackupClick();
    WriteBytes(f.session.dataFile(QStringLiteral("remdata.mwk")), "changed");
    f.backupTab.restoreFolder()->setFolder(f.target(QStringLiteral("b")));
    // Clearing the prompter here makes last() below refer to the restore message and not the
    // backup one.
    f.prompter.clear();
    f.backupTab.Button_Benutzer_RestoreClick();
    QCOMPARE(f.prompter.shown().last().text,
             QStringLiteral("Die Daten wurden erfolgreich rückgesichert!"));
    QCOMPARE(ReadBytes(f.session.dataFile(QStringLiteral("remdata.mwk"))), QByteArray("reminders"));
    // The test also expects active.mwk to exist in the data folder after the restore.
    QVERIFY(QFileInfo::exists(f.session.dataFile(QStringLiteral("active.mwk"))));
}

void TestBackupTabs::foldersKeptInSettings() {
    TabsFixture f;
    f.backupTab.backupFolder()->setFolder(QStringLiteral("/srv/b/"));
    f.backupTab.restoreFolder()->setFolder(QStringLiteral("/srv/r/"));
    f.usbTab.importFolder()->setFolder(QStringLiteral("/media/i/"));
    f.usbTab.exportFolder()->setFolder(QStringLiteral("/media/e/"));
    f.session.Save_Settings();
    // Logging out resets the folder fields to their default, "C:\\". That proves the values
    // checked after Load_Data come from the settings saved on the line before.
    f.session.Exit_User(false);
    QCOMPARE(f.backupTab.backupFolder()->folder(), QStringLiteral("C:\\"));
    f.session.Load_Data();
    QCOMPARE(f.backupTab.backupFolder()->folder(), QStringLiteral("/srv/b/"));
    QCOMPARE(f.backupTab.restoreFolder()->folder(), QStringLiteral("/srv/r/"));
    QCOMPARE(f.usbTab.importFolder()->folder(), QStringLiteral("/media/i/"));
    QCOMPARE(f.usbTab.exportFolder()->folder(), QStringLiteral("/media/e/"));
}

void TestBackupTabs::usbTabDisabledInPortableCopy() {
    TabsFixture f;
    QVERIFY(f.usbTab.exportButton()->isEnabled());
    f.session.Portable = true;
    // Load_Data is run again after the flag is set so that the tabs take up the portable state.
    // Only the USB tab turns off; the backup button stays usable.
    f.session.Load_Data();
    QVERIFY(!f.usbTab.exportButton()->isEnabled());
    QVERIFY(!f.usbTab.importButton()->isEnabled());
    QVERIFY(!f.usbTab.exportFolder()->isEnabled());
    QVERIFY(f.backupTab.backupButton()->isEnabled());
}

QTEST_MAIN(TestBackupTabs)
#include "tst_BackupTabs.moc"

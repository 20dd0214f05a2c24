// The program's windows together: a backup from the "Datensicherung" tab, a
// changed note, and the restore that brings the note back as it was.
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

#include "core/Session.h"
#include "core/UserAdmin.h"
#include "core/ui/AdminPage.h"
#include "core/ui/BackupTab.h"
#include "core/ui/FolderField.h"
#include "core/ui/TFormMain.h"
#include "core/ui/TFormUser.h"
#include "notes/Notizen.h"
#include "notes/ui/NotesPage.h"
#include "notes/ui/NotesUi.h"
#include "support/ScriptedLoginDialog.h"
#include "support/SessionFixture.h"
#include "support/TestFiles.h"

using namespace mw;
using namespace mw::test;

namespace {

// A signed-in user "Anna" with the administration page and the notes module in one main window.
// Members are built in declaration order, so the main window, login dialog and user admin all
// exist before the user form that takes them.
struct Program : SessionFixture {
    TFormMain main{session};
    ScriptedLoginDialog login;
    UserAdmin admin{session, login};
    TFormUser userForm{admin, &main};
    AdminPage* adminPage = nullptr;
    std::unique_ptr<NotesUi> notes;

    // The paths are set and their folders made before the user is added and saved, and Load_Data
    // runs only after the admin page and the notes module exist.
    Program() {
        session.AppData_Path = dir.path() + QStringLiteral("/app/");
        session.Current_User = QStringLiteral("Anna");
        session.Current_Output = dir.path() + QStringLiteral("/anna/");
        QDir().mkpath(session.AppData_Path);
        QDir().mkpath(session.Current_Output);
        session.users().add(
            {QStringLiteral("Anna"), QStringLiteral("aktiv"), {{}, session.Current_Output}});
        admin.Save_Users();
        adminPage = new AdminPage(session, admin, userForm);
        main.setPageContent(MainPage::Verwaltung, adminPage);
        notes = std::make_unique<NotesUi>(session, main);
        session.Load_Data();
    }
    // Releases the notes module in the destructor body, before any member or the fixture base is
    // destroyed.
    ~Program() { notes.reset(); }

    // Walks every item of the notes tree, categories included, and collects its column-0 text.
    QStringList noteTitles() const {
        QStringList titles;
        QTreeWidget* view = notes->notesPage()->TreeView_Notizen();
        for (QTreeWidgetItemIterator it(view); *it; ++it) {
            titles << (*it)->text(0);
        }
        return titles;
    }
};

}  // namespace

class TestBackupRestore : public QObject {
    Q_OBJECT
  private slots:
    void backUpChangeRestore() {
        Program p;
        NoteEditorValues v;
        v.title = QStringLiteral("Einkauf für Müller");
        v.desc = QStringList{QStringLiteral("Milch"), QStringLiteral("Äpfel")};
        v.desktop = false;
        // A 1024 by 768 size is passed along with the editor values; a null result fails the test
        // at once.
        NoteNode* note = p.notes->notizen().storeFromEditor(v, QSize(1024, 768));
        QVERIFY(note);
        const QString id = note->rec->c_ClassID;
        // The data file's bytes right after the note was stored; the test later expects them to
        // differ after the rename and to match again after the restore.
        const QByteArray saved = ReadBytes(p.session.dataFile(QStringLiteral("notdata.mwk")));

        p.main.switchPage(MainPage::Verwaltung);
        BackupTab* tab = p.adminPage->backupTab();
        const QString backup = p.dir.path() + QStringLiteral("/sicherung/");
        // Backup and restore both use this one folder under the temporary directory.
        tab->backupFolder()->setFolder(backup);
        tab->backupButton()->click();
        QCOMPARE(p.prompter.shown().last().text,
                 QStringLiteral("Die Daten wurden erfolgreich gesichert!"));

        // The note changes after the backup.
        p.notes->notizen().renameInPlace(p.notes->notizen().findNote(id),
                                         QStringLiteral("Geändert"));
        QVERIFY(p.noteTitles().contains(QStringLiteral("Geändert")));
        QVERIFY(ReadBytes(p.session.dataFile(QStringLiteral("notdata.mwk"))) != saved);

        tab->restoreFolder()->setFolder(backup);
        // Cleared so that first() below is the restore's first box, not one left from the backup.
        p.prompter.clear();
        tab->restoreButton()->click();
        // The restore shows a question box before its success message.
        QCOMPARE(p.prompter.shown().first().icon, Prompter::Icon::Question);
        QCOMPARE(p.prompter.shown().last().text,
                 QStringLiteral("Die Daten wurden erfolgreich rückgesichert!"));

        // The note is back as it was, in memory, in the window and on disk.
        NoteNode* back = p.notes->notizen().findNote(id);
        QVERIFY(back);
        QCOMPARE(back->text, v.title);
        QCOMPARE(back->rec->c_Desc, v.desc);
        QVERIFY(p.noteTitles().contains(v.title));
        QVERIFY(!p.noteTitles().contains(QStringLiteral("Geändert")));
        QCOMPARE(ReadBytes(p.session.dataFile(QStringLiteral("notdata.mwk"))), saved);
        QVERIFY(QFileInfo::exists(p.session.dataFile(QStringLiteral("active.mwk"))));
        // The restored settings put the folder fields back as the backup held them.
        QCOMPARE(tab->backupFolder()->folder(), backup);
    }
};

QTEST_MAIN(TestBackupRestore)
#include "tst_BackupRestore.moc"

/*
 * Qt Test cases for NotesUi, which places the notes and ideas pages into the main window and
 * registers the notes, ideas and notepad modules with the session. The tests check the page
 * placement and module registration, that loading the notes module opens desktop-note windows and
 * that clearing it closes them, the main window's tray actions and wizard requests, and that
 * signing out saves pending notepad text. The Fixture holds a TFormMain and a NotesUi on one
 * session; load(slot) runs a module's load through the session, as the program does.
 */
#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include "core/Session.h"
#include "core/ui/TFormMain.h"
#include "notes/Ideen.h"
#include "notes/Notizblock.h"
#include "notes/Notizen.h"
#include "notes/ui/DesktopNotes.h"
#include "notes/ui/IdeasPage.h"
#include "notes/ui/NotesPage.h"
#include "notes/ui/NotesUi.h"
#include "notes/ui/TFormClipboard.h"
#include "notes/ui/TFormDesktopNote.h"
#include "notes/ui/TFormNote.h"
#include "storage/Clock.h"
#include "support/ScriptedPrompter.h"
#include "support/SessionFixture.h"

using namespace mw;

namespace {

// The program's main window with the notes windows wired in, for a user
// whose data folder holds a notes file with one desktop note.
struct Fixture : test::SessionFixture {
    // The main window is declared before NotesUi because NotesUi is built from it.
    TFormMain formMain{session};
    NotesUi ui{session, formMain};

    Fixture() : SessionFixture(QDateTime(QDate(2026, 3, 14), QTime(10, 0))) {
        session.Current_User = QStringLiteral("Anna");
    }
    // Runs the load of whatever module the session holds in that slot.
    void load(ModuleSlot slot) { session.module(slot)->load(); }
};

}  // namespace

class TestNotesUi : public QObject {
    Q_OBJECT
  private slots:
    void pagesAreInTheMainWindow();
    void loadOpensDesktopNotesAndDeleteAllClosesThem();
    void trayEntries();
    void signOutSavesTheNotepad();
};

void TestNotesUi::pagesAreInTheMainWindow() {
    Fixture f;
    // Each main-window page and each module slot holds the object that NotesUi owns.
    QCOMPARE(f.formMain.pageContent(MainPage::Notizen), f.ui.notesPage());
    QCOMPARE(f.formMain.pageContent(MainPage::Ideen), f.ui.ideasPage());
    QCOMPARE(f.session.module(ModuleSlot::Notizen), &f.ui.notizen());
    QCOMPARE(f.session.module(ModuleSlot::Ideen), &f.ui.ideen());
    QCOMPARE(f.session.module(ModuleSlot::Clipboard), &f.ui.notepad());
}

void TestNotesUi::loadOpensDesktopNotesAndDeleteAllClosesThem() {
    Fixture f;
    {
        // a notes file with a moved design-2 note and one kept off the desktop
        Session other(f.clock, f.prompter);
        other.Current_Output = f.session.Current_Output;
        Notizen notizen(other);
        notizen.Load_Notizen();
        NoteEditorValues v;
        v.title = QStringLiteral("Auf dem Desktop");
        v.design = 2;
        // Stores a design-2 note for a 1024×768 screen.
        notizen.storeFromEditor(v, QSize(1024, 768));
        // Places the first note at (33, 44), the position its desktop window must open at.
        notizen.notePlaced(notizen.tree().notesInOrder().first()->rec->c_ClassID, 33, 44);
        v.title = QStringLiteral("Nur hier");
        // The same editor values again, with the second note kept off the desktop.
        v.desktop = false;
        notizen.storeFromEditor(v, QSize(1024, 768));
        notizen.Save_Notizen();
    }
    // Loading through the session opens one window, at the stored position, for the desktop note
    // only.
    f.load(ModuleSlot::Notizen);
    const QList<TFormDesktopNote*> windows = f.ui.desktopNotes().windows();
    QCOMPARE(windows.size(), 1);
    QCOMPARE(windows.first()->pos(), QPoint(33, 44));
    QCOMPARE(windows.first()->shownDate(), QString());
    // Five top-level rows in the notes page tree after the load.
    QCOMPARE(f.ui.notesPage()->TreeView_Notizen()->topLevelItemCount(), 5);

    // Clearing the module deletes every note. Flushing deferred deletes lets the scheduled windows
    // actually go away before the count is checked.
    f.session.module(ModuleSlot::Notizen)->clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(f.ui.desktopNotes().windows().isEmpty());
    QCOMPARE(f.ui.notesPage()->TreeView_Notizen()->topLevelItemCount(), 0);
    // a load after the delete-all brings it back once
    f.load(ModuleSlot::Notizen);
    QCOMPARE(f.ui.desktopNotes().windows().size(), 1);
}

void TestNotesUi::trayEntries() {
    Fixture f;
    f.load(ModuleSlot::Notizen);
    f.load(ModuleSlot::Clipboard);
    QVERIFY(f.ui.notepad().isVisible());
    QVERIFY(f.formMain.notepadAction()->isChecked());

    // "Notizblock" unticked hides the notepad and stores it hidden
    f.formMain.notepadAction()->trigger();
    QVERIFY(!f.ui.notepad().isVisible());
    Notizblock stored(f.session);
    stored.Load_Clipboard();
    QVERIFY(!stored.Shown);
    f.formMain.notepadAction()->trigger();
    QVERIFY(f.ui.notepad().isVisible());

    // the close button unticks the tray item
    f.ui.notepad().Button_SchliessenClick();
    QVERIFY(!f.formMain.notepadAction()->isChecked());

    // "Assistent anzeigen" / "Notizen" opens the editor for a new note
    emit f.formMain.wizardRequested(Wizard::ToDo);
    QVERIFY(!f.ui.noteEditor().isVisible());
    emit f.formMain.wizardRequested(Wizard::Notizen);
    QVERIFY(f.ui.noteEditor().isVisible());
    QVERIFY(f.ui.notizen().Notizen_Change.isEmpty());
    // The first click moves to page two; the second one stores the note with the editor's
    // defaults.
    f.ui.noteEditor().Button_WeiterClick();
    f.ui.noteEditor().Button_WeiterClick();  // "Fertig": a note on the desktop
    QCOMPARE(f.ui.desktopNotes().windows().size(), 1);

    // "Notizen ausblenden"
    f.formMain.hideNotesAction()->trigger();
    QVERIFY(!f.ui.desktopNotes().windows().first()->isVisible());
    f.formMain.hideNotesAction()->trigger();
    QVERIFY(f.ui.desktopNotes().windows().first()->isVisible());
}

void TestNotesUi::signOutSavesTheNotepad() {
    Fixture f;
    f.load(ModuleSlot::Clipboard);
    f.ui.notepad().field(2)->setPlainText(QStringLiteral("noch nicht gespeichert"));
    // Typing has started the save timer, but nothing has been saved yet.
    QVERIFY(f.ui.notepad().Timer_Save()->isActive());
    // Signing out stops the timer and writes the pending text straight away.
    f.session.Exit_User(false);
    QVERIFY(!f.ui.notepad().Timer_Save()->isActive());
    Notizblock stored(f.session);
    stored.Load_Clipboard();
    QCOMPARE(stored.Notiz[2], QStringLiteral("noch nicht gespeichert"));
}

QTEST_MAIN(TestNotesUi)
#include "tst_NotesUi.moc"

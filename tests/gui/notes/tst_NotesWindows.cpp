/*
 * Qt Test cases for the note windows: the two-page TFormNote editor, the DesktopNotes manager of
 * TFormDesktopNote windows, and the NotesPage tree. The Fixture builds them on one Notizen model,
 * connects the desktop notes' edit request to the editor's change mode and loads the notes.
 * store() fills both editor pages and presses "Fertig". Results are read back from the model, from
 * a freshly loaded Notizen, from the history and from the window list. Deferred deletes are
 * flushed wherever windows are expected to be gone.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include "core/Session.h"
#include "notes/Notizen.h"
#include "notes/ui/DesktopNotes.h"
#include "notes/ui/NoteLink.h"
#include "notes/ui/NotesPage.h"
#include "notes/ui/TFormDesktopNote.h"
#include "notes/ui/TFormNote.h"
#include "storage/Clock.h"
#include "support/ScriptedPrompter.h"
#include "support/SessionFixture.h"

using namespace mw;

namespace {

// A signed-in user with an empty data folder and the windows of the notes.
struct Fixture : test::SessionFixture {
    // Declared in this order because the desktop notes and the editor are built from the model,
    // and the page from the model and the editor.
    Notizen notizen{session};
    DesktopNotes desktop{notizen};
    TFormNote editor{notizen};
    NotesPage page{notizen, editor};

    Fixture() : SessionFixture(QDateTime(QDate(2026, 3, 14), QTime(10, 0))) {
        session.Current_User = QStringLiteral("Anna");
        // A window's edit link leads through this connection to the editor's change mode.
        QObject::connect(&desktop, &DesktopNotes::editRequested, &editor, &TFormNote::openChange);
        // Loading here gives every test the default categories before it starts.
        notizen.Load_Notizen();
    }
    QString file() const { return session.dataFile(QStringLiteral("notdata.mwk")); }
    QList<HistoryEntry> history() { return session.history().entries(); }

    // Fills the editor and presses "Weiter" and "Fertig".
    void store(const QString& title, const QString& desc, const QString& category, int design,
               bool desktopNote = true) {
        // Page one takes the title, description and category. "Weiter" moves to page two, which
        // takes the desktop flag and design, and the second click is "Fertig".
        editor.titleEdit()->setText(title);
        editor.descEdit()->setPlainText(desc);
        editor.categoryBox()->setEditText(category);
        QTest::mouseClick(editor.nextButton(), Qt::LeftButton);
        editor.desktopBox()->setChecked(desktopNote);
        editor.designOption(design)->setChecked(true);
        QTest::mouseClick(editor.nextButton(), Qt::LeftButton);
    }
};

// The number of page objects in a PDF file.
int pdfPages(const QString& path) {
    // Gives -1 when the file cannot be opened. Otherwise it counts "/Type /Page" entries, leaving
    // out the "/Pages" tree node.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    return int(QString::fromLatin1(f.readAll())
                   .count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))));
}

}  // namespace

class TestNotesWindows : public QObject {
    Q_OBJECT
  private slots:
    void editorPagesAndReset();
    void fertigCreatesNoteWindowAndFile();
    void changeFromDesktopNoteKeepsIdentityAndPlace();
    void deleteLinkRemovesNoteAndWindow();
    void hideAllAndShowAgain();
    void storedSizeAndLostScreen();
    void pageButtonsFollowSelection();
    void deletingCategoryFromPage();
    void previewBoxFollowsTheMouse();
    void loadingCollapsedCategoryWritesNothing();
    void printingGivesOnePage();
};

void TestNotesWindows::editorPagesAndReset() {
    Fixture f;
    f.editor.openNew();
    QCOMPARE(f.editor.windowTitle(), QStringLiteral("Notizen"));
    QVERIFY(!f.editor.isModal());
    QCOMPARE(f.editor.currentPage(), 0);
    QVERIFY(f.editor.backButton()->isHidden());
    QCOMPARE(f.editor.nextButton()->text(), QStringLiteral("Weiter"));
    QCOMPARE(f.editor.titleEdit()->text(), QStringLiteral("unbenannt"));
    QCOMPARE(f.editor.titleEdit()->maxLength(), 40);
    QCOMPARE(f.editor.categoryBox()->count(), 3);  // the default categories
    QCOMPARE(f.editor.categoryBox()->itemText(0), QStringLiteral("Geschäftlich"));

    // 600 characters go in and 500 are kept.
    f.editor.descEdit()->setPlainText(QString(600, QLatin1Char('x')));
    QCOMPARE(f.editor.descEdit()->toPlainText().size(), 500);

    QTest::mouseClick(f.editor.nextButton(), Qt::LeftButton);
    QCOMPARE(f.editor.currentPage(), 1);
    QVERIFY(!f.editor.backButton()->isHidden());
    QCOMPARE(f.editor.nextButton()->text(), QStringLiteral("Fertig"));
    QVERIFY(f.editor.desktopBox()->isChecked());
    QVERIFY(f.editor.foregroundBox()->isChecked());
    QVERIFY(f.editor.designOption(1)->isChecked());
    // Changes page-two options, the title and the id being changed, so the reset on close can be
    // checked.
    f.editor.designOption(5)->setChecked(true);
    f.editor.foregroundBox()->setChecked(false);
    f.editor.titleEdit()->setText(QStringLiteral("Entwurf"));
    f.notizen.Notizen_Change = QStringLiteral("{X}");

    // Closing resets every field to its default and clears Notizen_Change.
    f.editor.close();
    QCOMPARE(f.editor.titleEdit()->text(), QStringLiteral("unbenannt"));
    QVERIFY(f.editor.descEdit()->toPlainText().isEmpty());
    QVERIFY(f.editor.designOption(1)->isChecked());
    QVERIFY(f.editor.foregroundBox()->isChecked());
    QVERIFY(f.notizen.Notizen_Change.isEmpty());
    f.editor.openNew();
    QCOMPARE(f.editor.currentPage(), 0);  // opens on page 1 every time
    // Nothing was stored, so no file was written.
    QVERIFY(!QFile::exists(f.file()));
}

void TestNotesWindows::fertigCreatesNoteWindowAndFile() {
    Fixture f;
    f.editor.openNew();
    f.store(QStringLiteral("Zahnarzt"), QStringLiteral("Dienstag 9 Uhr\nKarte mitnehmen"),
            QStringLiteral("Termine"), 3);
    // "Fertig" hides the editor, writes the file and files the note under a new "Termine" category
    // with design 3.
    QVERIFY(!f.editor.isVisible());
    QVERIFY(QFile::exists(f.file()));
    const NoteNode* category = f.notizen.tree().findCategory(QStringLiteral("Termine"));
    QVERIFY(category);
    QCOMPARE(int(category->children.size()), 1);
    const NoteNode* note = category->children.front().get();
    QCOMPARE(note->text, QStringLiteral("Zahnarzt"));
    QCOMPARE(note->rec->c_Design, 3);

    const QList<TFormDesktopNote*> windows = f.desktop.windows();
    QCOMPARE(windows.size(), 1);
    TFormDesktopNote* window = windows.first();
    QVERIFY(window->isVisible());
    QCOMPARE(window->design(), 3);
    QCOMPARE(window->titleText(), QStringLiteral("Zahnarzt"));
    // The date is written out in German, taken from the fixture clock's date.
    QCOMPARE(window->shownDate(), QStringLiteral("14. März 2026"));
    // The editor's foreground option is ticked by default, which keeps the window on top.
    QVERIFY(window->windowFlags() & Qt::WindowStaysOnTopHint);
    // The stored handle is the window id cut to its low 32 bits as a signed value, then widened
    // back to 64 bits.
    QCOMPARE(note->rec->w_Handle, qint64(qint32(window->winId())));
    QCOMPARE(f.history().first().action, QStringLiteral("erstellt"));

    // the page shows the new category bold with the note inside
    QTreeWidgetItem* item = f.page.itemOf(category);
    QVERIFY(item);
    QVERIFY(item->font(0).bold());
    QVERIFY(!item->child(0)->font(0).bold());

    // a note that stays off the desktop opens no window
    f.editor.openNew();
    f.store(QStringLiteral("Nur intern"), QString(), QString(), 2, false);
    QCOMPARE(f.desktop.windows().size(), 1);
}

void TestNotesWindows::changeFromDesktopNoteKeepsIdentityAndPlace() {
    Fixture f;
    f.editor.openNew();
    f.store(QStringLiteral("Einkauf"), QStringLiteral("Brot"), QStringLiteral("Privat"), 1);
    TFormDesktopNote* window = f.desktop.windows().first();
    const QString id = window->classId();
    // Records a new position for the note, which a later change must keep.
    f.notizen.notePlaced(id, 120, 80);

    // The edit link opens the editor in change mode for this note's id, filled with its title and
    // category.
    QTest::mouseClick(window->editLink(), Qt::LeftButton);
    QVERIFY(f.editor.isVisible());
    QCOMPARE(f.notizen.Notizen_Change, id);
    QCOMPARE(f.editor.titleEdit()->text(), QStringLiteral("Einkauf"));
    QCOMPARE(f.editor.categoryBox()->currentText(), QStringLiteral("Privat"));
    // The clock is moved forward, so the check below can show the note's date being updated.
    f.clock.set(QDateTime(QDate(2026, 3, 20), QTime(8, 0)));
    f.store(QStringLiteral("Einkauf"), QStringLiteral("Brot\nMilch"), QStringLiteral("Sonstiges"),
            4);

    // The id is kept, the note has moved to "Sonstiges", its date is the new clock date and its
    // position is still (120, 80).
    const NoteNode* note = f.notizen.findNote(id);
    QVERIFY(note);
    QCOMPARE(note->parent->text, QStringLiteral("Sonstiges"));
    QCOMPARE(note->rec->c_Date, QDate(2026, 3, 20));
    QCOMPARE(QPoint(note->rec->p_Left, note->rec->p_Top), QPoint(120, 80));
    // After deferred deletes, a single window remains, with the new design and at the stored
    // position.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QList<TFormDesktopNote*> windows = f.desktop.windows();
    QCOMPARE(windows.size(), 1);
    QCOMPARE(windows.first()->design(), 4);
    QCOMPARE(windows.first()->pos(), QPoint(120, 80));
    QCOMPARE(f.history().first().action, QStringLiteral("geändert"));
}

void TestNotesWindows::deleteLinkRemovesNoteAndWindow() {
    Fixture f;
    f.editor.openNew();
    f.store(QStringLiteral("Weg damit"), QString(), QString(), 6);
    // Becomes null once the window is deleted.
    QPointer<TFormDesktopNote> window = f.desktop.windows().first();
    const QString id = window->classId();

    // Answering No keeps the note; answering Yes removes it and logs its title as deleted.
    f.prompter.script(Prompter::No);
    QTest::mouseClick(window->deleteLink(), Qt::LeftButton);
    QVERIFY(f.notizen.findNote(id));

    f.prompter.script(Prompter::Yes);
    QTest::mouseClick(window->deleteLink(), Qt::LeftButton);
    QCOMPARE(f.prompter.shown().last().text,
             QStringLiteral("Sind Sie sicher, dass die gewählte Notiz gelöscht werden soll?"));
    QVERIFY(!f.notizen.findNote(id));
    QCOMPARE(f.history().first().action, QStringLiteral("gelöscht"));
    QCOMPARE(f.history().first().title, QStringLiteral("Weg damit"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(window.isNull());
    QVERIFY(f.desktop.windows().isEmpty());
}

void TestNotesWindows::hideAllAndShowAgain() {
    Fixture f;
    f.editor.openNew();
    f.store(QStringLiteral("Eins"), QString(), QString(), 1);
    f.editor.openNew();
    f.store(QStringLiteral("Zwei"), QString(), QString(), 7);
    // Hiding all hides every window present.
    f.desktop.setAllHidden(true);
    for (TFormDesktopNote* w : f.desktop.windows())
        QVERIFY(!w->isVisible());
    // a note opened while hidden is shown regardless
    f.editor.openNew();
    // Created while all are hidden, yet it is the one visible window out of three.
    f.store(QStringLiteral("Drei"), QString(), QString(), 2);
    QCOMPARE(f.desktop.windows().size(), 3);
    int visible = 0;
    for (TFormDesktopNote* w : f.desktop.windows())
        visible += w->isVisible() ? 1 : 0;
    QCOMPARE(visible, 1);
    // Showing all again makes every window visible, the new one included.
    f.desktop.setAllHidden(false);
    for (TFormDesktopNote* w : f.desktop.windows())
        QVERIFY(w->isVisible());
}

void TestNotesWindows::storedSizeAndLostScreen() {
    Fixture f;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The arguments are id, design, left, top, width, height and a flag. A plain design-1 note
    // keeps the stored geometry.
    TFormDesktopNote* plain =
        f.desktop.Show_Notiz(QStringLiteral("{A}"), 1, 50, 60, 320, 180, false);
    QCOMPARE(plain->geometry(), QRect(50, 60, 320, 180));
    // A 20×20 request is raised to 200×100.
    TFormDesktopNote* tiny = f.desktop.Show_Notiz(QStringLiteral("{B}"), 2, 50, 60, 20, 20, false);
    QCOMPARE(tiny->size(), QSize(200, 100));
    // Design 5 gets 255×155 whatever size is asked for.
    TFormDesktopNote* picture =
        f.desktop.Show_Notiz(QStringLiteral("{C}"), 5, 50, 60, 320, 180, false);
    QCOMPARE(picture->size(), QSize(255, 155));
    // Design 8 with the flag set returns no window.
    QVERIFY(!f.desktop.Show_Notiz(QStringLiteral("{D}"), 8, 0, 0, 252, 146, true));
    // A position 2000 pixels past the right edge of the primary screen is moved back until the
    // whole window lies inside it.
    TFormDesktopNote* lost = f.desktop.Show_Notiz(QStringLiteral("{E}"), 3, screen.right() + 2000,
                                                  screen.top() + 10, 252, 146, false);
    QVERIFY(screen.contains(lost->geometry()));
}

void TestNotesWindows::pageButtonsFollowSelection() {
    Fixture f;
    f.editor.openNew();
    f.store(QStringLiteral("Notiz A"), QStringLiteral("Beschreibung A"), QStringLiteral("Privat"),
            1, false);
    QTreeWidget* tree = f.page.TreeView_Notizen();
    // With nothing selected both buttons are off. A category enables only delete, and a note
    // enables change as well.
    QVERIFY(!f.page.changeButton()->isEnabled());
    QVERIFY(!f.page.deleteButton()->isEnabled());
    tree->setCurrentItem(f.page.itemOf(f.notizen.tree().findCategory(QStringLiteral("Privat"))));
    QVERIFY(!f.page.changeButton()->isEnabled());
    QVERIFY(f.page.deleteButton()->isEnabled());
    const NoteNode* note = f.notizen.tree().notesInOrder().first();
    tree->setCurrentItem(f.page.itemOf(note));
    QVERIFY(f.page.changeButton()->isEnabled());

    // Enter opens the editor for the note
    QTest::keyClick(tree, Qt::Key_Return);
    QVERIFY(f.editor.isVisible());
    QCOMPARE(f.notizen.Notizen_Change, note->rec->c_ClassID);
    f.editor.close();

    // in-place rename saves the new text
    QTreeWidgetItem* item = f.page.itemOf(note);
    // Editing the row text in place renames the note. processEvents lets any queued handling run
    // before the checks, which also look at a reload from disk.
    item->setText(0, QStringLiteral("Notiz B"));
    QCoreApplication::processEvents();
    QCOMPARE(f.notizen.tree().notesInOrder().first()->text, QStringLiteral("Notiz B"));
    Notizen reloaded(f.session);
    reloaded.Load_Notizen();
    QVERIFY(reloaded.tree().findNote(note->rec->c_ClassID));
    QCOMPARE(reloaded.tree().findNote(note->rec->c_ClassID)->text, QStringLiteral("Notiz B"));

    // collapsing a category saves its state
    QTreeWidgetItem* privat =
        f.page.itemOf(f.notizen.tree().findCategory(QStringLiteral("Privat")));
    // Collapsing the category is saved at once; a reload sees it collapsed.
    privat->setExpanded(false);
    Notizen again(f.session);
    again.Load_Notizen();
    QVERIFY(!again.tree().findCategory(QStringLiteral("Privat"))->expanded);
}

void TestNotesWindows::deletingCategoryFromPage() {
    Fixture f;
    f.editor.openNew();
    f.store(QStringLiteral("Eins"), QString(), QStringLiteral("Arbeit"), 1);
    f.editor.openNew();
    f.store(QStringLiteral("Zwei"), QString(), QStringLiteral("Arbeit"), 2);
    QCOMPARE(f.desktop.windows().size(), 2);
    QTreeWidget* tree = f.page.TreeView_Notizen();
    tree->setCurrentItem(f.page.itemOf(f.notizen.tree().findCategory(QStringLiteral("Arbeit"))));
    f.prompter.script(Prompter::Yes);
    // Deleting a category with a Yes answer removes it with both its notes, logs one deletion per
    // note and closes both windows. The delete button goes off once the selection is gone.
    QTest::keyClick(tree, Qt::Key_Delete);
    QVERIFY(!f.notizen.tree().findCategory(QStringLiteral("Arbeit")));
    QVERIFY(f.notizen.tree().notesInOrder().isEmpty());
    QCOMPARE(f.history().at(0).action, QStringLiteral("gelöscht"));
    QCOMPARE(f.history().at(1).action, QStringLiteral("gelöscht"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(f.desktop.windows().isEmpty());
    QVERIFY(!f.page.deleteButton()->isEnabled());
}

void TestNotesWindows::previewBoxFollowsTheMouse() {
    Fixture f;
    f.page.resize(553, 415);
    f.page.show();
    f.editor.openNew();
    f.store(QStringLiteral("Zahnarzt"), QStringLiteral("Dienstag 9 Uhr\nKarte"),
            QStringLiteral("Privat"), 1, false);
    QTreeWidget* tree = f.page.TreeView_Notizen();
    const QTreeWidgetItem* note = f.page.itemOf(f.notizen.tree().notesInOrder().first());
    const QRect row = tree->visualItemRect(note);
    // Where the note's text starts in the row: the row's left edge plus the icon width plus 6
    // pixels.
    const int textLeft = row.left() + tree->iconSize().width() + 6;

    // Hovering over a note's text shows its description.
    f.page.hoverAt(QPoint(textLeft + 5, row.center().y()));
    QCOMPARE(f.page.previewBox()->toPlainText(), QStringLiteral("Dienstag 9 Uhr\nKarte"));
    // a category shows nothing
    const QTreeWidgetItem* category =
        f.page.itemOf(f.notizen.tree().findCategory(QStringLiteral("Privat")));
    const QRect catRow = tree->visualItemRect(category);
    f.page.hoverAt(QPoint(catRow.left() + tree->iconSize().width() + 10, catRow.center().y()));
    QVERIFY(f.page.previewBox()->toPlainText().isEmpty());
    // within 20 pixels left of the text counts, far right of it does not
    f.page.hoverAt(QPoint(textLeft - 15, row.center().y()));
    QCOMPARE(f.page.previewBox()->toPlainText(), QStringLiteral("Dienstag 9 Uhr\nKarte"));
    // Far right of the category's text does not count as the category, so the note's description
    // stays in the box.
    f.page.hoverAt(QPoint(catRow.right() - 5, catRow.center().y()));
    QCOMPARE(f.page.previewBox()->toPlainText(), QStringLiteral("Dienstag 9 Uhr\nKarte"));
    // over no node the box is emptied
    f.page.hoverAt(QPoint(20, tree->viewport()->height() - 5));
    QVERIFY(f.page.previewBox()->toPlainText().isEmpty());
    // while the editor is open nothing changes
    f.editor.openNew();
    // With the editor open, hovering over the note leaves the box as it was, here empty.
    f.page.hoverAt(QPoint(textLeft + 5, row.center().y()));
    QVERIFY(f.page.previewBox()->toPlainText().isEmpty());
    f.editor.close();
}

void TestNotesWindows::loadingCollapsedCategoryWritesNothing() {
    // A folder outside both fixtures, so the second one reads what the first one wrote.
    QTemporaryDir dir;
    {
        Fixture f;
        // The constructor already loaded from the fixture's own folder; later saves go here
        // instead.
        f.session.Current_Output = dir.path() + QLatin1Char('/');
        f.notizen.tree().setExpanded(f.notizen.tree().findCategory(QStringLiteral("Privat")),
                                     false);
        f.notizen.Save_Notizen();  // the first file: no backup copy yet
    }
    // A save over an existing file leaves a backup copy. Its absence after the load shows that
    // loading the collapsed state wrote nothing.
    const QString backup = dir.filePath(QStringLiteral("notdata.bak"));
    QVERIFY(!QFile::exists(backup));
    Fixture g;
    g.session.Current_Output = dir.path() + QLatin1Char('/');
    g.notizen.Load_Notizen();
    const QTreeWidgetItem* privat =
        g.page.itemOf(g.notizen.tree().findCategory(QStringLiteral("Privat")));
    // The stored collapsed state is applied to the tree, while "Sonstiges" stays expanded.
    QVERIFY(!privat->isExpanded());
    QVERIFY(
        g.page.itemOf(g.notizen.tree().findCategory(QStringLiteral("Sonstiges")))->isExpanded());
    QVERIFY(!QFile::exists(backup));  // a save would have made one
}

void TestNotesWindows::printingGivesOnePage() {
    Fixture f;
    f.page.resize(553, 415);
    f.page.show();
    // 30 notes in one category, more than the tree shows at once.
    for (int i = 0; i < 30; ++i) {
        f.editor.openNew();
        f.store(QStringLiteral("Notiz %1").arg(i), QString(), QStringLiteral("Privat"), 1, false);
    }
    QTreeWidget* tree = f.page.TreeView_Notizen();
    const QRect before = tree->geometry();
    const QFrame::Shape shape = tree->frameShape();
    const QString pdf = f.dir.filePath(QStringLiteral("notizen.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    // Set to landscape so the check below shows printView switching to portrait.
    printer.setPageOrientation(QPageLayout::Landscape);
    QVERIFY(f.page.printView(printer));
    QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Portrait);
    QCOMPARE(pdfPages(pdf), 1);
    // Printing restores the tree's on-screen geometry and frame shape.
    QCOMPARE(tree->geometry(), before);
    QCOMPARE(tree->frameShape(), shape);
}

QTEST_MAIN(TestNotesWindows)
#include "tst_NotesWindows.moc"

/*
 * Qt Test cases that drive the ideas page through simulated clicks and keystrokes and check three
 * things: what the widgets show, what the Ideen model holds, and what reached the history log and
 * the data file. Each test builds its own Fixture, which is a session with a fixed clock time and
 * a signed-in user, an Ideen model on that session and an IdeasPage bound to the model. Sending a
 * FocusOut event marks the point where the user leaves a field. Several tests treat that as the
 * moment a change is written and logged. Persistence is checked by loading a second Ideen from the
 * same session and reading back what it found on disk.
 */
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include "core/Session.h"
#include "notes/Ideen.h"
#include "notes/ui/IdeasPage.h"
#include "storage/Clock.h"
#include "support/ScriptedPrompter.h"
#include "support/SessionFixture.h"
#include "support/TestFiles.h"

using namespace mw;

namespace {

// Per-test state. The model is declared before the page, so it already exists when the page is
// built from it.
struct Fixture : test::SessionFixture {
    Ideen ideen{session};
    IdeasPage page{ideen};

    // The fixed start time makes timestamps repeatable. The fixed size gives the editor-height and
    // printing tests a known layout to work with.
    Fixture() : SessionFixture(QDateTime(QDate(2026, 3, 14), QTime(10, 0))) {
        session.Current_User = QStringLiteral("Anna");
        page.resize(553, 600);
    }
    // Path of the ideas data file in the session's data folder. Tests compare its bytes before and
    // after a step to tell whether that step saved.
    QString file() const { return session.dataFile(QStringLiteral("idedata.mwk")); }
    // Newest entry first: after "erstellt" and then "geändert", first() is the "geändert" entry.
    QList<HistoryEntry> history() { return session.history().entries(); }
    // The user leaves a field (tabbing on).
    void leave(QWidget* field) {
        // The tab reason makes this look like a keyboard move away from the field rather than a
        // plain loss of focus.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(field, &out);
    }
    // Sends one key event per character, so the page's change handlers see every intermediate text
    // and not just the final one.
    void type(QLineEdit* edit, const QString& text) {
        edit->clear();
        QTest::keyClicks(edit, text);
    }
};

}  // namespace

class TestIdeasPage : public QObject {
    Q_OBJECT
  private slots:
    void editorStartsDisabled();
    void neuThenLeavingTitleLogsTwiceAndSavesTwice();
    void typingGoesStraightIntoTheList();
    void groupNameTypedLetterByLetter();
    void selectingFillsTheEditor();
    void deleteAsksAndResetsEditor();
    void columnClickSorts();
    void editorHeightHasItsLimits();
    void printingGivesOnePage();
};

// A fresh page shows its placeholder texts with all three editor widgets disabled. It also checks
// the list header captions and the width of the title column.
void TestIdeasPage::editorStartsDisabled() {
    Fixture f;
    QVERIFY(!f.page.titleEdit()->isEnabled());
    QVERIFY(!f.page.contentEdit()->isEnabled());
    QVERIFY(!f.page.groupBox()->isEnabled());
    QCOMPARE(f.page.titleEdit()->text(), QStringLiteral("Titel"));
    QCOMPARE(f.page.contentEdit()->toPlainText(), QStringLiteral("Inhalt"));
    QCOMPARE(f.page.groupBox()->currentText(), QStringLiteral("Unbenannte Gruppe"));
    QCOMPARE(f.page.ListView_Ideen()->headerItem()->text(0), QStringLiteral("Titel"));
    QCOMPARE(f.page.ListView_Ideen()->headerItem()->text(1), QStringLiteral("Inhalt"));
    QCOMPARE(f.page.ListView_Ideen()->columnWidth(0), 200);
}

void TestIdeasPage::neuThenLeavingTitleLogsTwiceAndSavesTwice() {
    Fixture f;
    QTest::mouseClick(f.page.newButton(), Qt::LeftButton);
    QVERIFY(f.page.titleEdit()->isEnabled());
    QCOMPARE(f.ideen.list().size(), 1);
    // Snapshot of the file right after "Neu". Comparing against it shows that typing alone writes
    // nothing and that leaving the field does write.
    const QByteArray created = test::ReadBytes(f.file());
    QVERIFY(!created.isEmpty());  // the new idea is on disk before it is logged
    QCOMPARE(f.history().size(), 1);
    QCOMPARE(f.history().first().action, QStringLiteral("erstellt"));
    QCOMPARE(f.history().first().title, QStringLiteral("Titel"));

    f.type(f.page.titleEdit(), QStringLiteral("Gartenhaus"));
    // Typing has changed the title, but the file still matches the snapshot.
    QCOMPARE(test::ReadBytes(f.file()), created);
    f.leave(f.page.titleEdit());
    // Leaving the field rewrote the file and added a second history entry carrying the new title.
    QVERIFY(test::ReadBytes(f.file()) != created);
    QCOMPARE(f.history().size(), 2);
    QCOMPARE(f.history().first().action, QStringLiteral("geändert"));
    QCOMPARE(f.history().first().title, QStringLiteral("Gartenhaus"));

    // A separate model loading from disk proves that the new title was stored, not just held in
    // memory.
    Ideen back(f.session);
    back.Load_Ideen();
    QCOMPARE(back.list().size(), 1);
    QCOMPARE(back.list().at(0)->title, QStringLiteral("Gartenhaus"));
}

void TestIdeasPage::typingGoesStraightIntoTheList() {
    Fixture f;
    QTest::mouseClick(f.page.newButton(), Qt::LeftButton);
    const QString id = f.ideen.Editing_Idea;
    f.type(f.page.titleEdit(), QStringLiteral("Urlaub"));
    // Two lines of content: the list's second column shows only the first line, while the model
    // keeps each line as its own entry in c_Desc.
    f.page.contentEdit()->setPlainText(QStringLiteral("Ostsee\nim Mai"));
    // itemOf finds the list row for an idea id. The row already carries the typed title without
    // any focus change.
    QTreeWidgetItem* row = f.page.itemOf(id);
    QVERIFY(row);
    QCOMPARE(row->text(0), QStringLiteral("Urlaub"));
    QCOMPARE(row->text(1), QStringLiteral("Ostsee"));
    QCOMPARE(f.ideen.list().find(id)->rec->c_Desc,
             QStringList({QStringLiteral("Ostsee"), QStringLiteral("im Mai")}));
    // the cell styles
    QVERIFY(row->font(0).bold());
    QCOMPARE(row->background(0).color(), QColor(255, 251, 221));
    QVERIFY(row->font(1).italic());
    QCOMPARE(row->background(1).color(), QColor(Qt::white));
}

void TestIdeasPage::groupNameTypedLetterByLetter() {
    Fixture f;
    QTest::mouseClick(f.page.newButton(), Qt::LeftButton);
    const QString id = f.ideen.Editing_Idea;
    f.page.groupBox()->setFocus();
    f.page.groupBox()->lineEdit()->clear();
    // Each keystroke updates the idea's group. That is why the partial name "Arb" also turns up in
    // groups(), while the tree shows only "Arbeit".
    QTest::keyClicks(f.page.groupBox()->lineEdit(), QStringLiteral("Arbeit"));
    QCOMPARE(f.ideen.list().find(id)->group, QStringLiteral("Arbeit"));
    QVERIFY(f.ideen.list().groups().contains(QStringLiteral("Arb")));
    // only the group that holds an idea is shown
    QTreeWidget* list = f.page.ListView_Ideen();
    QCOMPARE(list->topLevelItemCount(), 1);
    QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("Arbeit"));
    QCOMPARE(f.page.itemOf(id)->parent(), list->topLevelItem(0));
    // Leaving the group box saves the file; a reload shows the final group name.
    f.leave(f.page.groupBox());
    Ideen back(f.session);
    back.Load_Ideen();
    QCOMPARE(back.list().at(0)->group, QStringLiteral("Arbeit"));
}

void TestIdeasPage::selectingFillsTheEditor() {
    Fixture f;
    QTest::mouseClick(f.page.newButton(), Qt::LeftButton);
    const QString first = f.ideen.Editing_Idea;
    f.type(f.page.titleEdit(), QStringLiteral("Erste"));
    f.leave(f.page.titleEdit());
    QTest::mouseClick(f.page.newButton(), Qt::LeftButton);
    f.type(f.page.titleEdit(), QStringLiteral("Zweite"));
    // setEditText changes only the edit text, and the following focus-out commits "Haus" as the
    // second idea's group.
    f.page.groupBox()->setEditText(QStringLiteral("Haus"));
    f.leave(f.page.groupBox());

    // Loading the first idea back into the editor fills its title and its default group, and
    // leaves the whole content text selected.
    f.page.selectIdea(first);
    QCOMPARE(f.ideen.Editing_Idea, first);
    QCOMPARE(f.page.titleEdit()->text(), QStringLiteral("Erste"));
    QCOMPARE(f.page.groupBox()->currentText(), QStringLiteral("Unbenannte Gruppe"));
    QCOMPARE(f.page.contentEdit()->textCursor().selectedText(), QStringLiteral("Inhalt"));
    QStringList groups;
    for (int i = 0; i < f.page.groupBox()->count(); ++i)
        groups << f.page.groupBox()->itemText(i);
    // The group box lists the groups in use, in this order.
    QCOMPARE(groups, QStringList({QStringLiteral("Unbenannte Gruppe"), QStringLiteral("Haus")}));
}

void TestIdeasPage::deleteAsksAndResetsEditor() {
    Fixture f;
    QTest::mouseClick(f.page.newButton(), Qt::LeftButton);
    const QString id = f.ideen.Editing_Idea;
    // Leaving the title field stores the new idea before it is selected.
    f.leave(f.page.titleEdit());
    f.page.selectIdea(id);
    // With the prompter answering No, the Delete key on the list asks and keeps the idea.
    f.prompter.script(Prompter::No);
    QTest::keyClick(f.page.ListView_Ideen(), Qt::Key_Delete);
    QCOMPARE(f.ideen.list().size(), 1);
    f.prompter.script(Prompter::Yes);
    // Answering Yes through the delete button removes the idea, logs "gelöscht", resets the editor
    // to its disabled placeholder state and empties the list, both in memory and on disk.
    QTest::mouseClick(f.page.deleteButton(), Qt::LeftButton);
    QCOMPARE(f.prompter.shown().last().text,
             QStringLiteral("Sind Sie sicher, dass die gewählte Idee gelöscht werden soll?"));
    QVERIFY(f.ideen.list().isEmpty());
    QCOMPARE(f.history().first().action, QStringLiteral("gelöscht"));
    QVERIFY(!f.page.titleEdit()->isEnabled());
    QCOMPARE(f.page.titleEdit()->text(), QStringLiteral("Titel"));
    QCOMPARE(f.page.ListView_Ideen()->topLevelItemCount(), 0);
    Ideen back(f.session);
    back.Load_Ideen();
    QVERIFY(back.list().isEmpty());
}

void TestIdeasPage::columnClickSorts() {
    Fixture f;
    // Two ideas are created, and only the second one ("Alpha") later gets its own content.
    for (const QString& title : {QStringLiteral("beta"), QStringLiteral("Alpha")}) {
        QTest::mouseClick(f.page.newButton(), Qt::LeftButton);
        f.type(f.page.titleEdit(), title);
    }
    f.page.contentEdit()->setPlainText(QStringLiteral("zuletzt"));  // "Alpha"
    QHeaderView* header = f.page.ListView_Ideen()->header();
    // The header signal is emitted directly, so no mouse position on the header is needed.
    emit header->sectionClicked(1);
    QCOMPARE(f.ideen.ColumnToSort_Ideen, 1);
    // By content, "beta" (still "Inhalt") comes before "Alpha" ("zuletzt"). The chosen column is
    // kept in ColumnToSort_Ideen.
    QCOMPARE(f.ideen.list().at(0)->title, QStringLiteral("beta"));
    emit header->sectionClicked(0);
    // Sorting by title puts "Alpha" first, both in the model and as the first child row under the
    // group.
    QCOMPARE(f.ideen.list().at(0)->title, QStringLiteral("Alpha"));
    QTreeWidgetItem* group = f.page.ListView_Ideen()->topLevelItem(0);
    QCOMPARE(group->child(0)->text(0), QStringLiteral("Alpha"));
    QVERIFY(QFile::exists(f.file()));
}

void TestIdeasPage::editorHeightHasItsLimits() {
    Fixture f;
    // The page is shown so that the splitter has real sizes.
    f.page.show();
    // 120 is raised to 200, 260 is kept as it is, and 5000 still leaves the splitter's first pane
    // at least 160 pixels.
    f.page.setEditorHeight(120);
    QCOMPARE(f.page.editorHeight(), 200);
    f.page.setEditorHeight(260);
    QCOMPARE(f.page.editorHeight(), 260);
    f.page.setEditorHeight(5000);
    QVERIFY(f.page.splitter()->sizes().first() >= 160);
}

void TestIdeasPage::printingGivesOnePage() {
    Fixture f;
    f.page.show();
    // 25 ideas, enough to fill the list beyond its visible height.
    for (int i = 0; i < 25; ++i) {
        QTest::mouseClick(f.page.newButton(), Qt::LeftButton);
        f.type(f.page.titleEdit(), QStringLiteral("Idee %1").arg(i));
    }
    QTreeWidget* list = f.page.ListView_Ideen();
    const QRect before = list->geometry();
    const QString pdf = f.dir.filePath(QStringLiteral("ideen.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    // printView must succeed and put the whole list on one page.
    QVERIFY(f.page.printView(printer));
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Counts page objects in the PDF. The lookahead skips the "/Pages" tree node, so only real
    // pages are counted.
    QCOMPARE(QString::fromLatin1(file.readAll())
                 .count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))),
             1);
    // Printing must leave the list's geometry as it was on screen.
    QCOMPARE(list->geometry(), before);
}

QTEST_MAIN(TestIdeasPage)
#include "tst_IdeasPage.moc"

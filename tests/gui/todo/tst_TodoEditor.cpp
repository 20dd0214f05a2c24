// The task editor "ToDo-Liste": controls and defaults, the two pages, filling
// from a task, finishing, reset on close, the hand-over to the reminder wizard
// and a task file that cannot be written.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QtTest>
#include <cerrno>

#include "TodoFixture.h"
#include "storage/WriteFault.h"
#include "todo/ui/TFormTodo.h"

using namespace mw;
using namespace mw::test;

// Each test slot gets a fresh fixture from init, so tasks, editor state and history never carry
// over from one test to the next.
class TestTodoEditor : public QObject {
    Q_OBJECT

    std::unique_ptr<TodoFixture> f;
    TFormTodo& editor() { return f->ui->editor(); }
    const TFormTodo::Controls& c() { return editor().controls(); }

    // Every control at its initial value, the edited task forgotten.
    void verifyReset() {
        QCOMPARE(c().Edit_Titel->text(), QStringLiteral("unbenannt"));
        QCOMPARE(c().Memo_Beschreibung->toPlainText(), QString());
        QCOMPARE(c().ComboBox_Kategorie->currentText(), QString());
        QCOMPARE(c().ComboBox_Prioritaet->currentText(), QStringLiteral("Normal"));
        QVERIFY(!c().CheckBox_Deadline->isChecked());
        // After a reset the date field falls back to the fixture's clock date, 14 March 2027, not
        // to an empty or invalid date.
        QCOMPARE(c().DateEdit_Deadline->date(), f->clock.now().date());
        QCOMPARE(c().TrackBar_Fortschritt->value(), 0);
        QVERIFY(!c().CheckBox_Erinnerung->isChecked());
        // A value of -1 means no task is being edited. showChange(n) sets it to n, as fillFromTask
        // checks.
        QCOMPARE(f->todo().ToDo_Change, -1);
    }

  private slots:
    void init() { f = std::make_unique<TodoFixture>(); }
    void cleanup() {
        // The write-fault hook is global. A test that stops after setting it would otherwise make
        // every write in the later tests fail.
        TestWriteFault() = nullptr;
        f.reset();
    }

    void controlsAndPages();
    void categorySuggestions();
    void fillFromTask_data();
    void fillFromTask();
    void finishNewTaskAndReset();
    void closeButtonResets();
    void reminderHandOver_data();
    void reminderHandOver();
    void longTextsFromAFileStayWhole();
    void unwritableFileKeepsTheEditorOpen();
};

void TestTodoEditor::controlsAndPages() {
    editor().showNew();
    QVERIFY(editor().isVisible());
    QVERIFY(editor().isModal());
    QCOMPARE(editor().windowTitle(), QStringLiteral("ToDo-Liste"));
    // The editor always opens on page 1, where the "Zurück" button is hidden and "Weiter" is the
    // default button.
    QCOMPARE(editor().c_Seite(), 1);
    QVERIFY(c().Button_Zurueck->isHidden());
    QCOMPARE(c().Button_Weiter->text(), QStringLiteral("Weiter"));
    QVERIFY(c().Button_Weiter->isDefault());
    QCOMPARE(c().Edit_Titel->maxLength(), 80);
    QCOMPARE(c().Label_Titel->text(),
             QStringLiteral("Bitte geben Sie einen maximal 80 Zeichen langen Aufgabentitel ein."));
    QCOMPARE(c().Memo_Beschreibung->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QVERIFY(c().ComboBox_Kategorie->isEditable());
    QStringList priorities;
    for (int i = 0; i < c().ComboBox_Prioritaet->count(); ++i) {
        priorities.append(c().ComboBox_Prioritaet->itemText(i));
    }
    QCOMPARE(priorities, QStringList({"Sehr niedrig", "Niedrig", "Normal", "Hoch", "Sehr hoch"}));
    QCOMPARE(c().CheckBox_Deadline->text(), QStringLiteral("Deadline aktivieren:"));
    // The date field shows the fixture's date in day.month.year form with leading zeros.
    QCOMPARE(c().DateEdit_Deadline->text(), QStringLiteral("14.03.2027"));
    QCOMPARE(c().TrackBar_Fortschritt->minimum(), 0);
    QCOMPARE(c().TrackBar_Fortschritt->maximum(), 100);
    QCOMPARE(c().TrackBar_Fortschritt->tickInterval(), 10);
    QCOMPARE(c().CheckBox_Erinnerung->text(), QStringLiteral("Erinnerung erstellen"));
    verifyReset();
    c().Memo_Beschreibung->setPlainText(QString(600, QLatin1Char('x')));
    // The description is capped at 500 characters when typed or set: 600 characters go in and 500
    // stay.
    QCOMPARE(c().Memo_Beschreibung->toPlainText().size(), 500);

    // The slider's hint shows the value.
    c().TrackBar_Fortschritt->setValue(70);
    QCOMPARE(c().TrackBar_Fortschritt->toolTip(), QStringLiteral("70%"));

    // "Weiter" switches to page 2. There "Zurück" appears and the same button turns into "Fertig",
    // and "Zurück" undoes both changes.
    QTest::mouseClick(c().Button_Weiter, Qt::LeftButton);
    QCOMPARE(editor().c_Seite(), 2);
    QVERIFY(!c().Button_Zurueck->isHidden());
    QCOMPARE(c().Button_Weiter->text(), QStringLiteral("Fertig"));
    QTest::mouseClick(c().Button_Zurueck, Qt::LeftButton);
    QCOMPARE(editor().c_Seite(), 1);
    QCOMPARE(c().Button_Weiter->text(), QStringLiteral("Weiter"));
    editor().close();
}

void TestTodoEditor::categorySuggestions() {
    // Five categories go in, including one empty text and one duplicate. The suggestions drop the
    // empty text and the duplicate and come out sorted: Auto, Büro, Haus.
    for (const char* category : {"Haus", "", "Büro", "Auto", "Haus"}) {
        TodoTask t;
        t.category = QString::fromUtf8(category);
        f->todo().append(t);
    }
    editor().showNew();
    QStringList items;
    for (int i = 0; i < c().ComboBox_Kategorie->count(); ++i) {
        items.append(c().ComboBox_Kategorie->itemText(i));
    }
    QCOMPARE(items, QStringList({"Auto", QString::fromUtf8("Büro"), "Haus"}));
    // A new task starts with an empty category, even when suggestions exist.
    QCOMPARE(c().ComboBox_Kategorie->currentText(), QString());
    editor().close();
}

void TestTodoEditor::fillFromTask_data() {
    QTest::addColumn<QString>("priority");
    QTest::addColumn<QString>("deadline");
    QTest::addColumn<QString>("shownPriority");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QDate>("date");
    // "n/a" counts as no deadline and leaves the box unticked. "irgendwann" is no date, so the box
    // is ticked but the field shows today. The unknown priority "Dringend" is shown as "Normal",
    // and "1.2.2028" without leading zeros still reads as 1 February 2028.
    QTest::addRow("date") << "Hoch"
                          << "24.12.2027"
                          << "Hoch" << true << QDate(2027, 12, 24);
    QTest::addRow("no deadline: unticked, today") << "Sehr hoch"
                                                  << "n/a"
                                                  << "Sehr hoch" << false << QDate(2027, 3, 14);
    QTest::addRow("no date: ticked, today") << "Niedrig"
                                            << "irgendwann"
                                            << "Niedrig" << true << QDate(2027, 3, 14);
    QTest::addRow("unknown priority: Normal") << "Dringend"
                                              << "1.2.2028"
                                              << "Normal" << true << QDate(2028, 2, 1);
}

void TestTodoEditor::fillFromTask() {
    QFETCH(QString, priority);
    QFETCH(QString, deadline);
    QFETCH(QString, shownPriority);
    QFETCH(bool, ticked);
    QFETCH(QDate, date);
    TodoTask t;
    // The first line of the text is the title and the rest is the description. The memo shows CRLF
    // as LF and keeps the tab.
    t.text = QStringLiteral("Titel\r\nZeile 1\r\nZeile\t2");
    t.category = QStringLiteral("Büro");
    t.priority = priority;
    t.deadline = deadline;
    t.progress = 65;
    // An empty task is placed first so that the edited task is at row 1. This shows that
    // showChange fills the editor from the row it is given.
    f->todo().append(TodoTask{});
    f->todo().append(t);
    editor().showChange(1);
    QVERIFY(editor().isVisible());
    QCOMPARE(f->todo().ToDo_Change, 1);
    QCOMPARE(c().Edit_Titel->text(), QStringLiteral("Titel"));
    QCOMPARE(c().Memo_Beschreibung->toPlainText(), QStringLiteral("Zeile 1\nZeile\t2"));
    QCOMPARE(c().ComboBox_Kategorie->currentText(), QStringLiteral("Büro"));
    QCOMPARE(c().ComboBox_Prioritaet->currentText(), shownPriority);
    QCOMPARE(c().CheckBox_Deadline->isChecked(), ticked);
    QCOMPARE(c().DateEdit_Deadline->date(), date);
    QCOMPARE(c().TrackBar_Fortschritt->value(), 65);
    // Finishing unchanged keeps the texts as they were.
    editor().Button_WeiterClick();
    editor().Button_WeiterClick();
    const int row = editor().finishedRow();
    // The stored text equals the original CRLF text, and the count stays 2. Finishing a change
    // replaces the task instead of appending a copy.
    QCOMPARE(f->todo().at(row).text, t.text);
    QCOMPARE(f->todo().count(), 2);
}

void TestTodoEditor::finishNewTaskAndReset() {
    editor().showNew();
    c().Edit_Titel->setText(QStringLiteral("Zahnarzt"));
    c().Memo_Beschreibung->setPlainText(QStringLiteral("anrufen\nTermin"));
    c().ComboBox_Kategorie->setEditText(QStringLiteral("Gesundheit"));
    editor().Button_WeiterClick();
    c().ComboBox_Prioritaet->setCurrentText(QStringLiteral("Hoch"));
    c().CheckBox_Deadline->setChecked(true);
    c().DateEdit_Deadline->setDate(QDate(2027, 3, 14));
    c().TrackBar_Fortschritt->setValue(100);
    editor().Button_WeiterClick();
    QVERIFY(!editor().isVisible());
    QCOMPARE(f->todo().count(), 1);
    const TodoTask& t = f->todo().at(0);
    // The title and each memo line are joined with CRLF in the stored text, even though the memo
    // was filled using LF.
    QCOMPARE(t.text, QStringLiteral("Zahnarzt\r\nanrufen\r\nTermin"));
    QCOMPARE(t.category, QStringLiteral("Gesundheit"));
    QCOMPARE(t.priority, QStringLiteral("Hoch"));
    QCOMPARE(t.deadline, QStringLiteral("14.03.2027"));
    QCOMPARE(t.progress, 100);
    // Progress 100 marks the task done.
    QVERIFY(t.done);
    QVERIFY(!t.dueMarker);  // done: never due
    // The history entry holds only the title.
    QCOMPARE(f->history(), QStringList{"Aufgabe/Zahnarzt/erstellt"});
    verifyReset();

    // Due today without progress: marked and announced right after "Fertig".
    editor().showNew();
    // The title keeps its default "unbenannt". The deadline is ticked with the date field left at
    // today and progress left at 0, so the task is due at once.
    editor().Button_WeiterClick();
    c().CheckBox_Deadline->setChecked(true);
    editor().Button_WeiterClick();
    QCOMPARE(f->todo().at(editor().finishedRow()).title(), QStringLiteral("unbenannt"));
    QVERIFY(f->todo().at(editor().finishedRow()).dueMarker);
    QCOMPARE(f->notifier.shown.size(), 1);
    // The notification comes from the same "Fertig" click, with no separate Check_Todo call.
    QCOMPARE(f->notifier.shown.first().title, QStringLiteral("Fällige Aufgabe"));
}

void TestTodoEditor::closeButtonResets() {
    f->todo().append(TodoTask{});
    editor().showChange(0);
    // The title change and the ticked reminder are made on two different pages and are then
    // dropped by close.
    c().Edit_Titel->setText(QStringLiteral("geändert"));
    editor().Button_WeiterClick();
    c().CheckBox_Erinnerung->setChecked(true);
    editor().close();
    // The task at row 0 keeps its empty title, and no new task is added.
    QCOMPARE(f->todo().at(0).title(), QString());
    QCOMPARE(f->todo().count(), 1);
    verifyReset();
    editor().showNew();
    // The editor was closed on page 2 but opens again on page 1.
    QCOMPARE(editor().c_Seite(), 1);
    editor().close();
}

void TestTodoEditor::reminderHandOver_data() {
    QTest::addColumn<bool>("remind");
    QTest::addColumn<bool>("deadline");
    QTest::addRow("ticked, deadline active") << true << true;
    QTest::addRow("ticked, deadline off: the date field still counts") << true << false;
    QTest::addRow("not ticked") << false << true;
}

void TestTodoEditor::reminderHandOver() {
    QFETCH(bool, remind);
    QFETCH(bool, deadline);
    QList<QPair<QDate, QString>> handed;
    // The callback writes to a local list by reference. It is only called during the "Fertig"
    // click below, while that list still exists.
    f->ui->setReminderHandOver([&](const QDate& date, const QString& text) {
        handed.append({date, text});
    });
    editor().showNew();
    c().Edit_Titel->setText(QStringLiteral("Steuer"));
    c().Memo_Beschreibung->setPlainText(QStringLiteral("nicht übergeben"));
    editor().Button_WeiterClick();
    c().CheckBox_Deadline->setChecked(deadline);
    c().DateEdit_Deadline->setDate(QDate(2027, 5, 31));
    c().CheckBox_Erinnerung->setChecked(remind);
    editor().Button_WeiterClick();
    QVERIFY(!editor().isVisible());
    QCOMPARE(f->todo().count(), 1);  // the task is there first
    if (remind) {
        QCOMPARE(handed.size(), 1);
        QCOMPARE(handed.first().first, QDate(2027, 5, 31));
        // Only the title is handed over. The description "nicht übergeben" is not part of the
        // handed text.
        QCOMPARE(handed.first().second, QStringLiteral("Steuer"));
    } else {
        QVERIFY(handed.isEmpty());
    }
}

void TestTodoEditor::longTextsFromAFileStayWhole() {
    TodoTask t;
    // The 120-character title is longer than the field's 80-character limit, and the 700-character
    // description is longer than the memo's 500-character cap.
    const QString title(120, QLatin1Char('T'));
    const QString description(700, QLatin1Char('d'));
    t.text = TodoTask::ComposeText(title, description);
    f->todo().append(t);
    editor().showChange(0);
    // Texts loaded from the file are shown whole, not cut to the limits for typed input.
    QCOMPARE(c().Edit_Titel->text(), title);
    QCOMPARE(c().Memo_Beschreibung->toPlainText(), description);
    editor().Button_WeiterClick();
    editor().Button_WeiterClick();
    // Finishing unchanged writes the long text back in full.
    QCOMPARE(f->todo().at(0).text, t.text);
    // A new task is limited again.
    editor().showNew();
    // The 80-character limit applies again as soon as a new task is opened.
    QCOMPARE(c().Edit_Titel->maxLength(), 80);
    editor().close();
}

void TestTodoEditor::unwritableFileKeepsTheEditorOpen() {
    editor().showNew();
    c().Edit_Titel->setText(QStringLiteral("Wichtig"));
    editor().Button_WeiterClick();
    // Every write step on every path now fails with ENOSPC, so storing the task on "Fertig" fails.
    TestWriteFault() = [](WriteStep, const QString&) { return ENOSPC; };
    editor().Button_WeiterClick();
    TestWriteFault() = nullptr;
    // The failed write leaves no task and no history entry. It shows one error message that names
    // the task file, and the editor stays open on page 2 with the input kept.
    QCOMPARE(f->todo().count(), 0);
    QVERIFY(f->session->history().entries().isEmpty());
    QCOMPARE(f->prompter.shown().size(), 1);
    QCOMPARE(f->prompter.shown().first().icon, Prompter::Icon::Error);
    QVERIFY(f->prompter.shown().first().text.contains(QStringLiteral("tododata.mwk")));
    QVERIFY(editor().isVisible());
    QCOMPARE(editor().c_Seite(), 2);
    QCOMPARE(c().Edit_Titel->text(), QStringLiteral("Wichtig"));
    // Once the disk takes it again, "Fertig" stores the task.
    editor().Button_WeiterClick();
    QCOMPARE(f->todo().count(), 1);
    QVERIFY(!editor().isVisible());
}

QTEST_MAIN(TestTodoEditor)
#include "tst_TodoEditor.moc"

// The ToDo page: what the list shows, the buttons and keys, the done box, the
// header (sort, resize), the two options, and the editor finishing into the
// list.
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTableView>
#include <QtTest>

#include "TodoFixture.h"
#include "todo/ui/TFormTodo.h"
#include "todo/ui/TodoHeader.h"
#include "todo/ui/TodoModel.h"
#include "todo/ui/TodoPage.h"

using namespace mw;
using namespace mw::test;

namespace {

// Sends a press, a move with the button held and a release to a widget.
void Drag(QWidget* w, const QPoint& from, const QPoint& to) {
    // Each event is sent directly and handled before sendEvent returns. In the move, the button
    // argument is none while the held-buttons argument is the left button, which is how a drag
    // looks to the header.
    QMouseEvent press(QEvent::MouseButtonPress, from, w->mapToGlobal(from), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent move(QEvent::MouseMove, to, w->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, w->mapToGlobal(to), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

// The centre of a row's done box in the list's viewport.
QPoint CheckBoxCentre(QTableView* view, int row) {
    // The check box position is taken from the same style element the view uses to draw the check
    // indicator, so the click below lands on the box and not elsewhere in the cell.
    const QModelIndex index = view->model()->index(row, 0);
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.rect = view->visualRect(index);
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    // Rows with a due marker carry an icon, and the style places the icon in the cell next to the
    // check indicator. So the icon has to be declared here, or the computed centre would not match
    // what is drawn.
    if (!index.data(Qt::DecorationRole).isNull()) {
        option.features |= QStyleOptionViewItem::HasDecoration;
        option.decorationSize = view->iconSize();
    }
    return view->style()
        ->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view)
        .center();
}

}  // namespace

class TestTodoPage : public QObject {
    Q_OBJECT

    std::unique_ptr<TodoFixture> f;
    TodoPage* page() { return f->ui->page(); }
    QTableView* view() { return page()->listView(); }

  private slots:
    void init() {
        f = std::make_unique<TodoFixture>();
        // The page is sized and shown so that visualRect, section positions and the header height
        // are real screen geometry that the mouse clicks can hit.
        page()->resize(700, 400);
        page()->show();
    }
    void cleanup() { f.reset(); }

    void listShowsTheTasks();
    void editTriggers_data();
    void editTriggers();
    void deleteKeyLogsTheTitleOnly();
    void doneBoxClick_data();
    void doneBoxClick();
    void headerClickSorts();
    void resizeIsSavedWhenReleased();
    void detailsOption();
    void notifyOption();
    void editorFinishesIntoTheSortedList();
};

void TestTodoPage::listShowsTheTasks() {
    // Days 0 makes the task due today, 14.03.2027, and its description spans two lines.
    f->add(QStringLiteral("Steuer"), QStringLiteral("Hoch"), 40,
           QStringLiteral("Belege\r\nsammeln"), 0);
    // Progress 100 makes the task done. The default days value gives it no deadline, so it gets no
    // marker.
    f->add(QStringLiteral("Fertig"), QStringLiteral("Niedrig"), 100);
    f->todo().Check_Todo();
    const QAbstractItemModel* m = view()->model();
    QCOMPARE(m->rowCount(), 2);
    QCOMPARE(m->index(0, 1).data().toString(), QStringLiteral("Steuer"));
    QCOMPARE(m->index(0, 1).data(TodoModel::DetailRole).toString(),
             QStringLiteral("Belege\r\nsammeln"));
    QCOMPARE(m->index(0, 3).data().toString(), QStringLiteral("Hoch"));
    QCOMPARE(m->index(0, 4).data().toString(), QStringLiteral("14.03.2027"));
    QCOMPARE(m->index(0, 5).data().toString(), QStringLiteral("40%"));
    // Column 0 holds the done box, ticked only for the done task.
    QCOMPARE(m->index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QCOMPARE(m->index(1, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    // The due marker: on the task due today only.
    QVERIFY(!m->index(0, 0).data(Qt::DecorationRole).isNull());
    QVERIFY(m->index(1, 0).data(Qt::DecorationRole).isNull());
    QCOMPARE(m->index(0, 3).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    QCOMPARE(m->index(0, 4).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    // Header captions in the list's markup, shown rendered on two lines.
    QCOMPARE(m->headerData(1, Qt::Horizontal).toString(),
             QStringLiteral("<b>Task</b><br>Titel der Aufgabe"));
    QCOMPARE(m->headerData(3, Qt::Horizontal, TodoModel::PlainHeaderRole).toString(),
             QStringLiteral("Priorität\nDringlichkeit"));
    // The header must be at least two text lines tall to show the two-line captions.
    QVERIFY(page()->header()->height() >= 2 * page()->header()->fontMetrics().lineSpacing());
    // Whole rows, no editing in place, row height with details.
    QCOMPARE(view()->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(view()->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(view()->rowHeight(0), TodoPage::kRowHeightDetails);
    // The title column starts 150 pixels wide.
    QCOMPARE(page()->header()->sectionSize(1), 150);
}

void TestTodoPage::editTriggers_data() {
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("opens");
    for (const char* trigger : {"Ändern", "Enter", "double click"}) {
        QTest::addRow("%s with a selection", trigger) << QString::fromUtf8(trigger) << true << true;
    }
    QTest::addRow("Enter without a selection") << "Enter" << false << false;
}

void TestTodoPage::editTriggers() {
    QFETCH(QString, trigger);
    QFETCH(bool, selected);
    QFETCH(bool, opens);
    f->add(QStringLiteral("Eins"));
    f->add(QStringLiteral("Zwei"), QStringLiteral("Hoch"), 30, QStringLiteral("Text"));
    // Both "Ändern" and the delete button stay disabled until a row is selected.
    QVERIFY(!page()->changeButton()->isEnabled());
    QVERIFY(!page()->deleteButton()->isEnabled());
    if (selected) {
        // Clicking any cell selects the whole row, here row 1, "Zwei".
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {},
                          view()->visualRect(view()->model()->index(1, 2)).center());
        QCOMPARE(page()->selectedRow(), 1);
        QVERIFY(page()->changeButton()->isEnabled());
        QVERIFY(page()->deleteButton()->isEnabled());
    }
    if (trigger == QLatin1String("Enter")) {
        view()->setFocus();
        // Without a selection, Enter opens nothing, as the last data row checks.
        QTest::keyClick(view(), Qt::Key_Return);
    } else if (trigger == QLatin1String("double click")) {
        QTest::mouseDClick(view()->viewport(), Qt::LeftButton, {},
                           view()->visualRect(view()->model()->index(1, 2)).center());
    } else {
        QTest::mouseClick(page()->changeButton(), Qt::LeftButton);
    }
    TFormTodo& editor = f->ui->editor();
    QCOMPARE(editor.isVisible(), opens);
    if (opens) {
        QCOMPARE(f->todo().ToDo_Change, 1);
        QCOMPARE(editor.controls().Edit_Titel->text(), QStringLiteral("Zwei"));
        QCOMPARE(editor.controls().ComboBox_Prioritaet->currentText(), QStringLiteral("Hoch"));
        QCOMPARE(editor.controls().TrackBar_Fortschritt->value(), 30);
        editor.close();
        // Closing the editor ends the edit and sets the index back to -1.
        QCOMPARE(f->todo().ToDo_Change, -1);
    }
}

void TestTodoPage::deleteKeyLogsTheTitleOnly() {
    // The description "geheim" must not show up in the history. Only the title is logged.
    f->add(QStringLiteral("Eins"), QStringLiteral("Normal"), 0, QStringLiteral("geheim\r\nmehr"));
    f->add(QStringLiteral("Zwei"));
    page()->selectRow(0);
    view()->setFocus();
    // The scripted answer Yes confirms the deletion question asked by the Delete key.
    f->prompter.script(Prompter::Yes);
    QTest::keyClick(view(), Qt::Key_Delete);
    QCOMPARE(f->prompter.shown().size(), 1);
    QCOMPARE(f->prompter.shown().first().text,
             QStringLiteral("Sind Sie sicher, dass die gewählte Aufgabe gelöscht werden soll?"));
    QCOMPARE(f->titles(), QStringList{"Zwei"});
    QCOMPARE(f->history(), QStringList{"Aufgabe/Eins/gelöscht"});
    QCOMPARE(view()->model()->rowCount(), 1);
    // The deleted row leaves no selection behind.
    QVERIFY(!page()->deleteButton()->isEnabled());
}

void TestTodoPage::doneBoxClick_data() {
    QTest::addColumn<int>("progress");
    QTest::addColumn<int>("after");
    // Unticking a done task sets progress to 0, not the value it had before. Ticking sets it to
    // 100.
    QTest::addRow("untick a done task: 0, not its former value") << 100 << 0;
    QTest::addRow("tick an overdue task: 100, marker gone") << 35 << 100;
}

void TestTodoPage::doneBoxClick() {
    QFETCH(int, progress);
    QFETCH(int, after);
    // Days -2 makes the task overdue, so it carries a marker unless it is done.
    f->add(QStringLiteral("Aufgabe"), QStringLiteral("Normal"), progress, QString(), -2);
    f->todo().Check_Todo();
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, CheckBoxCentre(view(), 0));
    QCOMPARE(f->todo().at(0).progress, after);
    QCOMPARE(f->todo().at(0).done, after == 100);
    // The marker follows done alone: an overdue task unticked to 0 shows it again, and one ticked
    // to 100 loses it.
    QCOMPARE(f->todo().at(0).dueMarker, after != 100);
    QCOMPARE(view()->model()->index(0, 5).data().toString(), QStringLiteral("%1%").arg(after));
    Todo copy(*f->session);
    copy.Load_Todo();
    QCOMPARE(copy.at(0).progress, after);
}

void TestTodoPage::headerClickSorts() {
    f->add(QStringLiteral("a"), QStringLiteral("Niedrig"));
    f->add(QStringLiteral("b"), QStringLiteral("Sehr hoch"));
    f->add(QStringLiteral("c"), QStringLiteral("Normal"));
    QHeaderView* header = page()->header();
    const auto clickSection = [&](int section) {
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                   header->height() / 2));
    };
    page()->selectRow(0);  // "a"
    // The first click on the priority column sorts from highest to lowest priority: b (Sehr hoch),
    // c (Normal), a (Niedrig).
    clickSection(3);
    QCOMPARE(f->titles(), QStringList({"b", "c", "a"}));
    QCOMPARE(page()->selectedRow(), 2);  // the selection stays on "a"
    // A second click on the same column reverses the order and clears the ascending flag.
    clickSection(3);
    QCOMPARE(f->titles(), QStringList({"a", "c", "b"}));
    QVERIFY(!f->todo().view().ascending);
    Todo copy(*f->session);
    copy.Load_Todo();
    // The sort column and the direction are both saved.
    QCOMPARE(copy.view().ColumnToSort_ToDo, 3);
    QVERIFY(!copy.view().ascending);
}

void TestTodoPage::resizeIsSavedWhenReleased() {
    QHeaderView* header = page()->header();
    // The drag starts on the last pixel of section 2, its right edge, and moves 40 pixels to the
    // right. The width of 140 checked below therefore means the section started at 100.
    const int edge = header->sectionViewportPosition(2) + header->sectionSize(2) - 1;
    const int y = header->height() / 2;
    Drag(header->viewport(), QPoint(edge, y), QPoint(edge + 40, y));
    QCOMPARE(header->sectionSize(2), 140);
    // The new width is stored in the view settings and saved to the file by the time the release
    // is handled.
    QCOMPARE(f->todo().view().widths[2], 140);
    Todo copy(*f->session);
    copy.Load_Todo();
    QCOMPARE(copy.view().widths[2], 140);
    // Only the dragged column changes. The title column keeps its 150.
    QCOMPARE(copy.view().widths[1], 150);
}

void TestTodoPage::detailsOption() {
    f->add(QStringLiteral("a"));
    QVERIFY(page()->detailsBox()->isChecked());
    QTest::mouseClick(page()->detailsBox(), Qt::LeftButton);
    // Unticking "details" switches rows to the plain height, and the choice is saved.
    QCOMPARE(view()->rowHeight(0), TodoPage::kRowHeightPlain);
    QVERIFY(!f->todo().view().showDetails);
    Todo copy(*f->session);
    copy.Load_Todo();
    QVERIFY(!copy.view().showDetails);
    QTest::mouseClick(page()->detailsBox(), Qt::LeftButton);
    QCOMPARE(view()->rowHeight(0), TodoPage::kRowHeightDetails);
}

void TestTodoPage::notifyOption() {
    QVERIFY(page()->notifyBox()->isChecked());
    QTest::mouseClick(page()->notifyBox(), Qt::LeftButton);
    Todo copy(*f->session);
    copy.Load_Todo();
    QVERIFY(!copy.view().notifyDue);
    // A load puts the boxes in the file's state.
    f->todo().clear();
    QVERIFY(page()->notifyBox()->isChecked());
    f->todo().Load_Todo();
    QVERIFY(!page()->notifyBox()->isChecked());
}

void TestTodoPage::editorFinishesIntoTheSortedList() {
    f->add(QStringLiteral("A"), QStringLiteral("Hoch"));
    f->add(QStringLiteral("B"), QStringLiteral("Normal"));
    f->add(QStringLiteral("C"), QStringLiteral("Niedrig"));
    // Sorted by priority, the order is A (Hoch), B (Normal), C (Niedrig).
    f->todo().columnClicked(3);
    TFormTodo& editor = f->ui->editor();

    // A new task.
    QTest::mouseClick(page()->newButton(), Qt::LeftButton);
    QVERIFY(editor.isVisible());
    editor.controls().Edit_Titel->setText(QStringLiteral("N"));
    editor.Button_WeiterClick();
    editor.controls().ComboBox_Prioritaet->setCurrentText(QStringLiteral("Sehr niedrig"));
    editor.Button_WeiterClick();
    QVERIFY(!editor.isVisible());
    // The new task with the lowest priority lands at the end of the sorted list, and the selection
    // moves to it at row 3.
    QCOMPARE(f->titles(), QStringList({"A", "B", "C", "N"}));
    QCOMPARE(page()->selectedRow(), 3);

    // "C" edited to the highest priority moves to the top, selection with it.
    page()->selectRow(2);
    // "Ändern" opens the editor on the selected row, C. The first Weiter moves to page 2, where
    // the priority is set.
    page()->Button_AendernClick();
    editor.Button_WeiterClick();
    editor.controls().ComboBox_Prioritaet->setCurrentText(QStringLiteral("Sehr hoch"));
    editor.Button_WeiterClick();
    QCOMPARE(f->titles(), QStringList({"C", "A", "B", "N"}));
    // C is re-sorted to the top and the selection follows it to row 0.
    QCOMPARE(page()->selectedRow(), 0);
    QCOMPARE(view()->model()->index(0, 3).data().toString(), QStringLiteral("Sehr hoch"));
    // The history keeps events in order and marks a change as "geändert", not "erstellt".
    QCOMPARE(f->history(), QStringList({"Aufgabe/N/erstellt", "Aufgabe/C/geändert"}));
}

QTEST_MAIN(TestTodoPage)
#include "tst_TodoPage.moc"

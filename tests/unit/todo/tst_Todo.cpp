// What the ToDo page and the task editor do to the list: finishing the
// editor, deleting, the done box, header clicks, widths and options; each
// change saved before its history entry, and a failed file write leaving the
// list as it was.
#include <QDir>
#include <QSignalSpy>
#include <QtTest>
#include <cerrno>

#include "storage/RecordFile.h"
#include "storage/WriteFault.h"
#include "support/SessionFixture.h"
#include "support/TestFiles.h"
#include "todo/Deadline.h"
#include "todo/Todo.h"

using namespace mw;

namespace {

const QDateTime kNow(QDate(2027, 3, 14), QTime(10, 30));

struct Env : test::SessionFixture {
    Todo todo{session};
    Env() : SessionFixture(kNow) { session.CreateCopies = false; }

    // A task as the editor makes it.
    int finish(const QString& title, const QString& priority = kDefaultPriority, int progress = 0,
               const QString& description = QString(), const QDate& deadline = QDate()) {
        // Builds the editor input field by field. Passing no date leaves deadlineActive false, and
        // the date field still holds today, so only the flag decides whether the task gets a
        // deadline.
        Todo::EditorInput in;
        in.title = title;
        in.description = description;
        in.priority = priority;
        in.deadlineActive = deadline.isValid();
        in.date = deadline.isValid() ? deadline : kNow.date();
        in.progress = progress;
        // Returns the row the task ends up in after sorting, not the row it was added at.
        return todo.finishEditor(in);
    }
    QStringList titles() const {
        QStringList out;
        for (const TodoTask& t : todo.tasks()) {
            out.append(t.title());
        }
        return out;
    }
    // The titles the file holds now.
    QStringList fileTitles() {
        Todo copy(session);
        copy.Load_Todo();
        QStringList out;
        for (const TodoTask& t : copy.tasks()) {
            out.append(t.title());
        }
        return out;
    }
    // "title/action", oldest first.
    QStringList history() {
        QStringList out;
        for (const HistoryEntry& e : session.history().entries()) {
            // Prepending reverses the order of entries(). The result reads oldest first only
            // because entries() lists the newest first.
            out.prepend(e.type + QLatin1Char('/') + e.title + QLatin1Char('/') + e.action);
        }
        return out;
    }
};

}  // namespace

class TestTodo : public QObject {
    Q_OBJECT

  private slots:
    // Runs after every test function, so a write fault injected in failedWrite never carries into
    // the next test, even when a check there fails early.
    void cleanup() { TestWriteFault() = nullptr; }

    void finishNewTask();
    void finishEditedTaskMovesToItsSortedPlace();
    void finishWithVanishedRowMakesANewTask();
    void emptyTitleIsATask();
    void doneBox_data();
    void doneBox();
    void deleteLogsTheTitleOnly_data();
    void deleteLogsTheTitleOnly();
    void headerClicks_data();
    void headerClicks();
    void widthsAndOptionsAreSaved();
    void categorySuggestions();
    void clearTicksBothOptions();
    void failedWrite_data();
    void failedWrite();
};

void TestTodo::finishNewTask() {
    Env env;
    QSignalSpy announced(&env.todo, &Todo::announce);
    env.finish(QStringLiteral("Zahnarzt"), QStringLiteral("Hoch"), 100,
               QStringLiteral("Termin\r\nmachen"), QDate(2027, 3, 20));
    // The default sort is column 1 ascending, so "Bericht" lands at row 0 even though it was added
    // second.
    const int row =
        env.finish(QStringLiteral("Bericht"), QStringLiteral("Normal"), 30, QString(), kNow.date());
    // Sorted by the task text (column 1, ascending): "Bericht" before "Zahnarzt".
    QCOMPARE(row, 0);
    QCOMPARE(env.titles(), QStringList({"Bericht", "Zahnarzt"}));
    const TodoTask& zahnarzt = env.todo.at(1);
    // The stored text is the title, "\r\n", then the description with its own line breaks kept.
    QCOMPARE(zahnarzt.text, QStringLiteral("Zahnarzt\r\nTermin\r\nmachen"));
    QCOMPARE(zahnarzt.deadline, DeadlineToText(QDate(2027, 3, 20)));
    // The saved deadline ends in a four-digit year, unlike the two-digit "05.02.08" in the v2.2
    // fixture.
    QVERIFY(zahnarzt.deadline.endsWith(QLatin1String("2027")));
    // Progress 100 from the editor sets the done flag.
    QVERIFY(zahnarzt.done);
    const TodoTask& bericht = env.todo.at(0);
    QVERIFY(!bericht.done);
    // Due today: marked and announced at once.
    QVERIFY(bericht.dueMarker);
    // Only "Bericht" is announced. "Zahnarzt" is done and its deadline lies six days ahead.
    QCOMPARE(announced.size(), 1);
    QCOMPARE(env.fileTitles(), env.titles());
    QCOMPARE(env.history(), QStringList({"Aufgabe/Zahnarzt/erstellt", "Aufgabe/Bericht/erstellt"}));
    // History times come from the session's fixed clock, so they compare exactly.
    QCOMPARE(env.session.history().entries().first().time, env.session.nowText());

    // Without an active deadline the task has none.
    const int ohne = env.finish(QStringLiteral("Ohne"));
    QCOMPARE(env.todo.at(ohne).title(), QStringLiteral("Ohne"));
    QCOMPARE(env.todo.at(ohne).deadline, kNoDeadline);
}

// Clicking column 3 sorts by priority with the current direction. The expected A, B, C for Hoch,
// Normal, Niedrig puts higher priorities first.
void TestTodo::finishEditedTaskMovesToItsSortedPlace() {
    Env env;
    env.todo.columnClicked(3);  // by priority
    env.finish(QStringLiteral("A"), QStringLiteral("Hoch"));
    env.finish(QStringLiteral("B"), QStringLiteral("Normal"));
    env.finish(QStringLiteral("C"), QStringLiteral("Niedrig"));
    QCOMPARE(env.titles(), QStringList({"A", "B", "C"}));
    env.todo.ToDo_Change = 2;
    const int row = env.finish(QStringLiteral("C neu"), QStringLiteral("Sehr hoch"));
    QCOMPARE(row, 0);
    QCOMPARE(env.titles(), QStringList({"C neu", "A", "B"}));
    QCOMPARE(env.todo.count(), 3);
    QCOMPARE(env.history().last(), QStringLiteral("Aufgabe/C neu/geändert"));
    QCOMPARE(env.fileTitles(), env.titles());
}

void TestTodo::finishWithVanishedRowMakesANewTask() {
    Env env;
    env.finish(QStringLiteral("A"));
    // Row 5 does not exist in a one-task list. finishEditor falls back to creating a task and logs
    // "erstellt" instead of failing.
    env.todo.ToDo_Change = 5;
    env.finish(QStringLiteral("B"));
    QCOMPARE(env.titles(), QStringList({"A", "B"}));
    QCOMPARE(env.history().last(), QStringLiteral("Aufgabe/B/erstellt"));
}

void TestTodo::emptyTitleIsATask() {
    // No page of the editor checks its input: an empty title is stored.
    Env env;
    env.finish(QString(), kDefaultPriority, 0, QStringLiteral("nur Beschreibung"));
    QCOMPARE(env.todo.count(), 1);
    // The title/description separator is written even when the title is empty, so title() of this
    // text is empty and the history entry has an empty middle field.
    QCOMPARE(env.todo.at(0).text, QStringLiteral("\r\nnur Beschreibung"));
    QCOMPARE(env.fileTitles(), QStringList{QString()});
    QCOMPARE(env.history(), QStringList{"Aufgabe//erstellt"});
}

// The deadline is yesterday for every row. An unticked task is therefore overdue and marked, while
// ticking it sets progress 100 and clears the marker.
void TestTodo::doneBox_data() {
    QTest::addColumn<int>("progressBefore");
    QTest::addColumn<bool>("tick");
    QTest::addColumn<int>("progressAfter");
    QTest::addColumn<bool>("marker");
    // Unticking always sets progress 0. A task that was at 100 does not go back to any earlier
    // value.
    QTest::addRow("untick sets 0, not the former value") << 100 << false << 0 << true;
    QTest::addRow("untick a half-done task") << 60 << false << 0 << true;
    QTest::addRow("tick sets 100 and clears the marker") << 40 << true << 100 << false;
}

void TestTodo::doneBox() {
    QFETCH(int, progressBefore);
    QFETCH(bool, tick);
    QFETCH(int, progressAfter);
    QFETCH(bool, marker);
    Env env;
    env.finish(QStringLiteral("Aufgabe"), kDefaultPriority, progressBefore, QString(),
               kNow.date().addDays(-1));
    env.todo.setDone(0, tick);
    QCOMPARE(env.todo.at(0).progress, progressAfter);
    QCOMPARE(env.todo.at(0).done, tick);
    QCOMPARE(env.todo.at(0).dueMarker, marker);
    // Reloading shows that setDone saved both the progress and the done flag right away.
    Todo copy(env.session);
    copy.Load_Todo();
    QCOMPARE(copy.at(0).progress, progressAfter);
    QCOMPARE(copy.at(0).done, tick);
}

void TestTodo::deleteLogsTheTitleOnly_data() {
    QTest::addColumn<Prompter::Button>("answer");
    QTest::addColumn<QStringList>("left");
    QTest::addRow("yes") << Prompter::Yes << QStringList{"Zwei"};
    QTest::addRow("no") << Prompter::No << QStringList{"Eins", "Zwei"};
}

void TestTodo::deleteLogsTheTitleOnly() {
    QFETCH(Prompter::Button, answer);
    QFETCH(QStringList, left);
    Env env;
    // The description "geheim\r\nzweite" is part of the task text, but the delete entry expected
    // below carries only "Eins".
    env.finish(QStringLiteral("Eins"), kDefaultPriority, 0, QStringLiteral("geheim\r\nzweite"));
    env.finish(QStringLiteral("Zwei"));
    const qsizetype entries = env.session.history().entries().size();
    // The scripted answer is returned by the next question the prompter shows.
    env.prompter.script(answer);
    QCOMPARE(env.todo.deleteAsked(0), answer == Prompter::Yes);
    QCOMPARE(env.prompter.shown().last().text, Todo::DeleteQuestion());
    // The question offers exactly Yes and No.
    QCOMPARE(env.prompter.shown().last().buttons, int(Prompter::Yes | Prompter::No));
    QCOMPARE(env.titles(), left);
    QCOMPARE(env.fileTitles(), left);
    if (answer == Prompter::Yes) {
        QCOMPARE(env.history().last(), QStringLiteral("Aufgabe/Eins/gelöscht"));
    } else {
        // Answering No neither deletes the task nor writes any history entry.
        QCOMPARE(env.session.history().entries().size(), entries);
    }
}

void TestTodo::headerClicks_data() {
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("ascending");
    QTest::addColumn<QStringList>("order");
    // Tasks b, a and c are given progress 90, 10 and 50. Clicking column 1, which is already the
    // sort column, flips the order to descending by title.
    QTest::addRow("current column reverses")
        << QList<int>{1} << 1 << false << QStringList{"c", "b", "a"};
    QTest::addRow("twice back") << QList<int>{1, 1} << 1 << true << QStringList{"a", "b", "c"};
    // Clicking a different column keeps the current direction. With column 5 and ascending, the
    // expected order is b, c, a.
    QTest::addRow("other column keeps the direction")
        << QList<int>{5} << 5 << true << QStringList{"b", "c", "a"};
    // After the first click made the order descending, moving to column 5 keeps descending and
    // reverses that order to a, c, b.
    QTest::addRow("descending carried to another column")
        << QList<int>{1, 5} << 5 << false << QStringList{"a", "c", "b"};
}

void TestTodo::headerClicks() {
    QFETCH(QList<int>, clicks);
    QFETCH(int, column);
    QFETCH(bool, ascending);
    QFETCH(QStringList, order);
    Env env;
    env.finish(QStringLiteral("b"), kDefaultPriority, 90);
    env.finish(QStringLiteral("a"), kDefaultPriority, 10);
    env.finish(QStringLiteral("c"), kDefaultPriority, 50);
    for (int c : clicks) {
        env.todo.columnClicked(c);
    }
    QCOMPARE(env.todo.view().ColumnToSort_ToDo, column);
    QCOMPARE(env.todo.view().ascending, ascending);
    QCOMPARE(env.titles(), order);
    Todo copy(env.session);
    copy.Load_Todo();
    // The sort column and direction are saved with every click, so a fresh load reproduces both.
    QCOMPARE(copy.view().ascending, ascending);
    // Loading starts with column 1 and then takes the file's column.
    QCOMPARE(copy.view().ColumnToSort_ToDo, column);
}

void TestTodo::widthsAndOptionsAreSaved() {
    Env env;
    // A width change and both option setters each save at once; there is no explicit save step
    // before the reload.
    env.todo.columnResized(2, 175);
    env.todo.setShowDetails(false);
    env.todo.setNotifyDue(false);
    Todo copy(env.session);
    copy.Load_Todo();
    QCOMPARE(copy.view().widths[2], 175);
    QVERIFY(!copy.view().showDetails);
    QVERIFY(!copy.view().notifyDue);
}

void TestTodo::categorySuggestions() {
    Env env;
    // The empty category and the second "Haus" must not appear in the suggestions.
    for (const char* c : {"Haus", "", "Büro", "Auto", "Haus", "Ärzte"}) {
        TodoTask t;
        t.category = QString::fromUtf8(c);
        env.todo.append(t);
    }
    // "Ärzte" comes before "Auto", so the suggestions are not in plain code-point order, which
    // would put "Ärzte" last.
    QCOMPARE(env.todo.categories(),
             QStringList({"Ärzte", "Auto", QString::fromUtf8("Büro"), "Haus"}));
}

void TestTodo::clearTicksBothOptions() {
    Env env;
    env.finish(QStringLiteral("a"));
    env.todo.setShowDetails(false);
    env.todo.setNotifyDue(false);
    env.todo.columnClicked(4);
    env.todo.columnResized(0, 10);
    env.todo.ToDo_Change = 0;
    Module& module = env.todo;
    module.clear();
    QCOMPARE(env.todo.count(), 0);
    QCOMPARE(env.todo.view(), TodoViewState{});
    QCOMPARE(env.todo.ToDo_Change, -1);
    module.load();
    QCOMPARE(env.todo.count(), 1);
    // The reload brings back the option saved before the clear, not the default that clear() set.
    QVERIFY(!env.todo.view().showDetails);
}

// Every change × the file that cannot be written. The task file failing: the
// list stays as it was, in memory and on disk, no history entry, the error
// reaches the window. The history file failing: the change stands and is
// saved; the failure is shown once, after the operation.
void TestTodo::failedWrite_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("historyFails");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QString>("logged");
    // Every operation runs twice, once with each file failing.
    for (bool historyFails : {false, true}) {
        const QString tag =
            historyFails ? QStringLiteral("history file") : QStringLiteral("task file");
        // When only the history fails, the new task still stands, and "neu" sorts after "a" and
        // "b".
        QTest::addRow("create, %s", qPrintable(tag))
            << "create" << historyFails
            << (historyFails ? QStringList{"a", "b", "neu"} : QStringList{"a", "b"})
            << (historyFails ? "Aufgabe/neu/erstellt" : "");
        // The edit targets row 0, so "a" becomes "z" and sorts after "b".
        QTest::addRow("edit, %s", qPrintable(tag))
            << "edit" << historyFails
            << (historyFails ? QStringList{"b", "z"} : QStringList{"a", "b"})
            << (historyFails ? "Aufgabe/z/geändert" : "");
        QTest::addRow("delete, %s", qPrintable(tag))
            << "delete" << historyFails << (historyFails ? QStringList{"b"} : QStringList{"a", "b"})
            << (historyFails ? "Aufgabe/a/gelöscht" : "");
        // Neither the done box nor a header click writes a history entry, so logged stays empty
        // and the history file is never touched.
        QTest::addRow("done box, %s", qPrintable(tag))
            << "done" << historyFails << QStringList{"a", "b"} << "";
        // A header click on the current column reverses the order, which stands when only the
        // history fails.
        QTest::addRow("header click, %s", qPrintable(tag))
            << "header" << historyFails
            << (historyFails ? QStringList{"b", "a"} : QStringList{"a", "b"}) << "";
    }
}

void TestTodo::failedWrite() {
    QFETCH(QString, operation);
    QFETCH(bool, historyFails);
    QFETCH(QStringList, titles);
    QFETCH(QString, logged);
    Env env;
    env.finish(QStringLiteral("a"), kDefaultPriority, 40);
    env.finish(QStringLiteral("b"), kDefaultPriority, 40);
    // The tasks, view, history size and file bytes are captured after the setup, so a failed write
    // can be compared against all of them.
    const std::vector<TodoTask> before = env.todo.tasks();
    const TodoViewState viewBefore = env.todo.view();
    const qsizetype entries = env.session.history().entries().size();
    const QByteArray fileBefore = test::ReadBytes(env.todo.filePath());
    // This scripted Yes is used only by the delete operation; the other operations ask no
    // question.
    env.prompter.script(Prompter::Yes);  // the delete question

    if (historyFails) {
        // A folder where the history file should be: only that write fails.
        QVERIFY(QFile::remove(env.session.dataFile(QStringLiteral("hisdata.mwk"))));
        // A directory with the history file's name makes that write fail, while the task file can
        // still be written.
        QVERIFY(QDir().mkdir(env.session.dataFile(QStringLiteral("hisdata.mwk"))));
    } else {
        // The hook answers ENOSPC for every write step, so any attempt to write the task file
        // fails.
        TestWriteFault() = [](WriteStep, const QString&) { return ENOSPC; };
    }
    bool threw = false;
    try {
        if (operation == QLatin1String("create")) {
            env.finish(QStringLiteral("neu"));
        } else if (operation == QLatin1String("edit")) {
            env.todo.ToDo_Change = 0;
            env.finish(QStringLiteral("z"));
        } else if (operation == QLatin1String("delete")) {
            env.todo.deleteAsked(0);
        } else if (operation == QLatin1String("done")) {
            env.todo.setDone(1, true);
        } else {
            env.todo.columnClicked(1);
        }
    } catch (const SaveError& e) {
        threw = true;
        // The SaveError must name the task file so the window can tell the user which file failed.
        QVERIFY(e.message().contains(QStringLiteral("tododata.mwk")));
    }
    // The fault is removed at once so the reloads in the checks below run without it.
    TestWriteFault() = nullptr;
    // A failed task file throws; a failed history file does not, and the change goes through.
    QCOMPARE(threw, !historyFails);
    QCOMPARE(env.titles(), titles);
    QCOMPARE(env.fileTitles(), titles);
    if (!historyFails) {
        // The file on disk is byte-for-byte what it was before, so the failed write left the old
        // file in place.
        QCOMPARE(test::ReadBytes(env.todo.filePath()), fileBefore);
        QCOMPARE(env.todo.view(), viewBefore);
        for (std::size_t i = 0; i < before.size(); ++i) {
            QCOMPARE(env.todo.at(int(i)).text, before[i].text);
            QCOMPARE(env.todo.at(int(i)).progress, before[i].progress);
            QCOMPARE(env.todo.at(int(i)).done, before[i].done);
        }
        QCOMPARE(env.session.history().entries().size(), entries);
        // After the rollback nothing is pending, so the module does not try to save the failed
        // change again.
        QVERIFY(!env.todo.unsaved());
    } else {
        if (operation == QLatin1String("done")) {
            // The done box sets progress 100 even though its save is followed by no history write.
            QCOMPARE(env.todo.at(1).progress, 100);
        }
        if (!logged.isEmpty()) {
            QCOMPARE(env.history().last(), logged);
        }
        // Before events are processed, the history failure has not been shown; at most the delete
        // question has been.
        QVERIFY(env.prompter.shown().size() <= 1);  // only the delete question so far
        QCoreApplication::processEvents();
        const auto& shown = env.prompter.shown();
        const bool logs = !logged.isEmpty();
        // Expected messages: the delete question, only for delete, plus one history-failure
        // message when the operation logs. Done and header clicks log nothing, so they show
        // nothing.
        QCOMPARE(shown.size(), (operation == QLatin1String("delete") ? 1 : 0) + (logs ? 1 : 0));
        if (logs) {
            QVERIFY(shown.last().text.startsWith(
                QStringLiteral("Der Verlauf konnte nicht gespeichert werden.")));
        }
    }
}

QTEST_GUILESS_MAIN(TestTodo)
#include "tst_Todo.moc"

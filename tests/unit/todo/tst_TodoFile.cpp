// The task file: every layout the reader knows, the round trip, the done flag
// written from the progress, the direction line, recovery of a damaged file.
#include <QFile>
#include <QtTest>

#include "storage/RecordFile.h"
#include "support/SessionFixture.h"
#include "support/TestFiles.h"
#include "todo/Todo.h"
#include "todo/TodoFile.h"

using namespace mw;

namespace {

QString Fixture(const QString& name) {
    return test::TestDataPath(QStringLiteral("todo"), name);
}

using Widths = std::array<int, TodoViewState::kColumns>;

// done|title|description|category|priority|deadline|progress
QString Describe(const TodoTask& t) {
    // An open task gives an empty first field, so a row such as "|Fenster
    // putzen|||Niedrig|05.02.08|20" starts with the separator. The progress is written as a plain
    // number.
    return QStringList{t.done ? QStringLiteral("x") : QString(),
                       t.title(),
                       t.description(),
                       t.category,
                       t.priority,
                       t.deadline,
                       QString::number(t.progress)}
        .join(QLatin1Char('|'));
}

// The input order is kept, so comparing two such lists also checks the order in which tasks were
// loaded.
QStringList Describe(const std::vector<TodoTask>& tasks) {
    QStringList out;
    for (const TodoTask& t : tasks) {
        out.append(Describe(t));
    }
    return out;
}

struct Env : test::SessionFixture {
    Todo todo{session};
    QString file() const { return todo.filePath(); }
    bool install(const QString& fixture) {
        // The old file is removed first because QFile::copy does not overwrite an existing target.
        QFile::remove(file());
        // The copy carries over the permissions of the test data. Setting owner read and write
        // lets a later save in the same test replace the file.
        return QFile::copy(Fixture(fixture), file()) &&
               QFile::setPermissions(file(), QFile::ReadOwner | QFile::WriteOwner);
    }
};

// A file of the current layout with the given direction line.
QByteArray FileWithDirection(const QString& direction) {
    // Only content() is used; the writer's path plays no part.
    RecordWriter w(QStringLiteral("unused"));
    // Field order: header, sort column 2, two option flags, the direction text, one width per
    // column, then a task count of 0. directionLine expects column 2 from this.
    w.header();
    w.intField(2);
    w.flagField(true);
    w.flagField(true);
    w.field(direction);
    for (int width : TodoViewState::kDefaultWidths) {
        w.intField(width);
    }
    // A count of zero means ReadTodo reads no task fields after the widths.
    w.intField(0);
    return w.content();
}

}  // namespace

// Registers the std::array of widths so it can be a QTest data column and be compared with
// QCOMPARE.
Q_DECLARE_METATYPE(Widths)

class TestTodoFile : public QObject {
    Q_OBJECT

  private slots:
    void versions_data();
    void versions();
    void roundTripKeepsEveryText();
    void doneFlagFollowsProgress_data();
    void doneFlagFollowsProgress();
    void directionLine_data();
    void directionLine();
    void missingFileIsInitialState();
    void damagedFile_data();
    void damagedFile();
};

void TestTodoFile::versions_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<bool>("detailsBefore");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("notify");
    QTest::addColumn<bool>("details");
    QTest::addColumn<bool>("ascending");
    QTest::addColumn<Widths>("widths");
    QTest::addColumn<QStringList>("tasks");

    const QStringList v22 = {
        QString::fromUtf8("x|Steuererklärung|Belege sammeln|Büro|Hoch|31.01.2008|100"),
        "|Fenster putzen|||Niedrig|05.02.08|20"};
    // No details line: the option keeps what it was before loading.
    QTest::addRow("v2.2, legacy form, details were off")
        << "tododata_v2_2.mwk" << false << 3 << false << false << false
        << Widths{61, 151, 101, 81, 101, 99} << v22;
    // This row loads the same file as the row above with details switched on beforehand. The
    // expected true shows that loading leaves the option as it was.
    QTest::addRow("v2.2, legacy form, details were on")
        << "tododata_v2_2.mwk" << true << 3 << false << true << false
        << Widths{61, 151, 101, 81, 101, 99} << v22;
    // The v2.4 file has a details line set to off. It overrides the true set before loading.
    QTest::addRow("v2.4, legacy form with details line")
        << "tododata_v2_4.mwk" << true << 4 << true << false << true
        << Widths{60, 200, 100, 80, 100, 100}
        << QStringList{"|Reifen wechseln|Winterreifen|Auto|Normal|n/a|0"};
    // The v3.3 row covers non-Latin text, CR LF and a tab inside a description, and a deadline
    // that is no date ("irgendwann") kept as written. The second task is stored done at 50 %,
    // which roundTripKeepsEveryText relies on.
    QTest::addRow("v3.3") << "tododata_v3_3.mwk" << false << 5 << true << true << false
                          << Widths{60, 150, 100, 80, 100, 100}
                          << QStringList{
                                 QString::fromUtf8(
                                     "|Grüße → Tokyo 東京|Zeile 1\r\nZeile\t2|Reise ✈|Sehr "
                                     "hoch|14.03.2027|40"),
                                 QString::fromUtf8("x|Angebot prüfen||Büro|Dringend|irgendwann|50"),
                                 "|Ohne Beschreibung|||Sehr niedrig|n/a|0"};
}

void TestTodoFile::versions() {
    QFETCH(QString, fixture);
    QFETCH(bool, detailsBefore);
    QFETCH(int, column);
    QFETCH(bool, notify);
    QFETCH(bool, details);
    QFETCH(bool, ascending);
    QFETCH(Widths, widths);
    QFETCH(QStringList, tasks);

    Env env;
    env.todo.setShowDetails(detailsBefore);  // saves: the fixture goes over it
    QVERIFY(env.install(fixture));
    QCOMPARE(env.todo.Load_Todo(), LoadOutcome::Loaded);
    // A clean load shows no message box.
    QVERIFY(env.prompter.shown().isEmpty());
    QCOMPARE(env.todo.view().ColumnToSort_ToDo, column);
    QCOMPARE(env.todo.view().notifyDue, notify);
    QCOMPARE(env.todo.view().showDetails, details);
    QCOMPARE(env.todo.view().ascending, ascending);
    QCOMPARE(env.todo.view().widths, widths);
    // The stored order stays: loading does not sort.
    QCOMPARE(Describe(env.todo.tasks()), tasks);
}

void TestTodoFile::roundTripKeepsEveryText() {
    Env env;
    QVERIFY(env.install(QStringLiteral("tododata_v3_3.mwk")));
    QCOMPARE(env.todo.Load_Todo(), LoadOutcome::Loaded);
    const std::vector<TodoTask> before = env.todo.tasks();
    const TodoViewState view = env.todo.view();
    env.todo.Save_Todo();
    // Whatever layout was loaded, saving always writes the current header line ending in CR LF.
    QVERIFY(test::ReadBytes(env.file()).startsWith("[v3.3]\r\n"));

    // A second Env reads only the saved bytes, so nothing held in memory by the first one can make
    // the comparison pass.
    Env again;
    QVERIFY(QFile::copy(env.file(), again.file()));
    QCOMPARE(again.todo.Load_Todo(), LoadOutcome::Loaded);
    // The whole view state, widths and direction included, must survive the round trip.
    QCOMPARE(again.todo.view(), view);
    QCOMPARE(int(again.todo.tasks().size()), int(before.size()));
    for (std::size_t i = 0; i < before.size(); ++i) {
        const TodoTask& a = before[i];
        const TodoTask& b = again.todo.tasks()[i];
        QCOMPARE(b.text, a.text);
        QCOMPARE(b.category, a.category);
        QCOMPARE(b.priority, a.priority);
        QCOMPARE(b.deadline, a.deadline);
        QCOMPARE(b.progress, a.progress);
        // The done flag is written from the progress: the stored "done" of the
        // task at 50 % does not survive.
        QCOMPARE(b.done, a.progress == 100);
    }
}

// "written" is the stored done field: "-1" for done and "0" for open, whatever the done box says.
void TestTodoFile::doneFlagFollowsProgress_data() {
    QTest::addColumn<bool>("doneBox");
    QTest::addColumn<int>("progress");
    QTest::addColumn<QString>("written");
    // Progress 100 is written as done even though the box is off; progress 99 is written as open
    // even though it is ticked.
    QTest::addRow("100 never clicked") << false << 100 << "-1";
    QTest::addRow("99 ticked") << true << 99 << "0";
    QTest::addRow("0") << false << 0 << "0";
}

void TestTodoFile::doneFlagFollowsProgress() {
    QFETCH(bool, doneBox);
    QFETCH(int, progress);
    QFETCH(QString, written);
    TodoTask task;
    task.text = QStringLiteral("Aufgabe");
    task.done = doneBox;
    task.progress = progress;
    RecordWriter w(QStringLiteral("unused"));
    WriteTodo(w, {task}, TodoViewState{});
    RecordReader r(w.content(), ReaderKind::Requiring);
    for (int i = 0; i < 1 + 3 + 6 + 1; ++i) {  // column, 2 options, direction, widths, count
        r.field();
    }
    // After the 11 skipped fields, the twelfth is the first task's done flag, and the task text
    // follows it.
    QCOMPARE(r.field(), written);
    QCOMPARE(r.field(), QStringLiteral("Aufgabe"));
}

// Only the exact text "asc" reads as ascending. Empty text, upper case or a trailing blank all
// read as descending.
void TestTodoFile::directionLine_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("ascending");
    QTest::addRow("asc") << "asc" << true;
    QTest::addRow("desc") << "desc" << false;
    QTest::addRow("empty") << "" << false;
    QTest::addRow("upper case") << "ASC" << false;
    QTest::addRow("trailing blank") << "asc " << false;
}

void TestTodoFile::directionLine() {
    QFETCH(QString, line);
    QFETCH(bool, ascending);
    std::vector<TodoTask> tasks;
    TodoViewState view;
    // The view starts at the opposite value, so each row proves that ReadTodo sets the direction
    // instead of leaving it.
    view.ascending = !ascending;
    RecordReader r(FileWithDirection(line), ReaderKind::Requiring);
    ReadTodo(r, tasks, view);
    QCOMPARE(view.ascending, ascending);
    QCOMPARE(view.ColumnToSort_ToDo, 2);
}

void TestTodoFile::missingFileIsInitialState() {
    Env env;
    // The view is first moved away from its initial state, so the test sees that clear followed by
    // a missing file restores every default.
    env.todo.append(TodoTask{});
    env.todo.setNotifyDue(false);
    QFile::remove(env.file());
    // What Load_Data does: clear, then load.
    env.todo.clear();
    // A missing file is reported as Missing rather than as an error, and no box is shown.
    QCOMPARE(env.todo.Load_Todo(), LoadOutcome::Missing);
    QCOMPARE(env.todo.count(), 0);
    QCOMPARE(env.todo.view(), TodoViewState{});
    QVERIFY(env.todo.view().notifyDue);
    QVERIFY(env.todo.view().showDetails);
    QVERIFY(env.prompter.shown().isEmpty());
}

void TestTodoFile::damagedFile_data() {
    QTest::addColumn<bool>("withBackup");
    QTest::addColumn<int>("tasks");
    QTest::addColumn<QString>("boxStart");
    // Without a backup the box is the plain warning and the list stays empty. With a backup, the
    // box text starts the same way, and the scripted Yes loads the backup's single task.
    QTest::addRow("no backup: warning, list empty")
        << false << 0 << "Die folgende Datei konnte nicht geladen werden:";
    QTest::addRow("backup restored on yes") << true << 1 << "Die folgende Datei konnte nicht";
}

void TestTodoFile::damagedFile() {
    QFETCH(bool, withBackup);
    QFETCH(int, tasks);
    QFETCH(QString, boxStart);
    Env env;
    if (withBackup) {
        // The backup is the v2.4 fixture, which holds one task. It is placed at BackupPath of the
        // task file before the damaged file is installed.
        QVERIFY(QFile::copy(Fixture(QStringLiteral("tododata_v2_4.mwk")), BackupPath(env.file())));
        env.prompter.script(Prompter::Yes);
    }
    QVERIFY(env.install(QStringLiteral("tododata_truncated.mwk")));
    // The return value is not checked here; only the one box shown and the resulting task count
    // are.
    env.todo.Load_Todo();
    QCOMPARE(env.prompter.shown().size(), 1);
    QCOMPARE(env.prompter.shown().first().caption, QStringLiteral("Ladefehler"));
    QVERIFY(env.prompter.shown().first().text.startsWith(boxStart));
    QVERIFY(env.prompter.shown().first().text.contains(QStringLiteral("tododata.mwk")));
    QCOMPARE(env.todo.count(), tasks);
}

QTEST_GUILESS_MAIN(TestTodoFile)
#include "tst_TodoFile.moc"

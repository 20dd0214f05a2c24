// The due-task check: as a pure function of list, date and option, and as the
// module runs it with a fixed clock (announced once, again only after the
// marker was cleared).
#include <QSignalSpy>
#include <QtTest>

#include "support/SessionFixture.h"
#include "support/TestFiles.h"
#include "todo/Deadline.h"
#include "todo/DueCheck.h"
#include "todo/Todo.h"

using namespace mw;

namespace {

// Each offset in the specs counts from this date. The v3.3 fixture's first deadline, "14.03.2027",
// is this day, and loadRunsTheCheck depends on that.
const QDate kToday(2027, 3, 14);

// "deadline;progress;marker": the deadline as days from today, "n/a", or any
// other text (kept); marker "m" when the task carries it before the check.
TodoTask Task(const QString& spec) {
    // Fields are split at ';'. A missing field reads as empty, so "1;0" has no marker and a bare
    // deadline has progress 0.
    const QStringList f = spec.split(QLatin1Char(';'));
    TodoTask t;
    bool isOffset = false;
    // When the deadline field does not parse as an integer it is kept as text. "irgendwann", "n/a"
    // and "31.02.2027" stay verbatim, and ";0" leaves an empty deadline. "-30" becomes
    // DeadlineToText of 12.02.2027.
    const int offset = f.value(0).toInt(&isOffset);
    t.deadline = isOffset ? DeadlineToText(kToday.addDays(offset)) : f.value(0);
    t.progress = f.value(1).toInt();
    // Only the exact letter "m" sets the marker. Any other third field leaves it false.
    t.dueMarker = f.value(2) == QLatin1String("m");
    return t;
}

// "D3" announces row 3 as due, "U1" row 1 as unreadable.
QStringList Announced(const DueCheckResult& r) {
    // Announcements keep the order the check produced them in, so the expected list also tests
    // list order.
    QStringList out;
    for (const auto& a : r.announcements) {
        out.append(
            (a.kind == DueCheckResult::Kind::Due ? QStringLiteral("D") : QStringLiteral("U")) +
            QString::number(a.row));
    }
    return out;
}

// One character per task, in list order, giving its marker after the check. For example "-mmmm"
// means row 0 is unmarked and rows 1 to 4 are marked.
QString Marks(const DueCheckResult& r) {
    QString out;
    for (bool m : r.marked) {
        out.append(m ? QLatin1Char('m') : QLatin1Char('-'));
    }
    return out;
}

}  // namespace

class TestDueCheck : public QObject {
    Q_OBJECT

  private slots:
    void check_data();
    void check();
    void balloonTexts();
    void tomorrowIsDueAfterMidnightOnce();
    void optionTurnedOnLaterAnnouncesNothingMarked();
    void loadRunsTheCheck();
};

// Columns: the task specs, the due-notification option, the markers after the check, the
// announcements, and the rows whose deadline is no date.
void TestDueCheck::check_data() {
    QTest::addColumn<QStringList>("tasks");
    QTest::addColumn<bool>("notify");
    QTest::addColumn<QString>("marks");
    QTest::addColumn<QStringList>("announced");
    QTest::addColumn<QList<int>>("unreadable");

    QTest::addRow("today due") << QStringList{"0;0"} << true << "m" << QStringList{"D0"}
                               << QList<int>{};
    QTest::addRow("past due") << QStringList{"-30;99"} << true << "m" << QStringList{"D0"}
                              << QList<int>{};
    QTest::addRow("tomorrow not") << QStringList{"1;0"} << true << "-" << QStringList{}
                                  << QList<int>{};
    // Progress 100 never counts as due, even when overdue, and a marker it already carries is
    // cleared.
    QTest::addRow("done never, marker cleared")
        << QStringList{"-1;100;m", "0;100"} << true << "--" << QStringList{} << QList<int>{};
    QTest::addRow("no deadline never")
        << QStringList{"n/a;0;m"} << true << "-" << QStringList{} << QList<int>{};
    // A marked task whose deadline now lies after today loses its marker, so it can be announced
    // again once it falls due.
    QTest::addRow("moved into the future: marker cleared")
        << QStringList{"5;0;m"} << true << "-" << QStringList{} << QList<int>{};
    QTest::addRow("already marked: not announced again")
        << QStringList{"0;0;m"} << true << "m" << QStringList{} << QList<int>{};
    // With the option off, both tasks are still marked and row 1 is still listed as unreadable;
    // only the announcements are dropped.
    QTest::addRow("option off: marker without balloon")
        << QStringList{"0;0", "irgendwann;0"} << false << "mm" << QStringList{} << QList<int>{1};
    QTest::addRow("no date: marked and announced")
        << QStringList{"irgendwann;10"} << true << "m" << QStringList{"U0"} << QList<int>{0};
    // 31 February is not a valid date, so this is treated like any other non-date text. Because it
    // is already marked, there is no second announcement, but it still appears in the unreadable
    // list.
    QTest::addRow("no date already marked: not again")
        << QStringList{"31.02.2027;10;m"} << true << "m" << QStringList{} << QList<int>{0};
    QTest::addRow("empty deadline text is no date")
        << QStringList{";0"} << true << "m" << QStringList{"U0"} << QList<int>{0};
    // Traced row by row: row 0 is due tomorrow and stays unmarked. Row 1 is two days overdue and
    // gives D1. Row 2 is "kaputt" and gives U2. Row 3 is due today but already marked, so it is
    // silent. Row 4 is overdue at 40% and gives D4. Every row except row 0 ends up marked.
    QTest::addRow("several in list order")
        << QStringList{"1;0", "-2;0", "kaputt;0", "0;0;m", "-1;40"} << true << "-mmmm"
        << QStringList{"D1", "U2", "D4"} << QList<int>{2};
}

void TestDueCheck::check() {
    QFETCH(QStringList, tasks);
    QFETCH(bool, notify);
    QFETCH(QString, marks);
    QFETCH(QStringList, announced);
    QFETCH(QList<int>, unreadable);
    std::vector<TodoTask> list;
    for (const QString& spec : tasks) {
        list.push_back(Task(spec));
    }
    // CheckDueTasks is called with the date and option passed in, with no clock or module
    // involved.
    const DueCheckResult r = CheckDueTasks(list, kToday, notify);
    QCOMPARE(Marks(r), marks);
    QCOMPARE(Announced(r), announced);
    // The unreadable rows are copied into a QList so they compare against the expected column,
    // whatever container the result uses.
    QCOMPARE(QList<int>(r.unreadable.begin(), r.unreadable.end()), unreadable);
}

// These titles reappear as the first argument of the announce signal in the module tests below.
void TestDueCheck::balloonTexts() {
    QCOMPARE(DueBalloonTitle(DueCheckResult::Kind::Due), QStringLiteral("Fällige Aufgabe"));
    QCOMPARE(DueBalloonText(DueCheckResult::Kind::Due),
             QStringLiteral(
                 "Es befindet sich mindestens eine nicht erledigte Aufgabe in Ihrer ToDo-Liste."));
    QCOMPARE(DueBalloonTitle(DueCheckResult::Kind::Unreadable),
             QStringLiteral("Fehlerhafte Aufgabe"));
    QCOMPARE(DueBalloonText(DueCheckResult::Kind::Unreadable),
             QStringLiteral("Bitte prüfen Sie die Deadlines der Aufgaben in Ihrer ToDo-Liste."));
}

void TestDueCheck::tomorrowIsDueAfterMidnightOnce() {
    // The clock starts 30 seconds before midnight on kToday, so a task with spec "1;0" (due
    // tomorrow) is not yet due.
    test::SessionFixture env(QDateTime(kToday, QTime(23, 59, 30)));
    Todo todo(env.session);
    QSignalSpy spy(&todo, &Todo::announce);
    todo.append(Task(QStringLiteral("1;0")));
    todo.Check_Todo();
    QCOMPARE(spy.size(), 0);
    QVERIFY(!todo.at(0).dueMarker);
    // Once the clock passes midnight, the module's date equals the deadline, and the same task
    // becomes due without any change to it.
    env.clock.advance(60);  // 00:00:30 the next day
    todo.Check_Todo();
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("Fällige Aufgabe"));
    QVERIFY(todo.at(0).dueMarker);
    // The marker set by the previous check suppresses a second balloon for the same task.
    todo.Check_Todo();
    QCOMPARE(spy.size(), 1);
}

void TestDueCheck::optionTurnedOnLaterAnnouncesNothingMarked() {
    test::SessionFixture env(QDateTime(kToday, QTime(9, 0)));
    Todo todo(env.session);
    QSignalSpy spy(&todo, &Todo::announce);
    todo.setNotifyDue(false);
    todo.append(Task(QStringLiteral("0;0")));
    // With the option off the task is still marked, and that marker stays in place when the option
    // is turned on.
    todo.Check_Todo();
    QVERIFY(todo.at(0).dueMarker);
    todo.setNotifyDue(true);
    // Turning the option on does not announce tasks marked while it was off.
    todo.Check_Todo();
    QCOMPARE(spy.size(), 0);
    // A task due later is still announced.
    todo.append(Task(QStringLiteral("-1;0")));
    todo.Check_Todo();
    QCOMPARE(spy.size(), 1);
}

void TestDueCheck::loadRunsTheCheck() {
    // The file holds a task due today (14.03.2027) and one whose deadline is
    // no date: one balloon each at load, none at the next check.
    test::SessionFixture env(QDateTime(kToday, QTime(9, 0)));
    // The fixture is copied to the module's own file path before loading, so Load_Todo reads the
    // v3.3 layout.
    Todo todo(env.session);
    QVERIFY(
        QFile::copy(test::TestDataPath(QStringLiteral("todo"), QStringLiteral("tododata_v3_3.mwk")),
                    todo.filePath()));
    // The spy is connected before Load_Todo, so announcements made during loading are counted.
    QSignalSpy spy(&todo, &Todo::announce);
    todo.Load_Todo();
    // Two balloons, Due first: one for the task due on 14.03.2027 and one for the "irgendwann"
    // deadline. In the file, the latter has its done flag set but progress 50, and it is still
    // checked.
    QCOMPARE(spy.size(), 2);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("Fällige Aufgabe"));
    QCOMPARE(spy.at(1).at(0).toString(), QStringLiteral("Fehlerhafte Aufgabe"));
    QVERIFY(todo.at(0).dueMarker);
    QVERIFY(todo.at(1).dueMarker);
    // The task whose deadline is "n/a" has no deadline and is never marked.
    QVERIFY(!todo.at(2).dueMarker);
    // Both announced tasks now carry markers, so a further check adds no balloon.
    todo.Check_Todo();
    QCOMPARE(spy.size(), 2);
}

QTEST_GUILESS_MAIN(TestDueCheck)
#include "tst_DueCheck.moc"

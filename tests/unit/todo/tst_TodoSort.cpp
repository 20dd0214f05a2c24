// The order of the ToDo list: every column in both directions, and the
// comparison rules one by one.
#include <QRandomGenerator>
#include <QtTest>
#include <algorithm>

#include "todo/Deadline.h"
#include "todo/TodoSort.h"

using namespace mw;

namespace {

// "title;done;category;priority;deadline;progress", the deadline as ISO date
// (turned into the program's text), "n/a" or any other text (kept).
TodoTask Task(const QString& spec) {
    // Missing trailing fields take defaults: priority kDefaultPriority, deadline kNoDeadline,
    // progress 0. A field that is present but empty stays empty: "e;;;" has four fields, so its
    // priority is "" rather than the default.
    const QStringList f = spec.split(QLatin1Char(';'));
    TodoTask t;
    t.text = f.value(0);
    t.done = f.value(1) == QLatin1String("x");
    t.category = f.value(2);
    t.priority = f.value(3, kDefaultPriority);
    // Only ISO dates are turned into the program's text by DeadlineToText. "n/a", older forms such
    // as "15.01.27" and other text fail to parse and are stored as written. "a;;;;" therefore gets
    // an empty deadline, not kNoDeadline.
    const QDate iso = QDate::fromString(f.value(4), Qt::ISODate);
    t.deadline = iso.isValid() ? DeadlineToText(iso) : f.value(4, kNoDeadline);
    t.progress = f.value(5, QStringLiteral("0")).toInt();
    return t;
}

std::vector<TodoTask> Tasks(const QStringList& specs) {
    std::vector<TodoTask> tasks;
    for (const QString& s : specs) {
        tasks.push_back(Task(s));
    }
    return tasks;
}

// The expected lists are written as titles, so the sorted tasks are reduced to theirs.
QStringList Titles(const std::vector<TodoTask>& tasks) {
    QStringList out;
    for (const TodoTask& t : tasks) {
        out.append(t.title());
    }
    return out;
}

}  // namespace

class TestTodoSort : public QObject {
    Q_OBJECT

  private slots:
    void sortByColumn_data();
    void sortByColumn();
    void compare_data();
    void compare();
    void anyMixOfDeadlinesSortsToAPermutation();
};

void TestTodoSort::sortByColumn_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("ascending");
    QTest::addColumn<QStringList>("tasks");
    QTest::addColumn<QStringList>("expected");

    // B and D are done. Ascending gives B, D, A, C, keeping the input order within each group, so
    // the sort must be stable.
    const QStringList status = {"A;", "B;x", "C;", "D;x"};
    QTest::addRow("status asc: done first, equal keep order")
        << 0 << true << status << QStringList{"B", "D", "A", "C"};
    QTest::addRow("status desc: open first, equal keep order")
        << 0 << false << status << QStringList{"A", "C", "B", "D"};

    // Only ASCII letters fold: "a" and "A" tie and keep input order (a came first), as do "b" and
    // "B". "Ä" and "ä" do not fold and sort after the ASCII letters. "a" precedes "ab" because the
    // shorter prefix comes first.
    const QStringList text = {
        "b", "B", "a", QString::fromUtf8("Ä"), "ab", "A", QString::fromUtf8("ä")};
    QTest::addRow("text asc: a-z folded only, prefix first")
        << 1 << true << text
        << QStringList{"a", "A", "ab", "b", "B", QString::fromUtf8("Ä"), QString::fromUtf8("ä")};
    QTest::addRow("text desc: negated, equal keep order")
        << 1 << false << text
        << QStringList{QString::fromUtf8("ä"), QString::fromUtf8("Ä"), "b", "B", "ab", "a", "A"};

    // The empty category comes first. "haus" and "Haus" fold equal and keep the order 1, 4.
    // Descending reverses the groups but still keeps 1 before 4.
    const QStringList category = {"1;;haus", "2;;", "3;;Auto", "4;;Haus"};
    QTest::addRow("category asc: empty first")
        << 2 << true << category << QStringList{"2", "3", "1", "4"};
    QTest::addRow("category desc") << 2 << false << category << QStringList{"1", "4", "3", "2"};

    // Known priorities rank from "Sehr hoch" to "Sehr niedrig". "Dringend" and the empty priority
    // count as unknown, tie with each other and go last in ascending order, keeping x before e.
    const QStringList priority = {
        "n;;;Normal",   "x;;;Dringend", "sh;;;Sehr hoch", "sn;;;Sehr niedrig", "h;;;Hoch",
        "ni;;;Niedrig", "e;;;"};
    QTest::addRow("priority asc: urgent first, unknown last")
        << 3 << true << priority << QStringList{"sh", "h", "n", "ni", "sn", "x", "e"};
    QTest::addRow("priority desc: unknown first")
        << 3 << false << priority << QStringList{"x", "e", "sn", "ni", "n", "h", "sh"};

    // Dated tasks order by date, with the n/a ones after them in ascending order. The two n/a
    // tasks keep na1 before na2 in both directions.
    const QStringList deadline = {"na1;;;;n/a", "mar;;;;2027-03-14", "jan;;;;2027-01-31",
                                  "na2;;;;n/a", "dec;;;;2026-12-24"};
    QTest::addRow("deadline asc: early first, n/a after the dated")
        << 4 << true << deadline << QStringList{"dec", "jan", "mar", "na1", "na2"};
    QTest::addRow("deadline desc: n/a before the dated")
        << 4 << false << deadline << QStringList{"na1", "na2", "mar", "jan", "dec"};
    // The input is b, a, c and the output a, b, c (dated the 14th, 15th and 16th). Had "15.01.27"
    // been taken as no date, it would tie with the others and b would keep its first place.
    QTest::addRow("deadline of an older form among the program's")
        << 4 << true << QStringList{"b;;;;15.01.27", "a;;;;2027-01-14", "c;;;;16.1.2027"}
        << QStringList{"a", "b", "c"};
    // Text that is no date compares equal to a date, so the stable sort leaves "bad" first.
    QTest::addRow("deadline that is no date keeps its place")
        << 4 << true << QStringList{"bad;;;;irgendwann", "late;;;;2027-05-01"}
        << QStringList{"bad", "late"};

    // Higher progress comes first in ascending order. The two 50 % tasks keep p50 before p50b in
    // both directions.
    const QStringList progress = {"p0;;;;;0", "p100;;;;;100", "p50;;;;;50", "p50b;;;;;50"};
    QTest::addRow("progress asc: advanced first")
        << 5 << true << progress << QStringList{"p100", "p50", "p50b", "p0"};
    QTest::addRow("progress desc")
        << 5 << false << progress << QStringList{"p0", "p50", "p50b", "p100"};
}

void TestTodoSort::sortByColumn() {
    QFETCH(int, column);
    QFETCH(bool, ascending);
    QFETCH(QStringList, tasks);
    QFETCH(QStringList, expected);
    std::vector<TodoTask> list = Tasks(tasks);
    SortTasks(list, column, ascending);
    QCOMPARE(Titles(list), expected);
}

void TestTodoSort::compare_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("sign");

    // Each row checks only the sign of CompareTasks for one column.
    QTest::addRow("both done equal") << 0 << "a;x"
                                     << "b;x" << 0;
    QTest::addRow("neither done equal") << 0 << "a;"
                                        << "b;" << 0;
    QTest::addRow("only A done: A first") << 0 << "a;x"
                                          << "b;" << -1;
    // Folding turns "z" into "Z", which is after "Y".
    QTest::addRow("z after Y (folded)") << 1 << "z"
                                        << "Y" << 1;
    // "a" is compared as "A", and "[" follows "Z" in ASCII, so "[" sorts after "a".
    QTest::addRow("[ after a (a counts as A)") << 1 << "["
                                               << "a" << 1;
    QTest::addRow("umlaut not folded")
        << 1 << QString::fromUtf8("ä") << QString::fromUtf8("Ä") << 1;
    // Order goes by UTF-16 code unit. A character outside the BMP is compared by the first unit of
    // its surrogate pair, not by its code point.
    QTest::addRow("outside the BMP by code unit")
        << 1 << QString::fromUtf8("\xF0\x9F\x98\x80") << QString::fromUtf8("\xEF\xBC\xA1") << -1;
    QTest::addRow("same priority") << 3 << "a;;;Hoch"
                                   << "b;;;Hoch" << 0;
    QTest::addRow("two unknown priorities") << 3 << "a;;;x"
                                            << "b;;;y" << 0;
    QTest::addRow("same deadline text") << 4 << "a;;;;2027-01-01"
                                        << "b;;;;2027-01-01" << 0;
    QTest::addRow("two n/a") << 4 << "a;;;;n/a"
                             << "b;;;;n/a" << 0;
    // The n/a deadline sorts after no-date text, yet no-date text ties with every date. The
    // deadline order is therefore not transitive, which anyMixOfDeadlinesSortsToAPermutation
    // exercises.
    QTest::addRow("n/a after no-date") << 4 << "a;;;;n/a"
                                       << "b;;;;irgendwann" << 1;
    QTest::addRow("no-date before n/a") << 4 << "a;;;;irgendwann"
                                        << "b;;;;n/a" << -1;
    QTest::addRow("no-date equal to a date") << 4 << "a;;;;irgendwann"
                                             << "b;;;;2027-01-01" << 0;
    // "31.02.2027" is no valid date, so it ties with a real date just like "irgendwann".
    QTest::addRow("date equal to no-date") << 4 << "a;;;;2027-01-01"
                                           << "b;;;;31.02.2027" << 0;
    // An empty deadline counts as no date, not as n/a.
    QTest::addRow("empty deadline is no date") << 4 << "a;;;;"
                                               << "b;;;;2027-01-01" << 0;
    // 99 against 100 gives a positive sign because the higher progress comes first.
    QTest::addRow("higher progress first") << 5 << "a;;;;;99"
                                           << "b;;;;;100" << 1;
}

void TestTodoSort::compare() {
    QFETCH(int, column);
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, sign);
    const int result = CompareTasks(Task(a), Task(b), column);
    // Only the sign is compared, so any negative or positive magnitude from CompareTasks passes.
    QCOMPARE(result < 0 ? -1 : (result > 0 ? 1 : 0), sign);
}

void TestTodoSort::anyMixOfDeadlinesSortsToAPermutation() {
    // Texts that are no date compare equal to every date: no consistent order,
    // yet every task must come out exactly once.
    QRandomGenerator random(7);
    std::vector<TodoTask> tasks;
    for (int i = 0; i < 2000; ++i) {
        TodoTask t;
        t.text = QString::number(i);
        // Each task draws one of three deadline kinds: n/a, one of five no-date texts, or a date
        // within 400 days of 1 January 2027.
        switch (random.bounded(3)) {
            case 0:
                t.deadline = kNoDeadline;
                break;
            case 1:
                t.deadline = QStringLiteral("kaputt %1").arg(random.bounded(5));
                break;
            default:
                t.deadline = DeadlineToText(QDate(2027, 1, 1).addDays(random.bounded(400)));
        }
        tasks.push_back(t);
    }
    for (bool ascending : {true, false}) {
        std::vector<TodoTask> sorted = tasks;
        SortTasks(sorted, 4, ascending);
        QStringList before = Titles(tasks);
        QStringList after = Titles(sorted);
        // Sorting both title lists before comparing checks that SortTasks neither dropped nor
        // duplicated a task, even though the comparison is not a strict weak order.
        std::sort(before.begin(), before.end());
        std::sort(after.begin(), after.end());
        QCOMPARE(after, before);
    }
}

QTEST_GUILESS_MAIN(TestTodoSort)
#include "tst_TodoSort.moc"

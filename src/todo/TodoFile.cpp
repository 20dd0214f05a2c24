/*
 * Reads and writes the fields of the task file in one fixed order and turns a file into JSON for
 * export. ReadTodo expects the sort column, the notify option, the details option (absent in older
 * versions), the direction, one width per column, the task count and then six fields per task;
 * WriteTodo writes the same sequence, always with the details line. ExportTodo reads a file
 * through ReadTodo and maps its view state and tasks to JSON.
 */
#include "todo/TodoFile.h"

#include <QJsonArray>
#include <QJsonObject>

#include "storage/RecordFile.h"
#include "todo/Deadline.h"

namespace mw {

namespace {

// Versions written before the "Details einblenden" line existed.
const QStringList kWithoutDetails = {QStringLiteral("[v1.0]"), QStringLiteral("[v1.1]"),
                                     QStringLiteral("[v1.2]"), QStringLiteral("[v2.0]"),
                                     QStringLiteral("[v2.1]"), QStringLiteral("[v2.2]")};

const QString kAscending = QStringLiteral("asc");
const QString kDescending = QStringLiteral("desc");

}  // namespace

void ReadTodo(RecordReader& r, std::vector<TodoTask>& tasks, TodoViewState& view) {
    const qint64 column = r.intField();
    // A column the page does not have sorts by the task text.
    view.ColumnToSort_ToDo = column >= 0 && column < TodoViewState::kColumns ? int(column) : 1;
    view.notifyDue = r.flagField();
    // Older files lack this line; showDetails then keeps the value the view already had.
    if (!r.versionIn(kWithoutDetails)) {
        view.showDetails = r.flagField();
    }
    // Any text other than "asc" means descending.
    view.ascending = r.field() == kAscending;
    for (int& width : view.widths) {
        // Widths are clamped to 0..100000, so a stored -5 reads as 0.
        width = int(qBound(qint64(0), r.intField(), qint64(100000)));
    }
    const qint64 count = r.intField();
    // A zero count reads no tasks; tasks are appended to `tasks` rather than replacing it.
    if (count < 0) {
        throw LoadError(QStringLiteral("Ungültige Anzahl von Aufgaben: %1").arg(count));
    }
    for (qint64 i = 0; i < count; ++i) {
        TodoTask task;
        task.done = r.flagField();
        task.text = r.field();
        task.category = r.field();
        task.priority = r.field();
        task.deadline = r.field();
        // Progress is clamped to 0..100, so a stored 150 reads as 100.
        task.progress = int(qBound(qint64(0), r.intField(), qint64(100)));
        tasks.push_back(std::move(task));
    }
}

void WriteTodo(RecordWriter& w, const std::vector<TodoTask>& tasks, const TodoViewState& view) {
    w.header();
    w.intField(view.ColumnToSort_ToDo);
    w.flagField(view.notifyDue);
    w.flagField(view.showDetails);
    w.field(view.ascending ? kAscending : kDescending);
    for (int width : view.widths) {
        w.intField(width);
    }
    w.intField(qint64(tasks.size()));
    for (const TodoTask& task : tasks) {
        // The done flag is written from progress, so it matches progress 100 on the next read.
        w.flagField(task.progress == 100);
        w.field(task.text);
        w.field(task.category);
        w.field(task.priority);
        w.field(task.deadline);
        w.intField(task.progress);
    }
}

QJsonValue ExportTodo(const QString& path) {
    RecordReader r(path, ReaderKind::Requiring);
    std::vector<TodoTask> tasks;
    TodoViewState view;
    ReadTodo(r, tasks, view);
    QJsonArray widths;
    for (int width : view.widths) {
        widths.append(width);
    }
    QJsonArray list;
    for (const TodoTask& task : tasks) {
        QJsonObject o;
        o.insert(QStringLiteral("done"), task.done);
        o.insert(QStringLiteral("title"), task.title());
        o.insert(QStringLiteral("description"), task.description());
        o.insert(QStringLiteral("category"), task.category);
        o.insert(QStringLiteral("priority"), task.priority);
        // A readable deadline is exported as ISO yyyy-MM-dd whatever form the file held; "n/a" and
        // text that is no date pass through unchanged.
        const QDate date = DeadlineDate(task.deadline);
        o.insert(QStringLiteral("deadline"),
                 date.isValid() ? date.toString(Qt::ISODate) : task.deadline);
        o.insert(QStringLiteral("progress"), task.progress);
        list.append(o);
    }
    QJsonObject out;
    out.insert(QStringLiteral("version"), r.version());
    out.insert(QStringLiteral("ColumnToSort_ToDo"), view.ColumnToSort_ToDo);
    out.insert(QStringLiteral("ascending"), view.ascending);
    out.insert(QStringLiteral("widths"), widths);
    out.insert(QStringLiteral("notify_due"), view.notifyDue);
    // A file without the line leaves the option as it was: null here.
    out.insert(QStringLiteral("show_details"), r.versionIn(kWithoutDetails)
                                                   ? QJsonValue(QJsonValue::Null)
                                                   : QJsonValue(view.showDetails));
    out.insert(QStringLiteral("tasks"), list);
    return out;
}

}  // namespace mw

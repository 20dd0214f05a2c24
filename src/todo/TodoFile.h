#pragma once

#include <QJsonValue>
#include <QString>
#include <vector>

#include "todo/TodoTask.h"

namespace mw {

class RecordReader;
class RecordWriter;

// The task file of the user's data folder.
inline const QString kTodoFileName = QStringLiteral("tododata.mwk");

// The layout of "tododata.mwk" after the version header: sort column, the two
// options (the details line not in "[v1.0]" to "[v2.2]"), the direction
// ("asc" ascending, any other text descending), six widths, the number of
// tasks and six lines per task (done flag, task text, category, priority,
// deadline, progress).

// Reads the view state into `view` and appends each task to `tasks` the moment
// it is read (a failure keeps what was read before it). An older file without
// the details line leaves view.showDetails as it is. Throws LoadError /
// CodecError.
void ReadTodo(RecordReader& r, std::vector<TodoTask>& tasks, TodoViewState& view);

// Writes header, view state and tasks; the done flag is written as
// progress == 100.
void WriteTodo(RecordWriter& w, const std::vector<TodoTask>& tasks, const TodoViewState& view);

// "mwk export tododata.mwk": {"version", "ColumnToSort_ToDo", "ascending",
// "widths", "notify_due", "show_details", "tasks": [{"done", "title",
// "description", "category", "priority", "deadline", "progress"}]}; the
// deadline as ISO date, "n/a", or the text as stored when it is no date.
// Throws LoadError / CodecError.
QJsonValue ExportTodo(const QString& path);

}  // namespace mw

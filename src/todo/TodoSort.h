#pragma once

#include <QString>
#include <vector>

#include "todo/TodoTask.h"

namespace mw {

// The order of the ToDo list. Columns: 0 status, 1 task text, 2 category,
// 3 priority, 4 deadline, 5 progress.

// "Sehr hoch" 5, "Hoch" 4, "Normal" 3, "Niedrig" 2, "Sehr niedrig" 1, any
// other text 0.
int PriorityRank(const QString& priority);

// Character codes, with a to z counted as A to Z and no other folding; a text
// that begins the other comes first. <0, 0, >0.
int CompareTaskText(const QString& a, const QString& b);

// The comparison of two tasks by a column, ascending: negative when `a` comes
// first. Status: done first. Texts: CompareTaskText. Priority: higher rank
// first. Deadline: equal texts equal, "n/a" after the other, dates by date, a
// text that is no date equal to anything. Progress: higher first.
int CompareTasks(const TodoTask& a, const TodoTask& b, int column);

// Sorts stably by the column; descending negates the comparison, so equal
// tasks keep their order in both directions. Every deadline is converted once,
// not per comparison. Any comparison result is safe (a text that is no date
// compares equal to every date, which is no consistent order): the sort never
// reads outside the list.
void SortTasks(std::vector<TodoTask>& tasks, int column, bool ascending);

}  // namespace mw

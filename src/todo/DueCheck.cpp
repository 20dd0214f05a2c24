#include "todo/DueCheck.h"

#include "todo/Deadline.h"

namespace mw {

DueCheckResult CheckDueTasks(const std::vector<TodoTask>& tasks, const QDate& today,
                             bool notifyDue) {
    DueCheckResult result;
    result.marked.reserve(tasks.size());
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        const TodoTask& task = tasks[i];
        const int row = int(i);
        // Done tasks and "n/a" are left out before their text is read; an empty deadline is not
        // "n/a" and ends up as unreadable.
        if (task.progress == 100 || IsNoDeadline(task.deadline)) {
            result.marked.push_back(false);
            continue;
        }
        const QDate deadline = DeadlineDate(task.deadline);
        DueCheckResult::Kind kind = DueCheckResult::Kind::Due;
        if (!deadline.isValid()) {
            kind = DueCheckResult::Kind::Unreadable;
            result.unreadable.push_back(row);
        } else if (deadline > today) {
            result.marked.push_back(false);
            continue;
        }
        // Only a task without a marker is announced, so a due task is announced once and not again
        // until its marker is cleared.
        if (notifyDue && !task.dueMarker) {
            result.announcements.push_back({row, kind});
        }
        result.marked.push_back(true);
    }
    return result;
}

QString DueBalloonTitle(DueCheckResult::Kind kind) {
    return kind == DueCheckResult::Kind::Due ? QStringLiteral("Fällige Aufgabe")
                                             : QStringLiteral("Fehlerhafte Aufgabe");
}

QString DueBalloonText(DueCheckResult::Kind kind) {
    return kind == DueCheckResult::Kind::Due
               ? QStringLiteral(
                     "Es befindet sich mindestens eine nicht erledigte Aufgabe in Ihrer "
                     "ToDo-Liste.")
               : QStringLiteral("Bitte prüfen Sie die Deadlines der Aufgaben in Ihrer ToDo-Liste.");
}

}  // namespace mw

#pragma once

#include <QDate>
#include <QString>
#include <vector>

#include "todo/TodoTask.h"

namespace mw {

// What the due-task check finds for the list as it stands.
struct DueCheckResult {
    enum class Kind {
        Due,         // "Fällige Aufgabe": deadline today or earlier
        Unreadable,  // "Fehlerhafte Aufgabe": the deadline text is no date
    };
    struct Announcement {
        int row = 0;
        Kind kind = Kind::Due;
    };

    // Per task, in list order: carries the due marker after the check.
    std::vector<bool> marked;
    // The tasks to announce in the tray, in list order: newly marked ones, and
    // only while the option is on.
    std::vector<Announcement> announcements;
    // Every task whose deadline text is no date (announced or not).
    std::vector<int> unreadable;
};

// The due-task check as a pure function of the list (with the markers it
// carries now), today's date and the option "Auf fällige Aufgaben hinweisen".
// Progress 100 or no deadline: no marker. A deadline later than today: no
// marker. Today or earlier, or a text that is no date: marker, and an
// announcement when the option is on and the task had no marker yet.
DueCheckResult CheckDueTasks(const std::vector<TodoTask>& tasks, const QDate& today,
                             bool notifyDue);

// The balloon texts of an announcement.
QString DueBalloonTitle(DueCheckResult::Kind kind);
QString DueBalloonText(DueCheckResult::Kind kind);

}  // namespace mw

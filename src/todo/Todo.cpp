#include "todo/Todo.h"

#include <QSet>
#include <algorithm>

#include "core/Session.h"
#include "storage/Clock.h"
#include "storage/Prompter.h"
#include "storage/RecordFile.h"
#include "todo/Deadline.h"
#include "todo/DueCheck.h"
#include "todo/TodoFile.h"
#include "todo/TodoSort.h"

namespace mw {

namespace {
// The history type of the entries written here.
const QString kTyp = QStringLiteral("Aufgabe");
}

Todo::Todo(Session& session, QObject* parent) : QObject(parent), m_session(session) {}

Todo::~Todo() = default;

QString Todo::filePath() const {
    return m_session.dataFile(kTodoFileName);
}

// A linear search; serials do not repeat because m_nextSerial only grows, and clear does not reset
// it.
int Todo::rowOf(quint64 serial) const {
    for (std::size_t i = 0; i < m_tasks.size(); ++i) {
        if (m_tasks[i].serial == serial) {
            return int(i);
        }
    }
    return -1;
}

QString Todo::DeleteQuestion() {
    return QStringLiteral("Sind Sie sicher, dass die gewählte Aufgabe gelöscht werden soll?");
}

// --- module steps ---

void Todo::clear() {
    m_tasks.clear();
    m_view = TodoViewState{};
    // No task is under edit any more, so the editor creates a new task next.
    ToDo_Change = -1;
    m_unsaved = false;
    emit changed();
    emit viewChanged();
}

void Todo::flush() {
    if (m_unsaved) {
        Save_Todo();
    }
}

// --- file ---

LoadOutcome Todo::Load_Todo() {
    m_view.ColumnToSort_ToDo = 1;
    const LoadOutcome outcome = LoadWithRecovery(
        filePath(), ReaderKind::Requiring, m_session.prompter(),
        [this](RecordReader& r) { ReadTodo(r, m_tasks, m_view); }, [this] { m_tasks.clear(); });
    // Markers are cleared so the check that follows announces each due task once after loading;
    // tasks without a serial (0) get the next one.
    for (TodoTask& task : m_tasks) {
        task.dueMarker = false;
        if (task.serial == 0) {
            task.serial = ++m_nextSerial;
        }
    }
    emit viewChanged();
    emit changed();
    if (outcome != LoadOutcome::Missing) {
        Check_Todo();
    }
    return outcome;
}

void Todo::Save_Todo() {
    // Set before writing so that a throwing RecordWriter or commit leaves it true and flush writes
    // again later; cleared only once commit has returned.
    m_unsaved = true;
    RecordWriter w(filePath());
    WriteTodo(w, m_tasks, m_view);
    w.commit(m_session.CreateCopies);
    m_unsaved = false;
}

void Todo::sort() {
    SortTasks(m_tasks, m_view.ColumnToSort_ToDo, m_view.ascending);
}

int Todo::append(TodoTask task) {
    // The given serial is replaced; the task is neither sorted in nor saved.
    task.serial = ++m_nextSerial;
    m_tasks.push_back(std::move(task));
    emit changed();
    return count() - 1;
}

QStringList Todo::categories() const {
    QStringList names;
    QSet<QString> seen;
    for (const TodoTask& task : m_tasks) {
        if (!task.category.isEmpty() && !seen.contains(task.category)) {
            seen.insert(task.category);
            names.append(task.category);
        }
    }
    // localeAwareCompare may call distinct names equal; the plain comparison then breaks the tie
    // so the order is strict and the same on every call.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int order = QString::localeAwareCompare(a, b);
        return order != 0 ? order < 0 : a < b;
    });
    return names;
}

// --- changes ---

void Todo::changeAndSave(const std::function<void()>& apply) {
    // Full copies are taken before apply, since apply may reorder, edit or erase tasks and change
    // the view.
    std::vector<TodoTask> tasksBefore = m_tasks;
    const TodoViewState viewBefore = m_view;
    const bool unsavedBefore = m_unsaved;
    apply();
    try {
        Save_Todo();
    } catch (...) {
        m_tasks = std::move(tasksBefore);
        m_view = viewBefore;
        m_unsaved = unsavedBefore;
        // Both signals, because apply may have changed the view state as well as the list.
        emit viewChanged();
        emit changed();
        throw;
    }
    // Only changed here; callers that change the view, such as columnClicked, emit viewChanged
    // themselves.
    emit changed();
}

void Todo::saveViewState() {
    emit viewChanged();
    Save_Todo();  // on failure the value stays: unsaved() until a save succeeds
}

int Todo::finishEditor(const EditorInput& input) {
    // Read before the change, so a task appended below is not taken for the edited row and the
    // history word matches.
    const bool editing = ToDo_Change >= 0 && ToDo_Change < count();
    quint64 serial = 0;
    changeAndSave([&] {
        TodoTask* task = nullptr;
        if (editing) {
            task = &m_tasks[std::size_t(ToDo_Change)];
        } else {
            m_tasks.push_back(TodoTask{});
            task = &m_tasks.back();
            task->serial = ++m_nextSerial;
        }
        // A cleared marker lets the check after the save announce the edited task again if it is
        // still due.
        task->dueMarker = false;
        task->text = TodoTask::ComposeText(input.title, input.description);
        task->category = input.category;
        task->priority = input.priority;
        task->deadline = input.deadlineActive ? DeadlineToText(input.date) : kNoDeadline;
        task->progress = qBound(0, input.progress, 100);
        task->done = task->progress == 100;
        // The serial is read before sort moves the elements and is how the task's row is found
        // again afterwards.
        serial = task->serial;
        sort();
    });
    // Reached only after a successful save; a SaveError leaves the method before this line.
    m_session.Add_Verlauf(m_session.nowText(), kTyp, input.title,
                          editing ? QStringLiteral("geändert") : QStringLiteral("erstellt"));
    Check_Todo();
    return rowOf(serial);
}

bool Todo::deleteAsked(int row) {
    if (row < 0 || row >= count()) {
        return false;
    }
    if (!m_session.prompter().question(QStringLiteral("Merkwerk"), DeleteQuestion())) {
        return false;
    }
    // The title is taken before the erase, which shifts the rows.
    const QString title = at(row).title();
    changeAndSave([&] { m_tasks.erase(m_tasks.begin() + row); });
    m_session.Add_Verlauf(m_session.nowText(), kTyp, title, QStringLiteral("gelöscht"));
    return true;
}

void Todo::setDone(int row, bool done) {
    if (row < 0 || row >= count()) {
        return;
    }
    changeAndSave([&] {
        TodoTask& task = m_tasks[std::size_t(row)];
        task.done = done;
        // Clearing the box sets progress to 0, whatever it was before.
        task.progress = done ? 100 : 0;
    });
    Check_Todo();
}

void Todo::columnClicked(int column) {
    if (column < 0 || column >= TodoViewState::kColumns) {
        return;
    }
    changeAndSave([&] {
        // Example: sorted by column 2 ascending, a click on 2 turns it descending; a click on 3
        // then sorts by 3, still descending.
        if (column == m_view.ColumnToSort_ToDo) {
            m_view.ascending = !m_view.ascending;
        }
        m_view.ColumnToSort_ToDo = column;
        sort();
    });
    emit viewChanged();
}

void Todo::columnResized(int column, int width) {
    if (column < 0 || column >= TodoViewState::kColumns ||
        m_view.widths[std::size_t(column)] == width) {
        return;
    }
    m_view.widths[std::size_t(column)] = std::max(0, width);
    saveViewState();
}

void Todo::setShowDetails(bool on) {
    m_view.showDetails = on;
    saveViewState();
}

void Todo::setNotifyDue(bool on) {
    m_view.notifyDue = on;
    saveViewState();
}

// --- due-task check ---

void Todo::Check_Todo() {
    const DueCheckResult result =
        CheckDueTasks(m_tasks, m_session.clock().now().date(), m_view.notifyDue);
    bool markersMoved = false;
    for (std::size_t i = 0; i < m_tasks.size(); ++i) {
        // result.marked has one entry per task in the same order, so index i belongs to task i.
        if (m_tasks[i].dueMarker != result.marked[i]) {
            m_tasks[i].dueMarker = result.marked[i];
            markersMoved = true;
        }
    }
    if (markersMoved) {
        emit markersChanged();
    }
    // One balloon per announcement, titled and worded by its kind.
    for (const DueCheckResult::Announcement& a : result.announcements) {
        emit announce(DueBalloonTitle(a.kind), DueBalloonText(a.kind));
    }
}

}  // namespace mw

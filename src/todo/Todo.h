#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "core/Module.h"
#include "storage/LoadWithRecovery.h"
#include "todo/TodoTask.h"

namespace mw {

class Session;

// The ToDo module: the task list in display order (which is the file order),
// the view state of the ToDo page, the task file "tododata.mwk", and what the
// page and the task editor do to the list. As a module of the load sequence
// it empties the list and ticks both options (clear), then loads the file
// (load).
//
// Every change is applied and its file saved before the history entry is
// written. When the file cannot be written the list is put back as it was,
// SaveError is thrown (the window reports it) and no history entry is made.
class Todo : public QObject, public Module {
    Q_OBJECT
  public:
    explicit Todo(Session& session, QObject* parent = nullptr);
    ~Todo() override;

    Session& session() const { return m_session; }
    QString filePath() const;  // Current_Output + "tododata.mwk"

    const std::vector<TodoTask>& tasks() const { return m_tasks; }
    int count() const { return int(m_tasks.size()); }
    const TodoTask& at(int row) const { return m_tasks.at(std::size_t(row)); }
    // The row of the task with this serial, or -1.
    int rowOf(quint64 serial) const;

    const TodoViewState& view() const { return m_view; }

    // The row of the task being edited, -1 while the editor creates a task.
    int ToDo_Change = -1;

    // Module.
    void load() override { Load_Todo(); }
    // Empties the list, restores the initial view state (both options ticked)
    // and forgets the edited task. No file, no history.
    void clear() override;
    // Writes the file when a change of the view state could not be saved.
    void flush() override;
    bool unsaved() const { return m_unsaved; }

    // Sets the sort column to 1 and appends the stored tasks (through the
    // "Ladefehler" recovery), keeping their order; when the file exists, runs
    // the due-task check. A missing file leaves the list as it is.
    LoadOutcome Load_Todo();
    // Writes the whole list and the view state. Throws SaveError.
    void Save_Todo();
    // Sorts by the sort column and direction (stable).
    void sort();

    // Appends a task as it is (tests, tools); returns its row. Not saved.
    int append(TodoTask task);

    // The category suggestions of the editor: every non-empty category, each
    // a single time, in alphabetical order.
    QStringList categories() const;

    // What the task editor hands over when it finishes.
    struct EditorInput {
        QString title;
        QString description;  // line breaks as CR LF
        QString category;
        QString priority = kDefaultPriority;
        bool deadlineActive = false;
        QDate date;
        int progress = 0;
    };
    // Finishing the editor: the row ToDo_Change (a new task at the end when it
    // names no row) takes the input, the list is sorted and saved, the history
    // gets "Aufgabe" / "erstellt" or "geändert" with the title, and the
    // due-task check runs. Returns the task's row after sorting. Throws
    // SaveError (list unchanged).
    int finishEditor(const EditorInput& input);
    // The question before a deletion.
    static QString DeleteQuestion();
    // "Löschen": asks; on yes removes the task, saves, and logs "gelöscht"
    // with the title. Returns true when the task was removed. Throws SaveError
    // (task kept).
    bool deleteAsked(int row);
    // A click on a done box: progress 100 when ticked, 0 when cleared; saved;
    // the due-task check runs. Throws SaveError (task unchanged).
    void setDone(int row, bool done);
    // A click on a column header: the current sort column reverses the
    // direction; then sort by the column and save. Throws SaveError (order,
    // column and direction unchanged).
    void columnClicked(int column);
    // A column resized, an option box changed: the view state takes the value
    // and the file is saved. Throws SaveError; the value stays and is
    // written by the next save.
    void columnResized(int column, int width);
    void setShowDetails(bool on);
    void setNotifyDue(bool on);

    // The due-task check for today (the session's clock): sets or clears the
    // markers and announces newly due tasks (signal announce).
    void Check_Todo();

  signals:
    // Tasks added, removed, reordered or changed: views rebuild.
    void changed();
    // Only due markers changed.
    void markersChanged();
    // The view state changed (options, widths, sort column or direction).
    void viewChanged();
    // A tray balloon: title and text.
    void announce(const QString& title, const QString& text);

  private:
    // Applies a change of the list and saves it; on SaveError the list and
    // view state are put back and the error is thrown on.
    void changeAndSave(const std::function<void()>& apply);
    void saveViewState();

    Session& m_session;
    std::vector<TodoTask> m_tasks;
    TodoViewState m_view;
    quint64 m_nextSerial = 0;
    bool m_unsaved = false;
};

}  // namespace mw

#pragma once

#include <QDate>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class QTimer;

namespace mw {

class DesktopNotifier;
class ModuleRegistration;
class Session;
class TFormMain;
class TFormTodo;
class Todo;
class TodoBalloons;
class TodoPage;

// Puts the ToDo list into the running program: the task list in the load
// sequence (slot Todo), the ToDo page of the main window, the task editor for
// "Neu" and the tray's "Assistent anzeigen" → "ToDo", the due-task timer
// (every 60 seconds, from program start to end) and its balloons.
class TodoUi : public QObject {
    Q_OBJECT
  public:
    // Without a notifier, messages on desktops without a tray go through the
    // desktop's notification service over D-Bus.
    TodoUi(Session& session, TFormMain& main, DesktopNotifier* notifier = nullptr);
    ~TodoUi() override;

    static constexpr int kTimerInterval = 60000;

    Todo& todo() const { return *m_todo; }
    TFormTodo& editor() const { return *m_editor; }
    TodoPage* page() const;
    TodoBalloons& balloons() const { return *m_balloons; }
    QTimer& timer() const { return *m_timer; }

    // "Erinnerung erstellen" of the editor: opens the reminder wizard for a
    // new reminder on the date with the task's title as its description.
    void setReminderHandOver(std::function<void(const QDate&, const QString&)> handOver);

    // The due-task timer's event.
    void Timer_ToDoTimer();

  private:
    std::unique_ptr<DesktopNotifier> m_ownNotifier;
    std::unique_ptr<Todo> m_todo;
    std::unique_ptr<ModuleRegistration> m_registration;  // gone before the list
    std::unique_ptr<TFormTodo> m_editor;
    std::unique_ptr<TodoBalloons> m_balloons;
    QTimer* m_timer = nullptr;
    // Put into the main window's page; removed with this object, since it
    // uses the list.
    QPointer<TodoPage> m_page;
};

}  // namespace mw

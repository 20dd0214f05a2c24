#include "todo/ui/TodoUi.h"

#include <QTimer>

#include "core/Session.h"
#include "core/ui/TFormMain.h"
#include "platform/DBusDesktopNotifier.h"
#include "todo/Todo.h"
#include "todo/ui/TFormTodo.h"
#include "todo/ui/TodoBalloons.h"
#include "todo/ui/TodoPage.h"

namespace mw {

TodoUi::TodoUi(Session& session, TFormMain& main, DesktopNotifier* notifier) {
    // When no notifier is given, one is created and owned here. m_ownNotifier is declared first,
    // so it is destroyed last, after the balloons that use it.
    if (!notifier) {
        m_ownNotifier = std::make_unique<DBusDesktopNotifier>();
        notifier = m_ownNotifier.get();
    }
    m_todo = std::make_unique<Todo>(session);
    m_registration = std::make_unique<ModuleRegistration>(session, ModuleSlot::Todo, *m_todo);

    m_editor = std::make_unique<TFormTodo>(*m_todo);
    m_editor->setCenterWidget(&main);
    m_balloons = std::make_unique<TodoBalloons>(session, main, *notifier);
    connect(m_todo.get(), &Todo::announce, m_balloons.get(), &TodoBalloons::show);

    m_page = new TodoPage(*m_todo, *m_editor);
    main.setPageContent(MainPage::ToDo, m_page);

    // "Assistent anzeigen" → "ToDo": the editor for a new task, as "Neu".
    connect(&main, &TFormMain::wizardRequested, this, [this](Wizard wizard) {
        if (wizard == Wizard::ToDo) {
            m_editor->showNew();
        }
    });

    // The timer is parented to this object and goes with it.
    m_timer = new QTimer(this);
    m_timer->setInterval(kTimerInterval);
    connect(m_timer, &QTimer::timeout, this, &TodoUi::Timer_ToDoTimer);
    m_timer->start();
}

TodoUi::~TodoUi() {
    m_timer->stop();
    m_registration.reset();
    m_editor->hide();
    // If the main window has already deleted the page, the QPointer is null and the delete does
    // nothing.
    delete m_page.data();
}

TodoPage* TodoUi::page() const {
    return m_page.data();
}

void TodoUi::setReminderHandOver(std::function<void(const QDate&, const QString&)> handOver) {
    m_editor->setReminderHandOver(std::move(handOver));
}

void TodoUi::Timer_ToDoTimer() {
    m_todo->Check_Todo();
}

}  // namespace mw

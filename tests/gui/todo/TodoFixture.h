#pragma once

// The ToDo list inside a main window: a signed-in user with an empty data
// folder, a fixed clock, scripted message boxes and a recording notification
// service.

#include <QDateTime>
#include <QTemporaryDir>
#include <memory>

#include "core/Session.h"
#include "core/ui/TFormMain.h"
#include "storage/Clock.h"
#include "support/DesktopNotifierStub.h"
#include "support/ScriptedPrompter.h"
#include "todo/Deadline.h"
#include "todo/Todo.h"
#include "todo/ui/TodoUi.h"

namespace mw::test {

struct TodoFixture {
    QTemporaryDir dir;
    FixedClock clock{QDateTime(QDate(2027, 3, 14), QTime(10, 30))};
    ScriptedPrompter prompter;
    DesktopNotifierStub notifier;
    std::unique_ptr<Session> session;
    std::unique_ptr<TFormMain> main;
    std::unique_ptr<TodoUi> ui;

    TodoFixture() {
        session = std::make_unique<Session>(clock, prompter);
        session->Exe_Path = dir.path() + QLatin1Char('/');
        session->Current_Output = dir.path() + QLatin1Char('/');
        session->CreateCopies = false;
        main = std::make_unique<TFormMain>(*session);
        ui = std::make_unique<TodoUi>(*session, *main, &notifier);
    }
    ~TodoFixture() {
        ui.reset();
        main.reset();
        session.reset();
    }

    Todo& todo() { return ui->todo(); }

    // A task as the file would hold it; `days` from today, or no deadline.
    int add(const QString& title, const QString& priority = QStringLiteral("Normal"),
            int progress = 0, const QString& description = QString(), int days = 1000) {
        TodoTask t;
        t.text = TodoTask::ComposeText(title, description);
        t.priority = priority;
        t.progress = progress;
        t.done = progress == 100;
        t.deadline = days == 1000 ? kNoDeadline : DeadlineToText(clock.now().date().addDays(days));
        return todo().append(t);
    }

    QStringList titles() {
        QStringList out;
        for (const TodoTask& t : todo().tasks()) {
            out.append(t.title());
        }
        return out;
    }

    // "type/title/action" of the history, oldest first.
    QStringList history() {
        QStringList out;
        for (const HistoryEntry& e : session->history().entries()) {
            out.prepend(e.type + QLatin1Char('/') + e.title + QLatin1Char('/') + e.action);
        }
        return out;
    }
};

}  // namespace mw::test

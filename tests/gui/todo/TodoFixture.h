#pragma once

// The ToDo list inside a main window: a signed-in user with an empty data
// folder, a fixed clock, scripted message boxes and a recording notification
// service.

#include <memory>

#include "support/DesktopNotifierStub.h"
#include "support/ModulePageFixture.h"
#include "todo/Deadline.h"
#include "todo/Todo.h"
#include "todo/ui/TodoUi.h"

namespace mw::test {

struct TodoFixture : ModulePageFixture {
    DesktopNotifierStub notifier;
    std::unique_ptr<TodoUi> ui;

    explicit TodoFixture(const QString& user = QString())
        : ModulePageFixture(QDateTime(QDate(2027, 3, 14), QTime(10, 30)), user) {
        ui = std::make_unique<TodoUi>(*session, *main, &notifier);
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
};

}  // namespace mw::test

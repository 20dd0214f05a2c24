#pragma once

// A main window for a module's page: a signed-in user with an empty data
// folder (program and data folder alike), a fixed clock and scripted message
// boxes, no backup copies. A module's fixture derives from it and adds its
// windows as members: they end before the main window and the session do.

#include <QDateTime>
#include <QTemporaryDir>
#include <memory>

#include "core/Session.h"
#include "core/ui/TFormMain.h"
#include "storage/Clock.h"
#include "support/ScriptedPrompter.h"

namespace mw::test {

struct ModulePageFixture {
    QTemporaryDir dir;
    FixedClock clock;
    ScriptedPrompter prompter;
    std::unique_ptr<Session> session;
    std::unique_ptr<TFormMain> main;

    explicit ModulePageFixture(const QDateTime& now = QDateTime(QDate(2027, 3, 14), QTime(10, 30)),
                               const QString& user = QString())
        : clock(now) {
        session = std::make_unique<Session>(clock, prompter);
        session->Exe_Path = dir.path() + QLatin1Char('/');
        session->Current_Output = dir.path() + QLatin1Char('/');
        session->Current_User = user;
        session->CreateCopies = false;
        main = std::make_unique<TFormMain>(*session);
    }
    ~ModulePageFixture() {
        main.reset();
        session.reset();
    }
    ModulePageFixture(const ModulePageFixture&) = delete;
    ModulePageFixture& operator=(const ModulePageFixture&) = delete;

    // "type/title/action" of the history, oldest first.
    QStringList history() const {
        QStringList out;
        for (const HistoryEntry& e : session->history().entries()) {
            out.prepend(e.type + QLatin1Char('/') + e.title + QLatin1Char('/') + e.action);
        }
        return out;
    }
};

}  // namespace mw::test

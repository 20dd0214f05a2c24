#pragma once

// A session for data tests: a private empty folder as the user's data folder,
// a fixed clock and scripted message boxes.

#include <QDateTime>
#include <QTemporaryDir>

#include "core/Session.h"
#include "storage/Clock.h"
#include "support/ScriptedPrompter.h"

namespace mw::test {

struct SessionFixture {
    QTemporaryDir dir;
    FixedClock clock;
    ScriptedPrompter prompter;
    Session session{clock, prompter};

    explicit SessionFixture(const QDateTime& now = QDateTime(QDate(2027, 3, 14), QTime(10, 30, 0)))
        : clock(now) {
        session.Current_Output = dir.path() + QLatin1Char('/');
    }
};

}  // namespace mw::test

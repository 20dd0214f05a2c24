#pragma once

#include <QDateTime>
#include <memory>

#include "reminders/ReminderList.h"
#include "support/SessionFixture.h"

namespace mw::test {

// A signed-in user with an empty data folder, a fixed clock and scripted
// message boxes, and the user's reminder list.
struct ReminderFixture : SessionFixture {
    ReminderList list{&session};

    ReminderFixture() : SessionFixture(QDateTime(QDate(2026, 3, 10), QTime(10, 15, 30))) {
        session.CreateCopies = false;
    }

    // A one-time fixed reminder due at `due`, window signal only.
    ReminderEntry* add(const QString& title, const QDateTime& due, bool nachholen = true) {
        TRemDataRec rec = NewRemDataRec(due.date());
        rec.c_ClassID = NewClassID();
        rec.e_Datum = due.date();
        rec.e_Zeit = due.time();
        rec.e_Nachholen = nachholen;
        rec.c_Desc = QStringList{title + QStringLiteral(" Zeile 1"), QStringLiteral("Zeile 2")};
        return list.append(title, rec, due);
    }

    // The list as the reminder file holds it now.
    std::unique_ptr<ReminderList> reloaded() {
        auto copy = std::make_unique<ReminderList>(&session);
        copy->Load_Erinnerungen();
        return copy;
    }

    QStringList historyActions() {
        QStringList out;
        for (const HistoryEntry& e : session.history().entries())
            out.prepend(e.title + QLatin1Char('/') + e.action);
        return out;
    }
};

}  // namespace mw::test

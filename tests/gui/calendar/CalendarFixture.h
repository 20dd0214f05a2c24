#pragma once

// The calendar page inside a main window: a signed-in user with an empty data
// folder, a fixed clock, scripted message boxes and a recording wallpaper
// service.

#include <QDateTime>
#include <QTemporaryDir>
#include <memory>

#include "calendar/Calendar.h"
#include "calendar/EventStore.h"
#include "calendar/ui/CalendarPage.h"
#include "calendar/ui/CalendarUi.h"
#include "calendar/ui/CalendarView.h"
#include "core/Session.h"
#include "core/ui/TFormMain.h"
#include "platform/Wallpaper.h"
#include "storage/Clock.h"
#include "support/ScriptedPrompter.h"

namespace mw::test {

struct WallpaperStub : Wallpaper {
    QStringList paths;
    bool result = true;
    bool setWallpaper(const QString& path) override {
        paths.append(path);
        return result;
    }
};

struct CalendarFixture {
    QTemporaryDir dir;
    FixedClock clock{QDateTime(QDate(2026, 3, 11), QTime(10, 30))};
    ScriptedPrompter prompter;
    WallpaperStub wallpaper;
    std::unique_ptr<Session> session;
    std::unique_ptr<TFormMain> main;
    std::unique_ptr<CalendarUi> ui;
    QList<CalendarReminder> handedOver;

    CalendarFixture() {
        session = std::make_unique<Session>(clock, prompter);
        session->Exe_Path = dir.path() + QLatin1Char('/');
        session->Current_Output = dir.path() + QLatin1Char('/');
        session->CreateCopies = false;
        main = std::make_unique<TFormMain>(*session);
        ui = std::make_unique<CalendarUi>(*session, *main, &wallpaper);
        ui->setReminderHandOver([this](const CalendarReminder& r) { handedOver.append(r); });
        page().view().resize(1000, 650);
    }
    ~CalendarFixture() {
        ui.reset();
        main.reset();
        session.reset();
    }

    CalendarPage& page() { return *ui->page(); }
    CalendarView& view() { return page().view(); }
    EventStore& store() { return ui->calendar().storage(); }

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

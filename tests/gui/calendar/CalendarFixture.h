#pragma once

// The calendar page inside a main window: a signed-in user with an empty data
// folder, a fixed clock, scripted message boxes and a recording wallpaper
// service.

#include <memory>

#include "calendar/Calendar.h"
#include "calendar/EventStore.h"
#include "calendar/ui/CalendarPage.h"
#include "calendar/ui/CalendarUi.h"
#include "calendar/ui/CalendarView.h"
#include "platform/Wallpaper.h"
#include "support/ModulePageFixture.h"

namespace mw::test {

struct WallpaperStub : Wallpaper {
    QStringList paths;
    bool result = true;
    bool setWallpaper(const QString& path) override {
        paths.append(path);
        return result;
    }
};

struct CalendarFixture : ModulePageFixture {
    WallpaperStub wallpaper;
    std::unique_ptr<CalendarUi> ui;
    QList<CalendarReminder> handedOver;

    CalendarFixture() : ModulePageFixture(QDateTime(QDate(2026, 3, 11), QTime(10, 30))) {
        ui = std::make_unique<CalendarUi>(*session, *main, &wallpaper);
        ui->setReminderHandOver([this](const CalendarReminder& r) { handedOver.append(r); });
        page().view().resize(1000, 650);
    }

    CalendarPage& page() { return *ui->page(); }
    CalendarView& view() { return page().view(); }
    EventStore& store() { return ui->calendar().storage(); }
};

}  // namespace mw::test

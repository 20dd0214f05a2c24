/*
 * Wires the calendar into the main window. The constructor creates the Calendar, registers it in
 * the Calendar module slot, builds the page and gives it the wallpaper service. It then keeps the
 * view mode and the holiday tick in step with the settings and with imported holiday states. The
 * remaining methods pass reminder data straight through to the page's view.
 */
#include "calendar/ui/CalendarUi.h"

#include "calendar/Calendar.h"
#include "calendar/ui/CalendarPage.h"
#include "calendar/ui/CalendarView.h"
#include "core/Session.h"
#include "core/ui/TFormMain.h"
#include "platform/Wallpaper.h"
#include "storage/Clock.h"

namespace mw {

CalendarUi::CalendarUi(Session& session, TFormMain& main, Wallpaper* wallpaper)
    : m_session(session) {
    // Without a given service, a DesktopWallpaper is created and owned here; a given service stays
    // the caller's.
    if (!wallpaper) {
        m_ownWallpaper = std::make_unique<DesktopWallpaper>();
        wallpaper = m_ownWallpaper.get();
    }
    m_calendar = std::make_unique<Calendar>(session);
    m_calendar->setDeferredLoading(true);  // loads after the first window shows
    m_registration =
        std::make_unique<ModuleRegistration>(session, ModuleSlot::Calendar, *m_calendar);
    // The page is created without a parent; m_page is a QPointer, so it reads null if the page is
    // deleted elsewhere.
    m_page = new CalendarPage(*m_calendar);
    m_page->setWallpaper(wallpaper);
    main.setPageContent(MainPage::Kalender, m_page);

    // Each settings load restores the saved view mode relative to today's date and ticks the
    // stored holiday state.
    connect(&session, &Session::settingsLoaded, this, [this] {
        m_page->view().restoreViewMode(m_session.settings().CalendarView,
                                       m_session.clock().now().date());
        m_page->checkHolidayItem(m_session.HolidayState);
    });
    // The current view mode is written into the settings just before they are saved.
    connect(&session, &Session::aboutToSaveSettings, this,
            [this] { m_session.settings().CalendarView = m_page->view().viewModeCode(); });
    connect(m_calendar.get(), &Calendar::holidayStateImported, this,
            [this](int state) { m_page->checkHolidayItem(state); });
}

// The registration is released before the page; deleting through the QPointer does nothing when
// the page is already gone.
CalendarUi::~CalendarUi() {
    m_registration.reset();
    delete m_page.data();
}

CalendarPage* CalendarUi::page() const {
    return m_page.data();
}

void CalendarUi::setReminderHandOver(CalendarReminderHandOver handOver) {
    m_page->setReminderHandOver(std::move(handOver));
}

void CalendarUi::setReminderDues(const QList<QDateTime>& dues) {
    m_page->view().setReminderDues(dues);
}

void CalendarUi::setReminderDueSource(std::function<QList<QDateTime>()> source) {
    m_page->view().setReminderDueSource(std::move(source));
}

void CalendarUi::reminderDuesChanged() {
    m_page->view().reminderDuesChanged();
}

}  // namespace mw

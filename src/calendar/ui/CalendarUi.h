#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

#include "calendar/ui/CalendarReminder.h"

namespace mw {

class Calendar;
class CalendarPage;
class ModuleRegistration;
class Session;
class TFormMain;
class Wallpaper;

// Puts the calendar into the running program: the event storage in the load
// sequence (slot Calendar), the "Kalender" page of the main window, its view
// mode and holiday state through the settings file.
class CalendarUi : public QObject {
    Q_OBJECT
  public:
    // Without a wallpaper service the desktop's own setting is used.
    CalendarUi(Session& session, TFormMain& main, Wallpaper* wallpaper = nullptr);
    ~CalendarUi() override;

    Calendar& calendar() const { return *m_calendar; }
    CalendarPage* page() const;

    void setReminderHandOver(CalendarReminderHandOver handOver);
    // The reminders' due moments changed: the marks follow.
    void setReminderDues(const QList<QDateTime>& dues);
    // The marks take the due moments from `source`, asked again after each
    // reminderDuesChanged() when the view next shows them.
    void setReminderDueSource(std::function<QList<QDateTime>()> source);
    void reminderDuesChanged();

  private:
    Session& m_session;
    std::unique_ptr<Wallpaper> m_ownWallpaper;
    std::unique_ptr<Calendar> m_calendar;
    std::unique_ptr<ModuleRegistration> m_registration;
    QPointer<CalendarPage> m_page;
};

}  // namespace mw

#pragma once

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <memory>

#include "reminders/ui/TFormRemind.h"

namespace mw {

class ModuleRegistration;
class ReminderAlarm;
class ReminderList;
class RemindersPage;
class Session;
class SoundPlayer;
class TFormFastRemind;
class TFormMain;
class TFormNotification;

// Puts the reminders into the running program: the reminder list in the load
// sequence, the page in the main window, the wizard, the quick reminder and
// the notification window, the tray menu entries, and the reminder timer
// (switched on by startTimer() at the end of the start-up sequence).
class RemindersUi : public QObject {
  public:
    // Without a sound player the reminders play through Qt Multimedia.
    RemindersUi(Session& session, TFormMain& main, SoundPlayer* sound = nullptr);
    ~RemindersUi() override;

    ReminderList& list() const { return *m_list; }
    ReminderAlarm& alarm() const { return *m_alarm; }
    TFormRemind& wizard() const { return *m_wizard; }
    TFormFastRemind& fastRemind() const { return *m_fast; }
    TFormNotification& notification() const { return *m_notification; }
    RemindersPage& page() const { return *m_page; }

    // Switches Timer_Erinnerungen on: once, at the end of the start-up
    // sequence, after the first Load_Data.
    void startTimer();

    // The calendar's "Erinnerung": the wizard for a new reminder at this moment.
    void remindAt(const QDateTime& moment);
    // The task editor's "Erinnerung erstellen": the wizard for a new reminder
    // on this date with the task's title as its description.
    void remindForTask(const QDate& date, const QString& description);
    // The calendar's "Erinnerung erstellen" and "Erinnerung": the wizard for a
    // new reminder filled with the event's values.
    void remindForEvent(const TFormRemind::EventValues& values);

  private:
    class MainTray;

    std::unique_ptr<SoundPlayer> m_ownSound;
    std::unique_ptr<ReminderList> m_list;
    std::unique_ptr<ModuleRegistration> m_registration;  // gone before the list
    std::unique_ptr<MainTray> m_tray;
    std::unique_ptr<TFormNotification> m_notification;
    std::unique_ptr<TFormRemind> m_wizard;
    std::unique_ptr<TFormFastRemind> m_fast;
    std::unique_ptr<ReminderAlarm> m_alarm;
    RemindersPage* m_page = nullptr;  // owned by the main window
};

}  // namespace mw

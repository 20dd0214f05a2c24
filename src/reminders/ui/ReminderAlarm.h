#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

namespace mw {

class ReminderList;
class ReminderTray;
class Session;
class SoundPlayer;
class TFormNotification;

// The reminder timer and the firing of reminders: once per second, aligned to
// the start of each second, the due test runs over the reminder list; a due
// reminder gives its signals (notification window, tray, sound), moves on to
// its next due moment, is logged and saved.
class ReminderAlarm : public QObject {
    Q_OBJECT
  public:
    ReminderAlarm(Session& session, ReminderList& list, SoundPlayer& sound, ReminderTray& tray,
                  TFormNotification& notification, QString mediaFolder, QObject* parent = nullptr);
    ~ReminderAlarm() override;

    // Switches Timer_Erinnerungen on (a single time, at the end of start-up).
    void start();
    bool running() const { return m_running; }

    // One event of Timer_Erinnerungen: the due test over the whole list at the
    // clock's current moment.
    void Timer_ErinnerungenTimer();
    // Fires the reminder with this identity (normally or as a catch-up).
    void Execute_Erinnerung(const QString& cClassID, bool cNachholung);
    // The end of a looping sound's play duration.
    void Timer_SoundTimer();

    QTimer& Timer_Sound() { return m_soundTimer; }
    const QString& mediaFolder() const { return m_mediaFolder; }

    // "Nochmals erinnern in...": due again `minutes` after now; the record stays.
    void snooze(const QString& cClassID, qint64 minutes);

  signals:
    // Next-due texts changed (firing, moving on, snoozing).
    void remindersChanged();

  private:
    void armNextSecond();
    void save();
    void report(const QString& message);

    Session& m_session;
    ReminderList& m_list;
    SoundPlayer& m_sound;
    ReminderTray& m_tray;
    TFormNotification& m_notification;
    QString m_mediaFolder;
    QTimer m_tickTimer;
    QTimer m_soundTimer;
    bool m_running = false;
    QString m_lastError;
};

}  // namespace mw

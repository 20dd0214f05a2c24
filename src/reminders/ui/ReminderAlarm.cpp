#include "reminders/ui/ReminderAlarm.h"

#include <QDateTime>
#include <QFileInfo>
#include <exception>

#include "core/Session.h"
#include "platform/SoundPlayer.h"
#include "reminders/ReminderList.h"
#include "reminders/ReminderSchedule.h"
#include "reminders/ui/ReminderTray.h"
#include "reminders/ui/TFormNotification.h"
#include "storage/Clock.h"
#include "storage/Prompter.h"
#include "storage/ValueText.h"

namespace mw {

ReminderAlarm::ReminderAlarm(Session& session, ReminderList& list, SoundPlayer& sound,
                             ReminderTray& tray, TFormNotification& notification,
                             QString mediaFolder, QObject* parent)
    : QObject(parent),
      m_session(session),
      m_list(list),
      m_sound(sound),
      m_tray(tray),
      m_notification(notification),
      m_mediaFolder(std::move(mediaFolder)) {
    m_tickTimer.setSingleShot(true);
    m_tickTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_tickTimer, &QTimer::timeout, this, [this] {
        // Armed again first: a message box opened inside the event must not
        // stop the reminders.
        armNextSecond();
        Timer_ErinnerungenTimer();
    });
    m_soundTimer.setSingleShot(true);
    connect(&m_soundTimer, &QTimer::timeout, this, &ReminderAlarm::Timer_SoundTimer);

    connect(&m_notification, &TFormNotification::deleteRequested, this, [this](const QString& id) {
        try {
            m_list.Delete_Erinnerung(id, false);
        } catch (const std::exception& e) {
            report(QString::fromUtf8(e.what()));
        }
        emit remindersChanged();
    });
    connect(&m_notification, &TFormNotification::snoozeRequested, this, &ReminderAlarm::snooze);
    connect(&m_notification, &TFormNotification::trayResetRequested, this,
            [this] { m_tray.stopBlinking(); });
    connect(&m_notification, &TFormNotification::closed, this, [this] { save(); });
}

ReminderAlarm::~ReminderAlarm() = default;

void ReminderAlarm::start() {
    if (m_running)
        return;
    m_running = true;
    armNextSecond();
}

void ReminderAlarm::armNextSecond() {
    // The next event a few milliseconds after the start of the next second of
    // the system clock, so that every second gets its event. After a sleep the
    // event comes at once and finds the missed moments.
    const int msec = int(QDateTime::currentMSecsSinceEpoch() % 1000);
    m_tickTimer.start(1000 - msec + 2);
}

void ReminderAlarm::Timer_ErinnerungenTimer() {
    try {
        bool changed = false;
        RunDueTest(
            m_list, m_session.clock().now(),
            [this, &changed](const QString& id, bool catchUp) {
                changed = true;
                // A failing history or reminder file must not keep the
                // reminders after this one from their second.
                try {
                    Execute_Erinnerung(id, catchUp);
                } catch (const std::exception& e) {
                    report(QString::fromUtf8(e.what()));
                }
            },
            [this, &changed] {
                changed = true;
                save();
            });
        if (changed)
            emit remindersChanged();
    } catch (const std::exception& e) {
        report(QString::fromUtf8(e.what()));
    }
}

void ReminderAlarm::Execute_Erinnerung(const QString& cClassID, bool cNachholung) {
    ReminderEntry* entry = m_list.find(cClassID);
    if (!entry)
        return;
    const TRemDataRec& rec = entry->record;
    const QDateTime now = m_session.clock().now();
    const QString firingText = FiringText(entry->nextDueText(), cNachholung, now);

    if (rec.c_Visuell) {
        if (rec.v_Fenster) {
            const int slot = m_notification.freeSlot();
            // All three slots taken: the reminder stays due and comes back
            // as a missed moment at a later event.
            if (slot < 0)
                return;
            m_notification.fillSlot(slot, entry->title, firingText, rec.c_ClassID, rec.c_Desc);
            m_notification.showOnTop();
        }
        if (rec.v_Tray) {
            m_tray.startBlinking(QStringLiteral("Erinnerung von ") + DateTimeToText(now) +
                                 QStringLiteral(": \"") + entry->title + QStringLiteral("\""));
        }
    }

    if (rec.c_Akustisch) {
        QString file;
        if (rec.r_Standard)
            file = m_mediaFolder + rec.s_Standard;
        else if (rec.r_Individuell)
            file = rec.s_Individuell;
        if (!file.isEmpty() && QFileInfo(file).isFile()) {
            if (rec.c_Dauer) {
                m_soundTimer.start(qBound(1, rec.s_Dauer, 300) * 1000);
                m_sound.play(file, true);
            } else {
                m_soundTimer.stop();
                m_sound.play(file, false);
            }
        }
    }

    // The reminder moves on and its file is written before the history entry;
    // a failing history file undoes nothing. When the reminder file fails,
    // the list keeps the new due moment (firing again every second would be
    // worse) and the next save, at the latest the sign-out, writes it.
    UpdateNextDue(*entry, m_session.clock().now());
    const QString title = entry->title;
    save();
    m_session.Add_Verlauf(m_session.nowText(), QStringLiteral("Erinnerung"), title,
                          cNachholung ? QStringLiteral("nachgeholt") : QStringLiteral("erinnert"));
}

void ReminderAlarm::Timer_SoundTimer() {
    m_soundTimer.stop();
    m_sound.stop();
}

void ReminderAlarm::snooze(const QString& cClassID, qint64 minutes) {
    ReminderEntry* entry = m_list.find(cClassID);
    if (!entry)
        return;
    entry->setNextDue(AddWallSeconds(m_session.clock().now(), minutes * 60));
    save();
    emit remindersChanged();
}

void ReminderAlarm::save() {
    try {
        m_list.Save_Erinnerungen();
        m_lastError.clear();
    } catch (const std::exception& e) {
        report(QString::fromUtf8(e.what()));
    }
}

void ReminderAlarm::report(const QString& message) {
    // A failing disk would otherwise bring a box every second: the same
    // failure is shown once until a save succeeds again. The box is shown
    // after the timer event, not inside it.
    if (message == m_lastError)
        return;
    m_lastError = message;
    QTimer::singleShot(0, this, [this, message] {
        m_session.prompter().error(QStringLiteral("Merkwerk"), message);
    });
}

}  // namespace mw

/*
 * Builds the reminder module in dependency order and wires it to the main window. The list comes
 * first, then its registration, the tray adapter, the notification window, the wizard, the quick
 * reminder and the alarm, all sharing one sound player and one media folder. The page is created
 * last and reloads on each remindersChanged. The main window's wizard and quick-reminder requests
 * are forwarded here.
 */
#include "reminders/ui/RemindersUi.h"

#include "core/Session.h"
#include "core/ui/TFormMain.h"
#include "platform/SoundPlayer.h"
#include "platform/SoundPlayerQt.h"
#include "reminders/ReminderList.h"
#include "reminders/ui/ReminderAlarm.h"
#include "reminders/ui/ReminderTray.h"
#include "reminders/ui/RemindersPage.h"
#include "reminders/ui/TFormFastRemind.h"
#include "reminders/ui/TFormNotification.h"
#include "reminders/ui/TFormRemind.h"

namespace mw {

// The main window's tray icon.
class RemindersUi::MainTray : public ReminderTray {
  public:
    // Forwards the alarm's tray calls to the main window.
    explicit MainTray(TFormMain& main) : m_main(main) {}
    void startBlinking(const QString& hint) override { m_main.startTrayAnimation(hint); }
    void stopBlinking() override { m_main.resetTray(); }

  private:
    TFormMain& m_main;
};

RemindersUi::RemindersUi(Session& session, TFormMain& main, SoundPlayer* soundPlayer) {
    // With no player passed in, the module owns a Qt player; m_ownSound is declared first, so it
    // is destroyed after every member that uses it.
    if (!soundPlayer) {
        m_ownSound = std::make_unique<SoundPlayerQt>();
        soundPlayer = m_ownSound.get();
    }
    SoundPlayer& sound = *soundPlayer;

    // The system sound folder and its sounds are read a single time, at start.
    const QString mediaFolder = SoundPlayer::SystemSoundFolder();
    const QStringList sounds = SoundPlayer::StandardSounds(mediaFolder);

    m_list = std::make_unique<ReminderList>(&session);
    m_registration =
        std::make_unique<ModuleRegistration>(session, ModuleSlot::Erinnerungen, *m_list);

    m_tray = std::make_unique<MainTray>(main);
    m_notification = std::make_unique<TFormNotification>(session);
    m_notification->setCenterWidget(&main);
    m_wizard = std::make_unique<TFormRemind>(session, *m_list, sound, mediaFolder, sounds);
    m_wizard->setCenterWidget(&main);
    // The quick reminder's sound is the first standard sound, or empty when the folder has none.
    m_fast = std::make_unique<TFormFastRemind>(session, *m_list,
                                               sounds.isEmpty() ? QString() : sounds.first());
    m_alarm = std::make_unique<ReminderAlarm>(session, *m_list, sound, *m_tray, *m_notification,
                                              mediaFolder);

    m_page = new RemindersPage(session, *m_list, *m_wizard);
    main.setPageContent(MainPage::Erinnerungen, m_page);
    connect(m_alarm.get(), &ReminderAlarm::remindersChanged, m_page, &RemindersPage::reload);

    connect(&main, &TFormMain::wizardRequested, this, [this](Wizard wizard) {
        // Requests for other wizards are left alone here.
        if (wizard == Wizard::Erinnerungen)
            m_wizard->showNew();
    });
    connect(&main, &TFormMain::fastRemindRequested, this,
            [this](const QPoint& pointer) { m_fast->showAt(pointer); });
}

void RemindersUi::startTimer() {
    m_alarm->start();
}

RemindersUi::~RemindersUi() = default;

void RemindersUi::remindAt(const QDateTime& moment) {
    m_wizard->showForMoment(moment);
}

void RemindersUi::remindForTask(const QDate& date, const QString& description) {
    m_wizard->showForTask(date, description);
}

void RemindersUi::remindForEvent(const TFormRemind::EventValues& values) {
    m_wizard->showForEvent(values);
}

}  // namespace mw

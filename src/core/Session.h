#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>
#include <memory>

#include "core/History.h"
#include "core/Module.h"
#include "core/Settings.h"
#include "core/UserList.h"

namespace mw {

class Clock;
class Prompter;
class GlobalHotkey;
class HistoryLoader;

// The application state of a running program, without any window: folders, the
// signed-in user, option values, the history, and the load sequence. The main
// window shows it; every module reads its folder and options from it.
class Session : public QObject {
    Q_OBJECT
  public:
    Session(Clock& clock, Prompter& prompter, QObject* parent = nullptr);
    ~Session() override;

    Clock& clock() const { return m_clock; }
    Prompter& prompter() const { return m_prompter; }

    // The current moment as date-time text, as history entries carry it.
    QString nowText() const;

    // The version text "v3.3" (header label, file headers, tray hint).
    static QString versionText();

    // Run mode: portable when the executable's file name is exactly
    // "mwerk_usb" ("mwerk_usb.exe" on Windows), case-sensitive.
    static bool IsPortableName(const QString& fileName);
    bool Portable = false;
    // Sets Exe_Path (the executable's folder + "/") and the run mode.
    void setExecutable(const QString& executableFile);

    // Folders and the signed-in user; folder texts end with the separator.
    QString Exe_Path;
    QString AppData_Path;
    QString Current_User;
    QString Current_Output;
    QString Current_Pass;
    bool May_Close = false;

    // Backup copies before each save ("Sicherungskopien erstellen").
    bool CreateCopies = true;

    // Start values set when the main window is created.
    int StandardItem = 0;
    int StandardValue = 5;
    int StandardUnit = 0;
    int HolidayState = 0;

    // The path of a file in the signed-in user's data folder.
    QString dataFile(const QString& name) const { return Current_Output + name; }

    // The history ("Verlauf"), completely loaded (a pending load is completed
    // first, see completeHistoryLoad).
    History& history() {
        completeHistoryLoad();
        return m_history;
    }
    // The history as far as it is in memory: empty while its load is pending.
    // The history page shows it and completes the load before it is shown.
    const History& historyInMemory() const { return m_history; }

    // With background loading on (the program; tests and tools read at once),
    // Load_Data only marks the history's load as pending; it is read on a
    // worker thread once the first window is up (afterFirstWindow), and every
    // use of the history before that completes it first.
    void setHistoryInBackground(bool on) { m_historyInBackground = on; }
    bool historyLoadPending() const { return m_historyPending; }
    // Completes a pending history load: takes the worker's result (waiting
    // for it), or reads the file here when the worker has not started or the
    // file did not read there, through the recovery dialog. Emits
    // historyChanged. While the load stays pending (the recovery dialog is
    // open, or not even it could read the file) the history is not written:
    // Add_Verlauf keeps its entries until the load is complete and returns
    // false.
    void completeHistoryLoad();

    // Work put off until the first window has been painted (the deferred
    // loads). It runs on the next turn of the event loop after
    // firstWindowShown(); without waitForFirstWindow() (tests, tools) at once
    // on the next turn. Nothing runs once `context` is gone.
    void afterFirstWindow(QObject* context, std::function<void()> work);
    void waitForFirstWindow();
    void firstWindowShown();
    // Logs a change that is already applied and saved: the entry goes into the
    // history and "hisdata.mwk" is written. A failed write never undoes the
    // change and never throws: the entry stays in memory (the next history save
    // writes it) and the failure is shown once, after the logging operation
    // has returned, until a history save succeeds again. Returns false when
    // the file was not written.
    bool Add_Verlauf(const QString& cDate, const QString& cTyp, const QString& cTitel,
                     const QString& cAktion);

    // Logs many changes at once, oldest first, as that many calls would; the
    // history file is written a single time.
    bool Add_Verlauf(const QList<HistoryEntry>& entries);

    // "hisdata.mwk" of the signed-in user (nothing is written while no data
    // folder is set).
    void Load_Verlauf();
    void Save_Verlauf();
    // "Verlauf leeren": asks "Sind Sie sicher, dass der Verlauf gelöscht werden
    // soll?"; on Yes empties the history and saves. Returns true on Yes.
    bool Verlauf_leeren();

    // The module plugged into a slot (ModuleRegistration), or null.
    Module* module(ModuleSlot slot) const { return m_modules[std::size_t(slot)]; }

    // What a process ended by force left in the data folder: the temporary
    // files of its saves are removed, a half-done restore or import is
    // completed or undone. Nothing while another running process holds the
    // folder. Load_Data does it first.
    void recoverDataFolder();
    // Loads everything of the signed-in user in the fixed order: every module
    // cleared and the history emptied, Load_Settings, the start values, the
    // modules' loads (history between ideas and calendar), the in-use marker
    // "active.mwk", Save_Handle, the user panel text, the update check request.
    void Load_Data();
    // Signs the current user out: every module's sign-out step; when the data
    // folder exists every module's sign-out save and Save_Settings; deletes
    // "active.mwk"; with sData every module is cleared and every user removed
    // from memory; options reset (hotkey off, "Alt+A", backup copies on, folder
    // fields "C:\"); the hotkey is released.
    void Exit_User(bool sData);
    // Every module writes what is not on disk yet (see Module::flush); a
    // failure is shown and the next module goes on.
    void flushModules();

    // The user list.
    UserList& users() { return m_users; }
    const UserList& users() const { return m_users; }

    // The settings of the signed-in user ("appdata.mwk").
    Settings& settings() { return m_settings; }
    const Settings& settings() const { return m_settings; }
    // Reads Current_Output + "appdata.mwk" (recovery dialog on failure) and
    // emits settingsLoaded(); registers the hotkey when it is on. Without a
    // file the main window is to be shown.
    void Load_Settings();
    // Emits aboutToSaveSettings() (the windows put their state into
    // settings()), then writes the file. Does nothing while Current_User is empty.
    void Save_Settings();

    // The global hotkey service (may be null: no hotkey).
    void setHotkeyService(GlobalHotkey* hotkey) { m_hotkey = hotkey; }
    GlobalHotkey* hotkeyService() const { return m_hotkey; }
    // Registers settings().HotKey (replacing the previous combination); false
    // when it cannot be registered (not reported).
    bool registerHotKey();
    void unregisterHotKey();

    // The main window's native id, written by Save_Handle.
    quint64 MainWindowHandle = 0;
    QString handleFile() const { return AppData_Path + QStringLiteral("handle.mwk"); }
    // Writes AppData_Path + "handle.mwk": header and the encoded decimal id.
    void Save_Handle();
    // The id in the handle file; 0 when there is none or it does not read.
    quint64 Load_Handle() const;
    static quint64 Load_Handle(const QString& handleFile);

    // Text of the status bar's second panel ("Aktiver Benutzer: " + name + "     ").
    QString userPanelText() const { return m_userPanel; }
    void setUserPanelText(const QString& text);

  signals:
    void historyChanged();
    // Load_Data started (the windows empty their lists and the search field).
    void dataAboutToLoad();
    // Load_Settings has put the file's values into settings(): the main window
    // shows or hides itself, switches page (code 11: update check), places
    // itself, and the calendar takes its view.
    void settingsLoaded();
    // Save_Settings is about to write: the windows put their state into settings().
    void aboutToSaveSettings();
    // Load_Data has finished (tray icon visible).
    void dataLoaded();
    // The option "Bei Programmstart prüfen" is on: start the update check.
    void updateCheckRequested();
    // Exit_User has run; `cleared` tells whether the lists were emptied.
    void signedOut(bool cleared);
    // The user list or the signed-in user changed.
    void usersChanged();
    void userPanelChanged(const QString& text);

  private:
    friend class ModuleRegistration;
    void plug(ModuleSlot slot, Module* module);
    void unplug(ModuleSlot slot, const Module* module);
    template <typename Step>
    void forEachModule(Step step);
    bool saveLoggedHistory();
    // Marks the history's load of the signed-in user as pending and starts
    // the worker after the first window (background loading) or loads at once.
    void scheduleHistoryLoad();
    void startHistoryLoader(quint64 generation);
    // Stops and drops a running worker; the load stays pending (read where it
    // is first needed).
    void dropHistoryLoader();

    Clock& m_clock;
    Prompter& m_prompter;
    History m_history;
    bool m_historyInBackground = false;
    bool m_historyPending = false;
    // True while completeHistoryLoad reads through the recovery dialog: what
    // is logged meanwhile waits in m_historyBacklog.
    bool m_historyRecovering = false;
    QList<HistoryEntry> m_historyBacklog;
    QString m_historyPath;
    quint64 m_historyGeneration = 0;
    std::unique_ptr<HistoryLoader> m_historyLoader;
    bool m_firstWindowShown = true;
    struct DeferredWork {
        QPointer<QObject> context;
        std::function<void()> work;
    };
    QList<DeferredWork> m_afterFirstWindow;
    std::array<Module*, kModuleSlotCount> m_modules{};
    bool m_historyFailureShown = false;
    UserList m_users;
    Settings m_settings;
    GlobalHotkey* m_hotkey = nullptr;
    QString m_userPanel;
};

}  // namespace mw

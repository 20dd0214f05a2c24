#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <functional>

#include "core/History.h"

namespace mw {

class Clock;
class Prompter;

// The modules whose record files Load_Data reads, in its fixed order (the
// history is read between the ideas and the calendar).
enum class ModuleSlot { Erinnerungen, Notizen, Ideen, Calendar, Todo, Addresses, Clipboard };
inline constexpr int kModuleSlotCount = 7;

// What a module plugs into the load sequence. Every hook may be empty.
struct ModuleHooks {
    std::function<void()> load;       // fill the collection from Current_Output
    std::function<void()> deleteAll;  // remove every record from memory (no file, no history)
    std::function<void()> save;       // write the whole collection
};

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
    bool May_Save_Notizen = true;
    int StandardItem = 0;
    int StandardValue = 5;
    int StandardUnit = 0;
    int HolidayState = 0;

    // Start values set by each Load_Data.
    bool Searching_Address = false;
    QString Erinnerungen_Change;
    QString Notizen_Change;
    int ToDo_Change = -1;
    QString Editing_Idea;

    // The path of a file in the signed-in user's data folder.
    QString dataFile(const QString& name) const { return Current_Output + name; }

    // The history ("Verlauf").
    History& history() { return m_history; }
    void Add_Verlauf(const QString& cDate, const QString& cTyp, const QString& cTitel,
                     const QString& cAktion);

    // Load sequence.
    void registerModule(ModuleSlot slot, ModuleHooks hooks);
    const ModuleHooks& module(ModuleSlot slot) const { return m_modules[int(slot)]; }

  signals:
    void historyChanged();

  private:
    Clock& m_clock;
    Prompter& m_prompter;
    History m_history;
    std::array<ModuleHooks, kModuleSlotCount> m_modules;
};

}  // namespace mw

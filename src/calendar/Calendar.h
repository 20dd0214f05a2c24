#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "calendar/EventStore.h"
#include "calendar/LegacyImport.h"
#include "calendar/SaveTimer.h"
#include "core/Module.h"
#include "storage/LoadWithRecovery.h"

namespace mw {

class Session;

// The calendar module: the event storage of the signed-in user, its file
// "caldata.mwk" (see ICalendarFile.h), the deferred save and the holiday
// events. The calendar page shows storage() and changes events through it;
// every change moves the save to 10 s after the last one (Timer_Calendar).
//
// As a module of the load sequence: clear empties the storage, load runs
// Load_Calendar (or, with deferred loading, puts it off until the storage is
// first needed or the first window is up), flush writes a pending change
// (sign-out, backup, export).
class Calendar : public QObject, public Module {
    Q_OBJECT
  public:
    // The quiet period of the deferred save.
    static constexpr int kSaveDelayMs = 10000;

    // `timer` replaces the QTimer of the deferred save (tests).
    explicit Calendar(Session& session, std::unique_ptr<SaveTimer> timer = {},
                      QObject* parent = nullptr);
    ~Calendar() override;

    Session& session() const { return m_session; }
    EventStore& storage() { return m_store; }
    const EventStore& storage() const { return m_store; }
    QString filePath() const;  // Current_Output + "caldata.mwk"

    // Module.
    // Loads the file at once, or with deferred loading (setDeferredLoading)
    // hands the storage a pending Load_Calendar that runs when anything reads
    // or changes the storage, at the latest once the first window has been
    // painted (Session::afterFirstWindow). Until then the storage holds no
    // change to save.
    void load() override;
    // Stops the deferred save and empties the storage (no file, no history).
    void clear() override;
    // Saves when a change is not on disk yet (the deferred save is pending or
    // a save failed). A pending load runs first.
    void flush() override;

    // The program puts the calendar's load off past its first window; tests
    // and tools load at once (the default).
    void setDeferredLoading(bool on) { m_deferredLoading = on; }
    bool loadPending() const { return m_store.loadPending(); }

    // Empties the storage; loads "caldata.mwk" through the "Ladefehler"
    // recovery (after the answer No the storage stays empty), or, when the
    // file does not exist, imports the legacy calendar files of the data
    // folder; then generates the holidays for HolidayState.
    LoadOutcome Load_Calendar();
    // Stops Timer_Calendar and writes the whole storage crash-safely (with
    // the ".bak" copy when backup copies are on). Throws SaveError; the
    // change stays pending for the next save.
    void Save_Calendar();

    // The deferred save.
    SaveTimer& Timer_Calendar() { return *m_timer; }
    // Timer_Calendar fired: saves; a failure is shown ("Merkwerk") and the
    // change stays pending.
    void Timer_CalendarTimer();
    // True while a change is not on disk.
    bool unsaved() const { return m_unsaved; }

    // Holidays. The view tells the year of its selection start; until then
    // it is the current year.
    int selectionYear() const;
    void setSelectionYear(int year) { m_selectionYear = year; }
    // Removes the holiday events and generates those of `state` around the
    // selection year (one update bracket). Sets the holiday year.
    void generateHolidays(int state);
    // The year holidays were generated around; 0 when hidden.
    int holidayYear() const { return m_holidayYear; }
    // The view's day header: regenerates when the selection's year differs
    // from the holiday year.
    void ensureHolidays(int selectionStartYear);

    // How the legacy import reads system colours (the windows set the
    // desktop palette's colours).
    void setLegacyOptions(LegacyImportOptions options) { m_legacyOptions = std::move(options); }
    // The number of events the last legacy import created.
    int importedCount() const { return m_imported; }

    // The file an "mwk export" of "caldata.mwk" reads.
    static FileExport Export();

  signals:
    // The holiday state was set by the legacy import (the menu follows).
    void holidayStateImported(int state);

  private:
    void storageChanged();

    Session& m_session;
    EventStore m_store;
    std::unique_ptr<SaveTimer> m_timer;
    LegacyImportOptions m_legacyOptions;
    int m_selectionYear = 0;
    int m_holidayYear = 0;
    int m_imported = 0;
    bool m_unsaved = false;
    bool m_deferredLoading = false;
};

}  // namespace mw

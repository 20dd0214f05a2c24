#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "core/Module.h"
#include "reminders/ReminderEntry.h"
#include "storage/LoadWithRecovery.h"
#include "storage/RecordFile.h"

namespace mw {

class Prompter;
class Session;

// The file the reminder list lives in, inside the user's data folder.
inline const QString kReminderFileName = QStringLiteral("remdata.mwk");

// The signed-in user's reminders, in display order (which is the file order).
// Entries are owned by the list and keep their address until removed, so a
// page may hold ReminderEntry pointers between changes. As a module of the
// load sequence it loads "remdata.mwk", clears itself, and on sign-out writes
// the list again when its last save failed.
class ReminderList : public QObject, public Module {
    Q_OBJECT
  public:
    // Without a session the list works on explicit paths only (tools, tests).
    explicit ReminderList(Session* session = nullptr, QObject* parent = nullptr);
    ~ReminderList() override;

    Session* session() const { return m_session; }

    // Sort column of the reminders page: 0 "Titel", 1 "Zeitpunkt", 2 "Art".
    int ColumnToSort_Erinnerungen = 0;
    // The c_ClassID of the reminder the wizard changes; empty for a new one.
    // Emptied by clear() (each Load_Data).
    QString Erinnerungen_Change;

    int count() const { return int(m_entries.size()); }
    ReminderEntry* at(int index) const { return m_entries[std::size_t(index)].get(); }
    // First entry with exactly this c_ClassID, or nullptr.
    ReminderEntry* find(const QString& classID) const;
    int indexOf(const QString& classID) const;
    int indexOf(const ReminderEntry* entry) const;

    // Appends an entry (kind text derived from its record) and returns it.
    ReminderEntry* append(std::unique_ptr<ReminderEntry> entry);
    ReminderEntry* append(const QString& title, const TRemDataRec& record, const QDateTime& due);
    void removeAt(int index);

    // Sorts by ColumnToSort_Erinnerungen, always ascending, keeping the order
    // of entries that compare equal.
    void sort();
    // True when `a` comes before `b` under `column`.
    static bool LessThan(const ReminderEntry& a, const ReminderEntry& b, int column);
    // The page's text order: by character code, a-z counted as A-Z, no other
    // folding; a text that begins the other comes first. <0, 0, >0.
    static int CompareTexts(const QString& a, const QString& b);

    // --- the reminder file ("remdata.mwk" in the session's data folder)

    QString filePath() const;

    // Appends the stored reminders (the list is expected empty), restores the
    // sort column and sorts. A missing file leaves the list empty. A damaged
    // file goes through the "Ladefehler" recovery, whose clearing step is
    // Delete_Erinnerung(QString(), true).
    LoadOutcome Load_Erinnerungen();
    LoadOutcome Load_Erinnerungen(const QString& path, Prompter& prompter);

    // Writes the whole list. With `Item`, `S` is written as that entry's
    // title in place of its current one (in-place rename: the page saves
    // before it shows the new title). Throws SaveError.
    void Save_Erinnerungen(const ReminderEntry* Item = nullptr, const QString& S = QString());
    void Save_Erinnerungen(const QString& path, bool createCopies,
                           const ReminderEntry* Item = nullptr, const QString& S = QString()) const;
    // The file's bytes as Save_Erinnerungen would write them.
    QByteArray fileContent(const ReminderEntry* Item = nullptr, const QString& S = QString()) const;

    // Applies a change to the list and writes the file. When the file cannot
    // be written the list is put back as it was before and the SaveError is
    // thrown: a command never leaves the list holding a change its file lacks.
    void applyAndSave(const std::function<void()>& apply);

    // cAll false: removes the first entry with cClassID, saves, then logs
    // "gelöscht"; nothing when there is none. A failed save keeps the entry
    // (SaveError). cAll true: removes every entry, no history, no save
    // (cClassID is not used).
    void Delete_Erinnerung(const QString& cClassID, bool cAll);

    // Reads the reminders that follow the header from `reader`, appending each
    // entry as it is read, then sorts. Throws LoadError / CodecError.
    void read(RecordReader& reader);

    // True while the list holds a change its file does not (a save failed).
    bool unsaved() const { return m_unsaved; }

    // Module. clear() removes every entry (no history, no save).
    void load() override { Load_Erinnerungen(); }
    void clear() override;
    void flush() override;

  signals:
    // Any change of the entries, their order or their texts made through the
    // list (the calendar view redraws on it).
    void changed();

  private:
    Session* m_session = nullptr;
    std::vector<std::unique_ptr<ReminderEntry>> m_entries;
    bool m_unsaved = false;
};

// Reads a reminder file without the recovery dialog (the data tool). The list
// gets the entries in list order (sorted by the stored column). Throws
// LoadError / CodecError; a missing file throws LoadError.
void ReadErinnerungen(const QString& path, ReminderList& into);

}  // namespace mw

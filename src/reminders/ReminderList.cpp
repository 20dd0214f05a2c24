/*
 * Holds the reminders as owned entries and makes each change through the list. Lookups scan the
 * entries in order, and the methods that change them (append, removeAt, clear, sort) emit changed.
 * Delete_Erinnerung removes one entry inside applyAndSave, which copies the entries, applies the
 * change and saves, putting the copies back when the save throws. flush writes again only when an
 * earlier save failed.
 */
#include "reminders/ReminderList.h"

#include <algorithm>

#include "core/Session.h"

namespace mw {

ReminderList::ReminderList(Session* session, QObject* parent)
    : QObject(parent), m_session(session) {}

ReminderList::~ReminderList() = default;

ReminderEntry* ReminderList::find(const QString& classID) const {
    const int index = indexOf(classID);
    return index < 0 ? nullptr : at(index);
}

int ReminderList::indexOf(const QString& classID) const {
    // Linear scan that returns the first match, so a later entry with the same c_ClassID is never
    // found by ID.
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i]->record.c_ClassID == classID) {
            return int(i);
        }
    }
    return -1;
}

int ReminderList::indexOf(const ReminderEntry* entry) const {
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].get() == entry) {
            return int(i);
        }
    }
    return -1;
}

// Does not sort; the new entry stays last until sort() runs.
ReminderEntry* ReminderList::append(std::unique_ptr<ReminderEntry> entry) {
    entry->updateKindText();
    m_entries.push_back(std::move(entry));
    emit changed();
    return m_entries.back().get();
}

ReminderEntry* ReminderList::append(const QString& title, const TRemDataRec& record,
                                    const QDateTime& due) {
    auto entry = std::make_unique<ReminderEntry>(title, record);
    entry->setNextDue(due);
    return append(std::move(entry));
}

void ReminderList::removeAt(int index) {
    // An index out of range does nothing and emits no signal.
    if (index < 0 || index >= count()) {
        return;
    }
    m_entries.erase(m_entries.begin() + index);
    emit changed();
}

void ReminderList::clear() {
    // From the last entry to the first, as the page removes its rows.
    while (!m_entries.empty()) {
        m_entries.pop_back();
    }
    // Nothing is left to write after a clear, so a later flush writes nothing.
    m_unsaved = false;
    Erinnerungen_Change.clear();
    emit changed();
}

// Only ASCII a-z is folded. Example: "_x" against "ax" compares '_' (0x5F) with 'A' (0x41), so
// "_x" sorts after "ax". "ab" against "abc" returns -1.
int ReminderList::CompareTexts(const QString& a, const QString& b) {
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t ca = a.at(i).unicode();
        char16_t cb = b.at(i).unicode();
        if (ca >= u'a' && ca <= u'z') {
            ca = char16_t(ca - u'a' + u'A');
        }
        if (cb >= u'a' && cb <= u'z') {
            cb = char16_t(cb - u'a' + u'A');
        }
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
    }
    if (a.size() == b.size()) {
        return 0;
    }
    return a.size() < b.size() ? -1 : 1;
}

bool ReminderList::LessThan(const ReminderEntry& a, const ReminderEntry& b, int column) {
    switch (column) {
        case 0:
            return CompareTexts(a.title, b.title) < 0;
        case 1:
            if (!a.hasNextDue() || !b.hasNextDue()) {
                // "n/a" after every moment; two "n/a" are equal.
                return a.hasNextDue() && !b.hasNextDue();
            }
            return a.nextDueSeconds() < b.nextDueSeconds();
        case 2:
            return CompareTexts(a.kindText(), b.kindText()) < 0;
        default:
            return false;
    }
}

// The sort is stable, so equal keys keep their current order. changed is emitted even when nothing
// moved.
void ReminderList::sort() {
    const int column = ColumnToSort_Erinnerungen;
    std::stable_sort(
        m_entries.begin(), m_entries.end(),
        [column](const std::unique_ptr<ReminderEntry>& a, const std::unique_ptr<ReminderEntry>& b) {
            return LessThan(*a, *b, column);
        });
    emit changed();
}

QString ReminderList::filePath() const {
    return m_session ? m_session->dataFile(kReminderFileName) : QString();
}

void ReminderList::Delete_Erinnerung(const QString& cClassID, bool cAll) {
    if (cAll) {
        clear();
        return;
    }
    const int index = indexOf(cClassID);
    if (index < 0) {
        return;
    }
    // The title is copied first because removeAt destroys the entry.
    const QString title = at(index)->title;
    if (!m_session) {
        removeAt(index);
        return;
    }
    // History is logged only after the save succeeds. A thrown SaveError skips Add_Verlauf.
    applyAndSave([&] { removeAt(index); });
    m_session->Add_Verlauf(m_session->nowText(), QStringLiteral("Erinnerung"), title,
                           QStringLiteral("gelöscht"));
}

void ReminderList::applyAndSave(const std::function<void()>& apply) {
    // Entries are copied by value because apply may destroy them. Restored entries are new
    // objects, so pointers taken before the call no longer point into the list.
    std::vector<ReminderEntry> before;
    before.reserve(m_entries.size());
    for (const auto& entry : m_entries) {
        before.push_back(*entry);
    }
    const int sortColumn = ColumnToSort_Erinnerungen;
    const bool wasUnsaved = m_unsaved;
    apply();
    try {
        // m_unsaved is set before the write and reset only after it, so a throwing save leaves it
        // true until the rollback restores the earlier value.
        Save_Erinnerungen();
    } catch (const SaveError&) {
        m_entries.clear();
        for (ReminderEntry& entry : before) {
            m_entries.push_back(std::make_unique<ReminderEntry>(std::move(entry)));
        }
        ColumnToSort_Erinnerungen = sortColumn;
        m_unsaved = wasUnsaved;
        emit changed();
        throw;
    }
}

void ReminderList::flush() {
    // The file is written only when the last save left m_unsaved true.
    if (m_unsaved) {
        Save_Erinnerungen();
    }
}

}  // namespace mw

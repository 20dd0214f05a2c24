/*
 * Keeps one letter group's contacts in memory (m_group, m_contacts) and reads and writes that
 * group's file under the session's data folder. Every change follows the same order: change the
 * list, save the group file, and on an exception undo the change, emit changed() and rethrow; only
 * after a successful save does it emit changed() and write the history entry. readGroup replaces
 * both the current group and the list, so after any call that loads another group, indices refer
 * to that group. The search reads group files directly and loads only the group it finds.
 */
#include "addressbook/AddressBook.h"

#include <QFileInfo>

#include "addressbook/AddressFile.h"
#include "addressbook/AddressGroups.h"
#include "addressbook/ContactView.h"
#include "core/Session.h"
#include "storage/Prompter.h"
#include "storage/RecordFile.h"

namespace mw {

namespace {
// The history type written with every entry from this class.
const QString kTyp = QStringLiteral("Adresse");
}

AddressBook::AddressBook(Session& session, QObject* parent) : QObject(parent), m_session(session) {}

AddressBook::~AddressBook() = default;

QString AddressBook::groupPath(const QString& group) const {
    return m_session.dataFile(GroupFileName(group));
}

QString AddressBook::DeleteQuestion() {
    return QStringLiteral("Sind Sie sicher, dass der gewählte Kontakt gelöscht werden soll?");
}

// --- files ---

LoadOutcome AddressBook::readGroup(const QString& group) {
    // An unknown group name falls back to the first entry of AddressGroups. The list is emptied
    // before reading, and the second lambda empties it again when the load has to recover, so a
    // partly read file never stays in the list.
    m_group = GroupIndex(group) >= 0 ? group : AddressGroups().first();
    m_contacts.clear();
    return LoadWithRecovery(
        groupPath(m_group), ReaderKind::Requiring, m_session.prompter(),
        [this](RecordReader& r) { ReadAddresses(r, m_contacts); }, [this] { m_contacts.clear(); });
}

LoadOutcome AddressBook::Load_Addresses(const QString& nRange) {
    // Only this public call emits changed(). Internal callers use readGroup and emit once their
    // own save has finished.
    const LoadOutcome outcome = readGroup(nRange);
    emit changed();
    return outcome;
}

void AddressBook::saveGroup() {
    RecordWriter w(groupPath(m_group));
    WriteAddresses(w, m_contacts);
    // Whether a copy is made on commit follows the session's CreateCopies setting.
    w.commit(m_session.CreateCopies);
}

void AddressBook::Save_Addresses() {
    saveGroup();
}

void AddressBook::Clear_Adressen() {
    m_contacts.clear();
    emit changed();
}

// --- changes ---

void AddressBook::Add_Address(const QString& name, const QString& firstName, const QString& group,
                              const QString& remark, const QString& mail, const QString& web,
                              const QString& mobile, const QString& fax, const QString& phone,
                              const QString& town, const QString& postalCode,
                              const QString& houseNumber, const QString& street) {
    TAddressDataRec rec;
    rec.c_Name = name;
    rec.c_Vorname = firstName;
    rec.c_Strasse = street;
    rec.c_Haus = houseNumber;
    rec.c_Plz = postalCode;
    rec.c_Ort = town;
    rec.c_Tel = phone;
    rec.c_Fax = fax;
    rec.c_Mobil = mobile;
    rec.c_Internet = web;
    rec.c_Mail = mail;
    rec.c_Zusatz = remark;
    appendToGroup(group, rec);
}

// Loads the group, appends the contact and writes the group file; a failed
// write takes the contact out again. Logged only once the file is written.
void AddressBook::appendToGroup(const QString& group, const TAddressDataRec& rec) {
    // After this call the target group is the current group, even if it was another one before.
    readGroup(group);
    m_contacts.push_back(rec);
    try {
        saveGroup();
    } catch (...) {
        // The new contact was appended last, so pop_back removes exactly it. The SaveError then
        // reaches the caller with no history entry written.
        m_contacts.pop_back();
        emit changed();
        throw;
    }
    emit changed();
    m_session.Add_Verlauf(m_session.nowText(), kTyp, HeadLine(rec), QStringLiteral("erstellt"));
}

// Groups each file so it is read and written once. For example, contacts A→"AB", B→"CD", C→"AB"
// give order ["AB","CD"], and "AB" receives A then C. An unknown group name maps to index 0
// through max(0, -1).
void AddressBook::addAll(const std::vector<GroupedContact>& contacts) {
    if (contacts.empty()) {
        return;
    }
    const QString before = m_group;
    // The groups in the order they are first named, each with its contacts.
    QStringList order;
    std::vector<std::vector<const TAddressDataRec*>> perGroup(kGroupCount);
    for (const GroupedContact& c : contacts) {
        const int g = std::max(0, GroupIndex(c.group));
        if (perGroup[std::size_t(g)].empty()) {
            order.append(AddressGroups().at(g));
        }
        perGroup[std::size_t(g)].push_back(&c.rec);
    }
    std::vector<bool> written(kGroupCount, false);
    bool failed = false;
    // Stays empty unless some save fails; only the first failure is kept and thrown.
    SaveError firstError(QString{});
    for (const QString& group : order) {
        const int g = GroupIndex(group);
        readGroup(group);
        const std::size_t kept = m_contacts.size();
        for (const TAddressDataRec* rec : perGroup[std::size_t(g)]) {
            m_contacts.push_back(*rec);
        }
        try {
            saveGroup();
            written[std::size_t(g)] = true;
        } catch (const SaveError& e) {
            // Drops only the contacts appended in this round, so the list matches the group file
            // as it was loaded.
            m_contacts.resize(kept);
            if (!failed) {
                firstError = e;
                failed = true;
            }
        }
    }
    // Reloads the group that was current on entry, from its file, so the page shows what is
    // actually stored.
    readGroup(before);
    emit changed();
    QList<HistoryEntry> entries;
    const QString now = m_session.nowText();
    for (const GroupedContact& c : contacts) {
        // Logs only contacts whose group file was written, in the input order, and writes them
        // with a single Add_Verlauf call.
        if (written[std::size_t(std::max(0, GroupIndex(c.group)))]) {
            entries.append({now, kTyp, HeadLine(c.rec), QStringLiteral("erstellt")});
        }
    }
    if (!entries.isEmpty()) {
        m_session.Add_Verlauf(entries);
    }
    if (failed) {
        throw firstError;
    }
}

// Callers check the index. The copy in `before` is the full source list, used to restore it if
// either save fails.
void AddressBook::transfer(int index, TAddressDataRec rec, const QString& target) {
    const QString source = m_group;
    const std::vector<TAddressDataRec> before = m_contacts;
    m_contacts.erase(m_contacts.begin() + index);
    try {
        saveGroup();
    } catch (...) {
        m_contacts = before;
        emit changed();
        throw;
    }
    // From here on the target group is current, so `index` no longer points into this list.
    readGroup(target);
    m_contacts.push_back(rec);
    try {
        saveGroup();
    } catch (...) {
        // The contact goes back to its place in the group it came from.
        readGroup(source);
        // Restores the version taken from `before`, not `rec`, so an edit made in the contact
        // editor is dropped on this path.
        const TAddressDataRec original = before.at(std::size_t(index));
        // The source is read again from its file, so its list may be shorter than before. For
        // example, index 5 with 3 contacts reread inserts at 3.
        m_contacts.insert(m_contacts.begin() + std::min<qsizetype>(index, count()), original);
        // A second failure is swallowed on purpose: the first SaveError is still rethrown below,
        // and the contact stays in the list in memory.
        try {
            saveGroup();
        } catch (...) {
            // Still in the list on the page; the next save of this group
            // writes it.
        }
        emit changed();
        throw;
    }
    emit changed();
}

void AddressBook::Move_Address(int index, const QString& nRange) {
    if (index < 0 || index >= count() || nRange == m_group || GroupIndex(nRange) < 0) {
        return;
    }
    // Passes the contact unchanged. Any target that is invalid or the same as the current group
    // was already turned away above.
    transfer(index, at(index), nRange);
}

int AddressBook::finishEditor(int index, const TAddressDataRec& rec, const QString& group) {
    // An unknown group keeps the contact in the current group.
    const QString target = GroupIndex(group) >= 0 ? group : m_group;
    if (index < 0 || index >= count()) {
        appendToGroup(target, rec);
        // appendToGroup puts the contact last in the target group, which is then current, so its
        // index is count() - 1.
        return count() - 1;
    }
    if (target == m_group) {
        const TAddressDataRec old = at(index);
        m_contacts[std::size_t(index)] = rec;
        try {
            saveGroup();
        } catch (...) {
            m_contacts[std::size_t(index)] = old;
            emit changed();
            throw;
        }
        emit changed();
    } else {
        transfer(index, rec, target);
        // After transfer the target is current and the contact is its last entry.
        index = count() - 1;
    }
    // Logged only for edits; a new contact was already logged as "erstellt" by appendToGroup.
    m_session.Add_Verlauf(m_session.nowText(), kTyp, HeadLine(rec), QStringLiteral("geändert"));
    return index;
}

bool AddressBook::deleteAsked(int index) {
    if (index < 0 || index >= count()) {
        return false;
    }
    // A No answer returns false and leaves the list and the file untouched.
    if (!m_session.prompter().question(QStringLiteral("Merkwerk"), DeleteQuestion())) {
        return false;
    }
    const TAddressDataRec removed = at(index);
    m_contacts.erase(m_contacts.begin() + index);
    try {
        saveGroup();
    } catch (...) {
        m_contacts.insert(m_contacts.begin() + index, removed);
        emit changed();
        throw;
    }
    emit changed();
    m_session.Add_Verlauf(m_session.nowText(), kTyp, HeadLine(removed), QStringLiteral("gelöscht"));
    return true;
}

int AddressBook::moveUp(int index) {
    if (index < 0 || index >= count()) {
        return index;
    }
    // At index 0 the contact is swapped with itself, yet the file is still saved and 0 is
    // returned.
    const int other = index > 0 ? index - 1 : index;
    std::swap(m_contacts[std::size_t(index)], m_contacts[std::size_t(other)]);
    try {
        saveGroup();
    } catch (...) {
        std::swap(m_contacts[std::size_t(index)], m_contacts[std::size_t(other)]);
        emit changed();
        throw;
    }
    emit changed();
    return other;
}

int AddressBook::moveDown(int index) {
    if (index < 0 || index >= count()) {
        return index;
    }
    // On the last contact the swap does nothing, and the group is still saved.
    const int other = index + 1 < count() ? index + 1 : index;
    std::swap(m_contacts[std::size_t(index)], m_contacts[std::size_t(other)]);
    try {
        saveGroup();
    } catch (...) {
        std::swap(m_contacts[std::size_t(index)], m_contacts[std::size_t(other)]);
        emit changed();
        throw;
    }
    emit changed();
    return other;
}

// --- search ---

int AddressBook::FindGroup(const QString& folder, int currentIndex, bool continuing,
                           const QString& text) {
    if (text.isEmpty()) {
        return -1;
    }
    // The text and each field are folded the same way, so case and letters such as umlauts do not
    // stop a match.
    const QString needle = FoldAZ(text);
    // The double modulo wraps negative values too. For example, with kGroupCount 13, currentIndex
    // -1 and a fresh search start at 12. A continuing search from 12 visits 0 to 11 and skips the
    // current group.
    const int start = continuing ? currentIndex + 1 : currentIndex;
    const int visits = continuing ? kGroupCount - 1 : kGroupCount;
    for (int step = 0; step < visits; ++step) {
        const int g = ((start + step) % kGroupCount + kGroupCount) % kGroupCount;
        const QString path = folder + GroupFileName(AddressGroups().at(g));
        if (!QFileInfo::exists(path)) {
            continue;
        }
        // Checks every field of every record. A missing file is skipped, while a damaged one
        // throws out of the search.
        RecordReader r(path, ReaderKind::Requiring);
        while (!r.atEnd()) {
            if (FoldAZ(r.field()).contains(needle)) {
                return g;
            }
        }
    }
    return -1;
}

bool AddressBook::search(const QString& text) {
    if (text.isEmpty()) {
        return false;
    }
    // Searching_Address is passed as `continuing`, so a repeated search starts after the group the
    // last hit loaded.
    const int found =
        FindGroup(m_session.Current_Output, GroupIndex(m_group), Searching_Address, text);
    if (found < 0) {
        m_session.prompter().information(QStringLiteral("Suche ergebnislos"),
                                         QStringLiteral("Es wurde kein zutreffender Datensatz "
                                                        "gefunden!"));
        return false;
    }
    // Set before loading, so a later search with the same text moves on to the next groups.
    Searching_Address = true;
    Load_Addresses(AddressGroups().at(found));
    return true;
}

}  // namespace mw

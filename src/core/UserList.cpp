/*
 * Keeps the in-memory user list sorted by name and moves users between it and the user file. add
 * finds each entry's place by binary search under UserNameLess, so the order holds only while
 * every change goes through add or is followed by sort; lookups by name are linear. ReadUserFile
 * and WriteUserFile use the same four-field order per user.
 */
#include "core/UserList.h"

#include <QCollator>
#include <algorithm>

#include "storage/RecordFile.h"
#include "storage/ValueText.h"

namespace mw {

bool UserNameLess(const QString& a, const QString& b) {
    // Locale-aware and case-sensitive; names equal to the collator fall back
    // to their code points, so the order is total and stable.
    static thread_local QCollator collator = [] {
        QCollator c(AppLocale());
        c.setCaseSensitivity(Qt::CaseSensitive);
        return c;
    }();
    const int order = collator.compare(a, b);
    if (order != 0) {
        return order < 0;
    }
    // Reached only for names the collator ranks equal; QString's operator< then decides by UTF-16
    // code units.
    return a < b;
}

int UserList::add(const UserEntry& entry) {
    // upper_bound puts a new entry after any with an equal name: adding "Bernd" to [Anna, Bernd]
    // returns index 2.
    const auto at = std::upper_bound(
        m_entries.begin(), m_entries.end(), entry,
        [](const UserEntry& x, const UserEntry& y) { return UserNameLess(x.name, y.name); });
    const int index = int(at - m_entries.begin());
    m_entries.insert(index, entry);
    return index;
}

int UserList::find(const QString& name) const {
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).name == name) {
            return i;
        }
    }
    return -1;
}

UserEntry* UserList::byName(const QString& name) {
    const int i = find(name);
    // The pointer stays valid only until the list is next changed.
    return i < 0 ? nullptr : &m_entries[i];
}

int UserList::firstActive() const {
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).isActive()) {
            return i;
        }
    }
    return -1;
}

QStringList UserList::inactiveNames() const {
    QStringList names;
    for (const UserEntry& e : m_entries) {
        if (!e.isActive()) {
            names.append(e.name);
        }
    }
    return names;
}

void UserList::sort() {
    // Stable, so users with equal names keep their relative order.
    std::stable_sort(
        m_entries.begin(), m_entries.end(),
        [](const UserEntry& x, const UserEntry& y) { return UserNameLess(x.name, y.name); });
}

void UserList::Delete_Benutzer(const QString& cUser, bool cAll) {
    if (cAll) {
        m_entries.clear();
        return;
    }
    // An unknown name leaves the list unchanged; only the first matching entry is removed.
    const int i = find(cUser);
    if (i >= 0) {
        m_entries.removeAt(i);
    }
}

UserFile ReadUserFile(const QString& path) {
    RecordReader r(path, ReaderKind::Requiring);
    UserFile file;
    file.version = r.version();
    const qint64 count = r.intField();
    for (qint64 i = 0; i < count; ++i) {
        UserFileEntry e;
        e.name = r.field();
        // Stops before reading the other three fields, so the result can hold fewer users than the
        // stored count.
        if (e.name.isEmpty()) {
            break;
        }
        e.c_Pass = r.field();
        e.c_Output = r.field();
        e.status = r.field();
        file.users.append(e);
    }
    return file;
}

void WriteUserFile(const QString& path, const QList<UserFileEntry>& users) {
    RecordWriter w(path);
    w.header();
    w.intField(users.size());
    for (const UserFileEntry& e : users) {
        w.field(e.name);
        w.field(e.c_Pass);
        w.field(e.c_Output);
        w.field(e.status);
    }
    w.commit(false);
}

}  // namespace mw

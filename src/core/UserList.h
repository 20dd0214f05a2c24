#pragma once

#include <QList>
#include <QString>

#include "core/TUserDataRec.h"

namespace mw {

class RecordReader;

// One user of the user list: name, status and record; protection is derived.
struct UserEntry {
    QString name;
    QString status;  // "aktiv" or "inaktiv"
    TUserDataRec rec;

    bool isActive() const { return status == QLatin1String("aktiv"); }
    bool isProtected() const { return !rec.c_Pass.isEmpty(); }
    QString protection() const {
        return isProtected() ? QStringLiteral("ja") : QStringLiteral("nein");
    }
};

inline const QString kStatusAktiv = QStringLiteral("aktiv");
inline const QString kStatusInaktiv = QStringLiteral("inaktiv");

// The in-memory user list, kept sorted by name (locale-aware, case-sensitive).
class UserList {
  public:
    const QList<UserEntry>& entries() const { return m_entries; }
    int size() const { return int(m_entries.size()); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    const UserEntry& at(int i) const { return m_entries.at(i); }
    UserEntry& at(int i) { return m_entries[i]; }

    // Inserts at its sorted place; returns the index.
    int add(const UserEntry& entry);
    // Index of the first user with exactly this name, or -1.
    int find(const QString& name) const;
    UserEntry* byName(const QString& name);
    // Index of the first "aktiv" user, or -1.
    int firstActive() const;
    // Names of all "inaktiv" users in list order.
    QStringList inactiveNames() const;
    // Re-sorts after a rename.
    void sort();

    // Removes the user `cUser`, or every user when `cAll` is set. Writes nothing.
    void Delete_Benutzer(const QString& cUser, bool cAll);
    void clear() { m_entries.clear(); }

  private:
    QList<UserEntry> m_entries;
};

// The order of the user list: locale-aware, case-sensitive, stable.
bool UserNameLess(const QString& a, const QString& b);

// The user list file "users.mwk": header, count, then per user name, c_Pass,
// c_Output, status. Reading stops at the first name that decodes empty.
struct UserFileEntry {
    QString name;
    QString c_Pass;
    QString c_Output;
    QString status;
};
struct UserFile {
    QString version;
    QList<UserFileEntry> users;
};
// Reads the whole file; throws LoadError / CodecError.
UserFile ReadUserFile(const QString& path);
// Writes entries in the given order (no backup copy).
void WriteUserFile(const QString& path, const QList<UserFileEntry>& users);

}  // namespace mw

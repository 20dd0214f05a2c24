#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "core/Module.h"
#include "passwords/AccessEntry.h"
#include "storage/LoadWithRecovery.h"

namespace mw {

class Session;

// The password safe: the password list while logged in, the current master
// password, the password file "pwdata.mwk", login, logout, the change of the
// master password and the automatic logout after five minutes of inactivity.
//
// Secrets: the master password is held here only while logged in; logout
// overwrites it, every entry and the codec's derived keys before releasing
// them. Nothing here puts the master password or an entry's user name or
// password into a message, the history or a log. The first login attempt marks
// the process as not dumpable.
//
// Changes are applied and the file saved before the history entry ("Passwort"
// with the title only) is written; a failed save puts the list back and
// throws SaveError.
class Passwoerter : public QObject, public Module {
    Q_OBJECT
  public:
    explicit Passwoerter(Session& session, QObject* parent = nullptr);
    ~Passwoerter() override;

    static constexpr int kInactivityMs = 300000;

    Session& session() const { return m_session; }
    QString filePath() const;
    bool fileExists() const;

    bool loggedIn() const { return m_loggedIn; }
    const std::vector<AccessEntry>& entries() const { return m_entries; }
    int count() const { return int(m_entries.size()); }
    const AccessEntry& at(int row) const { return m_entries.at(std::size_t(row)); }
    // The groups of the list in the order their names first appeared (a group
    // stays until logout, even when its last entry is gone).
    const QStringList& groups() const { return m_groups; }
    // The distinct group names of the entries, in list order (the editor's list).
    QStringList groupNamesInUse() const;

    // Module: signing a user out and loading another user's data log out.
    void signOut() override { logout(); }
    void clear() override { logout(); }

    // True when the file does not exist, or when its master check decodes
    // under the candidate to exactly the candidate. Throws CodecError for a
    // damaged master-check line.
    bool Check_Passwort(const QString& candidate) const;
    // Appends the file's entries, decoded with `master` (recovery dialog on a
    // damaged file). A missing file adds nothing.
    LoadOutcome Load_Passwoerter(const QString& master);
    // Writes the whole list under the current master password. Nothing while
    // no user is signed in. Throws SaveError (the previous file stays).
    void Save_Passwoerter();

    // "Einloggen" with the typed text. A refused password shows the warning
    // "Login fehlgeschlagen" and returns false. The first use creates the file
    // with the typed text as master password. Starts the inactivity interval
    // when the automatic logout is on.
    bool login(const QString& typed);
    // Empties the list, forgets the master password, stops the inactivity
    // interval. Does nothing while logged out.
    void logout();

    // An input box: caption, prompt; false when cancelled. The answer is a
    // secret: the asker masks it.
    using InputBox =
        std::function<bool(const QString& caption, const QString& prompt, QString& answer)>;
    // "Passwort ändern" (only while logged out and with a file): asks for the
    // old and the new master password and rewrites the whole file under the
    // new one in one crash-safe write, so the file on disk is always either
    // the old or the new one. Returns true when the file was rewritten.
    bool changeMaster(const InputBox& ask);

    // Inactivity: the interval runs from login (automatic logout on) and
    // restarts with every key or mouse press in the list. The session's clock
    // decides; the window polls Timer_PasswoerterTimer.
    bool inactivityRunning() const { return m_timerRunning; }
    QDateTime nextElapse() const;
    void activity();
    // A click on "Automatisch ausloggen nach 5 Minuten Inaktivität": the
    // option takes the box's state and the interval stops (the option acts at
    // the next login).
    void autoLogoutClicked(bool checked);
    void setEditorOpen(bool open) { m_editorOpen = open; }
    bool editorOpen() const { return m_editorOpen; }
    // When the interval has elapsed: logs out, or, while the entry editor is
    // open, lets the interval run on to its next elapse.
    void Timer_PasswoerterTimer();

    // What the entry editor hands over when it finishes.
    struct EditorInput {
        QString title;
        QString description;
        QString url;
        QString user;
        QString password;
        QString group;  // empty: "Unbenannte Gruppe"
    };
    // "Fertig": row `editRow` takes the values (a new entry when it is -1),
    // the list is sorted by title and saved, and "Passwort" / "geändert" or
    // "erstellt" is logged with the title. Returns the entry's row after
    // sorting. Throws SaveError (list unchanged, nothing logged).
    int finishEditor(const EditorInput& input, int editRow);
    static QString DeleteQuestion();
    // Asks; on Yes removes the entry, saves and logs "gelöscht" with the title.
    bool deleteAsked(int row);

    // Appends entries as they are (tests, tools). Not saved.
    void append(AccessEntry entry);

  signals:
    // Entries added, removed, reordered or changed; also at login and logout.
    void changed();
    void loggedInChanged(bool loggedIn);

  private:
    void addLoaded(AccessEntry&& entry);
    void wipeList();
    void changeAndSave(const std::function<void()>& apply);
    void startInterval();

    Session& m_session;
    std::vector<AccessEntry> m_entries;
    QStringList m_groups;
    QString m_master;
    bool m_loggedIn = false;
    bool m_timerRunning = false;
    bool m_editorOpen = false;
    QDateTime m_intervalStart;
};

}  // namespace mw

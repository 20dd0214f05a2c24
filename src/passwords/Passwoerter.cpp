/*
 * Holds the password safe's entries and group names in memory while the user is logged in, and
 * loads and saves them with the master password kept in m_master. login checks the candidate, then
 * either loads the existing file or writes an empty one. logout and the destructor wipe the
 * entries, the groups and the master password and clear the cipher key cache. Edits go through
 * changeAndSave, which rolls both lists back if saving throws. An inactivity interval measured
 * with the session clock logs the user out once kInactivityMs has passed, unless the editor is
 * open.
 */
#include "passwords/Passwoerter.h"

#include <QCollator>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

#include "core/Session.h"
#include "passwords/PasswordFile.h"
#include "passwords/SecretText.h"
#include "storage/BlockCipher.h"
#include "storage/Clock.h"
#include "storage/Prompter.h"
#include "storage/RecordFile.h"

namespace mw {

namespace {

const QString kTyp = QStringLiteral("Passwort");
const QString kInputCaption = QStringLiteral("Passworteingabe");
const QString kChangeFailed = QStringLiteral("Passwortänderung fehlgeschlagen");

// Wipes a text when it goes out of scope.
struct WipeOnExit {
    // Holds a reference, so the caller's own variable is wiped on every way out of the scope,
    // including early returns and exceptions.
    QString& text;
    ~WipeOnExit() { WipeText(text); }
};

}  // namespace

Passwoerter::Passwoerter(Session& session, QObject* parent) : QObject(parent), m_session(session) {}

Passwoerter::~Passwoerter() {
    wipeList();
    WipeText(m_master);
}

QString Passwoerter::filePath() const {
    return m_session.dataFile(kPasswordFileName);
}

bool Passwoerter::fileExists() const {
    // False when no output location is set, even if a file exists at the path.
    return !m_session.Current_Output.isEmpty() && QFileInfo::exists(filePath());
}

// Groups are listed in order of first appearance and the set only skips repeats; entries in groups
// A, B, A give [A, B].
QStringList Passwoerter::groupNamesInUse() const {
    QStringList names;
    QSet<QString> seen;
    for (const AccessEntry& e : m_entries) {
        if (!seen.contains(e.group)) {
            seen.insert(e.group);
            names.append(e.group);
        }
    }
    return names;
}

// --- file ---

bool Passwoerter::Check_Passwort(const QString& candidate) const {
    return CheckMasterPassword(filePath(), candidate);
}

void Passwoerter::addLoaded(AccessEntry&& entry) {
    // The group is registered before the entry is stored, so m_groups holds each group once, in
    // the order it was first met.
    if (!m_groups.contains(entry.group)) {
        m_groups.append(entry.group);
    }
    m_entries.push_back(std::move(entry));
}

LoadOutcome Passwoerter::Load_Passwoerter(const QString& master) {
    // wipeList is passed to LoadWithRecovery as its second callback. changed is emitted after a
    // normal return, but not when loading throws.
    const LoadOutcome outcome = LoadWithRecovery(
        filePath(), ReaderKind::Requiring, m_session.prompter(),
        [&](RecordReader& r) {
            ReadPasswoerter(r, master, [this](AccessEntry&& e) { addLoaded(std::move(e)); });
        },
        [this] { wipeList(); });
    emit changed();
    return outcome;
}

void Passwoerter::Save_Passwoerter() {
    // Without a current user nothing is written; otherwise the whole list is written under
    // m_master and committed with the CreateCopies setting.
    if (m_session.Current_User.isEmpty()) {
        return;
    }
    RecordWriter w(filePath());
    WritePasswoerter(w, m_master, m_entries);
    w.commit(m_session.CreateCopies);
}

// --- login, logout ---

bool Passwoerter::login(const QString& typed) {
    // When already logged in this returns true without checking again; an empty candidate returns
    // false without a warning.
    if (m_loggedIn || typed.isEmpty()) {
        return m_loggedIn;
    }
    MakeProcessNonDumpable();
    bool accepted = false;
    try {
        accepted = Check_Passwort(typed);
    } catch (...) {
        BlockCipher::ClearKeyCache();
        throw;
    }
    if (!accepted) {
        BlockCipher::ClearKeyCache();  // the refused candidate's derived key
        m_session.prompter().warning(QStringLiteral("Login fehlgeschlagen"), WrongMasterText());
        return false;
    }
    // Whether the file exists decides between loading it and creating it. Any failure here wipes
    // the lists and the master password, so a failed login leaves nothing in memory.
    const bool existed = fileExists();
    m_master = typed;
    try {
        if (existed) {
            Load_Passwoerter(m_master);
        } else {
            Save_Passwoerter();  // first use: header, master check and the count 0
        }
    } catch (...) {
        wipeList();
        WipeText(m_master);
        BlockCipher::ClearKeyCache();
        throw;
    }
    m_loggedIn = true;
    m_timerRunning = false;
    // The inactivity interval starts only when AutoLogout is set.
    if (m_session.settings().AutoLogout) {
        startInterval();
    }
    emit loggedInChanged(true);
    emit changed();
    return true;
}

void Passwoerter::logout() {
    m_timerRunning = false;
    m_editorOpen = false;
    // When nothing is held this returns without signals, so a second logout emits nothing.
    if (!m_loggedIn && m_entries.empty() && m_master.isEmpty()) {
        return;
    }
    wipeList();
    WipeText(m_master);
    BlockCipher::ClearKeyCache();
    m_loggedIn = false;
    emit changed();
    emit loggedInChanged(false);
}

// Each entry and each group name is overwritten before the containers are emptied, and
// shrink_to_fit releases the entries' storage.
void Passwoerter::wipeList() {
    for (AccessEntry& e : m_entries) {
        e.wipe();
    }
    m_entries.clear();
    m_entries.shrink_to_fit();
    for (QString& g : m_groups) {
        WipeText(g);
    }
    m_groups.clear();
}

// --- master password change ---

bool Passwoerter::changeMaster(const InputBox& ask) {
    // Runs only while logged out and only when a file exists. The change loads the file itself and
    // logs out at the end, so the caller is logged out afterwards in every case.
    if (m_loggedIn || !fileExists()) {
        return false;
    }
    MakeProcessNonDumpable();
    Prompter& prompter = m_session.prompter();
    QString oldMaster;
    QString newMaster;
    WipeOnExit wipeOld{oldMaster};
    WipeOnExit wipeNew{newMaster};
    // Clears the key cache on every return, including the early ones.
    struct ClearKeys {
        ~ClearKeys() { BlockCipher::ClearKeyCache(); }
    } clearKeys;

    if (!ask(kInputCaption, QStringLiteral("Bitte geben Sie das alte Masterpasswort ein:"),
             oldMaster)) {
        WipeText(oldMaster);
    }
    if (!Check_Passwort(oldMaster)) {
        prompter.warning(kChangeFailed, WrongMasterText());
        return false;
    }
    // Asks again until the new password is not empty; any answer other than Retry on the warning
    // ends the change with false.
    for (;;) {
        if (!ask(kInputCaption, QStringLiteral("Bitte geben Sie das neue Masterpasswort ein:"),
                 newMaster)) {
            WipeText(newMaster);
        }
        if (!newMaster.isEmpty()) {
            break;
        }
        const Prompter::Button b =
            prompter.ask(Prompter::Icon::Warning, kChangeFailed,
                         QStringLiteral("Das eingegebene Masterpasswort ist ungültig!"),
                         Prompter::Retry | Prompter::Cancel);
        if (b != Prompter::Retry) {
            return false;
        }
    }

    // The entries are read completely under the old password and written under
    // the new one in a single crash-safe write. A file that did not read whole
    // is not rewritten: that would lose the entries that did not load.
    bool rewritten = false;
    try {
        const LoadOutcome outcome = Load_Passwoerter(oldMaster);
        if (outcome == LoadOutcome::Loaded || outcome == LoadOutcome::RestoredBackup) {
            m_master = newMaster;
            Save_Passwoerter();
            rewritten = true;
        }
    } catch (...) {
        // Logging out on both paths wipes the loaded entries and the new master password held in
        // m_master.
        logout();
        throw;
    }
    logout();
    return rewritten;
}

// --- inactivity ---

void Passwoerter::startInterval() {
    m_timerRunning = true;
    m_intervalStart = m_session.clock().now();
}

QDateTime Passwoerter::nextElapse() const {
    // An invalid QDateTime means no interval is running.
    return m_timerRunning ? m_intervalStart.addMSecs(kInactivityMs) : QDateTime();
}

void Passwoerter::activity() {
    if (m_timerRunning) {
        startInterval();
    }
}

void Passwoerter::autoLogoutClicked(bool checked) {
    m_session.settings().AutoLogout = checked;
    // Changing the setting stops a running interval; a new interval starts only at the next login.
    m_timerRunning = false;
}

void Passwoerter::Timer_PasswoerterTimer() {
    // Nothing happens until start + kInactivityMs is reached.
    if (!m_timerRunning || !m_loggedIn) {
        return;
    }
    const QDateTime now = m_session.clock().now();
    if (m_intervalStart.msecsTo(now) < kInactivityMs) {
        return;
    }
    if (m_editorOpen) {
        // The interval runs on: the next elapse is the first one after now.
        while (m_intervalStart.msecsTo(now) >= kInactivityMs) {
            m_intervalStart = m_intervalStart.addMSecs(kInactivityMs);
        }
        return;
    }
    logout();
}

// --- entries ---

QString Passwoerter::DeleteQuestion() {
    return QStringLiteral("Sind Sie sicher, dass der gewählte Eintrag gelöscht werden soll?");
}

void Passwoerter::append(AccessEntry entry) {
    addLoaded(std::move(entry));
    emit changed();
}

void Passwoerter::changeAndSave(const std::function<void()>& apply) {
    // Both lists are copied so that a failed save can restore them and rethrow; after a successful
    // save the copied entries are wiped.
    std::vector<AccessEntry> entriesBefore = m_entries;
    const QStringList groupsBefore = m_groups;
    apply();
    try {
        Save_Passwoerter();
    } catch (...) {
        m_entries = std::move(entriesBefore);
        m_groups = groupsBefore;
        emit changed();
        throw;
    }
    for (AccessEntry& e : entriesBefore) {
        e.wipe();  // only the replaced or removed values are held by the copy alone
    }
    emit changed();
}

// Returns the entry's row after sorting, or -1 while logged out; an editRow outside the list adds
// a new entry.
int Passwoerter::finishEditor(const EditorInput& input, int editRow) {
    if (!m_loggedIn) {
        return -1;
    }
    const bool editing = editRow >= 0 && editRow < count();
    AccessEntry value;
    value.title = input.title;
    value.description = input.description;
    value.url = input.url;
    value.user = input.user;
    value.password = input.password;
    // An empty group name becomes kUnnamedGroup.
    value.group = input.group.isEmpty() ? kUnnamedGroup : input.group;
    int row = -1;
    changeAndSave([&] {
        if (!m_groups.contains(value.group)) {
            m_groups.append(value.group);
        }
        std::size_t target = 0;
        if (editing) {
            target = std::size_t(editRow);
            m_entries[target] = value;
        } else {
            m_entries.push_back(value);
            target = m_entries.size() - 1;
        }
        // Sort a list of positions so the entry's new row is known.
        std::vector<std::size_t> order(m_entries.size());
        for (std::size_t i = 0; i < order.size(); ++i) {
            order[i] = i;
        }
        // A case-sensitive collator with a stable sort keeps entries with equal titles in their
        // order; titles Bank and Mail plus a new Konto give row 1.
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseSensitive);
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return collator.compare(m_entries[a].title, m_entries[b].title) < 0;
        });
        std::vector<AccessEntry> sorted;
        sorted.reserve(order.size());
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (order[i] == target) {
                row = int(i);
            }
            sorted.push_back(std::move(m_entries[order[i]]));
        }
        m_entries = std::move(sorted);
    });
    // Reached only after a successful save, because changeAndSave rethrows before this point on
    // failure.
    m_session.Add_Verlauf(m_session.nowText(), kTyp, value.title,
                          editing ? QStringLiteral("geändert") : QStringLiteral("erstellt"));
    // The local copy holds the password as well, so it is wiped before returning.
    value.wipe();
    return row;
}

// Returns false for an invalid row, while logged out, or when the user declines. The title is
// copied before the entry is wiped and erased so that the history entry can still name it.
bool Passwoerter::deleteAsked(int row) {
    if (!m_loggedIn || row < 0 || row >= count()) {
        return false;
    }
    if (!m_session.prompter().question(QStringLiteral("Merkwerk"), DeleteQuestion())) {
        return false;
    }
    const QString title = at(row).title;
    changeAndSave([&] {
        m_entries[std::size_t(row)].wipe();
        m_entries.erase(m_entries.begin() + row);
    });
    m_session.Add_Verlauf(m_session.nowText(), kTyp, title, QStringLiteral("gelöscht"));
    return true;
}

}  // namespace mw

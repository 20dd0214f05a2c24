/*
 * Keeps the user list of users.mwk in the application data folder in step with the Session's
 * current user name, folder and password. Load_Users rebuilds the list at start and signs in the
 * file's last "aktiv" entry directly when it can. Otherwise it runs the login dialog, whose
 * callback is signInChosen. signInChosen, Loeschen and Fertig change the in-memory list first,
 * then write the file. When writing throws SaveError, saveUsersOrRestore puts the earlier list
 * back. requestFor builds the dialog request for each login mode.
 */
#include "core/UserAdmin.h"

#include <QDir>
#include <QFileInfo>

#include "core/DataFiles.h"
#include "core/InUseMarker.h"
#include "core/Session.h"
#include "core/UserList.h"
#include "storage/CodecError.h"
#include "storage/Prompter.h"
#include "storage/RecordFile.h"

namespace mw {

namespace {

const QString kMerkwerk = QStringLiteral("Merkwerk");

// True when another running instance (or one that cannot be told) holds the
// folder; a marker left by a process that no longer runs on this host is
// taken over without a question.
bool MarkerExists(const QString& folder) {
    // An empty folder never counts as held, so no marker lookup or question happens for it.
    return !folder.isEmpty() && InUseMarker::NeedsQuestion(folder);
}

// A protected user opens with their own password only; a wrong one is told.
bool PasswordAccepted(const UserEntry& user, const QString& password, Prompter& prompter) {
    // An unprotected user accepts any password text, including an empty one.
    if (user.isProtected() && password != user.rec.c_Pass) {
        prompter.warning(QStringLiteral("Passwort"),
                         QStringLiteral("Bitte überprüfen Sie Ihre Passworteingabe!"));
        return false;
    }
    return true;
}

bool SameFolder(const QString& a, const QString& b) {
    // Compares cleaned absolute paths, so "a/b/" and "a/./b" count as the same folder.
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) ==
           QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

// The files of the application folder that stay when it is also a user's
// data folder and that user's files move or go.
QStringList AppFilesIn(const QString& folder, const QString& appData) {
    // The list is empty unless the folder is the application folder itself, so other folders lose
    // or move all their data files.
    return SameFolder(folder, appData)
               ? QStringList{QStringLiteral("users.mwk"), QStringLiteral("handle.mwk")}
               : QStringList{};
}

QString WithSeparator(const QString& folder) {
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

}  // namespace

UserAdmin::UserAdmin(Session& session, LoginDialog& login) : m_session(session), m_login(login) {}

UserList& UserAdmin::users() const {
    return m_session.users();
}

bool UserAdmin::Load_Users() {
    Session& s = m_session;
    Prompter& prompter = s.prompter();
    // Reset first, so any early return reports that no login dialog was accepted.
    m_loadedByLogin = false;
    // Cleared before reading, so a read error leaves the list empty.
    users().clear();

    UserFile file;
    try {
        file = ReadUserFile(s.AppData_Path + QStringLiteral("users.mwk"));
    } catch (const MessageError& e) {  // LoadError or CodecError
        prompter.error(kMerkwerk, QStringLiteral("Die Datei users.mwk konnte nicht gelesen "
                                                 "werden:\r\r%1\r\rMerkwerk wird jetzt beendet.")
                                      .arg(e.message()));
        return false;
    }

    bool loginNeeded = false;
    QString preselect;
    const auto signOutEarlier = [&] {
        // Only one user is signed in: an earlier "aktiv" user of the file
        // gives way to a later one.
        const int earlier = users().firstActive();
        if (earlier >= 0) {
            users().at(earlier).status = kStatusInaktiv;
        }
        s.Current_User.clear();
        s.Current_Output.clear();
        s.Current_Pass.clear();
    };
    for (const UserFileEntry& f : file.users) {
        UserEntry u;
        u.name = f.name;
        u.status = kStatusInaktiv;
        u.rec.c_Pass = f.c_Pass;
        // In portable mode every user's data folder is the executable's folder, whatever the file
        // says.
        u.rec.c_Output = s.Portable ? s.Exe_Path : f.c_Output;
        if (f.status == kStatusAktiv) {
            bool signIn = true;
            bool testFolder = true;
            // A protected "aktiv" entry is never signed in without its password; it leads to the
            // login dialog instead.
            if (u.isProtected()) {
                signIn = false;
            } else if (MarkerExists(u.rec.c_Output)) {
                signIn = askInUse(u.name);
                // After a yes to the in-use question, the folder test below is skipped.
                testFolder = false;
            }
            // Runs even when this entry will not sign in. Example: A "aktiv" and unprotected, then
            // B "aktiv" and protected: A is signed in first, B's turn signs A out, and the dialog
            // opens with B preselected.
            signOutEarlier();
            if (signIn) {
                u.status = kStatusAktiv;
                s.Current_User = u.name;
                s.Current_Output = u.rec.c_Output;
                s.Current_Pass = u.rec.c_Pass;
                MakeFolder(u.rec.c_Output);
                // If the folder could not be made, the sign-in is undone and the login dialog
                // decides instead.
                if (testFolder && !QFileInfo(u.rec.c_Output).isDir()) {
                    s.Current_User.clear();
                    s.Current_Output.clear();
                    s.Current_Pass.clear();
                    u.status = kStatusInaktiv;
                    signIn = false;
                }
            }
            // Only the last "aktiv" entry decides this. With no "aktiv" entry, loginNeeded stays
            // false and the load succeeds with no current user.
            loginNeeded = !signIn;
            preselect = signIn ? QString() : u.name;
        }
        users().add(u);
    }
    emit s.usersChanged();

    // A file that reads but holds no users ends start-up.
    if (users().isEmpty()) {
        prompter.warning(kMerkwerk,
                         QStringLiteral("Die Datei users.mwk enthält keine\rgültigen "
                                        "Benutzerdaten.\r\rBitte deinstallieren Sie Merkwerk "
                                        "und\rführen Sie eine Neuinstallation durch."));
        return false;
    }
    if (!loginNeeded) {
        return true;
    }
    // Start mode preselects the name only when it is among the inactive names.
    const bool accepted = m_login.exec(requestFor(LoginMode::Start, preselect),
                                       [this](const QString& name, const QString& password) {
                                           return signInChosen(LoginMode::Start, name, password);
                                       });
    // Kept so the caller can tell whether the login dialog was accepted here.
    m_loadedByLogin = accepted;
    return accepted;
}

void UserAdmin::Save_Users() {
    QList<UserFileEntry> list;
    for (const UserEntry& u : users().entries()) {
        // Entries are written in list order, each with its status, so the file reflects which user
        // is "aktiv".
        list.append({u.name, u.rec.c_Pass, u.rec.c_Output, u.status});
    }
    WriteUserFile(m_session.AppData_Path + QStringLiteral("users.mwk"), list);
}

void UserAdmin::saveUsersReporting() {
    try {
        // A failed write is only reported; the in-memory list keeps its changes.
        Save_Users();
    } catch (const SaveError& e) {
        m_session.prompter().error(kMerkwerk, e.message());
    }
}

bool UserAdmin::saveUsersOrRestore(const UserList& before) {
    try {
        Save_Users();
        return true;
    } catch (const SaveError& e) {
        // The earlier list is put back before the message, so the list and the file stay the same.
        users() = before;
        m_session.prompter().error(kMerkwerk, e.message());
        return false;
    }
}

void UserAdmin::Save_Users(const QString& OutputPath) {
    const Session& s = m_session;
    // Writes a users.mwk holding only the current user, marked "aktiv", into OutputPath, adding
    // the separator when it is missing.
    WriteUserFile(WithSeparator(OutputPath) + QStringLiteral("users.mwk"),
                  {{s.Current_User, s.Current_Pass, s.Current_Output, kStatusAktiv}});
}

bool UserAdmin::askInUse(const QString& name) {
    const QString quoted = QLatin1Char('"') + name + QLatin1Char('"');
    return m_session.prompter().question(
        QStringLiteral("Benutzer anmelden"),
        QStringLiteral("Auf die Benutzerdaten von ") + quoted +
            QStringLiteral(" wird bereits anderweitig\rzugegriffen! Soll ") + quoted +
            QStringLiteral(" trotzdem angemeldet werden?\r\rAchtung: Bei gleichzeitiger "
                           "Änderung der Benutzerdaten kann\rDatenverlust entstehen!"));
}

bool UserAdmin::isProtected(const QString& name) const {
    const int i = users().find(name);
    return i >= 0 && users().at(i).isProtected();
}

bool UserAdmin::Anmelden(const QString& name, const QString& password) {
    return signInChosen(LoginMode::Switch, name, password);
}

bool UserAdmin::signInChosen(LoginMode mode, const QString& name, const QString& password) {
    Session& s = m_session;
    Prompter& prompter = s.prompter();
    const int index = users().find(name);
    if (index < 0) {
        return false;
    }
    const UserEntry chosen = users().at(index);
    // The in-use question comes before the password check, so a no ends the sign-in without a
    // password message.
    if (MarkerExists(chosen.rec.c_Output) && !askInUse(chosen.name)) {
        return false;
    }
    if (!PasswordAccepted(chosen, password, prompter)) {
        return false;
    }
    // Repeats until the folder can be made or the user chooses anything but Retry.
    while (!MakeFolder(chosen.rec.c_Output)) {
        const auto answer = prompter.ask(
            Prompter::Icon::Error, QStringLiteral("Benutzer anmelden"),
            QStringLiteral("Auf die Benutzerdaten von \"") + chosen.name +
                QStringLiteral("\" kann nicht zugegriffen werden.\rMöglicherweise ist das "
                               "Netzlaufwerk nicht verbunden!"),
            Prompter::Retry | Prompter::Cancel);
        if (answer != Prompter::Retry) {
            return false;
        }
    }
    // The previous user is marked inactive and Exit_User runs before the Current_ values change.
    // chosen is a copy taken from the list before these changes.
    const int previous = users().firstActive();
    if (previous >= 0) {
        users().at(previous).status = kStatusInaktiv;
    }
    s.Exit_User(false);
    if (UserEntry* u = users().byName(name)) {
        u->status = kStatusAktiv;
    }
    s.Current_User = chosen.name;
    s.Current_Output = chosen.rec.c_Output;
    s.Current_Pass = chosen.rec.c_Pass;
    MakeFolder(s.Current_Output);
    // Portable mode never writes the list on sign-in.
    if (!s.Portable) {
        saveUsersReporting();
    }
    // Loads the new user's data only after Current_User, Current_Output and Current_Pass name that
    // user.
    s.Load_Data();
    Q_UNUSED(mode);
    emit s.usersChanged();
    return true;
}

bool UserAdmin::Loeschen(const QString& name, const QString& password) {
    Session& s = m_session;
    Prompter& prompter = s.prompter();
    const int index = users().find(name);
    if (index < 0) {
        return false;
    }
    const UserEntry chosen = users().at(index);
    if (!PasswordAccepted(chosen, password, prompter)) {
        return false;
    }
    if (prompter.question(kMerkwerk,
                          QStringLiteral("Sind Sie sicher, dass der gewählte Benutzer "
                                         "gelöscht\rwerden soll?\r\rWarnung: Alle "
                                         "Benutzerdaten (*.mwk) dieses Benutzers\rwerden "
                                         "hierbei gelöscht!"))) {
        // The user list is written first: while it cannot be, the user and
        // their files stay. The application folder's own files are never a
        // user's data.
        const UserList before = users();
        users().Delete_Benutzer(chosen.name, false);
        if (!saveUsersOrRestore(before)) {
            // Returns true even though the deletion was undone after the error message.
            return true;
        }
        // Data files are deleted only after the shortened list was written.
        Delete_DataFiles(chosen.rec.c_Output, AppFilesIn(chosen.rec.c_Output, s.AppData_Path));
        emit s.usersChanged();
    }
    return true;
}

LoginRequest UserAdmin::requestFor(LoginMode mode, const QString& selected) const {
    LoginRequest request;
    request.mode = mode;
    request.caption = mode == LoginMode::Delete ? QStringLiteral("Benutzer löschen")
                                                : QStringLiteral("Benutzeranmeldung");
    request.buttonText =
        mode == LoginMode::Delete ? QStringLiteral("Löschen") : QStringLiteral("Anmelden");
    // Only inactive users are offered, so the signed-in user never appears.
    request.names = users().inactiveNames();
    if (request.names.contains(selected)) {
        request.preselected = selected;
    } else if (mode != LoginMode::Start && !request.names.isEmpty()) {
        // Outside Start mode, an unknown or empty selection falls back to the first name. In Start
        // mode nothing is preselected.
        request.preselected = request.names.first();
    }
    // With nothing preselected, find fails and the password field starts disabled.
    request.passwordEnabled = isProtected(request.preselected);
    return request;
}

bool UserAdmin::Benutzer_wechseln(const QString& selected) {
    return m_login.exec(requestFor(LoginMode::Switch, selected),
                        [this](const QString& name, const QString& password) {
                            return signInChosen(LoginMode::Switch, name, password);
                        });
}

bool UserAdmin::Benutzer_loeschen(const QString& selected) {
    return m_login.exec(
        requestFor(LoginMode::Delete, selected),
        [this](const QString& name, const QString& password) { return Loeschen(name, password); });
}

bool UserAdmin::canSwitch() const {
    // Switching needs at least two users.
    return users().size() >= 2;
}

bool UserAdmin::Fertig(int mode, const QString& name, const QString& pass, const QString& repeat,
                       const QString& folder, const QString& oldName) {
    Session& s = m_session;
    Prompter& prompter = s.prompter();
    // Mode 1 edits the user named by oldName, or the current user when oldName is empty.
    const QString changed = oldName.isEmpty() ? s.Current_User : oldName;
    const auto nameMessage = [&] {
        prompter.warning(QStringLiteral("Benutzername"),
                         QStringLiteral("Bitte geben Sie einen eindeutigen, nicht\rverwendeten "
                                        "Benutzernamen an!"));
    };
    for (const UserEntry& u : users().entries()) {
        // In mode 1 the edited user is skipped, so keeping its own name or folder passes. Folders
        // are compared as exact strings.
        if (mode == 1 && u.name == changed) {
            continue;
        }
        if (u.name == name) {
            nameMessage();
            return false;
        }
        if (u.rec.c_Output == folder) {
            prompter.warning(QStringLiteral("Ausgabeordner"),
                             QStringLiteral("Der angegebene Ausgabeordner wird bereits\rvon "
                                            "einem anderen Benutzer verwendet!"));
            return false;
        }
    }
    // Checked after the loop: an empty name never matches an existing user, so this catches it.
    if (name.isEmpty()) {
        nameMessage();
        return false;
    }
    if (pass != repeat) {
        prompter.warning(QStringLiteral("Passwort"),
                         QStringLiteral("Bitte überprüfen Sie Ihre Passworteingaben!"));
        return false;
    }

    // The user list is written first: when it cannot be, nothing changes
    // (no user added, no file moved) and the editor stays open.
    const UserList before = users();
    if (mode == 0) {
        UserEntry u;
        u.name = name;
        u.status = kStatusInaktiv;
        u.rec = {pass, folder};
        users().add(u);
        if (!saveUsersOrRestore(before)) {
            return false;
        }
    } else {
        UserEntry* u = users().byName(changed);
        if (!u) {
            return false;
        }
        const QString oldFolder = u->rec.c_Output;
        u->name = name;
        u->rec = {pass, folder};
        // The list is sorted again after the rename, before it is written.
        users().sort();
        if (!saveUsersOrRestore(before)) {
            return false;
        }
        // Data files move only after the changed list was written. The application folder's own
        // files stay.
        Move_DataFiles(oldFolder, folder, AppFilesIn(oldFolder, s.AppData_Path));
        // The session's current user then takes the edited name, folder and password.
        s.Current_User = name;
        s.Current_Output = folder;
        s.Current_Pass = pass;
        s.setUserPanelText(QStringLiteral("Aktiver Benutzer: ") + name);
    }
    emit s.usersChanged();
    return true;
}

}  // namespace mw

#pragma once

#include <QString>

#include "core/LoginDialog.h"

namespace mw {

class Session;
class UserList;

// Users and login: the start-up sign-in, the user switch and deletion through
// the login window, the user editor's checks and the user list file. Messages
// go through the session's prompter, the login window through `LoginDialog`.
class UserAdmin {
  public:
    UserAdmin(Session& session, LoginDialog& login);

    Session& session() const { return m_session; }
    UserList& users() const;

    // Start-up: reads AppData_Path + "users.mwk" and signs the last user in,
    // or opens the login window (mode 2). Returns false when the program has
    // to end (ExitProgram): no usable user, login cancelled, unreadable file.
    // Does not call Load_Data for a user signed in without the login window.
    bool Load_Users();
    // True when the last Load_Users signed the user in through the login
    // window, which has run Load_Data already.
    bool loadedByLogin() const { return m_loadedByLogin; }

    // The whole list to AppData_Path + "users.mwk".
    void Save_Users();
    // The one-user list of the signed-in user (status "aktiv") into `OutputPath`.
    void Save_Users(const QString& OutputPath);
    // Save_Users, showing a failure in an error box "Merkwerk".
    void saveUsersReporting();
    // Writes the user list; when it cannot be written the list in memory is
    // put back to `before` and the failure shown. False on failure.
    bool saveUsersOrRestore(const UserList& before);

    // The in-use question for `name` (true: Yes).
    bool askInUse(const QString& name);

    // Login window button in modes 0 and 2 ("Anmelden"): signs the chosen user
    // in, including Exit_User of the previous user, Save_Users and Load_Data.
    // Returns true when the window closes.
    bool Anmelden(const QString& name, const QString& password);
    // Login window button in mode 1 ("Löschen"). Returns true when the window
    // closes.
    bool Loeschen(const QString& name, const QString& password);

    // Whether the password field is enabled for that name (the user is protected).
    bool isProtected(const QString& name) const;

    // "Benutzer wechseln" / "Benutzer löschen" of the "Benutzer" tab: open the
    // login window with the "inaktiv" users, preselecting `selected` when it is
    // one of them, else the first. Returns true when the window closed by its
    // button.
    bool Benutzer_wechseln(const QString& selected = {});
    bool Benutzer_loeschen(const QString& selected = {});
    // "Benutzer wechseln" is enabled with at least two users.
    bool canSwitch() const;

    // User editor "Fertig". mode 0: new user; mode 1: change the signed-in user
    // `oldName`. Shows the first failing check's warning and returns false;
    // otherwise applies the change (Save_Users; in mode 1 Move_DataFiles and
    // the new Current_* values) and returns true (the editor closes).
    bool Fertig(int mode, const QString& name, const QString& pass, const QString& repeat,
                const QString& folder, const QString& oldName = {});

  private:
    bool signInChosen(LoginMode mode, const QString& name, const QString& password);
    LoginRequest requestFor(LoginMode mode, const QString& selected) const;

    Session& m_session;
    LoginDialog& m_login;
    bool m_loadedByLogin = false;
};

}  // namespace mw

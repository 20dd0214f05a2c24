#pragma once

#include <QString>

namespace mw {

class Session;
class InstanceGuard;
class LoginDialog;

// The start-up sequence run when the program starts, before the event loop.
class Startup {
  public:
    enum class Result {
        Run,            // a user is signed in and Load_Data has run
        ExitProgram,    // end without loading data (second instance, no user, login cancelled)
        EndImmediately  // portable copy without "users.mwk": end at once, writing nothing
    };

    Startup(Session& session, InstanceGuard& guard, LoginDialog& login);

    // `executableFile` is the running executable's full path; it decides the
    // run mode, Exe_Path and AppData_Path. `appDataBase` overrides the
    // installed mode's data location (tests); empty means
    // QStandardPaths::GenericDataLocation.
    Result run(const QString& executableFile, const QString& appDataBase = {});

  private:
    Session& m_session;
    InstanceGuard& m_guard;
    LoginDialog& m_login;
};

}  // namespace mw

#include "core/Startup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "core/LoginDialog.h"
#include "core/Session.h"
#include "core/UserAdmin.h"
#include "platform/InstanceGuard.h"
#include "storage/Prompter.h"
#include "storage/RecordFile.h"

namespace mw {

Startup::Startup(Session& session, InstanceGuard& guard, LoginDialog& login)
    : m_session(session), m_guard(guard), m_login(login) {}

Startup::Result Startup::run(const QString& executableFile, const QString& appDataBase) {
    Session& s = m_session;
    Prompter& prompter = s.prompter();
    const QString merkwerk = QStringLiteral("Merkwerk");

    s.setExecutable(executableFile);
    if (s.Portable) {
        s.AppData_Path = s.Exe_Path;
    } else {
        QString base = appDataBase.isEmpty()
                           ? QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                           : appDataBase;
        if (base.isEmpty()) {
            prompter.error(merkwerk, QStringLiteral("Der Ordner für Anwendungsdaten konnte "
                                                    "nicht ermittelt werden.\r\rMerkwerk "
                                                    "wird jetzt beendet."));
            return Result::ExitProgram;
        }
        if (!base.endsWith(QLatin1Char('/'))) {
            base += QLatin1Char('/');
        }
        s.AppData_Path = base + QStringLiteral("Valdrix Software/Merkwerk/");
        MakeFolder(s.AppData_Path);
    }

    if (!m_guard.acquire()) {
        // The running instance is asked to show itself even before it has
        // written its handle (started at the same moment as this one); only
        // when it cannot be reached and has no handle is the user told.
        const bool shown = m_guard.sendShowRequest(s.Load_Handle());
        if (!shown && s.Load_Handle() == 0) {
            prompter.warning(merkwerk,
                             QStringLiteral("Es wird bereits eine Instanz von Merkwerk\r"
                                            "ausgeführt.\r\rUm Merkwerk anzuzeigen, klicken "
                                            "Sie bitte\rdas Programm-Icon im System-Tray an."));
        }
        return Result::ExitProgram;
    }

    UserAdmin admin(s, m_login);
    const QString users = s.AppData_Path + QStringLiteral("users.mwk");
    if (s.Portable) {
        if (!QFileInfo::exists(users)) {
            prompter.warning(merkwerk, QStringLiteral("Die Datei users.mwk konnte nicht\r"
                                                      "gefunden werden.\r\rMerkwerk wird "
                                                      "jetzt beendet."));
            return Result::EndImmediately;
        }
    } else {
        // An older layout kept the user list beside the executable; a list
        // already in the application folder is never replaced.
        const QString old = s.Exe_Path + QStringLiteral("users.mwk");
        if (QFileInfo::exists(old) && !QFileInfo::exists(users)) {
            QFile::rename(old, users);
        }
    }

    // A portable start has found its list above; it never makes a first user.
    if (s.Portable || QFileInfo::exists(users)) {
        s.Current_User.clear();
        s.Current_Output.clear();
        s.Current_Pass.clear();
        if (!admin.Load_Users()) {
            return Result::ExitProgram;
        }
    } else {
        s.Current_User = QStringLiteral("Default");
        s.Current_Output = s.AppData_Path + QStringLiteral("data/");
        s.Current_Pass.clear();
        MakeFolder(s.Current_Output);
        UserEntry first;
        first.name = s.Current_User;
        first.status = kStatusAktiv;
        first.rec = {QString(), s.Current_Output};
        s.users().clear();
        s.users().add(first);
        emit s.usersChanged();
        admin.saveUsersReporting();
    }

    if (!admin.loadedByLogin()) {
        s.Load_Data();
    }
    return Result::Run;
}

}  // namespace mw

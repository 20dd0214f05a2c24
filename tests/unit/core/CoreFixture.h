#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/UserList.h"
#include "storage/RecordFile.h"
#include "support/ScriptedLoginDialog.h"
#include "support/SessionFixture.h"
#include "support/StubPlatform.h"
#include "support/TestFiles.h"

namespace mw::test {

// A session in a private folder before the start-up sequence (no user signed
// in), with scripted boxes, a scripted login window and stand-ins for the
// operating-system services.
struct CoreFixture : SessionFixture {
    ScriptedLoginDialog login;
    StubInstanceGuard guard;
    StubGlobalHotkey hotkey;

    CoreFixture() : SessionFixture(QDateTime(QDate(2027, 1, 5), QTime(8, 0))) {
        session.Current_Output.clear();
        session.setHotkeyService(&hotkey);
        QDir(dir.path()).mkpath(QStringLiteral("bin"));
    }

    QString path(const QString& rel) const { return dir.path() + QLatin1Char('/') + rel; }
    QString exe(const QString& name = QStringLiteral("merkwerk")) const {
        return path(QStringLiteral("bin/") + name);
    }
    QString binDir() const { return path(QStringLiteral("bin/")); }
    QString xdg() const { return path(QStringLiteral("xdg")); }
    QString appData() const { return xdg() + QStringLiteral("/Valdrix Software/Merkwerk/"); }
    // A user's data folder under the temporary folder, ending with "/".
    QString folder(const QString& name) const {
        return path(QStringLiteral("users/") + name + QLatin1Char('/'));
    }

    static void touch(const QString& file, const QByteArray& content = {}) {
        QDir().mkpath(QFileInfo(file).absolutePath());
        WriteBytes(file, content);
    }
    static QByteArray read(const QString& file) { return ReadBytes(file); }
    static bool exists(const QString& file) { return QFileInfo::exists(file); }

    // Writes a user list file with the program's own encoder.
    static void writeUsers(const QString& file, const QList<UserFileEntry>& users) {
        QDir().mkpath(QFileInfo(file).absolutePath());
        WriteUserFile(file, users);
    }
    // Signs a user in by hand (as the start-up sequence would).
    void signIn(const QString& name, const QString& folder, const QString& pass = {}) {
        session.Current_User = name;
        session.Current_Output = folder;
        session.Current_Pass = pass;
        QDir().mkpath(folder);
    }
};

}  // namespace mw::test

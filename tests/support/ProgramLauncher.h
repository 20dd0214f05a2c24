#pragma once

// Starts the real program for the end-to-end tests: on a given display, with a
// home folder (and runtime folder) of its own, so nothing of the machine's
// user is read or written. Whatever it started and is still running is killed
// by killAll() and with the object.

#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

namespace mw::test {

class ProgramLauncher {
  public:
    // `program`: the executable started by start(); `display`: the X display.
    ProgramLauncher(QString program, QString display);
    ~ProgramLauncher();
    ProgramLauncher(const ProgramLauncher&) = delete;
    ProgramLauncher& operator=(const ProgramLauncher&) = delete;

    // Uses `home` as HOME (created) with the data and settings below it, and
    // a private runtime folder `home`/run. False when a folder cannot be made.
    [[nodiscard]] bool setHome(const QString& home);

    // Portable runs: HOME is `home` (not created or changed: a test may make
    // it read-only), the runtime folder is `runtime` (created), and no data or
    // settings folder is named, so the program finds its data beside itself.
    [[nodiscard]] bool setPortableHome(const QString& home, const QString& runtime);

    QString home() const { return m_home; }
    // XDG_DATA_HOME of the program (with setHome()).
    QString dataHome() const { return m_home + QStringLiteral("/.local/share"); }
    // The program's own folder below it, and the data folder of its user.
    QString appData() const { return dataHome() + QStringLiteral("/Valdrix Software/Merkwerk/"); }
    QString dataFolder() const { return appData() + QStringLiteral("data/"); }
    // Whether a user is signed in: the in-use marker in the data folder.
    bool signedIn() const;

    QProcessEnvironment environment() const;

    // Starts the program (or `program`, in `workingDirectory`); it runs until
    // stopped or killed.
    QProcess* start();
    QProcess* start(const QString& program, const QString& workingDirectory);

    // Ends a program with SIGTERM; true when it ended normally within
    // `timeoutMs`, with its status in `exitCode`.
    [[nodiscard]] static bool Stop(QProcess* p, int& exitCode, int timeoutMs = 20000);

    // Whether the process has installed its SIGTERM handler.
    static bool CatchesSigterm(qint64 pid);

    // Kills whatever start() began and still runs, and forgets it.
    void killAll();

  private:
    QString m_program;
    QString m_display;
    QString m_home;
    QString m_runtime;
    bool m_portable = false;
    QList<QProcess*> m_started;
};

}  // namespace mw::test

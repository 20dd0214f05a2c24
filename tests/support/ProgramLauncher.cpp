/*
 * Starts the program under test as child processes whose environment points HOME, the XDG data and
 * config folders and the runtime folder into folders the test owns, on the given X display with
 * the xcb platform. setHome or setPortableHome must come before start(), because environment()
 * reads m_home, m_runtime and m_portable at each start. Every started QProcess is kept in
 * m_started and owned by the launcher. killAll, which the destructor also runs, kills the ones
 * still running and deletes all of them, so pointers returned by start() end with the launcher.
 * Stop ends one process with SIGTERM, and CatchesSigterm reads /proc to tell whether a process has
 * installed its handler for that signal.
 */
#include "support/ProgramLauncher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>

namespace mw::test {

namespace {
// A folder only its owner may use, as a runtime folder must be.
bool MakePrivateFolder(const QString& path) {
    // Gives the folder mode 0700; mkpath also succeeds when the folder already exists, and its
    // permissions are tightened anyway.
    return QDir().mkpath(path) &&
           QFile::setPermissions(
               path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
}  // namespace

ProgramLauncher::ProgramLauncher(QString program, QString display)
    : m_program(std::move(program)), m_display(std::move(display)) {}

ProgramLauncher::~ProgramLauncher() {
    killAll();
}

bool ProgramLauncher::setHome(const QString& home) {
    m_home = home;
    m_runtime = home + QStringLiteral("/run");
    m_portable = false;
    return QDir().mkpath(home) && MakePrivateFolder(m_runtime);
}

bool ProgramLauncher::setPortableHome(const QString& home, const QString& runtime) {
    m_home = home;
    m_runtime = runtime;
    m_portable = true;
    return MakePrivateFolder(runtime);
}

bool ProgramLauncher::signedIn() const {
    return QFileInfo::exists(dataFolder() + QStringLiteral("active.mwk"));
}

QProcessEnvironment ProgramLauncher::environment() const {
    // Starts from the test's own environment but removes the XDG folders and SESSION_MANAGER, so a
    // portable run gets no data or config folder at all rather than the real user's.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME",
                             "SESSION_MANAGER"}) {
        env.remove(QString::fromLatin1(name));
    }
    env.insert(QStringLiteral("HOME"), m_home);
    if (!m_portable) {
        env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home + QStringLiteral("/.config"));
    }
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime);
    env.insert(QStringLiteral("DISPLAY"), m_display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return env;
}

QProcess* ProgramLauncher::start() {
    return start(m_program, QString());
}

QProcess* ProgramLauncher::start(const QString& program, const QString& workingDirectory) {
    auto* p = new QProcess;
    p->setProcessEnvironment(environment());
    if (!workingDirectory.isEmpty()) {
        p->setWorkingDirectory(workingDirectory);
    }
    // The program's stderr goes to the test's stderr, while its stdout stays readable through the
    // returned QProcess.
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start(program, {});
    m_started << p;
    return p;
}

bool ProgramLauncher::Stop(QProcess* p, int& exitCode, int timeoutMs) {
    p->terminate();
    // Fails when the program does not end in time or ends by crashing, as happens when the signal
    // kills it unhandled; exitCode is left untouched on failure.
    if (!p->waitForFinished(timeoutMs) || p->exitStatus() != QProcess::NormalExit) {
        return false;
    }
    exitCode = p->exitCode();
    return true;
}

// The SigCgt line in /proc/<pid>/status is a hex mask of caught signals, with bit n-1 standing for
// signal n. For SIGTERM, signal 15, that is bit 14 (0x4000), and mid(7) skips the seven characters
// of "SigCgt:". A process that is gone, or a line that is missing or unreadable, gives false.
bool ProgramLauncher::CatchesSigterm(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) {
        return false;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:")) {
            bool ok = false;
            const qulonglong mask = line.mid(7).trimmed().toULongLong(&ok, 16);
            return ok && (mask & (1ULL << (SIGTERM - 1)));
        }
    }
    return false;
}

void ProgramLauncher::killAll() {
    for (QProcess* p : std::as_const(m_started)) {
        // Each process still running is killed and given up to 10 s to end before all are deleted,
        // so no QProcess is destroyed while its process runs.
        if (p->state() != QProcess::NotRunning) {
            p->kill();
            p->waitForFinished(10000);
        }
    }
    qDeleteAll(m_started);
    m_started.clear();
}

}  // namespace mw::test

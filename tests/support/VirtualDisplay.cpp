/*
 * Runs a private Xvfb server for the end-to-end tests and checks whether a window is visible on
 * it. start() launches the server with a 1024x768, 24-bit screen and no TCP listener, then waits
 * for the display number the server picked itself. Only after that does it set the name ":n",
 * without which windowVisible always answers false. The destructor sends terminate first and falls
 * back to kill after 5 s. Available() only checks the PATH for Xvfb and starts nothing.
 */
#include "support/VirtualDisplay.h"

#include <QDeadlineTimer>
#include <QProcessEnvironment>
#include <QStandardPaths>

namespace mw::test {

namespace {
QString XvfbPath() {
    return QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
}
}  // namespace

VirtualDisplay::~VirtualDisplay() {
    if (m_server.state() != QProcess::NotRunning) {
        m_server.terminate();
        if (!m_server.waitForFinished(5000)) {
            m_server.kill();
            m_server.waitForFinished(5000);
        }
    }
}

bool VirtualDisplay::Available() {
    return !XvfbPath().isEmpty();
}

bool VirtualDisplay::start(QString* why) {
    // Stores the reason only when the caller passed somewhere to put it, and always yields false,
    // so each check can end with return fail(...).
    auto fail = [why](const QString& reason) {
        if (why != nullptr) {
            *why = reason;
        }
        return false;
    };
    const QString xvfb = XvfbPath();
    if (xvfb.isEmpty()) {
        return fail(QStringLiteral("Xvfb is not installed"));
    }
    // xdotool is optional: without it start() still succeeds, and windowVisible only ever answers
    // false.
    m_xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    // The server picks a free display itself and writes its number, once it
    // takes connections, to the descriptor named (here: its output).
    m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_server.start(xvfb,
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                    QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                    QStringLiteral("tcp")});
    if (!m_server.waitForStarted(10000)) {
        return fail(QStringLiteral("Xvfb did not start"));
    }
    // Collects output until a full line has arrived, polling in 200 ms steps for at most 20 s; a
    // server that exits first counts as a failure. For example, "99\n" becomes the name ":99".
    QByteArray number;
    const QDeadlineTimer deadline(20000);
    while (!number.contains('\n')) {
        if (m_server.state() == QProcess::NotRunning || deadline.hasExpired()) {
            return fail(QStringLiteral("Xvfb did not name its display"));
        }
        m_server.waitForReadyRead(200);
        number += m_server.readAllStandardOutput();
    }
    bool ok = false;
    // Any text that is not a number after trimming fails the start, and m_name stays empty.
    const int n = number.trimmed().toInt(&ok);
    if (!ok) {
        return fail(QStringLiteral("Xvfb named no display number"));
    }
    m_name = QStringLiteral(":%1").arg(n);
    return true;
}

bool VirtualDisplay::windowVisible(const QString& captionPattern) const {
    if (m_xdotool.isEmpty() || m_name.isEmpty()) {
        return false;
    }
    QProcess q;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_name);
    q.setProcessEnvironment(env);
    // Runs xdotool with DISPLAY set to this server; it prints the id of each visible window whose
    // name matches the pattern. Any output means at least one match, while a tool that fails or
    // times out prints nothing, which gives false.
    q.start(m_xdotool, {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                        QStringLiteral("--name"), captionPattern});
    q.waitForFinished(10000);
    return !q.readAllStandardOutput().trimmed().isEmpty();
}

}  // namespace mw::test

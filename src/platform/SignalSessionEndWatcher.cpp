/*
 * Turns SIGTERM, SIGINT and SIGHUP into one call on the user-interface thread: the signal handler
 * writes a byte into a self-pipe, a socket notifier wakes onSignal, which drains the pipe and
 * calls fire. commitDataRequest from the session manager calls fire too. fire runs the handler at
 * most once. The pipe is process-global and made once; the destructor puts the three signals back
 * to their default action.
 */
#include "platform/SignalSessionEndWatcher.h"

#include <fcntl.h>
#include <unistd.h>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <csignal>

namespace mw {

namespace {

// Global because a signal handler cannot reach the watcher object; -1 means no pipe.
int g_pipe[2] = {-1, -1};

// Only write is called here, and errno is restored so the interrupted code sees it unchanged. When
// the non-blocking pipe is full, the write fails, but bytes already waiting still wake the
// notifier.
extern "C" void OnEndSignal(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

}  // namespace

SignalSessionEndWatcher::SignalSessionEndWatcher(QObject* parent) : QObject(parent) {
    // When pipe2 fails, no signal handlers are installed and only the session manager's end is
    // reported.
    if (g_pipe[0] < 0 && ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
    }
    if (g_pipe[0] >= 0) {
        m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &SignalSessionEndWatcher::onSignal);
        struct sigaction action {};
        action.sa_handler = OnEndSignal;
        sigemptyset(&action.sa_mask);
        // Interrupted system calls on the user-interface thread restart instead of failing with
        // EINTR.
        action.sa_flags = SA_RESTART;
        for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
            ::sigaction(sig, &action, nullptr);
        }
    }
    // Under a plain QCoreApplication the cast yields null and only the signals are watched.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::commitDataRequest, this,
                [this](QSessionManager&) { fire(); });
    }
}

SignalSessionEndWatcher::~SignalSessionEndWatcher() {
    struct sigaction action {};
    // After the watcher is gone, these signals end the process again.
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
        ::sigaction(sig, &action, nullptr);
    }
}

void SignalSessionEndWatcher::setHandler(std::function<void()> onEnd) {
    m_onEnd = std::move(onEnd);
}

void SignalSessionEndWatcher::onSignal() {
    // The non-blocking read drains every waiting byte, so several signals give one wake-up and old
    // bytes do not wake the notifier again.
    char buffer[64];
    while (::read(g_pipe[0], buffer, sizeof buffer) > 0) {
    }
    fire();
}

void SignalSessionEndWatcher::fire() {
    // The session ends once; later signals while signing out change nothing.
    if (m_fired) {
        return;
    }
    // Set before the handler runs, so a signal handled while it runs does not start it a second
    // time.
    m_fired = true;
    if (m_onEnd) {
        m_onEnd();
    }
}

}  // namespace mw

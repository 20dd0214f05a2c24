/*
 * Tests the platform layer. LocalInstanceGuard gives one lock per directory and DISPLAY value; the
 * lock is freed when its holder is destroyed or killed, and a refused second guard can send a show
 * request to the first. SignalSessionEndWatcher calls its handler once for SIGTERM and SIGHUP
 * together. X11GlobalHotkey returns false when registering in this process, and KeyNameToKeysym
 * maps key names to X keysyms. Each guard test uses its own temporary directory, so the tests do
 * not share a lock.
 */
#include <X11/keysym.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <csignal>

#include "platform/LocalInstanceGuard.h"
#include "platform/SignalSessionEndWatcher.h"
#include "platform/X11GlobalHotkey.h"

using namespace mw;

class PlatformTest : public QObject {
    Q_OBJECT
  private slots:
    void secondGuardIsRefused();
    void lockOfKilledProcessIsReleased();
    void otherDisplayHasItsOwnGuard();
    void showRequestIsAnsweredAfterHandling();
    void showRequestWithoutFirstInstanceFails();
    void terminationSignalEndsSession();
    void hotkeyWithoutX11FailsSilently();
    void keyNames_data();
    void keyNames();
};

// The second guard is refused while the first holds the lock. Destroying the first guard frees the
// lock, and the same second guard then succeeds on a later acquire.
void PlatformTest::secondGuardIsRefused() {
    QTemporaryDir dir;
    auto first = std::make_unique<LocalInstanceGuard>(dir.path());
    LocalInstanceGuard second(dir.path());
    QVERIFY(first->acquire());
    QVERIFY(!second.acquire());
    first.reset();  // the first instance ends
    QVERIFY(second.acquire());
}

// A forked child takes the lock, reports the result through the pipe and then sleeps forever. The
// parent checks that it is refused, kills the child with SIGKILL so that no destructor runs, and
// then must get the lock. This shows the lock ends with the process itself.
void PlatformTest::lockOfKilledProcessIsReleased() {
    QTemporaryDir dir;
    int ready[2];
    QVERIFY(::pipe(ready) == 0);
    const pid_t child = ::fork();
    if (child == 0) {
        LocalInstanceGuard guard(dir.path());
        const char ok = guard.acquire() ? 1 : 0;
        // The child reports through the pipe so the parent only tests the lock after the child
        // holds it.
        [[maybe_unused]] auto n = ::write(ready[1], &ok, 1);
        // The child never returns into the test code, so only SIGKILL ends it.
        for (;;) {
            ::pause();
        }
    }
    char ok = 0;
    // Blocks until the child has reported whether it took the lock.
    QCOMPARE(::read(ready[0], &ok, 1), ssize_t(1));
    QCOMPARE(ok, char(1));
    LocalInstanceGuard guard(dir.path());
    QVERIFY(!guard.acquire());
    ::kill(child, SIGKILL);  // a crash: nothing is cleaned up
    ::waitpid(child, nullptr, 0);
    QVERIFY(guard.acquire());
    ::close(ready[0]);
    ::close(ready[1]);
}

// The lock is separate for each DISPLAY value that is set while a guard is made and acquired: ":8"
// succeeds beside ":7", and a second ":7" is refused. The previous DISPLAY is restored afterwards,
// and it is unset again if it was unset before.
void PlatformTest::otherDisplayHasItsOwnGuard() {
    QTemporaryDir dir;
    const QByteArray saved = qgetenv("DISPLAY");
    qputenv("DISPLAY", ":7");
    LocalInstanceGuard first(dir.path());
    QVERIFY(first.acquire());
    qputenv("DISPLAY", ":8");
    LocalInstanceGuard other(dir.path());
    QVERIFY(other.acquire());
    qputenv("DISPLAY", ":7");
    LocalInstanceGuard same(dir.path());
    QVERIFY(!same.acquire());
    if (saved.isNull()) {
        qunsetenv("DISPLAY");
    } else {
        qputenv("DISPLAY", saved);
    }
}

// The sender thread's answer is 1 only if its guard was refused and sendShowRequest returned true.
// QTRY_VERIFY keeps processing events on the main thread while it waits, which lets the first
// guard's listener run. The test then requires that the callback had already run once by the time
// the answer arrived.
void PlatformTest::showRequestIsAnsweredAfterHandling() {
    QTemporaryDir dir;
    LocalInstanceGuard first(dir.path());
    QVERIFY(first.acquire());
    int shown = 0;
    first.listen([&] { ++shown; });

    std::atomic<int> answer{-1};
    QThread* sender = QThread::create([&] {
        LocalInstanceGuard second(dir.path());
        const bool refused = !second.acquire();
        answer = refused && second.sendShowRequest(123) ? 1 : 0;
    });
    sender->start();
    QTRY_VERIFY(answer != -1);
    sender->wait();
    delete sender;
    QCOMPARE(answer.load(), 1);
    QCOMPARE(shown, 1);
}

// With no first instance listening in the directory, the show request returns false.
void PlatformTest::showRequestWithoutFirstInstanceFails() {
    QTemporaryDir dir;
    LocalInstanceGuard lonely(dir.path());
    QVERIFY(!lonely.sendShowRequest(1));
}

// The handler runs from the event loop, so QTRY_COMPARE has to process events before the count
// reaches 1. A later SIGHUP, with events processed, must not call the handler a second time.
void PlatformTest::terminationSignalEndsSession() {
    SignalSessionEndWatcher watcher;
    int ends = 0;
    watcher.setHandler([&] { ++ends; });
    ::raise(SIGTERM);
    QTRY_COMPARE(ends, 1);
    ::raise(SIGHUP);  // the session ends once
    QCoreApplication::processEvents();
    QCOMPARE(ends, 1);
}

// Registration returns false, and calling unregisterHotKey after a failed registration must still
// be allowed.
void PlatformTest::hotkeyWithoutX11FailsSilently() {
    X11GlobalHotkey hotkey;
    QVERIFY(!hotkey.registerHotKey({false, true, true, QStringLiteral("M")}));
    hotkey.unregisterHotKey();
}

// Letters map to the lowercase keysym ("M" to XK_m), "Leer" and "Entf" map to space and Delete,
// and an unknown name gives 0.
void PlatformTest::keyNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<quint32>("keysym");
    QTest::newRow("letter") << "M" << quint32(XK_m);
    QTest::newRow("digit") << "7" << quint32(XK_7);
    QTest::newRow("function key") << "F12" << quint32(XK_F12);
    QTest::newRow("space") << "Leer" << quint32(XK_space);
    QTest::newRow("delete") << "Entf" << quint32(XK_Delete);
    QTest::newRow("unknown") << "Hyper" << quint32(0);
}

void PlatformTest::keyNames() {
    QFETCH(QString, name);
    QFETCH(quint32, keysym);
    QCOMPARE(KeyNameToKeysym(name), keysym);
}

QTEST_MAIN(PlatformTest)
#include "tst_Platform.moc"

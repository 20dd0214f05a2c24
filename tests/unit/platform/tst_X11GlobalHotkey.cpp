// The global hotkey on a real X server: a private Xvfb display is started for
// the test (skipped where Xvfb or xdotool are missing), key presses are sent
// with xdotool.
#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include "platform/X11GlobalHotkey.h"

using namespace mw;

namespace {

// Runs "xdotool key" with the combination and waits for it to finish; returns true only on exit
// code 0.
bool SendKeys(const QString& keys) {
    return QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), keys}) == 0;
}

}  // namespace

class X11HotkeyTest : public QObject {
    Q_OBJECT
  private slots:
    void grabbedCombinationCallsHandler();
    void replacedCombinationIsReleased();
};

// The flags pair with the keys sent here (Ctrl and Alt with M). The handler must run once for each
// press that is sent.
void X11HotkeyTest::grabbedCombinationCallsHandler() {
    X11GlobalHotkey hotkey;
    int pressed = 0;
    hotkey.setHandler([&] { ++pressed; });
    QVERIFY(hotkey.registerHotKey({false, true, true, QStringLiteral("M")}));
    QVERIFY(SendKeys(QStringLiteral("ctrl+alt+m")));
    QTRY_COMPARE(pressed, 1);
    // Num Lock on: the grab still holds.
    QVERIFY(SendKeys(QStringLiteral("Num_Lock")));
    QVERIFY(SendKeys(QStringLiteral("ctrl+alt+m")));
    QTRY_COMPARE(pressed, 2);
    // Pressing Num Lock again restores its previous state for the next test.
    QVERIFY(SendKeys(QStringLiteral("Num_Lock")));
}

// Registering Alt+A replaces Shift+F5, so only the Alt+A press counts. Events are processed once
// more so that a late Shift+F5 event would still show up. Finally, the unknown key name "Hyper"
// makes registration fail.
void X11HotkeyTest::replacedCombinationIsReleased() {
    X11GlobalHotkey hotkey;
    int pressed = 0;
    hotkey.setHandler([&] { ++pressed; });
    QVERIFY(hotkey.registerHotKey({true, false, false, QStringLiteral("F5")}));
    QVERIFY(hotkey.registerHotKey({false, false, true, QStringLiteral("A")}));
    QVERIFY(SendKeys(QStringLiteral("shift+F5")));  // no longer grabbed
    QVERIFY(SendKeys(QStringLiteral("alt+a")));
    QTRY_COMPARE(pressed, 1);
    QCoreApplication::processEvents();
    QCOMPARE(pressed, 1);
    hotkey.unregisterHotKey();
    QVERIFY(!hotkey.registerHotKey({false, false, true, QStringLiteral("Hyper")}));
}

// Exits with 0 and a SKIP line when Xvfb or xdotool is not installed, when Xvfb does not start, or
// when it reports no display.
int main(int argc, char* argv[]) {
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
        std::puts("SKIP: Xvfb or xdotool not installed");
        return 0;
    }
    // A private display; Xvfb names it on the given descriptor once it is ready.
    QProcess xvfb;
    xvfb.setProgram(QStringLiteral("Xvfb"));
    // "-displayfd 1" makes Xvfb write its display number to its standard output, followed by a
    // newline, once the display is ready.
    xvfb.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"),
                       QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                       QStringLiteral("-screen"), QStringLiteral("0"),
                       QStringLiteral("640x480x24")});
    xvfb.start();
    if (!xvfb.waitForStarted()) {
        std::puts("SKIP: Xvfb does not start");
        return 0;
    }
    QByteArray display;
    // Collects output until a newline arrives; a 30-second wait that gets no data ends the loop.
    while (!display.contains('\n') && xvfb.waitForReadyRead(30000)) {
        display += xvfb.readAllStandardOutput();
    }
    if (!display.contains('\n')) {
        xvfb.kill();
        xvfb.waitForFinished();
        std::puts("SKIP: Xvfb gave no display");
        return 0;
    }
    // For example, an output of "42\n" gives DISPLAY=":42". Both variables are set before
    // QApplication is created, so Qt connects to the private display through xcb.
    qputenv("DISPLAY", ":" + display.trimmed());
    qputenv("QT_QPA_PLATFORM", "xcb");
    int status = 0;
    {
        // The scope destroys QApplication, and with it the X connection, before Xvfb is
        // terminated.
        QApplication app(argc, argv);
        X11HotkeyTest test;
        status = QTest::qExec(&test, argc, argv);
    }
    xvfb.terminate();
    xvfb.waitForFinished();
    return status;
}

#include "tst_X11GlobalHotkey.moc"

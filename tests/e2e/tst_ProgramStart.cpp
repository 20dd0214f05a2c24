// The real program under a virtual X server with a private home: the first
// start creates its files, a second start hands over to the first and ends, and
// SIGTERM ends the first with the settings written and the in-use marker gone.
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "support/ProgramLauncher.h"
#include "support/VirtualDisplay.h"

using namespace mw::test;

class TestStartup : public QObject {
    Q_OBJECT

    VirtualDisplay m_display;
    QTemporaryDir m_home;
    std::unique_ptr<ProgramLauncher> m_program;

    QString appData() const { return m_program->appData(); }
    QString dataFolder() const { return m_program->dataFolder(); }
    QProcess* start() { return m_program->start(); }

    // Whether a visible top-level window named "Merkwerk" exists; false when
    // it cannot be told (no xdotool).
    bool windowVisible() const { return windowVisible(QStringLiteral("^Merkwerk$")); }
    bool windowVisible(const QString& name) const { return m_display.windowVisible(name); }

  private slots:
    void initTestCase() {
        QString why;
        if (!VirtualDisplay::Available()) {
            QSKIP("Xvfb is not installed");
        }
        QVERIFY2(m_display.start(&why), qPrintable(why));
        QVERIFY(m_home.isValid());
        m_program =
            std::make_unique<ProgramLauncher>(QStringLiteral(MERKWERK_EXE), m_display.name());
        QVERIFY(m_program->setHome(m_home.path()));
    }

    void cleanupTestCase() { m_program.reset(); }

    void firstStartSecondStartAndSigterm() {
        QProcess* first = start();
        QVERIFY(first->waitForStarted(10000));
        QTRY_VERIFY_WITH_TIMEOUT(m_program->signedIn(), 30000);
        QVERIFY(QFileInfo::exists(appData() + QStringLiteral("users.mwk")));
        // The window handle is written once the main window exists, which may
        // come a moment after signing in on a busy machine.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(appData() + QStringLiteral("handle.mwk")),
                                 30000);
        QCOMPARE(first->state(), QProcess::Running);
        if (m_display.canSeeWindows()) {
            // No settings yet: the main window opens.
            QTRY_VERIFY_WITH_TIMEOUT(windowVisible(), 20000);
        }

        // A second start hands over and ends by itself.
        QProcess* second = start();
        QVERIFY(second->waitForFinished(30000));
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 0);
        QCOMPARE(first->state(), QProcess::Running);

        int code = -1;
        QVERIFY(ProgramLauncher::Stop(first, code));
        QCOMPARE(code, 0);
        QVERIFY(QFileInfo::exists(dataFolder() + QStringLiteral("appdata.mwk")));
        QVERIFY(!m_program->signedIn());
    }

    void secondStartBringsTheHiddenWindowUp() {
        if (!m_display.canSeeWindows()) {
            QSKIP("xdotool is not installed: window visibility cannot be checked");
        }
        // The end of the session closed the window first, so this start keeps it hidden.
        QProcess* first = start();
        QTRY_VERIFY_WITH_TIMEOUT(m_program->signedIn(), 30000);
        QVERIFY(!windowVisible());

        QProcess* second = start();
        QVERIFY(second->waitForFinished(30000));
        QCOMPARE(second->exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(windowVisible(), 20000);

        int code = -1;
        QVERIFY(ProgramLauncher::Stop(first, code));
        QCOMPARE(code, 0);
        QVERIFY(!m_program->signedIn());
    }

    // The notepad, shown when the program ends, is shown again at the next
    // start (the end of the event loop closes every window; that close must
    // not be taken for the user's).
    void notepadShownAgainAfterRestart() {
        if (!m_display.canSeeWindows()) {
            QSKIP("xdotool is not installed: window visibility cannot be checked");
        }
        for (int round = 0; round < 2; ++round) {
            QProcess* p = start();
            QTRY_VERIFY_WITH_TIMEOUT(m_program->signedIn(), 30000);
            QTRY_VERIFY_WITH_TIMEOUT(windowVisible(QStringLiteral("^Notizblock$")), 20000);
            int code = -1;
            QVERIFY(ProgramLauncher::Stop(p, code));
            QCOMPARE(code, 0);
            QVERIFY(!m_program->signedIn());
        }
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_ProgramStart.moc"

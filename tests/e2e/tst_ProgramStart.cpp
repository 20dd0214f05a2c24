// The real program under a virtual X server with a private home: the first
// start creates its files, a second start hands over to the first and ends, and
// SIGTERM ends the first with the settings written and the in-use marker gone.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

class TestStartup : public QObject {
    Q_OBJECT

    QProcess m_xvfb;
    QString m_display;
    QString m_xdotool;
    std::unique_ptr<QTemporaryDir> m_home;
    QList<QProcess*> m_running;

    QString appData() const {
        return m_home->path() + QStringLiteral("/.local/share/Valdrix Software/Merkwerk/");
    }
    QString dataFolder() const { return appData() + QStringLiteral("data/"); }

    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_home->path());
        env.insert(QStringLiteral("XDG_DATA_HOME"),
                   m_home->path() + QStringLiteral("/.local/share"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home->path() + QStringLiteral("/.config"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home->path() + QStringLiteral("/run"));
        env.insert(QStringLiteral("DISPLAY"), m_display);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.remove(QStringLiteral("SESSION_MANAGER"));
        return env;
    }

    QProcess* start() {
        auto* p = new QProcess(this);
        p->setProcessEnvironment(environment());
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QStringLiteral(MERKWERK_EXE), {});
        m_running << p;
        return p;
    }

    // Whether a visible top-level window named "Merkwerk" exists; false when
    // it cannot be told (no xdotool).
    bool windowVisible() const { return windowVisible(QStringLiteral("^Merkwerk$")); }

    // The same for a window whose caption matches the pattern `name`.
    bool windowVisible(const QString& name) const {
        QProcess q;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        q.setProcessEnvironment(env);
        q.start(m_xdotool, {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                            QStringLiteral("--name"), name});
        q.waitForFinished(10000);
        return !q.readAllStandardOutput().trimmed().isEmpty();
    }

    // Ends the program with SIGTERM; true when it ended normally.
    [[nodiscard]] bool stop(QProcess* p, int& exitCode) {
        p->terminate();
        if (!p->waitForFinished(20000) || p->exitStatus() != QProcess::NormalExit) {
            return false;
        }
        exitCode = p->exitCode();
        return true;
    }

  private slots:
    void initTestCase() {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty()) {
            QSKIP("Xvfb is not installed");
        }
        m_xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        // A display number nobody uses.
        int n = 100 + int(::getpid() % 400);
        while (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) ||
               QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n))) {
            ++n;
        }
        m_display = QStringLiteral(":%1").arg(n);
        m_xvfb.start(xvfb, {m_display, QStringLiteral("-screen"), QStringLiteral("0"),
                            QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                            QStringLiteral("tcp")});
        QVERIFY(m_xvfb.waitForStarted(10000));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) ||
                                     m_xvfb.state() == QProcess::NotRunning,
                                 20000);
        QCOMPARE(m_xvfb.state(), QProcess::Running);

        m_home = std::make_unique<QTemporaryDir>();
        QVERIFY(m_home->isValid());
        QVERIFY(QDir().mkpath(m_home->path() + QStringLiteral("/run")));
        QFile::setPermissions(m_home->path() + QStringLiteral("/run"), QFileDevice::ReadOwner |
                                                                           QFileDevice::WriteOwner |
                                                                           QFileDevice::ExeOwner);
    }

    void cleanupTestCase() {
        for (QProcess* p : std::as_const(m_running)) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
        if (m_xvfb.state() != QProcess::NotRunning) {
            m_xvfb.terminate();
            m_xvfb.waitForFinished(5000);
        }
    }

    void firstStartSecondStartAndSigterm() {
        QProcess* first = start();
        QVERIFY(first->waitForStarted(10000));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(dataFolder() + QStringLiteral("active.mwk")),
                                 30000);
        QVERIFY(QFileInfo::exists(appData() + QStringLiteral("users.mwk")));
        QVERIFY(QFileInfo::exists(appData() + QStringLiteral("handle.mwk")));
        QCOMPARE(first->state(), QProcess::Running);
        if (!m_xdotool.isEmpty()) {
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
        QVERIFY(stop(first, code));
        QCOMPARE(code, 0);
        QVERIFY(QFileInfo::exists(dataFolder() + QStringLiteral("appdata.mwk")));
        QVERIFY(!QFileInfo::exists(dataFolder() + QStringLiteral("active.mwk")));
    }

    void secondStartBringsTheHiddenWindowUp() {
        if (m_xdotool.isEmpty()) {
            QSKIP("xdotool is not installed: window visibility cannot be checked");
        }
        // The end of the session closed the window first, so this start keeps it hidden.
        QProcess* first = start();
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(dataFolder() + QStringLiteral("active.mwk")),
                                 30000);
        QVERIFY(!windowVisible());

        QProcess* second = start();
        QVERIFY(second->waitForFinished(30000));
        QCOMPARE(second->exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(windowVisible(), 20000);

        int code = -1;
        QVERIFY(stop(first, code));
        QCOMPARE(code, 0);
        QVERIFY(!QFileInfo::exists(dataFolder() + QStringLiteral("active.mwk")));
    }

    // The notepad, shown when the program ends, is shown again at the next
    // start (the end of the event loop closes every window; that close must
    // not be taken for the user's).
    void notepadShownAgainAfterRestart() {
        if (m_xdotool.isEmpty()) {
            QSKIP("xdotool is not installed: window visibility cannot be checked");
        }
        for (int round = 0; round < 2; ++round) {
            QProcess* p = start();
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(dataFolder() + QStringLiteral("active.mwk")),
                                     30000);
            QTRY_VERIFY_WITH_TIMEOUT(windowVisible(QStringLiteral("^Notizblock$")), 20000);
            int code = -1;
            QVERIFY(stop(p, code));
            QCOMPARE(code, 0);
            QVERIFY(!QFileInfo::exists(dataFolder() + QStringLiteral("active.mwk")));
        }
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_ProgramStart.moc"

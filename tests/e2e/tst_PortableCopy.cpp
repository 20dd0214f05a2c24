// A portable copy made by the export starts from its folder in portable mode,
// signs its user in and writes nothing outside its folder: its home folder
// (read-only, empty) stays empty.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>
#include <csignal>

#include "core/BackupAdmin.h"
#include "core/UserList.h"
#include "support/SessionFixture.h"
#include "support/TestFiles.h"

using namespace mw;
using namespace mw::test;

class TestPortableCopy : public QObject {
    Q_OBJECT

    QProcess m_xvfb;
    QString m_display;

    static QStringList Everything(const QString& folder) {
        QStringList all;
        QDirIterator it(folder,
                        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            all << it.next();
        }
        return all;
    }

    // Whether the process has installed its SIGTERM handler.
    static bool CatchesSigterm(qint64 pid) {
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

  private slots:
    void initTestCase() {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty()) {
            QSKIP("Xvfb is not installed");
        }
        int n = 500 + int(::getpid() % 400);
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
    }

    void cleanupTestCase() {
        if (m_xvfb.state() != QProcess::NotRunning) {
            m_xvfb.terminate();
            m_xvfb.waitForFinished(5000);
        }
    }

    void exportedCopyStartsPortableAndWritesOnlyItsFolder() {
        // The export of a signed-in user onto a "stick".
        SessionFixture f;
        f.session.Current_User = QStringLiteral("Anna");
        f.session.Load_Data();
        QTemporaryDir place;
        const QString stick = place.path() + QStringLiteral("/stick");
        const QString copy = stick + QStringLiteral("/merkwerk/");
        BackupAdmin backup(f.session);
        backup.setExecutableFile(QStringLiteral(MERKWERK_EXE));
        backup.setMountRootOf([stick](const QString&) { return stick; });
        QVERIFY(backup.Export(copy));
        QVERIFY(QFileInfo::exists(stick + QStringLiteral("/autorun.inf")));
        const QByteArray userList = ReadBytes(copy + QStringLiteral("users.mwk"));

        // An empty, read-only home and runtime folder of its own.
        const QString home = place.path() + QStringLiteral("/home");
        const QString runtime = place.path() + QStringLiteral("/run");
        QVERIFY(QDir().mkpath(home));
        QVERIFY(QDir().mkpath(runtime));
        QFile::setPermissions(
            runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QFile::setPermissions(home, QFileDevice::ReadOwner | QFileDevice::ExeOwner);

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME",
                                 "XDG_STATE_HOME", "SESSION_MANAGER"}) {
            env.remove(QString::fromLatin1(name));
        }
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.insert(QStringLiteral("DISPLAY"), m_display);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        QProcess p;
        struct KillOnFailure {
            QProcess& p;
            ~KillOnFailure() {
                if (p.state() != QProcess::NotRunning) {
                    p.kill();
                    p.waitForFinished(5000);
                }
            }
        } guard{p};
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(copy);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(copy + QStringLiteral("mwerk_usb"), {});
        QVERIFY(p.waitForStarted(10000));
        // Signed in: the in-use marker beside the program.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(copy + QStringLiteral("active.mwk")), 30000);
        // The end of the session is handled once the program catches SIGTERM.
        QTRY_VERIFY_WITH_TIMEOUT(CatchesSigterm(p.processId()), 30000);
        QVERIFY(QFileInfo::exists(copy + QStringLiteral("handle.mwk")));
        p.terminate();
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);

        QVERIFY(QFileInfo::exists(copy + QStringLiteral("appdata.mwk")));
        QVERIFY(!QFileInfo::exists(copy + QStringLiteral("active.mwk")));
        QCOMPARE(ReadBytes(copy + QStringLiteral("users.mwk")), userList);
        QFile::setPermissions(
            home, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(Everything(home), QStringList());
        // Nothing in the folder the export came from either.
        QVERIFY(!QFileInfo::exists(f.session.dataFile(QStringLiteral("handle.mwk"))));
    }
};

QTEST_GUILESS_MAIN(TestPortableCopy)
#include "tst_PortableCopy.moc"

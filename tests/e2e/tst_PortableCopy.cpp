// A portable copy made by the export starts from its folder in portable mode,
// signs its user in and writes nothing outside its folder: its home folder
// (read-only, empty) stays empty.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "core/BackupAdmin.h"
#include "core/UserList.h"
#include "support/ProgramLauncher.h"
#include "support/SessionFixture.h"
#include "support/TestFiles.h"
#include "support/VirtualDisplay.h"

using namespace mw;
using namespace mw::test;

class TestPortableCopy : public QObject {
    Q_OBJECT

    VirtualDisplay m_display;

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

  private slots:
    void initTestCase() {
        if (!VirtualDisplay::Available()) {
            QSKIP("Xvfb is not installed");
        }
        QString why;
        QVERIFY2(m_display.start(&why), qPrintable(why));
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
        QVERIFY(QDir().mkpath(home));
        QFile::setPermissions(home, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        ProgramLauncher program(QStringLiteral(MERKWERK_EXE), m_display.name());
        QVERIFY(program.setPortableHome(home, place.path() + QStringLiteral("/run")));
        QProcess& p = *program.start(copy + QStringLiteral("mwerk_usb"), copy);
        QVERIFY(p.waitForStarted(10000));
        // Signed in: the in-use marker beside the program.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(copy + QStringLiteral("active.mwk")), 30000);
        // The end of the session is handled once the program catches SIGTERM.
        QTRY_VERIFY_WITH_TIMEOUT(ProgramLauncher::CatchesSigterm(p.processId()), 30000);
        // The window handle is written once the main window exists, which may
        // come a moment after the marker on a busy machine.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(copy + QStringLiteral("handle.mwk")), 30000);
        int code = -1;
        QVERIFY(ProgramLauncher::Stop(&p, code));
        QCOMPARE(code, 0);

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
